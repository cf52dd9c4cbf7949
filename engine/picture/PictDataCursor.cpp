/*
 * Decodes big-endian numbers and whole records from a borrowed memory block at a moving position.
 * Every read ends in ReadBytes, or in Skip for bytes that no field takes, so those two alone check
 * the bounds, advance the position and set the overrun flag. The record readers call the scalar
 * readers in stored order, so the order of their statements is the data layout. The flag is not
 * cleared again, so a caller can read a whole record and test it once at the end.
 */
#include "engine/picture/PictDataCursor.h"

#include "engine/dimensions/DDimFormat.h"
#include "engine/dimensions/DimStd.h"
#include "engine/geometry/CoordPoint.h"
#include "engine/stream/FillModel.h"
#include "engine/stream/ParallelAttr.h"
#include "engine/stream/PenModel.h"
#include "engine/stream/PixMap.h"

#include <algorithm>
#include <bit>
#include <cstring>

PictDataCursor& PictDataCursor::ReadBytes(void* destination, uint64_t n)
{
    // The position never passes the length, so this subtraction cannot wrap. With 3 bytes 01 02 03
    // left, a 4-byte request copies them and zeroes the last, and ReadInt32 returns 0x01020300.
    const uint64_t available = std::min(n, fLength - fPosition);
    auto* out = static_cast<uint8_t*>(destination);
    // Keeps memcpy away from a null fData, which the constructor pairs with length 0.
    if (available > 0)
        std::memcpy(out, fData + fPosition, size_t(available));
    if (available < n) {
        std::memset(out + available, 0, size_t(n - available));
        fOverran = true;
    }
    fPosition += available;
    return *this;
}

PictDataCursor& PictDataCursor::Skip(uint64_t n)
{
    const uint64_t available = std::min(n, fLength - fPosition);
    if (available < n)
        fOverran = true;
    fPosition += available;
    return *this;
}

uint8_t PictDataCursor::ReadByte()
{
    uint8_t b = 0;
    ReadBytes(&b, 1);
    return b;
}

int16_t PictDataCursor::ReadInt16()
{
    uint8_t b[2];
    ReadBytes(b, 2);
    // The narrowing to 16 bits comes before the sign: FF FE gives 65534, then -2.
    return int16_t(uint16_t(b[0] << 8 | b[1]));
}

int32_t PictDataCursor::ReadInt32()
{
    uint8_t b[4];
    ReadBytes(b, 4);
    // Each shifted byte is widened to unsigned first, since a promoted int would overflow for a
    // top byte of 0x80 or more.
    return int32_t(uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | b[3]);
}

int64_t PictDataCursor::ReadInt64()
{
    // The high half needs its own statement, because C++ does not fix which operand of | is
    // evaluated first.
    const uint64_t high = ReadUInt32();
    return int64_t(high << 32 | ReadUInt32());
}

float PictDataCursor::ReadFloat()
{
    return std::bit_cast<float>(ReadUInt32());
}

double PictDataCursor::ReadDouble()
{
    return std::bit_cast<double>(ReadInt64());
}

PictDataCursor& PictDataCursor::ReadPoint(CoordPoint& point)
{
    point.v = ReadFloat();
    point.h = ReadFloat();
    return *this;
}

PictDataCursor& PictDataCursor::ReadShortRect(ShortRect& r)
{
    r.top = ReadInt16();
    r.left = ReadInt16();
    r.bottom = ReadInt16();
    r.right = ReadInt16();
    return *this;
}

PictDataCursor& PictDataCursor::ReadShortRectAsInt(int32_t (&rect)[4])
{
    for (int32_t& side : rect)
        side = ReadInt16();
    return *this;
}

PictDataCursor& PictDataCursor::ReadFillModel(FillModel& f)
{
    f.fRed = ReadFloat();
    f.fGreen = ReadFloat();
    f.fBlue = ReadFloat();
    f.fOpacity = ReadFloat();
    f.fFillType = ReadInt32();
    f.fFillIndex = ReadInt32();
    f.fFillReserved = ReadInt32();
    return *this;
}

PictDataCursor& PictDataCursor::ReadPenModel(PenModel& pen)
{
    // The first 28 bytes of a pen are laid out like a fill, so they go through a temporary one.
    FillModel fill;
    ReadFillModel(fill);
    pen.fRed = fill.fRed;
    pen.fGreen = fill.fGreen;
    pen.fBlue = fill.fBlue;
    pen.fOpacity = fill.fOpacity;
    pen.fFillType = fill.fFillType;
    pen.fFillIndex = fill.fFillIndex;
    pen.fFillReserved = fill.fFillReserved;
    // Moves from offset 28 to 32, where the width starts.
    Skip(4);
    pen.fWidth = ReadDouble();
    pen.fEndCap[0] = int8_t(ReadByte());
    pen.fEndCap[1] = int8_t(ReadByte());
    Skip(2);
    pen.fAlignment = ReadInt32();
    // Copied without byte swapping; the array's size in memory decides how many bytes are
    // consumed.
    ReadBytes(pen.fDash.seg, sizeof pen.fDash.seg);
    for (int16_t& ratio : pen.fEndCapRatio) {
        ratio = ReadInt16();
        // A zero ratio becomes 100, which also happens when the block ends before this field.
        if (ratio == 0)
            ratio = 100;
    }
    return Skip(4);
}

PictDataCursor& PictDataCursor::ReadParallelPen(ParallelAttr& a)
{
    ReadFillModel(a.fFillModel);
    // Unlike in ReadPenModel, the width follows the fill directly at offset 28, with no gap.
    a.fWidth = ReadDouble();
    a.fAlignment = int8_t(ReadByte());
    a.fEndCaps = int8_t(ReadByte());
    a.fCorner = int8_t(ReadByte());
    a.fExtraFlags = int8_t(ReadByte());
    a.fReserved = ReadInt32();
    return Skip(4);
}

PictDataCursor& PictDataCursor::ReadPixMap(PixMap& m)
{
    m.baseAddr = ReadInt32();
    m.rowBytes = ReadInt16();
    ReadShortRect(m.bounds);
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
    return *this;
}

PictDataCursor& PictDataCursor::ReadDimFormat(DDimFormat& f)
{
    f.fToolType = ReadInt16();
    f.fTextCentered = ReadByte();
    f.fTextFramed = ReadByte();
    f.fArrowsInside = ReadByte();
    f.fUseDimensionLabel = ReadByte();
    f.fWitnessLines = ReadByte();
    f.fReservedFlag = ReadByte();
    f.fTextDisplayType = ReadInt16();
    f.fLeaderType = ReadInt16();
    f.fRDSymbolType = ReadInt16();
    f.fToleranceType = ReadInt16();
    f.fTolerance1 = ReadDouble();
    f.fTolerance2 = ReadDouble();
    Skip(4);
    f.fReserved = ReadInt32();
    // The stored record has no label, so a reused format must not keep its old one.
    f.fLabel.clear();
    return *this;
}

PictDataCursor& PictDataCursor::ReadDimStd(DimStd& d)
{
    d.dsType = ReadInt16();
    d.dsReserved1 = ReadInt16();
    d.dsReserved2 = ReadInt32();
    d.dsWitnessExt = ReadDouble();
    d.dsWitnessLineGap = ReadDouble();
    d.dsDimDimTextGap = ReadDouble();
    d.dsLeaderLen = ReadDouble();
    d.dsOutsideLineLen = ReadDouble();
    d.dsToleranceTextScale = ReadInt32();
    d.dsToleranceSpaceScale = ReadInt32();
    d.dsCircleCenterLen = ReadDouble();
    d.dsCircleCenterGap = ReadDouble();
    d.dsCenterExt = ReadDouble();
    return *this;
}
