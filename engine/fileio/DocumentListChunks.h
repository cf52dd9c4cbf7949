#pragma once

#include "engine/document/DocEntry.h"

#include "engine/document/CustomScale.h"
#include "engine/document/LayerStruct.h"
#include "engine/fileio/DocumentRecords.h"
#include "engine/fileio/TextCallback.h"
#include "engine/geometry/TDynamicArray.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class BitmapImage;
class CDocObjectInfo;
class CGenericPattern;
class CQLShape;
class CRetainCollection;
class ColorInfo;
class LStream;
struct DashStyle;
struct InterfaceColor;
struct PixMap;

// The list chunks of a drawing file. Every count read is checked against the bytes the chunk
// can still hold before anything is allocated: a negative count or one that cannot fit throws
// -19.

// --- Patterns: a 64-bit count (patterns + 1), the list marker, then each pattern's record.
// Reading is ReadPatternListFromStream.
void WritePatternList(LStream& stream, const TDynamicArray<CGenericPattern*>& patterns);

// --- Colours: presence word 1, int16 count, then the entries. Reading is
// ReadColorListFromStream.
void WriteColorList(LStream& stream, const std::vector<ColorInfo>& colors);

// --- Dash table: sixteen 16-byte entries. A missing table is written as the blank one.
void WriteDashTable(LStream& stream, const DashStyle* table);
// Blanks the table (made with array new when null), then reads over it.
void ReadDashTable(LStream& stream, DashStyle*& table);

// --- Object-info field names: four counted strings.
void WriteObjectInfoNames(LStream& stream, const std::string (&names)[4]);
void ReadFromStream_CDocObjectInfo(LStream& stream, std::string (&names)[4]);
void WriteObjectInfoNames(LStream& stream, const CDocObjectInfo& info);
// Names the chunk leaves empty stay as they were. The names are stored, not handed over.
void ReadFromStream_CDocObjectInfo(
    LStream& stream, CDocObjectInfo& info, const TextCallback& callback);

// --- Layer records: int32 count, then 74 bytes + name each.
void WriteLayerRecords(LStream& stream, const LayerRecordList& records);
// Replaces the list; each name goes to the callback right after its record is read. Flags
// with neither 0x02 nor 0x10 gain 0x10.
void ReadFromStream_LayerStruct(
    LStream& stream, LayerRecordList& records, int version, const TextCallback& callback);

// --- Custom scales: int32 count, then name, fN and fD each.
void WriteCustomScales(LStream& stream, const CustomScaleList& scales);
// Replaces the list.
void ReadCustomScales(LStream& stream, CustomScaleList& scales);

// --- Guides: int32 count, then int32 flags (bit 0 vertical) and a float position each.
struct GuideRecord {
    int32_t fFlags = 0; // 1 vertical, 0 horizontal
    float fPosition = 0;
    friend bool operator==(const GuideRecord&, const GuideRecord&) = default;
};
void WriteGuides(LStream& stream, const std::vector<GuideRecord>& guides);
// Appends to guides.
void ReadGuides(LStream& stream, std::vector<GuideRecord>& guides);

// --- Interface colours (background, grid, guides, smart snap).
// Version 8: three floats for each colour whose flag bit is set, or for all four while the
// preferences use custom colours.
void WriteInterfaceColors(LStream& stream, const InterfaceColor (&colors)[4], int16_t flags);
// Older files: background, grid and guides as three uint16 each; smart snap becomes green.
void ReadInterfaceColors(
    LStream& stream, InterfaceColor (&colors)[4], int16_t flags, int version);

// --- Document entries: kept and written back unchanged.
void WriteDocEntryList(LStream& stream, const std::vector<DocEntry>& entries);
// Replaces the list. Older files hold the two int32 as int16.
void ReadDocEntryList(LStream& stream, std::vector<DocEntry>& entries, int version);

// --- Text links: pairs of serial numbers (position in the whole file's shape stream).
struct TextLinkPair {
    int32_t fText = 0;
    int32_t fNext = 0;
    friend bool operator==(const TextLinkPair&, const TextLinkPair&) = default;
};
// The text that follows a text in its chain, or null.
using NextLinkedText = std::function<CQLShape*(CQLShape*)>;
// Joins next after text in one chain.
using LinkTexts = std::function<void(CQLShape* text, CQLShape* next)>;
// shapes: every written shape in serial order.
std::vector<TextLinkPair> CollectTextLinks(
    const std::vector<CQLShape*>& shapes, const NextLinkedText& nextLinked);
// Nothing at all when there are no pairs.
void WriteTextLinkPairs(LStream& stream, const std::vector<TextLinkPair>& pairs);
// Links each pair of text shapes found in shapes; negative or unknown serials link nothing.
void ReadTextLinkPairs(LStream& stream, const std::vector<CQLShape*>& shapes, const LinkTexts& link);

// --- Font-number table (version 7 and older).
// int32 count, then int16 number and a length-prefixed name each. Null when empty.
std::unique_ptr<FontNumberTable> ReadFontTable(LStream& stream);

// --- Bitmap list: int32 count, 12-byte index entries, then (version 8) the images.
// Numbers the elements 0, 1, 2 ... in id order; idMap receives old id -> new number.
void WriteBitmapListToStream(
    LStream& stream, const CRetainCollection& bitmaps, std::map<uint32_t, uint32_t>& idMap);
// Makes the image of an older pixel-map record from its header and pixel bytes; null when it
// cannot.
using LegacyPixMapConverter
    = std::function<BitmapImage*(const PixMap& header, const uint8_t* pixels, size_t size)>;
// Stores element j under id j. Older files: an entry with an offset names an older pixel-map
// record there; a damaged one gives no element.
void ReadBitmapList(LStream& stream, CRetainCollection& bitmaps, int version,
    const LegacyPixMapConverter& converter = {});
// The older pixel-map record at the stream's position: header, pixels, colour table. Throws
// -19 when the record does not fit the stream. Without a converter, MakeImageFromPixMap.
BitmapImage* ReadLegacyBitmap(LStream& stream, const LegacyPixMapConverter& converter);
