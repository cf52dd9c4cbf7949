/*
 * Keeps a curve in step with the control polygon that steers it. The point array holds the Bezier
 * chain first and the control vertices after it; dragging moves a vertex, and RecomputeCurve then
 * rebuilds the anchors, the handles between them and the extents. The layout arithmetic, the
 * legacy reader and the feedback drawing come from the base class, which is told that an open
 * curve has one extra vertex.
 */
#include "engine/shapes/CQLFreeSplineShape.h"

#include "engine/actions/ResizeAction.h"
#include "engine/geometry/PointArithmetic.h"
#include "engine/shapes/SketcherBlocks.h"
#include "engine/stream/LStream.h"

CQLFreeSplineShape::CQLFreeSplineShape(long segments, bool closed)
    : CQLGeneralBezierShape(kTypeId, 0, closed)
{
    // The base starts with no points because the count depends on this class's layout and on the
    // closed flag: 3 segments take 14 points when open and 13 when closed.
    SetPrincipalVertexCount(segments);
}

CQLFreeSplineShape::CQLFreeSplineShape(const CQLFreeSplineShape& other) = default;

CQLFreeSplineShape::CQLFreeSplineShape(LStream* stream, int type, int32_t version)
    : CQLGeneralBezierShape(stream, type)
{
    fShapeType = kTypeId;
    uint8_t closed = 0;
    int64_t n = 0;
    *stream >> closed >> n;
    // Has to be set before the points are sized, since SetPrincipalVertexCount looks at it.
    fClosed = closed;
    if (type == kOldTypeId && version < kPointCountVersion) {
        // An old-style segment count: 4N + 2 points, open or closed.
        CheckCurveRecords(stream, n, 4, 2, kVertexRecordSize);
        // The usual count for a closed curve would be 4n + 1, one point short of what these
        // records hold, so the size is set directly.
        if (closed)
            SetNumShapePoints(long(4 * n + 2));
        else
            SetPrincipalVertexCount(long(n));
    } else {
        CheckCurveRecords(stream, n, 1, 0, kVertexRecordSize);
        SetNumShapePoints(long(n));
    }
    ReadPointRecords(stream);
}

CQLFreeSplineShape::CQLFreeSplineShape(int type, LStream* stream, const void* colorTable,
    uint64_t colorCount, const DashStyle* dashTable, uint64_t dashCount)
    : CQLGeneralBezierShape(type, stream, colorTable, colorCount, dashTable, dashCount)
{
    fShapeType = kTypeId;
    // Called from this constructor and not from the base's, because it sizes the points through a
    // virtual call that must reach this class.
    ReadLegacySplineRecord(stream, 1);
}

CQLFreeSplineShape::~CQLFreeSplineShape() = default;

void CQLFreeSplineShape::WriteData(LStream* stream)
{
    WriteSplineRecord(stream, int64_t(fPoints.size()));
}

long CQLFreeSplineShape::GetPrincipalVertexCount()
{
    return SplinePrincipalCount(1);
}

void CQLFreeSplineShape::SetPrincipalVertexCount(long n)
{
    SetSplinePrincipalCount(n, 1);
}

long CQLFreeSplineShape::FirstVertexIndex()
{
    return SplineVertexStart();
}

long CQLFreeSplineShape::VertexCount()
{
    return SplineVertexCount();
}

void CQLFreeSplineShape::RecomputeCurve()
{
    const long n = SegmentCount();
    const long first = FirstVertexIndex();
    const long m = VertexCount();
    if (n <= 0 || m < 2) {
        RefreshDependents(true);
        return;
    }
    // Wraps the index in both directions: with 4 vertices, k = -1 gives vertex 3 and k = 4 gives
    // vertex 0.
    const auto v
        = [&](long k) -> const DBPoint& { return *fPoints[size_t(first + ((k % m) + m) % m)]; };
    const auto anchor = [&](long k) { return fPoints[size_t(3 * k)].get(); };
    for (long k = 1; k + 1 < m && k <= n; ++k)
        ComputeSplineControlPoint(anchor(k), v(k - 1), v(k), v(k + 1));
    if (IsClosed()) {
        // A closed curve takes the anchors next to the seam from vertices on both sides of it, and
        // the last anchor repeats the first so that the chain meets.
        if (m >= 2 && n >= 1) {
            ComputeSplineControlPoint(anchor(n - 1), v(n - 2), v(n - 1), v(0));
            ComputeSplineControlPoint(anchor(0), v(m - 1), v(0), v(1));
            anchor(n)->SetCoordPoint(anchor(0)->GetCoordPoint());
            anchor(n)->SetType(kComputedType);
        }
    } else {
        anchor(0)->SetCoordPoint(v(0).GetCoordPoint());
        anchor(0)->SetType(kComputedType);
        anchor(n)->SetCoordPoint(v(m - 1).GetCoordPoint());
        anchor(n)->SetType(kComputedType);
    }
    // Has to follow the anchors, as the handles are worked out from their new positions.
    SmoothControlPoints();
    RefreshDependents(true);
}

bool CQLFreeSplineShape::EnumerateHandles(
    HandleCallback callback, void* context, EnumeratedHandle* out, long extra)
{
    if (!callback)
        return false;
    return EnumerateSplineVertices(callback, context, out, extra, 1, 1);
}

bool CQLFreeSplineShape::Resize(ResizeAction* action)
{
    if (!action)
        return false;
    const CoordPoint d = DragOffset(action->fParams.fOffset, action->fParams.fConstrain);
    // Handles count from 1, as EnumerateHandles reports them; 0 and below are taken as the first
    // vertex.
    const long k = std::max<long>(action->fParams.fHandle, 1) - 1;
    if (k < VertexCount())
        fPoints[size_t(FirstVertexIndex() + k)]->Offset(d);
    RecomputeCurve();
    return true;
}

void CQLFreeSplineShape::DrawResizeFeedback(ResizeFeedbackParams* feedback)
{
    CoordPoint d;
    if (!SplineFeedbackOffset(feedback, &d))
        return;
    const long m = VertexCount();
    const long k = std::max<long>(feedback->fHandle, 1) - 1;
    if (d == CoordPoint(0, 0) || k >= m)
        return;
    const long first = FirstVertexIndex();
    const auto v = [&](long i) { return Pt(first + ((i % m) + m) % m); };
    std::vector<CoordPoint> line;
    // The preview runs from neighbour to dragged vertex to neighbour; at the end of an open curve
    // one neighbour is absent and a single line remains.
    if (IsClosed() || k > 0)
        line.push_back(v(k - 1));
    line.push_back(v(k) + d);
    if (IsClosed() || k < m - 1)
        line.push_back(v(k + 1));
    DrawSplineFeedback(feedback, line);
}

CQLShape* CQLFreeSplineShape::Clone(DuplicateAction* action)
{
    auto* copy = new CQLFreeSplineShape(*this);
    ClonePointsInto(copy, action);
    return copy;
}
