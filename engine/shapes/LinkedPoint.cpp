#include "engine/shapes/LinkedPoint.h"

#include "engine/geometry/LinkedPointModeSaver.h"
#include "engine/shapes/CQLShape.h"
#include "engine/shapes/DBPoint.h"

#include <algorithm>

namespace {
bool gTidyUpRunning = false;
bool gMoved = false;
DBPoint* gCurrentMover = nullptr;

// A vertex let go by its linked point keeps the position it showed.
void ReleaseVertex(DBPoint* vertex)
{
    if (!vertex)
        return;
    if (LinkedPoint* link = vertex->GetLinkedPoint())
        vertex->fPoint = link->GetPoint();
    vertex->SetLinkedPoint(nullptr);
}
} // namespace

bool IsTidyUpRunning()
{
    return gTidyUpRunning;
}
void SetTidyUpRunning(bool running)
{
    gTidyUpRunning = running;
}
bool GetLinkedPointsMoved()
{
    return gMoved;
}
void SetLinkedPointsMoved(bool moved)
{
    gMoved = moved;
}

// --- ComplexPoint

ComplexPoint::ComplexPoint(SentinelTag)
    : fNext(this)
    , fPrev(this)
{
}

ComplexPoint& ComplexPoint::Sentinel()
{
    static ComplexPoint& sentinel = *new ComplexPoint(SentinelTag {});
    return sentinel;
}

ComplexPoint::ComplexPoint()
{
    LinkIntoList();
}

ComplexPoint::~ComplexPoint()
{
    UnlinkFromList();
}

void ComplexPoint::LinkIntoList()
{
    ComplexPoint& head = Sentinel();
    fPrev = &head;
    fNext = head.fNext;
    head.fNext->fPrev = this;
    head.fNext = this;
}

void ComplexPoint::UnlinkFromList()
{
    if (fNext && fPrev) {
        fPrev->fNext = fNext;
        fNext->fPrev = fPrev;
    }
    fNext = fPrev = nullptr;
}

ComplexPoint* ComplexPoint::First()
{
    ComplexPoint& head = Sentinel();
    return head.fNext == &head ? nullptr : head.fNext;
}

ComplexPoint* ComplexPoint::Next() const
{
    return (!fNext || fNext == &Sentinel()) ? nullptr : fNext;
}

// --- LinkFollower

int32_t LinkFollower::ResolveVertexIndex()
{
    if (!fShape)
        return fVertex;
    if (fVertex >= 0 && fShape->GetShapeDBPoint(fVertex) == fPoint)
        return fVertex;
    fVertex = -1;
    for (long i = fShape->GetNumShapePoints() - 1; i >= 0; --i) {
        if (fShape->GetShapeDBPoint(i) == fPoint)
            fVertex = int32_t(i);
    }
    return fVertex;
}

// --- LinkedPoint

LinkedPoint::LinkedPoint(uint64_t capacity, const CoordPoint& position)
    : fPosition {position, position}
{
    if (capacity)
        fFollowers.Reserve(capacity - 1);
}

LinkedPoint::~LinkedPoint() = default;

CoordPoint LinkedPoint::GetPoint() const
{
    return fPosition[GetShapePositionMode() ? 1 : 0];
}

void LinkedPoint::SetPoint(const CoordPoint& p, DBPoint* mover)
{
    if (p == fPosition[0])
        return;
    if (gTidyUpRunning) {
        fPosition[0] = fPosition[1] = p;
        return;
    }
    if (fFollowers.GetCount() == 0) {
        fPosition[1] = p;
        gMoved = true;
        return;
    }
    for (uint64_t i = fFollowers.GetCount(); i-- > 0;) {
        const LinkFollower& f = fFollowers[i];
        if (f.fPoint != mover && f.fShape)
            f.fShape->Invalidate();
    }
    const CoordPoint old[2] = {fPosition[0], fPosition[0]};
    fPosition[1] = p;
    gMoved = true;

    for (uint64_t i = fFollowers.GetCount(); i-- > 0;) {
        if (i >= fFollowers.GetCount())
            continue; // a handler shortened the list
        LinkFollower& f = fFollowers[i];
        if (f.fPoint == mover || !f.fPoint || !f.fPoint->Follows() || !f.fShape)
            continue;
        if (gCurrentMover == mover && mover)
            continue;
        const int32_t index = f.ResolveVertexIndex();
        LinkedPoint* link = f.fPoint->GetLinkedPoint();
        if (!gCurrentMover) {
            gCurrentMover = mover;
            link->FollowerMoved(f.fPoint, f.fShape, index, old);
            gCurrentMover = nullptr;
        } else {
            link->FollowerMoved(f.fPoint, f.fShape, index, old);
        }
    }
}

CQLShape* LinkedPoint::GetFollowerShape(const DBPoint* vertex)
{
    for (uint64_t i = fFollowers.GetCount(); i-- > 0;) {
        if (fFollowers[i].fPoint == vertex && fFollowers[i].fShape)
            return fFollowers[i].fShape;
    }
    return nullptr;
}

int32_t LinkedPoint::GetFollowerVertexIndex(const DBPoint* vertex)
{
    for (uint64_t i = fFollowers.GetCount(); i-- > 0;) {
        if (fFollowers[i].fPoint == vertex)
            return fFollowers[i].ResolveVertexIndex();
    }
    return -1;
}

bool LinkedPoint::HasLockedFollower()
{
    for (const LinkFollower& f : fFollowers) {
        if (f.fShape && (f.fShape->IsLocked() || f.fShape->IsAttachedValueLocked()))
            return true;
    }
    return false;
}

LinkedPoint* LinkedPoint::AddFollower(
    DBPoint* vertex, CQLShape* shape, int32_t index, bool indirect)
{
    fFollowers.Append(LinkFollower {index, shape, vertex, indirect});
    return this;
}

void LinkedPoint::RemoveEntriesOf(const DBPoint* vertex)
{
    for (uint64_t i = fFollowers.GetCount(); i-- > 0;) {
        if (fFollowers[i].fPoint != vertex)
            continue;
        const uint64_t last = fFollowers.GetCount() - 1;
        if (i != last)
            fFollowers[i] = fFollowers[last];
        fFollowers.SetCount(last);
    }
}

bool LinkedPoint::DetachFollower(DBPoint* vertex, std::vector<LinkedPoint*>& visited)
{
    if (std::find(visited.begin(), visited.end(), this) != visited.end())
        return false;
    visited.push_back(this);

    LinkedPoint* own = vertex ? vertex->GetLinkPointer() : nullptr;
    if (own && own != this)
        own->DetachFollower(vertex, visited);
    RemoveEntriesOf(vertex);

    if (GetPointType() != kLinkedPointType)
        return true;
    for (const LinkFollower& f : fFollowers) {
        if (f.fPoint && f.fPoint->GetLinkPointer() == this)
            return true;
    }
    // Nobody is driven by this point any more: dissolve it.
    for (uint64_t i = fFollowers.GetCount(); i-- > 0;) {
        DBPoint* v = fFollowers[i].fPoint;
        if (!v)
            continue;
        const CoordPoint shown = v->GetCoordPoint();
        if (LinkedPoint* other = v->GetLinkPointer())
            other->DetachFollower(v, visited);
        v->fPoint = shown;
        v->SetLinkedPoint(nullptr);
    }
    fFollowers.SetCount(0);
    return true;
}

void LinkedPoint::RemoveFollower(DBPoint* vertex)
{
    std::vector<LinkedPoint*> visited;
    DetachFollower(vertex, visited);

    std::vector<LinkedPoint*> dying;
    std::vector<LinkedPoint*> staying;
    for (auto it = visited.rbegin(); it != visited.rend(); ++it) {
        LinkedPoint* p = *it;
        const uint64_t count = p->fFollowers.GetCount();
        if (count == 1 && p->GetPointType() == kLinkedPointType) {
            DBPoint* last = p->fFollowers[0].fPoint;
            if (last && last->GetLinkPointer() == p)
                ReleaseVertex(last);
            p->fFollowers.SetCount(0);
            dying.push_back(p);
        } else if (count == 0) {
            dying.push_back(p);
        } else {
            staying.push_back(p);
        }
    }
    for (LinkedPoint* p : staying)
        p->FollowersRemoved(dying);
    for (auto it = dying.rbegin(); it != dying.rend(); ++it)
        delete *it;
}

void LinkedPoint::FollowerMoved(
    DBPoint* vertex, CQLShape* shape, int32_t index, const CoordPoint oldPositions[2])
{
    if (!shape)
        return;
    shape->CreateTidyUpTask(vertex, const_cast<CoordPoint*>(oldPositions), index);
    shape->RecalcExtents();
    shape->Invalidate();
}

void LinkedPoint::TakeFollowersFrom(LinkedPoint* other)
{
    if (!other || other == this)
        return;
    for (uint64_t i = other->fFollowers.GetCount(); i-- > 0;) {
        const LinkFollower f = other->fFollowers[i];
        fFollowers.Append(f);
        if (!f.fIndirect && f.fPoint)
            f.fPoint->SetLinkedPoint(this);
    }
    other->fFollowers.SetCount(0);
}

void LinkedPoint::FollowersRemoved(const std::vector<LinkedPoint*>&) { }

void LinkedPoint::DropShapeAndRetarget(DBPoint*, DBPoint*, CQLShape* shape)
{
    uint64_t kept = 0;
    for (uint64_t i = 0; i < fFollowers.GetCount(); ++i) {
        if (fFollowers[i].fShape == shape)
            continue;
        fFollowers[kept++] = fFollowers[i];
    }
    fFollowers.SetCount(kept);
}
