#pragma once

#include "engine/shapes/FillModel.h"

#include <cstdint>
#include <string>

// Text attributes: the document's default text and each new text's copy.
struct TextParams {
    std::string fFontName = "Lucida Grande";
    float fSize = 0; // points
    uint8_t fStyle = 0; // bold 1, italic 2, underline 4
    uint8_t fUnderline = 0;
    int16_t fHorizontalAlignment = 0;
    int32_t fVerticalAlignment = 0;
    int32_t fFlip = 0;
    int32_t fLineSpacing = -3;
    int32_t fKept1 = 1;
    uint8_t fKept2 = 0;
    int16_t fKept3 = 0;
    RGBAColor fColor {0, 0, 0, 1};
    int16_t fKept4 = 0;
};
