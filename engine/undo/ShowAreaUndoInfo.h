#pragma once

#include "engine/undo/ValueLabelUndoInfo.h"

// Shows the area labels of the shapes that have none.
class ShowAreaUndoInfo : public ValueLabelUndoInfo {
public:
    ShowAreaUndoInfo(Layer* layer, const TDynamicArray<CQLShape*>& shapes)
        : ValueLabelUndoInfo(layer, shapes, kArea, true)
    {
    }

    const char* GetTitle() override { return "Show Area"; }
};
