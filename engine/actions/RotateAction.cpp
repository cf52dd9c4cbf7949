#include "engine/actions/RotateAction.h"

RotateAction::RotateAction(
    int16_t command, Layer* layer, int32_t rotAbout, const CoordPoint& reference, float angle)
    : DestructiveAction(command, layer)
    , fAngle(angle)
    , fSinCos(angle)
    , fRotAbout(rotAbout)
    , fRefLongPoint(reference)
{
}
