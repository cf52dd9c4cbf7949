#pragma once

#include "engine/actions/ConvertAction.h"

// Makes a polygon of each curve: free splines (12) become polygons (3), poly-splines (14)
// type 4, on the vertices the curves were made from.
class ConvertToFreehandAction : public ConvertAction {
public:
    explicit ConvertToFreehandAction(Layer* layer);

    int ApplyToShape(CQLShape* shape) override;
};
