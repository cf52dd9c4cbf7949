#include "engine/dimensions/MeasurementParsing.h"

#include <gtest/gtest.h>

#include <cmath>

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
    for (const Case& c : {Case {"12", 120}, Case {"12 cm", 1200}, Case {"1.5m", 15000},
             Case {"-3in", -762}, Case {"2'", 24 * 254.0}, Case {"2' 3-1/2in", 27.5 * 254},
             Case {"3/4", 190.5}, Case {"3-1/2", 889}, Case {"1.5'", 18 * 254.0},
             Case {"12 kg", nan}, Case {"", nan}, Case {".", nan}, Case {"3/0", nan}}) {
        SCOPED_TRACE(c.text);
        const double v = ParseDistanceString(c.text, mm);
        if (std::isnan(c.internal)) {
            EXPECT_TRUE(std::isnan(v));
        } else {
            EXPECT_NEAR(v, c.internal, 1e-6);
        }
    }
    DimUnitDS inches;
    inches.fDisplay = kDimDisplayFractionalInches;
    EXPECT_DOUBLE_EQ(ParseDistanceString("2", inches), 508);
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
    for (const Case& c : {Case {"12\xC2\xB0" "30'15s", -2, false, true, 12.5041666f},
             Case {"12 30", -2, false, true, 12.5f}, Case {"30'", -2, false, true, 0.5f},
             Case {"-45d", -2, false, true, -45}, Case {"370.5", -2, true, true, 10.5f},
             Case {"100", 400, false, true, 90}, Case {"", -2, false, false, 0},
             Case {"12x", 0, false, false, 0}}) {
        SCOPED_TRACE(c.text);
        float angle = 0;
        EXPECT_EQ(ParseAngleString(c.text, c.unit, &angle, c.normalized), c.ok);
        if (c.ok) {
            EXPECT_NEAR(angle, c.degrees, 1e-4);
        }
    }
}

} // namespace
