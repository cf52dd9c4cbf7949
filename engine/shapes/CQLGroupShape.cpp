/*
 * Presents a list of member shapes, fShapes, to the rest of the program as one shape. Geometry,
 * edits and stream records go mostly through container helpers that take the list or the group
 * itself, while the attribute getters reduce the members' pens and fills to one model of what they
 * have in common. A slot in the list may be null, so code that walks it has to skip empty slots.
 * The extents are the union of the members' extents, so Flip and MirrorAcrossLine recalculate them
 * once the members have moved. The free functions at the end follow the nesting down through the
 * members or up through the owners.
 */
#include "engine/shapes/CQLGroupShape.h"

#include "engine/actions/ApplyParams.h"
#include "engine/actions/DeleteAction.h"
#include "engine/actions/DuplicateAction.h"
#include "engine/actions/FlipAction.h"
#include "engine/actions/MapAction.h"
#include "engine/actions/ResizeAction.h"
#include "engine/actions/RotateAction.h"
#include "engine/geometry/Angles.h"
#include "engine/geometry/PointArithmetic.h"
#include "engine/imaging/IS.h"
#include "engine/shapes/ContainerMembers.h"
#include "engine/shapes/ResizeHelpers.h"
#include "engine/shapes/ShapeAttributes.h"
#include "engine/shapes/ShapeHelpers.h"
#include "engine/stream/LStream.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr int32_t kCircleTypeId = 20;
constexpr int32_t kMetaPolyTypeId = 53;

bool SameColour(const FillModel& a, const FillModel& b)
{
    return a.fRed == b.fRed && a.fGreen == b.fGreen && a.fBlue == b.fBlue;
}

bool SameDash(const DashStyle& a, const DashStyle& b)
{
    // seg[0] serves as the length of the data after it, capped at 15. Whatever lies beyond that
    // length does not make two dashes differ. Taking the length from a alone is enough, because
    // memcmp runs only once both lengths are known to be equal.
    const int n = std::min<int>(a.seg[0], 15);
    return a.seg[0] == b.seg[0] && std::memcmp(a.seg + 1, b.seg + 1, size_t(n)) == 0;
}

// Copies the fill fields of a pen into a FillModel, so that SameColour can compare pens and fills
// alike.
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

// The first member's colour, opacity and fill kind, each one the members share.
template <class Model>
void KeepCommonFillParts(Model& result, const Model& first, bool colour, bool opacity, bool fill)
{
    // The three flags mean that the members differ. A true flag leaves the default already in
    // result; a false one copies the first member's value.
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
    // The copied list still holds the source's members. Clone replaces them with copies of their
    // own.
    fShapeType = other.fShapeType;
}

CQLGroupShape::CQLGroupShape(LStream* stream, int type)
    : CQLShape(stream, type)
{
    // The read order mirrors WriteData: header, 64-bit count, member identities, then one more
    // 64-bit value.
    int64_t count = 0;
    *stream >> count;
    ReadMemberIdentities(stream, count, 8, fShapes, false);
    *stream >> fReserved;
    // The value is read to move the stream past it and then dropped; WriteData puts a zero in its
    // place.
    fReserved = 0;
}

CQLGroupShape::CQLGroupShape(int type, LStream* stream, const void* colorTable,
    uint64_t colorCount, const DashStyle* dashTable, uint64_t dashCount)
    : CQLShape(type, stream, colorTable, colorCount, dashTable, dashCount)
{
    // This record has a 16-bit count and no value after the identities, unlike the one WriteData
    // produces.
    int16_t count = 0;
    *stream >> count;
    ReadLegacyMemberIdentities(stream, count, fShapes);
}

void CQLGroupShape::WriteData(LStream* stream)
{
    if (!stream)
        return;
    WriteHeader(stream);
    *stream << int64_t(fShapes.GetCount());
    WriteMemberIdentities(stream, fShapes, false);
    *stream << int64_t(0);
}

// --- Members

bool CQLGroupShape::IsContainer()
{
    // Depends on the type value, not on the class: a group object carrying another fShapeType is
    // not a container, and ContainerNestingDepth does not look inside it.
    return fShapeType == kTypeId;
}

long CQLGroupShape::GetShapeCount()
{
    return long(fShapes.GetCount());
}

void CQLGroupShape::SetShapeCount(long count)
{
    // A negative count becomes 0 before the cast, which would otherwise turn it into a huge
    // unsigned number.
    fShapes.SetCount(uint64_t(std::max(0L, count)));
}

CQLShape* CQLGroupShape::GetShape(long i)
{
    return MemberAt(fShapes, i);
}

void CQLGroupShape::SetShape(long i, CQLShape* shape)
{
    SetMemberAt(fShapes, i, shape);
}

void CQLGroupShape::RemoveShapeAt(long i)
{
    RemoveMemberAt(fShapes, i);
}

void CQLGroupShape::RemoveShape(CQLShape* shape)
{
    RemoveMemberShape(fShapes, shape);
}

void CQLGroupShape::AddShape(CQLShape* shape)
{
    AppendOwnedMember(fShapes, this, shape);
}

CQLShape* CQLGroupShape::FindDatumMember()
{
    return DatumMemberOf(this);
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
    // The action has to run while the list is still filled, since it reaches the members through
    // the group. Emptying the list afterwards leaves the group with no pointers to them.
    DeleteAction(layer).ApplyToGroupMembers(this, true);
    fShapes.SetCount(0);
}

// --- Geometry

void CQLGroupShape::Offset(const CoordPoint& delta)
{
    OffsetContainer(this, fShapes, delta);
}

DBPoint* CQLGroupShape::GetDatumVertex(int* kind)
{
    return ContainerDatumVertex(this, kind);
}

CoordPoint CQLGroupShape::GetDatumCenter(int*)
{
    // The kind argument is ignored and nothing is written through it.
    return BoxCentre(GetExtents());
}

CoordRect CQLGroupShape::ComputeExtents()
{
    return UnionOfMemberExtents(fShapes);
}

void CQLGroupShape::RecalcExtents()
{
    RecalcContainerExtents(this);
}

CoordPoint CQLGroupShape::GetRotationCenter()
{
    const long n = GetShapeCount();
    if (n == 0)
        return ExtentsCentreOrOrigin(GetExtents());
    if (n >= 2) {
        // Follows a chain of overlaps in list order: current moves to each member whose extents
        // meet it, and members that miss it are passed over. With horizontal spans 0 to 10, 8 to
        // 20 and 18 to 30 at the same height, current ends on the third. If that one is a circle,
        // the centre of the whole group's box is used.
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
    // Otherwise the result is the mean of the members' own rotation centres, summed in double and
    // narrowed to float at the end. Two members with h at 10 and 30 give 40 x 0.5 = 20.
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
    // Starts from the default pen, and each part is filled in only if the members agree on it.
    // Widths 1, 1 and 2 with one shared colour give that colour and the default width. An empty
    // list or an empty first slot gives the default pen throughout, as there is nothing to compare
    // against.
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
        // Widths are compared through GetWidth, while the value copied below is the fWidth field
        // itself.
        width = width || pen.GetWidth() != first.GetWidth();
        cap1 = cap1 || pen.fEndCap[0] != first.fEndCap[0];
        cap2 = cap2 || pen.fEndCap[1] != first.fEndCap[1];
        alignment = alignment || pen.fAlignment != first.fAlignment;
        dash = dash || !SameDash(pen.fDash, first.fDash);
    }
    KeepCommonFillParts(result, first, colour, opacity, fill);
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
    // Like the pen getters below, this runs the full comparison over the members on every call.
    // For a mixed group it returns the default pen's value, with no sign that the members differ.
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
    // Same scheme as GetPenModel: the first member is the reference, and parts that differ keep
    // the FillModel defaults.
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
    KeepCommonFillParts(result, first, colour, opacity, fill);
    return result;
}

void CQLGroupShape::SetFillModel(const FillModel&)
{
    // The model is neither stored in the group nor handed to the members; only the notification
    // goes out.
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
    // Only fMixed is set; the other attributes stay as the caller left them.
    if (attributes)
        attributes->fMixed = 1;
}

void CQLGroupShape::SetAttributes(const ShapeAttributes&, Layer*) { }

bool CQLGroupShape::SupportsAttribute(int kind)
{
    // Kinds other than these three are supported even by an empty group. These three need at least
    // one member that supports them.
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
    // With an action, the members are reached through it, and is and params are not used here.
    // Without one, they draw directly in list order.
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
    return CloneContainer(this, copy, action, [&] {
        // Every slot of the copy holds a copy: a source member left there would join the
        // destination a second time.
        uint64_t kept = 0;
        // kept never runs ahead of i, so writes stay inside the copied list. Members A, null, B
        // give A' in slot 0 and B' in slot 1.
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
        // Cuts off the slots past the last copy, which still point at source members.
        copy->fShapes.SetCount(kept);
    });
}

bool CQLGroupShape::Flip(FlipAction* action)
{
    if (!action)
        return false;
    // Invalidated once before the members move and once after the extents are recalculated, so
    // both the old and the new area are covered.
    Invalidate();
    FlipContainerMembers(this, action, GetExtents());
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
    MapContainerMembers(this, action);
    CompactMembers(fShapes);
}

void CQLGroupShape::MirrorAcrossLine(const CoordPoint& a, const CoordPoint& b)
{
    CQLShape::MirrorAcrossLine(a, b);
    MirrorMembers(fShapes, a, b);
    // Comes last because the extents are derived from the members, which must already be mirrored.
    RecalcExtents();
}

void CQLGroupShape::DrawResizeFeedback(ResizeFeedbackParams* feedback)
{
    DrawResizeFeedbackByMap(this, feedback);
}

bool CQLGroupShape::Resize(ResizeAction* action)
{
    return ResizeContainer(this, action);
}

void CQLGroupShape::Rotate(RotateAction* action)
{
    if (!action)
        return;
    RotateContainerMembers(this, action, 0);
}

bool CQLGroupShape::EnumerateHandles(
    HandleCallback callback, void* context, EnumeratedHandle* out, long extra)
{
    if (!callback)
        return false;
    // One such polygon at any depth of nested groups is enough to set the flag for the whole
    // group.
    const bool cornersOnly = ContainsMetaPolygon(this);
    return EnumerateBoxHandles(GetExtents(), cornersOnly, callback, context, out, extra);
}

// --- Free functions

long ContainerNestingDepth(const std::vector<CQLShape*>& shapes, long limit)
{
    return NestingDepth(
        shapes,
        [](CQLShape* shape, std::vector<CQLShape*>& members) {
            // False marks a shape with no inside to descend into. A container returns true even
            // when it has no members.
            if (!shape->IsContainer())
                return false;
            const long count = shape->GetShapeCount();
            for (long i = 0; i < count; ++i) {
                // Null slots are left out because this function uses its shape argument without a
                // check.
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
    // Only shapes of the group type are searched; other containers count as not holding one. Null
    // members need no test in the loop, since the recursive call answers false for them.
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
    // A shape without an owner is its own outermost owner. The owner chain must end in null, or
    // the loop does not finish.
    while (CQLShape* owner = shape->GetOwner())
        shape = owner;
    return shape;
}
