#pragma once

#include "engine/actions/ApplyParams.h"
#include "engine/geometry/Angles.h"
#include "engine/geometry/CoordPoint.h"

// Turns shapes by fAngle about fRefLongPoint (fRotAbout 1: each shape's rotation centre,
// 2: each shape's datum).
class RotateAction : public DestructiveAction {
public:
    RotateAction(
        int16_t command, Layer* layer, int32_t rotAbout, const CoordPoint& reference, float angle);

    float fAngle;
    TSinCos fSinCos;
    int32_t fRotAbout;
    CoordPoint fRefLongPoint;
};
