#pragma once

#include "engine/shapes/LinkedPoint.h"

#include <cstdint>
#include <optional>
#include <vector>

class CQLShape;

// Ties a point of a dimension (the centre of a radius, diameter or centre-mark dimension) to
// the circle, ellipse or arc it measures. It refuses moves: changes reach the dimension as
// tidy-up tasks, and the dimension refits itself to the followed shape.
class ArcDimPoint : public LinkedPoint {
public:
    // Links the dimension's point to the new point.
    ArcDimPoint(CQLShape* dimension, int64_t pointIndex, CQLShape* followed);
    ~ArcDimPoint() override;

    int32_t GetPointType() const override { return kArcDimPointType; }
    void SetPoint(const CoordPoint& p, DBPoint* mover) override;
    void FollowerMoved(
        DBPoint* vertex, CQLShape* shape, int32_t index, const CoordPoint oldPositions[2]) override;
    void RelinkCopies(const std::vector<CQLShape*>& copies) override;
    std::optional<LinkRecord> BuildLinkRecord() override;

    CQLShape* GetFollowedShape() const { return fFollowedShape; }
    void SetFollowedShape(CQLShape* shape) { fFollowedShape = shape; }
    CQLShape* GetDimension() const { return fDimension; }
    // Both positions, without telling anyone.
    void SetBothPositions(const CoordPoint& p);

    CQLShape* fDimension;
    CQLShape* fFollowedShape;
    int64_t fPointIndex;
};

// Rebuilds an arc-dimension link from a file's link record: the last entry names the
// dimension and its point, the one before the followed shape, the rest are followers.
void ReadArcDimLink(
    const LinkRecord& record, const std::vector<CQLShape*>& shapes, int16_t version);
// Registers the reader with the link records.
void InstallArcDimLinkReader();
