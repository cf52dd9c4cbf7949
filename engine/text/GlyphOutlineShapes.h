#pragma once

#include "engine/text/CQLText.h"

#include <vector>

class CQLShape;

// Turns glyph outlines into filled Bezier shapes, one per outline with elements, appended to
// the array in order. The caller owns what is appended.
void ConvertBezierPathsToShapes(
    const std::vector<GlyphOutline>& entries, std::vector<CQLShape*>& shapes);
