// The engine's headers first: Qt's keyword macros (slots) would clash with them.
#include "engine/actions/MapAction.h"
#include "engine/actions/RedrawParams.h"
#include "engine/actions/ResizeAction.h"
#include "engine/geometry/Angles.h"
#include "engine/shapes/CQLEllipse.h"
#include "engine/shapes/CQLHatch.h"
#include "engine/shapes/CQLRndRectangle.h"
#include "engine/shapes/CQLViewPort.h"
#include "engine/shapes/OutlineArea.h"
#include "engine/shapes/SketcherBlocks.h"
#include "engine/shapes/TidyUpTask.h"

#include "engine/imaging/QuartzIS.h"
#include "engine/imaging/ScaledQuartzIS.h"
#include "engine/imaging/TransformedScaledQuartzIS.h"
#include "platform/graphics/RecordingGraphicsContext.h"

#include "engine/shapes/ShapeTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double kPi = 3.141592653589793;

// Points in these tests are (v, h), so a box of height 50 and width 100 has its corners at (0, 0),
// (0, 100), (50, 100) and (50, 0), numbered 0 to 3 clockwise from the top left.
class RoundedRectangle : public testing::Test {
protected:
    // Runs after each test, so that tidy-up tasks one test leaves behind do not carry over into
    // the next.
    void TearDown() override { DiscardTidyUpTasks(); }

    // A box of (height, width) at the origin, corner extents e, turned by angle about its centre.
    static void Make(
        CQLRndRectangle& r, float height, float width, CoordPoint e, int kind, float angle = 0)
    {
        r.fCornerKind = kind;
        const CoordPoint centre(height / 2, width / 2);
        for (int i = 0; i < 4; ++i) {
            CoordPoint p;
            RotatePointByAngle(angle, p, GetRectCorner(CoordRect(0, 0, height, width), i), centre);
            // At angle 0 the exact corners are stored instead of the rotated ones, so that tests
            // can compare points with plain equality and need not allow for rounding in the
            // rotation.
            r.SetShapePoint(i, angle == 0 ? GetRectCorner(CoordRect(0, 0, height, width), i) : p);
        }
        r.fAngle = angle;
        r.fCornerSize = DBPoint(e, 4, 0);
        // Has to come last, since the points, angle and corner size are set directly above and the
        // extents must match them.
        r.RecalcExtents();
    }
};

// Typed corner values are radii, while fCornerSize holds the full extents of a corner, twice the
// radius. The extents (10, 20) therefore mean a vertical radius of 5 and a horizontal one of 10.
TEST_F(RoundedRectangle, TypedValuesBecomeBoxAndCornerEntries)
{
    CQLRndRectangle elliptical;
    Make(elliptical, 50, 100, CoordPoint(10, 20), 3);
    ResizeParams records[3];
    // The handle -1 must be replaced by that of the first entry, and fConstrain, set in this
    // record alone, must be carried over to the second one.
    records[0].fHandle = -1;
    records[0].fConstrain = 1;
    TypedResizeValues values;
    values.fAbsolute = true;
    // DoublePoint holds the width first, the reverse of CoordPoint's order.
    values.fPoint = DoublePoint {100, 50}; // the current size: no box entry
    values.fCornerValues[0] = 15; // horizontal radius 10 -> 15
    values.fCornerValues[1] = 8; // vertical radius 5 -> 8
    values.fRecordCapacity = 3;
    ASSERT_TRUE(elliptical.ApplyResizeParams(records, DoublePoint {100, 50}, values));
    // The first record carries the number of entries for the whole array.
    EXPECT_EQ(records[0].fEntryCount, 2);
    EXPECT_EQ(records[0].fHandle, 9);
    EXPECT_EQ(records[0].fOffset, CoordPoint(0, 5));
    EXPECT_EQ(records[1].fHandle, 9);
    EXPECT_EQ(records[1].fOffset, CoordPoint(3, 0));
    EXPECT_EQ(records[1].fConstrain, 1);
    // Each entry is applied as a resize of its own. From (10, 20) the first adds 2 * 5
    // horizontally, giving (10, 30), and the second adds 2 * 3 vertically, giving (16, 30).
    for (int i = 0; i < 2; ++i) {
        ResizeAction resize(nullptr);
        resize.fParams = records[i];
        elliptical.Resize(&resize);
    }
    EXPECT_EQ(elliptical.fCornerSize.GetStoredPoint(), CoordPoint(16, 30));

    // Kind 1, relative: a box entry first, then one corner entry for both radii; a single
    // record takes the first only.
    CQLRndRectangle circular;
    Make(circular, 50, 100, CoordPoint(20, 20), 1);
    ResizeParams more[3];
    more[0].fHandle = -1;
    TypedResizeValues change;
    change.fPoint = DoublePoint {4, 2};
    change.fCornerValues[0] = 3;
    change.fRecordCapacity = 3;
    ASSERT_TRUE(circular.ApplyResizeParams(more, DoublePoint {}, change));
    EXPECT_EQ(more[0].fEntryCount, 2);
    EXPECT_EQ(more[0].fHandle, 4);
    // The typed change of 4 in width and 2 in height comes out in (v, h) order.
    EXPECT_EQ(more[0].fOffset, CoordPoint(2, 4));
    EXPECT_EQ(more[1].fOffset, CoordPoint(3, 3));
    ResizeParams one;
    // With handle 9 set beforehand and room for one record, the corner change (3, 3) is expected
    // and not the box change (2, 4).
    one.fHandle = 9;
    change.fRecordCapacity = 1;
    ASSERT_TRUE(circular.ApplyResizeParams(&one, DoublePoint {}, change));
    EXPECT_EQ(one.fEntryCount, 1);
    EXPECT_EQ(one.fOffset, CoordPoint(3, 3));
    // Default values ask for no change: the call reports false and must also reset the count of 1
    // left in the record by the previous call.
    TypedResizeValues nothing;
    EXPECT_FALSE(circular.ApplyResizeParams(&one, DoublePoint {}, nothing));
    EXPECT_EQ(one.fEntryCount, 0);
}

TEST_F(RoundedRectangle, MapsKeepTheCornerOrderAndScaleTheExtents)
{
    // Turned and mirrored left to right: corners exchanged so that they still run clockwise.
    CQLRndRectangle turned;
    Make(turned, 50, 100, CoordPoint(10, 20), 3, 30);
    EXPECT_FALSE(turned.CornersMirrored());
    // Left and right are swapped in the target, so h becomes 100 - h and v stays. The box's centre
    // (25, 50) maps onto itself, and the lengths do not change, hence the same extents afterwards.
    MapAction mirror(nullptr, CoordRect(-100, -100, 200, 200), CoordRect(-100, 200, 200, -100), 1);
    turned.Map(&mirror);
    EXPECT_FALSE(turned.CornersMirrored());
    EXPECT_NEAR(turned.fCornerSize.GetStoredPoint().v, 10, 1e-3);
    EXPECT_NEAR(turned.fCornerSize.GetStoredPoint().h, 20, 1e-3);

    // Unturned, twice as wide: circular corners take the geometric mean.
    CQLRndRectangle plain;
    Make(plain, 50, 100, CoordPoint(10, 10), 1);
    // Only h is doubled. Scaled separately, the extents (10, 10) would become (10, 20), which is
    // no circle; both take sqrt(10 * 20), about 14.14, instead.
    MapAction wider(nullptr, CoordRect(0, 0, 100, 100), CoordRect(0, 0, 100, 200), 0);
    plain.Map(&wider);
    EXPECT_EQ(plain.GetShapePoint(2), CoordPoint(50, 200));
    EXPECT_NEAR(plain.fCornerSize.GetStoredPoint().v, std::sqrt(200.0), 1e-3);
    EXPECT_NEAR(plain.fCornerSize.GetStoredPoint().h, std::sqrt(200.0), 1e-3);
}

TEST_F(RoundedRectangle, RegionOutlineHasRoundCorners)
{
    CQLRndRectangle round;
    Make(round, 50, 100, CoordPoint(20, 20), 2);
    // With radius 10 each corner loses a square of 100 less a quarter circle, together about 86
    // units, leaving about 4914. The tolerance of one percent is about 49, so an outline with
    // square corners, of area 5000, would not pass.
    const double want = 5000 - (4 - kPi) * 100;
    EXPECT_NEAR(ComputeOutlineArea(&round), want, want * 0.01);

    RecordingGraphicsContext context;
    QuartzIS is(context);
    BezierPathOptions options;
    round.AddOutlineToRegion(&is, &options);
    // One arc for each corner. The path starts in the middle of a straight side, so no corner has
    // to be split between its start and its end.
    EXPECT_EQ(context.Count("AddArcToPoint"), 4u);
    const RecordedCall* move = context.Last("MoveToPoint");
    ASSERT_TRUE(move);
    EXPECT_EQ(move->args, (std::vector<double> {50, 50})); // midpoint of corners 3 and 2
}

TEST_F(RoundedRectangle, IntersectionsFollowTheCornerArcs)
{
    CQLRndRectangle round;
    Make(round, 100, 100, CoordPoint(40, 40), 2);
    // Extents of 40 give a radius of 20, so a point lies on a corner's circle when it is 20 from
    // that corner's centre, such as (20, 20) for the top left.
    const auto onArc = [](const CoordPoint& p, const CoordPoint& c) {
        return std::fabs(PointDistance(p, c) - 20) < 0.05;
    };
    // The arc comes within 20 * sqrt(2) - 20, about 8.28, of the corner point. The line from (10,
    // 0) to (0, 10) passes at 7.07 and misses it, while the one from (14, 0) to (0, 14) passes at
    // 9.9 and crosses it twice.
    struct Case {
        CoordPoint a, b;
        size_t count;
    } cases[] = {
        {CoordPoint(0, 0), CoordPoint(100, 100), 2}, // through two corners: on their arcs
        {CoordPoint(3, 0), CoordPoint(0, 3), 0}, // cuts off the empty corner
        {CoordPoint(10, 0), CoordPoint(0, 10), 0},
        {CoordPoint(14, 0), CoordPoint(0, 14), 2}, // crosses the top-left arc twice
        {CoordPoint(50, -10), CoordPoint(50, 110), 2}, // straight sides
    };
    for (const Case& k : cases) {
        std::vector<CoordPoint> found;
        round.IntersectionsWithLine(k.a, k.b, found, nullptr);
        EXPECT_EQ(found.size(), k.count) << k.a.v << "," << k.a.h;
    }
    std::vector<CoordPoint> diagonal;
    round.IntersectionsWithLine(CoordPoint(0, 0), CoordPoint(100, 100), diagonal, nullptr);
    ASSERT_EQ(diagonal.size(), 2u);
    EXPECT_TRUE(onArc(diagonal[0], CoordPoint(20, 20)) || onArc(diagonal[0], CoordPoint(80, 80)));
    EXPECT_TRUE(onArc(diagonal[1], CoordPoint(20, 20)) || onArc(diagonal[1], CoordPoint(80, 80)));

    // A circle about the corner point meets the arc, not the square corner's sides.
    std::vector<CoordPoint> met;
    // A radius of 10 is more than the 8.28 between corner point and arc, so there are two hits. A
    // square corner would be met at (10, 0) and (0, 10), which are 10 from the corner too; only
    // the onArc check tells them apart.
    round.IntersectionsWithEllipse(CoordPoint(0, 0), CoordPoint(10, 10), 0, met, nullptr);
    ASSERT_EQ(met.size(), 2u);
    for (const CoordPoint& p : met) {
        EXPECT_NEAR(PointDistance(p, CoordPoint(0, 0)), 10, 0.05);
        EXPECT_TRUE(onArc(p, CoordPoint(20, 20)));
    }
    met.clear();
    // Centred on the middle of the top side, this circle meets the straight part at h = 40 and h =
    // 60, well inside its range of 20 to 80.
    round.IntersectionsWithEllipse(CoordPoint(0, 50), CoordPoint(10, 10), 0, met, nullptr);
    EXPECT_EQ(met.size(), 2u);
}

TEST_F(RoundedRectangle, WidePensOffTheCentreMoveTheTestedOutline)
{
    CQLRndRectangle round;
    Make(round, 100, 100, CoordPoint(20, 20), 2);
    // Without a fill only the outline can be hit; otherwise a point inside the box, such as (7,
    // 50), could count as a hit through the fill.
    round.fFillModel.fFillType = 0;
    round.fPenModel.SetWidth(9); // moved by 4 units
    struct Case {
        int alignment;
        float v;
        bool hit;
    } cases[]
        = {{2, 0, true}, {2, 7, false}, {1, 7, true}, {1, -3, false}, {3, -7, true}, {3, 3, false}};
    // The tested points are on the vertical line through the middle of the top side, away from the
    // arcs. Alignment 1 moves the outline inward to v = 4 and alignment 3 outward to v = -4, so
    // points 3 units off hit and points 7 units off miss.
    for (const Case& k : cases) {
        round.fPenModel.fAlignment = uint8_t(k.alignment);
        EXPECT_EQ(round.HitTest(CoordPoint(k.v, 50), nullptr), k.hit) << k.alignment << " " << k.v;
    }
}

TEST_F(RoundedRectangle, FeedbackDrawsArcsOnAScaledQuartzSystemOnly)
{
    CQLRndRectangle round;
    Make(round, 50, 100, CoordPoint(20, 20), 2);
    ResizeFeedbackParams feedback;
    feedback.fHandle = 4;
    feedback.fOffset = CoordPoint(10, 10);

    RecordingGraphicsContext context;
    ScaledQuartzIS scaled(context, 1);
    feedback.fImagingSystem = &scaled;
    round.DrawResizeFeedback(&feedback);
    EXPECT_EQ(feedback.fDrawn, 1);
    EXPECT_EQ(context.Count("AddArcToPoint"), 8u); // the outline filled, then stroked
    // The stroke may be recorded under either call, so their sum is checked.
    EXPECT_EQ(context.Count("StrokePath") + context.Count("DrawPath"), 1u);
    EXPECT_FLOAT_EQ(scaled.GetQuartzScale(), 1);

    // Small corners: the plain box; other imaging systems get no arcs.
    context.ClearLog();
    // The corner size alone is replaced; the box and the feedback parameters stay as they were.
    round.fCornerSize = DBPoint(CoordPoint(4, 4), 4, 0);
    round.DrawResizeFeedback(&feedback);
    EXPECT_EQ(context.Count("AddArcToPoint"), 0u);
    // Four sides, once for the fill and once for the stroke.
    EXPECT_EQ(context.Count("AddLineToPoint"), 8u);
    round.fCornerSize = DBPoint(CoordPoint(20, 20), 4, 0);
    RecordingGraphicsContext other;
    QuartzIS quartz(other);
    feedback.fImagingSystem = &quartz;
    // The earlier calls left 1 here, which would hide whether this call sets it.
    feedback.fDrawn = 0;
    round.DrawResizeFeedback(&feedback);
    EXPECT_EQ(feedback.fDrawn, 0);
    EXPECT_EQ(other.Count("AddArcToPoint"), 0u);
}

// Callback for EnumerateHandles that ends the search at the handle lying exactly on the point
// passed as context. The comparison has no tolerance, so callers must give the handle's exact
// position.
bool StopAt(const CoordPoint& p, int, void* context, long)
{
    return p == *static_cast<CoordPoint*>(context);
}

TEST_F(RoundedRectangle, HandlesReportTheCornersTheyBelongTo)
{
    CQLRndRectangle round;
    Make(round, 50, 100, CoordPoint(10, 20), 3);
    CoordPoint at(25, 100); // handle 3, the right side
    EnumeratedHandle out;
    ASSERT_TRUE(round.EnumerateHandles(StopAt, &at, &out, 0));
    EXPECT_EQ(out.fHandle, 3);
    EXPECT_EQ(out.fCornerCount, 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(out.fCorners[i], round.GetShapePoint(i));
    at = CoordPoint(5, 10); // handle 9: corner 0 plus half the extents
    ASSERT_TRUE(round.EnumerateHandles(StopAt, &at, &out, 0));
    EXPECT_EQ(out.fHandle, 9);
    EXPECT_EQ(out.fSecondNumber, 12);
    EXPECT_EQ(out.fCornerCount, 2);
    // For a corner handle the two points are where the rounding meets the sides: half the extents
    // (10, 20) down the left side and along the top.
    EXPECT_EQ(out.fCorners[0], CoordPoint(5, 0));
    EXPECT_EQ(out.fCorners[1], CoordPoint(0, 10));

    // The ellipse reports its turned box.
    LongEllipSketchBlock block;
    block.fID = 24;
    block.fMethod = 1;
    // A box 20 high and 40 wide gives centre and radii of (10, 20). Shape point 2 is then the
    // right end of the horizontal axis, not a corner, so the corners reported further down must be
    // derived from the box.
    block.fExtent = CoordRect(0, 0, 20, 40);
    block.fPenShape = 2;
    block.fFillModel.fFillType = 1;
    CQLEllipse ellipse(block);
    EXPECT_EQ(ellipse.fShapeType, 24);
    EXPECT_EQ(ellipse.fMethod, 1);
    EXPECT_EQ(ellipse.GetCenter(), CoordPoint(10, 20));
    EXPECT_EQ(ellipse.GetRadii(), CoordPoint(10, 20));
    EXPECT_EQ(ellipse.GetShapePoint(2), CoordPoint(10, 40));
    EXPECT_EQ(ellipse.GetPenStyle(), 2);
    EXPECT_EQ(ellipse.GetFillModel().fFillType, 1);
    EXPECT_EQ(ellipse.GetExtents(), CoordRect(0, 0, 20, 40));
    at = CoordPoint(20, 40); // bottom-right, handle 4
    ASSERT_TRUE(ellipse.EnumerateHandles(StopAt, &at, &out, 0));
    EXPECT_EQ(out.fHandle, 4);
    EXPECT_EQ(out.fCornerCount, 4);
    EXPECT_EQ(out.fCorners[0], CoordPoint(0, 0));
    EXPECT_EQ(out.fCorners[2], CoordPoint(20, 40));
}

TEST_F(RoundedRectangle, HatchesStrokeWithButtCapsWhateverTheirPenStyle)
{
    CQLHatch hatch;
    // Points are taken in pairs, one line to a pair. Of five points the last has no partner and
    // starts no line, hence two MoveToPoint calls.
    hatch.SetNumShapePoints(5);
    for (long i = 0; i < 5; ++i)
        hatch.SetShapePoint(i, CoordPoint(float(10 * i), 0));
    hatch.SetPenStyle(2);
    RecordingGraphicsContext context;
    QuartzIS is(context);
    RedrawParams params;
    hatch.Redraw(&is, nullptr, &params);
    EXPECT_EQ(context.Count("MoveToPoint"), 2u);
    const RecordedCall* stroke = context.Last("StrokePath");
    if (!stroke)
        stroke = context.Last("DrawPath");
    ASSERT_TRUE(stroke);
    EXPECT_EQ(stroke->state.lineCap, LineCap::Butt);
    EXPECT_EQ(stroke->state.lineJoin, LineJoin::Bevel);
}

// Keeps the transform a view port sets.
class TransformLog : public TransformedScaledQuartzIS {
public:
    using TransformedScaledQuartzIS::TransformedScaledQuartzIS;
    // Each call overwrites the last one, so after a redraw fSet holds the transform passed most
    // recently. The base class still receives it, so drawing goes on as usual.
    void SetTransform(const AffineTransform& t, float factor) override
    {
        fSet = t;
        fFactor = factor;
        TransformedScaledQuartzIS::SetTransform(t, factor);
    }
    AffineTransform fSet;
    float fFactor = 0;
};

TEST_F(RoundedRectangle, AViewPortShowsItsSourceAtTheDisplayScale)
{
    CQLViewPort port;
    port.fClipMode = 1;
    port.fSourceLength = 100;
    // This is (v, h), while Map takes x first, so the same point is passed to it as (300, 200).
    port.fSourceCenter = CoordPoint(200, 300);
    port.SetNumShapePoints(4);
    for (long i = 0; i < 4; ++i)
        port.SetShapePoint(i, GetRectCorner(CoordRect(0, 0, 50, 50), int(i)));
    RecordingGraphicsContext context;
    TransformLog is(context, 1);
    RedrawParams params;
    port.Redraw(&is, nullptr, &params);
    // The source centre lands on the frame's centre; 100 source units span the 50 of the frame.
    const GPoint centre = is.fSet.Map(300, 200);
    EXPECT_NEAR(centre.x, 25, 1e-4);
    EXPECT_NEAR(centre.y, 25, 1e-4);
    const GPoint across = is.fSet.Map(400, 200);
    EXPECT_NEAR(across.x - centre.x, 50, 1e-4);
    // The factor is source units per frame unit: 100 / 50.
    EXPECT_FLOAT_EQ(is.fFactor, 2);
    // Clipped to the frame; the state and the transform are put back.
    EXPECT_EQ(context.Count("EOClip"), 1u);
    EXPECT_EQ(context.Count("SaveGState"), context.Count("RestoreGState"));

    // Turned by 90 degrees, the view turns a quarter the other way.
    port.fAngle = 90;
    port.Redraw(&is, nullptr, &params);
    // The point 100 source units to the right of the centre, which was 50 away along x, is now 50
    // away along y. The absolute value accepts either direction.
    const GPoint turned = is.fSet.Map(400, 200);
    EXPECT_NEAR(turned.x, 25, 1e-3);
    EXPECT_NEAR(std::fabs(turned.y - 25), 50, 1e-3);
}

} // namespace
