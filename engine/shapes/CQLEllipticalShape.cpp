/*
 * Gives circles, ellipses and arcs their shared geometry, drawing and intersection code, all
 * derived from the centre in vertex 0, the two radii, the type id and the shape angle. Drawing
 * starts from a plain circle at the origin: the imaging system is translated to the centre,
 * rotated, and stretched along one axis to reach the second radius. Redraw paints fill and stroke
 * with separate stretches, while AppendToPath adds the stroke-aligned outline to a path its caller
 * is building and undoes its transforms afterwards. Intersections are appended to the caller's
 * vector without clearing it.
 */
#include "engine/shapes/CQLEllipticalShape.h"

#include "engine/actions/RedrawParams.h"
#include "engine/geometry/Angles.h"
#include "engine/geometry/CurveIntersections.h"
#include "engine/geometry/FixedPoint.h"
#include "engine/geometry/PathSegments.h"
#include "engine/imaging/CGenericPattern.h"
#include "engine/imaging/CGlobalsManager.h"
#include "engine/imaging/IS.h"
#include "engine/imaging/PenSetup.h"
#include "engine/imaging/QuartzIS.h"
#include "engine/shapes/LineEnds.h"
#include "engine/stream/LStream.h"

#include <cmath>
#include <set>

namespace {
// Takes the place of a zero radius in the stretch factors, so an ellipse squashed to a line gets a
// narrow width and not a scale of 0.
constexpr float kSliver = 0.12f;

// The stroke's reach outside the outline.
float OutsideWidth(const PenModel& pen)
{
    switch (pen.fAlignment) {
    case 1:
        return 0;
    case 2:
        return pen.GetWidth() * 0.5f;
    default:
        return pen.GetWidth();
    }
}

bool IsArcType(int type)
{
    return type >= 21 && type <= 23;
}
} // namespace

// --- Free functions

void ArcPointsFromAngles(const CoordPoint& centre, const CoordPoint& radii, float a, float b,
    CoordPoint* atA, CoordPoint* atB, CoordPoint* middle)
{
    const auto at = [&](float t) {
        return CoordPoint(
            float(centre.v + radii.v * AngleSin(t)), float(centre.h + radii.h * AngleCos(t)));
    };
    if (atA)
        *atA = at(a);
    if (atB)
        *atB = at(b);
    // Half the normalized sweep is added to a, because a plain average fails across zero: for 350
    // and 10 it would give 180, the far side of the ellipse.
    if (middle)
        *middle = at(a + NormalizeAngle(b - a) / 2);
}

// Both bearings become angles from the horizontal axis, and the second is lifted by 360 unless it
// is already the larger. Bearings 0 and 360 both become 90, so the second goes to 450 and the
// sweep is a full 360 degrees; equal bearings therefore mean a whole turn, not a length of 0. With
// radii 3 and 4 the mean radius is about 3.54 and the whole length about 22.2.
float EllipticalArcLength(float a, float b, float start, float end)
{
    double first = 90.0 - start;
    if (first < 0)
        first += 360;
    double second = 90.0 - end;
    if (second < 0)
        second += 360;
    if (first >= second)
        second += 360;
    return float((second - first) * std::sqrt((double(a) * a + double(b) * b) / 2) * M_PI / 180);
}

DDBPoint VertexToRecord(const DBPoint& vertex)
{
    DDBPoint record;
    const CoordPoint p = vertex.GetStoredPoint();
    record.fPoint = DCoordPoint {p.v, p.h, 0};
    record.fType = vertex.GetType();
    record.fFlags = vertex.GetFlags();
    return record;
}

DBPoint VertexFromRecord(const DDBPoint& record)
{
    return DBPoint(CoordPoint(float(record.fPoint.v), float(record.fPoint.h)), record.fType,
        char(record.fFlags));
}

float ReadLegacyLength(LStream* stream)
{
    int32_t fixed = 0;
    *stream >> fixed;
    return float(fixed / 65536.0 * GetLegacyCoordinateFactor());
}

// --- Construction

CQLEllipticalShape::CQLEllipticalShape() = default;

CQLEllipticalShape::CQLEllipticalShape(const CQLEllipticalShape& other, bool detach)
    : CQLFillShape(other)
    , fMethod(other.fMethod)
{
    // Only the centre is carried over from the vertices; vertices 1 to 4 and fRadii start at their
    // defaults, so a derived copy has to set them itself.
    fPoints[0] = detach ? other.fPoints[0].CopyUnlinked() : other.fPoints[0];
}

CQLEllipticalShape::CQLEllipticalShape(LStream* stream, int type)
    : CQLFillShape(stream, type)
{
}

CQLEllipticalShape::CQLEllipticalShape(int type, LStream* stream, const void* colorTable,
    uint64_t colorCount, const DashStyle* dashTable, uint64_t dashCount)
    : CQLFillShape(type, stream, colorTable, colorCount, dashTable, dashCount)
{
}

CQLEllipticalShape::~CQLEllipticalShape() = default;

// --- Vertices

CoordPoint CQLEllipticalShape::GetShapePoint(long i)
{
    if (i >= 0 && i < GetNumShapePoints() && i < 5)
        return fPoints[i].GetCoordPoint();
    return CoordPoint();
}

void CQLEllipticalShape::SetShapePoint(long i, const CoordPoint& p)
{
    if (i >= 0 && i <= 4)
        fPoints[i].SetCoordPoint(p);
}

DBPoint* CQLEllipticalShape::GetShapeDBPoint(long i)
{
    // The result is never null: a bad index yields the centre, and writing through the pointer
    // would then move the centre.
    return &fPoints[(i >= 0 && i < GetNumShapePoints() && i < 5) ? i : 0];
}

const DBPoint* CQLEllipticalShape::GetShapeDBPointConst(long i)
{
    return GetShapeDBPoint(i);
}

void CQLEllipticalShape::SetShapeDBPoint(long i, const DBPoint& point)
{
    if (i >= 0 && i <= 4)
        fPoints[i] = point;
}

bool CQLEllipticalShape::IsEditableVertex(long)
{
    return false;
}

void CQLEllipticalShape::SetPenEndCap1(int) { }
void CQLEllipticalShape::SetPenEndCap2(int) { }

void CQLEllipticalShape::SetRadii(const CoordPoint& radii)
{
    fRadii = radii;
}

void CQLEllipticalShape::SetRadii(float horizontal, float vertical)
{
    // Goes through the virtual overload, so a subclass that overrides that one also catches this
    // call. The arguments swap places because CoordPoint takes v first.
    SetRadii(CoordPoint(vertical, horizontal));
}

void CQLEllipticalShape::GetArcAngles(float& start, float& end)
{
    start = 0;
    end = 360;
}

// --- Extents

void CQLEllipticalShape::GetRotatedCorners(CoordPoint corners[4])
{
    const CoordPoint c = GetCenter();
    const CoordPoint r = fRadii;
    corners[0] = CoordPoint(c.v - r.v, c.h - r.h);
    corners[1] = CoordPoint(c.v - r.v, c.h + r.h);
    corners[2] = CoordPoint(c.v + r.v, c.h + r.h);
    corners[3] = CoordPoint(c.v + r.v, c.h - r.h);
    if (fAngle != 0 && UsesAngle()) {
        const TSinCos turn(fAngle);
        for (int i = 0; i < 4; ++i)
            RotatePoint(corners[i], corners[i], turn, c);
    }
}

// Boxes the turned bounding rectangle, not the curve, so the result can be larger than the
// ellipse: radii of 10 and 10 at 45 degrees reach about 14.1 each way. The pen is not included;
// InflateForPen adds it.
CoordRect CQLEllipticalShape::ComputeExtents()
{
    CoordPoint corners[4];
    GetRotatedCorners(corners);
    CoordRect r = kEmptyBounds;
    for (const CoordPoint& p : corners)
        r.Union(p);
    return r;
}

CGlobalsManager* CQLEllipticalShape::Globals()
{
    return dynamic_cast<CGlobalsManager*>(GetSurfaceManager());
}

CoordRect CQLEllipticalShape::InflateForPen(const CoordRect& r)
{
    CSurfaceManager* surface = GetSurfaceManager();
    float scale = surface ? surface->GetDrawingScale() : 1;
    if (!(scale > 0))
        scale = 1;
    return InsetCoordRect(r, -(OutsideWidth(fPenModel) + GetEndMarksExtent(fPenModel)) / scale);
}

// --- Drawing

void CQLEllipticalShape::Redraw(IS* is, ApplyParams*, RedrawParams* params)
{
    if (!is)
        return;
    const PenModel pen = fPenModel;
    float s = 0, e = 360;
    if (IsArcType(fShapeType)) {
        float start, end;
        GetArcAngles(start, end);
        // A quarter turn is taken off to measure from the horizontal axis, and the ends trade
        // places because the arcs below are added with direction flag 0: bearings 0 and 90 become
        // s = 0 and e = -90.
        s = end - 90;
        e = start - 90;
    }
    const float rotation = UsesAngle() ? -fAngle : 0;
    const CoordPoint radii = is->ScalePointForOutput(fRadii);
    const float rv = radii.v;
    const float rh = radii.h;
    // Nothing to draw, and no finite stretch, without either radius.
    if (rv == 0 && rh == 0)
        return;
    const float r = rv != 0 ? rv : rh;
    const CoordPoint centre = fPoints[0].GetScaledPoint(is);

    CGlobalsManager* globals = Globals();
    const int w = std::max(1, int(pen.GetEffectiveWidth()));
    float offset = 0;
    // Half the whole-number width, rounded down, moves the stroke's centre line out or in: widths
    // 4 and 5 both give 2, and width 1 gives 0. The division below turns it into the units of the
    // radius.
    if (pen.fAlignment == 3)
        offset = float((w - w % 2) / 2);
    else if (pen.fAlignment == 1)
        offset = -float((w - w % 2) / 2);
    if (offset != 0) {
        const float scale
            = (globals && globals->GetZoomLineWeights()) ? is->GetDrawingScale() : is->GetScale();
        if (scale > 0)
            offset /= scale;
    }
    const float strokeRadius = r + offset;

    float fillFactor = 1, strokeFactor = 1;
    // Fill and stroke need different factors, since the offset is added to both radii: with rv 10,
    // rh 20 and an offset of 2 the fill takes 2 and the stroke 22 / 12, about 1.83. Type 20 keeps
    // 1 and stays a circle.
    if (fShapeType != 20) {
        if (rv == 0) {
            fillFactor = kSliver / rh;
            strokeFactor = strokeRadius != 0 ? kSliver / strokeRadius : 1;
        } else if (rh == 0) {
            fillFactor = kSliver / rv;
            strokeFactor = strokeRadius != 0 ? kSliver / strokeRadius : 1;
        } else {
            fillFactor = rh / rv;
            strokeFactor = strokeRadius != 0 ? (rh + offset) / strokeRadius : 1;
        }
    }
    const auto stretch = [&](float factor) {
        if (rv != 0)
            is->Scale(factor, 1);
        else
            is->Scale(1, factor);
    };

    const bool outline = params && (params->fMode & RedrawParams::kOutlineMode);
    is->BeginDrawing();
    const AffineTransform ctm = is->GetCTM();
    const float scale = is->GetScale();
    is->Translate(centre.h * scale, centre.v * scale);
    if (rotation != 0)
        is->Rotate(rotation);
    is->SaveState();
    stretch(fillFactor);

    if (fFillModel.fFillType != 0 && r != 0) {
        is->BeginPath();
        // Starting at the centre makes an arc's fill a pie slice instead of the piece cut off by
        // its chord.
        is->MoveTo(0, 0);
        is->AddArc(0, 0, 0, r, s, e);
        is->ClosePath();
        if (!outline) {
            bool gradient = false;
            if (fFillModel.fFillType == 2 && globals) {
                CGenericPattern* pattern = nullptr;
                TDynamicArray<CGenericPattern*>* list = globals->GetPatternList();
                const long index = long(fFillModel.fFillIndex) - 1;
                if (list && index >= 0 && index < long(list->GetCount()))
                    pattern = (*list)[size_t(index)];
                gradient = pattern && pattern->GetID() == kGradientPatternID;
            }
            if (fFillModel.fFillType == 2 && !gradient)
                ApplyFillModel(is, &fFillModel, this, nullptr, nullptr, true);
            else if (fillFactor == 1)
                ApplyFillModel(is, &fFillModel, this, globals, &ctm, true);
            else
                ApplyFillModel(is, &fFillModel, nullptr, globals, nullptr, true);
        }
    }
    if (strokeFactor != 1) {
        // Drops the fill's stretch first; otherwise the two factors would multiply.
        is->RestoreState();
        is->SaveState();
        stretch(strokeFactor);
    }
    if (strokeRadius != 0) {
        is->BeginPath();
        is->AddArc(0, 0, 0, strokeRadius, s, e);
        if (std::fmod(s, 360.0f) == std::fmod(e, 360.0f))
            is->ClosePath();
        // The path is built under the stretch but stroked after it is undone, or the pen would
        // come out wider along one axis.
        is->RestoreState();
        ApplyPenModel(is, &pen, GetPenStyle(), globals, outline, false);
    } else {
        is->RestoreState();
    }
    is->EndDrawing();
}

void CQLEllipticalShape::AppendToPath(IS* is, BezierPathOptions* options)
{
    if (!is)
        return;
    if (options)
        options->fNewSubpath = false;
    const bool reverse = options && options->fReverse;
    float s = 0, e = 360;
    if (IsArcType(fShapeType))
        GetArcAngles(s, e);
    s -= 90;
    e -= 90;
    const bool turned = UsesAngle();
    const float rotation = turned ? -fAngle : 0;
    const CoordPoint radii = is->ScalePointForOutput(fRadii);
    const float rv = radii.v;
    const float rh = radii.h;
    if (rv == 0 && rh == 0)
        return;
    const float r = rv != 0 ? rv : rh;
    const CoordPoint centre = fPoints[0].GetScaledPoint(is);
    const float w = fPenModel.GetEffectiveWidth();
    float offset = 0;
    if (fPenModel.fAlignment == 3)
        offset = w / 2;
    else if (fPenModel.fAlignment == 1)
        offset = -w / 2;
    const float scale = is->GetScale();
    const float radius = (r + offset) * scale;
    float factor = 1;
    if (turned) {
        if (rv == 0)
            factor = kSliver / rh;
        else if (rh == 0)
            factor = kSliver / rv;
        else
            factor = rh / rv;
    }
    const float dx = centre.h * scale;
    const float dy = centre.v * scale;
    is->Translate(dx, dy);
    if (rotation != 0)
        is->Rotate(rotation);
    if (factor != 1) {
        is->SaveState();
        if (rv != 0)
            is->Scale(factor, 1);
        else
            is->Scale(1, factor);
    }
    const auto arc = [&](int clockwise, float from, float to) {
        // The qualified call skips virtual dispatch, so an override of AddArc in a class derived
        // from QuartzIS is not used here.
        if (auto* quartz = dynamic_cast<QuartzIS*>(is))
            quartz->QuartzIS::AddArc(clockwise, 0, 0, radius, from, to);
        else
            is->AddArc(clockwise, 0, 0, radius, from, to);
    };
    // Reversing swaps both the ends and the direction flag, which traces the same arc backwards
    // rather than the rest of the circle.
    if (!reverse)
        arc(1, s, e);
    else
        arc(0, e, s);
    if (std::fmod(s, 360.0f) == std::fmod(e, 360.0f))
        is->ClosePath();
    // The transforms come off in the opposite order to that in which they went on, so the next
    // piece of the path starts from the caller's own coordinates.
    if (factor != 1)
        is->RestoreState();
    if (rotation != 0)
        is->Rotate(-rotation);
    is->Translate(-dx, -dy);
    if (options)
        options->fHaveLastPoint = false;
}

// --- Intersections

void CQLEllipticalShape::IntersectionsWithLine(const CoordPoint& a, const CoordPoint& b,
    std::vector<CoordPoint>& result, std::vector<ExtraCalculationParams>*)
{
    if (a == b)
        return;
    const CoordPoint c = GetCenter();
    CoordPoint line[2];
    // Moves the line into the ellipse's own frame, centred and unturned, where the solver needs
    // only the radii; the hits are turned and shifted back below.
    RotateVectorByAngle(-fAngle, line[0], a - c);
    RotateVectorByAngle(-fAngle, line[1], b - c);
    CoordPoint points[2];
    const int n = IntersectLineWithEllipse(fRadii, line, points);
    for (int i = 0; i < n && i < 2; ++i) {
        CoordPoint back;
        RotateVectorByAngle(fAngle, back, points[i]);
        result.push_back(back + c);
    }
}

void CQLEllipticalShape::IntersectionsWithEllipse(const CoordPoint& centre, const CoordPoint& radii,
    float angle, std::vector<CoordPoint>& result, std::vector<ExtraCalculationParams>*)
{
    SegmentRecord mine, theirs;
    const uint8_t reversed = IsReversed() ? 1 : 0;
    MakeEllipseSegmentRecord(GetCenter(), fRadii, reversed, mine, fAngle);
    MakeEllipseSegmentRecord(centre, radii, 0, theirs, angle);
    SegmentArray piecesA, piecesB;
    IntersectSegmentsByKind(mine, theirs, piecesA, piecesB, true, 1);
    // A crossing can show up as the end of one piece and the start of the next, and in the pieces
    // of both ellipses. The set folds such repeats into one and leaves the points in
    // CoordPointLess order, not in order along the curve.
    std::set<CoordPoint, CoordPointLess> found;
    for (SegmentArray* pieces : {&piecesA, &piecesB}) {
        for (const SegmentRecord& piece : *pieces) {
            if (piece.fStartMarker == SegmentRecord::kCutMarker)
                found.insert(piece.fStart);
            if (piece.fEndMarker == SegmentRecord::kCutMarker)
                found.insert(piece.fEnd);
        }
    }
    result.insert(result.end(), found.begin(), found.end());
}
