/*
 * Vertices of several shapes share one position through a linked point, which keeps a list of
 * follower entries and sends each move on to them. A move travels from SetPoint to FollowerMoved
 * on each follower's own link, while a removal travels from RemoveFollower through DetachFollower,
 * which may dissolve and delete points. Points also sit in a process-wide ring, tagged by scope so
 * that a failed read can discard its own. For writing and copying, the order is SuspendLinks,
 * numbering the shapes, building records or relinking copies, then ResumeLinks. The mover, scope,
 * move flag and tidy-up flag are plain globals shared by all points.
 */
#include "engine/shapes/LinkedPoint.h"

#include "engine/geometry/LinkedPointModeSaver.h"
#include "engine/shapes/CQLShape.h"
#include "engine/shapes/DBPoint.h"
#include "engine/shapes/OnLinePoint.h"
#include "engine/shapes/ShapeSlotTable.h"
#include "engine/stream/LStream.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {
bool gTidyUpRunning = false;
VertexGoneHook gVertexGone = nullptr;
bool gMoved = false;
// The mover of the outermost SetPoint while that call tells its followers, null otherwise. Nested
// SetPoint calls compare against it to stop a move from echoing back.
DBPoint* gCurrentMover = nullptr;
uint64_t gCurrentScope = 0;
// Only grows, so a scope tag is never given out twice and 0 stays free to mean no scope.
uint64_t gLastScope = 0;

// The live linked points, and by vertex the points that have recorded it as an indirect
// follower. A candidate counts only while it lives and still lists the vertex, so entries
// dropped elsewhere need not be told.
std::unordered_set<const LinkedPoint*>& LivePoints()
{
    // Allocated once and never freed, so that points destroyed during program exit can still erase
    // themselves from the set.
    static auto* points = new std::unordered_set<const LinkedPoint*>();
    return *points;
}

std::unordered_map<const DBPoint*, std::vector<LinkedPoint*>>& IndirectRecords()
{
    static auto* records = new std::unordered_map<const DBPoint*, std::vector<LinkedPoint*>>();
    return *records;
}

void NoteIndirectFollower(const DBPoint* vertex, LinkedPoint* point)
{
    if (!vertex)
        return;
    // Dead points are dropped here, at the next note for the same vertex, because the destructor
    // leaves these records alone. The lookup compares addresses only, so a deleted point is not
    // read.
    std::vector<LinkedPoint*>& points = IndirectRecords()[vertex];
    const auto& live = LivePoints();
    std::erase_if(points, [&live](LinkedPoint* p) { return !live.contains(p); });
    if (std::find(points.begin(), points.end(), point) == points.end())
        points.push_back(point);
}

bool Lists(const LinkedPoint* point, const DBPoint* vertex)
{
    for (const LinkFollower& f : point->fFollowers) {
        if (f.fPoint == vertex)
            return true;
    }
    return false;
}

// A vertex let go by its linked point keeps the position it showed.
void ReleaseVertex(DBPoint* vertex)
{
    if (!vertex)
        return;
    // The position has to be copied while the link is still set; afterwards the vertex has nothing
    // but its own fPoint to show.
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

// The head of the ring. It is built with the private constructor, which points it at itself and
// does not call LinkIntoList, since that would ask for the sentinel again. An empty list is thus a
// head whose neighbours are itself, and linking needs no null tests.
ComplexPoint& ComplexPoint::Sentinel()
{
    static ComplexPoint& sentinel = *new ComplexPoint(SentinelTag {});
    return sentinel;
}

ComplexPoint::ComplexPoint()
    : fScope(gCurrentScope)
{
    LinkIntoList();
}

ComplexPoint::~ComplexPoint()
{
    UnlinkFromList();
}

// Inserts right behind the head, which makes the list run newest first and keeps points made
// during ForEachPoint behind its cursor, where they are not visited.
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
    // Null neighbours mean the point is not in the ring, so unlinking twice does nothing. The
    // cursor of ForEachPoint relies on this: it clears its pointers itself before its destructor
    // runs.
    if (fNext && fPrev) {
        fPrev->fNext = fNext;
        fNext->fPrev = fPrev;
    }
    fNext = fPrev = nullptr;
}

ComplexPoint* ComplexPoint::First()
{
    return Sentinel().Next();
}

ComplexPoint* ComplexPoint::Next() const
{
    const ComplexPoint* head = &Sentinel();
    ComplexPoint* p = fNext;
    // Cursors of running ForEachPoint calls sit in the same ring and are stepped over, so a walk
    // started inside such a call meets only real points.
    while (p && p != head && p->fIsCursor)
        p = p->fNext;
    return (!p || p == head) ? nullptr : p;
}

void ComplexPoint::WriteToStream(LStream* stream)
{
    *stream << int32_t(0);
}

// --- ComplexPointScope

ComplexPointScope::ComplexPointScope()
    : fTag(++gLastScope)
    , fOuter(gCurrentScope)
{
    gCurrentScope = fTag;
}

// Scopes must end in the reverse order of their making, as each one restores the tag it found.
// With scope 2 inside scope 1, points tagged 2 become 1 and a later discard of scope 1 still
// catches them.
ComplexPointScope::~ComplexPointScope()
{
    gCurrentScope = fOuter;
    // Points of an outermost scope keep their old tag, which does no harm because no later scope
    // gets the same number.
    if (fOuter == 0)
        return;
    const uint64_t tag = fTag;
    const uint64_t outer = fOuter;
    ComplexPoint::ForEachPoint([tag, outer](ComplexPoint* p) {
        if (p->fScope == tag)
            p->fScope = outer;
    });
}

void ComplexPointScope::DiscardPoints()
{
    const uint64_t tag = fTag;
    ComplexPoint::ForEachPoint([tag](ComplexPoint* p) {
        if (p->fScope != tag)
            return;
        // The entries name shapes and vertices that are already freed, so the list is emptied
        // before the point is deleted.
        if (p->IsLinkedPoint())
            static_cast<LinkedPoint*>(p)->fFollowers.SetCount(0);
        delete p;
    });
}

// --- LinkFollower

int32_t LinkFollower::ResolveVertexIndex()
{
    if (!fShape)
        return fVertex;
    // The stored index is only a hint, since vertices may have been inserted or removed in the
    // shape. It is checked by comparing vertex addresses before a full search is made.
    if (fVertex >= 0 && fShape->GetShapeDBPoint(fVertex) == fPoint)
        return fVertex;
    fVertex = -1;
    // The search runs down to 0 without stopping at a match, so the lowest index wins if the shape
    // gives the same vertex at several places.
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
    // The capacity is unsigned, so zero must skip this line: 0 - 1 would wrap to a huge
    // reservation.
    if (capacity)
        fFollowers.Reserve(capacity - 1);
    LivePoints().insert(this);
}

LinkedPoint::~LinkedPoint()
{
    LivePoints().erase(this);
}

void SetVertexGoneHook(VertexGoneHook hook)
{
    gVertexGone = hook;
}

void ForgetFollower(DBPoint* vertex)
{
    if (!vertex)
        return;
    if (gVertexGone)
        gVertexGone(vertex);
    if (LinkedPoint* own = vertex->GetLinkPointer()) {
        // The link pointer may outlive its point, so membership in the live set is tested before
        // Lists reads anything through it.
        if (LivePoints().contains(own) && Lists(own, vertex))
            own->RemoveFollower(vertex);
        // RemoveFollower may have deleted the point but does not clear this vertex's pointer, so
        // that is done here in either case.
        vertex->SetLinkedPoint(nullptr);
    }
    auto& records = IndirectRecords();
    if (records.empty())
        return;
    const auto it = records.find(vertex);
    if (it == records.end())
        return;
    // The candidates are moved out and their record erased before the loop, because removals run
    // code that may change the map and would invalidate the iterator.
    const std::vector<LinkedPoint*> points = std::move(it->second);
    records.erase(it);
    // Each removal may delete other candidates: look each one up as it comes.
    for (LinkedPoint* p : points) {
        // Being alive is not enough: a new point may occupy the address of a deleted one, so it
        // must also still list the vertex.
        if (LivePoints().contains(p) && Lists(p, vertex))
            p->RemoveFollower(vertex);
    }
}

void UnlinkShapeChain(CQLShape* first)
{
    for (CQLShape* shape = first; shape; shape = shape->fNext) {
        const long count = shape->GetNumShapePoints();
        for (long i = 0; i < count; ++i) {
            DBPoint* vertex = shape->GetShapeDBPoint(i);
            if (!vertex)
                continue;
            vertex->Unlink();
            ForgetFollower(vertex);
        }
    }
}

CoordPoint LinkedPoint::GetPoint() const
{
    return fPosition[GetShapePositionMode() ? 1 : 0];
}

void LinkedPoint::SetPoint(const CoordPoint& p, DBPoint* mover)
{
    if (p == fPosition[0])
        return;
    // During tidy-up the move is final at once: both positions change, no follower is told and the
    // moved flag stays as it was.
    if (gTidyUpRunning) {
        fPosition[0] = fPosition[1] = p;
        return;
    }
    if (fFollowers.GetCount() == 0) {
        fPosition[1] = p;
        gMoved = true;
        return;
    }
    // Follower shapes are invalidated before the position changes, so that the area they leave is
    // covered; FollowerMoved invalidates them again at the new place.
    for (uint64_t i = fFollowers.GetCount(); i-- > 0;) {
        const LinkFollower& f = fFollowers[i];
        if (f.fPoint != mover && f.fShape)
            f.fShape->Invalidate();
    }
    // Both elements hold the settled position, not the previous latest one, so followers measure
    // each move of a drag from where it started.
    const CoordPoint old[2] = {fPosition[0], fPosition[0]};
    fPosition[1] = p;
    gMoved = true;

    for (uint64_t i = fFollowers.GetCount(); i-- > 0;) {
        if (i >= fFollowers.GetCount())
            continue; // a handler shortened the list
        LinkFollower& f = fFollowers[i];
        if (f.fPoint == mover || !f.fPoint || !f.fPoint->Follows() || !f.fShape)
            continue;
        // In a nested call, a move by the vertex that began the outermost one is not passed on
        // again; without this, two linked shapes could keep moving each other.
        if (gCurrentMover == mover && mover)
            continue;
        const int32_t index = f.ResolveVertexIndex();
        // For an indirect entry this is another point than the current one, so the vertex's own
        // link decides how it reacts.
        LinkedPoint* link = f.fPoint->GetLinkedPoint();
        // Only the outermost call sets and clears the mover. Nested calls, even with a mover of
        // their own, leave it in place.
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
    // Searched from the end, so the entry added last wins when a vertex is listed more than once;
    // entries without a shape are passed over.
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
    // Indirect entries are registered by vertex because the vertex's own link pointer leads
    // elsewhere, and ForgetFollower could not find this point through it.
    if (indirect)
        NoteIndirectFollower(vertex, this);
    return this;
}

void LinkedPoint::RemoveEntriesOf(const DBPoint* vertex)
{
    // Fills each gap with the last entry, so the order is not kept. Going backwards means the
    // entry moved in was already checked: removing v from a, v, b turns the list into a, b.
    for (uint64_t i = fFollowers.GetCount(); i-- > 0;) {
        if (fFollowers[i].fPoint != vertex)
            continue;
        const uint64_t last = fFollowers.GetCount() - 1;
        if (i != last)
            fFollowers[i] = fFollowers[last];
        fFollowers.SetCount(last);
    }
}

// Takes the vertex out of this point and of the one it follows, without deleting any point. Each
// point reached is added to visited, which both ends the recursion on circular links and tells
// RemoveFollower which points to settle. Returns false for a point already visited.
bool LinkedPoint::DetachFollower(DBPoint* vertex, std::vector<LinkedPoint*>& visited)
{
    if (std::find(visited.begin(), visited.end(), this) != visited.end())
        return false;
    visited.push_back(this);

    LinkedPoint* own = vertex ? vertex->GetLinkPointer() : nullptr;
    if (own && own != this)
        own->DetachFollower(vertex, visited);
    RemoveEntriesOf(vertex);

    // Other point types stay even when no vertex is driven by them; only a plain linked point is
    // dissolved below.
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
        // The shown position is read before the other link is detached and written back
        // afterwards, so the vertex does not jump when it loses its link.
        const CoordPoint shown = v->GetCoordPoint();
        if (LinkedPoint* other = v->GetLinkPointer())
            other->DetachFollower(v, visited);
        v->fPoint = shown;
        v->SetLinkedPoint(nullptr);
    }
    fFollowers.SetCount(0);
    return true;
}

// Works in two stages: the detaching collects every point touched, then each is sorted into dying
// or staying. Deleting only at the end keeps all pointers in visited valid meanwhile. With
// followers A and B, removing A leaves B alone, so B takes over the position and the point is
// deleted. Callers must not use this point afterwards without checking that it lives.
void LinkedPoint::RemoveFollower(DBPoint* vertex)
{
    std::vector<LinkedPoint*> visited;
    DetachFollower(vertex, visited);

    std::vector<LinkedPoint*> dying;
    std::vector<LinkedPoint*> staying;
    for (auto it = visited.rbegin(); it != visited.rend(); ++it) {
        LinkedPoint* p = *it;
        const uint64_t count = p->fFollowers.GetCount();
        // A plain linked point with one follower joins nothing any more. Other types need only one
        // entry to stay and die at zero.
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
    // Staying points are told while the dying ones still exist, so that they can compare and drop
    // pointers to them.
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
    // Receives the settled position from before the move, along with the vertex index, which is -1
    // when the vertex was not found in the shape.
    shape->CreateTidyUpTask(vertex, const_cast<CoordPoint*>(oldPositions), index);
    shape->RecalcExtents();
    shape->Invalidate();
}

// Moves every entry over in reverse order. Driven vertices are pointed at this point, while
// indirect ones keep their own link and are only registered again. The other point is left alive
// and empty, and positions are not merged.
void LinkedPoint::TakeFollowersFrom(LinkedPoint* other)
{
    if (!other || other == this)
        return;
    for (uint64_t i = other->fFollowers.GetCount(); i-- > 0;) {
        const LinkFollower f = other->fFollowers[i];
        fFollowers.Append(f);
        if (f.fIndirect)
            NoteIndirectFollower(f.fPoint, this);
        else if (f.fPoint)
            f.fPoint->SetLinkedPoint(this);
    }
    other->fFollowers.SetCount(0);
}

void LinkedPoint::FollowersRemoved(const std::vector<LinkedPoint*>&) { }

void LinkedPoint::DropShapeAndRetarget(DBPoint* newVertex, DBPoint* oldVertex, CQLShape* shape)
{
    // Compacts the list in place and in order; kept never passes i, so no unread entry is
    // overwritten.
    uint64_t kept = 0;
    for (uint64_t i = 0; i < fFollowers.GetCount(); ++i) {
        if (fFollowers[i].fShape == shape)
            continue;
        fFollowers[kept++] = fFollowers[i];
    }
    fFollowers.SetCount(kept);
    // A point that keeps a vertex on a line spanned by the old vertex now uses the new one.
    for (const LinkFollower& f : fFollowers) {
        auto* onLine = f.fPoint ? dynamic_cast<OnLinePoint*>(f.fPoint->GetLinkPointer()) : nullptr;
        if (!onLine)
            continue;
        for (int end = 0; end < 2; ++end) {
            if (onLine->fLineEnds[end] == oldVertex)
                onLine->SetLineDBPoint(end, newVertex);
        }
    }
}

// --- Write indices

namespace {
ShapeSlotTable<int32_t>& WriteIndices()
{
    static auto* indices = new ShapeSlotTable<int32_t>();
    return *indices;
}
} // namespace

int32_t GetShapeWriteIndex(const CQLShape* shape)
{
    if (!shape)
        return -1;
    const int32_t* index = WriteIndices().Find(shape);
    return index ? *index : -1;
}

void SetShapeWriteIndex(const CQLShape* shape, int32_t index)
{
    if (!shape)
        return;
    // A negative index erases the entry, so that looking it up gives -1 just as for a shape never
    // numbered.
    if (index < 0)
        WriteIndices().Erase(shape);
    else
        WriteIndices().At(shape) = index;
}

void ReserveShapeWriteIndices(uint64_t count)
{
    WriteIndices().Reserve(count);
}

void PrefetchShapeWriteIndex(const CQLShape* shape)
{
    WriteIndices().Prefetch(shape);
}

void ClearShapeWriteIndices()
{
    WriteIndices().Clear();
}

int32_t LinkedPoint::GetFollowerShapeIndex(const DBPoint* vertex)
{
    return GetShapeWriteIndex(GetFollowerShape(vertex));
}

// --- Suspending and resuming

void LinkedPoint::SuspendLinks()
{
    for (uint64_t i = fFollowers.GetCount(); i-- > 0;) {
        LinkFollower& f = fFollowers[i];
        // Numbers are taken away here, so shapes must be numbered after all links are suspended;
        // suspending later would wipe numbers already given.
        SetShapeWriteIndex(f.fShape, -1);
        if (!f.fIndirect && f.fPoint) {
            // The vertex gets the settled position as its own coordinates and only the flag is
            // cleared. The link pointer stays, which is how ResumeLinks knows what to switch on
            // again.
            f.fPoint->fPoint = fPosition[0];
            f.fPoint->SetLinkedFlag(false);
        }
    }
}

void LinkedPoint::SuspendLink(DBPoint* vertex)
{
    if (!vertex)
        return;
    for (uint64_t i = fFollowers.GetCount(); i-- > 0;) {
        if (fFollowers[i].fPoint != vertex)
            continue;
        vertex->fPoint = fPosition[0];
        vertex->SetLinkedFlag(false);
    }
}

void LinkedPoint::ResumeLinks()
{
    for (uint64_t i = fFollowers.GetCount(); i-- > 0;) {
        const LinkFollower& f = fFollowers[i];
        if (!f.fIndirect && f.fPoint && f.fPoint->GetLinkPointer())
            f.fPoint->SetLinkedFlag(true);
    }
}

void LinkedPoint::ResumeLink(DBPoint* vertex)
{
    if (!vertex)
        return;
    for (uint64_t i = fFollowers.GetCount(); i-- > 0;) {
        if (fFollowers[i].fPoint == vertex && vertex->GetLinkPointer())
            vertex->SetLinkedFlag(true);
    }
}

// --- Copies

void LinkedPoint::RelinkCopies(const std::vector<CQLShape*>& copies)
{
    struct Carried {
        CQLShape* fCopy;
        DBPoint* fVertex;
        int32_t fIndex;
        bool fIndirect;
    };
    std::vector<Carried> carried;
    carried.reserve(size_t(fFollowers.GetCount()));
    for (uint64_t i = 0; i < fFollowers.GetCount(); ++i) {
        LinkFollower& f = fFollowers[i];
        const int32_t w = GetShapeWriteIndex(f.fShape);
        if (!f.fShape || w < 0 || size_t(w) >= copies.size() || !copies[size_t(w)])
            continue;
        const int32_t index = f.ResolveVertexIndex();
        CQLShape* copy = copies[size_t(w)];
        if (index < 0 || index >= copy->GetNumShapePoints())
            continue;
        DBPoint* vertex = copy->GetShapeDBPoint(index);
        if (vertex)
            carried.push_back(Carried {copy, vertex, index, f.fIndirect});
    }
    // A link needs two ends; a single copied follower gets no new point.
    if (carried.size() < 2)
        return;

    // The copied vertices still follow this point (their copy constructors joined them).
    carried[0].fVertex->Unlink();
    auto* link = new LinkedPoint(carried.size(), carried[0].fVertex->GetCoordPoint());
    for (const Carried& c : carried) {
        link->AddFollower(c.fVertex, c.fCopy, c.fIndex, c.fIndirect);
        if (c.fIndirect)
            continue;
        if (c.fVertex->GetLinkPointer() && c.fVertex->GetLinkPointer() != link)
            c.fVertex->Unlink();
        // Read before the vertex joins the new point. Each driven vertex sets the position in
        // turn, so the last one decides where the link lies.
        const CoordPoint p = c.fVertex->GetCoordPoint();
        link->fPosition[0] = link->fPosition[1] = p;
        c.fVertex->SetLinkedPoint(link);
    }
}

// --- Stream form

std::vector<uint8_t> LinkRecord::ToBytes() const
{
    std::vector<uint8_t> bytes;
    bytes.reserve(size_t(GetSize()));
    // Writes the n low bytes of v, highest first: the version 944 in two bytes becomes 3, 176.
    auto put = [&bytes](uint32_t v, int n) {
        for (int i = n - 1; i >= 0; --i)
            bytes.push_back(uint8_t(v >> (8 * i)));
    };
    for (char c : {'Q', 'L', '6', '0'})
        bytes.push_back(uint8_t(c));
    put(uint16_t(kVersion), 2);
    for (int i = 0; i < 14; ++i)
        bytes.push_back(0);
    put(uint32_t(fPointType), 4);
    for (const LinkRecordEntry& e : fEntries) {
        put(uint32_t(e.fShapeIndex), 4);
        put(uint32_t(e.fVertexIndex), 4);
        put(uint32_t(e.fIndirect), 4);
    }
    return bytes;
}

std::optional<LinkRecord> LinkRecord::FromBytes(const uint8_t* bytes, size_t size)
{
    if (!bytes || size < size_t(kHeaderSize))
        return std::nullopt;
    auto get = [bytes](size_t at) {
        // Each byte is widened to unsigned before shifting, as a value of 128 or more shifted by
        // 24 would not fit a signed int.
        return int32_t(uint32_t(bytes[at]) << 24 | uint32_t(bytes[at + 1]) << 16
            | uint32_t(bytes[at + 2]) << 8 | uint32_t(bytes[at + 3]));
    };
    LinkRecord record;
    record.fPointType = get(20);
    // Rounds down to whole entries: 50 bytes leave 26 after the header, which gives two entries
    // and ignores the last 2 bytes.
    const size_t n = (size - kHeaderSize) / kEntrySize;
    record.fEntries.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        const size_t at = kHeaderSize + i * kEntrySize;
        record.fEntries.push_back(LinkRecordEntry {get(at), get(at + 4), get(at + 8)});
    }
    return record;
}

std::optional<LinkRecord> LinkedPoint::BuildLinkRecord()
{
    LinkRecord record;
    record.fPointType = GetPointType();
    for (uint64_t i = 0; i < fFollowers.GetCount(); ++i) {
        LinkFollower& f = fFollowers[i];
        // Followers whose shape is not numbered are not part of what is being written, so their
        // entries are skipped.
        const int32_t w = GetShapeWriteIndex(f.fShape);
        if (!f.fShape || w < 0)
            continue;
        const int32_t index = f.ResolveVertexIndex();
        if (index < 0)
            continue;
        record.fEntries.push_back(LinkRecordEntry {w, index, f.fIndirect ? 1 : 0});
    }
    // With fewer than two written vertices there is nothing to join, so no record is made.
    if (record.fEntries.size() < 2)
        return std::nullopt;
    return record;
}

void LinkedPoint::WriteToStream(LStream* stream)
{
    const uint64_t count = fFollowers.GetCount();
    const std::optional<LinkRecord> record = BuildLinkRecord();
    // Writing must not leave the point with more followers than before, so entries appended while
    // the record was built are cut off.
    if (fFollowers.GetCount() > count)
        fFollowers.SetCount(count);
    if (!record) {
        *stream << int32_t(0);
        return;
    }
    const std::vector<uint8_t> bytes = record->ToBytes();
    *stream << int32_t(1);
    // The entry count goes between header and entries, so the bytes are sent as two blocks. Two
    // entries make 48 bytes: a block of 24, the count 2, then a block of 24.
    stream->WriteBlock(bytes.data(), LinkRecord::kHeaderSize);
    *stream << int32_t(record->fEntries.size());
    stream->WriteBlock(
        bytes.data() + LinkRecord::kHeaderSize, int32_t(bytes.size()) - LinkRecord::kHeaderSize);
}

// --- Queries

bool LinkedPoint::DrivesShape(const CQLShape* shape) const
{
    for (const LinkFollower& f : fFollowers) {
        // Indirect entries do not count: such a vertex is only recorded here and takes its
        // position from another link.
        if (f.fShape == shape && !f.fIndirect)
            return true;
    }
    return false;
}

bool LinkedPoint::HasUnselectedFollower(const CQLShape* except) const
{
    for (const LinkFollower& f : fFollowers) {
        if (f.fShape && f.fShape != except && !f.fShape->IsSelected())
            return true;
    }
    return false;
}

bool LinkedPoint::IsNotIn(const std::vector<LinkedPoint*>& points) const
{
    return std::find(points.begin(), points.end(), this) == points.end();
}
