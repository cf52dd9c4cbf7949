/*
 * Lists the steps whose on-screen size falls inside a pixel window, for a given unit and drawing
 * scale. Candidates are powers of ten, each doubled or halved over a range of powers of two; some
 * English units change to multiples of twelve after the first decade. Each step is kept twice, as
 * an exact reduced fraction and as a whole number of pixels, and the pixel sizes of later steps
 * derive from the first.
 */
#include "engine/geometry/GridDivisions.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int16_t kUnitFeetAndInches = 0x4002;
constexpr int16_t kUnitEnglishFeet = 0x4001;
constexpr int16_t kUnitEnglishFeetBit = 0x4000;
constexpr int16_t kUnitEnglishInchBit = 0x400;
constexpr int16_t kUnitEnglishInches = 0x404;

constexpr int32_t kMissingScaleDenominator = 1000000000;
constexpr int kNoSwitch = -1;
constexpr int kDecades = 12;

// Steps of 2^40 and more are beyond any grid; the bound keeps the shifts defined.
constexpr int kMaxShift = 40;

} // namespace

void BuildGridDivisions(GridDivisions& out, int16_t unitCode, LongRatio scale, int lowPower,
    int highPower, float resolution, float minPixels, float maxPixels)
{
    out.fCount = 0;
    out.fError = 0;
    for (int i = 0; i < GridDivisions::kMaxDivisions; ++i) {
        out.fLevelRatio[i] = LongRatio {1, 1};
        out.fLevelSpacing[i] = 0;
        out.fLevelWhole[i] = false;
    }
    // The sentinel denominator means there is no scale; the caller gets zero divisions with every
    // level already reset.
    if (scale.fD == kMissingScaleDenominator)
        return;

    const float r = float(scale.fN) / float(scale.fD);
    float k; // drawing units per pixel
    int n = kNoSwitch; // the decade from which the steps count in twelves
    uint64_t factor; // denominator factor
    double divisor; // size divisor
    const bool inchBit = (unitCode & kUnitEnglishInchBit) != 0;
    // This test must come first, because 0x4002 also contains the feet bit tested next.
    if (unitCode == kUnitFeetAndInches) {
        k = 1.0f / (resolution * 12.0f);
        factor = 10000;
        divisor = 100000;
    } else if (unitCode & kUnitEnglishFeetBit) {
        k = 1.0f / resolution;
        if (unitCode == kUnitEnglishFeet && r <= 0.125f)
            n = 1;
        factor = 10000;
        divisor = 10000;
    } else if (inchBit) {
        k = 1.0f / resolution;
        if (unitCode == kUnitEnglishInches)
            n = 1;
        factor = 1;
        divisor = 1;
    } else {
        k = 2.54f / resolution;
        factor = 1000;
        divisor = 1000;
    }
    const float lowBound = minPixels * k;
    const float highBound = maxPixels * k;

    uint64_t decade = 1;
    double tenPower = 1;
    for (int i = 0; i < kDecades; ++i, decade *= 10, tenPower *= 10) {
        // With n = 1 the decade turns from 10 into 12 here, and the loop's own multiplication then
        // gives 120, 1200 and so on.
        if (i == n)
            decade = decade * 12 / 10;
        // In the first decade inch units start at 2^-7, so 1/128 when factor is 1; the first
        // twelve starts at a quarter, 12/4 = 3.
        const int p0 = (i == 0 && inchBit) ? -7 : (i == n ? -2 : lowPower);
        const int last = std::min(highPower, kMaxShift);
        for (int p = std::max(p0, -kMaxShift);
             p <= last && out.fCount < GridDivisions::kMaxDivisions; ++p) {
            // (decade * 2^(p - p0)) / (2^-p0 * factor), reduced.
            uint64_t num = p > 0 ? decade << p : decade;
            uint64_t den = p < 0 ? factor << -p : factor;
            const uint64_t g = GreatestCommonDivisorUnsigned(num, den);
            num /= g;
            den /= g;

            double t = std::ldexp(1.0, p) * tenPower / divisor;
            // tenPower stays a pure power of ten, so each decade from n on needs the 12/10 here to
            // keep t in line with the fraction.
            if (n != kNoSwitch && i >= n)
                t *= double(1.2f);
            const double w = t * r;
            // Both bounds carry the factor k, so this compares pixels: w / k must lie strictly
            // between minPixels and maxPixels.
            if (!(lowBound < w && w < highBound))
                continue;

            const int64_t c = out.fCount;
            const LongRatio ratio {int32_t(num), int32_t(den)};
            out.fLevelRatio[c] = ratio;
            out.fLevelWhole[c] = (p == 0);
            if (c == 0) {
                const double pixels = w / k;
                const float spacing = float(std::trunc(pixels + 0.5));
                out.fLevelSpacing[0] = spacing;
                out.fError = float(std::fabs((pixels - spacing) / spacing));
            } else {
                // Scaling the first step's rounded size by the exact ratio keeps the levels
                // aligned with each other. If 1/1000 takes 7 pixels, 1/500 gives 1000/500 = 2/1
                // and so 14 pixels, whatever its own size would round to.
                const LongRatio first = out.fLevelRatio[0];
                int64_t qn = int64_t(ratio.fN) * first.fD;
                int64_t qd = int64_t(ratio.fD) * first.fN;
                const int64_t gq = GreatestCommonDivisor(qn, qd);
                qn /= gq;
                qd /= gq;
                out.fLevelSpacing[c]
                    = float(std::lround(out.fLevelSpacing[0] * (double(qn) / double(qd))));
            }
            ++out.fCount;
        }
    }
}

LongRatio LongRatioQuotient(LongRatio a, LongRatio b)
{
    // Dividing multiplies crosswise, in 64 bits so that the products fit: a = 1/4 and b = 1/2 give
    // 4/2, reduced to 2/1.
    const int64_t n = int64_t(b.fN) * a.fD;
    const int64_t d = int64_t(b.fD) * a.fN;
    // The divisor of the full products: one of their low halves need not divide them.
    const int64_t g = GreatestCommonDivisor(n, d);
    return LongRatio {int32_t(n / g), int32_t(d / g)};
}
