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

// Writes one record of a known size. When the stream can make room for the whole record at
// once, the fields are stored straight into its bytes; otherwise every field goes through the
// stream's own operators, so that a failed growth fails at the same field as before.
class StreamRecordWriter {
public:
    StreamRecordWriter(LStream& stream, int32_t size)
        : fStream(stream)
        , fAt(reinterpret_cast<unsigned char*>(stream.WriteInPlace(size)))
        , fEnd(fAt ? fAt + size : nullptr)
    {
    }
    ~StreamRecordWriter()
    {
        // The size given must be the record's.
        assert(!fAt || fAt == fEnd || std::uncaught_exceptions() > 0);
        (void)fEnd;
    }

    bool IsInPlace() const { return fAt != nullptr; }

    // Scalars; a record has an operator of its own.
    template <class T>
        requires std::is_arithmetic_v<T>
    StreamRecordWriter& operator<<(T value)
    {
        if (fAt)
            Store(value);
        else
            fStream << value;
        return *this;
    }

    void WriteBlock(const void* buffer, int32_t count)
    {
        if (!fAt) {
            fStream.WriteBlock(buffer, count);
            return;
        }
        assert(count >= 0 && fAt + count <= fEnd);
        std::memcpy(fAt, buffer, size_t(count));
        fAt += count;
    }

    StreamRecordWriter& operator<<(const CoordPoint& point);
    StreamRecordWriter& operator<<(const CoordRect& rect);
    StreamRecordWriter& operator<<(const DCoordPoint& point);
    StreamRecordWriter& operator<<(const RGBColor& color);
    StreamRecordWriter& operator<<(const FillModel& fill);
    StreamRecordWriter& operator<<(const PenModel& pen);
    StreamRecordWriter& operator<<(const ParallelAttr& attr);
    StreamRecordWriter& operator<<(const DDBPoint& point);

    StreamRecordWriter(const StreamRecordWriter&) = delete;
    StreamRecordWriter& operator=(const StreamRecordWriter&) = delete;

private:
    template <class T> void Store(T value)
    {
        assert(fAt + sizeof(T) <= fEnd);
        if constexpr (std::is_same_v<T, bool>) {
            *fAt++ = value ? 1 : 0;
        } else if constexpr (sizeof(T) == 1) {
            *fAt++ = std::bit_cast<unsigned char>(value);
        } else {
            using Bits = std::conditional_t<sizeof(T) == 2, uint16_t,
                std::conditional_t<sizeof(T) == 4, uint32_t, uint64_t>>;
            static_assert(sizeof(Bits) == sizeof(T));
            Bits bits = std::bit_cast<Bits>(value);
            if constexpr (std::endian::native == std::endian::little) {
                if constexpr (sizeof(Bits) == 2)
                    bits = __builtin_bswap16(bits);
                else if constexpr (sizeof(Bits) == 4)
                    bits = __builtin_bswap32(bits);
                else
                    bits = __builtin_bswap64(bits);
            }
            std::memcpy(fAt, &bits, sizeof bits);
            fAt += sizeof bits;
        }
    }

    LStream& fStream;
    unsigned char* fAt;
    unsigned char* fEnd;
};
