/*
 * Lays out, measures, edits and draws dimensions of kinds 65 to 70, of which 69 and 70 are radial
 * and the others linear. A few points carry the shape: two ends and the text location, plus a
 * centre for radial kinds. An edit moves those, and RebuildGeometry then copies the shape into a
 * sketch block, computes the layout there and writes it back through ApplySketchBlock. After that
 * the value text is measured and the extents are taken, in this order, since each step uses the
 * result of the one before. fFittedEnds remembers where the linear ends were at the last layout,
 * so that TidyUp can tell how far a link has moved them.
 */
#include "engine/dimensions/CQLLineDim.h"

#include "engine/dimensions/ArcDimPoint.h"
#include "engine/dimensions/DimUnitDS.h"
#include "engine/dimensions/DimensionEditServices.h"
#include "engine/dimensions/DimensionFormatting.h"
#include "engine/dimensions/DimensionLayerServices.h"
#include "engine/dimensions/DimensionTextDrawing.h"
#include "engine/dimensions/LineDimSketchPB.h"
#include "engine/dimensions/LinearDimensionDrawing.h"
#include "engine/geometry/Angles.h"
#include "engine/geometry/HitTests.h"
#include "engine/geometry/LinkedPointModeSaver.h"
#include "engine/geometry/PointArithmetic.h"
#include "engine/imaging/PenSetup.h"
#include "engine/shapes/CQLEllipticalShape.h"
#include "engine/shapes/LineEnds.h"
#include "engine/shapes/LinkedPoint.h"
#include "engine/shapes/ResizeHelpers.h"
#include "engine/shapes/ShapeHelpers.h"
#include "engine/shapes/ShapeReaderContext.h"
#include "engine/shapes/SketcherBlocks.h"
#include "engine/shapes/StoredDBPoint.h"
#include "engine/shapes/TidyUpTask.h"
#include "engine/stream/LStream.h"

#include <algorithm>
#include <cmath>

namespace {

// Callers divide by this scale, so a missing layer, a zero or a value that is not finite counts as
// 1.
float DrawingScaleOf(CSurfaceManager* layer)
{
    const float s = layer ? layer->GetDrawingScale() : 1.0f;
    return s != 0 && std::isfinite(s) ? s : 1.0f;
}

// Here v runs from top to bottom and h from left to right. With a count of 0 the result is
// kEmptyBounds itself.
CoordRect BoundsOf(const CoordPoint* points, int count)
{
    CoordRect r = kEmptyBounds;
    for (int i = 0; i < count; ++i) {
        r.top = std::min(r.top, points[i].v);
        r.left = std::min(r.left, points[i].h);
        r.bottom = std::max(r.bottom, points[i].v);
        r.right = std::max(r.right, points[i].h);
    }
    return r;
}

void AddPoint(CoordRect& r, const CoordPoint& p)
{
    r.top = std::min(r.top, p.v);
    r.left = std::min(r.left, p.h);
    r.bottom = std::max(r.bottom, p.v);
    r.right = std::max(r.right, p.h);
}

// The result is the upright box round the turned corners, not a turned rectangle.
CoordRect TurnedBounds(const CoordRect& r, float angle)
{
    CoordPoint corners[4];
    RotateRectCorners(angle, r, corners);
    return BoundsOf(corners, 4);
}

// A box of no height or width, such as top 5 and bottom 5, is not empty; only edges in the wrong
// order make it so. Written as a negation, the test also counts a NaN edge as empty.
bool IsEmptyRect(const CoordRect& r)
{
    return !(r.top <= r.bottom && r.left <= r.right);
}

// The order in which the datum marks are looked for.
constexpr int kDatumOrder[5] = {0, 1, 7, 8, 2};

// A point in a frame turned to the unit vector u (v, h): along u and across it.
struct FramePoint {
    double along;
    double across;
};

// With u = (0, 1), along is simply h and across is v. FromFrame undoes this exactly only while u
// has length 1.
FramePoint InFrame(const CoordPoint& p, const CoordPoint& u)
{
    return {double(p.v) * u.v + double(p.h) * u.h, double(p.v) * u.h - double(p.h) * u.v};
}

CoordPoint FromFrame(double along, double across, const CoordPoint& u)
{
    return CoordPoint(float(u.v * along + u.h * across), float(u.h * along - u.v * across));
}

// Where c goes when the ends a and b move to na and nb, each pair read in its own frame (u
// before, nu after). Across the line, c keeps its distance from the nearer end; along it, it
// keeps its share of the way between the ends, or its distance beyond the end it lies beyond.
CoordPoint FollowEnds(const CoordPoint& c, const CoordPoint& a, const CoordPoint& b,
    const CoordPoint& u, const CoordPoint& na, const CoordPoint& nb, const CoordPoint& nu)
{
    const FramePoint fc = InFrame(c, u), fa = InFrame(a, u), fb = InFrame(b, u);
    const FramePoint ga = InFrame(na, nu), gb = InFrame(nb, nu);
    const double shiftA = ga.along - fa.along, shiftB = gb.along - fb.along;
    double along;
    // Both ends shifted alike along the line, so c shifts with them. This also covers ends that
    // coincide and move together.
    if (shiftA == shiftB) {
        along = fc.along + shiftA;
    } else if (fa.along == fb.along) {
        // The ends lie at the same place along the line, so a share of the way between them would
        // divide by zero; c takes the mean of the two shifts.
        along = fc.along + (shiftA + shiftB) / 2;
    } else {
        // With ends at 0 and 10 that move to 0 and 20, a c at 4 has t = 0.4 and goes to 8, while a
        // c at 13 lies 3 beyond the second end and goes to 23.
        const double t = (fc.along - fa.along) / (fb.along - fa.along);
        // Ends that changed places turn the distance beyond them round.
        const double turn = (gb.along - ga.along) / (fb.along - fa.along) < 0 ? -1 : 1;
        if (t >= 0 && t <= 1)
            along = ga.along + t * (gb.along - ga.along);
        else if (t > 1)
            along = gb.along + turn * (fc.along - fb.along);
        else
            along = ga.along + turn * (fc.along - fa.along);
    }
    // With a at 0 and b at 5 across, a c at 7 is nearer to b; if b goes to 6, c goes to 8. A tie
    // is decided for a.
    const bool nearerA = std::fabs(fc.across - fa.across) <= std::fabs(fc.across - fb.across);
    const double across
        = nearerA ? ga.across + (fc.across - fa.across) : gb.across + (fc.across - fb.across);
    return FromFrame(along, across, nu);
}

// The unit vector from a to b; h alone when they coincide.
CoordPoint Direction(const CoordPoint& a, const CoordPoint& b)
{
    const double dv = double(b.v) - a.v, dh = double(b.h) - a.h;
    const double length = std::hypot(dv, dh);
    // Written so that a NaN length is caught along with zero, which keeps the division below from
    // spreading it.
    if (!(length > 0) || !std::isfinite(length))
        return CoordPoint(0, 1);
    return CoordPoint(float(dv / length), float(dh / length));
}

} // namespace

// --- Construction

CQLLineDim::CQLLineDim(int kind)
{
    fShapeType = kind;
}

// The points are copied as they stand here; Clone afterwards replaces them with unlinked ones.
CQLLineDim::CQLLineDim(const CQLLineDim& other)
    : CQLAssocDim(other)
    , fStoredFlag(other.fStoredFlag)
    , fStoredValue(other.fStoredValue)
{
    for (int i = 0; i < kPointCount; ++i)
        fPoints[i] = other.fPoints[i];
    fFittedEnds[0] = other.fFittedEnds[0];
    fFittedEnds[1] = other.fFittedEnds[1];
    fAuxValue = other.fAuxValue;
}

CQLLineDim::CQLLineDim(LStream* stream, int type)
    : CQLAssocDim(stream, type)
{
    for (DBPoint& point : fPoints) {
        DDBPoint record;
        *stream >> record;
        point = FromVertexRecord(record);
        // The flags in the record are kept except for the linked flag, so a point does not claim a
        // link that has not been made for it here.
        point.SetFlags(record.fFlags & ~DBPoint::kLinkedFlag);
    }
    int32_t flag = 0;
    // The last number is read only to keep the stream in step; WriteData puts a 0 in its place.
    int64_t reserved = 0;
    *stream >> flag >> fAuxValue >> fStoredValue >> reserved;
    fStoredFlag = flag != 0;
    fLineReserved = 0;
    // The ends just read count as fitted, so the first FollowFittedEnds finds nothing moved and
    // leaves the text location where the file put it.
    fFittedEnds[0] = fPoints[0].GetCoordPoint();
    fFittedEnds[1] = fPoints[1].GetCoordPoint();
}

CQLLineDim::CQLLineDim(int type, LStream* stream, const void* colorTable, uint64_t colorCount,
    const DashStyle* dashTable, uint64_t dashCount)
    : CQLAssocDim(type, stream, colorTable, colorCount, dashTable, dashCount)
{
    for (DBPoint& point : fPoints)
        *stream >> point;
    fAuxValue = 0;
    fFittedEnds[0] = fPoints[0].GetCoordPoint();
    fFittedEnds[1] = fPoints[1].GetCoordPoint();
}

CQLLineDim::~CQLLineDim() = default;

// --- Points

long CQLLineDim::GetNumShapePoints()
{
    // Only points 0 and 1 are open to outside editing as shape points; the others are reached
    // through the handles and the layout.
    return 2;
}

DBPoint* CQLLineDim::GetShapeDBPoint(long i)
{
    // An index other than 1 gives point 0, while the setters ignore an index other than 0 or 1.
    return &fPoints[i == 1 ? 1 : 0];
}

const DBPoint* CQLLineDim::GetShapeDBPointConst(long i)
{
    return &fPoints[i == 1 ? 1 : 0];
}

void CQLLineDim::SetShapeDBPoint(long i, const DBPoint& point)
{
    if (i == 0 || i == 1)
        fPoints[i] = point;
}

CoordPoint CQLLineDim::GetShapePoint(long i)
{
    return fPoints[i == 1 ? 1 : 0].GetCoordPoint();
}

void CQLLineDim::SetShapePoint(long i, const CoordPoint& p)
{
    if (i == 0 || i == 1)
        fPoints[i].SetCoordPoint(p);
}

DBPoint* CQLLineDim::GetDatumVertex(int* kind)
{
    if (kind)
        *kind = GetDatumKind();
    return &fPoints[0];
}

// For linear kinds this is the middle between the measured points, not the middle of the dimension
// line, which may lie well away from them.
CoordPoint CQLLineDim::GetDatumCenter(int* kind)
{
    if (kind)
        *kind = GetDatumKind();
    if (IsRadial())
        return fPoints[0].GetCoordPoint();
    return MidPoint(fPoints[0].GetCoordPoint(), fPoints[1].GetCoordPoint());
}

bool CQLLineDim::FindDatumVertex(CoordPoint* point, int* kind)
{
    // The kind is filled in even when no marked point is found and false is returned.
    if (kind)
        *kind = GetDatumKind();
    for (int i : kDatumOrder) {
        if (fPoints[i].IsDatumVertex()) {
            if (point)
                *point = fPoints[i].GetCoordPoint();
            return true;
        }
    }
    return false;
}

bool CQLLineDim::MarkDatumVertex(const CoordPoint& p)
{
    // The coordinates must be exactly equal. If several points lie on p, the first in kDatumOrder
    // gets the mark, and older marks stay until ClearDatumVertex.
    for (int i : kDatumOrder) {
        if (fPoints[i].GetCoordPoint() == p) {
            fPoints[i].SetDatumVertex(true);
            return true;
        }
    }
    return false;
}

void CQLLineDim::ClearDatumVertex()
{
    for (int i : {0, 1, 2, 7, 8})
        fPoints[i].SetDatumVertex(false);
}

void CQLLineDim::Offset(const CoordPoint& delta)
{
    // A radial dimension moves its four carrying points and has the rest laid out anew. A linear
    // one shifts what it has stored, so its layout needs no rebuild.
    if (IsRadial()) {
        for (int i : {2, 0, 7, 8})
            fPoints[i].Offset(delta);
        RebuildGeometry(this);
    } else {
        for (DBPoint& point : fPoints)
            point.Offset(delta);
        // The fitted ends must move too; otherwise FollowFittedEnds would take the shift for a
        // move of the ends and shift the text location a second time.
        for (CoordPoint& end : fFittedEnds)
            end = end + delta;
        fTextRect.Offset(delta);
        fValueRect.Offset(delta);
    }
    RecalcExtents();
}

// --- Extents

CoordRect CQLLineDim::ComputeExtents()
{
    // Only points 0 and 1 count here; RecalcExtents builds the full box with witness lines, end
    // marks and text.
    const CoordPoint points[2] = {fPoints[0].GetCoordPoint(), fPoints[1].GetCoordPoint()};
    return BoundsOf(points, 2);
}

// Builds the box of the lines first, then that of the text, and stores the union as extents. The
// text box is also kept in fTextRect, which HitTest and EnumerateHandles read.
void CQLLineDim::RecalcExtents()
{
    LinkedPointModeSaver mode;
    CSurfaceManager* layer = GetSurfaceManager();
    const bool radial = IsRadial();
    // A and b are copies, so widening them for the pen leaves the stored points alone.
    CoordPoint a = fPoints[radial ? 7 : 0].GetCoordPoint();
    CoordPoint b = fPoints[radial ? 8 : 1].GetCoordPoint();
    AdjustLineEndsForPen(
        fPenModel, kBothEnds, false, &a, &b, &a, &b, SurfaceOrDefault(layer), GlobalsOf(layer));
    const CoordPoint ends[2] = {a, b};
    CoordRect r = BoundsOf(ends, 2);
    if (radial) {
        AddPoint(r, fPoints[2].GetCoordPoint());
    } else {
        AddPoint(r, fPoints[4].GetCoordPoint());
        AddPoint(r, fPoints[6].GetCoordPoint());
    }
    // Points 9 and 10 are the leader, 11 and 12 its shoulder. A pair with equal points draws no
    // line, and its position must not stretch the box.
    for (int i : {9, 11}) {
        const CoordPoint p = fPoints[i].GetCoordPoint();
        const CoordPoint q = fPoints[i + 1].GetCoordPoint();
        if (p != q) {
            AddPoint(r, p);
            AddPoint(r, q);
        }
    }
    const float marks = GetEndMarksExtent(fPenModel);
    r = CoordRect {r.top - marks, r.left - marks, r.bottom + marks, r.right + marks};
    // Arrows outside the ends need room for their extra line. Its length is converted to screen
    // units and divided by the drawing scale, and the box grows by it on all four sides, whatever
    // the direction of the line.
    if (!fFormat.fArrowsInside) {
        const float outside
            = DimLengthToScreen(DimLayerUnitCode(layer), float(fStandard.dsOutsideLineLen))
            / DrawingScaleOf(layer);
        r = CoordRect {r.top - outside, r.left - outside, r.bottom + outside, r.right + outside};
    }
    SetExtents(r);
    CoordRect text = ComputeTextRect(this, layer);
    // ComputeTextRect gives a box that has been moved for the angle but is still upright, so the
    // space taken by turned text is worked out here.
    if (fFormat.fTextDisplayType != 0 && !IsEmptyRect(text))
        text = TurnedBounds(text, fAngle);
    fTextRect = text;
    CoordRect all;
    UnionValidCoordRects(r, text, all);
    SetExtents(all);
}

void CQLLineDim::SetPenWidth(float width)
{
    // The box depends on the pen through its line ends and end marks, so a new width needs new
    // extents as well as a new layout.
    CQLAssocDim::SetPenWidth(width);
    RebuildGeometry(this);
    RecalcExtents();
}

// --- Stream

void CQLLineDim::WriteData(LStream* stream)
{
    // The thirteen-point layout and the four values after it must keep the order in which the
    // stream constructor reads them.
    CQLAssocDim::WriteData(stream);
    for (const DBPoint& point : fPoints)
        *stream << ToVertexRecord(point);
    *stream << int32_t(fStoredFlag ? 1 : 0) << fAuxValue << fStoredValue << int64_t(0);
}

int CQLLineDim::ReadExtraData(ShapeReaderContext* context)
{
    const int consumed = CQLAssocDim::ReadExtraData(context);
    // The value is measured again rather than taken from the file, unless a label of its own
    // replaces the measured text. The count returned is that of the base class, as nothing more is
    // read here.
    if (context && context->fStream && !fFormat.fUseDimensionLabel)
        UpdateValueText(GetSurfaceManager(), this);
    return consumed;
}

// --- Edits

void CQLLineDim::Refit(CSurfaceManager* layer)
{
    // The order matters: kinds 68 to 70 are measured between points 7 and 8, which the rebuild may
    // move, and the text box can only be sized once the new text is set.
    RebuildGeometry(this);
    UpdateValueText(layer, this);
    RecalcExtents();
}

// Makes an unlinked copy, scaled and offset if the action brings parameters, and lays it out for
// the layer it goes to. The copy is returned to the caller and not kept here.
CQLShape* CQLLineDim::Clone(DuplicateAction* action)
{
    const DimensionEditServices& services = GetDimensionEditServices();
    const DuplicateParams* params
        = action && services.fCloneParams ? services.fCloneParams(action) : nullptr;
    const CoordPoint offset
        = params && services.fCloneOffset ? services.fCloneOffset(action) : CoordPoint();
    auto* copy = new CQLLineDim(*this);
    for (int i : {0, 1, 2, 7, 8, 3, 4, 5, 6, 12, 10})
        copy->fPoints[i] = params ? ScaleAndOffsetDBPoint(fPoints[i], offset, *params)
                                  : fPoints[i].CopyUnlinked();
    // Points 9 and 11 are copied without scaling or offset, which does no harm because the rebuild
    // below sets them anew.
    for (int i : {9, 11})
        copy->fPoints[i] = fPoints[i].CopyUnlinked();
    CSurfaceManager* layer
        = action && services.fCloneLayer ? services.fCloneLayer(action) : GetSurfaceManager();
    if (layer)
        copy->SetSurfaceManager(layer);
    // The standard lengths must be in the units of the target layer before the layout uses them.
    ConvertDimStdToUnits(copy->fStandard, DimLayerUnitCode(layer));
    RebuildGeometry(copy);
    UpdateValueText(layer, copy);
    copy->RecalcExtents();
    copy->ClearLinkTable();
    return copy;
}

bool CQLLineDim::Flip(FlipAction* action)
{
    // Without an action or the needed services nothing is touched and false is returned.
    const DimensionEditServices& services = GetDimensionEditServices();
    if (!action || !services.fFlipKind || !services.fFlipSums)
        return false;
    Invalidate();
    const int16_t command = services.fFlipKind(action);
    CoordPoint& sums = *services.fFlipSums(action);
    if (IsRadial()) {
        // A shape without an owner is flipped about its own middle, so it sets the sums itself;
        // with an owner the sums already in the action hold. A sum is twice the centre: edges at
        // 10 and 30 give 40, and 40 - 10 is 30.
        if (!GetOwner()) {
            const CoordPoint a = fPoints[7].GetCoordPoint(), b = fPoints[8].GetCoordPoint();
            sums = CoordPoint(a.v + b.v, a.h + b.h);
        }
        for (int i : {7, 8, 2})
            fPoints[i] = MakeFlippedDBPoint(fPoints[i], action);
        // The centre is taken from the points after the flip: the middle of the line for kind 70,
        // its first end for kind 69.
        const CoordPoint centre = fShapeType == 70
            ? MidPoint(fPoints[7].GetCoordPoint(), fPoints[8].GetCoordPoint())
            : fPoints[7].GetCoordPoint();
        fPoints[0].SetCoordPoint(centre);
    } else {
        if (!GetOwner()) {
            const CoordRect& e = GetExtents();
            sums = CoordPoint(e.top + e.bottom, e.left + e.right);
        }
        // Kind 68 is laid out along its own fAngle, as FollowFittedEnds shows, so the angle has to
        // be mirrored with the points.
        if (fShapeType == 68)
            fAngle = MirrorAngle(fAngle, command);
        for (int i : {0, 1, 2})
            fPoints[i] = MakeFlippedDBPoint(fPoints[i], action);
    }
    Refit(GetSurfaceManager());
    return true;
}

void CQLLineDim::Rotate(RotateAction* action)
{
    const DimensionEditServices& services = GetDimensionEditServices();
    if (!action || !services.fRotation)
        return;
    TSinCos turn;
    CoordPoint centre;
    int32_t about = 0;
    CSurfaceManager* layer = nullptr;
    services.fRotation(action, &turn, &centre, &about, &layer);
    auto turnPoint = [&](int i) {
        CoordPoint p;
        RotatePoint(p, fPoints[i].GetCoordPoint(), turn, centre);
        fPoints[i].SetCoordPoint(p);
    };
    if (IsRadial()) {
        for (int i : {7, 8, 2})
            turnPoint(i);
        // With about at 1 the centre point stays where it is and only the line and text location
        // turn round it.
        if (about != 1)
            turnPoint(0);
    } else {
        for (int i : {0, 1, 2})
            turnPoint(i);
        if (fShapeType != 68)
            GetTextAngle(this);
    }
    // A layer named by the action goes before the one the shape is on.
    Refit(layer ? layer : GetSurfaceManager());
}

void CQLLineDim::Map(MapAction* action)
{
    const DimensionEditServices& services = GetDimensionEditServices();
    if (!action || !services.fMapRects)
        return;
    CoordRect source, destination;
    services.fMapRects(action, &source, &destination);
    const bool radial = IsRadial();
    // Only the two ends and the text location are mapped; Refit derives the other points from
    // them. Mapping those too would be undone by the rebuild.
    for (int i : {radial ? 7 : 0, radial ? 8 : 1, 2}) {
        CoordPoint p = fPoints[i].GetCoordPoint();
        MapPointBetweenRects(p, source, destination);
        fPoints[i].SetCoordPoint(p);
    }
    Refit(GetSurfaceManager());
}

void CQLLineDim::MirrorAcrossLine(const CoordPoint& a, const CoordPoint& b)
{
    CQLShape::MirrorAcrossLine(a, b);
    const bool radial = IsRadial();
    for (int i : {radial ? 7 : 0, radial ? 8 : 1, 2})
        fPoints[i] = ReflectDBPoint(fPoints[i], a, b);
    Refit(GetSurfaceManager());
}

// Tests the dimension line at its pen width and the thinner leader, shoulder and witness lines at
// width 1, then the text box with its edges included. For turned text the box is the upright one
// from RecalcExtents, so its corners count as hits too.
bool CQLLineDim::HitTest(const CoordPoint& p, ApplyParams*)
{
    CSurfaceManager* surface = SurfaceOrDefault(GetSurfaceManager());
    const int16_t width = GetDevicePenWidth(&fPenModel, GlobalsOf(surface), surface);
    auto near = [&](int i, int j, int16_t w) {
        CoordPoint a = fPoints[i].GetCoordPoint(), b = fPoints[j].GetCoordPoint();
        return PointNearLine(p, a, b, w, 2, surface);
    };
    if (near(7, 8, width) || near(10, 8, 1))
        return true;
    if (fFormat.fLeaderType != 0 && near(10, 12, 1))
        return true;
    if (!IsRadial() && (near(3, 4, 1) || near(5, 6, 1)))
        return true;
    const CoordRect& r = fTextRect;
    return p.v >= r.top && p.v <= r.bottom && p.h >= r.left && p.h <= r.right;
}

bool CQLLineDim::FindHandle(HandleHitRecord* hit, const CoordRect& r, int mode)
{
    // Only mode 0 looks for a handle, and point 0 wins when both points lie in r.
    if (mode != 0)
        return false;
    return HitVertex(&fPoints[0], r, hit, -1) || HitVertex(&fPoints[1], r, hit, -1);
}

// Offers one handle after another until the callback accepts one; true means that it did and that
// out, if given, describes it. Codes 1 and 2 are the measured points, 3 and 4 the ends of the
// dimension line, and 10 the text. A dimension that is not shown offers none.
bool CQLLineDim::EnumerateHandles(
    HandleCallback callback, void* context, EnumeratedHandle* out, long extra)
{
    if (!callback || !(fDimFlags & kShownFlag))
        return false;
    auto offer = [&](int code, int point, int other) {
        const CoordPoint p = fPoints[point].GetCoordPoint();
        if (!callback(p, kLaidOutPointType, context, extra))
            return false;
        if (out) {
            out->fHandle = int16_t(code);
            out->fPoint = p;
            out->fOtherPoint = fPoints[other].GetCoordPoint();
        }
        return true;
    };
    if (!IsRadial()) {
        // A measured point that is linked is not offered, since its position comes from the link.
        if (!fPoints[0].GetLinkedPoint() && offer(1, 0, 1))
            return true;
        if (!fPoints[1].GetLinkedPoint() && offer(2, 1, 0))
            return true;
    }
    if (offer(3, 7, 8) || offer(4, 8, 7))
        return true;
    CoordPoint corners[4];
    if (fFormat.fTextDisplayType == 0)
        RotateRectCorners(0, fTextRect, corners);
    else
        GetRotatedRectCorners(fTextRect, BoxCentre(fTextRect), corners, fAngle);
    for (const CoordPoint& corner : corners) {
        // Each corner of the text box is offered, but the handle reported is the text location,
        // which is the point that MoveHandle shifts for code 10. fOtherPoint is left as it was.
        if (!callback(corner, kLaidOutPointType, context, extra))
            continue;
        if (out) {
            out->fHandle = 10;
            out->fPoint = fPoints[2].GetCoordPoint();
        }
        return true;
    }
    return false;
}

// Applies a drag to the carrying points and lays the dimension out again. For linear kinds an
// unknown handle returns before anything has changed.
void CQLLineDim::MoveHandle(int handle, const CoordPoint& offset)
{
    CSurfaceManager* layer = GetSurfaceManager();
    if (!IsRadial()) {
        switch (handle) {
        case 10:
            fPoints[2].Offset(offset);
            break;
        case 3:
        case 4:
            // Either end of the dimension line takes the whole line and the text location along,
            // so the line moves without turning.
            for (int i : {7, 8, 2})
                fPoints[i].Offset(offset);
            break;
        case 1:
            fPoints[0].Offset(offset);
            break;
        case 2:
            fPoints[1].Offset(offset);
            break;
        default:
            return;
        }
        RebuildGeometry(this);
        UpdateValueText(layer, this);
        RecalcExtents();
        return;
    }
    // The block works on its own copy of the ends and location, which are then taken back point by
    // point.
    RadDimSketchPB block(this);
    MoveRadialHandle(block, handle, offset);
    fPoints[7].SetCoordPoint(block.fFirstPoint);
    fPoints[8].SetCoordPoint(block.fSecondPoint);
    fPoints[2].SetCoordPoint(block.fLocation);
    // An unlinked centre of a diameter follows the middle of the moved line; a linked one stays
    // with its link.
    if (fShapeType == 70 && !fPoints[0].GetLinkedPoint())
        fPoints[0].SetCoordPoint(MidPoint(block.fFirstPoint, block.fSecondPoint));
    RebuildGeometry(this);
    UpdateValueText(layer, this);
    // TidyUp puts the line back on the linked curve and takes the extents itself. Passing no data
    // tells it to leave the text location alone, since the drag has already placed it.
    if (fPoints[0].GetLinkedPoint())
        TidyUp(&fPoints[0], nullptr, 0);
    else
        RecalcExtents();
}

// Turns a typed length into the handle and offset that a drag would have given, and leaves them in
// the record. Nothing on the shape itself changes.
bool CQLLineDim::ApplyResizeParams(
    ResizeParams* record, const DoublePoint& current, const TypedResizeValues& values)
{
    if (!record)
        return false;
    const int kind = fShapeType;
    const double requested = values.fPoint.x;
    int code = record->fHandle;
    CoordPoint offset;
    if (kind == 65 || kind == 66) {
        const bool horizontal = kind == 65;
        if (code == -1)
            code = horizontal ? 2 : 1;
        float amount = float(values.fAbsolute ? requested - current.x : requested);
        if (!values.fAbsolute) {
            if (record->fHandle == 1)
                amount = -amount;
        } else if (amount != 0) {
            const CoordPoint p7 = fPoints[7].GetCoordPoint(), p8 = fPoints[8].GetCoordPoint();
            // The ends may stand in either order, so a trial step shows whether the amount
            // lengthens the line. With point 7 at h 100 and point 8 at 40, an amount of 10 on
            // point 8 would shorten 60 to 50, so it becomes -10 and the length 70.
            const CoordPoint step = horizontal ? CoordPoint(0, amount) : CoordPoint(amount, 0);
            const double before = CoordPointDistance(p7, p8);
            const double after
                = code == 1 ? CoordPointDistance(p7 + step, p8) : CoordPointDistance(p7, p8 + step);
            if ((after - before) * amount < 0)
                amount = -amount;
        }
        offset = horizontal ? CoordPoint(0, amount) : CoordPoint(amount, 0);
    } else {
        const bool radial = IsRadial();
        if (radial) {
            if (code == -1)
                code = 4;
            // Handles above 4, such as 10 for the text, have no length to change and stand for the
            // second end.
            code = std::min(code, 4);
            record->fConstrain = 0;
        } else {
            if (code == -1)
                code = 2;
            // An aligned dimension resizes its measured points, so line handles 3 and 4 become 1
            // and 2.
            if (kind == 67 && code >= 3)
                code -= 2;
        }
        const bool useDimensionLine = radial || kind == 68;
        const CoordPoint first = fPoints[useDimensionLine ? 7 : 0].GetCoordPoint();
        const CoordPoint second = fPoints[useDimensionLine ? 8 : 1].GetCoordPoint();
        // The end named by the handle moves and the other stays fixed.
        const bool secondMoves = radial ? code == 4 : code != 1;
        const CoordPoint fixed = secondMoves ? first : second;
        const CoordPoint moving = secondMoves ? second : first;
        const double length = CoordPointDistance(fixed, moving);
        // Radial kinds take the typed number as the whole length even when it is not marked
        // absolute; for the others a relative number is added to the present length.
        const double wanted = values.fAbsolute || radial ? requested : length + requested;
        // A line of no length has no direction to grow in, so its offset stays zero. Otherwise,
        // from (0, 0) to (30, 40) with 75 wanted, f is 1.5, the target (45, 60) and the offset
        // (15, 20).
        if (length > 0) {
            const double f = wanted / length;
            const CoordPoint target(float(fixed.v + (moving.v - fixed.v) * f),
                float(fixed.h + (moving.h - fixed.h) * f));
            offset = target - moving;
        }
    }
    record->fHandle = int16_t(code);
    record->fOffset = offset;
    return true;
}

// Shows how the dimension would look during a drag. The offset is first held to the directions
// that suit the kind and handle, then applied to a sketch block, so the stored shape does not
// change.
void CQLLineDim::DrawResizeFeedback(ResizeFeedbackParams* feedback)
{
    if (!feedback)
        return;
    const int kind = fShapeType;
    const int handle = feedback->fHandle;
    CoordPoint offset = feedback->fOffset;
    const float measured = PointAngle(fPoints[1].GetCoordPoint() - fPoints[0].GetCoordPoint());
    const bool constrain = feedback->fConstrain != 0;
    auto alongH = [&] { offset.v = 0; };
    auto alongV = [&] { offset.h = 0; };
    // The measured points move freely unless the constraint is on, which then holds them to the
    // direction being measured.
    if ((handle == 1 || handle == 2) && constrain) {
        if (kind == 65)
            alongH();
        else if (kind == 66)
            alongV();
        else if (kind == 67)
            offset = ConstrainToAngle(offset, measured);
    } else if (handle == 3 || handle == 4) {
        // The dimension line slides only across the measured direction, with or without the
        // constraint: for an aligned dimension at 30 degrees the drag is held to 120.
        if (kind == 65)
            alongV();
        else if (kind == 66)
            alongH();
        else if (kind == 67)
            offset = ConstrainToAngle(offset, NormalizeAngle(measured + 90));
    } else if (handle == 10) {
        // Text is kept on its line for the horizontal and vertical kinds, but for an aligned one
        // only under the constraint.
        if (kind == 65)
            alongH();
        else if (kind == 66)
            alongV();
        else if (kind == 67 && constrain)
            offset = ConstrainToAngle(offset, measured);
    }
    CSurfaceManager* layer = GetSurfaceManager();
    CoordPoint points[5];
    if (IsRadial()) {
        RadDimSketchPB block(this);
        MoveRadialHandle(block, handle, offset);
        ComputeLineDimGeometry(block, layer);
        points[0] = block.fFirstPoint;
        points[1] = block.fSecondPoint;
        points[2] = block.fLocation;
        points[3] = block.fLeaderStart;
        points[4] = block.fLeaderEnd;
        if (!feedback->ReportsThroughCallback()) {
            DrawRadialFeedback(block, feedback->fImagingSystem, layer);
            // Reports whether there was an imaging system to draw in.
            feedback->fDrawn = feedback->fImagingSystem ? 1 : 0;
        }
    } else {
        LineDimSketchPB block(this);
        if (handle == 1)
            block.fFirstPoint += offset;
        else if (handle == 2)
            block.fSecondPoint += offset;
        else if (handle == 3 || handle == 4 || handle == 10)
            block.fLocation += offset;
        ComputeLineDimGeometry(block, layer);
        points[0] = block.fFirstPoint;
        points[1] = block.fSecondPoint;
        points[2] = block.fLocation;
        points[3] = block.fDimLineStart;
        points[4] = block.fDimLineEnd;
        if (!feedback->ReportsThroughCallback()) {
            DrawLinearFeedback(block, feedback->fImagingSystem);
            feedback->fDrawn = feedback->fImagingSystem ? 1 : 0;
        }
    }
    if (feedback->ReportsThroughCallback()) {
        ResizeFeedbackReport report;
        report.fKind = kind;
        // The report points at a local array, so the callback must copy the five points if it
        // needs them after it returns.
        report.fPoints = points;
        report.fPointCount = 5;
        feedback->fCallback(feedback->fUserData, report);
    }
}

bool CQLLineDim::Resize(ResizeAction* action)
{
    const DimensionEditServices& services = GetDimensionEditServices();
    ResizeParams* params
        = action && services.fResizeParams ? services.fResizeParams(action) : nullptr;
    if (!params)
        return false;
    // Uses the handle and offset in the parameters of the action, then refreshes what depends on
    // this shape.
    MoveHandle(params->fHandle, params->fOffset);
    RefreshDependents(true);
    return true;
}

void CQLLineDim::ScaleGeometry(const LongRatio& ratio, double factor)
{
    for (int i = 0; i <= 10; ++i)
        ScaleDBPoint(&fPoints[i], ratio, factor);
    // The fitted ends are scaled with the points so that FollowFittedEnds does not see the scaling
    // as a move. They pass through a temporary DBPoint because the scaling helper works on that
    // type.
    for (CoordPoint& end : fFittedEnds) {
        DBPoint scaled;
        scaled.SetPlainPoint(end);
        ScaleDBPoint(&scaled, ratio, factor);
        end = scaled.GetCoordPoint();
    }
    // The shoulder points are scaled only when there is a leader; no rebuild follows here to
    // correct them.
    if (fFormat.fLeaderType != 0) {
        ScaleDBPoint(&fPoints[11], ratio, factor);
        ScaleDBPoint(&fPoints[12], ratio, factor);
    }
}

CoordPoint CQLLineDim::GetRotationCenter()
{
    if (IsRadial())
        return fPoints[0].GetCoordPoint();
    // The box takes in both measured points and the far ends of the witness lines, so the centre
    // lies between the measured object and the dimension line.
    const CoordPoint points[4] = {fPoints[0].GetCoordPoint(), fPoints[1].GetCoordPoint(),
        fPoints[4].GetCoordPoint(), fPoints[6].GetCoordPoint()};
    return BoxCentre(BoundsOf(points, 4));
}

TidyUpTask* CQLLineDim::CreateTidyUpTask(DBPoint* vertex, void* data, long value)
{
    // A datum that sat on the stored position of the linked vertex goes along to its present
    // position.
    if (vertex && vertex->GetLinkedPoint() && GetDatum() == vertex->GetStoredPoint())
        fDatum = vertex->GetCoordPoint();
    new TidyUpShape(this, vertex, data, value);
    return nullptr;
}

void CQLLineDim::FollowFittedEnds()
{
    const CoordPoint a = fPoints[0].GetCoordPoint(), b = fPoints[1].GetCoordPoint();
    const CoordPoint fa = fFittedEnds[0], fb = fFittedEnds[1];
    // Nothing moved since the last layout, so a location placed by hand stays exactly where it is.
    if (a == fa && b == fb)
        return;
    // The frame is the direction being measured: h by default, v for kind 66, the line through the
    // ends before and after for kind 67, and fAngle for kind 68. With kind 65, ends at h 0 and 100
    // and text at 50, moving the second end to 200 takes the text to 100.
    CoordPoint u(0, 1), nu(0, 1);
    if (fShapeType == 66) {
        u = nu = CoordPoint(1, 0);
    } else if (fShapeType == 67) {
        u = Direction(fa, fb);
        nu = Direction(a, b);
    } else if (fShapeType == 68) {
        RotateVectorByAngle(fAngle, u, CoordPoint(0, 1));
        nu = u;
    }
    fPoints[2].SetCoordPoint(FollowEnds(fPoints[2].GetCoordPoint(), fa, fb, u, a, b, nu));
    // Remembering the new ends makes a second call with no further move do nothing.
    fFittedEnds[0] = a;
    fFittedEnds[1] = b;
}

// Takes the old ends of the line as arguments, since points 7 and 8 already hold the new ones.
void CQLLineDim::FollowRadialEnds(const CoordPoint& start, const CoordPoint& end)
{
    const CoordPoint a = fPoints[7].GetCoordPoint(), b = fPoints[8].GetCoordPoint();
    if (a == start && b == end)
        return;
    fPoints[2].SetCoordPoint(FollowEnds(
        fPoints[2].GetCoordPoint(), start, end, Direction(start, end), a, b, Direction(a, b)));
}

// Brings the dimension up to date after a link or a drag has moved it. The text location must
// follow the ends before RebuildGeometry runs, because the rebuild overwrites the fitted ends that
// the move is measured from.
void CQLLineDim::TidyUp(DBPoint*, void* data, long)
{
    const int kind = fShapeType;
    if (kind >= 65 && kind <= 67)
        GetTextAngle(this);
    // The location goes with the ends that moved: the defining points of linear kinds; for
    // radial kinds the line put back on its curve, when a link (not the dimension's own
    // handle, which passes no old position) moved it.
    if (!IsRadial())
        FollowFittedEnds();
    LinkedPoint* link = fPoints[0].GetLinkedPoint();
    if (IsRadial() && link && link->GetPointType() == kArcDimPointType) {
        auto* arcPoint = dynamic_cast<ArcDimPoint*>(link);
        // A link that follows something other than an elliptical shape leaves the line as it is.
        auto* arc
            = arcPoint ? dynamic_cast<CQLEllipticalShape*>(arcPoint->GetFollowedShape()) : nullptr;
        if (arc) {
            const CoordPoint start = fPoints[7].GetCoordPoint();
            const CoordPoint end = fPoints[8].GetCoordPoint();
            const CoordPoint centre = arc->GetCenter();
            const CoordPoint radii = arc->GetRadii();
            const float rotation = arc->fAngle;
            // The present direction of the line is kept, but read relative to the turned ellipse;
            // the vector found on the curve is turned back below.
            const float direction = NormalizeAngle(
                PointAngle(fPoints[8].GetCoordPoint() - fPoints[7].GetCoordPoint()) - rotation);
            const TSinCos along(direction);
            // With radii of 20 in v and 30 in h and a direction of 0, the vector is 30 along h. A
            // diameter then runs from 30 on one side of the centre to 30 on the other, and a
            // radius starts at the centre.
            CoordPoint onCurve(float(-radii.v * along.fSin), float(radii.h * along.fCos));
            CoordPoint vector;
            RotateVectorByAngle(rotation, vector, onCurve);
            fPoints[8].SetCoordPoint(centre + vector);
            fPoints[7].SetCoordPoint(kind == 69 ? centre : centre - vector);
            if (data)
                FollowRadialEnds(start, end);
        }
    }
    RebuildGeometry(this);
    UpdateValueText(GetSurfaceManager(), this);
    RecalcExtents();
    Invalidate();
    const CoordRect& e = GetExtents();
    const CoordPoint datum = GetDatum();
    // When the new extents no longer contain the datum, its kind is set again: 1 stays 1, and
    // anything else becomes 0.
    if (!(datum.v >= e.top && datum.v <= e.bottom && datum.h >= e.left && datum.h <= e.right)) {
        constexpr int kCentreDatum = 1;
        constexpr int kVertexDatum = 0;
        SetDatumKind(GetDatumKind() == kCentreDatum ? kCentreDatum : kVertexDatum);
    }
}

// --- Fonts

void CQLLineDim::FontDidChange()
{
    // The measured value does not depend on the font, so its text is kept and only the layout and
    // box are renewed.
    RebuildGeometry(this);
    RecalcExtents();
}

// --- Recompute

void CQLLineDim::RebuildGeometry(CQLLineDim* d)
{
    if (!d)
        return;
    // The kind decides the type of the block, and ApplySketchBlock relies on the same split when
    // it casts back.
    if (d->IsRadial()) {
        RadDimSketchPB block(d);
        ComputeLineDimGeometry(block, d->GetSurfaceManager());
        ApplySketchBlock(block, d);
    } else {
        LineDimSketchPB block(d);
        ComputeLineDimGeometry(block, d->GetSurfaceManager());
        ApplySketchBlock(block, d);
    }
}

// Besides returning the angle this stores it in fAngle. Kind 65 gives 0, kind 66 gives 90, and
// kinds 67 to 70 take it from points 7 and 8, so those must be laid out first. The argument must
// not be null.
float CQLLineDim::GetTextAngle(CQLLineDim* d)
{
    float angle = 0;
    if (d->fShapeType >= 67 && d->fShapeType <= 70)
        angle = PointAngle(d->fPoints[8].GetCoordPoint() - d->fPoints[7].GetCoordPoint());
    else if (d->fShapeType == 66)
        angle = 90;
    d->fAngle = angle;
    return angle;
}

// Measures the dimension and sets its text and tolerance texts. A dimension that shows a label
// keeps both its text and fValue.
void CQLLineDim::UpdateValueText(CSurfaceManager* layer, CQLLineDim* d)
{
    if (!d || d->fFormat.fUseDimensionLabel)
        return;
    const int kind = d->fShapeType;
    const bool defining = kind >= 65 && kind <= 67;
    // Kinds 65 to 67 measure between the defining points, the others between the ends of the
    // dimension line.
    const CoordPoint a = d->fPoints[defining ? 0 : 7].GetCoordPoint();
    const CoordPoint b = d->fPoints[defining ? 1 : 8].GetCoordPoint();
    d->fValue = MeasureDimensionDistance(kind, a, b);
    // The round-off sits in bits 8 to 11 of the flags and is passed on one higher: flags of 0x0300
    // hold 3 and give 4.
    const int16_t roundOff = int16_t(((d->fDimFlags >> 8) & 0x0F) + 1);
    std::string text = FormatDimValue(
        0, DimLayerHidesMetricUnits(layer), roundOff, layer, d->fValue, DimLayerUnits(layer));
    if (kind == 69 || kind == 70)
        AddRadiusDiameterSymbol(kind, d->fFormat.fRDSymbolType, text);
    d->SetDimText(text);
    d->UpdateToleranceTexts(layer);
}

// Returns the box round the value and its tolerances, and on the way refreshes the value and
// tolerance boxes stored in the dimension.
CoordRect CQLLineDim::ComputeTextRect(CQLLineDim* d, CSurfaceManager* layer)
{
    CoordRect result;
    CoordPoint location;
    if (d->IsRadial()) {
        RadDimSketchPB block(d, true);
        ComputeLineDimGeometry(block, layer);
        result = block.fTextRect;
        location = block.fLocation;
        d->fValueRect = block.fValueRect;
    } else {
        LineDimSketchPB block(d);
        ComputeLineDimGeometry(block, layer);
        result = block.fTextRect;
        location = block.fLocation;
        d->fValueRect = block.fValueRect;
    }
    ComputeToleranceRects(d, d->fTolerance1Rect, d->fTolerance2Rect, DrawingScaleOf(layer));
    // Tolerances widen the box only when they are shown and no label stands in for the value.
    if (d->fFormat.fToleranceType != 0 && !d->fFormat.fUseDimensionLabel) {
        CoordRect merged;
        UnionValidCoordRects(result, d->fTolerance1Rect, merged);
        UnionValidCoordRects(merged, d->fTolerance2Rect, result);
    }
    if (d->fShapeType >= 67 && d->fShapeType <= 70 && d->fAngle != 0
        && d->fFormat.fTextDisplayType != 0) {
        // The turn is about the text location, so the centre of the box moves. The three part
        // boxes are shifted by the same amount to keep their places in it. Offset takes h before v
        // here, the reverse of CoordPoint.
        const CoordPoint before = BoxCentre(result);
        TurnRectAboutPoint(result, location, d->fAngle);
        const CoordPoint moved = BoxCentre(result) - before;
        for (CoordRect* r : {&d->fValueRect, &d->fTolerance1Rect, &d->fTolerance2Rect})
            if (!IsEmptyRect(*r))
                r->Offset(moved.h, moved.v);
    }
    return result;
}

void CQLLineDim::ChangeUnits(CQLLineDim* d, CSurfaceManager* layer, int unitCode)
{
    if (!d)
        return;
    // Clears the round-off bits, so flags of 0x0302 become 0x0002 and UpdateValueText passes on 1.
    // A round-off chosen for the old units would not suit the new ones.
    d->fDimFlags = int16_t(d->fDimFlags & ~0x0F00);
    ConvertDimStdToUnits(d->fStandard, unitCode);
    RebuildGeometry(d);
    UpdateValueText(layer, d);
    d->RecalcExtents();
    d->Invalidate();
}

// Writes a laid-out block back into the dimension. The id must match the real type of the block,
// because the casts below go by it alone.
void ApplySketchBlock(const LineDimSketchCommon& b, CQLLineDim* d)
{
    if (!d)
        return;
    d->fShapeType = b.fID;
    d->fPenModel = b.fPenModel;
    d->fAngle = b.fAngle;
    d->fFontName = b.fFontName;
    d->fFontSize = b.fFontSize;
    d->fFormat = b.fFormat;
    d->fStandard = b.fStandard;
    d->fTextRect = b.fTextRect;
    d->SetExtents(b.fExtents);
    d->fValueRect = b.fValueRect;
    d->fValue = b.fValue;
    constexpr int t = CQLLineDim::kLaidOutPointType;
    if (b.fID == 69 || b.fID == 70) {
        // In radial kinds points 7 and 8 are the line and point 0 its centre; point 1 is not set.
        const auto& r = static_cast<const RadDimSketchPB&>(b);
        d->fPoints[7].SetCoordPointAndType(b.fFirstPoint, t);
        d->fPoints[8].SetCoordPointAndType(b.fSecondPoint, t);
        d->fPoints[0].SetCoordPointAndType(r.fCenter, t);
    } else {
        const auto& l = static_cast<const LineDimSketchPB&>(b);
        d->fPoints[0].SetCoordPointAndType(b.fFirstPoint, t);
        d->fPoints[1].SetCoordPointAndType(b.fSecondPoint, t);
        d->fPoints[3].SetCoordPointAndType(l.fWitness1Start, t);
        d->fPoints[4].SetCoordPointAndType(l.fWitness1End, t);
        d->fPoints[5].SetCoordPointAndType(l.fWitness2Start, t);
        d->fPoints[6].SetCoordPointAndType(l.fWitness2End, t);
        d->fPoints[7].SetCoordPointAndType(l.fDimLineStart, t);
        d->fPoints[8].SetCoordPointAndType(l.fDimLineEnd, t);
        // The layout now fits these ends, which is the state FollowFittedEnds compares with later.
        d->fFittedEnds[0] = b.fFirstPoint;
        d->fFittedEnds[1] = b.fSecondPoint;
    }
    d->fPoints[2].SetCoordPointAndType(b.fLocation, t);
    d->fPoints[9].SetCoordPointAndType(b.fLeaderStart, t);
    d->fPoints[10].SetCoordPointAndType(b.fLeaderEnd, t);
    d->fPoints[11].SetCoordPointAndType(b.fShoulderStart, t);
    d->fPoints[12].SetCoordPointAndType(b.fShoulderEnd, t);
    constexpr size_t kLongestBlockText = 23;
    // Up to 23 bytes fit. A longer value text leaves the present one in place, while a longer
    // tolerance text is replaced by an empty one.
    auto fits = [](const std::string& s) { return s.size() <= kLongestBlockText; };
    if (fits(b.fText))
        d->SetDimText(b.fText);
    d->SetToleranceText1(fits(b.fTolerance1Text) ? b.fTolerance1Text : std::string());
    d->SetToleranceText2(fits(b.fTolerance2Text) ? b.fTolerance2Text : std::string());
}

// --- Drawing

void CQLLineDim::Redraw(IS* is, ApplyParams*, RedrawParams* params)
{
    if (!is)
        return;
    float angle = fFormat.fTextDisplayType != 0 ? fAngle : 0;
    // Text within half a degree of 180 would stand on its head, so it is drawn upright, and so is
    // text within half a degree of 0. Thus 179.7 becomes 0 but 179 stays.
    if (angle >= 179.5f && angle <= 180.5f)
        angle = 0;
    if (angle >= -0.5f && angle <= 0.5f)
        angle = 0;
    const PenModel pen = fPenModel;
    const int cap1 = pen.GetEndCap1();
    const int cap2 = pen.GetEndCap2();
    CSurfaceManager* surface = GetSurfaceManager();
    int outside = 0;
    float outsideLength = 0;
    // The extra line and the turned marks go together: both apply only when the arrows stand
    // outside the ends.
    if (!fFormat.fArrowsInside) {
        outsideLength
            = DimLengthToScreen(DimLayerUnitCode(surface), float(fStandard.dsOutsideLineLen));
        outside = kEndMarkTurned;
    }
    DrawLinearDimensionLines(is, surface, this, params, angle);
    const CoordPoint a = fPoints[7].GetScaledPoint(is);
    const CoordPoint b = fPoints[8].GetScaledPoint(is);
    // A cap code of 0 means that this end has no mark.
    if (cap1 != 0)
        DrawLineEnd(a, b, cap1, kFirstEnd | outside, pen, false, pen.GetEndCap1Ratio(),
            outsideLength, false, is, this, params);
    if (cap2 != 0)
        DrawLineEnd(a, b, cap2, kSecondEnd | outside, pen, false, pen.GetEndCap2Ratio(),
            outsideLength, false, is, this, params);
    if (angle != 0) {
        DrawTurnedDimensionTextBox(is, this, params, angle);
    } else {
        // The box goes down first so that the text lies on top of it.
        DrawTextBox(is, params, params, 0);
        DrawAssocDimValueText(this, surface, is);
    }
}
