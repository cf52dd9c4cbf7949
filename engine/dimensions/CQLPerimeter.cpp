/*
 * Supplies the label's value by handing the shape and info to ComputePerimeterValue.
 */
#include "engine/dimensions/CQLPerimeter.h"

#include "engine/dimensions/ValueFormatting.h"
#include "engine/dimensions/ValueLabelInfo.h"

void CQLPerimeter::ComputeValue(CQLShape* shape, ValueLabelInfo* info) const
{
    ComputePerimeterValue(shape, info);
}
