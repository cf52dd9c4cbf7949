/*
 * Implements rectangles as four corner vertices plus a turn angle, so that hit tests, measures and
 * edits work from the corners whichever way the shape is turned. Resizing goes through an upright
 * box: NewBox computes it and SetCornersFromBox turns it back into corners. Resize keeps the
 * earlier state in the action's parameters, and running the same action again swaps the two
 * states. After a single corner has moved, TidyUp makes the shape rectangular again. Intersections
 * borrow a temporary closed polygon, and inserting or deleting a vertex yields a new polygon,
 * since neither result is a rectangle.
 */
#include "engine/shapes/CQLRectangle.h"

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
#include "engine/geometry/PointArithmetic.h"
#include "engine/imaging/IS.h"
#include "engine/imaging/PenSetup.h"
#include "engine/shapes/CQLPolygonShape.h"
#include "engine/shapes/ComplexPoints.h"
#include "engine/shapes/PointEdits.h"
#include "engine/shapes/ResizeHelpers.h"
#include "engine/shapes/ShapeHelpers.h"
#include "engine/shapes/SketcherBlocks.h"
#include "engine/shapes/StoredDBPoint.h"
#include "engine/shapes/TidyUpTask.h"
#include "engine/stream/LStream.h"

#include <cmath>

namespace {
// Vertex type for corners built from a sketch block and for the polygon vertices InsertVertex
// makes. It does not carry 16, so ProbeHitsVertexHandle does not refuse such vertices.
constexpr uint8_t kAnchorType = 129;
// Multiplied into the opacity the shape already has: a pen at 0.5 previews at 0.1875.
constexpr float kFeedbackOpacity = 0.375f;

CoordPoint Turned(const CoordPoint& p, float angle, const CoordPoint& centre)
{
    CoordPoint out;
    RotatePointByAngle(angle, out, p, centre);
    return out;
}
} // namespace

// --- Construction

CQLRectangle::CQLRectangle(int type)
{
    fShapeType = type;
}

CQLRectangle::CQLRectangle(const CQLRectangle& other, bool unlinked)
    : CQLRectangleCommon(other, unlinked)
{
}

CQLRectangle::CQLRectangle(const LongEllipSketchBlock& block)
{
    fShapeType = block.fID;
    for (int i = 0; i < 4; ++i)
        fCorners[i] = DBPoint(GetRectCorner(block.fExtent, i), kAnchorType, 0);
    fExtent = block.fExtent;
    fFillModel = block.fFillModel;
    fPenModel = block.fPenModel;
    SetPenStyle(block.fPenShape);
}

CQLRectangle::CQLRectangle(LStream* stream, int type)
    : CQLRectangleCommon(stream, type)
{
    // Corners come first and the reserved field last, as WriteData stores them. The field is read
    // to move the stream past it and then cleared, so its stored value is not kept.
    ReadCorners(stream);
    *stream >> fRectReserved;
    fRectReserved = 0;
}

CQLRectangle::CQLRectangle(int type, LStream* stream, const void* colorTable, uint64_t colorCount,
    const DashStyle* dashTable, uint64_t dashCount)
    : CQLRectangleCommon(type, stream, colorTable, colorCount, dashTable, dashCount)
{
    // This record holds the corners as plain DBPoint values, so they need no conversion from the
    // record type that ReadCorners uses.
    for (DBPoint& corner : fCorners)
        *stream >> corner;
}

void CQLRectangle::ReadCorners(LStream* stream)
{
    for (DBPoint& corner : fCorners) {
        DDBPoint record;
        *stream >> record;
        corner = FromVertexRecord(record);
    }
}

void CQLRectangle::WriteData(LStream* stream)
{
    if (!stream)
        return;
    WriteHeader(stream);
    for (const DBPoint& corner : fCorners)
        *stream << ToVertexRecord(corner);
    *stream << int64_t(0);
}

// --- Vertices

DBPoint* CQLRectangle::GetDatumVertex(int*)
{
    return &fCorners[0];
}

long CQLRectangle::GetNumShapePoints()
{
    return 4;
}

CoordPoint CQLRectangle::GetShapePoint(long i)
{
    return i >= 0 && i < 4 ? fCorners[i].GetCoordPoint() : CoordPoint();
}

void CQLRectangle::SetShapePoint(long i, const CoordPoint& p)
{
    // An index outside 0 to 3 reaches corner 0 here, through GetShapeDBPoint. SetShapeDBPoint
    // ignores such an index, and GetShapePoint answers it with a default point.
    GetShapeDBPoint(i)->SetCoordPoint(p);
}

DBPoint* CQLRectangle::GetShapeDBPoint(long i)
{
    return &fCorners[i >= 0 && i < 4 ? i : 0];
}

const DBPoint* CQLRectangle::GetShapeDBPointConst(long i)
{
    return GetShapeDBPoint(i);
}

void CQLRectangle::SetShapeDBPoint(long i, const DBPoint& point)
{
    if (i >= 0 && i < 4)
        fCorners[i] = point;
}

void CQLRectangle::CopyFrom(CQLShape* other)
{
    CQLFillShape::CopyFrom(other);
    if (!other || other == this)
        return;
    // The source is asked through the general vertex interface, so it need not be a rectangle, but
    // it must return a vertex for each index from 0 to 3, as the results are dereferenced
    // unchecked.
    for (int i = 0; i < 4; ++i)
        fCorners[i] = *other->GetShapeDBPointConst(i);
}

bool CQLRectangle::IsClosed()
{
    return true;
}

void CQLRectangle::ClearDatumVertex()
{
    for (DBPoint& corner : fCorners)
        corner.SetDatumVertex(false);
}

// --- Measures

double CQLRectangle::GetArea()
{
    // Two sides that meet at corner 1 are multiplied, which holds at any turn: sides of 3 and 4
    // give 12.
    return CoordPointDistance(Corner(0), Corner(1)) * CoordPointDistance(Corner(2), Corner(1));
}

bool CQLRectangle::HasArea()
{
    return true;
}

double CQLRectangle::GetPerimeter()
{
    return 2 * CoordPointDistance(Corner(0), Corner(1)) + 2 * CoordPointDistance(Corner(1), Corner(2));
}

bool CQLRectangle::HasPerimeter()
{
    return true;
}

bool CQLRectangle::CornersMirrored()
{
    // Compares the directions of the two edges leaving corner 1 to tell which way round the
    // corners run. Directions 180 and 270 differ by 90, which is not mirrored; 0 and 270 differ by
    // 270, which is the same as -90 and is mirrored. Testing both ranges spares normalising the
    // difference.
    const float a1 = PointAngle(Corner(0) - Corner(1));
    const float a2 = PointAngle(Corner(2) - Corner(1));
    const float d = a2 - a1;
    return d > 180 || (d > -180 && d < 0);
}

int CQLRectangle::GetEffectiveHandle(int handle)
{
    // Handles are numbered round the shape, so a flip reverses their order. The swapped pairs add
    // up to 10; handles 1 and 5 keep their places.
    if (!CornersMirrored())
        return handle;
    switch (handle) {
    case 2:
        return 8;
    case 8:
        return 2;
    case 3:
        return 7;
    case 7:
        return 3;
    case 4:
        return 6;
    case 6:
        return 4;
    default:
        return handle;
    }
}

// --- Drawing

void CQLRectangle::Redraw(IS* is, ApplyParams*, RedrawParams* params)
{
    if (!is)
        return;
    const PenModel pen = GetPenModel();
    int16_t w = 0;
    pen.GetEffectiveWidth(&w);
    CoordPoint corners[4];
    for (int i = 0; i < 4; ++i)
        corners[i] = GetScaledShapePoint(i, is);
    // The stroke has corners of its own, because the pen may lie inside or outside the outline
    // while the fill still goes up to the true corners. With alignment 2 the two coincide.
    CoordPoint stroke[4] = {corners[0], corners[1], corners[2], corners[3]};
    CGlobalsManager* layer = GlobalsOf(GetSurfaceManager());
    if (pen.fAlignment != 2) {
        CoordRect bounds = kEmptyBounds;
        for (const CoordPoint& p : corners)
            bounds.Union(p);
        // The box centre is the pivot for turning corners 0 and 2 upright and for turning the
        // adjusted box back. Both turns must use the same point, or the stroke would drift off the
        // fill.
        const CoordPoint c = BoxCentre(bounds);
        const float back = NormalizeAngle(-fAngle);
        CoordRect box(Turned(corners[0], back, c), Turned(corners[2], back, c));
        // The width is cut to an even number before halving: 5 gives 4 and so 2, and at scale 2
        // the sides move by 1. Alignment 3 moves them outwards, any other value reaching this
        // point inwards.
        const float even = float(w - w % 2) / 2;
        const bool zoomed = layer && layer->GetZoomLineWeights();
        // When line weights zoom, the drawing scale is used for the division in place of the full
        // scale. A scale of 0 or less skips the division.
        const float scale = zoomed ? is->GetDrawingScale() : is->GetScale();
        const float d = scale > 0 ? even / scale : even;
        box = InsetCoordRect(box, pen.fAlignment == 3 ? -d : d);
        for (int i = 0; i < 4; ++i)
            stroke[i] = Turned(GetRectCorner(box, i), fAngle, c);
    }
    const bool outline = params && (params->fMode & RedrawParams::kOutlineMode);
    const auto path = [is](const CoordPoint* p) {
        is->BeginPath();
        is->MoveTo(p[0].h, p[0].v);
        for (int i = 1; i < 4; ++i)
            is->LineTo(p[i].h, p[i].v);
        is->ClosePath();
    };
    is->BeginDrawing();
    // The path is built once for the fill and again for the stroke, as their corners can differ.
    // Outline mode leaves out the fill but still strokes.
    path(corners);
    if (!outline) {
        const FillModel fill = fFillModel;
        ApplyFillModel(is, &fill, this, layer, nullptr, false);
    }
    path(stroke);
    ApplyPenModel(is, &pen, GetPenStyle(), layer, outline, false);
    is->EndDrawing();
}

// --- Hits and handles

bool CQLRectangle::HitsEdge(const CoordPoint& p, int a, int b)
{
    CSurfaceManager* surface = SurfaceOrDefault(GetSurfaceManager());
    CoordPoint from = Corner(a);
    CoordPoint to = Corner(b);
    const int16_t width = GetDevicePenWidth(&fPenModel, GlobalsOf(surface), surface);
    return PointNearLine(p, from, to, width, 2, surface);
}

bool CQLRectangle::HitTest(const CoordPoint& p, ApplyParams* hit)
{
    // The crossing count carries over from call to call, so the three calls must stay together and
    // in this order; only the closing one gives the answer. An unfilled rectangle can be hit on
    // its edges alone.
    if (fFillModel.fFillType != 0) {
        CountRayCrossings(kRayStart, p, Corner(0), Corner(1));
        CountRayCrossings(kRaySegment, p, Corner(1), Corner(2));
        if (CountRayCrossings(kRayClose, p, Corner(2), Corner(3)))
            return true;
    }
    return HitTestOutline(p, hit);
}

bool CQLRectangle::HitTestOutline(const CoordPoint& p, ApplyParams*)
{
    for (int i = 0; i < 4; ++i)
        if (HitsEdge(p, i, (i + 1) & 3))
            return true;
    return false;
}

bool CQLRectangle::FindEdgeAtPoint(
    const CoordPoint& p, CoordPoint* start, CoordPoint* end, long* startIndex, long* endIndex)
{
    // Near a corner two edges can be in reach; the one with the lower start index is reported.
    for (int i = 0; i < 4; ++i) {
        const int next = (i + 1) & 3;
        if (HitsEdge(p, i, next))
            return ReportEdge(Corner(i), Corner(next), i, next, start, end, startIndex, endIndex);
    }
    return false;
}

bool CQLRectangle::FindHandle(HandleHitRecord* hit, const CoordRect& r, int mode)
{
    // Mode 0 looks for corners only, and the first one that meets the rectangle wins. Every other
    // mode is left to the edge snapping.
    if (mode == 0) {
        for (int i = 0; i < 4; ++i)
            if (HitVertex(&fCorners[i], r, hit, i))
                return true;
        return false;
    }
    return SnapHandleToEdge(this, hit, mode);
}

// --- Geometric edits

CQLShape* CQLRectangle::Clone(DuplicateAction* action)
{
    auto* copy = new CQLRectangle(*this, false);
    // The copy constructor has already copied the corners; this call sets them again as the
    // duplicate action asks. Extents follow from the new corners, so they come after, and the copy
    // ends with an empty link table. The caller owns the copy.
    DuplicateDBPoints(copy->fCorners, fCorners, 4, action);
    copy->RecalcExtents();
    copy->ClearLinkTable();
    return copy;
}

bool CQLRectangle::Flip(FlipAction* action)
{
    if (!action)
        return false;
    BeginFlip(this, action);
    // Corners keep their indexes, so after a flip along one axis they run the other way round.
    // CornersMirrored detects that, and GetEffectiveHandle makes up for it in later resizes.
    for (DBPoint& corner : fCorners)
        corner = MakeFlippedDBPoint(corner, action);
    RecalcExtents();
    return true;
}

void CQLRectangle::Map(MapAction* action)
{
    if (!action)
        return;
    MapCorners(action);
}

void CQLRectangle::MirrorAcrossLine(const CoordPoint& a, const CoordPoint& b)
{
    CQLShape::MirrorAcrossLine(a, b);
    for (DBPoint& corner : fCorners)
        corner = ReflectDBPoint(corner, a, b);
    RecalcExtents();
}

void CQLRectangle::SaveState(ResizeParams& params)
{
    SavedBoxState& saved = params.fSavedBox;
    // The shape pointer marks the saved state as filled in; SwapSavedState recognises its own
    // record by it.
    saved.fShape = this;
    saved.fExtents = GetExtents();
    for (int i = 0; i < 4; ++i)
        saved.fCorners[i] = Corner(i);
    saved.fAngle = fAngle;
}

bool CQLRectangle::SwapSavedState(ResizeParams& params)
{
    if (params.fSavedBox.fShape != this)
        return false;
    // SaveState overwrites the record, so the old contents must be copied out first. The corners
    // and extents are then put back from that copy.
    const SavedBoxState before = params.fSavedBox;
    SaveState(params);
    for (int i = 0; i < 4; ++i)
        SetDBPointCoord(i, before.fCorners[i]);
    SetExtents(before.fExtents);
    RefreshDependents(false);
    return true;
}

CoordRect CQLRectangle::NewBox(const ResizeParams& params, int handle, const CoordPoint& offset)
{
    // Corners 0 and 2 are opposite each other and fix the box. The offset comes in as its own
    // argument, because the feedback code passes parameters that hold only the constraint flag.
    CoordRect box;
    ComputeResizeRect(&box, this, handle, offset, Corner(0), Corner(2),
        fShapeType == kCentredTypeId, params.fConstrain != 0, true);
    return box;
}

void CQLRectangle::SetCornersFromBox(const CoordRect& box, int a, int c)
{
    // The pivot is the middle of a diagonal, taken before any corner moves. Corners a and c must
    // therefore be opposite each other; 0 and 2 or 1 and 3 give the same point on a rectangle.
    const CoordPoint centre = MidPoint(Corner(a), Corner(c));
    CoordPoint corners[4];
    for (int i = 0; i < 4; ++i)
        corners[i] = fAngle != 0 ? Turned(GetRectCorner(box, i), fAngle, centre)
                                 : GetRectCorner(box, i);
    for (int i = 0; i < 4; ++i)
        SetDBPointCoord(i, corners[i]);
}

bool CQLRectangle::Resize(ResizeAction* action)
{
    if (!action)
        return false;
    ResizeParams& params = action->fParams;
    // A zero offset ends here without saving anything, so a repeated call finds no state to swap
    // and again changes nothing.
    if (params.fOffset == CoordPoint(0, 0))
        return true;
    // The first run finds no record of this shape and goes on to resize. A second run with the
    // same parameters restores the old corners, and a third brings the new ones back.
    if (SwapSavedState(params))
        return true;
    SaveState(params);
    const int handle = GetEffectiveHandle(params.fHandle);
    SetCornersFromBox(NewBox(params, handle, params.fOffset), 0, 2);
    RefreshDependents(true);
    return true;
}

void CQLRectangle::DrawResizeFeedback(ResizeFeedbackParams* feedback)
{
    if (!feedback)
        return;
    ResizeParams params;
    params.fConstrain = feedback->fConstrain;
    const CoordRect box = NewBox(params, GetEffectiveHandle(feedback->fHandle), feedback->fOffset);
    // Sizes are reported before the zero-offset test, so a callback also hears about a drag that
    // has not moved yet.
    if (feedback->ReportsThroughCallback()) {
        feedback->ReportSize(fShapeType, box.Width(), box.Height());
        return;
    }
    if (feedback->fOffset == CoordPoint(0, 0) || !feedback->fImagingSystem)
        return;
    // The preview is a temporary copy, so neither its new corners nor its faded pen and fill reach
    // the real shape.
    CQLRectangle preview(*this);
    preview.SetCornersFromBox(box, 1, 3);
    preview.fPenModel.fOpacity *= kFeedbackOpacity;
    preview.fFillModel.fOpacity *= kFeedbackOpacity;
    RedrawParams none;
    preview.Redraw(feedback->fImagingSystem, nullptr, &none);
    feedback->fDrawn = 1;
}

TidyUpTask* CQLRectangle::CreateTidyUpTask(DBPoint* vertex, void* data, long value)
{
    return new TidyUpShape(this, vertex, data, value);
}

void CQLRectangle::TidyUp(DBPoint* vertex, void*, long value)
{
    long k = value;
    // A vertex that is one of the corners takes precedence over the index in value; the index
    // counts only when the pointer matches none.
    for (int i = 0; i < 4; ++i)
        if (vertex == &fCorners[i])
            k = i;
    if (k < 0 || k > 3)
        return;
    const CoordPoint moved = Corner(int(k));
    const CoordPoint opposite = Corner(int(k + 2));
    // The opposite corner stays fixed and each neighbour moves to the foot of the perpendicular
    // from the moved corner onto its edge from the opposite corner. With corners (0, 0), (0, 4),
    // (3, 4) and (3, 0), moving the first to (-1, -2) puts its neighbours at (-1, 4) and (3, -2).
    // A neighbour without a foot stays where it is.
    for (int side : {1, 3}) {
        const int j = int((k + side) & 3);
        CoordPoint foot;
        if (PerpendicularFoot(moved, opposite, Corner(j), foot))
            SetDBPointCoord(j, foot);
    }
    RecalcExtents();
    Invalidate();
    if (fShapeType != 11)
        RefreshDependents(false);
}

// --- Intersections

void CQLRectangle::IntersectionsWithLine(const CoordPoint& a, const CoordPoint& b,
    std::vector<CoordPoint>& result, std::vector<ExtraCalculationParams>* extra)
{
    // A temporary polygon through the corners does the work. It starts out open, so without
    // SetClosed the edge from corner 3 to corner 0 would be missed.
    CQLPolygonShape outline(CQLPolygonShape::kTypeId, 4);
    outline.SetClosed(true);
    for (int i = 0; i < 4; ++i)
        outline.SetShapePoint(i, Corner(i));
    outline.IntersectionsWithLine(a, b, result, extra);
}

void CQLRectangle::IntersectionsWithEllipse(const CoordPoint& centre, const CoordPoint& radii,
    float angle, std::vector<CoordPoint>& result, std::vector<ExtraCalculationParams>* extra)
{
    CQLPolygonShape outline(CQLPolygonShape::kTypeId, 4);
    outline.SetClosed(true);
    for (int i = 0; i < 4; ++i)
        outline.SetShapePoint(i, Corner(i));
    outline.IntersectionsWithEllipse(centre, radii, angle, result, extra);
}

// --- Vertex editing

void CQLRectangle::InsertVertex(std::vector<CQLShape*>& result, const CoordPoint& p, bool atMidpoint)
{
    int k = -1;
    for (int i = 0; i < 4 && k < 0; ++i)
        if (HitsEdge(p, i, (i + 1) & 3))
            k = i;
    // A point on no edge leaves the result list as it was.
    if (k < 0)
        return;
    auto* made = new CQLPolygonShape(CQLPolygonShape::kTypeId, 5);
    {
        KeepObjectInfo keep(this);
        // The qualified call copies only the fill shape's part, so the five new vertices are not
        // replaced. The list neighbours and the type are set afterwards, because the polygon is a
        // shape of its own, in no list yet.
        made->CQLFillShape::CopyFrom(this);
    }
    made->fNext = made->fPrev = nullptr;
    made->fShapeType = CQLPolygonShape::kTypeId;
    made->SetClosed(true);
    for (int i = 0; i < 4; ++i) {
        // Corners after the hit edge move up by one to leave a gap at k + 1. For k = 1, corners 0
        // to 3 go to 0, 1, 3 and 4 and the new vertex is 2; for k = 3 it is 4, the last.
        const int at = i <= k ? i : i + 1;
        DBPoint* vertex = made->GetShapeDBPoint(at);
        *vertex = DBPoint(fCorners[i].GetCoordPoint(), kAnchorType, 0);
        if (fCorners[i].GetLinkedPoint()) {
            // The link is shared while the corner still holds it, and only then is the corner
            // unlinked. In the opposite order there would be nothing left to pass on.
            ShareLinkWith(vertex, made, at, &fCorners[i], this, i);
            fCorners[i].Unlink();
        }
    }
    const CoordPoint added = atMidpoint ? MidPoint(Corner(k), Corner((k + 1) & 3)) : p;
    made->SetShapeDBPoint(k + 1, DBPoint(added, kAnchorType, 0));
    CopyObjectInfoTo(made);
    made->RecalcExtents();
    made->UpdateDatum();
    result.push_back(made);
}

void CQLRectangle::DeleteVertex(std::vector<CQLShape*>& result, const CoordPoint& p)
{
    int hit = -1;
    // The first corner whose handle is hit is the one to go; with no hit nothing is made.
    for (int i = 0; i < 4 && hit < 0; ++i)
        if (ProbeHitsVertexHandle(this, p, fCorners[i]))
            hit = i;
    if (hit < 0)
        return;
    auto* made = new CQLPolygonShape(CQLPolygonShape::kTypeId, 3);
    {
        KeepObjectInfo keep(this);
        made->CQLFillShape::CopyFrom(this);
    }
    made->fNext = made->fPrev = nullptr;
    made->fShapeType = CQLPolygonShape::kTypeId;
    made->SetClosed(true);
    // The target index advances only when a corner is kept: with hit at 1, corners 0, 2 and 3
    // become vertices 0, 1 and 2. They are handed over whole, without being rebuilt as in
    // InsertVertex.
    for (int i = 0, at = 0; i < 4; ++i)
        if (i != hit)
            made->SetShapeDBPoint(at++, fCorners[i]);
    CopyObjectInfoTo(made);
    made->RecalcExtents();
    made->UpdateDatum();
    // The new polygon is handed over through the list; this rectangle itself is not removed here.
    result.push_back(made);
}
