/*
 * Holds the state that shapes share (datum, extents, pen, flags, links to value shapes, object
 * information) and the default answers of the virtual methods, most of which report nothing or do
 * nothing until a shape class overrides them. Geometry flows one way: points are changed through
 * the point accessors, RecalcExtents derives the extents from points and pen, and UpdateDatum then
 * places the datum from vertices or extents, so that order matters. Many setters compare first and
 * post a notification by name after the change. The link table is sorted by key and owns its data
 * blocks. Records are read by two constructors, one per format, and written by WriteToStream, with
 * identities standing in for pointers.
 */
#include "engine/shapes/CQLShape.h"

#include "engine/actions/RecalcExtentAction.h"
#include "engine/core/CQLPNotificationCenter.h"
#include "engine/geometry/Angles.h"
#include "engine/geometry/LinkedPointModeSaver.h"
#include "engine/imaging/IS.h"
#include "engine/imaging/PenSetup.h"
#include "engine/shapes/CParallelMixIn.h"
#include "engine/shapes/CQLFillShape.h"
#include "engine/shapes/DBPoint.h"
#include "engine/shapes/DrawingDefaults.h"
#include "engine/shapes/HashTable.h"
#include "engine/shapes/LineEnds.h"
#include "engine/shapes/ShapeAttributes.h"
#include "engine/shapes/ShapeGoneHook.h"
#include "engine/shapes/ShapeIdentities.h"
#include "engine/shapes/ShapeLayer.h"
#include "engine/shapes/ShapeReaderContext.h"
#include "engine/shapes/TidyUpTask.h"
#include "engine/stream/DataBlock.h"
#include "engine/stream/LStream.h"
#include "engine/stream/StreamRecordReader.h"
#include "engine/stream/StreamRecordWriter.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>

namespace {
// Both hooks are optional. Callers test the members for null first, so shapes work before
// SetValueShapeHooks has run.
ValueShapeHooks gValueShapeHooks;
ShapeGoneHook gShapeGone = nullptr;

// The pen set-up finds a shape's globals through its surface manager.
const bool gLookupInstalled = [] {
    // Runs during static initialisation; the constant exists to trigger the call. A null shape
    // yields a null manager.
    SetShapeSurfaceManagerLookup([](const CQLShape* shape) -> CSurfaceManager* {
        return shape ? shape->fSurfaceManager : nullptr;
    });
    return true;
}();

// Returns null when there is no value shape or no refresh hook, so callers can pass an attached
// value without testing it.
TidyUpTask* RefreshValue(CQLShape* value)
{
    return (value && gValueShapeHooks.fRefresh) ? gValueShapeHooks.fRefresh(value) : nullptr;
}

// Copies of data blocks, so that every entry owns its own.
void DeepCopyLinks(ShapeLinkTable& links)
{
    // On entry the entries still point at the source table's blocks. A throw part way leaves the
    // earlier entries with their own copies and the rest still borrowing; the copy constructor
    // relies on this to tell them apart.
    for (PropListElem& e : links) {
        if (!e.fData)
            continue;
        char* copy = NewDataBlock(e.fData, GetDataBlockSize(e.fData));
        if (!copy)
            LException::Throw(kErrMemFull);
        e.fData = copy;
    }
}

// Frees the blocks and empties the table. The pointers are nulled before the count drops, so a
// slot that is used again holds no stale block.
void FreeLinks(ShapeLinkTable& links)
{
    for (PropListElem& e : links) {
        DisposeDataBlock(e.fData);
        e.fData = nullptr;
    }
    links.SetCount(0);
}

// The growth of extents for the pen: end-mark reach plus half the effective width, that
// width truncated to 16 bits first.
float PenOutset(const PenModel& pen)
{
    // The parameter is a 16-bit integer, so fractions are lost before halving: an effective width
    // of 3 adds 1.5 to the end-mark reach.
    int16_t width = 0;
    pen.GetEffectiveWidth(&width);
    return GetEndMarksExtent(pen) + width * 0.5f;
}

// Points take the vertical coordinate first, then the horizontal one.
CoordPoint RectCentre(const CoordRect& r)
{
    return CoordPoint((r.top + r.bottom) * 0.5f, (r.left + r.right) * 0.5f);
}

// Gives the fields a known value before InitDefaultPenModel runs. Clearing the dash bytes also
// clears byte 0, the segment count.
void ZeroPen(PenModel& pen)
{
    const FillModel none(0, 0, 0.0f, 0.0f);
    pen.SetFillModel(none);
    pen.fWidth = 0;
    pen.fEndCap[0] = pen.fEndCap[1] = 0;
    pen.fAlignment = 0;
    std::memset(pen.fDash.seg, 0, sizeof pen.fDash.seg);
    pen.fEndCapRatio[0] = pen.fEndCapRatio[1] = 0;
}

// Notification names of the shapes.
constexpr const char* kShapeObjectInfoFieldDidChange = "ShapeObjectInfoFieldDidChange";
constexpr const char* kShapeLockStatusDidChange = "ShapeLockStatusDidChange";
constexpr const char* kShapeDatumDidChange = "ShapeDatumDidChange";
constexpr const char* kShapeExtentsDidChange = "ShapeExtentsDidChange";
constexpr const char* kPenModelDidChange = "PenModelDidChange";
constexpr const char* kPenFillModelDidChange = "PenFillModelDidChange";
constexpr const char* kPenStyleDidChange = "PenStyleDidChange";
constexpr const char* kPenOpacityDidChange = "PenOpacityDidChange";
constexpr const char* kPenWidthDidChange = "PenWidthDidChange";
constexpr const char* kPenDashDidChange = "PenDashDidChange";
constexpr const char* kPenEndCap1DidChange = "PenEndCap1DidChange";
constexpr const char* kPenEndCap2DidChange = "PenEndCap2DidChange";
constexpr const char* kPenEndCap1RatioDidChange = "PenEndCap1RatioDidChange";
constexpr const char* kPenEndCap2RatioDidChange = "PenEndCap2RatioDidChange";
constexpr const char* kBorderPositionDidChange = "BorderPositionDidChange";
} // namespace

void SetValueShapeHooks(const ValueShapeHooks& hooks)
{
    gValueShapeHooks = hooks;
}
const ValueShapeHooks& GetValueShapeHooks()
{
    return gValueShapeHooks;
}
// There is one hook for the whole program; setting another replaces it, and null turns it off.
void SetShapeGoneHook(ShapeGoneHook hook)
{
    gShapeGone = hook;
}

// --- Construction

CQLShape::CQLShape()
{
    (void)gLookupInstalled;
    ZeroPen(fPenModel);
    InitDefaultPenModel(&fPenModel);
    // Clears the style bits in fFlags. This posts a notification too, so observers can be handed a
    // shape that is still being constructed.
    SetPenStyle(0);
}

// The copy takes over the neighbour and owner pointers as plain values; no list or container is
// told about it, so whoever makes the copy has to link it in. The link table is copied with its
// block pointers, which stay shared until the body replaces them.
CQLShape::CQLShape(const CQLShape& other)
    : fNext(other.fNext)
    , fPrev(other.fPrev)
    , fOwner(const_cast<CQLShape&>(other).GetOwner())
    , fLinks(other.fLinks)
    , fPenModel(const_cast<CQLShape&>(other).GetPenModel())
    , fObjectInfo(
          other.fObjectInfo ? std::make_unique<ShapeObjectInfo>(*other.fObjectInfo) : nullptr)
    , fSurfaceManager(other.fSurfaceManager)
    , fDatum(const_cast<CQLShape&>(other).GetDatum())
    , fExtent(const_cast<CQLShape&>(other).GetExtents())
    , fAngle(other.fAngle)
    , fShapeType(other.fShapeType)
    , fFlags(other.fFlags)
    , fFlags2(other.fFlags2)
{
    try {
        DeepCopyLinks(fLinks);
    } catch (...) {
        // The destructor does not run when a constructor throws, so the copied blocks must be
        // freed here. Entries that still hold the source's pointer were not reached and are nulled
        // first, otherwise FreeLinks would dispose blocks the source owns. If the third of five
        // copies fails, entries 0 and 1 are freed and 2 to 4 are nulled.
        for (uint64_t i = 0; i < fLinks.GetCount(); ++i) {
            if (other.fLinks[i].fData == fLinks[i].fData)
                fLinks[i].fData = nullptr;
        }
        FreeLinks(fLinks);
        throw;
    }
    // The style bits already came across with fFlags. For other types they are rewritten through
    // SetPenStyle, which leaves one of its four patterns; types 41 and 48 keep the copied bits
    // untouched.
    if (fShapeType != 41 && fShapeType != 48)
        SetPenStyle(const_cast<CQLShape&>(other).GetPenStyle());
}

CQLShape::~CQLShape()
{
    // The hook runs while the links and object information still exist. The parts belonging to
    // derived classes are already destroyed by then, so a hook can use the shape as a CQLShape at
    // most.
    if (gShapeGone)
        gShapeGone(this);
    ForgetTidyUpTasksOf(this);
    FreeLinks(fLinks);
}

void CQLShape::CopyFrom(CQLShape* other)
{
    if (!other || other == this)
        return;
    fDatum = other->GetDatum();
    fExtent = other->GetExtents();
    fShapeType = other->fShapeType;
    fNext = other->fNext;
    fPrev = other->fPrev;
    // Moved, not copied: the source has no object information afterwards, so read it before this
    // call if it is still needed.
    fObjectInfo = std::move(other->fObjectInfo);
    fOwner = other->GetOwner();
    fPenModel = other->GetPenModel();
    // The new table is completed before the old one is freed. If a block cannot be allocated, this
    // shape still has its former links.
    ShapeLinkTable links(other->fLinks);
    DeepCopyLinks(links);
    FreeLinks(fLinks);
    fLinks = std::move(links);
    fAngle = other->fAngle;
    fFlags = other->fFlags;
    SetPenStyle(other->GetPenStyle());
    SetSurfaceManager(other->GetSurfaceManager());
}

void CQLShape::PostNotification(const char* name)
{
    CQLPNotificationCenter::GetInstance()->PostNotification(name, this, nullptr);
}

// --- Ownership and flags

void CQLShape::DetachSharedResources(SharedResourceMap*) { }
void CQLShape::ReattachSharedResources(SharedResourceMap*) { }
void CQLShape::PrepareForDelete(Layer*) { }

// Returns the shape itself when it has no owner. The walk ends at a null owner, so the chain of
// owners must not form a loop.
CQLShape* CQLShape::GetTopOwner()
{
    CQLShape* shape = this;
    while (CQLShape* owner = shape->GetOwner())
        shape = owner;
    return shape;
}

// Stores the pointer and nothing else: neither the old nor the new owner's contents change, and no
// notification goes out.
void CQLShape::SetOwner(CQLShape* owner)
{
    fOwner = owner;
}
// True when at least one bit of the mask is set; a mask of several bits does not ask for all of
// them.
bool CQLShape::TestFlags(int mask)
{
    return (fFlags & mask) != 0;
}
void CQLShape::ClearFlags(int mask)
{
    fFlags = uint16_t(fFlags & ~mask);
}
void CQLShape::SetFlags(int mask)
{
    fFlags = uint16_t(fFlags | mask);
}
bool CQLShape::IsLocked()
{
    return fFlags & kLockedFlag;
}

// Posts after the bit has changed, and stays silent when the state is already the one asked for.
void CQLShape::SetLocked(bool locked)
{
    if (IsLocked() == locked)
        return;
    if (locked)
        fFlags |= kLockedFlag;
    else
        fFlags &= uint16_t(~kLockedFlag);
    PostNotification(kShapeLockStatusDidChange);
}

// Unlike SetLocked, this and SetReversed change their bit without a notification.
void CQLShape::SetSelected(bool selected)
{
    fFlags = selected ? uint16_t(fFlags | kSelectedFlag) : uint16_t(fFlags & ~kSelectedFlag);
}

void CQLShape::SetReversed(bool reversed)
{
    fFlags = reversed ? uint16_t(fFlags | kReversedFlag) : uint16_t(fFlags & ~kReversedFlag);
}

// --- Datum

CoordPoint CQLShape::GetDatum()
{
    return fDatum;
}

void CQLShape::GetDatumAndKind(CoordPoint* point, int* kind)
{
    if (point)
        *point = GetDatum();
    if (kind)
        *kind = GetDatumKind();
}

// With a null kind the point moves and the kind stays. With a kind, both may change, yet one
// notification at most is posted. Kind 0 ties the datum to a marked vertex, 1 to the centre, and 2
// leaves it a free point.
void CQLShape::SetDatum(const CoordPoint& p, int* kind)
{
    // The old mark goes before a new one is placed, since MarkDatumVertex does not remove earlier
    // marks.
    if (kind && GetDatumKind() == 0)
        ClearDatumVertex();
    const bool moved = !(p == fDatum);
    if (moved)
        fDatum = p;
    if (kind) {
        int k = *kind;
        if (k == 0) {
            // A container gets a free point instead of a marked vertex. For other shapes kind 0 is
            // recorded even if no vertex lies at p; the next UpdateDatum then finds no mark and
            // chooses a new datum.
            if (IsContainer())
                k = 2;
            else
                MarkDatumVertex(p);
        }
        if (k != GetDatumKind()) {
            // The point was stored above, so observers see the new position and the new kind
            // together. Returning here avoids a second notification for the move.
            fFlags
                = uint16_t((fFlags & ~kDatumKindMask) | ((k << kDatumKindShift) & kDatumKindMask));
            PostNotification(kShapeDatumDidChange);
            return;
        }
    }
    if (moved)
        PostNotification(kShapeDatumDidChange);
}

// The kind is written in either case, the point only when a marked vertex is found.
bool CQLShape::FindDatumVertex(CoordPoint* point, int* kind)
{
    if (kind)
        *kind = GetDatumKind();
    const long n = GetNumShapePoints();
    for (long i = 0; i < n; ++i) {
        const DBPoint* v = GetShapeDBPointConst(i);
        if (!v || !v->IsDatumVertex())
            continue;
        if (point) {
            // A vertex that follows another can have two positions. The latest one is used if the
            // datum already sits exactly on it, otherwise the vertex's ordinary point; a vertex
            // that follows nothing gives its stored point.
            if (v->Follows()) {
                const CoordPoint latest = v->GetLatestPoint();
                *point = latest == fDatum ? latest : v->GetCoordPoint();
            } else {
                *point = v->GetStoredPoint();
            }
        }
        return true;
    }
    return false;
}

// Null means that the class has no vertex to offer, and SetDatumKind and GetDefaultDatumPoint then
// fall back to the centre of the extents.
DBPoint* CQLShape::GetDatumVertex(int*)
{
    return nullptr;
}

CoordPoint CQLShape::GetDatumCenter(int*)
{
    return RectCentre(fExtent);
}

// Treats k as a request: the overridable lookups may turn it into another kind. A value outside 0
// to 2 is ignored, and the datum is stored without a notification, unlike in SetDatum.
void CQLShape::SetDatumKind(int k)
{
    if (k < 0 || k > 2)
        return;
    CoordPoint p;
    int kind = k;
    DBPoint* v = nullptr;
    if (k != 0) {
        p = GetDatumCenter(&kind);
        // The class answered that its centre is a vertex. That is kept only if the datum vertex
        // lies exactly on the centre; otherwise the centre is stored as kind 1, with nothing
        // marked.
        if (kind == 0) {
            v = GetDatumVertex(&kind);
            if (v && v->GetCoordPoint() == p) {
                kind = 0;
            } else {
                v = nullptr;
                kind = 1;
            }
        }
    } else {
        v = GetDatumVertex(&kind);
        if (v) {
            p = v->GetCoordPoint();
            // The class reports a free point: its position is used but the vertex is not marked.
            if (kind == 2)
                v = nullptr;
        } else {
            // Without a vertex the request for kind 0 ends as kind 1 at the centre of the extents,
            // which is what a plain CQLShape gets.
            p = RectCentre(fExtent);
            kind = 1;
        }
    }
    // Clearing comes before marking, so the vertex chosen here ends up as the marked one.
    ClearDatumVertex();
    if (v)
        v->SetDatumVertex(true);
    fDatum = p;
    fFlags = uint16_t((fFlags & ~kDatumKindMask) | ((kind << kDatumKindShift) & kDatumKindMask));
}

// Brings the datum in line after a change of geometry. Kinds 1 and 2 read fExtent, so the extents
// must be up to date first.
void CQLShape::UpdateDatum()
{
    switch (GetDatumKind()) {
    case 0: {
        CoordPoint p;
        // The mark travels with its vertex, so the datum follows by reading the vertex's position
        // again. If the mark is gone, for instance with a removed vertex, a new datum is chosen.
        if (FindDatumVertex(&p, nullptr))
            SetDatum(p, nullptr);
        else
            SetDatumKind(0);
        break;
    }
    case 1:
        SetDatumKind(1);
        break;
    case 2: {
        // A free point stays put while it lies within the extents grown by one unit. With a bottom
        // edge at 20, a datum at 20.5 stays and one at 21.5 is replaced through SetDatumKind(0).
        const CoordRect grown = InsetCoordRect(fExtent, -1);
        const bool inside = fDatum.v >= grown.top && fDatum.v <= grown.bottom
            && fDatum.h >= grown.left && fDatum.h <= grown.right;
        if (!inside)
            SetDatumKind(0);
        break;
    }
    default:
        break;
    }
}

// For kind 0 the answer is yes only when a marked vertex exists and is not at the default
// position. Kinds 1 and 2 depend on the extents and answer yes without a comparison.
bool CQLShape::DatumNeedsUpdate()
{
    switch (GetDatumKind()) {
    case 0: {
        CoordPoint marked;
        if (!FindDatumVertex(&marked, nullptr))
            return false;
        return !(GetDefaultDatumPoint(this, false) == marked);
    }
    case 1:
    case 2:
        return true;
    default:
        return false;
    }
}

// Compares exactly and marks the first match, so of several vertices at the same place the lowest
// index wins. Callers clear older marks themselves.
bool CQLShape::MarkDatumVertex(const CoordPoint& p)
{
    const long n = GetNumShapePoints();
    for (long i = 0; i < n; ++i) {
        DBPoint* v = GetShapeDBPoint(i);
        if (v && v->GetCoordPoint() == p) {
            v->SetDatumVertex(true);
            return true;
        }
    }
    return false;
}

void CQLShape::ClearDatumVertex()
{
    const long n = GetNumShapePoints();
    for (long i = 0; i < n; ++i) {
        if (DBPoint* v = GetShapeDBPoint(i))
            v->SetDatumVertex(false);
    }
}

// Works out where the datum would go without changing the shape; the kind the lookups report is
// discarded. A null shape gives a default point.
CoordPoint GetDefaultDatumPoint(CQLShape* shape, bool centre)
{
    if (!shape)
        return CoordPoint();
    int kind = shape->GetDatumKind();
    if (centre)
        return shape->GetDatumCenter(&kind);
    if (DBPoint* v = shape->GetDatumVertex(&kind))
        return v->GetCoordPoint();
    return RectCentre(shape->GetExtents());
}

// --- Geometry and extents

void CQLShape::Offset(const CoordPoint& delta)
{
    const long n = GetNumShapePoints();
    for (long i = 0; i < n; ++i)
        SetShapePoint(i, GetShapePoint(i) + delta);
    RecalcExtents();
}

// Without a surface manager, or with one that is not a ShapeLayer, there is no surface to mark and
// the call does nothing.
void CQLShape::Invalidate()
{
    if (!fSurfaceManager)
        return;
    auto* layer = dynamic_cast<ShapeLayer*>(fSurfaceManager);
    if (!layer)
        return;
    CRect r = layer->ModelToSurfaceRect(GetRedrawBounds());
    // The margin is in surface units. It is 16, or grows with the zoom when line weights do: zoom
    // 2.5 gives 40.
    const int grow = layer->GetZoomLineWeights() ? int(layer->GetZoom() * 16) : 16;
    // Saturating: a shape far out (or degenerate) converts to the ends of the int range.
    const auto by = [grow](int32_t v, int sign) {
        return int32_t(std::clamp<int64_t>(int64_t(v) + sign * int64_t(grow), INT32_MIN, INT32_MAX));
    };
    r = CRect(by(r.top, -1), by(r.left, -1), by(r.bottom, 1), by(r.right, 1));
    // While a batch is open the rectangle is handed to it with its layer instead of being
    // invalidated at once.
    if (ShapeInvalidationBatch* batch = ShapeInvalidationBatch::Current())
        batch->Add(layer, r);
    else
        layer->InvalidateRect(r);
}

CoordRect CQLShape::ComputeExtents()
{
    // Starting from the empty rectangle lets the first union define the box. A shape without
    // points returns kEmptyBounds unchanged.
    CoordRect r = kEmptyBounds;
    const long n = GetNumShapePoints();
    for (long i = 0; i < n; ++i) {
        if (const DBPoint* v = GetShapeDBPointConst(i))
            r.Union(v->GetCoordPoint());
    }
    return r;
}

void CQLShape::RecalcExtents()
{
    CoordRect r;
    {
        // The mode covers the computation alone; it ends with this block, before SetExtents posts
        // and observers read points themselves.
        LinkedPointModeSaver mode;
        r = ComputeExtents();
    }
    // A box without height or width is stored bare: a horizontal line gets no pen outset here.
    // Others shrink by a tiny amount and then grow by the outset, so edges at 10 and 20 with an
    // outset of 1.5 become about 8.5 and 21.5.
    if (r.bottom > r.top && r.right > r.left) {
        r = InsetCoordRect(r, 1.0f / 65536);
        r = InsetCoordRect(r, -PenOutset(fPenModel));
    }
    SetExtents(r);
}

// An unchanged rectangle posts nothing, so recalculating repeatedly does not disturb observers.
void CQLShape::SetExtents(const CoordRect& r)
{
    if (r == fExtent)
        return;
    fExtent = r;
    PostNotification(kShapeExtentsDidChange);
}

CoordRect CQLShape::GetRedrawBounds()
{
    CoordRect r = fExtent;
    const float s = fSurfaceManager ? fSurfaceManager->GetScale() : 1.0f;
    // The margin is negative because a negative inset grows the box. Below scale 1 it is divided
    // by the scale, so that it still covers 4 units once scaled: scale 0.5 gives 8.
    float d = s < 1 ? -4 / s : -4;
    if (!IsContainer()) {
        r = InsetCoordRect(r, -PenOutset(fPenModel));
    } else {
        bool zoomLineWeights = false;
        if (auto* globals = dynamic_cast<CGlobalsManager*>(fSurfaceManager))
            zoomLineWeights = globals->GetZoomLineWeights();
        // Containers get a wider fixed margin in place of the pen outset. At scale 0.5 the total
        // is 8 + 20 = 28; at scale 2 without zoomed line weights it is 4 + 13 = 17.
        d -= (s <= 1 || zoomLineWeights) ? 20 : 13;
    }
    return InsetCoordRect(r, d);
}

CRect CQLShape::GetRotatedBounds(IS* is, float angle)
{
    const long n = GetNumShapePoints();
    if (n <= 0 || !is)
        return CRect(0, 0, 0, 0);
    const float scale = is->GetScale();
    // The turn is relative to the shape's own angle, so asking for fAngle itself turns nothing.
    // The constant converts degrees to radians.
    const AffineTransform turn = AffineTransform::Rotation(-(angle - fAngle) * 0.01745329252);
    float minV = FLT_MAX, minH = FLT_MAX, maxV = -FLT_MAX, maxH = -FLT_MAX;
    for (long i = 0; i < n; ++i) {
        const CoordPoint p = is->ScalePointForOutput(GetTransformPoint(i));
        // Each point is rounded to whole output units before it is turned, with h as x and v as y.
        // The result is cut towards zero at the end, not rounded.
        const GPoint q = turn.Map(GPoint {std::round(p.h * scale), std::round(p.v * scale)});
        minV = std::min(minV, float(q.y));
        maxV = std::max(maxV, float(q.y));
        minH = std::min(minH, float(q.x));
        maxH = std::max(maxH, float(q.x));
    }
    return CRect(int32_t(minV), int32_t(minH), int32_t(maxV), int32_t(maxH));
}

void CQLShape::MirrorAcrossLine(const CoordPoint& a, const CoordPoint& b)
{
    // Changes the angle alone; the points are left to the caller. Up to whole turns the result is
    // 2 * (line angle - 90) - fAngle: a line at 90 degrees takes 30 to -30.
    fAngle = fAngle + NormalizeAngle(2 * (PointAngle(a - b) - 90 - fAngle));
}

CoordPoint CQLShape::GetRotationCenter()
{
    return RectCentre(fExtent);
}

// The order matters: the datum is derived from the extents, and the attached values are refreshed
// once both are settled.
void CQLShape::RefreshDependents(bool recalc)
{
    if (recalc)
        RecalcExtents();
    UpdateDatum();
    RefreshValue(GetAttachedArea());
    RefreshValue(GetAttachedPerimeter());
}

// Both attached values are refreshed, but the task handed back is the perimeter's; without an
// attached perimeter the result is null.
TidyUpTask* CQLShape::CreateTidyUpTask(DBPoint*, void*, long)
{
    RefreshValue(GetAttachedArea());
    CQLShape* perimeter = GetAttachedPerimeter();
    return perimeter ? RefreshValue(perimeter) : nullptr;
}

// --- Pen

PenModel CQLShape::GetPenModel()
{
    return fPenModel;
}

namespace {
// The pen's colour part as a fill, its reserved field included (a copy would drop it).
void GetPenColourPart(const PenModel& pen, FillModel& fill)
{
    fill = FillModel(
        pen.fFillType, pen.fFillIndex, RGBAColor {pen.fRed, pen.fGreen, pen.fBlue, pen.fOpacity});
    fill.fFillReserved = pen.fFillReserved;
}
} // namespace

// The extents are not recalculated here although they depend on the pen. SetAttributes does that
// as a separate step after its pen changes.
void CQLShape::SetPenModel(const PenModel& pen, Layer*)
{
    if (!fPenModel.IsDifferent(pen))
        return;
    fPenModel = pen;
    PostNotification(kPenModelDidChange);
}

void CQLShape::SetPenFillModel(const FillModel& fill)
{
    FillModel current;
    GetPenColourPart(fPenModel, current);
    if (current == fill)
        return;
    fPenModel.SetFillModel(fill);
    PostNotification(kPenFillModelDidChange);
}

// Styles 1 and 2 share bit 0x0400, so a test for a style has to compare the whole masked field,
// not single bits. Values other than 1 to 3 clear the field, and the notification is posted even
// when nothing changed.
void CQLShape::SetPenStyle(int style)
{
    uint16_t bits = 0;
    switch (style) {
    case 3:
        bits = 0x1000;
        break;
    case 2:
        bits = 0x0400;
        break;
    case 1:
        bits = 0x0C00;
        break;
    default:
        break;
    }
    fFlags = uint16_t((fFlags & ~kPenStyleMask) | bits);
    PostNotification(kPenStyleDidChange);
}

float CQLShape::GetPenOpacity()
{
    return fPenModel.fOpacity;
}

void CQLShape::SetPenOpacity(float opacity)
{
    if (fPenModel.fOpacity == opacity)
        return;
    fPenModel.fOpacity = opacity;
    PostNotification(kPenOpacityDidChange);
}

float CQLShape::GetPenWidth()
{
    return fPenModel.GetWidth();
}

void CQLShape::SetPenWidth(float width)
{
    if (fPenModel.GetWidth() == width)
        return;
    fPenModel.SetWidth(width);
    // The width is part of the pen outset. Recalculating before the post means that observers of
    // the width already see the matching extents.
    RecalcExtents();
    PostNotification(kPenWidthDidChange);
}

DashStyle CQLShape::GetPenDash()
{
    return fPenModel.fDash;
}

void CQLShape::SetPenDash(const DashStyle& dash)
{
    // Byte 0 counts the segments; a file may hold more than the 15 the record has room for.
    const size_t n = std::min<size_t>(fPenModel.fDash.seg[0], 15);
    // Compares the count byte and as many segments as the current dash uses; leftovers behind them
    // are ignored. A count of 2 compares 3 bytes, and a different count shows up in byte 0.
    if (std::memcmp(fPenModel.fDash.seg, dash.seg, n + 1) == 0)
        return;
    fPenModel.fDash = dash;
    PostNotification(kPenDashDidChange);
}

int CQLShape::GetPenEndCap1()
{
    return fPenModel.GetEndCap1();
}

// The four end-cap setters post even when the value stays the same, unlike the setters for width
// and opacity.
void CQLShape::SetPenEndCap1(int code)
{
    fPenModel.SetEndCap1(code);
    PostNotification(kPenEndCap1DidChange);
}

int CQLShape::GetPenEndCap2()
{
    return fPenModel.GetEndCap2();
}

void CQLShape::SetPenEndCap2(int code)
{
    fPenModel.SetEndCap2(code);
    PostNotification(kPenEndCap2DidChange);
}

float CQLShape::GetPenEndCap1Ratio()
{
    return fPenModel.GetEndCap1Ratio();
}

void CQLShape::SetPenEndCap1Ratio(double ratio)
{
    fPenModel.SetEndCap1Ratio(float(ratio));
    PostNotification(kPenEndCap1RatioDidChange);
}

float CQLShape::GetPenEndCap2Ratio()
{
    return fPenModel.GetEndCap2Ratio();
}

void CQLShape::SetPenEndCap2Ratio(double ratio)
{
    fPenModel.SetEndCap2Ratio(float(ratio));
    PostNotification(kPenEndCap2RatioDidChange);
}

int CQLShape::GetBorderPosition()
{
    return fPenModel.fAlignment;
}

void CQLShape::SetBorderPosition(int position)
{
    if (fPenModel.fAlignment == position)
        return;
    fPenModel.fAlignment = position;
    PostNotification(kBorderPositionDidChange);
}

// This and SetPenFillType write the field directly, with no comparison and no notification.
void CQLShape::SetPenFillIndex(int index)
{
    fPenModel.fFillIndex = index;
}
void CQLShape::SetPenFillType(int type)
{
    fPenModel.fFillType = type;
}

// --- Fill

FillModel CQLShape::GetFillModel()
{
    return FillModel(0, 0, 1.0f, 1.0f);
}
// The base class has no fill, so the fill setters ignore their argument. SetAttributes can
// therefore pass a fill to a shape without knowing its class.
void CQLShape::SetFillModel(const FillModel&) { }
void CQLShape::AssignFillModel(const FillModel&) { }

void CQLShape::EnumerateFillModels(const FillModelCallback& callback)
{
    if (!callback)
        return;
    // The callback gets a pointer to a temporary fill and may change it. The result is written
    // back whether or not it changed, without a notification.
    FillModel penFill;
    GetPenColourPart(fPenModel, penFill);
    int kind = 0;
    callback(&penFill, &kind);
    fPenModel.SetFillModel(penFill);
}

void CQLShape::SetFillOpacity(float) { }
float CQLShape::GetFillOpacity()
{
    return 0;
}
void CQLShape::SetFillIndex(int) { }
void CQLShape::SetFillType(int) { }

void CQLShape::GetAttributes(ShapeAttributes* attributes)
{
    if (!attributes)
        return;
    attributes->fMixed = 0;
    attributes->fPenModel = GetPenModel();
    attributes->fPenStyle = GetPenStyle();
    attributes->fFillModel = GetFillModel();
}

void CQLShape::SetAttributes(const ShapeAttributes& attributes, Layer* layer)
{
    SetPenModel(attributes.fPenModel, layer);
    SetPenStyle(attributes.fPenStyle);
    AssignFillModel(attributes.fFillModel);
    // Follows the pen changes, because the outset comes from the pen, and precedes Invalidate,
    // which builds its rectangle from the extents.
    RecalcExtentAction recalc(layer);
    recalc.FilterAndApply(this);
    Invalidate();
}

// --- Points

long CQLShape::GetNumShapePoints()
{
    return 0;
}
CoordPoint CQLShape::GetTransformPoint(long i)
{
    return GetShapePoint(i);
}
CoordPoint CQLShape::GetShapePoint(long)
{
    return CoordPoint();
}
void CQLShape::SetShapePoint(long, const CoordPoint&) { }
CoordPoint CQLShape::GetFirstShapePoint()
{
    return GetShapePoint(0);
}
// With no points this asks for index -1, so an override of GetShapePoint has to cope with an index
// below zero.
CoordPoint CQLShape::GetLastShapePoint()
{
    return GetShapePoint(GetNumShapePoints() - 1);
}
bool CQLShape::IsEditableVertex(long)
{
    return true;
}

// One object is shared by the shapes that use this default and is never deleted. Anything written
// to it is seen by later callers, so treat it as a placeholder; the const version below has an
// object of its own.
DBPoint* CQLShape::GetShapeDBPoint(long)
{
    static DBPoint* empty = new DBPoint();
    return empty;
}

const DBPoint* CQLShape::GetShapeDBPointConst(long)
{
    static const DBPoint* empty = new DBPoint();
    return empty;
}

void CQLShape::SetShapeDBPoint(long, const DBPoint&) { }

CoordPoint CQLShape::GetScaledShapePoint(long i, IS* is)
{
    const DBPoint* v = GetShapeDBPointConst(i);
    return v ? v->GetScaledPoint(is) : CoordPoint();
}

void CQLShape::SetDBPointCoord(long i, const CoordPoint& p)
{
    if (DBPoint* v = GetShapeDBPoint(i))
        v->SetCoordPoint(p);
}

void CQLShape::SetDBPointCoordAndType(long i, const CoordPoint& p, int type)
{
    if (DBPoint* v = GetShapeDBPoint(i))
        v->SetCoordPointAndType(p, type);
}

// Points on the edge of the rectangle count as hits. The record is filled in on success only and
// may be null when the yes or no is enough.
bool CQLShape::HitVertex(DBPoint* vertex, const CoordRect& r, HandleHitRecord* hit, long index)
{
    if (!vertex)
        return false;
    const CoordPoint p = vertex->GetCoordPoint();
    if (!(p.v >= r.top && p.v <= r.bottom && p.h >= r.left && p.h <= r.right))
        return false;
    if (hit) {
        hit->fShape = this;
        hit->fPoint = vertex;
        hit->fIndex = index;
    }
    return true;
}

// --- Kinds and containers

bool CQLShape::IsAssociative()
{
    return false;
}
bool CQLShape::IsDimension()
{
    return false;
}
// Base code branches on this answer: SetDatum gives containers a free point instead of a marked
// vertex, and GetRedrawBounds gives them a different margin.
bool CQLShape::IsContainer()
{
    return false;
}
long CQLShape::GetShapeCount()
{
    return 0;
}
void CQLShape::SetShapeCount(long) { }
CQLShape* CQLShape::GetShape(long)
{
    return nullptr;
}
void CQLShape::SetShape(long, CQLShape*) { }
void CQLShape::RemoveShape(CQLShape*) { }
int CQLShape::GetContentKind()
{
    return 0;
}
void CQLShape::ContentHook() { }

// --- Drawing, hit testing and editing defaults

void CQLShape::Redraw(IS*, ApplyParams*, RedrawParams*) { }
// From here to QueryInterface the defaults do nothing or answer zero, null or false. The
// exceptions are IsClosed and ApplyResizeParams, which answer true, and SetSurfaceManager, which
// stores its argument.
void CQLShape::AppendToPath(IS*, BezierPathOptions*) { }
void CQLShape::PathHook1() { }
void CQLShape::PathHook2() { }
void CQLShape::PathHook3() { }
void CQLShape::PathHook4() { }
bool CQLShape::HitTestOutline(const CoordPoint&, ApplyParams*)
{
    return false;
}
bool CQLShape::IsClosed()
{
    return true;
}
bool CQLShape::SelectsByExtents()
{
    return false;
}
// The manager is not owned; the destructor leaves it alone.
void CQLShape::SetSurfaceManager(CSurfaceManager* manager)
{
    fSurfaceManager = manager;
}
bool CQLShape::SupportsAttribute(int)
{
    return false;
}
double CQLShape::GetArea()
{
    return 0;
}
// Tells a shape without an area from one whose area happens to be 0, which GetArea alone cannot
// do. HasPerimeter does the same for GetPerimeter.
bool CQLShape::HasArea()
{
    return false;
}
double CQLShape::GetPerimeter()
{
    return 0;
}
bool CQLShape::HasPerimeter()
{
    return false;
}
// A class whose shapes can be duplicated must override this; callers get null from the others.
CQLShape* CQLShape::Clone(DuplicateAction*)
{
    return nullptr;
}
bool CQLShape::Flip(FlipAction*)
{
    return false;
}
bool CQLShape::ApplyResizeParams(ResizeParams*, const DoublePoint&, const TypedResizeValues&)
{
    return true;
}
void CQLShape::Map(MapAction*) { }
bool CQLShape::HitTest(const CoordPoint&, ApplyParams*)
{
    return false;
}
void CQLShape::AddOutlineToRegion(IS*, BezierPathOptions*) { }
void CQLShape::DrawResizeFeedback(ResizeFeedbackParams*) { }
bool CQLShape::Resize(ResizeAction*)
{
    return false;
}
void CQLShape::Rotate(RotateAction*) { }
void CQLShape::IntersectionsWithLine(const CoordPoint&, const CoordPoint&, std::vector<CoordPoint>&,
    std::vector<ExtraCalculationParams>*)
{
}
void CQLShape::IntersectionsWithEllipse(const CoordPoint&, const CoordPoint&, float,
    std::vector<CoordPoint>&, std::vector<ExtraCalculationParams>*)
{
}
void CQLShape::SplitAtPoint(const CoordPoint&, std::vector<CQLShape*>&) { }
void CQLShape::ScaleGeometry(const LongRatio&, double) { }
bool CQLShape::FindHandle(HandleHitRecord*, const CoordRect&, int)
{
    return false;
}
void CQLShape::InsertVertex(std::vector<CQLShape*>&, const CoordPoint&, bool) { }
void CQLShape::DeleteVertex(std::vector<CQLShape*>&, const CoordPoint&) { }
bool CQLShape::EnumerateHandles(HandleCallback, void*, EnumeratedHandle*, long)
{
    return false;
}
void CQLShape::TidyUp(DBPoint*, void*, long) { }
bool CQLShape::FindEdgeAtPoint(const CoordPoint&, CoordPoint*, CoordPoint*, long*, long*)
{
    return false;
}
bool CQLShape::HitAuxiliaryHandle(AuxiliaryHandleQueryParams*, long*)
{
    return false;
}
void* CQLShape::ApplyAuxiliaryHandleChange(long, void*)
{
    return nullptr;
}
void CQLShape::DrawHighlight(IS*) { }
CoordRect CQLShape::GetHighlightRect()
{
    return CoordRect(0, 0, 0, 0);
}
void* CQLShape::QueryInterface(int)
{
    return nullptr;
}

// --- Object information

void CQLShape::SetObjectInfoField(const std::string& text, int field)
{
    if (!fObjectInfo)
        fObjectInfo = std::make_unique<ShapeObjectInfo>();
    fObjectInfo->fPresent = 1;
    // An index outside 0 to 4 drops the text, yet the block is still created and marked present,
    // and the notification still goes out with that index.
    if (field >= 0 && field < 5)
        fObjectInfo->fFields[field] = text;
    // The information holds the address of this local variable, so an observer must read the index
    // during the call and not keep the pointer.
    int16_t index = int16_t(field);
    NotificationUserInfo info {{"Index", &index}};
    CQLPNotificationCenter::GetInstance()->PostNotification(
        kShapeObjectInfoFieldDidChange, this, &info);
}

void CQLShape::CopyObjectInfoTo(CQLShape* other) const
{
    // A source without object information leaves the other shape's own information in place rather
    // than clearing it.
    if (!other || !HasObjectInfo())
        return;
    other->fObjectInfo = std::make_unique<ShapeObjectInfo>(*fObjectInfo);
}

const std::string& CQLShape::GetObjectInfoField(int field) const
{
    // A static empty string lets the method return a reference in the failing case too. Otherwise
    // the reference points into the block and lasts only while that field and block do.
    static const std::string kNone;
    if (!fObjectInfo || field < 0 || field >= 5)
        return kNone;
    return fObjectInfo->fFields[field];
}

// The quiet way to set a field: no notification, and the present flag is not touched. An empty
// text does not create a block just to hold nothing.
void CQLShape::StoreObjectInfoField(int field, std::string text)
{
    if (field < 0 || field >= 5)
        return;
    if (!fObjectInfo) {
        if (text.empty())
            return;
        fObjectInfo = std::make_unique<ShapeObjectInfo>();
    }
    fObjectInfo->fFields[field] = std::move(text);
}

// The flag and the texts are independent: clearing the flag keeps a block that still holds text. A
// missing block already means not present, so clearing then creates nothing.
void CQLShape::SetObjectInfoPresent(bool present)
{
    if (!fObjectInfo) {
        if (!present)
            return;
        fObjectInfo = std::make_unique<ShapeObjectInfo>();
    }
    fObjectInfo->fPresent = present ? 1 : 0;
    if (!present) {
        // Nothing left to keep: the block goes.
        bool empty = true;
        for (const std::string& f : fObjectInfo->fFields)
            empty = empty && f.empty();
        if (empty)
            fObjectInfo.reset();
    }
}

ShapeObjectInfo CQLShape::GetObjectInfo() const
{
    return fObjectInfo ? *fObjectInfo : ShapeObjectInfo();
}

void CQLShape::SetObjectInfo(const ShapeObjectInfo& info)
{
    fObjectInfo.reset();
    for (int i = 0; i < 5; ++i)
        StoreObjectInfoField(i, info.fFields[i]);
    // The flag comes last, for two reasons: storing fields may create the block, whose flag this
    // then settles, and a block left without text can be dropped if the flag is off.
    SetObjectInfoPresent(info.fPresent != 0);
}

// --- Link table

namespace {
// The first entry whose key is not below the key.
uint64_t LowerBound(const ShapeLinkTable& links, int32_t key)
{
    // Relies on ascending keys. The answer lies between lo and hi, and the count is returned when
    // every key is lower. For keys 3, 7, 9 the key 7 gives 1, 8 gives 2 and 10 gives 3.
    uint64_t lo = 0, hi = links.GetCount();
    while (lo < hi) {
        const uint64_t mid = lo + (hi - lo) / 2;
        if (links[mid].fKey < key)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}
} // namespace

// Keeps the table sorted with one entry per key, which LowerBound needs. The table takes over the
// entry's data block.
void CQLShape::InsertLink(const PropListElem& entry)
{
    const uint64_t at = LowerBound(fLinks, entry.fKey);
    if (at < fLinks.GetCount() && fLinks[at].fKey == entry.fKey) {
        // An entry may be put back with the block it already has; disposing it then would leave
        // the new entry pointing at freed memory.
        if (fLinks[at].fData != entry.fData)
            DisposeDataBlock(fLinks[at].fData);
        fLinks[at] = entry;
        return;
    }
    // Appending makes room first, then the tail moves up over the appended slot. Inserting 7 into
    // 3, 9 goes through 3, 9, 7 and 3, 9, 9 to 3, 7, 9. Moving raw bytes carries the block
    // pointers along without copying the blocks.
    fLinks.Append(entry);
    const uint64_t last = fLinks.GetCount() - 1;
    if (at != last) {
        std::memmove(static_cast<void*>(&fLinks[at + 1]), &fLinks[at],
            size_t(last - at) * sizeof(PropListElem));
        fLinks[at] = entry;
    }
}

// An unknown key is ignored. The block is disposed before its entry is overwritten, as the pointer
// is lost after the move.
void CQLShape::RemoveLink(int32_t key)
{
    const uint64_t at = LowerBound(fLinks, key);
    if (at >= fLinks.GetCount() || fLinks[at].fKey != key)
        return;
    DisposeDataBlock(fLinks[at].fData);
    const uint64_t last = fLinks.GetCount() - 1;
    if (at != last)
        std::memmove(static_cast<void*>(&fLinks[at]), &fLinks[at + 1],
            size_t(last - at) * sizeof(PropListElem));
    fLinks.SetCount(last); // clears the freed last slot
}

// The pointer leads into the table, so inserting or removing a link can make it stale.
PropListElem* CQLShape::FindLink(int32_t key)
{
    const uint64_t at = LowerBound(fLinks, key);
    return (at < fLinks.GetCount() && fLinks[at].fKey == key) ? &fLinks[at] : nullptr;
}

// Goes further than FreeLinks, which empties the table; here the table releases its storage as
// well.
void CQLShape::ClearLinkTable()
{
    FreeLinks(fLinks);
    fLinks.Release();
}

CQLShape* CQLShape::LinkedValueShape(int32_t key)
{
    const PropListElem* e = FindLink(key);
    if (!e)
        return nullptr;
    // The link stores the value shape's address as an integer, the area's in fValue1 and the
    // perimeter's in fValue2. WriteToStream depends on the same split.
    const int64_t value = key == kAreaLinkKey ? e->fValue1 : e->fValue2;
    return reinterpret_cast<CQLShape*>(static_cast<intptr_t>(value));
}

CQLShape* CQLShape::GetAttachedArea()
{
    return LinkedValueShape(kAreaLinkKey);
}
CQLShape* CQLShape::GetAttachedPerimeter()
{
    return LinkedValueShape(kPerimeterLinkKey);
}

bool CQLShape::IsAttachedValueLocked()
{
    CQLShape* area = GetAttachedArea();
    CQLShape* perimeter = GetAttachedPerimeter();
    return (area && area->IsLocked()) || (perimeter && perimeter->IsLocked());
}

// Moves the attached values over: the source ends up with no links, and this shape's former ones
// are freed. The copy is finished before either table is touched.
void CQLShape::TakeAttachedValues(CQLShape* from)
{
    if (!from || from == this)
        return;
    ShapeLinkTable links(from->fLinks);
    DeepCopyLinks(links);
    FreeLinks(fLinks);
    fLinks = std::move(links);
    FreeLinks(from->fLinks);
    for (CQLShape* value : {GetAttachedArea(), GetAttachedPerimeter()}) {
        if (!value)
            continue;
        // Retargeting comes before the refresh, so that the value is worked out from its new shape
        // and not the old one.
        if (gValueShapeHooks.fRetarget)
            gValueShapeHooks.fRetarget(value, this);
        RefreshValue(value);
    }
}

// Counts points, not followers: a point with several locked followers adds one.
long CQLShape::CountLockedLinks()
{
    long count = 0;
    for (long i = GetNumShapePoints() - 1; i >= 0; --i) {
        const DBPoint* v = GetShapeDBPointConst(i);
        if (v && v->HasLockedFollower())
            ++count;
    }
    return count;
}

// --- The shape record

namespace {
uint64_t PointerBits(const CQLShape* shape)
{
    return uint64_t(reinterpret_cast<uintptr_t>(shape));
}
// While a record is read the bits are a stored identity, not an address. Such a pointer may be
// compared or turned back into bits, but must not be dereferenced until it has been replaced by a
// real one.
CQLShape* BitsPointer(uint64_t bits)
{
    return reinterpret_cast<CQLShape*>(uintptr_t(bits));
}

// The colour of row index - 1 of a legacy colour table; black outside the table.
void LegacyTableColor(PenModel& pen, const void* table, uint64_t count, int index)
{
    // Table numbers start at 1, so index 3 reads the row at twice the entry size. The floats are
    // copied bytewise because a row need not be aligned for them.
    pen.fRed = pen.fGreen = pen.fBlue = 0;
    if (index < 1 || !table || uint64_t(index) > count)
        return;
    const auto* row
        = static_cast<const uint8_t*>(table) + uint64_t(index - 1) * FillModel::kColorEntrySize;
    std::memcpy(&pen.fRed, row + 8, sizeof(float));
    std::memcpy(&pen.fGreen, row + 12, sizeof(float));
    std::memcpy(&pen.fBlue, row + 16, sizeof(float));
}

// The high byte comes first: the bytes 0x01 0xF7 give 503.
int16_t ReadInt16At(const uint8_t* p)
{
    return int16_t(uint16_t(p[0] << 8 | p[1]));
}
int32_t ReadInt32At(const uint8_t* p)
{
    return int32_t(uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]);
}

constexpr int kLegacyLinkHeader = 30;
// The common header of a record, with the type id and the two length words before it.
constexpr int32_t kHeaderRecordBytes = 166;
} // namespace

CQLShape::CQLShape(LStream* stream, int type)
    : fShapeType(type)
{
    (void)gLookupInstalled;
    // The type id and the two length words, 12 bytes together, come before this part, so 154 of
    // the 166 header bytes are left. The fields must be read in the order in which WriteHeader
    // puts them.
    StreamRecordReader in(*stream, kHeaderRecordBytes - 12);
    DCoordPoint datum;
    in >> datum;
    fDatum = CoordPoint(float(datum.v), float(datum.h));
    uint64_t identity = 0, owner = 0;
    in >> identity >> owner;
    // Both pointers hold identities from the record for now. ReadExtraData enters this shape in
    // the identity table under the value kept in fPrev.
    fPrev = BitsPointer(identity);
    fOwner = BitsPointer(owner);
    in >> fReserved0;
    int32_t linkFlag = 0;
    in >> linkFlag;
    // The entry is a placeholder that records that links exist. For version 6 ReadExtraData tests
    // the count and drops it before reading the real ones.
    fLinks.SetCount(linkFlag != 0 ? 1 : 0);
    int64_t infoFlag = 0;
    in >> infoFlag;
    SetObjectInfoPresent(infoFlag != 0);
    double angle = 0;
    in >> angle;
    fAngle = StoredAngle(angle);
    in >> fPenModel;
    int32_t flags = 0, flags2 = 0;
    in >> flags >> flags2;
    fFlags = uint16_t(flags);
    fFlags2 = uint16_t(flags2);
    in >> fReserved1 >> fReserved2 >> fReserved3;
    // These are read to keep the position in the record and then dropped; WriteHeader writes zeros
    // in their place. fReserved0, by contrast, is kept and written back.
    fReserved1 = 0;
    fReserved2 = 0;
    fReserved3 = 0;
    fSurfaceManager = nullptr;
}

// Reads the older, narrower record, whose pen is packed into a few small fields and refers to
// colour and dash tables by number.
CQLShape::CQLShape(int type, LStream* stream, const void* colorTable, uint64_t colorCount,
    const DashStyle* dashTable, uint64_t dashCount)
{
    (void)gLookupInstalled;
    int32_t identity = 0, owner = 0, linkFlag = 0;
    int16_t storedType = 0, width = 0, style = 0, color = 0;
    uint8_t border = 0, kind = 0;
    *stream >> identity >> storedType >> owner;
    // The signed widening is the same for identity and owner, so equal 32-bit values in the record
    // stay equal once widened.
    fPrev = BitsPointer(uint64_t(int64_t(identity)));
    // The top bit of the stored type is not part of the type number and is masked off.
    fShapeType = storedType & 0x7FFF;
    fOwner = BitsPointer(uint64_t(int64_t(owner)));
    fAngle = stream->ReadFixedAsFloat();
    *stream >> linkFlag;
    fLinks.SetCount(linkFlag != 0 ? 1 : 0);
    *stream >> width >> border >> kind >> style >> color;

    fPenModel = PenModel(1, color, 0.0f, 1.0f);
    // The style word packs four fields: bits 0 to 3 the first end cap, 4 to 7 the second, 8 to 11
    // the dash number, and 12 to 15 a width step if the top bit is set.
    const uint16_t s = uint16_t(style);
    // With the top bit set the width comes in steps of 0.24: 0x8000 gives one step, 0x9000 two or
    // 0.48, 0xF000 eight or 1.92. Otherwise the plain width counts, and a width of 0 is raised to
    // 0.24.
    float w = (s & 0x8000) ? float((s - 0x7000) >> 12) * 0.24f : float(width);
    fPenModel.SetWidth(std::max(w, 0.24f));
    fPenModel.fAlignment = (border >= 1 && border <= 3) ? border : 1;
    switch (kind) {
    case 1:
        // A colour number outside the table gives black.
        LegacyTableColor(fPenModel, colorTable, colorCount, color);
        break;
    case 2:
        // The number is a percentage of black, the same for the three components: 25 gives 0.75
        // and 100 gives 0.
        fPenModel.fRed = fPenModel.fGreen = fPenModel.fBlue = float(100 - color) / 100;
        break;
    case 3:
        fPenModel.fFillType = 2;
        break;
    default:
        fPenModel.fFillType = 0;
        break;
    }
    fPenModel.SetEndCap1(s & 0x0F);
    fPenModel.SetEndCap2((s & 0xFF) >> 4);
    // The one use of the type argument: type 69 loses its first end cap, whatever the style word
    // holds.
    if (type == 69)
        fPenModel.SetEndCap1(0);
    if (dashTable) {
        // A dash number outside the table gives a solid pen.
        const unsigned dash = (s >> 8) & 0x0F;
        // Dash numbers start at 0, unlike colour numbers, so a number equal to the count is
        // already outside the table.
        if (dash < dashCount)
            fPenModel.fDash = dashTable[dash];
        else
            fPenModel.SetDashed(false);
    }
    fDatum = stream->ReadFixedPointScaled();
    int16_t flags = 0;
    int32_t infoFlag = 0;
    *stream >> flags >> infoFlag;
    fFlags = uint16_t(flags);
    fFlags2 = 0;
    SetObjectInfoPresent(infoFlag != 0);
}

void CQLShape::WriteHeader(LStream* stream)
{
    StreamRecordWriter out(*stream, kHeaderRecordBytes);
    // The two zeros hold the place of the lengths, which are not known yet; WriteToStream comes
    // back to fill them in.
    out << int32_t(fShapeType) << int32_t(0) << int32_t(0);
    out << DCoordPoint {fDatum.v, fDatum.h, 0};
    // Addresses mean nothing in another session, so identities are written. The shape's own one is
    // what the reading constructor puts into fPrev.
    out << ShapeIdentityScope::IdentityOf(this) << ShapeIdentityScope::IdentityOf(fOwner);
    out << fReserved0;
    out << int32_t(fLinks.GetCount() > 0 ? 1 : 0);
    out << int64_t(fObjectInfo ? fObjectInfo->fPresent : 0);
    out << double(fAngle);
    out << fPenModel;
    out << int32_t(fFlags) << int32_t(fFlags2);
    out << int64_t(0) << int32_t(0) << int32_t(0);
}

void CQLShape::WriteData(LStream* stream)
{
    WriteHeader(stream);
    *stream << int32_t(0) << int32_t(0) << int32_t(0);
}

void CQLShape::WriteToStream(LStream* stream)
{
    // Opened before the header is written, because the header and the links must agree on the
    // identities they give to shapes.
    ShapeIdentityScope identities;
    const int32_t start = stream->GetMarker();
    WriteData(stream);
    int32_t infoPosition = 0;
    if (HasObjectInfo()) {
        // Counted from the end of the 12 bytes of type and lengths; 0 stands for no object
        // information. With the start at 100 and 178 bytes written by the base WriteData, the
        // position is 278 - 100 - 12 = 166.
        infoPosition = stream->GetMarker() - start - 12;
        for (const std::string& field : fObjectInfo->fFields)
            *stream << field;
    }
    *stream << uint64_t(fLinks.GetCount());
    for (const PropListElem& entry : fLinks) {
        // The identities go into a copy, as the table in memory must keep its real pointers.
        PropListElem out = entry;
        // Entries that hold a shape carry that shape's identity, as its header does.
        if (entry.fKey == kAreaLinkKey)
            out.fValue1
                = int64_t(ShapeIdentityScope::IdentityOf(BitsPointer(uint64_t(entry.fValue1))));
        else if (entry.fKey == kPerimeterLinkKey)
            out.fValue2
                = int64_t(ShapeIdentityScope::IdentityOf(BitsPointer(uint64_t(entry.fValue2))));
        stream->WriteEntryWithData(out);
    }
    const int32_t end = stream->GetMarker();
    // Skips the 4-byte type id and overwrites the two placeholders, the length without the first
    // 12 bytes and the information position. The marker then returns to the end, otherwise the
    // next record would overwrite this one.
    stream->SetMarker(start + 4, kFromStart);
    StreamRecordWriter(*stream, 8) << int32_t(end - start - 12) << infoPosition;
    stream->SetMarker(end, kFromStart);
}

// Returns the number of bytes taken from the stream, so the caller can keep count: a block of 42
// bytes returns 44 with its length word.
int CQLShape::ReadExtraData(ShapeReaderContext* context)
{
    if (!context)
        return 0;
    // Done before the early return below, so that shapes without links can be found by their
    // identity as well.
    if (context->fIdentities)
        context->fIdentities->Insert(PointerBits(fPrev), this);
    if (context->fVersion != 6 || fLinks.GetCount() == 0 || !context->fStream)
        return 0;
    FreeLinks(fLinks);
    LStream* stream = context->fStream;
    int16_t length = 0;
    *stream >> length;
    if (length < 0)
        return 2; // only the length word was read
    std::vector<uint8_t> block(static_cast<size_t>(length));
    if (length > 0)
        stream->ReadBlock(block.data(), length);
    ReadLegacyLinkBlock(block);
    return length + 2;
}

// Needs a fully constructed shape: inside the CQLShape constructors the casts to derived classes
// would fail and the opacities would be lost.
void CQLShape::ReadLegacyLinkBlock(const std::vector<uint8_t>& block)
{
    // A block shorter than its header holds no entries; the header's count and size are
    // believed only as far as the block reaches.
    const int64_t length = int64_t(block.size());
    if (length < kLegacyLinkHeader)
        return;
    const int16_t count = ReadInt16At(&block[6]);
    const int32_t size = ReadInt32At(&block[8]);
    // At most the first 6 bytes of an entry are used, a 2-byte key and a 4-byte value; longer
    // entries are stepped over by their full size. With a size of 0 or less the entries read as
    // zeros, and InsertLink folds them into one with key 0.
    const int64_t taken = size <= 0 ? 0 : std::min<int64_t>(size, 6);
    for (int64_t i = 0; i < count; ++i) {
        uint8_t bytes[6] = {};
        if (taken > 0) {
            const int64_t at = kLegacyLinkHeader + i * int64_t(size);
            // Reading stops at the first entry that would run past the block. In a block of 42
            // bytes with 6-byte entries, those at 30 and 36 fit and a third at 42 does not. The
            // 64-bit arithmetic keeps the offset from overflowing.
            if (at + taken > length)
                break;
            std::memcpy(bytes, &block[size_t(at)], size_t(taken));
        }
        const uint16_t key = uint16_t(bytes[0] << 8 | bytes[1]);
        const int32_t value = ReadInt32At(bytes + 2);
        // The low byte of the value scales to 0 to 1, so 128 gives about 0.5. It matters for keys
        // 501 to 503 only; other keys keep the whole value.
        const float opacity = float(value & 0xFF) / 255;
        switch (key) {
        case 503:
            if (auto* parallel = dynamic_cast<CParallelMixIn*>(this))
                parallel->fParallelAttr.fFillModel.fOpacity = opacity;
            break;
        case 502: {
            // A changed copy goes through SetPenModel, so that observers are told if the opacity
            // differs.
            PenModel pen = GetPenModel();
            pen.fOpacity = opacity;
            SetPenModel(pen);
            break;
        }
        case 501:
            if (auto* filled = dynamic_cast<CQLFillShape*>(this)) {
                FillModel fill = filled->GetFillModel();
                fill.fOpacity = opacity;
                filled->SetFillModel(fill);
            }
            break;
        default: {
            PropListElem entry;
            // The key is taken as signed: 0xFFFF becomes -1 and sorts before the positive keys.
            entry.fKey = int16_t(key);
            entry.fWide = 1;
            entry.fValue1 = value;
            InsertLink(entry);
            break;
        }
        }
    }
}
