#pragma once

#include "engine/actions/DuplicateAction.h"
#include "engine/geometry/CoordPoint.h"
#include "engine/geometry/CoordRect.h"
#include "engine/geometry/TDynamicArray.h"
#include "engine/shapes/CQLShape.h"

#include <cstdint>
#include <optional>

class FlipAction;
class LStream;
class MapAction;
class ResizeAction;
class RotateAction;

// The member handling that groups and meta-polygons share. Members are shapes of the layer
// the container does not own; while a file is read the slots hold stored identities.
using MemberArray = TDynamicArray<CQLShape*>;

// A native record's count member identities (8 bytes each), last slot first when reversed.
// A count that is negative or does not fit in the stream before the tail throws -19.
void ReadMemberIdentities(
    LStream* stream, int64_t count, int64_t tail, MemberArray& members, bool reversed);
// The other platform's record: count identities of 4 bytes each, first slot first.
void ReadLegacyMemberIdentities(LStream* stream, int16_t count, MemberArray& members);
void WriteMemberIdentities(LStream* stream, const MemberArray& members, bool reversed);

// Slot i, or null out of range; a store out of range is ignored.
CQLShape* MemberAt(MemberArray& members, long i);
void SetMemberAt(MemberArray& members, long i, CQLShape* shape);
// Removes slot i, moving the later ones down; ignored out of range.
void RemoveMemberAt(MemberArray& members, long i);
// Removes the first slot holding shape.
void RemoveMemberShape(MemberArray& members, CQLShape* shape);
// Appends the shape and makes owner its owner.
void AppendOwnedMember(MemberArray& members, CQLShape* owner, CQLShape* shape);
// Drops the empty slots, keeping the order; the count left.
uint64_t CompactMembers(MemberArray& members);

// The datum carrier: the first entry after the container in the layer's list that lies in it
// and is not itself a container.
CQLShape* DatumMemberOf(CQLShape* container);
// The carrier's datum vertex, the kind set to 2; null (kind untouched) without a carrier.
DBPoint* ContainerDatumVertex(CQLShape* container, int* kind);

// Every member moved; then the container's extents, and it is invalidated.
void OffsetContainer(CQLShape* container, MemberArray& members, const CoordPoint& delta);
// The union of the members' computed extents (kEmptyBounds for none).
CoordRect UnionOfMemberExtents(MemberArray& members);
// The container's extents from its members' selection extents, grown by outset when given.
void RecalcContainerExtents(CQLShape* container, std::optional<float> outset = std::nullopt);
// The centre of valid, finite extents; else (0, 0).
CoordPoint ExtentsCentreOrOrigin(const CoordRect& e);

// A container's copy, made by new from the source: out of the list and the links, every
// member cloned by cloneMembers() while the duplicate's container is the copy; then its
// extents and the datum moved by the duplicate's offset.
template <class CloneMembers>
CQLShape* CloneContainer(
    CQLShape* source, CQLShape* copy, DuplicateAction* action, CloneMembers&& cloneMembers)
{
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
    cloneMembers();
    if (action)
        action->fParams.fContainer = saved;
    copy->RecalcExtents();
    copy->SetDatum(source->GetDatum() + offset);
    return copy;
}

// The container's angle mirrored and its members flipped, about the sums of extents (the
// container's box before the flip) when it is the outermost.
void FlipContainerMembers(CQLShape* container, FlipAction* action, const CoordRect& extents);
// The datum mapped as the action maps, then every member; empty slots are left.
void MapContainerMembers(CQLShape* container, MapAction* action);
// Every member mirrored across the line through a and b.
void MirrorMembers(MemberArray& members, const CoordPoint& a, const CoordPoint& b);
// Every member rotated as the action says, in the given mode; then the extents.
void RotateContainerMembers(CQLShape* container, RotateAction* action, int mode);
// A container's Resize: maps it into the new box and refreshes its dependents.
bool ResizeContainer(CQLShape* container, ResizeAction* action);
