#pragma once

#include "engine/stream/FillModel.h"

#include <cstdint>
#include <string>

// Text attributes: a document's default text and each new text's copy. The kept fields are
// not used by the text code; they are stored and read with the record.
struct TextParams {
    std::string fFontName = "Lucida Grande";
    float fSize = 0; // points
    uint8_t fStyle = 0; // bold 1, italic 2, underline 4
    uint8_t fUnderline = 0; // 1 underlined
    int16_t fHorizontalAlignment = 0; // 0 left, 1 centre, -1 right
    int32_t fVerticalAlignment = 0; // 0 top, 1 middle, 2 bottom
    int32_t fFlip = 0; // 1 glyphs mirrored
    int32_t fLineSpacing = -3; // -3 single, -2 one and a half, -1 double, 127 other
    int32_t fKept1 = 1;
    uint8_t fKept2 = 0;
    int16_t fKept3 = 0;
    RGBAColor fColor {0, 0, 0, 1};
    int16_t fKept4 = 0;

    // Each setter stores a changed value and then posts its notification with this record as
    // the object; an equal value posts nothing.
    void SetFontName(const std::string& name);
    void SetFontSize(float size);
    void SetHorizontalAlignment(int16_t code);
    void SetVerticalAlignment(int32_t code);
    void SetLineSpacing(int32_t code);
};

// The default text of a new document: "Lucida Grande" at 12 points, single spacing.
void InitDefaultTextParams(TextParams& params);
