#pragma once

#include "engine/shapes/OnLinePoint.h"

// An on-line point whose angular dimension does all the adjusting itself.
class AngularDimPoint : public OnLinePoint {
public:
    using OnLinePoint::OnLinePoint;

    int32_t GetPointType() const override { return kAngularDimPointType; }
    void FollowerMoved(
        DBPoint* vertex, CQLShape* shape, int32_t index, const CoordPoint oldPositions[2]) override;
};
