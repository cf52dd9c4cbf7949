/*
 * Turns a typed size into the drag of a box handle that would produce it. ApplyResizeParams takes
 * the change from TypedBoxChange, lets SignedBoxOffset give it the handle's direction in the
 * unturned box, and turns the result by fAngle into the record. The two line-end setters do
 * nothing.
 */
#include "engine/shapes/CQLRectangularShape.h"

#include "engine/geometry/Angles.h"
#include "engine/shapes/ResizeHelpers.h"

CQLRectangularShape::CQLRectangularShape(LStream* stream, int type)
    : CQLFillShape(stream, type)
{
}

CQLRectangularShape::CQLRectangularShape(int type, LStream* stream, const void* colorTable,
    uint64_t colorCount, const DashStyle* dashTable, uint64_t dashCount)
    : CQLFillShape(type, stream, colorTable, colorCount, dashTable, dashCount)
{
}

void CQLRectangularShape::SetPenEndCap1(int) { }
void CQLRectangularShape::SetPenEndCap2(int) { }

// Points are (v, h) with v running down, so the top handle grows the box by -y: a y of 10 gives
// (-10, 0). An unknown handle acts as bottom right.
CoordPoint SignedBoxOffset(int handle, float x, float y)
{
    switch (handle) {
    case kHandleTop:
        return CoordPoint(-y, 0);
    case kHandleTopRight:
        return CoordPoint(-y, x);
    case kHandleRight:
        return CoordPoint(0, x);
    case kHandleBottomRight:
        return CoordPoint(y, x);
    case kHandleBottom:
        return CoordPoint(y, 0);
    case kHandleBottomLeft:
        return CoordPoint(y, -x);
    case kHandleLeft:
        return CoordPoint(0, -x);
    case kHandleTopLeft:
        return CoordPoint(-y, -x);
    default:
        return CoordPoint(y, x);
    }
}

DoublePoint TypedBoxChange(const DoublePoint& current, const TypedResizeValues& values)
{
    DoublePoint change = values.fPoint;
    // Absolute values are a size: the change runs from the current one.
    if (values.fAbsolute) {
        change.x -= current.x;
        change.y -= current.y;
    }
    return change;
}

bool CQLRectangularShape::ApplyResizeParams(
    ResizeParams* record, const DoublePoint& current, const TypedResizeValues& values)
{
    if (!record)
        return false;
    const DoublePoint change = TypedBoxChange(current, values);
    double x = change.x;
    double y = change.y;
    // Type 9 moves both sides at once, so each takes half: going from 100 to 140 wide drags the
    // right handle by 20.
    if (fShapeType == 9) {
        x /= 2;
        y /= 2;
    }
    const int handle = record->fHandle == -1 ? int(kHandleBottomRight) : int(record->fHandle);
    CoordPoint offset;
    RotateVectorByAngle(fAngle, offset, SignedBoxOffset(handle, float(x), float(y)));
    record->fHandle = int16_t(handle);
    record->fOffset = offset;
    return true;
}
