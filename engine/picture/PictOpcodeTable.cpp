/*
 * Holds the QuickDraw picture opcodes as one constant table and finds the row that covers a given
 * opcode. A row spans an inclusive opcode range and gives its name, a description and the length
 * of its data, either as a byte count or as a marker for data that states its own size. Reserved
 * ranges have rows as well, so a reader can step over opcodes it does not draw. FindPictOpcode
 * answers for one opcode, while PictOpcodeRows hands out the array for a walk. Nothing here
 * changes at run time, so returned pointers stay valid for the whole program.
 */
#include "engine/picture/PictOpcodeTable.h"

#include <iterator>

namespace {

// Marks data that opens with a 16-bit size which counts itself, as regions and polygons do. A
// polygon of three points stores 2 + 8 + 12 = 22, so 20 more bytes follow the size word.
constexpr int64_t R = kRegionSized;
// Marks data that opens with a 16-bit length which does not count itself: a stored 5 means 7 bytes
// in all. Mixing this up with R would put the reader two bytes off.
constexpr int64_t W = kWordLength;
// The same with a 32-bit length: a stored 10 means 14 bytes in all.
constexpr int64_t L = kLongLength;
// Variable data that the parser reads itself; the length is never used for skipping.
constexpr int64_t V = 0;

// Lengths count the data after the opcode, without the opcode itself. A rectangle takes 8 bytes,
// an arc adds two angles for 12, and the "Same" forms reuse the previous rectangle, so they take
// 0, or 4 for the angles. A V row holds 0 just like NOP, so the length alone cannot tell
// parser-read data from no data; the opcode has to be recognized first. New rows must go in at
// their sorted place, and a reserved range has to be split around an opcode taken out of it.
constexpr PictOpcode kOpcodes[] = {
    {0x0000, 0x0000, "NOP", "No operation", 0},
    {0x0001, 0x0001, "Clip", "Clipping region", R},
    {0x0002, 0x0002, "BkPat", "Background pattern", 8},
    {0x0003, 0x0003, "TxFont", "Font number for text (Integer)", 2},
    {0x0004, 0x0004, "TxFace", "Text's font style (0..255)", 1},
    {0x0005, 0x0005, "TxMode", "Source mode (Integer)", 2},
    {0x0006, 0x0006, "SpExtra", "Extra space (Fixed)", 4},
    {0x0007, 0x0007, "PnSize", "Pen size (Point)", 4},
    {0x0008, 0x0008, "PnMode", "Pen mode (Integer)", 2},
    {0x0009, 0x0009, "PnPat", "Pen pattern", 8},
    {0x000A, 0x000A, "FillPat", "Fill pattern", 8},
    {0x000B, 0x000B, "OvSize", "Oval size (Point)", 4},
    {0x000C, 0x000C, "Origin", "dh, dv (Integer)", 4},
    {0x000D, 0x000D, "TxSize", "Text size (Integer)", 2},
    {0x000E, 0x000E, "FgColor", "Foreground color (Long)", 4},
    {0x000F, 0x000F, "BkColor", "Background color (Long)", 4},
    {0x0010, 0x0010, "TxRatio", "Numerator (Point), denominator (Point)", 8},
    {0x0011, 0x0011, "VersionOp", "Version (0..255)", 1},
    {0x0012, 0x0012, "BkPixPat", "Color background pattern", V},
    {0x0013, 0x0013, "PnPixPat", "Color pen pattern", V},
    {0x0014, 0x0014, "FillPixPat", "Color fill pattern", V},
    {0x0015, 0x0015, "PnLocHFrac", "Fractional pen position", 2},
    {0x0016, 0x0016, "ChExtra", "Extra for each character", 2},
    {0x0017, 0x0019, "Reserved", "Reserved for Apple use", 0},
    {0x001A, 0x001A, "RGBFgCol", "RGB foreground color (RGBColor)", 6},
    {0x001B, 0x001B, "RGBBkCol", "RGB background color (RGBColor)", 6},
    {0x001C, 0x001C, "HiliteMode", "Highlight mode flag", 0},
    {0x001D, 0x001D, "HiliteColor", "Highlight color (RGBColor)", 6},
    {0x001E, 0x001E, "DefHilite", "Use default highlight color", 0},
    {0x001F, 0x001F, "OpColor", "Opcolor (RGBColor)", 6},
    {0x0020, 0x0020, "Line", "pnLoc (Point), newPt (Point)", 8},
    {0x0021, 0x0021, "LineFrom", "newPt (Point)", 4},
    {0x0022, 0x0022, "ShortLine", "pnLoc (Point), dh, dv (-128..127)", 6},
    {0x0023, 0x0023, "ShortLineFrom", "dh, dv (-128..127)", 2},
    {0x0024, 0x0027, "Reserved", "Reserved for Apple use", W},
    {0x0028, 0x0028, "LongText", "txLoc (Point), count (0..255), text", V},
    {0x0029, 0x0029, "DHText", "dh (0..255), count (0..255), text", V},
    {0x002A, 0x002A, "DVText", "dv (0..255), count (0..255), text", V},
    {0x002B, 0x002B, "DHDVText", "dh, dv (0..255), count (0..255), text", V},
    {0x002C, 0x002C, "fontName", "Data length (Integer), old font ID (Integer), name length, font name",
        W},
    {0x002D, 0x002D, "lineJustify", "Data length (Integer), intercharacter spacing (Fixed), total extra space (Fixed)",
        W},
    {0x002E, 0x002E, "glyphState", "Data length (Integer), outline preferred, preserve glyph, fractional widths, scaling disabled",
        W},
    {0x002F, 0x002F, "Reserved", "Reserved for Apple use", W},
    {0x0030, 0x0030, "frameRect", "Rectangle (Rect)", 8},
    {0x0031, 0x0031, "paintRect", "Rectangle (Rect)", 8},
    {0x0032, 0x0032, "eraseRect", "Rectangle (Rect)", 8},
    {0x0033, 0x0033, "invertRect", "Rectangle (Rect)", 8},
    {0x0034, 0x0034, "fillRect", "Rectangle (Rect)", 8},
    {0x0035, 0x0037, "Reserved", "Reserved for Apple use", 8},
    {0x0038, 0x0038, "frameSameRect", "Rectangle (Rect)", 0},
    {0x0039, 0x0039, "paintSameRect", "Rectangle (Rect)", 0},
    {0x003A, 0x003A, "eraseSameRect", "Rectangle (Rect)", 0},
    {0x003B, 0x003B, "invertSameRect", "Rectangle (Rect)", 0},
    {0x003C, 0x003C, "fillSameRect", "Rectangle (Rect)", 0},
    {0x003D, 0x003F, "Reserved", "Reserved for Apple use", 0},
    {0x0040, 0x0040, "frameRRect", "Rectangle (Rect)", 8},
    {0x0041, 0x0041, "paintRRect", "Rectangle (Rect)", 8},
    {0x0042, 0x0042, "eraseRRect", "Rectangle (Rect)", 8},
    {0x0043, 0x0043, "invertRRect", "Rectangle (Rect)", 8},
    {0x0044, 0x0044, "fillRRect", "Rectangle (Rect)", 8},
    {0x0045, 0x0047, "Reserved", "Reserved for Apple use", 8},
    {0x0048, 0x0048, "frameSameRRect", "Rectangle (Rect)", 0},
    {0x0049, 0x0049, "paintSameRRect", "Rectangle (Rect)", 0},
    {0x004A, 0x004A, "eraseSameRRect", "Rectangle (Rect)", 0},
    {0x004B, 0x004B, "invertSameRRect", "Rectangle (Rect)", 0},
    {0x004C, 0x004C, "fillSameRRect", "Rectangle (Rect)", 0},
    {0x004D, 0x004F, "Reserved", "Reserved for Apple use", 0},
    {0x0050, 0x0050, "frameOval", "Rectangle (Rect)", 8},
    {0x0051, 0x0051, "paintOval", "Rectangle (Rect)", 8},
    {0x0052, 0x0052, "eraseOval", "Rectangle (Rect)", 8},
    {0x0053, 0x0053, "invertOval", "Rectangle (Rect)", 8},
    {0x0054, 0x0054, "fillOval", "Rectangle (Rect)", 8},
    {0x0055, 0x0057, "Reserved", "Reserved for Apple use", 8},
    {0x0058, 0x0058, "frameSameOval", "Rectangle (Rect)", 0},
    {0x0059, 0x0059, "paintSameOval", "Rectangle (Rect)", 0},
    {0x005A, 0x005A, "eraseSameOval", "Rectangle (Rect)", 0},
    {0x005B, 0x005B, "invertSameOval", "Rectangle (Rect)", 0},
    {0x005C, 0x005C, "fillSameOval", "Rectangle (Rect)", 0},
    {0x005D, 0x005F, "Reserved", "Reserved for Apple use", 0},
    {0x0060, 0x0060, "frameArc", "Rectangle (Rect), startAngle, arcAngle", 12},
    {0x0061, 0x0061, "paintArc", "Rectangle (Rect), startAngle, arcAngle", 12},
    {0x0062, 0x0062, "eraseArc", "Rectangle (Rect), startAngle, arcAngle", 12},
    {0x0063, 0x0063, "invertArc", "Rectangle (Rect), startAngle, arcAngle", 12},
    {0x0064, 0x0064, "fillArc", "Rectangle (Rect), startAngle, arcAngle", 12},
    {0x0065, 0x0067, "Reserved", "Reserved for Apple use", 12},
    {0x0068, 0x0068, "frameSameArc", "startAngle, arcAngle", 4},
    {0x0069, 0x0069, "paintSameArc", "startAngle, arcAngle", 4},
    {0x006A, 0x006A, "eraseSameArc", "startAngle, arcAngle", 4},
    {0x006B, 0x006B, "invertSameArc", "startAngle, arcAngle", 4},
    {0x006C, 0x006C, "fillSameArc", "startAngle, arcAngle", 4},
    {0x006D, 0x006F, "Reserved", "Reserved for Apple use", 4},
    {0x0070, 0x0070, "framePoly", "Polygon (Poly)", R},
    {0x0071, 0x0071, "paintPoly", "Polygon (Poly)", R},
    {0x0072, 0x0072, "erasePoly", "Polygon (Poly)", R},
    {0x0073, 0x0073, "invertPoly", "Polygon (Poly)", R},
    {0x0074, 0x0074, "fillPoly", "Polygon (Poly)", R},
    {0x0075, 0x0077, "Reserved", "Reserved for Apple use", R},
    {0x0078, 0x0078, "frameSamePoly", "(Not yet implemented)", 0},
    {0x0079, 0x0079, "paintSamePoly", "(Not yet implemented)", 0},
    {0x007A, 0x007A, "eraseSamePoly", "(Not yet implemented)", 0},
    {0x007B, 0x007B, "invertSamePoly", "(Not yet implemented)", 0},
    {0x007C, 0x007C, "fillSamePoly", "(Not yet implemented)", 0},
    {0x007D, 0x007F, "Reserved", "Reserved for Apple use", 0},
    {0x0080, 0x0080, "frameRgn", "Region (Rgn)", R},
    {0x0081, 0x0081, "paintRgn", "Region (Rgn)", R},
    {0x0082, 0x0082, "eraseRgn", "Region (Rgn)", R},
    {0x0083, 0x0083, "invertRgn", "Region (Rgn)", R},
    {0x0084, 0x0084, "fillRgn", "Region (Rgn)", R},
    {0x0085, 0x0087, "Reserved", "Reserved for Apple use", R},
    {0x0088, 0x0088, "frameSameRgn", "(Not yet implemented)", 0},
    {0x0089, 0x0089, "paintSameRgn", "(Not yet implemented)", 0},
    {0x008A, 0x008A, "eraseSameRgn", "(Not yet implemented)", 0},
    {0x008B, 0x008B, "invertSameRgn", "(Not yet implemented)", 0},
    {0x008C, 0x008C, "fillSameRgn", "(Not yet implemented)", 0},
    {0x008D, 0x008F, "Reserved", "Reserved for Apple use", 0},
    {0x0090, 0x0090, "BitsRect", "CopyBits with clipped rectangle", V},
    {0x0091, 0x0091, "BitsRgn", "CopyBits with clipped region", V},
    {0x0092, 0x0097, "Reserved", "Reserved for Apple use", W},
    {0x0098, 0x0098, "PackBitsRect", "Packed CopyBits with clipped rectangle", V},
    {0x0099, 0x0099, "PackBitsRgn", "Packed CopyBits with clipped region", V},
    {0x009A, 0x009A, "DirectBitsRect", "PixMap, srcRect, dstRect, mode, PixData", V},
    {0x009B, 0x009B, "DirectBitsRgn", "PixMap, srcRect, dstRect, mode, maskRgn, PixData", V},
    {0x009C, 0x009F, "Reserved", "Reserved for Apple use", W},
    {0x00A0, 0x00A0, "ShortComment", "Kind (Integer)", 2},
    {0x00A1, 0x00A1, "LongComment", "Kind (Integer), size (Integer), data", V},
    {0x00A2, 0x00AF, "Reserved", "Reserved for Apple use", W},
    {0x00B0, 0x00CF, "Reserved", "Reserved for Apple use", 0},
    {0x00D0, 0x00FE, "Reserved", "Reserved for Apple use", L},
    {0x00FF, 0x00FF, "OpEndPic", "End of picture", 2},
    {0x02FF, 0x02FF, "Version", "Version number of picture", 2},
    {0x0C00, 0x0C00, "HeaderOp", "Header information", 24},
    {0x8000, 0x80FF, "Reserved", "Reserved for Apple use", 0},
    {0x8100, 0x81FF, "Reserved", "Reserved for Apple use", L},
    {0x8200, 0x8200, "CompressedQuickTime", "Data length (Long), data", L},
    {0x8201, 0x8201, "UncompressedQuickTime", "Data length (Long), data", L},
    {0x8202, 0xFFFF, "Reserved", "Reserved for Apple use", L},
};

} // namespace

// Scans the rows from the start and returns the one whose range holds the opcode, or null when
// none does. A hit on a range returns the shared row, so 0x0025 gives the row that starts at
// 0x0024; the caller has to keep the opcode itself. Callers must handle null, since not every
// 16-bit value has a row.
const PictOpcode* FindPictOpcode(int64_t opcode)
{
    // The rows are in ascending order and do not overlap.
    for (const PictOpcode& row : kOpcodes) {
        // Once a row starts above the opcode, no later row can match. This is how gaps are found:
        // 0x0100 lies past the 0x00FF row and below 0x02FF, so the search ends there with null. A
        // row out of order would hide valid rows behind it.
        if (opcode < row.fFirst)
            return nullptr;
        // The opcode is known to be at or above the start of the row here, so testing the
        // inclusive upper end is enough: 0x0018 matches the row 0x0017 to 0x0019.
        if (opcode <= row.fLast)
            return &row;
    }
    // Reached only by values above 0xFFFF, where the last row ends.
    return nullptr;
}

const PictOpcode* PictOpcodeRows(int64_t* count)
{
    // The count is optional, but the array has no closing row, so a caller that walks it needs
    // this number to know where to stop. It counts rows, not opcodes, as one row can cover many.
    if (count)
        *count = int64_t(std::size(kOpcodes));
    // Points at the table itself, not a copy, so the caller must not free it.
    return kOpcodes;
}
