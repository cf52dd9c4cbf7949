#pragma once

#include "engine/document/CRetainCollection.h"
#include "engine/document/PasteboardLayer.h"

class CDocument;

// The pasteboard layer of a decoded shapes blob, bound to the destination layer's document
// for colours and patterns. Until its images are merged into that document, its bitmap shapes
// find their images in a list of its own.
class ShapesPasteboardLayer : public PasteboardLayer {
public:
    explicit ShapesPasteboardLayer(Layer* destination);
    ~ShapesPasteboardLayer() override;

    CRetainCollection* GetBitmapList() override;

    // The images read, by blob index; answered as the bitmap list until merged.
    CRetainCollection& GetOwnBitmaps() { return fOwnBitmaps; }
    void SetBitmapsMerged() { fBitmapsMerged = true; }

private:
    bool fBitmapsMerged = false;
    CRetainCollection fOwnBitmaps;
};
