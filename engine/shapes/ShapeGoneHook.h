#pragma once

class CQLShape;

// Told first as any shape goes away, so that shapes that keep pointers to it (value labels)
// can let go.
using ShapeGoneHook = void (*)(CQLShape* shape);
void SetShapeGoneHook(ShapeGoneHook hook);
