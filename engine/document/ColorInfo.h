#pragma once

#include "engine/document/CDocumentItem.h"

#include <cstdint>

// One entry of a document's palette: an sRGB colour without opacity. The reserved words come
// from older palettes and are kept as read.
class ColorInfo : public CDocumentItem {
public:
    float fRed = 1;
    float fGreen = 1;
    float fBlue = 1;
    int16_t fReserved[5] = {0, 0, 0, 0, 0};
};
