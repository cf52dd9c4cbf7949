#include "engine/actions/FlipAction.h"

FlipAction::FlipAction(Layer* layer, int16_t command, const CoordPoint& mirrorSums)
    : DestructiveAction(command, layer)
    , fMirrorSums(mirrorSums)
{
}
