#include "engine/undo/ResizeBitmapUndoInfo.h"

#include "engine/document/CRetainCollection.h"
#include "engine/document/Layer.h"
#include "engine/shapes/BitmapImage.h"
#include "engine/shapes/BitmapListElem.h"
#include "engine/shapes/CQLBitmap.h"

ResizeBitmapUndoInfo::ResizeBitmapUndoInfo(
    Layer* layer, const CRect& pixelRect, const CRect& placement, CQLBitmap* bitmap)
    : UndoInfo(layer)
    , fBitmap(bitmap)
{
    CRetainCollection* list = layer ? layer->GetBitmapList() : nullptr;
    BitmapListElem* element = list && bitmap ? list->Get(uint32_t(bitmap->GetBitmapID())) : nullptr;
    const BitmapImage* image = element ? element->GetImageData() : nullptr;
    if (BitmapImage* cropped = image ? image->CreateCropped(pixelRect, placement) : nullptr)
        fKept = new BitmapListElem(cropped, 0); // the bitmap counts itself in when it takes it
}

ResizeBitmapUndoInfo::~ResizeBitmapUndoInfo()
{
    delete fKept;
}

void ResizeBitmapUndoInfo::Do()
{
    CRetainCollection* list = fLayer ? fLayer->GetBitmapList() : nullptr;
    if (!fKept || !fBitmap || !list)
        return;
    const uint32_t oldId = uint32_t(fBitmap->GetBitmapID());
    BitmapListElem* old = list->Get(oldId);
    // The image goes on in the next kept element, sharing its pixels: the old element may be
    // deleted below.
    BitmapImage* remembered = nullptr;
    if (old) {
        old->DecrementUseCount();
        if (const BitmapImage* image = old->GetImageData())
            remembered = new BitmapImage(*image);
    }
    uint32_t id = oldId;
    if (old && old->GetUseCount() > 0) {
        id = list->Add(fKept);
    } else {
        delete list->Remove(oldId);
        list->Set(oldId, fKept);
    }
    fKept = nullptr;
    fBitmap->fBitmapElem = nullptr; // resolved again below, counting the bitmap in
    fBitmap->SetBitmapID(int32_t(id));
    fBitmap->ResolveBitmapListElem();
    fBitmap->Invalidate();
    fKept = new BitmapListElem(remembered ? remembered : new BitmapImage, 0);
}
