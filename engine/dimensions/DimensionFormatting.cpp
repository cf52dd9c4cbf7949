/*
 * Turns lengths, angles and tolerances into dimension texts. FormatDimValue takes the magnitude of
 * a length, may round it to a snap step, divides it by the size of the display unit in world
 * units, passes the quotient to a decimal or fractional formatter and then restores the sign.
 * BuildToleranceTexts picks one symmetric text, two signed ones or two limits, sending lengths
 * through FormatDimValue and angles through FormatAngleText. Settings of the layer come from the
 * Dim functions of the layer services, which supply defaults when there is no layer.
 */
#include "engine/dimensions/DimensionFormatting.h"

#include "engine/dimensions/DimensionLayerServices.h"
#include "engine/dimensions/Units.h"
#include "engine/geometry/Angles.h"
#include "engine/geometry/CSurfaceManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

constexpr char kInchMark[] = "\"";
constexpr char kFootMark[] = "'";
// This sign and the next two are UTF-8 sequences of two bytes each, and both bytes count against
// the text limits.
constexpr char kDegreeSign[] = "\xC2\xB0";
constexpr char kPlusMinus[] = "\xC2\xB1";
constexpr char kDiameterSign[] = "\xC3\x98";
constexpr int kAngularType = 72;
constexpr int kRadiusType = 69;
// Precision beyond this adds nothing a double holds.
constexpr int kMaxPlaces = 30;

int Places(const DimUnitDS& units)
{
    // The clamp also turns a negative count into 0, because printf would take a negative precision
    // as none given and print six places.
    return std::clamp<int>(units.fPlaces, 0, kMaxPlaces);
}

// snprintf under the C locale: the engine never calls setlocale, so "." is the separator.
template <class... Args> std::string Print(const char* format, Args... args)
{
    char buffer[256];
    const int n = std::snprintf(buffer, sizeof buffer, format, args...);
    if (n <= 0)
        return {};
    // snprintf returns the length it wanted, not what it wrote. A number near 1e300 at 30 places
    // wants more than 300 bytes, so the length is held to the 255 that fit before the terminator.
    std::string text(buffer, std::min<size_t>(size_t(n), sizeof buffer - 1));
    TruncateUtf8(text, kDimTextMaxBytes);
    return text;
}

void Append(std::string& text, const std::string& more)
{
    text += more;
    TruncateUtf8(text, kDimTextMaxBytes);
}

// Gives the denominator a fractional inch is rounded to: 64 up to 5 places, then doubled for each
// further place, so 6 places give 128 and 8 give 512. The shift stops at 24.
int64_t FractionDenominator(const DimUnitDS& units)
{
    const int places = Places(units);
    return places < 6 ? 64 : int64_t(64) << std::min(places - 5, 24);
}

// Halves go up even below zero, so -2.5 becomes -2. NaN and infinity give 0, and the clamp keeps
// the cast defined, since an int64_t ends near 9.22e18.
int64_t NearestHalfUp(double x)
{
    const double r = std::floor(x + 0.5);
    if (!std::isfinite(r))
        return 0;
    return int64_t(std::clamp(r, -9.0e18, 9.0e18));
}

int64_t TruncToInt64(double x)
{
    if (!std::isfinite(x))
        return 0;
    return int64_t(std::clamp(std::trunc(x), -9.0e18, 9.0e18));
}

// Halving is enough because the denominator is a power of two: 48/64 becomes 3/4. The test for
// zero is needed to end the loop, as zero stays even forever.
void Reduce(int64_t& f, int64_t& d)
{
    while (f != 0 && f % 2 == 0) {
        f /= 2;
        d /= 2;
    }
}

bool KeepsInToleranceText(unsigned char c)
{
    return (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '/' || c == ' ' || c == '"'
        || c == '\'';
}

int TruncToInt(float x)
{
    if (!std::isfinite(x))
        return 0;
    // The clamp works in double because 2147483647 has no exact float; the nearest one is already
    // too large for an int.
    return int(std::clamp(std::trunc(double(x)), -2147483648.0, 2147483647.0));
}

} // namespace

void TruncateUtf8(std::string& text, size_t maxBytes)
{
    if (text.size() <= maxBytes)
        return;
    // This indexes the first byte to be dropped. Cutting "1°" (three bytes) to two finds the
    // second byte of the sign there, steps back one and leaves "1".
    size_t end = maxBytes;
    // Back over continuation bytes to the lead byte of the cut character.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    text.resize(end);
}

const char* GetDimUnitName(int display)
{
    // Indexed by display code. Codes 8 to 10 give null, as their formatters write the foot and
    // inch marks themselves; 11 gives an empty name.
    static const char* const kNames[]
        = {"in", "ft", "m", "dm", "cm", "mm", "'", "\"", nullptr, nullptr, nullptr, ""};
    if (display < 0 || display > 11)
        return nullptr;
    return kNames[display];
}

void RoundToSnapStep(CSurfaceManager* layer, int16_t selector, double& value)
{
    const LongRatio step = DimSnapStepForEntry(layer, int16_t(selector - 2));
    // A zero in either part means there is no step, and it would also lead to a division by zero
    // below.
    if (step.fN == 0 || step.fD == 0)
        return;
    const double s = double(step.fN) / double(step.fD);
    // With a step of 5/2, s is 2.5 and 6.3 becomes floor(7.55 / 2.5) * 2.5 = 7.5.
    value = std::floor((value + s / 2) / s) * s;
}

// The number rounded at the places, halves away from zero: printf alone rounds an exact half
// to even (2.5 at no places would read 2).
static double RoundedAtPlaces(double number, int places)
{
    const double scale = std::pow(10.0, places);
    const double scaled = number * scale;
    // Beyond 1e15 a scaled double has hardly any fraction left to round, and an infinite one would
    // spoil the result, so such numbers go to printf unchanged.
    if (!std::isfinite(scaled) || std::fabs(scaled) > 1.0e15)
        return number;
    return std::round(scaled) / scale;
}

std::string FormatDecimalDimValue(int display, double number, const DimUnitDS& units)
{
    const int places = Places(units);
    const double rounded = RoundedAtPlaces(number, places);
    // A plain number has its own format so that no space trails it.
    if (display == kDimDisplayPlainNumber)
        return Print("%1.*f", places, rounded);
    const char* name = GetDimUnitName(display);
    return Print("%1.*f %s", places, rounded, name ? name : "");
}

// Splits the length into whole inches and a fraction: 3.75 gives n = 3 and f = 48 of 64, which
// reads 3-3/4". It expects a length not below zero, as FormatDimValue passes it, since otherwise
// both parts would carry a sign.
std::string FormatFractionalInches(double x, const DimUnitDS& units)
{
    int64_t d = FractionDenominator(units);
    const int64_t n = TruncToInt64(x);
    int64_t f = NearestHalfUp(double(d) * (x - double(n)));
    // A fraction that rounds to a full inch is carried: 3.999 gives f = 64 of 64 and reads 4"
    // rather than 3-64/64".
    if (f == d)
        return Print("%ld%s", long(n + 1), kInchMark);
    if (f != 0) {
        Reduce(f, d);
        if (n == 0)
            return Print("%ld/%ld%s", long(f), long(d), kInchMark);
        return Print("%ld-%ld/%ld%s", long(n), long(f), long(d), kInchMark);
    }
    return Print("%ld%s", long(n), kInchMark);
}

std::string FormatFeetInchesFraction(double x, const DimUnitDS& units)
{
    int64_t d = FractionDenominator(units);
    const int64_t whole = TruncToInt64(x);
    int64_t f = NearestHalfUp(double(d) * (x - double(whole)));
    int64_t total = whole;
    // The carry must come before the split into feet. For 11.999 the total becomes 12, which reads
    // 1' and not 12".
    if (f == d) {
        ++total;
        f = 0;
    }
    const long feet = long(total / 12);
    const long inches = long(total % 12);
    if (f != 0 && f < d) {
        Reduce(f, d);
        if (feet != 0 && inches != 0)
            return Print("%ld'%ld-%ld/%ld%s", feet, inches, long(f), long(d), kInchMark);
        // Zero inches are left out between the feet and the fraction: 12.5 reads 1'1/2".
        if (feet != 0)
            return Print("%ld'%ld/%ld%s", feet, long(f), long(d), kInchMark);
        if (inches != 0)
            return Print("%ld-%ld/%ld%s", inches, long(f), long(d), kInchMark);
        return Print("%ld/%ld%s", long(f), long(d), kInchMark);
    }
    if (feet != 0 && inches != 0)
        return Print("%ld'%ld%s", feet, inches, kInchMark);
    if (feet != 0)
        return Print("%ld'", feet);
    if (inches != 0)
        return Print("%ld%s", inches, kInchMark);
    // A length that rounds to nothing still shows a zero.
    return Print("0%s", kInchMark);
}

std::string FormatFeetDecimalInches(double x, const DimUnitDS& units)
{
    const int places = Places(units);
    const double r = std::fmod(x, 12.0);
    const double m = std::pow(10.0, places);
    // Tells whether the inches would print as 12 at these places. With one place, 23.97 leaves r =
    // 11.97, and 0.03 * 10 is within 0.5, so the text is 2'0.0 " instead of 1'12.0 ".
    const bool roundsUp = (12.0 - r) * m <= 0.5;
    const long feet = long(TruncToInt64(x / 12.0) + (roundsUp ? 1 : 0));
    std::string text;
    // Without a feet part the length is below 12, so x itself is the inches.
    double inches = x;
    if (feet != 0) {
        text = Print("%ld%s", feet, kFootMark);
        inches = roundsUp ? 0.0 : r;
    }
    Append(text, Print("%1.*f %s", places, inches, kInchMark));
    return text;
}

std::string FormatDimValue(int toleranceKind, bool hideMetricUnits, int16_t roundOff,
    CSurfaceManager* surface, double value, DimUnitDS units)
{
    std::string text;
    const bool negative = value < 0;
    // Working on the magnitude makes rounding and the split into fractions symmetric about zero;
    // the minus sign goes in as a character at the end.
    value = std::fabs(value);
    // Selectors 0 and 1 mean no rounding. The tolerance functions pass 0 and a null surface, so
    // their values aren't snapped.
    if (roundOff > 1 && DimSurfaceIsLayer(surface))
        RoundToSnapStep(surface, roundOff, value);
    int display = units.fDisplay;
    double quotient = 0;
    bool decimal = true;
    switch (display) {
    case kDimDisplayMetres:
    case kDimDisplayDecimetres:
    case kDimDisplayCentimetres:
    case kDimDisplayMillimetres: {
        // The order must follow the display codes from metres to millimetres. A value of 254 at
        // millimetres is divided by 10 and reads 25.4 with one place.
        static const double kDivisors[] = {10000, 1000, 100, 10};
        quotient = value / kDivisors[display - kDimDisplayMetres];
        // Only the code changes here, which drops the unit name; the quotient is already in the
        // chosen unit.
        if (hideMetricUnits || toleranceKind == 1 || toleranceKind == 2)
            display = kDimDisplayPlainNumber;
        break;
    }
    case kDimDisplayDecimalFeet:
        quotient = value / kModelUnitsPerFoot;
        break;
    case kDimDisplayDecimalInches:
        quotient = value / kModelUnitsPerInch;
        break;
    case kDimDisplayFeetFractionalInches:
        text = FormatFeetInchesFraction(value / kModelUnitsPerInch, units);
        decimal = false;
        break;
    case kDimDisplayFeetDecimalInches:
        text = FormatFeetDecimalInches(value / kModelUnitsPerInch, units);
        decimal = false;
        break;
    case kDimDisplayFractionalInches:
        text = FormatFractionalInches(value / kModelUnitsPerInch, units);
        decimal = false;
        break;
    case kDimDisplayPlainNumber:
        // A record without a unit size shows nothing rather than "inf".
        if (units.fUnitToWorld == 0)
            decimal = false;
        else
            quotient = value / units.fUnitToWorld;
        break;
    // An unknown display code yields no digits.
    default:
        decimal = false;
        break;
    }
    if (decimal)
        text = FormatDecimalDimValue(display, quotient, units);
    if (negative) {
        text.insert(text.begin(), '-');
        TruncateUtf8(text, kDimTextMaxBytes);
    }
    if (toleranceKind == 1 || toleranceKind == 2) {
        // Counts the bytes outside the kept set and takes that many off the end, so it relies on
        // unwanted bytes being last. Foot and inch marks are in the kept set and stay.
        const size_t cut = size_t(std::count_if(text.begin(), text.end(),
            [](char c) { return !KeepsInToleranceText(static_cast<unsigned char>(c)); }));
        text.resize(text.size() - std::min(cut, text.size()));
    }
    return text;
}

std::string FormatAngleValue(bool wholeDegrees, CSurfaceManager* layer, float degrees)
{
    const int code = DimSurfaceIsLayer(layer) ? DimLayerAngleUnits(layer) : 0;
    const int places = DimSurfaceIsLayer(layer) ? DimLayerAnglePlaces(layer) : 0;
    return FormatAngleText(wholeDegrees, int16_t(code), int16_t(places), degrees);
}

std::string FormatAngleText(bool wholeDegrees, int16_t code, int16_t places, float degrees)
{
    const int p = std::clamp<int>(places, 0, kMaxPlaces);
    if (code == 0) {
        // Whole degrees are cut, not rounded, so 45.9 shows 45. The width of 3 pads short numbers
        // with spaces in front.
        std::string text = (p == 0 || wholeDegrees) ? Print("%3d", TruncToInt(degrees))
                                                    : Print("%3.*f", p, double(degrees));
        Append(text, kDegreeSign);
        return text;
    }
    if (code == -1 || code == -2) {
        int16_t d = 0, m = 0, s = 0;
        DegreesToDMS(degrees, d, m, s);
        int dd = d, mm = m;
        if (code == -1) {
            // Without a seconds part, 30 seconds or more round the minutes up, and the carry can
            // run through: 359° 59' 30" becomes 60 minutes, then 360 degrees, and shows 0° 0'.
            if (s > 29)
                ++mm;
            if (mm == 60) {
                mm = 0;
                ++dd;
            }
            if (dd == 360)
                dd = 0;
            return Print("%3d%s  %2d'", dd, kDegreeSign, mm);
        }
        return Print("%3d%s  %2d'  %2d%s", dd, kDegreeSign, mm, int(s), kInchMark);
    }
    if (code > 0) {
        // The code is the number of units in a full turn: with 400, an angle of 90 degrees gives
        // 100.
        const double x = double(code) * double(degrees) / 360.0;
        if (p != 0)
            return Print("%3.*f", p, x);
        // Adding 0.5 before the cut rounds an angle that isn't negative, so 12.5 shows 13.
        return Print("%d", TruncToInt(float(x + 0.5)));
    }
    return {};
}

void StripLeadingZero(std::string& text)
{
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        const char c = text[i];
        // Any digit from 1 to 9 ahead of the zero ends the search, so 10.5 keeps its zero, while
        // -0.5 passes the minus and becomes -.5.
        if (c >= '1' && c <= '9')
            return;
        if (c == '0' && text[i + 1] == '.') {
            text.erase(i, 1);
            return;
        }
    }
}

std::string FormatToleranceValue(int dimensionType, int toleranceKind, const std::string& prefix,
    CSurfaceManager* layer, float tolerance)
{
    const uint16_t code = DimLayerUnitCode(layer);
    const LaunchScreenValues& screen = GetLaunchScreenValues();
    double resolution = 0;
    switch (UnitTypeForUnits(code)) {
    case 0:
        resolution = (code & kInchUnitBit) ? screen.FractionalInchResolution
                                           : screen.DecimalInchResolution;
        break;
    case 1:
        resolution = screen.DecimalFootResolution * 10.0;
        break;
    default:
        resolution = screen.MetricResolution;
        break;
    }
    std::string text;
    if (dimensionType == kAngularType) {
        // An angular tolerance is already in degrees, so resolution and layer scale play no part.
        text = FormatAngleText(false, int16_t(DimLayerAngleUnits(layer)),
            int16_t(DimLayerAnglePlaces(layer)), tolerance);
        StripLeadingZero(text);
    } else {
        const LongRatio scale = DimActiveLayerScale(layer);
        const LongRatio unit = DimActiveLayerUnitRatio(layer);
        // A zero denominator, or for the unit ratio a zero in either part, counts as 1 to avoid
        // dividing by zero.
        const double s = scale.fD ? double(scale.fN) / scale.fD : 1.0;
        const double u = unit.fN && unit.fD ? double(unit.fN) / unit.fD : 1.0;
        const double w = s * (resolution * tolerance) / u;
        text = FormatDimValue(
            toleranceKind, DimLayerHidesMetricUnits(layer), 0, nullptr, w, DimLayerUnits(layer));
    }
    std::string result = prefix;
    Append(result, text);
    return result;
}

void BuildToleranceTexts(int dimensionType, int toleranceKind, std::string& text1,
    std::string& text2, CSurfaceManager* layer, float value, float tolerance1, float tolerance2)
{
    // Clearing both first means a kind that fills one text or none leaves nothing behind from an
    // earlier call.
    text1.clear();
    text2.clear();
    // Angles shown in anything but decimal degrees get no tolerance texts.
    if (dimensionType == kAngularType && DimLayerAngleUnits(layer) != 0)
        return;
    switch (toleranceKind) {
    case 1:
        text1 = FormatToleranceValue(dimensionType, 1, kPlusMinus, layer, tolerance1);
        break;
    case 2:
        text1 = FormatToleranceValue(dimensionType, 2, "+", layer, tolerance1);
        text2 = FormatToleranceValue(dimensionType, 2, "-", layer, tolerance2);
        break;
    case 3:
        if (dimensionType == kAngularType) {
            // The limits replace the value with its bounds: the upper goes to the first text and
            // the lower to the second.
            text1 = FormatAngleValue(false, layer, value + tolerance1);
            StripLeadingZero(text1);
            text2 = FormatAngleValue(false, layer, value - tolerance2);
            StripLeadingZero(text2);
        } else {
            const uint16_t code = DimLayerUnitCode(layer);
            const LaunchScreenValues& screen = GetLaunchScreenValues();
            const double r = IsEnglishUnits(code)
                ? double((code & kInchUnitBit) ? screen.FractionalInchResolution
                                               : screen.DecimalInchResolution)
                : screen.MetricResolution * 0.1;
            // A zero denominator, a missing layer and a surface scale of zero all count as 1. With
            // r = 2.8, s = 1 and z = 2, a tolerance of 5 moves the limit by 2.8 * 5 / 2 = 7.
            const LongRatio scale = DimActiveLayerScale(layer);
            const double s = scale.fD ? double(scale.fN) / scale.fD : 1.0;
            const float zoomScale = layer ? layer->GetScale() : 1.0f;
            const double z = zoomScale != 0 ? zoomScale : 1.0;
            const bool hide = DimLayerHidesMetricUnits(layer);
            const DimUnitDS units = DimLayerUnits(layer);
            // Kind 3 keeps unit names, unlike 1 and 2, and they use up the short limit: "123.45
            // mm" already takes 9 of the 11 bytes.
            text1 = FormatDimValue(3, hide, 0, nullptr, value + s * r * tolerance1 / z, units);
            text2 = FormatDimValue(3, hide, 0, nullptr, value - s * r * tolerance2 / z, units);
        }
        break;
    default:
        break;
    }
    TruncateUtf8(text1, kToleranceTextMaxBytes);
    TruncateUtf8(text2, kToleranceTextMaxBytes);
}

void AddRadiusDiameterSymbol(int dimensionType, int symbolType, std::string& text)
{
    const bool radius = dimensionType == kRadiusType;
    if (symbolType == 1)
        text.insert(0, radius ? "R" : kDiameterSign);
    else if (symbolType == 2)
        text += radius ? "R" : "D";
    // The cut falls at the end, so in a full text a symbol in front pushes out the last
    // characters, while an appended one is itself lost.
    TruncateUtf8(text, kDimTextMaxBytes);
}
