#pragma once

#include "engine/geometry/Angles.h"
#include "engine/geometry/CoordPoint.h"
#include "engine/geometry/CoordRect.h"
#include "engine/geometry/LongRatio.h"

#include <cstdint>

class CQLText;
class DuplicateAction;
class FlipAction;
class MapAction;
class RotateAction;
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
    // The turn of a rotation and the point it turns about.
    bool (*fRotation)(RotateAction* action, TSinCos* turn, CoordPoint* centre) = nullptr;
    // The two boxes of a mapping and the text-size ratio it carries.
    bool (*fMapBoxes)(
        MapAction* action, CoordRect* source, CoordRect* destination, LongRatio** textRatio)
        = nullptr;
    // Turns the text by the angle about its rotation centre as the rotate command does.
    void (*fTurnText)(CQLText* text, float angle) = nullptr;
};

void SetTextEditServices(const TextEditServices& services);
const TextEditServices& GetTextEditServices();
