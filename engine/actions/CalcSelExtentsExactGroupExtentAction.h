#pragma once

#include "engine/actions/CalcSelExtentsAction.h"

// The exact geometric extent of a group, run over its members: nested containers are
// entered, lines count by their end points, other shapes without the outside part of their
// pens.
class CalcSelExtentsExactGroupExtentAction : public CalcSelExtentsAction {
public:
    CalcSelExtentsExactGroupExtentAction(Layer* layer, CQLShape* group);

    int AddRect(CQLShape* shape, const CoordRect& extents, float reach) override;

    CQLShape* fGroup;
};
