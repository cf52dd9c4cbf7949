/*
 * Works out how far a stroke reaches beyond its path and enlarges extents to cover it.
 */
#include "engine/shapes/PenExtents.h"

#include "engine/shapes/LineEnds.h"
#include "engine/stream/PenModel.h"

float GetOutsideWidth(const PenModel& pen)
{
    switch (pen.fAlignment) {
    case 1:
        return 0;
    case 2:
        return pen.GetWidth() * 0.5f;
    default:
        return pen.GetWidth();
    }
}

void InflateRectForPen(CoordRect* out, const PenModel& pen, const CoordRect& extents, float scale)
{
    if (!out)
        return;
    // Written as a negated test so that NaN is caught along with zero and negatives.
    if (!(scale > 0))
        scale = 1;
    *out = InsetCoordRect(extents, -(GetOutsideWidth(pen) + GetEndMarksExtent(pen)) / scale);
}
