/*
 * Implements an ellipse defined by its centre, radii and angle, from which four axis points are
 * derived. SetRadii, SetShapePoint and SetShapeDBPoint rebuild those points, and most edits go
 * through them. A drag is turned by ResizedBox into a new unrotated box, which Resize stores and
 * DrawResizeFeedback only previews. Sizes typed by the user become an equivalent drag offset in
 * ApplyResizeParams. Extents are a separate cache, refreshed by RecalcExtents after the geometry
 * has changed.
 */
#include "engine/shapes/CQLEllipse.h"

#include "engine/actions/DuplicateAction.h"
#include "engine/actions/FlipAction.h"
#include "engine/actions/MapAction.h"
#include "engine/actions/ResizeAction.h"
#include "engine/actions/RotateAction.h"
#include "engine/geometry/Angles.h"
#include "engine/geometry/HitTests.h"
#include "engine/geometry/LinkedPointModeSaver.h"
#include "engine/geometry/PointArithmetic.h"
#include "engine/imaging/IS.h"
#include "engine/imaging/PenSetup.h"
#include "engine/shapes/ResizeHelpers.h"
#include "engine/shapes/SketcherBlocks.h"
#include "engine/shapes/StoredDBPoint.h"
#include "engine/stream/LStream.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {
// Multiplies the shape's own opacity during a drag, so a fill at 0.5 is previewed at 0.1875.
constexpr float kFeedbackOpacity = 0.375f;

// The fallback surface is a single static object shared by all calls, so callers must not delete
// the result.
CSurfaceManager* SurfaceOrDefault(CSurfaceManager* surface)
{
    static CSurfaceManager plain;
    return surface ? surface : &plain;
}

// True when the ellipse's horizontal axis lies nearer the page's vertical, as at 90. Exactly 45
// gives false.
bool ExchangesRadii(float angle)
{
    return (angle > 45 && angle < 135) || (angle > 225 && angle < 315);
}

CoordPoint Middle(const CoordPoint& a, const CoordPoint& b)
{
    return CoordPoint((a.v + b.v) / 2, (a.h + b.h) / 2);
}
} // namespace

// --- Construction

CQLEllipse::CQLEllipse()
{
    fShapeType = kTypeId;
    UpdateAxisPoints();
}

CQLEllipse::CQLEllipse(const CQLEllipse& other, bool detach)
    : CQLEllipticalShape(other, detach)
{
    fRadii = other.fRadii;
    // The axis points are worked out afresh from the copied centre and radii.
    UpdateAxisPoints();
}

CQLEllipse::CQLEllipse(const LongEllipSketchBlock& block)
{
    const CoordRect& r = block.fExtent;
    // The radii are half the extent, vertical first: a box 10 high and 20 wide gives (5, 10).
    fRadii = CoordPoint(r.Height() / 2, r.Width() / 2);
    fPoints[0] = DBPoint(CoordPoint((r.top + r.bottom) / 2, (r.left + r.right) / 2), 0, 0);
    fShapeType = block.fID;
    fMethod = block.fMethod;
    UpdateAxisPoints();
    SetExtents(r);
    fPenModel = block.fPenModel;
    fFillModel = block.fFillModel;
    SetPenStyle(block.fPenShape);
}

CQLEllipse::CQLEllipse(LStream* stream, int type)
    : CQLEllipticalShape(stream, type)
{
    DDBPoint centre;
    // The order and widths here must match WriteData, with the vertical radius before the
    // horizontal one. The spare fields are read only to advance the stream and are cleared below.
    float v = 0, h = 0;
    *stream >> fMethod >> centre >> v >> h >> fSpareDouble >> fSpareByte >> fSpareShort
        >> fSpareLong;
    fPoints[0] = VertexFromRecord(centre);
    fRadii = CoordPoint(v, h);
    UpdateAxisPoints();
    fSpareDouble = 0;
    fSpareByte = 0;
    fSpareShort = 0;
    fSpareLong = 0;
}

CQLEllipse::CQLEllipse(int type, LStream* stream, const void* colorTable, uint64_t colorCount,
    const DashStyle* dashTable, uint64_t dashCount)
    : CQLEllipticalShape(type, stream, colorTable, colorCount, dashTable, dashCount)
{
    // This format has one extra byte after the method, which is read and dropped.
    uint8_t method = 0, ignored = 0;
    *stream >> method >> ignored >> fPoints[0];
    fMethod = method;
    // The horizontal length comes first here, unlike in WriteData. Reading into two separate
    // locals fixes the order; two reads placed directly in one argument list could run in either
    // order.
    const float h = ReadLegacyLength(stream);
    const float v = ReadLegacyLength(stream);
    CQLEllipse::SetRadii(h, v);
}

// The constructors with BareTag set no radii from their source and build no axis points, so a
// derived class has to do both.
CQLEllipse::CQLEllipse(BareTag) { }

CQLEllipse::CQLEllipse(const CQLEllipticalShape& other, bool detach, BareTag)
    : CQLEllipticalShape(other, detach)
{
}

// Reads the base class part alone and leaves the stream just after it, where the derived class
// continues with its own fields.
CQLEllipse::CQLEllipse(LStream* stream, int type, BareTag)
    : CQLEllipticalShape(stream, type)
{
}

CQLEllipse::CQLEllipse(int type, LStream* stream, const void* colorTable, uint64_t colorCount,
    const DashStyle* dashTable, uint64_t dashCount, BareTag)
    : CQLEllipticalShape(type, stream, colorTable, colorCount, dashTable, dashCount)
{
}

CQLEllipse::~CQLEllipse() = default;

void CQLEllipse::WriteData(LStream* stream)
{
    // The casts on the zeros choose the width of each spare field, so they are part of the format;
    // the stream constructor reads back the same widths.
    WriteHeader(stream);
    *stream << fMethod << VertexToRecord(fPoints[0]) << fRadii.v << fRadii.h << double(0)
            << uint8_t(0) << int16_t(0) << int32_t(0);
}

// --- Radii and vertices

void CQLEllipse::SetRadii(const CoordPoint& radii)
{
    fRadii = radii;
    UpdateAxisPoints();
}

void CQLEllipse::SetRadii(float horizontal, float vertical)
{
    fRadii = CoordPoint(vertical, horizontal);
    UpdateAxisPoints();
}

// Places the points at top, right, bottom and left, then turns them about the centre. With the
// centre at v 100, h 100 and radii v 20, h 30 they start as (80, 100), (100, 130), (120, 100) and
// (100, 70), vertical first.
void CQLEllipse::UpdateAxisPoints()
{
    const CoordPoint c = fPoints[0].GetCoordPoint();
    CoordPoint axis[4] = {CoordPoint(c.v - fRadii.v, c.h), CoordPoint(c.v, c.h + fRadii.h),
        CoordPoint(c.v + fRadii.v, c.h), CoordPoint(c.v, c.h - fRadii.h)};
    const TSinCos turn(fAngle);
    for (int i = 0; i < 4; ++i) {
        if (fAngle != 0)
            RotatePoint(axis[i], axis[i], turn, c);
        // The base class setter is named explicitly because this class's override ignores every
        // index but 0, and would drop these writes.
        CQLEllipticalShape::SetShapePoint(i + 1, axis[i]);
    }
}

long CQLEllipse::GetNumShapePoints()
{
    return 5;
}

// Only the centre can be set. Points 1 to 4 are derived, so writes to them are ignored without an
// error; a new centre carries them along.
void CQLEllipse::SetShapePoint(long i, const CoordPoint& p)
{
    if (i != 0)
        return;
    CQLEllipticalShape::SetShapePoint(0, p);
    UpdateAxisPoints();
}

void CQLEllipse::SetShapeDBPoint(long i, const DBPoint& point)
{
    if (i != 0)
        return;
    CQLEllipticalShape::SetShapeDBPoint(0, point);
    UpdateAxisPoints();
}

DBPoint* CQLEllipse::GetDatumVertex(int* kind)
{
    if (kind)
        *kind = 2;
    return &fPoints[0];
}

CoordPoint CQLEllipse::GetDatumCenter(int* kind)
{
    if (kind)
        *kind = 2;
    return GetCenter();
}

CoordPoint CQLEllipse::GetRotationCenter()
{
    return GetCenter();
}

void CQLEllipse::RecalcExtents()
{
    // The inner block limits the mode saver to ComputeExtents; its destructor runs before the box
    // is inflated for the pen and stored.
    CoordRect r;
    {
        LinkedPointModeSaver mode;
        r = ComputeExtents();
    }
    SetExtents(InflateForPen(r));
}

// --- Measures

double CQLEllipse::GetArea()
{
    return M_PI * double(fRadii.v) * double(fRadii.h);
}

bool CQLEllipse::HasArea()
{
    return true;
}

double CQLEllipse::GetPerimeter()
{
    // A range of 0 to 360 asks for the whole outline. The horizontal radius is passed first, the
    // reverse of the order in fRadii.
    return EllipticalArcLength(fRadii.h, fRadii.v, 0, 360);
}

bool CQLEllipse::HasPerimeter()
{
    return true;
}

void CQLEllipse::ScaleGeometry(const LongRatio& ratio, double factor)
{
    SetRadii(ScaleCoordPoint(fRadii, ratio, factor));
}

// --- Hits and handles

bool CQLEllipse::HitTest(const CoordPoint& p, ApplyParams*)
{
    CSurfaceManager* surface = SurfaceOrDefault(GetSurfaceManager());
    CoordPoint probe = p;
    // The pen width is taken for the surface in use, so the tolerance follows the line as that
    // device draws it. The test is also told whether there is a fill, that is, a fill type other
    // than 0.
    const int16_t width = GetDevicePenWidth(&fPenModel, Globals(), surface);
    return PointNearEllipse(fAngle, probe, GetCenter(), fRadii, width, fPenModel.fAlignment,
        fFillModel.fFillType != 0, surface);
}

void CQLEllipse::AddOutlineToRegion(IS* is, BezierPathOptions* options)
{
    if (!is)
        return;
    // A new path is begun unless the options ask to continue one, so several shapes can be
    // gathered into a single path. Null options count as a fresh start.
    if (!options || !options->fContinuePath)
        is->BeginPath();
    const CoordRect& r = fExtent;
    is->AddEllipseInRect(GRect {r.left, r.top, r.right - r.left, r.bottom - r.top});
}

bool CQLEllipse::FindHandle(HandleHitRecord* hit, const CoordRect& r, int mode)
{
    if (mode != 0)
        return false;
    // Counting down tries the axis points before the centre, so on a tiny ellipse where several
    // fall inside r an axis point wins. The numbers are vertex indices 0 to 4, not the drag
    // handles 1 to 8 of EnumerateHandles.
    for (long i = 4; i >= 0; --i) {
        if (HitVertex(&fPoints[i], r, hit, i))
            return true;
    }
    return false;
}

bool CQLEllipse::EnumerateHandles(
    HandleCallback callback, void* context, EnumeratedHandle* out, long extra)
{
    if (!callback)
        return false;
    CoordPoint c[4];
    GetRotatedCorners(c);
    const CoordPoint& tl = c[0];
    const CoordPoint& tr = c[1];
    const CoordPoint& br = c[2];
    const CoordPoint& bl = c[3];
    // Handles run from the middle of the left side through the bottom left corner and on round to
    // the top left. Odd numbers are side middles and even numbers corners; Resize and
    // ApplyResizeParams rely on this numbering.
    const CoordPoint points[8]
        = {Middle(bl, tl), bl, Middle(br, bl), br, Middle(tr, br), tr, Middle(tl, tr), tl};
    for (int n = 1; n <= 8; ++n) {
        const int type = n % 2 == 0 ? kVertexType : 0;
        // The callback returns true to accept a handle, which ends the search. False moves on to
        // the next, and if none is accepted out stays untouched.
        if (!callback(points[n - 1], type, context, extra))
            continue;
        if (out) {
            out->fHandle = int16_t(n);
            out->fPoint = points[n - 1];
            out->fConstraint = 11 - n;
            std::copy(std::begin(c), std::end(c), std::begin(out->fCorners));
            out->fCornerCount = 4;
        }
        return true;
    }
    return false;
}

// --- Geometric edits

bool CQLEllipse::Flip(FlipAction* action)
{
    if (!action)
        return false;
    Invalidate();
    fAngle = MirrorAngle(fAngle, action->fCmd);
    // An owned ellipse has its centre flipped by the action. Without an owner the centre stays and
    // the action receives the mirror sums instead: for a centre at h 50 the sum is 100, so a point
    // at 30 mirrors to 100 - 30 = 70.
    if (GetOwner()) {
        SetShapeDBPoint(0, MakeFlippedDBPoint(fPoints[0], action));
    } else {
        const CoordPoint c = GetCenter();
        action->fMirrorSums = CoordPoint(2 * c.v, 2 * c.h);
    }
    RecalcExtents();
    return true;
}

void CQLEllipse::MirrorAcrossLine(const CoordPoint& a, const CoordPoint& b)
{
    CQLShape::MirrorAcrossLine(a, b);
    // Setting the centre after the base class step also rebuilds the axis points, so they take in
    // whatever that step did to the angle.
    SetShapeDBPoint(0, ReflectDBPoint(fPoints[0], a, b));
    RecalcExtents();
}

void CQLEllipse::Rotate(RotateAction* action)
{
    if (!action)
        return;
    // With fRotAbout equal to 1 the centre stays in place; otherwise it is carried round the
    // reference point. fAngle is not changed here.
    if (action->fRotAbout != 1) {
        CoordPoint c;
        RotatePoint(c, GetCenter(), action->fSinCos, action->fRefLongPoint);
        SetShapePoint(0, c);
    }
    RecalcExtents();
}

void CQLEllipse::Map(MapAction* action)
{
    if (!action)
        return;
    const CoordRect& src = action->fSrcRect;
    const CoordRect& dst = action->fDstRect;
    // Scaling works along the page axes, so for a nearly upright ellipse the radii are swapped
    // first and swapped back after. At angle 90 with radii v 10, h 30, doubling the page width
    // scales the 10 to 20 and leaves the 30.
    const bool exchange = ExchangesRadii(fAngle);
    CoordPoint radii = exchange ? CoordPoint(fRadii.h, fRadii.v) : fRadii;
    ScalePointByRectRatio(radii, src, dst);
    // Reversed rectangles can give negative lengths; the sign is dropped here and the mirroring
    // goes into fAngle below.
    radii = CoordPoint(std::fabs(radii.v), std::fabs(radii.h));
    if (exchange)
        SetRadii(radii.v, radii.h);
    else
        SetRadii(radii.h, radii.v);
    CoordPoint c = GetCenter();
    MapPointBetweenRects(c, src, dst);
    fPoints[0].SetCoordPoint(c);
    if (dst.left > dst.right || (dst.left < dst.right && src.left > src.right))
        fAngle = NormalizeAngle(180 - fAngle);
    if (dst.top > dst.bottom || (dst.top < dst.bottom && src.top > src.bottom))
        fAngle = NormalizeAngle(-fAngle);
}

CQLShape* CQLEllipse::Clone(DuplicateAction* action)
{
    auto* copy = new CQLEllipse(*this, false);
    // The copy gets this class's type number whatever the source holds, since a block can set
    // another one.
    copy->fShapeType = kTypeId;
    if (action) {
        const DuplicateParams& params = action->fParams;
        const CoordPoint radii = ScaleCoordPoint(fRadii, params.fRatio, params.fFactor);
        copy->SetShapeDBPoint(0, ScaleAndOffsetDBPoint(fPoints[0], params.fOffset, params));
        copy->SetRadii(radii);
    }
    copy->RecalcExtents();
    copy->ClearLinkTable();
    return copy;
}

// Works in the ellipse's own unrotated frame, and changes nothing. The expression 8 - handle % 8
// converts to the numbering ComputeResizeRect takes: 1 becomes 7, 4 stays 4, 7 becomes 1 and 8
// stays 8. Method 0 asks for a resize symmetric about the centre.
CoordRect CQLEllipse::ResizedBox(int handle, const CoordPoint& offset, bool proportional)
{
    const CoordPoint c = GetCenter();
    const CoordPoint tl = c - fRadii;
    const CoordPoint br = c + fRadii;
    CoordRect box;
    ComputeResizeRect(
        &box, this, 8 - (handle % 8), offset, tl, br, fMethod == 0, proportional, false);
    return box;
}

bool CQLEllipse::Resize(ResizeAction* action)
{
    if (!action)
        return false;
    const ResizeParams& params = action->fParams;
    if (params.fHandle < 1 || params.fHandle > 8)
        return false;
    const CoordRect box = ResizedBox(params.fHandle, params.fOffset, params.fConstrain != 0);
    // Saved before any change because the new box is still unrotated around this centre. If one
    // side moved, the box's centre has shifted along the unrotated axes and must be turned about
    // the old centre to reach its true place.
    const CoordPoint old = GetCenter();
    SetRadii(CoordPoint(box.Height() / 2, box.Width() / 2));
    CoordPoint c((box.top + box.bottom) / 2, (box.left + box.right) / 2);
    if (fAngle != 0)
        RotatePoint(c, c, TSinCos(fAngle), old);
    // Copying the vertex and changing only its coordinates keeps its other attributes.
    DBPoint centre(fPoints[0]);
    centre.SetCoordPoint(c);
    SetShapeDBPoint(0, centre);
    RefreshDependents(true);
    return true;
}

void CQLEllipse::DrawResizeFeedback(ResizeFeedbackParams* feedback)
{
    if (!feedback || feedback->fHandle < 1 || feedback->fHandle > 8)
        return;
    const CoordRect box = ResizedBox(feedback->fHandle, feedback->fOffset, feedback->fConstrain);
    // When a callback takes the feedback, it receives the size and nothing is drawn. This comes
    // before the offset check, so a zero offset is reported too.
    if (feedback->ReportsThroughCallback()) {
        feedback->ReportSize(kTypeId, box.Width(), box.Height());
        return;
    }
    IS* is = feedback->fImagingSystem;
    if (!is || feedback->fOffset == CoordPoint(0, 0))
        return;
    const float scale = is->GetScale();
    const CoordRect out = is->ScaleRectForOutput(box);
    const GRect rect {out.left * scale, out.top * scale, (out.right - out.left) * scale,
        (out.bottom - out.top) * scale};
    const CoordPoint c = is->ScalePointForOutput(GetCenter());
    // Turns the path about the centre from before the drag, the same pivot that Resize uses, so
    // the preview matches the result. The state is restored before painting, which confines the
    // transform to adding the path.
    const auto addEllipse = [&] {
        is->BeginPath();
        if (fAngle != 0) {
            is->SaveState();
            is->Translate(c.h * scale, c.v * scale);
            is->Rotate(-fAngle);
            is->Translate(-c.h * scale, -c.v * scale);
            is->AddEllipseInRect(rect);
            is->RestoreState();
        } else {
            is->AddEllipseInRect(rect);
        }
    };
    is->BeginDrawing();
    const bool snapping = is->GetPixelSnapping();
    is->SetPixelSnapping(false);
    // The fill and the pen are dimmed on copies, so the shape's own models keep their opacity.
    FillModel fill = fFillModel;
    fill.fOpacity *= kFeedbackOpacity;
    addEllipse();
    ApplyFillModel(is, &fill, this, nullptr, nullptr, true);
    PenModel pen = fPenModel;
    pen.fOpacity *= kFeedbackOpacity;
    // The path is built again for the pen, so the outline does not depend on the fill leaving the
    // earlier path in place.
    addEllipse();
    ApplyPenModel(is, &pen, GetPenStyle(), Globals(), false, false);
    is->SetPixelSnapping(snapping);
    is->EndDrawing();
    feedback->fDrawn = 1;
}

bool CQLEllipse::ApplyResizeParams(
    ResizeParams* record, const DoublePoint& current, const TypedResizeValues& values)
{
    if (!record)
        return false;
    int handle = record->fHandle;
    // A handle of -1 stands for no particular handle and is treated as 4, the bottom right corner,
    // which can change both width and height.
    if (handle == -1)
        handle = 4;
    float dw = float(values.fPoint.x);
    float dh = float(values.fPoint.y);
    if (values.fAbsolute) {
        dw -= float(current.x);
        dh -= float(current.y);
    }
    // Method 0 moves both opposite sides, so each takes half: going from width 100 to 140 gives a
    // change of 40 and an offset of 20.
    if (fMethod == 0) {
        dw /= 2;
        dh /= 2;
    }
    CoordPoint d;
    // Each handle moves outwards for growth, so left handles take -dw and top handles -dh. A side
    // handle carries one dimension and ignores the other. An unknown handle fails before the
    // record is changed.
    switch (handle) {
    case 1:
        d = CoordPoint(0, -dw);
        break;
    case 2:
        d = CoordPoint(dh, -dw);
        break;
    case 3:
        d = CoordPoint(dh, 0);
        break;
    case 4:
        d = CoordPoint(dh, dw);
        break;
    case 5:
        d = CoordPoint(0, dw);
        break;
    case 6:
        d = CoordPoint(-dh, dw);
        break;
    case 7:
        d = CoordPoint(-dh, 0);
        break;
    case 8:
        d = CoordPoint(-dh, -dw);
        break;
    default:
        return false;
    }
    CoordPoint turned;
    // The offset was built along the ellipse's own axes and is turned by its angle to become a
    // drag on the page.
    RotateVectorByAngle(fAngle, turned, d);
    record->fOffset = turned;
    record->fHandle = int16_t(handle);
    return true;
}
