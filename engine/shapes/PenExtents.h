#pragma once

#include "engine/geometry/CoordRect.h"

struct PenModel;

// How far a pen's stroke reaches outside the path: nothing for border position 1 (inside),
// half the width for 2 (centred), the whole width otherwise.
float GetOutsideWidth(const PenModel& pen);
// The extents grown on every side by the outside width and the end-mark extent, divided by
// the drawing scale (a scale that is not positive counts as 1).
void InflateRectForPen(CoordRect* out, const PenModel& pen, const CoordRect& extents, float scale);
