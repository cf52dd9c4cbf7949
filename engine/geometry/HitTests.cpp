/*
 * Decides whether a point touches a drawn line, circle, ellipse or cubic curve, and whether it
 * lies inside a closed outline. Curves are sampled through a table of weights into chords, which
 * go to the line test or to the crossing count; an ellipse is squeezed into a circle and handed to
 * the circle test. The crossing count lives in one static state, so outlines must be processed one
 * at a time: start, then segments or curves, then close. Curve sampling also leaves its resolution
 * in a static that can be read afterwards.
 */
#include "engine/geometry/HitTests.h"

#include "engine/geometry/Angles.h"
#include "engine/geometry/CSurfaceManager.h"
#include "engine/geometry/CoordRect.h"
#include "engine/geometry/PointArithmetic.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kTableRows = 128;

// Weights are truncated, so a row sums to at most 65535 and the products fit the readers' division
// by 65536.
constexpr BernsteinTable MakeBernsteinTable()
{
    BernsteinTable table {};
    for (int i = 0; i < kTableRows; ++i) {
        const double t = double(i) / 127, u = 1 - t;
        const double w[4] = {u * u * u, 3 * t * u * u, 3 * t * t * u, t * t * t};
        for (int j = 0; j < 4; ++j)
            table[i][j] = uint16_t(w[j] * 65535);
    }
    // The last row as the table has always read.
    table[127] = {0, 0, 0, 65534};
    return table;
}

// count holds every crossing at or left of the point, plus one for the first crossing to its
// right; right records that this one has been added. Later crossings on the right change nothing.
struct RayCount {
    CoordPoint point;
    CoordPoint first;
    CoordPoint second;
    CoordPoint previous;
    int16_t count = 0;
    bool right = false;
};

RayCount& RayState()
{
    static RayCount state;
    return state;
}

int16_t& Resolution()
{
    static int16_t resolution = 0;
    return resolution;
}

bool Between(float x, float a, float b)
{
    return a <= b ? (a <= x && x <= b) : (b <= x && x <= a);
}

void AddRaySegment(RayCount& s, const CoordPoint& q, const CoordPoint& r)
{
    // A repeated point leaves previous alone too, so the turning test still sees the last real
    // direction.
    if (q == r)
        return;
    const CoordPoint& p = s.point;
    if (Between(p.v, q.v, r.v)) {
        double x;
        if (q.v == r.v || q.h == r.h) {
            x = q.h;
        } else {
            // The slope is finite and non-zero here, since flat and upright segments took the
            // other branch.
            const double m = (double(r.v) - q.v) / (double(r.h) - q.h);
            x = (p.v - (q.v - q.h * m)) / m;
        }
        auto countRight = [&s] {
            if (!s.right) {
                ++s.count;
                s.right = true;
            }
        };
        // Segments include both ends, so a vertex on the ray has already been met as the end of
        // the segment before. It is counted again only where the outline turns back, making the
        // touch even.
        const bool atQ = x == q.h && p.v == q.v;
        const bool turning = !Between(q.v, s.previous.v, r.v);
        if (!atQ || turning) {
            if (x <= p.h)
                ++s.count;
            else
                countRight();
        } else {
            const float pv = s.previous.v;
            // Flat runs on the ray are balanced by parity. Reached from a smaller v, the run's
            // entry counts 1 and the flat segment 1; leaving towards larger v adds 1, total 3, a
            // crossing, while turning back adds 2, total 4, a touch. Reached from a larger v, the
            // flat segment adds nothing, so the totals are 2 and 3 and the meaning holds.
            const bool counts = (q.v != r.v && q.v == pv) || (q.v == r.v && q.v >= pv);
            if (counts) {
                if (x <= p.h)
                    s.count += (q.v == pv && r.v <= q.v) ? 2 : 1;
                else
                    countRight();
            }
        }
    }
    s.previous = q;
}

// A cubic's control points on the surface, their box and its flattening resolution.
struct SurfaceCurve {
    CPoint points[4];
    int top, left, bottom, right;

    // A cubic stays within the hull of its control points, so this box encloses the whole curve
    // without sampling it.
    SurfaceCurve(const CoordPoint* p, CSurfaceManager* surface)
    {
        for (int i = 0; i < 4; ++i)
            points[i] = surface->ModelToSurfacePoint(p[i]);
        top = bottom = points[0].v;
        left = right = points[0].h;
        for (int i = 1; i < 4; ++i) {
            top = std::min(top, points[i].v);
            bottom = std::max(bottom, points[i].v);
            left = std::min(left, points[i].h);
            right = std::max(right, points[i].h);
        }
    }

    int64_t Width() const { return int64_t(right) - left; }
    int64_t Height() const { return int64_t(bottom) - top; }
    bool IsDot() const { return Width() <= 1 && Height() <= 1; }
    // Recognises only handles that coincide with end points; other collinear curves are still
    // sampled.
    bool IsStraight() const
    {
        return (points[0] == points[1] && points[2] == points[3])
            || (points[0] == points[2] && points[1] == points[3]);
    }
    bool Reaches(int low, int high) const
    {
        return top < low || left < low || bottom >= high || right >= high;
    }

    // The step between sample rows of the table; stores the resolution.
    int SampleStep() const
    {
        // Larger curves get smaller steps, from 9 rows down to 2. Width plus height of 400 gives u
        // = 40 and 128 / 40 + 1 = 4, so rows 4, 8 up to 124 are used.
        const int64_t u = std::clamp<int64_t>((Width() + Height()) / 10, 16, 128);
        Resolution() = int16_t(u);
        return int(128 / u) + 1;
    }
};

} // namespace

// Built at compile time, so it is ready before any dynamic initialiser runs.
constinit const BernsteinTable kBernsteinTable = MakeBernsteinTable();

bool PointNearLine(const CoordPoint& p, CoordPoint& a, CoordPoint& b, int16_t width, int alignment,
    CSurfaceManager* surface)
{
    const int half = width >> 1;
    // Pens under 4 pixels are not shifted, as the tolerance below covers them. The shift changes
    // the caller's a and b, so pass copies if they are needed again.
    if (width >= 4 && alignment != 2) {
        // Towards the right-hand side of the direction of travel for alignment 0.
        int sv = b.h > a.h ? half : (b.h < a.h ? -half : 0);
        int sh = b.v > a.v ? -half : (b.v < a.v ? half : 0);
        if (alignment == 1) {
            sv = -sv;
            sh = -sh;
        }
        const CoordPoint shift(
            surface->SurfaceToModelLength(sv), surface->SurfaceToModelLength(sh));
        a += shift;
        b += shift;
    }
    // Thin lines are treated as if 4 pixels wide, which keeps them easy to hit.
    const int t = std::max(2, half);
    const float tol = surface->SurfaceToModelLength(t + 1);
    CoordRect box = PointsToCoordRect(a, b);
    box.top -= tol;
    box.left -= tol;
    box.bottom += tol;
    box.right += tol;
    if (!PtInCoordRect(p, box))
        return false;
    // For a level or upright line the widened box is itself the hit area.
    if (a.h == b.h || a.v == b.v)
        return true;

    // The box is normalised to k by k and the point compared with its diagonal; k cancels out of
    // the comparison. With a box 50 high and 100 wide and w = 4, the threshold is 4/50 of k, so at
    // mid-height a point up to 8 units sideways still hits.
    const float k = surface->SurfaceToModelLength(1000);
    const float w = surface->SurfaceToModelLength(2 * t);
    const float hv = box.bottom - box.top, hh = box.right - box.left;
    const float nv = (p.v - box.top) * k / hv;
    const float nh = (p.h - box.left) * k / hh;
    const float threshold = std::max(w * k / hv, w * k / hh);
    const bool together = (a.h <= b.h && a.v <= b.v) || (a.h > b.h && a.v > b.v);
    const float d = together ? nh - nv : nh - k + nv;
    return std::fabs(d) <= threshold;
}

bool PointNearCircle(const CoordPoint& p, const CoordPoint& centre, int16_t width, int alignment,
    bool filled, CSurfaceManager* surface, float radius)
{
    const CoordPoint d = p - centre;
    const float d2 = d.v * d.v + d.h * d.h;
    float outer, inner;
    if (alignment == 1) {
        outer = 0;
        inner = width;
    } else if (alignment == 2) {
        outer = inner = (width + 1) * 0.5f;
    } else {
        outer = width;
        inner = 0;
    }
    const float s = surface->GetScale();
    const float to = std::max(2.0f, outer) / s;
    if (filled)
        return d2 < (radius + to) * (radius + to);
    const float ri = std::max(2.0f, inner) / s;
    // Raising the radius to ri keeps r - ri from going negative. With radius 1 and ri = 2, the
    // square of -1 would otherwise shut out the centre of a tiny circle.
    const float r = std::max(radius, ri);
    return (r - ri) * (r - ri) <= d2 && d2 <= (r + to) * (r + to);
}

bool PointNearEllipse(float angle, CoordPoint& p, const CoordPoint& centre, const CoordPoint& radii,
    int16_t width, int alignment, bool filled, CSurfaceManager* surface)
{
    // Turning the point back by the ellipse's angle lets the rest work with an upright ellipse.
    // The caller's p is overwritten.
    if (angle != 0)
        RotatePoint(p, p, TSinCos(NormalizeAngle(-angle)), centre);
    const float m = std::min(radii.v, radii.h);
    const CoordRect ellipse(
        centre.v - radii.v, centre.h - radii.h, centre.v + radii.v, centre.h + radii.h);
    const CoordRect square(centre.v - m, centre.h - m, centre.v + m, centre.h + m);
    MapPointBetweenRects(p, ellipse, square);
    const float ws = float(surface->ModelToSurfaceLength(width));
    // A corner one pen width away on both axes shows how much the mapping shrinks the pen along
    // each. The blend is three quarters of the larger result and one quarter of the smaller: 4 and
    // 2 give 3.5.
    CoordPoint corner = centre + CoordPoint(ws, ws);
    MapPointBetweenRects(corner, ellipse, square);
    const float dv = corner.v - centre.v, dh = corner.h - centre.h;
    const float scaledWidth = (std::fabs(dh - dv) * 0.5f + (dv + dh)) * 0.5f;
    const int penWidth = std::clamp(surface->ModelToSurfaceLength(scaledWidth), -32768, 32767);
    return PointNearCircle(p, centre, int16_t(penWidth), alignment, filled, surface, m);
}

bool CountRayCrossings(int mode, const CoordPoint& p, const CoordPoint& q, const CoordPoint& r)
{
    RayCount& s = RayState();
    switch (mode) {
    case kRayStart:
        // Nothing is counted yet: the segment from first to second waits for the close, when its
        // predecessor is known. Submitting it as well would count it twice.
        s.point = p;
        s.first = q;
        s.second = r;
        s.previous = q;
        s.count = 0;
        s.right = false;
        return false;
    case kRaySegment:
        AddRaySegment(s, q, r);
        return false;
    case kRayClose:
        AddRaySegment(s, q, r);
        // If the outline already ends on its first point, this segment has no length and is
        // skipped.
        AddRaySegment(s, r, s.first);
        AddRaySegment(s, s.first, s.second);
        // An even count with right set means an odd number of crossings on the left and at least
        // one on the right. Inside a square that is 1 + 1 = 2; beyond its right edge right stays
        // false, and before its left edge the count is 1.
        return s.count % 2 == 0 && s.right;
    default:
        return false;
    }
}

void AddBezierToRayCrossings(const CoordPoint& p, const CoordPoint& p0, const CoordPoint& p1,
    const CoordPoint& p2, const CoordPoint& p3, CSurfaceManager* surface)
{
    const CoordPoint control[4] = {p0, p1, p2, p3};
    const SurfaceCurve curve(control, surface);
    if (curve.IsDot() || curve.Reaches(-32766, 32767))
        return;
    if (curve.IsStraight()) {
        CountRayCrossings(kRaySegment, p, p0, p3);
        return;
    }
    const int step = curve.SampleStep();
    CoordPoint from = p0;
    for (int row = step; row < kTableRows; row += step) {
        const auto& w = kBernsteinTable[row];
        double v = 0, h = 0;
        for (int j = 0; j < 4; ++j) {
            v += double(w[j]) * control[j].v;
            h += double(w[j]) * control[j].h;
        }
        const CoordPoint to(float(v / 65536), float(h / 65536));
        CountRayCrossings(kRaySegment, p, from, to);
        from = to;
    }
    // The chords begin and end on the exact end points, not on table samples, so neighbouring
    // segments join without a gap.
    CountRayCrossings(kRaySegment, p, from, p3);
}

bool PointNearBezier(const CoordPoint& p0, const CoordPoint& p1, const CoordPoint& p2,
    const CoordPoint& p3, int flag, CSurfaceManager* surface, const CoordPoint& p, int16_t width)
{
    const CoordPoint control[4] = {p0, p1, p2, p3};
    const SurfaceCurve curve(control, surface);
    if (curve.IsDot())
        return curve.Width() == 0 && curve.Height() == 0 && (flag & 1);
    // A curve reaching past the 16-bit surface range counts as hit without being sampled.
    if (curve.Reaches(-32766, 32767))
        return true;
    if (curve.IsStraight()) {
        CoordPoint a = surface->SurfaceToModelPoint(curve.points[0]);
        CoordPoint b = surface->SurfaceToModelPoint(curve.points[3]);
        return PointNearLine(p, a, b, width, 0, surface);
    }
    const int step = curve.SampleStep();
    CPoint from = curve.points[0];
    // The chord ends are local copies because PointNearLine may move its arguments; alignment 2
    // keeps the chords on the curve.
    auto chordHit = [&](const CPoint& a, const CPoint& b) {
        CoordPoint ma = surface->SurfaceToModelPoint(a);
        CoordPoint mb = surface->SurfaceToModelPoint(b);
        return PointNearLine(p, ma, mb, width, 2, surface);
    };
    for (int row = step; row < kTableRows; row += step) {
        const auto& w = kBernsteinTable[row];
        int64_t v = 0, h = 0;
        for (int j = 0; j < 4; ++j) {
            v += int64_t(w[j]) * curve.points[j].v;
            h += int64_t(w[j]) * curve.points[j].h;
        }
        const CPoint to(int32_t(v >> 16), int32_t(h >> 16));
        if (chordHit(from, to))
            return true;
        from = to;
    }
    return chordHit(from, curve.points[3]);
}

int16_t GetBezierResolution()
{
    return Resolution();
}

void ResetHitTestState()
{
    RayState() = RayCount();
    Resolution() = 0;
}
