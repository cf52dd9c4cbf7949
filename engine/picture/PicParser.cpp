/*
 * Walks a picture's big-endian bytes opcode by opcode. ParsePicture copies the stream into memory,
 * Parse runs the loop, and HandleOpcode reads the data of one opcode and reports it to the builder
 * or drops it. The handlers share fPosition and must consume exactly their opcode's data, padding
 * included, because the next opcode is read from where they stop. A read past the end throws, and
 * Parse turns that into false; builder calls made before then are not undone.
 */
#include "engine/picture/PicParser.h"

#include "engine/picture/PictOpcodeTable.h"
#include "engine/stream/LStream.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

// Set in the rowBytes word when a pixel map record follows instead of a plain bitmap;
// kRowBytesMask strips it.
constexpr uint16_t kPixMapFlag = 0x8000;
constexpr uint16_t kRowBytesMask = 0x3FFF;
constexpr int16_t kTextComment = 43;
// The bytes of a pixel map after its base address and rowBytes.
constexpr uint64_t kPixMapTailBytes = 44;

[[noreturn]] void Fail()
{
    // Parse catches this type and no other, so an exception of another type passes through to its
    // caller.
    throw PicParserImpl::kParseError;
}

} // namespace

// The caller owns the result and releases it with FreePicPattern.
PicPattern* CopyPicPattern(const PicPattern* p)
{
    if (!p)
        return nullptr;
    auto* copy = new PicPattern;
    copy->patType = p->patType;
    if (p->patMap)
        copy->patMap = std::make_unique<PixMap>(*p->patMap);
    if (p->colorTable)
        copy->colorTable = std::make_unique<PicColorTable>(*p->colorTable);
    copy->patData = p->patData;
    copy->patXValid = p->patXValid;
    std::memcpy(copy->pat1Data, p->pat1Data, sizeof copy->pat1Data);
    return copy;
}

void FreePicPattern(PicPattern* pattern)
{
    delete pattern;
}

std::unique_ptr<PicParserImpl> PicParserImpl::Create(IPicBuilder* builder)
{
    return std::make_unique<PicParserImpl>(builder);
}

bool PicParserImpl::ParsePicture(LStream* source, int32_t length)
{
    if (!source || length <= 0)
        return false;
    const int64_t available = int64_t(source->GetLength()) - source->GetMarker();
    // A length beyond the end of the stream is cut to what is left, and a marker past the end
    // counts as zero bytes.
    const int32_t n = int32_t(std::min<int64_t>(length, std::max<int64_t>(available, 0)));
    std::vector<uint8_t> bytes(static_cast<size_t>(n));
    const int32_t read = n > 0 ? source->ReadData(bytes.data(), n) : 0;
    // After a short read only the bytes that arrived are parsed; with none, Parse fails at its
    // first read.
    return Parse(bytes.data(), size_t(std::max(read, 0)));
}

bool PicParserImpl::Parse(const uint8_t* data, size_t size)
{
    fData = data;
    fSize = data ? size : 0;
    fPosition = 0;
    try {
        // The size and the frame are read just to step over them: 10 bytes before the first
        // opcode.
        ReadUInt16(); // picture size
        int16_t frame[4];
        ReadRect(frame);
        while (true) {
            if (!HandleOpcode(ReadUInt16()))
                return true;
            // Data that runs out before the end opcode is an error.
            if (fPosition >= fSize)
                Fail();
        }
    } catch (eParseErrors) {
        return false;
    }
}

uint8_t PicParserImpl::ReadUInt8()
{
    if (Left() < 1)
        Fail();
    return fData[fPosition++];
}

uint16_t PicParserImpl::ReadUInt16()
{
    if (Left() < 2)
        Fail();
    // High byte first: 0x12, 0x34 gives 0x1234.
    const uint16_t v = uint16_t(fData[fPosition] << 8 | fData[fPosition + 1]);
    fPosition += 2;
    return v;
}

uint32_t PicParserImpl::ReadUInt32()
{
    // The high word needs its own statement, because C++ does not fix which operand of | is
    // evaluated first.
    const uint32_t high = ReadUInt16();
    return high << 16 | ReadUInt16();
}

void PicParserImpl::ReadRect(int16_t (&rect)[4])
{
    for (int16_t& side : rect)
        side = ReadInt16();
}

void PicParserImpl::ReadBytes(uint8_t* out, size_t n)
{
    if (Left() < n)
        Fail();
    if (n > 0)
        std::memcpy(out, fData + fPosition, n);
    fPosition += n;
}

void PicParserImpl::Skip(uint64_t n)
{
    // Checking before moving keeps fPosition at or below fSize, so the unsigned subtraction in
    // Left() cannot wrap.
    if (Left() < n)
        Fail();
    fPosition += n;
}

// The fields are read in the order they are stored, so the statements must not be reordered. Pixel
// patterns carry no base address and pass false.
void PicParserImpl::ReadPixMapFields(PixMap& m, bool withBaseAddr)
{
    if (withBaseAddr)
        m.baseAddr = ReadInt32();
    m.rowBytes = int16_t(ReadUInt16() & kRowBytesMask);
    m.bounds.top = ReadInt16();
    m.bounds.left = ReadInt16();
    m.bounds.bottom = ReadInt16();
    m.bounds.right = ReadInt16();
    m.pmVersion = ReadInt16();
    m.packType = ReadInt16();
    m.packSize = ReadInt32();
    m.hRes = ReadInt32();
    m.vRes = ReadInt32();
    m.pixelType = ReadInt16();
    m.pixelSize = ReadInt16();
    m.cmpCount = ReadInt16();
    m.cmpSize = ReadInt16();
    m.planeBytes = ReadInt32();
    m.pmTable = ReadInt32();
    m.pmReserved = ReadInt32();
}

void PicParserImpl::HandlePixPat(uint16_t opcode)
{
    auto pattern = std::make_unique<PicPattern>();
    pattern->patType = ReadInt16();
    Skip(8); // the old-style pattern
    // Other pattern types end here and the builder hears nothing.
    if (pattern->patType != 1) {
        Skip(6); // the dither colour
        return;
    }
    const uint16_t rowBytes = ReadUInt16();
    if ((rowBytes & kPixMapFlag) == 0)
        Fail(); // a pixel pattern without its pixel map has no known length
    // Steps back over the word just tested, since ReadPixMapFields reads rowBytes itself.
    fPosition -= 2;
    auto map = std::make_unique<PixMap>();
    ReadPixMapFields(*map, false);
    auto table = std::make_unique<PicColorTable>();
    table->ctSeed = ReadInt32();
    table->ctFlags = ReadInt16();
    const int16_t ctSize = ReadInt16();
    if (ctSize < -1)
        Fail();
    // ctSize is the entry count less one: 255 means 256 entries, and -1 an empty table.
    const uint64_t entries = uint64_t(int64_t(ctSize) + 1);
    // Tested before the resize, so a false count cannot allocate more than the data could fill.
    if (entries * 8 > Left())
        Fail();
    table->entries.resize(entries);
    for (PicColorSpec& e : table->entries) {
        e.value = ReadUInt16();
        e.red = ReadUInt16();
        e.green = ReadUInt16();
        e.blue = ReadUInt16();
    }
    // Widened first, since bottom 32767 less top -32768 is 65535, too much for 16 bits.
    const int64_t height = int64_t(map->bounds.bottom) - map->bounds.top;
    if (height <= 0 || map->rowBytes <= 0)
        Fail();
    const uint64_t bytes = uint64_t(height) * uint64_t(map->rowBytes);
    if (bytes > Left())
        Fail();
    // Even a dropped pattern is read this far, because its length is known only from the map and
    // the table.
    if (opcode == 0x0012) {
        Skip(bytes);
        return;
    }
    pattern->patData.assign(fData + fPosition, fData + fPosition + bytes);
    fPosition += bytes;
    pattern->patMap = std::move(map);
    pattern->colorTable = std::move(table);
    pattern->patXValid = -1;
    // The pattern is destroyed on return, so the builder has to copy what it keeps.
    if (opcode == 0x0013)
        fBuilder->SetPenPattern(pattern.get());
    else
        fBuilder->SetFillPattern(pattern.get());
}

// leadBytes is what precedes the count byte. The data must come to an even length: with 4 lead
// bytes, a count byte and 4 characters it is 9, so one pad byte is skipped. With 1 lead byte the
// padding falls on odd counts instead.
void PicParserImpl::HandleText(int leadBytes, bool padWhenEven)
{
    Skip(uint64_t(leadBytes));
    const uint8_t count = ReadUInt8();
    // A one-byte count cannot exceed this buffer.
    uint8_t text[255];
    ReadBytes(text, count);
    if ((count % 2 == 0) == padWhenEven)
        Skip(1);
    fBuilder->Comment(kTextComment, count, text);
}

// BitsRect, BitsRgn, PackBitsRect, PackBitsRgn, DirectBitsRect and DirectBitsRgn: read to their
// end and dropped.
void PicParserImpl::HandleBits(uint16_t opcode)
{
    const bool direct = opcode == 0x009A || opcode == 0x009B;
    const bool packed = opcode >= 0x0098;
    const bool region = opcode == 0x0091 || opcode == 0x0099 || opcode == 0x009B;
    if (direct)
        Skip(4); // base address
    const uint16_t rowWord = ReadUInt16();
    const uint64_t rowBytes = rowWord & kRowBytesMask;
    int16_t bounds[4];
    ReadRect(bounds);
    int16_t packType = 0;
    // Direct pixels always have the pixel map record; other opcodes have it only when the flag is
    // set.
    if (direct || (rowWord & kPixMapFlag)) {
        Skip(2); // pmVersion
        packType = ReadInt16();
        // 12 of the 44 bytes are already read: the bounds (8), pmVersion (2) and packType (2).
        Skip(kPixMapTailBytes - 12);
        if (!direct) {
            Skip(6); // ctSeed, ctFlags
            const int16_t ctSize = ReadInt16();
            if (ctSize < -1)
                Fail();
            Skip(uint64_t(int64_t(ctSize) + 1) * 8);
        }
    }
    Skip(18); // source and destination rectangles, transfer mode
    // The region's size word counts its own two bytes, so a smaller value is invalid.
    if (region) {
        const uint16_t size = ReadUInt16();
        if (size < 2)
            Fail();
        Skip(size - 2u);
    }
    const int64_t height = int64_t(bounds[2]) - bounds[0];
    if (height < 0)
        Fail();
    // Rows shorter than 8 bytes, or with packType 1, are stored unpacked and without counts.
    const bool rowsCounted = packed && rowBytes >= 8 && packType != 1;
    if (!rowsCounted) {
        Skip(uint64_t(height) * rowBytes);
    } else {
        // A packed row starts with its byte count, a word when rowBytes is above 250 and a single
        // byte otherwise.
        for (int64_t row = 0; row < height; ++row)
            Skip(rowBytes > 250 ? ReadUInt16() : ReadUInt8());
    }
    if (fPosition % 2 != 0)
        Skip(1);
}

void PicParserImpl::SkipByTable(uint16_t opcode)
{
    // An opcode absent from the table has no known length, so parsing cannot go on.
    const PictOpcode* row = FindPictOpcode(opcode);
    if (!row)
        Fail();
    // The table gives either a fixed length or a marker saying that the length comes first in the
    // data.
    int64_t count = row->fDataLength;
    if (count == kLongLength) {
        count = int64_t(ReadUInt32());
    } else if (count == kWordLength) {
        count = ReadUInt16();
    } else if (count == kRegionSized) {
        const uint16_t size = ReadUInt16();
        if (size == 10) {
            int16_t rect[4];
            ReadRect(rect);
            count = 0;
        } else {
            // The size includes its own word: 28 leaves 26 bytes to skip.
            count = int64_t(size) - 2;
        }
    }
    if (count < 1)
        return;
    // Odd lengths are padded: 5 bytes of data take up 6.
    if (count % 2 != 0)
        ++count;
    Skip(uint64_t(count));
}

bool PicParserImpl::HandleOpcode(uint16_t opcode)
{
    int16_t rect[4];
    switch (opcode) {
    case 0x0009:
    case 0x000A: {
        PicPattern pattern;
        pattern.patData.resize(8);
        ReadBytes(pattern.patData.data(), 8);
        if (opcode == 0x0009)
            fBuilder->SetPenPattern(&pattern);
        else
            fBuilder->SetFillPattern(&pattern);
        break;
    }
    case 0x0011:
        // The version is in the high byte: 0x02FF reports 2.
        fBuilder->Version(uint8_t(ReadUInt16() >> 8));
        break;
    case 0x0012:
    case 0x0013:
    case 0x0014:
        HandlePixPat(opcode);
        break;
    case 0x001A:
    case 0x001B: {
        RGBColor c;
        c.red = ReadUInt16();
        c.green = ReadUInt16();
        c.blue = ReadUInt16();
        if (opcode == 0x001A)
            fBuilder->SetForeColor(c);
        else
            fBuilder->SetBackColor(c);
        break;
    }
    case 0x0028:
        HandleText(4, true);
        break;
    case 0x0029:
    case 0x002A:
        HandleText(1, false);
        break;
    case 0x002B:
        HandleText(2, true);
        break;
    case 0x0031:
    case 0x0034:
        // The rectangle is read only to get past it; the builder is told the verb.
        ReadRect(rect);
        fBuilder->Rect(opcode == 0x0031 ? 1 : 4);
        break;
    case 0x0039:
    case 0x003C:
        // These variants carry no data of their own.
        fBuilder->Rect(opcode == 0x0039 ? 1 : 4);
        break;
    case 0x0041:
    case 0x0044:
        ReadRect(rect);
        fBuilder->RRect(opcode == 0x0041 ? 1 : 4);
        break;
    case 0x0051:
    case 0x0054:
        Skip(8);
        fBuilder->Oval(opcode == 0x0051 ? 1 : 4);
        break;
    case 0x0059:
    case 0x005C:
        fBuilder->Oval(opcode == 0x0059 ? 1 : 4);
        break;
    case 0x0061:
    case 0x0064:
        // A rectangle (8 bytes) and two angles (4); the shorter form below has just the angles.
        Skip(12);
        fBuilder->Arc(opcode == 0x0061 ? 1 : 4);
        break;
    case 0x0069:
    case 0x006C:
        Skip(4);
        fBuilder->Arc(opcode == 0x0069 ? 1 : 4);
        break;
    case 0x0071:
    case 0x0074:
    case 0x0081:
    case 0x0084: {
        const uint16_t size = ReadUInt16();
        if (size < 2)
            Fail();
        Skip(size - 2u);
        // The low digit of the opcode selects the verb: 0x0071 and 0x0081 paint, 0x0074 and 0x0084
        // fill.
        const uint8_t verb = (opcode & 0x0F) == 1 ? 1 : 4;
        if (opcode < 0x0080)
            fBuilder->Poly(verb);
        else
            fBuilder->Rgn(verb);
        break;
    }
    case 0x0090:
    case 0x0091:
    case 0x0098:
    case 0x0099:
    case 0x009A:
    case 0x009B:
        HandleBits(opcode);
        break;
    case 0x00A0:
        fBuilder->Comment(ReadInt16(), 0, nullptr);
        break;
    case 0x00A1: {
        const int16_t kind = ReadInt16();
        const uint16_t size = ReadUInt16();
        if (size > Left())
            Fail();
        // Points into the picture's own bytes, not a copy, so a builder that needs them after the
        // call must copy them.
        const uint8_t* bytes = fData + fPosition;
        fPosition += size;
        if (size % 2 != 0)
            Skip(1);
        // A comment longer than the builder's 16-bit size cannot be handed on.
        if (size <= uint16_t(std::numeric_limits<int16_t>::max()))
            fBuilder->Comment(kind, int16_t(size), size > 0 ? bytes : nullptr);
        break;
    }
    case 0x00FF:
        fBuilder->EndPicture();
        // Ends the loop in Parse with success; bytes after this opcode are ignored.
        return false;
    case 0x0C00:
        Skip(24);
        break;
    default:
        SkipByTable(opcode);
        break;
    }
    return true;
}
