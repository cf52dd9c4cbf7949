/*
 * Checks the curve shapes: the general cubic chain, the specific Bezier with its sub-paths, and
 * the free and poly splines whose curve is computed from control vertices. Curves are built from
 * points, sketch blocks or byte records; their paths, handles, areas, intersections, edits and
 * drag feedback are then compared with worked values. Points come in runs of three per segment
 * plus a start anchor, and the splines keep their vertices after the curve points, so
 * RecomputeCurve has to follow each direct change of a vertex. Edits such as InsertVertex hand
 * back new shapes that the caller owns. Tidy-up tasks are shared between tests and are discarded
 * after each one.
 */
#include "engine/actions/RedrawParams.h"
#include "engine/actions/ResizeAction.h"
#include "engine/fileio/ShapeFactory.h"
#include "engine/geometry/CurveIntersections.h"
#include "engine/geometry/LException.h"
#include "engine/imaging/ScaledQuartzIS.h"
#include "engine/shapes/CQLCubicShape.h"
#include "engine/shapes/CQLFreeSplineShape.h"
#include "engine/shapes/CQLPolySplineShape.h"
#include "engine/shapes/CQLSpecificBezierShape.h"
#include "engine/shapes/LineEndRecordingIS.h"
#include "engine/shapes/ResizeFeedbackRecords.h"
#include "engine/shapes/ShapeHelpers.h"
#include "engine/shapes/TidyUpTask.h"
#include "platform/graphics/RecordingGraphicsContext.h"

#include "engine/shapes/ShapeTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using shape_test::Bytes;
using shape_test::StreamBytes;
using shape_test::StreamOf;

constexpr double kPi = 3.14159265358979323846;

// Logs the path calls, points as (v, h).
class PathLog : public IS {
public:
    void BeginPath() override { fNames += "begin "; }
    void ClosePath() override { fNames += "close "; }
    void MoveTo(float x, float y) override { Add("move ", x, y); }
    void LineTo(float x, float y) override { Add("line ", x, y); }
    void CurveTo(float c1x, float c1y, float c2x, float c2y, float x, float y) override
    {
        // The drawing calls pass x before y while CoordPoint takes v before h, so each pair is
        // swapped. Controls go in before the end point, which keeps the list in path order and
        // lets a reversed path be compared as a reversed list.
        fNames += "curve ";
        fPoints.emplace_back(c1y, c1x);
        fPoints.emplace_back(c2y, c2x);
        fPoints.emplace_back(y, x);
    }
    void Add(const char* name, float x, float y)
    {
        // The call name goes to one list and the point to the other; begin and close add no point,
        // so the two lists do not run in step.
        fNames += name;
        fPoints.emplace_back(y, x);
    }
    std::string fNames;
    std::vector<CoordPoint> fPoints;
};

// A cubic whose points are set as given (no smoothing), anchors 129 and controls 0.
std::unique_ptr<CQLCubicShape> Chain(const std::vector<CoordPoint>& points, bool closed)
{
    // A chain of n segments has 3n + 1 points, so 7 points give (7 - 1) / 3 = 2 segments. The list
    // must have such a length, with the seam point repeated for a closed chain.
    auto shape = std::make_unique<CQLCubicShape>(long(points.size() - 1) / 3, closed);
    for (size_t i = 0; i < points.size(); ++i)
        shape->SetShapeDBPoint(long(i), DBPoint(points[i], i % 3 == 0 ? 129 : 0, 0));
    // The extents are computed once the last point is in place, as they depend on all of them.
    shape->RecalcExtents();
    return shape;
}

// The four-segment circle of radius r about the origin, handles k r from the anchors.
std::vector<CoordPoint> CirclePoints(float r, float k)
{
    // Four segments need 13 points, the last repeating the first. With r = 1000 and k = 0.5523
    // each handle lies 552.3 from its anchor along the tangent.
    const float c = k * r;
    return {CoordPoint(0, r), CoordPoint(-c, r), CoordPoint(-r, c), CoordPoint(-r, 0),
        CoordPoint(-r, -c), CoordPoint(-c, -r), CoordPoint(0, -r), CoordPoint(c, -r),
        CoordPoint(r, -c), CoordPoint(r, 0), CoordPoint(r, c), CoordPoint(c, r), CoordPoint(0, r)};
}

CoordPoint Eval(const CoordPoint p[4], double t)
{
    const double u = 1 - t;
    // The Bernstein weights add up to 1; at t = 0.5 they are 1/8, 3/8, 3/8 and 1/8. The sums run
    // in double, and rounding to float happens once at the end.
    const double w[4] = {u * u * u, 3 * t * u * u, 3 * t * t * u, t * t * t};
    double v = 0, h = 0;
    for (int i = 0; i < 4; ++i) {
        v += w[i] * p[i].v;
        h += w[i] * p[i].h;
    }
    return CoordPoint(float(v), float(h));
}

// The stream after the prefix of a record: the header of a fresh shape and the class data.
QLMemoryStream RecordStream(CQLShape& fresh, const Bytes& classData)
{
    // The header comes from the fresh shape, so a test that needs another type must set fShapeType
    // before calling this.
    QLMemoryStream header;
    fresh.WriteHeader(&header);
    Bytes record;
    record.Raw(StreamBytes(header)).Raw(classData.Data());
    QLMemoryStream in = StreamOf(record.Data());
    // The three leading integers are consumed here because the constructors and the factory start
    // reading after them.
    int32_t type, length, info;
    in >> type >> length >> info;
    return in;
}

Bytes& Vertex(Bytes& b, const CoordPoint& p, uint8_t type)
{
    // One vertex takes 32 bytes: v, h and a third zero as doubles, a 32-bit zero, the type byte, a
    // zero byte and a 16-bit zero.
    return b.F64(p.v).F64(p.h).F64(0).I32(0).U8(type).U8(0).I16(0);
}

class CurveShapes : public testing::Test {
protected:
    // Edits may leave tidy-up tasks queued, and the queue outlasts a test; dropping them here
    // keeps them from reaching shapes that are already destroyed.
    void TearDown() override { DiscardTidyUpTasks(); }
};

// --- General Bezier

TEST_F(CurveShapes, ClosedChainClosesItsPathAndOffersOneHandlePerAnchor)
{
    auto shape = Chain({CoordPoint(0, 0), CoordPoint(0, 3), CoordPoint(0, 6), CoordPoint(0, 9),
                           CoordPoint(3, 9), CoordPoint(6, 9), CoordPoint(9, 9), CoordPoint(6, 6),
                           CoordPoint(3, 3), CoordPoint(0, 0)},
        true);
    PathLog path;
    shape->AddBezierPath(&path, nullptr);
    EXPECT_EQ(path.fNames, "begin move curve curve curve close ");
    int offered = 0;
    // The callback answers false to let the enumeration go on, so EnumerateHandles visits each
    // handle and itself returns false. The counter travels through the untyped pointer because a
    // function pointer can carry no captures.
    const auto count = [](const CoordPoint&, int, void* n, long) {
        ++*static_cast<int*>(n);
        return false;
    };
    EXPECT_FALSE(shape->EnumerateHandles(count, &offered, nullptr, 0));
    EXPECT_EQ(offered, 3);

    // The same chain open offers its last anchor too and draws no close-path.
    shape->SetClosed(false);
    // The counter is reset, otherwise the open chain would appear to offer 3 + 4 handles.
    offered = 0;
    shape->EnumerateHandles(count, &offered, nullptr, 0);
    EXPECT_EQ(offered, 4);
    PathLog open;
    shape->AddBezierPath(&open, nullptr);
    EXPECT_EQ(open.fNames, "begin move curve curve curve ");
}

TEST_F(CurveShapes, AreaOfControlsOnTheChordsIsThePolygonOfTheAnchors)
{
    // Anchors (0,0), (0,30), (30,30): the triangle closed by the chord back, area 450.
    const std::vector<CoordPoint> points {CoordPoint(0, 0), CoordPoint(0, 10), CoordPoint(0, 20),
        CoordPoint(0, 30), CoordPoint(10, 30), CoordPoint(20, 30), CoordPoint(30, 30)};
    // With the controls on the chords the curved part adds nothing, and the triangle alone gives
    // 30 * 30 / 2 = 450. The same points built as a specific Bezier must agree.
    EXPECT_NEAR(Chain(points, false)->GetArea(), 450, 1e-9);
    CQLSpecificBezierShape bezier;
    bezier.AppendMoveTo(points[0]);
    bezier.AppendCurveTo(points[1], points[2], points[3]);
    bezier.AppendCurveTo(points[4], points[5], points[6]);
    EXPECT_NEAR(bezier.GetArea(), 450, 1e-9);
}

TEST_F(CurveShapes, CircleOfFourSegmentsMeasuresItsAreaAndPerimeter)
{
    constexpr float r = 1000;
    auto circle = Chain(CirclePoints(r, 0.5523f), true);
    // The handles only approximate a circle, so the area is held to a tenth of a percent and the
    // perimeter to one percent.
    EXPECT_NEAR(circle->GetArea(), kPi * r * r, 0.001 * kPi * r * r);
    EXPECT_NEAR(circle->GetPerimeter(), 2 * kPi * r, 0.01 * 2 * kPi * r);

    // Walked backwards: the same points in the opposite order.
    PathLog forward, backward;
    circle->AddBezierPath(&forward, nullptr);
    BezierPathOptions reverse;
    reverse.fReverse = true;
    circle->AddBezierPath(&backward, &reverse);
    EXPECT_EQ(backward.fNames, "begin move curve curve curve curve close ");
    // Reversing the complete list, controls included, is the right expectation because a cubic run
    // backwards uses the same four points in opposite order.
    std::vector<CoordPoint> expected(forward.fPoints.rbegin(), forward.fPoints.rend());
    EXPECT_EQ(backward.fPoints, expected);
}

TEST_F(CurveShapes, SegmentAreaMatchesTheIntegralAndStopsOnDamagedPoints)
{
    // A fixed seed gives the same 200 curves on each run, so a failing round can be repeated.
    std::mt19937 random(37);
    std::uniform_real_distribution<float> coordinate(-100, 100);
    for (int round = 0; round < 200; ++round) {
        CoordPoint p[4];
        for (CoordPoint& q : p)
            q = CoordPoint(coordinate(random), coordinate(random));
        // The integral of v dh along the curve, less the chord's.
        double integral = 0;
        constexpr int kSteps = 20000;
        CoordPoint previous = p[0];
        for (int i = 1; i <= kSteps; ++i) {
            const CoordPoint q = Eval(p, double(i) / kSteps);
            // Each step adds a trapezoid: the change in h times the mean of the two v values.
            integral += (double(q.h) - previous.h) * (double(q.v) + previous.v) / 2;
            previous = q;
        }
        // The chord's own trapezoid is taken off, which leaves the signed area between the curve
        // and its chord, the value BezierSegmentArea is compared with.
        integral -= (double(p[3].h) - p[0].h) * (double(p[0].v) + p[3].v) / 2;
        EXPECT_NEAR(BezierSegmentArea(p), integral, 0.5) << round;
    }
    const float nan = std::nanf("");
    const float inf = INFINITY;
    // A NaN or infinite control gives area 0, so one bad point cannot turn the sum for a whole
    // path into NaN.
    for (const CoordPoint bad : {CoordPoint(nan, 0), CoordPoint(0, inf)}) {
        const CoordPoint p[4] = {CoordPoint(0, 0), bad, CoordPoint(5, 5), CoordPoint(0, 10)};
        EXPECT_EQ(BezierSegmentArea(p), 0);
    }
}

TEST_F(CurveShapes, SegmentLengthHoldsBeyondSixteenBitCoordinates)
{
    // The end at 100000 is far above 32767, and the controls lie on the line, so the length is
    // simply the distance between the ends.
    const CPoint straight[4]
        = {CPoint(0, 0), CPoint(0, 30000), CPoint(0, 70000), CPoint(0, 100000)};
    EXPECT_NEAR(BezierSegmentLength(straight), 100000, 2);
    // Here the controls lie on the anchors and the span is 180000, so differences as well as
    // coordinates exceed 16 bits.
    const CPoint far[4]
        = {CPoint(-90000, 5), CPoint(-90000, 5), CPoint(90000, 5), CPoint(90000, 5)};
    EXPECT_NEAR(BezierSegmentLength(far), 180000, 2);
}

TEST_F(CurveShapes, SplineWeightsAndTheirTypes)
{
    const DBPoint a(CoordPoint(0, 0), 129, 0), b(CoordPoint(8, 16), 129, 0),
        c(CoordPoint(16, 0), 129, 0);
    DBPoint out(CoordPoint(), 0, 0);
    // The middle vertex counts 3/4 and each neighbour 1/8: v = 8 * 3/4 + 16 / 8 = 8 and h = 16 *
    // 3/4 = 12. The result is marked with type 1.
    ComputeSplineControlPoint(&out, a, b, c);
    EXPECT_EQ(out.GetCoordPoint(), CoordPoint(8, 12));
    EXPECT_EQ(out.GetType(), 1);
    DBPoint mid(CoordPoint(), 129, 0);
    SetDBPointToMidpoint(&mid, a, b);
    EXPECT_EQ(mid.GetCoordPoint(), CoordPoint(4, 8));
    EXPECT_EQ(mid.GetType(), 1);
    DBPoint weighted(CoordPoint(), 7, 0);
    // The first argument weighs 3/4 and the second 1/4, so b = (8, 16) and a = (0, 0) give (6,
    // 12). Order matters, and unlike the two calls above this one leaves the type alone.
    SetDBPointToWeightedPoint(&weighted, b, a);
    EXPECT_EQ(weighted.GetCoordPoint(), CoordPoint(6, 12));
    EXPECT_EQ(weighted.GetType(), 7);
}

TEST_F(CurveShapes, RotationCentreOfAShapeWithoutPoints)
{
    CQLCubicShape empty(0, false);
    empty.SetNumShapePoints(0);
    // Empty bounds have no usable middle, so the centre falls back to the origin; with real
    // extents it is their middle even though there are no points.
    empty.SetExtents(kEmptyBounds);
    EXPECT_EQ(empty.GetRotationCenter(), CoordPoint(0, 0));
    empty.SetExtents(CoordRect(0, 0, 10, 20));
    EXPECT_EQ(empty.GetRotationCenter(), CoordPoint(5, 10));
    EXPECT_EQ(empty.GetArea(), 0);
    EXPECT_EQ(empty.GetPerimeter(), 0);
}

// --- Specific Bezier

TEST_F(CurveShapes, OldSinglePathRecordReadsBackwardsAndIsWrittenAsType32)
{
    std::vector<CoordPoint> p;
    for (int i = 0; i < 7; ++i)
        p.emplace_back(float(i), float(2 * i + 1));
    Bytes data;
    // In this old form the count is one of segments, so 2 stands for 2 * 3 + 1 = 7 vertices, which
    // follow from last to first.
    data.U8(0).I64(2);
    for (int i = 6; i >= 0; --i)
        Vertex(data, p[size_t(i)], i % 3 == 0 ? 129 : 0);
    CQLSpecificBezierShape fresh;
    QLMemoryStream in = RecordStream(fresh, data);
    CQLSpecificBezierShape read(&in, 30);
    // Reading turns the record into the current type 32, with the points put back in forward
    // order.
    EXPECT_EQ(read.fShapeType, 32);
    ASSERT_EQ(read.GetNumShapePoints(), 7);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(read.GetShapePoint(i), p[size_t(i)]) << i;
    // Kind 0 is a move-to, which uses one point, and kind 1 a curve-to, which uses three: 1 + 3 +
    // 3 = 7.
    EXPECT_EQ(
        std::vector<char>(read.fKinds.begin(), read.fKinds.end()), (std::vector<char> {0, 1, 1}));

    // The header is written separately only to learn its length, so the comparison below can skip
    // it and look at the class data alone.
    QLMemoryStream header;
    read.WriteHeader(&header);
    QLMemoryStream out;
    read.WriteData(&out);
    Bytes expected;
    // The rewritten record counts points, 7, where the one read counted segments, 2, and its
    // vertices run forwards.
    expected.U8(0).I64(7);
    for (int i = 0; i < 7; ++i)
        Vertex(expected, p[size_t(i)], i % 3 == 0 ? 129 : 0);
    const std::vector<uint8_t> written = StreamBytes(out);
    const size_t head = StreamBytes(header).size();
    ASSERT_EQ(written.size(), head + expected.Size());
    EXPECT_EQ(std::vector<uint8_t>(written.begin() + long(head), written.end()), expected.Data());
}

TEST_F(CurveShapes, KindsFollowThePointTypes)
{
    // The anchors at 3 and 4 stand next to each other with no controls between them. That is how a
    // point list without stored kinds shows where a new sub-path starts.
    const uint8_t types[] = {129, 0, 0, 129, 129, 0, 0, 129};
    Bytes data;
    data.U8(0).I64(8);
    for (int i = 0; i < 8; ++i)
        Vertex(data, CoordPoint(float(i), 0), types[i]);
    CQLSpecificBezierShape fresh;
    QLMemoryStream in = RecordStream(fresh, data);
    CQLSpecificBezierShape read(&in, 32);
    EXPECT_EQ(std::vector<char>(read.fKinds.begin(), read.fKinds.end()),
        (std::vector<char> {0, 1, 0, 1}));
    // Two sub-paths: two moves, no connecting line.
    PathLog path;
    read.AddBezierPath(&path, nullptr);
    EXPECT_EQ(path.fNames, "begin move curve move curve ");
}

TEST_F(CurveShapes, CountsThatCannotFitAreRefused)
{
    // The counts are negative, too large for 64-bit size arithmetic, or just beyond the data. At
    // 32 bytes a vertex, 2^60 points would wrap to 0 bytes and seem to fit. Type 30 with count 1
    // means one segment of 4 vertices, and type 32 with count 3 means 3 vertices, while the record
    // holds 2.
    struct Case {
        int32_t type;
        int64_t count;
    } cases[] = {{30, -1}, {30, int64_t(1) << 61}, {30, 1}, {32, -1}, {32, int64_t(1) << 60},
        {32, 3}, {31, -1}, {31, int64_t(3) << 61}, {31, 1}, {12, -1}, {12, 3}, {13, -1},
        {13, int64_t(1) << 62}, {13, 1}, {14, -1}, {14, int64_t(1) << 62}, {14, 1}};
    for (const Case& c : cases) {
        Bytes data;
        data.U8(0).I64(c.count);
        for (int i = 0; i < 2; ++i)
            Vertex(data, CoordPoint(), 129);
        CQLSpecificBezierShape fresh;
        // The type has to be set before RecordStream writes the header from this shape.
        fresh.fShapeType = c.type;
        QLMemoryStream in = RecordStream(fresh, data);
        try {
            std::unique_ptr<CQLShape> read(
                CreateShapeObjectFromStream(&in, c.type, NoTextCallback()));
            // Reaching this line means the factory accepted the count. The row is printed because
            // the table runs in one loop.
            ADD_FAILURE() << c.type << " " << c.count;
        } catch (const LException& e) {
            EXPECT_EQ(e.GetErrorCode(), kErrReadError) << c.type << " " << c.count;
        }
    }
}

TEST_F(CurveShapes, EveryCurveRoundTripsThroughTheFactory)
{
    std::vector<std::unique_ptr<CQLShape>> shapes;
    auto bezier = std::make_unique<CQLSpecificBezierShape>();
    bezier->AppendMoveTo(CoordPoint(1, 2));
    bezier->AppendCurveTo(CoordPoint(3, 4), CoordPoint(5, 6), CoordPoint(7, 8));
    // The second move-to makes the sample cover a path with two sub-paths, whose kinds are not
    // stored but must come back from the point types.
    bezier->AppendMoveTo(CoordPoint(9, 9));
    bezier->AppendCurveTo(CoordPoint(3, 1), CoordPoint(5, 2), CoordPoint(7, 3));
    shapes.push_back(std::move(bezier));
    shapes.push_back(Chain(CirclePoints(10, 0.55f), true));
    auto free = std::make_unique<CQLFreeSplineShape>(2, false);
    // Two open segments use curve points 0 to 6, so the three vertices sit at 7 to 9. Only the
    // vertices are set; RecomputeCurve fills in the rest.
    for (long i = 0; i < 3; ++i)
        free->SetShapeDBPoint(7 + i, DBPoint(CoordPoint(float(i), float(i * i)), 129, 0));
    free->RecomputeCurve();
    shapes.push_back(std::move(free));
    auto poly = std::make_unique<CQLPolySplineShape>(3, true);
    // Three closed segments use curve points 0 to 9, so the vertices start at 10.
    for (long i = 0; i < 3; ++i)
        poly->SetShapeDBPoint(10 + i, DBPoint(CoordPoint(float(i), float(3 - i)), 129, 0));
    poly->RecomputeCurve();
    shapes.push_back(std::move(poly));

    for (auto& shape : shapes) {
        QLMemoryStream first;
        shape->WriteToStream(&first);
        const std::vector<uint8_t> bytes = StreamBytes(first);
        QLMemoryStream in = StreamOf(bytes);
        int32_t type, length, info;
        in >> type >> length >> info;
        std::unique_ptr<CQLShape> read(CreateShapeObjectFromStream(&in, type, NoTextCallback()));
        ASSERT_TRUE(read) << type;
        // The dynamic type is compared because the factory picks the class from the type number
        // alone.
        EXPECT_EQ(typeid(*read), typeid(*shape)) << type;
        QLMemoryStream second;
        read->WriteToStream(&second);
        // Comparing the bytes of a second write covers each stored field without naming it.
        EXPECT_EQ(StreamBytes(second), bytes) << type;

        // The record is cut at each length from just behind the three leading integers up to nine
        // bytes short of the end.
        for (size_t cut = 12; cut < bytes.size() - 8; ++cut) {
            QLMemoryStream part
                = StreamOf(std::vector<uint8_t>(bytes.begin(), bytes.begin() + long(cut)));
            part >> type >> length >> info;
            try {
                std::unique_ptr<CQLShape> partial(
                    CreateShapeObjectFromStream(&part, type, NoTextCallback()));
                // A short record may still produce a shape, but the reader must not have moved
                // beyond the bytes it was given. Otherwise a read error has to come, either as an
                // LException or as a plain code.
                if (part.GetMarker() > part.GetLength())
                    ADD_FAILURE() << type << " read past the end at " << cut;
            } catch (const LException& e) {
                EXPECT_EQ(e.GetErrorCode(), kErrReadError);
            } catch (int code) {
                EXPECT_EQ(code, kErrReadError);
            }
        }
    }
}

TEST_F(CurveShapes, HalvingInsertKeepsTheGeometry)
{
    const CoordPoint seg[4]
        = {CoordPoint(0, 0), CoordPoint(-40, 20), CoordPoint(40, 60), CoordPoint(0, 80)};
    CQLSpecificBezierShape bezier;
    bezier.AppendMoveTo(seg[0]);
    bezier.AppendCurveTo(seg[1], seg[2], seg[3]);
    bezier.RecalcExtents();
    std::vector<CQLShape*> made;
    // The point handed in lies on the curve at t = 0.5, which is where the halving cut falls.
    bezier.InsertVertex(made, Eval(seg, 0.5), true);
    ASSERT_EQ(made.size(), 1u);
    // The new shape belongs to the caller, so it goes straight into a unique_ptr, as do the
    // results of the other edits below.
    std::unique_ptr<CQLSpecificBezierShape> split(static_cast<CQLSpecificBezierShape*>(made[0]));
    ASSERT_EQ(split->GetNumShapePoints(), 7);
    EXPECT_EQ(std::vector<char>(split->fKinds.begin(), split->fKinds.end()),
        (std::vector<char> {0, 1, 1}));
    EXPECT_EQ(split->fPoints[3]->GetType(), 129);
    CoordPoint first[4], second[4];
    for (int j = 0; j < 4; ++j) {
        first[j] = split->GetShapePoint(j);
        second[j] = split->GetShapePoint(3 + j);
    }
    // Half the old parameter range belongs to each new segment: t on the first matches t / 2 on
    // the source, t on the second 0.5 + t / 2. The step 0.125 is exact in binary, so the loop
    // reaches 1.
    for (double t = 0; t <= 1; t += 0.125) {
        const CoordPoint a = Eval(first, t), b = Eval(seg, t / 2);
        const CoordPoint c = Eval(second, t), d = Eval(seg, 0.5 + t / 2);
        EXPECT_NEAR(a.v, b.v, 1e-3);
        EXPECT_NEAR(a.h, b.h, 1e-3);
        EXPECT_NEAR(c.v, d.v, 1e-3);
        EXPECT_NEAR(c.h, d.h, 1e-3);
    }
    EXPECT_EQ(bezier.GetNumShapePoints(), 4); // the source is unchanged
}

TEST_F(CurveShapes, DeletingTheEndOfASubpathBeforeAnotherDropsItsIncomingControls)
{
    CQLSpecificBezierShape bezier;
    bezier.AppendMoveTo(CoordPoint(0, 0));
    bezier.AppendCurveTo(CoordPoint(0, 10), CoordPoint(0, 20), CoordPoint(0, 30));
    bezier.AppendCurveTo(CoordPoint(0, 40), CoordPoint(0, 50), CoordPoint(0, 60));
    bezier.AppendMoveTo(CoordPoint(100, 0));
    bezier.AppendCurveTo(CoordPoint(100, 10), CoordPoint(100, 20), CoordPoint(100, 30));
    std::vector<CQLShape*> made;
    // The anchor at (0, 60) ends the first sub-path. Its two incoming controls, at h = 40 and 50,
    // go with it, so 11 points become 8. Removing the wrong three would pull the following move-to
    // into the first sub-path.
    bezier.DeleteVertex(made, CoordPoint(0, 60));
    ASSERT_EQ(made.size(), 1u);
    std::unique_ptr<CQLSpecificBezierShape> left(static_cast<CQLSpecificBezierShape*>(made[0]));
    EXPECT_EQ(std::vector<char>(left->fKinds.begin(), left->fKinds.end()),
        (std::vector<char> {0, 1, 0, 1}));
    ASSERT_EQ(left->GetNumShapePoints(), 8);
    EXPECT_EQ(left->GetShapePoint(3), CoordPoint(0, 30));
    EXPECT_EQ(left->GetShapePoint(4), CoordPoint(100, 0));
}

TEST_F(CurveShapes, SplittingCutsOneSegmentIntoTwoShapes)
{
    CQLSpecificBezierShape bezier;
    bezier.AppendMoveTo(CoordPoint(0, 0));
    bezier.AppendCurveTo(CoordPoint(0, 10), CoordPoint(0, 20), CoordPoint(0, 30));
    bezier.AppendCurveTo(CoordPoint(0, 40), CoordPoint(0, 50), CoordPoint(0, 60));
    std::vector<CQLShape*> pieces;
    // Segment 2 is the entry in the list of kinds: 0 is the move-to, 1 the first curve, 2 the
    // second.
    bezier.SplitAtSegment(2, 0.5f, pieces);
    ASSERT_EQ(pieces.size(), 2u);
    std::unique_ptr<CQLShape> a(pieces[0]), b(pieces[1]);
    ASSERT_EQ(a->GetNumShapePoints(), 7);
    ASSERT_EQ(b->GetNumShapePoints(), 4);
    // The midpoint of the second curve is (30 + 3 * 40 + 3 * 50 + 60) / 8 = 45. Both pieces hold
    // it, one as its end and the other as its start.
    EXPECT_EQ(a->GetShapePoint(6), CoordPoint(0, 45));
    EXPECT_EQ(b->GetShapePoint(0), CoordPoint(0, 45));
    EXPECT_EQ(b->GetShapePoint(3), CoordPoint(0, 60));
}

TEST_F(CurveShapes, SmoothDragMirrorsTheOppositeHandleAndUndoesBySwapping)
{
    CQLSpecificBezierShape bezier;
    bezier.AppendMoveTo(CoordPoint(0, 0));
    bezier.AppendCurveTo(CoordPoint(0, 10), CoordPoint(10, 20), CoordPoint(10, 30));
    bezier.AppendCurveTo(CoordPoint(10, 40), CoordPoint(0, 50), CoordPoint(0, 60));
    ResizeAction action(nullptr);
    action.fParams.fHandle = 3; // the incoming handle of the middle anchor
    action.fParams.fOffset = CoordPoint(-5, 0);
    // Handles are counted from 1, so 5 is point 4, the outgoing handle of the middle anchor. The
    // following segment is its neighbour, with (0, 60) as its end.
    SetupBezierNeighbourhood(&action.fParams.fBezier, &bezier, 5, false);
    EXPECT_EQ(action.fParams.fBezier.fFirstIndex, 0);
    EXPECT_EQ(action.fParams.fBezier.fNoNeighbour, 0);
    EXPECT_EQ(action.fParams.fBezier.fNeighbour[2], CoordPoint(0, 60));
    // The block is filled again for handle 3, the one dragged below; Resize must see the
    // neighbourhood of its own handle.
    SetupBezierNeighbourhood(&action.fParams.fBezier, &bezier, 3, false);
    EXPECT_EQ(action.fParams.fBezier.fNoNeighbour, 1);
    action.fParams.fBezier.fSmooth = 1;
    action.fParams.fBezier.fReferenceOffset = action.fParams.fOffset;
    ASSERT_TRUE(bezier.Resize(&action));
    EXPECT_EQ(bezier.GetShapePoint(2), CoordPoint(5, 20));
    // The dragged handle is now at (5, 20). Mirrored about the anchor at (10, 30) it gives (2 * 10
    // - 5, 2 * 30 - 20) = (15, 40).
    EXPECT_EQ(bezier.GetShapePoint(4), CoordPoint(15, 40));
    // Undo: the offset turned round, the opposite handle takes its old place back.
    action.fParams.fOffset = CoordPoint(5, 0);
    // The same action object is passed again because the state needed to bring the opposite handle
    // back is kept in it.
    bezier.Resize(&action);
    EXPECT_EQ(bezier.GetShapePoint(2), CoordPoint(10, 20));
    EXPECT_EQ(bezier.GetShapePoint(4), CoordPoint(10, 40));
}

TEST_F(CurveShapes, NeighbourhoodOfAnchorsAndHandles)
{
    CQLSpecificBezierShape bezier;
    bezier.AppendMoveTo(CoordPoint(0, 0));
    bezier.AppendCurveTo(CoordPoint(0, 1), CoordPoint(0, 2), CoordPoint(0, 3));
    bezier.AppendCurveTo(CoordPoint(0, 4), CoordPoint(0, 5), CoordPoint(0, 6));
    // The handle is the point index plus 1, and first is the index of the anchor where the
    // described segment starts. In a path of 7 points the last segment starts at 3.
    struct Case {
        bool closed;
        int handle;
        int64_t first;
        uint8_t noNeighbour;
    } cases[] = {
        {false, 4, 0, 0}, // the middle anchor: the segment ending there, the one after
        {false, 7, 3, 1}, // the last anchor of an open path
        {true, 7, 3, 0}, // the seam: the last segment and the first
        {false, 2, 0, 1}, // the first outgoing handle
        {true, 2, 3, 0}, {false, 5, 0, 0}, // the outgoing handle of the middle anchor
    };
    for (const Case& c : cases) {
        // One path serves all rows, so the closed flag is set anew for each.
        bezier.SetClosed(c.closed);
        BezierNeighbourhoodBlock block;
        SetupBezierNeighbourhood(&block, &bezier, c.handle, true);
        EXPECT_EQ(block.fFirstIndex, c.first) << c.handle << c.closed;
        EXPECT_EQ(block.fNoNeighbour, c.noNeighbour) << c.handle << c.closed;
        EXPECT_EQ(block.fConstrain, 1);
        EXPECT_EQ(block.fSegment[0], bezier.GetShapePoint(long(c.first)));
    }
}

TEST_F(CurveShapes, HandleMarkersDrawOnlyOnScaledQuartzSystems)
{
    RecordingGraphicsContext context;
    ScaledQuartzIS is(context, 1);
    // The point is inside any sensible range, so it is the flags 0x91 that keep the marker from
    // being drawn. The false answer still lets an enumeration go on.
    EXPECT_FALSE(DrawHandleMarker(CoordPoint(10, 20), 0x10 | 0x81, &is, 0));
    EXPECT_TRUE(context.Calls().empty());

    DrawHandleMarker(CoordPoint(10.4f, 20.6f), 0xA1, &is, 0);
    const RecordedCall* rect = context.Last("AddRect");
    ASSERT_NE(rect, nullptr);
    // The point is given as (v, h) and rounded to (10, 21). A 6 pixel square around it starts at x
    // = 21 - 3 = 18 and y = 10 - 3 = 7.
    EXPECT_EQ(rect->args, (std::vector<double> {18, 7, 6, 6}));
    ASSERT_NE(context.Last("SetRGBFillColor"), nullptr);
    EXPECT_EQ(context.Last("SetRGBFillColor")->args, (std::vector<double> {0, 0, 0, 1}));
    EXPECT_EQ(context.Count("EOFillPath"), 1u);
    const std::string transcript = context.Transcript();
    // Antialiasing has to go off before the fill, or the edges of the small square would be
    // blended.
    EXPECT_LT(transcript.find("SetShouldAntialias(0)"), transcript.find("EOFillPath"));

    // Highlighted, large, solid: cyan with the exclusion blend, 9 pixels wide.
    context.ClearLog();
    // The last argument has all bits of its upper half set and none in the lower half; this is
    // what makes the marker highlighted here.
    DrawHandleMarker(CoordPoint(0, 0), 0x83, &is, long(-(int64_t(1) << 32)));
    // An odd width cannot be centred on a whole pixel, so the 9 pixels run from -5 to 4.
    EXPECT_EQ(context.Last("AddRect")->args, (std::vector<double> {-5, -5, 9, 9}));
    EXPECT_EQ(context.Last("SetRGBFillColor")->args, (std::vector<double> {0, 1, 1, 1}));
    ASSERT_NE(context.Last("SetBlendMode"), nullptr);
    EXPECT_EQ(context.Last("SetBlendMode")->args.front(), 11);

    // Another imaging system gets nothing.
    PathLog plain;
    DrawControlHandle(CoordPoint(0, 0), 0, &plain, 0);
    // An empty log, without even a begin, shows that the system type is checked before the first
    // drawing call.
    EXPECT_TRUE(plain.fNames.empty());
}

// --- Cubic

TEST_F(CurveShapes, CubicKeepsAnchorsWithTwoSegmentsAndSmoothsAfterEdits)
{
    auto two = std::make_unique<CQLCubicShape>(2, false);
    for (long k = 0; k <= 2; ++k)
        two->SetShapePoint(3 * k, CoordPoint(float(10 * k), float(20 * k * k)));
    two->SmoothControlPoints();
    std::vector<CQLShape*> made;
    // With only two segments the deletion is refused: nothing is added to the list, and the shape
    // stays as it is.
    two->DeleteVertex(made, two->GetShapePoint(3));
    EXPECT_TRUE(made.empty());

    CQLCubicShape three(3, false);
    for (long k = 0; k <= 3; ++k)
        three.SetShapePoint(3 * k, CoordPoint(float(10 * k), float(k % 2 ? 30 : 0)));
    three.SmoothControlPoints();
    // Deleting the third of four anchors leaves (0, 0), (10, 30) and (30, 30), which is 2 * 3 + 1
    // = 7 points.
    three.DeleteVertex(made, three.GetShapePoint(6));
    ASSERT_EQ(made.size(), 1u);
    std::unique_ptr<CQLShape> fewer(made[0]);
    ASSERT_EQ(fewer->GetNumShapePoints(), 7);
    EXPECT_EQ(fewer->GetShapePoint(3), CoordPoint(10, 30));
    EXPECT_EQ(fewer->GetShapePoint(6), CoordPoint(30, 30));
    // After smoothing, the outermost controls of an open chain lie on the end anchors, so equal
    // points here show that the new shape was smoothed again.
    EXPECT_EQ(fewer->GetShapePoint(1), fewer->GetShapePoint(0));
    EXPECT_EQ(fewer->GetShapePoint(5), fewer->GetShapePoint(6));

    ResizeAction action(nullptr);
    // For this curve the handles count anchors only: 2 is the second anchor, point 3. Its (10, 30)
    // plus (5, -5) gives (15, 25). The deletion made a new shape, so this one still has its 10
    // points.
    action.fParams.fHandle = 2;
    action.fParams.fOffset = CoordPoint(5, -5);
    ASSERT_TRUE(three.Resize(&action));
    EXPECT_EQ(three.GetShapePoint(3), CoordPoint(15, 25));
    EXPECT_EQ(three.GetShapePoint(1), three.GetShapePoint(0));
    EXPECT_EQ(three.GetShapePoint(8), three.GetShapePoint(9));
}

TEST_F(CurveShapes, DraggingTheFirstAnchorOfAClosedCubicMovesTheSeam)
{
    CQLCubicShape closed(3, true);
    const CoordPoint anchors[] = {CoordPoint(0, 0), CoordPoint(0, 30), CoordPoint(30, 15)};
    for (long k = 0; k < 3; ++k)
        closed.SetShapePoint(3 * k, anchors[k]);
    // A closed chain stores its first anchor again as the last point, and the caller must set
    // both. With three segments that is point 9.
    closed.SetShapePoint(9, anchors[0]);
    closed.SmoothControlPoints();
    ResizeAction action(nullptr);
    action.fParams.fHandle = 1;
    action.fParams.fOffset = CoordPoint(-4, -4);
    closed.Resize(&action);
    EXPECT_EQ(closed.GetShapePoint(0), CoordPoint(-4, -4));
    // If only point 0 moved, the curve would no longer meet itself at the seam.
    EXPECT_EQ(closed.GetShapePoint(9), CoordPoint(-4, -4));
}

// --- Splines

TEST_F(CurveShapes, FreeSplineAnchorsAreWeightedVertices)
{
    CQLFreeSplineShape spline(2, false);
    // Two open segments need 2 * 3 + 1 = 7 curve points and 3 vertices, 10 in all.
    ASSERT_EQ(spline.GetNumShapePoints(), 10);
    EXPECT_EQ(spline.GetPrincipalVertexCount(), 2);
    const CoordPoint v0(0, 0), v1(8, 16), v2(16, 0);
    spline.SetShapeDBPoint(7, DBPoint(v0, 129, 0));
    spline.SetShapeDBPoint(8, DBPoint(v1, 129, 0));
    spline.SetShapeDBPoint(9, DBPoint(v2, 129, 0));
    spline.RecomputeCurve();
    EXPECT_EQ(spline.GetShapePoint(0), v0);
    // The inner anchor is not the vertex (8, 16) itself but the weighted point near it: h = 16 *
    // 3/4 = 12, with 1/8 of each neighbour adding 0 to h. The two ends lie on their vertices.
    EXPECT_EQ(spline.GetShapePoint(3), CoordPoint(8, 12));
    EXPECT_EQ(spline.GetShapePoint(6), v2);
    EXPECT_EQ(spline.fPoints[3]->GetType(), 1);

    // Dragging V0 moves the start of the curve with it; only vertices are handles.
    ResizeAction action(nullptr);
    action.fParams.fHandle = 1;
    action.fParams.fOffset = CoordPoint(2, 2);
    spline.Resize(&action);
    EXPECT_EQ(spline.GetShapePoint(0), CoordPoint(2, 2));
    int offered = 0;
    spline.EnumerateHandles(
        [](const CoordPoint&, int, void* n, long) {
            ++*static_cast<int*>(n);
            return false;
        },
        &offered, nullptr, 0);
    EXPECT_EQ(offered, 3);

    CQLFreeSplineShape closed(4, true);
    // A closed spline does not repeat its first vertex: 4 * 3 + 1 = 13 curve points and 4 vertices
    // make 17.
    EXPECT_EQ(closed.GetNumShapePoints(), 17);
}

TEST_F(CurveShapes, OldFreeSplineRecordsCountSegmentsBeforeVersion620)
{
    Bytes data;
    // The old count of 3 segments stands for 14 points: 3 * 3 + 1 = 10 on the curve and 4 behind
    // them.
    data.U8(1).I64(3);
    for (int i = 13; i >= 0; --i)
        Vertex(data, CoordPoint(float(i), 0), 129);
    CQLFreeSplineShape fresh;
    fresh.fShapeType = 13;
    {
        QLMemoryStream in = RecordStream(fresh, data);
        // Version 500 selects the old meaning of the count. The points come last to first, and the
        // shape takes type 12 after reading.
        CQLFreeSplineShape read(&in, 13, 500);
        EXPECT_EQ(read.GetNumShapePoints(), 14);
        EXPECT_EQ(read.fShapeType, 12);
        EXPECT_EQ(read.GetShapePoint(13), CoordPoint(13, 0));
    }
    {
        // Without a version chunk the count is old-style too.
        QLMemoryStream in = RecordStream(fresh, data);
        std::unique_ptr<CQLShape> read(CreateShapeObjectFromStream(&in, 13, NoTextCallback()));
        ASSERT_TRUE(read);
        EXPECT_EQ(read->GetNumShapePoints(), 14);
    }
    {
        // From version 620 on the count is the number of points.
        Bytes current;
        // The same 14 points with the count written as 14; read in the old way it would ask for
        // far more data than there is.
        current.U8(1).I64(14);
        for (int i = 13; i >= 0; --i)
            Vertex(current, CoordPoint(float(i), 0), 129);
        QLMemoryStream in = RecordStream(fresh, current);
        CQLFreeSplineShape read(&in, 13, 620);
        EXPECT_EQ(read.GetNumShapePoints(), 14);
    }
}

TEST_F(CurveShapes, PolySplineBendsAroundEachCornerOfItsControlPolygon)
{
    CQLPolySplineShape square(4, true);
    // Four closed segments use 13 curve points, 0 to 12, and the 4 vertices follow from 13.
    ASSERT_EQ(square.GetNumShapePoints(), 17);
    const CoordPoint v[4]
        = {CoordPoint(0, 0), CoordPoint(0, 2), CoordPoint(2, 2), CoordPoint(2, 0)};
    for (long k = 0; k < 4; ++k)
        square.SetShapeDBPoint(13 + k, DBPoint(v[k], 129, 0));
    square.RecomputeCurve();
    for (long k = 0; k < 4; ++k) {
        // Segment k runs from the middle of edge k to the middle of the next edge and bends around
        // the corner between them, so its corner is vertex k + 1, wrapping to V0 after V3.
        const CoordPoint corner = v[(k + 1) % 4];
        EXPECT_EQ(square.GetShapePoint(3 * k), MidPoint(v[k], corner)) << k;
        // The edges are 2 long, so each end of a segment is 1 away from the corner. The controls
        // lie halfway in between, at 0.5.
        EXPECT_FLOAT_EQ(PointDistance(square.GetShapePoint(3 * k + 1), corner), 0.5f) << k;
        EXPECT_FLOAT_EQ(PointDistance(square.GetShapePoint(3 * k + 2), corner), 0.5f) << k;
    }
    EXPECT_EQ(square.GetShapePoint(12), square.GetShapePoint(0));

    // Handle 1 is the edge from V0: both its vertices move.
    ResizeAction action(nullptr);
    action.fParams.fHandle = 1;
    action.fParams.fOffset = CoordPoint(1, 0);
    square.Resize(&action);
    EXPECT_EQ(square.GetShapePoint(13), CoordPoint(1, 0));
    EXPECT_EQ(square.GetShapePoint(14), CoordPoint(1, 2));
    // V2 is not on the dragged edge and must stay. It is the vertex after the two that move.
    EXPECT_EQ(square.GetShapePoint(15), v[2]);

    CQLPolySplineShape open(1, false);
    // One open segment has 4 curve points and 3 vertices: the two ends and the corner between
    // them.
    ASSERT_EQ(open.GetNumShapePoints(), 7);
    const CoordPoint w[3] = {CoordPoint(0, 0), CoordPoint(0, 8), CoordPoint(8, 8)};
    for (long k = 0; k < 3; ++k)
        open.SetShapeDBPoint(4 + k, DBPoint(w[k], 129, 0));
    open.RecomputeCurve();
    EXPECT_EQ(open.GetShapePoint(0), w[0]);
    // Each control goes a quarter of the way from its end vertex to the corner (0, 8): from (0, 0)
    // to (0, 2), and from (8, 8) to (6, 8).
    EXPECT_EQ(open.GetShapePoint(1), CoordPoint(0, 2));
    EXPECT_EQ(open.GetShapePoint(2), CoordPoint(6, 8));
    EXPECT_EQ(open.GetShapePoint(3), w[2]);
}

TEST_F(CurveShapes, SelectedPolySplineDrawsItsControlPolygonAndAnchorMarkers)
{
    CQLPolySplineShape square(4, true);
    const CoordPoint v[4]
        = {CoordPoint(0, 0), CoordPoint(0, 20), CoordPoint(20, 20), CoordPoint(20, 0)};
    for (long k = 0; k < 4; ++k)
        square.SetShapeDBPoint(13 + k, DBPoint(v[k], 129, 0));
    square.RecomputeCurve();
    RecordingGraphicsContext context;
    ScaledQuartzIS is(context, 1);
    // Drawing the markers is an enumeration with the draw function as callback and the imaging
    // system as its data. The polygon is added by the shape during the same walk.
    EXPECT_FALSE(square.EnumerateHandles(DrawHandleMarker, &is, nullptr, 0));
    // Four vertex markers, the polygon back to V0, then the four anchors of the closed curve.
    EXPECT_EQ(context.Count("AddRect"), 8u);
    EXPECT_EQ(context.Count("StrokePath"), 1u);
    // Four lines for four vertices mean that the last one returns to V0.
    EXPECT_EQ(context.Count("AddLineToPoint"), 4u);
}

} // namespace

namespace {

// The other platform's record of a filled shape of the type, up to its class data.
Bytes LegacyFilledHead(int16_t type)
{
    Bytes b;
    b.I32(5).I16(type).I32(0).I32(0).I32(0); // identity, type, owner, angle, links
    b.I16(1).U8(2).U8(0).I16(0).I16(0); // width, border, kind, style, colour
    b.I32(0).I32(0).I16(0).I32(0); // datum, flags, object info
    b.I16(0).I16(0); // fill kind and index
    return b;
}

Bytes& LegacyPoint(Bytes& b, int v, int h, uint8_t type)
{
    // The byte 3 is the flags, which the readers have to clear, and the type follows. Coordinates
    // are 16.16 fixed point, so 3 is written as 3 * 65536.
    return b.U8(3).U8(type).I32(v << 16).I32(h << 16);
}

TEST_F(CurveShapes, OtherPlatformCurvesTakeTheirKindsAndClearFlags)
{
    {
        Bytes b = LegacyFilledHead(30);
        // The count of 1 is one segment, hence 4 points. They are all written with type 7, so the
        // 129 and 0 expected below can only come from their position.
        b.U8(0).U8(0).I16(1);
        for (int i = 0; i < 4; ++i)
            LegacyPoint(b, i, 2 * i, 7);
        QLMemoryStream in = StreamOf(b.Data());
        CQLSpecificBezierShape read(30, &in, nullptr, 0, nullptr, 0);
        EXPECT_EQ(read.fShapeType, 32);
        ASSERT_EQ(read.GetNumShapePoints(), 4);
        EXPECT_EQ(read.GetShapePoint(3), CoordPoint(3, 6));
        EXPECT_EQ(read.fPoints[0]->GetType(), 129);
        EXPECT_EQ(read.fPoints[1]->GetType(), 0);
        EXPECT_EQ(read.fPoints[3]->GetFlags(), 0);
        EXPECT_EQ(
            std::vector<char>(read.fKinds.begin(), read.fKinds.end()), (std::vector<char> {0, 1}));
    }
    {
        Bytes b = LegacyFilledHead(31);
        // The leading 1 marks the curve as closed, and the count of 2 segments means 7 points.
        b.U8(1).U8(0).I16(2);
        for (int i = 0; i < 7; ++i)
            LegacyPoint(b, i, 0, 9);
        QLMemoryStream in = StreamOf(b.Data());
        CQLCubicShape read(31, &in, nullptr, 0, nullptr, 0);
        EXPECT_TRUE(read.IsClosed());
        ASSERT_EQ(read.GetNumShapePoints(), 7);
        EXPECT_EQ(read.fPoints[2]->GetType(), 9); // the type stays as read
        EXPECT_EQ(read.fPoints[2]->GetFlags(), 0);
    }
    for (int16_t type : {12, 14, 30, 31}) {
        // A count beyond the record is refused before any point is made.
        Bytes b = LegacyFilledHead(type);
        // The record claims 20000 segments but holds one point, so the size must be compared with
        // the data left in the stream.
        b.U8(0).U8(0).I16(20000);
        LegacyPoint(b, 0, 0, 129);
        QLMemoryStream in = StreamOf(b.Data());
        try {
            // The classes are constructed directly by type, each with the constructor that takes
            // this record form.
            std::unique_ptr<CQLShape> read;
            if (type == 12)
                read = std::make_unique<CQLFreeSplineShape>(type, &in, nullptr, 0, nullptr, 0);
            else if (type == 14)
                read = std::make_unique<CQLPolySplineShape>(type, &in, nullptr, 0, nullptr, 0);
            else if (type == 30)
                read = std::make_unique<CQLSpecificBezierShape>(type, &in, nullptr, 0, nullptr, 0);
            else
                read = std::make_unique<CQLCubicShape>(type, &in, nullptr, 0, nullptr, 0);
            ADD_FAILURE() << type;
        } catch (const LException& e) {
            EXPECT_EQ(e.GetErrorCode(), kErrReadError) << type;
        }
    }
}

TEST_F(CurveShapes, SketchBlocksBecomeCurves)
{
    // Bezier mode: triples (incoming, anchor, outgoing); the outer handles are dropped.
    LongBezSketchParamBlock bezier(
        32, 6, 0, CoordPoint(-1, -1), CoordPoint(0, 0), CoordPoint(0, 5), CoordPoint(5, 5));
    // The block holds two triples: (-1, -1), (0, 0), (0, 5) and (5, 5), (10, 10), (15, 15).
    // Without the outermost two points, 4 remain, which is one segment.
    bezier.fPoints[4] = CoordPoint(10, 10);
    bezier.fPoints[5] = CoordPoint(15, 15);
    CQLSpecificBezierShape made(bezier);
    EXPECT_EQ(made.fShapeType, 32);
    ASSERT_EQ(made.GetNumShapePoints(), 4);
    EXPECT_EQ(made.GetShapePoint(0), CoordPoint(0, 0));
    EXPECT_EQ(made.GetShapePoint(1), CoordPoint(0, 5));
    EXPECT_EQ(made.GetShapePoint(3), CoordPoint(10, 10));
    EXPECT_EQ(made.fPoints[3]->GetType(), 129);
    // The extents are the plain box of the points, without pen growth or inset.
    EXPECT_EQ(made.GetExtents(), CoordRect(0, 0, 10, 10));

    // Spline mode: anchors every third point, the handles computed.
    LongBezSketchParamBlock spline(
        31, 7, 0, CoordPoint(0, 0), CoordPoint(), CoordPoint(), CoordPoint(10, 10));
    // The anchors are points 0, 3 and 6. Points 1, 2, 4 and 5 of the block hold nothing that
    // matters, as the smoothing replaces them.
    spline.fPoints[6] = CoordPoint(0, 20);
    CQLCubicShape cubic(spline);
    EXPECT_EQ(cubic.fShapeType, 31);
    ASSERT_EQ(cubic.GetNumShapePoints(), 7);
    EXPECT_EQ(cubic.GetShapePoint(3), CoordPoint(10, 10));
    EXPECT_EQ(cubic.GetShapePoint(1), cubic.GetShapePoint(0));
    // Point 2 was passed as the default point, so any other value shows that the control was
    // computed.
    EXPECT_NE(cubic.GetShapePoint(2), CoordPoint());
}

} // namespace

namespace {

TEST_F(CurveShapes, PathsWithoutKindsOrWithoutAStartAnchorStayQuiet)
{
    const auto count = [](const CoordPoint&, int, void* n, long) {
        ++*static_cast<int*>(n);
        return false;
    };
    CQLSpecificBezierShape empty;
    PathLog path;
    empty.AddBezierPath(&path, nullptr);
    // The path is begun even with nothing to draw, but no move follows.
    EXPECT_EQ(path.fNames, "begin ");
    int offered = 0;
    EXPECT_FALSE(empty.EnumerateHandles(count, &offered, nullptr, 0));
    EXPECT_EQ(offered, 0);
    EXPECT_EQ(empty.GetArea(), 0);
    std::vector<CoordPoint> points;
    empty.IntersectionsWithLine(CoordPoint(0, 0), CoordPoint(10, 10), points, nullptr);
    EXPECT_TRUE(points.empty());

    // A curve-to with no anchor before it reaches no point.
    CQLSpecificBezierShape damaged;
    damaged.AppendCurveTo(CoordPoint(0, 1), CoordPoint(0, 2), CoordPoint(0, 3));
    PathLog drawn;
    damaged.AddBezierPath(&drawn, nullptr);
    BezierPathOptions reverse;
    reverse.fReverse = true;
    // The forward and the reversed walk write to the same log, and together they may leave a
    // single begin and no point.
    damaged.AddBezierPath(&drawn, &reverse);
    EXPECT_EQ(drawn.fNames, "begin ");
    EXPECT_FALSE(damaged.EnumerateHandles(count, &offered, nullptr, 0));
    // Null is passed as the imaging system, so the call also checks that no marker is offered for
    // drawing.
    EXPECT_FALSE(damaged.EnumerateHandles(DrawHandleMarker, nullptr, nullptr, 0));
    EXPECT_EQ(damaged.GetArea(), 0);
    EXPECT_FALSE(damaged.HitTest(CoordPoint(0, 2), nullptr));
}

} // namespace

namespace {

// The list is shared by the enumerations of the test and has to be cleared before each one.
std::vector<CoordPoint> gOffered;
bool RecordOffer(const CoordPoint& p, int, void*, long)
{
    gOffered.push_back(p);
    // Answering true would end the walk at the first handle.
    return false;
}

TEST_F(CurveShapes, BezierHandlesAreOfferedControlFirst)
{
    CQLSpecificBezierShape bezier;
    bezier.AppendMoveTo(CoordPoint(0, 0));
    bezier.AppendCurveTo(CoordPoint(0, 1), CoordPoint(0, 2), CoordPoint(0, 3));
    // The path ends on its start point (0, 0), so it can be marked closed later without adding a
    // segment.
    bezier.AppendCurveTo(CoordPoint(0, 4), CoordPoint(0, 5), CoordPoint(0, 0));
    gOffered.clear();
    bezier.EnumerateHandles(RecordOffer, nullptr, nullptr, 0);
    // C1, P0, C2 per segment, the end anchor after the last.
    EXPECT_EQ(gOffered,
        (std::vector<CoordPoint> {CoordPoint(0, 1), CoordPoint(0, 0), CoordPoint(0, 2),
            CoordPoint(0, 4), CoordPoint(0, 3), CoordPoint(0, 5), CoordPoint(0, 0)}));
    // Closed: the last incoming handle joins the first segment; the seam is no handle.
    bezier.SetClosed(true);
    gOffered.clear();
    bezier.EnumerateHandles(RecordOffer, nullptr, nullptr, 0);
    EXPECT_EQ(gOffered,
        (std::vector<CoordPoint> {CoordPoint(0, 1), CoordPoint(0, 5), CoordPoint(0, 0),
            CoordPoint(0, 2), CoordPoint(0, 4), CoordPoint(0, 3), CoordPoint(0, 5)}));
    EnumeratedHandle out;
    const auto atLastControl
        = [](const CoordPoint& p, int, void*, long) { return p == CoordPoint(0, 5); };
    // The predicate accepts one point only, so the walk stops there and the result describes that
    // handle.
    ASSERT_TRUE(bezier.EnumerateHandles(atLastControl, nullptr, &out, 0));
    // The handle (0, 5) is offered with the first segment but keeps the number of its own point:
    // index 5 plus 1.
    EXPECT_EQ(out.fHandle, 6);
    EXPECT_EQ(out.fSecondNumber, 1);
}

TEST_F(CurveShapes, SplineFeedbackDrawsTheControlPolygonAroundTheDrag)
{
    CQLPolySplineShape square(4, true);
    const CoordPoint v[4]
        = {CoordPoint(0, 0), CoordPoint(0, 2), CoordPoint(2, 2), CoordPoint(2, 0)};
    for (long k = 0; k < 4; ++k)
        square.SetShapeDBPoint(13 + k, DBPoint(v[k], 129, 0));
    square.RecomputeCurve();
    PathLog vertex;
    ResizeFeedbackParams feedback;
    // Each drag gets a fresh log, while the offset stays the same until it is changed explicitly.
    feedback.fImagingSystem = &vertex;
    feedback.fHandle = 0;
    feedback.fOffset = CoordPoint(1, 1);
    square.DrawResizeFeedback(&feedback);
    EXPECT_EQ(vertex.fNames, "begin move line line ");
    // Only the part of the polygon that moves is drawn: the neighbours V3 and V1 stay, and V0 is
    // shifted by (1, 1). V3 comes first because the polygon wraps around.
    EXPECT_EQ(vertex.fPoints, (std::vector<CoordPoint> {v[3], CoordPoint(1, 1), v[1]}));
    PathLog edge;
    feedback.fImagingSystem = &edge;
    feedback.fHandle = 4; // the edge from V1 to V2
    square.DrawResizeFeedback(&feedback);
    // Dragging an edge shifts both its vertices, V1 from (0, 2) to (1, 3) and V2 from (2, 2) to
    // (3, 3), between the fixed neighbours V0 and V3.
    EXPECT_EQ(
        edge.fPoints, (std::vector<CoordPoint> {v[0], CoordPoint(1, 3), CoordPoint(3, 3), v[3]}));

    CQLFreeSplineShape free(2, false);
    for (long k = 0; k < 3; ++k)
        free.SetShapeDBPoint(7 + k, DBPoint(CoordPoint(float(k), 0), 129, 0));
    free.RecomputeCurve();
    PathLog first;
    feedback.fImagingSystem = &first;
    feedback.fHandle = 1;
    free.DrawResizeFeedback(&feedback);
    // The first vertex of an open spline has one neighbour only, so two points are enough.
    EXPECT_EQ(first.fPoints, (std::vector<CoordPoint> {CoordPoint(1, 1), CoordPoint(1, 0)}));
    // A drag that has not moved yet draws nothing, not even an empty path.
    feedback.fOffset = CoordPoint();
    PathLog still;
    feedback.fImagingSystem = &still;
    free.DrawResizeFeedback(&feedback);
    EXPECT_TRUE(still.fNames.empty());
}

} // namespace

namespace {

// The calls of drawing one open curve of type with its start mark.
std::vector<line_test::Call> StartMarkCalls(int32_t type, const std::vector<CoordPoint>& points)
{
    auto shape = Chain(points, false);
    // The object remains a cubic chain and only its type number changes, so a difference in the
    // drawing follows from that number and not from the class.
    shape->fShapeType = type;
    shape->fPenModel.SetWidth(1);
    shape->fPenModel.fAlignment = 2;
    // Only the start gets a mark and the fill is switched off, so the calls are not mixed with
    // those of an end mark or a filled area.
    shape->fPenModel.SetEndCaps(2, 0);
    shape->fFillModel.fFillType = 0;
    line_test::RecordingIS is;
    RedrawParams params;
    shape->Redraw(&is, nullptr, &params);
    return is.fCalls;
}

bool SameCalls(const std::vector<line_test::Call>& a, const std::vector<line_test::Call>& b)
{
    // Names and arguments have to match exactly and in order; the sizes are compared first, which
    // keeps the loop inside both lists.
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].fName != b[i].fName || a[i].fArgs != b[i].fArgs)
            return false;
    return true;
}

TEST_F(CurveShapes, StartMarksPointAlongTheFirstControlThatDiffers)
{
    const CoordPoint p0(0, 0), x(0, 20), y(20, 0), end(20, 20);
    // Type 32 looks at point 1 unless it lies on point 0; the other curves at point 2.
    const auto along = StartMarkCalls(32, {p0, x, y, end});
    // Point 1 lies on point 0 and gives no direction, so point 2, which is x here, decides. The
    // mark must equal the one of the line above, where x is point 1.
    const auto fallsBack = StartMarkCalls(32, {p0, p0, x, end});
    const auto cubic = StartMarkCalls(31, {p0, y, x, end});
    const auto cubicOther = StartMarkCalls(31, {p0, x, y, end});
    // The arrowhead is drawn as lines after the curve.
    ASSERT_GT(std::count_if(along.begin(), along.end(),
                  [](const line_test::Call& c) { return c.fName == "line"; }),
        1);
    EXPECT_TRUE(SameCalls(along, fallsBack));
    EXPECT_TRUE(SameCalls(along, cubic));
    // Both lists have the same four points. Type 32 aims at x and type 31 at y, so equal calls
    // would mean that the type was ignored.
    EXPECT_FALSE(SameCalls(along, cubicOther));
}

} // namespace

namespace {

TEST_F(CurveShapes, IntersectionsTellTheirSegmentAndParameter)
{
    // Two straight segments along h: the vertical line h = 15 crosses the second at its middle.
    auto chain = Chain({CoordPoint(0, 0), CoordPoint(0, 3), CoordPoint(0, 7), CoordPoint(0, 10),
                           CoordPoint(0, 13), CoordPoint(0, 17), CoordPoint(0, 20)},
        false);
    std::vector<CoordPoint> points;
    std::vector<ExtraCalculationParams> extras;
    // The line is limited to v from -5 to 5. The second segment has h = (10 + 3 * 13 + 3 * 17 +
    // 20) / 8 = 15 at t = 0.5, and segments are counted from 0, so it is number 1.
    chain->IntersectionsWithLine(CoordPoint(-5, 15), CoordPoint(5, 15), points, &extras);
    ASSERT_EQ(points.size(), 1u);
    ASSERT_EQ(extras.size(), 1u);
    EXPECT_NEAR(points[0].h, 15, 1e-3);
    EXPECT_EQ(extras[0].fSegment, 1);
    EXPECT_NEAR(extras[0].fT, 0.5, 1e-3);

    // A specific Bezier counts its kind entries: the curve-to after a second move-to is entry 3.
    CQLSpecificBezierShape bezier;
    bezier.AppendMoveTo(CoordPoint(50, 0));
    bezier.AppendCurveTo(CoordPoint(50, 3), CoordPoint(50, 7), CoordPoint(50, 10));
    bezier.AppendMoveTo(CoordPoint(0, 10));
    // The entries are move 0, curve 1, move 2, curve 3. The first sub-path lies at v = 50, outside
    // the reach of the line, so the one hit must name entry 3.
    bezier.AppendCurveTo(CoordPoint(1, 13), CoordPoint(1, 17), CoordPoint(0, 20));
    points.clear();
    extras.clear();
    bezier.IntersectionsWithLine(CoordPoint(-5, 15), CoordPoint(5, 15), points, &extras);
    ASSERT_EQ(extras.size(), 1u);
    EXPECT_EQ(extras[0].fSegment, 3);

    // An ellipse about the second segment's middle meets it twice (turned, so that no meeting
    // lies where its quarters join).
    points.clear();
    extras.clear();
    bezier.IntersectionsWithEllipse(CoordPoint(0, 15), CoordPoint(2, 2), 45, points, &extras);
    // At h = 15 the curve is at v = 6 / 8 = 0.75, inside the ellipse, so it crosses the outline
    // once on the way in and once on the way out.
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(extras[0].fSegment, 3);
    // One far away meets nothing.
    points.clear();
    // The extras may be left out with a null pointer when only the points matter.
    bezier.IntersectionsWithEllipse(CoordPoint(500, 500), CoordPoint(2, 2), 0, points, nullptr);
    EXPECT_TRUE(points.empty());
}

} // namespace
