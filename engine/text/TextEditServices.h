#pragma once

#include "engine/geometry/CoordPoint.h"

#include <cstdint>

class DuplicateAction;
class FlipAction;
class ResizeAction;
struct DBPoint;
struct ResizeParams;

// What a text reads of the geometric visitors, which live above the text folder. The
// document side installs the answers; without them the edits leave a text as it is.
struct TextEditServices {
    ResizeParams* (*fResizeParams)(ResizeAction* action) = nullptr;
    // The flip command (-701 horizontal) and the doubled axis coordinates (v sum, h sum).
    int16_t (*fFlipKind)(FlipAction* action) = nullptr;
    CoordPoint* (*fFlipSums)(FlipAction* action) = nullptr;
    // A corner of a copy: scaled by the paste ratio and offset.
    DBPoint (*fCloneCorner)(DuplicateAction* action, const DBPoint& corner) = nullptr;
};

void SetTextEditServices(const TextEditServices& services);
const TextEditServices& GetTextEditServices();
