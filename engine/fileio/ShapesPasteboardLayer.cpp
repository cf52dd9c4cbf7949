/*
 * Binds a decoded layer to its destination's document and switches which image list its shapes
 * see.
 */
#include "engine/fileio/ShapesPasteboardLayer.h"

#include "engine/shapes/CQLShape.h"

ShapesPasteboardLayer::ShapesPasteboardLayer(Layer* destination)
    : PasteboardLayer(destination ? destination->GetUnits() : 0)
{
    if (destination)
        SetDocument(destination->GetDocument());
}

ShapesPasteboardLayer::~ShapesPasteboardLayer()
{
    // The shapes go while the images of their own list are still there.
    for (CQLShape* s = GetFirstShape(); s; s = s->fNext) {
        if (!s->GetOwner())
            s->DetachSharedResources(nullptr);
    }
    fDocument = nullptr;
    Layer::Clear(this, true, true);
}

CRetainCollection* ShapesPasteboardLayer::GetBitmapList()
{
    // Before the merge bitmap IDs are blob indexes, afterwards keys of the document's list, so
    // flag and IDs must change together.
    return fBitmapsMerged ? Layer::GetBitmapList() : &fOwnBitmaps;
}
