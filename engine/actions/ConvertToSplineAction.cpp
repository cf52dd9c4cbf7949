/*
 * Turns a polygon or free spline into a curve shape. The installed hooks supply the vertices, the
 * point functions compute a curve from them, and another hook builds the shape that Converted then
 * takes over. Each early exit reports whether a conversion has already been recorded.
 */
#include "engine/actions/ConvertToSplineAction.h"

#include "engine/actions/EditingSupport.h"
#include "engine/actions/SplineConversion.h"
#include "engine/shapes/CQLShape.h"

ConvertToSplineAction::ConvertToSplineAction(Layer* layer)
    : ConvertAction(layer)
{
}

int ConvertToSplineAction::ApplyToShape(CQLShape* shape)
{
    const EditingHooks& hooks = GetEditingHooks();
    const int32_t type = shape->fShapeType;
    if ((type != 3 && type != 4 && type != 12) || !hooks.fPolygonVertices || !hooks.fMakeCurveShape)
        return fConverted ? 1 : 0;
    std::vector<CoordPoint> vertices;
    bool closed = false;
    if (!hooks.fPolygonVertices(shape, &vertices, &closed))
        return fConverted ? 1 : 0;
    // Type 4 gives 14, while 3 and 12 both give 12, so a free spline is rebuilt from its on-curve
    // points.
    const int32_t made = type == 4 ? 14 : 12;
    const std::vector<CoordPoint> points = made == 14 ? PolySplinePoints(vertices, closed)
                                                      : FreeSplineOnCurvePoints(vertices, closed);
    if (points.empty())
        return fConverted ? 1 : 0;
    return Converted(shape, hooks.fMakeCurveShape(shape, made, closed, points, vertices));
}
