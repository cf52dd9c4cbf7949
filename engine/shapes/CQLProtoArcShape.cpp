/*
 * Keeps an arc's centre, radii and two bearings in step with its four stored vertices.
 * UpdateArcPoints derives the outline points from the angles, and FitThreePoints goes the other
 * way for type 23, whose points define the arc. Extents, hit tests and rotated bounds all work
 * from the sweep, which is zero or negative because the arc runs counter-clockwise. Intersections
 * come from the base class and are then filtered down to the arc. Extents are stored, so an edit
 * of points, angles or the fill's emptiness must end in RecalcExtents. The free functions at the
 * end supply whole-degree angles and pen outsets.
 */
#include "engine/shapes/CQLProtoArcShape.h"

#include "engine/actions/FlipAction.h"
#include "engine/actions/RotateAction.h"
#include "engine/geometry/Angles.h"
#include "engine/geometry/CirclesFromPoints.h"
#include "engine/geometry/HitTests.h"
#include "engine/geometry/LinkedPointModeSaver.h"
#include "engine/geometry/PointArithmetic.h"
#include "engine/imaging/IS.h"
#include "engine/imaging/PenSetup.h"
#include "engine/shapes/LineEnds.h"
#include "engine/shapes/StoredDBPoint.h"
#include "engine/shapes/TidyUpTask.h"
#include "engine/stream/LStream.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <utility>

namespace {
// Hit tests need a surface for lengths and pen widths, so a shape without one gets this single
// shared instance. Callers must not delete it or leave settings in it.
CSurfaceManager* SurfaceOrDefault(CSurfaceManager* surface)
{
    static CSurfaceManager plain;
    return surface ? surface : &plain;
}

// Brought to at most 0 by whole turns; a value that is not finite stays as it is. The same
// as stepping down by 360: the remainder is exact.
float AtMostZero(float x)
{
    // Values at or below 0 pass through unchanged, so the result is in (-360, 0] only for x above
    // -360; the difference of two angles in [0, 360) meets that. 450 gives 90 and then -270, while
    // 360 gives 0, which the second test leaves alone.
    if (x > 0) {
        x = std::fmod(x, 360.0f);
        if (x > 0)
            x -= 360;
    }
    return x;
}

// ComputeExtents applies the same rule when it decides whether the centre belongs to the box, so
// the two must change together.
bool IsEmptyFill(const FillModel& fill)
{
    return fill.fFillType == 0 || fill.fFillIndex == 0;
}
} // namespace

// --- Construction

CQLProtoArcShape::CQLProtoArcShape() = default;

CQLProtoArcShape::CQLProtoArcShape(const CQLEllipticalShape& other, bool detach)
    : CQLEllipticalShape(other, detach)
{
    // The source may be an elliptical shape that is no arc; the cast then gives null and the
    // angles and flag keep their defaults of 0.
    if (auto* arc = dynamic_cast<const CQLProtoArcShape*>(&other)) {
        fArcFlag = arc->fArcFlag;
        fStartAngle = arc->fStartAngle;
        fEndAngle = arc->fEndAngle;
    }
}

CQLProtoArcShape::CQLProtoArcShape(LStream* stream, int type)
    : CQLEllipticalShape(stream, type)
{
    // The fields come in the order WriteData puts them, with vertex 0 last, after the method. The
    // third number is read only to step over it; WriteData stores 0 there.
    double v = 0, h = 0, unused = 0, start = 0, end = 0;
    DDBPoint records[4];
    *stream >> v >> h >> unused >> start >> end >> fArcFlag >> records[1] >> records[2]
        >> records[3] >> fMethod >> records[0];
    stream->ReadBlock(fReserved, int32_t(sizeof fReserved));
    *stream >> fReservedShort >> fReservedLong;
    SetRadii(CoordPoint(float(v), float(h)));
    fStartAngle = StoredAngle(start);
    fEndAngle = StoredAngle(end);
    for (int i : {1, 2, 3, 0})
        fPoints[i] = VertexFromRecord(records[i]);
}

CQLProtoArcShape::CQLProtoArcShape(int type, LStream* stream, const void* colorTable,
    uint64_t colorCount, const DashStyle* dashTable, uint64_t dashCount)
    : CQLEllipticalShape(type, stream, colorTable, colorCount, dashTable, dashCount)
{
    uint8_t method = 0, ignored = 0;
    *stream >> method >> ignored >> fPoints[0];
    fMethod = method;
    // Type 22 stores two lengths, horizontal first, although CoordPoint takes the vertical one
    // first. The other types store one length, which serves for both radii.
    if (type == kEllipticalArc) {
        const float h = ReadLegacyLength(stream);
        const float v = ReadLegacyLength(stream);
        fRadii = CoordPoint(v, h);
    } else {
        const float r = ReadLegacyLength(stream);
        fRadii = CoordPoint(r, r);
    }
    int32_t start = 0, end = 0;
    *stream >> start >> end;
    // The stored angles are fixed point with 16 fraction bits: 5898240 / 65536.0 is 90 degrees.
    // The double divisor keeps the fraction that an integer division would drop.
    fStartAngle = StoredAngle(start / 65536.0);
    fEndAngle = StoredAngle(end / 65536.0);
    *stream >> fPoints[1] >> fPoints[2] >> fPoints[3];
}

CQLProtoArcShape::~CQLProtoArcShape() = default;

void CQLProtoArcShape::WriteData(LStream* stream)
{
    // The stream constructor reads these fields by position, so a change of order or width here
    // has to be made there too, and records already written would no longer load.
    WriteHeader(stream);
    *stream << double(fRadii.v) << double(fRadii.h) << double(0) << double(fStartAngle)
            << double(fEndAngle) << fArcFlag << VertexToRecord(fPoints[1])
            << VertexToRecord(fPoints[2]) << VertexToRecord(fPoints[3]) << fMethod
            << VertexToRecord(fPoints[0]);
    stream->WriteBlock(fReserved, int32_t(sizeof fReserved));
    *stream << fReservedShort << fReservedLong;
}

// --- Angles and vertices

void CQLProtoArcShape::GetArcAngles(float& start, float& end)
{
    start = fStartAngle;
    end = fEndAngle;
}

float CQLProtoArcShape::GetSweep()
{
    // Start 90 and end 0 give -90; start 0 and end 90 give 90 - 360 = -270. Equal angles give 0,
    // an arc without length and not a whole turn.
    return AtMostZero(fEndAngle - fStartAngle);
}

bool CQLProtoArcShape::PassesBearing(float bearing)
{
    // The bearing's offset from the start gets the same sign as the sweep, so one comparison is
    // enough. With start 90 and end 0, bearing 45 gives -45, not below -90, and is on the arc;
    // bearing 180 gives 90 - 360 = -270 and is off it. Both end bearings count as on the arc.
    return !(AtMostZero(bearing - fStartAngle) < GetSweep());
}

void CQLProtoArcShape::UpdateArcPoints()
{
    const CoordPoint c = GetCenter();
    CoordPoint p[3];
    // Subtracting from 90 turns a clockwise bearing from up into a counter-clockwise angle from
    // the right: bearing 90 becomes 0.
    ArcPointsFromAngles(c, fRadii, 90 - fStartAngle, 90 - fEndAngle, &p[0], &p[1], &p[2]);
    // The points are found on the upright ellipse and only then turned about the centre, because
    // the bearings of a type 22 arc are measured before the turn by fAngle.
    if (fShapeType == kEllipticalArc && fAngle != 0) {
        const TSinCos turn(fAngle);
        for (CoordPoint& q : p)
            RotatePoint(q, q, turn, c);
    }
    for (int i = 0; i < 3; ++i)
        fPoints[i + 1].SetCoordPoint(p[i]);
}

bool CQLProtoArcShape::FitThreePoints()
{
    CoordPoint c;
    float r = 0, start = 0, end = 0;
    // The middle vertex is passed between the two ends, hence the order 1, 3, 2. Results land in
    // locals first, which is what keeps a failed fit from touching the shape.
    if (!ArcFromThreePoints(c, r, start, end, GetShapePoint(1), GetShapePoint(3), GetShapePoint(2)))
        return false;
    fPoints[0].SetCoordPoint(c);
    SetRadii(CoordPoint(r, r));
    // Undoes the conversion in UpdateArcPoints. A result such as 90 - 200 = -110 is why it has to
    // be normalised.
    fStartAngle = NormalizeAngle(90 - start);
    fEndAngle = NormalizeAngle(90 - end);
    return true;
}

long CQLProtoArcShape::GetNumShapePoints()
{
    return 4;
}

CoordPoint CQLProtoArcShape::GetFirstShapePoint()
{
    return GetShapePoint(1);
}

CoordPoint CQLProtoArcShape::GetLastShapePoint()
{
    return GetShapePoint(2);
}

bool CQLProtoArcShape::IsClosed()
{
    return false;
}

CoordPoint CQLProtoArcShape::GetRotationCenter()
{
    return GetCenter();
}

void CQLProtoArcShape::SetFillModel(const FillModel& fill)
{
    // A filled arc's box takes in the centre and an unfilled one's does not, so the box can change
    // only when the fill goes between empty and not empty.
    const bool before = IsEmptyFill(fFillModel);
    if (before == IsEmptyFill(fill)) {
        CQLFillShape::SetFillModel(fill);
        return;
    }
    // The area covered so far is invalidated before the change, as the new box may be smaller. The
    // loop then goes from this shape outwards, so that each owner recomputes after the shape
    // inside it.
    Invalidate();
    CQLFillShape::SetFillModel(fill);
    for (CQLShape* shape = this; shape; shape = shape->GetOwner()) {
        shape->RecalcExtents();
        shape->Invalidate();
    }
}

// --- Extents

CoordRect CQLProtoArcShape::ComputeExtents()
{
    // On a turned ellipse the topmost and other extreme points no longer lie at bearings 0, 90,
    // 180 and 270, so the steps below would not hold.
    if (fShapeType == kEllipticalArc && fAngle != 0)
        return CQLEllipticalShape::ComputeExtents();
    const CoordPoint c = GetCenter();
    CoordRect r = kEmptyBounds;
    r.Union(GetShapePoint(1));
    r.Union(GetShapePoint(2));
    if (fFillModel.fFillType != 0 && fFillModel.fFillIndex != 0)
        r.Union(c);
    // An arc reaches beyond its end points only where it passes an axis bearing. With centre (100,
    // 100), radii 50, start 90 and end 0, only bearings 0 and 90 are passed, and the box is 50 to
    // 100 vertically and 100 to 150 horizontally.
    if (PassesBearing(0))
        r.Union(CoordPoint(c.v - fRadii.v, c.h));
    if (PassesBearing(90))
        r.Union(CoordPoint(c.v, c.h + fRadii.h));
    if (PassesBearing(180))
        r.Union(CoordPoint(c.v + fRadii.v, c.h));
    if (PassesBearing(270))
        r.Union(CoordPoint(c.v, c.h - fRadii.h));
    return r;
}

void CQLProtoArcShape::RecalcExtents()
{
    CoordRect r;
    {
        // The inner block ends the saver's life before SetExtents, so the changed point mode
        // covers the computation alone.
        LinkedPointModeSaver mode;
        r = ComputeExtents();
    }
    if (IsValidCoordRect(r)) {
        const float w = fPenModel.GetEffectiveWidth();
        // A pen of width 4 reaches 0 beyond the path for alignment 1, 2 for alignment 2 and 4
        // otherwise. End marks and a sliver of 1/65536 are added on each side; a box that is not
        // valid is stored as it is.
        const float outset = fPenModel.fAlignment == 1 ? 0 : fPenModel.fAlignment == 2 ? w / 2 : w;
        r = InsetCoordRect(r, -(outset + GetEndMarksExtent(fPenModel) + 1.0f / 65536));
    }
    SetExtents(r);
}

// --- Hits

bool CQLProtoArcShape::InArc(const CoordPoint& p)
{
    const CoordPoint c = GetCenter();
    CoordPoint q = p;
    if (fShapeType == kEllipticalArc && fAngle != 0)
        RotatePoint(q, p, TSinCos(-fAngle), c);
    const CoordPoint d = q - c;
    // Start and sweep are rounded and the bearing is cut to whole degrees, so near the ends the
    // answer can differ from PassesBearing.
    const float start = std::round(fStartAngle);
    const float sweep = AtMostZero(std::round(fEndAngle - fStartAngle));
    // Multiplying each offset by the other radius maps the ellipse onto a circle without dividing.
    // For equal radii the direction stays as it was.
    float bearing = std::trunc(90 - PointAngle(CoordPoint(d.v * fRadii.h, d.h * fRadii.v)));
    if (bearing < 0)
        bearing += 360;
    return !(AtMostZero(bearing - start) < sweep);
}

bool CQLProtoArcShape::HitTest(const CoordPoint& p, ApplyParams* hit)
{
    return HitTestOutline(p, hit);
}

bool CQLProtoArcShape::HitTestOutline(const CoordPoint& p, ApplyParams*)
{
    CSurfaceManager* surface = SurfaceOrDefault(GetSurfaceManager());
    const CoordPoint c = GetCenter();
    const float near = surface->SurfaceToModelLength(3);
    // The centre is tested before the angles, so it can be hit although it lies off the outline
    // and even when the arc is unfilled.
    if (std::fabs(p.v - c.v) <= near && std::fabs(p.h - c.h) <= near)
        return true;
    // The tests below take the whole circle or ellipse and know nothing of the arc's ends, so
    // probes outside the sweep must be gone by now.
    if (!InArc(p))
        return false;
    const int16_t width = GetDevicePenWidth(&fPenModel, Globals(), surface);
    const bool filled = fFillModel.fFillType != 0;
    if (fShapeType == kEllipticalArc) {
        CoordPoint probe = p;
        return PointNearEllipse(
            fAngle, probe, c, fRadii, width, fPenModel.fAlignment, filled, surface);
    }
    return PointNearCircle(p, c, width, fPenModel.fAlignment, filled, surface, fRadii.h);
}

void CQLProtoArcShape::AddOutlineToRegion(IS* is, BezierPathOptions* options)
{
    if (!is)
        return;
    // A caller that continues a path has already begun one; beginning again would drop what it
    // holds.
    if (!options || !options->fContinuePath)
        is->BeginPath();
    const CoordPoint c = fPoints[0].GetScaledPoint(is);
    const CoordPoint r = is->ScalePointForOutput(fRadii);
    // The arc is added from its end to its start, which is the clockwise way round. Subtracting 90
    // moves the zero from up to the right while the direction stays clockwise.
    is->AddEllipticalArc(0, c.h, c.v, r.h, r.v, float((fEndAngle - 90) * kDegreesToRadians),
        float((fStartAngle - 90) * kDegreesToRadians));
}

// --- Intersections

namespace {
// Entries before the given index belong to the caller and are left alone; those that stay keep
// their order.
template <typename Keep> void KeepInArc(std::vector<CoordPoint>& result, size_t from, Keep keep)
{
    result.erase(std::remove_if(result.begin() + long(from), result.end(),
                     [&](const CoordPoint& p) { return !keep(p); }),
        result.end());
}
} // namespace

void CQLProtoArcShape::IntersectionsWithLine(const CoordPoint& a, const CoordPoint& b,
    std::vector<CoordPoint>& result, std::vector<ExtraCalculationParams>* extra)
{
    const size_t from = result.size();
    CQLEllipticalShape::IntersectionsWithLine(a, b, result, extra);
    KeepInArc(result, from, [&](const CoordPoint& p) {
        float angle = 0;
        if (fShapeType == kEllipticalArc)
            return AngleWithinEllipticalArc(
                p, GetCenter(), angle, fStartAngle, fEndAngle, fAngle, fRadii.h, fRadii.v);
        return AngleWithinArc(p, GetCenter(), angle, fStartAngle, fEndAngle);
    });
}

void CQLProtoArcShape::IntersectionsWithEllipse(const CoordPoint& centre, const CoordPoint& radii,
    float angle, std::vector<CoordPoint>& result, std::vector<ExtraCalculationParams>* extra)
{
    const size_t from = result.size();
    CQLEllipticalShape::IntersectionsWithEllipse(centre, radii, angle, result, extra);
    KeepInArc(result, from, [&](const CoordPoint& p) {
        float bearing = 0;
        if (fShapeType == kEllipticalArc)
            return AngleWithinEllipticalArc(
                p, GetCenter(), bearing, fStartAngle, fEndAngle, fAngle, fRadii.h, fRadii.v);
        return AngleWithinArc(p, GetCenter(), bearing, fStartAngle, fEndAngle);
    });
}

// --- Tidy-up

TidyUpTask* CQLProtoArcShape::CreateTidyUpTask(DBPoint* vertex, void* data, long value)
{
    // Only type 23 takes its centre, radius and angles from its points, so only it has to be
    // fitted again after a vertex has moved.
    if (fShapeType != kThreePointArc)
        return CQLShape::CreateTidyUpTask(vertex, data, value);
    return new TidyUpShape(this, vertex, data, value);
}

void CQLProtoArcShape::TidyUp(DBPoint*, void*, long)
{
    if (fShapeType != kThreePointArc || !FitThreePoints())
        return;
    for (int i = 1; i <= 3; ++i)
        fPoints[i].SetCoordPoint(fPoints[i].GetCoordPoint());
    RecalcExtents();
}

// --- Geometric edits

bool CQLProtoArcShape::Flip(FlipAction* action)
{
    if (!action)
        return false;
    Invalidate();
    fAngle = MirrorAngle(fAngle, action->fCmd);
    if (GetOwner()) {
        fPoints[0] = MakeFlippedDBPoint(fPoints[0], action);
    } else {
        const CoordPoint c = GetCenter();
        // Without an owner the arc flips in place: a mirrored coordinate is the sum minus the old
        // one, and 2c - c = c. This must be set before the three outline points are mirrored
        // below.
        action->fMirrorSums = CoordPoint(2 * c.v, 2 * c.h);
    }
    DBPoint start = MakeFlippedDBPoint(fPoints[1], action);
    DBPoint end = MakeFlippedDBPoint(fPoints[2], action);
    fPoints[3] = MakeFlippedDBPoint(fPoints[3], action);
    if (fShapeType == kCircularArc) {
        MirrorAnglePair(fStartAngle, fEndAngle, action->fCmd);
    } else {
        // A mirror reverses the direction of travel, so the negated end becomes the start. Start
        // 90 and end 0 become 0 and 270, and the sweep is still -90.
        const float start0 = fStartAngle;
        fStartAngle = NormalizeAngle(-fEndAngle);
        fEndAngle = NormalizeAngle(-start0);
    }
    // Type 23 keeps its points under their own indexes and derives centre, radius and angles from
    // them. The other types exchange the two points to match the exchanged angles.
    if (fShapeType == kThreePointArc) {
        fPoints[1] = start;
        fPoints[2] = end;
        FitThreePoints();
    } else {
        fPoints[1] = end;
        fPoints[2] = start;
    }
    RecalcExtents();
    return true;
}

void CQLProtoArcShape::Rotate(RotateAction* action)
{
    if (!action)
        return;
    // Rotation angles grow counter-clockwise and bearings clockwise, hence the subtraction: 30
    // turned by 45 gives -15, that is 345.
    if (fShapeType != kEllipticalArc) {
        fStartAngle = NormalizeAngle(fStartAngle - action->fAngle);
        fEndAngle = NormalizeAngle(fEndAngle - action->fAngle);
    }
    // In mode 1 the centre vertex stays put; the other three still turn about the action's
    // reference point.
    if (action->fRotAbout != 1) {
        CoordPoint c;
        RotatePoint(c, GetCenter(), action->fSinCos, action->fRefLongPoint);
        fPoints[0].SetCoordPoint(c);
    }
    for (int i = 1; i <= 3; ++i) {
        CoordPoint p;
        RotatePoint(p, GetShapePoint(i), action->fSinCos, action->fRefLongPoint);
        fPoints[i].SetCoordPoint(p);
    }
    RecalcExtents();
}

CRect CQLProtoArcShape::GetRotatedBounds(IS* is, float angle)
{
    CRect r = CQLShape::GetRotatedBounds(is, angle);
    // Beyond half a turn, the points opposite the start and the end also lie on the arc. They are
    // added to the base bounds, which can only grow.
    if (!is || !(GetSweep() < -180))
        return r;
    const CoordPoint c = GetCenter();
    const float scale = is->GetScale();
    const AffineTransform turn = AffineTransform::Rotation(-(angle - fAngle) * 0.01745329252);
    for (int i : {1, 2}) {
        const CoordPoint p = GetShapePoint(i);
        const CoordPoint q = is->ScalePointForOutput(CoordPoint(2 * c.v - p.v, 2 * c.h - p.h));
        const GPoint t = turn.Map(GPoint {std::round(q.h * scale), std::round(q.v * scale)});
        r.top = std::min(r.top, int32_t(t.y));
        r.bottom = std::max(r.bottom, int32_t(t.y));
        r.left = std::min(r.left, int32_t(t.x));
        r.right = std::max(r.right, int32_t(t.x));
    }
    return r;
}

// --- For dimensions and the picture import

ArcDimensionAngles GetArcDimensionAngles(CQLProtoArcShape* arc, int type, IS* is)
{
    ArcDimensionAngles out;
    if (!arc)
        return out;
    out.fSweep = int32_t(std::lround(arc->fEndAngle - arc->fStartAngle));
    // Start 10 and end 100 give 90 and so -270. A rounded sweep of 0 stays 0.
    if (out.fSweep >= 1)
        out.fSweep -= 360;
    float start = arc->fStartAngle;
    // For exact quarter turns the start is given relative to the turned axes and may be negative:
    // 30 at fAngle 90 gives -60.
    if (type == CQLProtoArcShape::kEllipticalArc
        && (arc->fAngle == 90 || arc->fAngle == 180 || arc->fAngle == 270))
        start -= arc->fAngle;
    out.fStart = int32_t(std::lround(start));
    if (is) {
        const CoordPoint c = is->ScalePointForOutput(arc->GetCenter());
        const CoordPoint r = is->ScalePointForOutput(arc->GetRadii());
        CRect box = is->ModelToSurfaceRect(CoordRect(c.v - r.v, c.h - r.h, c.v + r.v, c.h + r.h));
        box.bottom += 1;
        box.right += 1;
        out.fBox = box;
    }
    out.fPen = arc->GetPenModel();
    return out;
}

int16_t CompassToCounterClockwise(int16_t a)
{
    // The remainder keeps the sign of 90 - a, so bearing 180 gives -90 first and 270 after the
    // correction.
    int16_t d = int16_t((90 - a) % 360);
    if (d < 0)
        d = int16_t(d + 360);
    return d;
}

void OutsetRectForPen(CQLProtoArcShape* arc, CRect* rect, IS* is)
{
    if (!arc || !rect)
        return;
    const PenModel pen = arc->GetPenModel();
    const int width = GetDevicePenWidth(&pen, dynamic_cast<CGlobalsManager*>(arc->fSurfaceManager),
        is ? static_cast<CSurfaceManager*>(is) : arc->fSurfaceManager);
    // Alignment 2 halves in integers, so a width of 3 grows each side by 1.
    int d = width;
    if (pen.fAlignment == 1)
        d = 0;
    else if (pen.fAlignment == 2)
        d = width / 2;
    *rect = CRect(rect->top - d, rect->left - d, rect->bottom + d, rect->right + d);
}
