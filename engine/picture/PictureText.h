#pragma once

#include "engine/geometry/CPoint.h"
#include "engine/geometry/CRect.h"
#include "engine/geometry/CoordPoint.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class CQLShape;
class Layer;

// Offsets of the styled-text block (and of the own text record, which shares its layout).
namespace PictStyledText {
constexpr size_t kLengthOffset = 88; // int16 text length t
constexpr size_t kStylesLengthOffset = 92; // int32 style block length s
constexpr size_t kCharsOffset = 96; // t characters, then s bytes of styles
constexpr size_t kRunSize = 20;
} // namespace PictStyledText

// A style-run table in host order: int16 count at 0, then the runs of 20 bytes from 4. The
// runs copied are those the s - 2 bytes after the count hold, at most count of them.
std::vector<uint8_t> MakeStyleRunTable(const uint8_t* styles, size_t s);

// The characters and style runs of a block of size bytes. A block whose lengths do not fit
// its size is ignored.
void ReadStyledTextBlock(const uint8_t* data, size_t size);
// The characters of one text opcode.
void DrawPictureText(int16_t length, const uint8_t* chars, CPoint numerator, CPoint denominator);
// Creates and adds the text shape unless one is being built.
void MakePictureTextShape(
    int16_t length, const uint8_t* chars, CPoint numerator, CPoint denominator);
void ApplyPictureTextStyles(
    int16_t length, const uint8_t* chars, const std::vector<uint8_t>* styleRuns);
// Fits the text to its frame, rotates it and lets it go.
void FinishPictureText();
CRect MeasurePictureTextBox(
    CPoint origin, int16_t length, const uint8_t* chars, CPoint numerator, CPoint denominator);
// Rotates the shape by the pending rotation records.
void RotatePictureShape(Layer* layer, CQLShape* shape, const CoordPoint& pivot);
