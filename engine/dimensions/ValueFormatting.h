#pragma once

#include "engine/dimensions/DimUnitDS.h"

#include <string>

class CQLShape;
struct ValueLabelInfo;

// An area in square units (254 units to the inch) as text in the record's display unit: the
// value with its places, a blank and the unit name. Empty for display codes 0, 1 and above 10.
// At most 31 bytes.
std::string FormatAreaValue(const DimUnitDS& units, double area);
// A length in units, likewise.
std::string FormatLengthValue(const DimUnitDS& units, double length);

// The shape's area, where its label goes (one label height below the perimeter label when
// that is shown, else the centre of the shape's extents) and the area's text in the units of
// the shape's layer.
void ComputeAreaValue(CQLShape* shape, ValueLabelInfo* info);
// The same with the perimeter, placed below the area label when that is shown.
void ComputePerimeterValue(CQLShape* shape, ValueLabelInfo* info);
