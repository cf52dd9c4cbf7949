#include "engine/shapes/CQLPolySplineShape.h"

#include "engine/actions/ResizeAction.h"
#include "engine/geometry/PointArithmetic.h"
#include "engine/imaging/CGenericPattern.h"
#include "engine/imaging/IS.h"
#include "engine/shapes/CQLSpecificBezierShape.h"
#include "engine/stream/LStream.h"

namespace {
CGenericPattern* gControlPolygonPattern = nullptr;
constexpr int kExclusionBlend = 11;
} // namespace

void CQLPolySplineShape::SetControlPolygonPattern(CGenericPattern* pattern)
{
    gControlPolygonPattern = pattern;
}

CQLPolySplineShape::CQLPolySplineShape(long segments, bool closed)
    : CQLGeneralBezierShape(kTypeId, 0, closed)
{
    SetPrincipalVertexCount(segments);
}

CQLPolySplineShape::CQLPolySplineShape(const CQLPolySplineShape& other) = default;

CQLPolySplineShape::CQLPolySplineShape(LStream* stream, int type)
    : CQLGeneralBezierShape(stream, type)
{
    uint8_t closed = 0;
    int64_t n = 0;
    *stream >> closed >> n;
    fClosed = closed;
    CheckCurveRecords(stream, n, 4, closed ? 1 : 3, kVertexRecordSize);
    SetPrincipalVertexCount(long(n));
    ReadPointRecords(stream);
}

CQLPolySplineShape::CQLPolySplineShape(int type, LStream* stream, const void* colorTable,
    uint64_t colorCount, const DashStyle* dashTable, uint64_t dashCount)
    : CQLGeneralBezierShape(type, stream, colorTable, colorCount, dashTable, dashCount)
{
    ReadLegacySplineRecord(stream, 2);
}

CQLPolySplineShape::~CQLPolySplineShape() = default;

void CQLPolySplineShape::WriteData(LStream* stream)
{
    WriteSplineRecord(stream, int64_t(GetPrincipalVertexCount()));
}

long CQLPolySplineShape::GetPrincipalVertexCount()
{
    return SplinePrincipalCount(2);
}

void CQLPolySplineShape::SetPrincipalVertexCount(long n)
{
    SetSplinePrincipalCount(n, 2);
}

long CQLPolySplineShape::FirstVertexIndex()
{
    return SplineVertexStart();
}

long CQLPolySplineShape::VertexCount()
{
    return SplineVertexCount();
}

void CQLPolySplineShape::RecomputeCurve()
{
    const long n = SegmentCount();
    const long first = FirstVertexIndex();
    const long m = VertexCount();
    const bool closed = IsClosed();
    if (n <= 0 || m < (closed ? 1 : n + 2)) {
        RefreshDependents(true);
        return;
    }
    const auto v
        = [&](long k) -> const DBPoint& { return *fPoints[size_t(first + ((k % m) + m) % m)]; };
    const auto p = [&](long i) { return fPoints[size_t(i)].get(); };
    if (closed) {
        for (long k = 0; k < n; ++k) {
            SetDBPointToMidpoint(p(3 * k), v(k), v(k + 1));
            SetDBPointToWeightedPoint(p(3 * k + 1), v(k + 1), v(k));
            SetDBPointToWeightedPoint(p(3 * k + 2), v(k + 1), v(k + 2));
        }
        p(3 * n)->SetCoordPoint(p(0)->GetCoordPoint());
        p(3 * n)->SetType(kComputedType);
    } else {
        p(0)->SetCoordPoint(v(0).GetCoordPoint());
        p(3 * n)->SetCoordPoint(v(n + 1).GetCoordPoint());
        SetDBPointToWeightedPoint(p(1), v(0), v(1));
        SetDBPointToWeightedPoint(p(3 * n - 1), v(n + 1), v(n));
        for (long k = 1; k < n; ++k) {
            SetDBPointToMidpoint(p(3 * k), v(k), v(k + 1));
            SetDBPointToWeightedPoint(p(3 * k - 1), v(k), v(k + 1));
            SetDBPointToWeightedPoint(p(3 * k + 1), v(k + 1), v(k));
        }
    }
    RefreshDependents(true);
}

bool CQLPolySplineShape::Resize(ResizeAction* action)
{
    if (!action)
        return false;
    const CoordPoint d = DragOffset(action->fParams.fOffset, action->fParams.fConstrain);
    const long m = VertexCount();
    const long first = FirstVertexIndex();
    const long h = action->fParams.fHandle;
    const auto move = [&](long k) {
        if (m > 0 && k >= 0)
            fPoints[size_t(first + (IsClosed() ? k % m : std::min(k, m - 1)))]->Offset(d);
    };
    if (h >= 0 && h % 3 == 0) {
        if (h / 3 < m)
            move(h / 3);
    } else if (h > 0) {
        const long k = (h - 1) / 3;
        if (k < m && (IsClosed() || k + 1 < m)) {
            move(k);
            move(k + 1);
        }
    }
    RecomputeCurve();
    return true;
}

bool CQLPolySplineShape::EnumerateHandles(
    HandleCallback callback, void* context, EnumeratedHandle* out, long extra)
{
    if (!callback)
        return false;
    if (EnumerateSplineVertices(callback, context, out, extra, 0, 3))
        return true;
    const long first = FirstVertexIndex();
    const long m = VertexCount();
    if (callback != DrawHandleMarker || m == 0)
        return false;
    // The control polygon and the curve's anchors, while selected.
    IS* is = static_cast<IS*>(context);
    if (is) {
        is->BeginDrawing();
        if (!is->IsPrintOutput())
            is->SetBlendMode(kExclusionBlend);
        is->SetShouldAntialias(false);
        is->SetAlpha(1);
        is->SetLineWidth(1);
        is->BeginPath();
        for (long k = 0; k < m; ++k) {
            const CoordPoint q = is->ScalePointForOutput(Pt(first + k));
            if (k == 0)
                is->MoveTo(q.h, q.v);
            else
                is->LineTo(q.h, q.v);
        }
        if (IsClosed()) {
            const CoordPoint q = is->ScalePointForOutput(Pt(first));
            is->LineTo(q.h, q.v);
        }
        if (gControlPolygonPattern)
            gControlPolygonPattern->DrawFillPattern(is, CQVector(), true, false, this, nullptr);
        else
            is->SetStrokeColor(0.5f, 0.5f, 0.5f, 1);
        is->StrokePath();
        is->EndDrawing();
        is->SetShouldAntialias(true);
    }
    const long n = SegmentCount();
    for (long k = IsClosed() ? 0 : 1; k < n; ++k)
        DrawHandleMarker(Pt(3 * k), fPoints[size_t(3 * k)]->GetType(), context, extra);
    return false;
}

void CQLPolySplineShape::DrawResizeFeedback(ResizeFeedbackParams* feedback)
{
    CoordPoint d;
    if (!SplineFeedbackOffset(feedback, &d))
        return;
    const long m = VertexCount();
    if (d == CoordPoint(0, 0) || m == 0)
        return;
    const bool closed = IsClosed();
    const long first = FirstVertexIndex();
    const auto v = [&](long i) { return Pt(first + ((i % m) + m) % m); };
    const long h = feedback->fHandle;
    std::vector<CoordPoint> line;
    if (h >= 0 && h % 3 == 0) {
        const long k = h / 3;
        if (k >= m)
            return;
        const CoordPoint moved = v(k) + d;
        line.push_back(closed || k > 0 ? v(k - 1) : moved);
        line.push_back(moved);
        line.push_back(closed || k < m - 1 ? v(k + 1) : moved);
    } else if (h > 0) {
        const long k = (h - 1) / 3;
        if (k >= m || (!closed && k + 1 >= m))
            return;
        if (closed || k > 0)
            line.push_back(v(k - 1));
        line.push_back(v(k) + d);
        line.push_back(v(k + 1) + d);
        if (closed || k + 2 < m)
            line.push_back(v(k + 2));
    } else {
        return;
    }
    DrawSplineFeedback(feedback, line);
}

CQLShape* CQLPolySplineShape::Clone(DuplicateAction* action)
{
    auto* copy = new CQLPolySplineShape(*this);
    ClonePointsInto(copy, action);
    return copy;
}
