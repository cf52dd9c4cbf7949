/*
 * Converts between stored unit codes, screen resolutions and the scale ratios used for drawing.
 * The resolutions live in one global record that holds defaults until InitScreenResolutionUnits
 * derives them from the measured screen, so factors computed before that call differ from later
 * ones. ComputeScaleUnitRatio and ComputeUnitScale are counterparts: the first folds resolution
 * and unit size into a scale, the second takes scale and unit size out again.
 */
#include "engine/dimensions/Units.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

// Plain globals without a lock; GetLaunchScreenValues hands out a reference through which callers
// can change the record.
LaunchScreenValues gLaunchValues;
MeasurementSystemQuery gMeasurementQuery = nullptr;

enum class UnitFamily { kMetric, kFractionalInch, kDecimalInch, kDecimalFoot, kOther };

UnitFamily FamilyOf(uint16_t code)
{
    if (code <= kUnitMetres)
        return UnitFamily::kMetric;
    if (code == kUnitFractionalInches || code == kUnitFeetFractionalInches)
        return UnitFamily::kFractionalInch;
    if (code == kUnitDecimalInches || code == kUnitFeetDecimalInches)
        return UnitFamily::kDecimalInch;
    if (code == kUnitDecimalFeet)
        return UnitFamily::kDecimalFoot;
    // Codes outside the families end here; they get a conversion factor of 1 and the
    // fractional-inch resolution.
    return UnitFamily::kOther;
}

bool FitsInt32(int64_t v)
{
    return v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max();
}

// Divides both terms in place by their common divisor, which must not be 0, so at least one term
// has to be non-zero.
void Reduce(int64_t& a, int64_t& b)
{
    const int64_t g = GreatestCommonDivisor(a, b);
    a /= g;
    b /= g;
}

bool LocaleIsMetric()
{
    // Both imperial systems that Qt knows, US and UK, count as not metric.
    return QLocale::system().measurementSystem() == QLocale::MetricSystem;
}

} // namespace

int16_t EncodeAngleUnits(int angleUnits)
{
    // Zero and negative units go to the high byte: -1 becomes 256 and -2 becomes 512. Positive
    // counts lie above 1024: 360 becomes 1384. The two ranges stay apart only down to -4, which
    // gives 1024 itself.
    if (angleUnits <= 0)
        return int16_t(-256 * angleUnits);
    return int16_t(angleUnits + 1024);
}

int DecodeAngleUnits(int16_t coded)
{
    if (coded <= 1024)
        return -(coded >> 8);
    return coded - 1024;
}

LaunchScreenValues& GetLaunchScreenValues()
{
    return gLaunchValues;
}

void ResetLaunchScreenValues()
{
    gLaunchValues = LaunchScreenValues();
}

void InitScreenResolutionUnits(double dotsPerInch)
{
    LaunchScreenValues& v = gLaunchValues;
    const double r = dotsPerInch;
    v.ScreenResolution = r;
    // Each resolution is rounded to a multiple, of 8, 10, 5 and 10 in turn. 96 dots per inch give
    // 96, 100, 40 and 120. 72 dots give 72, 70, 30 and 90, which are not the defaults of the
    // record.
    v.FractionalInchResolution = int16_t(std::trunc((r + 4) * 0.125) * 8);
    v.DecimalInchResolution = int16_t(std::trunc((r + 5) / 10) * 10);
    v.MetricResolution = int16_t(std::trunc((r / 2.54 + 2.5) / 5) * 5);
    v.DecimalFootResolution = int16_t(std::trunc((r * 12 / 10 + 5) / 10) * 10);
}

int16_t GetUnitResolution(uint16_t unitCode, bool nominal)
{
    switch (FamilyOf(unitCode)) {
    case UnitFamily::kMetric:
        return nominal ? 28 : gLaunchValues.MetricResolution;
    case UnitFamily::kDecimalInch:
        return nominal ? 72 : gLaunchValues.DecimalInchResolution;
    case UnitFamily::kDecimalFoot:
        return nominal ? 86 : gLaunchValues.DecimalFootResolution;
    case UnitFamily::kFractionalInch:
    case UnitFamily::kOther:
        break;
    }
    return nominal ? 72 : gLaunchValues.FractionalInchResolution;
}

double GetUnitsPerPoint(uint16_t unitCode)
{
    if (unitCode & kInchUnitBit)
        return 72.0 / gLaunchValues.FractionalInchResolution;
    // Must come before the decimal bit test, because the decimal feet code carries that bit too.
    // The resolution is per tenth of a foot, hence the factor 10 against the 864 points of a foot.
    if (unitCode == kUnitDecimalFeet)
        return 864.0 / (double(gLaunchValues.DecimalFootResolution) * 10);
    if (unitCode & kDecimalUnitBit)
        return 72.0 / gLaunchValues.DecimalInchResolution;
    return 7200.0 / (double(gLaunchValues.MetricResolution) * 254);
}

double ComputeUnitConversion(
    uint16_t unitCode, LongRatio ratio, bool precise, bool useScreen, bool printAdjust)
{
    const UnitFamily family = FamilyOf(unitCode);
    if (family == UnitFamily::kOther)
        return 1.0;
    // With useScreen the ratio is not read at all; otherwise its fD must be non-zero.
    const double v = useScreen ? double(GetUnitResolution(unitCode, false))
                               : double(ratio.fN) / double(ratio.fD);
    switch (family) {
    case UnitFamily::kMetric:
        // precise matters for metric units only. With a resolution of 28 the plain factor is
        // exactly 1, the precise one about 0.988.
        return (precise || printAdjust) ? v / 28.35224 : v / 28;
    case UnitFamily::kFractionalInch:
        return v / 72;
    case UnitFamily::kDecimalInch:
        return printAdjust ? v * 1.035 / 72 : v / 72;
    case UnitFamily::kDecimalFoot:
        return printAdjust ? v * 10 * 1.035 / 864 : v * 10 / 864;
    case UnitFamily::kOther:
        break;
    }
    return 1.0;
}

bool ComputeScaleUnitRatio(LongRatio scale, int16_t resolution, uint16_t unitCode, LongRatio* out)
{
    if (!IsValidLongRatio(scale))
        return false;
    // 16 x 32 bits times 10, and 32 bits times 3048: both fit 64 bits.
    int64_t n = int64_t(resolution) * scale.fN;
    int64_t d;
    if (unitCode == kUnitDecimalFeet) {
        n *= 10;
        d = int64_t(scale.fD) * kModelUnitsPerFoot;
    } else if (IsEnglishUnits(unitCode)) {
        d = int64_t(scale.fD) * kModelUnitsPerInch;
    } else {
        d = int64_t(scale.fD) * 100;
    }
    // At scale 1/1 and resolution 72, inches give 72 / 254, reduced to 36 / 127.
    Reduce(n, d);
    // n is 0 when the resolution is 0.
    if (n == 0 || !FitsInt32(n) || !FitsInt32(d))
        return false;
    if (out)
        *out = LongRatio {int32_t(n), int32_t(d)};
    return true;
}

LongRatio ComputeUnitScale(LongRatio unitRatio, LongRatio scale, uint16_t unitCode)
{
    // Undoes the unit factor: 36 / 127 in inches becomes 9144 / 127 = 72 / 1, the resolution that
    // went in. Both ratios are expected to have non-zero terms.
    int64_t a;
    int64_t b;
    if (unitCode == kUnitDecimalFeet) {
        a = int64_t(unitRatio.fN) * kModelUnitsPerFoot;
        b = int64_t(unitRatio.fD) * 10;
    } else if (IsEnglishUnits(unitCode)) {
        a = int64_t(unitRatio.fN) * kModelUnitsPerInch;
        b = unitRatio.fD;
    } else {
        a = int64_t(unitRatio.fN) * 100;
        b = unitRatio.fD;
    }
    Reduce(a, b);
    // (a / b) x (scale.D / scale.N), cancelled crosswise first so that the products stay small.
    int64_t sn = scale.fN;
    int64_t sd = scale.fD;
    Reduce(a, sn);
    Reduce(b, sd);
    int64_t c;
    int64_t d;
    if (__builtin_mul_overflow(a, sd, &c) || __builtin_mul_overflow(b, sn, &d)) {
        // Only a unit ratio that does not belong to the scale gets here: keep the value.
        const double value = (double(a) / double(b)) * (double(sd) / double(sn));
        return LongRatio {int32_t(std::clamp(std::round(value), -2147483647.0, 2147483647.0)), 1};
    }
    Reduce(c, d);
    // Halving both terms keeps their quotient nearly the same; only low bits are lost.
    while (!FitsInt32(c) || !FitsInt32(d)) {
        c /= 2;
        d /= 2;
    }
    // A much larger c can halve d down to 0, and the result must not have a zero denominator.
    if (d == 0)
        d = 1;
    return LongRatio {int32_t(c), int32_t(d)};
}

void FillMemory(void* buffer, size_t length, uint8_t value)
{
    if (buffer && length)
        std::memset(buffer, value, length);
}

void SetMeasurementSystemQuery(MeasurementSystemQuery query)
{
    gMeasurementQuery = query;
}

bool IsMetricMeasurementSystem()
{
    // Asked anew on each call, so a newly installed query takes effect at once.
    return gMeasurementQuery ? gMeasurementQuery() : LocaleIsMetric();
}
