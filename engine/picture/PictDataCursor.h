#pragma once

#include <cstddef>
#include <cstdint>

struct CoordPoint;
struct DDimFormat;
struct DimStd;
struct FillModel;
struct ParallelAttr;
struct PenModel;
struct PixMap;
struct ShortRect;

// Reads the big-endian fields of a block carried in a picture comment into in-memory records,
// field by field. A read beyond the block's length consumes what is left and yields zeros for
// the rest; Overran() then tells the caller that the record is incomplete.
class PictDataCursor {
public:
    PictDataCursor(const uint8_t* data, uint64_t length)
        : fLength(data ? length : 0)
        , fData(data)
    {
    }

    PictDataCursor& ReadBytes(void* destination, uint64_t n);
    PictDataCursor& Skip(uint64_t n);
    uint8_t ReadByte();
    int16_t ReadInt16();
    int32_t ReadInt32();
    uint32_t ReadUInt32() { return uint32_t(ReadInt32()); }
    int64_t ReadInt64();
    float ReadFloat();
    double ReadDouble();
    // Two float32, v then h.
    PictDataCursor& ReadPoint(CoordPoint& point);
    PictDataCursor& ReadShortRect(ShortRect& rect);
    // Four int16 widened with their sign: top, left, bottom, right.
    PictDataCursor& ReadShortRectAsInt(int32_t (&rect)[4]);

    PictDataCursor& ReadFillModel(FillModel& fill); // 28 bytes
    PictDataCursor& ReadPenModel(PenModel& pen); // 72 bytes
    PictDataCursor& ReadParallelPen(ParallelAttr& attr); // 48 bytes
    PictDataCursor& ReadPixMap(PixMap& map); // 50 bytes
    PictDataCursor& ReadDimFormat(DDimFormat& format); // 40 bytes
    PictDataCursor& ReadDimStd(DimStd& standard); // 80 bytes

    uint64_t GetPosition() const { return fPosition; }
    uint64_t GetLength() const { return fLength; }
    bool Overran() const { return fOverran; }

private:
    uint64_t fLength = 0;
    uint64_t fPosition = 0;
    const uint8_t* fData = nullptr;
    bool fOverran = false;
};
