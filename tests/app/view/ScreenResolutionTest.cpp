/*
 * Checks how the main screen's size yields a resolution and the values derived from it for each
 * kind of unit, and how zoom codes turn into factors and limits. The screen tests write launch
 * values shared by the process, which the fixture resets afterwards; the zoom code tests need no
 * such state.
 */
#include "app/view/ScreenResolution.h"
#include "app/view/ZoomCode.h"

#include "engine/dimensions/Units.h"
#include "platform/appkit/ScreenProvider.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class ScreenResolutionTest : public ::testing::Test {
protected:
    void TearDown() override { ResetLaunchScreenValues(); }
};

TEST_F(ScreenResolutionTest, MeasuresTheMainScreenAndDerivesTheUnitResolutions)
{
    struct Case {
        QSizeF size;
        QSizeF millimetres;
        double dpi;
        int fractional, decimal, metric, foot;
    };
    const Case cases[] = {
        // No physical size: the fallback.
        {{1440, 900}, {0, 0}, 98, 96, 100, 40, 120},
        // 10 x 8 inches at 110 dots per inch on both axes.
        {{1100, 880}, {254, 203.2}, 110, 112, 110, 45, 130},
        // Height under an inch: the width's value serves both axes.
        {{1100, 880}, {254, 20}, 110, 112, 110, 45, 130},
        // Different axes: their mean.
        {{1000, 1200}, {254, 254}, 110, 112, 110, 45, 130},
    };
    // In the third case 20 mm is about 0.79 inch, so the height is not used. In the last, 1000
    // dots over 10 inches give 100 and 1200 give 120, with the mean 110.
    for (const Case& c : cases) {
        FixedScreenProvider screen(c.size, c.millimetres, std::nullopt);
        InitScreenResolutionUnits(screen);
        const LaunchScreenValues& v = GetLaunchScreenValues();
        SCOPED_TRACE(c.dpi);
        EXPECT_NEAR(v.ScreenResolution, c.dpi, 1e-9);
        EXPECT_EQ(v.FractionalInchResolution, c.fractional);
        EXPECT_EQ(v.DecimalInchResolution, c.decimal);
        EXPECT_EQ(v.MetricResolution, c.metric);
        EXPECT_EQ(v.DecimalFootResolution, c.foot);
        EXPECT_EQ(v.MainScreenWidth, c.size.width());
        EXPECT_EQ(v.MainScreenHeight, c.size.height());
    }
}

TEST(ZoomCode, FactorsOfCodes)
{
    struct Case {
        uint16_t code;
        float factor;
    };
    // Read as signed numbers, 0xFFFF is -1 and gives 1/2, and 0xFFFC is -4 and gives 1/16. In
    // 0x0201 the low byte gives the exponent 1 and the high byte adds 2/128, hence 1.015625.
    const Case cases[] = {
        {0, 1}, {1, 2}, {6, 64}, {0xFFFF, 0.5f}, {0xFFFC, 0.0625f}, {0x0201, std::exp2(1.015625f)}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(ZoomCodeToFactor(c.code), c.factor) << c.code;
}

TEST(ZoomCode, LargestZoomFollowsTheExtent)
{
    // The code is the largest k for which 2 to the power k is at most q, with 6 as the cap. For q
    // = 63, 32 fits and 64 does not, which gives 5.
    EXPECT_EQ(MaxZoomCodeForExtent(32768), 5); // q = 63
    EXPECT_EQ(MaxZoomCodeForExtent(1000), 6); // q = 2097, k = 11, capped
    EXPECT_EQ(MaxZoomCodeForExtent(2097088), 0); // q = 1
    // From here on the extents are too small, empty, not a number or too large; each must fall
    // back to code 0, a factor of 1.
    EXPECT_EQ(MaxZoomCodeForExtent(0.5f), 0);
    EXPECT_EQ(MaxZoomCodeForExtent(-INFINITY), 0); // an empty extent
    EXPECT_EQ(MaxZoomCodeForExtent(NAN), 0);
    EXPECT_EQ(MaxZoomCodeForExtent(1e12f), 0);
}

} // namespace
