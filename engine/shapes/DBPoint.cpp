/*
 * Implements vertices that either hold their own position or follow a linked point shared with
 * other vertices. While a vertex follows, positions are read and written through the link, so
 * moving one vertex moves the shared point and its stored position can be out of date. Linked
 * points know their followers by address, which is why copying, assigning and destroying must
 * register or remove the vertex. The free functions join vertices to a common link and make
 * scaled, flipped or mirrored ones.
 */
#include "engine/shapes/DBPoint.h"

#include "engine/actions/DuplicateAction.h"
#include "engine/actions/FlipAction.h"
#include "engine/geometry/Angles.h"
#include "engine/geometry/LineEquation.h"
#include "engine/imaging/IS.h"
#include "engine/shapes/LinkedPoint.h"

DBPoint::DBPoint(const DBPoint& other)
    : fFlags(other.fFlags)
    , fType(other.fType)
    , fPoint(other.fPoint)
    , fLinkedPoint(nullptr)
{
    // The copied flags may include the linked bit; this call registers the new address and sets
    // the bit to match the result.
    FollowLinkOf(other);
}

DBPoint& DBPoint::operator=(const DBPoint& other)
{
    // Already on the same link, the vertex keeps its registration, including the shape and index
    // recorded with it. This also handles a linked vertex assigned to itself.
    if (Follows() && other.Follows() && fLinkedPoint == other.fLinkedPoint) {
        fFlags = other.fFlags;
        fType = other.fType;
        return *this;
    }
    // Leaving may dissolve a point the source follows too, so look at the source afterwards.
    const uint8_t flags = other.fFlags;
    const uint8_t type = other.fType;
    LeaveLinkedPoint();
    const CoordPoint stored = other.fPoint;
    LinkedPoint* link = other.Follows() ? other.fLinkedPoint : nullptr;
    fFlags = flags;
    fType = type;
    fPoint = stored;
    if (link) {
        // The new follower is recorded with no shape and index -1; AttachToLinkedPoint is the call
        // that supplies them.
        fLinkedPoint = link->AddFollower(this, nullptr, -1, false);
        SetLinkedFlag(fLinkedPoint != nullptr);
    } else {
        fFlags &= uint8_t(~kLinkedFlag);
    }
    return *this;
}

DBPoint::~DBPoint()
{
    if (Follows())
        LeaveLinkedPoint();
    // Runs even when the vertex does not follow, because SetPlainPoint clears the flag without
    // telling the linked point.
    ForgetFollower(this);
}

void DBPoint::FollowLinkOf(const DBPoint& other)
{
    fLinkedPoint = nullptr;
    if (other.Follows()) {
        fLinkedPoint = other.fLinkedPoint->AddFollower(this, nullptr, -1, false);
        SetLinkedFlag(fLinkedPoint != nullptr);
    } else {
        fFlags &= uint8_t(~kLinkedFlag);
    }
}

void DBPoint::LeaveLinkedPoint()
{
    if (Follows()) {
        LinkedPoint* link = fLinkedPoint;
        link->RemoveFollower(this);
    }
    fLinkedPoint = nullptr;
    fFlags &= uint8_t(~kLinkedFlag);
}

CoordPoint DBPoint::LinkedCoordPoint() const
{
    // Needs a non-null link; GetCoordPoint checks Follows first.
    return fLinkedPoint->GetPoint();
}

void DBPoint::SetCoordPoint(const CoordPoint& p)
{
    // The link is told which follower asked for the move; fPoint is left as it was.
    if (Follows())
        fLinkedPoint->SetPoint(p, this);
    else
        fPoint = p;
}

void DBPoint::SetCoordPointAndType(const CoordPoint& p, int type)
{
    SetCoordPoint(p);
    SetType(type);
}

CoordPoint DBPoint::GetLatestPoint() const
{
    return Follows() ? fLinkedPoint->GetLatestPoint() : fPoint;
}

CoordPoint DBPoint::GetScaledPoint(IS* is) const
{
    const CoordPoint p = GetCoordPoint();
    return is ? is->ScalePointForOutput(p) : p;
}

void DBPoint::SetPlainPoint(const CoordPoint& p)
{
    fPoint = p;
    // The pointer itself stays, so GetLinkPointer still returns it while GetLinkedPoint answers
    // null.
    fFlags &= uint8_t(~kLinkedFlag);
}

void DBPoint::Offset(const CoordPoint& delta)
{
    SetCoordPoint(GetCoordPoint() + delta);
}

void DBPoint::OffsetBy(const CoordPoint& p)
{
    // Subtracts, unlike Offset: (10, 10) by (3, 4) gives (7, 6).
    SetCoordPoint(GetCoordPoint() - p);
}

void DBPoint::SetDatumVertex(bool datum)
{
    fFlags = datum ? uint8_t(fFlags | kDatumFlag) : uint8_t(fFlags & ~kDatumFlag);
}

void DBPoint::SetLinkedFlag(bool linked)
{
    fFlags = linked ? uint8_t(fFlags | kLinkedFlag) : uint8_t(fFlags & ~kLinkedFlag);
}

void DBPoint::SetLinkedPoint(LinkedPoint* link)
{
    // Only sets the fields; registering the vertex with the link is up to the caller.
    fLinkedPoint = link;
    SetLinkedFlag(link != nullptr);
}

void DBPoint::Unlink()
{
    if (!Follows())
        return;
    // Must come before leaving, since the stored position may be stale and the link is gone
    // afterwards.
    fPoint = fLinkedPoint->GetPoint();
    LeaveLinkedPoint();
}

// A link followed earlier is not left here, so ShareLinkWith calls Unlink first.
void DBPoint::AttachToLinkedPoint(LinkedPoint* link, CQLShape* shape, int vertex)
{
    if (!link)
        return;
    SetLinkedPoint(link->AddFollower(this, shape, vertex, false));
}

DBPoint DBPoint::CopyUnlinked() const
{
    DBPoint copy(GetCoordPoint(), fType, 0);
    // Overwrites the flags so that bits other than the datum mark survive too.
    copy.fFlags = uint8_t(fFlags & ~kLinkedFlag);
    return copy;
}

CQLShape* DBPoint::GetFollowerShape() const
{
    return Follows() ? fLinkedPoint->GetFollowerShape(this) : nullptr;
}

int DBPoint::GetFollowerVertexIndex() const
{
    return Follows() ? fLinkedPoint->GetFollowerVertexIndex(this) : -1;
}

bool DBPoint::HasLockedFollower() const
{
    return Follows() && fLinkedPoint->HasLockedFollower();
}

void LinkDBPointTo(
    DBPoint* a, CQLShape* shapeA, int vertexA, DBPoint* b, CQLShape* shapeB, int vertexB)
{
    if (!a || !b)
        return;
    LinkedPoint* link = b->GetLinkedPoint();
    if (!link) {
        // Here b follows nothing, so its stored position is its current one.
        link = new LinkedPoint(2, b->GetStoredPoint());
        b->AttachToLinkedPoint(link, shapeB, vertexB);
    }
    link->AddFollower(a, shapeA, vertexA, true);
}

void ShareLinkWith(DBPoint* self, CQLShape* shape, int vertex, DBPoint* other, CQLShape* otherShape,
    int otherVertex)
{
    if (!self || !other)
        return;
    // When other is linked, its link is the one that remains; self's link is used only if other
    // has none.
    if (LinkedPoint* target = other->GetLinkedPoint()) {
        LinkedPoint* own = self->GetLinkedPoint();
        if (own == target)
            return;
        if (own && own->IsLinkedPoint() && target->IsLinkedPoint()) {
            // The followers must move before the old link is deleted, or they would be left
            // pointing at it.
            target->TakeFollowersFrom(own);
            delete own;
            return;
        }
        // When the two links cannot be merged, only self changes over; the other followers of its
        // old link stay there.
        if (own)
            self->Unlink();
        self->AttachToLinkedPoint(target, shape, vertex);
        return;
    }
    if (LinkedPoint* own = self->GetLinkedPoint()) {
        other->AttachToLinkedPoint(own, otherShape, otherVertex);
        return;
    }
    // With neither linked, the new point starts at other's position, and self joins it there.
    auto* link = new LinkedPoint(2, other->GetStoredPoint());
    other->AttachToLinkedPoint(link, otherShape, otherVertex);
    self->AttachToLinkedPoint(link, shape, vertex);
}

void MergeLinks(DBPoint* self, DBPoint* other, CQLShape* shape)
{
    if (!self || !other)
        return;
    // Does nothing unless both vertices follow the same link and that link is of the plain type.
    LinkedPoint* link = self->GetLinkedPoint();
    if (link && link == other->GetLinkedPoint() && link->GetPointType() == kLinkedPointType)
        link->DropShapeAndRetarget(self, other, shape);
}

namespace {
float RatioValue(const LongRatio& ratio)
{
    // Converted before dividing, so 1 over 2 gives 0.5 instead of 0.
    return float(ratio.fN) / float(ratio.fD);
}
} // namespace

DBPoint ScaleAndOffsetDBPoint(
    const DBPoint& source, const CoordPoint& offset, const DuplicateParams& params)
{
    CoordPoint p = source.GetCoordPoint();
    // Equal terms mean no scaling, which also keeps 0 over 0 out of the division. A factor of 0
    // likewise means none. For example, (10, 20) with ratio 1/2, factor 3 and offset (1, 1) goes
    // to (5, 10), (15, 30) and then (16, 31).
    if (params.fRatio.fN != params.fRatio.fD) {
        const float r = RatioValue(params.fRatio);
        p = CoordPoint(p.v * r, p.h * r);
    }
    if (params.fFactor != 0)
        p = CoordPoint(float(p.v * params.fFactor), float(p.h * params.fFactor));
    return DBPoint(p + offset, source.GetType(), char(source.GetFlags() & DBPoint::kDatumFlag));
}

DBPoint MakeFlippedDBPoint(const DBPoint& source, const FlipAction* action)
{
    // A linked source makes the copy a follower too, so setting its position below moves the
    // shared point.
    DBPoint copy(source);
    CoordPoint p = copy.GetCoordPoint();
    // Commands other than horizontal flip v. With a sum of 40, a coordinate of 12 becomes 28.
    if (action->fCmd == kFlipHorizontal)
        p.h = action->fMirrorSums.h - p.h;
    else
        p.v = action->fMirrorSums.v - p.v;
    copy.SetCoordPoint(p);
    return copy;
}

float ScaleLength(float value, const LongRatio& ratio, double factor)
{
    // The division is made for every ratio, so fD must not be zero.
    value *= RatioValue(ratio);
    if (factor != 0)
        value = float(value * factor);
    return value;
}

CoordPoint ScaleCoordPoint(const CoordPoint& p, const LongRatio& ratio, double factor)
{
    return CoordPoint(ScaleLength(p.v, ratio, factor), ScaleLength(p.h, ratio, factor));
}

void ScaleDBPoint(DBPoint* point, const LongRatio& ratio, double factor)
{
    // Tests one bit, so a type that combines it with others is also left alone.
    if (!point || (point->GetType() & DBPoint::kNoScaleType))
        return;
    point->SetCoordPoint(ScaleCoordPoint(point->GetCoordPoint(), ratio, factor));
}

DBPoint ReflectDBPoint(const DBPoint& vertex, const CoordPoint& a, const CoordPoint& b)
{
    DBPoint reflected(vertex);
    reflected.SetCoordPoint(ReflectPoint(vertex.GetCoordPoint(), a, b));
    return reflected;
}

DBPoint* GetEmptyDBPoint()
{
    // One object is shared by all callers, so a change made through the pointer is seen by later
    // ones.
    static DBPoint empty;
    return &empty;
}
