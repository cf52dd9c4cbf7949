#include "engine/shapes/CQLRndRectangle.h"

#include "engine/actions/DuplicateAction.h"
#include "engine/actions/RedrawParams.h"
#include "engine/actions/ResizeAction.h"
#include "engine/geometry/Angles.h"
#include "engine/geometry/HitTests.h"
#include "engine/geometry/PointArithmetic.h"
#include "engine/imaging/IS.h"
#include "engine/imaging/PenSetup.h"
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
    fRndReserved32 = 0;
    fRndReserved8 = 0;
    fRndReserved16 = 0;
}

void CQLRndRectangle::WriteData(LStream* stream)
{
    if (!stream)
        return;
    CQLRectangle::WriteData(stream);
    *stream << fCornerKind << ToVertexRecord(fCornerSize) << int32_t(0) << uint8_t(0)
            << int16_t(0);
}

DBPoint* CQLRndRectangle::GetDatumVertex(int* kind)
{
    if (kind)
        *kind = 2;
    return &fCorners[0];
}

double CQLRndRectangle::GetArea()
{
    const CoordPoint e = fCornerSize.GetStoredPoint();
    return CQLRectangle::GetArea() + kCornerAreaFactor * double(e.v) * e.h;
}

double CQLRndRectangle::GetPerimeter()
{
    const CoordPoint e = fCornerSize.GetStoredPoint();
    const double a = e.h / 2.0, b = e.v / 2.0;
    return CQLRectangle::GetPerimeter() - 2.0 * (double(e.v) + e.h)
        + std::sqrt((a * a + b * b) / 2) * 2 * kPi;
}

CQLShape* CQLRndRectangle::Clone(DuplicateAction* action)
{
    auto* copy = new CQLRndRectangle(*this, false);
    if (action) {
        const DuplicateParams& params = action->fParams;
        copy->fCornerSize = ScaleAndOffsetDBPoint(fCornerSize, CoordPoint(), params);
        for (int i = 0; i < 4; ++i)
            copy->fCorners[i] = ScaleAndOffsetDBPoint(fCorners[i], params.fOffset, params);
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

CoordPoint CQLRndRectangle::UnturnedSize()
{
    const CoordPoint c = MidPoint(Corner(0), Corner(2));
    const float back = NormalizeAngle(-fAngle);
    CoordRect box = kEmptyBounds;
    for (int i = 0; i < 4; ++i)
        box.Union(Turned(Corner(i), back, c));
    return CoordPoint(box.Height(), box.Width());
}

CoordPoint CQLRndRectangle::ApplyCornerRules(
    bool cornerHandle, CoordPoint size, CoordPoint e, float shorterBefore) const
{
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
    if (pen.fAlignment == 1 || pen.fAlignment == 3) {
        const float d = float(w - w % 2);
        const bool zoomed = layer && layer->GetZoomLineWeights();
        float s = zoomed ? is->GetDrawingScale() : is->GetScale();
        if (!(s > 0))
            s = 1;
        const float inset = d / 2 / s;
        stroke = InsetCoordRect(r, pen.fAlignment == 1 ? inset : -inset);
        strokeRadius = pen.fAlignment == 1 ? rv - w / 2.0f : rv + w / 2.0f;
    }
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
    const CoordPoint corner = Corner(CornersMirrored() ? 1 : 0);
    CoordPoint half;
    RotateVectorByAngle(fAngle, half, CoordPoint(e.v / 2, e.h / 2));
    const CoordPoint at = corner + half;
    if (at == corner || !callback(at, 0, context, extra))
        return false;
    if (out) {
        out->fHandle = kCornerHandle;
        out->fIsVertex = 0;
        out->fPoint = at;
        out->fSecondNumber = int16_t(fCornerKind == 3 ? 12 : 11);
        out->fOtherPoint = fCornerKind == 3 ? Turned(at + CoordPoint(0, -e.h / 2), fAngle, at)
                                            : corner;
    }
    return true;
}

bool CQLRndRectangle::ApplyResizeParams(
    ResizeParams* record, const DoublePoint& current, const TypedResizeValues& values)
{
    if (!record)
        return false;
    if (record->fHandle == kCornerHandle) {
        record->fOffset = CoordPoint();
        return false;
    }
    double x = values.fPoint.x, y = values.fPoint.y;
    if (values.fAbsolute) {
        x -= current.x;
        y -= current.y;
    }
    const int handle = record->fHandle == -1 ? int(kHandleBottomRight) : int(record->fHandle);
    CoordPoint offset;
    RotateVectorByAngle(fAngle, offset, SignedBoxOffset(handle, float(x), float(y)));
    record->fHandle = int16_t(handle);
    record->fOffset = offset;
    return offset != CoordPoint(0, 0);
}

bool CQLRndRectangle::Resize(ResizeAction* action)
{
    if (!action)
        return false;
    ResizeParams& params = action->fParams;
    const CoordRect extentsBefore = GetExtents();
    const CoordPoint sizeBefore = fCornerSize.GetStoredPoint();
    if (params.fSavedBox.fShape == this) {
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
        const float shorter = std::min(oldSize.v, oldSize.h);
        const bool corner = params.fHandle == kCornerHandle;
        CoordPoint extents = sizeBefore;
        CoordPoint boxSize = oldSize;
        CoordRect box;
        if (corner) {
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
    if (GetExtents() == extentsBefore && !(fCornerSize.GetStoredPoint() == sizeBefore))
        PostNotification(kShapeExtentsDidChange);
    return true;
}

void CQLRndRectangle::DrawResizeFeedback(ResizeFeedbackParams* feedback)
{
    if (!feedback)
        return;
    if (feedback->fHandle != kCornerHandle) {
        CQLRectangle::DrawResizeFeedback(feedback);
        return;
    }
    CoordPoint d;
    RotateVectorByAngle(NormalizeAngle(-fAngle), d, feedback->fOffset);
    const CoordPoint e = fCornerSize.GetStoredPoint();
    CoordPoint extents(std::max(2.0f, e.v + 2 * d.v), std::max(2.0f, e.h + 2 * d.h));
    const CoordPoint size = UnturnedSize();
    if (feedback->fOffset != CoordPoint(0, 0))
        extents = ApplyCornerRules(true, size, extents, std::min(size.v, size.h));
    if (feedback->ReportsThroughCallback()) {
        ResizeFeedbackReport report;
        report.fKind = fCornerKind;
        report.fValues[0] = size.h;
        report.fValues[1] = size.v;
        report.fValues[2] = extents.h / 2;
        report.fValues[3] = extents.v / 2;
        report.fValueCount = 4;
        feedback->fCallback(feedback->fUserData, report);
        return;
    }
    if (feedback->fOffset == CoordPoint(0, 0) || !feedback->fImagingSystem)
        return;
    CQLRndRectangle preview(*this, true);
    preview.fCornerSize.SetPlainPoint(extents);
    preview.fPenModel.fOpacity *= 0.375f;
    preview.fFillModel.fOpacity *= 0.375f;
    RedrawParams none;
    preview.Redraw(feedback->fImagingSystem, nullptr, &none);
    feedback->fDrawn = 1;
}

void CQLRndRectangle::TidyUp(DBPoint* vertex, void* data, long value)
{
    CQLRectangle::TidyUp(vertex, data, value);
    const CoordPoint size(
        PointDistance(Corner(1), Corner(2)), PointDistance(Corner(0), Corner(1)));
    const CoordPoint unturned = UnturnedSize();
    fCornerSize.SetPlainPoint(ApplyCornerRules(false, size, fCornerSize.GetStoredPoint(),
        std::min(unturned.v, unturned.h)));
    RefreshDependents(false);
}

// --- Hits

bool CQLRndRectangle::HitTest(const CoordPoint& probe, ApplyParams*)
{
    // In the unturned frame about the centre: four sides and four cubic corners whose control
    // points lie halfway between the tangent points and the corner.
    const CoordPoint c = MidPoint(Corner(0), Corner(2));
    const float back = NormalizeAngle(-fAngle);
    const CoordPoint p = Turned(probe, back, c);
    CoordRect box = kEmptyBounds;
    for (int i = 0; i < 4; ++i)
        box.Union(Turned(Corner(i), back, c));
    const CoordPoint e = fCornerSize.GetStoredPoint();
    const float rv = std::min(e.v / 2, box.Height() / 2);
    const float rh = std::min(e.h / 2, box.Width() / 2);
    const CoordPoint k[4] = {box.TopLeft(), CoordPoint(box.top, box.right), box.BottomRight(),
        CoordPoint(box.bottom, box.left)};
    // Clockwise from the top-left corner: each corner's entry and exit tangent points.
    const CoordPoint entry[4] = {CoordPoint(k[0].v + rv, k[0].h), CoordPoint(k[1].v, k[1].h - rh),
        CoordPoint(k[2].v - rv, k[2].h), CoordPoint(k[3].v, k[3].h + rh)};
    const CoordPoint exit[4] = {CoordPoint(k[0].v, k[0].h + rh), CoordPoint(k[1].v + rv, k[1].h),
        CoordPoint(k[2].v, k[2].h - rh), CoordPoint(k[3].v - rv, k[3].h)};
    CSurfaceManager* surface = SurfaceOrDefault(GetSurfaceManager());
    const auto control = [](const CoordPoint& a, const CoordPoint& b) { return MidPoint(a, b); };
    if (fFillModel.fFillType != 0) {
        CountRayCrossings(kRayStart, p, exit[0], entry[1]);
        for (int i = 1; i < 4; ++i) {
            AddBezierToRayCrossings(
                p, entry[i], control(entry[i], k[i]), control(exit[i], k[i]), exit[i], surface);
            CountRayCrossings(kRaySegment, p, exit[i], entry[(i + 1) & 3]);
        }
        AddBezierToRayCrossings(
            p, entry[0], control(entry[0], k[0]), control(exit[0], k[0]), exit[0], surface);
        if (CountRayCrossings(kRayClose, p, exit[0], exit[0]))
            return true;
    }
    const int16_t width = GetDevicePenWidth(&fPenModel, GlobalsOf(surface), surface);
    for (int i = 0; i < 4; ++i) {
        CoordPoint a = exit[i], b = entry[(i + 1) & 3];
        if (PointNearLine(p, a, b, width, 2, surface))
            return true;
        const int j = (i + 1) & 3;
        if (PointNearBezier(entry[j], control(entry[j], k[j]), control(exit[j], k[j]), exit[j], 2,
                surface, p, width))
            return true;
    }
    return false;
}
