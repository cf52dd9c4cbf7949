#pragma once

#include "engine/geometry/LongRatio.h"

#include <cstddef>
#include <cstdint>

// Unit codes of a document. The model's length unit is a tenth of a millimetre.
enum : uint16_t {
    kUnitMillimetres = 0,
    kUnitCentimetres = 1,
    kUnitDecimetres = 2,
    kUnitMetres = 3,
    kUnitFractionalInches = 1027,
    kUnitFeetFractionalInches = 1028,
    kUnitDecimalInches = 0x4000,
    kUnitFeetDecimalInches = 0x4001,
    kUnitDecimalFeet = 0x4002,
};

// Any of these bits marks an English unit code.
constexpr uint16_t kEnglishUnitBits = 0x4400;
constexpr uint16_t kInchUnitBit = 0x0400;
constexpr uint16_t kDecimalUnitBit = 0x4000;

// Model units per inch, per foot and per millimetre.
constexpr int32_t kModelUnitsPerInch = 254;
constexpr int32_t kModelUnitsPerFoot = 3048;
constexpr int32_t kModelUnitsPerMillimetre = 10;

inline bool IsEnglishUnits(uint16_t code)
{
    return (code & kEnglishUnitBits) != 0;
}

// The document's unit settings, in their stored order.
struct DocUnits {
    uint16_t fDefUnits = 0;
    int16_t fDefPlaces = 0;
    int16_t fDefAngleUnits = 0; // coded, see EncodeAngleUnits
    int16_t fDefAnglePlaces = 0;
    struct {
        int16_t v = 96;
        int16_t h = 96;
    } fDefResolution;
    int16_t fDefScaleIndex = 4;
    int16_t fDefSnapIndex = 4;
};

// An angle unit a (0 decimal degrees, -1 degrees and minutes, -2 with seconds, a positive
// count: that many units to the full turn) in its stored form and back.
int16_t EncodeAngleUnits(int angleUnits);
int DecodeAngleUnits(int16_t coded);

// Both terms non-zero.
inline bool IsValidLongRatio(const LongRatio& r)
{
    return r.fN != 0 && r.fD != 0;
}
// Equal in value: the cross products, taken in 64 bits, are equal.
inline bool LongRatiosEqual(const LongRatio& a, const LongRatio& b)
{
    return int64_t(a.fN) * b.fD == int64_t(b.fN) * a.fD;
}
// Stored and passed as one 64-bit value, fN in the low half.
inline uint64_t PackLongRatio(const LongRatio& r)
{
    return uint64_t(uint32_t(r.fN)) | (uint64_t(uint32_t(r.fD)) << 32);
}
inline LongRatio UnpackLongRatio(uint64_t packed)
{
    return LongRatio {int32_t(uint32_t(packed)), int32_t(uint32_t(packed >> 32))};
}

// The screen values measured once at launch. Until then: 72 dots per inch, and the unit
// resolutions 72, 72, 28 and 86.
struct LaunchScreenValues {
    double MainScreenWidth = 0;
    double MainScreenHeight = 0;
    double ScreenResolution = 72; // dots per inch
    int16_t FractionalInchResolution = 72; // pixels per inch: 1027, 1028 and the fallback
    int16_t DecimalInchResolution = 72; // pixels per inch: the 0x4000 family
    int16_t MetricResolution = 28; // pixels per centimetre
    int16_t DecimalFootResolution = 86; // pixels per tenth of a foot: 0x4002
};
LaunchScreenValues& GetLaunchScreenValues();
// Back to the values before measurement.
void ResetLaunchScreenValues();
// Derives the four unit resolutions from the screen's measured dots per inch.
void InitScreenResolutionUnits(double dotsPerInch);

// The launch-time resolution of the code's family, or with nominal the fixed value (metric
// 28, inches 72, the 0x4000 family 72, feet 86). Codes of no family take the inch value.
int16_t GetUnitResolution(uint16_t unitCode, bool nominal);
// Document units per point of the screen at its launch-time resolution.
double GetUnitsPerPoint(uint16_t unitCode);

// The factor between layer units and the unit's screen measure. v is the family's launch-time
// resolution with useScreen, else ratio.fN / ratio.fD.
double ComputeUnitConversion(
    uint16_t unitCode, LongRatio ratio, bool precise, bool useScreen, bool printAdjust);

// A drawing scale in screen units of the unit system at the given resolution, reduced. False,
// with out untouched, for an invalid scale or one whose reduced terms do not fit 32 bits.
bool ComputeScaleUnitRatio(LongRatio scale, int16_t resolution, uint16_t unitCode, LongRatio* out);
// The unit ratio multiplied back by the unit factor and divided by the scale: the screen
// units per model unit that the unit conversion takes as its ratio.
LongRatio ComputeUnitScale(LongRatio unitRatio, LongRatio scale, uint16_t unitCode);

void FillMemory(void* buffer, size_t length, uint8_t value);

// How the system measures: metric or not. Tests install their own answer; null restores the
// locale's.
using MeasurementSystemQuery = bool (*)();
void SetMeasurementSystemQuery(MeasurementSystemQuery query);
bool IsMetricMeasurementSystem();
