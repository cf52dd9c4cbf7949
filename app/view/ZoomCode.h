#pragma once

#include "engine/geometry/ZoomCode.h"

#include <cstdint>

// The largest zoom code any drawing allows (x64).
constexpr int16_t kMaxZoomCode = 6;

// The largest zoom code for a drawing whose larger extent side is `side` model units: the
// zoomed drawing must stay within about two million view units; 0 for an empty extent.
int16_t MaxZoomCodeForExtent(float side);
