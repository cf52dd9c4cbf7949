/*
 * Reads typed distances and angles with a small cursor class, Reader, that moves over the text and
 * recognises numbers, marks and unit words. ParseDistanceString and ParseAngle first take off a
 * leading minus, then parse the rest as an unsigned value and put the sign back at the end. A
 * digit run that is too long does not stop the parse but sets a flag in the Reader, which both
 * check before they give a result. Distances report failure as not-a-number, angles as false.
 */
#include "engine/dimensions/MeasurementParsing.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <limits>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Borrows the zero-terminated text, which must outlive it. p is public so that callers can save it
// and go back after a failed attempt; tooLong stays set even then.
class Reader {
public:
    explicit Reader(const char* text)
        : p(text)
    {
    }

    static bool IsBlank(unsigned char c) { return std::isspace(c) || c == 0xCA; }
    void SkipBlanks()
    {
        while (*p && IsBlank(static_cast<unsigned char>(*p)))
            ++p;
    }
    // The index of the word of the list that follows (blanks around it skipped), or -1.
    int Match(std::initializer_list<const char*> words)
    {
        // Blanks are skipped even if no word matches, so a failed Match can still move p. The
        // first word that fits wins, so a longer word must stand before its own prefix, as "mm"
        // before "m".
        SkipBlanks();
        int index = 0;
        for (const char* w : words) {
            const size_t n = std::strlen(w);
            bool same = true;
            for (size_t i = 0; i < n && same; ++i) {
                const unsigned char a = static_cast<unsigned char>(p[i]);
                const unsigned char b = static_cast<unsigned char>(w[i]);
                // The test for 0 stops at the end of the text, so no byte past it is read. Case is
                // ignored for ASCII only; other bytes must be equal.
                same = a != 0
                    && (a == b || (a < 128 && b < 128 && std::tolower(a) == std::tolower(b)));
            }
            if (same) {
                p += n;
                SkipBlanks();
                return index;
            }
            ++index;
        }
        return -1;
    }
    // Takes any of three dash spellings. It serves both as the minus and as the dash before a
    // fraction.
    bool Sign() { return Match({"-", "\xE2\x80\x93", "\xE2\x80\x94"}) >= 0; }
    bool Feet() { return Match({"'", "\xAB", "ft"}) >= 0; }
    bool Inch() { return Match({"\"", "\xFD", "in"}) >= 0; }
    // A run of digits; false when none. A run longer than kMaxParsedDigits spoils the text.
    bool Whole(double* value, int* digits = nullptr)
    {
        int n = 0;
        uint64_t v = 0;
        while (*p >= '0' && *p <= '9') {
            // Digits past the limit are consumed but not added, so v stays below 10^18 and cannot
            // overflow 64 bits.
            if (n < kMaxParsedDigits)
                v = v * 10 + uint64_t(*p - '0');
            ++p;
            ++n;
        }
        if (n > kMaxParsedDigits)
            tooLong = true;
        if (digits)
            *digits = std::min(n, kMaxParsedDigits);
        if (n == 0)
            return false;
        *value = double(v);
        return true;
    }
    // "/" and a non-zero whole number.
    bool Denominator(double* d)
    {
        const char* save = p;
        if (*p != '/')
            return false;
        ++p;
        if (Whole(d) && *d != 0)
            return true;
        // After "/0" p is back at the slash although *d was already set to 0, so *d counts only
        // when the result is true.
        p = save;
        return false;
    }
    bool AtEnd()
    {
        SkipBlanks();
        return *p == 0;
    }

    const char* p;
    bool tooLong = false;
};

double Scale(const DimUnitDS& units)
{
    // The table is indexed by the distance from the metres code, so its order must follow the
    // display codes.
    if (units.fDisplay >= kDimDisplayMetres && units.fDisplay <= kDimDisplayDecimalFeet)
        return kDistanceUnitScales[units.fDisplay - kDimDisplayMetres];
    return 254;
}

double ParseUnsigned(Reader& r, const DimUnitDS& units)
{
    double w = 0;
    const bool hasWhole = r.Whole(&w);
    double v = w;
    if (*r.p == '.') {
        ++r.p;
        double f = 0;
        int digits = 0;
        const bool hasFraction = r.Whole(&f, &digits);
        if (!hasWhole && !hasFraction)
            return kNaN;
        // The digit count places the fraction: "12.25" gives f = 25 and digits = 2, hence 12 + 25
        // / 100. Either side of the point may be missing, but not both.
        v = w + (hasFraction ? f / std::pow(10.0, digits) : 0);
        if (r.Feet())
            return v * 12 * 254;
    } else {
        if (!hasWhole)
            return kNaN;
        // Feet with optional inches: "2' 3-1/2in" gives w = 2 and inches = 3 + 1/2, so (24 + 3.5)
        // * 254 = 6985.
        if (r.Feet()) {
            double inches = 0;
            int digits = 0;
            const bool own = r.Whole(&inches, &digits);
            if (*r.p == '.') {
                ++r.p;
                double g = 0;
                int gd = 0;
                const bool hasG = r.Whole(&g, &gd);
                if (!own && !hasG)
                    return kNaN;
                inches += hasG ? g / std::pow(10.0, gd) : 0;
            } else if (double d = 0; r.Denominator(&d)) {
                // The number just read was the numerator: in "2' 3/4" the 3 becomes 0.75 inch.
                inches /= d;
            } else {
                // An optional dash between the inches and their fraction.
                r.Sign();
                const char* afterDash = r.p;
                double n = 0;
                double dd = 0;
                if (r.Whole(&n) && r.Denominator(&dd))
                    inches += n / dd;
                else
                    r.p = afterDash;
            }
            if (!own && !r.AtEnd())
                inches = 0;
            r.Inch();
            return (w * 12 + inches) * 254;
        }
    }
    // A value without a feet mark.
    const char* save = r.p;
    // A dash after the number brings in a fraction and makes the value inches whatever the display
    // unit: "3-1/2" gives 3.5 * 254 = 889.
    if (r.Sign()) {
        double n = 0;
        double d = 0;
        if (r.Whole(&n) && r.Denominator(&d)) {
            v += n / d;
            r.Inch();
        }
        return v * 254;
    }
    r.p = save;
    if (*r.p == '/') {
        // "3/0" keeps the 3: a zero or missing denominator divides by nothing.
        if (double d = 0; r.Denominator(&d)) {
            // A plain fraction is in inches too: "3/4" gives 0.75 * 254 = 190.5.
            v /= d;
            r.Inch();
        }
        return v * 254;
    }
    // Only a bare number depends on the display unit: "12" gives 1200 with centimetres.
    if (r.AtEnd())
        return v * Scale(units);
    // Parallel to the word list below: the index from Match picks the factor, so both must keep
    // the same order.
    static constexpr double kMetric[] = {10, 100, 1000, 10000};
    const int unit = r.Match({"mm", "cm", "dm", "m"});
    if (unit >= 0 && r.AtEnd())
        return v * kMetric[unit];
    if (unit < 0 && r.Inch() && r.AtEnd())
        return v * 254;
    return kNaN;
}

} // namespace

double ParseDistanceString(const char* text, const DimUnitDS& units)
{
    if (!text || !*text)
        return kNaN;
    if (std::strlen(text) > kMaxMeasurementTextBytes)
        return kNaN;
    Reader r(text);
    const bool negative = r.Sign();
    const double value = ParseUnsigned(r, units);
    // Checked after the whole parse, since any digit run on the way may have set the flag.
    if (r.tooLong)
        return kNaN;
    return negative ? -value : value;
}

namespace {

bool ParseAngle(const char* text, int16_t unit, float* angle, bool normalized)
{
    if (!text || !*text || std::strlen(text) > kMaxMeasurementTextBytes)
        return false;
    Reader r(text);
    const bool negative = r.Sign();
    double degrees = 0;
    if (unit > 0) {
        double whole = 0;
        int digits = 0;
        const bool hasWhole = r.Whole(&whole, &digits);
        double n = whole;
        if (*r.p == '.') {
            ++r.p;
            double f = 0;
            int fd = 0;
            const bool hasF = r.Whole(&f, &fd);
            if (!hasWhole && !hasF)
                return false;
            n += hasF ? f / std::pow(10.0, fd) : 0;
        } else if (!hasWhole) {
            return false;
        }
        // With 400 units to the circle, "100" gives 100 * 360 / 400 = 90 degrees.
        degrees = n * 360 / unit;
    } else {
        // Degrees, minutes and seconds; next is the slot for a number without a mark. "12 30 15"
        // fills them in turn and gives (15 / 60 + 30) / 60 + 12, about 12.504.
        double slots[3] = {0, 0, 0};
        int next = 0;
        for (;;) {
            r.SkipBlanks();
            double whole = 0;
            int digits = 0;
            const bool hasWhole = r.Whole(&whole, &digits);
            double n = whole;
            bool number = hasWhole;
            if (*r.p == '.') {
                const char* save = r.p;
                ++r.p;
                double f = 0;
                int fd = 0;
                if (r.Whole(&f, &fd)) {
                    n += f / std::pow(10.0, fd);
                    number = true;
                } else if (!hasWhole) {
                    // A lone point is no number; p goes back to it, so the final end test fails.
                    r.p = save;
                }
            }
            if (!number)
                break;
            const int mark = r.Match({"\xC2\xB0", "d", "'", "\xAB", "m", "\"", "\xFD", "s"});
            bool ended = false;
            if (mark == 0 || mark == 1) {
                // A degree mark is accepted only on the first number. A mark out of order clears
                // all the slots, which makes the angle 0.
                if (next != 0) {
                    slots[0] = slots[1] = slots[2] = 0;
                    break;
                }
            } else if (mark >= 2 && mark <= 4) {
                if (next == 2) {
                    slots[0] = slots[1] = slots[2] = 0;
                    break;
                }
                // Lets minutes come first: "30'" goes to slot 1 and gives 0.5 degrees.
                next = 1;
            } else if (mark >= 5) {
                // A seconds mark goes straight to the last slot and ends the reading, whichever
                // slots were filled before.
                slots[2] = n;
                ended = true;
            }
            if (ended)
                break;
            slots[next] = n;
            if (next == 2)
                break;
            ++next;
        }
        degrees = (slots[2] / 60 + slots[1]) / 60 + slots[0];
    }
    if (normalized) {
        // Only the whole part is wrapped: 725.5 becomes 5 + 0.5. The sign is applied later, so
        // "-725.5" gives -5.5 and not a positive angle.
        const double whole = std::trunc(degrees);
        degrees = std::fmod(whole, 360.0) + (degrees - whole);
    }
    if (r.tooLong)
        return false;
    // Written before the end test, so *angle can change even when trailing text makes the result
    // false.
    if (angle)
        *angle = float(negative ? -degrees : degrees);
    return r.AtEnd();
}

} // namespace

bool ParseAngleString(const char* text, int16_t unit, float* angle, bool normalized)
{
    return ParseAngle(text, unit, angle, normalized);
}

bool ParseAngleStringNormalized(const char* text, int16_t unit, float* angle)
{
    return ParseAngle(text, unit, angle, true);
}
