/*
 * Holds one program-wide table of callbacks through which shape questions are answered. The query
 * functions give 0 or null when the shape is null or its callback is not set.
 */
#include "engine/document/ValueShapeQueries.h"

namespace {
ValueShapeQueries gQueries;
} // namespace

void SetValueShapeQueries(const ValueShapeQueries& queries)
{
    // Replaces the whole table, so an entry left null in queries drops a callback set earlier.
    gQueries = queries;
}

const ValueShapeQueries& GetValueShapeQueries()
{
    return gQueries;
}

uint16_t QueryDimFlags(CQLShape* shape)
{
    return (shape && gQueries.fDimFlags) ? gQueries.fDimFlags(shape) : 0;
}

CQLShape* QueryMeasuredShape(CQLShape* valueShape)
{
    return (valueShape && gQueries.fMeasuredShape) ? gQueries.fMeasuredShape(valueShape) : nullptr;
}

CQLShape* QueryStringTarget(CQLShape* dimensionString)
{
    return (dimensionString && gQueries.fStringTarget) ? gQueries.fStringTarget(dimensionString)
                                                       : nullptr;
}
