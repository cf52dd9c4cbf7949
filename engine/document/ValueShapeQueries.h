#pragma once

#include <cstdint>

class CQLShape;

// What the selection rules ask of annotation shapes, answered by the modules that define them
// (area and perimeter values, dimension strings). Without an answer: flags 0, no shape.
struct ValueShapeQueries {
    // The 16-bit dimension flags of a dimension-family shape.
    uint16_t (*fDimFlags)(CQLShape* shape) = nullptr;
    // The shape an area or perimeter value measures.
    CQLShape* (*fMeasuredShape)(CQLShape* valueShape) = nullptr;
    // The shape a dimension string labels.
    CQLShape* (*fStringTarget)(CQLShape* dimensionString) = nullptr;
};

void SetValueShapeQueries(const ValueShapeQueries& queries);
const ValueShapeQueries& GetValueShapeQueries();

uint16_t QueryDimFlags(CQLShape* shape);
CQLShape* QueryMeasuredShape(CQLShape* valueShape);
CQLShape* QueryStringTarget(CQLShape* dimensionString);

// Type ids the selection rules test.
enum : int32_t {
    kAreaValueTypeId = 74,
    kPerimeterValueTypeId = 75,
    kDimensionStringTypeId = 79,
    kDimensionLineTypeId = 90,
};
