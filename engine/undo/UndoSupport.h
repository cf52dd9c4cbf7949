#pragma once

#include "engine/document/Layer.h"

// Deselects everything in the layer and selects the shapes again, with redraw; nothing when
// there are no shapes.
void ReselectShapes(Layer* layer, ShapeArray* shapes);
