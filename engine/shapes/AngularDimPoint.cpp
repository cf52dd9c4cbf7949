/*
 * Turns a vertex move into a tidy-up task on the host, if there is one.
 */
#include "engine/shapes/AngularDimPoint.h"

#include "engine/shapes/CQLShape.h"

void AngularDimPoint::FollowerMoved(
    DBPoint* vertex, CQLShape*, int32_t index, const CoordPoint oldPositions[2])
{
    if (fHost)
        fHost->CreateTidyUpTask(vertex, const_cast<CoordPoint*>(oldPositions), index);
}
