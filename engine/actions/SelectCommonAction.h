#pragma once

#include "engine/actions/ApplyParams.h"
#include "engine/actions/FrameSelector.h"
#include "engine/geometry/CoordRect.h"

// Selects (108), deselects (101) or toggles (106) shapes by the frame-selection rules, so
// that linked labels follow their partners. Never stops a walk.
class SelectCommonAction : public NonDestructiveAction {
public:
    SelectCommonAction(int16_t cmd, Layer* layer, const CoordRect& rect);

    int ApplyToShape(CQLShape* shape) override;
    bool ApplyToArray(TDynamicArray<CQLShape*>* shapes) override;
    // The members in index order.
    bool ApplyToGroupMembers(CQLShape* group, bool forward) override;
    // The layer's shapes from the back that pass the flag filter.
    bool ApplyToLayer(bool fromBack) override;

    CoordRect fRect;

private:
    FrameSelector fSelector;
};
