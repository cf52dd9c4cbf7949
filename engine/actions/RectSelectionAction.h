#pragma once

#include "engine/actions/ApplyParams.h"
#include "engine/actions/FrameSelector.h"
#include "engine/geometry/CoordRect.h"

// A frame drawn with the mouse adds the unselected shapes that lie wholly inside it (edges
// may touch) to the selection. Run over an array of the layer's shapes in list order.
class RectSelectionAction : public NonDestructiveAction {
public:
    static constexpr int16_t kCommand = 104;

    RectSelectionAction(Layer* layer, const CoordRect& frame);

    // One shape, as a one-shape array.
    int ApplyToShape(CQLShape* shape) override;
    bool ApplyToArray(TDynamicArray<CQLShape*>* shapes) override;
    // The layer's shapes in list order; only those that meet the frame are looked at.
    bool ApplyToLayer(bool fromBack) override;

    CoordRect fRect;

private:
    TDynamicArray<CQLShape*> fOne;
    TDynamicArray<CQLShape*> fCandidates;
    FrameSelector fSelector;
};
