#pragma once

#include "engine/geometry/CRect.h"
#include "engine/undo/UndoInfo.h"

class CQLBitmap;

// Swaps the part of its image that a bitmap shows; a step of an image transform.
class ChangeImageViewRectUndoInfo : public UndoInfo {
public:
    ChangeImageViewRectUndoInfo(CQLBitmap* bitmap, const CRect& viewRect);

    void Do() override;
    void UndoRedo() override { Do(); }

    CQLBitmap* fBitmap; // not owned
    CRect fViewRect; // the rectangle to put in place next
};
