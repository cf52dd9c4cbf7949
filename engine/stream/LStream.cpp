/*
 * Moves typed values between memory and a byte stream, at a marker that SetMarker holds between 0
 * and the length. Scalars wider than a byte are packed highest byte first and go through
 * ReadInPlace or WriteInPlace where these give a pointer, otherwise through ReadBlock and
 * WriteBlock, which turn the error codes of GetBytes and PutBytes into exceptions. The GetBytes
 * and PutBytes here transfer nothing and report an error, so a working stream has to bring its
 * own. Larger values are built from scalars or handed to a record reader or writer.
 */
#include "engine/stream/LStream.h"

#include "engine/geometry/FixedPoint.h"
#include "engine/geometry/LException.h"
#include "engine/stream/BitmapIndexEntry.h"
#include "engine/stream/DDBPoint.h"
#include "engine/stream/DataBlock.h"
#include "engine/stream/FillModel.h"
#include "engine/stream/ParallelAttr.h"
#include "engine/stream/PenModel.h"
#include "engine/stream/PixMap.h"
#include "engine/stream/PropListElem.h"
#include "engine/stream/RGBColor.h"
#include "engine/stream/StreamRecordReader.h"
#include "engine/stream/StreamRecordSizes.h"
#include "engine/stream/StreamRecordWriter.h"

#include <bit>
#include <cstring>
#include <new>

LStream::LStream()
    : fMarker(0)
    , fLength(0)
{
}

LStream::~LStream() = default;

void LStream::SetMarker(int32_t offset, EStreamFrom from)
{
    const int32_t length = GetLength();
    // An offset from the end counts backwards: 10 in a stream of 100 bytes gives 90. The sums are
    // done in 64 bits so that they cannot overflow before the clamp.
    int64_t position = fMarker;
    switch (from) {
    case kFromStart:
        position = offset;
        break;
    case kFromEnd:
        position = int64_t(length) - offset;
        break;
    case kFromMarker:
        position = int64_t(fMarker) + offset;
        break;
    }
    if (position < 0)
        position = 0;
    if (position > length)
        position = length;
    fMarker = int32_t(position);
}

int32_t LStream::GetMarker() const
{
    return fMarker;
}

void LStream::SetLength(int32_t length)
{
    fLength = length;
    // A marker beyond the new end is pulled back; the length is set first because SetMarker clamps
    // to it.
    if (fMarker > length)
        SetMarker(length, kFromStart);
}

int32_t LStream::GetLength() const
{
    return fLength;
}

int32_t LStream::PutBytes(const void*, int32_t& count)
{
    count = 0;
    return kErrWriteError;
}

int32_t LStream::GetBytes(void*, int32_t& count)
{
    count = 0;
    return kErrReadError;
}

int32_t LStream::ReadData(void* buffer, int32_t count)
{
    // The error code is dropped: the caller learns from the returned count how much arrived, which
    // GetBytes has to set.
    GetBytes(buffer, count);
    return count;
}

const char* LStream::ReadInPlace(int32_t)
{
    return nullptr;
}

char* LStream::WriteInPlace(int32_t)
{
    return nullptr;
}

void LStream::ReadBlock(void* buffer, int32_t count)
{
    if (const int32_t error = GetBytes(buffer, count))
        LException::Throw(error);
}

void LStream::WriteBlock(const void* buffer, int32_t count)
{
    if (const int32_t error = PutBytes(buffer, count))
        LException::Throw(error);
}

namespace {
// Bytes left after the marker: no valid length or size read from the stream exceeds it.
int64_t Remaining(const LStream& stream)
{
    return int64_t(stream.GetLength()) - stream.GetMarker();
}
} // namespace

// Reads a size and then that many bytes into a new block that the caller owns and frees with
// DisposeDataBlock. A size of -1 gives null, while 0 gives an empty block that still has to be
// freed. The old pointer in block is overwritten without being freed. The result counts the size
// field too: 10 bytes give 14.
int32_t LStream::ReadPtr(char*& block)
{
    int32_t size;
    *this >> size;
    if (size == -1) {
        block = nullptr;
        return 4;
    }
    if (size < -1 || size > Remaining(*this))
        LException::Throw(kErrReadError); // a damaged size: allocate nothing
    char* bytes = NewDataBlock(size_t(size));
    if (!bytes)
        LException::Throw(kErrMemFull);
    // A failed read frees the new block before the exception goes on, and the caller's pointer has
    // not been touched yet.
    try {
        ReadBlock(bytes, size);
    } catch (...) {
        DisposeDataBlock(bytes);
        throw;
    }
    block = bytes;
    return size + 4;
}

int32_t LStream::WritePtr(const char* block)
{
    if (!block) {
        *this << int32_t(-1);
        return 4;
    }
    const size_t size = GetDataBlockSize(block);
    // The margin of 4 keeps the returned total within an int32_t.
    if (size > size_t(INT32_MAX - 4))
        LException::Throw(kErrParam);
    *this << int32_t(size);
    WriteBlock(block, int32_t(size));
    return int32_t(size) + 4;
}

int32_t LStream::ReadPascalString(unsigned char* buffer)
{
    // The length byte has to arrive first, as it says how much follows. The buffer needs 256 bytes
    // for the longest string; one of 5 characters returns 6.
    ReadBlock(buffer, 1);
    ReadBlock(buffer + 1, buffer[0]);
    return buffer[0] + 1;
}

template <class U> void LStream::PutUnsigned(U value)
{
    unsigned char bytes[sizeof(U)];
    // The highest byte goes first, whatever the machine's own order: a 16-bit 0x1234 is shifted by
    // 8 and then by 0, giving 0x12, 0x34.
    for (size_t i = 0; i < sizeof(U); ++i)
        bytes[i] = static_cast<unsigned char>(value >> (8 * (sizeof(U) - 1 - i)));
    if (char* room = WriteInPlace(int32_t(sizeof bytes))) {
        std::memcpy(room, bytes, sizeof bytes);
        return;
    }
    WriteBlock(bytes, int32_t(sizeof bytes));
}

template <class U> U LStream::GetUnsigned()
{
    unsigned char bytes[sizeof(U)];
    if (const char* in = ReadInPlace(int32_t(sizeof bytes)))
        std::memcpy(bytes, in, sizeof bytes);
    else
        ReadBlock(bytes, int32_t(sizeof bytes));
    U value = 0;
    for (size_t i = 0; i < sizeof(U); ++i)
        value = U((value << 8) | bytes[i]);
    return value;
}

// Writers of scalars.
LStream& LStream::operator<<(bool value)
{
    return *this << static_cast<unsigned char>(value ? 1 : 0);
}
LStream& LStream::operator<<(char value)
{
    return *this << static_cast<unsigned char>(value);
}
LStream& LStream::operator<<(signed char value)
{
    return *this << static_cast<unsigned char>(value);
}
LStream& LStream::operator<<(unsigned char value)
{
    WriteBlock(&value, 1);
    return *this;
}
LStream& LStream::operator<<(short value)
{
    PutUnsigned(uint16_t(value));
    return *this;
}
LStream& LStream::operator<<(unsigned short value)
{
    PutUnsigned(uint16_t(value));
    return *this;
}
LStream& LStream::operator<<(int value)
{
    PutUnsigned(uint32_t(value));
    return *this;
}
LStream& LStream::operator<<(unsigned int value)
{
    PutUnsigned(uint32_t(value));
    return *this;
}
LStream& LStream::operator<<(long value)
{
    // A long takes eight bytes on the stream whatever its size on the platform, so the format does
    // not depend on it; the conversion extends the sign.
    PutUnsigned(uint64_t(value));
    return *this;
}
LStream& LStream::operator<<(unsigned long value)
{
    PutUnsigned(uint64_t(value));
    return *this;
}
LStream& LStream::operator<<(long long value)
{
    PutUnsigned(uint64_t(value));
    return *this;
}
LStream& LStream::operator<<(unsigned long long value)
{
    PutUnsigned(uint64_t(value));
    return *this;
}
LStream& LStream::operator<<(float value)
{
    // The bit pattern travels as an integer, so floats share the integers' byte order and no value
    // is rounded.
    PutUnsigned(std::bit_cast<uint32_t>(value));
    return *this;
}
LStream& LStream::operator<<(double value)
{
    PutUnsigned(std::bit_cast<uint64_t>(value));
    return *this;
}

// Readers of scalars.
LStream& LStream::operator>>(bool& value)
{
    unsigned char byte;
    *this >> byte;
    value = byte != 0;
    return *this;
}
LStream& LStream::operator>>(char& value)
{
    ReadBlock(&value, 1);
    return *this;
}
LStream& LStream::operator>>(signed char& value)
{
    ReadBlock(&value, 1);
    return *this;
}
LStream& LStream::operator>>(unsigned char& value)
{
    ReadBlock(&value, 1);
    return *this;
}
LStream& LStream::operator>>(short& value)
{
    value = short(GetUnsigned<uint16_t>());
    return *this;
}
LStream& LStream::operator>>(unsigned short& value)
{
    value = GetUnsigned<uint16_t>();
    return *this;
}
LStream& LStream::operator>>(int& value)
{
    value = int(GetUnsigned<uint32_t>());
    return *this;
}
LStream& LStream::operator>>(unsigned int& value)
{
    value = GetUnsigned<uint32_t>();
    return *this;
}
LStream& LStream::operator>>(long& value)
{
    value = long(GetUnsigned<uint64_t>());
    return *this;
}
LStream& LStream::operator>>(unsigned long& value)
{
    value = GetUnsigned<uint64_t>();
    return *this;
}
LStream& LStream::operator>>(long long& value)
{
    value = (long long)(GetUnsigned<uint64_t>());
    return *this;
}
LStream& LStream::operator>>(unsigned long long& value)
{
    value = GetUnsigned<uint64_t>();
    return *this;
}
LStream& LStream::operator>>(float& value)
{
    value = std::bit_cast<float>(GetUnsigned<uint32_t>());
    return *this;
}
LStream& LStream::operator>>(double& value)
{
    value = std::bit_cast<double>(GetUnsigned<uint64_t>());
    return *this;
}

void LStream::ReadInt32Pair(int32_t& first, int32_t& second)
{
    *this >> first >> second;
}

void LStream::WriteInt32Pair(int32_t first, int32_t second)
{
    *this << first << second;
}

void LStream::ReadThreeFloats(float values[3])
{
    *this >> values[0] >> values[1] >> values[2];
}

void LStream::WriteThreeFloats(const float values[3])
{
    *this << values[0] << values[1] << values[2];
}

LStream& LStream::operator>>(std::string& text)
{
    int32_t length;
    *this >> length;
    // An empty string on the stream leaves text as it was.
    if (length == 0)
        return *this;
    if (length < 0 || length > Remaining(*this))
        LException::Throw(kErrReadError); // a damaged length: allocate nothing
    std::string bytes;
    try {
        bytes.assign(size_t(length), '\0');
    } catch (const std::bad_alloc&) {
        LException::Throw(kErrReadError);
    }
    ReadBlock(bytes.data(), length);
    bytes.resize(std::strlen(bytes.c_str())); // the text ends at the first zero byte
    text = std::move(bytes);
    return *this;
}

LStream& LStream::operator<<(const std::string& text)
{
    if (text.size() > size_t(INT32_MAX))
        LException::Throw(kErrParam);
    // Zero bytes inside the text are written and counted, but the reader cuts at the first: "ab",
    // a zero and "c" take 4 bytes and come back as "ab".
    const int32_t length = int32_t(text.size());
    *this << length;
    if (length)
        WriteBlock(text.data(), length);
    return *this;
}

LStream& LStream::operator>>(CoordPoint& point)
{
    // The reader is a temporary set up for one record of the given byte size. The other record
    // operators work the same way, and where a type has both directions they share one size
    // constant, so a change of layout has to be made on both sides.
    StreamRecordReader(*this, kCoordPointRecordBytes) >> point;
    return *this;
}

LStream& LStream::operator<<(const CoordPoint& point)
{
    StreamRecordWriter(*this, kCoordPointRecordBytes) << point;
    return *this;
}

LStream& LStream::operator>>(CoordRect& rect)
{
    StreamRecordReader(*this, kCoordRectRecordBytes) >> rect;
    return *this;
}

LStream& LStream::operator<<(const CoordRect& rect)
{
    StreamRecordWriter(*this, kCoordRectRecordBytes) << rect;
    return *this;
}

LStream& LStream::operator>>(DCoordPoint& point)
{
    StreamRecordReader(*this, kDCoordPointRecordBytes) >> point;
    return *this;
}

LStream& LStream::operator<<(const DCoordPoint& point)
{
    StreamRecordWriter(*this, kDCoordPointRecordBytes) << point;
    return *this;
}

LStream& LStream::operator>>(DCoordRect& rect)
{
    StreamRecordReader(*this, kDCoordRectRecordBytes) >> rect;
    return *this;
}

LStream& LStream::operator>>(RGBColor& color)
{
    StreamRecordReader(*this, kRGBColorRecordBytes) >> color;
    return *this;
}

LStream& LStream::operator<<(const RGBColor& color)
{
    StreamRecordWriter(*this, kRGBColorRecordBytes) << color;
    return *this;
}

LStream& LStream::operator>>(FillModel& fill)
{
    StreamRecordReader(*this, kFillModelRecordBytes) >> fill;
    return *this;
}

LStream& LStream::operator<<(const FillModel& fill)
{
    StreamRecordWriter(*this, kFillModelRecordBytes) << fill;
    return *this;
}

LStream& LStream::operator>>(PenModel& pen)
{
    StreamRecordReader(*this, kPenModelRecordBytes) >> pen;
    return *this;
}

LStream& LStream::operator<<(const PenModel& pen)
{
    StreamRecordWriter(*this, kPenModelRecordBytes) << pen;
    return *this;
}

LStream& LStream::operator>>(ParallelAttr& attr)
{
    StreamRecordReader(*this, kParallelAttrRecordBytes) >> attr;
    return *this;
}

LStream& LStream::operator<<(const ParallelAttr& attr)
{
    StreamRecordWriter(*this, kParallelAttrRecordBytes) << attr;
    return *this;
}

LStream& LStream::operator>>(DDBPoint& point)
{
    StreamRecordReader(*this, kDDBPointRecordBytes) >> point;
    return *this;
}

LStream& LStream::operator<<(const DDBPoint& point)
{
    StreamRecordWriter(*this, kDDBPointRecordBytes) << point;
    return *this;
}

LStream& LStream::operator>>(PropListElem& entry)
{
    *this >> entry.fKey >> entry.fWide >> entry.fDataSize;
    if (entry.fWide != 0) {
        *this >> entry.fValue1 >> entry.fValue2;
    } else {
        // The narrow form holds one 32-bit value, which goes into fValue1 while fValue2 keeps what
        // it had.
        int32_t narrow;
        *this >> narrow;
        entry.fValue1 = narrow;
    }
    *this >> entry.fExtra;
    // fDataSize only tells whether a block follows; the block's length comes from its own size
    // field in ReadPtr.
    if (entry.fDataSize != 0)
        ReadPtr(entry.fData);
    // The entry is now in the wide form whichever was read, which is also what WriteEntryWithData
    // puts out.
    entry.fWide = 1;
    return *this;
}

void LStream::WriteEntryWithData(const PropListElem& entry)
{
    // The wide form is what follows, so its flag is written as such.
    *this << entry.fKey << int32_t(1) << entry.fDataSize << entry.fValue1 << entry.fValue2
          << entry.fExtra;
    if (entry.fDataSize != 0)
        WritePtr(entry.fData);
}

// Going field by field gives 4 + 4 + 2 + 1 + 1 = 12 bytes in stream byte order, whatever the
// machine's own layout.
void LStream::ReadIndexEntry(BitmapIndexEntry& entry)
{
    *this >> entry.fOffset >> entry.fValue >> entry.fUseCount >> entry.fReserved[0]
        >> entry.fReserved[1];
}

void LStream::WriteIndexEntry(const BitmapIndexEntry& entry)
{
    *this << entry.fOffset << entry.fValue << entry.fUseCount << entry.fReserved[0]
          << entry.fReserved[1];
}

void LStream::ReadEntryRecord(PixMap& pixMap)
{
    // The address fields take four bytes on the stream, so they are read through an int32_t
    // whatever width the members have in memory.
    int32_t address;
    *this >> address;
    pixMap.baseAddr = address;
    *this >> pixMap.rowBytes >> pixMap.bounds.top >> pixMap.bounds.left >> pixMap.bounds.bottom
        >> pixMap.bounds.right >> pixMap.pmVersion >> pixMap.packType >> pixMap.packSize
        >> pixMap.hRes >> pixMap.vRes >> pixMap.pixelType >> pixMap.pixelSize >> pixMap.cmpCount
        >> pixMap.cmpSize >> pixMap.planeBytes;
    *this >> address;
    pixMap.pmTable = address;
    *this >> address;
    pixMap.pmReserved = address;
}

float LStream::ReadFixedAsFloat()
{
    Fixed value;
    *this >> value;
    // The low 16 bits are the fraction, so 98304 gives 1.5. A float may round a large value;
    // ReadFixedAsDouble does not.
    return float(value) / 65536.0f;
}

double LStream::ReadFixedAsDouble()
{
    Fixed value;
    *this >> value;
    return double(value) / 65536.0;
}

CoordPoint LStream::ReadFixedPoint()
{
    // The vertical coordinate comes first on the stream.
    FixedPoint pair;
    *this >> pair.v >> pair.h;
    CoordPoint point;
    FixedPointToCoordPoint(point, pair);
    return point;
}

namespace {
CoordPoint ScaledLegacyPoint(Fixed v, Fixed h)
{
    // The factor comes from outside the stream and is fetched for each point, so it has to be set
    // before reading. With a factor of 2, 98304 becomes 1.5 and then 3.
    const double factor = GetLegacyCoordinateFactor();
    return CoordPoint(
        float(double(float(v) / 65536.0f) * factor), float(double(float(h) / 65536.0f) * factor));
}
} // namespace

CoordPoint LStream::ReadFixedPointScaled()
{
    FixedPoint pair;
    *this >> pair.v >> pair.h;
    return ScaledLegacyPoint(pair.v, pair.h);
}

CoordRect LStream::ReadFixedRect()
{
    CoordRect rect;
    // The four reads are separate statements because their order is the order on the stream; as
    // arguments of one call they could run in any order. The values are not scaled by the legacy
    // factor.
    rect.top = ReadFixedAsFloat();
    rect.left = ReadFixedAsFloat();
    rect.bottom = ReadFixedAsFloat();
    rect.right = ReadFixedAsFloat();
    return rect;
}
