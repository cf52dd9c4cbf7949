#pragma once

#include "engine/geometry/CoordPoint.h"
#include "engine/geometry/CoordRect.h"

#include <string>
#include <vector>

class BaseUndoInfo;
class CQLLineDim;
class Layer;

// The layouts of the linear dimensions that a move, resize, turn, flip, alignment or
// distribution reaches (among its shapes, or following them through links), as they were
// before the edit and after it. A dimension lays itself out anew as its ends move, so following
// its shapes back would not bring back its line and text; undo and redo give back the layouts
// taken instead.
class FollowerLayouts {
public:
    // The dimensions the record's edit reaches, and their layouts now (before the edit).
    void TakeBefore(BaseUndoInfo* record);
    // Their layouts once the edit is done.
    void TakeAfter();
    // After an undo (done false) the layouts before the edit, after a redo those after it.
    void Restore(bool done);

    struct Layout {
        CoordPoint points[13];
        CoordPoint fittedEnds[2];
        CoordRect text, value, tolerance1, tolerance2;
        double measured = 0;
        float angle = 0;
        std::string valueText;
    };
    struct Follower {
        CQLLineDim* dimension;
        Layout before, after;
    };

private:
    Layer* fLayer = nullptr; // not owned
    std::vector<Follower> fFollowers;
};
