/*
 * Draws the marks at the ends of lines (arrowheads, dots, ticks and crosses) and works out where
 * the line itself has to stop. DrawLineEnd gathers a row of the end-cap table, the pen and two
 * directions into a Mark, and the row's kind picks the drawer that lays the paths on the IS.
 * ComputeLineEndTrim shortens ends that carry a mark, while AdjustLineEndsForPen shifts ends that
 * carry none; both only return new points. Table lengths are unscaled: the ratio and the scales
 * are applied where the points are computed.
 */
#include "engine/actions/RedrawParams.h"
#include "engine/imaging/CGlobalsManager.h"
#include "engine/imaging/IS.h"
#include "engine/imaging/PenSetup.h"
#include "engine/shapes/CQLShape.h"
#include "engine/shapes/FixedTrig.h"
#include "engine/shapes/LineEnds.h"
#include "engine/stream/PenModel.h"

#include <cmath>

namespace {
// Turns in 16.16 radians: an eighth is 51471.85 units, rounded to 51472, and the others are exact
// multiples of it.
constexpr Fixed kHalfTurn = 205888;
constexpr Fixed kEighthTurn = 51472;
constexpr Fixed kQuarterTurn = 102944;
constexpr int kMarkPenStyle = 4;

// A direction as the sine (v) and cosine (h) of its 16.16 angle, turned by turn.
struct Direction {
    double sin = 0;
    double cos = 1;
};

// Goes through the rounded angle, not a division by the length, so a zero vector is no special
// case: it has angle 0 and points along +h. A vector straight along +v has angle 102944 and gives
// exactly sine 1, cosine 0.
Direction DirectionOf(const CoordPoint& vector, Fixed turn = 0)
{
    const Fixed theta = FixATan2(vector.h, vector.v) + turn;
    return Direction {Fix2X(Frac2Fix(FracSin(theta))), Fix2X(Frac2Fix(FracCos(theta)))};
}

CoordPoint Along(const CoordPoint& p, const Direction& d, double distance)
{
    // CoordPoint takes v before h, while GPoint in MoveTo and LineTo below takes h first.
    return CoordPoint(float(p.v + distance * d.sin), float(p.h + distance * d.cos));
}

int16_t PenWeight(const PenModel& pen)
{
    int16_t weight = 0;
    pen.GetEffectiveWidth(&weight);
    return weight;
}

CGlobalsManager* GlobalsOf(CSurfaceManager* surface)
{
    return surface ? surface->AsGlobalsManager() : nullptr;
}

CGlobalsManager* ShapeGlobals(CQLShape* shape)
{
    return shape ? GlobalsOf(shape->GetSurfaceManager()) : nullptr;
}

float EndCapRatio(const PenModel& pen, int end)
{
    // Compares the whole value, so end must be the bare flag; with another bit set, kFirstEnd
    // would be read as the second end.
    return end == kFirstEnd ? pen.GetEndCap1Ratio() : pen.GetEndCap2Ratio();
}

int EndCapCode(const PenModel& pen, int end)
{
    return end == kFirstEnd ? pen.GetEndCap1() : pen.GetEndCap2();
}

// How far an end pulls back for its mark, before the drawing scale.
float EndTrim(const PenModel& pen, int end, IS* is, CSurfaceManager* surface)
{
    const int code = EndCapCode(pen, end);
    if (code == 0)
        return 0;
    const EndCapStyle& row = LookupEndCapStyle(code, PenWeight(pen));
    // Kind 6 is drawn with the pen's full width, so its pull-back follows the device pen width and
    // not the row's length.
    if (row.fKind == 6) {
        const float zoom = is ? is->GetZoom() : 1.0f;
        return 1.5f * GetDevicePenWidth(&pen, GlobalsOf(surface), surface) / zoom;
    }
    // The distance from an arrowhead's tip to its notch, so the line stops where the head begins:
    // length 10, inset 3 and ratio 2 give 14.
    return float(row.fLength - row.fInset) * EndCapRatio(pen, end);
}

void MoveTo(IS* is, const CoordPoint& p)
{
    is->MoveTo(GPoint {p.h, p.v});
}

void LineTo(IS* is, const CoordPoint& p)
{
    is->LineTo(GPoint {p.h, p.v});
}

FillModel PenColour(const PenModel& pen)
{
    return FillModel(
        pen.fFillType, pen.fFillIndex, RGBAColor {pen.fRed, pen.fGreen, pen.fBlue, pen.fOpacity});
}

// What every drawer of one mark gets.
struct Mark {
    CoordPoint fEnd; // the end point that carries the mark
    Direction fOutward; // from the other end through fEnd
    Direction fBack; // from the tip of an arrowhead back along it
    const EndCapStyle* fRow;
    int fFlags;
    PenModel fPen;
    short fDeviceWidth;
    float fRatio;
    // Read only by the outward strokes, which are drawn for turned marks alone.
    float fOutwardLength;
    bool fBeyondEnd;
    IS* fIS;
    CQLShape* fShape;
    CGlobalsManager* fGlobals;
    bool fOutline;

    bool Turned() const { return (fFlags & kEndMarkTurned) != 0; }
};

void StrokeWith(const Mark& m, const PenModel& pen, int style)
{
    ApplyPenModel(m.fIS, &pen, style, m.fGlobals, m.fOutline, false);
}

// The arrowhead drawer's outward stroke: outward length / drawing scale, in 16.16 steps.
void DrawArrowOutwardStroke(const Mark& m)
{
    IS* is = m.fIS;
    const double length = m.fOutwardLength / is->GetDrawingScale();
    is->BeginDrawing();
    is->BeginPath();
    MoveTo(is, m.fEnd);
    LineTo(is, Along(m.fEnd, m.fOutward, length));
    is->ClosePath();
    StrokeWith(m, m.fPen, kMarkPenStyle);
    is->EndDrawing();
}

// The outward stroke of dots, ticks and crosses, laid out in surface units.
void DrawSurfaceOutwardStroke(const Mark& m)
{
    IS* is = m.fIS;
    const CoordPoint far = Along(m.fEnd, m.fOutward, is->ModelToSurfaceLength(m.fOutwardLength));
    // Shifts both points back by half the pen, rounded down (2 for a width of 5), while they are
    // in surface units; dividing by the scale then gives the coordinates MoveTo expects.
    const int half = m.fDeviceWidth >> 1;
    const float scale = is->GetScale();
    auto place = [&](const CoordPoint& p) {
        const CPoint s = is->ModelToSurfacePoint(p);
        return CoordPoint(float(s.v - half) / scale, float(s.h - half) / scale);
    };
    is->BeginDrawing();
    is->BeginPath();
    MoveTo(is, place(m.fEnd));
    LineTo(is, place(far));
    is->ClosePath();
    StrokeWith(m, m.fPen, kMarkPenStyle);
    is->EndDrawing();
}

// Builds the head from its tip: the base lies one length back along fBack, the barbs one width to
// either side of the base. Kind 6 strokes these points as an open or closed line; kind 1 makes a
// filled or hollow outline with a notch.
void DrawArrowhead(const Mark& m)
{
    IS* is = m.fIS;
    if (m.Turned())
        DrawArrowOutwardStroke(m);

    const float zoom = is->GetZoom();
    const float scale = is->GetScale();
    const double k = double(m.fRatio) * zoom / scale;
    const double length = m.fRow->fLength * k;
    const double width = m.fRow->fWidth * k;
    const double inset = Fix2X(X2Fix(m.fRow->fInset * k));

    const Direction u = m.fBack;
    // Perpendicular to u; the sine comes first in Direction. For u along +h this is sine -1,
    // cosine 0, so barb1 has the smaller v.
    const Direction n {-u.cos, u.sin};

    CoordPoint tip = m.fEnd;
    // Moves the tip against fBack until the notch, not the tip, is half a pen width past the end.
    // With device width 4, length 10 and inset 3 the tip moves 9, and the notch, 7 behind it, ends
    // up 2 from the end point.
    if (m.fBeyondEnd)
        tip = Along(tip, u, -(m.fDeviceWidth / 2.0 + length - inset));
    const CoordPoint base = Along(tip, u, length);
    const CoordPoint barb1 = Along(base, n, width);
    const CoordPoint barb2 = Along(base, n, -width);

    if (m.fRow->fKind == 6) {
        auto lay = [&] {
            is->BeginPath();
            MoveTo(is, barb1);
            LineTo(is, tip);
            LineTo(is, barb2);
            // Only variant 8 joins the barbs; the others stay an open V.
            if (m.fRow->fVariant == 8)
                LineTo(is, barb1);
        };
        // Two passes over the same path: an opaque one with fill index 1 lies beneath the pen's
        // own colour and opacity. The second pass drops the dashes, so the head is solid even on a
        // dashed line.
        PenModel under = m.fPen;
        under.fOpacity = 1;
        under.fFillIndex = 1;
        is->BeginDrawing();
        lay();
        StrokeWith(m, under, kMarkPenStyle);
        is->EndDrawing();
        PenModel solid = m.fPen;
        solid.SetDashed(false);
        is->BeginDrawing();
        lay();
        StrokeWith(m, solid, kMarkPenStyle);
        is->EndDrawing();
        return;
    }

    // Moved from the base towards the tip; with inset 0 it falls on the line between the barbs and
    // the head is a plain triangle.
    const CoordPoint notch = Along(base, u, -inset);
    auto lay = [&] {
        is->BeginPath();
        MoveTo(is, tip);
        LineTo(is, barb1);
        LineTo(is, notch);
        LineTo(is, barb2);
        LineTo(is, tip);
        is->ClosePath();
    };
    // The white layer hides what was drawn under the head, so a hollow head doesn't show the line
    // through it and a translucent one lies on white. Outline mode leaves it out.
    if (!m.fOutline) {
        const FillModel white(1, 1, RGBAColor {1, 1, 1, 1});
        is->BeginDrawing();
        lay();
        ApplyFillModel(is, &white, m.fShape, m.fGlobals, nullptr, false);
        is->EndDrawing();
    }
    is->BeginDrawing();
    // Variant 1 is hollow: its edge is 1 wide and undashed whatever the pen. Other variants are
    // filled with the pen's colour, outside outline mode only.
    if (m.fRow->fVariant == 1) {
        lay();
        PenModel thin = m.fPen;
        thin.SetWidth(1);
        thin.SetDashed(false);
        StrokeWith(m, thin, kMarkPenStyle);
    } else if (!m.fOutline) {
        lay();
        const FillModel colour = PenColour(m.fPen);
        ApplyFillModel(is, &colour, m.fShape, m.fGlobals, nullptr, false);
    }
    is->EndDrawing();
}

void DrawDot(const Mark& m)
{
    IS* is = m.fIS;
    if (m.Turned())
        DrawSurfaceOutwardStroke(m);
    // The radius is cut to whole surface units before it is converted back: length 3 at ratio 1
    // and zoom 1.5 is 4.5 and becomes 4.
    const int surfaceRadius = int(std::trunc(m.fRow->fLength * m.fRatio * is->GetZoom()));
    const float radius = is->SurfaceToModelLength(surfaceRadius);
    auto lay = [&] {
        is->BeginPath();
        is->AddArc(0, m.fEnd.h, m.fEnd.v, radius, 0, 360);
        is->ClosePath();
    };
    is->BeginDrawing();
    lay();
    // Variant 2 is a full dot; the others are a white disc that takes the pen's opacity, with a
    // thin ring stroked over it on a path laid anew.
    if (m.fRow->fVariant == 2) {
        const FillModel colour = PenColour(m.fPen);
        ApplyFillModel(is, &colour, m.fShape, m.fGlobals, nullptr, false);
    } else {
        const FillModel white(1, 1, RGBAColor {1, 1, 1, m.fPen.fOpacity});
        ApplyFillModel(is, &white, m.fShape, m.fGlobals, nullptr, false);
        lay();
        PenModel thin = m.fPen;
        thin.SetWidth(1);
        thin.SetDashed(false);
        ApplyPenModel(is, &thin, kMarkPenStyle, m.fGlobals, false, false);
    }
    is->EndDrawing();
}

// Ticks and crosses: strokes through the end point at the given turns from the line.
void DrawStrokes(const Mark& m, const Fixed* turns, int count)
{
    IS* is = m.fIS;
    if (m.Turned())
        DrawSurfaceOutwardStroke(m);
    // Measured from the centre to each side, so a stroke is twice this long.
    const double reach = m.fRow->fLength * m.fRatio * is->GetZoom();
    const float scale = is->GetScale();
    const CoordPoint centre(
        float(is->ModelToSurfaceLength(m.fEnd.v)), float(is->ModelToSurfaceLength(m.fEnd.h)));
    // Turns the outward sine and cosine back into a vector, so that DirectionOf can add each turn
    // to its angle.
    const CoordPoint line(float(m.fOutward.sin), float(m.fOutward.cos));
    auto lay = [&] {
        is->BeginPath();
        for (int i = 0; i < count; ++i) {
            const Direction d = DirectionOf(line, turns[i]);
            const CoordPoint p = Along(centre, d, reach);
            const CoordPoint q = Along(centre, d, -reach);
            // Centre and reach are in surface units; the scale is divided out only here, for both
            // ends of the stroke.
            MoveTo(is, CoordPoint(p.v / scale, p.h / scale));
            LineTo(is, CoordPoint(q.v / scale, q.h / scale));
        }
        is->ClosePath();
    };
    PenModel under = m.fPen;
    under.fOpacity = 1;
    under.fFillIndex = 1;
    is->BeginDrawing();
    lay();
    StrokeWith(m, under, 0);
    is->EndDrawing();
    PenModel solid = m.fPen;
    solid.SetDashed(false);
    is->BeginDrawing();
    lay();
    StrokeWith(m, solid, 0);
    is->EndDrawing();
}
} // namespace

void ComputeLineEndTrim(const CoordPoint& a, const CoordPoint& b, const PenModel& pen, int ends,
    CoordPoint* outA, CoordPoint* outB, IS* is, CSurfaceManager* surface)
{
    if (!outA || !outB)
        return;
    const float t1 = (ends & kFirstEnd) ? EndTrim(pen, kFirstEnd, is, surface) : 0;
    const float t2 = (ends & kSecondEnd) ? EndTrim(pen, kSecondEnd, is, surface) : 0;
    const float s = is ? is->GetDrawingScale() : 1.0f;
    // Points from b to a, hence the minus for a and the plus for b: both ends move towards each
    // other. With a at h 100, b at h 0, a trim of 14 and a drawing scale of 2, a moves to 93.
    const Direction d = DirectionOf(a - b);
    *outA = t1 != 0 ? Along(a, d, -t1 / s) : a;
    *outB = t2 != 0 ? Along(b, d, t2 / s) : b;
}

void AdjustLineEndsForPen(const PenModel& pen, int ends, bool closedMode, const CoordPoint* a,
    const CoordPoint* b, CoordPoint* outA, CoordPoint* outB, CSurfaceManager* surface,
    CGlobalsManager* layer)
{
    if (!a || !b || !outA || !outB)
        return;
    // Copied before the first write, so the outputs may be the same objects as the inputs.
    const CoordPoint pa = *a;
    const CoordPoint pb = *b;
    *outA = pa;
    *outB = pb;
    const bool marked1 = pen.GetEndCap1() != 0;
    const bool marked2 = pen.GetEndCap2() != 0;
    if (marked1 && marked2)
        return;
    const int border = pen.fAlignment;
    if ((!closedMode && border == 2) || (closedMode && border == 1))
        return;

    // One 16.16 unit less than the pen's weight.
    const double w = PenWeight(pen) - 1.0 / 65536;
    double e;
    if (!closedMode) {
        // A positive shift lengthens the line and a negative one shortens it: in open mode with
        // weight 4, alignment 1 pulls each free end in by about 2. Alignment 2 has already
        // returned.
        e = border == 1 ? -w / 2 : w / 2;
        if (surface) {
            const bool zoomed = layer && layer->GetZoomLineWeights();
            e /= zoomed ? surface->GetDrawingScale() : surface->GetScale();
        }
    } else {
        // Closed mode lengthens by about the full weight, or half of it for alignment 2, and
        // applies no scale. Pens thinner than 1 start from a quarter.
        e = pen.GetWidth() < 1 ? w / 4 : w;
        if (border == 2)
            e /= 2;
    }
    const Direction d = DirectionOf(pa - pb);
    if ((ends & kFirstEnd) && !marked1)
        *outA = Along(pa, d, e);
    if ((ends & kSecondEnd) && !marked2)
        *outB = Along(pb, d, -e);
}

void DrawLineEnd(const CoordPoint& a, const CoordPoint& b, int code, int end, const PenModel& pen,
    bool beyondEnd, float ratio, float outwardLength, bool keepPattern, IS* is, CQLShape* shape,
    const RedrawParams* params)
{
    if (!is || code == 0)
        return;
    Mark m;
    m.fPen = pen;
    // A pattern pen is replaced by opaque black unless the caller keeps patterns. This has to come
    // before the device width and the row are taken from the mark's pen.
    if (!keepPattern && m.fPen.fFillType == 2) {
        m.fPen.SetFillModel(FillModel(1, 2, RGBAColor {0, 0, 0, 1}));
    }
    m.fGlobals = ShapeGlobals(shape);
    m.fDeviceWidth = GetDevicePenWidth(&m.fPen, m.fGlobals, is);
    m.fRow = &LookupEndCapStyle(code, PenWeight(m.fPen));
    m.fFlags = end;
    m.fRatio = ratio;
    m.fOutwardLength = outwardLength;
    m.fBeyondEnd = beyondEnd;
    m.fIS = is;
    m.fShape = shape;
    m.fOutline = params && (params->fMode & RedrawParams::kOutlineMode);
    const bool first = (end & kFirstEnd) != 0;
    // With both end flags set the first end wins; with neither, the mark goes to b.
    m.fEnd = first ? a : b;
    m.fOutward = DirectionOf(first ? a - b : b - a);
    // A turned mark is rotated by a half turn: it lies beyond its end and points back at it.
    m.fBack = DirectionOf(first ? b - a : a - b, m.Turned() ? kHalfTurn : 0);

    // Ticks and crosses share one drawer: a tick is a single stroke at 45 degrees to the line, a
    // cross adds one at 135. A row of another kind draws nothing.
    switch (m.fRow->fKind) {
    case 1:
    case 6:
        DrawArrowhead(m);
        break;
    case 3:
        DrawDot(m);
        break;
    case 4: {
        const Fixed turns[] = {kEighthTurn};
        DrawStrokes(m, turns, 1);
        break;
    }
    case 5: {
        const Fixed turns[] = {kEighthTurn, kEighthTurn + kQuarterTurn};
        DrawStrokes(m, turns, 2);
        break;
    }
    default:
        break;
    }
}

bool RedrawShapeCallback(IS* is, ApplyParams* action, CQLShape* shape, RedrawParams* params)
{
    if (shape)
        shape->Redraw(is, action, params);
    // The answer is true for a null shape as well, so it doesn't tell whether something was drawn.
    return true;
}
