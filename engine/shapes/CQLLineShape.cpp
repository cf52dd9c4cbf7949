/*
 * Implements a straight segment held as two vertices, with its storage, drawing, hit tests, edits
 * and intersections. Most edits compute new end positions, store them through SetEnds and then
 * bring the extents up to date as a separate step. Interactive resizing runs through
 * ResizeLineEnds for both the preview and the final change, so the two agree; typed values are
 * first turned into a drag offset by ApplyResizeParams. Drawing takes one of two routes, depending
 * on whether the pen has end marks. Splitting and vertex insertion leave this line as it is and
 * hand new shapes to the result list.
 */
#include "engine/shapes/CQLLineShape.h"

#include "engine/actions/DuplicateAction.h"
#include "engine/actions/FlipAction.h"
#include "engine/actions/MapAction.h"
#include "engine/actions/RedrawParams.h"
#include "engine/actions/ResizeAction.h"
#include "engine/actions/RotateAction.h"
#include "engine/geometry/Angles.h"
#include "engine/geometry/CurveIntersections.h"
#include "engine/geometry/HitTests.h"
#include "engine/geometry/LineEquation.h"
#include "engine/geometry/LinkedPointModeSaver.h"
#include "engine/geometry/PointArithmetic.h"
#include "engine/imaging/CGlobalsManager.h"
#include "engine/imaging/IS.h"
#include "engine/imaging/PenSetup.h"
#include "engine/shapes/CQLPolygonShape.h"
#include "engine/shapes/ComplexPoints.h"
#include "engine/shapes/GridSnap.h"
#include "engine/shapes/LineEnds.h"
#include "engine/shapes/PointEdits.h"
#include "engine/shapes/ResizeHelpers.h"
#include "engine/shapes/ShapeHelpers.h"
#include "engine/shapes/SketcherBlocks.h"
#include "engine/shapes/StoredDBPoint.h"
#include "engine/shapes/TidyUpTask.h"
#include "engine/stream/LStream.h"
#include "engine/stream/StreamRecordReader.h"
#include "engine/stream/StreamRecordWriter.h"

#include <cmath>
#include <utility>

namespace {
// The line's data after the header: angle step, reserved double, two vertices, two reserved words.
constexpr int32_t kDataRecordBytes = 80;
// Given to vertices built from bare points, and reported to the handle callback for both ends.
constexpr uint8_t kAnchorType = 129;
// The length of the outward stroke of turned end marks.
constexpr float kOutwardLength = 12;
// Multiplies the pen's own opacity instead of replacing it: a pen at 0.8 previews at 0.3.
constexpr float kFeedbackOpacity = 0.375f;
} // namespace

// --- Construction

CQLLineShape::CQLLineShape()
{
    fShapeType = kTypeId;
}

// With unlinked set, the ends come from CopyUnlinked; DrawResizeFeedback asks for this because it
// then moves the ends of its copy.
CQLLineShape::CQLLineShape(const CQLLineShape& other, bool unlinked)
    : CQLShape(other)
    , fAngleStep(other.fAngleStep)
    , fReservedDouble(other.fReservedDouble)
{
    fShapeType = kTypeId;
    for (int i = 0; i < 2; ++i)
        fPoints[i] = unlinked ? other.fPoints[i].CopyUnlinked() : other.fPoints[i];
}

CQLLineShape::CQLLineShape(
    const CoordPoint* p, const CoordPoint* q, const PenModel* pen, int penStyle)
{
    fShapeType = kTypeId;
    // Both points are needed. If either is null the vertices and extents keep their defaults,
    // while the pen settings below still apply.
    if (p && q) {
        fPoints[0] = DBPoint(*p, kAnchorType, 0);
        fPoints[1] = DBPoint(*q, kAnchorType, 0);
        // This is the bare box of the two points; the pen margin is added by RecalcExtents.
        SetExtents(CoordRect(*p, *q));
    }
    if (pen)
        SetPenModel(*pen);
    SetPenStyle(penStyle);
}

CQLLineShape::CQLLineShape(const LongLineSkPBlock* block)
{
    fShapeType = kTypeId;
    if (!block)
        return;
    fPoints[0] = DBPoint(block->fStart, kAnchorType, 0);
    fPoints[1] = DBPoint(block->fEnd, kAnchorType, 0);
    fAngleStep = block->fAngleStep;
    // The extent is taken over from the block, not computed from the ends.
    fExtent = block->fExtent;
    fPenModel = block->fPenModel;
    SetPenStyle(block->fPenShape);
}

CQLLineShape::CQLLineShape(LStream* stream, int type)
    : CQLShape(stream, type)
{
    DDBPoint start, end;
    // The read order has to match WriteData field for field, since the record carries no tags.
    StreamRecordReader(*stream, kDataRecordBytes) >> fAngleStep >> fReservedDouble >> start >> end
        >> fReserved16 >> fReserved32;
    fPoints[0] = FromVertexRecord(start);
    fPoints[1] = FromVertexRecord(end);
    // The reserved words are read to consume their place in the record and then dropped; WriteData
    // puts zeros there. The reserved double, in contrast, is kept and written back.
    fReserved16 = 0;
    fReserved32 = 0;
}

// This form of the data has no reserved fields: the angle step is followed directly by the two
// vertices.
CQLLineShape::CQLLineShape(int type, LStream* stream, const void* colorTable, uint64_t colorCount,
    const DashStyle* dashTable, uint64_t dashCount)
    : CQLShape(type, stream, colorTable, colorCount, dashTable, dashCount)
{
    *stream >> fAngleStep >> fPoints[0] >> fPoints[1];
}

CQLLineShape::~CQLLineShape() = default;

// Null gives null; otherwise the caller receives a newly allocated line.
CQLLineShape* CreateLineShapeFromSketchBlock(const LongLineSkPBlock* block)
{
    return block ? new CQLLineShape(block) : nullptr;
}

// The common shape state is copied whatever kind of shape is given. Angle step and vertices follow
// when the source is another line, so a different shape leaves the ends unchanged.
void CQLLineShape::CopyFrom(CQLShape* other)
{
    CQLShape::CopyFrom(other);
    auto* line = dynamic_cast<CQLLineShape*>(other);
    if (!line || line == this)
        return;
    fAngleStep = line->fAngleStep;
    fReservedDouble = line->fReservedDouble;
    fPoints[0] = line->fPoints[0];
    fPoints[1] = line->fPoints[1];
}

void CQLLineShape::WriteData(LStream* stream)
{
    WriteHeader(stream);
    StreamRecordWriter(*stream, kDataRecordBytes)
        << fAngleStep << fReservedDouble << ToVertexRecord(fPoints[0]) << ToVertexRecord(fPoints[1])
        << int16_t(0) << int32_t(0);
}

// --- Vertices

long CQLLineShape::GetNumShapePoints()
{
    return 2;
}

// An index other than 1 yields the first vertex, so the result is not null even out of range. The
// setters below ignore such an index instead, and GetShapePoint returns a default point.
DBPoint* CQLLineShape::GetShapeDBPoint(long i)
{
    return &fPoints[i == 1 ? 1 : 0];
}

const DBPoint* CQLLineShape::GetShapeDBPointConst(long i)
{
    return &fPoints[i == 1 ? 1 : 0];
}

void CQLLineShape::SetShapeDBPoint(long i, const DBPoint& point)
{
    if (i == 0 || i == 1)
        fPoints[i] = point;
}

CoordPoint CQLLineShape::GetShapePoint(long i)
{
    if (i == 0 || i == 1)
        return fPoints[i].GetCoordPoint();
    return CoordPoint();
}

void CQLLineShape::SetShapePoint(long i, const CoordPoint& p)
{
    if (i == 0 || i == 1)
        fPoints[i].SetCoordPoint(p);
}

// Moves the vertices without touching the stored extents, so that a caller can finish its change
// first; Rotate, for example, recalculates them afterwards.
void CQLLineShape::SetEnds(const CoordPoint& a, const CoordPoint& b)
{
    fPoints[0].SetCoordPoint(a);
    fPoints[1].SetCoordPoint(b);
}

DBPoint* CQLLineShape::GetDatumVertex(int*)
{
    return &fPoints[0];
}

CoordPoint CQLLineShape::GetDatumCenter(int*)
{
    return MidPoint(GetShapePoint(0), GetShapePoint(1));
}

CoordPoint CQLLineShape::GetRotationCenter()
{
    return MidPoint(GetShapePoint(0), GetShapePoint(1));
}

// --- Extents and attributes

CoordRect CQLLineShape::ComputeExtents()
{
    return CoordRect(GetShapePoint(0), GetShapePoint(1));
}

void CQLLineShape::RecalcExtents()
{
    LinkedPointModeSaver mode;
    CSurfaceManager* surface = GetSurfaceManager();
    CGlobalsManager* layer = GlobalsOf(surface);
    CoordPoint a = GetShapePoint(0);
    CoordPoint b = GetShapePoint(1);
    AdjustLineEndsForPen(fPenModel, kBothEnds, false, &a, &b, &a, &b, surface, layer);
    const CoordRect r(a, b);

    int16_t width = 0;
    fPenModel.GetEffectiveWidth(&width);
    // With zoomed line weights the margin is the full pen width. Otherwise it is half the width
    // rounded down, plus one: width 5 gives 2 + 1 = 3. On a surface scaled below 1 that figure is
    // converted to a model length, because a margin fixed on the surface spans more of the model
    // there.
    float margin;
    if (layer && layer->GetZoomLineWeights()) {
        margin = width;
    } else {
        const int halfPlusOne = (width >> 1) + 1;
        margin = (surface && surface->GetScale() < 1) ? surface->SurfaceToModelLength(halfPlusOne)
                                                      : float(halfPlusOne);
    }
    // End marks can reach past the stroke, so their extent is added before the box is grown.
    margin += GetEndMarksExtent(fPenModel);
    // A negative inset enlarges the box by the margin.
    SetExtents(InsetCoordRect(r, -margin));
}

bool CQLLineShape::IsClosed()
{
    return false;
}

// A segment encloses no area, so both fill kinds and text are refused; other kinds are reported as
// supported.
bool CQLLineShape::SupportsAttribute(int kind)
{
    return kind != kFillAttribute && kind != kParallelFillAttribute && kind != kTextAttribute;
}

// --- Drawing

namespace {

// The path must be complete before ApplyPenModel, which puts the pen to it, and both have to lie
// between BeginDrawing and EndDrawing.
void StrokeSegment(IS* is, const LineStroke& stroke, const GPoint& a, const GPoint& b)
{
    is->BeginDrawing();
    is->BeginPath();
    is->MoveTo(a);
    is->LineTo(b);
    ApplyPenModel(is, stroke.pen, stroke.penStyle, stroke.globals, stroke.outline, false);
    is->EndDrawing();
}

} // namespace

void CQLLineShape::AdjustEndsForPen(
    IS* is, CGlobalsManager* globals, CoordPoint& p, CoordPoint& q) const
{
    AdjustLineEndsForPen(fPenModel, kBothEnds, false, &p, &q, &p, &q, is, globals);
}

// A pen without end marks takes the short route, which may repeat the preceding stroke. With a
// mark at either end, the segment is trimmed and stroked first and the marks are drawn after it.
void CQLLineShape::Redraw(IS* is, ApplyParams*, RedrawParams* params)
{
    if (!is)
        return;
    const PenModel& pen = fPenModel;
    const int code1 = pen.GetEndCap1();
    const int code2 = pen.GetEndCap2();
    CSurfaceManager* surface = GetSurfaceManager();
    CGlobalsManager* layer = GlobalsOf(surface);
    const double factor = is->GetOutputFactor();
    const bool outline = params && (params->fMode & RedrawParams::kOutlineMode);
    const LineStroke stroke {&pen, GetPenStyle(), layer, outline};

    if (code1 == 0 && code2 == 0) {
        // A line without end marks right after one with the same pen is stroked as that one
        // was.
        GPoint a, b;
        PlainStrokeEnds(is, factor, layer, a, b);
        if (is->StrokeLineAgain(stroke, a, b))
            return;
        // The mark is taken before the stroke and handed back with the same settings after it, so
        // the pair must enclose the whole drawing of the segment.
        const LineStrokeMark mark = is->BeginLineStroke();
        StrokeSegment(is, stroke, a, b);
        is->EndLineStroke(stroke, mark);
        return;
    }

    CoordPoint a = IS::ScalePoint(fPoints[0].GetCoordPoint(), factor);
    CoordPoint b = IS::ScalePoint(fPoints[1].GetCoordPoint(), factor);
    // Kept from before trimming: the end marks are placed by the true ends, while the stroke is
    // shortened to make room for them. Passing the trimmed ends to DrawLineEnd would shift the
    // marks inward.
    const CoordPoint a0 = a;
    const CoordPoint b0 = b;
    ComputeLineEndTrim(a, b, pen, kBothEnds, &a, &b, is, surface);
    if (pen.fAlignment != 2)
        AdjustLineEndsForPen(pen, kBothEnds, false, &a, &b, &a, &b, is, layer);
    StrokeSegment(is, stroke, GPoint {a.h, a.v}, GPoint {b.h, b.v});

    if (code1 != 0)
        DrawLineEnd(a0, b0, code1, kFirstEnd, pen, false, pen.GetEndCap1Ratio(), kOutwardLength,
            false, is, this, params);
    if (code2 != 0)
        DrawLineEnd(a0, b0, code2, kSecondEnd, pen, false, pen.GetEndCap2Ratio(), kOutwardLength,
            false, is, this, params);
}

// Adds the segment to a path that the caller has begun and will finish. The options carry the last
// point from one shape to the next, so that several shapes can form one outline.
void CQLLineShape::AppendToPath(IS* is, BezierPathOptions* options)
{
    if (!is)
        return;
    BezierPathOptions fresh;
    // Without options the segment stands alone and starts its own subpath.
    if (!options) {
        fresh.fNewSubpath = true;
        options = &fresh;
    }
    CoordPoint first = GetScaledShapePoint(0, is);
    CoordPoint second = GetScaledShapePoint(1, is);
    // Swapped before anything is emitted, so the joining test and the recorded last point both
    // follow the reversed direction.
    if (options->fReverse)
        std::swap(first, second);
    if (options->fNewSubpath)
        is->MoveTo(first.h, first.v);
    else if (!(options->fHaveLastPoint && options->fLastPoint == first))
        is->LineTo(first.h, first.v);
    is->LineTo(second.h, second.v);
    options->fLastPoint = second;
    options->fHaveLastPoint = true;
}

// A segment has no area of its own, so as a standalone region it becomes a closed strip one unit
// thick. As part of a continued path it contributes its single edge, and closing the path is left
// to the caller.
void CQLLineShape::AddOutlineToRegion(IS* is, BezierPathOptions* options)
{
    if (!is)
        return;
    BezierPathOptions plain;
    if (!options)
        options = &plain;
    CoordPoint a = GetShapePoint(0);
    CoordPoint b = GetShapePoint(1);
    if (options->fReverse)
        std::swap(a, b);
    // The shift is chosen by the longer run so that it goes across the line and not along it. A
    // run of 10 in h and 3 in v takes the first shift; equal runs take the second.
    const bool horizontal = std::fabs(b.h - a.h) > std::fabs(b.v - a.v);
    const CoordPoint shift = horizontal ? CoordPoint(1, 0) : CoordPoint(0, 1);
    const CoordPoint a2 = a + shift;
    const CoordPoint b2 = b + shift;
    if (!options->fContinuePath)
        is->BeginPath();
    // A continued path without a new subpath is expected to stand at a already, so the edge goes
    // straight on to b.
    if (!options->fContinuePath || options->fNewSubpath)
        is->MoveTo(a.h, a.v);
    is->LineTo(b.h, b.v);
    if (!options->fContinuePath) {
        is->LineTo(b2.h, b2.v);
        is->LineTo(a2.h, a2.v);
        is->ClosePath();
    }
}

// --- Hits and handles

bool CQLLineShape::HitsLine(const CoordPoint& p)
{
    CSurfaceManager* surface = SurfaceOrDefault(GetSurfaceManager());
    CoordPoint a = GetShapePoint(0);
    CoordPoint b = GetShapePoint(1);
    const int16_t width = GetDevicePenWidth(&fPenModel, GlobalsOf(surface), surface);
    return PointNearLine(p, a, b, width, 2, surface);
}

bool CQLLineShape::HitTest(const CoordPoint& p, ApplyParams*)
{
    return HitsLine(p);
}

bool CQLLineShape::HitTestOutline(const CoordPoint& p, ApplyParams*)
{
    CSurfaceManager* surface = SurfaceOrDefault(GetSurfaceManager());
    CoordPoint a = GetFirstShapePoint();
    CoordPoint b = GetLastShapePoint();
    const int16_t width = GetDevicePenWidth(&fPenModel, GlobalsOf(surface), surface);
    return PointNearLine(p, a, b, width, 2, surface);
}

bool CQLLineShape::FindEdgeAtPoint(
    const CoordPoint& p, CoordPoint* start, CoordPoint* end, long* startIndex, long* endIndex)
{
    // On a miss the outputs are left unwritten.
    if (!HitsLine(p))
        return false;
    return ReportEdge(GetShapePoint(0), GetShapePoint(1), 1, 0, start, end, startIndex, endIndex);
}

bool CQLLineShape::FindHandle(HandleHitRecord* hit, const CoordRect& r, int mode)
{
    // In mode 0 the ends are tried in order, so the first one wins when both lie in r. Other modes
    // go to the edge snapping.
    if (mode == 0)
        return HitVertex(&fPoints[0], r, hit, -1) || HitVertex(&fPoints[1], r, hit, -1);
    return SnapHandleToEdge(this, hit, mode);
}

bool CQLLineShape::EnumerateHandles(
    HandleCallback callback, void* context, EnumeratedHandle* out, long extra)
{
    // Set before the callback check, so a caller can pass no callback and still learn whether the
    // line's angle is locked.
    if (out)
        out->fConstraint = fAngleStep != 0 ? 2 : 1;
    if (!callback)
        return false;
    for (int i = 0; i < 2; ++i) {
        const CoordPoint p = GetShapePoint(i);
        // The walk stops at the first end the callback accepts; a refusal moves on to the next.
        if (!callback(p, kAnchorType, context, extra))
            continue;
        if (out) {
            out->fIsVertex = 1;
            // Handles count from 1: vertex 0 is handle 1 and vertex 1 is handle 2, the numbering
            // ResizeLineEnds expects.
            out->fHandle = int16_t(i + 1);
            out->fPoint = p;
            out->fOtherPoint = GetShapePoint(1 - i);
        }
        return true;
    }
    return false;
}

TidyUpTask* CQLLineShape::CreateTidyUpTask(DBPoint* vertex, void* data, long value)
{
    return new TidyUpShape(this, vertex, data, value);
}

// --- Geometric edits

CQLShape* CQLLineShape::Clone(DuplicateAction* action)
{
    auto* copy = new CQLLineShape(*this, false);
    // Replaces the vertices of the plain copy with ones made under the action; the extents are
    // computed after this because they depend on the final ends.
    DuplicateDBPoints(copy->fPoints, fPoints, 2, action);
    copy->RecalcExtents();
    copy->ClearLinkTable();
    return copy;
}

bool CQLLineShape::Flip(FlipAction* action)
{
    if (!action)
        return false;
    // Comes before the vertices move, while the extents still describe the old place.
    Invalidate();
    fAngle = MirrorAngle(fAngle, action->fCmd);
    // An unowned line flips in place about its own middle. A line inside another shape uses the
    // sums already in the action, so it flips about the axis shared with its siblings. The sum of
    // both ends is twice the middle: for h of 10 and 30 it is 40, and mirroring takes 10 to 40 -
    // 10 = 30. It must be set before the vertices are flipped.
    if (!GetOwner()) {
        const CoordPoint a = GetShapePoint(0);
        const CoordPoint b = GetShapePoint(1);
        action->fMirrorSums = CoordPoint(a.v + b.v, a.h + b.h);
    }
    for (DBPoint& vertex : fPoints)
        vertex = MakeFlippedDBPoint(vertex, action);
    RecalcExtents();
    return true;
}

// The pivot is the action's reference point, not this line's GetRotationCenter, so shapes rotated
// under one action turn about one point.
void CQLLineShape::Rotate(RotateAction* action)
{
    if (!action)
        return;
    CoordPoint a, b;
    RotatePoint(a, GetShapePoint(0), action->fSinCos, action->fRefLongPoint);
    RotatePoint(b, GetShapePoint(1), action->fSinCos, action->fRefLongPoint);
    SetEnds(a, b);
    RecalcExtents();
}

// Only the end positions are mapped; the pen keeps its width.
void CQLLineShape::Map(MapAction* action)
{
    if (!action)
        return;
    CoordPoint a = GetShapePoint(0);
    CoordPoint b = GetShapePoint(1);
    MapPointBetweenRects(a, action->fSrcRect, action->fDstRect);
    MapPointBetweenRects(b, action->fSrcRect, action->fDstRect);
    SetEnds(a, b);
}

void CQLLineShape::MirrorAcrossLine(const CoordPoint& a, const CoordPoint& b)
{
    CQLShape::MirrorAcrossLine(a, b);
    for (DBPoint& vertex : fPoints) {
        // Starting from a copy carries the vertex's other data along while its position is
        // replaced.
        DBPoint reflected(vertex);
        reflected.SetCoordPoint(ReflectPoint(reflected.GetCoordPoint(), a, b));
        vertex = reflected;
    }
    RecalcExtents();
}

// Computes where the ends would go and leaves the line itself unchanged.
void CQLLineShape::ResizeLineEnds(
    int handle, CoordPoint drag, const SnapGrid* grid, CoordPoint* a, CoordPoint* b)
{
    *a = GetShapePoint(0);
    *b = GetShapePoint(1);
    // With a locked angle the drag may change the length but not the direction. It is turned into
    // the line's own frame, its crosswise part is dropped, and the rest is turned back. On a line
    // lying along h, a drag of 7 in h and 3 in v becomes 7 in h and 0 in v. Without a lock the
    // drag is used as given and the grid is not consulted here.
    if (fAngleStep != 0) {
        const float theta = NormalizeAngle(-PointAngle(*b - *a));
        CoordPoint along = RotateVector(TSinCos(theta), drag);
        along.v = 0;
        if (grid) {
            // Snapping the size and restoring the sign afterwards makes both directions behave
            // alike: -7 is snapped as 7 and then negated.
            const bool negative = along.h < 0;
            along.h = std::fabs(along.h);
            SnapPointToGrid(&along, *grid);
            if (negative)
                along.h = -along.h;
        }
        drag = RotateVector(TSinCos(NormalizeAngle(-theta)), along);
    }
    // Handle 1 moves the first end; any other value moves the second.
    if (handle == 1)
        *a += drag;
    else
        *b += drag;
}

bool CQLLineShape::Resize(ResizeAction* action)
{
    if (!action)
        return false;
    const ResizeParams& params = action->fParams;
    CoordPoint a, b;
    ResizeLineEnds(params.fHandle, params.fOffset, params.fSnap ? &params.fGrid : nullptr, &a, &b);
    SetEnds(a, b);
    RefreshDependents(true);
    return true;
}

void CQLLineShape::DrawResizeFeedback(ResizeFeedbackParams* feedback)
{
    if (!feedback)
        return;
    CoordPoint ends[2];
    ResizeLineEnds(feedback->fHandle, feedback->fOffset,
        feedback->fSnap ? &feedback->fGrid : nullptr, &ends[0], &ends[1]);
    // A receiver of points gets the new ends even for a zero offset, and nothing is drawn in that
    // case.
    if (feedback->ReportsThroughCallback()) {
        feedback->ReportPoints(kTypeId, ends, 2);
        return;
    }
    // Without movement or a drawing target fDrawn keeps its value.
    if (feedback->fOffset == CoordPoint(0, 0) || !feedback->fImagingSystem)
        return;
    // The moved ends and the reduced opacity go into a temporary copy, so this line keeps its own
    // state.
    CQLLineShape preview(*this, true);
    preview.SetEnds(ends[0], ends[1]);
    preview.fPenModel.fOpacity *= kFeedbackOpacity;
    RedrawParams none;
    preview.Redraw(feedback->fImagingSystem, nullptr, &none);
    feedback->fDrawn = 1;
}

// Turns a typed length (x) and angle (y) into the offset that moves one end, and stores it in the
// record. The vertices stay put until Resize applies the record, but the angle lock may be cleared
// here.
bool CQLLineShape::ApplyResizeParams(
    ResizeParams* record, const DoublePoint&, const TypedResizeValues& values)
{
    if (!record)
        return false;
    int handle = record->fHandle;
    // With no handle chosen the second end moves, unless it is the datum vertex; then the first
    // end moves and the datum stays fixed.
    if (handle == -1)
        handle = fPoints[1].IsDatumVertex() ? 1 : 2;
    const CoordPoint a = GetShapePoint(0);
    const CoordPoint b = GetShapePoint(1);

    // Relative input adds to the present value. For a line of length 100, a typed length of 20
    // gives 120 when relative and 20 when absolute; the angle works the same way.
    float angle = float(values.fPoint.y);
    if (!values.fAbsolute)
        angle += PointAngle(b - a);
    // An angle off the step's multiples releases the lock, since ResizeLineEnds would otherwise
    // project the offset onto the old direction. With a step of 45, 90 keeps the lock (2 * 45),
    // while 50 truncates to 45 and clears it.
    if (fAngleStep != 0 && angle != fAngleStep * std::trunc(angle / fAngleStep))
        fAngleStep = 0;
    const CoordPoint fixed = handle == 1 ? b : a;
    const CoordPoint moving = handle == 1 ? a : b;
    // The angle runs from the first end to the second. Seen from a fixed second end the direction
    // is opposite, so 30 becomes 210. This follows the step test, which needs the angle as
    // entered.
    if (handle == 1)
        angle += 180;
    float length = float(values.fPoint.x);
    if (!values.fAbsolute)
        length += PointLength(b - a);

    CoordPoint offset;
    OffsetPointPolar(&offset, &fixed, &moving, length, angle);
    record->fOffset = offset;
    record->fHandle = int16_t(handle);
    return true;
}

// Appends two new lines that meet at p; this line is not changed, and p is used without testing
// that it lies on the line.
void CQLLineShape::SplitAtPoint(const CoordPoint& p, std::vector<CQLShape*>& result)
{
    for (int replaced = 0; replaced < 2; ++replaced) {
        auto* piece = new CQLLineShape(*this, false);
        piece->ClearLinkTable();
        // The first pass replaces vertex 0, giving the piece from p to the second end; the second
        // replaces vertex 1, giving the piece from the first end to p.
        piece->fPoints[replaced] = DBPoint(p, kAnchorType, 0);
        piece->RecalcExtents();
        result.push_back(piece);
    }
}

// Builds a three-point open shape from the line's ends and a new middle vertex. A point that
// misses the line adds nothing to the result, even when the midpoint is requested.
void CQLLineShape::InsertVertex(std::vector<CQLShape*>& result, const CoordPoint& p, bool atMidpoint)
{
    if (!HitsLine(p))
        return;
    auto* polyline = new CQLPolygonShape(CQLPolygonShape::kTypeId, 3);
    {
        KeepObjectInfo keep(this);
        polyline->CQLShape::CopyFrom(this);
    }
    // Set again after the common copy, which also takes in state of the line: the new shape is not
    // in a list yet, and it must bear the polygon's type.
    polyline->fNext = polyline->fPrev = nullptr;
    polyline->fShapeType = CQLPolygonShape::kTypeId;
    polyline->SetFillType(0);
    polyline->SetShapeDBPoint(0, fPoints[0]);
    // The midpoint replaces p entirely: ends (0, 0) and (10, 4) give (5, 2) wherever the line was
    // hit.
    polyline->SetShapeDBPoint(
        1, DBPoint(atMidpoint ? MidPoint(GetShapePoint(0), GetShapePoint(1)) : p, kAnchorType, 0));
    polyline->SetShapeDBPoint(2, fPoints[1]);
    CopyObjectInfoTo(polyline);
    polyline->RecalcExtents();
    polyline->UpdateDatum();
    result.push_back(polyline);
}

// Both vertices are needed to form a line, so the request leaves the result empty-handed.
void CQLLineShape::DeleteVertex(std::vector<CQLShape*>&, const CoordPoint&) { }

// --- Intersections

void CQLLineShape::IntersectionsWithLine(const CoordPoint& a, const CoordPoint& b,
    std::vector<CoordPoint>& result, std::vector<ExtraCalculationParams>*)
{
    const CoordPoint p = GetShapePoint(0);
    const CoordPoint q = GetShapePoint(1);
    CoordPoint x;
    // The bounds test covers this segment; nothing here limits the crossing to the stretch between
    // a and b.
    if (IntersectLines(a, b, p, q, x) && PointInSegmentBounds(p, q, x))
        result.push_back(x);
}

// Works in the ellipse's own frame: the segment is turned by -angle about the centre and shifted
// so that the centre is the origin, which leaves an ellipse aligned with the axes.
void CQLLineShape::IntersectionsWithEllipse(const CoordPoint& centre, const CoordPoint& radii,
    float angle, std::vector<CoordPoint>& result, std::vector<ExtraCalculationParams>*)
{
    CoordPoint p, q;
    RotatePointByAngle(-angle, p, GetShapePoint(0), centre);
    RotatePointByAngle(-angle, q, GetShapePoint(1), centre);
    const CoordPoint line[2] = {p - centre, q - centre};
    CoordPoint points[2];
    const int n = IntersectLineWithEllipse(radii, line, points);
    for (int i = 0; i < n && i < 2; ++i) {
        const CoordPoint x = points[i] + centre;
        // Tested before turning back, while p, q and x share one frame. With no rotation, a centre
        // at h 100, a radius of 5 along h and a segment through the centre's height from h 100 to
        // 110, the crossing at 105 is kept and the one at 95 is dropped.
        if (!PointInSegmentBounds(p, q, x))
            continue;
        CoordPoint back;
        RotatePointByAngle(angle, back, x, centre);
        result.push_back(back);
    }
}
