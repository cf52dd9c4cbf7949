#pragma once

#include <cstdint>

// Display codes of a distance display record.
enum : int32_t {
    kDimDisplayMetres = 2,
    kDimDisplayDecimetres = 3,
    kDimDisplayCentimetres = 4,
    kDimDisplayMillimetres = 5,
    kDimDisplayDecimalFeet = 6,
    kDimDisplayDecimalInches = 7,
    kDimDisplayFeetFractionalInches = 8,
    kDimDisplayFeetDecimalInches = 9,
    kDimDisplayFractionalInches = 10,
    kDimDisplayPlainNumber = 11,
};

// How a document shows lengths: the display code, world units per display unit, screen units
// per display unit and the decimal places (for fractional displays, the fraction's
// denominator).
struct DimUnitDS {
    int32_t fDisplay = 0;
    double fUnitToWorld = 0;
    double fConversionTimesFraction = 0;
    int16_t fPlaces = 0;
};

// Stores the places, then the display, world units and screen factor of the unit code, the
// latter from the frame's unit resolution (or, for decimal inches, the launch-time fractional
// inch resolution). An unknown code leaves those three fields as they are; returns whether
// the code was known.
bool FillDimUnitDS(DimUnitDS& units, int unitCode, int16_t places, int16_t frameResolution);

// 2 for metric codes, 1 for decimal feet, 0 for the other English codes.
int UnitTypeForUnits(int unitCode);

// A page length of a dimension standard (inches for English codes, millimetres for metric
// ones) in screen units at zoom 1.
float DimLengthToScreen(int unitCode, float length);
