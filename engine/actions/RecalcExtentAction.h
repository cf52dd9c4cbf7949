#pragma once

#include "engine/actions/ApplyParams.h"

// Recalculates the extents of every shape it visits, whatever its flags. Shapes whose
// extents depend on units and scale are measured with their own layer as the document's
// active layer.
class RecalcExtentAction : public NonDestructiveAction {
public:
    static constexpr int16_t kCommand = 214;

    explicit RecalcExtentAction(Layer* layer = nullptr);
    int ApplyToShape(CQLShape* shape) override;

protected:
    bool IgnoresFlagFilter() const override { return true; }
};
