#pragma once

#include "engine/shapes/ShapeAttributes.h"
#include "engine/undo/UndoInfo.h"

#include <vector>

// Gives a shape, or every unlocked member of a group at any depth, one set of attributes;
// undo and redo swap each shape's attributes with the kept ones.
class EyeDropperUndoInfo : public UndoInfo {
public:
    explicit EyeDropperUndoInfo(Layer* layer);

    // The target and the attributes it receives.
    void SetTarget(CQLShape* target, const ShapeAttributes& attributes);

    void Do() override { Swap(); }
    void UndoRedo() override;
    const char* GetTitle() override { return "Apply Attributes"; }

    std::vector<ShapeAttributes> fAttributes; // one per shape of fShapes

private:
    void Swap();
};
