#pragma once

#include "engine/actions/ConvertAction.h"

// Makes a spline of each polygon: polygons (3) and free splines (12) become free splines,
// closed polygons (4) poly-splines (14). The new shapes are made through the polygon hooks.
class ConvertToSplineAction : public ConvertAction {
public:
    explicit ConvertToSplineAction(Layer* layer);

    int ApplyToShape(CQLShape* shape) override;
};
