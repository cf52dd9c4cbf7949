#pragma once

#include "engine/shapes/OnLinePoint.h"

// An on-line point whose host, a perpendicular dimension, turns to face the foot.
class PerpDimPoint : public OnLinePoint {
public:
    using OnLinePoint::OnLinePoint;

    int32_t GetPointType() const override { return kPerpDimPointType; }
    void FollowerMoved(
        DBPoint* vertex, CQLShape* shape, int32_t index, const CoordPoint oldPositions[2]) override;
};

// The anchor of a perpendicular dimension, answered by the dimensions; without an answer the
// host's vertex 1 serves.
using PerpDimAnchorQuery = bool (*)(CQLShape* host, CoordPoint* anchor);
void SetPerpDimAnchorQuery(PerpDimAnchorQuery query);
CoordPoint GetPerpDimAnchor(CQLShape* host);
