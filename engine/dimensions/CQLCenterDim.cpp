/*
 * Keeps, edits and draws a centre mark: a small cross at one point and four lines running outwards
 * along two axes, described by a centre, two radii and an angle. The geometry is stored unturned;
 * drawing, hit testing and handles build their points around the centre and pass them through
 * Turned at the last moment. The line lengths are derived from the dimension standard and the
 * layer on each use, so a change to radii, angle, standard or layer leaves the stored extents out
 * of date until RecalcExtents runs. When the centre is linked to an elliptical shape, TidyUp takes
 * the radii from that shape again.
 */
#include "engine/dimensions/CQLCenterDim.h"

#include "engine/dimensions/ArcDimPoint.h"
#include "engine/dimensions/DimUnitDS.h"
#include "engine/dimensions/DimensionEditServices.h"
#include "engine/dimensions/DimensionLayerServices.h"
#include "engine/geometry/Angles.h"
#include "engine/geometry/FixedPoint.h"
#include "engine/geometry/HitTests.h"
#include "engine/geometry/LinkedPointModeSaver.h"
#include "engine/geometry/PointArithmetic.h"
#include "engine/imaging/CGlobalsManager.h"
#include "engine/imaging/IS.h"
#include "engine/imaging/PenSetup.h"
#include "engine/shapes/CQLEllipticalShape.h"
#include "engine/shapes/ResizeHelpers.h"
#include "engine/shapes/ShapeHelpers.h"
#include "engine/shapes/ShapeSupport.h"
#include "engine/shapes/StoredDBPoint.h"
#include "engine/shapes/TidyUpTask.h"
#include "engine/stream/LStream.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kEllipseType = 24;
constexpr int kEllipticalArcType = 22;

// The result is used as a divisor, so a null layer, a zero scale and a NaN or infinite scale all
// become 1.
float DrawingScaleOf(CSurfaceManager* layer)
{
    const float s = layer ? layer->GetDrawingScale() : 1.0f;
    return s != 0 && std::isfinite(s) ? s : 1.0f;
}

} // namespace

CQLCenterDim::CQLCenterDim()
{
    fShapeType = 71;
}

CQLCenterDim::CQLCenterDim(const CQLCenterDim& other)
    : CQLAssocDim(other)
    , fRadii(other.fRadii)
{
    // GetShapeDBPointConst is not a const method, hence the cast; index 0 reads the centre and
    // changes nothing in other.
    fCenterPoint = *const_cast<CQLCenterDim&>(other).GetShapeDBPointConst(0);
}

CQLCenterDim::CQLCenterDim(LStream* stream, int type)
    : CQLAssocDim(stream, type)
{
    // The reads follow the order in WriteData: centre record, radii, then a 64-bit value that is
    // dropped but must be consumed to leave the stream at the right position.
    DDBPoint record;
    *stream >> record;
    fCenterPoint = FromVertexRecord(record);
    // The stored flags are kept except the linked bit, so the point does not claim a link merely
    // because it had one when it was written.
    fCenterPoint.SetFlags(record.fFlags & ~DBPoint::kLinkedFlag);
    DCoordPoint radii;
    int64_t reserved = 0;
    *stream >> radii >> reserved;
    fRadii = CoordPoint(float(radii.v), float(radii.h));
    fShapeType = 71;
}

CQLCenterDim::CQLCenterDim(int type, LStream* stream, const void* colorTable, uint64_t colorCount,
    const DashStyle* dashTable, uint64_t dashCount)
    : CQLAssocDim(type, stream, colorTable, colorCount, dashTable, dashCount)
{
    *stream >> fCenterPoint;
    const double factor = GetLegacyCoordinateFactor();
    // The horizontal radius comes first in this record, the reverse of the CoordPoint argument
    // order, so the two reads must not be swapped.
    const double h = stream->ReadFixedAsDouble() * factor;
    const double v = stream->ReadFixedAsDouble() * factor;
    fRadii = CoordPoint(float(v), float(h));
    fShapeType = 71;
}

CQLCenterDim::~CQLCenterDim() = default;

// --- Points

long CQLCenterDim::GetNumShapePoints()
{
    return 1;
}

DBPoint* CQLCenterDim::GetShapeDBPoint(long i)
{
    return i == 0 ? &fCenterPoint : CQLAssocDim::GetShapeDBPoint(i);
}

const DBPoint* CQLCenterDim::GetShapeDBPointConst(long i)
{
    return i == 0 ? &fCenterPoint : CQLAssocDim::GetShapeDBPointConst(i);
}

// An index other than 0 is ignored. The extents are not touched, so the edits below either shift
// them or call RecalcExtents afterwards.
void CQLCenterDim::SetShapeDBPoint(long i, const DBPoint& point)
{
    if (i == 0)
        fCenterPoint = point;
}

CoordPoint CQLCenterDim::GetRotationCenter()
{
    return fCenterPoint.GetCoordPoint();
}

// Expects a point laid out as if the angle were 0; passing one that is already turned would turn
// it twice.
CoordPoint CQLCenterDim::Turned(const CoordPoint& p) const
{
    if (fAngle == 0)
        return p;
    CoordPoint out;
    RotatePoint(out, p, TSinCos(fAngle), fCenterPoint.GetCoordPoint());
    return out;
}

CQLCenterDim::Lengths CQLCenterDim::GetLengths() const
{
    CSurfaceManager* layer = const_cast<CQLCenterDim*>(this)->GetSurfaceManager();
    const int unit = DimLayerUnitCode(layer);
    const float k = DrawingScaleOf(layer);
    Lengths l;
    // Dividing by the drawing scale turns a screen length into model units: a screen length of 12
    // at scale 2 gives 6.
    l.len = DimLengthToScreen(unit, float(fStandard.dsCircleCenterLen)) / k;
    l.gap = DimLengthToScreen(unit, float(fStandard.dsCircleCenterGap)) / k;
    l.ext = DimLengthToScreen(unit, float(fStandard.dsCenterExt)) / k;
    return l;
}

// --- Edits

void CQLCenterDim::Offset(const CoordPoint& delta)
{
    DBPoint centre = fCenterPoint;
    centre.Offset(delta);
    SetShapeDBPoint(0, centre);
    // A move changes neither size nor angle, so the old extents are shifted by the same delta
    // instead of being worked out again.
    const CoordRect& e = GetExtents();
    SetExtents(
        CoordRect {e.top + delta.v, e.left + delta.h, e.bottom + delta.v, e.right + delta.h});
}

void CQLCenterDim::ScaleGeometry(const LongRatio& ratio, double factor)
{
    ScaleDBPoint(&fCenterPoint, ratio, factor);
    fRadii = CoordPoint(ScaleLength(fRadii.v, ratio, factor), ScaleLength(fRadii.h, ratio, factor));
}

void CQLCenterDim::Map(MapAction* action)
{
    const DimensionEditServices& services = GetDimensionEditServices();
    if (!action || !services.fMapRects)
        return;
    CoordRect source, destination;
    services.fMapRects(action, &source, &destination);
    const CoordPoint c = fCenterPoint.GetCoordPoint();
    CoordPoint centre = c;
    MapPointBetweenRects(centre, source, destination);
    // The radii are mapped through two points on the axes. If the destination is twice as wide and
    // equally high, a horizontal radius of 10 becomes 20 and the vertical one stays. Taking
    // distances afterwards keeps both radii from going negative when the mapping mirrors.
    CoordPoint right(c.v, c.h + fRadii.h);
    CoordPoint below(c.v + fRadii.v, c.h);
    MapPointBetweenRects(right, source, destination);
    MapPointBetweenRects(below, source, destination);
    fCenterPoint.SetCoordPoint(centre);
    fRadii = CoordPoint(
        float(CoordPointDistance(centre, below)), float(CoordPointDistance(centre, right)));
    RecalcExtents();
}

bool CQLCenterDim::Flip(FlipAction* action)
{
    const DimensionEditServices& services = GetDimensionEditServices();
    Invalidate();
    // A null action or an absent service counts as -701. That command negates the angle, so 30
    // becomes -30; any other gives 180 minus the angle, so 30 becomes 150. NormalizeAngle then
    // brings the result into its range.
    const int command = action && services.fFlipKind ? services.fFlipKind(action) : -701;
    fAngle = NormalizeAngle(command == -701 ? -fAngle : 180 - fAngle);
    if (action && GetOwner())
        SetShapeDBPoint(0, MakeFlippedDBPoint(fCenterPoint, action));
    RecalcExtents();
    return true;
}

void CQLCenterDim::MirrorAcrossLine(const CoordPoint& a, const CoordPoint& b)
{
    CQLShape::MirrorAcrossLine(a, b);
    // A reflection keeps lengths, so the radii stay as they are and the centre is the point to
    // reflect here.
    SetShapeDBPoint(0, ReflectDBPoint(fCenterPoint, a, b));
    RecalcExtents();
}

void CQLCenterDim::Rotate(RotateAction* action)
{
    const DimensionEditServices& services = GetDimensionEditServices();
    if (!action || !services.fRotation)
        return;
    TSinCos turn;
    CoordPoint centre;
    int32_t about = 0;
    CSurfaceManager* layer = nullptr;
    services.fRotation(action, &turn, &centre, &about, &layer);
    // When about is 1 the centre stays where it is and just the extents are renewed; otherwise the
    // centre is carried round the action's own centre.
    if (about != 1) {
        CoordPoint p;
        RotatePoint(p, fCenterPoint.GetCoordPoint(), turn, centre);
        DBPoint moved = fCenterPoint;
        moved.SetCoordPoint(p);
        SetShapeDBPoint(0, moved);
    }
    RecalcExtents();
}

CQLShape* CQLCenterDim::Clone(DuplicateAction* action)
{
    const DimensionEditServices& services = GetDimensionEditServices();
    const DuplicateParams* params
        = action && services.fCloneParams ? services.fCloneParams(action) : nullptr;
    const CoordPoint offset
        = params && services.fCloneOffset ? services.fCloneOffset(action) : CoordPoint();
    auto* copy = new CQLCenterDim(*this);
    const double scale = params && services.fCloneScale ? services.fCloneScale(action) : 1.0;
    copy->fRadii = CoordPoint(float(fRadii.v * scale), float(fRadii.h * scale));
    // Without duplicate parameters the offset is zero and the scale 1, and the centre is copied
    // without its link, so the new mark does not follow the shape the old one is attached to.
    copy->fCenterPoint = params ? ScaleAndOffsetDBPoint(fCenterPoint, offset, *params)
                                : fCenterPoint.CopyUnlinked();
    CSurfaceManager* layer
        = action && services.fCloneLayer ? services.fCloneLayer(action) : GetSurfaceManager();
    if (layer)
        copy->SetSurfaceManager(layer);
    // The layer and the converted standard must both be in place before RecalcExtents, because
    // GetLengths reads the unit and scale from the one and the lengths from the other.
    ConvertDimStdToUnits(copy->fStandard, DimLayerUnitCode(layer));
    copy->RecalcExtents();
    copy->ClearLinkTable();
    return copy;
}

bool CQLCenterDim::ApplyResizeParams(
    ResizeParams* record, const DoublePoint&, const TypedResizeValues&)
{
    if (!record)
        return false;
    // Handle -1 is replaced by 1, the centre. The offset is cleared and no geometry changes here,
    // so the radii are not altered by this call.
    if (record->fHandle == -1)
        record->fHandle = 1;
    record->fOffset = CoordPoint();
    return true;
}

// --- Extents and drawing

void CQLCenterDim::RecalcExtents()
{
    LinkedPointModeSaver mode;
    const CoordPoint c = fCenterPoint.GetCoordPoint();
    const Lengths l = GetLengths();
    // Each half side is a radius plus the extension: radii of 10 vertical and 20 horizontal with
    // an extension of 5 give 15 and 25.
    CoordRect r {c.v - (fRadii.v + l.ext), c.h - (fRadii.h + l.ext), c.v + (fRadii.v + l.ext),
        c.h + (fRadii.h + l.ext)};
    if (fAngle != 0) {
        CoordPoint corners[4];
        RotateRectCorners(fAngle, r, corners);
        // The box starts at one corner and grows to take in all four, since after a turn any
        // corner may be the outermost. With half sides 15 and 25, a quarter turn gives a box 50
        // high and 30 wide.
        r = CoordRect {corners[0].v, corners[0].h, corners[0].v, corners[0].h};
        for (const CoordPoint& p : corners) {
            r.top = std::min(r.top, p.v);
            r.left = std::min(r.left, p.h);
            r.bottom = std::max(r.bottom, p.v);
            r.right = std::max(r.right, p.h);
        }
    }
    CSurfaceManager* surface = SurfaceOrDefault(GetSurfaceManager());
    // Half the pen width lies outside the geometric line. The half is rounded down, so a width of
    // 3 adds 1 on each side.
    const float grow
        = std::floor(GetDevicePenWidth(&fPenModel, GlobalsOf(surface), surface) / 2.0f);
    SetExtents(CoordRect {r.top - grow, r.left - grow, r.bottom + grow, r.right + grow});
}

void CQLCenterDim::Redraw(IS* is, ApplyParams*, RedrawParams* params)
{
    if (!is)
        return;
    const Lengths l = GetLengths();
    const float w = std::max(0.0f, GetPenWidth());
    // The pen width is taken off the cross and extension and added to the gap, while a length of 0
    // stays 0. With length 12, gap 4 and pen 2, half becomes 5 and the outer lines start at 5 + 6
    // = 11. If line ends project by half the pen, the ink stops at 6 and resumes at 10, leaving
    // the gap of 4.
    const float gap = l.gap != 0 ? l.gap + w : 0;
    const float ext = l.ext != 0 ? l.ext - w / 2 : 0;
    const float len = l.len != 0 ? l.len - w : 0;
    const float half = len / 2;
    const CoordPoint c = fCenterPoint.GetCoordPoint();
    const PenModel pen = GetPenModel();
    const int style = GetPenStyle();
    auto* globals = dynamic_cast<CGlobalsManager*>(GetSurfaceManager());
    const bool pattern = (DimRedrawMode(params) & 4) != 0;
    auto stroke = [&](CoordPoint a, CoordPoint b) {
        // The turn is made in model coordinates, before scaling for output. Points hold v first
        // while GPoint takes h first, hence the swap below. Each segment gets its own path and its
        // own pen call.
        a = is->ScalePointForOutput(Turned(a));
        b = is->ScalePointForOutput(Turned(b));
        is->BeginPath();
        is->MoveTo(GPoint {a.h, a.v});
        is->LineTo(GPoint {b.h, b.v});
        ApplyPenModel(is, &pen, style, globals, pattern, false);
    };
    is->BeginDrawing();
    is->BeginPath();
    // A cross no longer than the pen is wide leaves nothing positive to draw, so it is skipped;
    // the outer lines are still stroked.
    if (len > 0) {
        stroke(CoordPoint(c.v, c.h - half), CoordPoint(c.v, c.h + half));
        stroke(CoordPoint(c.v - half, c.h), CoordPoint(c.v + half, c.h));
    }
    const float s = half + gap;
    stroke(CoordPoint(c.v, c.h + s), CoordPoint(c.v, c.h + fRadii.h + ext));
    stroke(CoordPoint(c.v, c.h - s), CoordPoint(c.v, c.h - fRadii.h - ext));
    stroke(CoordPoint(c.v - s, c.h), CoordPoint(c.v - fRadii.v - ext, c.h));
    stroke(CoordPoint(c.v + s, c.h), CoordPoint(c.v + fRadii.v + ext, c.h));
    is->EndDrawing();
}

bool CQLCenterDim::HitTest(const CoordPoint& p, ApplyParams*)
{
    CSurfaceManager* surface = SurfaceOrDefault(GetSurfaceManager());
    const int16_t width = GetDevicePenWidth(&fPenModel, GlobalsOf(surface), surface);
    const Lengths l = GetLengths();
    const float half = l.len / 2;
    const float s = l.gap + half;
    const CoordPoint c = fCenterPoint.GetCoordPoint();
    auto near = [&](const CoordPoint& a, const CoordPoint& b) {
        // The end points are turned rather than p, so p is compared in the same coordinates in
        // which the mark is drawn.
        CoordPoint ta = Turned(a), tb = Turned(b);
        return PointNearLine(p, ta, tb, width, 2, surface);
    };
    return near(CoordPoint(c.v, c.h - half), CoordPoint(c.v, c.h + half))
        || near(CoordPoint(c.v - half, c.h), CoordPoint(c.v + half, c.h))
        || near(CoordPoint(c.v, c.h + s), CoordPoint(c.v, c.h + s + fRadii.h + l.ext))
        || near(CoordPoint(c.v, c.h - s), CoordPoint(c.v, c.h - s - fRadii.h - l.ext))
        || near(CoordPoint(c.v - s, c.h), CoordPoint(c.v - s - fRadii.v - l.ext, c.h))
        || near(CoordPoint(c.v + s, c.h), CoordPoint(c.v + s + fRadii.v + l.ext, c.h));
}

bool CQLCenterDim::EnumerateHandles(
    HandleCallback callback, void* context, EnumeratedHandle* out, long extra)
{
    if (!callback)
        return false;
    const CoordPoint c = fCenterPoint.GetCoordPoint();
    // The order fixes the handle numbers, index plus 1. The outer points lie at the radii, without
    // the extension, so they fall on the marked curve and not at the line ends.
    const CoordPoint points[5]
        = {c, CoordPoint(c.v, c.h - fRadii.h), CoordPoint(c.v, c.h + fRadii.h),
            CoordPoint(c.v - fRadii.v, c.h), CoordPoint(c.v + fRadii.v, c.h)};
    for (int i = 0; i < 5; ++i) {
        const CoordPoint p = Turned(points[i]);
        // The callback decides whether a handle matches: the first one it accepts is reported and
        // ends the search. If it refuses all five, the result is false and out is left unchanged.
        if (!callback(p, fCenterPoint.GetType(), context, extra))
            continue;
        if (out) {
            out->fHandle = int16_t(i + 1);
            out->fPoint = p;
            out->fOtherPoint = p;
        }
        return true;
    }
    return false;
}

// --- Links

TidyUpTask* CQLCenterDim::CreateTidyUpTask(DBPoint* vertex, void* data, long value)
{
    new TidyUpShape(this, vertex, data, value);
    return nullptr;
}

void CQLCenterDim::TidyUp(DBPoint*, void*, long)
{
    // Nothing is updated unless the centre's link is an arc dimension point whose followed shape
    // is elliptical; otherwise the radii and angle keep their last values.
    LinkedPoint* link = fCenterPoint.GetLinkedPoint();
    if (!link || link->GetPointType() != kArcDimPointType)
        return;
    auto* arcPoint = dynamic_cast<ArcDimPoint*>(link);
    CQLShape* followed = arcPoint ? arcPoint->GetFollowedShape() : nullptr;
    auto* arc = dynamic_cast<CQLEllipticalShape*>(followed);
    if (!arc)
        return;
    fRadii = arc->GetRadii();
    // arcPoint cannot be null here, because arc was found through it. The new position goes into
    // the link, not straight into fCenterPoint, and is set before the extents are recomputed.
    arcPoint->SetBothPositions(arc->GetShapePoint(0));
    const int type = arc->fShapeType;
    // The angle is copied for these two types; for another type the mark keeps the angle it had.
    if (type == kEllipseType || type == kEllipticalArcType)
        fAngle = arc->fAngle;
    RecalcExtents();
    Invalidate();
}

// --- Stream

void CQLCenterDim::WriteData(LStream* stream)
{
    // The base part goes first, because the reading constructor runs the base constructor before
    // it reads the centre. The closing zero fills the 64-bit place that constructor skips.
    CQLAssocDim::WriteData(stream);
    *stream << ToVertexRecord(fCenterPoint);
    *stream << DCoordPoint {double(fRadii.v), double(fRadii.h), 0} << int64_t(0);
}
