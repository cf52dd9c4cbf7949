/*
 * Treats the flat point list of a shape as rows of fN points and answers hit, handle and measuring
 * questions about it. Row 0 is tested as the shape's own outline, while rows fEdge1 and fEdge2
 * bound the band. Points are read from the shape at each call, so no copy can go stale, but the
 * row layout must match the list.
 */
#include "engine/shapes/BandRows.h"

#include "engine/actions/RedrawParams.h"
#include "engine/shapes/CQLPolygonShape.h"
#include "engine/shapes/ParallelGeometry.h"
#include "engine/shapes/ShapeHelpers.h"

#include <cmath>

// Rows lie one after another: with fN of 4, row 2 and point 1 give index 9. Neither argument is
// checked here.
CoordPoint BandRows::At(long row, long i) const
{
    return fShape->GetShapePoint(row * fN + i);
}

bool BandRows::Closed() const
{
    return fShape->IsClosed();
}

bool BandRows::HitTest(const CoordPoint& p, const ParallelAttr& attr) const
{
    const long n = fN;
    if (n <= 0 || fRows <= 0)
        return false;
    const bool closed = Closed();
    if (fShape->fFillModel.fFillType != 0 && n >= 3) {
        std::vector<CoordPoint> row(static_cast<size_t>(n));
        for (long i = 0; i < n; ++i)
            row[size_t(i)] = At(0, i);
        if (PointInOutline(p, row.data(), n))
            return true;
    }
    // An open outline has one segment fewer than points; a closed one also joins the last point to
    // the first, which the modulo below provides.
    const long segments = closed ? n : n - 1;
    if (attr.fFillModel.fFillType != 0 && BandQuadAt(p) >= 0)
        return true;
    const int16_t width = PenHitWidth();
    CSurfaceManager* surface = fShape->GetSurfaceManager();
    const auto near = [&](const CoordPoint& a, const CoordPoint& b) {
        return PointNearSegment(p, a, b, width, 2, surface);
    };
    for (long k = 0; k < segments; ++k) {
        const long k1 = (k + 1) % n;
        if (near(At(fEdge1, k), At(fEdge1, k1)) || near(At(fEdge2, k), At(fEdge2, k1)))
            return true;
        if (k == 0 && (attr.fEndCaps == 1 || attr.fEndCaps == 3)) {
            if (near(At(fEdge1, 0), At(fEdge2, 0)))
                return true;
        } else if (k == n - 2 && (attr.fEndCaps == 2 || attr.fEndCaps == 3)) {
            if (near(At(fEdge1, k1), At(fEdge2, k1)))
                return true;
        } else if (attr.fCorner == 1 && ((k == 0 && n >= 3) || (k > 0 && n >= 4))) {
            if (near(At(fEdge1, k1), At(fEdge2, k1)))
                return true;
        }
    }
    return false;
}

// Searches the whole first edge before the second, so the first wins where both are near. The
// outputs may be null and stay untouched on a miss; the indices count within the row, without
// telling which row matched.
bool BandRows::FindEdge(const CoordPoint& p, CoordPoint* a, CoordPoint* b, long* i1, long* i2) const
{
    const long n = fN;
    if (n < 2)
        return false;
    const int16_t width = BandPenWidth(fShape, fShape->fPenModel);
    const long segments = Closed() ? n : n - 1;
    for (long row : {fEdge1, fEdge2}) {
        for (long k = 0; k < segments; ++k) {
            const long k1 = (k + 1) % n;
            const CoordPoint from = At(row, k), to = At(row, k1);
            if (!PointNearSegment(p, from, to, width, 2, fShape->GetSurfaceManager()))
                continue;
            if (a)
                *a = from;
            if (b)
                *b = to;
            if (i1)
                *i1 = k;
            if (i2)
                *i2 = k1;
            return true;
        }
    }
    return false;
}

bool BandRows::EnumerateHandles(
    HandleCallback callback, void* context, EnumeratedHandle* out, long extra) const
{
    if (!callback)
        return false;
    const long n = fN;
    const bool closed = Closed();
    const auto stop = [out](long handle, bool vertex, const CoordPoint& p) {
        if (out) {
            out->fHandle = int16_t(handle);
            out->fIsVertex = vertex ? 1 : 0;
            out->fPoint = p;
        }
        return true;
    };
    // Vertices get odd handle numbers and midpoints even ones: point 1 is handle 3 and the
    // midpoint after it 4. Midpoints belong to row 0 alone, and the numbers repeat in the later
    // rows.
    for (long pass = 0; pass < 3 && pass < fRows; ++pass) {
        for (long i = 0; i < n; ++i) {
            const DBPoint* vertex = fShape->fPoints[size_t(pass * n + i)].get();
            int type = vertex->GetType();
            if (type == 16 && !fShape->GetOwner())
                type = 144;
            const CoordPoint p = vertex->GetCoordPoint();
            if (callback(p, type, context, extra))
                return stop(2 * i + 1, true, p);
            if (pass == 0 && (i + 1 < n || (closed && n > 1))) {
                const CoordPoint mid = MidPoint(p, At(0, (i + 1) % n));
                if (callback(mid, 0, context, extra))
                    return stop(2 * i + 2, false, mid);
            }
        }
    }
    return false;
}

// Sums the cross products of neighbouring points, joining the last to the first. A 10 by 10 square
// sums to 200 or -200 depending on its direction, and the absolute value makes both 100.
double BandRows::ShoelaceArea(long count) const
{
    if (count < 2)
        return 0;
    double sum = 0;
    for (long i = 0; i < count; ++i) {
        const CoordPoint a = fShape->GetShapePoint(i);
        const CoordPoint b = fShape->GetShapePoint((i + 1) % count);
        sum += double(a.h) * b.v - double(b.h) * a.v;
    }
    return std::fabs(sum) * 0.5;
}

CoordPoint BandRows::MeanPoint(long count) const
{
    if (count <= 0)
        return CoordPoint();
    // Sums in double, so long point lists lose less precision than in float.
    double v = 0, h = 0;
    for (long i = 0; i < count; ++i) {
        const CoordPoint p = fShape->GetShapePoint(i);
        v += p.v;
        h += p.h;
    }
    return CoordPoint(float(v / double(count)), float(h / double(count)));
}

long BandRows::FindBandSegment(const CoordPoint& p, const ParallelAttr& attr) const
{
    const long n = fN;
    const long segments = Closed() ? n : n - 1;
    // A filled band is judged by its quads alone; a point just outside them gives -1 even if it is
    // close to an edge.
    if (attr.fFillModel.fFillType != 0)
        return BandQuadAt(p);
    const int16_t width = PenHitWidth();
    for (long row : {fEdge1, fEdge2})
        for (long k = 0; k < segments; ++k)
            if (PointNearSegment(
                    p, At(row, k), At(row, (k + 1) % n), width, 2, fShape->GetSurfaceManager()))
                return k;
    return -1;
}

long BandRows::BandQuadAt(const CoordPoint& p) const
{
    const long n = fN;
    const long segments = Closed() ? n : n - 1;
    for (long k = 0; k < segments; ++k) {
        const long k1 = (k + 1) % n;
        // The second edge is taken backwards so that the outline runs around the quad instead of
        // crossing itself.
        const CoordPoint quad[4] = {At(fEdge1, k), At(fEdge1, k1), At(fEdge2, k1), At(fEdge2, k)};
        if (PointInOutline(p, quad, 4))
            return k;
    }
    return -1;
}

int16_t BandRows::PenHitWidth() const
{
    int16_t width = 1;
    fShape->fPenModel.GetEffectiveWidth(&width);
    // A pen thinner than 1 still gets a width of 1, so hairlines can be hit.
    if (width < 1)
        width = 1;
    return width;
}

bool PaintsFills(const RedrawParams* params)
{
    // Null parameters count as normal painting, with fills.
    return !(params && (params->fMode & RedrawParams::kOutlineMode));
}
