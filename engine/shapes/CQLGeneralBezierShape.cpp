/*
 * Implements chains of cubic Bezier segments: paths, drawing, hit tests, measures, intersections
 * and the helpers shared by the curve and spline subclasses. Segment k uses points 3k to 3k + 3,
 * so neighbours share an anchor, and a closed chain ends on a repeat of its first anchor.
 * SegmentCount, Pt and GetSegment hide the array from most of the other methods, because spline
 * subclasses store control vertices behind the chain. After points change, SmoothControlPoints or
 * Rotate brings the extents up to date. Types 3 and 4 are passed to the polygon base for extents,
 * path appending and outline hits.
 */
#include "engine/shapes/CQLGeneralBezierShape.h"

#include "engine/actions/DuplicateAction.h"
#include "engine/actions/RedrawParams.h"
#include "engine/actions/RotateAction.h"
#include "engine/geometry/Angles.h"
#include "engine/geometry/CSurfaceManager.h"
#include "engine/geometry/CirclesFromPoints.h"
#include "engine/geometry/CurveIntersections.h"
#include "engine/geometry/HitTests.h"
#include "engine/geometry/LException.h"
#include "engine/geometry/PointArithmetic.h"
#include "engine/imaging/IS.h"
#include "engine/imaging/PenSetup.h"
#include "engine/shapes/LineEnds.h"
#include "engine/shapes/ShapeHelpers.h"
#include "engine/shapes/SketcherBlocks.h"
#include "engine/shapes/StoredDBPoint.h"
#include "engine/stream/LStream.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr float kEndMarkSize = 12;
constexpr float kExtentMargin = 1.0f / 65536;
// Ends the halving in SegmentArea for curves whose pieces never pass its test for a simple shape.
constexpr int kMaxAreaDepth = 32;

// The 16.16 spline weights.
constexpr double kWeight3of4 = double(0xC000) / 65536;
constexpr double kWeight1of8 = double(0x2000) / 65536;
constexpr double kWeight1of4 = double(0x4000) / 65536;

DPoint ToD(const CoordPoint& p)
{
    return DPoint {p.v, p.h};
}

CoordPoint FromD(const DPoint& p)
{
    return CoordPoint(float(p.v), float(p.h));
}

// The area of the simple case: the exact integral of v dh over the curve from the origin.
double SimpleSegmentArea(const DPoint& p1, const DPoint& p2, const DPoint& p3)
{
    // Writes the curve from the origin as c t + b t^2 + a t^3. Multiplying v by the derivative of
    // h and integrating from 0 to 1 gives the sum below, one group for each power of t.
    const DPoint c {3 * p1.v, 3 * p1.h};
    const DPoint b {3 * p2.v - 6 * p1.v, 3 * p2.h - 6 * p1.h};
    const DPoint a {p3.v + 3 * p1.v - 3 * p2.v, p3.h + 3 * p1.h - 3 * p2.h};
    return a.v * a.h / 2 + (2 * a.v * b.h + 3 * b.v * a.h) / 5
        + (a.v * c.h + 2 * b.v * b.h + 3 * c.v * a.h) / 4 + (b.v * c.h + 2 * c.v * b.h) / 3
        + c.v * c.h / 2;
}

// Returns the signed area between a segment and its chord, which GetArea adds to the polygon of
// anchors. A segment with a simple shape is integrated directly; others are halved and each half
// is handled the same way against its own chord.
double SegmentArea(const DPoint in[4], int depth)
{
    // Translated to the origin and turned so that the chord runs along +h.
    DPoint q[4];
    for (int i = 0; i < 4; ++i)
        q[i] = DPoint {in[i].v - in[0].v, in[i].h - in[0].h};
    const double length = std::hypot(q[3].v, q[3].h);
    // A segment that returns to its start has no chord direction, so it is left unturned and the
    // division by zero is avoided.
    if (length > 0) {
        const double cv = q[3].v / length, ch = q[3].h / length;
        for (int i = 1; i < 4; ++i) {
            const DPoint p = q[i];
            q[i] = DPoint {p.v * ch - p.h * cv, p.h * ch + p.v * cv};
        }
        // Rounding can leave a tiny remainder here, while the formulas below count on the chord
        // lying exactly on the axis.
        q[3].v = 0;
    }
    const DPoint& p1 = q[1];
    const DPoint& p2 = q[2];
    const DPoint& p3 = q[3];
    bool simple;
    // With both control points on one side of the chord, their order along it is enough; on
    // opposite sides, both must also lie within the chord's length.
    if ((p1.v >= 0 && p2.v >= 0) || (p1.v < 0 && p2.v < 0))
        simple = p1.h <= p2.h;
    else
        simple = 0 <= p1.h && p1.h <= p3.h && 0 <= p2.h && p2.h <= p3.h;
    if (simple || depth >= kMaxAreaDepth)
        return SimpleSegmentArea(p1, p2, p3);
    DPoint first[4], second[4];
    SplitBezierAt(q, 0.5f, first, second);
    // The first term is the triangle between the whole chord and the split point: a chord of 10
    // with the split point 3 above it gives 15. The calls add what lies between each half and its
    // own chord.
    return p3.h * first[3].v / 2 + SegmentArea(first, depth + 1) + SegmentArea(second, depth + 1);
}

// The weights are 65536ths, so the sum is shifted back by 16 bits. It is formed in 64 bits because
// a weight times a 32-bit coordinate can overflow 32.
int64_t Sample(const std::array<uint16_t, 4>& w, int64_t a, int64_t b, int64_t c, int64_t d)
{
    return (int64_t(w[0]) * a + int64_t(w[1]) * b + int64_t(w[2]) * c + int64_t(w[3]) * d) >> 16;
}

void WeightPoint(DBPoint* dst, const DBPoint* const src[3], const double w[3])
{
    double v = 0, h = 0;
    for (int i = 0; i < 3; ++i) {
        const CoordPoint p = src[i]->GetCoordPoint();
        v += w[i] * p.v;
        h += w[i] * p.h;
    }
    // Written only after all three sources have been read, so dst may be one of them.
    dst->SetCoordPoint(CoordPoint(float(v), float(h)));
}
} // namespace

// --- Free functions

void ComputeSplineControlPoint(DBPoint* dst, const DBPoint& a, const DBPoint& b, const DBPoint& c)
{
    if (!dst)
        return;
    const DBPoint* src[3] = {&a, &b, &c};
    // The weights add up to 1, which keeps the result inside the triangle of the three points:
    // values 0, 8 and 0 give 6.
    const double w[3] = {kWeight1of8, kWeight3of4, kWeight1of8};
    WeightPoint(dst, src, w);
    dst->SetType(CQLGeneralBezierShape::kComputedType);
}

void SetDBPointToMidpoint(DBPoint* dst, const DBPoint& a, const DBPoint& b)
{
    if (!dst)
        return;
    const CoordPoint pa = a.GetCoordPoint(), pb = b.GetCoordPoint();
    // The difference is taken in double, so halving it loses no precision before the result is
    // rounded to float once.
    dst->SetCoordPoint(CoordPoint(
        float(pa.v + (double(pb.v) - pa.v) * 0.5), float(pa.h + (double(pb.h) - pa.h) * 0.5)));
    dst->SetType(CQLGeneralBezierShape::kComputedType);
}

void SetDBPointToWeightedPoint(DBPoint* dst, const DBPoint& a, const DBPoint& b)
{
    if (!dst)
        return;
    // WeightPoint wants three sources, so b stands in twice and its second weight is 0. Values 0
    // for a and 8 for b give 2; unlike the two functions above, this one leaves the type of dst
    // alone.
    const DBPoint* src[3] = {&a, &b, &b};
    const double w[3] = {kWeight3of4, kWeight1of4, 0};
    WeightPoint(dst, src, w);
}

double BezierSegmentArea(const CoordPoint points[4])
{
    DPoint d[4];
    for (int i = 0; i < 4; ++i) {
        // A NaN can fail every comparison in SegmentArea and would then be halved down to the
        // depth limit, doubling the calls at each level.
        if (!std::isfinite(points[i].v) || !std::isfinite(points[i].h))
            return 0;
        d[i] = ToD(points[i]);
    }
    return SegmentArea(d, 0);
}

// Adds up straight chords between 63 table samples and the exact end point, 64 chords in all, so
// the result never exceeds the true length by more than the rounding of the samples.
double BezierSegmentLength(const CPoint p[4])
{
    double sum = 0;
    int64_t fromV = p[0].v, fromH = p[0].h;
    const auto chord = [&](int64_t v, int64_t h) {
        sum += std::hypot(double(v - fromV), double(h - fromH));
        fromV = v;
        fromH = h;
    };
    for (int row = 2; row <= 126; row += 2) {
        const auto& w = kBernsteinTable[size_t(row)];
        chord(Sample(w, p[0].v, p[1].v, p[2].v, p[3].v), Sample(w, p[0].h, p[1].h, p[2].h, p[3].h));
    }
    chord(p[3].v, p[3].h);
    return sum;
}

// --- Construction

CQLGeneralBezierShape::CQLGeneralBezierShape(int type, long pointCount, bool closed)
    : CQLPolygonShape(type, pointCount)
{
    fClosed = closed ? 1 : 0;
}

CQLGeneralBezierShape::CQLGeneralBezierShape(const CQLGeneralBezierShape& other) = default;

CQLGeneralBezierShape::CQLGeneralBezierShape(LStream* stream, int type)
    : CQLPolygonShape(stream, type)
{
}

CQLGeneralBezierShape::CQLGeneralBezierShape(int type, LStream* stream, const void* colorTable,
    uint64_t colorCount, const DashStyle* dashTable, uint64_t dashCount)
    : CQLPolygonShape(type, stream, colorTable, colorCount, dashTable, dashCount)
{
}

CQLGeneralBezierShape::~CQLGeneralBezierShape() = default;

// --- Points

long CQLGeneralBezierShape::GetPrincipalVertexCount()
{
    // Ten points make three segments: four for the first and three for each one after it.
    // Subclasses with other layouts override this.
    return fPoints.empty() ? 0 : long(fPoints.size() - 1) / 3;
}

long CQLGeneralBezierShape::SegmentCount()
{
    const long n = GetPrincipalVertexCount();
    if (fPoints.empty() || n <= 0)
        return 0;
    // The limit keeps index 3n inside the array whatever an override reports. An open free spline
    // of 14 points reports 3, while the array alone would allow 4 and take control vertices for
    // curve points.
    return std::min(n, long(fPoints.size() - 1) / 3);
}

CoordPoint CQLGeneralBezierShape::Pt(long i, IS* is)
{
    if (fPoints.empty())
        return CoordPoint();
    // A bad index falls back to point 0, and an empty shape gives a default point, so the loops of
    // the other methods can ask without checking.
    if (i < 0 || i >= long(fPoints.size()))
        i = 0;
    return fPoints[size_t(i)]->GetScaledPoint(is);
}

CoordPoint CQLGeneralBezierShape::GetFirstShapePoint()
{
    return Pt(0);
}

CoordPoint CQLGeneralBezierShape::GetLastShapePoint()
{
    return Pt(3 * SegmentCount());
}

void CQLGeneralBezierShape::GetSegment(long k, CoordPoint seg[4])
{
    for (int j = 0; j < 4; ++j)
        seg[j] = Pt(3 * k + j);
}

DBPoint* CQLGeneralBezierShape::GetDatumVertex(int*)
{
    return GetShapeDBPoint(0);
}

CoordPoint CQLGeneralBezierShape::GetDatumCenter(int*)
{
    const long n = SegmentCount();
    // The last anchor of a closed curve repeats the first and would count twice: three segments
    // average anchors 0, 3 and 6 when closed, and also 9 when open.
    const long m = IsClosed() ? n : n + 1;
    if (m <= 0 || fPoints.empty())
        return CoordPoint();
    double v = 0, h = 0;
    for (long k = 0; k < m; ++k) {
        const CoordPoint p = Pt(3 * k);
        v += p.v;
        h += p.h;
    }
    return CoordPoint(float(v / double(m)), float(h / double(m)));
}

CoordRect CQLGeneralBezierShape::ComputeExtents()
{
    if (fShapeType == 3 || fShapeType == 4)
        return CQLPolygonShape::ComputeExtents();
    // Collects every stored point instead of following the curve. A Bezier curve stays inside the
    // hull of its control points, so the box is sure to hold it, if loosely;
    // IntersectionsWithEllipse relies on that for its early exit.
    CoordRect r = kEmptyBounds;
    for (const auto& vertex : fPoints)
        r.Union(vertex->GetCoordPoint());
    if (fPoints.empty())
        return r;
    return InsetCoordRect(r, -kExtentMargin);
}

CoordPoint CQLGeneralBezierShape::GetRotationCenter()
{
    const long count = long(fPoints.size());
    if (count == 0) {
        // Only a damaged record has no points: the centre of its extents, if any.
        const CoordRect& e = GetExtents();
        if (!(e.top <= e.bottom && e.left <= e.right) || !std::isfinite(e.top)
            || !std::isfinite(e.bottom) || !std::isfinite(e.left) || !std::isfinite(e.right))
            return CoordPoint();
        return BoxCentre(e);
    }
    // Averages all stored points, handles and repeated anchor included, so this centre generally
    // differs from GetDatumCenter, which looks at anchors only.
    float v = 0, h = 0;
    for (const auto& vertex : fPoints) {
        const CoordPoint p = vertex->GetCoordPoint();
        v += p.v;
        h += p.h;
    }
    const float k = 1.0f / float(count);
    return CoordPoint(v * k, h * k);
}

// --- Paths and drawing

void CQLGeneralBezierShape::AddBezierPath(IS* is, const BezierPathOptions* options)
{
    if (!is)
        return;
    const long n = SegmentCount();
    const bool reverse = options && options->fReverse;
    const bool continuing = options && options->fContinuePath;
    const bool start = !continuing || options->fNewSubpath;
    // Comes before the test for an empty shape, so that even a shape without points replaces the
    // previous path and Redraw does not paint an old one.
    if (start)
        is->BeginPath();
    if (fPoints.empty())
        return;
    // A reversed chain starts at its last anchor and walks down: with two segments it starts at 6,
    // then uses 5, 4, 3 and then 2, 1, 0.
    const CoordPoint first = Pt(reverse ? 3 * n : 0, is);
    if (start)
        is->MoveTo(first.h, first.v);
    for (long s = 0; s < n; ++s) {
        CoordPoint c1, c2, end;
        if (reverse) {
            const long k = n - s; // the segment ending at anchor k - 1
            c1 = Pt(3 * k - 1, is);
            c2 = Pt(3 * k - 2, is);
            end = Pt(3 * k - 3, is);
        } else {
            c1 = Pt(3 * s + 1, is);
            c2 = Pt(3 * s + 2, is);
            end = Pt(3 * s + 3, is);
        }
        is->CurveTo(c1.h, c1.v, c2.h, c2.v, end.h, end.v);
    }
    // A continued path belongs to the caller, who may still add to it, so it is left open.
    if (IsClosed() && !continuing)
        is->ClosePath();
}

void CQLGeneralBezierShape::AppendToPath(IS* is, BezierPathOptions* options)
{
    if (fShapeType == 3 || fShapeType == 4) {
        CQLPolygonShape::AppendToPath(is, options);
        return;
    }
    if (!is || !options || fPoints.empty())
        return;
    const long n = SegmentCount();
    const bool reverse = options->fReverse;
    const CoordPoint start = Pt(reverse ? 3 * n : 0, is);
    // Without a new subpath a straight line joins this curve to wherever the path has got to; it
    // has no length if the two already meet.
    if (options->fNewSubpath)
        is->MoveTo(start.h, start.v);
    else
        is->LineTo(start.h, start.v);
    CoordPoint end = start;
    for (long s = 0; s < n; ++s) {
        const long base = reverse ? 3 * (n - s) : 3 * s;
        const int step = reverse ? -1 : 1;
        const CoordPoint c1 = Pt(base + step, is);
        const CoordPoint c2 = Pt(base + 2 * step, is);
        end = Pt(base + 3 * step, is);
        is->CurveTo(c1.h, c1.v, c2.h, c2.v, end.h, end.v);
    }
    // Leaves the end of the curve for the next piece to join; with no segments this is the start
    // point.
    options->fLastPoint = end;
    options->fHaveLastPoint = true;
}

void CQLGeneralBezierShape::AddOutlineToRegion(IS* is, BezierPathOptions* options)
{
    AddBezierPath(is, options);
}

long CQLGeneralBezierShape::StartDirectionIndex()
{
    // Only type 32 takes the first handle as the direction of the end mark, and only if it differs
    // from the anchor. SmoothControlPoints puts that handle on the anchor of an open curve, which
    // would leave no direction, so the second handle is used instead.
    if (fShapeType == 32 && !(Pt(1) == Pt(0)))
        return 1;
    return 2;
}

long CQLGeneralBezierShape::EndDirectionIndex(long n)
{
    // Mirrors StartDirectionIndex at the other end: with two segments the choice is between points
    // 5 and 4, seen from anchor 6.
    if (fShapeType == 32 && !(Pt(3 * n - 1) == Pt(3 * n)))
        return 3 * n - 1;
    return 3 * n - 2;
}

void CQLGeneralBezierShape::Redraw(IS* is, ApplyParams*, RedrawParams* params)
{
    if (!is)
        return;
    const PenModel pen = fPenModel;
    const int code1 = pen.GetEndCap1();
    const int code2 = pen.GetEndCap2();
    const long n = SegmentCount();
    const bool outline = params && (params->fMode & RedrawParams::kOutlineMode);
    CGlobalsManager* layer = GlobalsOf(GetSurfaceManager());
    is->BeginDrawing();
    AddBezierPath(is, nullptr);
    if (!outline) {
        const FillModel fill = fFillModel;
        ApplyFillModel(is, &fill, this, layer, nullptr, true);
    }
    if (is->DrawsEndMarks())
        AddBezierPath(is, nullptr);
    ApplyPenModel(is, &pen, GetPenStyle(), layer, outline, false);
    is->EndDrawing();
    // A closed curve has no ends to mark, and without a segment there is no direction for a mark
    // to follow.
    if (IsClosed() || n < 1)
        return;
    if (code1 != 0)
        DrawLineEnd(Pt(0, is), Pt(StartDirectionIndex(), is), code1, kFirstEnd, pen, true,
            pen.GetEndCap1Ratio(), kEndMarkSize, false, is, this, params);
    // The points are passed in the curve's own direction, so here the end anchor comes second,
    // where the first mark has its anchor first.
    if (code2 != 0)
        DrawLineEnd(Pt(EndDirectionIndex(n), is), Pt(3 * n, is), code2, kSecondEnd, pen, true,
            pen.GetEndCap2Ratio(), kEndMarkSize, false, is, this, params);
}

// --- Hits and handles

int16_t CQLGeneralBezierShape::DevicePenWidth()
{
    CSurfaceManager* surface = SurfaceOrDefault(GetSurfaceManager());
    return GetDevicePenWidth(&fPenModel, GlobalsOf(surface), surface);
}

bool CQLGeneralBezierShape::SegmentNear(const CoordPoint& p, const CoordPoint seg[4], int16_t width)
{
    CSurfaceManager* surface = SurfaceOrDefault(GetSurfaceManager());
    return PointNearBezier(seg[0], seg[1], seg[2], seg[3], 2, surface, p, width);
}

bool CQLGeneralBezierShape::HitTest(const CoordPoint& p, ApplyParams*)
{
    const long n = SegmentCount();
    if (n <= 0)
        return false;
    CSurfaceManager* surface = SurfaceOrDefault(GetSurfaceManager());
    if (fFillModel.fFillType != 0) {
        const CoordPoint a0 = Pt(0);
        // The count runs through start, segments and close on the same point, and no object
        // carries it between the calls, so this order must be kept. Closing back to a0 makes the
        // inside of an open curve count as if a straight line joined its ends.
        CountRayCrossings(kRayStart, p, a0, a0);
        CoordPoint seg[4];
        for (long k = 0; k < n; ++k) {
            GetSegment(k, seg);
            AddBezierToRayCrossings(p, seg[0], seg[1], seg[2], seg[3], surface);
        }
        if (CountRayCrossings(kRayClose, p, Pt(3 * n), a0))
            return true;
    }
    // Reached for unfilled shapes and for points outside the fill, where the stroke itself can
    // still be hit.
    const int16_t width = DevicePenWidth();
    CoordPoint seg[4];
    for (long k = 0; k < n; ++k) {
        GetSegment(k, seg);
        if (SegmentNear(p, seg, width))
            return true;
    }
    return false;
}

bool CQLGeneralBezierShape::HitTestOutline(const CoordPoint& surfacePoint, ApplyParams* hit)
{
    CSurfaceManager* surface = SurfaceOrDefault(GetSurfaceManager());
    // Adding a half before rounding down takes the nearest whole surface point, with halves going
    // up: 2.5 becomes 3 and -2.5 becomes -2.
    const CoordPoint p = surface->SurfaceToModelPoint(CPoint(
        int32_t(std::floor(surfacePoint.v + 0.5f)), int32_t(std::floor(surfacePoint.h + 0.5f))));
    if (fShapeType == 3 || fShapeType == 4)
        return CQLPolygonShape::HitTestOutline(p, hit);
    int16_t effective = 0;
    fPenModel.GetEffectiveWidth(&effective);
    // A width of at least 1 is scaled, so that a hairline pen can still be hit.
    const int16_t width
        = ScaleLengthForSurface(std::max<int16_t>(effective, 1), GlobalsOf(surface), surface);
    const long n = SegmentCount();
    CoordPoint seg[4];
    for (long k = 0; k < n; ++k) {
        GetSegment(k, seg);
        if (SegmentNear(p, seg, width))
            return true;
    }
    return false;
}

bool CQLGeneralBezierShape::FindHandle(HandleHitRecord* hit, const CoordRect& r, int mode)
{
    if (mode != 0)
        return false;
    return HitStoredVertex(r, hit);
}

bool CQLGeneralBezierShape::EnumerateHandles(
    HandleCallback callback, void* context, EnumeratedHandle* out, long extra)
{
    if (!callback || fPoints.empty())
        return false;
    const long n = SegmentCount();
    // The closing anchor lies on the first and would be a second handle at the same spot. A shape
    // too short for a segment still offers its single anchor.
    const long m = IsClosed() && n > 0 ? n : n + 1;
    for (long k = 0; k < m; ++k) {
        const DBPoint* anchor = fPoints[size_t(3 * k)].get();
        // The callback ends the search by returning true; out then receives the stored point and a
        // handle number counted from 1.
        if (callback(anchor->GetScaledPoint(nullptr), anchor->GetType(), context, extra)) {
            if (out) {
                out->fHandle = int16_t(k + 1);
                out->fIsVertex = 1;
                out->fPoint = anchor->GetStoredPoint();
            }
            return true;
        }
    }
    return false;
}

void CQLGeneralBezierShape::InsertVertex(std::vector<CQLShape*>&, const CoordPoint&, bool) { }

void CQLGeneralBezierShape::DeleteVertex(std::vector<CQLShape*>&, const CoordPoint&) { }

// --- Measures

double CQLGeneralBezierShape::GetArea()
{
    const long n = SegmentCount();
    if (n <= 0)
        return 0;
    // The area is split in two: what lies between each curve and its chord, and twice the polygon
    // of the anchors, which is halved at the end. For straight edges through (v, h) = (0, 0), (0,
    // 4) and (3, 4) the curve part is 0 and the polygon sum is -12, giving an area of 6.
    double segments = 0, shoelace = 0;
    CoordPoint seg[4];
    for (long k = 0; k < n; ++k) {
        GetSegment(k, seg);
        segments += BezierSegmentArea(seg);
        shoelace += (double(seg[3].h) - seg[0].h) * (double(seg[0].v) + seg[3].v);
    }
    if (!IsClosed()) {
        // An open curve is measured as if a straight edge led from its last anchor back to the
        // first.
        const CoordPoint a0 = Pt(0), an = Pt(3 * n);
        shoelace += (double(a0.v) + an.v) * (double(a0.h) - an.h);
    }
    // The sign of the sum depends on the direction in which the points run, so it is dropped only
    // after both parts are added.
    return std::fabs(segments + 0.5 * shoelace);
}

bool CQLGeneralBezierShape::HasArea()
{
    return true;
}

double CQLGeneralBezierShape::GetPerimeter()
{
    const long n = SegmentCount();
    CSurfaceManager* surface = SurfaceOrDefault(GetSurfaceManager());
    double sum = 0;
    for (long k = 0; k < n; ++k) {
        CPoint seg[4];
        for (int j = 0; j < 4; ++j)
            seg[j] = surface->ModelToSurfacePoint(Pt(3 * k + j));
        sum += BezierSegmentLength(seg);
    }
    const float scale = surface->GetScale();
    // The length was measured in surface units, so 300 at a scale of 2 becomes 150. A scale of 0
    // leaves it undivided.
    return scale != 0 ? sum / scale : sum;
}

bool CQLGeneralBezierShape::HasPerimeter()
{
    return true;
}

// --- Intersections

void CQLGeneralBezierShape::ForEachSegment(const SegmentCallback& callback)
{
    if (!callback)
        return;
    const long n = SegmentCount();
    CoordPoint seg[4];
    bool stop = false;
    // The callback can end the walk by setting stop. The buffer is reused for each segment, so
    // points that are needed later must be copied.
    for (long k = 0; k < n && !stop; ++k) {
        GetSegment(k, seg);
        callback(int64_t(k), seg, stop);
    }
}

void CQLGeneralBezierShape::IntersectionsWithLine(const CoordPoint& a, const CoordPoint& b,
    std::vector<CoordPoint>& result, std::vector<ExtraCalculationParams>* extra)
{
    const DPoint line[2] = {ToD(a), ToD(b)};
    ForEachSegment([&](int64_t k, const CoordPoint* seg, bool&) {
        const DPoint curve[4] = {ToD(seg[0]), ToD(seg[1]), ToD(seg[2]), ToD(seg[3])};
        DPoint points[3];
        float t[3];
        // The arrays hold three entries, as a line crosses a cubic at most three times; the clamp
        // also turns a negative return into no hits.
        const int found = std::clamp(IntersectBezierWithLine(curve, line, points, t), 0, 3);
        for (int i = 0; i < found; ++i) {
            result.push_back(FromD(points[i]));
            // Each point gets its own entry with segment index and curve parameter, pushed in the
            // same order, so new entries in the two vectors correspond.
            if (extra)
                extra->push_back(ExtraCalculationParams {k, t[i]});
        }
    });
}

void CQLGeneralBezierShape::IntersectionsWithEllipse(const CoordPoint& centre,
    const CoordPoint& radii, float angle, std::vector<CoordPoint>& result,
    std::vector<ExtraCalculationParams>* extra)
{
    CoordRect box(centre.v - radii.v, centre.h - radii.h, centre.v + radii.v, centre.h + radii.h);
    // The box of the turned corners encloses the turned ellipse, which makes the rejection below
    // valid at any angle.
    if (angle != 0) {
        CoordPoint corners[4];
        RotateRectCorners(angle, box, corners);
        box = kEmptyBounds;
        for (const CoordPoint& c : corners)
            box.Union(c);
    }
    if (!CoordRectsIntersect(box, ComputeExtents()))
        return;
    // Four quarter curves share their end points, which makes 4 * 3 + 1 points; quarter q uses
    // points 3q to 3q + 3.
    CoordPoint ellipse[13];
    EllipseToBezierPoints(centre, radii, angle, ellipse);
    constexpr size_t kCapacity = 32;
    for (int q = 0; q < 4; ++q) {
        const DPoint quarter[4] = {ToD(ellipse[3 * q]), ToD(ellipse[3 * q + 1]),
            ToD(ellipse[3 * q + 2]), ToD(ellipse[3 * q + 3])};
        ForEachSegment([&](int64_t k, const CoordPoint* seg, bool&) {
            const DPoint curve[4] = {ToD(seg[0]), ToD(seg[1]), ToD(seg[2]), ToD(seg[3])};
            DPoint points[kCapacity];
            float tShape[kCapacity], tQuarter[kCapacity];
            const int found
                = std::clamp(IntersectBeziers(curve, quarter, points, tShape, tQuarter, kCapacity),
                    0, int(kCapacity));
            // The parameter kept is the one on this shape's segment; the one on the quarter
            // ellipse is dropped.
            for (int i = 0; i < found; ++i) {
                result.push_back(FromD(points[i]));
                if (extra)
                    extra->push_back(ExtraCalculationParams {k, tShape[i]});
            }
        });
    }
}

// --- Transforms

void CQLGeneralBezierShape::Rotate(RotateAction* action)
{
    if (!action)
        return;
    // Every stored point is turned, including handles and the control vertices of splines, so the
    // curve keeps its form and needs no recomputing.
    for (auto& vertex : fPoints) {
        CoordPoint p;
        RotatePoint(p, vertex->GetScaledPoint(nullptr), action->fSinCos, action->fRefLongPoint);
        vertex->SetCoordPoint(p);
    }
    RecalcExtents();
}

// --- Smooth control points

void CQLGeneralBezierShape::SmoothControlPoints()
{
    const long n = SegmentCount();
    if (n >= 2) {
        // The outer handles are drawn back onto the end anchors, so an open curve gets no bend of
        // its own there. For a closed curve the last call below replaces both.
        fPoints[1]->SetCoordPoint(Pt(0));
        fPoints[size_t(3 * n - 1)]->SetCoordPoint(Pt(3 * n));
        const auto smooth = [this](long before, long at, long after, long in, long outIndex) {
            CoordPoint towardsPrevious, towardsNext;
            ComputeSmoothHandles(Pt(before), Pt(at), Pt(after), towardsPrevious, towardsNext);
            fPoints[size_t(in)]->SetCoordPoint(towardsPrevious);
            fPoints[size_t(outIndex)]->SetCoordPoint(towardsNext);
        };
        // Each inner anchor is smoothed from the anchors on either side, which sets the handle
        // before it and the one after it: anchor 3 sets points 2 and 4.
        for (long j = 1; j < n; ++j)
            smooth(3 * j - 3, 3 * j, 3 * j + 3, 3 * j - 1, 3 * j + 1);
        if (IsClosed())
            smooth(3 * n - 3, 0, 3, 3 * n - 1, 1);
    }
    // These run for short curves too, since the anchors may have moved even where there is nothing
    // to smooth.
    RecalcExtents();
    UpdateDatum();
}

// --- Helpers of the curve classes

void CQLGeneralBezierShape::CheckCurveRecords(
    LStream* stream, int64_t n, int64_t per, int64_t extra, int64_t bytes)
{
    // Checks that n * per + extra records can still be in the stream, before any points are
    // allocated for them. With 100 bytes left, 8 per record, per 4 and extra 2, 12 records fit and
    // n may be at most 2. Dividing instead of multiplying n keeps a huge count from overflowing.
    const int64_t fit = (int64_t(stream->GetLength()) - int64_t(stream->GetMarker())) / bytes;
    if (n < 0 || fit < extra || n > (fit - extra) / per)
        LException::Throw(kErrReadError);
}

void CQLGeneralBezierShape::ReadLegacyPoints(LStream* stream)
{
    // Reads as many points as the array already holds, so the array must be sized first.
    for (auto& vertex : fPoints) {
        DBPoint read;
        *stream >> read;
        *vertex = DBPoint(read.GetStoredPoint(), read.GetType(), 0);
        vertex->SetFlags(0);
    }
}

void CQLGeneralBezierShape::DrawPolylineFeedback(IS* is, const std::vector<CoordPoint>& points)
{
    if (!is || points.size() < 2)
        return;
    is->BeginDrawing();
    is->BeginPath();
    AddScaledPolyline(is, points);
    PenModel pen;
    pen.fWidth = 1;
    ApplyPenModel(is, &pen, 1, GlobalsOf(GetSurfaceManager()), true, false);
    is->EndDrawing();
}

// --- Helpers of the spline classes

long CQLGeneralBezierShape::SplineVertexStart()
{
    // The chain takes 3n + 1 points, so the first control vertex comes right behind it: index 10
    // for three segments.
    return 3 * SegmentCount() + 1;
}

long CQLGeneralBezierShape::SplineVertexCount()
{
    return std::max(0L, long(fPoints.size()) - SplineVertexStart());
}

long CQLGeneralBezierShape::SplinePrincipalCount(long openExtra)
{
    // Undoes the count set by SetSplinePrincipalCount: 14 points of an open curve with one extra
    // leave 12, which is 3 segments. Too few points give 0.
    const long count = long(fPoints.size()) - (IsClosed() ? 0 : openExtra) - 1;
    return count > 0 ? count / 4 : 0;
}

void CQLGeneralBezierShape::SetSplinePrincipalCount(long n, long openExtra)
{
    // Three anchors' worth of points and one vertex per segment, plus the final anchor, make 4n +
    // 1; open curves add openExtra. The result depends on the closed flag, which must be set
    // before.
    SetNumShapePoints(n < 0 ? 0 : 4 * n + 1 + (IsClosed() ? 0 : openExtra));
}

void CQLGeneralBezierShape::WriteSplineRecord(LStream* stream, int64_t count)
{
    if (!stream)
        return;
    WriteHeader(stream);
    *stream << fClosed << count;
    WritePointRecords(stream);
}

void CQLGeneralBezierShape::ReadLegacySplineRecord(LStream* stream, long openExtra)
{
    uint8_t closed = 0, skipped = 0;
    int16_t n = 0;
    *stream >> closed >> skipped >> n;
    // The flag must be known before the next two steps, which size the record by it.
    fClosed = closed ? 1 : 0;
    CheckCurveRecords(stream, n, 4, closed ? 1 : 1 + openExtra, kLegacyCurvePointBytes);
    // A virtual call that has to reach the subclass's layout, so this reader should run from the
    // subclass constructor's body.
    SetPrincipalVertexCount(n);
    ReadLegacyPoints(stream);
}

bool CQLGeneralBezierShape::EnumerateSplineVertices(HandleCallback callback, void* context,
    EnumeratedHandle* out, long extra, long firstHandle, long step)
{
    const long first = SplineVertexStart();
    for (long k = 0; first + k < long(fPoints.size()); ++k) {
        const DBPoint& vertex = *fPoints[size_t(first + k)];
        if (callback(vertex.GetScaledPoint(nullptr), vertex.GetType(), context, extra)) {
            if (out) {
                // Subclasses choose the numbering: first handle 1 and step 1 number the vertices
                // 1, 2, 3.
                out->fHandle = int16_t(firstHandle + step * k);
                out->fIsVertex = 1;
                out->fPoint = vertex.GetStoredPoint();
            }
            return true;
        }
    }
    return false;
}

CoordPoint CQLGeneralBezierShape::DragOffset(CoordPoint offset, bool constrain)
{
    if (constrain)
        ConstrainToDominantAxis(offset);
    return offset;
}

bool CQLGeneralBezierShape::SplineFeedbackOffset(ResizeFeedbackParams* feedback, CoordPoint* offset)
{
    // A false return tells the caller to draw nothing, and offset is then left as it was.
    if (!feedback || feedback->fCallbackMode == 1)
        return false;
    *offset = DragOffset(feedback->fOffset, feedback->fConstrain);
    return true;
}

void CQLGeneralBezierShape::DrawSplineFeedback(
    ResizeFeedbackParams* feedback, const std::vector<CoordPoint>& line)
{
    DrawPolylineFeedback(feedback->fImagingSystem, line);
    // Set even if the line was too short to draw, so it records that the request was handled.
    feedback->fDrawn = 1;
}
