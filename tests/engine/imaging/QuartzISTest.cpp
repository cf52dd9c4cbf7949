/*
 * Drives the Quartz imaging systems and checks what arrives at a recording graphics context, or
 * what the systems report about themselves. Coordinates pass through scaling and then pixel
 * snapping on their way to the context, and the variants add stored transforms, fading, crop marks
 * or flipped pages. Expected values are therefore in device units, after those steps. The region
 * builder tests need no context: they trace a path and then ask whether points lie inside it.
 */
#include "engine/imaging/AlphaPremultipliedZoomedTransformedScaledQuartzIS.h"
#include "engine/imaging/PDFIS.h"
#include "engine/imaging/PrintingIS.h"
#include "engine/imaging/QuartzIS.h"
#include "engine/imaging/RegionBuilderIS.h"
#include "engine/imaging/ZoomedImageIS.h"

#include "platform/graphics/RecordingGraphicsContext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace {

// Returns the arguments of the latest call with this name. If there was none the result is empty,
// so a comparison fails with a readable message instead of following a null pointer.
std::vector<double> Args(const RecordingGraphicsContext& ctx, const char* name)
{
    const RecordedCall* call = ctx.Last(name);
    return call ? call->args : std::vector<double> {};
}

// Halves move away from zero, 10.5 to 11 and -10.5 to -11, while 10.49 falls to 10. With snapping
// off, fractions reach the context unchanged.
TEST(QuartzIS, SnapsCoordinatesToWholeUnits)
{
    RecordingGraphicsContext ctx;
    QuartzIS is(ctx);
    EXPECT_TRUE(is.GetPixelSnapping());
    is.MoveTo(10.5f, -10.5f);
    EXPECT_EQ(Args(ctx, "MoveToPoint"), (std::vector<double> {11, -11}));
    is.MoveTo(10.49f, 3.0f);
    EXPECT_EQ(Args(ctx, "MoveToPoint"), (std::vector<double> {10, 3}));
    is.SetPixelSnapping(false);
    is.MoveTo(10.25f, 3.5f);
    EXPECT_EQ(Args(ctx, "MoveToPoint"), (std::vector<double> {10.25, 3.5}));
}

// Snapping rounds halves away from zero, keeps the sign of zero, and leaves alone what is
// whole already, too large to have a fraction, or not a number: bit for bit std::round.
TEST(QuartzIS, SnappingRoundsAsStdRound)
{
    RecordingGraphicsContext ctx;
    QuartzIS is(ctx);
    const float inf = std::numeric_limits<float>::infinity();
    // Chosen to break shortcuts. 0.49999997f is the float just below one half, and adding 0.5 to
    // it in float arithmetic gives 1, so truncating the sum would round it up wrongly. From
    // 8388608 (2 to the 23rd) on, floats have no fraction left, and 8388607.5f is the last value
    // that still has one. 2147483520.0f is the largest float that fits a 32-bit int.
    const float cases[] = {0.0f, -0.0f, 0.3f, -0.3f, 0.5f, -0.5f, 0.49999997f, -0.49999997f, 1.5f,
        -1.5f, 2.5f, -2.5f, 10.49f, -10.51f, 1e-40f, -1e-40f, 4194303.5f, 8388607.5f, -8388607.5f,
        8388608.0f, 16777217.0f, -3e38f, 3e38f, inf, -inf, std::nextafter(0.5f, 0.0f),
        std::nextafter(-1.5f, 0.0f), 2147483520.0f};
    for (const float x : cases) {
        SCOPED_TRACE(x);
        const float snapped = is.SnapCoordinate(x);
        const float expected = std::round(x);
        // Compares bits, because == treats 0 and -0 as equal and would miss a lost sign, as when
        // -0.3 has to become -0.
        EXPECT_EQ(std::memcmp(&snapped, &expected, sizeof snapped), 0) << snapped;
    }
    EXPECT_TRUE(std::isnan(is.SnapCoordinate(std::nanf(""))));
    // Four at a time, in every lane, NaN kept as it is.
    const float nan = std::nanf("7");
    std::vector<float> all(std::begin(cases), std::end(cases));
    all.push_back(nan);
    all.push_back(-nan);
    for (std::size_t i = 0; i < all.size(); ++i) {
        SCOPED_TRACE(all[i]);
        QuartzIS::Float4 four;
        // Shifting the start by one on each pass and wrapping at the end brings every value into
        // every lane, next to different neighbours.
        for (int lane = 0; lane < 4; ++lane)
            four[lane] = all[(i + lane) % all.size()];
        const QuartzIS::Float4 snapped = QuartzIS::SnapFour(four);
        for (int lane = 0; lane < 4; ++lane) {
            const float x = four[lane];
            // A NaN must come back with its own sign and payload, so the input itself is the
            // expected value.
            const float expected = std::isnan(x) ? x : std::round(x);
            const float got = snapped[lane];
            EXPECT_EQ(std::memcmp(&got, &expected, sizeof got), 0) << lane << ": " << got;
        }
    }
    is.SetPixelSnapping(false);
    EXPECT_EQ(is.SnapCoordinate(-2.5f), -2.5f);
}

// A repeated colour is not sent again. The cache has to follow the saved states, because the
// context brings back its own colour on restore: after blue is dropped, red is current again and
// needs no third call. If the cache still held blue, red would be sent needlessly.
TEST(QuartzIS, CachesTheStrokeColour)
{
    RecordingGraphicsContext ctx;
    QuartzIS is(ctx);
    is.SetStrokeColor(1, 0, 0, 1);
    is.SetStrokeColor(1, 0, 0, 1);
    EXPECT_EQ(ctx.Count("SetRGBStrokeColor"), 1u);
    is.SaveState();
    is.SetStrokeColor(0, 0, 1, 1);
    is.RestoreState();
    is.SetStrokeColor(1, 0, 0, 1);
    EXPECT_EQ(ctx.Count("SetRGBStrokeColor"), 2u);

    is.RestoreState(); // nothing saved: the cache empties
    is.SetStrokeColor(1, 0, 0, 1);
    EXPECT_EQ(ctx.Count("SetRGBStrokeColor"), 3u);
}

// The half-unit shift puts whole coordinates at pixel centres, where a line one unit wide covers
// whole pixels. EndDrawing has to take it back, or shifts would add up from shape to shape.
TEST(QuartzIS, BracketsShapesWithAHalfUnitOffset)
{
    RecordingGraphicsContext ctx;
    QuartzIS is(ctx);
    is.BeginDrawing();
    EXPECT_EQ(is.GetDrawingDepth(), 1);
    is.MoveTo(1.0f, 1.0f);
    const AffineTransform t = is.GetCTM();
    EXPECT_EQ(t.tx, 0.5);
    EXPECT_EQ(t.ty, 0.5);
    is.EndDrawing();
    EXPECT_EQ(is.GetDrawingDepth(), 0);
    EXPECT_EQ(is.GetCTM().tx, 0);
}

// The recorded arguments are the phase followed by the lengths. An odd count gets a closing 0, so
// 4, 2, 1 becomes 4, 2, 1, 0; an even count passes unchanged.
TEST(QuartzIS, PadsOddDashCounts)
{
    RecordingGraphicsContext ctx;
    QuartzIS is(ctx);
    const double three[] = {4, 2, 1};
    is.SetLineDash(three, 3, 0);
    EXPECT_EQ(Args(ctx, "SetLineDash"), (std::vector<double> {0, 4, 2, 1, 0}));
    const double two[] = {5, 3};
    is.SetLineDash(two, 2, 1);
    EXPECT_EQ(Args(ctx, "SetLineDash"), (std::vector<double> {1, 5, 3}));
}

// Closing or clipping an empty path is held back from the context. Arc angles come in degrees and
// go out in radians, so 90 arrives as about 1.5708.
TEST(QuartzIS, EmptyPathsAndArcs)
{
    RecordingGraphicsContext ctx;
    QuartzIS is(ctx);
    is.BeginPath();
    is.ClosePath();
    is.Clip();
    EXPECT_EQ(ctx.Count("ClosePath"), 0u);
    EXPECT_EQ(ctx.Count("Clip"), 0u);

    is.AddArc(0, 0.0f, 0.0f, 10.0f, 0.0f, 90.0f);
    const std::vector<double> arc = Args(ctx, "AddArc");
    ASSERT_EQ(arc.size(), 6u);
    EXPECT_NEAR(arc[3], 0, 1e-9);
    EXPECT_NEAR(arc[4], 1.5707963, 1e-7);

    // Adding an ellipse records no call of any kind, so the total is compared rather than one
    // name.
    const size_t before = ctx.Calls().size();
    is.AddEllipseInRect(GRect {0, 0, 10, 10});
    EXPECT_EQ(ctx.Calls().size(), before);
}

// The order matters: 1.3 * 2 = 2.6 snaps to 3, while snapping first would give 1 * 2 = 2. An arc's
// radius is scaled but not snapped and stays 2.6.
TEST(ScaledQuartzIS, ScalesBeforeSnapping)
{
    RecordingGraphicsContext ctx;
    ScaledQuartzIS is(ctx, 2);
    EXPECT_FLOAT_EQ(is.GetScale(), 2);
    is.MoveTo(1.3f, 2.2f);
    EXPECT_EQ(Args(ctx, "MoveToPoint"), (std::vector<double> {3, 4}));
    is.AddArc(0, 1.0f, 1.0f, 1.3f, 0.0f, 90.0f);
    EXPECT_NEAR(Args(ctx, "AddArc")[2], 2.6, 1e-6);
}

// Concatenating appends to the stored transform, so the translation comes before the scaling. The
// transform factor is separate state: neither clearing nor resetting the transform changes it,
// only a new SetTransform does.
TEST(TransformedScaledQuartzIS, TransformsAndFactors)
{
    RecordingGraphicsContext ctx;
    TransformedScaledQuartzIS is(ctx, 1);
    const AffineTransform move = AffineTransform::Translation(10, 0);
    is.ConcatTransform(move);
    EXPECT_TRUE(is.IsTransforming());
    EXPECT_EQ(is.GetStoredTransform(), move);
    is.ConcatTransform(AffineTransform::Scaling(2, 2));
    EXPECT_EQ(is.GetStoredTransform(), move.Concat(AffineTransform::Scaling(2, 2)));

    is.SetTransform(move, 0.5f);
    is.ClearTransform();
    EXPECT_FLOAT_EQ(is.GetTransformFactor(), 0.5f);
    is.ResetTransform();
    EXPECT_FALSE(is.IsTransforming());
    EXPECT_FLOAT_EQ(is.GetTransformFactor(), 0.5f);

    is.SetTransform(move, 1);
    is.BeginDrawing();
    // The stored translation of 10 plus the half-unit drawing offset.
    EXPECT_EQ(is.GetCTM().tx, 10.5);
    is.EndDrawing();
}

TEST(PrintingIS, CropMarkLengths)
{
    // The inset n depends on the scale: at 0.5 the first mark starts at (1 + 20) * 0.5 = 10.5, at
    // 3 it starts at (1 + 3) * 3 = 12.
    for (const auto& [scale, n] : {std::pair {0.5f, 20.0}, std::pair {3.0f, 3.0}}) {
        RecordingGraphicsContext ctx;
        PrintingIS is(true, false, ctx, scale, 2.0);
        EXPECT_FALSE(is.GetPixelSnapping());
        EXPECT_FALSE(is.IsScreen());
        EXPECT_TRUE(is.IsPrintOutput());
        EXPECT_DOUBLE_EQ(is.GetOutputFactor(), 2.0);
        is.DrawCropMarks(CRect(0, 0, 300, 600));
        ASSERT_EQ(ctx.Count("MoveToPoint"), 4u);
        // The first mark starts n + 1 model units in from the left, scaled to the device.
        const RecordedCall* first = nullptr;
        // Last would return the final mark, so the first one is searched for in call order.
        for (const RecordedCall& c : ctx.Calls()) {
            if (c.name == "MoveToPoint") {
                first = &c;
                break;
            }
        }
        ASSERT_NE(first, nullptr);
        EXPECT_NEAR(first->args[0], (1 + n) * scale, 1e-4) << scale;
        EXPECT_EQ(ctx.Count("StrokePath"), 1u);
    }
    RecordingGraphicsContext ctx;
    // The first flag turns the marks on; the second is only reported back through GetOption.
    PrintingIS off(false, true, ctx, 1, 1);
    off.DrawCropMarks(CRect(0, 0, 100, 100));
    EXPECT_EQ(ctx.Count("StrokePath"), 0u);
    EXPECT_TRUE(off.GetOption());
}

// The requested alpha is multiplied by the system's own, 0.5 * 0.4 = 0.2, so objects keep their
// relative transparency while the whole drawing fades.
TEST(AlphaPremultipliedIS, FadesAlpha)
{
    RecordingGraphicsContext ctx;
    AlphaPremultipliedZoomedTransformedScaledQuartzIS is(ctx, 0.4f, 2, 1);
    EXPECT_FLOAT_EQ(is.GetZoom(), 2);
    is.SetAlpha(0.5f);
    EXPECT_NEAR(Args(ctx, "SetAlpha")[0], 0.2, 1e-6);
}

// The option changes only DrawsLikeScreen. An image is never reported as screen or print output,
// with the option or without it.
TEST(ImageIS, ReportsWhatTheExporterAsks)
{
    RecordingGraphicsContext ctx;
    ImageIS image(ctx, GRect {0, 0, 100, 100}, 1);
    EXPECT_FALSE(image.GetPixelSnapping());
    EXPECT_FALSE(image.DrawsLikeScreen());
    image.SetOption(true);
    EXPECT_TRUE(image.DrawsLikeScreen());
    EXPECT_FALSE(image.IsScreen());
    EXPECT_FALSE(image.IsPrintOutput());

    ZoomedImageIS zoomed(ctx, GRect {0, 0, 100, 100}, 3, 1);
    EXPECT_FLOAT_EQ(zoomed.GetZoom(), 3);
    EXPECT_FALSE(zoomed.IsScreen());
}

// The page transform flips the vertical axis and adds the half-unit offset: model y 0 lands at 792
// - 0.5 = 791.5, and y 10 lower down at 781.5.
TEST(PDFIS, PagesRunDownwardsFromTheTop)
{
    RecordingGraphicsContext ctx;
    PDFIS pdf(ctx, GRect {0, 0, 612, 792}, 1, 0.5);
    EXPECT_TRUE(pdf.IsPrintOutput());
    EXPECT_DOUBLE_EQ(pdf.GetOutputFactor(), 0.5);
    pdf.BeginPage(GRect {0, 0, 612, 792});
    const GPoint origin = pdf.GetCTM().Map(GPoint {0, 0});
    EXPECT_DOUBLE_EQ(origin.x, 0.5);
    EXPECT_DOUBLE_EQ(origin.y, 791.5);
    EXPECT_DOUBLE_EQ(pdf.GetCTM().Map(GPoint {0, 10}).y, 781.5);
}

TEST(RegionBuilderIS, CircleContainsAndEdges)
{
    RegionBuilderIS region;
    EXPECT_FALSE(region.ContainsPoint(0, 0)); // nothing built yet
    region.BeginPath();
    region.AddArc(0, 0.0f, 0.0f, 10.0f, 0.0f, 6.2831855f);
    region.ClosePath();
    // Starts as true so that the first query shows the flag being written, not merely left alone.
    bool edge = true;
    EXPECT_TRUE(region.ContainsPoint(5, 0, &edge));
    EXPECT_FALSE(edge);
    // Only 0.005 inside the radius of 10: the point counts as contained and as on the edge at
    // once.
    EXPECT_TRUE(region.ContainsPoint(9.995f, 0, &edge));
    EXPECT_TRUE(edge);
    EXPECT_FALSE(region.ContainsPoint(10.5f, 0, &edge));
    EXPECT_FALSE(edge);
}

// Both squares run the same way round, so the hole comes from even-odd counting: the centre lies
// inside two outlines, (7, 0) inside one. Beginning the path twice in a row does no harm.
TEST(RegionBuilderIS, NestedSquaresMakeARing)
{
    RegionBuilderIS region;
    region.BeginPath();
    region.BeginPath();
    for (float s : {10.0f, 5.0f}) {
        region.MoveTo(-s, -s);
        region.LineTo(s, -s);
        region.LineTo(s, s);
        region.LineTo(-s, s);
        region.ClosePath();
    }
    EXPECT_FALSE(region.ContainsPoint(0, 0));
    EXPECT_TRUE(region.ContainsPoint(7, 0));
}

// Half an ellipse with radii 20 and 10, closed along its long axis. The point (19.9, 0.05) is
// inside because 0.990 + 0.00003 stays below 1.
TEST(RegionBuilderIS, EllipticalArcs)
{
    RegionBuilderIS region;
    region.BeginPath();
    region.AddEllipticalArc(0, 0.0f, 0.0f, 20.0f, 10.0f, 0.0f, float(M_PI));
    region.ClosePath();
    EXPECT_TRUE(region.ContainsPoint(0, 9.9f));
    EXPECT_FALSE(region.ContainsPoint(0, 10.1f));
    EXPECT_TRUE(region.ContainsPoint(19.9f, 0.05f));
    EXPECT_TRUE(region.ContainsPoint(-19.9f, 0.05f));

    RegionBuilderIS flat; // a zero radius: a segment, no division by zero
    flat.BeginPath();
    flat.AddEllipticalArc(0, 0.0f, 0.0f, 20.0f, 0.0f, 0.0f, float(M_PI));
    flat.ClosePath();
    EXPECT_FALSE(flat.ContainsPoint(0, 0));
}

} // namespace
