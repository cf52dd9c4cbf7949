#pragma once

#include "engine/actions/DragAction.h"
#include "engine/undo/UndoInfo.h"

#include <vector>

// Moves the selected shapes into alignment, by one offset or by the per-shape table. When
// some of their points are linked, undo puts every point back exactly where it was.
class AlignmentUndoInfo : public UndoInfo {
public:
    AlignmentUndoInfo(Layer* layer, const CoordPoint* offset);

    void Do() override;
    void UndoRedo() override;
    const char* GetTitle() override { return "Align"; }

    DragAction fAction;
    std::vector<CoordPoint> fPoints; // every point of every shape, shape by shape
    bool fHasLinkedPoints = false;
};
