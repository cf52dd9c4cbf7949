#pragma once

#include "engine/geometry/CPoint.h"
#include "engine/geometry/CoordPoint.h"
#include "engine/stream/CStr255.h"
#include "engine/text/DocumentFontTable.h"

#include <cstdint>
#include <string>
#include <vector>

class LStream;
class QByteArray;
class QString;
struct DDimFormat;
struct DimStd;
struct DimensionSettings;
struct DocUnits;
struct DrawingAttributes;
struct TextParams;

// The fixed records of a drawing file's header and of a few chunks. All big-endian.

// --- Text and data encodings

// An int32 byte count, then that many bytes of UTF-8. A text that is not UTF-8 writes 0.
void WriteStringToStream(LStream* stream, const CStr255& text);
// A count outside 0 ... the bytes left throws -19. Bytes that are not UTF-8 leave the string
// empty; a text of more than 255 bytes keeps its first 255, cut at a character boundary.
void ReadStringFromStream(CStr255* dst, LStream* stream);
// The text as UTF-8 in a length-prefixed string, cut as above.
void GetPascalStringFromCFStringRef(const QString& text, CStr255* dst);

// int32 length L; when L is not 0: int32 length S, then S bytes. No data writes L = 0.
void WriteCFDataToStream(LStream* stream, const QByteArray* data);
// True with *out set when the record holds data. A first length of 0, a second length of 0
// or less, or a second length beyond the bytes left gives no data (those bytes stay unread).
// Without out only the first length is read.
bool ReadCFDataFromStream(LStream& stream, QByteArray* out);

// --- Units and dimension settings

// 16 bytes. The resolution is the unit code's: the fixed one on writing, the current one
// on reading, whatever was stored.
void WriteDataToStream(const DocUnits& units, LStream& stream);
void ReadDataFromStream(LStream& stream, DocUnits& units);
// 80 bytes.
void WriteDataToStream(const DimStd& standard, LStream& stream);
void ReadDataFromStream(LStream& stream, DimStd& standard);
// 48 bytes; the label is not stored and reads empty.
void WriteDataToStream(const DDimFormat& format, LStream& stream);
void ReadDataFromStream(LStream& stream, DDimFormat& format);
// Older layouts: a 42-byte standard and a 28-byte format with 16.16 fixed lengths.
void ReadLegacyDataFromStream(LStream& stream, DimStd& standard);
void ReadLegacyDataFromStream(LStream& stream, DDimFormat& format);
// Both standards, then the English and the metric formats, as the header holds them.
void WriteDataToStream(const DimensionSettings& settings, LStream& stream);
void ReadDataFromStream(LStream& stream, DimensionSettings& settings);

// --- Text parameters

// The table's name for a number; "Lucida Grande" when it lists none.
std::string FontNameForNumber(const FontNumberTable* table, int16_t number);

// Version 8: font name, size, underline, alignments, spacing and colour (51 bytes + name).
void WriteDataToStream(const TextParams& params, LStream& stream);
// Version 7 and older: a 52-byte record naming its font by number in fonts, or without fonts
// through LegacyFontNameForID; *fontNumber (when given) receives the number.
void ReadDataFromStream(
    LStream& stream, TextParams& params, int version, const FontNumberTable* fonts = nullptr,
    int16_t* fontNumber = nullptr);

// --- Drawing attributes

// The values the header's drawing attributes hold beside the document's block.
struct DrawingAttributesExtras {
    CPoint fPreviousZoomOrigin; // the visible origin at the last zoom change
    CoordPoint fPoint;
    uint8_t fLastSwitch = 0; // the ninth switch byte
    int16_t fFontNumber = 0; // the text font's number in older layouts
};

// 260 bytes + the font name. A first dash byte of 0xFF in the pen becomes 0, in the record
// too. While the preferences use custom colours the interface-colour flags are written as 15.
void WriteDataToStream(
    DrawingAttributes& attributes, LStream& stream, const DrawingAttributesExtras* extras = nullptr);
// Version 8, or the 256-byte layout of version 7 and older (which hides the metric units and
// has no grid type).
void ReadDataFromStream(LStream& stream, DrawingAttributes& attributes, int version,
    DrawingAttributesExtras* extras = nullptr, const FontNumberTable* fonts = nullptr);

// The first version whose records take their current layout.
constexpr int kCurrentRecordsVersion = 8;
