/*
 * Sets up a centre mark on a test layer, then checks what it draws, where its handles and extents
 * lie, what it hits, how it follows a linked ellipse and how its record reads back. Drawing goes
 * through a recording context, from which Strokes recovers line segments in drawing order; the
 * expectations index into that order. Points are given as (v, h), with v growing downwards. Each
 * test creates DimServices first, so that the dimension code gets its answers from DimLayer.
 */
#include "engine/dimensions/DimensionTestSupport.h"

#include "engine/dimensions/ArcDimPoint.h"
#include "engine/dimensions/CQLCenterDim.h"
#include "engine/dimensions/DimUnitDS.h"
#include "engine/fileio/ShapeFactory.h"
#include "engine/geometry/Angles.h"
#include "engine/imaging/ScaledQuartzIS.h"
#include "engine/shapes/CQLEllipse.h"
#include "engine/shapes/ShapeIdentities.h"
#include "engine/shapes/ShapeSupport.h"
#include "engine/shapes/ShapeTestSupport.h"
#include "engine/stream/QLMemoryStream.h"
#include "platform/graphics/RecordingGraphicsContext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

using namespace dim_test;

namespace {

// Takes an expected length through the engine's own conversion, so the tests hold for whatever
// factor it applies. They check how lengths are combined, not the factor itself.
float Converted(double length)
{
    return DimLengthToScreen(0, float(length));
}

// A mark at (100, 200) with radii v 50, h 80 on the layer.
void SetUpMark(CQLCenterDim& mark, DimLayer& layer, double crossLength, float penWidth)
{
    // The mark is given the layer's address. Callers declare the layer before the mark, so the
    // layer is destroyed after it.
    mark.SetSurfaceManager(&layer);
    mark.fCenterPoint = DBPoint(CoordPoint(100, 200), 129, 0);
    mark.fRadii = CoordPoint(50, 80);
    mark.fStandard.dsCircleCenterLen = crossLength;
    mark.fStandard.dsCircleCenterGap = 1;
    mark.fStandard.dsCenterExt = 2;
    mark.fPenModel = PenModel(1, 2, 0.0f, 1.0f);
    mark.fPenModel.SetWidth(penWidth);
}

struct Segment {
    CoordPoint a, b;
};

// Turns the recorded calls back into segments, keeping their order. Recorded points are x, y while
// CoordPoint takes v first, hence the swap.
std::vector<Segment> Strokes(const RecordingGraphicsContext& context)
{
    std::vector<Segment> out;
    for (const RecordedCall& call : context.Calls()) {
        // A straight line is a path of two elements, its start and its end. Longer paths and other
        // kinds of call are left out, so they do not disturb the stroke counts.
        if (call.name != "StrokePath" || call.elements.size() != 2)
            continue;
        const auto& p = call.elements[0].points[0];
        const auto& q = call.elements[1].points[0];
        out.push_back({CoordPoint(float(p.y), float(p.x)), CoordPoint(float(q.y), float(q.x))});
    }
    return out;
}

void ExpectNear(const CoordPoint& a, const CoordPoint& b, const char* what, float tolerance = 0.01f)
{
    EXPECT_NEAR(a.v, b.v, tolerance) << what;
    EXPECT_NEAR(a.h, b.h, tolerance) << what;
}

// Strokes are snapped to pixel centres.
void ExpectDrawnAt(const CoordPoint& a, const CoordPoint& b, const char* what)
{
    // Only the expected point is snapped, as the recorded one already is. An expected 119.3
    // becomes 119.5, and a whole 200 becomes 200.5.
    ExpectNear(a, CoordPoint(std::round(b.v) + 0.5f, std::round(b.h) + 0.5f), what);
}

TEST(CenterMarkDrawing, CrossAndLinesFollowLengthsAndPenWidth)
{
    struct Case {
        double crossLength;
        float penWidth;
        bool cross;
    };
    // The four cases pair a cross and no cross with a hairline and a pen of width 4, so each pen
    // correction is tested with and without the cross.
    for (const Case& c :
        {Case {4, 0, true}, Case {0, 0, false}, Case {4, 4, true}, Case {0, 4, false}}) {
        SCOPED_TRACE(testing::Message() << c.crossLength << " " << c.penWidth);
        DimServices services;
        DimLayer layer;
        CQLCenterDim mark;
        SetUpMark(mark, layer, c.crossLength, c.penWidth);
        RecordingGraphicsContext context;
        ScaledQuartzIS is(context, 1);
        mark.Redraw(&is, nullptr, nullptr);
        const std::vector<Segment> strokes = Strokes(context);
        // Four centre lines are drawn in any case; a cross adds two strokes in front of them.
        ASSERT_EQ(strokes.size(), c.cross ? 6u : 4u);
        const float w = c.penWidth;
        // The cross is shortened by one pen width in total: if its length converted to 20, a pen
        // of 4 would give a half length of 8. With no cross the gap is measured from the centre
        // itself, so half is 0.
        const float half = c.crossLength != 0 ? (Converted(c.crossLength) - w) / 2 : 0;
        // The centre lines start beyond the cross by the gap plus a full pen width.
        const float s = half + Converted(1) + w;
        // The outer ends run past the radius by the extension less half the pen width, so a pen of
        // 4 makes each line end 2 units earlier.
        const float ext = Converted(2) - w / 2;
        size_t i = 0;
        if (c.cross) {
            ExpectDrawnAt(strokes[0].a, CoordPoint(100, 200 - half), "cross h");
            ExpectDrawnAt(strokes[0].b, CoordPoint(100, 200 + half), "cross h");
            ExpectDrawnAt(strokes[1].a, CoordPoint(100 - half, 200), "cross v");
            ExpectDrawnAt(strokes[1].b, CoordPoint(100 + half, 200), "cross v");
            i = 2;
        }
        // From here on each stroke runs from the gap outwards. Right and left use the h radius of
        // 80, top and bottom the v radius of 50, and top subtracts because v grows downwards.
        ExpectDrawnAt(strokes[i].a, CoordPoint(100, 200 + s), "right");
        ExpectDrawnAt(strokes[i].b, CoordPoint(100, 200 + 80 + ext), "right");
        ExpectDrawnAt(strokes[i + 1].a, CoordPoint(100, 200 - s), "left");
        ExpectDrawnAt(strokes[i + 1].b, CoordPoint(100, 200 - 80 - ext), "left");
        ExpectDrawnAt(strokes[i + 2].a, CoordPoint(100 - s, 200), "top");
        ExpectDrawnAt(strokes[i + 2].b, CoordPoint(100 - 50 - ext, 200), "top");
        ExpectDrawnAt(strokes[i + 3].a, CoordPoint(100 + s, 200), "bottom");
        ExpectDrawnAt(strokes[i + 3].b, CoordPoint(100 + 50 + ext, 200), "bottom");
    }
}

struct HandleLog {
    std::vector<CoordPoint> points;
    std::vector<int> types;
};

// Refusing each handle keeps the enumeration going to the end, so the log receives all of them in
// order.
bool LogAndRefuse(const CoordPoint& p, int type, void* context, long)
{
    auto* log = static_cast<HandleLog*>(context);
    log->points.push_back(p);
    log->types.push_back(type);
    return false;
}

// Counts its calls through the context pointer and says yes on the third alone, which shows which
// handle an accepted callback reports.
bool AcceptThird(const CoordPoint&, int, void* context, long)
{
    return ++*static_cast<int*>(context) == 3;
}

TEST(CenterMark, HandlesLieOnTheAxesAndTurnWithTheEllipse)
{
    DimServices services;
    DimLayer layer;
    CQLCenterDim mark;
    SetUpMark(mark, layer, 4, 0);
    HandleLog log;
    // With no handle accepted the result is false, and the output pointer may then be null.
    EXPECT_FALSE(mark.EnumerateHandles(&LogAndRefuse, &log, nullptr, 0));
    ASSERT_EQ(log.points.size(), 5u);
    ExpectNear(log.points[0], CoordPoint(100, 200), "centre");
    ExpectNear(log.points[1], CoordPoint(100, 120), "left");
    ExpectNear(log.points[2], CoordPoint(100, 280), "right");
    ExpectNear(log.points[3], CoordPoint(50, 200), "above");
    ExpectNear(log.points[4], CoordPoint(150, 200), "below");
    EXPECT_EQ(log.types[4], 129);
    int seen = 0;
    EnumeratedHandle out;
    ASSERT_TRUE(mark.EnumerateHandles(&AcceptThird, &seen, &out, 0));
    // Handle numbers start at 1, so number 3 is the point logged at index 2.
    EXPECT_EQ(out.fHandle, 3);
    ExpectNear(out.fPoint, CoordPoint(100, 280), "accepted");

    // At 30 degrees the horizontal axis points 30 degrees up from +h.
    mark.fAngle = 30;
    log = HandleLog();
    mark.EnumerateHandles(&LogAndRefuse, &log, nullptr, 0);
    const CoordPoint c(100, 200);
    // The right-hand handle turns from 0 to 30 degrees and the lower one from 270 to 300, while
    // the distance from the centre stays at the radius of 80.
    EXPECT_NEAR(PointAngle(log.points[2] - c), 30, 0.01);
    EXPECT_NEAR(PointAngle(log.points[4] - c), 300, 0.01);
    EXPECT_NEAR(std::hypot(log.points[2].v - c.v, log.points[2].h - c.h), 80, 0.01);

    RecordingGraphicsContext context;
    ScaledQuartzIS is(context, 1);
    mark.Redraw(&is, nullptr, nullptr);
    const std::vector<Segment> strokes = Strokes(context);
    ASSERT_EQ(strokes.size(), 6u);
    // Stroke 2 is the right-hand line, after the two of the cross. Snapping moves its ends by up
    // to half a pixel, which tilts it slightly, hence the wide tolerance.
    EXPECT_NEAR(PointAngle(strokes[2].b - strokes[2].a), 30, 0.5); // pixel-snapped

    mark.RecalcExtents();
    const CoordRect e = mark.GetExtents();
    const double a = 80 + Converted(2), b = 50 + Converted(2);
    // The extents are those of a turned rectangle with half sides a and b, so both projections are
    // added. Leaving out the extensions, 80 and 50 at 30 degrees would give 69.3 + 25 = 94.3 for
    // half the width and 40 + 43.3 = 83.3 for half the height.
    const double halfWidth = a * std::cos(M_PI / 6) + b * std::sin(M_PI / 6);
    const double halfHeight = a * std::sin(M_PI / 6) + b * std::cos(M_PI / 6);
    EXPECT_NEAR(e.right - e.left, 2 * halfWidth, 0.05);
    EXPECT_NEAR(e.bottom - e.top, 2 * halfHeight, 0.05);
    EXPECT_NEAR((e.left + e.right) / 2, 200, 0.05);
}

TEST(CenterMark, HitOnTheCentreLinesButNotInTheGap)
{
    DimServices services;
    DimLayer layer;
    CQLCenterDim mark;
    SetUpMark(mark, layer, 4, 0);
    const float half = Converted(4) / 2;
    const float s = half + Converted(1);
    EXPECT_TRUE(mark.HitTest(CoordPoint(100, 200), nullptr));
    EXPECT_TRUE(mark.HitTest(CoordPoint(100, 200 + s + 40), nullptr));
    EXPECT_TRUE(mark.HitTest(CoordPoint(100 - s - 30, 200), nullptr));
    // This point lies 30 off both axes, inside the ellipse but on no line. The next one is on the
    // axis, past the outer end of the right-hand line.
    EXPECT_FALSE(mark.HitTest(CoordPoint(130, 230), nullptr));
    EXPECT_FALSE(mark.HitTest(CoordPoint(100, 200 + s + 80 + Converted(2) + 10), nullptr));
}

TEST(CenterMark, TidyUpRefitsToTheLinkedEllipse)
{
    DimServices services;
    DimLayer layer;
    // The ellipse lives outside the inner block, so the mark that is linked to it goes away first.
    auto ellipse = std::make_unique<CQLEllipse>();
    ellipse->fPoints[0].SetCoordPoint(CoordPoint(10, 20));
    ellipse->SetRadii(CoordPoint(15, 40));
    ellipse->fAngle = 30;
    {
        CQLCenterDim mark;
        SetUpMark(mark, layer, 4, 0);
        // Unlinked: nothing changes.
        mark.TidyUp(nullptr, nullptr, 0);
        EXPECT_EQ(mark.fRadii, CoordPoint(50, 80));
        // The constructor makes the link itself, so the pointer is not kept; the next TidyUp
        // already finds the ellipse through the mark.
        new ArcDimPoint(&mark, 0, ellipse.get());
        mark.TidyUp(nullptr, nullptr, 0);
        EXPECT_EQ(mark.fRadii, CoordPoint(15, 40));
        EXPECT_EQ(mark.fAngle, 30);
        EXPECT_EQ(mark.fCenterPoint.GetCoordPoint(), CoordPoint(10, 20));
        // A linked centre does not move by itself.
        mark.Offset(CoordPoint(5, 5));
        EXPECT_EQ(mark.fCenterPoint.GetCoordPoint(), CoordPoint(10, 20));
    }
}

TEST(CenterMark, RecordRoundTripKeepsCentreAndRadii)
{
    DimServices services;
    CQLCenterDim mark;
    mark.fCenterPoint = DBPoint(CoordPoint(12.5f, -40), 129, 1);
    mark.fRadii = CoordPoint(30, 45);
    mark.fFontName = "DejaVu Sans";
    mark.fFontSize = 10;
    ShapeIdentityScope scope;
    QLMemoryStream out;
    mark.WriteData(&out);
    std::vector<uint8_t> bytes = shape_test::StreamBytes(out);
    shape_test::Bytes expected;
    // The centre takes 32 bytes: three doubles, a 4-byte integer, the type and flag bytes and a
    // 2-byte word. The radii take 32 more: three doubles and the 8-byte reserved word.
    expected.F64(12.5).F64(-40).F64(0).I32(0).U8(129).U8(1).I16(0);
    expected.F64(30).F64(45).F64(0).I64(0);
    ASSERT_GE(bytes.size(), expected.Size());
    // Only the last 64 bytes are compared, which are the mark's own fields. The size check before
    // this keeps the start of the range from falling in front of the buffer.
    const std::vector<uint8_t> tail(bytes.end() - long(expected.Size()), bytes.end());
    EXPECT_EQ(tail, expected.Data());

    // A reserved word that is not 0 is read and dropped.
    bytes[bytes.size() - 1] = 7;
    QLMemoryStream in = shape_test::StreamOf(bytes);
    // The factory is told the type id, so reading starts after the 12 bytes that hold it and the
    // two words behind it.
    in.SetMarker(12, kFromStart);
    std::unique_ptr<CQLShape> read(CreateShapeObjectFromStream(&in, 71, NoTextCallback()));
    auto* back = dynamic_cast<CQLCenterDim*>(read.get());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(in.GetMarker(), in.GetLength());
    EXPECT_EQ(back->fShapeType, 71);
    EXPECT_EQ(back->fCenterPoint.GetCoordPoint(), CoordPoint(12.5f, -40));
    EXPECT_EQ(back->fCenterPoint.GetType(), 129);
    EXPECT_EQ(back->fCenterPoint.GetFlags(), 1);
    EXPECT_EQ(back->fRadii, CoordPoint(30, 45));
    EXPECT_EQ(back->fCenterReserved, 0);
    // The older id reads through the same class.
    EXPECT_EQ(StoredShapeClassForTypeId(87), StoredShapeClass::kCenterDim);
}

} // namespace
