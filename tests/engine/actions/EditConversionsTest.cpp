/*
 * Checks how polygon vertices become cubic curve points, and how shapes are converted to splines
 * and back. The first three tests call the point functions directly on small polygons, so each
 * weight can be worked out by hand. The fixture then replaces the three editing hooks that read
 * vertices and make shapes with versions for a plain shape class. The hooks are shared global
 * state, so the fixture saves them and puts them back.
 */
#include "engine/actions/EditTestSupport.h"

#include "engine/actions/ConvertToFreehandAction.h"
#include "engine/actions/ConvertToSplineAction.h"
#include "engine/actions/SplineConversion.h"

#include <memory>

using namespace edit_test;

namespace {

using Points = std::vector<CoordPoint>;

// Two vertices yield no curve. The sizes here follow 3(n - 2) + 1: 3 vertices give 4 points, 4
// give 7. The point next to an end lies a quarter of the way to the neighbouring vertex, so from
// (8, 16) towards (8, 8) p[5] is (8, 14).
TEST(EditConversions, PolySplineOfAnOpenPolygon)
{
    EXPECT_TRUE(PolySplinePoints({P(0, 0), P(0, 8)}, false).empty());
    // Three vertices: one segment from the first to the last vertex.
    EXPECT_EQ(PolySplinePoints({P(0, 0), P(0, 8), P(8, 8)}, false),
        (Points {P(0, 0), P(0, 2), P(6, 8), P(8, 8)}));
    // Four: the inner junction is the midpoint of vertices 1 and 2.
    const Points p = PolySplinePoints({P(0, 0), P(0, 8), P(8, 8), P(8, 16)}, false);
    ASSERT_EQ(p.size(), 7u);
    EXPECT_EQ(p[3], P(4, 8));
    EXPECT_EQ(p[2], P(2, 8));
    EXPECT_EQ(p[4], P(6, 8));
    EXPECT_EQ(p[5], P(8, 14));
}

TEST(EditConversions, PolySplineOfAClosedPolygonStartsAndEndsBetweenTheFirstVertices)
{
    // Closed, each vertex gets a segment: 4 * 3 + 1 = 13 points, the last repeating the first.
    const Points p = PolySplinePoints({P(0, 0), P(0, 8), P(8, 8), P(8, 0)}, true);
    ASSERT_EQ(p.size(), 13u);
    EXPECT_EQ(p[0], P(0, 4));
    EXPECT_EQ(p[12], p[0]);
    EXPECT_EQ(p[1], P(0, 6)); // 3/4 of vertex 1, 1/4 of vertex 0
    EXPECT_EQ(p[2], P(2, 8)); // 3/4 of vertex 1, 1/4 of vertex 2
    EXPECT_EQ(p[3], P(4, 8));
    EXPECT_EQ(p[11], P(0, 2)); // 3/4 of vertex 0, 1/4 of vertex 1
}

TEST(EditConversions, FreeSplineOnCurvePointsLieNearTheirVertices)
{
    // Three open vertices give two segments here, not one, because the curve has an on-curve point
    // for each vertex. open[3] is 3/4 of (0, 8) plus 1/8 of (0, 0) and 1/8 of (8, 8). Closed,
    // vertex 0 is smoothed in the same way, to (1, 2).
    const Points open = FreeSplineOnCurvePoints({P(0, 0), P(0, 8), P(8, 8)}, false);
    ASSERT_EQ(open.size(), 7u);
    EXPECT_EQ(open[0], P(0, 0));
    EXPECT_EQ(open[3], P(1, 7)); // 3/4 of vertex 1 and 1/8 of each neighbour
    EXPECT_EQ(open[6], P(8, 8));
    const Points closed = FreeSplineOnCurvePoints({P(0, 0), P(0, 8), P(8, 8)}, true);
    ASSERT_EQ(closed.size(), 10u);
    EXPECT_EQ(closed[0], P(1, 2));
    EXPECT_EQ(closed[9], closed[0]);
    EXPECT_TRUE(FreeSplineOnCurvePoints({P(0, 0), P(1, 1)}, false).empty());
}

// A shape that is only its kind, its points and the vertices it keeps after them.
class CurveShape : public CQLShape {
public:
    CurveShape(int32_t type, bool closed, Points points, Points vertices)
        : fClosed(closed)
        , fPoints(std::move(points))
        , fVertices(std::move(vertices))
    {
        fShapeType = type;
    }
    bool fClosed;
    Points fPoints;
    Points fVertices;
};

class EditConversionActions : public ::testing::Test {
protected:
    EditConversionActions()
    {
        fSaved = GetEditingHooks();
        // Starting from a copy keeps the hooks that are not replaced here.
        EditingHooks hooks = fSaved;
        hooks.fPolygonVertices = [](CQLShape* s, Points* v, bool* closed) {
            auto* c = dynamic_cast<CurveShape*>(s);
            if (!c)
                return false;
            *v = c->fPoints;
            *closed = c->fClosed;
            return true;
        };
        // Integer division gives the segment count: 7 points are two segments of three plus one
        // end point, and 7 / 3 is 2.
        hooks.fCurveVertices = [](CQLShape* s, Points* v, long* segments, bool* closed) {
            auto* c = dynamic_cast<CurveShape*>(s);
            if (!c)
                return false;
            *v = c->fVertices;
            *segments = long(c->fPoints.size() / 3);
            *closed = c->fClosed;
            return true;
        };
        // The new shape belongs to the caller; the test below takes it into a unique_ptr.
        hooks.fMakeCurveShape = [](CQLShape* s, int32_t type, bool closed, const Points& points,
                                    const Points& vertices) -> CQLShape* {
            (void)s;
            return new CurveShape(type, closed, points, vertices);
        };
        SetEditingHooks(hooks);
    }
    ~EditConversionActions() override { SetEditingHooks(fSaved); }
    EditingHooks fSaved;
};

TEST_F(EditConversionActions, APolySplineConvertedBackGivesItsPolygon)
{
    const Points vertices {P(0, 0), P(0, 8), P(8, 8), P(8, 16)};
    CurveShape polygon(4, false, vertices, {});
    CurveShape line(1, false, {}, {});
    CurveShape shortOne(3, false, {P(0, 0), P(1, 1)}, {});
    // Neither the two-point shape nor the one without points leaves an entry, so the polygon's
    // result is at index 0.
    ShapeArray shapes = ArrayOf({&shortOne, &line, &polygon});
    ConvertToSplineAction toSpline(nullptr);
    toSpline.ApplyToArray(&shapes);
    ASSERT_TRUE(toSpline.DidConvert());
    ASSERT_EQ(toSpline.GetConvertedShapes().size(), 1u);
    std::unique_ptr<CurveShape> spline(
        static_cast<CurveShape*>(toSpline.GetConvertedShapes()[0].second));
    EXPECT_EQ(toSpline.GetConvertedShapes()[0].first, &polygon);
    EXPECT_EQ(spline->fShapeType, 14);
    EXPECT_EQ(spline->fPoints.size(), 7u);
    EXPECT_EQ(spline->fVertices, vertices);

    // The way back needs the vertices kept beside the curve, since the corners (0, 8) and (8, 8)
    // are not among the curve points.
    ShapeArray back = ArrayOf({spline.get()});
    ConvertToFreehandAction toPolygon(nullptr);
    toPolygon.ApplyToArray(&back);
    ASSERT_EQ(toPolygon.GetConvertedShapes().size(), 1u);
    std::unique_ptr<CurveShape> made(
        static_cast<CurveShape*>(toPolygon.GetConvertedShapes()[0].second));
    EXPECT_EQ(made->fShapeType, 4);
    EXPECT_EQ(made->fPoints, vertices); // two segments, open: four vertices
}

} // namespace
