#include "platform/graphics/SegmentMapping.h"

#include <limits>

SegmentMapping::SegmentMapping(const AffineTransform& toDevice,
    const AffineTransform& fromDevice, const GRect* box, bool butt, bool penSet)
    : fToDevice(toDevice)
    , fFromDevice(fromDevice)
    , fButt(butt)
    , fPenSet(penSet)
{
    // Without a box, one that holds every finite segment.
    const double inf = std::numeric_limits<double>::infinity();
    fBoxX = box ? Double2 {box->x, box->x + box->width} : Double2 {-inf, inf};
    fBoxY = box ? Double2 {box->y, box->y + box->height} : Double2 {-inf, inf};
    fBoxLeast = Double2 {fBoxX[0], fBoxY[0]};
    fBoxMost = Double2 {fBoxX[1], fBoxY[1]};
}

int SegmentMapping::Map(const GPoint* ends, int count, MappedSegment* out, bool* keep) const
{
    const LaneTransform toDevice = fToDevice;
    const LaneTransform fromDevice = fFromDevice;
    const Double2 boxX = fBoxX, boxY = fBoxY, boxLeast = fBoxLeast, boxMost = fBoxMost;
    const bool butt = fButt, penSet = fPenSet;
    for (int i = 0; i < count; ++i) {
        const GPoint& a = ends[2 * i];
        const GPoint& b = ends[2 * i + 1];
        // Mapped as a path maps its points, then back as the stroke maps them: the numbers
        // the stroke would have.
        const EndPair m = MapEnds(
            fromDevice, MapEnds(toDevice, EndPair {Double2 {a.x, b.x}, Double2 {a.y, b.y}}));
        const Double2 x = m.x, y = m.y;
        // Each end as x and y, as the segment holds it.
        const Double2 p = {x[0], y[0]}, q = {x[1], y[1]};
        // x - x is 0 for a finite x alone.
        const bool finite = LaneBits((p - p == 0) & (q - q == 0)) == 3;
        // A segment of no length draws nothing with a butt cap.
        const bool empty = LaneBits(p == q) == 3;
        if ((!finite) | (empty & (!butt)) | ((!empty) & (!penSet)))
            return i;
        // Whether the segment meets the box. Most lie wholly inside it; of the others the
        // answer changes from one to the next and could not be foretold, so it is told
        // without branches.
        const Long2 qFirst = q < p;
        const Double2 least = qFirst ? q : p;
        const Double2 most = qFirst ? p : q;
        bool meets = LaneBits((least >= boxLeast) & (most <= boxMost)) == 3;
        if (!meets) {
            const bool boxes = LaneBits((most >= boxLeast) & (least <= boxMost)) == 3;
            // The boxes meet: the segment misses only if every corner lies on one side of it.
            const double dx = x[1] - x[0], dy = y[1] - y[0];
            const Double2 across = dy * (boxX - x[0]);
            const Double2 sTop = dx * (boxY[0] - y[0]) - across;
            const Double2 sBottom = dx * (boxY[1] - y[0]) - across;
            const bool above = LaneBits((sTop > 0) & (sBottom > 0)) == 3;
            const bool below = LaneBits((sTop < 0) & (sBottom < 0)) == 3;
            meets = boxes & (!above) & (!below);
        }
        out[i] = MappedSegment {p[0], p[1], q[0], q[1]};
        keep[i] = (!empty) & meets;
    }
    return count;
}
