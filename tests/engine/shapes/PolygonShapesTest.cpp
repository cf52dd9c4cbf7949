/*
 * Tests polygons, lines, rectangles, rounded rectangles, hatches and viewports through their
 * handles, resizing, vertex edits, areas, drawing and stream records. Polygon and PolygonOf build
 * outlines from vertex lists, and slower reference versions of the crossing test and the raster
 * area supply the expected results for random and large outlines. Stream tests read the type,
 * length and info integers themselves and pass the rest to a constructor or the factory. Vertex
 * edits hand back new shapes as raw pointers in a vector, which the tests delete. Points are
 * written v before h, boxes as top, left, bottom, right.
 */
#include "engine/actions/DuplicateAction.h"
#include "engine/actions/MapAction.h"
#include "engine/actions/ResizeAction.h"
#include "engine/fileio/ShapeFactory.h"
#include "engine/geometry/Angles.h"
#include "engine/geometry/CoordRect.h"
#include "engine/geometry/LException.h"
#include "engine/geometry/LineEquation.h"
#include "engine/imaging/ZoomedImageIS.h"
#include "engine/shapes/CQLHatch.h"
#include "engine/shapes/CQLLineShape.h"
#include "engine/shapes/CQLPolygonShape.h"
#include "engine/shapes/CQLRectangle.h"
#include "engine/shapes/CQLRndRectangle.h"
#include "engine/shapes/CQLViewPort.h"
#include "engine/shapes/OutlineArea.h"
#include "engine/shapes/TidyUpTask.h"
#include "platform/graphics/BitmapGraphicsContext.h"

#include "engine/shapes/ShapeTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace {

using shape_test::Bytes;
using shape_test::StreamBytes;
using shape_test::StreamOf;

// Builds a polygon from listed vertices. Type 4 has handles on its vertices and edges, type 3 on
// its vertices alone. The extents are computed once, after the last point is set, so that they
// cover the whole outline.
std::unique_ptr<CQLPolygonShape> Polygon(
    std::initializer_list<CoordPoint> points, bool closed, int type = 4)
{
    auto polygon = std::make_unique<CQLPolygonShape>(type, long(points.size()));
    polygon->SetClosed(closed);
    long i = 0;
    for (const CoordPoint& p : points)
        polygon->SetShapeDBPoint(i++, DBPoint(p, 129, 0));
    polygon->RecalcExtents();
    return polygon;
}

// The crossing test as first written: a sweep over edge boxes sorted by left side, each
// overlapping pair put through IntersectLines and PointInSegmentBounds.
bool ReferenceCrossesItself(const std::vector<CoordPoint>& v)
{
    const long n = long(v.size());
    if (n < 3)
        return false;
    struct Box {
        float top, left, bottom, right;
        long index;
    };
    // This is 2 to the power -16. It widens each box a little so that rounding does not separate
    // edges that just meet. Near 1e5, where neighbouring floats are 2 to the power -7 apart,
    // adding it changes nothing.
    constexpr float kWiden = 1.52587890625e-05f;
    std::vector<Box> boxes(v.size());
    for (long k = 0; k < n; ++k) {
        const CoordPoint& a = v[size_t(k)];
        // Edge k runs from vertex k to the next one, and the modulo makes edge n - 1 the closing
        // edge back to vertex 0.
        const CoordPoint& b = v[size_t((k + 1) % n)];
        boxes[size_t(k)] = Box {std::min(a.v, b.v) - kWiden, std::min(a.h, b.h) - kWiden,
            std::max(a.v, b.v) + kWiden, std::max(a.h, b.h) + kWiden, k};
    }
    // With the boxes in order of their left sides, the inner loop below can stop at the first box
    // that begins to the right of the current one.
    std::sort(
        boxes.begin(), boxes.end(), [](const Box& x, const Box& y) { return x.left < y.left; });
    // Picks the pairs to intersect. Below the closing edge, the numbers must differ by at least
    // two, which leaves out neighbours that share a vertex. With n = 5, edge 1 is tried against
    // edge 3, and closing edge 4 against 1, 2 and 3 but not 0.
    const auto tested = [n](long a, long b) {
        if (a > b)
            std::swap(a, b);
        if (b == n - 1)
            return a >= 1 && a <= n - 2;
        return b - a >= 2;
    };
    // IntersectLines gives a meeting point, which counts only if it lies within the bounds of both
    // segments and equals none of the four ends. Outlines that merely touch at a vertex therefore
    // do not count as crossing.
    const auto cross = [](const CoordPoint& a, const CoordPoint& b, const CoordPoint& c,
                           const CoordPoint& d) {
        CoordPoint x;
        if (!IntersectLines(a, b, c, d, x))
            return false;
        if (!PointInSegmentBounds(a, b, x) || !PointInSegmentBounds(c, d, x))
            return false;
        return x != a && x != b && x != c && x != d;
    };
    for (size_t i = 0; i < boxes.size(); ++i) {
        const Box& x = boxes[i];
        for (size_t j = i + 1; j < boxes.size() && boxes[j].left <= x.right; ++j) {
            const Box& y = boxes[j];
            if (y.top > x.bottom || y.bottom < x.top || !tested(x.index, y.index))
                continue;
            const long p = x.index, q = y.index;
            if (cross(v[size_t(p)], v[size_t((p + 1) % n)], v[size_t(q)], v[size_t((q + 1) % n)]))
                return true;
        }
    }
    return false;
}

// The raster measure as first written: the outline filled as one path.
double ReferenceOutlineArea(CQLShape* shape)
{
    const CoordRect r = shape->ComputeExtents();
    std::size_t width = 0, height = 0;
    double s = 1;
    // Extents that allow no raster, such as those of a flat outline, measure as zero.
    if (!GetOutlineRaster(r, &width, &height, &s))
        return 0;
    // One grey byte per pixel and a row length equal to the width leave no gaps between rows, so
    // the count below can run over the buffer as one flat array.
    auto bitmap = BitmapGraphicsContext::Create(nullptr, width, height, 8, width,
        ColorSpace::CreateDeviceGray(), MakeBitmapInfo(ImageAlphaInfo::None));
    // Without antialiasing a pixel is either fully painted or untouched, which the test for
    // exactly 0 below depends on. It is switched off again on the stream that does the filling.
    bitmap->SetShouldAntialias(false);
    bitmap->SetRGBFillColor(1, 1, 1, 1);
    // The background has to be white before the outline is filled in black, because zero bytes are
    // what is counted.
    bitmap->FillRect(GRect {0, 0, double(width), double(height)});
    // Brings the top left corner of the extents to the origin of the bitmap. The shift is in
    // pixels, hence the factor s.
    bitmap->TranslateCTM(-r.left * s, -r.top * s);
    ZoomedImageIS is(*bitmap, GRect {0, 0, double(width), double(height)}, float(s), float(s));
    is.SetShouldAntialias(false);
    BezierPathOptions options;
    shape->AddOutlineToRegion(&is, &options);
    is.SetFillColor(0, 0, 0, 1);
    is.FillPath();
    const auto* bytes = static_cast<const uint8_t*>(bitmap->GetData());
    std::size_t black = 0;
    for (std::size_t i = 0; i < width * height; ++i)
        black += bytes[i] == 0;
    // The black share of the bitmap times the area of the extents. A 10 by 10 box with half its
    // pixels black gives 50. The sides are subtracted in double, so large float coordinates do not
    // overflow.
    return double(black) / double(width * height)
        * ((double(r.right) - r.left) * (double(r.bottom) - r.top));
}

// Does the same as Polygon for outlines computed at run time, with the type fixed at 4.
std::unique_ptr<CQLPolygonShape> PolygonOf(const std::vector<CoordPoint>& points, bool closed)
{
    auto polygon = std::make_unique<CQLPolygonShape>(4, long(points.size()));
    polygon->SetClosed(closed);
    for (size_t i = 0; i < points.size(); ++i)
        polygon->SetShapeDBPoint(long(i), DBPoint(points[i], 129, 0));
    polygon->RecalcExtents();
    return polygon;
}

struct HandleLog {
    std::vector<CoordPoint> points;
};

// Returning false asks for the next handle, so each one is recorded and EnumerateHandles itself
// ends with false. A callback that returns true stops the enumeration there.
bool LogHandle(const CoordPoint& p, int, void* context, long)
{
    static_cast<HandleLog*>(context)->points.push_back(p);
    return false;
}

// Tidy-up tasks still pending after a test are dropped, so that they do not carry over into the
// next one.
class PolygonShapes : public testing::Test {
protected:
    void TearDown() override { DiscardTidyUpTasks(); }
};

TEST_F(PolygonShapes, HandlesNumberVerticesOddAndEdgesEven)
{
    const CoordPoint a(0, 0), b(0, 10), c(10, 10);
    // Handles follow the outline, each vertex before the middle of the edge after it: (0, 0) and
    // (0, 10) have (0, 5) between them. Closing the outline adds the edge from c to a with its
    // middle at (5, 5).
    struct Case {
        int type;
        bool closed;
        std::vector<CoordPoint> want;
    } cases[] = {
        {4, true, {a, CoordPoint(0, 5), b, CoordPoint(5, 10), c, CoordPoint(5, 5)}},
        {4, false, {a, CoordPoint(0, 5), b, CoordPoint(5, 10), c}},
        {3, true, {a, b, c}},
    };
    for (const Case& k : cases) {
        auto polygon = Polygon({a, b, c}, k.closed, k.type);
        HandleLog log;
        EXPECT_FALSE(polygon->EnumerateHandles(LogHandle, &log, nullptr, 0));
        EXPECT_EQ(log.points, k.want) << k.type << k.closed;
    }
    // Stopping at the last one reports its number: 6 closed, 5 open, 5 (vertex 2) for type 3.
    auto closed = Polygon({a, b, c}, true);
    EnumeratedHandle out;
    auto stopAtClosingEdge = [](const CoordPoint& p, int, void*, long) {
        return p == CoordPoint(5, 5);
    };
    ASSERT_TRUE(closed->EnumerateHandles(stopAtClosingEdge, nullptr, &out, 0));
    // Vertex i has the number 2i + 1 and the edge after it 2i + 2, so the edge that follows vertex
    // 2 is number 6.
    EXPECT_EQ(out.fHandle, 6);
    EXPECT_EQ(out.fIsVertex, 0);
}

TEST_F(PolygonShapes, DraggingTheClosingEdgeMovesLastAndFirstVertices)
{
    auto polygon = Polygon({CoordPoint(0, 0), CoordPoint(0, 10), CoordPoint(10, 10)}, true);
    ResizeAction resize(nullptr);
    // Handle 6 is the edge from vertex 2 back to vertex 0. Both its ends move by the offset, (10,
    // 10) to (11, 12), and vertex 1 stays.
    resize.fParams.fHandle = 6;
    resize.fParams.fOffset = CoordPoint(1, 2);
    ASSERT_TRUE(polygon->Resize(&resize));
    EXPECT_EQ(polygon->GetShapePoint(0), CoordPoint(1, 2));
    EXPECT_EQ(polygon->GetShapePoint(1), CoordPoint(0, 10));
    EXPECT_EQ(polygon->GetShapePoint(2), CoordPoint(11, 12));
    // Indexes on either side of the valid range 0 to 2 yield a zero point.
    EXPECT_EQ(polygon->GetShapePoint(-1), CoordPoint(0, 0));
    EXPECT_EQ(polygon->GetShapePoint(3), CoordPoint(0, 0));
}

TEST_F(PolygonShapes, RecordHoldsPointsLastFirstAndZeroesReservedValues)
{
    auto polygon = Polygon({CoordPoint(1, 2), CoordPoint(3, 4), CoordPoint(5, 6)}, true);
    QLMemoryStream out;
    polygon->WriteData(&out);
    const std::vector<uint8_t> written = StreamBytes(out);

    // The same record built by hand, with reserved values that are not zero.
    QLMemoryStream header;
    // The header is taken from the shape itself; what the test builds by hand is the part behind
    // it.
    polygon->WriteHeader(&header);
    Bytes record;
    // A byte for the closed flag and a 64-bit count come before the points.
    record.Raw(StreamBytes(header)).U8(1).I64(3);
    // The bytes 129 and 0 are the ones Polygon gave to DBPoint, and the remaining values of each
    // point are zero.
    for (const CoordPoint& p : {CoordPoint(5, 6), CoordPoint(3, 4), CoordPoint(1, 2)})
        record.F64(p.v).F64(p.h).F64(0).I32(0).U8(129).U8(0).I16(0);
    const size_t reserved = record.Size();
    record.I64(7).U8(1).I16(2).I32(3);
    std::vector<uint8_t> expected = record.Data();
    // The writer puts zeros where the hand-made record has 7, 1, 2 and 3. The record itself keeps
    // those values, to show further down that reading drops them.
    for (size_t i = reserved; i < expected.size(); ++i)
        expected[i] = 0;
    const size_t head = StreamBytes(header).size();
    ASSERT_EQ(written.size(), expected.size());
    EXPECT_EQ(std::vector<uint8_t>(written.begin() + long(head), written.end()),
        std::vector<uint8_t>(expected.begin() + long(head), expected.end()));

    QLMemoryStream in = StreamOf(record.Data());
    // The constructor takes over behind these three integers, so they have to be consumed first.
    int32_t type, length, info;
    in >> type >> length >> info;
    CQLPolygonShape read(&in, 4);
    EXPECT_EQ(read.GetShapePoint(0), CoordPoint(1, 2));
    EXPECT_EQ(read.GetShapePoint(2), CoordPoint(5, 6));
    EXPECT_TRUE(read.IsClosed());
    EXPECT_EQ(read.fPolyReserved64, 0);
    EXPECT_EQ(read.fPolyReserved8, 0);
    EXPECT_EQ(read.fPolyReserved16, 0);
    EXPECT_EQ(read.fPolyReserved32, 0);
}

TEST_F(PolygonShapes, CountsThatCannotFitAreRefusedBeforeAllocating)
{
    auto polygon = Polygon({CoordPoint(1, 2), CoordPoint(3, 4)}, false);
    QLMemoryStream header;
    polygon->WriteHeader(&header);
    // The record holds two points of 32 bytes each. A count of 3 asks for 96 bytes where only 79
    // are left, reserved values included. For 1 << 58 the byte count would be 2 to the power 63,
    // one more than a signed 64-bit integer can hold.
    for (int64_t count : {int64_t(-1), int64_t(3), int64_t(1) << 58}) {
        Bytes record;
        record.Raw(StreamBytes(header)).U8(0).I64(count);
        for (int i = 0; i < 2; ++i)
            record.F64(0).F64(0).F64(0).I32(0).U8(129).U8(0).I16(0);
        record.I64(0).U8(0).I16(0).I32(0);
        QLMemoryStream in = StreamOf(record.Data());
        int32_t type, length, info;
        in >> type >> length >> info;
        try {
            CQLPolygonShape read(&in, 4);
            // Reached only if the constructor accepted the count.
            ADD_FAILURE() << count;
        } catch (const LException& e) {
            EXPECT_EQ(e.GetErrorCode(), kErrReadError) << count;
        }
    }
}

TEST_F(PolygonShapes, AreaOfSimpleAndCrossingOutlines)
{
    // Both vertex orders of a simple quadrilateral give one positive area.
    auto forward = Polygon(
        {CoordPoint(0, 0), CoordPoint(0, 20), CoordPoint(10, 20), CoordPoint(10, 0)}, true);
    auto backward = Polygon(
        {CoordPoint(10, 0), CoordPoint(10, 20), CoordPoint(0, 20), CoordPoint(0, 0)}, true);
    // The sides are 10 and 20. The two vertex orders run round in opposite directions, so a signed
    // sum would differ in sign between them.
    EXPECT_NEAR(forward->GetArea(), 200, 1e-3);
    EXPECT_NEAR(backward->GetArea(), 200, 1e-3);
    EXPECT_FALSE(forward->CrossesItself());

    // A bow-tie: two triangles of 50 each, measured on the raster.
    auto bowTie = Polygon(
        {CoordPoint(0, 0), CoordPoint(10, 10), CoordPoint(0, 10), CoordPoint(10, 0)}, true);
    EXPECT_TRUE(bowTie->CrossesItself());
    // The two triangles wind in opposite directions, so a signed vertex sum would come to 0 here.
    // The tolerance is wide because a pixel on an edge counts in full or not at all.
    EXPECT_NEAR(bowTie->GetArea(), 50, 6);
    // Two sides of length 10 and two diagonals of length sqrt(200).
    EXPECT_NEAR(bowTie->GetPerimeter(), 20 + 2 * std::sqrt(200.0), 1e-3);
}

TEST_F(PolygonShapes, CrossingTestMatchesTheBoxSweepOnRandomOutlines)
{
    // Coordinates on coarse grids give collinear, touching and shared vertices; tiny nudges
    // and far offsets give near misses and rounding.
    std::mt19937 random(31);
    // k runs from 0 to 4. Kind 0 uses it as it is, kind 1 in halves, kind 2 moves about one value
    // in four by 1e-6, and kind 3 puts quarters on top of 1e5. Other kinds give arbitrary values
    // up to 4.
    const auto coordinate = [&random](int kind) {
        const int k = int(random() % 5);
        switch (kind) {
        case 0:
            return float(k);
        case 1:
            return float(k) / 2;
        case 2:
            return float(k) + (random() % 4 == 0 ? 1e-6f : 0.0f);
        case 3:
            return 1e5f + float(k) / 4;
        default:
            return std::uniform_real_distribution<float>(0, 4)(random);
        }
    };
    int crossing = 0, simple = 0;
    for (int trial = 0; trial < 30000; ++trial) {
        const int kind = trial % 5;
        // Gives 3 to 10 vertices, so the early exit of the reference for fewer than three is not
        // taken.
        std::vector<CoordPoint> points(3 + random() % 8);
        for (CoordPoint& p : points)
            p = CoordPoint(coordinate(kind), coordinate(kind));
        const bool expected = ReferenceCrossesItself(points);
        // The closed flag alternates, yet the reference is not told of it: CrossesItself has to
        // count the closing edge for open outlines too. As kinds repeat every five trials and the
        // flag every two, each kind meets both settings.
        ASSERT_EQ(PolygonOf(points, trial % 2 == 0)->CrossesItself(), expected) << trial;
        ++(expected ? crossing : simple);
    }
    // Agreement would prove little if nearly all outlines fell on one side, so both results must
    // turn up often.
    EXPECT_GT(crossing, 3000);
    EXPECT_GT(simple, 3000);

    // Large outlines: a star, and the star with two far vertices swapped.
    for (const bool swapped : {false, true}) {
        std::vector<CoordPoint> star(3000);
        for (size_t i = 0; i < star.size(); ++i) {
            const double a = 2 * 3.141592653589793 * double(i) / double(star.size());
            // The radius alternates between 400 and 440 around (500, 500), which gives a jagged
            // ring that does not cross itself. Vertex 1500 lies opposite vertex 0, so swapping it
            // with vertex 10 sends edges right across the ring.
            const double r = 400 + (i % 2 ? 40 : 0);
            star[i] = CoordPoint(float(500 + r * std::sin(a)), float(500 + r * std::cos(a)));
        }
        if (swapped)
            std::swap(star[10], star[1500]);
        EXPECT_EQ(ReferenceCrossesItself(star), swapped);
        EXPECT_EQ(PolygonOf(star, true)->CrossesItself(), swapped);
    }
}

TEST_F(PolygonShapes, RasterAreaOfLongOutlinesMatchesOneFilledPath)
{
    const auto star = [](size_t n, double scale, bool swapped) {
        std::vector<CoordPoint> points(n);
        for (size_t i = 0; i < n; ++i) {
            const double a = 2 * 3.141592653589793 * double(i) / double(n);
            const double r = scale * (400 + (i % 2 ? 40 : 0));
            points[i] = CoordPoint(float(r * std::sin(a)), float(r * std::cos(a)));
        }
        if (swapped)
            std::swap(points[10], points[n / 2]);
        return points;
    };
    // Random vertices: many crossings, winding numbers above one, repeated points.
    std::mt19937 random(7);
    std::vector<CoordPoint> scattered(700);
    for (CoordPoint& p : scattered)
        p = CoordPoint(float(random() % 300) / 3, float(random() % 200) / 7);
    // Makes the outline pass through one point at two separate places.
    scattered[100] = scattered[400];
    // The outlines range from 33 to 10000 vertices and from a radius of about 4 to one of 660,
    // with and without crossings.
    const std::vector<std::vector<CoordPoint>> outlines {star(10000, 1, true),
        star(10000, 1, false), star(33, 1, true), star(2049, 1.5, true), star(64, 0.01, true),
        scattered};
    for (size_t k = 0; k < outlines.size(); ++k) {
        auto polygon = PolygonOf(outlines[k], true);
        const double area = ComputeOutlineArea(polygon.get());
        EXPECT_GT(area, 0) << k;
        // Compared without a tolerance: ComputeOutlineArea has to blacken as many pixels as the
        // single filled path, and one pixel more or less would show.
        EXPECT_EQ(area, ReferenceOutlineArea(polygon.get())) << k;
    }
}

TEST_F(PolygonShapes, OutlineRasterIsAtMostAThousandPixels)
{
    size_t columns = 0, rows = 0;
    double zoom = 0;
    ASSERT_TRUE(GetOutlineRaster(CoordRect(0, 0, 1000, 4000), &columns, &rows, &zoom));
    // The longer side sets the scale: a width of 4000 fits 1000 columns at 0.25, and the height of
    // 1000 becomes 250 rows.
    EXPECT_EQ(columns, 1000u);
    EXPECT_EQ(rows, 250u);
    EXPECT_DOUBLE_EQ(zoom, 0.25);
    const float inf = std::numeric_limits<float>::infinity();
    // An empty box, one without width, an infinite one, and one from -3e38 to 3e38, whose width
    // exceeds what a float can hold, have no raster.
    for (const CoordRect& r : {CoordRect(0, 0, 0, 0), CoordRect(0, 0, 10, 0),
             CoordRect(0, 0, inf, 10), CoordRect(0, -3e38f, 10, 3e38f)})
        EXPECT_FALSE(GetOutlineRaster(r, &columns, &rows, &zoom));
    auto flat = Polygon({CoordPoint(0, 0), CoordPoint(0, 10), CoordPoint(0, 5)}, true);
    EXPECT_EQ(ComputeOutlineArea(flat.get()), 0);
}

TEST_F(PolygonShapes, VertexEditsBuildReplacements)
{
    const CoordPoint a(0, 0), b(0, 100), c(100, 100);
    auto triangle = Polygon({a, b, c}, true);
    std::vector<CQLShape*> made;
    // The triangle itself stays as it is and the result goes into made. With two points left, the
    // replacement is a shape of type 1 and not a polygon.
    triangle->DeleteVertex(made, c);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0]->fShapeType, 1);
    EXPECT_EQ(made[0]->GetShapePoint(0), a);
    EXPECT_EQ(made[0]->GetShapePoint(1), b);
    EXPECT_EQ(triangle->GetNumShapePoints(), 3);
    delete made[0];
    made.clear();

    // On the closing edge (c back to a) the new vertex is appended.
    triangle->InsertVertex(made, CoordPoint(50, 50), true);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0]->GetNumShapePoints(), 4);
    EXPECT_EQ(made[0]->GetShapePoint(3), CoordPoint(50, 50));
    delete made[0];
    made.clear();

    // A line gains a middle vertex as an open polyline.
    CQLLineShape line(&a, &b, nullptr, 0);
    line.InsertVertex(made, CoordPoint(0, 30), false);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0]->fShapeType, 4);
    EXPECT_FALSE(made[0]->IsClosed());
    EXPECT_EQ(made[0]->GetFillModel().fFillType, 0);
    EXPECT_EQ(made[0]->GetShapePoint(1), CoordPoint(0, 30));
    EXPECT_EQ(made[0]->GetShapePoint(2), b);
    delete made[0];
    made.clear();
    // The line runs along v = 0, so (50, 50) is not on it and no replacement is made.
    line.InsertVertex(made, CoordPoint(50, 50), false);
    EXPECT_TRUE(made.empty());
}

TEST_F(PolygonShapes, RectangleTypedResizeHandlesAndEdits)
{
    CQLRectangle centred(9);
    for (int i = 0; i < 4; ++i)
        centred.SetShapePoint(i, GetRectCorner(CoordRect(0, 0, 10, 20), i));
    ResizeParams record;
    record.fHandle = -1;
    TypedResizeValues values;
    // Here the horizontal value comes first: 4 across and 2 down. Type 9 grows on both sides of
    // its centre, so the offset is half of each, v 1 and h 2, and the resize below moves the
    // opposite corners by it in opposite directions.
    values.fPoint = DoublePoint {4, 2};
    ASSERT_TRUE(centred.ApplyResizeParams(&record, DoublePoint {}, values));
    EXPECT_EQ(record.fHandle, 4);
    EXPECT_EQ(record.fOffset, CoordPoint(1, 2));
    ResizeAction resize(nullptr);
    resize.fParams = record;
    centred.Resize(&resize);
    EXPECT_EQ(centred.GetShapePoint(0), CoordPoint(-1, -2));
    EXPECT_EQ(centred.GetShapePoint(2), CoordPoint(11, 22));
    // Index 4 is past the last corner. The point getter answers with a zero point, while the
    // DBPoint getter falls back to the first corner.
    EXPECT_EQ(centred.GetShapePoint(4), CoordPoint(0, 0));
    EXPECT_EQ(centred.GetShapeDBPoint(4), &centred.fCorners[0]);

    // Turned by 30 degrees and mirrored, the corners run the other way round.
    CQLRectangle turned(10);
    const CoordPoint centre(5, 10);
    for (int i = 0; i < 4; ++i) {
        CoordPoint p;
        RotatePointByAngle(30, p, GetRectCorner(CoordRect(0, 0, 10, 20), i), centre);
        turned.SetShapePoint(i, p);
    }
    // The corners above were already turned by hand; the angle is stored separately and has to
    // agree with them.
    turned.fAngle = 30;
    EXPECT_EQ(turned.GetEffectiveHandle(2), 2);
    // The target box has left and right exchanged, which mirrors the rectangle horizontally. The
    // top right handle 2 then acts as the top left one, 8, while the top handle 1 keeps its
    // number.
    MapAction map(nullptr, CoordRect(-20, -20, 40, 40), CoordRect(-20, 40, 40, -20), 1);
    turned.Map(&map);
    EXPECT_EQ(turned.GetEffectiveHandle(2), 8);
    EXPECT_EQ(turned.GetEffectiveHandle(1), 1);

    std::vector<CQLShape*> made;
    CQLRectangle box(10);
    for (int i = 0; i < 4; ++i)
        box.SetShapePoint(i, GetRectCorner(CoordRect(0, 0, 100, 100), i));
    // (50, 0) lies on the edge from corner 3 back to corner 0, so it is appended as point 4 of a
    // closed polygon.
    box.InsertVertex(made, CoordPoint(50, 0), false);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0]->GetNumShapePoints(), 5);
    EXPECT_TRUE(made[0]->IsClosed());
    EXPECT_EQ(made[0]->GetShapePoint(4), CoordPoint(50, 0));
    delete made[0];
    made.clear();
    box.DeleteVertex(made, CoordPoint(100, 100));
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0]->GetNumShapePoints(), 3);
    // With corner 2 gone, the former corner 3 moves up to index 2.
    EXPECT_EQ(made[0]->GetShapePoint(2), CoordPoint(100, 0));
    delete made[0];
}

TEST_F(PolygonShapes, RoundedRectangleCornersAndResizing)
{
    CQLRndRectangle round;
    round.fCornerKind = 3;
    for (int i = 0; i < 4; ++i)
        round.SetShapePoint(i, GetRectCorner(CoordRect(0, 0, 50, 100), i));
    round.fCornerSize = DBPoint(CoordPoint(10, 20), 4, 0);
    round.RecalcExtents();

    shape_test::NotificationLog log(&round);
    // The log must be watching before the resize, as it is expected to catch exactly one
    // notification from it.
    log.Watch({"ShapeExtentsDidChange"});
    ResizeAction resize(nullptr);
    resize.fParams.fHandle = CQLRndRectangle::kCornerHandle;
    resize.fParams.fOffset = CoordPoint(3, 4);
    round.Resize(&resize);
    // The corner size grows by twice the drag: 10 + 2 * 3 = 16 and 20 + 2 * 4 = 28.
    EXPECT_EQ(round.fCornerSize.GetStoredPoint(), CoordPoint(16, 28));
    EXPECT_EQ(log.Count("ShapeExtentsDidChange"), 1);

    // Kind 1 follows half the change of the shorter side.
    CoordPoint e = round.fCornerSize.GetStoredPoint();
    round.fCornerKind = 1;
    // The shorter side goes from 50 to 30, a change of -20. Half of that is added to each value,
    // so 20 becomes 10.
    e = round.ApplyCornerRules(false, CoordPoint(30, 100), CoordPoint(20, 20), 50);
    EXPECT_EQ(e, CoordPoint(10, 10));
    round.fCornerKind = 2;
    // Kind 2 ends with equal values here: 200 comes down to the 20 of the other direction.
    EXPECT_EQ(round.ApplyCornerRules(false, CoordPoint(50, 100), CoordPoint(20, 200), 50),
        CoordPoint(20, 20));
}

TEST_F(PolygonShapes, EveryShapeRoundTripsThroughTheFactory)
{
    std::vector<std::unique_ptr<CQLShape>> shapes;
    shapes.push_back(Polygon({CoordPoint(1, 2), CoordPoint(3, 4), CoordPoint(5, 7)}, true, 3));
    shapes.push_back(Polygon({CoordPoint(1, 2), CoordPoint(3, 4)}, false, 4));
    auto rect = std::make_unique<CQLRectangle>(10);
    for (int i = 0; i < 4; ++i)
        rect->SetShapePoint(i, GetRectCorner(CoordRect(0, 0, 10, 20), i));
    shapes.push_back(std::move(rect));
    auto round = std::make_unique<CQLRndRectangle>();
    round->fCornerSize = DBPoint(CoordPoint(4, 6), 4, 0);
    shapes.push_back(std::move(round));
    auto hatch = std::make_unique<CQLHatch>();
    // The odd number leaves a last point without a partner, which must survive the round trip too.
    hatch->SetNumShapePoints(5);
    for (long i = 0; i < 5; ++i)
        hatch->SetShapePoint(i, CoordPoint(float(i), float(2 * i)));
    shapes.push_back(std::move(hatch));
    auto port = std::make_unique<CQLViewPort>();
    port->fSourceCenter = CoordPoint(7, 8);
    port->fSourceLength = 100;
    port->fClipMode = 1;
    port->SetNumShapePoints(4);
    for (long i = 0; i < 4; ++i)
        port->SetShapePoint(i, GetRectCorner(CoordRect(0, 0, 50, 50), int(i)));
    shapes.push_back(std::move(port));

    for (auto& shape : shapes) {
        QLMemoryStream first;
        shape->WriteToStream(&first);
        const std::vector<uint8_t> bytes = StreamBytes(first);
        QLMemoryStream in = StreamOf(bytes);
        int32_t type, length, info;
        in >> type >> length >> info;
        std::unique_ptr<CQLShape> read(CreateShapeObjectFromStream(&in, type, NoTextCallback()));
        ASSERT_TRUE(read) << type;
        // Compares the exact class; a base or derived class in its place would fail.
        EXPECT_EQ(typeid(*read), typeid(*shape)) << type;
        QLMemoryStream second;
        read->WriteToStream(&second);
        // Writing the copy again and comparing the bytes covers the stored fields without naming
        // them one by one.
        EXPECT_EQ(StreamBytes(second), bytes) << type;

        // Every cut of the class data fails with a read error, never a crash.
        for (size_t cut = 12; cut < bytes.size() - 8; ++cut) {
            QLMemoryStream part = StreamOf(std::vector<uint8_t>(bytes.begin(), bytes.begin() + long(cut)));
            part >> type >> length >> info;
            try {
                std::unique_ptr<CQLShape> partial(
                    CreateShapeObjectFromStream(&part, type, NoTextCallback()));
                // A factory call that returns normally is accepted as well, provided that the
                // stream marker has not moved beyond the end.
                if (part.GetMarker() > part.GetLength())
                    ADD_FAILURE() << type << " read past the end at " << cut;
            } catch (const LException& e) {
                EXPECT_EQ(e.GetErrorCode(), kErrReadError);
            } catch (int code) {
                // The error may also arrive as a plain int; it must carry the same code.
                EXPECT_EQ(code, kErrReadError);
            }
        }
    }
}

TEST_F(PolygonShapes, CopiesOfHatchesAndViewPortsKeepTheirClass)
{
    CQLHatch hatch;
    hatch.SetNumShapePoints(2);
    DuplicateParams params;
    params.fRatio = LongRatio {1, 1};
    DuplicateAction duplicate(nullptr, nullptr, params);
    std::unique_ptr<CQLShape> hatchCopy(hatch.Clone(&duplicate));
    EXPECT_NE(dynamic_cast<CQLHatch*>(hatchCopy.get()), nullptr);

    CQLViewPort port;
    port.fClipMode = 1;
    port.fSourceLength = 100;
    port.SetNumShapePoints(4);
    for (long i = 0; i < 4; ++i)
        port.SetShapePoint(i, GetRectCorner(CoordRect(0, 0, 50, 50), int(i)));
    std::unique_ptr<CQLShape> portCopy(port.Clone(&duplicate));
    EXPECT_NE(dynamic_cast<CQLViewPort*>(portCopy.get()), nullptr);
    std::vector<CQLShape*> made;
    // A viewport takes no vertex edits: neither call adds a replacement.
    port.InsertVertex(made, CoordPoint(0, 25), false);
    port.DeleteVertex(made, CoordPoint(0, 0));
    EXPECT_TRUE(made.empty());

    // Points 1 and 2 are 50 apart: length 100 shows half size; no length, mode 0 or too few
    // points draw nothing.
    EXPECT_FLOAT_EQ(port.GetDisplayScale(), 0.5f);
    EXPECT_TRUE(port.CanDraw());
    // Mode 2 cannot draw with the four points set above, although mode 1 can.
    port.fClipMode = 2;
    EXPECT_FALSE(port.CanDraw());
    port.fClipMode = 0;
    EXPECT_FALSE(port.CanDraw());
    port.fClipMode = 1;
    // Dividing 50 by these lengths would give an infinite, a negative and a zero scale.
    for (float length : {0.0f, -1.0f, std::numeric_limits<float>::infinity()}) {
        port.fSourceLength = length;
        EXPECT_FALSE(port.CanDraw()) << length;
    }
    shape_test::PathLog log;
    port.fClipMode = 0;
    // Redraw has to respect the mode itself, without the caller asking CanDraw first.
    port.Redraw(&log, nullptr, nullptr);
    EXPECT_TRUE(log.fOps.empty());
}

TEST_F(PolygonShapes, HatchDrawsOneStrokePerPair)
{
    CQLHatch hatch;
    // Five points make two pairs; the fifth has no partner and is left out. Both strokes belong to
    // one path, so "begin" appears once. The log writes the horizontal value first.
    hatch.SetNumShapePoints(5);
    for (long i = 0; i < 5; ++i)
        hatch.SetShapePoint(i, CoordPoint(float(10 * i), 0));
    hatch.SetPenStyle(2);
    shape_test::PathLog log;
    hatch.Redraw(&log, nullptr, nullptr);
    const std::vector<std::string> want {"begin", "move 0,0", "line 0,10", "move 0,20",
        "line 0,30", "close"};
    EXPECT_EQ(log.fOps, want);
}

} // namespace
