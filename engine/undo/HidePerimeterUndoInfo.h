#pragma once

#include "engine/undo/ValueLabelUndoInfo.h"

// Hides the perimeter labels of the shapes.
class HidePerimeterUndoInfo : public ValueLabelUndoInfo {
public:
    HidePerimeterUndoInfo(Layer* layer, const TDynamicArray<CQLShape*>& shapes)
        : ValueLabelUndoInfo(layer, shapes, kPerimeter, false)
    {
    }

    const char* GetTitle() override { return "Hide Perimeter"; }
};
