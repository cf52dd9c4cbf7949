#pragma once

#include "engine/undo/ValueLabelUndoInfo.h"

// Shows the perimeter labels of the shapes that have none.
class ShowPerimeterUndoInfo : public ValueLabelUndoInfo {
public:
    ShowPerimeterUndoInfo(Layer* layer, const TDynamicArray<CQLShape*>& shapes)
        : ValueLabelUndoInfo(layer, shapes, kPerimeter, true)
    {
    }

    const char* GetTitle() override { return "Show Perimeter"; }
};
