/*
 * Keeps a smooth curve as a run of cubic segments in fPoints, where n segments take 3n + 1 points:
 * anchors at multiples of 3 with two control points between neighbours. A closed curve repeats its
 * first anchor as its last, and code that moves or removes one must bring the other along. Users
 * handle anchors only; after an anchor changes, SmoothControlPoints has to run to fit the control
 * points again. Resize changes the shape in place, whereas InsertVertex and DeleteVertex leave it
 * alone and append an altered copy to the result.
 */
#include "engine/shapes/CQLCubicShape.h"

#include "engine/actions/ResizeAction.h"
#include "engine/geometry/CirclesFromPoints.h"
#include "engine/geometry/CurveIntersections.h"
#include "engine/imaging/IS.h"
#include "engine/imaging/PenSetup.h"
#include "engine/shapes/ShapeHelpers.h"
#include "engine/shapes/SketcherBlocks.h"
#include "engine/stream/LStream.h"

#include <algorithm>

namespace {
constexpr float kFeedbackOpacity = 0.375f;
} // namespace

CQLCubicShape::CQLCubicShape(long segments, bool closed)
    : CQLGeneralBezierShape(kTypeId, 0, closed)
{
    // Two segments give 7 points with anchors at 0, 3 and 6. Zero segments still give one point,
    // an anchor.
    SetPrincipalVertexCount(segments);
    for (size_t i = 0; i < fPoints.size(); ++i)
        fPoints[i]->SetType(i % 3 == 0 ? kAnchorType : kControlType);
}

CQLCubicShape::CQLCubicShape(const CQLCubicShape& other) = default;

CQLCubicShape::CQLCubicShape(const LongBezSketchParamBlock& block)
    : CQLGeneralBezierShape(block.fID, 0, block.fClosed != 0)
{
    fPenModel = block.fPenModel;
    fFillModel = block.fFillModel;
    SetPenStyle(block.fPenShape);
    const uint64_t count = block.fPoints.GetCount();
    if (count == 0)
        return;
    // The block may leave out the closing anchor. Six points make two segments, which need seven,
    // so index 6 falls back to the first point; an eighth point would be ignored.
    const long s = long(count / 3);
    SetPrincipalVertexCount(s);
    for (size_t i = 0; i < fPoints.size(); ++i) {
        const CoordPoint p = i < count ? block.fPoints[i] : block.fPoints[0];
        *fPoints[i] = DBPoint(p, i % 3 == 0 ? kAnchorType : kControlType, 0);
    }
    // Makes the ends meet even if the block brought a last anchor of its own. Smoothing follows
    // because it depends on the final anchors.
    if (IsClosed() && s > 0)
        fPoints[size_t(3 * s)]->SetCoordPoint(block.fPoints[0]);
    SmoothControlPoints();
}

CQLCubicShape::CQLCubicShape(LStream* stream, int type)
    : CQLGeneralBezierShape(stream, type)
{
    uint8_t closed = 0;
    int64_t n = 0;
    *stream >> closed >> n;
    // The count comes from the stream, so it is checked before it sizes the point list. The 3 and
    // 1 passed here are the 3n + 1 rule.
    CheckCurveRecords(stream, n, 3, 1, kVertexRecordSize);
    fClosed = closed;
    SetPrincipalVertexCount(long(n));
    ReadPointRecords(stream);
}

CQLCubicShape::CQLCubicShape(int type, LStream* stream, const void* colorTable, uint64_t colorCount,
    const DashStyle* dashTable, uint64_t dashCount)
    : CQLGeneralBezierShape(type, stream, colorTable, colorCount, dashTable, dashCount)
{
    uint8_t closed = 0, skipped = 0;
    int16_t n = 0;
    *stream >> closed >> skipped >> n;
    CheckCurveRecords(stream, n, 3, 1, kLegacyCurvePointBytes);
    // Any nonzero byte counts as closed and is stored as 1.
    fClosed = closed ? 1 : 0;
    SetPrincipalVertexCount(n);
    ReadLegacyPoints(stream);
}

CQLCubicShape::~CQLCubicShape() = default;

void CQLCubicShape::WriteData(LStream* stream)
{
    if (!stream)
        return;
    WriteHeader(stream);
    *stream << fClosed << int64_t(GetPrincipalVertexCount());
    WritePointRecords(stream);
}

long CQLCubicShape::GetPrincipalVertexCount()
{
    // The size is unsigned, so subtracting 1 from an empty list would wrap round to a huge number;
    // hence the separate answer of 0. Seven points give 2.
    return fPoints.empty() ? 0 : long(fPoints.size() - 1) / 3;
}

void CQLCubicShape::SetPrincipalVertexCount(long n)
{
    SetNumShapePoints(n < 0 ? 0 : 3 * n + 1);
}

CQLShape* CQLCubicShape::Clone(DuplicateAction* action)
{
    auto* copy = new CQLCubicShape(*this);
    ClonePointsInto(copy, action);
    return copy;
}

bool CQLCubicShape::Resize(ResizeAction* action)
{
    if (!action)
        return false;
    const long n = SegmentCount();
    const long h = action->fParams.fHandle;
    const CoordPoint d = action->fParams.fOffset;
    // Handles count anchors from 1, so handle 3 is point 6. A handle out of range moves nothing,
    // but smoothing and refreshing still run and the answer is true.
    const long k = 3 * (h - 1);
    if (h >= 1 && k <= 3 * n && k < long(fPoints.size())) {
        fPoints[size_t(k)]->Offset(d);
        if (IsClosed() && h == 1 && n > 0)
            fPoints[size_t(3 * n)]->Offset(d);
    }
    SmoothControlPoints();
    RefreshDependents(true);
    return true;
}

void CQLCubicShape::DrawResizeFeedback(ResizeFeedbackParams* feedback)
{
    if (!feedback)
        return;
    const long n = SegmentCount();
    const long a = long(feedback->fHandle) - 1;
    if (n <= 0 || a < 0 || a > n)
        return;
    const bool closed = IsClosed();
    // The closing anchor repeats the first, so a closed curve has n distinct anchors and an open
    // one n + 1.
    const long anchors = closed ? n : n + 1;
    // Up to two anchors either side of the dragged one, across the seam when closed.
    std::vector<CoordPoint> window;
    // On a closed curve the window must not meet the same anchor twice. With n = 4 there are 2
    // before and, as only one is left, 1 after, which makes all four anchors appear once.
    long before = std::min(2L, closed ? n - 1 : a);
    long after = std::min(2L, closed ? n - 1 - before : n - a);
    if (before + after >= anchors)
        after = std::max(0L, anchors - 1 - before);
    const auto anchorAt = [&](long k) {
        // The remainder of a negative number is negative in C++, so the count is added and the
        // remainder taken again: with 4 anchors, -1 becomes 3.
        k = ((k % anchors) + anchors) % anchors;
        return Pt(3 * (closed ? k : std::min(k, n)));
    };
    // The comparison uses k before wrapping, so the offset reaches exactly one entry of the
    // window.
    for (long k = a - before; k <= a + after; ++k)
        window.push_back(k == a ? anchorAt(k) + feedback->fOffset : anchorAt(k));
    if (feedback->ReportsThroughCallback()) {
        feedback->ReportPoints(fShapeType, window.data(), uint32_t(window.size()));
        return;
    }
    IS* is = feedback->fImagingSystem;
    if (!is || feedback->fOffset == CoordPoint(0, 0) || window.size() < 2)
        return;
    // Handles of the interior anchors from their neighbours; the ends keep the handle on the chord.
    const size_t m = window.size();
    std::vector<CoordPoint> in(m), out(m);
    for (size_t i = 0; i < m; ++i) {
        in[i] = out[i] = window[i];
        if (i > 0 && i + 1 < m)
            ComputeSmoothHandles(window[i - 1], window[i], window[i + 1], in[i], out[i]);
    }
    const auto build = [&]() {
        is->BeginPath();
        const CoordPoint first = is->ScalePointForOutput(window[0]);
        is->MoveTo(first.h, first.v);
        for (size_t i = 0; i + 1 < m; ++i) {
            const CoordPoint c1 = is->ScalePointForOutput(out[i]);
            const CoordPoint c2 = is->ScalePointForOutput(in[i + 1]);
            const CoordPoint e = is->ScalePointForOutput(window[i + 1]);
            is->CurveTo(c1.h, c1.v, c2.h, c2.v, e.h, e.v);
        }
    };
    CGlobalsManager* layer = GlobalsOf(GetSurfaceManager());
    // Pen and fill are faded on copies, which leaves the shape's own models as they were. The path
    // is built anew for each, so the pen does not depend on what filling does to the path.
    FillModel fill = fFillModel;
    fill.fOpacity *= kFeedbackOpacity;
    PenModel pen = fPenModel;
    pen.fOpacity *= kFeedbackOpacity;
    is->BeginDrawing();
    build();
    ApplyFillModel(is, &fill, this, layer, nullptr, false);
    build();
    ApplyPenModel(is, &pen, GetPenStyle(), layer, false, false);
    is->EndDrawing();
    feedback->fDrawn = 1;
}

void CQLCubicShape::InsertVertex(
    std::vector<CQLShape*>& result, const CoordPoint& p, bool atMidpoint)
{
    const long n = SegmentCount();
    const int16_t width = DevicePenWidth();
    long hit = -1;
    CoordPoint seg[4];
    // The first segment near the point wins. If none is near, the result list stays as it was.
    for (long k = 0; k < n && hit < 0; ++k) {
        GetSegment(k, seg);
        if (SegmentNear(p, seg, width))
            hit = k;
    }
    if (hit < 0)
        return;
    GetSegment(hit, seg);
    auto* made = new CQLCubicShape(0, IsClosed());
    {
        KeepObjectInfo keep(this);
        made->CopyFrom(this);
    }
    made->fNext = made->fPrev = nullptr;
    const long at = 3 * hit;
    // All three go in right after the hit segment's start anchor. For segment 1 they become points
    // 4 to 6, the old controls move to 7 and 8, and point 6 turns into the new anchor, so anchors
    // stay at multiples of 3.
    for (int k = 0; k < 3; ++k)
        made->fPoints.insert(made->fPoints.begin() + at + 1,
            std::make_unique<DBPoint>(CoordPoint(), kControlType, 0));
    CoordPoint anchor = p;
    if (atMidpoint) {
        CoordPoint first[4], second[4];
        // Only the point shared by both halves is used, the curve's own midpoint. Its control
        // points come from the smoothing below.
        SplitBezierAtMidpoint(seg, first, second);
        anchor = first[3];
    }
    *made->fPoints[size_t(at + 3)] = DBPoint(anchor, kAnchorType, 0);
    CopyObjectInfoTo(made);
    made->SmoothControlPoints();
    made->UpdateDatum();
    result.push_back(made);
}

void CQLCubicShape::DeleteVertex(std::vector<CQLShape*>& result, const CoordPoint& p)
{
    const long count = long(fPoints.size());
    // Ten points, or three segments, are the least that may lose an anchor, so at least two
    // segments remain.
    if (count < 8)
        return;
    long a = -1;
    for (long i = 0; i < count && a < 0; i += 3)
        if (ProbeHitsVertexHandle(this, p, *fPoints[size_t(i)]))
            a = i;
    if (a < 0)
        return;
    auto made = std::make_unique<CQLCubicShape>(0, IsClosed());
    {
        KeepObjectInfo keep(this);
        made->CopyFrom(this);
    }
    made->fNext = made->fPrev = nullptr;
    // An inner anchor goes with the control on either side of it: for anchor 3, points 2 to 4. The
    // first anchor goes with the two controls after it, and the last needs only the shortening
    // below.
    if (a != count - 1)
        made->RemovePoints(a == 0 ? 0 : a - 1, 3);
    made->SetNumShapePoints(count - 3);
    // If the first anchor was removed, the closing point still lies at its old place and has to
    // move to the new first one.
    if (IsClosed())
        made->fPoints.back()->SetCoordPoint(made->Pt(0));
    made->SmoothControlPoints();
    CopyObjectInfoTo(made.get());
    made->UpdateDatum();
    // From here the caller owns the new shape through the result list.
    result.push_back(made.release());
}
