/*
 * Rebuilds shapes of kinds 12 and 14 as new curve shapes through two hooks, one reading the
 * vertices and one making the shape, and leaves the logging to Converted.
 */
#include "engine/actions/ConvertToFreehandAction.h"

#include "engine/actions/EditingSupport.h"
#include "engine/shapes/CQLShape.h"

ConvertToFreehandAction::ConvertToFreehandAction(Layer* layer)
    : ConvertAction(layer)
{
}

int ConvertToFreehandAction::ApplyToShape(CQLShape* shape)
{
    const EditingHooks& hooks = GetEditingHooks();
    const int32_t type = shape->fShapeType;
    if ((type != 12 && type != 14) || !hooks.fCurveVertices || !hooks.fMakeCurveShape)
        return fConverted ? 1 : 0;
    std::vector<CoordPoint> stored;
    long segments = 0;
    bool closed = false;
    if (!hooks.fCurveVertices(shape, &stored, &segments, &closed) || segments <= 0)
        return fConverted ? 1 : 0;
    // A closed curve takes one vertex per segment. An open one with 5 segments takes 6 for kind 12
    // and 7 for kind 14.
    size_t count = size_t(segments);
    if (!closed)
        count += type == 12 ? 1 : 2;
    // A curve that keeps fewer vertices gives what it has.
    if (count > stored.size())
        count = stored.size();
    stored.resize(count);
    return Converted(shape, hooks.fMakeCurveShape(shape, type == 12 ? 3 : 4, closed, stored, {}));
}
