#pragma once

#include "engine/actions/ApplyParams.h"
#include "engine/geometry/Angles.h"
#include "engine/geometry/CoordPoint.h"

#include <vector>

// One shape turned back to zero by the rotate-to-zero command, with the angle it had.
struct RotateLogEntry {
    float fAngle = 0;
    TSinCos fSinCos;
    CQLShape* fShape = nullptr;
};

// Turns shapes by fAngle about fRefLongPoint (fRotAbout 1: each shape's rotation centre,
// 2: each shape's datum). Command -7 rotates; -8 turns every shape back to angle 0 about its
// own rotation centre and logs the angles it had.
class RotateAction : public DestructiveAction {
public:
    static constexpr int16_t kRotate = -7;
    static constexpr int16_t kRotateToZero = -8;

    RotateAction(
        int16_t command, Layer* layer, int32_t rotAbout, const CoordPoint& reference, float angle);

    int ApplyToShape(CQLShape* shape) override;
    // Sets the angle and its sine and cosine.
    void SetAngle(float angle);

    float fAngle;
    TSinCos fSinCos;
    int32_t fRotAbout;
    CoordPoint fRefLongPoint;
    std::vector<RotateLogEntry> fLog;
    // With fRotAbout 1, the centre each shape visited was first turned about, in the order of
    // the visits: a turn again over the same shapes (the way back, and forth again) turns each
    // about the same point, which its own centre may no longer be (a group's is its bounds').
    // fNextCentre counts the visits of the present turn; set it to 0 before each.
    std::vector<CoordPoint> fCentres;
    size_t fNextCentre = 0;
};
