#pragma once

#include "engine/shapes/CQLFillShape.h"

// The base of box-like shapes: no line ends, and typed sizes become a box handle and offset.
class CQLRectangularShape : public CQLFillShape {
public:
    CQLRectangularShape() = default;
    CQLRectangularShape(const CQLRectangularShape& other) = default;
    CQLRectangularShape(LStream* stream, int type);
    CQLRectangularShape(int type, LStream* stream, const void* colorTable, uint64_t colorCount,
        const DashStyle* dashTable, uint64_t dashCount);

    void SetPenEndCap1(int code) override;
    void SetPenEndCap2(int code) override;
    bool ApplyResizeParams(
        ResizeParams* record, const DoublePoint& current, const TypedResizeValues& values) override;
};

// The drag (v, h) = (y, x) of a typed size, signed for the box handle so that a positive value
// grows the box away from the opposite side.
CoordPoint SignedBoxOffset(int handle, float x, float y);
// The typed change (x, y): the values, less the current size when they are a size.
DoublePoint TypedBoxChange(const DoublePoint& current, const TypedResizeValues& values);
