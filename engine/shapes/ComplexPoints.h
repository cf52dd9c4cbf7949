#pragma once

#include "engine/geometry/CoordPoint.h"
#include "engine/shapes/LinkedPoint.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class CQLShape;
class LStream;
struct HandleHitRecord;

// Operations over every linked point of the process, in the order of their list.
void SuspendAllLinks();
void ResumeAllLinks();
void CommitAllLinkedPoints();
void CollectAllComplexPoints(std::vector<ComplexPoint*>& points);
// After a paste or duplicate; copies are indexed by the write indices of their sources.
void RelinkAllCopies(const std::vector<CQLShape*>& copies);

// Scope-guard callbacks of the writers; the argument is not used.
void NotifyComplexPointsBegin(void* unused);
void NotifyComplexPointsEnd(void* unused);

// The complex-points chunk of drawing files: an int32 count, then each point's record.
void WriteComplexPointsToStream(LStream* stream, const std::vector<ComplexPoint*>& points);
// shapes: the shapes read, indexed by write index. A chunk cut short throws the end-of-data
// error; records that name no read shape or vertex create nothing.
void ReadComplexPointsFromStream(
    LStream* stream, const std::vector<CQLShape*>& shapes, int16_t version);
// Makes the linked point a record describes.
void CreateLinkFromLegacyRecord(
    const LinkRecord& record, const std::vector<CQLShape*>& shapes, int16_t version);

// Reads the first count entries of the record into target or, in files older than version 8,
// into the point a wall vertex of the record already carries. Answers the point that took
// them; entries that name no read shape or vertex are skipped.
LinkedPoint* ReadLinkRecordEntries(LinkedPoint* target, const LinkRecord& record, size_t count,
    const std::vector<CQLShape*>& shapes, int16_t version);

// The resources of type 'Link' of the other platform's files, in file byte order; nothing for
// a missing id.
using LinkResourceSource = std::function<std::optional<std::vector<uint8_t>>(int16_t id)>;
// Reads ids 256, 257, ... until one is missing.
void ReadLegacyLinkResources(
    const LinkResourceSource& resources, const std::vector<CQLShape*>& shapes);

// The linked points of other kinds (on-line, perpendicular, arc and angular dimension points)
// rebuild themselves from their records through readers that their code installs; records of
// a kind without a reader are ignored.
using LinkRecordReader
    = void (*)(const LinkRecord& record, const std::vector<CQLShape*>& shapes, int16_t version);
void SetLinkRecordReader(int32_t pointType, LinkRecordReader reader);
// The number of nodes of a wall, whose vertex indices in older files wrap around it;
// installed by the wall. Without it a wall's vertex count serves.
using WallNodeCountQuery = long (*)(CQLShape* wall);
void SetWallNodeCountQuery(WallNodeCountQuery query);

// Sets the hit vertex (through its link when linked) to whichever of p1 and p2 is nearer to
// its position; p1 on a tie.
void MoveHandleToNearerPoint(HandleHitRecord* record, const CoordPoint& p1, const CoordPoint& p2);
