/*
 * Stores and edits a path of cubic Bezier segments: points lie flat in fPoints, while fKinds holds
 * one entry per move-to (one point) or curve-to (two controls and an anchor). KindAnchors turns
 * those entries into point indices, and drawing, measuring, hit testing, handle enumeration and
 * splitting walk the path through it, so both arrays must change together. A closed shape repeats
 * its first point as its last, and the editing code keeps that seam joined. Inserting, deleting
 * and splitting append new shapes to a result list, while Resize moves points in place. A drag
 * goes from ApplyResizeParams, which records offset and neighbourhood, to Resize;
 * DrawResizeFeedback previews it on a copy.
 */
#include "engine/shapes/CQLSpecificBezierShape.h"

#include "engine/actions/DuplicateAction.h"
#include "engine/actions/ResizeAction.h"
#include "engine/geometry/CirclesFromPoints.h"
#include "engine/geometry/CurveIntersections.h"
#include "engine/geometry/HitTests.h"
#include "engine/geometry/LException.h"
#include "engine/geometry/PointArithmetic.h"
#include "engine/imaging/IS.h"
#include "engine/imaging/PenSetup.h"
#include "engine/imaging/ScaledQuartzIS.h"
#include "engine/shapes/ResizeFeedbackRecords.h"
#include "engine/shapes/ResizeHelpers.h"
#include "engine/shapes/ShapeHelpers.h"
#include "engine/shapes/SketcherBlocks.h"
#include "engine/shapes/StoredDBPoint.h"
#include "engine/stream/LStream.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {
constexpr float kFeedbackOpacity = 0.375f;
constexpr int kExclusionBlend = 11;
constexpr int kNormalBlend = 0;
// A stored point of the other platform: flags, type and two 16.16 values.
constexpr int64_t kLegacyPointBytes = 10;

int64_t Remaining(LStream* stream)
{
    return int64_t(stream->GetLength()) - int64_t(stream->GetMarker());
}

// Throws -19 unless 3n + 1 records of the size fit in what the stream has left.
void CheckSegmentRecords(LStream* stream, int64_t n, int64_t bytes)
{
    // Dividing what is left, instead of multiplying n, cannot overflow on a huge count read from
    // the stream. With 100 bytes left and 10-byte records fit is 10, so n may be at most 3, which
    // needs exactly 10 records.
    const int64_t fit = Remaining(stream) / bytes;
    if (n < 0 || fit < 1 || n > (fit - 1) / 3)
        LException::Throw(kErrReadError);
}

// True when the upper 32 bits are all ones, which holds for -1 and down to -4294967296. Zero and
// positive values are not highlighted.
bool Highlighted(long data)
{
    return (uint64_t(data) >> 32) == 0xFFFFFFFFu;
}

// Draws one marker in device space; circles for control handles.
bool DrawMarker(const CoordPoint& point, int flags, void* context, long data, bool circle)
{
    auto* is = dynamic_cast<ScaledQuartzIS*>(static_cast<IS*>(context));
    if (!is || (flags & 0x10))
        return false;
    const float scale = is->GetQuartzScale();
    // With the scale at 1 the marker keeps its pixel size at every zoom; the point is scaled by
    // hand below instead. The old scale has to be put back before returning, or later drawing
    // would lose the zoom.
    is->SetQuartzScale(1);
    const float v = std::floor(scale * point.v + 0.5f);
    const float h = std::floor(scale * point.h + 0.5f);
    const bool large = !circle && (flags & 2);
    // The width is high - low - 1, so a small marker is 6 units wide (from -3) and a large one 9
    // (from -5). The rounded centre keeps its edges on whole pixels.
    const float low = large ? -5 : -3;
    const float high = large ? 5 : 4;
    const GRect r {h + low, v + low, high - low - 1, high - low - 1};
    const bool highlighted = Highlighted(data);
    is->BeginDrawing();
    // The two colour sets are complements: exclusion over white turns cyan (0, 1, 1) into the red
    // (1, 0, 0) of the plain branch. Over other backgrounds exclusion keeps the marker distinct
    // from what lies below.
    if (flags & 0x20) {
        is->SetBlendMode(kNormalBlend);
        if (highlighted)
            is->SetFillColor(1, 0, 0, 1);
        else if (circle)
            is->SetFillColor(0, 0.7f, 1, 1);
        else
            is->SetFillColor(0, 0, 0, 1);
    } else {
        if (!is->IsPrintOutput())
            is->SetBlendMode(kExclusionBlend);
        if (highlighted)
            is->SetFillColor(0, 1, 1, 1);
        else if (circle)
            is->SetFillColor(1, 0.3f, 0, 1);
        else
            is->SetFillColor(1, 1, 1, 1);
    }
    is->SetShouldAntialias(circle);
    is->BeginPath();
    if (circle)
        is->AddEllipseInRect(r);
    else
        is->AddRect(r);
    is->ClosePath();
    is->EOFillPath();
    is->EndDrawing();
    is->SetShouldAntialias(true);
    is->SetQuartzScale(scale);
    // False is the answer on every path, so an enumeration that stops at true carries on through
    // all handles.
    return false;
}

// The orange line from an anchor to one of its handles.
void DrawHandleLine(IS* is, const CoordPoint& a, const CoordPoint& b)
{
    // The cast result serves only as a test of the kind of imaging system; the drawing itself goes
    // through the IS interface.
    auto* scaled = dynamic_cast<ScaledQuartzIS*>(is);
    if (!scaled)
        return;
    const CoordPoint pa = is->ScalePointForOutput(a), pb = is->ScalePointForOutput(b);
    is->BeginDrawing();
    is->BeginPath();
    is->MoveTo(pa.h, pa.v);
    is->LineTo(pb.h, pb.v);
    if (!is->IsPrintOutput())
        is->SetBlendMode(kExclusionBlend);
    is->SetShouldAntialias(false);
    is->SetAlpha(1);
    is->SetStrokeColor(1, 0.3f, 0, 1);
    is->SetLineWidth(1);
    is->StrokePath();
    is->EndDrawing();
    is->SetShouldAntialias(true);
}

bool IsAnchorType(const DBPoint& p)
{
    return p.GetType() == CQLGeneralBezierShape::kAnchorType;
}
} // namespace

// EnumerateHandles compares its callback with the address of this function to switch to drawing. A
// wrapper around it would take the query path instead and lose the handle lines.
bool DrawHandleMarker(const CoordPoint& point, int flags, void* is, long data)
{
    return DrawMarker(point, flags, is, data, false);
}

bool DrawControlHandle(const CoordPoint& point, int flags, void* is, long data)
{
    return DrawMarker(point, flags, is, data, true);
}

// --- Construction

CQLSpecificBezierShape::CQLSpecificBezierShape(long pointCount, bool closed)
    : CQLGeneralBezierShape(kTypeId, pointCount, closed)
{
}

CQLSpecificBezierShape::CQLSpecificBezierShape(const CQLSpecificBezierShape& other) = default;

CQLSpecificBezierShape::CQLSpecificBezierShape(const LongBezSketchParamBlock& block)
    : CQLGeneralBezierShape(block.fID, 0, block.fClosed != 0)
{
    fPenModel = block.fPenModel;
    fFillModel = block.fFillModel;
    SetPenStyle(block.fPenShape);
    const uint64_t count = block.fPoints.GetCount();
    // The block carries one extra point at each end of the path. With 9 points m is 2, and the 7
    // path points are taken from indices 1 to 7; the bounds below run over the same range.
    const long m = count >= 3 ? long((count - 3) / 3) : 0;
    if (count < 2)
        return;
    // Even m = 0 creates one point, so fPoints[0] exists for the assignment that follows. Only
    // points are made here; the kinds have to be appended separately.
    SetPrincipalVertexCount(m);
    *fPoints[0] = DBPoint(block.fPoints[1], kAnchorType, 0);
    fKinds.Append(kMoveTo);
    CoordRect bounds = kEmptyBounds;
    for (uint64_t i = 1; i + 1 < count; ++i)
        bounds.Union(block.fPoints[i]);
    for (long j = 0; j < m; ++j) {
        for (long k = 1; k <= 3; ++k)
            *fPoints[size_t(3 * j + k)]
                = DBPoint(block.fPoints[uint64_t(3 * j + k + 1)], k == 3 ? kAnchorType : 0, 0);
        fKinds.Append(kCurveTo);
    }
    fExtent = bounds;
}

CQLSpecificBezierShape::CQLSpecificBezierShape(LStream* stream, int type)
    : CQLGeneralBezierShape(stream, type)
{
    // Whichever layout was read, the object carries the current type from here on.
    fShapeType = kTypeId;
    uint8_t closed = 0;
    int64_t n = 0;
    *stream >> closed >> n;
    fClosed = closed;
    // In the old layout n counts segments of a single subpath, so the kinds are simply one move-to
    // and n curve-tos. The check has to precede the resizing, since n comes straight from the
    // stream.
    if (type == kOldTypeId) {
        CheckSegmentRecords(stream, n, kVertexRecordSize);
        SetPrincipalVertexCount(long(n));
        ReadPointRecords(stream);
        fKinds.Append(kMoveTo);
        for (int64_t i = 0; i < n; ++i)
            fKinds.Append(kCurveTo);
        return;
    }
    // Here n counts points, not segments, and the path may have several subpaths. The kinds are
    // not in the stream and are worked out from the point types once all records are read.
    CheckPointCount(stream, n, 0);
    SetNumShapePoints(long(n));
    for (auto& vertex : fPoints) {
        DDBPoint record;
        *stream >> record;
        *vertex = FromVertexRecord(record);
    }
    DeriveKindsFromTypes();
}

CQLSpecificBezierShape::CQLSpecificBezierShape(int type, LStream* stream, const void* colorTable,
    uint64_t colorCount, const DashStyle* dashTable, uint64_t dashCount)
    : CQLGeneralBezierShape(type, stream, colorTable, colorCount, dashTable, dashCount)
{
    fShapeType = kTypeId;
    uint8_t closed = 0, skipped = 0;
    int16_t n = 0;
    *stream >> closed >> skipped >> n;
    // A negative 16-bit count is refused here too, before it can reach SetPrincipalVertexCount.
    CheckSegmentRecords(stream, n, kLegacyPointBytes);
    fClosed = closed ? 1 : 0;
    SetPrincipalVertexCount(n);
    // Types come from the position alone: indices 0, 3, 6 and so on are anchors. Whatever type and
    // flags the record held are dropped.
    for (size_t i = 0; i < fPoints.size(); ++i) {
        DBPoint read;
        *stream >> read;
        *fPoints[i] = DBPoint(read.GetStoredPoint(), i % 3 == 0 ? kAnchorType : 0, 0);
        fPoints[i]->SetFlags(0);
    }
    fKinds.Append(kMoveTo);
    for (int16_t i = 0; i < n; ++i)
        fKinds.Append(kCurveTo);
}

CQLSpecificBezierShape::~CQLSpecificBezierShape() = default;

// Rebuilds fKinds from the point types: an anchor directly after another anchor opens a subpath,
// and an anchor after controls ends a segment. The types anchor, control, control, anchor, anchor,
// control, control, anchor give move, curve, move, curve.
void CQLSpecificBezierShape::DeriveKindsFromTypes()
{
    fKinds.SetCount(0);
    bool lastWasAnchor = true; // none before the first point
    for (const auto& vertex : fPoints) {
        const uint8_t type = vertex->GetType();
        if (type == kAnchorType) {
            fKinds.Append(lastWasAnchor ? kMoveTo : kCurveTo);
            lastWasAnchor = true;
        } else if (type == kControlType) {
            lastWasAnchor = false;
        }
    }
}

// The kinds are not written; only the point types carry the subpath structure to the reader. Code
// that changes fKinds must therefore set matching anchor and control types, or the path comes back
// with other segments.
void CQLSpecificBezierShape::WriteData(LStream* stream)
{
    if (!stream)
        return;
    WriteHeader(stream);
    *stream << fClosed << int64_t(fPoints.size());
    for (const auto& vertex : fPoints)
        *stream << ToVertexRecord(*vertex);
}

void CQLSpecificBezierShape::CopyFrom(CQLShape* other)
{
    CQLPolygonShape::CopyFrom(other);
    // Kinds exist only in this class, so they are taken over only from a source of the same class.
    if (auto* bezier = dynamic_cast<CQLSpecificBezierShape*>(other); bezier && bezier != this)
        fKinds = bezier->fKinds;
}

// Adds the entry and its point together. The extents are not updated, so the caller runs
// RecalcExtents when the path is finished.
void CQLSpecificBezierShape::AppendMoveTo(const CoordPoint& p)
{
    fKinds.Append(kMoveTo);
    fPoints.push_back(std::make_unique<DBPoint>(p, kAnchorType, 0));
}

// Adds one entry and three points. It relies on an earlier anchor, since the segment starts at the
// last point already present.
void CQLSpecificBezierShape::AppendCurveTo(
    const CoordPoint& c1, const CoordPoint& c2, const CoordPoint& end)
{
    fKinds.Append(kCurveTo);
    fPoints.push_back(std::make_unique<DBPoint>(c1, kControlType, 0));
    fPoints.push_back(std::make_unique<DBPoint>(c2, kControlType, 0));
    fPoints.push_back(std::make_unique<DBPoint>(end, kAnchorType, 0));
}

long CQLSpecificBezierShape::GetPrincipalVertexCount()
{
    // The inverse of SetPrincipalVertexCount for a single subpath: 7 points give 2 segments. The
    // empty case is separate because size() - 1 would wrap around.
    return fPoints.empty() ? 0 : long(fPoints.size() - 1) / 3;
}

void CQLSpecificBezierShape::SetPrincipalVertexCount(long n)
{
    // A negative n clears the points, whereas 0 still leaves the one start anchor. fKinds is not
    // touched.
    SetNumShapePoints(n < 0 ? 0 : 3 * n + 1);
}

// Returns for each entry of fKinds the index of the anchor it ends on. Kinds move, curve, curve,
// move, curve give 0, 3, 6, 7, 10. A reachable curve-to has an anchor before it, so its index is
// at least 3 and at - 3 is valid; the upper end is not checked, so callers compare with the point
// count.
std::vector<long> CQLSpecificBezierShape::KindAnchors()
{
    std::vector<long> anchors;
    anchors.reserve(size_t(fKinds.GetCount()));
    long b = -1;
    for (char kind : fKinds) {
        // A curve-to without a start anchor (a damaged path) reaches no point.
        const bool unreachable = kind != kMoveTo && b < 0;
        // b advances even for an unreachable entry, so later entries still match their points.
        // LONG_MAX makes that entry fail the callers' comparison with the point count.
        b += kind == kMoveTo ? 1 : 3;
        anchors.push_back(unreachable ? LONG_MAX : b);
    }
    return anchors;
}

// --- Paths

void CQLSpecificBezierShape::AddBezierPath(IS* is, const BezierPathOptions* options)
{
    if (!is)
        return;
    const bool continuing = options && options->fContinuePath;
    // When continuing an existing path, move-tos are left out unless a new subpath is asked for;
    // otherwise the outline would break away from the current point.
    const bool moves = !continuing || (options && options->fNewSubpath);
    const long count = long(fPoints.size());
    const std::vector<long> anchors = KindAnchors();
    const size_t entries = anchors.size();
    if (options && options->fReverse) {
        // Walks the entries from last to first, swapping the controls of each segment. Move,
        // curve, curve becomes a move to point 6, a curve through 5 and 4 to 3, and one through 2
        // and 1 to 0. No BeginPath is issued here, so the points join the path the caller has
        // open.
        for (size_t e = entries; e-- > 0;) {
            const long at = anchors[e];
            // Going backwards, entries beyond the stored points come first, so they are skipped
            // instead of ending the loop.
            if (at >= count)
                continue;
            // The last entry of a subpath holds the point where its reversed version starts, so
            // the move-to belongs here and not at the kMoveTo entry.
            const bool endsSubpath = e + 1 == entries || fKinds[e + 1] == kMoveTo;
            if (endsSubpath && moves) {
                const CoordPoint p = Pt(at, is);
                is->MoveTo(p.h, p.v);
            }
            if (fKinds[e] == kCurveTo) {
                const CoordPoint c1 = Pt(at - 1, is), c2 = Pt(at - 2, is), end = Pt(at - 3, is);
                is->CurveTo(c1.h, c1.v, c2.h, c2.v, end.h, end.v);
            }
        }
        return;
    }
    // Only a fresh path is begun; BeginPath would discard the one being continued.
    if (!continuing)
        is->BeginPath();
    for (size_t e = 0; e < entries; ++e) {
        const long at = anchors[e];
        if (at >= count)
            break;
        if (fKinds[e] == kMoveTo) {
            if (moves) {
                const CoordPoint p = Pt(at, is);
                is->MoveTo(p.h, p.v);
            }
        } else {
            const CoordPoint c1 = Pt(at - 2, is), c2 = Pt(at - 1, is), end = Pt(at, is);
            is->CurveTo(c1.h, c1.v, c2.h, c2.v, end.h, end.v);
        }
    }
}

// Calls back once per curve-to, in path order, with its four points. The number passed is the
// index into fKinds, which counts move-tos too, so the first segment of a path is entry 1. The
// callback ends the walk by setting stop.
void CQLSpecificBezierShape::ForEachSegment(const SegmentCallback& callback)
{
    if (!callback)
        return;
    const std::vector<long> anchors = KindAnchors();
    const long count = long(fPoints.size());
    bool stop = false;
    for (size_t e = 0; e < anchors.size() && !stop; ++e) {
        if (fKinds[e] != kCurveTo || anchors[e] >= count)
            continue;
        const long at = anchors[e];
        const CoordPoint seg[4] = {Pt(at - 3), Pt(at - 2), Pt(at - 1), Pt(at)};
        callback(int64_t(e), seg, stop);
    }
}

CoordPoint CQLSpecificBezierShape::GetDatumCenter(int*)
{
    std::vector<long> anchors = KindAnchors();
    // The last anchor of a closed path repeats the first and would count twice. With anchors 0, 3,
    // 6, 9 only 0, 3 and 6 are averaged.
    if (IsClosed() && !anchors.empty())
        anchors.pop_back();
    double v = 0, h = 0;
    long m = 0;
    for (long at : anchors) {
        if (at >= long(fPoints.size()))
            break;
        const CoordPoint p = Pt(at);
        v += p.v;
        h += p.h;
        ++m;
    }
    if (m == 0)
        return CoordPoint();
    return CoordPoint(float(v / double(m)), float(h / double(m)));
}

// Adds the BezierSegmentArea of each segment to the area of the polygon through the anchors. The
// shoelace sum holds twice the polygon area, hence the factor 0.5 at the end, and fabs makes the
// direction of travel irrelevant.
double CQLSpecificBezierShape::GetArea()
{
    double segments = 0, shoelace = 0;
    bool any = false;
    CoordPoint first, previous;
    ForEachSegment([&](int64_t, const CoordPoint* seg, bool&) {
        if (!any) {
            first = previous = seg[0];
            any = true;
        }
        segments += BezierSegmentArea(seg);
        shoelace += (double(seg[3].h) - previous.h) * (double(previous.v) + seg[3].v);
        previous = seg[3];
    });
    if (!any)
        return 0;
    // An open path is measured as if closed by a straight line. For straight sides through h, v =
    // (0, 0), (4, 0), (4, 3) the first two terms are 0 and this one is 3 * -4 = -12, giving an
    // area of 6.
    if (!IsClosed())
        shoelace += (double(first.v) + previous.v) * (double(first.h) - previous.h);
    return std::fabs(segments + 0.5 * shoelace);
}

bool CQLSpecificBezierShape::HitTest(const CoordPoint& p, ApplyParams*)
{
    if (fPoints.empty() || fKinds.GetCount() == 0)
        return false;
    CSurfaceManager* surface = SurfaceOrDefault(GetSurfaceManager());
    // Only a filled shape is hit in its interior. A miss here still falls through to the outline
    // test, since the pen reaches beyond the fill edge.
    if (fFillModel.fFillType != 0) {
        const std::vector<long> anchors = KindAnchors();
        const CoordPoint start = Pt(0);
        // The tally is kept between these calls, so the start call, the curves and the closing
        // call must run in this order.
        CountRayCrossings(kRayStart, p, start, start);
        CoordPoint current = start;
        for (size_t e = 0; e < anchors.size() && anchors[e] < long(fPoints.size()); ++e) {
            const long at = anchors[e];
            if (fKinds[e] == kCurveTo)
                AddBezierToRayCrossings(p, current, Pt(at - 2), Pt(at - 1), Pt(at), surface);
            // A move-to only shifts the current point; no edge is counted between two subpaths.
            current = Pt(at);
        }
        if (CountRayCrossings(kRayClose, p, current, start))
            return true;
    }
    const int16_t width = DevicePenWidth();
    bool hit = false;
    ForEachSegment([&](int64_t, const CoordPoint* seg, bool& stop) {
        hit = SegmentNear(p, seg, width);
        stop = hit;
    });
    return hit;
}

void CQLSpecificBezierShape::IntersectionsWithLine(const CoordPoint& a, const CoordPoint& b,
    std::vector<CoordPoint>& result, std::vector<ExtraCalculationParams>* extra)
{
    CQLGeneralBezierShape::IntersectionsWithLine(a, b, result, extra);
}

// --- Handles

bool CQLSpecificBezierShape::EnumerateHandles(
    HandleCallback callback, void* context, EnumeratedHandle* out, long extra)
{
    if (!callback || fPoints.empty())
        return false;
    const long count = long(fPoints.size());
    const bool closed = IsClosed();
    const std::vector<long> anchors = KindAnchors();
    const size_t entries = anchors.size();
    // True for the last entry of a subpath. Its end anchor has no following segment that would
    // handle it as a start.
    const auto ends = [&](size_t e) { return e + 1 == entries || fKinds[e + 1] == kMoveTo; };
    // The last point of a closed shape lies on point 0, so it is left out to avoid a second handle
    // in the same place.
    const auto isSeam = [&](long i) { return closed && i == count - 1; };
    // In drawing mode each segment draws its start anchor and its two controls, and only the last
    // one of a subpath adds its end anchor. This matters with exclusion blending, where a marker
    // drawn twice would cancel itself out.
    if (callback == DrawHandleMarker) {
        IS* is = static_cast<IS*>(context);
        for (size_t e = 0; e < entries; ++e) {
            const long at = anchors[e];
            if (at >= count)
                break;
            if (fKinds[e] == kMoveTo) {
                if (ends(e))
                    DrawHandleMarker(Pt(at), fPoints[size_t(at)]->GetType(), context, extra);
                continue;
            }
            const long b = at - 3;
            const CoordPoint p0 = Pt(b), c1 = Pt(b + 1), c2 = Pt(b + 2), p3 = Pt(at);
            DrawHandleMarker(p0, fPoints[size_t(b)]->GetType(), context, extra);
            // A control lying on its anchor gets neither line nor marker.
            if (!(c1 == p0)) {
                DrawHandleLine(is, p0, c1);
                DrawControlHandle(c1, fPoints[size_t(b + 1)]->GetType(), context, extra);
            }
            if (!(c2 == p3)) {
                DrawHandleLine(is, c2, p3);
                DrawControlHandle(c2, fPoints[size_t(b + 2)]->GetType(), context, extra);
            }
            if (ends(e) && !isSeam(at))
                DrawHandleMarker(p3, fPoints[size_t(at)]->GetType(), context, extra);
        }
        return false;
    }
    // Offers one point to the callback; true means it was taken and ends the search. Handle
    // numbers are 1-based, so point 0 is reported as 1 and Resize subtracts 1 again.
    const auto offer = [&](long i, bool control) {
        if (i < 0 || i >= count)
            return false;
        const DBPoint& vertex = *fPoints[size_t(i)];
        if (!callback(vertex.GetScaledPoint(nullptr), vertex.GetType(), context, extra))
            return false;
        if (out) {
            out->fHandle = int16_t(i + 1);
            out->fIsVertex = 1;
            out->fPoint = vertex.GetStoredPoint();
            out->fSecondNumber = control ? 1 : 0;
        }
        return true;
    };
    bool firstSegment = true;
    for (size_t e = 0; e < entries; ++e) {
        const long at = anchors[e];
        if (at >= count)
            break;
        if (fKinds[e] == kMoveTo) {
            if (ends(e) && offer(at, false))
                return true;
            continue;
        }
        const long b = at - 3;
        // Each control is offered before the anchor it belongs to, so a control lying on its
        // anchor can still be picked.
        if (offer(b + 1, true))
            return true;
        // On a closed shape the incoming control of point 0 is the last but one point. It is
        // offered early to come before that anchor.
        if (firstSegment && closed && offer(count - 2, true))
            return true;
        if (offer(b, false) || offer(b + 2, true))
            return true;
        if (ends(e) && !isSeam(at) && offer(at, false))
            return true;
        firstSegment = false;
    }
    return false;
}

// --- Editing

void CQLSpecificBezierShape::InsertVertex(
    std::vector<CQLShape*>& result, const CoordPoint& p, bool atMidpoint)
{
    const int16_t width = DevicePenWidth();
    // Takes the first segment in path order that lies near p, even if a later one is closer.
    // Without a hit no shape is made and result stays unchanged.
    int64_t hitEntry = -1;
    ForEachSegment([&](int64_t e, const CoordPoint* seg, bool& stop) {
        if (SegmentNear(p, seg, width)) {
            hitEntry = e;
            stop = true;
        }
    });
    if (hitEntry < 0)
        return;
    const long m = KindAnchors()[size_t(hitEntry)] - 3;
    CoordPoint seg[4] = {Pt(m), Pt(m + 1), Pt(m + 2), Pt(m + 3)};
    auto* made = new CQLSpecificBezierShape(0, IsClosed());
    {
        KeepObjectInfo keep(this);
        made->CopyFrom(this);
    }
    // The new shape is not yet part of any list, so it must not keep links to neighbours.
    made->fNext = made->fPrev = nullptr;
    // One more curve-to after the hit entry.
    const uint64_t entries = made->fKinds.GetCount();
    made->fKinds.SetCount(entries + 1);
    // Moves the entries from the end downwards so that none is overwritten before it is copied.
    for (uint64_t i = entries; i > uint64_t(hitEntry) + 1; --i)
        made->fKinds[i] = made->fKinds[i - 1];
    made->fKinds[uint64_t(hitEntry) + 1] = kCurveTo;
    // Three new points turn the 4 points of the segment into 7. The old end anchor moves from m +
    // 3 to m + 6 and stays as it is, while m + 1 to m + 5 are all set below.
    for (int k = 0; k < 3; ++k)
        made->fPoints.insert(made->fPoints.begin() + m + 1, std::make_unique<DBPoint>());
    const auto set = [made](long i, const CoordPoint& q, int type) {
        *made->fPoints[size_t(i)] = DBPoint(q, type, 0);
    };
    // At the midpoint the curve is cut in two without changing its form, and p has served only to
    // choose the segment. In the other case the new anchor lies exactly on p, and the curve bends
    // to pass through it.
    if (atMidpoint) {
        CoordPoint first[4], second[4];
        SplitBezierAtMidpoint(seg, first, second);
        set(m + 1, first[1], kControlType);
        set(m + 2, first[2], kControlType);
        set(m + 3, first[3], kAnchorType);
        set(m + 4, second[1], kControlType);
        set(m + 5, second[2], kControlType);
    } else {
        CoordPoint in, outgoing;
        ComputeSmoothHandles(seg[0], p, seg[3], in, outgoing);
        set(m + 1, seg[1], kControlType);
        set(m + 2, in, kControlType);
        set(m + 3, p, kAnchorType);
        set(m + 4, outgoing, kControlType);
        set(m + 5, seg[2], kControlType);
    }
    CopyObjectInfoTo(made);
    made->RecalcExtents();
    made->UpdateDatum();
    result.push_back(made);
}

void CQLSpecificBezierShape::DeleteVertex(std::vector<CQLShape*>& result, const CoordPoint& p)
{
    const long count = long(fPoints.size());
    // An open path of one segment (4 points) and a closed one of two (7 points) are the smallest
    // that are kept; deleting from them does nothing.
    if (count < 5 || (IsClosed() && count < 8))
        return;
    const std::vector<long> anchors = KindAnchors();
    size_t hit = anchors.size();
    // The first match wins, so on a closed shape a probe at the seam finds anchor 0 and not the
    // last point on top of it.
    for (size_t e = 0; e < anchors.size() && hit == anchors.size(); ++e) {
        const long at = anchors[e];
        if (at < count && ProbeHitsVertexHandle(this, p, *fPoints[size_t(at)]))
            hit = e;
    }
    if (hit == anchors.size())
        return;
    const long r = anchors[hit];
    auto made = std::make_unique<CQLSpecificBezierShape>(0, IsClosed());
    {
        KeepObjectInfo keep(this);
        made->CopyFrom(this);
    }
    made->fNext = made->fPrev = nullptr;
    std::vector<char> kinds(fKinds.begin(), fKinds.end());
    // Clamps the range to the existing points, so a removal at either end of the path cannot run
    // outside the vector.
    const auto removePoints = [&](long first, long n) {
        first = std::max(0L, first);
        const long last = std::min(long(made->fPoints.size()), first + n);
        if (first < last)
            made->fPoints.erase(made->fPoints.begin() + first, made->fPoints.begin() + last);
    };
    const size_t entries = kinds.size();
    const bool endsSubpath = hit + 1 == entries || kinds[hit + 1] == kMoveTo;
    if (kinds[hit] == kMoveTo) {
        const bool only = hit + 1 < entries && kinds[hit + 1] == kCurveTo
            && (hit + 2 == entries || kinds[hit + 2] == kMoveTo);
        // A subpath with a single segment goes away whole when it is the first or the last one:
        // two entries and four points.
        if (only && (hit == 0 || hit + 2 == entries)) {
            kinds.erase(kinds.begin() + long(hit), kinds.begin() + long(hit) + 2);
            removePoints(r, 4);
        } else if (hit + 1 < entries && kinds[hit + 1] == kCurveTo) {
            // Deleting a start anchor drops the curve after it and keeps the move-to entry. Points
            // r to r + 2 go, and the old r + 3 becomes the new start.
            kinds.erase(kinds.begin() + long(hit) + 1);
            removePoints(r, 3);
        } else {
            // A lone move-to has no segment to remove; made is freed and result gets nothing.
            return;
        }
    } else if (!endsSubpath) {
        // An inner anchor goes with the control on either side, joining two segments into one. For
        // r = 3 in points 0 to 6, points 2, 3 and 4 go, and 0, 1, 5, 6 form the new segment.
        kinds.erase(kinds.begin() + long(hit));
        removePoints(r - 1, 3);
    } else {
        const bool only = hit >= 1 && kinds[hit - 1] == kMoveTo;
        if (r == count - 1 && only) {
            kinds.erase(kinds.begin() + long(hit) - 1, kinds.begin() + long(hit) + 1);
            removePoints(r - 3, 4);
        } else {
            // Deleting an end anchor removes its whole segment, so the previous anchor becomes the
            // end.
            kinds.erase(kinds.begin() + long(hit));
            removePoints(r - 2, 3);
        }
    }
    made->fKinds.SetCount(0);
    for (char k : kinds)
        made->fKinds.Append(k);
    if (IsClosed() && !made->fPoints.empty()) {
        const long n = long(made->fPoints.size());
        // Puts the last point back on the first one, which may have changed, so that the path
        // stays joined.
        made->fPoints[size_t(n - 1)]->SetCoordPoint(made->Pt(0));
        // With anchor 0 gone the path starts at the old point 3, whose incoming control was the
        // old point 2. The last segment now ends there and takes over that control, read from this
        // unchanged shape.
        if (r == 0 && n >= 2)
            made->fPoints[size_t(n - 2)]->SetCoordPoint(Pt(2));
    }
    CopyObjectInfoTo(made.get());
    made->RecalcExtents();
    made->UpdateDatum();
    result.push_back(made.release());
}

// Cuts the path at parameter t of one curve-to entry and appends two open shapes, even when this
// one is closed. An entry that is out of range, is a move-to or has no points yields nothing.
void CQLSpecificBezierShape::SplitAtSegment(int64_t entry, float t, std::vector<CQLShape*>& result)
{
    const std::vector<long> anchors = KindAnchors();
    if (entry < 0 || uint64_t(entry) >= anchors.size() || fKinds[uint64_t(entry)] != kCurveTo
        || anchors[size_t(entry)] >= long(fPoints.size()))
        return;
    const auto makeEmpty = [this]() {
        auto* s = new CQLSpecificBezierShape(0, false);
        {
            KeepObjectInfo keep(this);
            // The qualified call copies only what CQLFillShape handles and bypasses the virtual
            // CopyFrom, so the points and kinds of this path are not brought in; they are appended
            // piece by piece below.
            s->CQLFillShape::CopyFrom(this);
        }
        s->fNext = s->fPrev = nullptr;
        s->fShapeType = kTypeId;
        s->ClearLinkTable();
        return s;
    };
    auto* first = makeEmpty();
    auto* second = makeEmpty();
    const auto copyEntry = [this, &anchors](CQLSpecificBezierShape* to, size_t e) {
        const long at = anchors[e];
        if (fKinds[e] == kMoveTo)
            to->AppendMoveTo(Pt(at));
        else
            to->AppendCurveTo(Pt(at - 2), Pt(at - 1), Pt(at));
    };
    for (size_t e = 0; e < size_t(entry); ++e)
        copyEntry(first, e);
    const long at = anchors[size_t(entry)];
    const DPoint curve[4] = {{Pt(at - 3).v, Pt(at - 3).h}, {Pt(at - 2).v, Pt(at - 2).h},
        {Pt(at - 1).v, Pt(at - 1).h}, {Pt(at).v, Pt(at).h}};
    DPoint a[4], b[4];
    SplitBezierAt(curve, t, a, b);
    const auto c = [](const DPoint& d) { return CoordPoint(float(d.v), float(d.h)); };
    if (first->fKinds.GetCount() == 0)
        first->AppendMoveTo(c(a[0]));
    first->AppendCurveTo(c(a[1]), c(a[2]), c(a[3]));
    // The second half starts where the first ends, at the cut. Later entries follow unchanged,
    // with their own move-tos.
    second->AppendMoveTo(c(b[0]));
    second->AppendCurveTo(c(b[1]), c(b[2]), c(b[3]));
    for (size_t e = size_t(entry) + 1; e < anchors.size() && anchors[e] < long(fPoints.size()); ++e)
        copyEntry(second, e);
    for (CQLSpecificBezierShape* s : {first, second}) {
        CopyObjectInfoTo(s);
        s->RecalcExtents();
        result.push_back(s);
    }
}

void CQLSpecificBezierShape::SplitAtPoint(const CoordPoint& p, std::vector<CQLShape*>& result)
{
    // The nearest sampled point of all curve-to segments, refined around the best sample.
    int64_t bestEntry = -1;
    float bestT = 0;
    double best = INFINITY;
    ForEachSegment([&](int64_t e, const CoordPoint* seg, bool&) {
        const DPoint curve[4] = {
            {seg[0].v, seg[0].h}, {seg[1].v, seg[1].h}, {seg[2].v, seg[2].h}, {seg[3].v, seg[3].h}};
        // Splitting at t makes the end of the first part, a[3], the curve point at t, and its
        // distance to p is measured.
        const auto distance = [&](float t) {
            DPoint a[4], b[4];
            SplitBezierAt(curve, t, a, b);
            return std::hypot(a[3].v - p.v, a[3].h - p.h);
        };
        constexpr int kSamples = 64;
        // Each segment is tried at 65 parameters, 0, 1/64 and so on up to 1. The strict comparison
        // keeps the earlier sample on a tie, so at a shared anchor the cut falls on the end of the
        // first segment.
        for (int i = 0; i <= kSamples; ++i) {
            const float t = float(i) / kSamples;
            const double d = distance(t);
            if (d < best) {
                best = d;
                bestEntry = e;
                bestT = t;
            }
        }
    });
    if (bestEntry < 0)
        return;
    SplitAtSegment(bestEntry, std::clamp(bestT, 0.0f, 1.0f), result);
}

CQLShape* CQLSpecificBezierShape::Clone(DuplicateAction* action)
{
    auto* copy = new CQLSpecificBezierShape(*this);
    ClonePointsInto(copy, action);
    return copy;
}

// --- Resizing

bool CQLSpecificBezierShape::ApplyResizeParams(
    ResizeParams* record, const DoublePoint& current, const TypedResizeValues& values)
{
    if (!record)
        return false;
    // With no handle the offset is cleared, so no earlier drag distance remains in the record.
    if (record->fHandle == -1) {
        record->fOffset = CoordPoint();
        return false;
    }
    record->fOffset = TypedResizeOffset(values, current);
    SetupBezierNeighbourhood(&record->fBezier, this, record->fHandle, record->fConstrain != 0);
    // This has to follow the setup call, which resets the whole block. Resize later compares this
    // offset with the current one to tell which way it is being applied.
    record->fBezier.fReferenceOffset = record->fOffset;
    return true;
}

// An index outside the path is ignored, which lets Resize pass neighbours of the first and last
// point unchecked.
void CQLSpecificBezierShape::MovePointBy(long i, const CoordPoint& d)
{
    if (i >= 0 && i < long(fPoints.size()))
        fPoints[size_t(i)]->Offset(d);
}

bool CQLSpecificBezierShape::Resize(ResizeAction* action)
{
    if (!action)
        return false;
    ResizeParams& params = action->fParams;
    const long count = long(fPoints.size());
    const long h = long(params.fHandle) - 1;
    if (h < 0 || h >= count) {
        RefreshDependents(true);
        return true;
    }
    const CoordPoint d = params.fOffset;
    const bool closed = IsClosed();
    const auto anchor
        = [&](long i) { return i >= 0 && i < count && IsAnchorType(*fPoints[size_t(i)]); };
    long opposite = -1, pivot = -1;
    if (anchor(h)) {
        // Two anchors side by side mark the border between subpaths, so the neighbour on that side
        // belongs to another subpath and must not move along.
        const bool starts = h == 0 || anchor(h - 1);
        const bool ends = h == count - 1 || anchor(h + 1);
        // At the seam both copies of the anchor and the controls on both sides move together, or
        // the closed path would come apart.
        if (closed && (h == 0 || h == count - 1)) {
            for (long i : {0L, 1L, count - 1, count - 2})
                if (i >= 0 && i < count && !(i == 1 && count < 3))
                    MovePointBy(i, d);
        } else if (starts) {
            MovePointBy(h, d);
            if (!anchor(h + 1))
                MovePointBy(h + 1, d);
        } else if (ends) {
            MovePointBy(h - 1, d);
            MovePointBy(h, d);
        } else {
            MovePointBy(h - 1, d);
            MovePointBy(h, d);
            MovePointBy(h + 1, d);
        }
    } else {
        MovePointBy(h, d);
        // Finds the control on the other side of the same anchor. With points 0 to 6, dragging 4
        // gives pivot 3 and opposite 2; dragging 2 gives pivot 3 and opposite 4. The outer ends of
        // a subpath have no opposite control.
        if (anchor(h - 1) && !(h - 1 == 0 || anchor(h - 2))) {
            pivot = h - 1;
            opposite = h - 2;
        } else if (anchor(h + 1) && !(h + 1 == count - 1 || anchor(h + 2))) {
            pivot = h + 1;
            opposite = h + 2;
        }
        // Across the seam the partners are not adjacent in fPoints: point 1 pairs with the last
        // but one point, around the shared anchor.
        if (closed && count >= 4) {
            if (h == 1) {
                pivot = 0;
                opposite = count - 2;
            } else if (h == count - 2) {
                pivot = count - 1;
                opposite = 1;
            }
        }
    }
    BezierNeighbourhoodBlock& block = params.fBezier;
    if (block.fSmooth && opposite >= 0 && opposite < count && !anchor(opposite)) {
        DBPoint& other = *fPoints[size_t(opposite)];
        // An equal offset means the drag is applied forward: the opposite control is saved and
        // then mirrored about the anchor. With the anchor at h = 10 and the dragged control at 14
        // it lands at 6.
        if (block.fReferenceOffset == d) {
            block.fOpposite = other.GetCoordPoint();
            const CoordPoint a = Pt(pivot), moved = Pt(h);
            other.SetCoordPoint(CoordPoint(2 * a.v - moved.v, 2 * a.h - moved.h));
        } else {
            // Another offset, such as the negated one, swaps the saved position back in and keeps
            // the present one for the next swap.
            const CoordPoint now = other.GetCoordPoint();
            other.SetCoordPoint(block.fOpposite);
            block.fOpposite = now;
        }
    }
    RecalcExtents();
    UpdateDatum();
    return true;
}

void CQLSpecificBezierShape::DrawResizeFeedback(ResizeFeedbackParams* feedback)
{
    if (!feedback)
        return;
    const long count = long(fPoints.size());
    const long h = long(feedback->fHandle) - 1;
    if (h < 0 || h >= count)
        return;
    // The dragged positions, on a copy.
    CQLSpecificBezierShape moved(*this);
    ResizeAction action(nullptr);
    action.fParams.fHandle = feedback->fHandle;
    action.fParams.fOffset = feedback->fOffset;
    moved.Resize(&action);
    std::vector<CoordPoint> path;
    const std::vector<long> anchors = KindAnchors();
    for (size_t e = 0; e < anchors.size(); ++e) {
        const long at = anchors[e];
        // A segment spans at - 3 to at, and the range is one point wider on both sides because a
        // neighbouring control may move too. With points 0 to 6, dragging point 2 also redraws the
        // segment ending at 6, which accepts 2 to 7.
        if (fKinds[e] != kCurveTo || at >= count || h < at - 4 || h > at + 1)
            continue;
        for (long i = at - 3; i <= at; ++i)
            path.push_back(moved.Pt(i));
    }
    if (feedback->ReportsThroughCallback()) {
        // The points go out in groups of four, one group per affected segment, unscaled; nothing
        // is drawn and fDrawn is not set.
        feedback->ReportPoints(fShapeType, path.data(), uint32_t(path.size()));
        return;
    }
    IS* is = feedback->fImagingSystem;
    if (!is || path.empty() || (feedback->fOffset == CoordPoint(0, 0) && !feedback->fConstrain))
        return;
    is->BeginDrawing();
    is->BeginPath();
    for (size_t i = 0; i + 3 < path.size(); i += 4) {
        CoordPoint q[4];
        for (int j = 0; j < 4; ++j)
            q[j] = is->ScalePointForOutput(path[i + size_t(j)]);
        is->MoveTo(q[0].h, q[0].v);
        is->CurveTo(q[1].h, q[1].v, q[2].h, q[2].v, q[3].h, q[3].v);
    }
    // Works on a copy of the pen, so the fainter opacity does not stick to the shape. The empty
    // fill model leaves just the outline.
    PenModel pen = fPenModel;
    pen.fOpacity *= kFeedbackOpacity;
    FillModel none;
    none.fFillType = 0;
    none.fOpacity = 0;
    ApplyPenModelToPath(is, &none, &pen, GetPenStyle(), this);
    // A new path keeps the handle lines apart from the curves, which have been drawn with the
    // shape's own pen by now.
    is->BeginPath();
    for (size_t i = 0; i + 3 < path.size(); i += 4) {
        const CoordPoint a0 = is->ScalePointForOutput(path[i]);
        const CoordPoint c1 = is->ScalePointForOutput(path[i + 1]);
        const CoordPoint c2 = is->ScalePointForOutput(path[i + 2]);
        const CoordPoint a3 = is->ScalePointForOutput(path[i + 3]);
        is->MoveTo(a0.h, a0.v);
        is->LineTo(c1.h, c1.v);
        is->MoveTo(a3.h, a3.v);
        is->LineTo(c2.h, c2.v);
    }
    is->SetStrokeColor(0, 0.7f, 1, 1);
    is->SetLineWidth(1);
    is->StrokePath();
    is->EndDrawing();
    feedback->fDrawn = 1;
}

// --- The neighbourhood of a dragged point

void ResizeFeedbackParamsBezier::Setup()
{
    SetupBezierNeighbourhood(&fBezier, fShape, fHandle, fConstrain != 0);
}

void SetupBezierNeighbourhood(
    BezierNeighbourhoodBlock* block, CQLShape* shape, int handle, bool constrain)
{
    if (!block)
        return;
    *block = BezierNeighbourhoodBlock();
    // Early returns below leave the block in its reset state apart from fConstrain; fValid is set
    // only at the very end.
    block->fConstrain = constrain ? 1 : 0;
    const long count = shape ? shape->GetNumShapePoints() : 0;
    const long h = long(handle) - 1;
    if (count < 4 || h < 0 || h >= count)
        return;
    const auto anchor = [shape, count](long i) {
        const DBPoint* p = i >= 0 && i < count ? shape->GetShapeDBPointConst(i) : nullptr;
        return p && p->GetType() == CQLGeneralBezierShape::kAnchorType;
    };
    const bool closed = shape->IsClosed();
    long first = h, neighbour = -1;
    // Pairs the last segment with the first one, the two that meet at the shared anchor of a
    // closed shape.
    const auto seam = [&]() {
        first = count - 4;
        neighbour = 0;
    };
    if (anchor(h)) {
        // An anchor with a segment before it takes that segment as the main one, and the segment
        // after it, if there is one, as the neighbour. A start anchor keeps first = h, its own
        // segment.
        if (h >= 2 && !anchor(h - 1) && !anchor(h - 2)) {
            first = h - 3;
            if (h == count - 1) {
                if (closed)
                    seam();
            } else if (!anchor(h + 1)) {
                neighbour = h;
            }
        } else if (h == 0 && closed) {
            seam();
        }
    } else {
        // The anchor at the start of the dragged control's segment. For index 4 in a path of 10
        // points a is 3, so the main segment is 0 to 3 and the neighbour contributes points 4, 5
        // and 6.
        const long a = anchor(h - 1) ? h - 1 : h - 2;
        if (a <= 0) {
            first = 0;
            if (closed)
                seam();
        } else if (anchor(a - 1)) {
            first = a;
        } else {
            first = a - 3;
            neighbour = a;
        }
    }
    // Keeps all four points of the segment inside the path, for instance when h is the last point.
    first = std::clamp(first, 0L, count - 4);
    block->fFirstIndex = first;
    for (int j = 0; j < 4; ++j)
        block->fSegment[j] = shape->GetShapePoint(first + j);
    // Three points are enough, because the neighbour's start anchor is the one it shares with the
    // main segment.
    if (neighbour >= 0 && neighbour + 3 < count) {
        for (int j = 0; j < 3; ++j)
            block->fNeighbour[j] = shape->GetShapePoint(neighbour + 1 + j);
    } else {
        block->fNoNeighbour = 1;
    }
    block->fValid = 1;
}
