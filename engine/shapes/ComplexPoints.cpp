/*
 * Turns stored link records back into live links between shape vertices, and runs operations over
 * the global list of complex points. Records arrive from a stream or from numbered resources, and
 * both paths end in CreateLinkFromLegacyRecord, which picks a reader by point type. Entries name
 * shapes by index in the caller's list, so that list must have the order the record was written
 * against. Versions below 8 follow older rules for wall vertices, which use the installed node
 * count query.
 */
#include "engine/shapes/ComplexPoints.h"

#include "engine/geometry/LException.h"
#include "engine/shapes/CQLShape.h"
#include "engine/shapes/DBPoint.h"
#include "engine/stream/LStream.h"

#include "engine/shapes/OnLinePoint.h"

#include <algorithm>
#include <array>

namespace {
constexpr int32_t kWallTypeId = 103;
constexpr int kPointTypeCount = 5;

// Indexed by point type; slot 0 stays unused, so types 1 to 4 can have a reader.
std::array<LinkRecordReader, kPointTypeCount> gReaders {};
WallNodeCountQuery gWallNodeCount = nullptr;

int32_t ReadInt32(const uint8_t* p)
{
    // Most significant byte first: 0, 0, 1, 2 gives 258. The shifts are done unsigned so that a
    // high first byte does not shift into a sign bit.
    return int32_t(
        uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]));
}

CQLShape* ShapeAt(const std::vector<CQLShape*>& shapes, int32_t index)
{
    // The negative test comes first, because the cast would turn -1 into a huge index.
    if (index < 0 || size_t(index) >= shapes.size())
        return nullptr;
    return shapes[size_t(index)];
}

// The vertex an entry names: in older files a wall's vertex indices wrap around its nodes.
DBPoint* EntryVertex(CQLShape* shape, int32_t vertex, bool wrapWalls, long* index)
{
    long v = vertex;
    if (wrapWalls && shape->fShapeType == kWallTypeId) {
        // A wall's shape points also include its segments' corner vertices, so the plain point
        // count is just the fallback when no query is installed.
        const long nodes = gWallNodeCount ? gWallNodeCount(shape) : shape->GetNumShapePoints();
        if (nodes <= 0)
            return nullptr;
        // With 4 nodes, vertex 5 becomes 1. The remainder keeps the sign, so -1 stays -1 and the
        // next step makes it 3.
        v %= nodes;
        if (v < 0)
            v += nodes;
    }
    if (v < 0 || v >= shape->GetNumShapePoints())
        return nullptr;
    *index = v;
    return shape->GetShapeDBPoint(v);
}

void CreatePlainLink(
    const LinkRecord& record, const std::vector<CQLShape*>& shapes, int16_t version)
{
    auto* fresh = new LinkedPoint(record.fEntries.size(), CoordPoint(0, 0));
    // Another point coming back means the entries joined that one, which leaves the fresh point
    // without followers and free to delete.
    if (ReadLinkRecordEntries(fresh, record, record.fEntries.size(), shapes, version) != fresh
        || fresh->fFollowers.GetCount() >= 2) {
        if (fresh->fFollowers.GetCount() == 0)
            delete fresh;
        return;
    }
    // Fewer than two followers join nothing.
    for (const LinkFollower& f : fresh->fFollowers) {
        // Indirect followers were not pointed at the fresh point, so only vertices that really
        // refer to it are released before it is deleted.
        if (f.fPoint && f.fPoint->GetLinkPointer() == fresh)
            f.fPoint->SetLinkedPoint(nullptr);
    }
    fresh->fFollowers.SetCount(0);
    delete fresh;
}
} // namespace

// Returns the point that took the entries, which may differ from target; the caller then still
// owns an unused target. Entries whose shape or vertex cannot be found are skipped.
LinkedPoint* ReadLinkRecordEntries(LinkedPoint* target, const LinkRecord& record, size_t count,
    const std::vector<CQLShape*>& shapes, int16_t version)
{
    const bool olderFile = version < 8;
    count = std::min(count, record.fEntries.size());

    // In older files a wall vertex may already carry the point that this record continues.
    LinkedPoint* existing = nullptr;
    if (olderFile) {
        for (size_t i = 0; i < count && !existing; ++i) {
            const LinkRecordEntry& e = record.fEntries[i];
            CQLShape* shape = ShapeAt(shapes, e.fShapeIndex);
            if (!shape || shape->fShapeType != kWallTypeId)
                continue;
            long index = 0;
            DBPoint* vertex = EntryVertex(shape, e.fVertexIndex, true, &index);
            if (vertex && vertex->GetLinkPointer() && vertex->GetLinkPointer() != target)
                existing = vertex->GetLinkPointer();
        }
    }

    // The wall vertex that led to the existing point is passed over below as already linked, while
    // the record's free vertices join it.
    LinkedPoint* into = existing ? existing : target;
    for (size_t i = 0; i < count; ++i) {
        const LinkRecordEntry& e = record.fEntries[i];
        CQLShape* shape = ShapeAt(shapes, e.fShapeIndex);
        if (!shape)
            continue;
        long index = 0;
        DBPoint* vertex = EntryVertex(shape, e.fVertexIndex, olderFile, &index);
        if (!vertex)
            continue;
        const bool indirect = e.fIndirect != 0;
        // A vertex follows one point only: one that already does keeps its point.
        if (!indirect && vertex->GetLinkPointer())
            continue;
        into->AddFollower(vertex, shape, int32_t(index), indirect);
        if (!indirect) {
            // Each direct vertex overwrites the position, so the last one added decides where the
            // point lies.
            into->fPosition[0] = into->fPosition[1] = vertex->GetCoordPoint();
            vertex->SetLinkedPoint(into);
        }
    }
    return into;
}

void SuspendAllLinks()
{
    ComplexPoint::ForEachPoint([](ComplexPoint* p) { p->SuspendLinks(); });
}

void ResumeAllLinks()
{
    ComplexPoint::ForEachPoint([](ComplexPoint* p) { p->ResumeLinks(); });
}

void CommitAllLinkedPoints()
{
    ComplexPoint::ForEachPoint([](ComplexPoint* p) { p->CommitPoint(); });
}

void CollectAllComplexPoints(std::vector<ComplexPoint*>& points)
{
    // Appends to the list without clearing it.
    for (ComplexPoint* p = ComplexPoint::First(); p; p = p->Next())
        points.push_back(p);
}

void RelinkAllCopies(const std::vector<CQLShape*>& copies)
{
    ComplexPoint::ForEachPoint([&copies](ComplexPoint* p) { p->RelinkCopies(copies); });
}

void NotifyComplexPointsBegin(void*)
{
    SuspendAllLinks();
}

void NotifyComplexPointsEnd(void*)
{
    ResumeAllLinks();
}

void WriteComplexPointsToStream(LStream* stream, const std::vector<ComplexPoint*>& points)
{
    *stream << int32_t(points.size());
    for (ComplexPoint* p : points)
        p->WriteToStream(stream);
}

void ReadComplexPointsFromStream(
    LStream* stream, const std::vector<CQLShape*>& shapes, int16_t version)
{
    int32_t count = 0;
    *stream >> count;
    for (int32_t i = 0; i < count; ++i) {
        int32_t present = 0;
        *stream >> present;
        if (present == 0)
            continue;
        uint8_t header[LinkRecord::kHeaderSize];
        stream->ReadBlock(header, LinkRecord::kHeaderSize);
        int32_t n = 0;
        *stream >> n;
        // The header and count are already consumed, so skipping here leaves the stream at the
        // next record.
        if (n <= 0)
            continue;
        // The entries must be there before room is made for them.
        const int32_t remaining = stream->GetLength() - stream->GetMarker();
        // Dividing the remaining bytes avoids the overflow that multiplying a damaged, huge count
        // by the entry size could cause.
        if (n > remaining / LinkRecord::kEntrySize)
            LException::Throw(kErrReadError);
        LinkRecord record;
        record.fPointType = ReadInt32(header + 20);
        record.fEntries.resize(size_t(n));
        for (LinkRecordEntry& e : record.fEntries)
            *stream >> e.fShapeIndex >> e.fVertexIndex >> e.fIndirect;
        // All entries have been read by now, so a record of an unknown type can be dropped without
        // upsetting the next one.
        CreateLinkFromLegacyRecord(record, shapes, version);
    }
}

void CreateLinkFromLegacyRecord(
    const LinkRecord& record, const std::vector<CQLShape*>& shapes, int16_t version)
{
    if (record.fPointType == kLinkedPointType) {
        CreatePlainLink(record, shapes, version);
        return;
    }
    // These types are handled before the table is consulted, so a reader registered for one of
    // them is not called.
    if (record.fPointType == kPerpDimPointType || record.fPointType == kOnLinePointType
        || record.fPointType == kAngularDimPointType) {
        OnLinePoint::ReadFromLegacyRecord(record, shapes, version);
        return;
    }
    if (record.fPointType > 0 && record.fPointType < kPointTypeCount
        && gReaders[size_t(record.fPointType)])
        gReaders[size_t(record.fPointType)](record, shapes, version);
}

void ReadLegacyLinkResources(
    const LinkResourceSource& resources, const std::vector<CQLShape*>& shapes)
{
    if (!resources)
        return;
    // Ids must be consecutive: with 256, 257 and 259 present, reading stops at 258. The 32-bit
    // counter can step past INT16_MAX and end the loop.
    for (int32_t id = 256; id <= INT16_MAX; ++id) {
        const std::optional<std::vector<uint8_t>> data = resources(int16_t(id));
        if (!data)
            break;
        // A resource that does not parse is passed over and the next id is still tried; version 7
        // selects the older-file rules.
        if (const std::optional<LinkRecord> record
            = LinkRecord::FromBytes(data->data(), data->size()))
            CreateLinkFromLegacyRecord(*record, shapes, 7);
    }
}

void SetLinkRecordReader(int32_t pointType, LinkRecordReader reader)
{
    if (pointType > 0 && pointType < kPointTypeCount)
        gReaders[size_t(pointType)] = reader;
}

void SetWallNodeCountQuery(WallNodeCountQuery query)
{
    // Has to be installed before older files are read, since EntryVertex consults it for each wall
    // entry.
    gWallNodeCount = query;
}

void MoveHandleToNearerPoint(HandleHitRecord* record, const CoordPoint& p1, const CoordPoint& p2)
{
    if (!record || !record->fPoint)
        return;
    const CoordPoint p = record->fPoint->GetCoordPoint();
    auto distance = [&p](const CoordPoint& q) {
        const double dv = double(q.v) - p.v;
        const double dh = double(q.h) - p.h;
        return dv * dv + dh * dh;
    };
    // Squared distances suffice for comparing: 3 and 2 away compare as 9 and 4, so p2 wins. A tie
    // goes to p1.
    record->fPoint->SetCoordPoint(distance(p2) < distance(p1) ? p2 : p1);
}
