/*
 * Small edits on vertices and edges that skip whatever the caller left null.
 */
#include "engine/shapes/PointEdits.h"

#include "engine/actions/DuplicateAction.h"

// The constant true lets an edge finder return this call directly.
bool ReportEdge(const CoordPoint& a, const CoordPoint& b, long ia, long ib, CoordPoint* start,
    CoordPoint* end, long* startIndex, long* endIndex)
{
    if (start)
        *start = a;
    if (end)
        *end = b;
    if (startIndex)
        *startIndex = ia;
    if (endIndex)
        *endIndex = ib;
    return true;
}

// The caller provides room for count vertices in to; without an action they stay as they were.
void DuplicateDBPoints(DBPoint* to, const DBPoint* from, size_t count, DuplicateAction* action)
{
    if (action)
        for (size_t i = 0; i < count; ++i)
            to[i] = ScaleAndOffsetDBPoint(from[i], action->fParams.fOffset, action->fParams);
}
