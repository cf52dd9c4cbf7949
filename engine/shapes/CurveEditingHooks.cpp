/*
 * Builds spline shapes from point lists and reads such lists back from them. All three functions
 * rely on one layout: n segments take 3n + 1 curve points, with an on-curve point at every third
 * index, and the kept vertices follow from index 3n + 1.
 */
#include "engine/shapes/CurveEditingHooks.h"

#include "engine/shapes/CQLFreeSplineShape.h"
#include "engine/shapes/CQLPolySplineShape.h"
#include "engine/shapes/ShapeHelpers.h"

namespace {
// The curve shape of a spline type, or null.
CQLGeneralBezierShape* SplineOf(CQLShape* shape)
{
    // The type is tested as well as the class, so other shapes derived from the Bezier class are
    // refused.
    if (!shape
        || (shape->fShapeType != CQLFreeSplineShape::kTypeId
            && shape->fShapeType != CQLPolySplineShape::kTypeId))
        return nullptr;
    return dynamic_cast<CQLGeneralBezierShape*>(shape);
}
} // namespace

CQLShape* MakeSplineShape(CQLShape* source, int32_t type, bool closed,
    const std::vector<CoordPoint>& points, const std::vector<CoordPoint>& vertices)
{
    if ((type != CQLFreeSplineShape::kTypeId && type != CQLPolySplineShape::kTypeId)
        || points.size() < 4)
        return nullptr;
    // Seven points give two segments; eight or nine also give two, and the surplus points are not
    // used.
    const long n = long(points.size() - 1) / 3;
    CQLGeneralBezierShape* made;
    if (type == CQLFreeSplineShape::kTypeId)
        made = new CQLFreeSplineShape(n, closed);
    else
        made = new CQLPolySplineShape(n, closed);
    if (source) {
        {
            KeepObjectInfo keep(source);
            made->CQLFillShape::CopyFrom(source);
        }
        // List links, type and link table are reset after the copy, so none of the source's can
        // remain in the new shape.
        made->fNext = made->fPrev = nullptr;
        made->fShapeType = type;
        made->ClearLinkTable();
    }
    made->SetClosed(closed);
    const long first = 3 * n + 1;
    // Both loops stop at this count, so vertices beyond the shape's slots are dropped.
    const long count = made->GetNumShapePoints();
    for (long i = 0; i < first && i < count; ++i) {
        const bool anchor = i % 3 == 0;
        if (type == CQLFreeSplineShape::kTypeId && !anchor)
            continue; // placed by the smoothing below
        made->SetShapeDBPoint(
            i, DBPoint(points[size_t(i)], CQLGeneralBezierShape::kComputedType, 0));
    }
    for (size_t k = 0; k < vertices.size() && first + long(k) < count; ++k)
        made->SetShapeDBPoint(
            first + long(k), DBPoint(vertices[k], CQLGeneralBezierShape::kAnchorType, 0));
    // Smoothing needs the on-curve points and vertices in place, so it comes last.
    if (type == CQLFreeSplineShape::kTypeId)
        made->SmoothControlPoints();
    else
        made->RecalcExtents();
    return made;
}

bool FreeSplineOnCurveVertices(CQLShape* shape, std::vector<CoordPoint>* vertices, bool* closed)
{
    auto* spline = SplineOf(shape);
    if (!spline || shape->fShapeType != CQLFreeSplineShape::kTypeId)
        return false;
    const long n = spline->GetPrincipalVertexCount();
    // A closed curve ends where it starts, so its last point is left out: with n = 4, indices 0,
    // 3, 6 and 9 are read, and an open curve adds 12.
    const long m = spline->IsClosed() ? n : n + 1;
    if (vertices) {
        vertices->clear();
        for (long k = 0; k < m; ++k)
            vertices->push_back(spline->GetShapePoint(3 * k));
    }
    if (closed)
        *closed = spline->IsClosed();
    return true;
}

bool SplineStoredVertices(
    CQLShape* shape, std::vector<CoordPoint>* vertices, long* segments, bool* closed)
{
    auto* spline = SplineOf(shape);
    if (!spline)
        return false;
    const long n = spline->GetPrincipalVertexCount();
    // Each output may be null, and on a false return none is touched.
    if (vertices) {
        vertices->clear();
        for (long i = 3 * n + 1; i < spline->GetNumShapePoints(); ++i)
            vertices->push_back(spline->GetShapePoint(i));
    }
    if (segments)
        *segments = n;
    if (closed)
        *closed = spline->IsClosed();
    return true;
}
