/*
 * Converts polygons to splines and back, and checks the kinds and points that come out. Polygon
 * builds the source, Convert runs one action on a one-shape array, and its result feeds the next
 * conversion. The editing hooks are shared state, so the fixture saves them, installs the polygon
 * ones and puts the saved ones back. In the splines the tests expect the curve points first and
 * the source vertices after them.
 */
#include "engine/actions/EditTestSupport.h"

#include "engine/actions/ConvertToFreehandAction.h"
#include "engine/actions/ConvertToSplineAction.h"
#include "engine/shapes/CQLFreeSplineShape.h"
#include "engine/shapes/CQLPolySplineShape.h"
#include "engine/shapes/CQLPolygonShape.h"

#include <memory>

using namespace edit_test;

namespace {

using Points = std::vector<CoordPoint>;

class CurveConversions : public ::testing::Test {
protected:
    CurveConversions()
        : fSaved(GetEditingHooks())
    {
        // The initializer list has already copied the earlier hooks into fSaved. Installing before
        // that copy would make the destructor restore the wrong ones.
        InstallPolygonEditingHooks();
    }
    ~CurveConversions() override { SetEditingHooks(fSaved); }

    static std::unique_ptr<CQLPolygonShape> Polygon(int type, const Points& points, bool closed)
    {
        auto polygon = std::make_unique<CQLPolygonShape>(type, long(points.size()));
        polygon->SetClosed(closed);
        for (size_t i = 0; i < points.size(); ++i)
            polygon->SetShapeDBPoint(long(i), DBPoint(points[i], 129, 0));
        polygon->RecalcExtents();
        return polygon;
    }
    // Converts the one shape and hands over the replacement.
    template <class Action> static std::unique_ptr<CQLShape> Convert(CQLShape* shape)
    {
        ShapeArray shapes = ArrayOf({shape});
        Action action(nullptr);
        action.ApplyToArray(&shapes);
        // The caller owns the replacement and still owns the source shape. Any count but one gives
        // null, which the tests catch with ASSERT_TRUE.
        if (action.GetConvertedShapes().size() != 1)
            return nullptr;
        return std::unique_ptr<CQLShape>(action.GetConvertedShapes()[0].second);
    }

    EditingHooks fSaved;
};

TEST_F(CurveConversions, PolygonsBecomePolySplinesAndComeBack)
{
    const Points vertices {P(0, 0), P(0, 8), P(8, 8), P(8, 16)};
    auto polygon = Polygon(4, vertices, false);
    std::unique_ptr<CQLShape> spline = Convert<ConvertToSplineAction>(polygon.get());
    ASSERT_TRUE(spline);
    ASSERT_NE(dynamic_cast<CQLPolySplineShape*>(spline.get()), nullptr);
    EXPECT_EQ(spline->fShapeType, 14);
    EXPECT_EQ(static_cast<CQLPolySplineShape*>(spline.get())->GetPrincipalVertexCount(), 2);
    // Two curve pieces take 2 x 3 + 1 = 7 points, at 0 to 6, and the four vertices follow at 7 to
    // 10. Point 3, where the pieces join, is the middle of (0, 8) and (8, 8).
    ASSERT_EQ(spline->GetNumShapePoints(), 11);
    EXPECT_EQ(spline->GetShapePoint(3), P(4, 8));
    EXPECT_EQ(spline->GetShapePoint(7), vertices[0]);

    std::unique_ptr<CQLShape> back = Convert<ConvertToFreehandAction>(spline.get());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->fShapeType, 4);
    ASSERT_EQ(back->GetNumShapePoints(), 4);
    for (long i = 0; i < 4; ++i)
        EXPECT_EQ(back->GetShapePoint(i), vertices[size_t(i)]);
}

TEST_F(CurveConversions, FreehandPolygonsBecomeFreeSplinesAndSplinesSmoothAgain)
{
    const Points vertices {P(0, 0), P(0, 8), P(8, 8)};
    auto polygon = Polygon(3, vertices, true);
    std::unique_ptr<CQLShape> spline = Convert<ConvertToSplineAction>(polygon.get());
    ASSERT_TRUE(spline);
    auto* free = dynamic_cast<CQLFreeSplineShape*>(spline.get());
    ASSERT_NE(free, nullptr);
    EXPECT_TRUE(free->IsClosed());
    // Closed, three vertices give three pieces: 3 x 3 + 1 = 10 curve points, the last repeating
    // the first, then the three vertices from index 10.
    ASSERT_EQ(free->GetNumShapePoints(), 13);
    // This agrees with six eighths of the first vertex plus one eighth of each neighbour: (0 + 0 +
    // 8) / 8 = 1 and (0 + 8 + 8) / 8 = 2.
    EXPECT_EQ(free->GetShapePoint(0), P(1, 2));
    EXPECT_EQ(free->GetShapePoint(9), free->GetShapePoint(0));
    EXPECT_EQ(free->GetShapePoint(10), vertices[0]);

    // A free spline converts again from its on-curve points.
    std::unique_ptr<CQLShape> again = Convert<ConvertToSplineAction>(spline.get());
    ASSERT_TRUE(again);
    EXPECT_EQ(again->fShapeType, 12);
    EXPECT_EQ(again->GetShapePoint(10), free->GetShapePoint(0));

    // Starts from the first spline, not from the smoothed one, so the original vertices are
    // expected back.
    std::unique_ptr<CQLShape> back = Convert<ConvertToFreehandAction>(spline.get());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->fShapeType, 3);
    EXPECT_TRUE(back->IsClosed());
    ASSERT_EQ(back->GetNumShapePoints(), 3);
    EXPECT_EQ(back->GetShapePoint(2), vertices[2]);
}

} // namespace
