#pragma once

#include "engine/shapes/ShapeAttributes.h"
#include "engine/undo/UndoInfo.h"

#include <cstdint>
#include <vector>

// Pastes copied attributes onto the selection, members of groups one by one; locked shapes,
// locked groups and missing members keep theirs. Undo gives every shape its own attributes
// back.
class ApplyAttributesUndoInfo : public UndoInfo {
public:
    enum : int16_t { kRestore = 0, kApply = 1, kCapture = 2 };

    // The layer's selection is the shapes; the caller sets fAttributes afterwards.
    explicit ApplyAttributesUndoInfo(Layer* layer);

    void Do() override;
    void UndoRedo() override;
    const char* GetTitle() override { return "Apply Attributes"; }

    int16_t fState = kCapture;
    int32_t fSnapshotIndex = 0;
    std::vector<ShapeAttributes> fSnapshots; // in capture order
    ShapeAttributes fAttributes; // what is pasted

protected:
    // The shapes the attributes go to.
    virtual std::vector<CQLShape*> Targets();
};
