/*
 * Fills, edits and writes the slot array of a container's members, and carries datum, extents and
 * geometric edits from the container to its members. While a file is read, the slots hold stored
 * numbers cast to pointers, so the functions that call into members must wait until real shapes
 * have replaced them. Some edits walk the array they are given and skip empty slots; others pass
 * an action to ApplyToGroupMembers. The datum lookup uses neither: it follows the layer's list and
 * the owner chain.
 */
#include "engine/shapes/ContainerMembers.h"

#include "engine/actions/CalcSelExtentsMatchAllAction.h"
#include "engine/actions/FlipAction.h"
#include "engine/actions/MapAction.h"
#include "engine/actions/ResizeAction.h"
#include "engine/actions/RotateAction.h"
#include "engine/geometry/Angles.h"
#include "engine/geometry/LException.h"
#include "engine/geometry/LinkedPointModeSaver.h"
#include "engine/geometry/PointArithmetic.h"
#include "engine/shapes/ResizeHelpers.h"
#include "engine/shapes/ShapeHelpers.h"
#include "engine/shapes/ShapeIdentities.h"
#include "engine/stream/LStream.h"

#include <algorithm>
#include <cmath>

namespace {

// The number only travels in the pointer slot; the result must not be dereferenced.
CQLShape* StoredIdentity(uint64_t id)
{
    return reinterpret_cast<CQLShape*>(uintptr_t(id));
}

// A count from a stream that cannot fit in what is left of it, after the given tail, is damage.
void CheckMemberCount(LStream* stream, int64_t count, int64_t bytesEach, int64_t tail)
{
    // With length 100, marker 40 and tail 12, 48 bytes are left: six identities of 8 bytes pass
    // and seven throw.
    const int64_t left = int64_t(stream->GetLength()) - int64_t(stream->GetMarker()) - tail;
    // Dividing what is left, instead of multiplying the count, cannot overflow on a huge count.
    // The test for a negative rest is needed because -4 / 8 truncates to 0, which would let a
    // count of 0 pass.
    if (count < 0 || left < 0 || count > left / bytesEach)
        LException::Throw(kErrReadError);
}

} // namespace

// --- Records

void ReadMemberIdentities(
    LStream* stream, int64_t count, int64_t tail, MemberArray& members, bool reversed)
{
    // The check comes before SetCount, so a damaged count never sizes the array.
    CheckMemberCount(stream, count, 8, tail);
    members.SetCount(uint64_t(count));
    for (int64_t i = 0; i < count; ++i) {
        uint64_t id = 0;
        *stream >> id;
        // Reversed with a count of 3, the first identity read goes to slot 2 and the last to slot
        // 0.
        members[uint64_t(reversed ? count - 1 - i : i)] = StoredIdentity(id);
    }
}

void ReadLegacyMemberIdentities(LStream* stream, int16_t count, MemberArray& members)
{
    CheckMemberCount(stream, count, 4, 0);
    members.SetCount(uint64_t(count));
    for (int16_t i = 0; i < count; ++i) {
        int32_t id = 0;
        *stream >> id;
        // Going through uint32_t prevents sign extension: a stored -1 becomes 0xFFFFFFFF, not a
        // 64-bit value of all ones.
        members[uint64_t(i)] = StoredIdentity(uint64_t(uint32_t(id)));
    }
}

// The reader must be given the same reversed flag, or the members come back in the opposite order.
void WriteMemberIdentities(LStream* stream, const MemberArray& members, bool reversed)
{
    const uint64_t n = members.GetCount();
    for (uint64_t i = 0; i < n; ++i)
        *stream << ShapeIdentityScope::IdentityOf(members[reversed ? n - 1 - i : i]);
}

// --- Slots

CQLShape* MemberAt(MemberArray& members, long i)
{
    // Null can also mean an empty slot within range.
    return i >= 0 && uint64_t(i) < members.GetCount() ? members[uint64_t(i)] : nullptr;
}

void SetMemberAt(MemberArray& members, long i, CQLShape* shape)
{
    if (i >= 0 && uint64_t(i) < members.GetCount())
        members[uint64_t(i)] = shape;
}

void RemoveMemberAt(MemberArray& members, long i)
{
    const uint64_t n = members.GetCount();
    if (i < 0 || uint64_t(i) >= n)
        return;
    // Removing slot 1 of A, B, C copies C down and then cuts the count to 2.
    for (uint64_t k = uint64_t(i); k + 1 < n; ++k)
        members[k] = members[k + 1];
    members.SetCount(n - 1);
}

// Later slots holding the same shape stay. Passing null removes the first empty slot.
void RemoveMemberShape(MemberArray& members, CQLShape* shape)
{
    for (uint64_t k = 0; k < members.GetCount(); ++k) {
        if (members[k] == shape) {
            RemoveMemberAt(members, long(k));
            return;
        }
    }
}

void AppendOwnedMember(MemberArray& members, CQLShape* owner, CQLShape* shape)
{
    members.Append(shape);
    // A null shape still takes a slot, but there is nothing to give an owner.
    if (shape)
        shape->SetOwner(owner);
}

uint64_t CompactMembers(MemberArray& members)
{
    // The write index never passes the read index, so this works in place: A, null, B becomes A, B
    // and the answer is 2.
    uint64_t kept = 0;
    for (uint64_t i = 0; i < members.GetCount(); ++i)
        if (members[i])
            members[kept++] = members[i];
    members.SetCount(kept);
    return kept;
}

// --- Datum and extents

CQLShape* DatumMemberOf(CQLShape* container)
{
    for (CQLShape* s = container->fNext; s; s = s->fNext) {
        if (s->IsContainer())
            continue;
        // Climbing the whole owner chain also finds shapes inside nested containers, which are
        // themselves passed over.
        for (CQLShape* o = s->GetOwner(); o; o = o->GetOwner()) {
            if (o == container)
                return s;
        }
    }
    return nullptr;
}

DBPoint* ContainerDatumVertex(CQLShape* container, int* kind)
{
    CQLShape* member = DatumMemberOf(container);
    if (!member)
        return nullptr;
    DBPoint* vertex = member->GetDatumVertex(kind);
    // Set after the member's call, so the caller gets 2 whatever that call stored.
    if (kind)
        *kind = 2;
    return vertex;
}

void OffsetContainer(CQLShape* container, MemberArray& members, const CoordPoint& delta)
{
    for (CQLShape* member : members)
        if (member)
            member->Offset(delta);
    container->RecalcExtents();
    container->Invalidate();
}

CoordRect UnionOfMemberExtents(MemberArray& members)
{
    CoordRect r = kEmptyBounds;
    for (CQLShape* member : members)
        if (member)
            r.Union(member->ComputeExtents());
    return r;
}

void RecalcContainerExtents(CQLShape* container, std::optional<float> outset)
{
    LinkedPointModeSaver mode;
    CalcSelExtentsMatchAllAction extents(nullptr);
    // Starts the box from the first member's extents; without one, the action's own initial
    // rectangle stands.
    if (CQLShape* first = container->GetShape(0))
        extents.fRect = first->GetExtents();
    extents.ApplyToGroupMembers(container, true);
    CoordRect r = extents.fRect;
    // A negative inset grows the box.
    if (outset)
        r = InsetCoordRect(r, -*outset);
    container->SetExtents(r);
}

CoordPoint ExtentsCentreOrOrigin(const CoordRect& e)
{
    // The negated form also rejects NaN, since comparisons with NaN are false. Infinite edges can
    // pass the order test, so they are checked separately. A box of zero width or height is
    // accepted.
    if (!(e.top <= e.bottom && e.left <= e.right) || !std::isfinite(e.top)
        || !std::isfinite(e.bottom) || !std::isfinite(e.left) || !std::isfinite(e.right))
        return CoordPoint();
    return BoxCentre(e);
}

// --- Edits

void FlipContainerMembers(CQLShape* container, FlipAction* action, const CoordRect& extents)
{
    container->fAngle = MirrorAngle(container->fAngle, action->fCmd);
    // Only the outermost container sets the sums; a nested one keeps those it was given, so the
    // whole nest flips about one axis. Top 10 and bottom 30 give 40, twice the centre line.
    if (!container->GetOwner())
        action->fMirrorSums
            = CoordPoint(extents.top + extents.bottom, extents.left + extents.right);
    FlipAction members(action->fSrcLayer, action->fCmd, action->fMirrorSums);
    members.ApplyToGroupMembers(container, true);
}

void MapContainerMembers(CQLShape* container, MapAction* action)
{
    CoordPoint datum = container->GetDatum();
    if (action->fMode)
        MapPointBetweenRectsSigned(datum, action->fSrcRect, action->fDstRect);
    else
        MapPointBetweenRects(datum, action->fSrcRect, action->fDstRect);
    // Stored directly in the field, without going through SetDatum.
    container->fDatum = datum;
    action->ApplyToGroupMembers(container, true);
}

void MirrorMembers(MemberArray& members, const CoordPoint& a, const CoordPoint& b)
{
    for (CQLShape* member : members)
        if (member)
            member->MirrorAcrossLine(a, b);
}

void RotateContainerMembers(CQLShape* container, RotateAction* action, int mode)
{
    // The members get a new action with the caller's layer, reference point and angle, but with
    // the mode passed in here.
    RotateAction members(
        RotateAction::kRotate, action->fSrcLayer, mode, action->fRefLongPoint, action->fAngle);
    members.ApplyToGroupMembers(container, true);
    container->RecalcExtents();
}

bool ResizeContainer(CQLShape* container, ResizeAction* action)
{
    if (!action)
        return false;
    // The map comes first so that dependents are refreshed against the resized container.
    ResizeShapeByMap(container, &action->fParams);
    container->RefreshDependents(true);
    return true;
}
