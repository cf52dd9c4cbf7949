/*
 * Exchanges a bitmap's source rectangle with the stored one, so running Do a second time restores
 * the first state; a null bitmap makes it do nothing.
 */
#include "engine/undo/ChangeImageViewRectUndoInfo.h"

#include "engine/shapes/CQLBitmap.h"

#include <utility>

ChangeImageViewRectUndoInfo::ChangeImageViewRectUndoInfo(CQLBitmap* bitmap, const CRect& viewRect)
    : UndoInfo(nullptr)
    , fBitmap(bitmap)
    , fViewRect(viewRect)
{
}

void ChangeImageViewRectUndoInfo::Do()
{
    if (!fBitmap)
        return;
    std::swap(fBitmap->fSourceRect, fViewRect);
    fBitmap->Invalidate();
}
