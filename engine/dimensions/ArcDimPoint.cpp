/*
 * Keeps one point of a dimension tied to the shape it measures and answers every change with a
 * tidy-up task on the dimension. A requested position is never stored; it only decides whether a
 * task is needed. When shapes are copied, a second link is built among the copies by write index.
 * When they are saved, the link becomes a record whose last two entries name the followed shape
 * and then the dimension, and ReadArcDimLink depends on that order.
 */
#include "engine/dimensions/ArcDimPoint.h"

#include "engine/geometry/LinkedPointModeSaver.h"
#include "engine/shapes/CQLShape.h"
#include "engine/shapes/ComplexPoints.h"
#include "engine/shapes/DBPoint.h"

namespace {

constexpr int32_t kRadiusType = 69;

DBPoint* VertexOf(CQLShape* shape, int64_t index)
{
    return shape ? shape->GetShapeDBPoint(long(index)) : nullptr;
}

CQLShape* ShapeAtIndex(const std::vector<CQLShape*>& shapes, int32_t index)
{
    // An index of -1 or one past the end gives null, so a failed lookup or a number from a record
    // can be passed in unchecked.
    return index >= 0 && size_t(index) < shapes.size() ? shapes[size_t(index)] : nullptr;
}

} // namespace

ArcDimPoint::ArcDimPoint(CQLShape* dimension, int64_t pointIndex, CQLShape* followed)
    : LinkedPoint(1,
        VertexOf(dimension, pointIndex) ? VertexOf(dimension, pointIndex)->GetCoordPoint()
                                        : CoordPoint())
    , fDimension(dimension)
    , fFollowedShape(followed)
    , fPointIndex(pointIndex)
{
    // If the dimension has no such point, the link starts at the default position and gets no
    // follower here.
    if (DBPoint* vertex = VertexOf(dimension, pointIndex)) {
        LinkedPoint* link = AddFollower(vertex, dimension, int32_t(pointIndex), false);
        vertex->SetLinkedPoint(link);
    }
}

ArcDimPoint::~ArcDimPoint() = default;

void ArcDimPoint::SetBothPositions(const CoordPoint& p)
{
    fPosition[0] = fPosition[1] = p;
}

void ArcDimPoint::SetPoint(const CoordPoint& p, DBPoint*)
{
    // The comparison uses the position GetPoint gives while the mode saver is alive; the inner
    // scope ends it before anything is invalidated or queued.
    CoordPoint reported;
    {
        LinkedPointModeSaver mode;
        reported = GetPoint();
    }
    if (p == reported || !fDimension)
        return;
    fDimension->Invalidate();
    // Copied before FollowerMoved runs, because that call can overwrite fPosition; the task is
    // then given the place held before.
    const CoordPoint old[2] = {fPosition[0], fPosition[1]};
    FollowerMoved(VertexOf(fDimension, fPointIndex), fDimension, int32_t(fPointIndex), old);
}

void ArcDimPoint::FollowerMoved(DBPoint*, CQLShape*, int32_t, const CoordPoint oldPositions[2])
{
    if (!fDimension)
        return;
    // A dimension of type 69 takes the followed shape's point 0 at once; for other types the
    // positions are left as they are here.
    if (fDimension->fShapeType == kRadiusType && fFollowedShape)
        SetBothPositions(fFollowedShape->GetShapePoint(0));
    fDimension->Invalidate();
    CoordPoint old[2] = {fPosition[0], fPosition[1]};
    if (oldPositions) {
        old[0] = oldPositions[0];
        old[1] = oldPositions[1];
    }
    fDimension->CreateTidyUpTask(VertexOf(fDimension, fPointIndex), old, long(fPointIndex));
}

void ArcDimPoint::RelinkCopies(const std::vector<CQLShape*>& copies)
{
    // The write index of an original is used as its place in the list of copies, so both lists
    // must run in the same order.
    CQLShape* dimension = ShapeAtIndex(copies, GetShapeWriteIndex(fDimension));
    CQLShape* followed = ShapeAtIndex(copies, GetShapeWriteIndex(fFollowedShape));
    if (!dimension || !followed)
        return;
    auto* fresh = new ArcDimPoint(dimension, fPointIndex, followed);
    for (uint64_t i = fFollowers.GetCount(); i-- > 0;) {
        LinkFollower& f = fFollowers[i];
        // The constructor of the fresh link has already added the dimension's own point; adding it
        // again would list it twice.
        if (f.fShape == fDimension && f.fPoint == VertexOf(fDimension, fPointIndex))
            continue;
        CQLShape* copy = ShapeAtIndex(copies, GetShapeWriteIndex(f.fShape));
        const int32_t index = copy ? f.ResolveVertexIndex() : -1;
        DBPoint* vertex = index >= 0 ? copy->GetShapeDBPoint(index) : nullptr;
        if (!vertex)
            continue;
        // A copied point that already carries a link gives it up first, whether it follows
        // directly or indirectly.
        if (vertex->GetLinkPointer())
            vertex->Unlink();
        LinkedPoint* link = fresh->AddFollower(vertex, copy, index, f.fIndirect);
        if (!f.fIndirect)
            vertex->SetLinkedPoint(link);
    }
}

std::optional<LinkRecord> ArcDimPoint::BuildLinkRecord()
{
    // A negative write index means the shape has no place among the written ones. Without both
    // ends this kind of record could not be rebuilt, so the base class's record is used instead.
    const int32_t followed = GetShapeWriteIndex(fFollowedShape);
    const int32_t dimension = GetShapeWriteIndex(fDimension);
    if (followed < 0 || dimension < 0)
        return LinkedPoint::BuildLinkRecord();
    // The two trailing entries belong to this record only: the live followers stay as they are.
    LinkRecord record;
    record.fPointType = kArcDimPointType;
    const DBPoint* own = VertexOf(fDimension, fPointIndex);
    for (uint64_t i = 0; i < fFollowers.GetCount(); ++i) {
        LinkFollower& f = fFollowers[i];
        if (f.fPoint == own)
            continue;
        const int32_t w = GetShapeWriteIndex(f.fShape);
        const int32_t index = f.fShape && w >= 0 ? f.ResolveVertexIndex() : -1;
        if (index >= 0)
            record.fEntries.push_back(LinkRecordEntry {w, index, f.fIndirect ? 1 : 0});
    }
    record.fEntries.push_back(LinkRecordEntry {followed, 0, 1});
    record.fEntries.push_back(LinkRecordEntry {dimension, int32_t(fPointIndex), 1});
    return record;
}

void ReadArcDimLink(const LinkRecord& record, const std::vector<CQLShape*>& shapes, int16_t)
{
    // A record needs the followed shape and the dimension as its last two entries.
    const size_t n = record.fEntries.size();
    if (n < 2)
        return;
    // With four entries, 0 and 1 are followers, 2 is the followed shape and 3 the dimension with
    // its point; the loop below stops at i + 2 < 4 for that reason.
    const LinkRecordEntry& last = record.fEntries[n - 1];
    const LinkRecordEntry& before = record.fEntries[n - 2];
    CQLShape* dimension = ShapeAtIndex(shapes, last.fShapeIndex);
    CQLShape* followed = ShapeAtIndex(shapes, before.fShapeIndex);
    DBPoint* own = VertexOf(dimension, last.fVertexIndex);
    if (!dimension || !followed || !own || last.fVertexIndex < 0
        || last.fVertexIndex >= dimension->GetNumShapePoints())
        return;
    if (own->GetLinkPointer())
        own->Unlink();
    auto* point = new ArcDimPoint(dimension, last.fVertexIndex, followed);
    // The constructor has already added the dimension's point, so the list is emptied before that
    // follower is entered again and the point tied to this link.
    point->fFollowers.SetCount(0);
    point->AddFollower(own, dimension, last.fVertexIndex, false);
    own->SetLinkedPoint(point);
    for (size_t i = 0; i + 2 < n; ++i) {
        const LinkRecordEntry& e = record.fEntries[i];
        CQLShape* shape = ShapeAtIndex(shapes, e.fShapeIndex);
        DBPoint* vertex
            = shape && e.fVertexIndex >= 0 && e.fVertexIndex < shape->GetNumShapePoints()
            ? shape->GetShapeDBPoint(e.fVertexIndex)
            : nullptr;
        if (!vertex || vertex == own)
            continue;
        const bool indirect = e.fIndirect != 0;
        // A direct follower that already has a link keeps it and is left out. An indirect one is
        // added without touching the point's own link.
        if (!indirect && vertex->GetLinkPointer())
            continue;
        point->AddFollower(vertex, shape, e.fVertexIndex, indirect);
        if (!indirect)
            vertex->SetLinkedPoint(point);
    }
}

void InstallArcDimLinkReader()
{
    SetLinkRecordReader(kArcDimPointType, &ReadArcDimLink);
}
