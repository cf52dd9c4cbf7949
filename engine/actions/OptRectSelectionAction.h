#pragma once

#include "engine/actions/ApplyParams.h"
#include "engine/actions/FrameSelector.h"
#include "engine/geometry/CoordRect.h"

// A frame in the touching mode toggles the selection of every shape it touches (touching
// edges count). Run over the layer from the back, one shape at a time.
class OptRectSelectionAction : public NonDestructiveAction {
public:
    static constexpr int16_t kCommand = 107;

    OptRectSelectionAction(Layer* layer, const CoordRect& frame);

    // One shape, as a one-shape array.
    int ApplyToShape(CQLShape* shape) override;
    bool ApplyToArray(TDynamicArray<CQLShape*>* shapes) override;
    // Over the shapes that can meet the frame.
    bool ApplyToLayer(bool fromBack) override;

    CoordRect fRect;

private:
    TDynamicArray<CQLShape*> fOne;
    TDynamicArray<CQLShape*> fCandidates;
    FrameSelector fSelector;
};
