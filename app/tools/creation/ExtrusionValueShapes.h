#pragma once

#include "engine/document/Layer.h"

class CQLShape;

// The area and perimeter labels that travel with a shape replaced by an extrusion.
enum ExtrusionValueShapeFlags : int {
    kHadAreaShape = 1,
    kHadPerimeterShape = 2,
};

// Appends the shape and its attached labels; answers which labels it had.
int CollectShapeWithValueShapes(ShapeArray& list, CQLShape* shape);
// Appends new labels for the shape as the flags ask, then the shape.
void AddShapeWithValueShapes(ShapeArray& list, CQLShape* shape, int flags, Layer* layer);
