/*
 * Turns a few defining points of a dimension into a full drawable layout, and turns that layout
 * into feedback strokes or a new dimension object. A block is filled from an existing dimension or
 * by a tool, laid out by the function for its kind, then drawn or handed to a creation function.
 * The layouts write their results back into the same block, so a changed point or format takes
 * effect in the other parts after another layout. Coordinates are vertical first, growing
 * downwards, and two equal ends stand for an absent leader or shoulder.
 */
#include "engine/dimensions/LineDimSketchPB.h"

#include "engine/dimensions/ArcDimPoint.h"
#include "engine/dimensions/CQLAssocDim.h"
#include "engine/dimensions/CQLLineDim.h"
#include "engine/dimensions/DimUnitDS.h"
#include "engine/dimensions/DimensionLayerServices.h"
#include "engine/geometry/Angles.h"
#include "engine/geometry/CSurfaceManager.h"
#include "engine/geometry/PointArithmetic.h"
#include "engine/imaging/IS.h"
#include "engine/imaging/PenSetup.h"
#include "engine/shapes/CQLShape.h"
#include "engine/shapes/DBPoint.h"
#include "engine/shapes/PerpDimPoint.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

// StdLength divides by this result, so a null layer and a zero, infinite or NaN scale all give 1
// instead.
float DrawingScaleOf(CSurfaceManager* layer)
{
    const float s = layer ? layer->GetDrawingScale() : 1.0f;
    return s != 0 && std::isfinite(s) ? s : 1.0f;
}

// A length of the standard as a drawing length on the layer.
float StdLength(CSurfaceManager* layer, double length)
{
    // The division takes the drawing scale out again: at scale 2 a converted length of 10 becomes
    // 5 drawing units.
    return DimLengthToScreen(DimLayerUnitCode(layer), float(length)) / DrawingScaleOf(layer);
}

float Distance(const CoordPoint& a, const CoordPoint& b)
{
    return float(CoordPointDistance(a, b));
}

// The result is built in a separate point, so a caller may assign it back to the point it passed
// in, as LayoutAligned does.
CoordPoint Turned(const CoordPoint& p, const CoordPoint& centre, float angle)
{
    CoordPoint out;
    RotatePointByAngle(angle, out, p, centre);
    return out;
}

// Derives the value's box from the left end of the whole-text box, so it must run after the last
// change to fTextRect. With left 100, gap 2 and value width 30 the value spans 102 to 132; the
// rest of the width is left to the tolerances.
void SetValueRect(LineDimSketchCommon& b, float gap, float valueWidth)
{
    const CoordRect& t = b.fTextRect;
    b.fValueRect = CoordRect {t.top, t.left + gap, t.bottom, t.left + gap + valueWidth};
}

// Fills the fields that both block kinds share. The first and second points are left to the
// constructors, because radial and linear dimensions keep them under different point numbers.
void CopyCommon(LineDimSketchCommon& b, CQLLineDim* d)
{
    b.fID = d->fShapeType;
    b.fPenModel = d->fPenModel;
    b.fFillModel = d->GetFillModel();
    b.fAngle = b.fTextAngle = d->fAngle;
    b.fFormat = d->fFormat;
    b.fStandard = d->fStandard;
    b.fFontName = d->fFontName;
    b.fFontSize = d->fFontSize;
    b.fTextRect = d->fTextRect;
    b.fExtents = d->GetExtents();
    b.fValueRect = d->fValueRect;
    b.fValue = float(d->fValue);
    // Bits 8 to 11 of the flags hold a zero-based index and the block keeps it plus one, so the
    // result runs from 1 to 16. Flags of 0x0300 give 4.
    b.fRoundOff = int16_t(((d->fDimFlags >> 8) & 0x0F) + 1);
    b.fText = d->GetDimText();
    b.fTolerance1Text = d->fTolerance1Text;
    b.fTolerance2Text = d->fTolerance2Text;
    b.fLocation = d->fPoints[2].GetCoordPoint();
    b.fLeaderStart = d->fPoints[9].GetCoordPoint();
    b.fLeaderEnd = d->fPoints[10].GetCoordPoint();
    b.fShoulderStart = d->fPoints[11].GetCoordPoint();
    b.fShoulderEnd = d->fPoints[12].GetCoordPoint();
}

} // namespace

// A null dimension leaves the defaults in place, with the block kind already set so that the
// layouts still accept the block.
LineDimSketchPB::LineDimSketchPB(CQLLineDim* d)
{
    fBlockKind = kBlockKind;
    if (!d)
        return;
    CopyCommon(*this, d);
    // A radial dimension is measured between points 7 and 8, a linear one between 0 and 1. For a
    // radial one the first and second points therefore equal the ends of the dimension line.
    const bool radial = d->IsRadial();
    fFirstPoint = d->fPoints[radial ? 7 : 0].GetCoordPoint();
    fSecondPoint = d->fPoints[radial ? 8 : 1].GetCoordPoint();
    fDimLineStart = d->fPoints[7].GetCoordPoint();
    fDimLineEnd = d->fPoints[8].GetCoordPoint();
    fWitness1Start = d->fPoints[3].GetCoordPoint();
    fWitness1End = d->fPoints[4].GetCoordPoint();
    fWitness2Start = d->fPoints[5].GetCoordPoint();
    fWitness2End = d->fPoints[6].GetCoordPoint();
}

LineDimSketchPB::LineDimSketchPB(const LineDimSketchCommon& common)
    : LineDimSketchCommon(common)
{
    // The base copy has just brought over the source's kind, which may be another one, so it is
    // set again for this type.
    fBlockKind = kBlockKind;
    std::memset(fToolData, 0, sizeof fToolData);
    // The kind is the sole evidence for the downcast below, so a block marked 1 must really be a
    // LineDimSketchPB. From other kinds the lines and the reference keep their defaults until a
    // layout fills the lines.
    if (common.fBlockKind == kBlockKind) {
        const auto* source = static_cast<const LineDimSketchPB*>(&common);
        std::memcpy(fToolData, source->fToolData, sizeof fToolData);
        fDimLineStart = source->fDimLineStart;
        fDimLineEnd = source->fDimLineEnd;
        fWitness1Start = source->fWitness1Start;
        fWitness1End = source->fWitness1End;
        fWitness2Start = source->fWitness2Start;
        fWitness2End = source->fWitness2End;
        // The pointer is copied without ownership: both blocks refer to the same shape, which has
        // to outlive their use of it.
        fRefShape = source->fRefShape;
        fRefIndex = source->fRefIndex;
    }
}

// The target shape and the two radii are not read from the dimension and stay null and zero. A
// caller that goes on to TrackPoint has to set them first.
RadDimSketchPB::RadDimSketchPB(CQLLineDim* d, bool centreFromPoint0)
{
    fBlockKind = kBlockKind;
    if (!d)
        return;
    CopyCommon(*this, d);
    fFirstPoint = d->fPoints[7].GetCoordPoint();
    fSecondPoint = d->fPoints[8].GetCoordPoint();
    if (centreFromPoint0)
        fCenter = d->fPoints[0].GetCoordPoint();
    else if (d->fShapeType == 69)
        fCenter = fFirstPoint;
    else if (d->fShapeType == 70)
        fCenter = CoordPoint(
            (fFirstPoint.v + fSecondPoint.v) / 2, (fFirstPoint.h + fSecondPoint.h) / 2);
    else
        fCenter = d->fPoints[0].GetCoordPoint();
}

// Works on one axis, so the horizontal layout passes vertical coordinates and the vertical layout
// horizontal ones. With p 100, gap 5 and ext 3, a location at 40 gives a line from 95 to 37. A
// location at 103, or exactly at 105, gives two equal ends, which DrawLinearFeedback skips.
void WitnessLineEnds(float p, float c, float gap, float ext, float& start, float& end)
{
    if (p - gap > c) {
        start = p - gap;
        end = c - ext;
    } else if (c > p + gap) {
        start = p + gap;
        end = c + ext;
    } else {
        start = end = c;
    }
}

// The kind number picks the layout and the block kind guards the downcast. If the two disagree,
// for instance 65 in a radial block, the block stays as it was.
void ComputeLineDimGeometry(LineDimSketchCommon& block, CSurfaceManager* layer)
{
    const bool linear = block.fBlockKind == LineDimSketchPB::kBlockKind;
    const bool radial = block.fBlockKind == RadDimSketchPB::kBlockKind;
    switch (block.fID) {
    case 65:
        if (linear)
            LayoutHorizontal(static_cast<LineDimSketchPB&>(block), layer);
        break;
    case 66:
        if (linear)
            LayoutVertical(static_cast<LineDimSketchPB&>(block), layer);
        break;
    case 67:
    case 68:
        if (linear)
            LayoutAligned(static_cast<LineDimSketchPB&>(block), layer);
        break;
    case 69:
    case 70:
        if (radial)
            LayoutRadial(static_cast<RadDimSketchPB&>(block), layer);
        break;
    default:
        break;
    }
}

// Puts the dimension line level with the location and lets it span the horizontal positions of the
// two points. LayoutAligned also calls this on turned points and relies on the placement, lines
// and leader it leaves behind.
void LayoutHorizontal(LineDimSketchPB& b, CSurfaceManager* layer)
{
    const CoordPoint a = b.fFirstPoint, bb = b.fSecondPoint;
    // This is a reference, so the centred case below moves the block's own location.
    CoordPoint& c = b.fLocation;
    const float gap = StdLength(layer, b.fStandard.dsWitnessLineGap);
    const float ext = StdLength(layer, b.fStandard.dsWitnessExt);
    b.fDimLineStart = CoordPoint(c.v, a.h);
    b.fDimLineEnd = CoordPoint(c.v, bb.h);
    float s = 0, e = 0;
    WitnessLineEnds(a.v, c.v, gap, ext, s, e);
    b.fWitness1Start = CoordPoint(s, a.h);
    b.fWitness1End = CoordPoint(e, a.h);
    WitnessLineEnds(bb.v, c.v, gap, ext, s, e);
    b.fWitness2Start = CoordPoint(s, bb.h);
    b.fWitness2End = CoordPoint(e, bb.h);
    float vw = 0, w = 0, h = 0, g = 0;
    MeasureDimensionText(b, vw, w, h, g, layer, std::fabs(bb.h - a.h));
    const CoordPoint p7 = b.fDimLineStart, p8 = b.fDimLineEnd;
    // Just the vertical part is set here; each branch below sets the horizontal part or clears
    // both points.
    b.fLeaderStart.v = b.fLeaderEnd.v = p7.v;
    b.fShoulderStart = b.fShoulderEnd = CoordPoint();
    CoordRect& box = b.fTextRect;
    box.top = p7.v - h / 2;
    box.bottom = p7.v + h / 2;
    // The text gap is added on both sides: a text 30 wide with a gap of 2 takes 34.
    const float width = w + 2 * g;
    const float lo = std::min(p7.h, p8.h), hi = std::max(p7.h, p8.h);
    const int display = b.fFormat.fTextDisplayType;
    // Centred text ignores where the location was along the line and moves it to the left edge of
    // the box. For ends at 0 and 100, text width 30 and gap 2, the box runs from 33 to 67 and the
    // location becomes 33.
    if (b.fFormat.fTextCentered) {
        const float m = (p7.h + p8.h) / 2;
        box.left = m - w / 2 - g;
        box.right = m + w / 2 + g;
        c.h = box.left;
        b.fPlacement = 0;
        b.fLeaderStart = b.fLeaderEnd = CoordPoint();
    } else if (c.h >= lo && c.h <= hi) {
        // The added half unit shifts the box a quarter unit to the left: for width 30 and gap 2 it
        // starts 17.25 before the location and is still 34 wide.
        box.left = c.h - (w + 0.5f) / 2 - g;
        box.right = box.left + width;
        b.fPlacement = 0;
        b.fLeaderStart = b.fLeaderEnd = CoordPoint();
    } else if (c.h > hi) {
        b.fLeaderStart.h = p8.h;
        b.fLeaderEnd.h = c.h;
        box.left = c.h;
        box.right = c.h + width;
        // For these display types the leader runs on along the whole text, whose box
        // ApplyTextDisplayOffset then moves off the line.
        if (display == 2 || display == 3)
            b.fLeaderEnd.h = box.right;
        // 1 means text past the greater end, -1 past the smaller end and 0 between them or
        // centred. LayoutAligned reads this after turning the points back, when the plain
        // coordinates no longer tell the side.
        b.fPlacement = 1;
    } else {
        b.fLeaderStart.h = p7.h;
        b.fLeaderEnd.h = c.h;
        box.right = c.h;
        box.left = c.h - width;
        if (display == 2 || display == 3)
            b.fLeaderEnd.h = box.left;
        b.fPlacement = -1;
    }
    // The offset moves the whole-text box, so the value box has to be taken from it afterwards.
    ApplyTextDisplayOffset(b, layer, h);
    SetValueRect(b, g, vw);
}

// The counterpart of LayoutHorizontal with the axes exchanged: the line stands at the location's
// horizontal position. Unlike that one it also builds the shoulder, and it does not write
// fPlacement.
void LayoutVertical(LineDimSketchPB& b, CSurfaceManager* layer)
{
    const CoordPoint a = b.fFirstPoint, bb = b.fSecondPoint;
    CoordPoint& c = b.fLocation;
    const float gap = StdLength(layer, b.fStandard.dsWitnessLineGap);
    const float ext = StdLength(layer, b.fStandard.dsWitnessExt);
    const float leader = StdLength(layer, b.fStandard.dsLeaderLen);
    b.fDimLineStart = CoordPoint(a.v, c.h);
    b.fDimLineEnd = CoordPoint(bb.v, c.h);
    float s = 0, e = 0;
    WitnessLineEnds(a.h, c.h, gap, ext, s, e);
    b.fWitness1Start = CoordPoint(a.v, s);
    b.fWitness1End = CoordPoint(a.v, e);
    WitnessLineEnds(bb.h, c.h, gap, ext, s, e);
    b.fWitness2Start = CoordPoint(bb.v, s);
    b.fWitness2End = CoordPoint(bb.v, e);
    float vw = 0, w = 0, h = 0, g = 0;
    MeasureDimensionText(b, vw, w, h, g, layer, std::fabs(bb.v - a.v));
    const CoordPoint p7 = b.fDimLineStart, p8 = b.fDimLineEnd;
    // Putting all four points on one spot means no leader and no shoulder unless a branch below
    // separates them.
    b.fLeaderStart = b.fLeaderEnd = b.fShoulderStart = b.fShoulderEnd = p7;
    CoordRect& box = b.fTextRect;
    box.left = p7.h - w / 2 - g;
    box.right = p7.h + w / 2 + g;
    const float width = w + 2 * g;
    const int display = b.fFormat.fTextDisplayType;
    const int leaderType = b.fFormat.fLeaderType;
    // Testing against both ends makes the result independent of which point is the upper one.
    // Smaller vertical values are higher up.
    const bool above = c.v < p7.v && c.v < p8.v;
    const bool below = c.v > p7.v && c.v > p8.v;
    if (b.fFormat.fTextCentered) {
        const float m = (p7.v + p8.v) / 2;
        box.top = m - h / 2;
        box.bottom = m + h / 2;
        c.v = box.top;
    } else if (above || below) {
        // Above the line the text end of the leader is its start, below it is its end. The
        // extensions for display types 2 and 3 further down depend on this.
        if (above) {
            b.fLeaderStart = c;
            b.fLeaderEnd = p7;
        } else {
            b.fLeaderStart = p8;
            b.fLeaderEnd = c;
        }
        b.fShoulderStart = b.fShoulderEnd = CoordPoint(c.v, c.h);
        // The shoulder goes right for type 1 and left for type 2, and the text continues from its
        // end. With the location at 50, shoulder length 10 and width 34, type 1 puts the box at 60
        // to 94 and type 2 at 6 to 40.
        if (leaderType == 1 || leaderType == 2) {
            box.top = c.v - h / 2;
            box.bottom = c.v + h / 2;
            if (leaderType == 1) {
                b.fShoulderEnd.h = c.h + leader;
                box.left = c.h + leader;
                box.right = box.left + width;
            } else {
                b.fShoulderEnd.h = c.h - leader;
                box.right = c.h - leader;
                box.left = box.right - width;
            }
        } else if (above) {
            box.bottom = c.v;
            box.top = c.v - h;
            // This is half the height plus half the full width, the far end of the box if it stood
            // upright about its centre. For width 30, gap 2 and height 10 the leader goes 22
            // beyond the location.
            if (display == 2 || display == 3)
                b.fLeaderStart.v = c.v - (w + 2 * g + h) / 2;
        } else {
            box.top = c.v;
            box.bottom = c.v + h;
            if (display == 2 || display == 3)
                b.fLeaderEnd.v = c.v + (w + 2 * g + h) / 2;
        }
    } else {
        box.top = c.v - (h + 0.5f) / 2;
        box.bottom = box.top + h;
    }
    ApplyTextDisplayOffset(b, layer, h);
    SetValueRect(b, g, vw);
}

// Turns the points about the first one until the measuring direction is level, uses
// LayoutHorizontal, and turns the resulting points back. The text box is then built anew, because
// a rectangle cannot hold a turned box; drawing applies fTextAngle to it.
void LayoutAligned(LineDimSketchPB& b, CSurfaceManager* layer)
{
    const CoordPoint a = b.fFirstPoint;
    const CoordPoint bOriginal = b.fSecondPoint;
    // A perpendicular dimension (68) brings its own direction, while an aligned one (67) takes it
    // from its two points, so its stored angle is overwritten.
    const float angle = b.fID == 68 ? b.fAngle : PointAngle(bOriginal - a);
    b.fTextAngle = b.fFormat.fTextDisplayType != 0 ? angle : 0;
    b.fAngle = angle;
    // The first point is the centre of the turn and needs none itself. For 67, points 30 apart
    // vertically and 40 horizontally become level points 50 apart.
    b.fSecondPoint = Turned(bOriginal, a, -angle);
    b.fLocation = Turned(b.fLocation, a, -angle);
    LayoutHorizontal(b, layer);
    // The saved copy is put back instead of being turned back, so repeated layouts do not let the
    // defining point drift through rounding.
    b.fSecondPoint = bOriginal;
    for (CoordPoint* p :
        {&b.fLocation, &b.fDimLineStart, &b.fDimLineEnd, &b.fWitness1Start, &b.fWitness2Start,
            &b.fWitness1End, &b.fWitness2End, &b.fLeaderStart, &b.fLeaderEnd, &b.fShoulderStart})
        *p = Turned(*p, a, angle);
    // The shoulder starts where the turned leader ends. The end missing from the list above is set
    // here, and both stay equal unless a leader type below adds a length.
    b.fShoulderStart = b.fShoulderEnd = b.fLeaderEnd;
    const float leader = StdLength(layer, b.fStandard.dsLeaderLen);
    float vw = 0, w = 0, h = 0, g = 0;
    // For 68 the second point need not be level with the first after the turn, so the value is the
    // length of the dimension line, not the distance between the points.
    const float value
        = b.fID == 68 ? Distance(b.fDimLineStart, b.fDimLineEnd) : Distance(bOriginal, a);
    // Sizes are measured again because LayoutHorizontal keeps its own local. The box it left is
    // replaced completely below.
    MeasureDimensionText(b, vw, w, h, g, layer, value);
    CoordPoint& c = b.fLocation;
    CoordRect& box = b.fTextRect;
    box.top = c.v - h / 2;
    box.bottom = box.top + h;
    const float width = w + 2 * g;
    const int leaderType = b.fFormat.fLeaderType;
    if (b.fPlacement == 0 && b.fFormat.fTextCentered) {
        // Here the location becomes the middle of the dimension line, not the left edge of the box
        // as in LayoutHorizontal, since DrawLinearFeedback turns the box about the location.
        c = CoordPoint(
            (b.fDimLineStart.v + b.fDimLineEnd.v) / 2, (b.fDimLineStart.h + b.fDimLineEnd.h) / 2);
        box = CoordRect {c.v - h / 2, c.h - width / 2, c.v + h / 2, c.h + width / 2};
    } else if (b.fPlacement == 0
        || (leaderType == 0 && b.fID == 68 && b.fFormat.fTextDisplayType == 0)) {
        box.left = c.h - w / 2 - g;
        box.right = box.left + width;
    } else if (leaderType == 1) {
        // The length is added after the points were turned back, so the shoulder is horizontal in
        // the drawing whatever the direction of the dimension.
        b.fShoulderEnd.h += leader;
        box.left = b.fShoulderEnd.h;
        box.right = box.left + width;
    } else if (leaderType == 2) {
        b.fShoulderEnd.h -= leader;
        box.right = b.fShoulderEnd.h;
        box.left = box.right - width;
    } else if (b.fPlacement < 0) {
        box.left = c.h - width;
        box.right = c.h;
    } else {
        box.left = c.h;
        box.right = c.h + width;
    }
    ApplyTextDisplayOffset(b, layer, h);
    SetValueRect(b, g, vw);
}

// Lays out the text and leader around the line from the first to the second point, which it leaves
// unchanged. fValue must be set beforehand, as the text is measured from it and not from the
// points.
void LayoutRadial(RadDimSketchPB& b, CSurfaceManager* layer)
{
    const CoordPoint a = b.fFirstPoint, bb = b.fSecondPoint;
    CoordPoint& c = b.fLocation;
    const float direction = PointAngle(bb - a);
    b.fAngle = direction;
    float vw = 0, w = 0, h = 0, g = 0;
    MeasureDimensionText(b, vw, w, h, g, layer, b.fValue);
    b.fLeaderStart = b.fLeaderEnd = b.fShoulderStart = b.fShoulderEnd = c;
    const int display = b.fFormat.fTextDisplayType;
    const int leaderType = b.fFormat.fLeaderType;
    // Display type 0 keeps the text level, so the block's angle is cleared; the local direction
    // still holds the line's angle.
    if (display == 0)
        b.fAngle = 0;
    const float leader = StdLength(layer, b.fStandard.dsLeaderLen);
    const float half = Distance(a, bb) / 2;
    const CoordPoint m((a.v + bb.v) / 2, (a.h + bb.h) / 2);
    // The test circle has the drawn line as its diameter. For a radius from 0 to 40 the middle is
    // 20 and the limit 20, so a location at -10 counts as outside although it is just 10 from the
    // centre.
    const bool outside = Distance(c, m) > half;
    bool shoulder = false;
    if (outside) {
        b.fLeaderStart = bb;
        b.fLeaderEnd = c;
        if (display == 0) {
            if (leaderType == 2) {
                b.fShoulderEnd.h -= leader;
                shoulder = true;
            } else if (leaderType == 1) {
                b.fShoulderEnd.h += leader;
                shoulder = true;
            }
        } else if (display == 2 || display == 3) {
            // The leader is extended by the full text width along the line's direction, so that it
            // runs the length of the turned text.
            b.fLeaderEnd = Turned(CoordPoint(c.v, c.h + w + 2 * g), c, direction);
        }
    }
    CoordRect& box = b.fTextRect;
    // The text attaches here: at the end of the shoulder if there is one, otherwise at the
    // location.
    const CoordPoint p12 = b.fShoulderEnd;
    box.top = p12.v - h / 2;
    box.bottom = p12.v + h / 2;
    const float width = w + 2 * g;
    if (b.fFormat.fTextCentered) {
        c = m;
        box = CoordRect {m.v - h / 2, m.h - width / 2, m.v + h / 2, m.h + width / 2};
        b.fLeaderStart = b.fLeaderEnd = b.fShoulderStart = b.fShoulderEnd = CoordPoint();
    } else if (shoulder && leaderType == 2) {
        box.right = p12.h;
        box.left = box.right - width;
    } else if (shoulder) {
        box.left = p12.h;
        box.right = box.left + width;
    } else if (!outside) {
        box.left = c.h - width / 2;
        box.right = box.left + width;
    } else if (c.h < b.fCenter.h && display == 0) {
        // Level text left of the centre ends at the attachment point, so it grows away from the
        // centre.
        box.right = p12.h;
        box.left = box.right - width;
    } else {
        box.left = p12.h;
        box.right = box.left + width;
    }
    ApplyTextDisplayOffset(b, layer, h);
    SetValueRect(b, g, vw);
}

// Takes the dot product with the unit vector of the angle and goes that far along it. At 90
// degrees an offset of 3 down and 4 right keeps the 3 down and loses the 4.
CoordPoint ConstrainToAngle(const CoordPoint& offset, float angle)
{
    if (angle == 0)
        return offset;
    const CoordPoint unit = PolarToPoint(1, angle);
    const float along = offset.v * unit.v + offset.h * unit.h;
    return CoordPoint(unit.v * along, unit.h * along);
}

// Changes just the defining points, the location and the value. Leader, shoulder and text box keep
// their old places until the block is laid out again.
void MoveRadialHandle(RadDimSketchPB& b, int handle, const CoordPoint& offset)
{
    const CoordPoint centre = b.fCenter;
    auto turnOthers
        = [&](const CoordPoint& before, const CoordPoint& after, CoordPoint* p, CoordPoint* q) {
              // The other points turn by the change of direction seen from the centre and keep
              // their distance from it. A move from 350 to 10 degrees may give -340, which is the
              // same rotation as 20.
              const float turn = PointAngle(after - centre) - PointAngle(before - centre);
              *p = Turned(*p, centre, turn);
              *q = Turned(*q, centre, turn);
          };
    switch (handle) {
    case 3: {
        // The start of a radius is its centre, so this handle acts on a diameter alone.
        if (b.fID != 70)
            return;
        const CoordPoint before = b.fFirstPoint;
        b.fFirstPoint += offset;
        turnOthers(before, b.fFirstPoint, &b.fSecondPoint, &b.fLocation);
        // The other end keeps its distance from the centre: if both were 20 away and this one is
        // dragged out to 30, the value becomes 50.
        b.fValue = Distance(b.fFirstPoint, b.fSecondPoint);
        break;
    }
    case 4: {
        const CoordPoint before = b.fSecondPoint;
        b.fSecondPoint += offset;
        turnOthers(before, b.fSecondPoint, &b.fLocation, &b.fFirstPoint);
        b.fValue = Distance(b.fFirstPoint, b.fSecondPoint);
        break;
    }
    case 10: {
        const CoordPoint before = b.fLocation;
        b.fLocation += offset;
        // Centred text sits on the line, so dragging it turns the line about the centre and leaves
        // its length alone.
        if (b.fFormat.fTextCentered) {
            turnOthers(before, b.fLocation, &b.fFirstPoint, &b.fSecondPoint);
            break;
        }
        // The length is taken before the ends are replaced and the value stays unchanged: moving
        // the text turns the dimension without resizing it.
        const float length = Distance(b.fFirstPoint, b.fSecondPoint);
        const float angle = PointAngle(b.fLocation - centre);
        if (b.fID == 70) {
            b.fSecondPoint = centre + PolarToPoint(length / 2, angle);
            b.fFirstPoint = centre - PolarToPoint(length / 2, angle);
        } else {
            b.fSecondPoint = centre + PolarToPoint(length, angle);
        }
        break;
    }
    default:
        break;
    }
}

// Needs the kind, centre, radii and, for a turned ellipse, the target to be set before the call.
// It can run for each mouse move, since it starts again from the centre and does not change these.
void RadDimSketchPB::TrackPoint(const CoordPoint& mouse, bool constrain, CSurfaceManager* layer)
{
    fFirstPoint = fSecondPoint = fCenter;
    CoordPoint p = mouse;
    fLocation = p;
    const float a = PointAngle(p - fCenter);
    float value = 0;
    const bool elliptical = fPlacement == 24 || fPlacement == 22;
    if (elliptical) {
        const float rotation = fTarget ? fTarget->fAngle : 0;
        // Taking off the shape's rotation lets the quarter be chosen in its own axes: with the
        // mouse at 80 degrees and a rotation of 30, t is 50 and the vertical axis is used.
        const float t = NormalizeAngle(a - rotation);
        // The axis: up, left, down or right of the centre before the rotation.
        CoordPoint b = fCenter;
        CoordPoint c = fLocation;
        if (t > 45 && t <= 135) {
            b.v = fCenter.v - fRadiusV;
            c.h = fCenter.h;
            value = fRadiusV;
        } else if (t > 135 && t <= 225) {
            b.h = fCenter.h - fRadiusH;
            c.v = fCenter.v;
            value = fRadiusH;
        } else if (t > 225 && t <= 315) {
            b.v = fCenter.v + fRadiusV;
            c.h = fCenter.h;
            value = fRadiusV;
        } else {
            b.h = fCenter.h + fRadiusH;
            c.v = fCenter.v;
            value = fRadiusH;
        }
        // Mirrors the chosen axis end through the centre to get the other end of a diameter.
        CoordPoint opposite = fCenter - (b - fCenter);
        if (fID == 70)
            value *= 2;
        fSecondPoint = Turned(b, fCenter, rotation);
        fLocation = Turned(c, fCenter, rotation);
        if (fID == 70)
            fFirstPoint = Turned(opposite, fCenter, rotation);
    } else {
        float angle = a;
        if (constrain) {
            const CoordPoint d = p - fCenter;
            // Half the larger offset decides between an axis and a diagonal. An offset of 30 up
            // and 40 right gives 20, both exceed it, and the point becomes 40 up and 40 right.
            // With 10 up and 40 right it becomes level with the centre. A mouse exactly on the
            // centre takes the level case.
            const float s = std::max(std::fabs(d.v), std::fabs(d.h)) / 2;
            if (std::fabs(d.v) > s && std::fabs(d.h) > s) {
                p = CoordPoint(
                    fCenter.v + (d.v < 0 ? -2 * s : 2 * s), fCenter.h + (d.h < 0 ? -2 * s : 2 * s));
            } else if (std::fabs(d.h) >= std::fabs(d.v)) {
                p.v = fCenter.v;
            } else {
                p.h = fCenter.h;
            }
            fLocation = p;
            angle = PointAngle(p - fCenter);
        }
        fAngle = angle;
        fSecondPoint = Turned(CoordPoint(fCenter.v, fCenter.h + fRadiusH), fCenter, angle);
        if (fID == 70)
            fFirstPoint = Turned(CoordPoint(fCenter.v, fCenter.h - fRadiusH), fCenter, angle);
        value = fID == 70 ? 2 * fRadiusH : fRadiusH;
    }
    // Must precede the layout, which measures the text from this value.
    fValue = value;
    LayoutRadial(*this, layer);
}

namespace {

// Tells which shapes the linking passes over, so that a new dimension attaches to measured
// geometry and not to other dimensions. The shape must not be null.
bool IsDimensionShape(CQLShape* shape)
{
    const int t = shape->fShapeType;
    return (t >= 65 && t <= 72) || t == 79 || t == 90;
}

// The vertices of the shape that links may join: of a parallel line only 1 and 2.
void LinkableRange(CQLShape* shape, long& first, long& last)
{
    // The range is half open: last is one past the final usable vertex.
    first = 0;
    last = shape->GetNumShapePoints();
    constexpr int kParallelLineType = 100;
    if (shape->fShapeType == kParallelLineType) {
        first = 1;
        last = std::min<long>(last, 3);
    }
}

// Compares coordinates exactly, without a tolerance, and returns the first match or -1.
long FindVertexAt(CQLShape* shape, const CoordPoint& p)
{
    long first = 0, last = 0;
    LinkableRange(shape, first, last);
    for (long i = first; i < last; ++i)
        if (shape->GetShapePoint(i) == p)
            return i;
    return -1;
}

// Joins one point of the dimension to each matching vertex, which can be several in the same
// shape, for example where a path returns to its start.
void LinkToEveryVertexAt(CQLLineDim* d, int point, const std::vector<CQLShape*>& shapes)
{
    const CoordPoint p = d->fPoints[point].GetCoordPoint();
    for (CQLShape* shape : shapes) {
        if (shape == d || IsDimensionShape(shape))
            continue;
        long first = 0, last = 0;
        LinkableRange(shape, first, last);
        for (long i = first; i < last; ++i) {
            if (shape->GetShapePoint(i) == p)
                ShareLinkWith(
                    &d->fPoints[point], d, point, shape->GetShapeDBPoint(i), shape, int(i));
        }
    }
}

// The models are edited as local copies, so the block keeps its own fill type while the dimension
// gets type 0.
void PrepareNewDimension(CQLLineDim* d, const LineDimSketchCommon& b, CSurfaceManager* layer)
{
    d->SetSurfaceManager(layer);
    d->fStandard = b.fStandard;
    d->fFormat = b.fFormat;
    PenModel pen = b.fPenModel;
    d->SetPenModel(pen);
    FillModel fill = b.fFillModel;
    fill.fFillType = 0;
    d->SetFillModel(fill);
}

} // namespace

// Expects a block that is already laid out, and may exchange its points, so the caller's block can
// differ afterwards. If filling the new object throws, it is deleted and the exception passed on.
CQLLineDim* NewLinearDimension(LineDimSketchPB& b, CSurfaceManager* layer, bool link)
{
    auto* d = new CQLLineDim(b.fID);
    try {
        PrepareNewDimension(d, b, layer);
        // Exchanges the ends when the first point is not below and not left of the second. A first
        // point at height 10, position 80 and a second at 40, 20 are swapped; 10, 20 and 40, 80
        // are not. This has to happen before the block is applied, since links are later found
        // from the dimension's points.
        if (b.fID >= 65 && b.fID <= 68 && b.fFirstPoint.v <= b.fSecondPoint.v
            && b.fFirstPoint.h >= b.fSecondPoint.h) {
            std::swap(b.fFirstPoint, b.fSecondPoint);
            std::swap(b.fRefStart, b.fRefEnd);
            std::swap(b.fLeaderStart, b.fLeaderEnd);
            std::swap(b.fShoulderStart, b.fShoulderEnd);
            std::swap(b.fDimLineStart, b.fDimLineEnd);
        }
        ApplySketchBlock(b, d);
        CQLLineDim::GetTextAngle(d);
        CQLLineDim::UpdateValueText(layer, d);
    } catch (...) {
        delete d;
        throw;
    }
    // Without linking the list stays empty, and the function returns before any search.
    const std::vector<CQLShape*> shapes = link ? DimLayerShapes(layer) : std::vector<CQLShape*>();
    if (shapes.empty())
        return d;
    // Here just point 1 is a measured vertex. Point 0 is the foot of the perpendicular and may lie
    // anywhere along the reference segment, so it is not looked up among vertices.
    if (b.fID == 68) {
        const CoordPoint p = d->fPoints[1].GetCoordPoint();
        for (CQLShape* shape : shapes) {
            if (shape == d || IsDimensionShape(shape))
                continue;
            const long i = FindVertexAt(shape, p);
            if (i >= 0)
                ShareLinkWith(&d->fPoints[1], d, 1, shape->GetShapeDBPoint(i), shape, int(i));
        }
        // The foot stays on the reference segment; without an end index the segment is the
        // closing one, from the last vertex to the first.
        CQLShape* reference = b.fRefShape;
        const long count = reference ? reference->GetNumShapePoints() : 0;
        const long end = b.fRefIndex > 0 ? b.fRefIndex : 0;
        // In a shape of 4 vertices, an end index of 2 gives the segment from 1 to 2, and 0 gives
        // the one from 3 to 0. The test below drops indexes that do not fit the shape.
        const long start = (b.fRefIndex > 0 ? b.fRefIndex : count) - 1;
        if (reference && count >= 2 && start >= 0 && start < count && end < count) {
            new PerpDimPoint(d, 0, reference, start, end);
            // The foot depends on both ends of the segment, so point 0 is linked to each of them.
            LinkDBPointTo(
                &d->fPoints[0], d, 0, reference->GetShapeDBPoint(start), reference, int(start));
            LinkDBPointTo(
                &d->fPoints[0], d, 0, reference->GetShapeDBPoint(end), reference, int(end));
        }
        return d;
    }
    // A shape with vertices at both points is preferred, and the first one found ends the search.
    // Measuring the side of a rectangle thus links to the rectangle alone, even if other lines
    // touch its corners.
    const CoordPoint p0 = d->fPoints[0].GetCoordPoint();
    const CoordPoint p1 = d->fPoints[1].GetCoordPoint();
    for (CQLShape* shape : shapes) {
        if (IsDimensionShape(shape))
            continue;
        const long i0 = FindVertexAt(shape, p0);
        const long i1 = FindVertexAt(shape, p1);
        if (i0 >= 0 && i1 >= 0) {
            ShareLinkWith(&d->fPoints[0], d, 0, shape->GetShapeDBPoint(i0), shape, int(i0));
            ShareLinkWith(&d->fPoints[1], d, 1, shape->GetShapeDBPoint(i1), shape, int(i1));
            return d;
        }
    }
    // No single shape holds both points, so each is linked separately to whatever meets it.
    LinkToEveryVertexAt(d, 0, shapes);
    LinkToEveryVertexAt(d, 1, shapes);
    return d;
}

// Copies the laid-out block point by point, so the layout has to be done before. The point numbers
// match those that the RadDimSketchPB constructor reads back.
CQLLineDim* NewRadialDimension(RadDimSketchPB& b, CSurfaceManager* layer, bool link)
{
    auto* d = new CQLLineDim(b.fID);
    try {
        PrepareNewDimension(d, b, layer);
        d->fAngle = b.fFormat.fTextDisplayType != 0 ? b.fAngle : 0;
        d->fFontName = b.fFontName;
        d->fFontSize = b.fFontSize;
        if (b.fID == 69)
            d->SetPenEndCap1(0);
        d->fTextRect = b.fTextRect;
        d->fValueRect = b.fValueRect;
        d->fValue = b.fValue;
        constexpr int t = CQLLineDim::kLaidOutPointType;
        d->fPoints[7].SetCoordPointAndType(b.fFirstPoint, t);
        d->fPoints[8].SetCoordPointAndType(b.fSecondPoint, t);
        d->fPoints[2].SetCoordPointAndType(b.fLocation, t);
        d->fPoints[9].SetCoordPointAndType(b.fLeaderStart, t);
        d->fPoints[10].SetCoordPointAndType(b.fLeaderEnd, t);
        d->fPoints[11].SetCoordPointAndType(b.fShoulderStart, t);
        d->fPoints[12].SetCoordPointAndType(b.fShoulderEnd, t);
        d->fPoints[0].SetCoordPointAndType(b.fCenter, t);
        // Point 1 gets the centre's position as well, but as a copy without point 0's links.
        d->fPoints[1] = d->fPoints[0].CopyUnlinked();
        // A text of up to 23 bytes is handed over; a longer one is left out and the dimension
        // keeps the text it had.
        if (b.fText.size() <= 23)
            d->SetDimText(b.fText);
    } catch (...) {
        delete d;
        throw;
    }
    // The centre depends on the whole target, so point 0 is linked to each of its vertices.
    if (b.fTarget && link) {
        new ArcDimPoint(d, 0, b.fTarget);
        for (long i = 0; i < b.fTarget->GetNumShapePoints(); ++i)
            LinkDBPointTo(&d->fPoints[0], d, 0, b.fTarget->GetShapeDBPoint(i), b.fTarget, int(i));
    }
    return d;
}

namespace {

void HairlineStroke(IS* is)
{
    PenModel pen;
    pen.SetWidth(0);
    ApplyPenModel(is, &pen, 0, nullptr, false, false);
}

void AddSegment(IS* is, const CoordPoint& a, const CoordPoint& b)
{
    const CoordPoint p = is->ScalePointForOutput(a), q = is->ScalePointForOutput(b);
    // Points are stored vertical first, while the output point takes the horizontal coordinate
    // first.
    is->MoveTo(GPoint {p.h, p.v});
    is->LineTo(GPoint {q.h, q.v});
}

// The corners must follow each other round the outline; closing the path draws the fourth side.
void AddPolygon(IS* is, const CoordPoint corners[4])
{
    const CoordPoint first = is->ScalePointForOutput(corners[0]);
    is->MoveTo(GPoint {first.h, first.v});
    for (int i = 1; i < 4; ++i) {
        const CoordPoint p = is->ScalePointForOutput(corners[i]);
        is->LineTo(GPoint {p.h, p.v});
    }
    is->ClosePath();
}

} // namespace

void DrawLinearFeedback(const LineDimSketchPB& b, IS* is)
{
    if (!is)
        return;
    // Strokes each segment as its own path and skips those with equal ends, which is how the
    // layouts mark a missing leader, shoulder or witness line.
    auto stroke = [&](const CoordPoint& p, const CoordPoint& q) {
        if (p == q)
            return;
        is->BeginPath();
        AddSegment(is, p, q);
        HairlineStroke(is);
    };
    is->BeginDrawing();
    const int kind = b.fID;
    if (kind >= 65 && kind <= 68 && b.fFormat.fWitnessLines) {
        stroke(b.fWitness1Start, b.fWitness1End);
        stroke(b.fWitness2Start, b.fWitness2End);
    }
    CoordPoint corners[4];
    if (kind == 67 || kind == 68) {
        stroke(b.fLeaderStart, b.fLeaderEnd);
        stroke(b.fShoulderStart, b.fShoulderEnd);
        if (b.fFormat.fArrowsInside)
            stroke(b.fDimLineStart, b.fDimLineEnd);
        // The box is stored unturned, so it is turned here about the location by the text angle.
        GetRotatedRectCorners(b.fTextRect, b.fLocation, corners, b.fTextAngle);
    } else {
        const bool leader = b.fLeaderStart != b.fLeaderEnd;
        const CoordPoint base = leader ? b.fLeaderStart : b.fDimLineStart;
        // For level and upright dimensions the measured span, leader and dimension line lie on one
        // line, so they are merged into a single stroke. Points at 0 and 100 with a leader from
        // 100 to 150 give one line from 0 to 150.
        std::vector<CoordPoint> spans {b.fFirstPoint, b.fSecondPoint};
        if (leader) {
            spans.push_back(b.fLeaderStart);
            spans.push_back(b.fLeaderEnd);
        }
        if (b.fFormat.fArrowsInside) {
            spans.push_back(b.fDimLineStart);
            spans.push_back(b.fDimLineEnd);
        }
        float lo = 0, hi = 0;
        bool first = true;
        for (const CoordPoint& p : spans) {
            // The vertical kind runs along the first coordinate, the others along the second.
            const float x = kind == 66 ? p.v : p.h;
            lo = first ? x : std::min(lo, x);
            hi = first ? x : std::max(hi, x);
            first = false;
        }
        if (kind == 66)
            stroke(CoordPoint(lo, base.h), CoordPoint(hi, base.h));
        else
            stroke(CoordPoint(base.v, lo), CoordPoint(base.v, hi));
        stroke(b.fShoulderStart, b.fShoulderEnd);
        // The angle is 0, so the box is drawn level around its own middle.
        GetRotatedRectCorners(b.fTextRect,
            CoordPoint((b.fTextRect.top + b.fTextRect.bottom) / 2,
                (b.fTextRect.left + b.fTextRect.right) / 2),
            corners, 0);
    }
    is->BeginPath();
    AddPolygon(is, corners);
    HairlineStroke(is);
    is->EndDrawing();
}

// Gathers the line, leader, shoulder and text box into one path and strokes it once with a pen of
// width 1. A null output draws nothing.
void DrawRadialFeedback(const RadDimSketchPB& b, IS* is, CSurfaceManager*)
{
    if (!is)
        return;
    is->BeginDrawing();
    is->BeginPath();
    AddSegment(is, b.fFirstPoint, b.fSecondPoint);
    AddSegment(is, b.fLeaderStart, b.fLeaderEnd);
    AddSegment(is, b.fShoulderStart, b.fShoulderEnd);
    CoordPoint corners[4];
    GetRotatedRectCorners(
        b.fTextRect, b.fLocation, corners, b.fFormat.fTextDisplayType != 0 ? b.fAngle : 0);
    AddPolygon(is, corners);
    PenModel pen;
    pen.SetWidth(1);
    ApplyPenModel(is, &pen, 0, nullptr, true, false);
    is->EndDrawing();
}
