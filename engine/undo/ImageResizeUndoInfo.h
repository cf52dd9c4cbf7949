#pragma once

#include "engine/geometry/CRect.h"
#include "engine/geometry/CoordPoint.h"
#include "engine/undo/UndoInfo.h"

#include <memory>
#include <vector>

class CQLBitmap;

// How the image panel resizes a bitmap: by which handle and how far.
struct ImageResizeDescription {
    int16_t fHandle = 0;
    CoordPoint fOffset;
};

// A move, resize, view change and crop of a bitmap as one step. "ImageDidResize" is posted
// after the first performance and every redo.
class ImageResizeUndoInfo : public UndoInfo {
public:
    // origins: the bitmap's old and new origin; viewRect: the part of the image to show;
    // pixelRect and placement: the crop (see ResizeBitmapUndoInfo).
    ImageResizeUndoInfo(Layer* layer, const CoordPoint* const origins[2],
        const ImageResizeDescription& resize, const CRect& viewRect, const CRect& pixelRect,
        const CRect& placement, CQLBitmap* bitmap);

    void Do() override;
    void UndoRedo() override;
    const char* GetTitle() override { return "Transform Image"; }

    CQLBitmap* fBitmap; // not owned
    std::vector<std::unique_ptr<UndoInfo>> fParts; // in the order of the first performance
};
