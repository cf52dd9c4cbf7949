/*
 * Follows linear and radial dimensions from a sketch block to a finished CQLLineDim. A layout
 * function fills in the derived points of the block in place, NewLinearDimension or
 * NewRadialDimension makes the shape from it, and the tests then measure, draw, store, resize or
 * drag that shape. The order matters: a block has to be laid out before a dimension is made from
 * it, and linked dimensions are checked only after RunTidyUpTasks has run. Points are written v
 * first, with v growing downward. Kinds 65, 66 and 67 are horizontal, vertical and aligned; 69 and
 * 70 are radial.
 */
#include "engine/dimensions/DimensionTestSupport.h"

#include "engine/dimensions/CQLLineDim.h"
#include "engine/dimensions/DimUnitDS.h"
#include "engine/dimensions/LineDimSketchPB.h"
#include "engine/geometry/Angles.h"
#include "engine/imaging/ScaledQuartzIS.h"
#include "engine/shapes/CQLEllipse.h"
#include "engine/shapes/ResizeHelpers.h"
#include "engine/shapes/ShapeIdentities.h"
#include "engine/shapes/ShapeTestSupport.h"
#include "engine/shapes/SketcherBlocks.h"
#include "engine/shapes/TidyUpTask.h"
#include "engine/stream/QLMemoryStream.h"
#include "platform/graphics/RecordingGraphicsContext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace dim_test;

namespace {

// The record's head is skipped by hand before the reading constructor runs, which then has to
// finish exactly at the end of the stream.
constexpr int kPrefix = 12;

// Small metric lengths that the tests repeat when working out what to expect: the witness gap
// returns as Converted(1) and the outside line as Converted(4). Changing one here means changing
// those as well.
DimStd Standard()
{
    DimStd s;
    s.dsType = DimStd::kMetric;
    s.dsWitnessExt = 2;
    s.dsWitnessLineGap = 1;
    s.dsDimDimTextGap = 1;
    s.dsLeaderLen = 5;
    s.dsOutsideLineLen = 4;
    return s;
}

// Millimetres to screen units, through the same kind of conversion the layout is expected to use.
// Expected distances go through it because the result depends on the screen resolution.
float Converted(double length)
{
    return DimLengthToScreen(0, float(length));
}

// Builds the input of a layout only: a and b are the measured points and c is where the text goes.
// Dimension line, witness lines, leader and text box stay unset until a layout function has run on
// the block.
LineDimSketchPB Block(int kind, CoordPoint a, CoordPoint b, CoordPoint c)
{
    LineDimSketchPB block;
    block.fID = kind;
    block.fStandard = Standard();
    block.fFormat.fArrowsInside = 1;
    block.fFormat.fWitnessLines = 1;
    block.fFontName = "DejaVu Sans";
    block.fFontSize = 10;
    block.fFirstPoint = a;
    block.fSecondPoint = b;
    block.fLocation = c;
    return block;
}

// Turns about the origin, so a dimension with one end at (0, 0) keeps that end in place.
CoordPoint Turn(const CoordPoint& p, float angle)
{
    CoordPoint out;
    RotatePointByAngle(angle, out, p, CoordPoint(0, 0));
    return out;
}

// Looser than an exact match because turned points pass through sines and cosines at coordinates
// in the hundreds.
void ExpectNear(const CoordPoint& a, const CoordPoint& b)
{
    EXPECT_NEAR(a.v, b.v, 0.01);
    EXPECT_NEAR(a.h, b.h, 0.01);
}

// A horizontal dimension from (100, 0) to (100, 200) laid out on the layer.
CQLLineDim* MakeHorizontal(DimLayer& layer, CoordPoint location, bool arrowsInside = true)
{
    LineDimSketchPB block = Block(65, CoordPoint(100, 0), CoordPoint(100, 200), location);
    block.fFormat.fArrowsInside = arrowsInside ? 1 : 0;
    block.fPenModel = PenModel(1, 2, 0.0f, 1.0f);
    block.fPenModel.SetEndCap1(1);
    block.fPenModel.SetEndCap2(1);
    // The format has to be in the block before this call, since the layout depends on it, and the
    // layout has to be done before the dimension is made, since its points come from the block.
    LayoutHorizontal(block, &layer);
    auto* d = NewLinearDimension(block, &layer, false);
    d->RecalcExtents();
    // The caller owns the result; the tests put it straight into a unique_ptr.
    return d;
}

TEST(LineDimLayout, WitnessLineRuleIsStrictAtTheGap)
{
    struct Case {
        float p, c;
        float start, end;
    };
    const float gap = 3, ext = 2;
    // A line starts one gap from the point and runs past c by the extension: for c 96 that is 100
    // - 3 = 97 to 96 - 2 = 94. At a distance of exactly 3, or less, both ends fall on c and the
    // line has no length.
    for (const Case& k : {Case {100, 97, 97, 97}, Case {100, 103, 103, 103}, Case {100, 96, 97, 94},
             Case {100, 104, 103, 106}, Case {100, 100, 100, 100}}) {
        float s = -1, e = -1;
        WitnessLineEnds(k.p, k.c, gap, ext, s, e);
        EXPECT_EQ(s, k.start) << k.c;
        EXPECT_EQ(e, k.end) << k.c;
    }
    // In a layout the rule runs along v for kind 65: C exactly one gap above A shows no line.
    DimServices services;
    DimLayer layer;
    const float g = Converted(1);
    // The location is put exactly one gap above the first point, so the first witness line
    // vanishes. The second point lies 50 lower, far beyond the gap, and keeps its line.
    LineDimSketchPB block
        = Block(65, CoordPoint(100, 0), CoordPoint(150, 200), CoordPoint(100 - g, 50));
    LayoutHorizontal(block, &layer);
    EXPECT_EQ(block.fWitness1Start, block.fWitness1End);
    EXPECT_EQ(block.fWitness1Start.v, 100 - g);
    EXPECT_NE(block.fWitness2Start, block.fWitness2End);
}

TEST(LineDimLayout, HorizontalTextInsideOrOutside)
{
    DimServices services;
    DimLayer layer;
    // C.h on the dimension line's start counts as inside.
    LineDimSketchPB inside = Block(65, CoordPoint(100, 0), CoordPoint(100, 200), CoordPoint(50, 0));
    LayoutHorizontal(inside, &layer);
    // The text is centred on the location, so at h 0 its box hangs over the start of the line and
    // still counts as inside. An inside text has no leader, shown by equal leader ends.
    EXPECT_EQ(inside.fPlacement, 0);
    EXPECT_EQ(inside.fLeaderStart, inside.fLeaderEnd);
    EXPECT_EQ(inside.fDimLineStart, CoordPoint(50, 0));
    EXPECT_EQ(inside.fDimLineEnd, CoordPoint(50, 200));
    EXPECT_LT(inside.fTextRect.left, 0);
    EXPECT_GT(inside.fTextRect.right, 0);

    // Outside to the right, text above the line: the leader runs on to the far end of the box.
    LineDimSketchPB right
        = Block(65, CoordPoint(100, 0), CoordPoint(100, 200), CoordPoint(50, 260));
    right.fFormat.fTextDisplayType = 2;
    LayoutHorizontal(right, &layer);
    EXPECT_EQ(right.fPlacement, 1);
    EXPECT_EQ(right.fLeaderStart.h, 200);
    EXPECT_EQ(right.fTextRect.left, 260);
    EXPECT_EQ(right.fLeaderEnd.h, right.fTextRect.right);
    EXPECT_LT(right.fTextRect.bottom, 50); // moved above the line

    LineDimSketchPB left = Block(65, CoordPoint(100, 0), CoordPoint(100, 200), CoordPoint(50, -40));
    LayoutHorizontal(left, &layer);
    EXPECT_EQ(left.fPlacement, -1);
    EXPECT_EQ(left.fLeaderStart.h, 0);
    // Here the display type is left as it was, so the leader stops at the near edge of the text, h
    // -40, instead of running on beneath it as on the right.
    EXPECT_EQ(left.fLeaderEnd.h, -40);
    EXPECT_EQ(left.fTextRect.right, -40);
}

TEST(LineDimLayout, AlignedIsTheHorizontalLayoutTurned)
{
    DimServices services;
    DimLayer layer;
    const float angle = 30;
    // With a at the origin, turning b and c about the origin turns the whole dimension, so each
    // laid out point must be the flat one turned by the same 30 degrees.
    const CoordPoint a(0, 0), b(0, 200), c(-50, 120);
    LineDimSketchPB flat = Block(65, a, b, c);
    LayoutHorizontal(flat, &layer);
    LineDimSketchPB turned = Block(67, a, Turn(b, angle), Turn(c, angle));
    LayoutAligned(turned, &layer);
    EXPECT_NEAR(turned.fAngle, angle, 0.01);
    EXPECT_EQ(turned.fTextAngle, 0); // display type 0 keeps the text level
    ExpectNear(turned.fDimLineStart, Turn(flat.fDimLineStart, angle));
    ExpectNear(turned.fDimLineEnd, Turn(flat.fDimLineEnd, angle));
    ExpectNear(turned.fWitness1Start, Turn(flat.fWitness1Start, angle));
    ExpectNear(turned.fWitness2End, Turn(flat.fWitness2End, angle));
    ExpectNear(turned.fSecondPoint, Turn(b, angle));
}

// The centre is the origin and both radii are equal, which describes a circle; the ellipse test
// overwrites them with 80 and 40.
RadDimSketchPB Radial(int kind, float radius)
{
    RadDimSketchPB block;
    block.fID = kind;
    block.fStandard = Standard();
    block.fFormat.fArrowsInside = 1;
    block.fFontName = "DejaVu Sans";
    block.fFontSize = 10;
    block.fCenter = CoordPoint(0, 0);
    block.fRadiusH = block.fRadiusV = radius;
    return block;
}

TEST(LineDimLayout, RadialLocationOnTheCircleIsInside)
{
    DimServices services;
    DimLayer layer;
    RadDimSketchPB block = Radial(70, 100);
    block.fFirstPoint = CoordPoint(0, -100);
    block.fSecondPoint = CoordPoint(0, 100);
    // The midpoint is (0, 0) and half the length is 100, so a location at distance 100 is still
    // inside and 101 is outside. Both ends are then equally far from the location, and the leader
    // starts at the second one.
    block.fLocation = CoordPoint(-100, 0); // at distance half from the midpoint
    LayoutRadial(block, &layer);
    EXPECT_EQ(block.fLeaderStart, block.fLeaderEnd);
    block.fLocation = CoordPoint(-101, 0);
    LayoutRadial(block, &layer);
    EXPECT_EQ(block.fLeaderStart, CoordPoint(0, 100));
    EXPECT_EQ(block.fLeaderEnd, CoordPoint(-101, 0));
}

TEST(LineDimLayout, EllipseTrackingAtFortyFiveDegreesSnapsRight)
{
    DimServices services;
    DimLayer layer;
    CQLEllipse ellipse;
    RadDimSketchPB block = Radial(69, 0);
    block.fTarget = &ellipse;
    block.fPlacement = 24;
    block.fRadiusH = 80;
    block.fRadiusV = 40;
    // The tracked point picks one axis of the ellipse. At exactly 45 degrees the tie goes to the
    // horizontal one with its radius of 80; one degree more picks the vertical one with 40.
    block.TrackPoint(PolarToPoint(200, 45), false, &layer);
    ExpectNear(block.fSecondPoint, CoordPoint(0, 80));
    EXPECT_EQ(block.fValue, 80);
    block.TrackPoint(PolarToPoint(200, 46), false, &layer);
    ExpectNear(block.fSecondPoint, CoordPoint(-40, 0)); // up: v grows downward
    EXPECT_EQ(block.fValue, 40);
}

TEST(LineDimension, NewLinearDimensionPutsTheLowerLeftPointFirst)
{
    DimServices services;
    DimLayer layer;
    LineDimSketchPB block = Block(67, CoordPoint(0, 100), CoordPoint(50, 0), CoordPoint(80, 80));
    LayoutAligned(block, &layer);
    std::unique_ptr<CQLLineDim> d(NewLinearDimension(block, &layer, false));
    // Lower means the larger v, so (50, 0) comes first although the block named it second. The
    // length does not depend on the order: the root of 50 * 50 + 100 * 100, about 111.8.
    EXPECT_EQ(d->fPoints[0].GetCoordPoint(), CoordPoint(50, 0));
    EXPECT_EQ(d->fPoints[1].GetCoordPoint(), CoordPoint(0, 100));
    EXPECT_NEAR(d->fValue, std::hypot(50.0, 100.0), 0.01);
    // Only two of the points are offered as shape points. Reading index 5 falls back to point 0,
    // and writing it changes nothing, so the stored witness point at fPoints[5] cannot be moved
    // this way.
    EXPECT_EQ(d->GetShapeDBPoint(5), &d->fPoints[0]);
    DBPoint moved(CoordPoint(9, 9), 129, 0);
    d->SetShapeDBPoint(5, moved);
    EXPECT_EQ(d->fPoints[5].GetCoordPoint(), block.fWitness2Start);
    EXPECT_EQ(d->GetNumShapePoints(), 2);
}

TEST(LineDimension, RecordRoundTripKeepsTheThirteenPoints)
{
    DimServices services;
    CQLLineDim d(66);
    // Each point gets its own coordinates, the types alternate between 129 and 130, and one point
    // alone carries the flag, so points stored in the wrong order would show.
    for (int i = 0; i < CQLLineDim::kPointCount; ++i)
        d.fPoints[i] = DBPoint(CoordPoint(float(i), float(2 * i)), uint8_t(129 + (i & 1)), i == 2);
    d.fStoredFlag = false;
    d.fStoredValue = 12.5;
    d.fAuxValue = 3.25;
    d.fFontName = "DejaVu Sans";
    d.fFontSize = 10;
    d.fFormat.fUseDimensionLabel = 1;
    ShapeIdentityScope scope;
    QLMemoryStream out;
    d.WriteData(&out);
    const std::vector<uint8_t> bytes = shape_test::StreamBytes(out);
    // 13 points of 32 bytes, the flag word, two doubles and the reserved word end the record.
    ASSERT_GE(bytes.size(), size_t(13 * 32 + 28));
    // The flag opens the last 28 bytes, and false has to be stored as four zero bytes.
    const size_t tail = bytes.size() - 28;
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + long(tail), bytes.begin() + long(tail) + 4),
        (std::vector<uint8_t> {0, 0, 0, 0}));
    QLMemoryStream in = shape_test::StreamOf(bytes);
    in.SetMarker(kPrefix, kFromStart);
    CQLLineDim read(&in, 66);
    EXPECT_EQ(in.GetMarker(), in.GetLength());
    for (int i = 0; i < CQLLineDim::kPointCount; ++i) {
        EXPECT_EQ(read.fPoints[i].GetCoordPoint(), d.fPoints[i].GetCoordPoint()) << i;
        EXPECT_EQ(read.fPoints[i].GetType(), d.fPoints[i].GetType()) << i;
        EXPECT_EQ(read.fPoints[i].GetFlags(), d.fPoints[i].GetFlags()) << i;
    }
    EXPECT_FALSE(read.fStoredFlag);
    EXPECT_EQ(read.fStoredValue, 12.5);
    EXPECT_EQ(read.fAuxValue, 3.25);
    EXPECT_EQ(read.fLineReserved, 0);

    // A copy writes the same class data.
    CQLLineDim copy(d);
    QLMemoryStream again;
    copy.WriteData(&again);
    const std::vector<uint8_t> copied = shape_test::StreamBytes(again);
    ASSERT_EQ(copied.size(), bytes.size());
    const size_t classData = 13 * 32 + 28;
    // Only the last 13 * 32 + 28 = 444 bytes are compared, the part this class adds; for what
    // comes before, equal length is enough.
    EXPECT_TRUE(
        std::equal(copied.end() - long(classData), copied.end(), bytes.end() - long(classData)));
}

TEST(LineDimension, MeasuresOnlyItsAxis)
{
    DimServices services;
    DimLayer layer;
    CQLLineDim d(65);
    d.SetSurfaceManager(&layer);
    d.fPoints[0].SetCoordPoint(CoordPoint(0, 0));
    // 30 down and 40 across: the horizontal kind counts only the 40, and the aligned kind takes
    // the full distance of 50. With no distance across, the horizontal value is 0 even though the
    // points are still 30 apart.
    d.fPoints[1].SetCoordPoint(CoordPoint(30, 40));
    CQLLineDim::UpdateValueText(&layer, &d);
    EXPECT_EQ(d.fValue, 40);
    d.fShapeType = 67;
    CQLLineDim::UpdateValueText(&layer, &d);
    EXPECT_EQ(d.fValue, 50);
    d.fShapeType = 65;
    d.fPoints[1].SetCoordPoint(CoordPoint(30, 0));
    CQLLineDim::UpdateValueText(&layer, &d);
    EXPECT_EQ(d.fValue, 0);
    // A label stays whatever the points do.
    d.fFormat.fUseDimensionLabel = 1;
    d.fPoints[1].SetCoordPoint(CoordPoint(30, 70));
    CQLLineDim::UpdateValueText(&layer, &d);
    // The points are now 70 apart across, but with the label in use the earlier 0 is kept.
    EXPECT_EQ(d.fValue, 0);
}

TEST(LineDimension, ArrowsOutsideGrowTheExtentsByTheOutsideLine)
{
    DimServices services;
    DimLayer layer;
    std::unique_ptr<CQLLineDim> inside(MakeHorizontal(layer, CoordPoint(50, 100), true));
    std::unique_ptr<CQLLineDim> outside(MakeHorizontal(layer, CoordPoint(50, 100), false));
    const CoordRect a = inside->GetExtents();
    const CoordRect b = outside->GetExtents();
    // The 4 is dsOutsideLineLen from Standard. The two dimensions differ only in fArrowsInside, so
    // the difference in extents comes from that alone.
    const float grow = Converted(4);
    // The text box lies within the lines, so every side but the text's grows by the length.
    EXPECT_NEAR(b.left, a.left - grow, 0.01);
    EXPECT_NEAR(b.right, a.right + grow, 0.01);
    EXPECT_NEAR(b.bottom, a.bottom + grow, 0.01);
}

// Counts level straight strokes at height v. Paths with other than two elements are skipped, which
// keeps frames and other longer outlines out of the count, and both ends must lie within 1 of v.
// The comparison of y with v relies on the drawing scale of 1.
int StrokesBetween(const RecordingGraphicsContext& context, float v)
{
    int n = 0;
    for (const RecordedCall& call : context.Calls()) {
        if (call.name != "StrokePath" || call.elements.size() != 2)
            continue;
        const PathElement& p = call.elements[0];
        const PathElement& q = call.elements[1];
        if (std::fabs(p.points[0].y - v) < 1 && std::fabs(q.points[0].y - v) < 1)
            ++n;
    }
    return n;
}

TEST(LineDimensionDrawing, ArrowsOutsideDrawNoLineBetweenThem)
{
    DimServices services;
    DimLayer layer;
    std::unique_ptr<CQLLineDim> inside(MakeHorizontal(layer, CoordPoint(50, 100), true));
    std::unique_ptr<CQLLineDim> outside(MakeHorizontal(layer, CoordPoint(50, 100), false));
    RecordingGraphicsContext context;
    ScaledQuartzIS is(context, 1);
    inside->Redraw(&is, nullptr, nullptr);
    EXPECT_EQ(StrokesBetween(context, 50), 2); // broken around the text
    // Both dimensions draw into the same context, so the first one's strokes have to go before the
    // second is counted.
    context.ClearLog();
    outside->Redraw(&is, nullptr, nullptr);
    EXPECT_EQ(StrokesBetween(context, 50), 0);
    EXPECT_GE(context.Count("StrokePath"), 2u); // the witness lines
}

TEST(LineDimensionDrawing, RadialWithArrowsOutsideStillDrawsItsLeader)
{
    DimServices services;
    DimLayer layer;
    RadDimSketchPB block = Radial(69, 100);
    block.fFormat.fArrowsInside = 0;
    block.fFormat.fLeaderType = 1;
    block.fPenModel = PenModel(1, 2, 0.0f, 1.0f);
    block.fFirstPoint = CoordPoint(0, 0);
    block.fSecondPoint = CoordPoint(0, 100);
    block.fLocation = CoordPoint(-150, 150);
    LayoutRadial(block, &layer);
    std::unique_ptr<CQLLineDim> d(NewRadialDimension(block, &layer, false));
    // Both leader parts must have some length in the layout first; otherwise a missing stroke
    // could just mean that there was nothing to draw.
    ASSERT_NE(d->fPoints[9].GetCoordPoint(), d->fPoints[10].GetCoordPoint());
    ASSERT_NE(d->fPoints[11].GetCoordPoint(), d->fPoints[12].GetCoordPoint());
    RecordingGraphicsContext context;
    ScaledQuartzIS is(context, 1);
    d->Redraw(&is, nullptr, nullptr);
    EXPECT_EQ(StrokesBetween(context, -150), 1); // the shoulder
    EXPECT_GE(context.Count("StrokePath"), 2u);
}

// Whether the frame stroked around the text (the last stroke) is a level rectangle.
bool FrameIsLevel(const RecordingGraphicsContext& context)
{
    const std::vector<RecordedCall>& calls = context.Calls();
    // Searches backwards, because the frame is the last stroke with at least four elements. One
    // edge is enough: if it runs along an axis, the other sides of the rectangle do too.
    for (auto it = calls.rbegin(); it != calls.rend(); ++it) {
        const RecordedCall& call = *it;
        if (call.name != "StrokePath" || call.elements.size() < 4)
            continue;
        const GPoint a = call.elements[0].points[0], b = call.elements[1].points[0];
        return std::fabs(a.x - b.x) < 0.001 || std::fabs(a.y - b.y) < 0.001;
    }
    // Returning false alone would satisfy the EXPECT_FALSE checks, so a missing frame is reported
    // as a failure here.
    ADD_FAILURE() << "no frame";
    return false;
}

TEST(LineDimensionDrawing, TextNearlyHalfTurnedIsDrawnLevel)
{
    DimServices services;
    DimLayer layer;
    std::unique_ptr<CQLLineDim> d(MakeHorizontal(layer, CoordPoint(50, 100)));
    // With display type 1 the text turns with the dimension, and the frame makes that turn visible
    // as a stroked path.
    d->fFormat.fTextDisplayType = 1;
    d->fFormat.fTextFramed = 1;
    RecordingGraphicsContext context;
    ScaledQuartzIS is(context, 1);
    // These lie within half a degree of 0 or 180, the limit included: 180.5 - 180 = 0.5. The
    // angles in the second loop are 0.6 away and keep their turn.
    for (float angle : {180.2f, 180.5f, 0.5f, -0.5f}) {
        d->fAngle = angle;
        d->Redraw(&is, nullptr, nullptr);
        EXPECT_TRUE(FrameIsLevel(context)) << angle;
        context.ClearLog();
    }
    for (float angle : {179.4f, 0.6f}) {
        d->fAngle = angle;
        d->Redraw(&is, nullptr, nullptr);
        EXPECT_FALSE(FrameIsLevel(context)) << angle;
        context.ClearLog();
    }
}

} // namespace

namespace {

// ApplyResizeParams only rewrites the record: it picks a handle and an offset and leaves the
// dimension as it is. The cases can therefore share one dimension by changing its kind, and the
// absolute ones rely on its length still being 200.
TEST(LineDimension, TypedSizesBecomeHandleMoves)
{
    DimServices services;
    DimLayer layer;
    std::unique_ptr<CQLLineDim> d(MakeHorizontal(layer, CoordPoint(50, 100)));
    struct Case {
        int kind;
        int16_t handle;
        double requested;
        bool absolute;
        int16_t code;
        CoordPoint offset;
    };
    // Points 0-1 and 7-8 run from h 0 to h 200.
    for (const Case& c : {Case {65, -1, 10, false, 2, CoordPoint(0, 10)},
             Case {65, 1, 10, false, 1, CoordPoint(0, -10)},
             Case {65, -1, 250, true, 2, CoordPoint(0, 50)},
             Case {66, -1, 10, false, 1, CoordPoint(10, 0)},
             Case {67, -1, 300, true, 2, CoordPoint(0, 100)},
             Case {67, 3, 300, true, 1, CoordPoint(0, -100)},
             Case {67, -1, -50, false, 2, CoordPoint(0, -50)},
             Case {69, 7, 100, true, 4, CoordPoint(0, -100)}}) {
        d->fShapeType = c.kind;
        ResizeParams record;
        record.fHandle = c.handle;
        record.fConstrain = 1;
        TypedResizeValues values;
        values.fPoint.x = c.requested;
        values.fAbsolute = c.absolute;
        EXPECT_TRUE(d->ApplyResizeParams(&record, DoublePoint {200, 0}, values));
        EXPECT_EQ(record.fHandle, c.code) << c.kind << " " << c.requested;
        ExpectNear(record.fOffset, c.offset);
        // The radial kind clears the constraint, while the linear kinds leave it at 1.
        EXPECT_EQ(record.fConstrain, c.kind == 69 ? 0 : 1);
    }
}

TEST(LineDimension, DefiningPointHandleRefitsTheValue)
{
    DimServices services;
    DimLayer layer;
    std::unique_ptr<CQLLineDim> d(MakeHorizontal(layer, CoordPoint(50, 100)));
    // Handles are offered only while this flag is set, as the end of the test shows.
    d->fDimFlags = int16_t(d->fDimFlags | CQLDimensionShape::kShownFlag);
    // Handle 2 is the second measured point, moved to (130, 240). Only the 40 across changes the
    // value, 200 + 40, and the dimension line keeps its height of 50 while its end follows to 240.
    d->MoveHandle(2, CoordPoint(30, 40));
    EXPECT_EQ(d->fValue, 240);
    EXPECT_EQ(d->fPoints[8].GetCoordPoint(), CoordPoint(50, 240));
    d->MoveHandle(3, CoordPoint(-20, 0)); // the dimension line and the location move
    EXPECT_EQ(d->fPoints[7].GetCoordPoint().v, 30);
    EXPECT_EQ(d->fValue, 240);
    // Offered handles: both defining points while unlinked, then the dimension line.
    std::vector<CoordPoint> offered;
    // Returning false refuses the handle, so the enumeration goes through all of them and itself
    // returns false.
    auto collect = [](const CoordPoint& p, int, void* context, long) {
        static_cast<std::vector<CoordPoint>*>(context)->push_back(p);
        return false;
    };
    EXPECT_FALSE(d->EnumerateHandles(collect, &offered, nullptr, 0));
    ASSERT_GE(offered.size(), 4u);
    EXPECT_EQ(offered[0], d->fPoints[0].GetCoordPoint());
    EXPECT_EQ(offered[2], d->fPoints[7].GetCoordPoint());
    d->fDimFlags = 0;
    offered.clear();
    EXPECT_FALSE(d->EnumerateHandles(collect, &offered, nullptr, 0));
    EXPECT_TRUE(offered.empty());
}

// A dimension whose ends are linked to a shape's two vertices takes its location with them as
// the shape moves: across the line it keeps its distance from the nearer end, along the line
// its share of the way between the ends, or its distance beyond the end it lies beyond.
TEST(LineDimension, ALinkedDimensionsLocationFollowsItsEnds)
{
    // a, b and location describe the dimension as made; movedA and movedB are where the shape's
    // vertices go, and expected is where the location has to end up.
    struct Case {
        const char* what;
        int kind;
        CoordPoint a, b, location, movedA, movedB, expected;
    };
    const CoordPoint b67 = Turn(CoordPoint(0, 100), 90);
    // Across the line the distance is kept: 100 - 50 = 50 becomes 130 - 80. Along it, halfway
    // between 0 and 200 becomes halfway between 0 and 300, so 150. Text at 240 was 40 beyond the
    // end and goes to 340. When only the far end is lowered, the nearer end at v 100 still sets
    // the distance, so the location stays.
    const Case cases[] = {
        {"horizontal, moved", 65, {100, 0}, {100, 200}, {50, 100}, {130, 30}, {130, 230},
            {80, 130}},
        {"horizontal, grown", 65, {100, 0}, {100, 200}, {50, 100}, {100, 0}, {100, 300}, {50, 150}},
        {"horizontal, grown, text beyond the end", 65, {100, 0}, {100, 200}, {50, 240}, {100, 0},
            {100, 300}, {50, 340}},
        {"horizontal, the far end lowered", 65, {100, 0}, {150, 200}, {50, 100}, {100, 0},
            {180, 200}, {50, 100}},
        {"vertical, moved", 66, {200, 100}, {0, 100}, {100, 150}, {210, 120}, {10, 120},
            {110, 170}},
        {"aligned, turned about its first end", 67, {0, 0}, {0, 100}, {-20, 50}, {0, 0}, b67,
            Turn(CoordPoint(-20, 50), 90)},
    };
    DimServices services;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DimLayer layer;
        LineDimSketchPB block = Block(c.kind, c.a, c.b, c.location);
        ComputeLineDimGeometry(block, &layer);
        shape_test::PointsShape measured({c.a, c.b});
        std::unique_ptr<CQLLineDim> d(NewLinearDimension(block, &layer, false));
        // NewLinearDimension may exchange the ends, and the links below pair them by index, so the
        // first point has to be a; this is why the vertical case begins with its lower point.
        ASSERT_EQ(d->fPoints[0].GetCoordPoint(), c.a);
        // Ties each end of the dimension to the vertex of the same index, after which moving a
        // vertex is enough to take the end along.
        for (int i = 0; i < 2; ++i)
            ShareLinkWith(&d->fPoints[i], d.get(), i, &measured.fPoints[size_t(i)], &measured, i);
        ExpectNear(d->fPoints[2].GetCoordPoint(), c.location);

        measured.SetShapePoint(0, c.movedA);
        measured.SetShapePoint(1, c.movedB);
        // The dimension's points are looked at only after this has run: moving the vertices alone
        // is not relied on to update them.
        RunTidyUpTasks();
        EXPECT_EQ(d->fPoints[0].GetCoordPoint(), c.movedA);
        EXPECT_EQ(d->fPoints[1].GetCoordPoint(), c.movedB);
        ExpectNear(d->fPoints[2].GetCoordPoint(), c.expected);
        // Laid out again there: the line as a dimension placed at the new location has it.
        LineDimSketchPB fresh = Block(c.kind, c.movedA, c.movedB, c.expected);
        ComputeLineDimGeometry(fresh, &layer);
        ExpectNear(d->fPoints[7].GetCoordPoint(), fresh.fDimLineStart);
        ExpectNear(d->fPoints[8].GetCoordPoint(), fresh.fDimLineEnd);
    }
}

// A radius dimension linked to an ellipse goes with it: dragged, its line, location and text
// move by the drag.
TEST(LineDimension, ALinkedRadiusDimensionMovesWithItsEllipse)
{
    DimServices services;
    DimLayer layer;
    LongEllipSketchBlock shape;
    shape.fID = 24;
    shape.fMethod = 1;
    shape.fExtent = CoordRect(-100, -100, 100, 100);
    CQLEllipse ellipse(shape);
    RadDimSketchPB block = Radial(69, 100);
    block.fTarget = &ellipse;
    block.fFirstPoint = CoordPoint(0, 0);
    block.fSecondPoint = CoordPoint(0, 100);
    block.fLocation = CoordPoint(-150, 150);
    LayoutRadial(block, &layer);
    // Passing true links the dimension to the target, as the non-null linked point confirms; the
    // other radial test passes false.
    std::unique_ptr<CQLLineDim> d(NewRadialDimension(block, &layer, true));
    ASSERT_NE(d->fPoints[0].GetLinkedPoint(), nullptr);
    d->RecalcExtents();
    // Copied before the drag, since the dimension's own points are changed in place.
    CoordPoint before[13];
    for (int i = 0; i < 13; ++i)
        before[i] = d->fPoints[i].GetCoordPoint();
    const CoordRect text = d->fTextRect;

    const CoordPoint by(10, 20);
    ellipse.Offset(by);
    RunTidyUpTasks();
    // The ellipse was centred on the origin, so after the drag its centre equals the offset
    // itself.
    ASSERT_EQ(ellipse.GetCenter(), by);
    // The centre, the location, the dimension line and the first leader part must all shift by the
    // same (10, 20), so the dimension is carried along whole.
    for (int i : {0, 2, 7, 8, 9, 10})
        ExpectNear(d->fPoints[i].GetCoordPoint(), before[i] + by);
    ExpectNear(CoordPoint(d->fTextRect.top, d->fTextRect.left),
        CoordPoint(text.top + by.v, text.left + by.h));
}

} // namespace
