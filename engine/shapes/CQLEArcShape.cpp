/*
 * Builds, measures, splits, mirrors, maps and copies arcs held as a centre, two radii, a start and
 * an end angle and, for elliptical arcs, a rotation. The centre, start, end and middle points in
 * fPoints repeat that description, so an edit either changes the angles and radii and then calls
 * UpdateArcPoints, or transforms the points alongside them. BearingOf turns a point into an arc
 * angle, which is how SplitAtPoint finds the angle at which to cut. Radii and points are stored
 * vertical first, while angles are bearings, 90 minus the ordinary point angle.
 */
#include "engine/shapes/CQLEArcShape.h"

#include "engine/actions/DuplicateAction.h"
#include "engine/actions/MapAction.h"
#include "engine/geometry/Angles.h"
#include "engine/geometry/PointArithmetic.h"
#include "engine/shapes/EllipticalBlocks.h"
#include "engine/stream/LStream.h"

#include <cmath>
#include <cstring>

namespace {
// Answers whether the ellipse's own horizontal axis lies nearer the page's vertical. The bounds
// are exclusive: 90 gives true, 45 and 135 give false.
bool ExchangesRadii(float angle)
{
    return (angle > 45 && angle < 135) || (angle > 225 && angle < 315);
}
} // namespace

// --- Construction

CQLEArcShape::CQLEArcShape()
{
    fShapeType = kEllipticalArc;
}

CQLEArcShape::CQLEArcShape(const CQLEArcShape& other, bool detach)
    : CQLProtoArcShape(other, detach)
{
    fRadii = other.fRadii;
    for (int i = 1; i <= 3; ++i)
        fPoints[i] = detach ? other.fPoints[i].CopyUnlinked() : other.fPoints[i];
}

CQLEArcShape::CQLEArcShape(const LongArcSketcherBlock& block)
{
    const int type = block.fID;
    fShapeType = type;
    const CoordPoint c = block.fCenter;
    CoordPoint p[3];
    // A three-point arc brings its own points. The other types get them from the angles, in the
    // order start, end, middle.
    if (type == kThreePointArc) {
        p[0] = block.fFirstPoint;
        p[1] = block.fSecondPoint;
        p[2] = block.fThirdPoint;
    } else {
        ArcPointsFromAngles(
            c, block.fRadii, 90 - block.fStartAngle, 90 - block.fEndAngle, &p[0], &p[1], &p[2]);
        // The points come out for an unrotated ellipse, so a rotated one has all three turned
        // about the centre. BearingOf undoes this same turn.
        if (type == kEllipticalArc && block.fRotation != 0) {
            const TSinCos turn(block.fRotation);
            for (CoordPoint& q : p)
                RotatePoint(q, q, turn, c);
        }
    }
    fMethod = type == kCircularArc ? 0 : type == kEllipticalArc ? 3 : 2;
    fAngle = type == kEllipticalArc ? block.fRotation : 0;
    CoordRect extents(p[0], p[1]);
    extents.Union(c);
    fStartAngle = block.fStartAngle;
    fEndAngle = block.fEndAngle;
    fRadii = block.fRadii;
    fPoints[0] = DBPoint(c, kVertexType, 0);
    fPoints[1] = DBPoint(p[0], kVertexType, 0);
    fPoints[2] = DBPoint(p[1], kVertexType, 0);
    fPoints[3] = DBPoint(p[2], kVertexType, 0);
    SetExtents(extents);
    SetPenModel(block.fPenModel);
    SetPenStyle(block.fPenShape);
    CQLFillShape::SetFillModel(block.fFillModel);
}

CQLEArcShape::CQLEArcShape(LStream* stream, int type)
    : CQLProtoArcShape(stream, type)
{
    // The eight reserved bytes are read to move the stream past them and then cleared, so their
    // content is not kept. WriteData puts eight zeros in the same place, after the base class
    // data.
    stream->ReadBlock(fArcReserved, int32_t(sizeof fArcReserved));
    std::memset(fArcReserved, 0, sizeof fArcReserved);
}

CQLEArcShape::CQLEArcShape(int type, LStream* stream, const void* colorTable, uint64_t colorCount,
    const DashStyle* dashTable, uint64_t dashCount)
    : CQLProtoArcShape(type, stream, colorTable, colorCount, dashTable, dashCount)
{
}

CQLEArcShape::~CQLEArcShape() = default;

void CQLEArcShape::WriteData(LStream* stream)
{
    CQLProtoArcShape::WriteData(stream);
    const uint8_t zero[8] = {};
    stream->WriteBlock(zero, int32_t(sizeof zero));
}

void CQLEArcShape::SetRadii(const CoordPoint& radii)
{
    fRadii = radii;
}

// The arguments come horizontal first but CoordPoint takes the vertical first. Neither SetRadii
// moves the arc's points; Map, for one, calls UpdateArcPoints afterwards.
void CQLEArcShape::SetRadii(float horizontal, float vertical)
{
    fRadii = CoordPoint(vertical, horizontal);
}

void CQLEArcShape::InitAsEllipticalArc()
{
    fShapeType = kEllipticalArc;
    fMethod = 3;
}

DBPoint* CQLEArcShape::GetDatumVertex(int*)
{
    return &fPoints[0];
}

CoordPoint CQLEArcShape::GetDatumCenter(int* kind)
{
    if (kind)
        *kind = 0;
    return GetCenter();
}

// --- Measures

double CQLEArcShape::GetArea()
{
    double area = M_PI * double(fRadii.v) * double(fRadii.h);
    // The sweep runs from the start down to the end: start 90 and end 0 give 90 / 360, a quarter
    // of the ellipse, while start 0 and end 90 give 270 / 360. Equal angles leave the full area.
    if (fStartAngle != fEndAngle)
        area *= NormalizeAngle(fStartAngle - fEndAngle) / 360.0;
    return area;
}

bool CQLEArcShape::HasArea()
{
    return true;
}

double CQLEArcShape::GetPerimeter()
{
    return EllipticalArcLength(fRadii.h, fRadii.v, fStartAngle, fEndAngle);
}

bool CQLEArcShape::HasPerimeter()
{
    return true;
}

void CQLEArcShape::ScaleGeometry(const LongRatio& ratio, double factor)
{
    SetRadii(ScaleCoordPoint(fRadii, ratio, factor));
}

// --- Split and geometric edits

float CQLEArcShape::BearingOf(const CoordPoint& p)
{
    const CoordPoint c = GetCenter();
    if (fShapeType != kEllipticalArc)
        return NormalizeAngle(90 - PointAngle(p - c));
    // The start and end angles of an elliptical arc are counted from its own axes, so the point is
    // first turned back by fAngle, and the unequal radii are then allowed for.
    CoordPoint q = p;
    if (fAngle != 0)
        RotatePoint(q, p, TSinCos(-fAngle), c);
    return NormalizeAngle(90 - AspectScaledAngle(q - c, fRadii.h, fRadii.v));
}

// Appends two new arcs to result and leaves this one unchanged. With start 90, end 0 and a split
// at 30, the pieces run 90 to 30 and 30 to 0, with sweeps of 60 and 30.
void CQLEArcShape::SplitAtPoint(const CoordPoint& p, std::vector<CQLShape*>& result)
{
    const float split = BearingOf(p);
    const float ends[2][2] = {{fStartAngle, split}, {split, fEndAngle}};
    for (const auto& range : ends) {
        auto* piece = new CQLEArcShape(*this, false);
        piece->ClearLinkTable();
        piece->fStartAngle = range[0];
        piece->fEndAngle = range[1];
        // The copy still has the points of the whole arc, so they must follow the new angles
        // before the three-point fit and the extents are worked out.
        piece->UpdateArcPoints();
        if (piece->fShapeType == kThreePointArc)
            piece->FitThreePoints();
        piece->RecalcExtents();
        result.push_back(piece);
    }
}

void CQLEArcShape::MirrorAcrossLine(const CoordPoint& a, const CoordPoint& b)
{
    CQLShape::MirrorAcrossLine(a, b);
    // A reflection reverses the direction of travel, so the old end becomes the new start and the
    // old start the new end. Both old values are saved because each new angle needs the other one.
    const float start = fStartAngle;
    const float end = fEndAngle;
    // With unequal radii the angles are relative to the ellipse's axes, so they are only negated;
    // the direction of the mirror line does not enter.
    if (fRadii.v != fRadii.h) {
        fStartAngle = NormalizeAngle(-end);
        fEndAngle = NormalizeAngle(-start);
    } else {
        // m is the bearing of the line, and an angle x reflects to 2m - x. For m = 0, start 90 and
        // end 0 become start 0 and end 270, again a sweep of 90.
        const float m = 90 - PointAngle(b - a);
        fStartAngle = NormalizeAngle(2 * (m - end) + end);
        fEndAngle = NormalizeAngle(2 * (m - start) + start);
    }
    fPoints[0] = ReflectDBPoint(fPoints[0], a, b);
    // Both reflections are taken before either point is stored; storing the first at once would
    // overwrite the source of the second.
    const DBPoint start1 = ReflectDBPoint(fPoints[2], a, b);
    const DBPoint end1 = ReflectDBPoint(fPoints[1], a, b);
    fPoints[1] = start1;
    fPoints[2] = end1;
    fPoints[3] = ReflectDBPoint(fPoints[3], a, b);
    RecalcExtents();
}

void CQLEArcShape::Map(MapAction* action)
{
    if (!action)
        return;
    const CoordRect& src = action->fSrcRect;
    const CoordRect& dst = action->fDstRect;
    float rotation = UsesAngle() ? fAngle : 0;
    // Within 20 degrees of a diagonal (45 + k * 90): the box mapping then shears the arc.
    const float fromDiagonal = std::fabs(std::fmod(rotation - 45, 90.0f));
    // For example, 30 gives a distance of 15 and 130 gives 85, both near a diagonal, while 0 gives
    // 45 and is not.
    const bool nearDiagonal = fromDiagonal > 70 || fromDiagonal < 20;
    // When the axes are nearer to crossed, the radii are swapped into page order for scaling and
    // swapped back into newRadii below.
    const bool exchange = ExchangesRadii(rotation);
    CoordPoint radii = exchange ? CoordPoint(fRadii.h, fRadii.v) : fRadii;
    if (nearDiagonal)
        ScalePointByRectRatioSigned(radii, src, dst);
    else
        ScalePointByRectRatio(radii, src, dst);
    // A reversed rectangle can make a scaled radius negative, but radii are lengths; the mirroring
    // is carried by the angles instead.
    radii = CoordPoint(std::fabs(radii.v), std::fabs(radii.h));
    CoordPoint c = GetCenter();
    MapPointBetweenRects(c, src, dst);

    // The angles and the rotation are worked on as local copies, and the fields are written
    // together at the end.
    float start = fStartAngle;
    float end = fEndAngle;
    if (dst.top > dst.bottom || (dst.top < dst.bottom && src.top > src.bottom)) {
        MirrorAnglePair(start, end, kFlipVertical);
        if (rotation != 0)
            rotation = -rotation;
    }
    if (dst.left > dst.right || (dst.left < dst.right && src.left > src.right)) {
        MirrorAnglePair(start, end, (!exchange || nearDiagonal) ? kFlipHorizontal : kFlipVertical);
        // Near a diagonal the mirroring also needs a quarter turn of the axes: 45 becomes 315 and
        // 135 becomes 225.
        if (nearDiagonal) {
            const float r = NormalizeAngle(rotation);
            if (r < 90)
                rotation = r - 90;
            else if (r < 180)
                rotation = r + 90;
            else if (r < 270)
                rotation = r - 90;
            else
                rotation = r + 90;
            rotation = NormalizeAngle(rotation);
        }
    }
    const CoordPoint newRadii = exchange ? CoordPoint(radii.h, radii.v) : radii;
    const bool uneven = newRadii.v != newRadii.h;
    fPoints[0].SetCoordPoint(c);
    fAngle = rotation;
    SetRadii(newRadii);
    // Unequal radii no longer describe a circle, so these two types become elliptical. This comes
    // before UpdateArcPoints, which then works with the final type, radii, rotation and angles.
    if ((fShapeType == kCircularArc || fShapeType == kThreePointArc) && uneven)
        InitAsEllipticalArc();
    fStartAngle = start;
    fEndAngle = end;
    UpdateArcPoints();
}

// Returns a new arc for the caller to take over. A null action gives a copy in place; otherwise
// all four points and the radii are scaled alike, and the angles carry over unchanged.
CQLShape* CQLEArcShape::Clone(DuplicateAction* action)
{
    auto* copy = new CQLEArcShape(*this, false);
    if (action) {
        const DuplicateParams& params = action->fParams;
        for (int i = 0; i <= 3; ++i)
            copy->fPoints[i] = ScaleAndOffsetDBPoint(fPoints[i], params.fOffset, params);
        copy->SetRadii(ScaleCoordPoint(fRadii, params.fRatio, params.fFactor));
    }
    copy->RecalcExtents();
    copy->ClearLinkTable();
    return copy;
}
