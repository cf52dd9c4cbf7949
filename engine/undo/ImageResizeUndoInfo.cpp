/*
 * Runs a bitmap's move, resize, view change and crop as one undo step made of smaller records. The
 * constructor builds the parts, Do performs them in order, and UndoRedo plays them backwards for
 * an undo and forwards for a redo. The layer goes to the parts that need one, while the base gets
 * null.
 */
#include "engine/undo/ImageResizeUndoInfo.h"

#include "engine/core/CQLPNotificationCenter.h"
#include "engine/document/DocumentNotifications.h"
#include "engine/shapes/CQLBitmap.h"
#include "engine/undo/ChangeImageViewRectUndoInfo.h"
#include "engine/undo/MoveUndoInfo.h"
#include "engine/undo/ResizeBitmapUndoInfo.h"
#include "engine/undo/ResizeUndoInfo.h"

#include <cmath>

namespace {

void PostImageDidResize()
{
    CQLPNotificationCenter::GetInstance()->PostNotification(kImageDidResize, nullptr, nullptr);
}

} // namespace

ImageResizeUndoInfo::ImageResizeUndoInfo(Layer* layer, const CoordPoint* const origins[2],
    const ImageResizeDescription& resize, const CRect& viewRect, const CRect& pixelRect,
    const CRect& placement, CQLBitmap* bitmap)
    : UndoInfo(nullptr)
    , fBitmap(bitmap)
{
    // A move needs both origins; with either of them null the move is left out.
    if (origins && origins[0] && origins[1]) {
        // The bitmap moves from its old origin to the new one.
        const CoordPoint offset(origins[1]->v - origins[0]->v, origins[1]->h - origins[0]->h);
        // A shift of no more than 0.01 on both axes counts as none: (0.005, 0) adds no move, (0,
        // 0.5) adds one.
        if (std::fabs(offset.v) > 0.01f || std::fabs(offset.h) > 0.01f) {
            ShapeArray alone;
            alone.Append(bitmap);
            fParts.push_back(std::make_unique<MoveUndoInfo>(layer, alone, offset, false, false));
        }
    }
    // These three parts are added whatever their values, so the record holds three parts, or four
    // with a move.
    fParts.push_back(std::make_unique<ResizeUndoInfo>(
        layer, bitmap, resize.fHandle, resize.fOffset, 0, 0.0f, 0.0f, 0, nullptr));
    fParts.push_back(std::make_unique<ChangeImageViewRectUndoInfo>(bitmap, viewRect));
    fParts.push_back(std::make_unique<ResizeBitmapUndoInfo>(layer, pixelRect, placement, bitmap));
}

void ImageResizeUndoInfo::Do()
{
    for (auto& part : fParts)
        part->Do();
    PostImageDidResize();
}

void ImageResizeUndoInfo::UndoRedo()
{
    if (fDone) {
        // Each part was performed on what the earlier ones left, so the last change has to be
        // taken back first.
        for (auto it = fParts.rbegin(); it != fParts.rend(); ++it)
            (*it)->UndoRedo();
    } else {
        for (auto& part : fParts)
            part->UndoRedo();
        PostImageDidResize();
    }
    UndoInfo::UndoRedo();
}
