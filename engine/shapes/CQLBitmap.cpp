/*
 * Draws, edits and stores a picture box whose pixels belong to an element shared through the
 * layer's bitmap list. The shape keeps four corners, an angle, mirror flags and a source rectangle
 * in image pixels; resizing changes the corners, while cropping changes the corners and the source
 * rectangle together. Drags arrive in page directions, are turned back by the angle to work on an
 * upright box, and the result is turned forward again. The element is found by id once a layer is
 * set, and each path that takes or drops it must adjust its use count, since the last user removes
 * it from the list.
 */
#include "engine/shapes/CQLBitmap.h"

#include "engine/actions/DuplicateAction.h"
#include "engine/actions/FlipAction.h"
#include "engine/actions/MapAction.h"
#include "engine/actions/RedrawParams.h"
#include "engine/actions/ResizeAction.h"
#include "engine/actions/RotateAction.h"
#include "engine/geometry/Angles.h"
#include "engine/geometry/HitTests.h"
#include "engine/geometry/LineEquation.h"
#include "engine/geometry/PointArithmetic.h"
#include "engine/imaging/IS.h"
#include "engine/imaging/PenSetup.h"
#include "engine/imaging/ScaledQuartzIS.h"
#include "engine/shapes/BitmapImage.h"
#include "engine/shapes/BitmapListElem.h"
#include "engine/shapes/PointEdits.h"
#include "engine/shapes/ResizeHelpers.h"
#include "engine/shapes/ShapeHelpers.h"
#include "engine/shapes/ShapeLayer.h"
#include "engine/shapes/SharedResourceMap.h"
#include "engine/shapes/SketcherBlocks.h"
#include "engine/shapes/StoredDBPoint.h"
#include "engine/stream/LStream.h"
#include "platform/graphics/Image.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kBitmapPenStyle = 4;

CoordPoint Turned(const CoordPoint& p, float angle, const CoordPoint& centre)
{
    CoordPoint out;
    RotatePointByAngle(angle, out, p, centre);
    return out;
}

// Halves go towards positive infinity: 2.5 gives 3 and -2.5 gives -2.
int32_t RoundHalfUp(double x)
{
    return int32_t(std::floor(x + 0.5));
}

// Handles run clockwise from 1 at the middle of the top edge to 8 at the top left corner. Odd ones
// move one edge and even ones two: handle 2 moves the top and the right.
bool MovesTop(int handle)
{
    return handle == 1 || handle == 2 || handle == 8;
}
bool MovesBottom(int handle)
{
    return handle == 4 || handle == 5 || handle == 6;
}
bool MovesRight(int handle)
{
    return handle == 2 || handle == 3 || handle == 4;
}
bool MovesLeft(int handle)
{
    return handle == 6 || handle == 7 || handle == 8;
}

// Only builds the closed path; the caller fills or strokes it between its own BeginDrawing and
// EndDrawing.
void PathThrough(IS* is, const CoordPoint* p, const int* order)
{
    is->BeginPath();
    is->MoveTo(p[order[0]].h, p[order[0]].v);
    for (int i = 1; i < 4; ++i)
        is->LineTo(p[order[i]].h, p[order[i]].v);
    is->ClosePath();
}

} // namespace

// --- Construction

CQLBitmap::CQLBitmap()
{
    fShapeType = kTypeId;
}

// The element pointer stays null because copying it here would add a user that the use count does
// not include. Clone shares the element and counts it.
CQLBitmap::CQLBitmap(const CQLBitmap& other)
    : CQLRectangleCommon(other, false)
    , fBitmapID(other.fBitmapID)
    , fMirrorFlags(other.fMirrorFlags)
    , fSourceRect(other.fSourceRect)
    , fExtra(other.fExtra)
{
}

CQLBitmap::CQLBitmap(LStream* stream, int type)
    : CQLRectangleCommon(stream, type)
{
    // The fields must be read in the order WriteData writes them: corner records, source rectangle
    // as top, left, bottom, right, then id, extra, mirror flags and reserved value.
    for (int i = 0; i < 4; ++i) {
        DDBPoint record;
        *stream >> record;
        SetShapeDBPoint(i, FromVertexRecord(record));
    }
    int16_t t = 0, l = 0, b = 0, r = 0;
    *stream >> t >> l >> b >> r;
    fSourceRect = CRect(t, l, b, r);
    *stream >> fBitmapID >> fExtra >> fMirrorFlags >> fReserved;
    // The reserved value is read only to move the stream past it; WriteData writes 0 in its place.
    fReserved = 0;
}

CQLBitmap::CQLBitmap(int type, LStream* stream, const void* colorTable, uint64_t colorCount,
    const DashStyle* dashTable, uint64_t dashCount)
    : CQLRectangleCommon(type, stream, colorTable, colorCount, dashTable, dashCount)
{
    // This layout stores plain points instead of vertex records and a 16-bit id. It has no mirror
    // flags or extra value, so those keep their default of 0.
    for (DBPoint& corner : fCorners)
        *stream >> corner;
    int16_t t = 0, l = 0, b = 0, r = 0, id = 0;
    *stream >> t >> l >> b >> r >> id;
    fSourceRect = CRect(t, l, b, r);
    fBitmapID = id;
}

void CQLBitmap::WriteData(LStream* stream)
{
    if (!stream)
        return;
    WriteHeader(stream);
    for (const DBPoint& corner : fCorners)
        *stream << ToVertexRecord(corner);
    *stream << int16_t(fSourceRect.top) << int16_t(fSourceRect.left)
            << int16_t(fSourceRect.bottom) << int16_t(fSourceRect.right);
    *stream << fBitmapID << fExtra << fMirrorFlags << int32_t(0);
}

// --- The shared image

ShapeLayer* CQLBitmap::Layer() const
{
    // Gives null without a manager and for a manager that is not a ShapeLayer, so callers must
    // check.
    return dynamic_cast<ShapeLayer*>(fSurfaceManager);
}

bool CQLBitmap::HasImage() const
{
    return fBitmapElem && fBitmapElem->GetImageData() && fBitmapElem->GetImageData()->HasImage();
}

int32_t CQLBitmap::GetImageWidth() const
{
    return HasImage() ? fBitmapElem->GetImageData()->GetImage().width() : 0;
}

int32_t CQLBitmap::GetImageHeight() const
{
    return HasImage() ? fBitmapElem->GetImageData()->GetImage().height() : 0;
}

void CQLBitmap::SetSurfaceManager(CSurfaceManager* manager)
{
    CQLShape::SetSurfaceManager(manager);
    ShapeLayer* layer = Layer();
    // A shape that already has its element is left alone, so setting the manager again does not
    // count it twice. When the list lacks the id, the shape stays without an element and a later
    // call can still resolve it.
    if (layer && !fBitmapElem && layer->FindBitmapElem(uint32_t(fBitmapID)))
        ResolveBitmapListElem();
}

void CQLBitmap::ResolveBitmapListElem()
{
    ShapeLayer* layer = Layer();
    BitmapListElem* element = layer ? layer->FindBitmapElem(uint32_t(fBitmapID)) : nullptr;
    // Returning here keeps a repeated call from raising the use count again.
    if (element == fBitmapElem)
        return;
    fBitmapElem = element;
    if (!element)
        return;
    element->IncrementUseCount();
    if (!HasImage())
        return;
    const int32_t w = GetImageWidth(), h = GetImageHeight();
    CRect& s = fSourceRect;
    // For an image 100 wide and 80 high, a source of top 0, left 50, bottom 200, right 150 becomes
    // 0, 50, 80, 100.
    s = CRect(std::clamp(s.top, 0, h), std::clamp(s.left, 0, w), std::clamp(s.bottom, 0, h),
        std::clamp(s.right, 0, w));
    // A source wholly outside the image collapses when clamped and is replaced by the whole image.
    if (s.IsEmpty())
        s = CRect(0, 0, h, w);
}

void CQLBitmap::DetachSharedResources(SharedResourceMap* map)
{
    BitmapListElem* element = fBitmapElem;
    if (!element)
        return;
    // Gives up this shape's use. While other users remain the element stays in the list, and this
    // shape keeps its pointer so that ReattachSharedResources can count it again.
    element->DecrementUseCount();
    if (element->GetUseCount() > 0)
        return;
    ShapeLayer* layer = Layer();
    // The last user takes the element out of the list, but only if the list holds this very
    // element under the id; another element there must not be removed.
    if (layer && layer->FindBitmapElem(uint32_t(fBitmapID)) == element)
        layer->TakeBitmapElem(uint32_t(fBitmapID));
    else if (layer || map)
        return; // the list holds another element under the id: this one is not the list's
    // With a map the element is parked under this shape instead of being deleted, and
    // ReattachSharedResources fetches it from there.
    if (map) {
        map->Put(this, element);
        return;
    }
    fBitmapElem = nullptr;
    delete element;
}

void CQLBitmap::ReattachSharedResources(SharedResourceMap* map)
{
    // Only a shape that was the last user has an element in the map. It goes back into the list
    // first, and the count is raised below for parked and still listed elements alike.
    if (map && map->Holds(this)) {
        BitmapListElem* element = map->Take(this);
        ShapeLayer* layer = Layer();
        uint32_t id = uint32_t(fBitmapID);
        // The id is passed by address and read back on success, so the shape follows the id the
        // list reports. On failure the element returns to the map, which keeps it from being lost.
        if (!layer || !layer->PutBitmapElem(&id, element)) {
            map->Put(this, element);
        } else {
            fBitmapID = int32_t(id);
            fBitmapElem = element;
        }
    }
    if (fBitmapElem)
        fBitmapElem->IncrementUseCount();
}

// --- Vertices

DBPoint* CQLBitmap::GetDatumVertex(int*)
{
    return &fCorners[0];
}

int CQLBitmap::GetPenStyle()
{
    return kBitmapPenStyle;
}

// Does nothing, because GetPenStyle reports a constant for this shape.
void CQLBitmap::SetPenStyle(int) { }

long CQLBitmap::GetNumShapePoints()
{
    return 4;
}

CoordPoint CQLBitmap::GetShapePoint(long i)
{
    return i >= 0 && i < 4 ? Corner(int(i)) : CoordPoint();
}

void CQLBitmap::SetShapePoint(long i, const CoordPoint& p)
{
    if (i >= 0 && i < 4)
        fCorners[i].SetCoordPoint(p);
}

DBPoint* CQLBitmap::GetShapeDBPoint(long i)
{
    // An index out of range gives corner 0, so the result is never null; the setters ignore such
    // an index instead.
    return &fCorners[i >= 0 && i < 4 ? i : 0];
}

const DBPoint* CQLBitmap::GetShapeDBPointConst(long i)
{
    return GetShapeDBPoint(i);
}

void CQLBitmap::SetShapeDBPoint(long i, const DBPoint& point)
{
    if (i >= 0 && i <= 3)
        fCorners[i] = point;
}

// --- Drawing

void CQLBitmap::DrawPlaceholder(IS* is, const CoordPoint* c)
{
    // A grey hairline frame with its diagonals, where the picture would be.
    is->BeginDrawing();
    is->SaveState();
    is->BeginPath();
    is->MoveTo(c[0].h, c[0].v);
    // The line goes round the frame back to corner 0 and on to corner 2, which is the first
    // diagonal. The move to corner 1 starts the second one.
    for (int i : {1, 2, 3, 0, 2})
        is->LineTo(c[i].h, c[i].v);
    is->MoveTo(c[1].h, c[1].v);
    is->LineTo(c[3].h, c[3].v);
    is->SetLineWidth(0);
    is->SetStrokeColor(0.5f, 0.5f, 0.5f, 1);
    is->StrokePath();
    is->RestoreState();
    is->EndDrawing();
}

void CQLBitmap::DrawBoxFill(IS* is)
{
    if (!is)
        return;
    CoordPoint c[4];
    for (int i = 0; i < 4; ++i)
        c[i] = GetScaledShapePoint(i, is);
    static const int kOrder[4] = {0, 1, 2, 3};
    is->BeginDrawing();
    PathThrough(is, c, kOrder);
    const FillModel fill = fFillModel;
    ApplyFillModel(is, &fill, this, GlobalsOf(GetSurfaceManager()), nullptr, false);
    is->EndDrawing();
}

void CQLBitmap::Redraw(IS* is, ApplyParams*, RedrawParams* params)
{
    if (!is)
        return;
    CGlobalsManager* globals = GlobalsOf(GetSurfaceManager());
    CoordPoint c[4];
    for (int i = 0; i < 4; ++i)
        c[i] = GetScaledShapePoint(i, is);
    static const int kOrder[4] = {0, 1, 2, 3};
    // Undecodable bytes leave the element without a usable image, so HasImage is false and the
    // picture branches below are skipped.
    const bool placeholder = fBitmapElem && fBitmapElem->GetImageData()
        && fBitmapElem->GetImageData()->IsUndecodable();
    if (params && (params->fMode & RedrawParams::kOutlineMode)) {
        if (placeholder)
            DrawPlaceholder(is, c);
        if (!HasImage())
            return;
        // The pen is a copy, so the fill type set for the outline does not reach the shape's own
        // attributes.
        PenModel pen = GetPenModel();
        pen.fFillType = 2;
        is->BeginDrawing();
        PathThrough(is, c, kOrder);
        ApplyPenModel(is, &pen, GetPenStyle(), globals, true, false);
        is->EndDrawing();
        return;
    }
    DrawBoxFill(is);
    if (placeholder)
        DrawPlaceholder(is, c);
    // Side lengths are measured between the scaled corners, so they hold at any angle. The picture
    // is then drawn upright around the centre and turned by the transform.
    const float w = float(SafeHypot(c[1].h - c[0].h, c[1].v - c[0].v));
    const float h = float(SafeHypot(c[3].h - c[0].h, c[3].v - c[0].v));
    const CoordPoint centre = MidPoint(c[0], c[2]);
    if (HasImage()) {
        const BitmapImage* image = fBitmapElem->GetImageData();
        const int32_t iw = GetImageWidth(), ih = GetImageHeight();
        const CRect whole(0, 0, ih, iw);
        const CRect s = fSourceRect.IsEmpty() ? whole : fSourceRect;
        // The imaging system scales path coordinates only: the picture's place and size, given
        // through the transform, take its scale here.
        auto* scaled = dynamic_cast<ScaledQuartzIS*>(is);
        const double k = scaled ? double(scaled->GetQuartzScale()) : 1.0;
        const double sw = w * k, sh = h * k;
        // Centred on the origin, which the translation puts at the box centre, and one unit larger
        // on each side: a scaled width of 100 gives x from -51 to 51.
        const GRect r {-(sw + 2) / 2.0, -(sh + 2) / 2.0, sw + 2.0, sh + 2.0};
        is->BeginDrawing();
        // Pixel snapping is saved and put back by hand, outside the saved graphics state.
        const bool snapping = is->GetPixelSnapping();
        is->SetPixelSnapping(false);
        is->SaveState();
        is->Translate(float(centre.h * k), float(centre.v * k));
        is->Rotate(-fAngle);
        is->SetAlpha(GetPenModel().fOpacity);
        // The vertical factor is -1 for a picture that is not mirrored, which makes the frame
        // y-up; vertical mirroring leaves that turn out. Flags 0 give 1 and -1, flags 3 give -1
        // and 1.
        is->Scale(fMirrorFlags & kMirroredHorizontally ? -1.0f : 1.0f,
            fMirrorFlags & kMirroredVertically ? 1.0f : -1.0f);
        const Image drawn(image->GetImage());
        if (s == whole) {
            is->DrawImage(r, drawn);
        } else {
            // In this y-up frame the image's top row lies at the top of its rectangle.
            is->ClipToRect(r);
            const double sx = r.width / (s.right - s.left);
            const double sy = r.height / (s.bottom - s.top);
            // The whole image is placed so that its source part exactly fills r, and the clip
            // hides the rest. For r from -51 to 51 and source columns 20 to 70, sx is 102 / 50 =
            // 2.04, so the image starts at -51 - 40.8 = -91.8 and column 20 lands on -51.
            const GRect all {r.x - s.left * sx, r.y + r.height + s.top * sy - ih * sy, iw * sx,
                ih * sy};
            is->DrawImage(all, drawn);
        }
        is->RestoreState();
        is->SetPixelSnapping(snapping);
        is->EndDrawing();
    }
    const PenModel pen = GetPenModel();
    CoordPoint stroke[4] = {c[0], c[1], c[2], c[3]};
    // Alignment 2 strokes along the corners themselves. Other alignments move the path by half the
    // pen width, with the opposite sign for alignment 3.
    if (pen.fAlignment != 2) {
        int16_t width = 0;
        pen.GetEffectiveWidth(&width);
        // An odd width is lowered to the even number below, so the half is whole: width 5 gives 4
        // and, at scale 2, a distance of 4 * 0.5 / 2 = 1.
        const float even = float(width - width % 2);
        const float f = pen.fAlignment == 3 ? -0.5f : 0.5f;
        const bool framed = globals && globals->GetZoomLineWeights();
        const float scale = framed ? is->GetDrawingScale() : is->GetScale();
        const float d = scale != 0 ? even * f / scale : even * f;
        const float back = NormalizeAngle(-fAngle);
        // The inset works on an upright rectangle, so two opposite corners are turned back about
        // the centre, the box is inset, and its corners are turned forward again.
        CoordRect box(Turned(c[0], back, centre), Turned(c[2], back, centre));
        box.Normalize();
        box = InsetCoordRect(box, d);
        for (int i = 0; i < 4; ++i)
            stroke[i] = Turned(GetRectCorner(box, i), fAngle, centre);
    }
    is->BeginDrawing();
    PathThrough(is, stroke, kOrder);
    ApplyPenModel(is, &pen, GetPenStyle(), globals, false, false);
    is->EndDrawing();
}

// --- Hits and handles

bool CQLBitmap::HitTest(const CoordPoint& p, ApplyParams*)
{
    // The calls build one crossing count and must run in this order: start, middle edge, then the
    // closing call, whose result says whether p is inside.
    CountRayCrossings(kRayStart, p, Corner(0), Corner(1));
    CountRayCrossings(kRaySegment, p, Corner(1), Corner(2));
    if (CountRayCrossings(kRayClose, p, Corner(2), Corner(3)))
        return true;
    for (int i = 0; i < 4; ++i) {
        // For an upright box each edge's rectangle is just a line, so a point exactly on the
        // border counts as a hit. The mask wraps corner 4 to corner 0.
        CoordRect edge(Corner(i), Corner((i + 1) & 3));
        edge.Normalize();
        if (p.v >= edge.top && p.v <= edge.bottom && p.h >= edge.left && p.h <= edge.right)
            return true;
    }
    return false;
}

bool CQLBitmap::FindHandle(HandleHitRecord* hit, const CoordRect& r, int mode)
{
    if (mode != 0)
        return false;
    for (int i = 0; i < 4; ++i)
        if (HitVertex(&fCorners[i], r, hit, i))
            return true;
    return false;
}

// --- Geometric edits

CQLShape* CQLBitmap::Clone(DuplicateAction* action)
{
    auto* copy = new CQLBitmap(*this);
    // The copied links would point into the original's list.
    copy->fNext = copy->fPrev = nullptr;
    DuplicateDBPoints(copy->fCorners, fCorners, 4, action);
    // The same document holds this very element under the id: share it.
    ShapeLayer* destination = action ? action->fDestLayer : nullptr;
    if (!destination)
        destination = Layer();
    // The id alone is not enough, since another list may hold a different picture under it.
    // Without a match the copy has only the id, and SetSurfaceManager can resolve it later.
    if (fBitmapElem && destination
        && destination->FindBitmapElem(uint32_t(fBitmapID)) == fBitmapElem) {
        copy->fBitmapElem = fBitmapElem;
        fBitmapElem->IncrementUseCount();
    }
    copy->RecalcExtents();
    copy->ClearLinkTable();
    return copy;
}

bool CQLBitmap::Flip(FlipAction* action)
{
    if (!action)
        return false;
    Invalidate();
    // The exclusive or makes a second flip in the same direction cancel the first. A shape without
    // an owner changes only this flag; its corners stay.
    fMirrorFlags ^= action->fCmd == FlipAction::kVertical ? kMirroredVertically
                                                          : kMirroredHorizontally;
    if (!GetOwner())
        return true;
    for (DBPoint& corner : fCorners)
        corner = MakeFlippedDBPoint(corner, action);
    RecalcExtents();
    return true;
}

void CQLBitmap::Map(MapAction* action)
{
    if (!action)
        return;
    MapCorners(action);
    RefreshDependents(true);
}

void CQLBitmap::MirrorAcrossLine(const CoordPoint& a, const CoordPoint& b)
{
    const CoordPoint centre = BoxCentre(ComputeExtents());
    CoordPoint foot;
    if (PerpendicularFoot(a, b, centre, foot)) {
        // The box is moved by twice the way from its centre to the foot on the line: with the
        // centre at h 10 and the foot at h 30, each corner moves by 40. Without a foot nothing
        // moves.
        const CoordPoint shift((foot.v - centre.v) * 2, (foot.h - centre.h) * 2);
        for (DBPoint& corner : fCorners)
            corner.SetCoordPoint(corner.GetCoordPoint() + shift);
    }
    RecalcExtents();
}

// --- Resizing and cropping

bool CQLBitmap::CroppedSource(int handle, const CoordPoint& offset, CRect* out) const
{
    CoordPoint d;
    // The source rectangle lies along the box's own sides, so the drag is turned back by the angle
    // before it is split into rows and columns.
    RotateVectorByAngle(NormalizeAngle(-fAngle), d, offset);
    const double boxW = CoordPointDistance(Corner(0), Corner(1));
    const double boxH = CoordPointDistance(Corner(0), Corner(3));
    const CRect& s = fSourceRect;
    // A box without width or height gives no pixel scale: that axis keeps its source.
    const int32_t dv = boxH > 0 ? RoundHalfUp(d.v * (s.bottom - s.top) / boxH) : 0;
    const int32_t dh = boxW > 0 ? RoundHalfUp(d.h * (s.right - s.left) / boxW) : 0;
    CRect r = s;
    if (MovesTop(handle))
        r.top += dv;
    if (MovesBottom(handle))
        r.bottom += dv;
    if (MovesLeft(handle))
        r.left += dh;
    if (MovesRight(handle))
        r.right += dh;
    *out = r;
    // The rectangle is handed out even when the result is false, so callers must test the result
    // before using it.
    return r.top >= 0 && r.left >= 0 && r.bottom <= GetImageHeight() && r.right <= GetImageWidth()
        && !r.IsEmpty();
}

CoordPoint CQLBitmap::ClampCropOffset(int handle, const CoordPoint& offset) const
{
    CoordPoint d;
    RotateVectorByAngle(NormalizeAngle(-fAngle), d, offset);
    const double boxW = CoordPointDistance(Corner(0), Corner(1));
    const double boxH = CoordPointDistance(Corner(0), Corner(3));
    const CRect& s = fSourceRect;
    const double pv = boxH > 0 ? (s.bottom - s.top) / boxH : 0;
    const double ph = boxW > 0 ? (s.right - s.left) / boxW : 0;
    // The pixel range each moved edge may travel, as a model length.
    const auto limit = [](float value, double perUnit, double low, double high) {
        // An axis without a pixel scale has no limit to compute, and dividing by 0 is avoided.
        if (perUnit <= 0)
            return value;
        return float(std::clamp(double(value), low / perUnit, high / perUnit));
    };
    const int32_t iw = GetImageWidth(), ih = GetImageHeight();
    // A moved edge may travel to the image border on one side and must leave one pixel row or
    // column on the other. With source rows 10 to 50 and 2 pixels per unit, the top may move from
    // -10 / 2 = -5 to 39 / 2 = 19.5.
    if (MovesTop(handle))
        d.v = limit(d.v, pv, -s.top, s.bottom - s.top - 1);
    else if (MovesBottom(handle))
        d.v = limit(d.v, pv, -(s.bottom - s.top - 1), ih - s.bottom);
    if (MovesLeft(handle))
        d.h = limit(d.h, ph, -s.left, s.right - s.left - 1);
    else if (MovesRight(handle))
        d.h = limit(d.h, ph, -(s.right - s.left - 1), iw - s.right);
    CoordPoint out;
    // The limited drag is turned forward again because callers expect it in page directions, like
    // the offset passed in.
    RotateVectorByAngle(fAngle, out, d);
    return out;
}

CoordRect CQLBitmap::NewBox(int handle, const CoordPoint& offset, bool proportional)
{
    CoordRect box;
    ComputeResizeRect(&box, this, handle, offset, Corner(0), Corner(2), false, proportional, true);
    return box;
}

void CQLBitmap::SetCornersFromBox(const CoordRect& box, const CoordPoint& centre)
{
    for (int i = 0; i < 4; ++i)
        SetDBPointCoord(
            i, fAngle != 0 ? Turned(GetRectCorner(box, i), fAngle, centre) : GetRectCorner(box, i));
}

bool CQLBitmap::ApplyResizeParams(
    ResizeParams* record, const DoublePoint& current, const TypedResizeValues& values)
{
    if (!record)
        return false;
    const DoublePoint typed = TypedBoxChange(current, values);
    // A record without a handle, marked by -1, resizes from the bottom right corner.
    const int handle = record->fHandle == -1 ? int(kHandleBottomRight) : int(record->fHandle);
    CoordPoint change {float(typed.y), float(typed.x)};
    // Growth at a top or left handle means moving that edge in the negative direction: growing the
    // height by 10 at the top handle gives v = -10.
    if (handle == kHandleTop || handle == kHandleTopRight || handle == kHandleTopLeft)
        change.v = -change.v;
    if (handle == kHandleBottomLeft || handle == kHandleLeft || handle == kHandleTopLeft)
        change.h = -change.h;
    CoordPoint offset;
    // The change was measured along the box's sides, while the record's offset is a drag in page
    // directions.
    RotateVectorByAngle(fAngle, offset, change);
    record->fHandle = int16_t(handle);
    record->fOffset = offset;
    return true;
}

void CQLBitmap::DrawResizeFeedback(ResizeFeedbackParams* feedback)
{
    if (!feedback)
        return;
    const int handle = feedback->fHandle;
    // Cropping needs both flags. Constrain alone keeps the proportions, and crop alone resizes
    // freely.
    const bool crop = feedback->fCrop && feedback->fConstrain;
    CoordPoint offset = feedback->fOffset;
    if (crop && HasImage())
        offset = ClampCropOffset(handle, offset);
    const CoordRect box = NewBox(handle, offset, feedback->fConstrain && !feedback->fCrop);
    if (feedback->ReportsThroughCallback()) {
        feedback->ReportSize(fShapeType, box.Width(), box.Height());
        return;
    }
    IS* is = feedback->fImagingSystem;
    // The offset as given is tested, not the clamped one, so feedback is skipped only for a drag
    // that has not moved.
    if (feedback->fOffset == CoordPoint(0, 0) || !is)
        return;
    const CoordPoint centre = MidPoint(Corner(1), Corner(3));
    CoordPoint c[4];
    // The corners are turned in model coordinates first and scaled for output afterwards.
    for (int i = 0; i < 4; ++i)
        c[i] = is->ScalePointForOutput(Turned(GetRectCorner(box, i), fAngle, centre));
    static const int kOrder[4] = {0, 3, 2, 1};
    is->BeginDrawing();
    PathThrough(is, c, kOrder);
    is->StrokeHairline();
    is->EndDrawing();
    feedback->fDrawn = 1;
}

bool CQLBitmap::Resize(ResizeAction* action)
{
    if (!action)
        return false;
    ResizeParams& params = action->fParams;
    SavedBoxState& saved = params.fSavedBox;
    // The record already belongs to this shape, so the resize was applied before. Current and
    // saved state change places, which lets one record serve undo and redo in turn.
    if (saved.fShape == this) {
        // The copy is needed because the record is overwritten before its values are restored.
        const SavedBoxState before = saved;
        for (int i = 0; i < 4; ++i)
            saved.fCorners[i] = Corner(i);
        saved.fSourceRect = fSourceRect;
        saved.fExtents = GetExtents();
        for (int i = 0; i < 4; ++i)
            SetDBPointCoord(i, before.fCorners[i]);
        fSourceRect = before.fSourceRect;
        SetExtents(before.fExtents);
        RefreshDependents(false);
        return true;
    }
    const int handle = params.fHandle;
    const bool crop = params.fCrop && params.fConstrain;
    CRect source = fSourceRect;
    // A crop that would leave the image or keep no pixels changes nothing and leaves the record
    // unclaimed, yet still returns true.
    if (crop && !CroppedSource(handle, params.fOffset, &source))
        return true;
    // The old state must be recorded before the corners and the source rectangle change below.
    saved.fShape = this;
    for (int i = 0; i < 4; ++i)
        saved.fCorners[i] = Corner(i);
    saved.fSourceRect = fSourceRect;
    saved.fExtents = GetExtents();
    saved.fAngle = fAngle;
    const CoordRect box = NewBox(handle, params.fOffset, params.fConstrain && !params.fCrop);
    fSourceRect = source;
    // The centre is computed before the first corner is replaced, so all four turn about the old
    // centre of the box.
    SetCornersFromBox(box, MidPoint(Corner(0), Corner(2)));
    RefreshDependents(true);
    return true;
}
