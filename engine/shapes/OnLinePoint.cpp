/*
 * Ties a host vertex to a line segment and keeps it there through moves, copying, saving and
 * loading. SetPoint passes a request on to FollowerMoved, which projects the position onto the
 * line, stores it through LinkedPoint and then has the host updated. A shared map from line end to
 * the points using it lets a vanishing vertex be cleared out of them, so line ends must be set
 * through SetLineDBPoint to stay registered. BuildLinkRecord puts descriptors of the line and host
 * behind the followers, and ReadFromLegacyRecord takes them off the end again.
 */
#include "engine/shapes/OnLinePoint.h"

#include "engine/geometry/LineEquation.h"
#include "engine/geometry/LinkedPointModeSaver.h"
#include "engine/geometry/PointArithmetic.h"
#include "engine/shapes/AngularDimPoint.h"
#include "engine/shapes/CQLShape.h"
#include "engine/shapes/ComplexPoints.h"
#include "engine/shapes/DBPoint.h"
#include "engine/shapes/PerpDimPoint.h"

#include <algorithm>
#include <unordered_map>

namespace {
constexpr int32_t kWallTypeId = 103;

// The on-line points by the line ends they keep, so that a line end going away is dropped
// from them rather than left dangling.
std::unordered_map<const DBPoint*, std::vector<OnLinePoint*>>& LineEndUsers()
{
    // Allocated once and not deleted, so the map still exists if a point is destroyed during
    // static destruction at exit.
    static auto* users = new std::unordered_map<const DBPoint*, std::vector<OnLinePoint*>>();
    return *users;
}

void NoteLineEnd(const DBPoint* end, OnLinePoint* point)
{
    if (end)
        LineEndUsers()[end].push_back(point);
}

// Tolerates an end that is null or not registered, which lets the destructor pass both slots even
// when they hold the same vertex or were cleared.
void ForgetLineEnd(const DBPoint* end, OnLinePoint* point)
{
    auto& users = LineEndUsers();
    const auto it = users.find(end);
    if (it == users.end())
        return;
    std::vector<OnLinePoint*>& points = it->second;
    const auto at = std::find(points.begin(), points.end(), point);
    if (at != points.end())
        points.erase(at);
    if (points.empty())
        users.erase(it);
}

void LineEndGone(const DBPoint* vertex)
{
    auto& users = LineEndUsers();
    const auto it = users.find(vertex);
    if (it == users.end())
        return;
    // The list is moved out and its map entry erased first, because the key is about to become a
    // dangling pointer. Both slots of each point are checked, since one vertex may fill both.
    const std::vector<OnLinePoint*> points = std::move(it->second);
    users.erase(it);
    for (OnLinePoint* p : points) {
        for (DBPoint*& end : p->fLineEnds) {
            if (end == vertex)
                end = nullptr;
        }
    }
}

DBPoint* VertexOf(CQLShape* shape, long index)
{
    if (!shape || index < 0 || index >= shape->GetNumShapePoints())
        return nullptr;
    return shape->GetShapeDBPoint(index);
}

CoordPoint PositionOf(CQLShape* shape, long index)
{
    const DBPoint* v = VertexOf(shape, index);
    return v ? v->GetCoordPoint() : CoordPoint();
}

CQLShape* ShapeAt(const std::vector<CQLShape*>& shapes, int32_t index)
{
    if (index < 0 || size_t(index) >= shapes.size())
        return nullptr;
    return shapes[size_t(index)];
}

// The shape, write index and vertex index of a line end, asked of its own linked point.
struct LineEndInfo {
    CQLShape* fShape = nullptr;
    int32_t fWriteIndex = -1;
    int32_t fVertex = -1;
};

// An end that is null or has no link yields a null shape and indexes of -1, which the callers test
// for before copying or writing.
LineEndInfo DescribeLineEnd(DBPoint* end)
{
    LineEndInfo info;
    LinkedPoint* link = end ? end->GetLinkPointer() : nullptr;
    if (!link)
        return info;
    info.fShape = link->GetFollowerShape(end);
    info.fWriteIndex = link->GetFollowerShapeIndex(end);
    info.fVertex = link->GetFollowerVertexIndex(end);
    return info;
}
} // namespace

OnLinePoint::OnLinePoint(
    CQLShape* host, int32_t hostVertex, CQLShape* line, long lineVertexA, long lineVertexB)
    : LinkedPoint(1, PositionOf(host, hostVertex))
    , fHost(host)
    , fHostVertex(hostVertex)
{
    SetVertexGoneHook(LineEndGone);
    SetLineDBPoint(0, VertexOf(line, lineVertexA));
    SetLineDBPoint(1, VertexOf(line, lineVertexB));
    if (DBPoint* v = VertexOf(host, hostVertex)) {
        // A vertex has a single link pointer, so its earlier link is undone before this point
        // takes it over.
        if (v->GetLinkPointer())
            v->Unlink();
        AddFollower(v, host, hostVertex, false);
        v->SetLinkedPoint(this);
    }
}

OnLinePoint::~OnLinePoint()
{
    for (DBPoint* end : fLineEnds)
        ForgetLineEnd(end, this);
}

OnLinePoint* OnLinePoint::Make(int32_t type, CQLShape* host, int32_t hostVertex, CQLShape* line,
    long lineVertexA, long lineVertexB)
{
    switch (type) {
    case kPerpDimPointType:
        return new PerpDimPoint(host, hostVertex, line, lineVertexA, lineVertexB);
    case kAngularDimPointType:
        return new AngularDimPoint(host, hostVertex, line, lineVertexA, lineVertexB);
    default:
        return new OnLinePoint(host, hostVertex, line, lineVertexA, lineVertexB);
    }
}

void OnLinePoint::SetLineDBPoint(int which, DBPoint* vertex)
{
    if (which < 0 || which > 1 || fLineEnds[which] == vertex)
        return;
    // A vertex that fills both slots is registered once. It is therefore forgotten only when the
    // other slot does not hold it too, and noted below only when the other slot does not already
    // have it.
    if (fLineEnds[which] && fLineEnds[1 - which] != fLineEnds[which])
        ForgetLineEnd(fLineEnds[which], this);
    fLineEnds[which] = vertex;
    if (vertex && fLineEnds[1 - which] != vertex)
        NoteLineEnd(vertex, this);
}

CoordPoint OnLinePoint::PlaceOnLine(const CoordPoint& wanted) const
{
    if (!fLineEnds[0] || !fLineEnds[1])
        return wanted;
    const CoordPoint l0 = fLineEnds[0]->GetCoordPoint();
    const CoordPoint l1 = fLineEnds[1]->GetCoordPoint();
    CoordPoint foot;
    PerpendicularFoot(wanted, l0, l1, foot);
    const double d0 = CoordPointDistance(l0, foot);
    const double d1 = CoordPointDistance(l1, foot);
    const double d = CoordPointDistance(l0, l1);
    // The foot lies inside the segment only if it is nearer to each end than the ends are to each
    // other. With ends at 0 and 10 along the line, a foot at 13 gives d0 = 13, d1 = 3 and d = 10,
    // so the nearer end l1 is returned. Coincident ends give d = 0 and also fall through to an
    // end.
    if (d > d0 && d > d1)
        return foot;
    return d0 > d1 ? l1 : l0;
}

void OnLinePoint::SettleHost(DBPoint* vertex, int32_t index, const CoordPoint oldPositions[2])
{
    if (!fHost)
        return;
    fHost->CreateTidyUpTask(vertex, const_cast<CoordPoint*>(oldPositions), index);
    fHost->RecalcExtents();
    fHost->Invalidate();
}

void OnLinePoint::SetPoint(const CoordPoint& p, DBPoint*)
{
    // The request is not stored: the place comes from the line.
    CoordPoint current;
    {
        LinkedPointModeSaver latest;
        current = fPosition[1];
    }
    if (p == current)
        return;
    // Invalidated before the move for the area the host leaves; SettleHost invalidates again
    // afterwards for the area it takes up.
    if (fHost)
        fHost->Invalidate();
    const CoordPoint old[2] = {current, current};
    FollowerMoved(VertexOf(fHost, fHostVertex), fHost, fHostVertex, old);
}

void OnLinePoint::FollowerMoved(
    DBPoint* vertex, CQLShape*, int32_t index, const CoordPoint oldPositions[2])
{
    LinkedPointModeSaver latest;
    // The base version is called by name, because the override would lead back into FollowerMoved.
    LinkedPoint::SetPoint(PlaceOnLine(fPosition[1]), vertex);
    SettleHost(vertex, index, oldPositions);
}

bool OnLinePoint::DetachFollower(DBPoint* vertex, std::vector<LinkedPoint*>& visited)
{
    // The links of the line ends are searched too and may lead back here, so the visited list is
    // what ends the recursion on a cycle.
    if (std::find(visited.begin(), visited.end(), this) != visited.end()
        || fFollowers.GetCount() == 0)
        return false;
    visited.push_back(this);
    for (DBPoint* end : fLineEnds) {
        if (LinkedPoint* link = end ? end->GetLinkPointer() : nullptr)
            link->DetachFollower(vertex, visited);
    }
    // Going backwards, the entry moved into the gap comes from a part already examined, so none is
    // skipped. The order of the followers is not kept.
    for (uint64_t i = fFollowers.GetCount(); i-- > 0;) {
        if (fFollowers[i].fPoint != vertex)
            continue;
        const uint64_t last = fFollowers.GetCount() - 1;
        if (i != last)
            fFollowers[i] = fFollowers[last];
        fFollowers.SetCount(last);
    }
    return true;
}

void OnLinePoint::FollowersRemoved(const std::vector<LinkedPoint*>& dying)
{
    for (DBPoint* end : fLineEnds) {
        // Only links about to die are cleared; a line end tied to a surviving point keeps its
        // link.
        if (end && end->GetLinkPointer()
            && std::find(dying.begin(), dying.end(), end->GetLinkPointer()) != dying.end())
            end->SetLinkedPoint(nullptr);
    }
}

void OnLinePoint::RelinkCopies(const std::vector<CQLShape*>& copies)
{
    const LineEndInfo a = DescribeLineEnd(fLineEnds[0]);
    const LineEndInfo b = DescribeLineEnd(fLineEnds[1]);
    const int32_t hostIndex = GetShapeWriteIndex(fHost);
    // Write indexes double as positions in copies. Both ends must belong to one line shape, which
    // is why only the index of a is checked and used.
    if (!a.fShape || a.fShape != b.fShape || a.fWriteIndex < 0 || a.fVertex < 0 || b.fVertex < 0
        || hostIndex < 0)
        return;
    CQLShape* hostCopy = ShapeAt(copies, hostIndex);
    CQLShape* lineCopy = ShapeAt(copies, a.fWriteIndex);
    if (!hostCopy || !lineCopy)
        return;

    struct Carried {
        CQLShape* fCopy;
        int32_t fIndex;
        bool fIndirect;
    };
    std::vector<Carried> carried;
    const DBPoint* hostVertex = VertexOf(fHost, fHostVertex);
    for (uint64_t i = fFollowers.GetCount(); i-- > 0;) {
        LinkFollower& f = fFollowers[i];
        // The host vertex is left out because the constructor run by Make already attaches its
        // copy.
        if (f.fPoint == hostVertex || !f.fShape)
            continue;
        CQLShape* copy = ShapeAt(copies, GetShapeWriteIndex(f.fShape));
        const int32_t index = f.ResolveVertexIndex();
        if (copy && VertexOf(copy, index))
            carried.push_back(Carried {copy, index, f.fIndirect});
    }

    // GetPointType is virtual, so the copy of a perpendicular or angular point keeps its own type.
    OnLinePoint* made = Make(GetPointType(), hostCopy, fHostVertex, lineCopy, a.fVertex, b.fVertex);
    for (const Carried& c : carried) {
        DBPoint* v = VertexOf(c.fCopy, c.fIndex);
        if (!v)
            continue;
        if (v->GetLinkPointer() && v->GetLinkPointer() != made)
            v->Unlink();
        made->AddFollower(v, c.fCopy, c.fIndex, c.fIndirect);
        // An indirect follower is listed in the new point, but its vertex does not get the point
        // as its link.
        if (!c.fIndirect)
            v->SetLinkedPoint(made);
    }
}

std::optional<LinkRecord> OnLinePoint::BuildLinkRecord()
{
    const uint64_t count = fFollowers.GetCount();
    if (GetShapeWriteIndex(fHost) >= 0) {
        const LineEndInfo a = DescribeLineEnd(fLineEnds[0]);
        const LineEndInfo b = DescribeLineEnd(fLineEnds[1]);
        if (a.fWriteIndex < 0 || b.fWriteIndex < 0)
            return std::nullopt;
        // The descriptors are lent to the follower list only while the base class builds the
        // record, and SetCount below cuts the list back to its real length. The early return above
        // comes before any is appended, so it has nothing to restore.
        if (a.fVertex >= 0 && b.fVertex >= 0 && a.fShape == b.fShape) {
            // Descriptors, read back from the end of the record.
            fFollowers.Append(LinkFollower {a.fVertex, a.fShape, fLineEnds[0], true});
            fFollowers.Append(LinkFollower {b.fVertex, b.fShape, fLineEnds[1], true});
            fFollowers.Append(
                LinkFollower {fHostVertex, fHost, VertexOf(fHost, fHostVertex), true});
        }
    }
    std::optional<LinkRecord> record = LinkedPoint::BuildLinkRecord();
    fFollowers.SetCount(count);
    return record;
}

void OnLinePoint::ReadFromLegacyRecord(
    const LinkRecord& record, const std::vector<CQLShape*>& shapes, int16_t version)
{
    const size_t n = record.fEntries.size();
    if (n < 3)
        return;
    const LinkRecordEntry& hostEntry = record.fEntries[n - 1];
    CQLShape* host = ShapeAt(shapes, hostEntry.fShapeIndex);
    CQLShape* line = ShapeAt(shapes, record.fEntries[n - 2].fShapeIndex);
    if (!host || !line)
        return;
    long a = record.fEntries[n - 2].fVertexIndex;
    long b = record.fEntries[n - 3].fVertexIndex;
    const long lineCount = line->GetNumShapePoints();
    // Brings old vertex numbers into 0 to lineCount - 1, negative ones included: with 4 vertices,
    // -1 becomes (-1 + 4) % 4 = 3 and 5 becomes 1.
    if (record.fPointType == kAngularDimPointType && version <= 7 && line->fShapeType == kWallTypeId
        && lineCount > 0) {
        a = ((a % lineCount) + lineCount) % lineCount;
        b = ((b % lineCount) + lineCount) % lineCount;
    }
    DBPoint* hostVertex = VertexOf(host, hostEntry.fVertexIndex);
    if (!hostVertex || !VertexOf(line, a) || !VertexOf(line, b))
        return;

    OnLinePoint* made = Make(record.fPointType, host, hostEntry.fVertexIndex, line, a, b);
    // Undoes the attachment made by the constructor, so that the host vertex is linked again only
    // if the remaining n - 3 entries include it. The check after reading relies on this.
    made->fFollowers.SetCount(0);
    hostVertex->fPoint = made->fPosition[0];
    hostVertex->SetLinkedPoint(nullptr);

    LinkedPoint* took = ReadLinkRecordEntries(made, record, n - 3, shapes, version);
    if (took == made && hostVertex->GetLinkPointer() == made)
        return;
    // Entries gone elsewhere, or a host that does not follow the point: nothing to keep.
    for (const LinkFollower& f : made->fFollowers) {
        // Vertices still pointing at the new point are released before it is deleted, or they
        // would keep a dangling link.
        if (f.fPoint && f.fPoint->GetLinkPointer() == made)
            f.fPoint->SetLinkedPoint(nullptr);
    }
    made->fFollowers.SetCount(0);
    delete made;
}
