#pragma once

#include "engine/dimensions/CQLDimShape.h"

// The measure tool's temporary line: never stored nor added to a layer. Its end marks are
// drawn at their plain size whatever the pen's ratios.
class CQLMeasureShape : public CQLDimShape {
public:
    // A null block gives two vertices at the origin and the default pen.
    explicit CQLMeasureShape(const LongLineSkPBlock* block);
    ~CQLMeasureShape() override;

    void Redraw(IS* is, ApplyParams* action, RedrawParams* params) override;
};
