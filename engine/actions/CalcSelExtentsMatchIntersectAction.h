#pragma once

#include "engine/actions/CalcSelExtentsAction.h"

// The union of the shapes' extents, multiplied by the scale factor, over the shapes that with
// their end marks touch the query rectangle. A flat extent is widened by one surface unit.
class CalcSelExtentsMatchIntersectAction : public CalcSelExtentsMatchCommonAction {
public:
    CalcSelExtentsMatchIntersectAction(Layer* layer, const CoordRect& query, double scale);

    int ApplyToShape(CQLShape* shape) override;
    int AddRect(CQLShape* shape, const CoordRect& extents, float reach) override;
    // Over the shapes that can meet the query rectangle, when the extents are not scaled.
    bool ApplyToLayer(bool fromBack) override;

    double fScale;
};
