/*
 * Stores a multi-row band as one flat point list, row after row, so point i of row r sits at index
 * r * n + i. The per-row count n is not stored but found by dividing the point total by fRowCount,
 * so whatever changes one must keep the other in step. Hit tests, edge searches and handle listing
 * go through a BandRows view built on demand by Rows(), while drawing, resizing and vertex edits
 * index the list directly. Resizing moves points of this shape in place; inserting or deleting a
 * vertex leaves it alone and appends a replacement shape to the caller's result list.
 */
#include "engine/shapes/CQLMultiLineShape.h"

#include "engine/actions/DuplicateAction.h"
#include "engine/actions/FlipAction.h"
#include "engine/actions/MapAction.h"
#include "engine/actions/ResizeAction.h"
#include "engine/actions/RotateAction.h"
#include "engine/geometry/Angles.h"
#include "engine/geometry/LException.h"
#include "engine/geometry/LinkedPointModeSaver.h"
#include "engine/geometry/PointArithmetic.h"
#include "engine/imaging/IS.h"
#include "engine/imaging/PenSetup.h"
#include "engine/shapes/CQLParallelLine.h"
#include "engine/shapes/ComplexPoints.h"
#include "engine/shapes/LinkedPoint.h"
#include "engine/shapes/ParallelGeometry.h"
#include "engine/shapes/PointEdits.h"
#include "engine/shapes/ShapeAttributes.h"
#include "engine/shapes/ShapeHelpers.h"
#include "engine/shapes/SketcherBlocks.h"
#include "engine/shapes/TidyUpTask.h"
#include "engine/stream/LStream.h"

#include <algorithm>
#include <cmath>

namespace {
// Point type given to a vertex that InsertVertex adds to row 0.
constexpr uint8_t kAnchorType = 129;
constexpr float kFeedbackOpacity = 0.375f;
// The attributes, the reserved value and the colour flag after the points.
constexpr int64_t kRecordTrailer = 44 + 8 + 4;
// Three 16-bit channels per row.
constexpr int64_t kColorRecordSize = 6;

// The shared band defaults, but with a default-constructed fill model in place of the one they
// carry.
ParallelAttr DefaultMultiLineAttributes()
{
    ParallelAttr attr = DefaultBandAttributes();
    attr.fFillModel = FillModel();
    return attr;
}
} // namespace

// fRowCount is raised to at least 1 and initialised before fRowColors, which takes its size from
// it. SetPrincipalVertexCount must wait for the body because it multiplies by the row count.
CQLMultiLineShape::CQLMultiLineShape(long n, long rows)
    : CQLPolygonShape(kTypeId, 0)
    , fRowCount(int32_t(std::max(1L, rows)))
    , fRowColors(size_t(fRowCount))
{
    fParallelAttr = DefaultMultiLineAttributes();
    SetPrincipalVertexCount(n);
}

CQLMultiLineShape::CQLMultiLineShape(const CQLMultiLineShape& other)
    : CQLPolygonShape(other)
    , CParallelMixIn(other)
    , fRowCount(other.fRowCount)
    , fHasColors(other.fHasColors)
    , fRowColors(other.fRowColors)
{
}

CQLMultiLineShape::CQLMultiLineShape(LStream* stream, int type)
    : CQLPolygonShape(stream, type)
{
    uint8_t closed = 0;
    int64_t n = 0;
    int32_t rows = 0;
    *stream >> closed >> n >> rows;
    // Every operation divides by the row count; the points must fit in what is left.
    const int64_t left = int64_t(stream->GetLength()) - stream->GetMarker();
    // The row count is tested first because the last clause divides by it. Dividing the space
    // instead of multiplying n by rows keeps huge counts from overflowing: with room for 10 point
    // records and 3 rows, 10 / 3 gives 3, so n = 4 is rejected.
    if (rows <= 0 || n < 0 || left < kRecordTrailer
        || n > (left - kRecordTrailer) / kVertexRecordSize / rows)
        LException::Throw(kErrReadError);
    fClosed = closed;
    // Must precede SetPrincipalVertexCount, which sizes the point list as n times this value.
    fRowCount = rows;
    SetPrincipalVertexCount(long(n));
    ReadPointRecords(stream);
    int32_t flag = 0;
    *stream >> fParallelAttr >> fMultiReserved >> flag;
    // The reserved attribute is consumed from the stream but not kept.
    fParallelAttr.fReserved = 0;
    fHasColors = flag != 0;
    if (fHasColors) {
        // Checked before the resize, so a row count whose colours cannot fit in the remaining
        // bytes throws instead of allocating. Without the flag fRowColors stays empty and
        // GetRowColor falls back to the pen.
        if (int64_t(rows) * kColorRecordSize > int64_t(stream->GetLength()) - stream->GetMarker())
            LException::Throw(kErrReadError);
        fRowColors.resize(size_t(rows));
        for (RGBColor& c : fRowColors)
            *stream >> c.red >> c.green >> c.blue;
    }
}

CQLMultiLineShape::~CQLMultiLineShape() = default;

// Writes the fields in the order the stream constructor reads them; a change to one side needs the
// same change on the other.
void CQLMultiLineShape::WriteData(LStream* stream)
{
    if (!stream)
        return;
    WriteHeader(stream);
    *stream << fClosed << int64_t(GetPrincipalVertexCount()) << fRowCount;
    WritePointRecords(stream);
    const ParallelAttr attr(fParallelAttr);
    *stream << attr << fMultiReserved;
    // The reader takes exactly fRowCount colours when the flag is set, so a table of another
    // length is left out altogether and the flag is written as 0.
    const bool colors = fHasColors && fRowColors.size() == size_t(fRowCount);
    *stream << int32_t(colors ? 1 : 0);
    if (colors)
        for (const RGBColor& c : fRowColors)
            *stream << c.red << c.green << c.blue;
}

BandRows CQLMultiLineShape::Rows()
{
    // The two edge row indices are clamped to rows that exist: three or more rows give 1 and 2,
    // two rows give 1 and 1, and a single row gives 0 and 0.
    const long rows = fRowCount;
    return BandRows {this, GetPrincipalVertexCount(), rows, std::min(1L, rows - 1),
        std::min(2L, rows - 1)};
}

RGBColor CQLMultiLineShape::GetRowColor(long row)
{
    if (fHasColors && row >= 0 && size_t(row) < fRowColors.size())
        return fRowColors[size_t(row)];
    // Maps a pen channel from 0..1 to 16 bits, clamping first so the cast cannot overflow and
    // adding 0.5 to round: 0.5 becomes 32767.5 + 0.5 = 32768.
    const auto to16 = [](float c) { return uint16_t(std::clamp(c, 0.0f, 1.0f) * 65535 + 0.5f); };
    return RGBColor {to16(fPenModel.fRed), to16(fPenModel.fGreen), to16(fPenModel.fBlue)};
}

// --- Vertices and attributes

void CQLMultiLineShape::SetPrincipalVertexCount(long n)
{
    // Counts are per row here but totals in the base class: n = 4 with 3 rows asks for 12 points.
    // A negative n counts as zero.
    SetNumShapePoints(std::max(0L, n) * fRowCount);
}

long CQLMultiLineShape::GetPrincipalVertexCount()
{
    // Relies on fRowCount being at least 1 and on the total being a whole multiple of it.
    return GetNumShapePoints() / fRowCount;
}

bool CQLMultiLineShape::IsEditableVertex(long i)
{
    // Only row 0 indices pass; points of the other rows start at n.
    return i >= 0 && i < GetPrincipalVertexCount();
}

bool CQLMultiLineShape::IsClosed()
{
    return fClosed != 0;
}

void CQLMultiLineShape::SetClosed(bool closed)
{
    CQLPolygonShape::SetClosed(closed);
}

void CQLMultiLineShape::CopyFrom(CQLShape* other)
{
    // Another multi-line shape hands over its row count before the base copy, since the point
    // total is split into rows by this number. Other kinds of shape leave it as it was.
    if (auto* multi = dynamic_cast<CQLMultiLineShape*>(other); multi && other != this)
        fRowCount = multi->fRowCount;
    CQLPolygonShape::CopyFrom(other);
    CopyBandFrom(other);
}

void CQLMultiLineShape::EnumerateFillModels(const FillModelCallback& callback)
{
    CQLPolygonShape::EnumerateFillModels(callback);
    EnumerateBandFillModel(callback);
}

void CQLMultiLineShape::GetAttributes(ShapeAttributes* attributes)
{
    CQLPolygonShape::GetAttributes(attributes);
    GetBandAttributes(attributes);
}

void CQLMultiLineShape::SetAttributes(const ShapeAttributes& attributes, Layer* layer)
{
    SetBandAttributes(attributes);
    CQLPolygonShape::SetAttributes(attributes, layer);
}

// --- Extents and measures

void CQLMultiLineShape::RecalcExtents()
{
    LinkedPointModeSaver mode;
    // Points of all rows are united, not just the outer ones, because nothing forces the middle
    // rows to lie between them.
    CoordRect r = kEmptyBounds;
    for (const auto& vertex : fPoints)
        r.Union(vertex->GetCoordPoint());
    SetExtents(GrowForHalfPen(this, r));
}

double CQLMultiLineShape::GetArea()
{
    return Rows().ShoelaceArea(GetNumShapePoints());
}

bool CQLMultiLineShape::HasArea()
{
    return true;
}

CoordPoint CQLMultiLineShape::GetRotationCenter()
{
    return Rows().MeanPoint(GetNumShapePoints());
}

// --- Drawing

void CQLMultiLineShape::Redraw(IS* is, ApplyParams*, RedrawParams* params)
{
    const long n = GetPrincipalVertexCount();
    // With no points per row there is no index 0 to start a path from.
    if (!is || n <= 0)
        return;
    // Outline mode skips both fills below but still strokes the rows.
    const bool outline = !PaintsFills(params);
    CGlobalsManager* layer = GlobalsOf(GetSurfaceManager());
    const auto point = [&](long index) { return GetScaledShapePoint(index, is); };
    const auto move = [is](const CoordPoint& p) { is->MoveTo(p.h, p.v); };
    const auto line = [is](const CoordPoint& p) { is->LineTo(p.h, p.v); };
    // First fill: the area enclosed by row 0 alone, using the shape's own fill model.
    if (fFillModel.fFillType != 0 && !outline && n >= 2) {
        is->BeginDrawing();
        is->BeginPath();
        move(point(0));
        for (long i = 1; i < n; ++i)
            line(point(i));
        is->ClosePath();
        const FillModel fill = fFillModel;
        ApplyFillModel(is, &fill, this, layer, nullptr, true);
        is->EndDrawing();
    }
    // Second fill: the band itself, running out along row 0 and back along the last row. With n =
    // 3 and 3 rows the path visits 0, 1, 2, 8, 7, 6, 0. It is painted after the area fill and so
    // lies over it.
    const long last = fRowCount - 1;
    if (fParallelAttr.fFillModel.fFillType != 0 && !outline) {
        is->BeginDrawing();
        is->BeginPath();
        move(point(0));
        for (long i = 1; i < n; ++i)
            line(point(i));
        for (long i = n - 1; i >= 0; --i)
            line(point(last * n + i));
        line(point(0));
        is->ClosePath();
        const FillModel fill = fParallelAttr.fFillModel;
        ApplyFillModel(is, &fill, this, layer, nullptr, true);
        is->EndDrawing();
    }
    const int caps = fParallelAttr.fEndCaps;
    const bool closed = IsClosed();
    // Selects how each row is stroked. A closed shape, or a cap code outside 1 to 3, takes the
    // pass that ends with a line to the row's first point; an open shape with code 3 takes the
    // there-and-back pass. Codes 1 and 2 on an open shape select neither, and the method returns.
    const bool there = closed || caps < 1 || caps > 3;
    const bool andBack = !closed && caps == 3;
    if (!there && !andBack)
        return;
    for (long r = 0; r < fRowCount; ++r) {
        // A fresh copy for each row takes that row's colour, leaving fPenModel untouched and its
        // other settings common to all rows.
        PenModel pen = fPenModel;
        const RGBColor c = GetRowColor(r);
        pen.fRed = float(c.red) / 65535;
        pen.fGreen = float(c.green) / 65535;
        pen.fBlue = float(c.blue) / 65535;
        is->BeginDrawing();
        is->BeginPath();
        move(point(r * n));
        for (long i = 1; i < n; ++i)
            line(point(r * n + i));
        // Retraces the row to its start, for n = 3 as 0, 1, 2, 1, 0, so ClosePath adds no visible
        // edge between the two ends of an open row.
        if (andBack)
            for (long i = n - 2; i >= 0; --i)
                line(point(r * n + i));
        else
            line(point(r * n));
        is->ClosePath();
        ApplyPenModel(is, &pen, GetPenStyle(), layer, outline, false);
        is->EndDrawing();
    }
}

// --- Hits and handles

bool CQLMultiLineShape::HitTest(const CoordPoint& p, ApplyParams*)
{
    return Rows().HitTest(p, fParallelAttr);
}

bool CQLMultiLineShape::FindEdgeAtPoint(
    const CoordPoint& p, CoordPoint* start, CoordPoint* end, long* startIndex, long* endIndex)
{
    return Rows().FindEdge(p, start, end, startIndex, endIndex);
}

bool CQLMultiLineShape::FindHandle(HandleHitRecord* hit, const CoordRect& r, int mode)
{
    // Mode 0 looks for a stored vertex within r; the other modes snap to an edge and do not use r.
    if (mode == 0)
        return HitStoredVertex(r, hit);
    return SnapHandleToEdge(this, hit, mode);
}

bool CQLMultiLineShape::EnumerateHandles(
    HandleCallback callback, void* context, EnumeratedHandle* out, long extra)
{
    return Rows().EnumerateHandles(callback, context, out, extra);
}

// --- Geometric edits

CQLShape* CQLMultiLineShape::Clone(DuplicateAction* action)
{
    auto* copy = new CQLMultiLineShape(*this);
    // Receives the copy's own band attributes, so that changes made while duplicating do not reach
    // this shape.
    ClonePointsInto(copy, action, &copy->fParallelAttr);
    return copy;
}

void CQLMultiLineShape::ScaleGeometry(const LongRatio& ratio, double factor)
{
    ScaleStoredPoints(ratio, factor);
    // The width has to follow the points, or later edge calculations would use a distance that no
    // longer matches the rows.
    ScaleBandWidth(ratio);
}

void CQLMultiLineShape::Rotate(RotateAction* action)
{
    if (!action)
        return;
    RotateStoredPoints(action);
}

void CQLMultiLineShape::Map(MapAction* action)
{
    if (!action)
        return;
    CQLPolygonShape::Map(action);
    const double kh = double(action->fDstRect.right - action->fDstRect.left)
        / double(action->fSrcRect.right - action->fSrcRect.left);
    const double kv = double(action->fDstRect.bottom - action->fDstRect.top)
        / double(action->fSrcRect.bottom - action->fSrcRect.top);
    // The width changes only when both axes are scaled, and then by the smaller factor: mapping
    // 100 x 50 to 200 x 75 gives 2 and 1.5, so 31.75 becomes 47.625. A source rectangle with no
    // width or height yields an infinite or NaN factor, which the finite tests keep out of the
    // width.
    if (kh != 1 && kv != 1 && std::isfinite(kh) && std::isfinite(kv))
        fParallelAttr.fWidth *= std::min(kh, kv);
    RecalcExtents();
}

void CQLMultiLineShape::MirrorAcrossLine(const CoordPoint& a, const CoordPoint& b)
{
    CQLPolygonShape::MirrorAcrossLine(a, b);
}

bool CQLMultiLineShape::Flip(FlipAction* action)
{
    const bool done = CQLPolygonShape::Flip(action);
    // Mirroring swaps the sides of the reference line, so the alignment is swapped too, but only
    // if the base class did flip the points.
    if (done)
        fParallelAttr.fAlignment = SwappedBandSides(fParallelAttr.fAlignment);
    return done;
}

void CQLMultiLineShape::MoveRowZero(long first, long last, const CoordPoint& offset)
{
    SetShapePoint(first, GetShapePoint(first) + offset);
    // For a single point first equals last, and the test keeps the offset from being applied
    // twice.
    if (last != first)
        SetShapePoint(last, GetShapePoint(last) + offset);
}

bool CQLMultiLineShape::Resize(ResizeAction* action)
{
    if (!action)
        return false;
    // A local copy, so constraining it leaves the action's parameters as they were.
    CoordPoint offset = action->fParams.fOffset;
    if (action->fParams.fConstrain)
        ConstrainToDominantAxis(offset);
    const long n = GetPrincipalVertexCount();
    const int h = action->fParams.fHandle;
    if (h >= 1 && n > 0) {
        // Odd handles are points and even ones the segments after them. With n = 4, handle 5 moves
        // point 2, handle 4 moves points 1 and 2, and handle 8 is the closing segment, points 3
        // and 0, valid only when closed. DrawResizeFeedback decodes the same numbering, so both
        // must change together.
        if (h % 2 == 1) {
            if ((h - 1) / 2 < n)
                MoveRowZero((h - 1) / 2, (h - 1) / 2, offset);
        } else if (h / 2 >= 1 && h / 2 < n) {
            MoveRowZero(h / 2 - 1, h / 2, offset);
        } else if (h / 2 == n && IsClosed()) {
            MoveRowZero(n - 1, 0, offset);
        }
    }
    // Reached even when the handle matched nothing; the result is true for every non-null action.
    RunTidyUpTasks();
    RefreshDependents(true);
    return true;
}

void CQLMultiLineShape::DrawResizeFeedback(ResizeFeedbackParams* feedback)
{
    if (!feedback)
        return;
    CoordPoint offset = feedback->fOffset;
    if (feedback->fConstrain)
        ConstrainToDominantAxis(offset);
    const long n = GetPrincipalVertexCount();
    const int h = feedback->fHandle;
    long first, last;
    if (h >= 1 && h % 2 == 1 && (h - 1) / 2 < n)
        first = last = (h - 1) / 2;
    else if (h >= 2 && h % 2 == 0 && h / 2 < n)
        first = h / 2 - 1, last = h / 2;
    else if (h >= 2 && h % 2 == 0 && h / 2 == n && IsClosed() && n > 1)
        first = n - 1, last = 0;
    else
        return;
    const bool closed = IsClosed();
    // Neighbours of the moved part, wrapping round when closed and -1 where there is none. On a
    // closed shape with n = 4, handle 8 has first = 3 and last = 0, so before is 2 and after is 1,
    // and the path runs 2, 3, 0, 1 with the middle two shifted.
    const long before = first > 0 ? first - 1 : (closed && n > 1 ? n - 1 : -1);
    const long after = last + 1 < n ? last + 1 : (closed && n > 1 ? 0 : -1);
    std::vector<CoordPoint> path;
    if (before >= 0)
        path.push_back(GetShapePoint(before));
    path.push_back(GetShapePoint(first) + offset);
    if (last != first)
        path.push_back(GetShapePoint(last) + offset);
    if (after >= 0)
        path.push_back(GetShapePoint(after));
    // Comes before the imaging system test, so points are reported even without one and even for a
    // zero offset.
    if (feedback->ReportsThroughCallback()) {
        feedback->ReportPoints(fShapeType, path.data(), uint32_t(path.size()));
        return;
    }
    IS* is = feedback->fImagingSystem;
    if (!is || offset == CoordPoint(0, 0))
        return;
    PenModel pen = fPenModel;
    // Dims a copy of the pen: an opacity of 0.8 is drawn at 0.3.
    pen.fOpacity *= kFeedbackOpacity;
    is->BeginDrawing();
    is->BeginPath();
    AddScaledPolyline(is, path);
    ApplyPenModel(is, &pen, GetPenStyle(), GlobalsOf(GetSurfaceManager()), false, false);
    is->EndDrawing();
    feedback->fDrawn = 1;
}

// --- Vertex editing

void CQLMultiLineShape::InsertVertex(
    std::vector<CQLShape*>& result, const CoordPoint& p, bool atMidpoint)
{
    const long n = GetPrincipalVertexCount();
    // k is the segment's starting point, negative on a miss. On the closing segment it is n - 1,
    // which is why the midpoint below wraps with (k + 1) % n.
    const long k = Rows().FindBandSegment(p, fParallelAttr);
    if (k < 0 || n < 2)
        return;
    auto* made = new CQLMultiLineShape(*this);
    // The copy must not stay chained to this shape's neighbours.
    made->fNext = made->fPrev = nullptr;
    const long rows = fRowCount;
    std::vector<std::unique_ptr<DBPoint>> points;
    points.reserve(size_t((n + 1) * rows));
    // Each row must grow by one point or r * n + i would no longer find the right row. Row 0 takes
    // the new point, the others repeat their point k. For n = 3, k = 1 and 3 rows the result is 0,
    // 1, new, 2, then 3, 4, 4, 5, then 6, 7, 7, 8.
    for (long r = 0; r < rows; ++r) {
        for (long i = 0; i <= k; ++i)
            points.push_back(std::make_unique<DBPoint>(*fPoints[size_t(r * n + i)]));
        if (r == 0) {
            const CoordPoint at
                = atMidpoint ? MidPoint(GetShapePoint(k), GetShapePoint((k + 1) % n)) : p;
            points.push_back(std::make_unique<DBPoint>(at, kAnchorType, 0));
        } else {
            points.push_back(std::make_unique<DBPoint>(*fPoints[size_t(r * n + k)]));
        }
        for (long i = k + 1; i < n; ++i)
            points.push_back(std::make_unique<DBPoint>(*fPoints[size_t(r * n + i)]));
    }
    made->fPoints = std::move(points);
    CopyObjectInfoTo(made);
    made->RecalcExtents();
    made->UpdateDatum();
    result.push_back(made);
}

void CQLMultiLineShape::DeleteVertex(std::vector<CQLShape*>& result, const CoordPoint& p)
{
    const long n = GetPrincipalVertexCount();
    const long hit = ProbedVertex(p);
    if (hit < 0)
        return;
    // Only the first three rows, the reference and its two edges, survive a deletion.
    const long rows = std::min(3L, long(fRowCount));
    std::vector<DBPoint> kept;
    for (long r = 0; r < rows; ++r)
        for (long i = 0; i < n; ++i)
            if (i != hit)
                kept.push_back(*fPoints[size_t(r * n + i)]);
    CQLShape* replacement;
    // Three rows of two points are exactly the six points of a CQLParallelLine, so the result
    // becomes that simpler shape.
    if (n == 3 && rows == 3) {
        auto* line = new CQLParallelLine();
        {
            KeepObjectInfo keep(this);
            // The qualified call copies just the CQLShape part; the band attributes and points are
            // set by hand below.
            line->CQLShape::CopyFrom(this);
        }
        line->fShapeType = CQLParallelLine::kTypeId;
        line->fNext = line->fPrev = nullptr;
        line->ClearLinkTable();
        line->fParallelAttr = fParallelAttr;
        // Converts row order to the line's layout, where one end is 0, 1, 2 and the other 3, 4, 5:
        // row 0 goes to slots 0 and 3, row 1 to 1 and 4, row 2 to 2 and 5.
        static constexpr int kOrder[6] = {0, 3, 1, 4, 2, 5};
        for (int i = 0; i < 6; ++i)
            line->fPoints[kOrder[i]] = kept[size_t(i)];
        // Rebuilds both edges from points 0 and 3, replacing the edge positions just copied.
        RecomputeEdges(line->fPoints, line->fParallelAttr);
        line->RecalcExtents();
        replacement = line;
    } else {
        auto* made = new CQLMultiLineShape(*this);
        made->fNext = made->fPrev = nullptr;
        // Must match the rows kept: deleting from 5 rows of 4 leaves 9 points, which 3 rows split
        // into 3 each but a stale 5 would split into 1. The colours are cut to the same length so
        // that WriteData still writes them.
        made->fRowCount = int32_t(rows);
        if (made->fHasColors)
            made->fRowColors.resize(size_t(rows));
        made->fPoints.clear();
        for (const DBPoint& vertex : kept)
            made->fPoints.push_back(std::make_unique<DBPoint>(vertex));
        made->RecalcExtents();
        replacement = made;
    }
    CopyObjectInfoTo(replacement);
    replacement->UpdateDatum();
    result.push_back(replacement);
}

// --- Tidy-up

TidyUpTask* CQLMultiLineShape::CreateTidyUpTask(DBPoint* vertex, void* data, long value)
{
    return RefreshAndQueueTidyUp(this, vertex, data, value);
}

void CQLMultiLineShape::TidyUp(DBPoint*, void*, long)
{
    // Refreshes only the bounds and the display; the rows are not derived again from one another.
    RecalcExtents();
    Invalidate();
}
