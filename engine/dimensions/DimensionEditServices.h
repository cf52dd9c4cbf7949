#pragma once

#include "engine/geometry/Angles.h"
#include "engine/geometry/CoordPoint.h"
#include "engine/geometry/CoordRect.h"

#include <cstdint>

class CQLShape;
class CSurfaceManager;
class DuplicateAction;
class FlipAction;
class MapAction;
class ResizeAction;
class RotateAction;
struct DuplicateParams;
struct ResizeParams;

// What dimensions read of the geometric visitors, which live above this folder. The document
// side installs the answers; without them the edits leave a dimension as it is.
struct DimensionEditServices {
    const DuplicateParams* (*fCloneParams)(DuplicateAction* action) = nullptr;
    CoordPoint (*fCloneOffset)(DuplicateAction* action) = nullptr;
    // The paste or duplicate ratio times the extra factor when there is one.
    double (*fCloneScale)(DuplicateAction* action) = nullptr;
    // The container whose members are being copied, null at the top.
    CQLShape* (*fCloneContainer)(DuplicateAction* action) = nullptr;
    // The destination layer of the copies, null when there is none.
    CSurfaceManager* (*fCloneLayer)(DuplicateAction* action) = nullptr;
    // The copy made of source so far in this duplicate, null when none.
    CQLShape* (*fCopyOf)(DuplicateAction* action, const CQLShape* source) = nullptr;
    void (*fRecordCopy)(DuplicateAction* action, CQLShape* source, CQLShape* copy) = nullptr;
    // The flip command (-701 horizontal) and the doubled axis coordinates (v sum, h sum).
    int16_t (*fFlipKind)(FlipAction* action) = nullptr;
    CoordPoint* (*fFlipSums)(FlipAction* action) = nullptr;
    // The turn, its centre, the rotate-about code and the action's layer.
    void (*fRotation)(RotateAction* action, TSinCos* turn, CoordPoint* centre, int32_t* about,
        CSurfaceManager** layer)
        = nullptr;
    void (*fMapRects)(MapAction* action, CoordRect* source, CoordRect* destination) = nullptr;
    ResizeParams* (*fResizeParams)(ResizeAction* action) = nullptr;
    // The resize's flag byte (Option held as the handle was dragged).
    uint8_t (*fResizeFlag)(ResizeAction* action) = nullptr;
};

void SetDimensionEditServices(const DimensionEditServices& services);
const DimensionEditServices& GetDimensionEditServices();
