/*
 * Feeds typed dimension texts to the distance and angle parsers and compares the results with
 * worked values. Distances come back in internal units of 254 to the inch, so 10 to the
 * millimetre, and a text that is no distance comes back as NaN. Angles come back in degrees
 * through a pointer, while the bool result tells whether the text was accepted.
 */
#include "engine/dimensions/MeasurementParsing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

TEST(MeasurementParsingTest, Distances)
{
    DimUnitDS mm;
    mm.fDisplay = kDimDisplayMillimetres;
    struct Case {
        const char* text;
        double internal; // NaN: not a distance
    };
    const double nan = std::nan("");
    // A bare "12" takes the display unit, but a bare fraction is in inches even under millimetres:
    // "3/4" is 0.75 * 254 = 190.5. A zero denominator leaves the whole number, so "3/0" is 3 * 254
    // = 762. An en dash counts as minus. Literals are split after a hex escape because the escape
    // would otherwise swallow a digit that follows it.
    for (const Case& c :
        {Case {"12", 120}, Case {"12 cm", 1200}, Case {"1.5m", 15000}, Case {"-3in", -762},
            Case {"2'", 24 * 254.0}, Case {"2' 3-1/2in", 27.5 * 254}, Case {"3/4", 190.5},
            Case {"3-1/2", 889}, Case {"1.5'", 18 * 254.0}, Case {"12 kg", nan}, Case {"", nan},
            Case {".", nan}, Case {"3/0", 762}, Case {".5in", 127}, Case {"5'", 60 * 254.0},
            Case {"5'-1/2in", 60 * 254.0}, Case {"5'-1/2", 60.5 * 254},
            Case {"5' 3 1/2in", 63.5 * 254}, Case {"3 1/2", nan}, Case {"10 MM", 100},
            Case {"\xE2\x80\x93"
                  "2 in",
                -508},
            Case {"5-", 5 * 254.0},
            Case {"\xCA"
                  "7\xFD",
                7 * 254.0},
            Case {"2\xAB", 24 * 254.0}, Case {"3 dm", 3000}, Case {"2 m", 20000}}) {
        SCOPED_TRACE(c.text);
        const double v = ParseDistanceString(c.text, mm);
        // NaN is unequal even to itself, so refused texts need isnan rather than a comparison.
        if (std::isnan(c.internal)) {
            EXPECT_TRUE(std::isnan(v));
        } else {
            EXPECT_NEAR(v, c.internal, 1e-6);
        }
    }
    DimUnitDS inches;
    inches.fDisplay = kDimDisplayFractionalInches;
    EXPECT_DOUBLE_EQ(ParseDistanceString("2", inches), 508);
    // A bare number is in the display unit, whatever the code.
    for (int32_t display = kDimDisplayMetres; display <= kDimDisplayPlainNumber + 1; ++display) {
        // The loop runs one code past kDimDisplayPlainNumber, and codes after
        // kDimDisplayDecimalFeet, that one included, count a bare number as inches.
        DimUnitDS units;
        units.fDisplay = display;
        const double scale = display <= kDimDisplayDecimalFeet
            ? kDistanceUnitScales[display - kDimDisplayMetres]
            : 254;
        EXPECT_DOUBLE_EQ(ParseDistanceString("2", units), 2 * scale) << display;
        // A written unit wins over the display unit.
        EXPECT_DOUBLE_EQ(ParseDistanceString("5'", units), 60 * 254.0) << display;
    }
}

// Digit runs are held in 64 bits: a run longer than that holds is refused, not wrapped.
TEST(MeasurementParsingTest, OverlongDigitRunsAreRefused)
{
    DimUnitDS mm;
    mm.fDisplay = kDimDisplayMillimetres;
    // 18 nines fit in a signed 64-bit integer, whose limit is about 9.22 * 10^18; 19 nines would
    // not.
    const std::string eighteen(kMaxParsedDigits, '9');
    EXPECT_DOUBLE_EQ(ParseDistanceString(eighteen.c_str(), mm), 999999999999999999.0 * 10);
    // The long run stands in turn as a whole number, before a foot mark, after the point and as a
    // denominator.
    for (const std::string& text :
        {std::string(kMaxParsedDigits + 1, '9'), std::string(25, '1') + "'",
            "1." + std::string(30, '5'), "1/" + std::string(20, '7')}) {
        SCOPED_TRACE(text);
        EXPECT_TRUE(std::isnan(ParseDistanceString(text.c_str(), mm)));
        float angle = 1;
        EXPECT_FALSE(ParseAngleString(text.c_str(), 0, &angle));
        EXPECT_FALSE(ParseAngleString(text.c_str(), 400, &angle));
    }
    // 20 digits after the point are too many as well; 18 still count.
    float angle = 0;
    EXPECT_TRUE(ParseAngleString(("1." + std::string(kMaxParsedDigits, '5')).c_str(), 0, &angle));
    EXPECT_NEAR(angle, 1.5555555f, 1e-5);
    EXPECT_TRUE(std::isnan(ParseDistanceString(std::string(256, '1').c_str(), mm)));
}

TEST(MeasurementParsingTest, Angles)
{
    struct Case {
        const char* text;
        int16_t unit;
        bool normalized;
        bool ok;
        float degrees;
    };
    // Unmarked numbers run degrees, minutes, seconds: "1 2 3" is 1 + 2/60 + 3/3600 = 1.0341666.
    // Unit 400 divides the turn into 400, so 100 becomes 90 degrees. Normalizing drops whole turns
    // but keeps the sign: -730.25 becomes -10.25.
    for (const Case& c : {Case {"12\xC2\xB0"
                                "30'15s",
                              -2, false, true, 12.5041666f},
             Case {"12 30", -2, false, true, 12.5f}, Case {"30'", -2, false, true, 0.5f},
             Case {"-45d", -2, false, true, -45}, Case {"370.5", -2, true, true, 10.5f},
             Case {"100", 400, false, true, 90}, Case {"", -2, false, false, 0},
             Case {"12x", 0, false, false, 0}, Case {"5'3\xC2\xB0", -2, false, true, 0},
             Case {"12\xC2\xB0"
                   "30'15sx",
                 -2, false, false, 0},
             Case {"1 2 3 4", -2, false, false, 0}, Case {"1 2 3", -2, false, true, 1.0341666f},
             Case {"370.5", -2, false, true, 370.5f}, Case {"-730.25", 0, true, true, -10.25f},
             Case {"\xE2\x80\x94"
                   "30m",
                 -1, false, true, -0.5f},
             Case {"10\xFD", -2, false, true, 10 / 3600.0f}}) {
        SCOPED_TRACE(c.text);
        float angle = 0;
        EXPECT_EQ(ParseAngleString(c.text, c.unit, &angle, c.normalized), c.ok);
        if (c.ok) {
            EXPECT_NEAR(angle, c.degrees, 1e-4);
        }
        if (!c.normalized)
            continue;
        float normalized = 0;
        // The separate normalizing function must agree with the flag passed above.
        EXPECT_EQ(ParseAngleStringNormalized(c.text, c.unit, &normalized), c.ok);
        EXPECT_FLOAT_EQ(normalized, angle);
    }
}

} // namespace
