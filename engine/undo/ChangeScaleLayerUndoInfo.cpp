/*
 * Changes a layer's scale and snap index, scales its shapes to match, and keeps the former values
 * in the same fields, so that the next Do reverses the step.
 */
#include "engine/undo/ChangeScaleLayerUndoInfo.h"

#include "engine/actions/ChangeScaleAction.h"
#include "engine/document/Layer.h"

ChangeScaleLayerUndoInfo::ChangeScaleLayerUndoInfo(Layer* layer, LongRatio scale)
    : UndoInfo(layer)
    , fScale(scale)
{
}

void ChangeScaleLayerUndoInfo::Do()
{
    if (!fLayer)
        return;
    const LongRatio old = fLayer->GetScaleRatio();
    fLayer->SetScale(fScale);
    const int16_t oldSnap = fLayer->GetSnapIndex();
    fLayer->SetSnapIndex(fSnapIndex);
    // A refused ratio leaves the scale, and so the shapes, as they were.
    const LongRatio now = fLayer->GetScaleRatio();
    // The zero tests guard the divisions. Going from 1/50 to 1/100 gives 0.01 / 0.02 = 0.5, and
    // the way back gives 2. A ratio that stayed the same gives 1.
    if (old.fN != 0 && old.fD != 0 && now.fD != 0) {
        const double factor = (double(now.fN) / double(now.fD)) / (double(old.fN) / double(old.fD));
        ChangeScaleAction action(fLayer, factor);
        action.ApplyToLayer(true);
    }
    fScale = old;
    fSnapIndex = oldSnap;
}

void ChangeScaleLayerUndoInfo::UndoRedo()
{
    UndoInfo::UndoRedo();
    Do();
}
