#pragma once

#include "engine/actions/ApplyParams.h"
#include "engine/geometry/CoordRect.h"

// Measures shapes: each visited shape offers its extents and its reach (the end-mark extent
// of its pen, 0 for dimensions) to AddRect, which unites what it accepts into fRect.
class CalcSelExtentsAction : public NonDestructiveAction {
public:
    explicit CalcSelExtentsAction(Layer* layer);

    int ApplyToShape(CQLShape* shape) override;
    virtual int AddRect(CQLShape* shape, const CoordRect& extents, float reach) = 0;

    // All zero until the first rectangle is added.
    CoordRect fRect;

protected:
    // An empty accumulated rectangle counts as absent; empty rectangles added are ignored.
    void Unite(const CoordRect& r);
};

// The measures that compare the shapes with a query rectangle.
class CalcSelExtentsMatchCommonAction : public CalcSelExtentsAction {
public:
    CalcSelExtentsMatchCommonAction(Layer* layer, const CoordRect& query);

    CoordRect fQueryRect;
};
