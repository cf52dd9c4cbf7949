/*
 * Turns path calls into a list of device-space points, from which the area and length are
 * computed. A coordinate goes through the current transform at the moment it is appended, so later
 * transform changes leave recorded points alone. Arcs become chords of about 5 degrees, and curves
 * are halved until flat. BeginPath empties the list; CurveTo and AddArcToPoint start from the last
 * recorded point and do nothing without one. Saving and restoring cover the transform alone, so
 * the points outlast the drawing bracket and can be measured after it.
 */
#include "engine/imaging/VectorizingImagingSystem.h"

#include "engine/geometry/HitTests.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kArcStep = 0.08726646f; // 5 degrees
constexpr float kTwoPi = 6.2831855f;
constexpr double kDegreesToRadians = 0.01745329252;
// 0.9 device units squared, so the flatness tests need no square root.
constexpr double kFlatness = 0.81; // squared distance
constexpr float kHugeAngle = 1.0e5f;
constexpr double kMostTurns = 8 * 6.283185307179586; // an arc's longest sweep, in radians

// The curve point at table row i.
GPoint CurvePoint(const GPoint* P, int i)
{
    const auto& w = kBernsteinTable[size_t(i)];
    double x = 0;
    double y = 0;
    for (int k = 0; k < 4; ++k) {
        // The weights are fixed-point numbers in which 65536 stands for one.
        const double f = double(w[k]) / 65536.0;
        x += f * P[k].x;
        y += f * P[k].y;
    }
    return GPoint {x, y};
}

// Squared distance of p from the line through a and b.
double DistanceToLineSquared(const GPoint& p, const GPoint& a, const GPoint& b)
{
    // A sloping line is crossed with the perpendicular through p, and the foot (fx, fy) gives the
    // distance: for a (0, 0), b (2, 2) and p (2, 0) the foot is (1, 1) and the result 2. Level and
    // upright lines are handled apart, since their slopes would lead to a division by zero.
    if (a.x != b.x && a.y != b.y) {
        const double m = (b.y - a.y) / (b.x - a.x);
        const double g = -1.0 / m;
        const double fx = (a.y - a.x * m - (p.y - p.x * g)) / (g - m);
        const double fy = p.y - p.x * g + g * fx;
        return (fx - p.x) * (fx - p.x) + (fy - p.y) * (fy - p.y);
    }
    if (a.x != b.x)
        return (p.y - a.y) * (p.y - a.y);
    return (p.x - a.x) * (p.x - a.x);
}

} // namespace

VectorizingImagingSystem::VectorizingImagingSystem()
    : fTransform(AffineTransform::Identity())
{
}

VectorizingImagingSystem::~VectorizingImagingSystem() = default;

void VectorizingImagingSystem::BeginDrawing()
{
    SaveState();
}

void VectorizingImagingSystem::EndDrawing()
{
    RestoreState();
}

void VectorizingImagingSystem::SaveState()
{
    fSaved.Append(fTransform);
}

void VectorizingImagingSystem::RestoreState()
{
    // A restore without a matching save leaves the transform as it is.
    if (fSaved.GetCount() == 0)
        return;
    fTransform = fSaved[fSaved.GetCount() - 1];
    fSaved.SetCount(fSaved.GetCount() - 1);
}

void VectorizingImagingSystem::BeginPath()
{
    fPoints.SetCount(0);
}

void VectorizingImagingSystem::ClosePath()
{
    const uint64_t n = fPoints.GetCount();
    if (n == 0)
        return;
    const PathPoint first = fPoints[0];
    const PathPoint& last = fPoints[n - 1];
    // The first point is already in device space, so it goes through Append; AppendMapped would
    // transform it twice. A path that already ends there gains no point.
    if (last.x != first.x || last.y != first.y)
        Append(first.x, first.y, 1);
}

void VectorizingImagingSystem::MoveTo(float x, float y)
{
    AppendMapped(x, y, 0);
}

void VectorizingImagingSystem::MoveTo(const GPoint& p)
{
    AppendMapped(p.x, p.y, 0);
}

void VectorizingImagingSystem::LineTo(float x, float y)
{
    AppendMapped(x, y, 1);
}

void VectorizingImagingSystem::LineTo(const GPoint& p)
{
    AppendMapped(p.x, p.y, 1);
}

void VectorizingImagingSystem::AddArc(
    int clockwise, float cx, float cy, float radius, float start, float end)
{
    AddArcRadians(clockwise, cx, cy, radius, float(start * kDegreesToRadians),
        float(end * kDegreesToRadians));
}

void VectorizingImagingSystem::AddArc(
    const GPoint& centre, int clockwise, float radius, float start, float end)
{
    AddArcRadians(centre, clockwise, radius, float(start * kDegreesToRadians),
        float(end * kDegreesToRadians));
}

void VectorizingImagingSystem::AddArcRadians(
    int clockwise, float cx, float cy, float radius, float start, float end)
{
    AddArcRadians(GPoint {double(cx), double(cy)}, clockwise, radius, start, end);
}

void VectorizingImagingSystem::AddArcRadians(
    const GPoint& centre, int clockwise, float radius, float start, float end)
{
    // With an infinite angle the loops below might never end, so such an arc adds nothing, not
    // even its first point.
    if (!std::isfinite(start) || !std::isfinite(end))
        return;
    if (std::fabs(start) > kHugeAngle || std::fabs(end) > kHugeAngle
        || std::fabs(double(end) - start) > kMostTurns) {
        // Far beyond any real angle or sweep: stepping by a turn would never get there, or
        // would draw turn after turn.
        start = std::fmod(start, kTwoPi);
        end = std::fmod(end, kTwoPi);
    }
    // A line joins the arc to an existing path; on an empty list the arc starts with a move.
    ArcPoint(centre.x, centre.y, radius, start, fPoints.GetCount() ? 1 : 0);
    if (clockwise) {
        // Equal angles also gain a turn here, so start == end draws a full circle.
        while (start <= end)
            start += kTwoPi;
        // g is the angle still to go. Stopping at one step or less avoids a sliver at the end: a
        // sweep of 12 degrees gives a point 7 degrees before the end and then the end itself, so
        // chords of 5 and 7 degrees.
        for (float g = start - end - kArcStep; g > kArcStep; g -= kArcStep)
            ArcPoint(centre.x, centre.y, radius, end + g, 1);
    } else {
        while (end <= start)
            end += kTwoPi;
        for (float g = end - start - kArcStep; g > kArcStep; g -= kArcStep)
            ArcPoint(centre.x, centre.y, radius, end - g, 1);
    }
    ArcPoint(centre.x, centre.y, radius, end, 1);
}

void VectorizingImagingSystem::AddArcToPoint(float x1, float y1, float x2, float y2, float radius)
{
    const uint64_t n = fPoints.GetCount();
    if (n == 0)
        return;
    // The current point, back in user space.
    const PathPoint& last = fPoints[n - 1];
    const GPoint p0 = fTransform.Inverted().Map(GPoint {last.x, last.y});
    const float p0x = float(p0.x);
    const float p0y = float(p0.y);

    float ux = p0x - x1;
    float uy = p0y - y1;
    float vx = x2 - x1;
    float vy = y2 - y1;
    const float lu = std::sqrt(ux * ux + uy * uy);
    const float lv = std::sqrt(vx * vx + vy * vy);
    // u runs from the corner to the current point and v from the corner to the second point; this
    // is the sine of the angle between them, and its sign tells which way the path turns.
    const float cross = (lu > 0 && lv > 0) ? (ux / lu) * (vy / lv) - (uy / lu) * (vx / lv) : 0;
    if (lu == 0 || lv == 0 || radius == 0 || cross == 0 || !std::isfinite(cross)) {
        // Coincident or collinear points leave no corner to round: a line to the corner.
        LineTo(x1, y1);
        return;
    }
    ux /= lu;
    uy /= lu;
    vx /= lv;
    vy /= lv;
    // Two unit vectors add up to their bisector. Opposite ones, whose sum is zero, have already
    // returned as collinear.
    float wx = ux + vx;
    float wy = uy + vy;
    const float lw = std::sqrt(wx * wx + wy * wy);
    wx /= lw;
    wy /= lw;
    // Half the corner angle, the centre on the bisector and the two tangent points.
    const float alpha = std::acos(std::clamp(ux * wx + uy * wy, -1.0f, 1.0f));
    // From (0, 0) round the corner (10, 0) towards (10, 10) with radius 2, alpha is 45 degrees,
    // toCentre 2.83 and toTangent 2. The centre is (8, 2), and the arc runs from (8, 0) to (10,
    // 2).
    const float toCentre = radius / std::sin(alpha);
    const float toTangent = radius / std::tan(alpha);
    const float cx = x1 + wx * toCentre;
    const float cy = y1 + wy * toCentre;
    const float start = std::atan2(y1 + uy * toTangent - cy, x1 + ux * toTangent - cx);
    const float end = std::atan2(y1 + vy * toTangent - cy, x1 + vx * toTangent - cx);
    // The arc's first point also draws the line from the current point to the first tangent point.
    // Nothing is drawn from the second tangent point on to (x2, y2).
    AddArcRadians(GPoint {double(cx), double(cy)}, cross > 0 ? 1 : 0, radius, start, end);
}

void VectorizingImagingSystem::AddArcToPoint(const GPoint& p1, const GPoint& p2, float radius)
{
    AddArcToPoint(float(p1.x), float(p1.y), float(p2.x), float(p2.y), radius);
}

void VectorizingImagingSystem::CurveTo(
    float c1x, float c1y, float c2x, float c2y, float x, float y)
{
    const uint64_t n = fPoints.GetCount();
    if (n == 0)
        return;
    GPoint P[4];
    P[0] = GPoint {fPoints[n - 1].x, fPoints[n - 1].y};
    // Mapping before flattening puts the size and flatness limits below in device units. P[0] is a
    // recorded point and so is mapped already.
    P[1] = fTransform.Map(GPoint {double(c1x), double(c1y)});
    P[2] = fTransform.Map(GPoint {double(c2x), double(c2y)});
    P[3] = fTransform.Map(GPoint {double(x), double(y)});

    float minX = float(P[0].x);
    float maxX = minX;
    float minY = float(P[0].y);
    float maxY = minY;
    for (int k = 1; k < 4; ++k) {
        minX = std::min(minX, float(P[k].x));
        maxX = std::max(maxX, float(P[k].x));
        minY = std::min(minY, float(P[k].y));
        maxY = std::max(maxY, float(P[k].y));
    }
    // A curve stays inside the box of its four points, so one under 2 units each way is reduced to
    // a single point, the box's minimum corner. If the four points coincide, nothing is added.
    if (maxX - minX < 2 && maxY - minY < 2) {
        if (maxX == minX && maxY == minY)
            return;
        AppendLineUnlessLast(minX, minY);
        return;
    }
    // Control points lying on the ends, in either order, keep the curve on its chord, so one line
    // is enough.
    const bool straight = (P[1].x == P[0].x && P[1].y == P[0].y && P[2].x == P[3].x
                              && P[2].y == P[3].y)
        || (P[1].x == P[3].x && P[1].y == P[3].y && P[2].x == P[0].x && P[2].y == P[0].y);
    if (!straight)
        Subdivide(P, 0, 64, 128, P[0], CurvePoint(P, 64), P[3]);
    AppendLineUnlessLast(P[3].x, P[3].y);
}

void VectorizingImagingSystem::CurveTo(const GPoint& c1, const GPoint& c2, const GPoint& end)
{
    CurveTo(float(c1.x), float(c1.y), float(c2.x), float(c2.y), float(end.x), float(end.y));
}

// A, M and B are the curve points at rows lo, mid and hi. The piece is flat when M lies close to
// the chord AB and the quarter points lie close to AM and MB. The quarter points matter for an
// S-shaped curve, whose middle can sit right on the chord.
void VectorizingImagingSystem::Subdivide(
    const GPoint* P, int lo, int mid, int hi, GPoint A, GPoint M, GPoint B)
{
    bool split = false;
    int q1 = 0;
    int q2 = 0;
    GPoint Q1 {};
    GPoint Q2 {};
    // Neighbouring rows have no row between them, which bounds the recursion: at most the 127
    // inner rows become points.
    if (mid - lo >= 2) {
        q1 = (lo + mid) / 2;
        Q1 = CurvePoint(P, q1);
        split = DistanceToLineSquared(Q1, A, M) > kFlatness;
    }
    if (!split)
        split = DistanceToLineSquared(M, A, B) > kFlatness;
    if (hi - mid >= 2) {
        q2 = (mid + hi) / 2;
        Q2 = CurvePoint(P, q2);
        if (!split)
            split = DistanceToLineSquared(Q2, M, B) > kFlatness;
    }
    if (!split)
        return;
    if (mid - lo > 1)
        Subdivide(P, lo, q1, mid, A, Q1, M);
    // Left half, middle, right half: this order keeps the points in sequence along the curve.
    AppendLineUnlessLast(M.x, M.y);
    if (hi - mid > 1)
        Subdivide(P, mid, q2, hi, M, Q2, B);
}

void VectorizingImagingSystem::Rotate(float degrees)
{
    RotateRadians(float(degrees * kDegreesToRadians));
}

void VectorizingImagingSystem::RotateRadians(float radians)
{
    PrependTransform(AffineTransform::Rotation(radians));
}

void VectorizingImagingSystem::Translate(float dx, float dy)
{
    PrependTransform(AffineTransform::Translation(dx, dy));
}

void VectorizingImagingSystem::Translate(const float* d)
{
    Translate(d[0], d[1]);
}

void VectorizingImagingSystem::Scale(float sx, float sy)
{
    PrependTransform(AffineTransform::Scaling(sx, sy));
}

void VectorizingImagingSystem::Scale(const float* s)
{
    Scale(s[0], s[1]);
}

AffineTransform VectorizingImagingSystem::GetCTM()
{
    return fTransform;
}

// New steps act on user coordinates before the existing mapping. After Translate(10, 0) and then
// Scale(2, 2), the point (1, 0) is first scaled to (2, 0) and then moved to (12, 0).
void VectorizingImagingSystem::PrependTransform(const AffineTransform& m)
{
    fTransform = m.Concat(fTransform);
}

float VectorizingImagingSystem::GetArea() const
{
    const uint64_t n = fPoints.GetCount();
    if (n < 3)
        return 0;
    float sum = 0;
    // Starting from the last point closes the outline without ClosePath. The sign follows the
    // direction: (0, 0), (1, 0), (1, 1), (0, 1) gives -1, and the reverse order gives 1.
    const PathPoint* prev = &fPoints[n - 1];
    for (uint64_t i = 0; i < n; ++i) {
        const PathPoint& p = fPoints[i];
        sum += float((prev->x + p.x) * (prev->y - p.y));
        prev = &p;
    }
    return sum * 0.5f;
}

float VectorizingImagingSystem::GetLength() const
{
    const uint64_t n = fPoints.GetCount();
    if (n < 2)
        return 0;
    float sum = 0;
    // Unlike the area, the length has no implied closing edge: (0, 0), (3, 0), (3, 4) measures 7,
    // and 12 once ClosePath has added the way back.
    for (uint64_t i = 1; i < n; ++i) {
        const float dx = float(fPoints[i].x - fPoints[i - 1].x);
        const float dy = float(fPoints[i].y - fPoints[i - 1].y);
        sum += std::sqrt(dx * dx + dy * dy);
    }
    return sum;
}

void VectorizingImagingSystem::Append(double x, double y, int32_t kind)
{
    fPoints.Append(PathPoint {x, y, kind});
}

void VectorizingImagingSystem::AppendMapped(double x, double y, int32_t kind)
{
    const GPoint p = fTransform.Map(GPoint {x, y});
    Append(p.x, p.y, kind);
}

// Takes device coordinates. The comparison is exact, so only a true repeat of the last point is
// dropped.
void VectorizingImagingSystem::AppendLineUnlessLast(double x, double y)
{
    const uint64_t n = fPoints.GetCount();
    if (n && fPoints[n - 1].x == x && fPoints[n - 1].y == y)
        return;
    Append(x, y, 1);
}

void VectorizingImagingSystem::ArcPoint(
    double cx, double cy, float radius, float angle, int32_t kind)
{
    // The point is found on a circle in user space and then mapped, so an uneven scale correctly
    // yields an ellipse.
    AppendMapped(std::cos(double(angle)) * radius + cx, std::sin(double(angle)) * radius + cy, kind);
}
