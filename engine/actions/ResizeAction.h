#pragma once

#include "engine/actions/ApplyParams.h"
#include "engine/geometry/CoordPoint.h"
#include "engine/shapes/EllipticalBlocks.h"
#include "engine/shapes/ResizeHelpers.h"

// Resizes shapes by a handle; the shapes' Resize reads and writes fParams, which holds the
// handle and its offset.
class ResizeAction : public DestructiveAction {
public:
    explicit ResizeAction(Layer* layer);

    // Values and dimension texts are left; other shapes resize and their links tidy up.
    int ApplyToShape(CQLShape* shape) override;

    CQLShape* fShape = nullptr;
    uint8_t fMode = 0;
    int32_t fRatio[4] = {1, 1, 1, 1};
    uint8_t fFlag = 0;
    float fXFactor = 0;
    float fYFactor = 0;
    ResizeParams fParams;
    // An arc's state before its resize and the angles of an angle-handle drag.
    ArcResizeState fArcState;
};
