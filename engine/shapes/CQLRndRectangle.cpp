/*
 * Draws, hit-tests, resizes, maps and intersects a rectangle whose corners are quarter ellipses.
 * The inherited vertices hold the turned corners, and fCornerSize holds the full height and width
 * of a corner's ellipse, so the radii are its halves. Much of the geometry turns points back by
 * fAngle about the centre, works against the upright UnturnedBox, and turns the results forward
 * again. Resize, its feedback and TidyUp pass the extents through ApplyCornerRules, where kind 1
 * follows the box, kinds 1 and 2 keep both extents equal, and kind 3 lets them differ.
 */
#include "engine/shapes/CQLRndRectangle.h"

#include "engine/actions/DuplicateAction.h"
#include "engine/actions/MapAction.h"
#include "engine/actions/RedrawParams.h"
#include "engine/actions/ResizeAction.h"
#include "engine/geometry/Angles.h"
#include "engine/geometry/CurveIntersections.h"
#include "engine/geometry/HitTests.h"
#include "engine/geometry/PathSegments.h"
#include "engine/geometry/PointArithmetic.h"
#include "engine/imaging/IS.h"
#include "engine/imaging/PenSetup.h"
#include "engine/imaging/ScaledQuartzIS.h"
#include "engine/shapes/PointEdits.h"
#include "engine/shapes/ResizeHelpers.h"
#include "engine/shapes/ShapeHelpers.h"
#include "engine/shapes/SketcherBlocks.h"
#include "engine/stream/LStream.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double kPi = 3.141592653589793;
constexpr double kCornerAreaFactor = -0.2146018366025517; // π/4 - 1
constexpr float kThinRadius = 0.12f;
constexpr float kFeedbackOpacity = 0.375f;
constexpr uint8_t kCornerSizeType = 4;
constexpr uint8_t kCornerType = 128;
constexpr const char* kShapeExtentsDidChange = "ShapeExtentsDidChange";

CoordPoint Turned(const CoordPoint& p, float angle, const CoordPoint& centre)
{
    CoordPoint out;
    RotatePointByAngle(angle, out, p, centre);
    return out;
}
} // namespace

CQLRndRectangle::CQLRndRectangle()
    : CQLRectangle(kRndTypeId)
{
}

// The corner size is a pair of lengths rather than a place, so it is copied without a link even
// when the corners keep theirs.
CQLRndRectangle::CQLRndRectangle(const CQLRndRectangle& other, bool unlinked)
    : CQLRectangle(other, unlinked)
    , fCornerKind(other.fCornerKind)
    , fCornerSize(other.fCornerSize.CopyUnlinked())
{
}

CQLRndRectangle::CQLRndRectangle(const LongRndRectInfo& block)
    : CQLRectangle(kRndTypeId)
{
    fCornerKind = block.fCornerType;
    fCornerSize = DBPoint(CoordPoint(block.fCornerHeight, block.fCornerWidth), kCornerSizeType, 0);
    fExtent = block.fExtent;
    fPenModel = block.fPenModel;
    fFillModel = block.fFillModel;
    for (int i = 0; i < 4; ++i)
        fCorners[i] = DBPoint(GetRectCorner(block.fExtent, i), kCornerType, 0);
}

CQLRndRectangle::CQLRndRectangle(LStream* stream, int type)
    : CQLRectangle(stream, type)
{
    DDBPoint size;
    *stream >> fCornerKind >> size >> fRndReserved32 >> fRndReserved8 >> fRndReserved16;
    fCornerSize = FromVertexRecord(size);
    // The reserved values are read to move the stream past them, then cleared. WriteData puts
    // zeros in the same three places, so the order must agree in both.
    fRndReserved32 = 0;
    fRndReserved8 = 0;
    fRndReserved16 = 0;
}

void CQLRndRectangle::WriteData(LStream* stream)
{
    if (!stream)
        return;
    CQLRectangle::WriteData(stream);
    *stream << fCornerKind << ToVertexRecord(fCornerSize) << int32_t(0) << uint8_t(0) << int16_t(0);
}

DBPoint* CQLRndRectangle::GetDatumVertex(int* kind)
{
    if (kind)
        *kind = 2;
    return &fCorners[0];
}

double CQLRndRectangle::GetArea()
{
    // Each corner loses (1 - π/4) of its square, and the four squares add up to e.v * e.h. A 100
    // by 50 box with extents of 20 loses about 85.8 and keeps 4914.2.
    const CoordPoint e = fCornerSize.GetStoredPoint();
    return CQLRectangle::GetArea() + kCornerAreaFactor * double(e.v) * e.h;
}

double CQLRndRectangle::GetPerimeter()
{
    const CoordPoint e = fCornerSize.GetStoredPoint();
    // The sides give up 2 * (e.v + e.h) and an ellipse with half-axes a and b comes back. Its
    // length is 2π times their root mean square, exact for a circle and approximate otherwise. For
    // 100 by 50 with extents of 20, 300 - 80 + 62.8 is 282.8.
    const double a = e.h / 2.0, b = e.v / 2.0;
    return CQLRectangle::GetPerimeter() - 2.0 * (double(e.v) + e.h)
        + std::sqrt((a * a + b * b) / 2) * 2 * kPi;
}

CQLShape* CQLRndRectangle::Clone(DuplicateAction* action)
{
    // The plain copy keeps the corners' links; with an action the corners and the corner size are
    // then replaced by duplicated ones. The extents follow, since they depend on the final
    // corners.
    auto* copy = new CQLRndRectangle(*this, false);
    if (action) {
        const DuplicateParams& params = action->fParams;
        copy->fCornerSize = ScaleAndOffsetDBPoint(fCornerSize, CoordPoint(), params);
        DuplicateDBPoints(copy->fCorners, fCorners, 4, action);
    }
    copy->RecalcExtents();
    copy->ClearLinkTable();
    return copy;
}

void CQLRndRectangle::ScaleGeometry(const LongRatio& ratio, double factor)
{
    CQLShape::ScaleGeometry(ratio, factor);
    ScaleDBPoint(&fCornerSize, ratio, factor);
}

bool CQLRndRectangle::FindHandle(HandleHitRecord* hit, const CoordRect& r, int mode)
{
    return mode == 0 && CQLRectangle::FindHandle(hit, r, 0);
}

void CQLRndRectangle::InsertVertex(std::vector<CQLShape*>&, const CoordPoint&, bool) { }

// Turns the corners back about their centre and takes the bounds, so the corner order does not
// matter. A 100 by 50 shape turned by 90 spans 50 by 100 on the page but still gives a box 100
// wide and 50 high.
CoordRect CQLRndRectangle::UnturnedBox()
{
    const CoordPoint c = MidPoint(Corner(0), Corner(2));
    const float back = NormalizeAngle(-fAngle);
    CoordRect box = kEmptyBounds;
    for (int i = 0; i < 4; ++i)
        box.Union(Turned(Corner(i), back, c));
    return box;
}

CoordPoint CQLRndRectangle::UnturnedSize()
{
    const CoordRect box = UnturnedBox();
    return CoordPoint(box.Height(), box.Width());
}

// Fits the extents e to a box of the given size. shorterBefore is the shorter side before the
// change and matters only to kind 1: with extents of 20, a shorter side going from 50 to 70 gives
// 30. The order counts: growth first, then the cut to the box, the floor of 2, and last the equal
// extents of kinds 1 and 2.
CoordPoint CQLRndRectangle::ApplyCornerRules(
    bool cornerHandle, CoordPoint size, CoordPoint e, float shorterBefore) const
{
    // A side under 2 counts as 2 longer, so that the cut below does not press an extent under 2:
    // 0.5 becomes 2.5.
    if (size.v < 2)
        size.v += 2;
    if (size.h < 2)
        size.h += 2;
    if (fCornerKind == 1 && !cornerHandle) {
        const float grown = e.v + (std::min(size.v, size.h) - shorterBefore) / 2;
        e = CoordPoint(grown, grown);
    }
    e.v = std::min(e.v, size.v);
    e.h = std::min(e.h, size.h);
    if (e.v < 2 && e.h < 2)
        e = CoordPoint(2, 2);
    if (fCornerKind == 1 || fCornerKind == 2) {
        const float smaller = std::min(e.v, e.h);
        e = CoordPoint(smaller, smaller);
    }
    return e;
}

// --- Drawing

void CQLRndRectangle::Redraw(IS* is, ApplyParams*, RedrawParams* params)
{
    if (!is)
        return;
    is->BeginDrawing();
    const PenModel pen = fPenModel;
    int16_t w = 0;
    pen.GetEffectiveWidth(&w);
    CGlobalsManager* layer = GlobalsOf(GetSurfaceManager());
    const bool outline = params && (params->fMode & RedrawParams::kOutlineMode);
    CoordPoint corners[4];
    for (int i = 0; i < 4; ++i)
        corners[i] = GetScaledShapePoint(i, is);
    const CoordPoint c = MidPoint(corners[0], corners[2]);
    const float back = NormalizeAngle(-fAngle);
    CoordRect box = kEmptyBounds;
    for (const CoordPoint& p : corners)
        box.Union(Turned(p, back, c));
    const float width = box.Width();
    const float height = box.Height();
    // A flat box has no room for corners, so the line between opposite corners stands for the
    // shape.
    if (width == 0 || height == 0) {
        is->BeginPath();
        is->MoveTo(corners[0].h, corners[0].v);
        is->LineTo(corners[2].h, corners[2].v);
        ApplyPenModel(is, &pen, 1, layer, outline, false);
        is->EndDrawing();
        return;
    }
    CoordRect r(-height / 2, -width / 2, height / 2, width / 2);
    const CoordPoint size = fCornerSize.GetScaledPoint(is);
    // The path is built with circular arcs of radius rv and stretched across by o to reach rh:
    // radii of 10 down and 20 across give an o of 2. A single zero radius is replaced by
    // kThinRadius to keep o finite and above 0.
    float rv = size.v / 2, rh = size.h / 2, o = 1;
    if (rv != 0 && rh != 0) {
        o = rh / rv;
    } else if (rh == 0 && rv != 0) {
        o = kThinRadius / rv;
    } else if (rv == 0 && rh != 0) {
        rv = kThinRadius;
        o = rh / kThinRadius;
    }
    CoordRect stroke = r;
    float strokeRadius = rv;
    // Alignment 1 strokes inside the outline and 3 outside, so the stroked path moves while the
    // filled one stays. An odd width is first made even: a w of 5 gives a d of 4 and, at scale 2,
    // an inset of 1.
    if (pen.fAlignment == 1 || pen.fAlignment == 3) {
        const float d = float(w - w % 2);
        const bool zoomed = layer && layer->GetZoomLineWeights();
        float s = zoomed ? is->GetDrawingScale() : is->GetScale();
        // The negated test also catches NaN, which would otherwise spread into the path.
        if (!(s > 0))
            s = 1;
        const float inset = d / 2 / s;
        stroke = InsetCoordRect(r, pen.fAlignment == 1 ? inset : -inset);
        strokeRadius = pen.fAlignment == 1 ? rv - w / 2.0f : rv + w / 2.0f;
    }
    // Dividing the widths by o lets the stretch restore them: with an o of 2, 100 becomes 50 and
    // is drawn 100 wide. This must follow the inset, which is measured in unstretched units.
    if (o != 1 && o != 0) {
        r.left /= o;
        r.right /= o;
        stroke.left /= o;
        stroke.right /= o;
    }
    const auto build = [is](const CoordRect& q, float radius) {
        is->MoveTo(q.left + radius, q.top);
        is->AddArcToPoint(q.right, q.top, q.right, q.bottom, radius);
        is->AddArcToPoint(q.right, q.bottom, q.left, q.bottom, radius);
        is->AddArcToPoint(q.left, q.bottom, q.left, q.top, radius);
        is->AddArcToPoint(q.left, q.top, q.right, q.top, radius);
        is->ClosePath();
    };
    const float scale = is->GetScale();
    is->BeginPath();
    is->SaveState();
    is->Translate(c.h * scale, c.v * scale);
    is->Rotate(-fAngle);
    // The stretch is set last so that it acts first, along the shape's own sides; set before the
    // turn it would skew a turned shape.
    is->Scale(o, 1);
    const bool snapping = is->GetPixelSnapping();
    if (r.Height() != 0 && r.Width() != 0) {
        is->SetPixelSnapping(false);
        build(r, rv);
        is->SetPixelSnapping(snapping);
        if (fFillModel.fFillType != 0 && !outline) {
            const FillModel fill = fFillModel;
            ApplyFillModel(is, &fill, this, layer, nullptr, false);
        }
    }
    is->BeginPath();
    is->SetPixelSnapping(false);
    build(stroke, strokeRadius);
    is->SetPixelSnapping(snapping);
    // Restored before the pen is applied, so that the line itself is not stretched by o.
    is->RestoreState();
    ApplyPenModel(is, &pen, 1, layer, outline, false);
    is->EndDrawing();
}

// --- Handles and resizing

bool CQLRndRectangle::EnumerateHandles(
    HandleCallback callback, void* context, EnumeratedHandle* out, long extra)
{
    if (CQLRectangle::EnumerateHandles(callback, context, out, extra))
        return true;
    if (!callback)
        return false;
    const CoordPoint e = fCornerSize.GetStoredPoint();
    // When the corners run in mirrored order, corner 1 holds the place of corner 0.
    const CoordPoint corner = Corner(CornersMirrored() ? 1 : 0);
    CoordPoint half;
    // The handle sits at the centre of the corner's ellipse: with extents of (20, 40) it lies 10
    // down and 20 across from the corner, along the turned sides. With both extents 0 it would
    // fall on the corner, and none is offered.
    RotateVectorByAngle(fAngle, half, CoordPoint(e.v / 2, e.h / 2));
    const CoordPoint at = corner + half;
    if (at == corner || !callback(at, 0, context, extra))
        return false;
    if (out) {
        out->fHandle = kCornerHandle;
        out->fIsVertex = 0;
        out->fPoint = at;
        out->fSecondNumber = int16_t(fCornerKind == 3 ? 12 : 11);
        out->fOtherPoint
            = fCornerKind == 3 ? Turned(at + CoordPoint(0, -e.h / 2), fAngle, at) : corner;
        // Kind 3 has two separate radii, so it gets two reference points level with the handle,
        // one on the left side and one on the top.
        if (fCornerKind == 3) {
            out->fCorners[0] = out->fOtherPoint;
            out->fCorners[1] = Turned(at + CoordPoint(-e.v / 2, 0), fAngle, at);
            out->fCornerCount = 2;
        } else {
            out->fCorners[0] = corner;
            out->fCornerCount = 1;
        }
    }
    return true;
}

// One typed entry can hold both a box size and radii, so it is split into up to three records: the
// box change, then one corner drag per changed radius. When nothing changes it returns false and
// leaves a zero offset and a count of 0 in the first record.
bool CQLRndRectangle::ApplyResizeParams(
    ResizeParams* record, const DoublePoint& current, const TypedResizeValues& values)
{
    if (!record)
        return false;
    // Copied first, as entry 0 is written over while its values still serve as the template for
    // the others.
    const ResizeParams first = *record;
    // The caller says how many records there is room for; entries beyond that are dropped.
    const int capacity = std::clamp(values.fRecordCapacity, 1, 3);
    int count = 0;
    const auto add = [&](int handle, const CoordPoint& offset) {
        if (count >= capacity)
            return;
        ResizeParams& entry = record[count++];
        entry = first;
        entry.fHandle = int16_t(handle);
        RotateVectorByAngle(fAngle, entry.fOffset, offset);
    };
    double x = values.fPoint.x, y = values.fPoint.y;
    if (values.fAbsolute) {
        x -= current.x;
        y -= current.y;
    }
    const int handle = first.fHandle == -1 ? int(kHandleBottomRight) : int(first.fHandle);
    const CoordPoint box
        = handle == kCornerHandle ? CoordPoint() : SignedBoxOffset(handle, float(x), float(y));
    if (box != CoordPoint(0, 0))
        add(handle, box);
    // The radii typed, as changes; kinds 1 and 2 take the first value for both.
    const CoordPoint e = fCornerSize.GetStoredPoint();
    const bool elliptical = fCornerKind == 3;
    double r1 = values.fCornerValues[0], r2 = values.fCornerValues[1];
    // Typed values are radii but extents are diameters, hence the halves. For kind 3 the first
    // value is the one across: with extents of (20, 40), absolute radii of 25 and 10 leave changes
    // of 5 and 0, so one corner record is added.
    if (values.fAbsolute) {
        r1 -= elliptical ? e.h / 2.0 : e.v / 2.0;
        r2 -= e.v / 2.0;
    }
    if (r1 != 0)
        add(kCornerHandle,
            elliptical ? CoordPoint(0, float(r1)) : CoordPoint(float(r1), float(r1)));
    if (elliptical && r2 != 0)
        add(kCornerHandle, CoordPoint(float(r2), 0));
    if (count == 0) {
        record->fHandle = int16_t(handle);
        record->fOffset = CoordPoint();
    }
    record->fEntryCount = int16_t(count);
    return count > 0;
}

// Applies a drag, or swaps back the state of an earlier one. When the record already holds this
// shape's box, the present state goes into the record and the saved one into the shape, so
// repeated calls with that record switch between the two.
bool CQLRndRectangle::Resize(ResizeAction* action)
{
    if (!action)
        return false;
    ResizeParams& params = action->fParams;
    const CoordRect extentsBefore = GetExtents();
    const CoordPoint sizeBefore = fCornerSize.GetStoredPoint();
    if (params.fSavedBox.fShape == this) {
        // Taken out before SaveState writes over the record.
        const SavedBoxState saved = params.fSavedBox;
        SaveState(params);
        params.fSavedBox.fCornerSize = sizeBefore;
        fAngle = saved.fAngle;
        fCornerSize.SetPlainPoint(saved.fCornerSize);
        for (int i = 0; i < 4; ++i)
            SetDBPointCoord(i, saved.fCorners[i]);
        SetExtents(saved.fExtents);
        RefreshDependents(false);
    } else {
        SaveState(params);
        params.fSavedBox.fCornerSize = sizeBefore;
        const CoordPoint oldSize = UnturnedSize();
        // Measured before the corners move, since kind 1 grows by the difference.
        const float shorter = std::min(oldSize.v, oldSize.h);
        const bool corner = params.fHandle == kCornerHandle;
        CoordPoint extents = sizeBefore;
        CoordPoint boxSize = oldSize;
        CoordRect box;
        if (corner) {
            // The drag is first turned into the shape's own frame. It counts twice because the
            // handle sits at half the extent: 5 to the right adds 10 across, and the handle moves
            // by 5.
            CoordPoint d;
            RotateVectorByAngle(NormalizeAngle(-fAngle), d, params.fOffset);
            extents = CoordPoint(
                std::max(2.0f, extents.v + 2 * d.v), std::max(2.0f, extents.h + 2 * d.h));
        } else {
            box = NewBox(params, GetEffectiveHandle(params.fHandle), params.fOffset);
            boxSize = CoordPoint(box.Height(), box.Width());
        }
        if (params.fOffset != CoordPoint(0, 0))
            extents = ApplyCornerRules(corner, boxSize, extents, shorter);
        fCornerSize.SetPlainPoint(extents);
        if (!corner)
            SetCornersFromBox(box, 0, 2);
        RefreshDependents(true);
    }
    // A change of rounding alone leaves the extents equal, so it is announced here.
    if (GetExtents() == extentsBefore && !(fCornerSize.GetStoredPoint() == sizeBefore))
        PostNotification(kShapeExtentsDidChange);
    return true;
}

// Runs the same steps as Resize on local copies, so the preview matches the outcome and the
// shape's geometry stays unchanged. The result is either reported to the callback as numbers or
// drawn, not both.
void CQLRndRectangle::DrawResizeFeedback(ResizeFeedbackParams* feedback)
{
    if (!feedback)
        return;
    const bool corner = feedback->fHandle == kCornerHandle;
    const CoordPoint size = UnturnedSize();
    const CoordPoint e = fCornerSize.GetStoredPoint();
    CoordPoint extents = e;
    CoordRect box = UnturnedBox();
    if (corner) {
        CoordPoint d;
        RotateVectorByAngle(NormalizeAngle(-fAngle), d, feedback->fOffset);
        extents = CoordPoint(std::max(2.0f, e.v + 2 * d.v), std::max(2.0f, e.h + 2 * d.h));
    } else {
        ResizeParams params;
        params.fConstrain = feedback->fConstrain;
        box = NewBox(params, GetEffectiveHandle(feedback->fHandle), feedback->fOffset);
    }
    if (feedback->fOffset != CoordPoint(0, 0))
        extents = ApplyCornerRules(
            corner, CoordPoint(box.Height(), box.Width()), extents, std::min(size.v, size.h));
    if (feedback->ReportsThroughCallback()) {
        ResizeFeedbackReport report;
        report.fKind = fCornerKind;
        report.fValues[0] = box.Width();
        report.fValues[1] = box.Height();
        report.fValues[2] = extents.h / 2;
        report.fValues[3] = extents.v / 2;
        report.fValueCount = 4;
        feedback->fCallback(feedback->fUserData, report);
        return;
    }
    IS* is = feedback->fImagingSystem;
    if (feedback->fOffset == CoordPoint(0, 0) || !is)
        return;
    // The new box, turned by the angle about the old centre.
    const CoordPoint centre = MidPoint(Corner(1), Corner(3));
    CoordPoint turned[4];
    for (int i = 0; i < 4; ++i)
        turned[i] = Turned(GetRectCorner(box, i), fAngle, centre);
    CSurfaceManager* surface = SurfaceOrDefault(GetSurfaceManager());
    // Corners under 7 surface units either way are drawn square, which needs no particular imaging
    // system; the rounded outline needs the Quartz one.
    const bool plain = surface->ModelToSurfaceLength(extents.v) < 7
        || surface->ModelToSurfaceLength(extents.h) < 7;
    auto* quartz = dynamic_cast<ScaledQuartzIS*>(is);
    if (!plain && !quartz)
        return;
    const float width = box.Width(), height = box.Height();
    const auto outline = [&] {
        is->BeginPath();
        if (plain) {
            is->MoveTo(turned[0].h, turned[0].v);
            for (int i : {1, 2, 3, 0})
                is->LineTo(turned[i].h, turned[i].v);
            return;
        }
        // A frame whose unit is one corner extent, stretched and then turned as the shape is
        // drawn; arcs of radius 0.5 there are the corners.
        const float scale = is->GetScale();
        const float quartzScale = quartz->GetQuartzScale();
        const bool snapping = is->GetPixelSnapping();
        is->SaveState();
        is->Translate(turned[0].h * scale, turned[0].v * scale);
        is->Rotate(-fAngle);
        is->Scale(extents.h * scale, extents.v * scale);
        // The frame already carries the scale, so the system's own is set to 1 to keep it from
        // counting twice, and is put back below.
        quartz->SetQuartzScale(1);
        is->SetPixelSnapping(false);
        // The plain case has returned by now, so neither extent is 0. A width of 100 over an
        // extent of 20 is 5 units, and the radius of 0.5 comes out as 10.
        const float w = width / extents.h, h = height / extents.v;
        is->MoveTo(w, h / 2);
        is->AddArcToPoint(w, h, w / 2, h, 0.5f);
        is->AddArcToPoint(0, h, 0, h / 2, 0.5f);
        is->AddArcToPoint(0, 0, w / 2, 0, 0.5f);
        is->AddArcToPoint(w, 0, w, h / 2, 0.5f);
        is->ClosePath();
        is->SetPixelSnapping(snapping);
        quartz->SetQuartzScale(quartzScale);
        is->RestoreState();
    };
    CGlobalsManager* layer = GlobalsOf(GetSurfaceManager());
    FillModel fill = fFillModel;
    fill.fOpacity *= kFeedbackOpacity;
    PenModel pen = fPenModel;
    pen.fOpacity *= kFeedbackOpacity;
    is->BeginDrawing();
    outline();
    ApplyFillModel(is, &fill, this, layer, nullptr, false);
    outline();
    ApplyPenModel(is, &pen, GetPenStyle(), layer, false, false);
    is->EndDrawing();
    feedback->fDrawn = 1;
}

// The base settles the corners first, then the extents are fitted to the new sides. When the
// corners form a true box at fAngle both measures agree, so with sides of 2 or more kind 1 has no
// growth and only the limits act.
void CQLRndRectangle::TidyUp(DBPoint* vertex, void* data, long value)
{
    CQLRectangle::TidyUp(vertex, data, value);
    const CoordPoint size(PointDistance(Corner(1), Corner(2)), PointDistance(Corner(0), Corner(1)));
    const CoordPoint unturned = UnturnedSize();
    fCornerSize.SetPlainPoint(ApplyCornerRules(
        false, size, fCornerSize.GetStoredPoint(), std::min(unturned.v, unturned.h)));
    RefreshDependents(false);
}

// --- Hits

bool CQLRndRectangle::HitTest(const CoordPoint& probe, ApplyParams*)
{
    // In the unturned frame about the centre: four sides and four cubic corners whose control
    // points lie halfway between the tangent points and the corner.
    const CoordPoint c = MidPoint(Corner(0), Corner(2));
    const CoordPoint p = Turned(probe, NormalizeAngle(-fAngle), c);
    const CoordRect unturned = UnturnedBox();
    const CoordPoint e = fCornerSize.GetStoredPoint();
    struct Outline {
        CoordPoint k[4], entry[4], exit[4];
    };
    const auto build = [](const CoordRect& box, float rv, float rh) {
        // Radii are kept between 0 and half the box, so neighbouring corners cannot overlap, and
        // an inset larger than the radius leaves a square corner.
        rv = std::clamp(rv, 0.0f, box.Height() / 2);
        rh = std::clamp(rh, 0.0f, box.Width() / 2);
        Outline o {{box.TopLeft(), CoordPoint(box.top, box.right), box.BottomRight(),
                       CoordPoint(box.bottom, box.left)},
            {}, {}};
        // Clockwise from the top-left corner: each corner's entry and exit tangent points.
        o.entry[0] = CoordPoint(o.k[0].v + rv, o.k[0].h);
        o.entry[1] = CoordPoint(o.k[1].v, o.k[1].h - rh);
        o.entry[2] = CoordPoint(o.k[2].v - rv, o.k[2].h);
        o.entry[3] = CoordPoint(o.k[3].v, o.k[3].h + rh);
        o.exit[0] = CoordPoint(o.k[0].v, o.k[0].h + rh);
        o.exit[1] = CoordPoint(o.k[1].v + rv, o.k[1].h);
        o.exit[2] = CoordPoint(o.k[2].v, o.k[2].h - rh);
        o.exit[3] = CoordPoint(o.k[3].v - rv, o.k[3].h);
        return o;
    };
    CSurfaceManager* surface = SurfaceOrDefault(GetSurfaceManager());
    const auto control = [](const CoordPoint& a, const CoordPoint& b) { return MidPoint(a, b); };
    // A filled shape is also hit inside. The outline is walked once round, from the top side
    // through corners 1, 2 and 3 back to corner 0, and must end where it started before the
    // closing call gives the answer.
    if (fFillModel.fFillType != 0) {
        const Outline o = build(unturned, e.v / 2, e.h / 2);
        CountRayCrossings(kRayStart, p, o.exit[0], o.entry[1]);
        for (int i = 1; i < 4; ++i) {
            AddBezierToRayCrossings(p, o.entry[i], control(o.entry[i], o.k[i]),
                control(o.exit[i], o.k[i]), o.exit[i], surface);
            CountRayCrossings(kRaySegment, p, o.exit[i], o.entry[(i + 1) & 3]);
        }
        AddBezierToRayCrossings(p, o.entry[0], control(o.entry[0], o.k[0]),
            control(o.exit[0], o.k[0]), o.exit[0], surface);
        if (CountRayCrossings(kRayClose, p, o.exit[0], o.exit[0]))
            return true;
    }
    const int16_t width = GetDevicePenWidth(&fPenModel, GlobalsOf(surface), surface);
    // A wide pen off the centre line strokes an outline moved in or out by half its width.
    float d = 0;
    if (width >= 3 && fPenModel.fAlignment != 2) {
        d = surface->SurfaceToModelLength((width - 1) / 2);
        if (fPenModel.fAlignment == 1)
            d = -d;
    }
    // Box and radii move together, which keeps the corners concentric: a d of 2 turns a radius of
    // 10 into 12.
    Outline o = build(InsetCoordRect(unturned, -d), e.v / 2 + d, e.h / 2 + d);
    for (int i = 0; i < 4; ++i) {
        const int j = (i + 1) & 3;
        if (PointNearLine(p, o.exit[i], o.entry[j], width, 2, surface))
            return true;
        if (PointNearBezier(o.entry[j], control(o.entry[j], o.k[j]), control(o.exit[j], o.k[j]),
                o.exit[j], 2, surface, p, width))
            return true;
    }
    return false;
}

// --- Mapping, regions and intersections

void CQLRndRectangle::Map(MapAction* action)
{
    if (!action)
        return;
    const CoordRect& src = action->fSrcRect;
    const CoordRect& dst = action->fDstRect;
    CoordPoint e = fCornerSize.GetStoredPoint();
    CoordPoint p[4];
    for (int i = 0; i < 4; ++i)
        p[i] = Corner(i);
    if (fAngle != 0) {
        // Measured before the corners are mapped, because each extent follows its own edge and not
        // a page axis. On a shape turned by 90, stretching the page to twice its height doubles
        // e.h.
        const float across = PointDistance(p[0], p[1]);
        const float down = PointDistance(p[0], p[3]);
        for (CoordPoint& q : p)
            MapPointBetweenRectsSigned(q, src, dst);
        if (across > 0)
            e.h *= PointDistance(p[0], p[1]) / across;
        if (down > 0)
            e.v *= PointDistance(p[0], p[3]) / down;
        // A mirroring map would reverse the corner order: exchange corners in pairs.
        CoordPoint factors(1, 1);
        ScalePointByRectRatioSigned(factors, src, dst);
        // order[i] names the mapped corner that takes place i. A map that flips left and right
        // gives {1, 0, 3, 2}: corner 0 takes the mapped place of corner 1, and the direction round
        // the shape is kept.
        int order[4] = {0, 1, 2, 3};
        if (factors.h < 0 && factors.v < 0) {
            const int swapped[4] = {2, 3, 0, 1};
            std::copy(swapped, swapped + 4, order);
        } else if (factors.h < 0) {
            const int swapped[4] = {1, 0, 3, 2};
            std::copy(swapped, swapped + 4, order);
        } else if (factors.v < 0) {
            const int swapped[4] = {3, 2, 1, 0};
            std::copy(swapped, swapped + 4, order);
        }
        for (int i = 0; i < 4; ++i)
            fCorners[i].SetCoordPoint(p[order[i]]);
    } else {
        CoordRect box = kEmptyBounds;
        for (CoordPoint& q : p) {
            MapPointBetweenRects(q, src, dst);
            box.Union(q);
        }
        for (int i = 0; i < 4; ++i)
            fCorners[i].SetCoordPoint(GetRectCorner(box, i));
        // Both extents get one factor, the geometric mean of the two ratios, so equal extents stay
        // equal. With 1 across and 4 down, 20 becomes the root of 20 * 80, which is 40.
        const auto scaled = [&](float extent) {
            CoordPoint q(extent, extent);
            ScalePointByRectRatio(q, src, dst);
            const float a = std::fabs(q.v), b = std::fabs(q.h);
            return a == b ? a : float(std::sqrt(double(a) * b));
        };
        e = CoordPoint(scaled(e.v), scaled(e.h));
    }
    // Extents that the new box cannot hold are cut down to it.
    const CoordPoint size = UnturnedSize();
    e.v = std::min(e.v, size.v);
    e.h = std::min(e.h, size.h);
    fCornerSize.SetPlainPoint(e);
}

void CQLRndRectangle::AddOutlineToRegion(IS* is, BezierPathOptions* options)
{
    if (!is)
        return;
    const bool reverse = options && options->fReverse;
    CoordPoint p[4];
    // By default the corners are taken backwards, 3 to 0; the reverse option gives their own
    // order.
    for (int i = 0; i < 4; ++i)
        p[i] = Corner(reverse ? i : 3 - i);
    const CoordPoint e = fCornerSize.GetStoredPoint();
    // One radius serves both directions here: half of e.v, or half of e.h when e.v is 0.
    const float radius = e.v != 0 ? e.v / 2 : e.h / 2;
    is->BeginPath();
    // Starting at the middle of an edge gives each arc, the last included, a straight run up to
    // its corner.
    const CoordPoint start = MidPoint(p[0], p[1]);
    is->MoveTo(start.h, start.v);
    for (int i = 1; i <= 4; ++i) {
        const CoordPoint& through = p[i & 3];
        const CoordPoint toward = MidPoint(through, p[(i + 1) & 3]);
        is->AddArcToPoint(through.h, through.v, toward.h, toward.v, radius);
    }
    is->ClosePath();
}

void CQLRndRectangle::IntersectionsWithLine(const CoordPoint& a, const CoordPoint& b,
    std::vector<CoordPoint>& result, std::vector<ExtraCalculationParams>* extra)
{
    // Hits on the sharp rectangle come first; those inside a corner's square are dropped, since
    // the outline there is the ellipse tested below.
    std::vector<CoordPoint> straight;
    CQLRectangle::IntersectionsWithLine(a, b, straight, nullptr);
    const CoordPoint c = MidPoint(Corner(0), Corner(2));
    const float back = NormalizeAngle(-fAngle);
    const CoordRect box = UnturnedBox();
    const CoordPoint e = fCornerSize.GetStoredPoint();
    const float rv = std::min(e.v / 2, box.Height() / 2);
    const float rh = std::min(e.h / 2, box.Width() / 2);
    // Unturned corners clockwise from the top-left, the centres of their ellipses and the
    // direction range each quarter spans.
    const CoordPoint k[4] = {box.TopLeft(), CoordPoint(box.top, box.right), box.BottomRight(),
        CoordPoint(box.bottom, box.left)};
    const CoordPoint centres[4] = {k[0] + CoordPoint(rv, rh), k[1] + CoordPoint(rv, -rh),
        k[2] - CoordPoint(rv, rh), k[3] + CoordPoint(-rv, rh)};
    const float from[4] = {90, 0, 270, 180};
    const bool curved = rv > 0 && rh > 0;
    const auto inCornerSquare = [&](const CoordPoint& q) {
        for (int i = 0; i < 4; ++i) {
            const CoordRect square(
                CoordPoint(std::min(k[i].v, centres[i].v), std::min(k[i].h, centres[i].h)),
                CoordPoint(std::max(k[i].v, centres[i].v), std::max(k[i].h, centres[i].h)));
            // The borders belong to the square, so a hit right where a side meets its curve is
            // left to the ellipse and not reported twice.
            if (q.v >= square.top && q.v <= square.bottom && q.h >= square.left
                && q.h <= square.right)
                return true;
        }
        return false;
    };
    for (const CoordPoint& q : straight)
        if (!curved || !inCornerSquare(Turned(q, back, c)))
            result.push_back(q);
    if (extra)
        extra->clear();
    if (!curved)
        return;
    // Every corner's ellipse, so that a line cutting a corner off is found too.
    for (int i = 0; i < 4; ++i) {
        // The line goes into the ellipse's own frame, turned back and centred on it; hits make the
        // reverse trip.
        CoordPoint line[2] = {Turned(a, back, c) - centres[i], Turned(b, back, c) - centres[i]};
        if (line[0] == line[1])
            return;
        CoordPoint points[2];
        const int n = IntersectLineWithEllipse(CoordPoint(rv, rh), line, points);
        for (int j = 0; j < n && j < 2; ++j) {
            const float angle = PointAngle(points[j]);
            if (angle >= from[i] && angle <= from[i] + 90)
                result.push_back(Turned(points[j] + centres[i], fAngle, c));
        }
    }
}

// Breaks the outline into segments, cuts each one by the ellipse and gathers the cut ends. The
// points are added to the result, which is not cleared, in the reverse of the order found.
void CQLRndRectangle::IntersectionsWithEllipse(const CoordPoint& centre, const CoordPoint& radii,
    float angle, std::vector<CoordPoint>& result, std::vector<ExtraCalculationParams>*)
{
    const CoordRect box = UnturnedBox();
    const CoordPoint e = fCornerSize.GetStoredPoint();
    const CoordPoint r(std::min(e.v / 2, box.Height() / 2), std::min(e.h / 2, box.Width() / 2));
    const CoordPoint corners[4] = {box.TopLeft(), CoordPoint(box.top, box.right), box.BottomRight(),
        CoordPoint(box.bottom, box.left)};
    std::vector<SegmentRecord> outline;
    BuildRoundRectSegments(
        corners, MidPoint(Corner(0), Corner(2)), fCornerKind, r, outline, fAngle);
    SegmentRecord theirs;
    MakeEllipseSegmentRecord(centre, radii, 0, theirs, angle);
    std::vector<CoordPoint> found;
    for (const SegmentRecord& segment : outline) {
        if (segment.fKind != SegmentRecord::kLine && (r.v <= 0 || r.h <= 0))
            continue;
        SegmentArray mine, other;
        IntersectSegmentsByKind(segment, theirs, mine, other, true, 1);
        for (const SegmentRecord& piece : mine) {
            for (const auto& [marker, point] : {std::pair {piece.fStartMarker, piece.fStart},
                     std::pair {piece.fEndMarker, piece.fEnd}}) {
                // Neighbouring pieces share a cut, so a side crossed twice yields three pieces and
                // four cut ends but two points; the search drops the repeats.
                if (marker == SegmentRecord::kCutMarker
                    && std::find(found.begin(), found.end(), point) == found.end())
                    found.push_back(point);
            }
        }
    }
    result.insert(result.end(), found.rbegin(), found.rend());
}
