#pragma once

#include "engine/actions/ApplyParams.h"

#include <cstdint>

// After the document's units changed: dimensions convert their standards and are measured
// and laid out again (through the hooks of their kinds).
class ChangeDimUnitsAction : public NonDestructiveAction {
public:
    static constexpr int16_t kCommand = 1020;

    ChangeDimUnitsAction(Layer* layer, uint16_t units);

    int ApplyToShape(CQLShape* shape) override;

    uint16_t fUnits;
};
