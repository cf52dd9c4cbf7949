#pragma once

#include "engine/undo/ValueLabelUndoInfo.h"

// Hides the area labels of the shapes.
class HideAreaUndoInfo : public ValueLabelUndoInfo {
public:
    HideAreaUndoInfo(Layer* layer, const TDynamicArray<CQLShape*>& shapes)
        : ValueLabelUndoInfo(layer, shapes, kArea, false)
    {
    }

    const char* GetTitle() override { return "Hide Area"; }
};
