/*
 * Lays out an angular dimension from two line points, a vertex and a text anchor, in degrees.
 * SetupFromPoints or LoadFromShape fills the inputs and calls Measure, which leads through
 * ComputeGeometry to the arcs, the witness lines and the text frame. During a drag MoveHandle
 * applies offsets to the positions kept by TakeSnapshot, which must therefore come first, and
 * DrawFeedback draws the parts named by fToolStep. ApplyToDimension writes the result to a shape,
 * and NewAngularDimension creates such a shape and can link it to the measured lines.
 */
#include "engine/dimensions/AngDimSketchPB.h"

#include "engine/dimensions/CQLAngularDim.h"
#include "engine/dimensions/DimStd.h"
#include "engine/dimensions/DimUnitDS.h"
#include "engine/dimensions/DimensionFormatting.h"
#include "engine/dimensions/DimensionLayerServices.h"
#include "engine/geometry/Angles.h"
#include "engine/geometry/CSurfaceManager.h"
#include "engine/geometry/PointArithmetic.h"
#include "engine/imaging/CGlobalsManager.h"
#include "engine/imaging/IS.h"
#include "engine/imaging/PenSetup.h"
#include "engine/shapes/AngularDimPoint.h"
#include "engine/shapes/DBPoint.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kDegreesPerRadian = 57.295779513082;
// Below this radius the arc has no length to turn into degrees.
constexpr float kMinRadius = 1e-6f;

// A missing layer and a zero or non-finite scale count as 1, so that ModelLength can divide by the
// result.
float DrawingScaleOf(CSurfaceManager* layer)
{
    const float s = layer ? layer->GetDrawingScale() : 1.0f;
    return s != 0 && std::isfinite(s) ? s : 1.0f;
}

// Turns a length of the dimension standard into drawing coordinates. Dividing by the scale keeps
// its size on screen: at scale 0.5 a gap that converts to 10 becomes 20.
float ModelLength(CSurfaceManager* layer, double length)
{
    return DimLengthToScreen(DimLayerUnitCode(layer), float(length)) / DrawingScaleOf(layer);
}

float Distance(const CoordPoint& a, const CoordPoint& b)
{
    return float(CoordPointDistance(a, b));
}

} // namespace

CoordPoint PointAlong(const CoordPoint& v, float distance, float direction)
{
    return v + ScalePolar(distance, TSinCos(direction));
}

AngDimSketchPB::AngDimSketchPB()
{
    fID = 72;
    fUnusedRect = kEmptyBounds;
    // Not zero, so that a first drag offset of zero is not taken by MoveHandle for a repeat of the
    // last one.
    fLastMovePoint = CoordPoint(0, 1.0f / 65536);
}

// c is the text anchor, and its distance from the vertex becomes the radius. The standard, the
// font and the rest of the format must be set before the call, because the layout starts at once.
void AngDimSketchPB::SetupFromPoints(const CoordPoint& a, const CoordPoint& b, const CoordPoint& c,
    const CoordPoint& vertex, CSurfaceManager* layer)
{
    fID = 72;
    fFormat.fTextDisplayType = 0;
    fFirstPoint = a;
    fSecondPoint = b;
    fLocation = c;
    fVertex = vertex;
    fTolerance1Text.clear();
    fTolerance2Text.clear();
    Measure(layer);
}

// Call this, not ComputeGeometry, after the line points change from outside: ComputeGeometry
// renews the angles and the radius but reuses the line lengths taken here.
void AngDimSketchPB::Measure(CSurfaceManager* layer)
{
    fTextAngle = 0;
    fLineLength1 = Distance(fFirstPoint, fVertex);
    fLineLength2 = Distance(fSecondPoint, fVertex);
    fLineAngle1 = PointAngle(fFirstPoint - fVertex);
    fLineAngle2 = PointAngle(fSecondPoint - fVertex);
    // Comes before the layout, since ModelLength reads the standard's lengths in the layer's unit.
    ConvertDimStdToUnits(fStandard, DimLayerUnitCode(layer));
    ComputeGeometry(layer);
}

// Offsets given to MoveHandle count from these positions, so the calls of one drag do not add up:
// offsets of 5 and then 8 end at the start plus 8, not plus 13.
void AngDimSketchPB::TakeSnapshot()
{
    fStartA = fFirstPoint;
    fStartB = fSecondPoint;
    fStartArcEnd1 = fArcEnd1;
    fStartArcEnd2 = fArcEnd2;
    fStartAnchor = fLocation;
    fStartVertex = fVertex;
    fLastMovePoint = CoordPoint(0, 1.0f / 65536);
}

// Needs the radius and line angles of an earlier layout. Only the witness lines, arc ends and
// reference points are redone; the arcs and the text do not depend on the rule.
void AngDimSketchPB::UseSegmentRule(CSurfaceManager* layer)
{
    fUseSegments = true;
    if (SegmentRule())
        SegmentWitnessLines(ModelLength(layer, fStandard.dsWitnessLineGap),
            ModelLength(layer, fStandard.dsWitnessExt));
}

// Runs each witness line from gap beside the line point, on the arc's side, to ext past the arc.
// With radius 100, gap 2 and ext 5, a point at 50 gives a line from 52 to 105, and one at 150 a
// line from 148 to 95. A point within gap of the arc gets equal start and end, which DrawFeedback
// takes as no line.
void AngDimSketchPB::PointWitnessLines(float gap, float ext)
{
    const float r = fRadius;
    auto one
        = [&](float angle, float length, CoordPoint& arcEnd, CoordPoint& start, CoordPoint& end) {
              arcEnd = PointAlong(fVertex, r, angle);
              start = end = PointAlong(fVertex, length + (length < r ? gap : -gap), angle);
              if (std::fabs(r - length) > gap)
                  end = PointAlong(fVertex, r + (length < r ? ext : -ext), angle);
          };
    one(fLineAngle1, fLineLength1, fArcEnd1, fWitness1Start, fWitness1End);
    one(fLineAngle2, fLineLength2, fArcEnd2, fWitness2Start, fWitness2End);
}

void AngDimSketchPB::SegmentWitnessLines(float gap, float ext)
{
    ComputeSegmentWitnessLine(fVertex, fRadius, fLineAngle1, fLine1EndA, fLine1EndB, gap, ext,
        fArcEnd1, fRefPoint1, fWitness1Start, fWitness1End);
    ComputeSegmentWitnessLine(fVertex, fRadius, fLineAngle2, fLine2EndA, fLine2EndB, gap, ext,
        fArcEnd2, fRefPoint2, fWitness2Start, fWitness2End);
}

void AngDimSketchPB::ComputeGeometry(CSurfaceManager* layer)
{
    fLineAngle1 = PointAngle(fFirstPoint - fVertex);
    fLineAngle2 = PointAngle(fSecondPoint - fVertex);
    fRadius = Distance(fLocation, fVertex);
    // Goes before the text: it sets the value to be formatted and, for centred text, moves the
    // anchor the frame is built around.
    LayoutArcs(layer);
    const float gap = ModelLength(layer, fStandard.dsWitnessLineGap);
    const float ext = ModelLength(layer, fStandard.dsWitnessExt);
    if (SegmentRule())
        SegmentWitnessLines(gap, ext);
    else
        PointWitnessLines(gap, ext);
    LayoutText(layer);
    // A bit mask read by DrawFeedback: 1 and 2 are the two witness lines, 4 the arcs and the text
    // frame.
    fToolStep = 7;
}

// Chooses which side of the two lines is measured, as a span from s up to t, then splits the arc
// into one or two pieces depending on where the arrows and the text are.
void AngDimSketchPB::LayoutArcs(CSurfaceManager* layer)
{
    const float r = Distance(fVertex, fLocation);
    fRadius = r;
    const float c0 = PointAngle(fLocation - fVertex);
    float c = c0;
    const float a1 = fLineAngle1;
    const float a2 = fLineAngle2;
    float e = 0;
    // The length of an outside arc piece as an angle: a length of 10 at radius 100 gives about
    // 5.73 degrees.
    if (!fFormat.fArrowsInside && r >= kMinRadius)
        e = float(ModelLength(layer, fStandard.dsOutsideLineLen) * kDegreesPerRadian / r);

    // The direct span between the angles is used if it is on the wanted side of 180, otherwise the
    // span through 360. For lines at 10 and 350 without fReflex, s is 350 and t 370, a value of
    // 20; with fReflex they are 10 and 350, a value of 340. The text angle is raised by 360 where
    // needed to compare with s and t. Equal angles give 0, or 360 with fReflex.
    const bool big = std::fabs(a1 - a2) > 180;
    float s = 0, t = 0;
    bool firstIsStart = false;
    if (a1 < a2 && big == fReflex) {
        s = a1, t = a2, firstIsStart = true;
    } else if (a1 < a2) {
        s = a2, t = a1 + 360;
        if (c < a1)
            c += 360;
    } else if (big == fReflex) {
        s = a2, t = a1;
    } else {
        s = a1, t = a2 + 360, firstIsStart = true;
        if (c < a2)
            c += 360;
    }
    const float sweep = t - s;
    fValue = std::fabs(sweep);

    // Centred text is put on the middle of the span, so a drag of the text handle cannot move it
    // away from there.
    const bool centred = fFormat.fTextCentered != 0;
    if (centred)
        fLocation = PointAlong(fVertex, r, (s + t) / 2);
    const bool inside = s <= c && c <= t;
    // Tells which end of the span outside text is nearer to. For a span of 0 to 60 the middle is
    // 30: text at 100 gives 250, the end side, and text at 300 gives 90, the start side.
    const bool endSide = NormalizeAngle(c - (s + t) / 2 + 180) > 180;

    if (fFormat.fArrowsInside) {
        // One arc joins the lines, starting at the first; its sweep is negative when the first
        // line lies at t.
        fArcStart = a1;
        fArcSweep = firstIsStart ? sweep : -sweep;
        fArcKind = 4;
        if (inside || centred) {
            fArc2Kind = 0;
            fArc2Start = fArc2Sweep = 0;
        } else if (endSide) {
            // Text outside the span gets a second piece from the nearer line out to it. With t at
            // 60 and text at 100 the sweep is 40; with s at 0 and text at 300 it is -60. Adding or
            // taking 360 keeps the piece running away from the span.
            fArc2Kind = 1;
            fArc2Start = t;
            fArc2Sweep = c0 > t ? c0 - t : c0 + 360 - t;
        } else {
            fArc2Kind = 1;
            fArc2Start = s;
            fArc2Sweep = c0 < s ? c0 - s : c0 - 360 - s;
        }
        return;
    }
    // With the arrows outside, a short piece leaves each end of the span, away from it. The piece
    // on the side of outside text ends at the text instead, which can make it longer or shorter
    // than e.
    float startSweep = -e;
    float endSweep = e;
    if (!inside && !centred) {
        if (endSide)
            endSweep = (c0 > t ? c0 : c0 + 360) - t;
        else
            startSweep = (c0 < s ? c0 : c0 - 360) - s;
    }
    // The piece at the first line comes first.
    if (firstIsStart) {
        fArcStart = s, fArcSweep = startSweep;
        fArc2Start = t, fArc2Sweep = endSweep;
    } else {
        fArcStart = t, fArcSweep = endSweep;
        fArc2Start = s, fArc2Sweep = startSweep;
    }
    fArcKind = 2;
    fArc2Kind = 5;
}

// Finds the witness line against a real line segment instead of a single point, and the reference
// point that stands for the segment when the dimension is stored.
void AngDimSketchPB::ComputeSegmentWitnessLine(const CoordPoint& v, float r, float direction,
    const CoordPoint& endA, const CoordPoint& endB, float gap, float ext, CoordPoint& arcEnd,
    CoordPoint& reference, CoordPoint& witnessStart, CoordPoint& witnessEnd)
{
    arcEnd = PointAlong(v, r, direction);
    CoordPoint x1 = endA, x2 = endB;
    // The segment runs through the vertex. If the arc meets one half of it, the other half is cut
    // off by moving its end to the vertex, so that distances from the vertex count on the arc's
    // side only.
    if (PointsOpposite(v, endA, endB)) {
        if (PointsOpposite(arcEnd, v, endA) || arcEnd == endA)
            x2 = v;
        else if (PointsOpposite(arcEnd, v, endB) || arcEnd == endB)
            x1 = v;
    }
    const float d1 = Distance(x1, v), d2 = Distance(x2, v);
    const float nearD = std::min(d1, d2), farD = std::max(d1, d2);
    const CoordPoint& nearEnd = d1 <= d2 ? x1 : x2;
    const CoordPoint& farEnd = d1 <= d2 ? x2 : x1;
    // If the segment reaches past the arc, the reference lies ext short of the arc, or at the near
    // end if that is closer; otherwise it is the far end.
    if (farD > r)
        reference = nearD >= r - ext ? nearEnd : PointAlong(v, r - ext, direction);
    else
        reference = farEnd;
    // Three cases, here with radius 100, gap 2 and ext 5. A segment from 120 to 200 lies beyond
    // the arc: the line goes from 118 in to 95. One from 20 to 200 crosses it: from 95 to the arc
    // at 100. One that ends at 60 stops short: from 62 out to 105. The two limits keep the line
    // from passing the vertex and from getting shorter than ext.
    if (nearD > r) {
        witnessStart = PointAlong(v, nearD - gap, direction);
        witnessEnd = PointAlong(v, std::max(r - ext, 0.0f), direction);
    } else if (r < farD) {
        witnessStart = reference;
        witnessEnd = arcEnd;
    } else {
        witnessStart = PointAlong(v, farD + gap, direction);
        witnessEnd = PointAlong(v, std::max(farD + gap + ext, r + ext), direction);
    }
}

// True when p lies between q and r: the directions from p to them differ by 180, give or take less
// than one degree. Directions of 10 and 190.5 pass.
bool AngDimSketchPB::PointsOpposite(const CoordPoint& p, const CoordPoint& q, const CoordPoint& r)
{
    const float d = NormalizeAngle(PointAngle(q - p) - PointAngle(r - p));
    return std::fabs(d - 180) < 1;
}

// Centres the frame on the anchor, with a margin g on both sides of the text; the value's own
// rectangle starts after the left margin. A text 40 wide with a margin of 3 at h 100 gives a frame
// from 77 to 123 and a value starting at 80.
void AngDimSketchPB::LayoutText(CSurfaceManager* layer)
{
    float wv = 0, wt = 0, h = 0, g = 0;
    MeasureDimensionText(*this, wv, wt, h, g, layer, fValue);
    fText = FormatAngleValue(false, layer, fValue);
    const CoordPoint& c = fLocation;
    const float left = c.h - (wt + 2 * g) / 2;
    fTextRect = CoordRect {c.v - h / 2, left, c.v + h / 2, left + wt + 2 * g};
    fValueRect = CoordRect {fTextRect.top, left + g, fTextRect.bottom, left + g + wv};
}

// point is an offset from the snapshot, not a position. Handles 1 and 2 move the line points, 3
// and 4 the arc ends and so the radius, 10 the text along the arc. fReflex is not touched, so
// without it a line dragged from 170 to 190 degrees away from the other measures 170 on the other
// side.
void AngDimSketchPB::MoveHandle(int handle, const CoordPoint& point, CSurfaceManager* layer)
{
    if (point == fLastMovePoint)
        return;
    const float gap = ModelLength(layer, fStandard.dsWitnessLineGap);
    const float ext = ModelLength(layer, fStandard.dsWitnessExt);
    const CoordPoint v = fVertex;
    switch (handle) {
    case 1:
    case 2: {
        const CoordPoint p = (handle == 1 ? fStartA : fStartB) + point;
        const float angle = PointAngle(p - v);
        const float r = fRadius;
        const float l = Distance(p, v);
        CoordPoint& arcEnd = handle == 1 ? fArcEnd1 : fArcEnd2;
        CoordPoint& start = handle == 1 ? fWitness1Start : fWitness2Start;
        CoordPoint& end = handle == 1 ? fWitness1End : fWitness2End;
        arcEnd = PointAlong(v, r, angle);
        // Same placing as in PointWitnessLines, but for the dragged line alone and with its length
        // taken from the new point.
        if (std::fabs(l - r) > gap) {
            start = PointAlong(v, l - (l > r ? gap : -gap), angle);
            end = PointAlong(v, r + (l > r ? -ext : ext), angle);
        } else {
            start = end = p;
        }
        if (handle == 1) {
            fFirstPoint = p;
            fLineAngle1 = angle;
        } else {
            fSecondPoint = p;
            fLineAngle2 = angle;
        }
        // 5 and 6 show the dragged line's witness line with the arc and the text; the other
        // witness line has not changed.
        fToolStep = int16_t(handle == 1 ? 5 : 6);
        break;
    }
    case 3:
    case 4: {
        // Only the distance from the vertex counts; the text keeps its angle and moves out or in
        // with the arc. Both witness lines end near the arc, so both are redone.
        fRadius = Distance((handle == 3 ? fStartArcEnd1 : fStartArcEnd2) + point, v);
        fLocation = PointAlong(v, fRadius, PointAngle(fLocation - v));
        if (SegmentRule())
            SegmentWitnessLines(gap, ext);
        else
            PointWitnessLines(gap, ext);
        fToolStep = 7;
        break;
    }
    case 10:
        // Only the angle of the dragged position is used, so the text stays on the arc.
        fLocation = PointAlong(v, fRadius, PointAngle(fStartAnchor + point - v));
        fToolStep = 4;
        break;
    default:
        break;
    }
    LayoutArcs(layer);
    LayoutText(layer);
    fLastMovePoint = point;
}

// Returns the point that best fixes the direction of the clicked ray: the farthest from the vertex
// among the click and the ends on the click's side. With the vertex at 0 and ends at -50 and 80, a
// click at 30 gives the end at 80 and a click at -10 the end at -50.
CoordPoint PickRayPoint(const CoordPoint& click, const CoordPoint& vertex, const CoordPoint& endA,
    const CoordPoint& endB)
{
    const CoordPoint d = endA - endB;
    // Comparing along the longer axis of the line keeps the sides distinct for steep and flat
    // lines alike.
    const bool alongH = std::fabs(d.h) > std::fabs(d.v);
    auto axis = [&](const CoordPoint& p) { return alongH ? p.h - vertex.h : p.v - vertex.v; };
    const float side = axis(click);
    CoordPoint best = click;
    float bestDistance = std::fabs(side);
    for (const CoordPoint& end : {endA, endB}) {
        const float x = axis(end);
        // A click level with the vertex counts as the negative side; an end level with it is never
        // taken.
        if ((x > 0) == (side > 0) && x != 0 && std::fabs(x) > bestDistance) {
            best = end;
            bestDistance = std::fabs(x);
        }
    }
    return best;
}

namespace {

// The value kept to six significant digits.
double RoundedValue(float value)
{
    const double v = value;
    if (!std::isfinite(v))
        return 0;
    const double whole = std::fabs(std::trunc(v));
    int digits = 0;
    for (double w = whole; w >= 1 && digits < 7; w /= 10)
        ++digits;
    // The digits before the point use up the six: 45.123457 has two and keeps four decimals,
    // 45.1235. Values below 1 keep six decimals.
    const int decimals = std::max(0, 6 - digits);
    const double k = std::pow(10.0, decimals);
    return std::round(v * k) / k;
}

} // namespace

AngDimSketchPB::AngDimSketchPB(CQLAngularDim* dimension)
    : AngDimSketchPB()
{
    LoadFromShape(dimension);
}

void AngDimSketchPB::LoadFromShape(CQLAngularDim* d)
{
    if (!d)
        return;
    fID = 72;
    fPenModel = d->fPenModel;
    fFillModel = d->GetFillModel();
    fFormat = d->fFormat;
    fStandard = d->fStandard;
    fFontName = d->fFontName;
    fFontSize = d->fFontSize;
    fFirstPoint = d->fLinePoint1.GetCoordPoint();
    fSecondPoint = d->fLinePoint2.GetCoordPoint();
    fLocation = d->fAnchor.GetCoordPoint();
    fVertex = d->fVertex.GetCoordPoint();
    fUseSegments = false;
    fHasSegments = false;
    // The segment ends are known only if both line points are linked to lines and all four
    // vertices are found. Even then the point rule applies until UseSegmentRule is called.
    auto* link1 = dynamic_cast<AngularDimPoint*>(d->fLinePoint1.GetLinkedPoint());
    auto* link2 = dynamic_cast<AngularDimPoint*>(d->fLinePoint2.GetLinkedPoint());
    if (link1 && link2) {
        const DBPoint* ends[4] = {link1->GetFirstLineDBPoint(), link1->GetSecondLineDBPoint(),
            link2->GetFirstLineDBPoint(), link2->GetSecondLineDBPoint()};
        if (ends[0] && ends[1] && ends[2] && ends[3]) {
            fLine1EndA = ends[0]->GetCoordPoint();
            fLine1EndB = ends[1]->GetCoordPoint();
            fLine2EndA = ends[2]->GetCoordPoint();
            fLine2EndB = ends[3]->GetCoordPoint();
            fHasSegments = true;
        }
    }
    // A value of exactly 180 does not tell which side was measured, so the mark stored with the
    // dimension decides.
    fReflex = d->fValue == 180 ? d->IsReflexMarked() : d->fValue > 180;
    fRoundOff = int16_t(d->GetRoundOffIndex() + 1);
    // Must precede the texts: the layout overwrites fText with the formatted value, and the
    // dimension's own text is put back afterwards.
    Measure(d->GetSurfaceManager());
    fText = d->GetDimText();
    fTolerance1Text = d->fTolerance1Text;
    fTolerance2Text = d->fTolerance2Text;
    // Comes last, because the layout sets the arc ends and may move the anchor.
    TakeSnapshot();
}

// Copies the layout without recomputing it, so it has to be up to date. The fill is not written;
// NewAngularDimension sets it separately.
void AngDimSketchPB::ApplyToDimension(CQLAngularDim* d) const
{
    if (!d)
        return;
    d->fPenModel = fPenModel;
    d->fFontName = fFontName;
    d->fFontSize = fFontSize;
    d->fFormat = fFormat;
    d->fStandard = fStandard;
    d->fRadius = fRadius;
    // Rounding also absorbs float error: 180.00001 becomes 180, which LoadFromShape compares
    // exactly before it consults the mark set next.
    d->fValue = RoundedValue(fValue);
    d->SetReflexMarked(fReflex);
    // Under the segment rule the stored points are the reference points on the lines, not the
    // points first picked.
    const bool segments = fUseSegments && fHasSegments;
    d->fLinePoint1.SetCoordPoint(segments ? fRefPoint1 : fFirstPoint);
    d->fLinePoint2.SetCoordPoint(segments ? fRefPoint2 : fSecondPoint);
    d->fAnchor.SetCoordPoint(fLocation);
    d->fArcEnd1.SetCoordPoint(fArcEnd1);
    d->fArcEnd2.SetCoordPoint(fArcEnd2);
    d->fVertex.SetCoordPoint(fVertex);
    d->fWitness1Start.SetCoordPoint(fWitness1Start);
    d->fWitness1End.SetCoordPoint(fWitness1End);
    d->fWitness2Start.SetCoordPoint(fWitness2Start);
    d->fWitness2End.SetCoordPoint(fWitness2End);
    d->fArcStart = fArcStart;
    d->fArcSweep = fArcSweep;
    d->fArcKind = fArcKind;
    d->fArc2Start = fArc2Start;
    d->fArc2Sweep = fArc2Sweep;
    d->fArc2Kind = fArc2Kind;
    d->fTextRect = fTextRect;
    d->fValueRect = fValueRect;
    // An empty text leaves the one the dimension has.
    if (!fText.empty())
        d->SetDimText(fText);
    d->SetToleranceText1(fTolerance1Text);
    d->SetToleranceText2(fTolerance2Text);
}

void AngDimSketchPB::DrawFeedback(IS* is, CSurfaceManager* layer) const
{
    if (!is)
        return;
    auto* globals = dynamic_cast<CGlobalsManager*>(layer);
    is->BeginDrawing();
    is->BeginPath();
    auto line = [&](const CoordPoint& from, const CoordPoint& to) {
        // Equal ends mean that the layout found no room for a witness line.
        if (from == to)
            return;
        const CoordPoint a = is->ScalePointForOutput(from);
        const CoordPoint b = is->ScalePointForOutput(to);
        is->BeginPath();
        is->MoveTo(GPoint {a.h, a.v});
        is->LineTo(GPoint {b.h, b.v});
        ApplyPenModel(is, &fPenModel, 0, globals, false, false);
    };
    if (fFormat.fWitnessLines) {
        if (fToolStep & 1)
            line(fWitness1Start, fWitness1End);
        if (fToolStep & 2)
            line(fWitness2Start, fWitness2End);
    }
    if (fToolStep & 4) {
        const float radius = Distance(fVertex, fLocation);
        const CoordPoint c = is->ScalePointForOutput(fVertex);
        // The radius is measured in output coordinates by mapping a point that far from the vertex
        // along h.
        const float r = is->ScalePointForOutput(fVertex + CoordPoint(0, radius)).h - c.h;
        auto piece = [&](float start, float sweep) {
            if (!std::isfinite(start) || !std::isfinite(sweep) || r <= 0)
                return;
            is->BeginPath();
            // Output angles run the other way, so they are negated; 720 is two full turns and
            // changes no direction. A start of 60 with a sweep of 40 goes from 660 to 620.
            is->AddArc(sweep > 0 ? 1 : 0, c.h, c.v, r, 720 - start, 720 - start - sweep);
            ApplyPenModel(is, &fPenModel, 0, globals, false, false);
        };
        piece(fArcStart, fArcSweep);
        if (fArc2Kind != 0)
            piece(fArc2Start, fArc2Sweep);
        const CoordPoint tl = is->ScalePointForOutput(CoordPoint(fTextRect.top, fTextRect.left));
        const CoordPoint br
            = is->ScalePointForOutput(CoordPoint(fTextRect.bottom, fTextRect.right));
        // The text is shown by its frame only, drawn with a copy of the pen so that the block's
        // own width is kept.
        is->BeginPath();
        is->MoveTo(GPoint {tl.h, tl.v});
        is->LineTo(GPoint {br.h, tl.v});
        is->LineTo(GPoint {br.h, br.v});
        is->LineTo(GPoint {tl.h, br.v});
        is->ClosePath();
        PenModel hairline = fPenModel;
        hairline.SetWidth(0);
        ApplyPenModel(is, &hairline, 0, globals, false, false);
    }
    is->EndDrawing();
}

// Returns a new shape that the caller takes over. Linking is optional: if the lines or vertices do
// not fit, the dimension is still returned, just unlinked.
CQLAngularDim* NewAngularDimension(AngDimSketchPB& block, CSurfaceManager* layer, bool link)
{
    auto* d = new CQLAngularDim;
    try {
        d->SetSurfaceManager(layer);
        d->fStandard = block.fStandard;
        d->fFormat = block.fFormat;
        d->SetPenModel(block.fPenModel);
        FillModel fill = block.fFillModel;
        // A new dimension starts with fill type 0 whatever the block holds, and the block then
        // takes over the model the shape reports.
        fill.fFillType = 0;
        d->SetFillModel(fill);
        block.fFillModel = d->GetFillModel();
        block.ApplyToDimension(d);
        d->RecalcExtents();
    } catch (...) {
        delete d;
        throw;
    }
    if (!link || DimLayerShapes(layer).empty())
        return d;
    CQLShape* lines[2] = {block.fLineShape1, block.fLineShape2};
    DBPoint* points[2] = {&d->fLinePoint1, &d->fLinePoint2};
    // Both lines are checked before either is linked, so a bad second line cannot leave the
    // dimension tied to the first alone. A missing line counts as having no points.
    for (int i = 0; i < 2; ++i) {
        CQLShape* line = lines[i];
        const long count = line ? line->GetNumShapePoints() : 0;
        const long a = block.fLineVertexA[i];
        const long b = block.fLineVertexB[i];
        if (!line || a < 0 || b < 0 || a >= count || b >= count)
            return d;
    }
    for (int i = 0; i < 2; ++i) {
        CQLShape* line = lines[i];
        const long a = block.fLineVertexA[i];
        const long b = block.fLineVertexB[i];
        new AngularDimPoint(d, i, line, a, b);
        // The direction of a line depends on both its vertices, so the dimension's point is linked
        // to each of them.
        LinkDBPointTo(points[i], d, i, line->GetShapeDBPoint(a), line, int(a));
        LinkDBPointTo(points[i], d, i, line->GetShapeDBPoint(b), line, int(b));
    }
    return d;
}
