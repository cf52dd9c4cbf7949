#pragma once

#include "engine/actions/ApplyParams.h"
#include "engine/geometry/Angles.h"
#include "engine/geometry/CoordPoint.h"

class DrawForDragAction;

// Draws the shapes the rotate tool drags, turned by fAngle, through a DrawForDragAction.
class RotFeedbackAction : public DestructiveAction {
public:
    static constexpr int16_t kCommand = -9;
    enum : int32_t {
        kAboutRotationCenter = 1,
        kAboutDatum = 2, // any other value: about fRefLongPoint
    };

    RotFeedbackAction(Layer* layer, DrawForDragAction* drawForDrag);

    int ApplyToShape(CQLShape* shape) override;

    int16_t fFirstTime = 0;
    float fAngle = 0; // degrees
    TSinCos fSinCos;
    int32_t fRotAbout = kAboutRotationCenter;
    CoordPoint fRefLongPoint;
    CoordPoint fNextPoint;
    CoordPoint fScrollOffset; // surface units
    DrawForDragAction* fDrawForDragAction; // not owned
};
