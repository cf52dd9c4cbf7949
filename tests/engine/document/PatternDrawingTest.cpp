/*
 * Checks what pixel and gradient patterns hand to the drawing layer. A test puts a path into a
 * QuartzIS and calls DrawFillPattern with a phase, a stroke flag, an even-odd flag and optionally
 * a shape and a transform. With a recording context the logged calls and states are inspected;
 * with a bitmap context the pixels are. For a stroke the two kinds differ: a pixel pattern sets
 * the stroke paint and leaves the stroking to the caller, while a gradient clips to the stroked
 * outline and paints its shading itself.
 */
#include "engine/document/CGradientPattern.h"
#include "engine/document/CPixelPattern.h"
#include "engine/imaging/QuartzIS.h"
#include "engine/shapes/CQLShape.h"

#include "platform/graphics/BitmapGraphicsContext.h"
#include "platform/graphics/RecordingGraphicsContext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// Radians per degree. The rounding moves a 90 degree angle by about 5e-12, far below the 1e-9
// allowed in ExpectTransform.
constexpr double kRad = 0.01745329252;

// A shape that reports fixed rotated bounds and remembers the angle it was asked for.
class BoxShape : public CQLShape {
public:
    explicit BoxShape(const CRect& bounds, float rotation)
        : fBounds(bounds)
    {
        // The rotation of the shape itself, as opposed to askedAngle, the angle a pattern passes
        // in.
        fAngle = rotation;
    }
    CRect GetRotatedBounds(IS*, float angle) override
    {
        askedAngle = angle;
        return fBounds;
    }
    CRect fBounds;
    // Empty until a pattern asks, so a question about angle 0 differs from no question.
    std::optional<float> askedAngle;
};

// Keeps the last shading it was handed.
class ShadingIS : public QuartzIS {
public:
    using QuartzIS::QuartzIS;
    void DrawShading(const Shading& shading) override
    {
        // Kept before it is passed on; the base class still draws it, so the context logs the call
        // as well.
        last = shading;
        QuartzIS::DrawShading(shading);
    }
    Shading last;
};

void ExpectTransform(const AffineTransform& actual, const AffineTransform& expected)
{
    EXPECT_NEAR(actual.a, expected.a, 1e-9);
    EXPECT_NEAR(actual.b, expected.b, 1e-9);
    EXPECT_NEAR(actual.c, expected.c, 1e-9);
    EXPECT_NEAR(actual.d, expected.d, 1e-9);
    EXPECT_NEAR(actual.tx, expected.tx, 1e-9);
    EXPECT_NEAR(actual.ty, expected.ty, 1e-9);
}

// One row of two opaque pixels, black then white. The array ends with this function, so the
// pattern has to hold its own copy.
CPixelPattern Checks(float rotation)
{
    const uint8_t pixels[] = {0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    return CPixelPattern(8, 2, 1, rotation, pixels);
}

TEST(PatternPainting, PixelPatternFillUsesItsOwnRotationAndThePhase)
{
    RecordingGraphicsContext ctx;
    QuartzIS is(ctx);
    CPixelPattern pattern = Checks(30);
    is.AddRect(GRect {0, 0, 10, 10});
    pattern.DrawFillPattern(&is, CQVector {3, 4}, false, true, nullptr, nullptr);

    const RecordedCall* fill = ctx.Last("EOFillPath");
    ASSERT_NE(fill, nullptr);
    EXPECT_TRUE(fill->state.fill.UsesPattern());
    EXPECT_FALSE(fill->state.shouldAntialias); // a turned tile is filled without antialiasing
    const Pattern& p = fill->state.fill.pattern;
    EXPECT_EQ(p.GetXStep(), 2);
    EXPECT_EQ(p.GetYStep(), 1);
    EXPECT_EQ(p.GetTiling(), PatternTiling::ConstantSpacing);
    ExpectTransform(p.GetMatrix(),
        AffineTransform::Rotation(30 * kRad).Concat(AffineTransform::Translation(3, 4)));
    // The phase already sits in the pattern matrix beside the rotation, so setting it in the
    // context too would shift the tile twice.
    EXPECT_EQ(ctx.Count("SetPatternPhase"), 0u);
    EXPECT_TRUE(ctx.Calls().back().state.shouldAntialias); // restored

    // Unturned: the fill runs in the current state.
    CPixelPattern flat = Checks(0);
    ctx.ClearLog();
    is.AddRect(GRect {0, 0, 10, 10});
    flat.DrawFillPattern(&is, CQVector {}, false, false, nullptr, nullptr);
    EXPECT_EQ(ctx.Count("SaveGState"), 0u);
    EXPECT_EQ(ctx.Count("FillPath"), 1u);
}

TEST(PatternPainting, PixelPatternInAShapeTurnsWithItAndStartsAtItsCorner)
{
    RecordingGraphicsContext ctx;
    QuartzIS is(ctx);
    CPixelPattern pattern = Checks(30);
    BoxShape shape(CRect(10, 20, 50, 80), 45);
    is.AddRect(GRect {0, 0, 10, 10});
    pattern.DrawFillPattern(&is, CQVector {}, false, false, &shape, nullptr);

    ASSERT_TRUE(shape.askedAngle);
    EXPECT_EQ(*shape.askedAngle, 45);
    const RecordedCall* phase = ctx.Last("SetPatternPhase");
    ASSERT_NE(phase, nullptr);
    // The box has top 10 and left 20; the phase is the left edge and the top with its sign turned.
    EXPECT_EQ(phase->args, (std::vector<double> {20, -10}));
    const RecordedCall* fill = ctx.Last("FillPath");
    ASSERT_NE(fill, nullptr);
    // The shape's 45 degrees replace the pattern's own 30.
    ExpectTransform(fill->state.fill.pattern.GetMatrix(), AffineTransform::Rotation(45 * kRad));
}

TEST(PatternPainting, PixelPatternStrokeOnlySetsTheStrokePaint)
{
    RecordingGraphicsContext ctx;
    QuartzIS is(ctx);
    CPixelPattern pattern = Checks(0);
    pattern.DrawFillPattern(&is, CQVector {}, true, false, nullptr, nullptr);
    EXPECT_EQ(ctx.Count("SetStrokePattern"), 1u);
    EXPECT_EQ(ctx.Count("StrokePath"), 0u);
    EXPECT_EQ(ctx.Count("FillPath"), 0u);
    EXPECT_TRUE(ctx.Calls().back().state.stroke.UsesPattern());
}

TEST(PatternPainting, PixelPatternTilesThePixels)
{
    auto bitmap = BitmapGraphicsContext::Create(nullptr, 4, 2, 8, 0, ColorSpace::CreateDeviceRGB(),
        MakeBitmapInfo(ImageAlphaInfo::NoneSkipLast));
    ASSERT_NE(bitmap, nullptr);
    QuartzIS is(*bitmap);
    is.SetPixelSnapping(false);
    // Smoothing could blend neighbouring tile pixels, and the checks want pure 0 and 255.
    is.SetShouldAntialias(false);
    CPixelPattern pattern = Checks(0);
    is.AddRect(GRect {0, 0, 4, 2});
    pattern.DrawFillPattern(&is, CQVector {}, false, false, nullptr, nullptr);
    const QImage& image = bitmap->GetQImage();
    // The tile is 2 wide and 1 high, so it repeats twice across the 4 columns and both rows are
    // alike.
    for (int y = 0; y < 2; ++y) {
        EXPECT_EQ(qRed(image.pixel(0, y)), 0);
        EXPECT_EQ(qRed(image.pixel(1, y)), 255);
        EXPECT_EQ(qRed(image.pixel(2, y)), 0);
        EXPECT_EQ(qRed(image.pixel(3, y)), 255);
    }
}

// A thick diagonal line stroked with the pattern into a fresh bitmap, the context scaled by zoom.
QImage StrokedLine(CPixelPattern& pattern, double zoom, CQVector phase = {})
{
    auto bitmap = BitmapGraphicsContext::Create(nullptr, 40, 30, 8, 0,
        ColorSpace::CreateDeviceRGB(), MakeBitmapInfo(ImageAlphaInfo::NoneSkipLast));
    EXPECT_NE(bitmap, nullptr);
    // ASSERT cannot be used in a function that returns a value, so the null case is left by hand.
    if (!bitmap)
        return {};
    bitmap->SetRGBFillColor(1, 1, 1, 1);
    bitmap->FillRect(GRect {0, 0, 40, 30});
    bitmap->ScaleCTM(zoom, zoom);
    QuartzIS is(*bitmap);
    // Width and end points are divided by the zoom so the line covers the same device pixels at
    // either zoom: at 2.5 the width is 2.4, scaled back to 6. What changes is the size of the
    // tile.
    is.SetLineWidth(float(6 / zoom));
    is.MoveTo(float(3 / zoom), float(4 / zoom));
    is.LineTo(float(35 / zoom), float(26 / zoom));
    pattern.DrawFillPattern(&is, phase, true, false, nullptr, nullptr);
    is.StrokePath();
    // A deep copy, because the bitmap is destroyed on return.
    return bitmap->GetQImage().copy();
}

// A pattern drawn again alike is not built again, and draws the same pixels as one drawn for the
// first time; changed pixels or phase are drawn as they are now.
TEST(PatternPainting, PixelPatternStrokedAgainDrawsWhatAFreshOneDraws)
{
    // A 2 x 2 tile with dark pixels on one diagonal (red 0x10 and 0x00) and white on the other, so
    // the red < 128 test below counts the dark half.
    const uint8_t pixels[] = {0x10, 0x80, 0xF0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, //
        0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0xFF};
    for (const double zoom : {1.0, 2.5}) {
        SCOPED_TRACE(zoom);
        CPixelPattern reused(8, 2, 2, 0, pixels);
        const QImage first = StrokedLine(reused, zoom);
        const QImage again = StrokedLine(reused, zoom);
        CPixelPattern fresh(8, 2, 2, 0, pixels);
        EXPECT_EQ(again, StrokedLine(fresh, zoom));
        EXPECT_EQ(first, again);
        int inked = 0;
        for (int y = 0; y < first.height(); ++y)
            for (int x = 0; x < first.width(); ++x)
                inked += qRed(first.pixel(x, y)) < 128;
        EXPECT_GT(inked, 40); // the dark half of the tile along the line

        // Another phase, and the same pixels edited in place: each as a fresh pattern has it.
        CPixelPattern freshAgain(8, 2, 2, 0, pixels);
        const QImage shifted = StrokedLine(freshAgain, zoom, CQVector {1, 0});
        EXPECT_NE(shifted, first);
        EXPECT_EQ(StrokedLine(reused, zoom, CQVector {1, 0}), shifted);
        EXPECT_EQ(StrokedLine(reused, zoom), first);
        uint8_t* edited = reused.GetPixels();
        // This clears the alpha bytes too, while the black array has 0xFF there; equal images show
        // that drawing ignores the fourth byte.
        std::fill(edited, edited + 16, uint8_t(0));
        const uint8_t black[16] = {0, 0, 0, 0xFF, 0, 0, 0, 0xFF, 0, 0, 0, 0xFF, 0, 0, 0, 0xFF};
        CPixelPattern freshBlack(8, 2, 2, 0, black);
        EXPECT_EQ(StrokedLine(reused, zoom), StrokedLine(freshBlack, zoom));
    }
}

TDynamicArray<GradientStop> BlackToWhite()
{
    TDynamicArray<GradientStop> stops;
    stops.Append(GradientStop {0, 0, 0, 1, 0});
    stops.Append(GradientStop {1, 1, 1, 1, 1});
    return stops;
}

TEST(PatternPainting, LinearGradientRunsAcrossTheTurnedPathBox)
{
    RecordingGraphicsContext ctx;
    ShadingIS is(ctx);
    is.SetPixelSnapping(false);
    CGradientPattern gradient(1, BlackToWhite(), 90, 0.5, 0.5);
    is.AddRect(GRect {10, 20, 40, 30}); // x 10...50, y 20...50
    gradient.DrawFillPattern(&is, CQVector {}, false, true, nullptr, nullptr);

    ASSERT_FALSE(is.last.IsNull());
    EXPECT_EQ(is.last.GetKind(), Shading::Kind::Axial);
    EXPECT_TRUE(is.last.GetExtendStart());
    EXPECT_TRUE(is.last.GetExtendEnd());
    // Turned by 90 degrees the box is x 20...50, y -50...-10: the shading runs from the turned
    // origin (20, -50) over its height of 40 in the turned frame.
    const AffineTransform m = AffineTransform::Rotation(90 * kRad);
    // Mapped back, the start is (50, 20) and the run (-40, 0), so the gradient crosses the path
    // from its right edge to its left.
    const GPoint start = m.Map(20, -50);
    const GSize run = m.MapSize(GSize {0, 40});
    EXPECT_NEAR(is.last.GetStartPoint().x, start.x, 1e-4);
    EXPECT_NEAR(is.last.GetStartPoint().y, start.y, 1e-4);
    EXPECT_NEAR(is.last.GetEndPoint().x, start.x + run.width, 1e-4);
    EXPECT_NEAR(is.last.GetEndPoint().y, start.y + run.height, 1e-4);
    // The shading extends past both ends, so the clip is what keeps it inside the path; the
    // restore at the end takes the clip away.
    EXPECT_EQ(ctx.Count("EOClip"), 1u);
    EXPECT_EQ(ctx.Count("DrawShading"), 1u);
    EXPECT_EQ(ctx.Calls().back().name, "RestoreGState");
    EXPECT_EQ(qRed(is.last.ColorAt(0).rgb()), 0);
    EXPECT_EQ(qRed(is.last.ColorAt(1).rgb()), 255);
}

TEST(PatternPainting, RadialGradientInAShapeReachesTheFarthestCorner)
{
    RecordingGraphicsContext ctx;
    ShadingIS is(ctx);
    CGradientPattern gradient(0, BlackToWhite(), 30, 0.25, 0.5);
    BoxShape shape(CRect(10, 20, 60, 120), 10); // 100 wide, 50 high
    is.AddRect(GRect {0, 0, 10, 10});
    gradient.DrawFillPattern(&is, CQVector {}, true, false, &shape, nullptr);

    ASSERT_TRUE(shape.askedAngle);
    // A gradient asks with its own angle, where the pixel pattern above asked with the shape's.
    EXPECT_EQ(*shape.askedAngle, 30);
    EXPECT_EQ(ctx.Count("ReplacePathWithStrokedPath"), 1u);
    EXPECT_EQ(ctx.Count("Clip"), 1u);
    ASSERT_FALSE(is.last.IsNull());
    EXPECT_EQ(is.last.GetKind(), Shading::Kind::Radial);
    // 20 is the gradient's 30 less the shape's 10. The centre lies at left 20 + 0.25 x 100 and top
    // 10 + 0.5 x 50, that is (45, 35), before turning.
    const GPoint centre = AffineTransform::Rotation(20 * kRad).Map(20 + 25, 10 + 25);
    EXPECT_NEAR(is.last.GetStartPoint().x, centre.x, 1e-6);
    EXPECT_NEAR(is.last.GetStartPoint().y, centre.y, 1e-6);
    EXPECT_EQ(is.last.GetEndPoint(), is.last.GetStartPoint());
    // From that centre the farthest corner is 75 away in x and 25 in y, about 79.06. The shading
    // starts at this radius and ends at 0, so the first stop lies on the outer rim.
    EXPECT_DOUBLE_EQ(is.last.GetStartRadius(), std::hypot(75.0, 25.0));
    EXPECT_EQ(is.last.GetEndRadius(), 0);
}

TEST(PatternPainting, GradientWithATransformMapsThroughTheInverseCTM)
{
    RecordingGraphicsContext ctx(AffineTransform::Scaling(2, 2));
    ShadingIS is(ctx);
    CGradientPattern gradient(1, BlackToWhite(), 0, 0.5, 0.5);
    BoxShape shape(CRect(0, 0, 10, 10), 0);
    const AffineTransform extra = AffineTransform::Translation(6, 8);
    is.AddRect(GRect {0, 0, 10, 10});
    gradient.DrawFillPattern(&is, CQVector {}, false, false, &shape, &extra);
    ASSERT_FALSE(is.last.IsNull());
    // The box corner (0, 0) moves to (6, 8) and is halved by the inverse of the scale 2. The far
    // end (0, 10) goes to (6, 18) and then (3, 9).
    EXPECT_NEAR(is.last.GetStartPoint().x, 3, 1e-9);
    EXPECT_NEAR(is.last.GetStartPoint().y, 4, 1e-9);
    EXPECT_NEAR(is.last.GetEndPoint().y, 9, 1e-9);
}

TEST(PatternPainting, GradientWithoutStopsPaintsNothingAndKeepsTheState)
{
    RecordingGraphicsContext ctx;
    ShadingIS is(ctx);
    CGradientPattern gradient(1, TDynamicArray<GradientStop> {}, 0, 0.5, 0.5);
    is.AddRect(GRect {0, 0, 10, 10});
    gradient.DrawFillPattern(&is, CQVector {}, false, false, nullptr, nullptr);
    EXPECT_TRUE(is.last.IsNull());
    // Equal counts, not zero: a save is allowed as long as it is undone.
    EXPECT_EQ(ctx.Count("SaveGState"), ctx.Count("RestoreGState"));
}

} // namespace
