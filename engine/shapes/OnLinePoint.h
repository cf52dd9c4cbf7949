#pragma once

#include "engine/shapes/LinkedPoint.h"

#include <cstdint>
#include <vector>

class CQLShape;
struct DBPoint;

// Keeps one vertex of a host shape on the segment between two vertices of a line shape: the
// host vertex takes the foot of the perpendicular from where it is asked to go, clamped to
// the segment's ends.
class OnLinePoint : public LinkedPoint {
public:
    OnLinePoint(
        CQLShape* host, int32_t hostVertex, CQLShape* line, long lineVertexA, long lineVertexB);
    ~OnLinePoint() override;

    int32_t GetPointType() const override { return kOnLinePointType; }
    void SetPoint(const CoordPoint& p, DBPoint* mover) override;
    void FollowerMoved(
        DBPoint* vertex, CQLShape* shape, int32_t index, const CoordPoint oldPositions[2]) override;
    void RelinkCopies(const std::vector<CQLShape*>& copies) override;
    std::optional<LinkRecord> BuildLinkRecord() override;
    bool DetachFollower(DBPoint* vertex, std::vector<LinkedPoint*>& visited) override;
    void FollowersRemoved(const std::vector<LinkedPoint*>& dying) override;

    DBPoint* GetFirstLineDBPoint() const { return fLineEnds[0]; }
    DBPoint* GetSecondLineDBPoint() const { return fLineEnds[1]; }
    void SetLineDBPoint(int which, DBPoint* vertex);
    CQLShape* GetHost() const { return fHost; }
    int32_t GetHostVertex() const { return fHostVertex; }

    // Rebuilds a point of type 1, 3 or 4 from its record: the last three entries describe
    // line end b, line end a and the host; the others are ordinary followers.
    static void ReadFromLegacyRecord(
        const LinkRecord& record, const std::vector<CQLShape*>& shapes, int16_t version);
    // A new point of the type (1, 3 or 4; anything else makes an on-line point).
    static OnLinePoint* Make(int32_t type, CQLShape* host, int32_t hostVertex, CQLShape* line,
        long lineVertexA, long lineVertexB);

    DBPoint* fLineEnds[2] = {nullptr, nullptr};
    CQLShape* fHost = nullptr;
    int32_t fHostVertex = 0;

protected:
    // Where the host vertex goes for a wanted position: the foot on the line, clamped to
    // the segment; the wanted position itself without both line ends.
    CoordPoint PlaceOnLine(const CoordPoint& wanted) const;
    void SettleHost(DBPoint* vertex, int32_t index, const CoordPoint oldPositions[2]);
};
