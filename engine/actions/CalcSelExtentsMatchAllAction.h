#pragma once

#include "engine/actions/CalcSelExtentsAction.h"

// The union of the shapes' extents less their end-mark extents.
class CalcSelExtentsMatchAllAction : public CalcSelExtentsAction {
public:
    explicit CalcSelExtentsMatchAllAction(Layer* layer);

    int AddRect(CQLShape* shape, const CoordRect& extents, float reach) override;
};
