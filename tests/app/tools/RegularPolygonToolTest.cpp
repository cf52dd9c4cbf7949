/*
 * Checks the vertex arithmetic behind the regular polygon and star tools, then the shapes, undo
 * steps and settings built on it. The side count and thickness live in shared settings that the
 * tools read, so a test sets them first and the fixture resets them afterwards. Numeric tests call
 * the tool directly through Compute, while others run scripted drags and dialogs. Figures are
 * checked by geometry: distances from the centre, the apothem and the inner to outer ratio.
 */
#include "tests/app/tools/CreationToolFixture.h"

#include "app/tools/creation/PolySketchSupport.h"
#include "app/tools/creation/QLRegularPolygonTool.h"
#include "engine/geometry/PointArithmetic.h"
#include "engine/shapes/CQLGroupShape.h"
#include "engine/shapes/CQLPolygonShape.h"
#include "engine/undo/CUndoManager.h"
#include "engine/undo/RegularPolygonToolPropertiesUndoInfo.h"
#include "engine/undo/StarToolPropertiesUndoInfo.h"

#include <cmath>

using namespace tool_test;

namespace {

constexpr double kPi = 3.14159265358979323846;

double Distance(const CoordPoint& a, const CoordPoint& b)
{
    return std::hypot(double(a.v) - b.v, double(a.h) - b.h);
}

// The mean of the vertices is the centre of a regular polygon. The list must not be empty, as the
// count is a divisor.
CoordPoint Centroid(const TDynamicArray<CoordPoint>& points)
{
    double v = 0, h = 0;
    for (const CoordPoint& p : points) {
        v += p.v;
        h += p.h;
    }
    return CoordPoint(float(v / points.GetCount()), float(h / points.GetCount()));
}

template <typename Tool> class PolygonToolFixture : public CreationFixture<Tool> {
protected:
    void TearDown() override
    {
        // The settings outlive the fixture, so a side count left here would leak into the next
        // test.
        SharedRegularPolygonToolSettings() = {};
        SharedStarToolSettings() = {};
        CreationFixture<Tool>::TearDown();
    }
    // The vertices a drag from p to q computes.
    void Compute(RegularPolygonSketchBlock* block, int64_t id, bool centred, const CoordPoint& p,
        const CoordPoint& q)
    {
        // The id comes first, and the block must be anchored at p before it is updated to q. The
        // side count is taken from the shared settings, not from the arguments.
        this->fTool->setToolId(id);
        this->fTool->setupBlock(block, p, centred);
        this->fTool->updateSketcherBlock(block, q);
    }
};

using RegularPolygonToolTest = PolygonToolFixture<QLRegularPolygonTool>;
using StarToolTest = PolygonToolFixture<QLAdvancedShapesTool>;

TEST(FracDivQuotient, IsATruncatedTwoThirtyQuotient)
{
    const double c = std::cos(30 * kPi / 180);
    const double k = FracDivQuotient(c, 1 + c);
    EXPECT_NEAR(k, c / (1 + c), 2e-9);
    // 1073741824 is 2 to the 30th, so a quotient truncated to that step gives a whole number when
    // multiplied by it. The step is about 9.3e-10, which fits within the 2e-9 allowed above.
    EXPECT_EQ(k * 1073741824.0, std::floor(k * 1073741824.0));
    // Division by zero gives the fixed value 2, not infinity.
    EXPECT_EQ(FracDivQuotient(1, 0), 2.0);
}

TEST_F(RegularPolygonToolTest, VertexTables)
{
    SharedRegularPolygonToolSettings().fNumberOfSides = 6;
    RegularPolygonSketchBlock hexagon;
    // Not centred, the drag spans the hexagon from vertex 3 to vertex 0. The distance of 100 is
    // then the full diameter, so the centre lies at h 50.
    Compute(&hexagon, -443, false, CoordPoint(0, 0), CoordPoint(0, 100));
    ASSERT_EQ(hexagon.fVertices.GetCount(), 6u);
    EXPECT_EQ(hexagon.fClosed, 1);
    const CoordPoint centre = Centroid(hexagon.fVertices);
    EXPECT_NEAR(centre.v, 0, 1e-4);
    EXPECT_NEAR(centre.h, 50, 1e-4);
    EXPECT_EQ(hexagon.fVertices[0], CoordPoint(0, 100));
    EXPECT_EQ(hexagon.fVertices[3].h, 0.0f); // aligned exactly
    EXPECT_NEAR(hexagon.fVertices[3].v, 0, 1e-4);

    // A pentagon across: the dragged vertex is R (1 + cos 36) from the opposite side.
    SharedRegularPolygonToolSettings().fNumberOfSides = 5;
    RegularPolygonSketchBlock pentagon;
    Compute(&pentagon, -443, false, CoordPoint(0, 0), CoordPoint(0, 100));
    ASSERT_EQ(pentagon.fVertices.GetCount(), 5u);
    const CoordPoint c5 = Centroid(pentagon.fVertices);
    const double r = Distance(c5, pentagon.fVertices[0]);
    // The cosine of 36 degrees is about 0.809, so r is about 100 / 1.809 = 55.28.
    EXPECT_NEAR(100, r * (1 + std::cos(36 * kPi / 180)), 1e-3);
    for (const CoordPoint& v : pentagon.fVertices)
        EXPECT_NEAR(Distance(c5, v), r, 1e-3);

    // Centred with -441: the dragged point is the middle of a side, at the apothem.
    for (int n : {5, 6}) {
        SCOPED_TRACE(n);
        SharedRegularPolygonToolSettings().fNumberOfSides = int16_t(n);
        RegularPolygonSketchBlock side;
        Compute(&side, -441, true, CoordPoint(0, 0), CoordPoint(-40, 30));
        ASSERT_EQ(side.fVertices.GetCount(), uint64_t(n));
        const double radius = Distance(CoordPoint(0, 0), side.fVertices[0]);
        // The drag to (-40, 30) is 50 long. For six sides the radius is 50 / cos 30 = 57.74, for
        // five it is 50 / cos 36 = 61.80.
        EXPECT_NEAR(50, radius * std::cos(kPi / n), 1e-3);
        // Which side holds the dragged point is left open; one match is enough. The modulo below
        // also tries the side from the last vertex back to the first.
        bool onASide = false;
        for (int i = 0; i < n; ++i) {
            const CoordPoint a = side.fVertices[uint64_t(i)];
            const CoordPoint b = side.fVertices[uint64_t((i + 1) % n)];
            onASide |= Distance(CoordPoint((a.v + b.v) / 2, (a.h + b.h) / 2), CoordPoint(-40, 30))
                < 1e-3;
        }
        EXPECT_TRUE(onASide);
    }
}

TEST_F(RegularPolygonToolTest, FewerThanThreeSidesDrawATriangle)
{
    // A count used as it stands could divide by zero; each of these must end up as three finite
    // vertices.
    for (int16_t n : {int16_t(0), int16_t(2), int16_t(-4)}) {
        SCOPED_TRACE(n);
        SharedRegularPolygonToolSettings().fNumberOfSides = n;
        RegularPolygonSketchBlock block;
        Compute(&block, -443, false, CoordPoint(0, 0), CoordPoint(0, 100));
        EXPECT_EQ(block.fVertices.GetCount(), 3u);
        for (const CoordPoint& v : block.fVertices)
            EXPECT_TRUE(std::isfinite(v.v) && std::isfinite(v.h));
        EXPECT_TRUE(std::isfinite(fTool->additionalRefreshInsetForSketch(&block)));
    }
}

TEST_F(RegularPolygonToolTest, TheSketchExtentCoversThePolygonItsPenAndTheDrag)
{
    SharedRegularPolygonToolSettings().fNumberOfSides = 3;
    RegularPolygonSketchBlock block;
    Compute(&block, -443, true, CoordPoint(0, 0), CoordPoint(0, 100));
    block.fPenModel.SetWidth(8);
    const float margin = fTool->additionalRefreshInsetForSketch(&block);
    ASSERT_GT(margin, 0); // sharp corners need more than the pen width
    const CoordRect vertices = BoundsOfPoints(block.fVertices);
    const CoordRect extent = fTool->extentForSketch(&block);
    EXPECT_LE(extent.top, vertices.top - margin);
    EXPECT_LE(extent.left, vertices.left - margin);
    EXPECT_GE(extent.bottom, vertices.bottom + margin);
    EXPECT_GE(extent.right, vertices.right + margin);
    // The drag's own two points must lie in the extent as well: here the centre, and the point
    // dragged to.
    for (const CoordPoint& p : {block.fAnchor, block.fLastPoint})
        EXPECT_TRUE(
            p.v >= extent.top && p.v <= extent.bottom && p.h >= extent.left && p.h <= extent.right);
}

TEST_F(RegularPolygonToolTest, ADragMakesASelectedGroupWithTheClosedPolygon)
{
    SharedRegularPolygonToolSettings().fNumberOfSides = 6;
    fTool->setToolId(-443);
    Drag({fOrigin, fOrigin + QPointF(30, 0), fOrigin + QPointF(80, 0)});
    EXPECT_TRUE(RunPress(*fTool));
    const std::vector<CQLShape*> shapes = Shapes();
    // Shapes() lists the group and also the polygon inside it, so one drag gives two entries, the
    // group first. One undo must take both away.
    ASSERT_EQ(shapes.size(), 2u);
    auto* group = dynamic_cast<CQLGroupShape*>(shapes[0]);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->fShapeType, 51);
    ASSERT_EQ(group->GetShapeCount(), 1);
    auto* polygon = dynamic_cast<CQLPolygonShape*>(group->GetShape(0));
    ASSERT_NE(polygon, nullptr);
    EXPECT_EQ(shapes[1], polygon);
    EXPECT_EQ(polygon->fShapeType, 4);
    EXPECT_EQ(polygon->GetNumShapePoints(), 6);
    EXPECT_TRUE(polygon->IsClosed());
    EXPECT_EQ(Selection(), (std::vector<CQLShape*> {group}));
    EXPECT_EQ(UndoTitle(), QStringLiteral("Create"));
    Undo().undo();
    EXPECT_TRUE(Shapes().empty());
}

TEST_F(RegularPolygonToolTest, TheDialogStretchesToTheExactSize)
{
    struct Case {
        int response;
        float width, height;
        bool made;
    };
    for (const Case& c :
        {Case {1, 100, 50, true}, Case {0, 100, 50, false}, Case {1, 0, 50, false}}) {
        SCOPED_TRACE(c.width * 10 + c.response);
        ShapeDialogScript::Answer(c.response, c.width, c.height);
        RunClick(fOrigin, 2);
        EXPECT_EQ(ShapeDialogScript::sTitle, QStringLiteral("Polygon"));
        if (!c.made) {
            EXPECT_TRUE(Shapes().empty());
            continue;
        }
        ASSERT_EQ(Shapes().size(), 2u);
        CQLShape* polygon = Shapes()[1];
        CoordRect box(polygon->GetShapePoint(0), polygon->GetShapePoint(0));
        for (long i = 1; i < polygon->GetNumShapePoints(); ++i)
            box.Union(polygon->GetShapePoint(i));
        // A regular hexagon, the default, is at most about 1.155 times as wide as it is high, so
        // 100 by 50 can be reached only by uneven scaling.
        EXPECT_NEAR(box.right - box.left, 100, 1e-3);
        EXPECT_NEAR(box.bottom - box.top, 50, 1e-3);
        EXPECT_NEAR((box.left + box.right) / 2, Origin().h, 0.5);
        // Leaves the layer empty, which the refused cases after this one check for.
        Undo().undo();
    }
}

TEST_F(StarToolTest, TheInnerRatioFollowsThePercentage)
{
    EXPECT_NEAR(QLAdvancedShapesTool::innerRatio(5, 50), 0.381966, 1e-5);
    // The ratio grows in step with the percentage: 100 gives 0.763932, twice the value at 50.
    EXPECT_NEAR(QLAdvancedShapesTool::innerRatio(5, 100), 2 * 0.381966, 1e-5);
    SharedStarToolSettings().fNumberOfSides = 5;
    SharedStarToolSettings().fThickness = 50;
    RegularPolygonSketchBlock star;
    Compute(&star, 46, true, CoordPoint(0, 0), CoordPoint(-100, 0));
    ASSERT_EQ(star.fVertices.GetCount(), 10u);
    // Five outer and five inner vertices lie on two circles, so the largest and smallest distances
    // from the centre are the two radii. inner starts far above both, so the first vertex replaces
    // it.
    double outer = 0, inner = 1e9;
    for (const CoordPoint& v : star.fVertices) {
        outer = std::max(outer, Distance(CoordPoint(0, 0), v));
        inner = std::min(inner, Distance(CoordPoint(0, 0), v));
    }
    EXPECT_NEAR(inner / outer, 0.381966, 1e-5);
}

TEST(ToolPropertiesUndo, RecordsExchangeTheSettings)
{
    SharedStarToolSettings() = {};
    SharedRegularPolygonToolSettings() = {};
    StarToolPropertiesUndoInfo star(7, 30);
    EXPECT_STREQ(star.GetTitle(), "Star Attributes");
    // Do puts the new values in and the record keeps the old ones for UndoRedo: 7 and 30 go in,
    // then the defaults 5 and 50 come back.
    star.Do();
    EXPECT_EQ(SharedStarToolSettings().fNumberOfSides, 7);
    EXPECT_EQ(SharedStarToolSettings().fThickness, 30);
    star.UndoRedo();
    EXPECT_EQ(SharedStarToolSettings().fNumberOfSides, 5);
    EXPECT_EQ(SharedStarToolSettings().fThickness, 50);
    RegularPolygonToolPropertiesUndoInfo polygon(8);
    EXPECT_STREQ(polygon.GetTitle(), "Regular Polygon Attributes");
    polygon.Do();
    EXPECT_EQ(SharedRegularPolygonToolSettings().fNumberOfSides, 8);
    polygon.UndoRedo();
    EXPECT_EQ(SharedRegularPolygonToolSettings().fNumberOfSides, 6);
}

} // namespace
