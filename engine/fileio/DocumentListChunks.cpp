/*
 * Turns a drawing's lists into stream bytes and back: layers, scales, guides, colours, document
 * entries, text links, fonts and bitmaps. Fields carry no tags, so a writer and its reader must
 * handle the same fields in the same order and widths, and a change to one needs the same change
 * to the other. List readers take their count through ReadCount, which compares it with the bytes
 * left before memory is reserved. Writers produce the current layout alone; readers given a
 * version below kCurrentRecordsVersion branch to the older one. Text links and bitmaps refer to
 * items by position, so the order of shapes and elements must be the same at writing and reading.
 */
#include "engine/fileio/DocumentListChunks.h"

#include "engine/fileio/LegacyPixMapImage.h"

#include "engine/document/CDocObjectInfo.h"
#include "engine/document/CDocument.h"
#include "engine/document/CRetainCollection.h"
#include "engine/document/ColorInfo.h"
#include "engine/document/DocumentPreferences.h"
#include "engine/document/PatternList.h"
#include "engine/fileio/LegacyPixMapImage.h"
#include "engine/geometry/LException.h"
#include "engine/imaging/CGenericPattern.h"
#include "engine/shapes/BitmapImage.h"
#include "engine/shapes/BitmapListElem.h"
#include "engine/shapes/CQLShape.h"
#include "engine/stream/BitmapIndexEntry.h"
#include "engine/stream/LStream.h"
#include "engine/stream/PenModel.h"
#include "engine/stream/PixMap.h"

#include <algorithm>
#include <memory>
#include <new>
#include <unordered_map>

namespace {

constexpr int32_t kTextShapeType = 41;

int64_t Remaining(const LStream& stream)
{
    // Widened to 64 bits before subtracting; the result is negative if the marker stands past the
    // end, and CheckCount then refuses a count above zero.
    return int64_t(stream.GetLength()) - stream.GetMarker();
}

// A count read from the stream, of items at least itemSize bytes long each.
void CheckCount(const LStream& stream, int64_t count, int64_t itemSize)
{
    // Dividing the bytes left avoids a product that could overflow. With 20 bytes left and items
    // of 8, 20 / 8 = 2, so a count of 2 passes and 3 throws. Zero passes even at the end of the
    // stream.
    if (count < 0 || (count > 0 && count > Remaining(stream) / itemSize))
        LException::Throw(kErrReadError);
}

// itemSize must be the smallest size an item can take in the file, with empty names; a larger
// figure would refuse valid lists.
int32_t ReadCount(LStream& stream, int64_t itemSize)
{
    int32_t count;
    stream >> count;
    CheckCount(stream, count, itemSize);
    return count;
}

void Skip(LStream& stream, int32_t bytes)
{
    stream.SetMarker(bytes, kFromMarker);
}

} // namespace

// --- Patterns

void WritePatternList(LStream& stream, const TDynamicArray<CGenericPattern*>& patterns)
{
    WritePatternListToStream(stream, patterns);
}

// --- Colours

void WriteColorList(LStream& stream, const std::vector<ColorInfo>& colors)
{
    // The count is stored as int16, so a longer list is refused before a byte is written.
    if (colors.size() > 32767)
        LException::Throw(kErrParam);
    stream << uint64_t(1) << int16_t(colors.size());
    for (const ColorInfo& color : colors)
        color.WriteObjectToStream(stream);
}

// --- Dash table

void WriteDashTable(LStream& stream, const DashStyle* table)
{
    // The block written is 16 entries long in either case, so a table passed in must hold at least
    // 16.
    const DashStyle blank[16];
    stream.WriteBlock(table ? table : blank, int32_t(sizeof blank));
}

void ReadDashTable(LStream& stream, DashStyle*& table)
{
    // Entries are read as raw memory, which makes the struct's layout the file's layout; a change
    // of size stops the build here.
    static_assert(sizeof(DashStyle) == 16);
    // A table made here belongs to the caller through the reference, even when the read below
    // throws, and needs delete[].
    if (!table)
        table = new DashStyle[16];
    else
        std::fill(table, table + 16, DashStyle());
    stream.ReadBlock(table, 16 * int32_t(sizeof(DashStyle)));
}

// --- Object-info field names

void WriteObjectInfoNames(LStream& stream, const std::string (&names)[4])
{
    for (const std::string& name : names)
        stream << name;
}

void ReadFromStream_CDocObjectInfo(LStream& stream, std::string (&names)[4])
{
    for (std::string& name : names)
        stream >> name;
}

// Gives the same four strings in the same order as the array overload, so either reader can read
// what either writer wrote.
void WriteObjectInfoNames(LStream& stream, const CDocObjectInfo& info)
{
    for (int i = 0; i < 4; ++i)
        stream << info.GetFieldName(i);
}

void ReadFromStream_CDocObjectInfo(
    LStream& stream, CDocObjectInfo& info, const TextCallback& callback)
{
    // Checked before a byte is consumed, though the names are not passed to the callback.
    RequireTextCallback(callback);
    // Reading goes into a local copy that starts with the present names. If the stream throws
    // halfway, info still has all its old names.
    std::string names[4];
    for (int i = 0; i < 4; ++i)
        names[i] = info.GetFieldName(i);
    ReadFromStream_CDocObjectInfo(stream, names);
    info.SetFieldNames(names);
}

// --- Layer records

namespace {
// The fixed fields take 74 bytes and a name without characters 4 more, the least a record can
// occupy.
constexpr int64_t kLayerRecordSize = 74 + 4;
}

void WriteLayerRecords(LStream& stream, const LayerRecordList& records)
{
    if (records.size() > size_t(INT32_MAX))
        LException::Throw(kErrParam);
    stream << int32_t(records.size());
    for (const LayerStruct& r : records) {
        // Offsets travel as unsigned 64-bit words; the reader casts back, so a negative offset
        // returns unchanged.
        for (int64_t offset : r.fFileOffsets)
            stream << uint64_t(offset);
        for (int32_t value : r.fFileValues)
            stream << value;
        stream << r.fFileShort << r.fFileByte << r.fTextHidden << r.fActive << r.fScaleIndex
               << r.fScale.fN << r.fScale.fD << r.fSnapIndex << r.fFlags << r.fName;
    }
}

void ReadFromStream_LayerStruct(
    LStream& stream, LayerRecordList& records, int /*version*/, const TextCallback& callback)
{
    RequireTextCallback(callback);
    // The count is checked before the list is cleared: a bad count leaves the old records in
    // place, while a failure further on leaves those read so far.
    const int32_t count = ReadCount(stream, kLayerRecordSize);
    records.clear();
    records.reserve(size_t(count));
    for (int32_t i = 0; i < count; ++i) {
        LayerStruct r;
        for (int64_t& offset : r.fFileOffsets) {
            uint64_t value;
            stream >> value;
            offset = int64_t(value);
        }
        for (int32_t& value : r.fFileValues)
            stream >> value;
        int32_t n, d;
        stream >> r.fFileShort >> r.fFileByte >> r.fTextHidden >> r.fActive >> r.fScaleIndex >> n
            >> d >> r.fSnapIndex >> r.fFlags >> r.fName;
        r.fScale.fN = n;
        r.fScale.fD = d;
        // For example, 0x05 becomes 0x15, while 0x02 and 0x10 stay as they are.
        if (!(r.fFlags & 0x12))
            r.fFlags |= 0x10;
        // Runs before the record is appended; if it throws, the list holds just the records before
        // this one.
        callback(r.fName);
        AppendLayerRecord(records, r);
    }
}

// --- Custom scales

void WriteCustomScales(LStream& stream, const CustomScaleList& scales)
{
    if (scales.size() > size_t(INT32_MAX))
        LException::Throw(kErrParam);
    stream << int32_t(scales.size());
    for (const CustomScale& scale : scales)
        scale.WriteToStream(stream);
}

void ReadCustomScales(LStream& stream, CustomScaleList& scales)
{
    // Twelve bytes are the least a scale takes: 4 for an empty name and 4 each for fN and fD.
    const int32_t count = ReadCount(stream, 12);
    scales.clear();
    scales.reserve(size_t(count));
    for (int32_t i = 0; i < count; ++i) {
        CustomScale scale;
        scale.ReadFromStream(stream);
        AppendCustomScale(scales, scale);
    }
}

// --- Guides

void WriteGuides(LStream& stream, const std::vector<GuideRecord>& guides)
{
    if (guides.size() > size_t(INT32_MAX))
        LException::Throw(kErrParam);
    stream << int32_t(guides.size());
    // Bits above bit 0 are dropped, so flags of 3 are written as 1.
    for (const GuideRecord& guide : guides)
        stream << int32_t(guide.fFlags & 1) << guide.fPosition;
}

void ReadGuides(LStream& stream, std::vector<GuideRecord>& guides)
{
    const int32_t count = ReadCount(stream, 8);
    guides.reserve(guides.size() + size_t(count));
    for (int32_t i = 0; i < count; ++i) {
        GuideRecord guide;
        stream >> guide.fFlags >> guide.fPosition;
        // Normalised to 0 or 1, so that guides compare equal whatever nonzero value the file held.
        guide.fFlags = guide.fFlags != 0 ? 1 : 0;
        guides.push_back(guide);
    }
}

// --- Interface colours

void WriteInterfaceColors(LStream& stream, const InterfaceColor (&colors)[4], int16_t flags)
{
    // ReadInterfaceColors goes by the flags alone. While custom colours are on, all four are
    // written, so the flags stored for the reader must then have bits 0 to 3 set.
    const bool useCustomColors = GetDocumentPreferences().GetUseCustomColors();
    for (int i = 0; i < 4; ++i) {
        // Flags of 5 (bits 0 and 2) write the first and third colours, 24 bytes in all.
        if (useCustomColors || (flags & (1 << i)))
            stream << colors[i].fRed << colors[i].fGreen << colors[i].fBlue;
    }
}

void ReadInterfaceColors(LStream& stream, InterfaceColor (&colors)[4], int16_t flags, int version)
{
    if (version >= kCurrentRecordsVersion) {
        for (int i = 0; i < 4; ++i) {
            // A colour whose bit is clear takes no bytes and keeps the value the caller passed in.
            if (flags & (1 << i))
                stream >> colors[i].fRed >> colors[i].fGreen >> colors[i].fBlue;
        }
        return;
    }
    for (int i = 0; i < 3; ++i) {
        uint16_t red, green, blue;
        stream >> red >> green >> blue;
        // Maps 0 to 65535 onto 0 to 1. The older layout ignores flags: three colours are read in
        // every case.
        colors[i] = InterfaceColor {red / 65535.0f, green / 65535.0f, blue / 65535.0f};
    }
    colors[3] = InterfaceColor {0, 1, 0};
}

// --- Document entries

void WriteDocEntryList(LStream& stream, const std::vector<DocEntry>& entries)
{
    if (entries.size() > size_t(INT32_MAX))
        LException::Throw(kErrParam);
    stream << int32_t(entries.size());
    for (const DocEntry& e : entries)
        stream << e.fValue << e.fFirst << e.fSecond << e.fName << e.fByte1 << e.fByte2 << e.fLast;
}

void ReadDocEntryList(LStream& stream, std::vector<DocEntry>& entries, int version)
{
    const bool current = version >= kCurrentRecordsVersion;
    // Smallest entry in each layout; the two numbers take 8 bytes in the current one and 4 in the
    // older, hence 26 against 22.
    const int32_t count = ReadCount(stream, current ? 26 : 22);
    entries.clear();
    entries.reserve(size_t(count));
    for (int32_t i = 0; i < count; ++i) {
        DocEntry e;
        stream >> e.fValue;
        if (current) {
            stream >> e.fFirst >> e.fSecond;
        } else {
            int16_t first, second;
            stream >> first >> second;
            // Widening keeps the sign: a stored -1 remains -1.
            e.fFirst = first;
            e.fSecond = second;
        }
        stream >> e.fName >> e.fByte1 >> e.fByte2 >> e.fLast;
        entries.push_back(std::move(e));
    }
}

// --- Text links

std::vector<TextLinkPair> CollectTextLinks(
    const std::vector<CQLShape*>& shapes, const NextLinkedText& nextLinked)
{
    std::vector<TextLinkPair> pairs;
    if (!nextLinked)
        return pairs;
    // The texts that go on in another, and the serial of each text they go on in: linked texts
    // are few, so only those are looked up, in a drawing of any size.
    std::vector<std::pair<int32_t, const CQLShape*>> links;
    // The index is the serial, so null entries and other shapes still count; dropping them from
    // the list would shift the numbers after them.
    for (size_t i = 0; i < shapes.size(); ++i) {
        CQLShape* shape = shapes[i];
        if (!shape || shape->fShapeType != kTextShapeType)
            continue;
        if (CQLShape* next = nextLinked(shape))
            links.emplace_back(int32_t(i), next);
    }
    if (links.empty())
        return pairs;
    std::unordered_map<const CQLShape*, int32_t> serials;
    serials.reserve(links.size());
    // -1 marks a text not yet found among the shapes.
    for (const auto& link : links)
        serials.emplace(link.second, -1);
    for (size_t i = 0; i < shapes.size(); ++i) {
        const auto it = serials.find(shapes[i]);
        if (it != serials.end() && it->second < 0)
            it->second = int32_t(i); // the first place of a shape listed twice
    }
    // For shapes A, a rectangle, B, with A going on in B, the link (0, B) finds serial 2 and gives
    // the pair (0, 2). A next text that is not in the list keeps -1 and gives no pair. Pairs come
    // out in rising order of fText.
    for (const auto& [text, next] : links) {
        if (const int32_t serial = serials.at(next); serial >= 0)
            pairs.push_back(TextLinkPair {text, serial});
    }
    return pairs;
}

void WriteTextLinkPairs(LStream& stream, const std::vector<TextLinkPair>& pairs)
{
    // Not even a zero count is written, yet ReadTextLinkPairs begins with one, so it may be called
    // only where pairs were written.
    if (pairs.empty())
        return;
    if (pairs.size() > size_t(INT32_MAX))
        LException::Throw(kErrParam);
    stream << int32_t(pairs.size());
    for (const TextLinkPair& pair : pairs)
        stream << pair.fText << pair.fNext;
}

void ReadTextLinkPairs(LStream& stream, const std::vector<CQLShape*>& shapes, const LinkTexts& link)
{
    const int32_t count = ReadCount(stream, 8);
    const auto lookup = [&shapes](int32_t serial) -> CQLShape* {
        if (serial < 0 || size_t(serial) >= shapes.size())
            return nullptr;
        CQLShape* shape = shapes[size_t(serial)];
        // The type is tested again, since a serial within range may still name a shape that is no
        // text.
        return shape && shape->fShapeType == kTextShapeType ? shape : nullptr;
    };
    for (int32_t i = 0; i < count; ++i) {
        int32_t first, second;
        // Both serials are consumed before either is judged, so a pair that links nothing does not
        // displace the next.
        stream >> first >> second;
        CQLShape* text = lookup(first);
        CQLShape* next = lookup(second);
        if (text && next && link)
            link(text, next);
    }
}

// --- Font-number table

std::unique_ptr<FontNumberTable> ReadFontTable(LStream& stream)
{
    // At least 3 bytes an entry: the int16 number and the length byte of an empty name.
    const int32_t count = ReadCount(stream, 3);
    if (count == 0)
        return nullptr;
    auto table = std::make_unique<FontNumberTable>();
    table->reserve(size_t(count));
    // Room for the length byte and the 255 characters it can announce.
    unsigned char name[256];
    for (int32_t i = 0; i < count; ++i) {
        FontNumberEntry entry;
        stream >> entry.fNumber;
        stream.ReadPascalString(name);
        // The length comes from the first byte, not from a terminator: for a name of five letters
        // name[0] is 5 and the text starts at name + 1.
        entry.fName.assign(reinterpret_cast<const char*>(name + 1), name[0]);
        table->push_back(std::move(entry));
    }
    return table;
}

// --- Bitmap list

void WriteBitmapListToStream(
    LStream& stream, const CRetainCollection& bitmaps, std::map<uint32_t, uint32_t>& idMap)
{
    idMap.clear();
    const auto& elements = bitmaps.Elements();
    if (elements.size() > size_t(INT32_MAX))
        LException::Throw(kErrParam);
    stream << int32_t(elements.size());
    if (elements.empty())
        return;
    for (const auto& [id, element] : elements) {
        BitmapIndexEntry entry;
        const int64_t uses = element->GetUseCount();
        // The field is 16 bits wide: 40000 uses are stored as 32767, where a bare cast would give
        // -25536.
        entry.fUseCount = int16_t(std::clamp<int64_t>(uses, INT16_MIN, INT16_MAX));
        stream.WriteIndexEntry(entry);
    }
    uint32_t number = 0;
    for (const auto& [id, element] : elements) {
        // Ids 3, 7 and 9 become 0, 1 and 2, the ids ReadBitmapList stores them under. References
        // to bitmaps must be translated through idMap to match.
        idMap[id] = number++;
        const BitmapImage* image = element->GetImageData();
        if (image)
            image->WriteToStream(stream);
        else
            stream << int32_t(0);
    }
}

BitmapImage* ReadLegacyBitmap(LStream& stream, const LegacyPixMapConverter& converter)
{
    PixMap header;
    stream.ReadEntryRecord(header);
    // In the stored header this field holds the number of pixel bytes that follow, not an address.
    const int64_t pixelBytes = header.baseAddr;
    if (pixelBytes < 0 || pixelBytes > Remaining(stream))
        LException::Throw(kErrReadError);
    // The extra byte keeps the request above zero for an empty picture. A failed allocation
    // becomes an LException, which ReadBitmapList catches; a bad_alloc would pass through it.
    std::unique_ptr<uint8_t[]> pixels(new (std::nothrow) uint8_t[size_t(pixelBytes) + 1]);
    if (!pixels)
        LException::Throw(kErrMemFull);
    stream.ReadBlock(pixels.get(), int32_t(pixelBytes));
    // The colour table is read and set aside.
    int32_t seed;
    int16_t flags, size;
    stream >> seed >> flags >> size;
    // The stored size is one less than the number of entries: 255 means 256 entries, 2048 bytes to
    // skip. A negative size means none.
    const int64_t entries = int64_t(size) + 1;
    if (size >= 0) {
        if (entries * 8 > Remaining(stream))
            LException::Throw(kErrReadError);
        Skip(stream, int32_t(entries * 8));
    }
    if (!converter)
        return MakeImageFromPixMap(header, pixels.get(), size_t(pixelBytes), false);
    // The pixels are freed on return, so a converter must not keep the pointer.
    return converter(header, pixels.get(), size_t(pixelBytes));
}

void ReadBitmapList(LStream& stream, CRetainCollection& bitmaps, int version,
    const LegacyPixMapConverter& converter)
{
    const int32_t count = ReadCount(stream, 12);
    if (count == 0)
        return;
    std::vector<BitmapIndexEntry> entries;
    try {
        entries.resize(size_t(count));
    } catch (const std::bad_alloc&) {
        return;
    }
    // The whole index comes first; current images follow it one after another.
    for (BitmapIndexEntry& entry : entries)
        stream.ReadIndexEntry(entry);
    for (int32_t j = 0; j < count; ++j) {
        const BitmapIndexEntry& entry = entries[size_t(j)];
        if (version >= kCurrentRecordsVersion) {
            auto image = std::make_unique<BitmapImage>();
            // Each image starts where the last one ended. A failure here goes to the caller,
            // because the start of the next image would be unknown.
            image->ReadFromStream(stream);
            bitmaps.Set(uint32_t(j), new BitmapListElem(image.release(), entry.fUseCount));
            continue;
        }
        // No record for this element. Its id stays unused and later elements keep their numbers.
        if (entry.fOffset == 0)
            continue;
        // Older records lie elsewhere in the stream. The marker is put back after each one, read
        // or damaged, so that on return it stands just behind the index.
        const int32_t saved = stream.GetMarker();
        try {
            if (entry.fOffset < 0 || entry.fOffset >= stream.GetLength())
                LException::Throw(kErrReadError);
            stream.SetMarker(entry.fOffset, kFromStart);
            if (BitmapImage* image = ReadLegacyBitmap(stream, converter))
                bitmaps.Set(uint32_t(j), new BitmapListElem(image, entry.fUseCount));
        } catch (const LException&) {
            // A damaged record gives no element.
        }
        stream.SetMarker(saved, kFromStart);
    }
}
