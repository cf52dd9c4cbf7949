#include "engine/actions/RedrawParams.h"
#include "engine/imaging/CGenericPattern.h"
#include "engine/shapes/LineEnds.h"
#include "engine/stream/PenModel.h"

#include "engine/shapes/LineEndRecordingIS.h"
#include "engine/shapes/ShapeTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using line_test::RecordingIS;

// Fixed-point directions are good to about 1e-5 of the lengths involved.
constexpr float kNear = 2e-3f;

void ExpectNear(const CoordPoint& got, const CoordPoint& want)
{
    EXPECT_NEAR(got.v, want.v, kNear) << "v";
    EXPECT_NEAR(got.h, want.h, kNear) << "h";
}

PenModel Pen(float width, int end1 = 0, int end2 = 0, int border = 2)
{
    PenModel pen(1, 2, 0.0f, 1.0f);
    pen.SetWidth(width);
    pen.SetEndCaps(end1, end2);
    pen.fAlignment = border;
    return pen;
}

TEST(LineEndGeometryTest, TrimPullsMarkedEndsBack)
{
    RecordingIS is;
    const CoordPoint a(0, 0), b(0, 100);
    CoordPoint ta, tb;

    // Code 3 at weight 1: length 9, inset 2.
    ComputeLineEndTrim(a, b, Pen(1, 3, 0), kBothEnds, &ta, &tb, &is, nullptr);
    ExpectNear(ta, CoordPoint(0, 7));
    ExpectNear(tb, b);

    // A dot's inset equals its length: no pull-back.
    ComputeLineEndTrim(a, b, Pen(1, 7, 3), kBothEnds, &ta, &tb, &is, nullptr);
    ExpectNear(ta, a);
    ExpectNear(tb, CoordPoint(0, 93));

    // Only the named ends move; the ratio scales the pull-back.
    PenModel pen = Pen(1, 3, 3);
    pen.SetEndCap1Ratio(2);
    ComputeLineEndTrim(a, b, pen, kFirstEnd, &ta, &tb, &is, nullptr);
    ExpectNear(ta, CoordPoint(0, 14));
    ExpectNear(tb, b);

    // Divided by the drawing scale (scale / zoom).
    is.fScale = 4;
    is.fZoom = 2;
    ComputeLineEndTrim(a, b, Pen(1, 3, 0), kBothEnds, &ta, &tb, &is, nullptr);
    ExpectNear(ta, CoordPoint(0, 3.5f));

    // Along any direction.
    is.fScale = is.fZoom = 1;
    ComputeLineEndTrim(
        CoordPoint(0, 0), CoordPoint(30, 40), Pen(1, 3, 0), kBothEnds, &ta, &tb, &is, nullptr);
    ExpectNear(ta, CoordPoint(4.2f, 5.6f));
}

TEST(LineEndGeometryTest, TrimOfTheLastArrowCodesFollowsThePenWidth)
{
    RecordingIS is;
    is.fZoom = 2;
    CoordPoint ta, tb;
    // 1.5 device widths (3) over the zoom, then over the drawing scale (1 / 2).
    ComputeLineEndTrim(
        CoordPoint(0, 0), CoordPoint(0, 100), Pen(3, 14, 0), kBothEnds, &ta, &tb, &is, nullptr);
    ExpectNear(ta, CoordPoint(0, 4.5f));
}

TEST(LineEndGeometryTest, PenAdjustmentByBorderPosition)
{
    const CoordPoint a(0, 0), b(0, 100);
    struct Case {
        int border, end1, end2;
        bool closed;
        float width;
        float wantA, wantB;
    };
    const float half = (4 - 1.0f / 65536) / 2;
    const Case cases[] = {
        {3, 0, 0, false, 4, -half, 100 + half}, // outside: longer
        {1, 0, 0, false, 4, half, 100 - half}, // inside: shorter
        {2, 0, 0, false, 4, 0, 100}, // centred: unchanged
        {3, 5, 0, false, 4, 0, 100 + half}, // a marked end stays
        {3, 0, 5, false, 4, -half, 100}, {3, 5, 5, false, 4, 0, 100}, // both marked: nothing
        {1, 0, 0, true, 4, 0, 100}, // closed, inside: nothing
        {3, 0, 0, true, 4, -2 * half, 100 + 2 * half}, {2, 0, 0, true, 4, -half, 100 + half},
        {3, 0, 0, true, 0.5f, -0.25f, 100.25f}, // a thin pen: a quarter of its weight
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "border " << c.border << " closed " << c.closed);
        CoordPoint pa = a, pb = b;
        AdjustLineEndsForPen(Pen(c.width, c.end1, c.end2, c.border), kBothEnds, c.closed, &pa, &pb,
            &pa, &pb, nullptr, nullptr);
        ExpectNear(pa, CoordPoint(0, c.wantA));
        ExpectNear(pb, CoordPoint(0, c.wantB));
    }
}

TEST(LineEndGeometryTest, PenAdjustmentScalesWithTheSurface)
{
    shape_test::RecordingLayer layer;
    layer.fScale = 2;
    layer.fZoom = 4;
    const CoordPoint a(0, 0), b(0, 100);
    CoordPoint pa, pb;
    const float e = (4 - 1.0f / 65536) / 2;
    AdjustLineEndsForPen(Pen(4, 0, 0, 3), kBothEnds, false, &a, &b, &pa, &pb, &layer, &layer);
    ExpectNear(pa, CoordPoint(0, -e / 2)); // by the scale
    layer.fZoomLineWeights = true;
    AdjustLineEndsForPen(Pen(4, 0, 0, 3), kBothEnds, false, &a, &b, &pa, &pb, &layer, &layer);
    ExpectNear(pa, CoordPoint(0, -e * 2)); // by the drawing scale 2 / 4

    // A missing point leaves everything alone.
    CoordPoint untouched(7, 7);
    AdjustLineEndsForPen(
        Pen(4, 0, 0, 3), kBothEnds, false, &a, nullptr, &untouched, &pb, &layer, &layer);
    EXPECT_EQ(untouched, CoordPoint(7, 7));
}

// --- Drawing

// A layer with one pattern whose use is logged.
class LoggingPattern : public CGenericPattern {
public:
    uint32_t GetID() const override { return 77; }
    void DrawFillPattern(
        IS*, const CQVector&, bool stroke, bool, const CQLShape*, const CQTransform*) override
    {
        ++(stroke ? fStrokes : fFills);
    }
    int fStrokes = 0;
    int fFills = 0;
};

class PatternLayer : public shape_test::RecordingLayer {
public:
    PatternLayer() { fPatterns.Append(&fPattern); }
    TDynamicArray<CGenericPattern*>* GetPatternList() override { return &fPatterns; }
    LoggingPattern fPattern;
    TDynamicArray<CGenericPattern*> fPatterns;
};

TEST(LineEndGeometryTest, FilledArrowhead)
{
    RecordingIS is;
    PenModel pen = Pen(1);
    pen.SetFillModel(FillModel(1, 5, RGBAColor {1, 0, 0, 1}));
    // Code 2 at weight 1: length 5, width 3, no inset; at the first end of a line going right.
    DrawLineEnd(CoordPoint(0, 0), CoordPoint(0, 100), 2, kFirstEnd, pen, false, 1, 12, false, &is,
        nullptr, nullptr);

    const std::vector<CoordPoint> points = is.PathPoints();
    ASSERT_EQ(points.size(), 10u); // laid twice: white, then the pen's colour
    const CoordPoint outline[] = {{0, 0}, {-3, 5}, {0, 5}, {3, 5}, {0, 0}};
    for (int i = 0; i < 5; ++i) {
        ExpectNear(points[size_t(i)], outline[i]);
        ExpectNear(points[size_t(i) + 5], outline[i]);
    }
    const auto colours = is.Find("fill-color");
    ASSERT_EQ(colours.size(), 2u);
    EXPECT_EQ(colours[0]->fArgs, (std::vector<double> {1, 1, 1, 1}));
    EXPECT_EQ(colours[1]->fArgs, (std::vector<double> {1, 0, 0, 1}));
    EXPECT_EQ(is.Count("begin-drawing"), 2);
    EXPECT_EQ(is.Count("end-drawing"), 2);
    EXPECT_EQ(is.Count("stroke"), 0);
}

TEST(LineEndGeometryTest, OutlinedArrowheadWithNotchAtTheSecondEnd)
{
    RecordingIS is;
    // Code 3 at weight 1: length 9, width 3, inset 2, outlined; the mark sits at b.
    DrawLineEnd(CoordPoint(0, 0), CoordPoint(0, 100), 3, kSecondEnd, Pen(1), false, 1, 12, false,
        &is, nullptr, nullptr);
    const std::vector<CoordPoint> points = is.PathPoints();
    ASSERT_EQ(points.size(), 10u);
    const CoordPoint outline[] = {{0, 100}, {3, 91}, {0, 93}, {-3, 91}, {0, 100}};
    for (int i = 0; i < 5; ++i)
        ExpectNear(points[size_t(i) + 5], outline[i]);
    // White underneath, then stroked one unit wide.
    EXPECT_EQ(is.Count("fill"), 1);
    EXPECT_EQ(is.Count("stroke"), 1);
    const auto widths = is.Find("width");
    ASSERT_FALSE(widths.empty());
    EXPECT_EQ(widths.back()->fArgs[0], 1);
}

TEST(LineEndGeometryTest, OutlineModeSkipsTheFills)
{
    RecordingIS is;
    RedrawParams outline;
    outline.fMode = RedrawParams::kOutlineMode;
    DrawLineEnd(CoordPoint(0, 0), CoordPoint(0, 100), 2, kFirstEnd, Pen(1), false, 1, 12, false,
        &is, nullptr, &outline);
    EXPECT_EQ(is.Count("fill"), 0);
    DrawLineEnd(CoordPoint(0, 0), CoordPoint(0, 100), 1, kFirstEnd, Pen(1), false, 1, 12, false,
        &is, nullptr, &outline);
    EXPECT_EQ(is.Count("fill"), 0);
}

TEST(LineEndGeometryTest, PatternPensDrawBlackMarksUnlessKept)
{
    PatternLayer layer;
    shape_test::PointsShape shape;
    shape.SetSurfaceManager(&layer);
    PenModel pen = Pen(1);
    pen.fFillType = 2;
    pen.fFillIndex = 1;

    RecordingIS is;
    DrawLineEnd(CoordPoint(0, 0), CoordPoint(0, 100), 2, kFirstEnd, pen, false, 1, 12, false, &is,
        &shape, nullptr);
    const auto colours = is.Find("fill-color");
    ASSERT_EQ(colours.size(), 2u);
    EXPECT_EQ(colours[1]->fArgs, (std::vector<double> {0, 0, 0, 1}));
    EXPECT_EQ(layer.fPattern.fFills, 0);

    RecordingIS kept;
    DrawLineEnd(CoordPoint(0, 0), CoordPoint(0, 100), 2, kFirstEnd, pen, false, 1, 12, true, &kept,
        &shape, nullptr);
    EXPECT_EQ(kept.Find("fill-color").size(), 1u); // the white underneath only
    EXPECT_EQ(layer.fPattern.fFills, 1);
}

TEST(LineEndGeometryTest, TurnedMarksLieBeyondTheirEndWithAnOutwardStroke)
{
    RecordingIS is;
    DrawLineEnd(CoordPoint(0, 0), CoordPoint(0, 100), 2, kFirstEnd | kEndMarkTurned, Pen(1), false,
        1, 12, false, &is, nullptr, nullptr);
    const std::vector<CoordPoint> points = is.PathPoints();
    ASSERT_EQ(points.size(), 12u);
    // The outward stroke: 12 long, away from b.
    ExpectNear(points[0], CoordPoint(0, 0));
    ExpectNear(points[1], CoordPoint(0, -12));
    // The arrowhead points back at its end from beyond it.
    const CoordPoint outline[] = {{0, 0}, {3, -5}, {0, -5}, {-3, -5}, {0, 0}};
    for (int i = 0; i < 5; ++i)
        ExpectNear(points[size_t(i) + 2], outline[i]);

    // Without the flag there is no outward stroke, whatever its length.
    RecordingIS plain;
    DrawLineEnd(CoordPoint(0, 0), CoordPoint(0, 100), 2, kFirstEnd, Pen(1), false, 1, 40, false,
        &plain, nullptr, nullptr);
    EXPECT_EQ(plain.PathPoints().size(), 10u);

    // Dots, ticks and crosses get the outward stroke too.
    for (int code : {8, 11, 13}) {
        RecordingIS turned;
        DrawLineEnd(CoordPoint(0, 0), CoordPoint(0, 100), code, kFirstEnd | kEndMarkTurned, Pen(1),
            false, 1, 12, false, &turned, nullptr, nullptr);
        const std::vector<CoordPoint> p = turned.PathPoints();
        ASSERT_GE(p.size(), 2u) << code;
        ExpectNear(p[0], CoordPoint(0, 0));
        ExpectNear(p[1], CoordPoint(0, -12));
    }
}

TEST(LineEndGeometryTest, BeyondTheEndPutsTheNotchAtTheEndPoint)
{
    RecordingIS is;
    // Code 3 (inset 2): the notch lies half a device width (0.5) beyond the end point.
    DrawLineEnd(CoordPoint(0, 0), CoordPoint(0, 100), 3, kFirstEnd, Pen(1), true, 1, 12, false, &is,
        nullptr, nullptr);
    const std::vector<CoordPoint> points = is.PathPoints();
    ASSERT_EQ(points.size(), 10u);
    ExpectNear(points[0], CoordPoint(0, -7.5f)); // the tip
    ExpectNear(points[2], CoordPoint(0, -0.5f)); // the notch

    RecordingIS flat; // code 1, inset 0: the base lies there
    DrawLineEnd(CoordPoint(0, 0), CoordPoint(0, 100), 1, kFirstEnd, Pen(1), true, 1, 12, false,
        &flat, nullptr, nullptr);
    ExpectNear(flat.PathPoints()[2], CoordPoint(0, -0.5f));
}

TEST(LineEndGeometryTest, OpenAndClosedVees)
{
    RecordingIS is;
    DrawLineEnd(CoordPoint(0, 0), CoordPoint(0, 100), 15, kFirstEnd, Pen(1), false, 1, 12, false,
        &is, nullptr, nullptr);
    // Stroked twice: barb, tip, barb.
    EXPECT_EQ(is.PathPoints().size(), 6u);
    EXPECT_EQ(is.Count("stroke"), 2);
    EXPECT_EQ(is.Count("fill"), 0);
    ExpectNear(is.PathPoints()[1], CoordPoint(0, 0));
    ExpectNear(is.PathPoints()[0], CoordPoint(-3, 9));

    RecordingIS closed;
    DrawLineEnd(CoordPoint(0, 0), CoordPoint(0, 100), 14, kFirstEnd, Pen(1), false, 1, 12, false,
        &closed, nullptr, nullptr);
    EXPECT_EQ(closed.PathPoints().size(), 8u);
    ExpectNear(closed.PathPoints()[3], CoordPoint(-3, 9)); // back to the first barb
}

TEST(LineEndGeometryTest, DotsTicksAndCrosses)
{
    RecordingIS is;
    is.fZoom = 2;
    // Code 9 at weight 1: an outlined dot of radius trunc(4 x 2) surface units.
    DrawLineEnd(CoordPoint(10, 20), CoordPoint(10, 100), 9, kFirstEnd, Pen(1), false, 1, 12, false,
        &is, nullptr, nullptr);
    const auto arcs = is.Find("arc");
    ASSERT_EQ(arcs.size(), 2u); // filled white, then stroked
    EXPECT_EQ(arcs[0]->fArgs, (std::vector<double> {0, 20, 10, 8, 0, 360}));
    EXPECT_EQ(is.Count("fill"), 1);
    EXPECT_EQ(is.Count("stroke"), 1);

    RecordingIS filled;
    DrawLineEnd(CoordPoint(10, 20), CoordPoint(10, 100), 10, kFirstEnd, Pen(1), false, 1, 12, false,
        &filled, nullptr, nullptr);
    EXPECT_EQ(filled.Find("arc").size(), 1u);
    EXPECT_EQ(filled.Count("stroke"), 0);

    // Code 12 at weight 1: a tick 9 to each side at 45 degrees, stroked twice.
    RecordingIS tick;
    DrawLineEnd(CoordPoint(0, 0), CoordPoint(0, 100), 12, kFirstEnd, Pen(1), false, 1, 12, false,
        &tick, nullptr, nullptr);
    std::vector<CoordPoint> p = tick.PathPoints();
    ASSERT_EQ(p.size(), 4u);
    const float d = 9 / std::sqrt(2.0f);
    EXPECT_NEAR(std::fabs(p[0].v), d, kNear);
    EXPECT_NEAR(std::fabs(p[0].h), d, kNear);
    ExpectNear(p[1], CoordPoint(-p[0].v, -p[0].h));
    EXPECT_EQ(tick.Count("stroke"), 2);

    // Code 13: two strokes at right angles, stroked twice.
    RecordingIS cross;
    DrawLineEnd(CoordPoint(0, 0), CoordPoint(0, 100), 13, kFirstEnd, Pen(1), false, 1, 12, false,
        &cross, nullptr, nullptr);
    p = cross.PathPoints();
    ASSERT_EQ(p.size(), 8u);
    EXPECT_NEAR(p[0].v * p[2].v + p[0].h * p[2].h, 0, 0.01f);
    EXPECT_EQ(cross.Count("stroke"), 2);
}

TEST(LineEndGeometryTest, NoMarkDrawsNothing)
{
    RecordingIS is;
    DrawLineEnd(CoordPoint(0, 0), CoordPoint(0, 100), 0, kFirstEnd, Pen(1), false, 1, 12, false,
        &is, nullptr, nullptr);
    DrawLineEnd(CoordPoint(0, 0), CoordPoint(0, 100), 42, kFirstEnd, Pen(1), false, 1, 12, false,
        &is, nullptr, nullptr);
    EXPECT_TRUE(is.fCalls.empty());
}

} // namespace
