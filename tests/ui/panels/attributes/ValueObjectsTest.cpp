/*
 * Converts engine patterns into the panel's value objects and back, and checks that a round trip
 * loses nothing. Copies have to be independent, since the equality tests change a copy and compare
 * it with an untouched source. The pixel pattern tests also compare buffer addresses, because
 * equal contents alone would not rule out shared storage.
 */
#include "engine/document/CGradientPattern.h"
#include "engine/document/CPixelPattern.h"
#include "ui/panels/attributes/QLPGradient.h"
#include "ui/panels/attributes/QLPPixelPattern.h"

#include <gtest/gtest.h>

namespace {

// The leading 0 gives a gradient that is not linear, though the angle of 30 is still carried
// along. The first stop's alpha of 0.3 checks that opacity survives.
CGradientPattern EngineGradient(double cx, double cy)
{
    TDynamicArray<GradientStop> stops;
    stops.Append(GradientStop {1, 0, 0, 0.3f, 0});
    stops.Append(GradientStop {0, 0, 1, 1, 1});
    return CGradientPattern(0, stops, 30, cx, cy);
}

TEST(GradientValue, CentreConversionAndStopAlpha)
{
    struct Case {
        // The engine's centre runs from 0 to 1, the value object's from -1 to 1 with y flipped: px
        // = 2 * ex - 1 and py = 1 - 2 * ey. So (0.25, 0.75) becomes (-0.5, -0.5).
        double ex, ey, px, py;
    } cases[] = {{0.5, 0.5, 0, 0}, {1, 0, 1, 1}, {0, 1, -1, -1}, {0.25, 0.75, -0.5, -0.5}};
    for (const Case& c : cases) {
        auto g = QLPGradient::gradientFromGradientPattern(EngineGradient(c.ex, c.ey));
        EXPECT_EQ(g->radialCenter(), QPointF(c.px, c.py)) << c.ex << "," << c.ey;
        // And back.
        auto engine = g->makeGradientPattern();
        EXPECT_DOUBLE_EQ(engine->fCenterX, c.ex);
        EXPECT_DOUBLE_EQ(engine->fCenterY, c.ey);
    }
    auto g = QLPGradient::gradientFromGradientPattern(EngineGradient(0.5, 0.5));
    EXPECT_FALSE(g->linear());
    EXPECT_EQ(g->linearAngle(), 30);
    ASSERT_EQ(g->elements().size(), 2u);
    EXPECT_FLOAT_EQ(float(g->elements()[0].alpha()), 0.3f);
    // Opacity is held in the stop's own alpha; its colour stays opaque, so the 0.3 is not counted
    // twice.
    EXPECT_EQ(g->elements()[0].color().alphaF(), 1);
    EXPECT_TRUE(g->makeGradientPattern()->IsEqual(EngineGradient(0.5, 0.5)));
}

TEST(GradientValue, EqualityFollowsEveryFieldAndTheColourSpace)
{
    auto g = QLPGradient::gradientFromGradientPattern(EngineGradient(0.5, 0.5));
    auto c = g->copy();
    EXPECT_TRUE(g->isEqualToGradientObject(*c));
    // Changing the copy's stop must leave the source alone, or the two would still compare equal.
    c->elements()[1].setAlpha(0.5);
    EXPECT_FALSE(g->isEqualToGradientObject(*c));

    c = g->copy();
    c->setLinearAngle(31);
    EXPECT_FALSE(g->isEqualToGradientObject(*c));
    c = g->copy();
    c->elements().pop_back();
    EXPECT_FALSE(g->isEqualToGradientObject(*c));

    const QColor rgb = QColor::fromRgbF(1, 0, 0);
    const QLPGradientElement a(0.5, rgb, 1);
    EXPECT_TRUE(a.isEqualToElement(a.copy()));
    // The same red, but QColor's equality also compares the colour space, so RGB and HSV differ.
    EXPECT_FALSE(a.isEqualToElement(QLPGradientElement(0.5, rgb.toHsv(), 1)));
    EXPECT_FALSE(a.isEqualToElement(QLPGradientElement(0.6, rgb, 1)));
}

TEST(PixelPatternValue, OwnsAndCopiesItsPixels)
{
    uint8_t pixels[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    // Two by two pixels of four bytes each use all 16 bytes.
    CPixelPattern engine(8, 2, 2, 0.0f, pixels);
    auto value = QLPPixelPattern::patternFromPixelPattern(engine);
    EXPECT_EQ(value->fWidth, 2u);
    EXPECT_EQ(value->fRowBytes, engine.fRowBytes);
    ASSERT_NE(value->pixels(), engine.GetPixels());
    EXPECT_EQ(value->pixels()[5], 6);
    auto copy = value->copy();
    EXPECT_NE(copy->pixels(), value->pixels());
    EXPECT_TRUE(copy->isEqualToPixelPatternObject(*value));
    EXPECT_TRUE(value->makePixelPattern()->IsEqual(engine));

    auto changed = std::make_unique<uint8_t[]>(size_t(value->pixelBytes()));
    changed[0] = 99;
    // The pattern takes over the new buffer, which has the old one's size, so only the contents
    // can make the two differ.
    copy->setPixels(std::move(changed));
    EXPECT_FALSE(copy->isEqualToPixelPatternObject(*value));

    auto white = QLPPixelPattern::newPat();
    // A new pattern has 32 bytes to a row and 256 in all, so 8 rows, and index 255 is its last
    // byte.
    EXPECT_EQ(white->fRowBytes, 32);
    EXPECT_EQ(white->pixelBytes(), 256);
    EXPECT_EQ(white->pixels()[255], 0xFF);
}

} // namespace
