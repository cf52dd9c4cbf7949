/*
 * Ties the lifetime of one image to its list element.
 */
#include "engine/shapes/BitmapListElem.h"

#include "engine/shapes/BitmapImage.h"

BitmapListElem::BitmapListElem(BitmapImage* image, int64_t useCount)
    : fImage(image)
{
    fUseCount = useCount;
}

BitmapListElem::~BitmapListElem()
{
    delete fImage;
}

void BitmapListElem::Release()
{
    delete fImage;
    // Null keeps the destructor from deleting twice.
    fImage = nullptr;
}
