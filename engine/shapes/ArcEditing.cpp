// Editing of arcs by handles: the handles, Resize, the resize feedback and typed values.
#include "engine/actions/RedrawParams.h"
#include "engine/actions/ResizeAction.h"
#include "engine/geometry/Angles.h"
#include "engine/geometry/PointArithmetic.h"
#include "engine/imaging/IS.h"
#include "engine/shapes/CQLEArcShape.h"
#include "engine/shapes/EllipticalBlocks.h"
#include "engine/shapes/GridSnap.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {
// Previews multiply their opacity by this factor, so a pen of opacity 0.8 is previewed at 0.3.
constexpr float kFeedbackOpacity = 0.375f;

// The counter-clockwise sweep from a to b, in [0, 360).
float SweepBetween(float a, float b)
{
    // The plain difference is negative when the sweep passes 0: from 350 to 20 it is -330, which
    // becomes 30. Equal angles give 0, not 360.
    return NormalizeAngle(b - a);
}

// The point at the direction (counter-clockwise degrees) and distance from the centre, exact
// on the axes and the diagonals.
CoordPoint OnDirection(const CoordPoint& c, float direction, float distance)
{
    const float d = NormalizeAngle(direction);
    // After normalizing, just 45, 135, 225 and 315 leave a remainder of 45. Both offsets then have
    // the same size, distance / sqrt(2), with no rounding difference between them.
    if (std::fmod(d, 90.0f) == 45) {
        const float s = distance / std::sqrt(2.0f);
        const float dv = (d < 180) ? -s : s;
        const float dh = (d < 90 || d > 270) ? s : -s;
        return CoordPoint(c.v + dv, c.h + dh);
    }
    return CoordPoint(float(c.v + distance * AngleSin(d)), float(c.h + distance * AngleCos(d)));
}

void Report(ResizeFeedbackParams* feedback, int kind, std::initializer_list<double> values)
{
    ResizeFeedbackReport report;
    report.fKind = kind;
    for (double v : values) {
        // The report has room for six values; further ones are dropped rather than written past
        // the array.
        if (report.fValueCount < 6)
            report.fValues[report.fValueCount++] = v;
    }
    feedback->fCallback(feedback->fUserData, report);
}
} // namespace

// --- Handles

bool CQLEArcShape::EnumerateHandles(
    HandleCallback callback, void* context, EnumeratedHandle* out, long extra)
{
    // Handle 1 is the centre and handles 2, 3 and 4 are shape points 1, 2 and 3: start, end and
    // middle. A three-point arc does not offer its centre, so its loop begins at 2.
    if (!callback)
        return false;
    const CoordPoint c = GetCenter();
    const float sweep
        = SweepBetween(PointAngle(GetShapePoint(1) - c), PointAngle(GetShapePoint(2) - c));
    const int angleCode = fShapeType == kCircularArc ? 17 : fShapeType == kEllipticalArc ? 12 : 0;
    const int radiusCode = fShapeType == kCircularArc ? 18 : fShapeType == kEllipticalArc ? 12 : 0;
    for (int handle = fShapeType == kThreePointArc ? 2 : 1; handle <= 4; ++handle) {
        const CoordPoint p = handle == 1 ? c : GetShapePoint(handle - 1);
        // A true answer from the callback picks the handle and ends the search. The extra argument
        // reaches the callback for the centre alone; the other handles pass the sweep cut to whole
        // degrees.
        if (!callback(p, kVertexType, context, handle == 1 ? extra : long(sweep)))
            continue;
        if (out) {
            out->fIsVertex = 1;
            out->fHandle = int16_t(handle);
            out->fPoint = p;
            out->fOtherPoint = c;
            out->fValues[0] = handle == 2 ? -sweep : sweep;
            if (handle >= 2)
                out->fConstraint = handle == 4 ? radiusCode : angleCode;
            if (handle == 4 && fShapeType == kEllipticalArc) {
                out->fValues[1] = fRadii.v;
                out->fValues[2] = fRadii.h;
            }
        }
        return true;
    }
    return false;
}

bool CQLEArcShape::FindHandle(HandleHitRecord* hit, const CoordRect& r, int mode)
{
    switch (mode) {
    case 0:
        // The centre is tried last, so where handles overlap an arc point wins. Its index is -1,
        // the same value mode 3 stores.
        return HitVertex(&fPoints[1], r, hit, 1) || HitVertex(&fPoints[2], r, hit, 2)
            || HitVertex(&fPoints[3], r, hit, 3) || HitVertex(&fPoints[0], r, hit, -1);
    case 1: {
        if (!hit || !hit->fPoint)
            return false;
        const CoordPoint p = hit->fPoint->GetCoordPoint();
        const CoordPoint a = GetShapePoint(1);
        const CoordPoint b = GetShapePoint(2);
        // Snaps the hit point to the nearer arc end. At equal distances the start wins because of
        // the <= test.
        hit->fPoint->SetCoordPoint(PointDistance(p, a) <= PointDistance(p, b) ? a : b);
        return true;
    }
    case 3:
        if (!hit)
            return false;
        hit->fShape = this;
        hit->fIndex = -1;
        if (hit->fPoint)
            hit->fPoint->SetCoordPoint(GetCenter());
        return true;
    default:
        return false;
    }
}

// --- Resize

bool CQLEArcShape::Resize(ResizeAction* action)
{
    if (!action)
        return false;
    ArcResizeState& state = action->fArcState;
    // The saved shape pointer tells the first run from later ones: the first run stores it further
    // down, so a repeated call with the same action lands here and toggles between the two states.
    if (state.fShape == this) {
        // Undo or redo: the saved state and the current one change places.
        ArcResizeState current = state;
        // Since current began as a copy of state, fShape and the stored arc angles survive the
        // exchange, and the next call can swap back again.
        current.fExtents = GetExtents();
        current.fCenter = fPoints[0].CopyUnlinked();
        for (int i = 0; i < 3; ++i)
            current.fVertices[i] = fPoints[i + 1].CopyUnlinked();
        current.fStartAngle = fStartAngle;
        current.fEndAngle = fEndAngle;
        current.fAngle = fAngle;
        current.fRadii = fRadii;
        // Positions only: the vertices keep their links.
        fPoints[0].SetCoordPoint(state.fCenter.GetStoredPoint());
        for (int i = 0; i < 3; ++i)
            fPoints[i + 1].SetCoordPoint(state.fVertices[i].GetStoredPoint());
        fStartAngle = state.fStartAngle;
        fEndAngle = state.fEndAngle;
        fAngle = state.fAngle;
        SetRadii(state.fRadii);
        SetExtents(state.fExtents);
        state = current;
        RefreshDependents(false);
        return true;
    }
    // Everything is saved before any point moves. The early returns below come after this, so
    // undoing a resize that changed nothing puts back equal values.
    state.fShape = this;
    state.fExtents = GetExtents();
    state.fCenter = fPoints[0].CopyUnlinked();
    for (int i = 0; i < 3; ++i)
        state.fVertices[i] = fPoints[i + 1].CopyUnlinked();
    state.fStartAngle = fStartAngle;
    state.fEndAngle = fEndAngle;
    state.fAngle = fAngle;
    state.fRadii = fRadii;

    const ResizeParams& params = action->fParams;
    const int handle = params.fHandle;
    const CoordPoint d = params.fOffset;
    if (fShapeType == kThreePointArc) {
        if (handle < 2 || handle > 4)
            return true;
        const int vertex = handle == 2 ? 1 : handle == 3 ? 2 : 3;
        const CoordPoint old = GetShapePoint(vertex);
        fPoints[vertex].SetCoordPoint(old + d);
        // When no arc can be fitted through the moved points, the vertex returns to its old place.
        // The action still counts as handled.
        if (!FitThreePoints()) {
            fPoints[vertex].SetCoordPoint(old);
            return true;
        }
        RefreshDependents(true);
        return true;
    }
    const CoordPoint c = GetCenter();
    if (handle == 1) {
        // Moving the centre carries all the points by the same offset, so the radii and angles
        // need no change.
        for (DBPoint& v : fPoints)
            v.SetCoordPoint(v.GetCoordPoint() + d);
        RefreshDependents(true);
        return true;
    }
    CoordPoint radii = fRadii;
    if (handle == 4) {
        if (fShapeType == kCircularArc) {
            // The new radius is the distance from the centre to the dragged middle point, whatever
            // its direction. Snapping comes before the lower limit, so a radius snapped to 0 still
            // ends as 1.
            float r = PointLength(GetShapePoint(3) + d - c);
            if (params.fSnap)
                SnapLengthToGrid(&r, params.fGrid);
            r = std::max(r, 1.0f);
            radii = CoordPoint(r, r);
        } else {
            // The offset is turned back by fAngle so that its v and h parts lie along the
            // ellipse's own axes and can be added to the radii.
            CoordPoint local;
            RotateVectorByAngle(-fAngle, local, d);
            CoordPoint mid;
            RotatePointByAngle(-fAngle, mid, GetShapePoint(3), c);
            // An outward drag must enlarge the radius on either side of the centre. With the
            // middle point left of the centre and a horizontal radius of 50, a drag of -10 becomes
            // +10 and gives 60.
            if (mid.h < c.h)
                local.h = -local.h;
            if (mid.v < c.v)
                local.v = -local.v;
            // The absolute value lets a drag cross the centre: 50 with a change of -70 gives 20,
            // not a negative radius.
            radii = CoordPoint(std::fabs(fRadii.v + local.v), std::fabs(fRadii.h + local.h));
            if (params.fSnap) {
                SnapLengthToGrid(&radii.v, params.fGrid);
                SnapLengthToGrid(&radii.h, params.fGrid);
            }
            radii = CoordPoint(std::max(radii.v, 1.0f), std::max(radii.h, 1.0f));
            // The two ends have not been moved yet. Their old positions are turned into the
            // unrotated frame and measured against the new radii to get the new bearings, so this
            // must run before UpdateArcPoints.
            for (int i = 0; i < 2; ++i) {
                CoordPoint p;
                RotatePointByAngle(-fAngle, p, GetShapePoint(i + 1), c);
                const float bearing
                    = NormalizeAngle(90 - AspectScaledAngle(p - c, radii.h, radii.v));
                (i == 0 ? fStartAngle : fEndAngle) = bearing;
            }
        }
    } else if (handle == 2 || handle == 3) {
        // Angles already stored in the state replace both ends at once and take precedence over
        // the offset. The conversion is 90 minus the angle: 30 becomes 60, and 120 becomes -30,
        // then 330.
        if (state.fHasArcAngles) {
            fStartAngle = NormalizeAngle(90 - state.fArcAngles[0]);
            fEndAngle = NormalizeAngle(90 - state.fArcAngles[1]);
        } else {
            // Typed values: the dragged end goes to the bearing of its moved point.
            const float bearing = BearingOf(GetShapePoint(handle - 1) + d);
            (handle == 2 ? fStartAngle : fEndAngle) = bearing;
        }
    } else {
        return true;
    }
    // UpdateArcPoints places the points from the radii and angles, so both must be final first.
    // For handles 2 and 3 the radii still hold their old values.
    SetRadii(radii);
    UpdateArcPoints();
    RefreshDependents(true);
    return true;
}

// --- Feedback

void CQLEArcShape::SetUpAngleDrag(ResizeFeedbackParamsProtoArc& record, int handle)
{
    const CoordPoint c = GetCenter();
    // The type also marks the record as set up: DrawResizeFeedback skips this method while
    // fArcType matches the shape, which keeps the running state alive through a drag.
    record.fArcType = fShapeType;
    record.fCenter = c;
    // The box reaches one unit beyond the ellipse on each side: radii of 10 (v) and 20 (h) give a
    // height of 22 and a width of 42.
    record.fBox
        = CoordRect(c.v - fRadii.v - 1, c.h - fRadii.h - 1, c.v + fRadii.v + 1, c.h + fRadii.h + 1);
    record.fSweep = int32_t(std::lround(-GetSweep()));
    record.fPen = fPenModel;
    record.fRotation = fShapeType == kEllipticalArc ? fAngle : 0;
    record.fStartPoint = GetShapePoint(1);
    record.fEndPoint = GetShapePoint(2);
    record.fDragsEnd = handle == 3 ? 1 : 0;
    record.fExchanged = 0;
    CoordPoint s = record.fStartPoint, e = record.fEndPoint;
    // The record keeps its end points in the frame of the unrotated ellipse. DragAngleHandle turns
    // the dragged point back in the same way before storing it here.
    if (record.fRotation != 0) {
        RotatePointByAngle(-record.fRotation, s, s, c);
        RotatePointByAngle(-record.fRotation, e, e, c);
    }
    record.fStartPoint = s;
    record.fEndPoint = e;
    // This first sweep is what the next call compares with to notice that one end has passed the
    // other.
    record.fRunningSweep = SweepBetween(PointAngle(s - c), PointAngle(e - c));
}

// Moves one end of the record to the point and returns the resulting bearings and
// counter-clockwise sweep. The record carries the running sweep and the exchange state between
// calls, so calls of one drag must share it and come in order.
void CQLEArcShape::DragAngleHandle(
    ResizeFeedbackParamsProtoArc& record, CoordPoint point, float* start, float* end, float* sweep)
{
    const CoordPoint c = record.fCenter;
    int steps = record.fAngleSnapDivisions;
    // The constrain flag inverts the snapping: with no divisions set it turns on 8 steps of 45
    // degrees, and with divisions set it turns them off.
    if (steps == 0 && record.fConstrain)
        steps = 8;
    else if (steps != 0 && record.fConstrain)
        steps = 0;
    if (steps > 0) {
        const float step = 360.0f / float(steps);
        // The direction goes to the nearest step while the distance is kept: with steps of 45, a
        // direction of 50 becomes 45 and 70 becomes 90. This precedes the rotation below, so steps
        // count from the page axes, not the ellipse's.
        const float direction = std::round(PointAngle(point - c) / step) * step;
        point = OnDirection(c, direction, PointLength(point - c));
    }
    if (record.fRotation != 0)
        RotatePointByAngle(-record.fRotation, point, point, c);
    (record.fDragsEnd ? record.fEndPoint : record.fStartPoint) = point;

    const float fv = record.fBox.Height();
    const float fh = record.fBox.Width();
    const auto onEllipse = [&](const CoordPoint& p) {
        return record.fArcType == kEllipticalArc ? AspectScaledAngle(p - c, fh, fv)
                                                 : PointAngle(p - c);
    };
    const float plain
        = NormalizeAngle(PointAngle(record.fEndPoint - c) - PointAngle(record.fStartPoint - c));
    float a = onEllipse(record.fStartPoint);
    float b = onEllipse(record.fEndPoint);
    float newSweep = SweepBetween(a, b);
    // Ends that almost coincide count as a sweep of 0. Testing this first avoids an exchange while
    // the angle flickers between just above 0 and just below 360.
    if (plain > 359.1899f || plain < 0.6700f) {
        record.fRunningSweep = 0;
    } else if (std::fabs(newSweep - record.fRunningSweep) > 180) {
        // A jump of over 180 means the dragged end has passed the other. If the sweep was 10 and
        // becomes 355, exchanging the ends gives 5. fDragsEnd flips too, so the next call still
        // moves the same physical end.
        std::swap(record.fStartPoint, record.fEndPoint);
        record.fDragsEnd = record.fDragsEnd ? 0 : 1;
        record.fExchanged = record.fExchanged ? 0 : 1;
        std::swap(a, b);
        newSweep = SweepBetween(a, b);
    }
    if (!(plain > 359.1899f || plain < 0.6700f))
        record.fRunningSweep = NormalizeAngle(newSweep);
    *start = NormalizeAngle(90 - a);
    *end = NormalizeAngle(90 - b);
    *sweep = record.fRunningSweep;
    // A caller that passed its own arc record keeps the results here after the call.
    record.fArcBlock.fStartAngle = *start;
    record.fArcBlock.fEndAngle = *end;
    record.fArcBlock.fSweep = *sweep;
}

// Works out the resize on a copy, so the shape itself stays as it is. The outcome goes either to
// the callback as numbers or to the imaging system as a faint preview; fDrawn is set only after
// drawing.
void CQLEArcShape::DrawResizeFeedback(ResizeFeedbackParams* feedback)
{
    if (!feedback)
        return;
    const int handle = feedback->fHandle;
    const CoordPoint d = feedback->fOffset;
    const bool callback = feedback->ReportsThroughCallback();
    IS* is = feedback->fImagingSystem;
    RedrawParams none;

    if (fShapeType == kThreePointArc) {
        if (handle < 2 || handle > 4)
            return;
        if (callback && d == CoordPoint(0, 0)) {
            Report(feedback, kThreePointArc, {-GetSweep()});
            return;
        }
        CQLEArcShape preview(*this, true);
        const int vertex = handle == 2 ? 1 : handle == 3 ? 2 : 3;
        preview.fPoints[vertex].SetCoordPoint(GetShapePoint(vertex) + d);
        // Points that admit no arc produce neither a report nor a drawing.
        if (!preview.FitThreePoints())
            return;
        if (callback) {
            // The angles are bearings, which run clockwise, so start minus end gives the
            // counter-clockwise sweep: 60 and 330 give -270, which becomes 90.
            Report(feedback, kThreePointArc,
                {preview.fRadii.h, preview.fRadii.h,
                    NormalizeAngle(preview.fStartAngle - preview.fEndAngle)});
            return;
        }
        if (!is)
            return;
        preview.fMethod = 2;
        preview.fAngle = 0;
        preview.fArcFlag = 1;
        preview.fPenModel.fOpacity *= kFeedbackOpacity;
        preview.fFillModel.fOpacity *= kFeedbackOpacity;
        preview.Redraw(is, nullptr, &none);
        is->BeginDrawing();
        is->BeginPath();
        const CoordPoint a = is->ScalePointForOutput(preview.GetShapePoint(1));
        is->MoveTo(a.h, a.v);
        // Point 3 lies between the ends, so the hairline runs start, middle, end and shows the
        // three defining points.
        for (int i : {3, 2}) {
            const CoordPoint p = is->ScalePointForOutput(preview.GetShapePoint(i));
            is->LineTo(p.h, p.v);
        }
        is->StrokeHairline();
        is->EndDrawing();
        feedback->fDrawn = 1;
        return;
    }

    if (handle == 4) {
        // With no movement yet, the current radii are reported if a callback is in use; nothing is
        // drawn.
        if (d == CoordPoint(0, 0)) {
            if (callback)
                Report(feedback, fShapeType, {fRadii.h, fRadii.v});
            return;
        }
        const CoordPoint c = GetCenter();
        CoordPoint radii;
        if (fShapeType == kCircularArc) {
            float r = PointLength(GetShapePoint(3) + d - c);
            if (feedback->fSnap)
                SnapLengthToGrid(&r, feedback->fGrid);
            r = std::max(r, 1.0f);
            radii = CoordPoint(r, r);
        } else {
            CoordPoint local;
            RotateVectorByAngle(-fAngle, local, d);
            radii = CoordPoint(std::fabs(fRadii.v + local.v), std::fabs(fRadii.h + local.h));
        }
        if (callback) {
            Report(feedback, fShapeType, {radii.h, radii.v});
            return;
        }
        if (!is)
            return;
        CQLEArcShape preview(*this, true);
        preview.SetRadii(radii);
        preview.UpdateArcPoints();
        preview.fPenModel.fOpacity *= kFeedbackOpacity;
        preview.Redraw(is, nullptr, &none);
        feedback->fDrawn = 1;
        return;
    }
    if (handle != 2 && handle != 3)
        return;

    auto* arcRecord = dynamic_cast<ResizeFeedbackParamsProtoArc*>(feedback);
    ResizeFeedbackParamsProtoArc local;
    // Without an arc record from the caller, a local one takes its place, with the snap settings
    // copied in. It lives for this call alone, so the passing of ends is judged against the
    // shape's own sweep.
    if (!arcRecord) {
        local.fAngleSnapDivisions = feedback->fAngleSnapDivisions;
        local.fConstrain = feedback->fConstrain;
        arcRecord = &local;
    }
    if (arcRecord->fArcType != fShapeType)
        SetUpAngleDrag(*arcRecord, handle);
    float start = 0, end = 0, sweep = 0;
    // The offset is added to the stored point of the unchanged shape, so it must be the whole
    // movement since the drag began, not the step since the last call.
    const CoordPoint dragged = GetShapePoint(handle - 1) + d;
    DragAngleHandle(*arcRecord, dragged, &start, &end, &sweep);
    if (callback) {
        const float turn = fShapeType == kEllipticalArc ? fAngle : 0;
        Report(feedback, fShapeType,
            {sweep, NormalizeAngle(start + turn), NormalizeAngle(end + turn)});
        return;
    }
    if (!is)
        return;
    CQLEArcShape preview(*this, true);
    preview.fStartAngle = start;
    preview.fEndAngle = end;
    preview.UpdateArcPoints();
    preview.fPenModel.fOpacity *= kFeedbackOpacity;
    preview.Redraw(is, nullptr, &none);
    // The hairline joins the centre to the dragged point before snapping, so it follows the
    // pointer even where the arc itself moves in steps. It is left out when the sweep rounds to 0.
    if (std::lround(sweep) != 0) {
        is->BeginDrawing();
        is->BeginPath();
        const CoordPoint c = is->ScalePointForOutput(GetCenter());
        const CoordPoint p = is->ScalePointForOutput(dragged);
        is->MoveTo(c.h, c.v);
        is->LineTo(p.h, p.v);
        is->StrokeHairline();
        is->EndDrawing();
    }
    feedback->fDrawn = 1;
}

// --- Typed values

bool CQLEArcShape::ApplyResizeParams(
    ResizeParams* record, const DoublePoint& current, const TypedResizeValues& values)
{
    TypedResizeValueSet set;
    set.fVals[0] = values.fPoint.x;
    set.fVals[1] = values.fPoint.y;
    set.fCurrent[0] = current.x;
    set.fCurrent[1] = current.y;
    set.fAbsolute = values.fAbsolute;
    // With room for one record, the first change found wins: on a circular or elliptical arc, a
    // changed start angle hides an end angle typed with it.
    return ApplyResizeValues(record, 1, set) > 0;
}

// Turns typed values into the handle offsets that Resize understands, one record for each changed
// handle, and returns how many were filled. records[0] must arrive filled in, as it is the pattern
// for the others.
int CQLEArcShape::ApplyResizeValues(
    ResizeParams* records, int capacity, const TypedResizeValueSet& values)
{
    if (!records || capacity < 1)
        return 0;
    // Copied first, because the first add overwrites the handle and offset of records[0].
    const ResizeParams base = records[0];
    int filled = 0;
    const auto add = [&](int handle, const CoordPoint& offset) {
        // Changes beyond the capacity are dropped without an error.
        if (filled >= capacity)
            return;
        ResizeParams& record = records[filled];
        if (filled > 0)
            record = base;
        record.fHandle = int16_t(handle);
        record.fOffset = offset;
        ++filled;
    };
    const CoordPoint c = GetCenter();
    const bool absolute = values.fAbsolute;
    if (fShapeType == kThreePointArc) {
        // The typed pairs come in the order start, middle, end, while the middle point is handle
        // 4; hence 2, 4, 3.
        const int handles[3] = {2, 4, 3};
        for (int k = 0; k < 3; ++k) {
            double x = values.fVals[2 * k], y = values.fVals[2 * k + 1];
            // Absolute values become offsets: a current x of 100 and a typed 120 give 20. Relative
            // values already are offsets.
            if (absolute) {
                x -= values.fCurrent[2 * k];
                y -= values.fCurrent[2 * k + 1];
            }
            if (x != 0 || y != 0)
                add(handles[k], CoordPoint(float(y), float(x)));
        }
        return filled;
    }
    // The angles: the end handle goes to the point of the new bearing.
    const float bearings[2] = {fStartAngle, fEndAngle};
    for (int k = 0; k < 2; ++k) {
        const double value = values.fVals[k];
        if (absolute ? value == values.fCurrent[k] : value == 0)
            continue;
        // Typed angles are counter-clockwise; the arc keeps bearings.
        const float ccw = 90 - bearings[k];
        // A bearing of 60 is 30 counter-clockwise, so typing 15 as a change or 45 as an absolute
        // value both ask for 45.
        const float wanted = absolute ? float(value) : ccw + float(value);
        CoordPoint p[1];
        // One point is needed, so the same angle serves as start and end and the other outputs are
        // null.
        ArcPointsFromAngles(c, fRadii, wanted, wanted, &p[0], nullptr, nullptr);
        if (fShapeType == kEllipticalArc && fAngle != 0)
            RotatePoint(p[0], p[0], TSinCos(fAngle), c);
        add(k == 0 ? 2 : 3, p[0] - GetShapePoint(k + 1));
    }
    if (fShapeType == kCircularArc) {
        const double value = values.fVals[2];
        // An absolute radius of 0 means no change, unlike an absolute angle of 0, which is
        // accepted above.
        if (absolute ? (value != values.fCurrent[2] && value != 0) : value != 0) {
            const float r = absolute ? float(value) : fRadii.h + float(value);
            const CoordPoint mid = GetShapePoint(3);
            // The middle point slides along its own direction to the new distance, from which
            // Resize then measures the radius.
            const CoordPoint moved = c + PolarToPoint(r, PointAngle(mid - c));
            add(4, moved - mid);
        }
        return filled;
    }
    double dh = values.fVals[2], dv = values.fVals[3];
    if (absolute) {
        dh = values.fVals[2] == 0 ? 0 : dh - fRadii.h;
        dv = values.fVals[3] == 0 ? 0 : dv - fRadii.v;
    }
    if (dh != 0 || dv != 0) {
        const float direction = NormalizeAngle(PointAngle(GetShapePoint(3) - c) - fAngle);
        // This mirrors the sign changes in Resize. For a middle point at direction 200, dh 5 and
        // dv 3 give h -5 and v 3; Resize flips h back and the radii grow by 5 and 3.
        CoordPoint local(float(-dv), float(dh));
        if (direction > 90 && direction < 270)
            local.h = -local.h;
        if (direction > 180)
            local.v = -local.v;
        CoordPoint offset;
        // Turned forward by fAngle because Resize turns the offset back by the same angle.
        RotateVectorByAngle(fAngle, offset, local);
        add(4, offset);
    }
    return filled;
}
