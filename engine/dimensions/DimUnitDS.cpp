/*
 * Translates a unit code into what dimensions need: a display code with its scale factors, a
 * three-way unit type, and a page length in screen units. Metric and English codes are told apart
 * by the English bits.
 */
#include "engine/dimensions/DimUnitDS.h"

#include "engine/dimensions/Units.h"

bool FillDimUnitDS(DimUnitDS& units, int unitCode, int16_t places, int16_t frameResolution)
{
    units.fPlaces = places;
    const double r = frameResolution;
    // The results wait in locals until the code is known, so a failed call never mixes the display
    // of one unit with the factors of another.
    int32_t display;
    double unitToWorld;
    double conversion;
    switch (unitCode) {
    case kUnitMillimetres:
        display = kDimDisplayMillimetres;
        // Ten world units make a millimetre, hence 100, 1000 and 10000 in the next cases. For
        // metric codes r counts screen units per centimetre: r = 28 gives 2.8 per millimetre.
        unitToWorld = 10;
        conversion = r / 10;
        break;
    case kUnitCentimetres:
        display = kDimDisplayCentimetres;
        unitToWorld = 100;
        conversion = r;
        break;
    case kUnitDecimetres:
        display = kDimDisplayDecimetres;
        unitToWorld = 1000;
        conversion = r * 10;
        break;
    case kUnitMetres:
        display = kDimDisplayMetres;
        unitToWorld = 10000;
        conversion = r * 100;
        break;
    case kUnitFractionalInches:
        display = kDimDisplayFractionalInches;
        unitToWorld = kModelUnitsPerInch;
        conversion = r;
        break;
    case kUnitFeetFractionalInches:
        display = kDimDisplayFeetFractionalInches;
        unitToWorld = kModelUnitsPerInch;
        conversion = r;
        break;
    case kUnitDecimalInches:
        display = kDimDisplayDecimalInches;
        unitToWorld = kModelUnitsPerInch;
        conversion = GetLaunchScreenValues().FractionalInchResolution;
        break;
    case kUnitFeetDecimalInches:
        display = kDimDisplayFeetDecimalInches;
        unitToWorld = kModelUnitsPerInch;
        conversion = GetLaunchScreenValues().FractionalInchResolution;
        break;
    case kUnitDecimalFeet:
        display = kDimDisplayDecimalFeet;
        unitToWorld = kModelUnitsPerFoot;
        conversion = r * 10;
        break;
    default:
        return false;
    }
    units.fDisplay = display;
    units.fUnitToWorld = unitToWorld;
    units.fConversionTimesFraction = conversion;
    return true;
}

int UnitTypeForUnits(int unitCode)
{
    if ((unitCode & kEnglishUnitBits) == 0)
        return 2;
    return unitCode == kUnitDecimalFeet ? 1 : 0;
}

float DimLengthToScreen(int unitCode, float length)
{
    const LaunchScreenValues& screen = GetLaunchScreenValues();
    if (unitCode & kEnglishUnitBits) {
        if (unitCode & kInchUnitBit)
            return length * screen.FractionalInchResolution;
        return length * screen.DecimalInchResolution;
    }
    // The length is in millimetres but the resolution is per centimetre, hence the tenth: 3 mm at
    // a resolution of 28 gives 8.4.
    return length * float(screen.MetricResolution * 0.1);
}
