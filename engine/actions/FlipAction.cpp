/*
 * Mirrors a shape through its own Flip, then settles its datum and redraws it; if Flip refuses,
 * nothing more happens.
 */
#include "engine/actions/FlipAction.h"

#include "engine/shapes/CQLShape.h"

FlipAction::FlipAction(Layer* layer, int16_t command, const CoordPoint& mirrorSums)
    : DestructiveAction(command, layer)
    , fMirrorSums(mirrorSums)
{
}

int FlipAction::ApplyToShape(CQLShape* shape)
{
    if (!shape->Flip(this))
        return 0;
    if (shape->GetDatumKind() == 2) {
        // The sums are read after Flip, which may set them. With an h sum of 30, 10 becomes 20.
        CoordPoint d = shape->GetDatum();
        if (fCmd == kHorizontal)
            d.h = fMirrorSums.h - d.h;
        else
            d.v = fMirrorSums.v - d.v;
        shape->SetDatum(d);
    }
    shape->UpdateDatum();
    shape->Invalidate();
    return 1;
}
