#pragma once

#include "engine/geometry/CRect.h"
#include "engine/undo/UndoInfo.h"

class BitmapListElem;
class CQLBitmap;

// Swaps a bitmap's image for a cropped copy and back; a step of an image transform. An image
// shared with other bitmaps is left to them: the cropped one gets a list entry of its own.
class ResizeBitmapUndoInfo : public UndoInfo {
public:
    // The crop: the new image's pixel rectangle and where the old image goes in it. A crop
    // that keeps the whole image gives a record that does nothing.
    ResizeBitmapUndoInfo(
        Layer* layer, const CRect& pixelRect, const CRect& placement, CQLBitmap* bitmap);
    ~ResizeBitmapUndoInfo() override;

    ResizeBitmapUndoInfo(const ResizeBitmapUndoInfo&) = delete;
    ResizeBitmapUndoInfo& operator=(const ResizeBitmapUndoInfo&) = delete;

    void Do() override;
    void UndoRedo() override { Do(); }

    CQLBitmap* fBitmap; // not owned
    BitmapListElem* fKept = nullptr; // owned: the other image, or null
};
