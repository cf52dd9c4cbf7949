// The context's rules, observed on the recording context: when transforms apply, what the
// state stack keeps, what consumes the path.
#include <gtest/gtest.h>

#include "platform/graphics/RecordingGraphicsContext.h"

#include <numbers>
#include <random>
#include <vector>

TEST(RecordingGraphicsContext, PointsTakeTheTransformAtAddTimeWidthsAtStrokeTime)
{
    RecordingGraphicsContext ctx;
    ctx.SetLineWidth(1.5);
    ctx.SaveGState();
    // The transform added last reaches a point first: (0, 0) shifts to (1, 0) and then scales to
    // (4, 0), while (10, 5) becomes (11, 5) and then (44, 20).
    ctx.ScaleCTM(4, 4);
    ctx.TranslateCTM(1, 0);
    ctx.MoveToPoint(0, 0);
    ctx.AddLineToPoint(10, 5);
    // Restoring before the stroke brings back the identity transform, so the pen stays 1.5 wide
    // although the points were already stored scaled.
    ctx.RestoreGState();
    ctx.StrokePath();

    const RecordedCall* move = ctx.Last("MoveToPoint");
    ASSERT_NE(move, nullptr);
    // The printed call keeps the user-space arguments, whereas its elements hold the transformed
    // points.
    EXPECT_EQ(move->ToString(), "MoveToPoint(0, 0)");
    ASSERT_EQ(move->elements.size(), 1u);
    EXPECT_EQ(move->elements[0].points[0], (GPoint {4, 0}));

    const RecordedCall* stroke = ctx.Last("StrokePath");
    ASSERT_NE(stroke, nullptr);
    ASSERT_EQ(stroke->elements.size(), 2u);
    EXPECT_EQ(stroke->elements[1].points[0], (GPoint {44, 20}));
    EXPECT_TRUE(stroke->state.ctm.IsIdentity());
    EXPECT_EQ(stroke->state.DeviceLineWidth(), 1.5);
    EXPECT_TRUE(ctx.IsPathEmpty());

    // Scaled at stroke time instead: the width grows, the points do not.
    ctx.MoveToPoint(0, 0);
    ctx.AddLineToPoint(10, 0);
    ctx.ScaleCTM(2, 2);
    // The points went in under the identity and stay put; only the pen meets the new scale, 1.5 *
    // 2 = 3.
    ctx.StrokePath();
    stroke = ctx.Last("StrokePath");
    EXPECT_EQ(stroke->elements[1].points[0], (GPoint {10, 0}));
    EXPECT_EQ(stroke->state.DeviceLineWidth(), 3.0);
}

TEST(RecordingGraphicsContext, SaveAndRestoreRoundTripEveryStateField)
{
    RecordingGraphicsContext ctx;
    // This has to be a copy. A reference into the context would follow the changes below and make
    // the comparisons after the restore meaningless.
    const GraphicsState before = ctx.CurrentState();
    const Pattern pattern = Pattern::Create(
        nullptr, {0, 0, 2, 2}, {}, 2, 2, PatternTiling::ConstantSpacing, nullptr, nullptr);
    const double dash[] = {4, 2};
    const double one = 1;

    ctx.SaveGState();
    ctx.ConcatCTM({2, 0, 0, 2, 5, 5});
    ctx.ClipToRect({0, 0, 10, 10});
    ctx.SetRGBFillColor(1, 0, 0, 0.5);
    // The pattern colour space is chosen before the pattern is set, the same order the fill side
    // uses in the colour space test.
    ctx.SetStrokeColorSpace(ColorSpace::CreatePattern());
    ctx.SetStrokePattern(pattern, &one);
    ctx.SetLineWidth(7);
    ctx.SetLineCap(LineCap::Round);
    ctx.SetLineJoin(LineJoin::Bevel);
    ctx.SetMiterLimit(3);
    // The phase comes first, then the lengths and their count, so the dash is 4 on and 2 off,
    // entered 1 unit in.
    ctx.SetLineDash(1, dash, 2);
    ctx.SetAlpha(0.25);
    ctx.SetBlendMode(BlendMode::Exclusion);
    ctx.SetShouldAntialias(false);
    ctx.SetAllowsAntialiasing(false);
    ctx.SetInterpolationQuality(InterpolationQuality::None);
    ctx.SetPatternPhase({3, -4});

    const GraphicsState& s = ctx.CurrentState();
    EXPECT_EQ(s.ctm, (AffineTransform {2, 0, 0, 2, 5, 5}));
    EXPECT_NE(s.clip, nullptr);
    EXPECT_EQ(s.fill.color, (std::array<double, 4> {1, 0, 0, 0.5}));
    EXPECT_TRUE(s.stroke.UsesPattern());
    EXPECT_EQ(s.stroke.pattern, pattern);
    EXPECT_EQ(s.lineWidth, 7);
    EXPECT_EQ(s.lineCap, LineCap::Round);
    EXPECT_EQ(s.lineJoin, LineJoin::Bevel);
    EXPECT_EQ(s.miterLimit, 3);
    EXPECT_EQ(s.dash.Count(), 2u);
    EXPECT_EQ(s.dash.Phase(), 1);
    EXPECT_EQ(s.alpha, 0.25);
    EXPECT_EQ(s.blendMode, BlendMode::Exclusion);
    EXPECT_FALSE(s.Antialiased());
    EXPECT_EQ(s.interpolationQuality, InterpolationQuality::None);
    EXPECT_EQ(s.patternPhase, (GSize {3, -4}));

    ctx.RestoreGState();
    const GraphicsState& r = ctx.CurrentState();
    EXPECT_EQ(r.ctm, before.ctm);
    EXPECT_EQ(r.clip, before.clip);
    EXPECT_EQ(r.fill.color, before.fill.color);
    EXPECT_FALSE(r.stroke.UsesPattern());
    EXPECT_TRUE(r.stroke.pattern.IsNull());
    EXPECT_EQ(r.lineWidth, before.lineWidth);
    EXPECT_EQ(r.lineCap, before.lineCap);
    EXPECT_EQ(r.lineJoin, before.lineJoin);
    // The literal values here and below pin the initial state as well as the round trip: a miter
    // limit of 10, a solid line, full alpha and normal blending.
    EXPECT_EQ(r.miterLimit, 10);
    EXPECT_TRUE(r.dash.IsSolid());
    EXPECT_EQ(r.alpha, 1);
    EXPECT_EQ(r.blendMode, BlendMode::Normal);
    EXPECT_TRUE(r.Antialiased());
    EXPECT_EQ(r.interpolationQuality, InterpolationQuality::Default);
    EXPECT_EQ(r.patternPhase, (GSize {}));
    EXPECT_EQ(ctx.SavedStateCount(), 0u);

    // An unbalanced restore changes nothing.
    ctx.SetLineWidth(9);
    ctx.RestoreGState();
    EXPECT_EQ(ctx.CurrentState().lineWidth, 9);
}

// Saves are taken lazily and, while only the transform moves, keep the transform alone: any
// mix of saves, restores and changes still gives back exactly the state of each save.
TEST(RecordingGraphicsContext, NestedSavesGiveBackEachStateWhateverChangedBetween)
{
    // A copy of part of the state, taken at each save. Holding the shared pointer keeps the clip
    // node alive, so a later node cannot reuse its address and pass for the same clip.
    struct Seen {
        AffineTransform ctm;
        std::shared_ptr<const ClipNode> clip;
        double width, alpha;
        std::array<double, 4> stroke;
        LineCap cap;
        std::size_t dashes;
    };
    const auto seen = [](const GraphicsState& s) {
        return Seen {s.ctm, s.clip, s.lineWidth, s.alpha, s.stroke.color, s.lineCap,
            s.dash.Count()};
    };
    // Doubles are compared exactly, because a restore must bring back the stored values. Undoing
    // the scales and shifts by arithmetic could leave rounding errors, and those would fail here.
    const auto same = [](const Seen& a, const Seen& b) {
        return a.ctm == b.ctm && a.clip == b.clip && a.width == b.width && a.alpha == b.alpha
            && a.stroke == b.stroke && a.cap == b.cap && a.dashes == b.dashes;
    };
    RecordingGraphicsContext ctx;
    // The reference stack copies eagerly at each save, which makes it a plain model to hold the
    // context's lazy one against.
    std::vector<Seen> model;
    // The fixed seed repeats the same sequence on every run, so the step number in a failure's
    // trace is enough to find it again.
    std::mt19937 random(11);
    const double dash[] = {3, 1};
    for (int step = 0; step < 4000; ++step) {
        SCOPED_TRACE(step);
        const int op = int(random() % 10);
        switch (op) {
        case 0:
        case 1:
            // The snapshot is taken before the save, so it describes what the matching restore
            // must return to.
            model.push_back(seen(ctx.CurrentState()));
            ctx.SaveGState();
            break;
        case 2:
        case 3:
            // Saves and restores are equally likely, so the stack often runs empty and this call
            // is then unbalanced. Nothing is popped from the model in that case, and the depth
            // check below still expects 0.
            ctx.RestoreGState();
            if (!model.empty()) {
                ASSERT_TRUE(same(seen(ctx.CurrentState()), model.back()));
                model.pop_back();
            }
            break;
        case 4:
            ctx.TranslateCTM(0.5, 0.5);
            break;
        case 5:
            ctx.ScaleCTM(1.5, 0.5);
            break;
        case 6: // often what is already set
            ctx.SetLineWidth(double(random() % 2));
            ctx.SetAlpha(random() % 2 ? 1 : 0.5);
            break;
        case 7:
            ctx.SetRGBStrokeColor(double(random() % 2), 0, 0, 1);
            ctx.SetLineCap(random() % 2 ? LineCap::Butt : LineCap::Square);
            break;
        case 8:
            // The count stays 2 even when the array is null, so the lengths must not be read
            // without looking at the pointer.
            ctx.SetLineDash(0, random() % 2 ? dash : nullptr, 2);
            break;
        default:
            // Only 9 lands here, and one time in four it clips, about one step in forty. Long
            // stretches therefore pass in which the clip stays unchanged.
            if (random() % 4 == 0)
                ctx.ClipToRect({0, 0, 50, 50});
            break;
        }
        // The depth has to count saves at once, including those whose state the context has not
        // yet copied.
        ASSERT_EQ(ctx.SavedStateCount(), model.size());
    }
}

TEST(RecordingGraphicsContext, LongDashesSurviveTheStack)
{
    RecordingGraphicsContext ctx;
    double lengths[20];
    for (int i = 0; i < 20; ++i)
        lengths[i] = i + 1;
    ctx.SetLineDash(0.5, lengths, 20);
    ctx.SaveGState();
    // Clearing the dash inside the save means the twenty lengths can only come back from the saved
    // state. They run from 1 to 20, so the one at index 19 is 20.
    ctx.SetLineDash(0, nullptr, 0);
    ctx.RestoreGState();
    const DashPattern& dash = ctx.CurrentState().dash;
    ASSERT_EQ(dash.Count(), 20u);
    EXPECT_EQ(dash.Lengths()[19], 20);
    EXPECT_EQ(dash.Phase(), 0.5);
}

TEST(RecordingGraphicsContext, PathSurvivesRestoreAndIsConsumedByPainting)
{
    RecordingGraphicsContext ctx;
    // The path is not part of the saved state: a rectangle added between save and restore is still
    // there to be filled.
    ctx.SaveGState();
    ctx.AddRect({0, 0, 5, 5});
    ctx.RestoreGState();
    EXPECT_FALSE(ctx.IsPathEmpty());
    ctx.FillPath();
    EXPECT_TRUE(ctx.IsPathEmpty());
    // The recorded call keeps its own five elements for the rectangle, although the context's path
    // is empty by now.
    ASSERT_EQ(ctx.Last("FillPath")->elements.size(), 5u);

    for (PathDrawingMode mode : {PathDrawingMode::Fill, PathDrawingMode::EOFill,
             PathDrawingMode::Stroke, PathDrawingMode::FillStroke, PathDrawingMode::EOFillStroke}) {
        ctx.AddRect({0, 0, 1, 1});
        ctx.DrawPath(mode);
        EXPECT_TRUE(ctx.IsPathEmpty());
        EXPECT_EQ(ctx.Last("DrawPath")->args[0], static_cast<int>(mode));
    }

    // Filling a rectangle replaces the path.
    ctx.MoveToPoint(0, 0);
    ctx.FillRect({1, 2, 3, 4});
    EXPECT_TRUE(ctx.IsPathEmpty());
    // Five elements and not six: the lone starting point added before the call is gone.
    EXPECT_EQ(ctx.Last("FillRect")->elements.size(), 5u);

    // Clipping to a rectangle leaves it.
    ctx.MoveToPoint(0, 0);
    ctx.AddLineToPoint(1, 1);
    ctx.ClipToRect({0, 0, 1, 1});
    EXPECT_EQ(ctx.CurrentPath().ElementCount(), 2u);
}

TEST(RecordingGraphicsContext, ClosingOrClippingAnEmptyPathDoesNothing)
{
    RecordingGraphicsContext ctx;
    ctx.ClosePath();
    ctx.Clip();
    ctx.EOClip();
    EXPECT_TRUE(ctx.IsPathEmpty());
    // A null clip means that nothing is clipped. Had the empty path been intersected in, it would
    // have left no area to paint.
    EXPECT_EQ(ctx.CurrentState().clip, nullptr);
    // The call is still recorded, but without elements, since there was no subpath to close.
    EXPECT_TRUE(ctx.Last("ClosePath")->elements.empty());

    ctx.AddRect({0, 0, 4, 4});
    ctx.Clip();
    EXPECT_NE(ctx.CurrentState().clip, nullptr);
    EXPECT_TRUE(ctx.IsPathEmpty());
}

TEST(RecordingGraphicsContext, BoundingBoxAndCurrentPointAreInUserSpace)
{
    RecordingGraphicsContext ctx;
    ctx.ScaleCTM(2, 2);
    ctx.MoveToPoint(1, 1);
    ctx.AddCurveToPoint(1, 10, 5, 10, 5, 1);
    // The box covers the control points, not just the curve: the curve itself rises only to y =
    // 7.75, while the box reaches 1 + 9 = 10.
    EXPECT_EQ(ctx.GetPathBoundingBox(), (GRect {1, 1, 4, 9}));
    EXPECT_EQ(ctx.GetPathCurrentPoint(), (GPoint {5, 1}));
    ctx.ScaleCTM(0.5, 0.5);
    // The path is stored in device space, from (2, 2) to (10, 20). The two scales now cancel to
    // the identity, so the same path reads back at its device size.
    EXPECT_EQ(ctx.GetPathBoundingBox(), (GRect {2, 2, 8, 18}));
    ctx.BeginPath();
    EXPECT_EQ(ctx.GetPathBoundingBox(), (GRect {}));
}

TEST(RecordingGraphicsContext, ArcsAreInUserSpaceUnderAFlip)
{
    // A flipped context: the arc's convention holds in user space, so the quarter from 0 to
    // π/2 ends at (0, r) there, which is r below the origin in device space.
    RecordingGraphicsContext ctx(AffineTransform {1, 0, 0, -1, 0, 100});
    ctx.AddArc(0, 0, 10, 0, std::numbers::pi / 2, 0);
    const GPoint user = ctx.GetPathCurrentPoint();
    // The tolerance is needed because the cosine of the nearest double to π/2 is not exactly zero.
    EXPECT_NEAR(user.x, 0, 1e-12);
    EXPECT_NEAR(user.y, 10, 1e-12);
    // The stored path is in device space, where the flip turns y = 10 into 100 - 10 = 90.
    EXPECT_NEAR(ctx.CurrentPath().GetCurrentPoint().y, 90, 1e-12);
    EXPECT_EQ(ctx.Last("AddArc")->ToString(), "AddArc(0, 0, 10, 0, 1.570796, 0)");
}

TEST(RecordingGraphicsContext, ReplacePathWithStrokedPathOutlinesAtStrokeWidth)
{
    RecordingGraphicsContext ctx;
    ctx.MoveToPoint(0, 0);
    ctx.AddLineToPoint(10, 0);
    ctx.SetLineWidth(2);
    // The outline takes the path's place, so the queries below measure an area: half the width of
    // 2 lies on each side of y = 0, and the ends add nothing to the length of 10.
    ctx.ReplacePathWithStrokedPath();
    const GRect box = ctx.GetPathBoundingBox();
    EXPECT_NEAR(box.MinY(), -1, 1e-9);
    EXPECT_NEAR(box.MaxY(), 1, 1e-9);
    EXPECT_NEAR(box.width, 10, 1e-9);
    EXPECT_TRUE(ctx.CurrentPath().ContainsPoint({5, 0.5}, false));
    EXPECT_FALSE(ctx.CurrentPath().ContainsPoint({5, 1.5}, false));
}

TEST(RecordingGraphicsContext, ColourSpacesResetTheirColours)
{
    RecordingGraphicsContext ctx;
    const Pattern pattern = Pattern::Create(
        nullptr, {0, 0, 1, 1}, {}, 1, 1, PatternTiling::ConstantSpacing, nullptr, nullptr);
    const double half = 0.5;
    ctx.SetFillColorSpace(ColorSpace::CreatePattern());
    // Choosing the pattern space alone sets no pattern; the fill has none until the next call.
    EXPECT_TRUE(ctx.CurrentState().fill.pattern.IsNull());
    ctx.SetFillPattern(pattern, &half);
    EXPECT_EQ(ctx.CurrentState().fill.patternAlpha, 0.5);
    ctx.SetRGBFillColor(0, 1, 0, 2); // alpha clamped
    EXPECT_FALSE(ctx.CurrentState().fill.UsesPattern());
    EXPECT_EQ(ctx.CurrentState().fill.color[3], 1);
    ctx.SetFillColorSpace(ColorSpace::CreateDeviceGray());
    // A new colour space drops the green set before and starts from opaque black.
    EXPECT_EQ(ctx.CurrentState().fill.color, (std::array<double, 4> {0, 0, 0, 1}));
    // The transcript keeps arguments as they were passed: alpha reads 2 here although the state
    // clamped it to 1.
    EXPECT_EQ(ctx.Transcript(),
        "SetFillColorSpace(6)\nSetFillPattern(0.5)\nSetRGBFillColor(0, 1, 0, "
        "2)\nSetFillColorSpace(0)\n");
}
