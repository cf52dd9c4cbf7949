#pragma once

#include "engine/stream/LStream.h"

#include <bit>
#include <cassert>
#include <cstdint>
#include <cstring>
#include <exception>
#include <type_traits>

struct DDBPoint;
struct FillModel;
struct ParallelAttr;
struct PenModel;
struct RGBColor;

// Reads one record of a known size. When the stream holds the whole record in place, its
// bounds are checked once and the fields are loaded straight from the bytes; otherwise every
// field goes through the stream's own operators and a short stream fails at the field it
// cuts, as reading field by field always did.
class StreamRecordReader {
public:
    StreamRecordReader(LStream& stream, int32_t size)
        : fStream(stream)
        , fAt(reinterpret_cast<const unsigned char*>(stream.ReadInPlace(size)))
        , fEnd(fAt ? fAt + size : nullptr)
    {
    }
    ~StreamRecordReader()
    {
        // The size given must be the record's.
        assert(!fAt || fAt == fEnd || std::uncaught_exceptions() > 0);
        (void)fEnd;
    }

    // Whether the fields come straight from the stream's bytes.
    bool IsInPlace() const { return fAt != nullptr; }

    // Scalars; a record has an operator of its own.
    template <class T>
        requires std::is_arithmetic_v<T>
    StreamRecordReader& operator>>(T& value)
    {
        if (fAt)
            value = Load<T>();
        else
            fStream >> value;
        return *this;
    }

    void ReadBlock(void* buffer, int32_t count)
    {
        if (!fAt) {
            fStream.ReadBlock(buffer, count);
            return;
        }
        assert(count >= 0 && fAt + count <= fEnd);
        std::memcpy(buffer, fAt, size_t(count));
        fAt += count;
    }

    StreamRecordReader& operator>>(CoordPoint& point);
    StreamRecordReader& operator>>(CoordRect& rect);
    StreamRecordReader& operator>>(DCoordPoint& point);
    StreamRecordReader& operator>>(DCoordRect& rect);
    StreamRecordReader& operator>>(RGBColor& color);
    StreamRecordReader& operator>>(FillModel& fill);
    StreamRecordReader& operator>>(PenModel& pen);
    StreamRecordReader& operator>>(ParallelAttr& attr);
    StreamRecordReader& operator>>(DDBPoint& point);

    StreamRecordReader(const StreamRecordReader&) = delete;
    StreamRecordReader& operator=(const StreamRecordReader&) = delete;

private:
    template <class T> T Load()
    {
        assert(fAt + sizeof(T) <= fEnd);
        if constexpr (std::is_same_v<T, bool>) {
            return *fAt++ != 0;
        } else if constexpr (sizeof(T) == 1) {
            return std::bit_cast<T>(*fAt++);
        } else {
            using Bits = std::conditional_t<sizeof(T) == 2, uint16_t,
                std::conditional_t<sizeof(T) == 4, uint32_t, uint64_t>>;
            static_assert(sizeof(Bits) == sizeof(T));
            Bits bits;
            std::memcpy(&bits, fAt, sizeof bits);
            fAt += sizeof bits;
            if constexpr (std::endian::native == std::endian::little) {
                if constexpr (sizeof(Bits) == 2)
                    bits = __builtin_bswap16(bits);
                else if constexpr (sizeof(Bits) == 4)
                    bits = __builtin_bswap32(bits);
                else
                    bits = __builtin_bswap64(bits);
            }
            return std::bit_cast<T>(bits);
        }
    }

    LStream& fStream;
    const unsigned char* fAt;
    const unsigned char* fEnd;
};
