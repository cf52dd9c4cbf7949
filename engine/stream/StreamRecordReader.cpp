/*
 * Defines the order in which the fields of each record are taken from a stream. The operators end
 * in the scalar operator or ReadBlock, which advance through the bytes in turn, so changing an
 * order or a field's type changes the stream format.
 */
#include "engine/stream/StreamRecordReader.h"

#include "engine/stream/DDBPoint.h"
#include "engine/stream/FillModel.h"
#include "engine/stream/ParallelAttr.h"
#include "engine/stream/PenModel.h"
#include "engine/stream/RGBColor.h"

StreamRecordReader& StreamRecordReader::operator>>(CoordPoint& point)
{
    return *this >> point.v >> point.h;
}

StreamRecordReader& StreamRecordReader::operator>>(CoordRect& rect)
{
    return *this >> rect.top >> rect.left >> rect.bottom >> rect.right;
}

StreamRecordReader& StreamRecordReader::operator>>(DCoordPoint& point)
{
    return *this >> point.v >> point.h >> point.z;
}

StreamRecordReader& StreamRecordReader::operator>>(DCoordRect& rect)
{
    return *this >> rect.top >> rect.left >> rect.bottom >> rect.right;
}

// The bytes FF FF 80 00 00 00 give red 65535, green 32768 and blue 0.
StreamRecordReader& StreamRecordReader::operator>>(RGBColor& color)
{
    return *this >> color.red >> color.green >> color.blue;
}

StreamRecordReader& StreamRecordReader::operator>>(FillModel& fill)
{
    return *this >> fill.fRed >> fill.fGreen >> fill.fBlue >> fill.fOpacity >> fill.fFillType
        >> fill.fFillIndex >> fill.fFillReserved;
}

StreamRecordReader& StreamRecordReader::operator>>(PenModel& pen)
{
    *this >> pen.fRed >> pen.fGreen >> pen.fBlue >> pen.fOpacity >> pen.fFillType >> pen.fFillIndex
        >> pen.fFillReserved;
    double width;
    *this >> width;
    // The stream holds the width as an eight byte double, though only float precision is kept.
    pen.fWidth = float(width);
    *this >> pen.fEndCap[0] >> pen.fEndCap[1] >> pen.fAlignment;
    // Copied as raw bytes, with no byte swap by element.
    ReadBlock(pen.fDash.seg, int32_t(sizeof pen.fDash.seg));
    for (int16_t& ratio : pen.fEndCapRatio) {
        *this >> ratio;
        // A zero ratio on the stream means 100, so a pen read here never holds zero.
        if (ratio == 0)
            ratio = 100;
    }
    return *this;
}

StreamRecordReader& StreamRecordReader::operator>>(ParallelAttr& attr)
{
    // The nested fill takes 28 of the record's 44 bytes.
    return *this >> attr.fFillModel >> attr.fWidth >> attr.fAlignment >> attr.fEndCaps
        >> attr.fCorner >> attr.fExtraFlags >> attr.fReserved;
}

StreamRecordReader& StreamRecordReader::operator>>(DDBPoint& point)
{
    return *this >> point.fPoint >> point.fReserved1 >> point.fType >> point.fFlags
        >> point.fReserved2;
}
