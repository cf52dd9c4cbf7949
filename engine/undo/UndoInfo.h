#pragma once

#include "engine/document/Layer.h"
#include "engine/undo/BaseUndoInfo.h"

#include <cstdint>

// The common base of the records that edit one layer: the layer, a copy of its selection
// at construction, and whether the edit is in effect.
class UndoInfo : public BaseUndoInfo {
public:
    explicit UndoInfo(Layer* layer = nullptr);

    void Do() override { }
    // Flips fDone; records call it at the end of their own UndoRedo when they track direction.
    void UndoRedo() override { fDone = !fDone; }
    const char* GetTitle() override { return nullptr; }
    virtual bool AlwaysTrue() { return true; }
    virtual uint8_t GetFlag() { return fFlag; }

    // Deselects everything in the layer and selects the record's shapes again (with redraw);
    // nothing when the record has no shapes.
    void Reselect();

    uint8_t fFlag = 1;
    ShapeArray fOtherShapes;
    uint8_t fOption = 0;
    Layer* fLayer = nullptr;
    ShapeArray fShapes;
    uint8_t fSubclassByte = 0;
    bool fDone = true;
};
