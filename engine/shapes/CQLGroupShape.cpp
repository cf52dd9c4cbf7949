#include "engine/shapes/CQLGroupShape.h"

#include "engine/actions/ApplyParams.h"
#include "engine/actions/CalcSelExtentsMatchAllAction.h"
#include "engine/actions/DeleteAction.h"
#include "engine/actions/DuplicateAction.h"
#include "engine/actions/FlipAction.h"
#include "engine/actions/MapAction.h"
#include "engine/actions/ResizeAction.h"
#include "engine/actions/RotateAction.h"
#include "engine/geometry/Angles.h"
#include "engine/geometry/LException.h"
#include "engine/geometry/LinkedPointModeSaver.h"
#include "engine/geometry/PointArithmetic.h"
#include "engine/imaging/IS.h"
#include "engine/shapes/ResizeHelpers.h"
#include "engine/shapes/ShapeAttributes.h"
#include "engine/shapes/ShapeHelpers.h"
#include "engine/shapes/ShapeIdentities.h"
#include "engine/stream/LStream.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr int32_t kCircleTypeId = 20;
constexpr int32_t kMetaPolyTypeId = 53;

CQLShape* StoredIdentity(uint64_t id)
{
    return reinterpret_cast<CQLShape*>(uintptr_t(id));
}

// A count from a stream that cannot fit in what is left of it, after the given tail, is damage.
void CheckMemberCount(LStream* stream, int64_t count, int64_t bytesEach, int64_t tail)
{
    const int64_t left = int64_t(stream->GetLength()) - int64_t(stream->GetMarker()) - tail;
    if (count < 0 || left < 0 || count > left / bytesEach)
        LException::Throw(kErrReadError);
}

bool SameColour(const FillModel& a, const FillModel& b)
{
    return a.fRed == b.fRed && a.fGreen == b.fGreen && a.fBlue == b.fBlue;
}

bool SameDash(const DashStyle& a, const DashStyle& b)
{
    const int n = std::min<int>(a.seg[0], 15);
    return a.seg[0] == b.seg[0] && std::memcmp(a.seg + 1, b.seg + 1, size_t(n)) == 0;
}

FillModel ColourPart(const PenModel& pen)
{
    FillModel f;
    f.fRed = pen.fRed;
    f.fGreen = pen.fGreen;
    f.fBlue = pen.fBlue;
    f.fOpacity = pen.fOpacity;
    f.fFillType = pen.fFillType;
    f.fFillIndex = pen.fFillIndex;
    return f;
}

} // namespace

// --- Construction

CQLGroupShape::CQLGroupShape()
{
    fShapeType = kTypeId;
}

CQLGroupShape::CQLGroupShape(const CQLGroupShape& other)
    : CQLShape(other)
    , fShapes(other.fShapes)
{
    fShapeType = other.fShapeType;
}

CQLGroupShape::CQLGroupShape(LStream* stream, int type)
    : CQLShape(stream, type)
{
    int64_t count = 0;
    *stream >> count;
    CheckMemberCount(stream, count, 8, 8);
    fShapes.SetCount(uint64_t(count));
    for (int64_t i = 0; i < count; ++i) {
        uint64_t id = 0;
        *stream >> id;
        fShapes[uint64_t(i)] = StoredIdentity(id);
    }
    *stream >> fReserved;
    fReserved = 0;
}

CQLGroupShape::CQLGroupShape(int type, LStream* stream, const void* colorTable,
    uint64_t colorCount, const DashStyle* dashTable, uint64_t dashCount)
    : CQLShape(type, stream, colorTable, colorCount, dashTable, dashCount)
{
    int16_t count = 0;
    *stream >> count;
    CheckMemberCount(stream, count, 4, 0);
    fShapes.SetCount(uint64_t(count));
    for (int16_t i = 0; i < count; ++i) {
        int32_t id = 0;
        *stream >> id;
        fShapes[uint64_t(i)] = StoredIdentity(uint64_t(uint32_t(id)));
    }
}

void CQLGroupShape::WriteData(LStream* stream)
{
    if (!stream)
        return;
    WriteHeader(stream);
    *stream << int64_t(fShapes.GetCount());
    for (CQLShape* member : fShapes)
        *stream << ShapeIdentityScope::IdentityOf(member);
    *stream << int64_t(0);
}

// --- Members

bool CQLGroupShape::IsContainer()
{
    return fShapeType == kTypeId;
}

long CQLGroupShape::GetShapeCount()
{
    return long(fShapes.GetCount());
}

void CQLGroupShape::SetShapeCount(long count)
{
    fShapes.SetCount(uint64_t(std::max(0L, count)));
}

CQLShape* CQLGroupShape::GetShape(long i)
{
    return i >= 0 && uint64_t(i) < fShapes.GetCount() ? fShapes[uint64_t(i)] : nullptr;
}

void CQLGroupShape::SetShape(long i, CQLShape* shape)
{
    if (i >= 0 && uint64_t(i) < fShapes.GetCount())
        fShapes[uint64_t(i)] = shape;
}

void CQLGroupShape::RemoveShapeAt(long i)
{
    const uint64_t n = fShapes.GetCount();
    if (i < 0 || uint64_t(i) >= n)
        return;
    for (uint64_t k = uint64_t(i); k + 1 < n; ++k)
        fShapes[k] = fShapes[k + 1];
    fShapes.SetCount(n - 1);
}

void CQLGroupShape::RemoveShape(CQLShape* shape)
{
    for (uint64_t k = 0; k < fShapes.GetCount(); ++k) {
        if (fShapes[k] == shape) {
            RemoveShapeAt(long(k));
            return;
        }
    }
}

void CQLGroupShape::AddShape(CQLShape* shape)
{
    fShapes.Append(shape);
    if (shape)
        shape->SetOwner(this);
}

CQLShape* CQLGroupShape::FindDatumMember()
{
    for (CQLShape* s = fNext; s; s = s->fNext) {
        if (s->IsContainer())
            continue;
        for (CQLShape* o = s->GetOwner(); o; o = o->GetOwner()) {
            if (o == this)
                return s;
        }
    }
    return nullptr;
}

// --- Shared resources and deletion

void CQLGroupShape::DetachSharedResources(SharedResourceMap* map)
{
    for (CQLShape* member : fShapes)
        if (member)
            member->DetachSharedResources(map);
}

void CQLGroupShape::ReattachSharedResources(SharedResourceMap* map)
{
    for (CQLShape* member : fShapes)
        if (member)
            member->ReattachSharedResources(map);
}

void CQLGroupShape::PrepareForDelete(Layer* layer)
{
    DeleteAction(layer).ApplyToGroupMembers(this, true);
    fShapes.SetCount(0);
}

// --- Geometry

void CQLGroupShape::Offset(const CoordPoint& delta)
{
    for (CQLShape* member : fShapes)
        if (member)
            member->Offset(delta);
    RecalcExtents();
    Invalidate();
}

DBPoint* CQLGroupShape::GetDatumVertex(int* kind)
{
    CQLShape* member = FindDatumMember();
    if (!member)
        return nullptr;
    DBPoint* vertex = member->GetDatumVertex(kind);
    if (kind)
        *kind = 2;
    return vertex;
}

CoordPoint CQLGroupShape::GetDatumCenter(int*)
{
    return BoxCentre(GetExtents());
}

CoordRect CQLGroupShape::ComputeExtents()
{
    CoordRect r = kEmptyBounds;
    for (CQLShape* member : fShapes)
        if (member)
            r.Union(member->ComputeExtents());
    return r;
}

void CQLGroupShape::RecalcExtents()
{
    LinkedPointModeSaver mode;
    CalcSelExtentsMatchAllAction extents(nullptr);
    if (CQLShape* first = GetShape(0))
        extents.fRect = first->GetExtents();
    extents.ApplyToGroupMembers(this, true);
    SetExtents(extents.fRect);
}

CoordPoint CQLGroupShape::GetRotationCenter()
{
    const long n = GetShapeCount();
    if (n == 0) {
        const CoordRect& e = GetExtents();
        if (!(e.top <= e.bottom && e.left <= e.right) || !std::isfinite(e.top)
            || !std::isfinite(e.bottom) || !std::isfinite(e.left) || !std::isfinite(e.right))
            return CoordPoint();
        return BoxCentre(e);
    }
    if (n >= 2) {
        CoordRect current = fShapes[0] ? fShapes[0]->GetExtents() : CoordRect();
        bool lastIsCircle = false;
        for (CQLShape* member : fShapes) {
            if (!member)
                continue;
            const CoordRect e = member->GetExtents();
            if (CoordRectsIntersect(e, current)) {
                current = e;
                lastIsCircle = member->fShapeType == kCircleTypeId;
            }
        }
        if (lastIsCircle)
            return BoxCentre(GetExtents());
    }
    double v = 0, h = 0;
    for (CQLShape* member : fShapes) {
        if (!member)
            continue;
        const CoordPoint c = member->GetRotationCenter();
        v += c.v;
        h += c.h;
    }
    return CoordPoint(float(v * (1.0 / double(n))), float(h * (1.0 / double(n))));
}

// --- Attributes

PenModel CQLGroupShape::GetPenModel()
{
    PenModel result;
    if (fShapes.GetCount() == 0 || !fShapes[0])
        return result;
    const PenModel first = fShapes[0]->GetPenModel();
    const FillModel firstColour = ColourPart(first);
    bool colour = false, opacity = false, fill = false, width = false, cap1 = false,
         cap2 = false, alignment = false, dash = false;
    for (uint64_t i = 1; i < fShapes.GetCount(); ++i) {
        if (!fShapes[i])
            continue;
        const PenModel pen = fShapes[i]->GetPenModel();
        const FillModel c = ColourPart(pen);
        colour = colour || !SameColour(c, firstColour);
        opacity = opacity || pen.fOpacity != first.fOpacity;
        fill = fill || pen.fFillType != first.fFillType || pen.fFillIndex != first.fFillIndex;
        width = width || pen.GetWidth() != first.GetWidth();
        cap1 = cap1 || pen.fEndCap[0] != first.fEndCap[0];
        cap2 = cap2 || pen.fEndCap[1] != first.fEndCap[1];
        alignment = alignment || pen.fAlignment != first.fAlignment;
        dash = dash || !SameDash(pen.fDash, first.fDash);
    }
    if (!colour) {
        result.fRed = first.fRed;
        result.fGreen = first.fGreen;
        result.fBlue = first.fBlue;
    }
    if (!opacity)
        result.fOpacity = first.fOpacity;
    if (!fill) {
        result.fFillType = first.fFillType;
        result.fFillIndex = first.fFillIndex;
    }
    if (!width)
        result.fWidth = first.fWidth;
    if (!cap1)
        result.fEndCap[0] = first.fEndCap[0];
    if (!cap2)
        result.fEndCap[1] = first.fEndCap[1];
    if (!alignment)
        result.fAlignment = first.fAlignment;
    if (!dash)
        result.fDash = first.fDash;
    return result;
}

float CQLGroupShape::GetPenOpacity()
{
    return GetPenModel().fOpacity;
}

float CQLGroupShape::GetPenWidth()
{
    return GetPenModel().GetWidth();
}

DashStyle CQLGroupShape::GetPenDash()
{
    return GetPenModel().fDash;
}

int CQLGroupShape::GetPenEndCap1()
{
    return GetPenModel().GetEndCap1();
}

int CQLGroupShape::GetPenEndCap2()
{
    return GetPenModel().GetEndCap2();
}

float CQLGroupShape::GetPenEndCap1Ratio()
{
    return GetPenModel().GetEndCap1Ratio();
}

float CQLGroupShape::GetPenEndCap2Ratio()
{
    return GetPenModel().GetEndCap2Ratio();
}

int CQLGroupShape::GetBorderPosition()
{
    return GetPenModel().fAlignment;
}

FillModel CQLGroupShape::GetFillModel()
{
    FillModel result;
    if (fShapes.GetCount() == 0 || !fShapes[0])
        return result;
    const FillModel first = fShapes[0]->GetFillModel();
    bool colour = false, opacity = false, fill = false;
    for (uint64_t i = 1; i < fShapes.GetCount(); ++i) {
        if (!fShapes[i])
            continue;
        const FillModel f = fShapes[i]->GetFillModel();
        colour = colour || !SameColour(f, first);
        opacity = opacity || f.fOpacity != first.fOpacity;
        fill = fill || f.fFillType != first.fFillType || f.fFillIndex != first.fFillIndex;
    }
    if (!colour) {
        result.fRed = first.fRed;
        result.fGreen = first.fGreen;
        result.fBlue = first.fBlue;
    }
    if (!opacity)
        result.fOpacity = first.fOpacity;
    if (!fill) {
        result.fFillType = first.fFillType;
        result.fFillIndex = first.fFillIndex;
    }
    return result;
}

void CQLGroupShape::SetFillModel(const FillModel&)
{
    PostNotification("FillModelDidChange");
}

void CQLGroupShape::SetFillOpacity(float)
{
    PostNotification("FillOpacityDidChange");
}

void CQLGroupShape::EnumerateFillModels(const FillModelCallback&) { }

float CQLGroupShape::GetFillOpacity()
{
    return GetFillModel().fOpacity;
}

void CQLGroupShape::GetAttributes(ShapeAttributes* attributes)
{
    if (attributes)
        attributes->fMixed = 1;
}

void CQLGroupShape::SetAttributes(const ShapeAttributes&, Layer*) { }

bool CQLGroupShape::SupportsAttribute(int kind)
{
    if (kind != kParallelFillAttribute && kind != kEndMarkAttribute && kind != kTextAttribute)
        return true;
    for (CQLShape* member : fShapes)
        if (member && member->SupportsAttribute(kind))
            return true;
    return false;
}

// --- Drawing

void CQLGroupShape::Redraw(IS* is, ApplyParams* action, RedrawParams* params)
{
    if (action) {
        action->ApplyToGroupMembers(this, true);
        return;
    }
    for (CQLShape* member : fShapes)
        if (member)
            member->Redraw(is, nullptr, params);
}

// --- Edits

CQLShape* CQLGroupShape::Clone(DuplicateAction* action)
{
    auto* copy = new CQLGroupShape(*this);
    copy->fNext = copy->fPrev = nullptr;
    copy->fOwner = nullptr;
    copy->ClearLinkTable();
    CoordPoint offset;
    CQLShape* saved = nullptr;
    if (action) {
        saved = action->fParams.fContainer;
        action->fParams.fContainer = copy;
        offset = action->fParams.fOffset;
    }
    // Every slot of the copy holds a copy: a source member left there would join the
    // destination a second time.
    uint64_t kept = 0;
    for (uint64_t i = 0; i < fShapes.GetCount(); ++i) {
        CQLShape* member = fShapes[i];
        CQLShape* made = member ? member->Clone(action) : nullptr;
        if (!made)
            continue;
        made->SetOwner(copy);
        copy->fShapes[kept++] = made;
        if (action)
            AddShapeMapping(action->fParams, member, made);
    }
    copy->fShapes.SetCount(kept);
    if (action)
        action->fParams.fContainer = saved;
    copy->RecalcExtents();
    copy->SetDatum(GetDatum() + offset);
    return copy;
}

bool CQLGroupShape::Flip(FlipAction* action)
{
    if (!action)
        return false;
    Invalidate();
    fAngle = MirrorAngle(fAngle, action->fCmd);
    if (!GetOwner()) {
        const CoordRect& e = GetExtents();
        action->fMirrorSums = CoordPoint(e.top + e.bottom, e.left + e.right);
    }
    FlipAction members(action->fSrcLayer, action->fCmd, action->fMirrorSums);
    members.ApplyToGroupMembers(this, true);
    RecalcExtents();
    Invalidate();
    return true;
}

bool CQLGroupShape::ApplyResizeParams(
    ResizeParams* record, const DoublePoint& current, const TypedResizeValues& values)
{
    return ApplyResizeParamsByMap(this, record, current, values);
}

void CQLGroupShape::Map(MapAction* action)
{
    if (!action)
        return;
    CoordPoint datum = GetDatum();
    if (action->fMode)
        MapPointBetweenRectsSigned(datum, action->fSrcRect, action->fDstRect);
    else
        MapPointBetweenRects(datum, action->fSrcRect, action->fDstRect);
    fDatum = datum;
    action->ApplyToGroupMembers(this, true);
    uint64_t kept = 0;
    for (uint64_t i = 0; i < fShapes.GetCount(); ++i)
        if (fShapes[i])
            fShapes[kept++] = fShapes[i];
    fShapes.SetCount(kept);
}

void CQLGroupShape::MirrorAcrossLine(const CoordPoint& a, const CoordPoint& b)
{
    CQLShape::MirrorAcrossLine(a, b);
    for (CQLShape* member : fShapes)
        if (member)
            member->MirrorAcrossLine(a, b);
    RecalcExtents();
}

void CQLGroupShape::DrawResizeFeedback(ResizeFeedbackParams* feedback)
{
    DrawResizeFeedbackByMap(this, feedback);
}

bool CQLGroupShape::Resize(ResizeAction* action)
{
    if (!action)
        return false;
    ResizeShapeByMap(this, &action->fParams);
    RefreshDependents(true);
    return true;
}

void CQLGroupShape::Rotate(RotateAction* action)
{
    if (!action)
        return;
    RotateAction members(
        RotateAction::kRotate, action->fSrcLayer, 0, action->fRefLongPoint, action->fAngle);
    members.ApplyToGroupMembers(this, true);
    RecalcExtents();
}

bool CQLGroupShape::EnumerateHandles(
    HandleCallback callback, void* context, EnumeratedHandle* out, long extra)
{
    if (!callback)
        return false;
    const CoordRect& e = GetExtents();
    const CoordPoint topLeft(e.top, e.left), topRight(e.top, e.right);
    const CoordPoint bottomRight(e.bottom, e.right), bottomLeft(e.bottom, e.left);
    const CoordPoint corners[4] = {topRight, bottomRight, bottomLeft, topLeft};
    const bool cornersOnly = ContainsMetaPolygon(this);
    CoordPoint previous = topLeft;
    for (int k = 0; k < 4; ++k) {
        int handle = 0;
        CoordPoint p;
        const CoordPoint mid = MidPoint(previous, corners[k]);
        if (!cornersOnly && callback(mid, 0, context, extra)) {
            handle = 2 * k + 1;
            p = mid;
        } else if (callback(corners[k], 0, context, extra)) {
            handle = 2 * k + 2;
            p = corners[k];
        } else {
            previous = corners[k];
            continue;
        }
        if (out) {
            out->fHandle = int16_t(handle);
            out->fIsVertex = handle % 2 == 0 ? 1 : 0;
            out->fPoint = p;
            out->fSecondNumber = int16_t(handle == 8 ? 3 : handle + 3);
            const CoordPoint box[4] = {topLeft, topRight, bottomRight, bottomLeft};
            std::copy(box, box + 4, out->fCorners);
            out->fCornerCount = 4;
        }
        return true;
    }
    return false;
}

// --- Free functions

long ContainerNestingDepth(const std::vector<CQLShape*>& shapes, long limit)
{
    return NestingDepth(
        shapes,
        [](CQLShape* shape, std::vector<CQLShape*>& members) {
            if (!shape->IsContainer())
                return false;
            const long count = shape->GetShapeCount();
            for (long i = 0; i < count; ++i) {
                if (CQLShape* member = shape->GetShape(i))
                    members.push_back(member);
            }
            return true;
        },
        limit);
}

bool ContainsMetaPolygon(CQLShape* shape)
{
    if (!shape)
        return false;
    if (shape->fShapeType == kMetaPolyTypeId)
        return true;
    if (shape->fShapeType != CQLGroupShape::kTypeId)
        return false;
    const long n = shape->GetShapeCount();
    for (long i = 0; i < n; ++i)
        if (ContainsMetaPolygon(shape->GetShape(i)))
            return true;
    return false;
}

CQLShape* GetOutermostOwner(CQLShape* shape)
{
    if (!shape)
        return nullptr;
    while (CQLShape* owner = shape->GetOwner())
        shape = owner;
    return shape;
}
