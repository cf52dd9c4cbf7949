#pragma once

#include "engine/actions/FlipAction.h"
#include "engine/geometry/Angles.h"
#include "engine/geometry/CoordPoint.h"
#include "engine/geometry/CoordRect.h"
#include "engine/shapes/CQLShape.h"
#include "engine/shapes/ComplexPoints.h"
#include "engine/shapes/ShapeHelpers.h"

#include <cstddef>

class DuplicateAction;

// The edits that the shapes keeping their own vertices share.

// The vertices of a copy placed as the duplicate asks; nothing without one.
void DuplicateDBPoints(DBPoint* to, const DBPoint* from, size_t count, DuplicateAction* action);

// The start of a flip: the shape invalidated and its angle mirrored; the outermost shape sets
// the mirror sums from box() (its vertices' box before the flip).
template <class Box> void BeginFlip(CQLShape* shape, FlipAction* action, Box&& box)
{
    shape->Invalidate();
    shape->fAngle = MirrorAngle(shape->fAngle, action->fCmd);
    if (!shape->GetOwner()) {
        const CoordRect r = box();
        action->fMirrorSums = CoordPoint(r.top + r.bottom, r.left + r.right);
    }
}

// The same with the shape's computed extents as the box.
inline void BeginFlip(CQLShape* shape, FlipAction* action)
{
    BeginFlip(shape, action, [shape] { return shape->ComputeExtents(); });
}

// The results asked for of an edge found from a (vertex ia) to b (vertex ib); true.
bool ReportEdge(const CoordPoint& a, const CoordPoint& b, long ia, long ib, CoordPoint* start,
    CoordPoint* end, long* startIndex, long* endIndex);

// An edge handle hit: findEdge(point, &start, &end) finds the edge at the hit point; mode 2
// moves the point to the edge's midpoint, mode 1 to the nearer end. False without an edge.
template <class FindEdge> bool SnapHandleToEdge(HandleHitRecord* hit, int mode, FindEdge&& findEdge)
{
    if (!hit || !hit->fPoint)
        return false;
    CoordPoint start, end;
    if (!findEdge(hit->fPoint->GetCoordPoint(), &start, &end))
        return false;
    if (mode == 2)
        hit->fPoint->SetCoordPoint(MidPoint(start, end));
    else if (mode == 1)
        MoveHandleToNearerPoint(hit, start, end);
    return true;
}

// The same for the shape's own FindEdgeAtPoint.
inline bool SnapHandleToEdge(CQLShape* shape, HandleHitRecord* hit, int mode)
{
    return SnapHandleToEdge(hit, mode, [shape](const CoordPoint& p, CoordPoint* s, CoordPoint* e) {
        return shape->FindEdgeAtPoint(p, s, e, nullptr, nullptr);
    });
}
