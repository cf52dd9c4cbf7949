#pragma once

#include "engine/actions/CalcSelExtentsAction.h"

// The union of the full extents of the shapes that, less their end marks, lie inside the
// query rectangle.
class CalcSelExtentsMatchIncludeAction : public CalcSelExtentsMatchCommonAction {
public:
    CalcSelExtentsMatchIncludeAction(Layer* layer, const CoordRect& query);

    int AddRect(CQLShape* shape, const CoordRect& extents, float reach) override;
    // Over the shapes that can lie inside the query rectangle.
    bool ApplyToLayer(bool fromBack) override;
};
