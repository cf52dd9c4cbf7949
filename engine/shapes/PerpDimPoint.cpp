/*
 * Keeps a perpendicular dimension square to its line: when the line moves, the foot of the
 * perpendicular from the anchor is found again, the host is turned to face it and the linked
 * vertex is set from it.
 */
#include "engine/shapes/PerpDimPoint.h"

#include "engine/geometry/Angles.h"
#include "engine/geometry/LineEquation.h"
#include "engine/geometry/LinkedPointModeSaver.h"
#include "engine/shapes/CQLShape.h"
#include "engine/shapes/DBPoint.h"

namespace {
PerpDimAnchorQuery gAnchorQuery = nullptr;
} // namespace

void SetPerpDimAnchorQuery(PerpDimAnchorQuery query)
{
    gAnchorQuery = query;
}

CoordPoint GetPerpDimAnchor(CQLShape* host)
{
    CoordPoint anchor;
    if (!host)
        return anchor;
    // Without a query, or when it answers false, vertex 1 is used, provided the host has at least
    // two points.
    if (gAnchorQuery && gAnchorQuery(host, &anchor))
        return anchor;
    return host->GetNumShapePoints() > 1 ? host->GetShapePoint(1) : anchor;
}

void PerpDimPoint::FollowerMoved(
    DBPoint* vertex, CQLShape*, int32_t index, const CoordPoint oldPositions[2])
{
    LinkedPointModeSaver latest;
    // The result when a line end is missing; it must be read before fPosition[1] is overwritten
    // below.
    CoordPoint placed = fPosition[1];
    if (fLineEnds[0] && fLineEnds[1]) {
        const CoordPoint anchor = GetPerpDimAnchor(fHost);
        CoordPoint foot;
        PerpendicularFoot(
            anchor, fLineEnds[0]->GetCoordPoint(), fLineEnds[1]->GetCoordPoint(), foot);
        if (fHost)
            fHost->fAngle = PointAngle(foot - anchor);
        placed = PlaceOnLine(foot);
    }
    fPosition[1] = fPosition[0];
    LinkedPoint::SetPoint(placed, vertex);
    SettleHost(vertex, index, oldPositions);
}
