#pragma once

// Enumerations of the graphics context, numbered as the engine's callers number them.

#include <cstdint>

enum class LineCap : int { Butt = 0, Round = 1, Square = 2 };

enum class LineJoin : int { Miter = 0, Round = 1, Bevel = 2 };

enum class PathDrawingMode : int {
    Fill = 0,
    EOFill = 1,
    Stroke = 2,
    FillStroke = 3,
    EOFillStroke = 4,
};

enum class BlendMode : int {
    Normal = 0,
    Multiply = 1,
    Screen = 2,
    Overlay = 3,
    Darken = 4,
    Lighten = 5,
    ColorDodge = 6,
    ColorBurn = 7,
    SoftLight = 8,
    HardLight = 9,
    Difference = 10,
    Exclusion = 11,
    Hue = 12,
    Saturation = 13,
    Color = 14,
    Luminosity = 15,
    Clear = 16,
    Copy = 17,
    SourceIn = 18,
    SourceOut = 19,
    SourceAtop = 20,
    DestinationOver = 21,
    DestinationIn = 22,
    DestinationOut = 23,
    DestinationAtop = 24,
    XOR = 25,
    PlusDarker = 26,
    PlusLighter = 27,
};

enum class InterpolationQuality : int { Default = 0, None = 1, Low = 2, High = 3, Medium = 4 };

enum class PatternTiling : int {
    NoDistortion = 0,
    ConstantSpacingMinimalDistortion = 1,
    ConstantSpacing = 2,
};

// Where the alpha of a pixel sits and whether colours are premultiplied by it.
enum class ImageAlphaInfo : uint32_t {
    None = 0,
    PremultipliedLast = 1,
    PremultipliedFirst = 2,
    Last = 3,
    First = 4,
    NoneSkipLast = 5,
    NoneSkipFirst = 6,
    Only = 7,
};

// The alpha info in the low bits and the byte order of 32-bit pixels above them. The default
// byte order keeps the components in memory in the order the alpha info names them.
using BitmapInfo = uint32_t;
constexpr BitmapInfo kBitmapAlphaInfoMask = 0x1F;
constexpr BitmapInfo kBitmapByteOrderMask = 0x7000;
constexpr BitmapInfo kBitmapByteOrderDefault = 0;
constexpr BitmapInfo kBitmapByteOrder32Little = 2u << 12;
constexpr BitmapInfo kBitmapByteOrder32Big = 4u << 12;

inline BitmapInfo MakeBitmapInfo(
    ImageAlphaInfo alpha, BitmapInfo byteOrder = kBitmapByteOrderDefault)
{
    return static_cast<BitmapInfo>(alpha) | byteOrder;
}

inline ImageAlphaInfo AlphaInfoOf(BitmapInfo info)
{
    return static_cast<ImageAlphaInfo>(info & kBitmapAlphaInfoMask);
}
