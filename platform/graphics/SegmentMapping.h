#pragma once

#include "platform/graphics/AffineTransform.h"
#include "platform/graphics/GraphicsGeometry.h"

#include <cstdint>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// A segment as the painter takes it: x1, y1, x2, y2.
struct MappedSegment {
    double x1, y1, x2, y2;
};

// What a context does to the segments it strokes again with its last stroke, short of drawing
// them: maps them as path points and back as that stroke maps them, and tells which draw
// nothing. A copy of the numbers it needs, so any thread may map while the context draws.
class SegmentMapping {
public:
    using Double2 = double __attribute__((vector_size(16)));
    using Long2 = int64_t __attribute__((vector_size(16)));
    // The two ends of a segment, their x in one pair of lanes and their y in another.
    struct EndPair {
        Double2 x, y;
    };
    // A transform with each of its numbers in both lanes.
    struct LaneTransform {
        LaneTransform() = default;
        explicit LaneTransform(const AffineTransform& m)
            : a {m.a, m.a}
            , b {m.b, m.b}
            , c {m.c, m.c}
            , d {m.d, m.d}
            , tx {m.tx, m.tx}
            , ty {m.ty, m.ty}
        {
        }
        Double2 a {1, 1}, b {}, c {}, d {1, 1}, tx {}, ty {};
    };
    // What AffineTransform::Map does, to both ends at once.
    static EndPair MapEnds(const LaneTransform& m, const EndPair& p)
    {
        return {m.a * p.x + m.c * p.y + m.tx, m.b * p.x + m.d * p.y + m.ty};
    }
    // The lanes of a comparison as bits, the first lane in bit 0.
    static int LaneBits(Long2 lanes)
    {
#if defined(__SSE2__)
        return _mm_movemask_pd(reinterpret_cast<__m128d>(lanes));
#else
        return int(lanes[0] & 1) | int(lanes[1] & 1) << 1;
#endif
    }

    SegmentMapping() = default;
    // toDevice maps user space to device space and fromDevice back as the stroke does. A
    // segment that misses box (user space of the stroke) changes no pixel; without a box none
    // is culled. butt: the pen's cap is butt, so a segment of no length draws nothing.
    // penSet: the painter holds the pen (a stroke of a segment of no length sets none).
    SegmentMapping(const AffineTransform& toDevice, const AffineTransform& fromDevice,
        const GRect* box, bool butt, bool penSet);

    // The segments ends[2i]-ends[2i+1] (device space), i < count, mapped into out, up to the
    // first the stroke cannot take (of no finite ends, of no length with a cap that would
    // show, of a length with no pen): the number mapped. keep[i] tells whether segment i
    // changes any pixel.
    int Map(const GPoint* ends, int count, MappedSegment* out, bool* keep) const;

private:
    LaneTransform fToDevice, fFromDevice;
    // The box's left and right in one pair and its top and bottom in the other, and its
    // least and most corners.
    Double2 fBoxX {}, fBoxY {}, fBoxLeast {}, fBoxMost {};
    bool fButt = false;
    bool fPenSet = false;
};
