/*
 * Puts the fields of each record on a stream in the order StreamRecordReader takes them. A change
 * of order or type here needs the same change there, and the record's size must still match the
 * sum of its fields.
 */
#include "engine/stream/StreamRecordWriter.h"

#include "engine/stream/DDBPoint.h"
#include "engine/stream/FillModel.h"
#include "engine/stream/ParallelAttr.h"
#include "engine/stream/PenModel.h"
#include "engine/stream/RGBColor.h"

StreamRecordWriter& StreamRecordWriter::operator<<(const CoordPoint& point)
{
    return *this << point.v << point.h;
}

StreamRecordWriter& StreamRecordWriter::operator<<(const CoordRect& rect)
{
    return *this << rect.top << rect.left << rect.bottom << rect.right;
}

StreamRecordWriter& StreamRecordWriter::operator<<(const DCoordPoint& point)
{
    return *this << point.v << point.h << point.z;
}

StreamRecordWriter& StreamRecordWriter::operator<<(const RGBColor& color)
{
    return *this << color.red << color.green << color.blue;
}

StreamRecordWriter& StreamRecordWriter::operator<<(const FillModel& fill)
{
    return *this << fill.fRed << fill.fGreen << fill.fBlue << fill.fOpacity << fill.fFillType
                 << fill.fFillIndex << fill.fFillReserved;
}

// The width passes through float before it goes out as a double, so reading it back into a float
// gives the same value.
StreamRecordWriter& StreamRecordWriter::operator<<(const PenModel& pen)
{
    *this << pen.fRed << pen.fGreen << pen.fBlue << pen.fOpacity << pen.fFillType << pen.fFillIndex
          << pen.fFillReserved;
    *this << double(float(pen.fWidth));
    *this << pen.fEndCap[0] << pen.fEndCap[1] << pen.fAlignment;
    WriteBlock(pen.fDash.seg, int32_t(sizeof pen.fDash.seg));
    // Ratios go out as they stand; a zero comes back from the reader as 100.
    return *this << pen.fEndCapRatio[0] << pen.fEndCapRatio[1];
}

StreamRecordWriter& StreamRecordWriter::operator<<(const ParallelAttr& attr)
{
    return *this << attr.fFillModel << attr.fWidth << attr.fAlignment << attr.fEndCaps
                 << attr.fCorner << attr.fExtraFlags << attr.fReserved;
}

StreamRecordWriter& StreamRecordWriter::operator<<(const DDBPoint& point)
{
    // The literal must stay a double: 0.0 takes eight bytes, while an int 0 would take four and
    // shift the fields after it.
    return *this << point.fPoint.v << point.fPoint.h << 0.0 << point.fReserved1 << point.fType
                 << point.fFlags << point.fReserved2;
}
