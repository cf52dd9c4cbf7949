/*
 * Builds small circles, ellipses and arcs, most of them about the origin, then resizes, maps,
 * flips, hits or draws them and compares vertices, radii, angles and extents with numbers worked
 * out by hand. Points are written vertical first and up is negative, so (-10, 0) is the top of a
 * circle of radius 10 and (0, 10) its right side. The angles an arc stores are compass bearings: 0
 * at the top, 90 at the right. Drawing goes to a recording imaging system whose logged calls are
 * counted. A resize takes a handle number and an offset from where that handle's point lies now.
 */
#include "engine/actions/FlipAction.h"
#include "engine/actions/MapAction.h"
#include "engine/actions/RedrawParams.h"
#include "engine/actions/ResizeAction.h"
#include "engine/geometry/Angles.h"
#include "engine/shapes/CQLCircle.h"
#include "engine/shapes/CQLEArcShape.h"
#include "engine/shapes/CQLEllipse.h"
#include "engine/shapes/EllipticalBlocks.h"
#include "engine/shapes/TidyUpTask.h"

#include "engine/shapes/EllipticalTestSupport.h"
#include "engine/shapes/ShapeTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

using elliptical_test::TransformRecordingIS;

// Wide enough for expected values written with four decimals, such as 7.0711, and for float
// rounding in the trigonometry. Results that must be exact are compared with EXPECT_EQ instead.
constexpr float kNear = 2e-3f;

// Compares the two axes separately and labels them, so a failure tells which one is off.
void ExpectNear(const CoordPoint& got, const CoordPoint& want)
{
    EXPECT_NEAR(got.v, want.v, kNear) << "v";
    EXPECT_NEAR(got.h, want.h, kNear) << "h";
}

// The method matters for resizing: 1 keeps the opposite corner in place, 0 keeps the centre. Radii
// are vertical first like points, so (10, 20) is 20 high and 40 wide.
std::unique_ptr<CQLEllipse> Ellipse(CoordPoint centre, CoordPoint radii, int method = 1)
{
    auto e = std::make_unique<CQLEllipse>();
    e->fMethod = method;
    e->SetShapePoint(0, centre);
    e->SetRadii(radii);
    return e;
}

// Which points count depends on the method. Method 0 measures the radius from the centre at the
// origin to a, method 1 takes a and b as the ends of a diameter, and method 2 runs the circle
// through a, b and c. Points left out stay (0, 0).
std::unique_ptr<CQLCircle> Circle(int method, CoordPoint a, CoordPoint b = {}, CoordPoint c = {})
{
    LongCircleInfo block;
    block.fMethod = method;
    block.fCenter = method == 0 ? CoordPoint() : CoordPoint();
    block.fFirstPoint = a;
    block.fSecondPoint = b;
    block.fThirdPoint = c;
    return std::make_unique<CQLCircle>(&block);
}

// Tidy-up tasks outlive the shapes of a test, so they are discarded after each one and cannot run
// during the next. The layer is a fixture member and therefore outlives the shapes that a test
// body attaches to it.
class EllipticalShapesTest : public testing::Test {
protected:
    void TearDown() override { DiscardTidyUpTasks(); }
    shape_test::RecordingLayer fLayer;
};

// --- The elliptical base

TEST_F(EllipticalShapesTest, IndexesOutsideTheVerticesGiveTheCentreOrNothing)
{
    // The centre is moved to (3, 4) so that the two fallbacks can be told apart: the DBPoint
    // getter hands out the address of vertex 0, while the plain getter returns (0, 0).
    auto circle = Circle(0, CoordPoint(0, 5));
    circle->SetShapePoint(0, CoordPoint(3, 4));
    auto ellipse = Ellipse(CoordPoint(3, 4), CoordPoint(1, 2));
    for (CQLEllipticalShape* shape : {static_cast<CQLEllipticalShape*>(circle.get()),
             static_cast<CQLEllipticalShape*>(ellipse.get())}) {
        const long n = shape->GetNumShapePoints();
        // One below the first index, one past the last, and one far outside.
        for (long i : {-1L, n, 99L}) {
            EXPECT_EQ(shape->GetShapeDBPoint(i), &shape->fPoints[0]) << i;
            EXPECT_EQ(shape->GetShapePoint(i), CoordPoint()) << i;
        }
        // Out of range stores are ignored rather than written past the vertices.
        shape->SetShapeDBPoint(-1, DBPoint(CoordPoint(9, 9), 129, 0));
        // An ellipse has vertices 0 to 4, so 5 is the first index past its end.
        shape->SetShapeDBPoint(5, DBPoint(CoordPoint(9, 9), 129, 0));
        EXPECT_EQ(shape->GetShapePoint(0), CoordPoint(3, 4));
    }
}

// Half the side of the box is 10 * cos 45 + 20 * sin 45 = 21.2132. The tight box of the turned
// ellipse itself would reach only sqrt((100 + 400) / 2) = 15.8, so the extents are a bound and not
// the exact outline.
TEST_F(EllipticalShapesTest, RotatedExtentsAreTheBoxOfTheRotatedRectangle)
{
    auto e = Ellipse(CoordPoint(0, 0), CoordPoint(10, 20));
    e->fAngle = 45;
    const CoordRect r = e->ComputeExtents();
    EXPECT_NEAR(r.bottom, 21.2132f, kNear);
    EXPECT_NEAR(-r.top, 21.2132f, kNear);
    EXPECT_NEAR(r.right, 21.2132f, kNear);
    EXPECT_NEAR(-r.left, 21.2132f, kNear);
    // A circle measures without its angle.
    auto circle = Circle(0, CoordPoint(0, 10));
    circle->fAngle = 45;
    EXPECT_EQ(circle->ComputeExtents(), CoordRect(-10, -10, 10, 10));
}

TEST_F(EllipticalShapesTest, ArcLengthsAndPoints)
{
    EXPECT_NEAR(EllipticalArcLength(5, 5, 0, 360), 2 * M_PI * 5, 1e-4);
    // The angles run backwards here, yet the length is positive: a quarter turn at radius 10 is 5
    // * pi.
    EXPECT_NEAR(EllipticalArcLength(10, 10, 90, 0), M_PI * 5, 1e-4);
    CoordPoint a, b, mid;
    // These angles count counter-clockwise from the right, unlike the bearings kept in an arc: 0
    // gives (0, 10) and 90 gives the top. The middle point lies at 45 degrees, 10 * 0.7071 along
    // each axis.
    ArcPointsFromAngles(CoordPoint(0, 0), CoordPoint(10, 10), 0, 90, &a, &b, &mid);
    EXPECT_EQ(a, CoordPoint(0, 10));
    EXPECT_EQ(b, CoordPoint(-10, 0));
    ExpectNear(mid, CoordPoint(-7.0711f, 7.0711f));
}

TEST_F(EllipticalShapesTest, ZeroRadiiDrawNothingAndOneZeroRadiusDrawsASliver)
{
    // Both radii 0 used to stretch by 0.12 / 0: nothing is drawn now.
    TransformRecordingIS is;
    RedrawParams none;
    auto empty = Ellipse(CoordPoint(5, 5), CoordPoint(0, 0));
    empty->Redraw(&is, nullptr, &none);
    EXPECT_TRUE(is.fCalls.empty()) << is.Names();
    auto circle = Circle(0, CoordPoint(0, 0));
    circle->Redraw(&is, nullptr, &none);
    EXPECT_TRUE(is.fCalls.empty()) << is.Names();

    // Only the vertical radius is 0. The drawing uses 0.12 in its place, so the vertical scale is
    // 0.12 / 20 = 0.006 and the horizontal scale stays 1, with no division by zero.
    auto flat = Ellipse(CoordPoint(0, 0), CoordPoint(0, 20));
    flat->Redraw(&is, nullptr, &none);
    const auto scales = is.Find("scale");
    ASSERT_FALSE(scales.empty()) << is.Names();
    EXPECT_NEAR(scales[0]->fArgs[0], 1, 1e-6);
    EXPECT_NEAR(scales[0]->fArgs[1], 0.12 / 20, 1e-6);
    for (const auto* scale : scales)
        EXPECT_TRUE(std::isfinite(scale->fArgs[0]) && std::isfinite(scale->fArgs[1]));
    EXPECT_EQ(is.Count("arc"), 2); // fill and outline

    // An inside pen as wide as the radius leaves no stroke radius: no outline, no stretch.
    is.Clear();
    // With alignment 1 the stroke radius is the radius less half the pen: 2 - 4 / 2 = 0
    // vertically. The fill does not depend on the pen and is still drawn.
    auto thin = Ellipse(CoordPoint(0, 0), CoordPoint(2, 10));
    thin->fPenModel.SetWidth(4);
    thin->fPenModel.fAlignment = 1;
    thin->Redraw(&is, nullptr, &none);
    EXPECT_EQ(is.Count("arc"), 1) << is.Names(); // the fill only
    for (const auto* scale : is.Find("scale"))
        EXPECT_TRUE(std::isfinite(scale->fArgs[0]) && std::isfinite(scale->fArgs[1]));
}

// Half the pen width is cut to a whole number before it moves the stroke. Alignment 3 moves
// outward: width 3 gives 10 + 1 = 11, and width 1 gives 10 + 0. Alignment 1 moves inward, 10 - 2 =
// 8 for width 4, and alignment 2 stays on the radius whatever the width.
TEST_F(EllipticalShapesTest, BorderOffsetMovesTheStrokeRadiusByWholeUnits)
{
    struct Row {
        float width;
        int alignment;
        double strokeRadius;
    };
    for (const Row& row : {Row {3, 3, 11}, Row {1, 3, 10}, Row {4, 1, 8}, Row {5, 2, 10}}) {
        auto circle = Circle(0, CoordPoint(0, 10));
        // With the fill off, the one recorded arc must be the outline, and its argument 3 is the
        // stroke radius.
        circle->fFillModel.fFillType = 0;
        circle->fPenModel.SetWidth(row.width);
        circle->fPenModel.fAlignment = row.alignment;
        TransformRecordingIS is;
        RedrawParams none;
        circle->Redraw(&is, nullptr, &none);
        const auto arcs = is.Find("arc");
        ASSERT_EQ(arcs.size(), 1u) << is.Names();
        EXPECT_EQ(arcs[0]->fArgs[3], row.strokeRadius) << row.width << " " << row.alignment;
        // A whole turn closes its outline.
        EXPECT_EQ(is.Count("close-path"), 1);
    }
}

// --- Circle

TEST_F(EllipticalShapesTest, CircleFromTheToolBlock)
{
    // The centre is the midpoint of the two ends and the radius half their distance: (0, -5) and
    // (0, 5) give (0, 0) and 5. The constructor changes the block it is given, so the block cannot
    // be const. The three vertices are the centre followed by both ends.
    LongCircleInfo block;
    block.fMethod = 1;
    block.fFirstPoint = CoordPoint(0, -5);
    block.fSecondPoint = CoordPoint(0, 5);
    CQLCircle diameter(&block);
    EXPECT_EQ(block.fCenter, CoordPoint(0, 0)); // written back
    EXPECT_EQ(diameter.fShapeType, 20);
    EXPECT_EQ(diameter.GetNumShapePoints(), 3);
    EXPECT_EQ(diameter.GetRadius(), 5);
    EXPECT_EQ(diameter.GetRadii(), CoordPoint(5, 5));
    EXPECT_EQ(diameter.fPoints[1].GetType(), 129);
    EXPECT_EQ(diameter.GetExtents(), CoordRect(-5, -5, 5, 5));

    auto circle = Circle(0, CoordPoint(0, 2));
    EXPECT_DOUBLE_EQ(circle->GetArea(), 12.566370614359172);
    EXPECT_NEAR(circle->GetPerimeter(), 4 * M_PI, 1e-5);
}

TEST_F(EllipticalShapesTest, CircleResizeByMethod)
{
    ResizeAction action(nullptr);
    // Centre handle of a centre-and-radius circle: the radius point stays.
    auto c0 = Circle(0, CoordPoint(0, 10));
    // For method 0, handle 2 belongs to the centre, which is vertex 0. Moved to (0, 4) with the
    // radius point fixed at (0, 10), it leaves a radius of 10 - 4 = 6.
    action.fParams.fHandle = 2;
    action.fParams.fOffset = CoordPoint(0, 4);
    c0->Resize(&action);
    EXPECT_EQ(c0->GetShapePoint(0), CoordPoint(0, 4));
    EXPECT_EQ(c0->GetShapePoint(1), CoordPoint(0, 10));
    EXPECT_EQ(c0->GetRadius(), 6);

    // A three-point circle whose points fall on a line stays as it was.
    auto c2 = Circle(2, CoordPoint(0, 10), CoordPoint(10, 0), CoordPoint(0, -10));
    // Sets centre and radius to those of the circle through the three points, giving the refused
    // resizes a known state to keep.
    c2->SetShapePoint(0, CoordPoint(0, 0));
    c2->SetRadii(CoordPoint(10, 10));
    action.fParams.fHandle = 2;
    // Would put point 2 at (0, 0), on the line between (0, 10) and (0, -10), where no circle
    // passes through all three. Both the points and the radius must then stay.
    action.fParams.fOffset = CoordPoint(-10, 0);
    c2->Resize(&action);
    EXPECT_EQ(c2->GetShapePoint(2), CoordPoint(10, 0));
    EXPECT_EQ(c2->GetRadius(), 10);
    // So does one whose third point lands on the first.
    action.fParams.fHandle = 3;
    // Takes (0, -10) to (0, 10), the place of point 1. Two distinct points do not fix a circle, so
    // this is refused as well.
    action.fParams.fOffset = CoordPoint(0, 20);
    c2->Resize(&action);
    EXPECT_EQ(c2->GetShapePoint(3), CoordPoint(0, -10));
    EXPECT_EQ(c2->GetRadius(), 10);
}

TEST_F(EllipticalShapesTest, CircleOfAnUnknownMethodResizesByItsOneHandle)
{
    // Only a file gives such a circle: four vertices, vertex 1 its only handle.
    auto circle = Circle(0, CoordPoint(0, 10));
    circle->fMethod = 7;
    circle->SetShapePoint(2, CoordPoint(1, 1));
    circle->SetShapePoint(3, CoordPoint(2, 2));
    EXPECT_EQ(circle->GetNumShapePoints(), 4);
    int offered = 0;
    EXPECT_FALSE(circle->EnumerateHandles(
        [](const CoordPoint&, int, void* n, long) {
            // Returning false asks for the next handle, so the callback sees them all and the
            // enumeration itself returns false. The lambda captures nothing, as it has to convert
            // to a plain function pointer, and the counter travels through the user pointer.
            ++*static_cast<int*>(n);
            return false;
        },
        &offered, nullptr, 0));
    EXPECT_EQ(offered, 1);
    ResizeAction action(nullptr);
    action.fParams.fHandle = 1;
    action.fParams.fOffset = CoordPoint(0, 5);
    circle->Resize(&action);
    EXPECT_EQ(circle->GetRadius(), 15);
    // The offset is still (0, 5), but handle 3 was never offered: neither vertex 3 nor the radius
    // may change, even though that vertex exists.
    action.fParams.fHandle = 3;
    circle->Resize(&action);
    EXPECT_EQ(circle->GetRadius(), 15);
    EXPECT_EQ(circle->GetShapePoint(3), CoordPoint(2, 2));
}

TEST_F(EllipticalShapesTest, TypedCircleSizes)
{
    auto circle = Circle(1, CoordPoint(0, -5), CoordPoint(0, 5));
    ResizeParams record;
    record.fHandle = -1;
    TypedResizeValues values;
    // The diameter grows from 10 to 20. Vertex 1 stays at (0, -5), so vertex 2 goes from (0, 5) to
    // (0, 15), an offset of (0, 10).
    values.fPoint.x = 10; // relative diameter: 10 + 10
    EXPECT_TRUE(circle->ApplyResizeParams(&record, DoublePoint {10, 0}, values));
    EXPECT_EQ(record.fHandle, 2);
    ExpectNear(record.fOffset, CoordPoint(0, 10)); // vertex 2 moves to 20 from vertex 1

    // Three points: one record per changed point, the second and third exchanged.
    auto three = Circle(2, CoordPoint(0, 10), CoordPoint(10, 0), CoordPoint(0, -10));
    ResizeParams records[3];
    TypedResizeValueSet set;
    // Each value that is set belongs to a different point, hence three records. The record for
    // handle 3 comes before that for handle 2, so code reading them must go by fHandle and not by
    // position. The 2 in slot 3 comes out as the vertical offset of handle 2.
    set.fVals[0] = 1;
    set.fVals[3] = 2;
    set.fVals[4] = 3;
    EXPECT_EQ(three->ApplyResizeValues(records, 3, set), 3);
    EXPECT_EQ(records[0].fHandle, 1);
    EXPECT_EQ(records[1].fHandle, 3);
    EXPECT_EQ(records[2].fHandle, 2);
    EXPECT_EQ(records[2].fOffset, CoordPoint(2, 0));
}

TEST_F(EllipticalShapesTest, MapWithoutProportionsTurnsTheCircleIntoAnEllipseInPlace)
{
    Layer layer;
    // The layer holds the shape by raw pointer from here on, so the unique_ptr has to give it up.
    auto* circle = Circle(0, CoordPoint(0, 10)).release();
    circle->SetPenStyle(2);
    layer.AppendShape(circle);
    circle->SetSelected(true);
    // The map changes the object's class but not its address. Later checks go through this base
    // pointer, because the static type of circle no longer matches the object.
    CQLShape* held = circle;

    // The target is twice as wide and equally high, and the last argument 0 drops the proportions.
    // Radius 10 becomes (10, 20), which a circle cannot hold. The ellipse gets five vertices: the
    // centre, then top, right, bottom and left.
    MapAction map(&layer, CoordRect(-10, -10, 10, 10), CoordRect(-10, -20, 10, 20), 0);
    map.ApplyToShape(held);
    EXPECT_EQ(held->fShapeType, 24);
    auto* ellipse = dynamic_cast<CQLEllipse*>(held);
    ASSERT_NE(ellipse, nullptr);
    EXPECT_EQ(ellipse->fMethod, 1);
    EXPECT_EQ(ellipse->GetRadii(), CoordPoint(10, 20));
    EXPECT_EQ(held->GetNumShapePoints(), 5);
    ExpectNear(held->GetShapePoint(1), CoordPoint(-10, 0));
    ExpectNear(held->GetShapePoint(2), CoordPoint(0, 20));
    ExpectNear(held->GetShapePoint(3), CoordPoint(10, 0));
    ExpectNear(held->GetShapePoint(4), CoordPoint(0, -20));
    // Selection, pen style and the place in the layer must survive the change of class.
    EXPECT_TRUE(held->IsSelected());
    EXPECT_EQ(held->GetPenStyle(), 2);
    EXPECT_EQ(layer.GetFirstShape(), held);
    // From now on it is an ellipse through and through, as a copy shows.
    std::unique_ptr<CQLShape> copy(held->Clone(nullptr));
    // Clone is virtual, so a copy of the ellipse class proves that the object's dynamic type
    // changed and not just its fShapeType.
    EXPECT_NE(dynamic_cast<CQLEllipse*>(copy.get()), nullptr);
    EXPECT_EQ(dynamic_cast<CQLCircle*>(copy.get()), nullptr);
    EXPECT_EQ(copy->fShapeType, 24);
    ExpectNear(copy->GetShapePoint(2), CoordPoint(0, 20));

    // With proportions kept it stays a circle.
    auto kept = Circle(0, CoordPoint(0, 10));
    MapAction proportional(nullptr, CoordRect(-10, -10, 10, 10), CoordRect(-20, -20, 20, 20), 1);
    kept->Map(&proportional);
    EXPECT_EQ(kept->fShapeType, 20);
    EXPECT_EQ(kept->GetRadius(), 20);
    EXPECT_EQ(kept->GetShapePoint(1), CoordPoint(0, 20));
    Layer::Clear(&layer, true, true);
}

// --- Ellipse

TEST_F(EllipticalShapesTest, EllipseAxisPointsAreACache)
{
    auto e = Ellipse(CoordPoint(0, 0), CoordPoint(10, 20));
    EXPECT_EQ(e->GetShapePoint(2), CoordPoint(0, 20));
    // The axis points follow from centre and radii, so storing one has no lasting effect. Moving
    // the centre to (1, 1) carries point 2 along to (1, 1 + 20).
    e->SetShapePoint(2, CoordPoint(5, 5));
    EXPECT_EQ(e->GetShapePoint(2), CoordPoint(0, 20));
    e->SetShapePoint(0, CoordPoint(1, 1));
    EXPECT_EQ(e->GetShapePoint(2), CoordPoint(1, 21));
    // The perimeter is an approximation, 2 * pi * sqrt((9 + 16) / 2) = 22.2144. The exact value
    // for these radii is about 22.10, so this check holds the formula in place.
    EXPECT_NEAR(Ellipse(CoordPoint(), CoordPoint(3, 4))->GetPerimeter(), 22.2144, 1e-3);
    EXPECT_DOUBLE_EQ(e->GetArea(), M_PI * 200);
}

TEST_F(EllipticalShapesTest, EllipseResizeFromTheCornerOrTheCentre)
{
    struct Row {
        int method;
        CoordPoint centre;
        CoordPoint radii;
    };
    // Handle 4 is the bottom right corner, dragged by (10, 10). With method 1 the top left corner
    // (-10, -20) stays, so the box ends at (20, 30) and has centre (5, 5) and radii (15, 25). With
    // method 0 the centre stays and each radius grows by the whole 10.
    for (const Row& row : {Row {1, CoordPoint(5, 5), CoordPoint(15, 25)},
             Row {0, CoordPoint(0, 0), CoordPoint(20, 30)}}) {
        auto e = Ellipse(CoordPoint(0, 0), CoordPoint(10, 20), row.method);
        ResizeAction action(nullptr);
        action.fParams.fHandle = 4;
        action.fParams.fOffset = CoordPoint(10, 10);
        EXPECT_TRUE(e->Resize(&action));
        EXPECT_EQ(e->GetCenter(), row.centre) << row.method;
        EXPECT_EQ(e->GetRadii(), row.radii) << row.method;
    }
    // Typed: a relative width of 10 from the centre asks for half of it.
    auto e = Ellipse(CoordPoint(0, 0), CoordPoint(10, 20), 0);
    ResizeParams record;
    record.fHandle = -1;
    TypedResizeValues values;
    // The present size is passed as width 40 and height 20. Growing about the centre moves both
    // sides, so 10 more in width is only 5 for the dragged corner.
    values.fPoint.x = 10;
    EXPECT_TRUE(e->ApplyResizeParams(&record, DoublePoint {40, 20}, values));
    EXPECT_EQ(record.fHandle, 4);
    ExpectNear(record.fOffset, CoordPoint(0, 5));
}

TEST_F(EllipticalShapesTest, EllipseHandlesNumberBackwards)
{
    auto e = Ellipse(CoordPoint(0, 0), CoordPoint(10, 20));
    struct Wanted {
        CoordPoint point;
    } wanted {CoordPoint(10, 20)};
    EnumeratedHandle out;
    // The callback accepts just the corner (10, 20), which is bottom right. Returning true ends
    // the enumeration, and the accepted handle is written to out.
    ASSERT_TRUE(e->EnumerateHandles(
        [](const CoordPoint& p, int, void* w, long) { return p == static_cast<Wanted*>(w)->point; },
        &wanted, &out, 0));
    EXPECT_EQ(out.fHandle, 4);
    EXPECT_EQ(out.fConstraint, 7);
}

TEST_F(EllipticalShapesTest, EllipseMapMirrorsItsAngle)
{
    auto e = Ellipse(CoordPoint(0, 0), CoordPoint(10, 20));
    e->fAngle = 30;
    // Left and right are exchanged in the target, which makes the map a mirror. The size is
    // unchanged and the angle becomes 180 - 30 = 150.
    MapAction mirrored(nullptr, CoordRect(-10, -10, 10, 10), CoordRect(-10, 10, 10, -10), 0);
    e->Map(&mirrored);
    EXPECT_NEAR(e->fAngle, 150, 1e-4);
    // Between 45 and 135 degrees the horizontal radius follows the height.
    auto turned = Ellipse(CoordPoint(0, 0), CoordPoint(10, 20));
    turned->fAngle = 90;
    // Only the height doubles. At 90 degrees the horizontal radius 20 lies along the vertical axis
    // and becomes 40, while the radius 10 lies across and stays.
    MapAction taller(nullptr, CoordRect(0, 0, 10, 10), CoordRect(0, 0, 20, 10), 0);
    turned->Map(&taller);
    EXPECT_EQ(turned->GetRadii(), CoordPoint(10, 40));
}

// --- Arcs

std::unique_ptr<CQLEArcShape> Arc(int type, float start, float end, CoordPoint radii = {10, 10})
{
    // The arc is centred on the origin and left unfilled. Extents are recalculated last because
    // they depend on the fill: a filled arc includes its centre.
    LongArcSketcherBlock block;
    block.fID = type;
    block.fRadii = radii;
    block.fStartAngle = start;
    block.fEndAngle = end;
    auto arc = std::make_unique<CQLEArcShape>(block);
    FillModel none = arc->GetFillModel();
    none.fFillType = 0;
    arc->AssignFillModel(none);
    arc->RecalcExtents();
    return arc;
}

// Bearing 90 is the right side and 0 the top, so the arc runs counter-clockwise and its sweep is
// negative. Vertex 1 is the start, 2 the end and 3 the middle of the sweep. Area and length are a
// quarter of the circle's, 100 * pi / 4 and 20 * pi / 4.
TEST_F(EllipticalShapesTest, QuarterArcPointsSweepAndExtents)
{
    auto arc = Arc(21, 90, 0);
    EXPECT_EQ(arc->fMethod, 0);
    EXPECT_EQ(arc->GetShapePoint(1), CoordPoint(0, 10));
    EXPECT_EQ(arc->GetShapePoint(2), CoordPoint(-10, 0));
    ExpectNear(arc->GetShapePoint(3), CoordPoint(-7.0711f, 7.0711f));
    EXPECT_EQ(arc->GetSweep(), -90);
    EXPECT_EQ(arc->ComputeExtents(), CoordRect(-10, 0, 0, 10));
    EXPECT_NEAR(arc->GetArea(), M_PI * 25, 1e-4);
    EXPECT_NEAR(arc->GetPerimeter(), M_PI * 5, 1e-4);
}

TEST_F(EllipticalShapesTest, EqualEndsAreAWholeTurnToDrawButNoSweepToHit)
{
    // Equal angles can be read as nothing or as a full circle, and the methods differ. Area and
    // drawing take 360 degrees; sweep, extents and hit testing take 0, so the top of the circle is
    // no hit but the single end point is.
    auto arc = Arc(21, 90, 90);
    EXPECT_NEAR(arc->GetArea(), M_PI * 100, 1e-4);
    EXPECT_EQ(arc->GetSweep(), 0);
    EXPECT_EQ(arc->ComputeExtents(), CoordRect(0, 10, 0, 10)); // the one point: no axis passed
    EXPECT_FALSE(arc->HitTest(CoordPoint(-10, 0), nullptr));
    EXPECT_TRUE(arc->HitTest(CoordPoint(0, 10), nullptr));
    TransformRecordingIS is;
    RedrawParams none;
    arc->Redraw(&is, nullptr, &none);
    EXPECT_EQ(is.Count("close-path"), 1) << is.Names();
}

// Counts the extents refreshes an owner receives.
class CountingOwner : public CQLShape {
public:
    void RecalcExtents() override { ++fRecalcs; }
    int fRecalcs = 0;
};

TEST_F(EllipticalShapesTest, FillingAnArcAddsItsCentreAndRefreshesItsContainers)
{
    auto arc = Arc(21, 90, 0);
    CountingOwner owner;
    arc->fOwner = &owner;
    const float before = arc->GetExtents().bottom;
    EXPECT_LT(before, 1);
    FillModel fill(1, 1, 0.0f, 1.0f);
    // Going from empty to filled changes what the extents cover, so the owner is told once. A
    // second fill of the same kind leaves the count at 1.
    arc->SetFillModel(fill);
    EXPECT_EQ(owner.fRecalcs, 1);
    EXPECT_EQ(arc->ComputeExtents(), CoordRect(-10, 0, 0, 10));
    // Vertices 1 to 3 keep their places, so the box grows just far enough to take in the new
    // centre: bottom 1 and left -1.
    arc->SetShapePoint(0, CoordPoint(1, -1)); // the centre now lies outside the points' box
    EXPECT_EQ(arc->ComputeExtents().bottom, 1);
    EXPECT_EQ(arc->ComputeExtents().left, -1);
    arc->SetFillModel(fill); // no change between empty and filled: nothing refreshed
    EXPECT_EQ(owner.fRecalcs, 1);
    // Locals are destroyed in reverse order, so owner goes before arc. Clearing the pointer keeps
    // the arc from holding the address of a dead object.
    arc->fOwner = nullptr;
}

TEST_F(EllipticalShapesTest, UnevenMapMakesACircularArcElliptical)
{
    auto arc = Arc(21, 90, 0);
    // Only the width doubles, so type 21 becomes 22 with method 3, and the radii differ. An even
    // scale or a plain mirror keeps type 21, as the second half shows.
    MapAction wide(nullptr, CoordRect(-10, -10, 10, 10), CoordRect(-10, -20, 10, 20), 0);
    arc->Map(&wide);
    EXPECT_EQ(arc->fShapeType, 22);
    EXPECT_EQ(arc->fMethod, 3);
    EXPECT_EQ(arc->GetRadii(), CoordPoint(10, 20));
    ExpectNear(arc->GetShapePoint(1), CoordPoint(0, 20));
    ExpectNear(arc->GetShapePoint(2), CoordPoint(-10, 0));

    // Mirrored left to right, the upper right quarter becomes the upper left one.
    auto mirrored = Arc(21, 90, 0);
    // A mirror reverses the direction of the sweep, so the ends are exchanged to keep it
    // counter-clockwise: the start is now the top and the end the left.
    MapAction flip(nullptr, CoordRect(-10, -10, 10, 10), CoordRect(-10, 10, 10, -10), 0);
    mirrored->Map(&flip);
    EXPECT_EQ(mirrored->fShapeType, 21);
    ExpectNear(mirrored->GetShapePoint(1), CoordPoint(-10, 0));
    ExpectNear(mirrored->GetShapePoint(2), CoordPoint(0, -10));
    ExpectNear(mirrored->GetShapePoint(3), CoordPoint(-7.0711f, -7.0711f));
}

TEST_F(EllipticalShapesTest, FlipsTurnAboutTheShapesOwnCentre)
{
    auto arc = Arc(21, 90, 0);
    FlipAction horizontal(nullptr, FlipAction::kHorizontal);
    EXPECT_TRUE(arc->Flip(&horizontal));
    // Sums of 0 put the mirror line through the arc's centre. Mirroring about the middle of its
    // extents, which run from 0 to 10 horizontally, would have left the arc on the right side.
    EXPECT_EQ(horizontal.fMirrorSums, CoordPoint(0, 0));
    ExpectNear(arc->GetShapePoint(1), CoordPoint(-10, 0));
    ExpectNear(arc->GetShapePoint(2), CoordPoint(0, -10));
    ExpectNear(arc->GetShapePoint(3), CoordPoint(-7.0711f, -7.0711f));
    EXPECT_EQ(arc->ComputeExtents(), CoordRect(-10, -10, 0, 0));

    auto circle = Circle(1, CoordPoint(0, -5), CoordPoint(0, 5));
    circle->SetShapePoint(0, CoordPoint(0, 0));
    // Moves the centre and both ends of the diameter to v = 3. A vertical flip about that line
    // leaves every one of them where it is.
    circle->Offset(CoordPoint(3, 0));
    FlipAction vertical(nullptr, FlipAction::kVertical);
    EXPECT_TRUE(circle->Flip(&vertical));
    EXPECT_EQ(circle->GetCenter(), CoordPoint(3, 0));
    EXPECT_EQ(circle->GetShapePoint(1), CoordPoint(3, -5));
}

TEST_F(EllipticalShapesTest, SmallHelpersOfArcs)
{
    // The conversion is 90 minus the bearing, brought into 0 to 360: 180 gives -90, hence 270.
    EXPECT_EQ(CompassToCounterClockwise(0), 90);
    EXPECT_EQ(CompassToCounterClockwise(90), 0);
    EXPECT_EQ(CompassToCounterClockwise(180), 270);
    auto arc = Arc(21, 90, 0);
    const ArcDimensionAngles angles = GetArcDimensionAngles(arc.get(), 21, nullptr);
    EXPECT_EQ(angles.fSweep, -90);
    EXPECT_EQ(angles.fStart, 90);
    std::vector<CQLShape*> pieces;
    // The point is only 7.07 from the centre, not on the arc. Its direction alone decides the cut,
    // at bearing 45. The pieces are new shapes that the caller has to delete.
    arc->SplitAtPoint(CoordPoint(-5, 5), pieces);
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_NEAR(static_cast<CQLEArcShape*>(pieces[0])->fEndAngle, 45, 1e-4);
    EXPECT_NEAR(static_cast<CQLEArcShape*>(pieces[1])->fStartAngle, 45, 1e-4);
    for (CQLShape* piece : pieces)
        delete piece;
}

// --- Arc editing

struct FeedbackLog {
    // The callback is a plain function with a user pointer, so a static member casts that pointer
    // back to the log. The log must live as long as the record that refers to it.
    std::vector<ResizeFeedbackReport> reports;
    static void Take(void* self, const ResizeFeedbackReport& report)
    {
        static_cast<FeedbackLog*>(self)->reports.push_back(report);
    }
};

TEST_F(EllipticalShapesTest, DraggingTheEndPastTheStartExchangesTheEnds)
{
    auto arc = Arc(21, 90, 0);
    ResizeFeedbackParamsProtoArc record;
    FeedbackLog log;
    // Arc handles are numbered one above their vertices: handle 3 drags vertex 2, the end, and
    // handle 4 drags vertex 3, the middle.
    record.fHandle = 3;
    record.fCallbackMode = 1;
    record.fCallback = FeedbackLog::Take;
    record.fUserData = &log;
    // The end point (top) goes clockwise round to just below the start point (right).
    for (float degrees : {60.0f, 20.0f, 5.0f, -10.0f, -30.0f}) {
        const CoordPoint p(float(-10 * std::sin(degrees * M_PI / 180)),
            float(10 * std::cos(degrees * M_PI / 180)));
        // Feedback leaves the arc itself alone, so each offset is the whole way from the original
        // end point and not a step from the last position. The record carries the state from call
        // to call and must be the same one throughout a drag.
        record.fOffset = p - arc->GetShapePoint(2);
        arc->DrawResizeFeedback(&record);
    }
    ASSERT_EQ(log.reports.size(), 5u);
    EXPECT_NEAR(log.reports[2].fValues[0], 5, 1e-3);
    // Past the start: the dragged point is the start now, and the sweep runs on from 0.
    EXPECT_EQ(record.fExchanged, 1);
    // At -10 degrees the dragged point has passed the start by 10, so the sweep reads 10 and not
    // 350. At -30 it has bearing 90 + 30 = 120 and is now the start, while the old start at 90 is
    // the end.
    EXPECT_NEAR(log.reports[3].fValues[0], 10, 1e-3);
    EXPECT_NEAR(log.reports[4].fValues[0], 30, 1e-3);
    EXPECT_NEAR(log.reports[4].fValues[1], 120, 1e-3); // start bearing
    EXPECT_NEAR(log.reports[4].fValues[2], 90, 1e-3); // end bearing
}

TEST_F(EllipticalShapesTest, AngleDragSnapping)
{
    struct Row {
        int16_t divisions;
        uint8_t modifier;
        double bearing;
    };
    // Dragged to 37 degrees counter-clockwise (bearing 53): 15-degree steps give 30.
    for (const Row& row : {Row {24, 0, 60}, Row {24, 1, 53}, Row {0, 1, 45}, Row {0, 0, 53}}) {
        auto arc = Arc(21, 90, 0);
        // A new record for each row, since a used one keeps the state of its drag.
        ResizeFeedbackParamsProtoArc record;
        FeedbackLog log;
        record.fHandle = 3;
        record.fCallbackMode = 1;
        record.fCallback = FeedbackLog::Take;
        record.fUserData = &log;
        record.fAngleSnapDivisions = row.divisions;
        record.fConstrain = row.modifier;
        const CoordPoint p(
            float(-10 * std::sin(37 * M_PI / 180)), float(10 * std::cos(37 * M_PI / 180)));
        record.fOffset = p - arc->GetShapePoint(2);
        arc->DrawResizeFeedback(&record);
        ASSERT_EQ(log.reports.size(), 1u);
        EXPECT_NEAR(log.reports[0].fValues[2], row.bearing, 1e-3)
            << row.divisions << " " << int(row.modifier);
    }
    // On a multiple of 90 the snapped point lies exactly on the axis.
    auto arc = Arc(21, 90, 0);
    ResizeFeedbackParamsProtoArc record;
    record.fHandle = 3;
    record.fAngleSnapDivisions = 4;
    float start = 0, end = 0, sweep = 0;
    record.fArcType = 0;
    arc->DrawResizeFeedback(&record); // sets the record up, no imaging system: nothing drawn
    // Four divisions give 90-degree steps, so the pointer, about 6 degrees past the top, snaps
    // back to it. The end point keeps the pointer's distance sqrt(101) and not the radius 10, and
    // its h must be exactly 0 with no rounding left over.
    arc->DragAngleHandle(record, CoordPoint(-10, -1), &start, &end, &sweep);
    EXPECT_EQ(record.fEndPoint, CoordPoint(-PointLength(CoordPoint(-10, -1)), 0));
}

TEST_F(EllipticalShapesTest, RadiusDragFloorsAtOneAndUndoRestores)
{
    auto arc = Arc(21, 90, 0);
    arc->SetSurfaceManager(&fLayer);
    ResizeAction action(nullptr);
    action.fParams.fHandle = 4;
    // Brings the middle point to (-0.1, 0.1), about 0.14 from the centre. The radius stops at 1
    // instead.
    action.fParams.fOffset = CoordPoint(7.0711f, -7.0711f) - CoordPoint(0.1f, -0.1f);
    EXPECT_TRUE(arc->Resize(&action));
    EXPECT_EQ(arc->GetRadii(), CoordPoint(1, 1));
    ExpectNear(arc->GetShapePoint(1), CoordPoint(0, 1));
    // The second run exchanges the saved state: undo, then redo.
    arc->Resize(&action);
    EXPECT_EQ(arc->GetRadii(), CoordPoint(10, 10));
    EXPECT_EQ(arc->GetShapePoint(1), CoordPoint(0, 10));
    arc->Resize(&action);
    EXPECT_EQ(arc->GetRadii(), CoordPoint(1, 1));
}

TEST_F(EllipticalShapesTest, TypedRelativeEndAngleTurnsTheEndCounterClockwise)
{
    auto arc = Arc(21, 90, 0);
    ResizeParams records[3];
    TypedResizeValueSet set;
    // A relative end angle of 10 turns the end from bearing 0 back to 350. The point becomes (-10
    // * cos 10, -10 * sin 10), just left of the top. The start is untouched, so a single record is
    // filled.
    set.fVals[1] = 10;
    ASSERT_EQ(arc->ApplyResizeValues(records, 3, set), 1);
    EXPECT_EQ(records[0].fHandle, 3);
    ResizeAction action(nullptr);
    action.fParams = records[0];
    arc->Resize(&action);
    EXPECT_NEAR(arc->fEndAngle, 350, 1e-3);
    EXPECT_NEAR(arc->fStartAngle, 90, 1e-3);
    ExpectNear(arc->GetShapePoint(2), CoordPoint(-9.8481f, -1.7365f));
}

TEST_F(EllipticalShapesTest, ThreePointArcHandlesRefitTheArc)
{
    LongArcSketcherBlock block;
    block.fID = 23;
    block.fFirstPoint = CoordPoint(0, 10);
    block.fSecondPoint = CoordPoint(-10, 0);
    block.fThirdPoint = CoordPoint(-7.0711f, 7.0711f);
    CQLEArcShape arc(block);
    EXPECT_EQ(arc.fMethod, 2);
    ASSERT_TRUE(arc.FitThreePoints());
    ExpectNear(arc.GetCenter(), CoordPoint(0, 0));
    EXPECT_NEAR(arc.fStartAngle, 90, 1e-2);
    // The end bearing is close to 0 and may come out just below 360. Adding 180 moves the
    // comparison away from that jump.
    EXPECT_NEAR(NormalizeAngle(arc.fEndAngle + 180), 180, 1e-2);
    // Moving the middle point onto the line of the ends leaves the arc as it was.
    ResizeAction action(nullptr);
    action.fParams.fHandle = 4;
    // (-5, 5) is the midpoint of the line from (0, 10) to (-10, 0). No circle passes through three
    // points on a line, so the resize is dropped and the middle point returns to the arc.
    action.fParams.fOffset = CoordPoint(-5, 5) - arc.GetShapePoint(3);
    arc.Resize(&action);
    ExpectNear(arc.GetCenter(), CoordPoint(0, 0));
    ExpectNear(arc.GetShapePoint(3), CoordPoint(-7.0711f, 7.0711f));
}

} // namespace
