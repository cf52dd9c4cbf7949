#pragma once

#include "engine/shapes/RetainableElement.h"

#include <cstdint>

class BitmapImage;

// An entry of a document's bitmap list: one image and the number of bitmap shapes using it.
class BitmapListElem : public RetainableElement {
public:
    // Takes ownership of the image.
    BitmapListElem(BitmapImage* image, int64_t useCount);
    // Frees an image that Release has not freed.
    ~BitmapListElem() override;
    // Deletes the image; the element then holds none.
    void Release() override;

    BitmapImage* GetImageData() const { return fImage; }
    int64_t GetUseCount() const { return fUseCount; }
    void IncrementUseCount() { ++fUseCount; }
    void DecrementUseCount() { --fUseCount; }

    BitmapImage* fImage;
};
