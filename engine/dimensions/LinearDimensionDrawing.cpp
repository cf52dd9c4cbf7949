/*
 * Draws a line dimension from its stored points, scaled to the output surface.
 * DrawLinearDimensionLines strokes the witness lines, the dimension line and the leader pairs, and
 * leaves a gap where the turned text box crosses the dimension line. DrawTurnedDimensionTextBox
 * paints that box in the order fill, text, frame, so the text lies over the fill. Both take the
 * box from the same text rectangle and angle, so a change to one must be matched in the other or
 * the gap no longer fits the box.
 */
#include "engine/dimensions/LinearDimensionDrawing.h"

#include "engine/dimensions/CQLLineDim.h"
#include "engine/dimensions/DimensionLayerServices.h"
#include "engine/dimensions/DimensionTextDrawing.h"
#include "engine/geometry/Angles.h"
#include "engine/imaging/CGlobalsManager.h"
#include "engine/imaging/IS.h"
#include "engine/imaging/PenSetup.h"
#include "engine/shapes/LineEnds.h"
#include "engine/shapes/ShapeHelpers.h"

#include <cmath>

namespace {

bool IsGrey(const RedrawParams* params)
{
    return (DimRedrawMode(params) & 4) != 0;
}

void StrokeSegment(IS* is, const CoordPoint& a, const CoordPoint& b, const PenModel& pen,
    int penStyle, CGlobalsManager* globals, bool grey)
{
    is->BeginPath();
    is->MoveTo(GPoint {a.h, a.v});
    is->LineTo(GPoint {b.h, b.v});
    ApplyPenModel(is, &pen, penStyle, globals, grey, false);
}

// Leaves a closed path that is not yet painted; the caller fills or strokes it.
void BuildCorners(IS* is, const CoordPoint corners[4])
{
    is->BeginPath();
    is->MoveTo(GPoint {corners[0].h, corners[0].v});
    for (int i = 1; i < 4; ++i)
        is->LineTo(GPoint {corners[i].h, corners[i].v});
    is->ClosePath();
}

} // namespace

void DrawLinearDimensionLines(
    IS* is, CSurfaceManager* surface, CQLLineDim* d, RedrawParams* params, float textAngle)
{
    if (!is || !d)
        return;
    PenModel pen = d->GetPenModel();
    pen.fAlignment = 2;
    const int cap1 = pen.GetEndCap1();
    const int cap2 = pen.GetEndCap2();
    // The caps are cleared on a local copy, so the dimension keeps its own. cap1 and cap2 remember
    // whether there were end marks to make room for.
    pen.SetEndCap1(0);
    pen.SetEndCap2(0);
    auto* globals = dynamic_cast<CGlobalsManager*>(surface);
    const bool grey = IsGrey(params);
    const int style = d->GetPenStyle();
    auto point = [&](int i) { return d->fPoints[i].GetScaledPoint(is); };
    const int kind = d->fShapeType;
    const bool linear = kind >= 65 && kind <= 68;

    is->BeginDrawing();
    is->BeginPath();
    if (linear && d->fFormat.fWitnessLines) {
        for (int i : {3, 5}) {
            CoordPoint a = point(i), b = point(i + 1);
            // A pair with equal ends stands for no line and is skipped.
            if (a == b)
                continue;
            AdjustLineEndsForPen(pen, kBothEnds, false, &a, &b, &a, &b, is, globals);
            StrokeSegment(is, a, b, pen, style, globals, grey);
        }
    }
    if (d->fFormat.fArrowsInside) {
        CoordPoint a = point(7), b = point(8);
        // The trim is given d->fPenModel because the caps in the local pen are already cleared.
        if (cap1 != 0 || cap2 != 0)
            ComputeLineEndTrim(a, b, d->fPenModel, kBothEnds, &a, &b, is, is);
        AdjustLineEndsForPen(pen, kBothEnds, false, &a, &b, &a, &b, is, globals);
        const CoordRect box = is->ScaleRectForOutput(
            d->GetTextRectForSurface(is->GetZoom(), is->GetDrawingScale()));
        CoordPoint entry, exit;
        // The clip runs only for a box that is not inverted, and entry and exit are read only when
        // it succeeds.
        const bool crosses = box.top <= box.bottom && box.left <= box.right
            && ClipTurnedSegmentToRect(a, b, box, textAngle, entry, exit);
        if (crosses) {
            // If the clip returns an end of the line itself, the piece on that side has no length
            // and is not stroked.
            if (a != entry)
                StrokeSegment(is, a, entry, pen, style, globals, grey);
            if (exit != b)
                StrokeSegment(is, exit, b, pen, style, globals, grey);
        } else {
            StrokeSegment(is, a, b, pen, style, globals, grey);
        }
    }
    // Linear kinds get these two pairs only with fArrowsInside; the other kinds get them
    // regardless.
    if (d->fFormat.fArrowsInside || !linear) {
        for (int i : {9, 11}) {
            const CoordPoint a = point(i), b = point(i + 1);
            if (a != b)
                StrokeSegment(is, a, b, pen, style, globals, grey);
        }
    }
    is->EndDrawing();
}

void DrawTurnedDimensionTextBox(IS* is, CQLLineDim* d, RedrawParams* params, float textAngle)
{
    if (!is || !d)
        return;
    const CoordRect r
        = is->ScaleRectForOutput(d->GetTextRectForSurface(is->GetZoom(), is->GetDrawingScale()));
    // An empty or inverted rectangle ends the call here, so neither fill, text nor frame is drawn.
    if (!(r.top < r.bottom && r.left < r.right))
        return;
    CoordPoint corners[4];
    RotateRectCorners(textAngle, r, corners);
    CSurfaceManager* surface = d->GetSurfaceManager();
    auto* globals = dynamic_cast<CGlobalsManager*>(surface);
    const FillModel fill = d->GetFillModel();
    if (DimLayerDrawsFills(surface) && fill.fFillType != 0) {
        is->BeginDrawing();
        BuildCorners(is, corners);
        if (!IsGrey(params))
            ApplyFillModel(is, &fill, d, globals, nullptr, false);
        is->EndDrawing();
    }
    DrawTurnedValueText(d, is);
    if (d->fFormat.fTextFramed) {
        is->BeginDrawing();
        // The path is built afresh because the fill branch may not have run.
        BuildCorners(is, corners);
        const PenModel pen = d->GetPenModel();
        ApplyPenModel(is, &pen, d->GetPenStyle(), globals, IsGrey(params), false);
        is->EndDrawing();
    }
}
