#pragma once

#include "engine/document/Layer.h"
#include "engine/undo/UndoInfo.h"

#include <utility>
#include <vector>

// Shows or hides the area or perimeter labels of shapes. The labels taken out of the drawing
// (by the undo of a show, by a hide) are kept with the places they stood, put back as the same
// objects, and deleted with the record while it holds them.
class ValueLabelUndoInfo : public UndoInfo {
public:
    enum Kind { kArea, kPerimeter };

    ValueLabelUndoInfo(Layer* layer, const TDynamicArray<CQLShape*>& shapes, Kind kind, bool show);
    ~ValueLabelUndoInfo() override;

    ValueLabelUndoInfo(const ValueLabelUndoInfo&) = delete;
    ValueLabelUndoInfo& operator=(const ValueLabelUndoInfo&) = delete;

    void Do() override;
    void UndoRedo() override;

    std::vector<std::pair<CQLShape*, CQLShape*>> fPairs; // {label, measured shape}, out now
    ShapePositionMap fPositions;

private:
    // Takes the labels of the shapes out, into the pairs; answers the shapes.
    ShapeArray TakeOut();
    // Puts the labels of the pairs back; answers their shapes.
    ShapeArray PutBack();
    bool Measures(CQLShape* shape);
    CQLShape* Label(CQLShape* shape);

    Kind fKind;
    bool fShow;
};
