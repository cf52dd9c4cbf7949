/*
 * Checks the rules behind the resize panel without a window or a panel: which value rows a shape
 * gets, how each row is labelled and formatted, and how far and how fast its stepper runs. Small
 * builders make shapes with just enough state for the rule being tested, and a table pairs them
 * with the expected rows. The expected numbers are worked out by hand from one area, one datum and
 * one set of extents.
 */
#include "ui/panels/ResizePanelValues.h"

#include "engine/shapes/CQLCircle.h"
#include "engine/shapes/CQLRndRectangle.h"
#include "engine/shapes/CQLShape.h"
#include "engine/shapes/CQLWall.h"
#include "engine/shapes/TidyUpTask.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <vector>

namespace {

using T = ResizeValueType;

// Makes a base shape that carries nothing but a type number. It serves the kinds whose rows depend
// on that number alone; circles, rounded rectangles and walls need their real class, because a
// further field or their points decide the rows.
std::unique_ptr<CQLShape> OfType(int type)
{
    auto shape = std::make_unique<CQLShape>();
    shape->fShapeType = type;
    return shape;
}

// The kind goes into fMethod, which selects the rows: radius for 0, diameter for 1, three points
// for 2.
std::unique_ptr<CQLShape> Circle(int kind)
{
    auto circle = std::make_unique<CQLCircle>();
    circle->fMethod = kind;
    return circle;
}

std::unique_ptr<CQLShape> Rounded(int corners)
{
    auto rounded = std::make_unique<CQLRndRectangle>();
    rounded->fCornerKind = corners;
    return rounded;
}

// Builds a wall along the given points, so n points make n - 1 segments. The number of segments
// decides the rows, which is why the wall has to be rebuilt from real points here.
std::unique_ptr<CQLShape> Wall(std::vector<CoordPoint> points)
{
    auto wall = std::make_unique<CQLWall>();
    wall->fParallelAttr.fWidth = 10;
    wall->AppendFromSketch(points, false, 10, nullptr);
    wall->Rebuild(true);
    wall->RecalcExtents();
    return wall;
}

// One line of the table. The shape comes from a factory, so it is built only when its case runs
// and is freed at the end of that pass. The rows are listed from the top of the panel down.
struct RowsCase {
    const char* name;
    std::function<std::unique_ptr<CQLShape>()> make;
    bool handled;
    std::vector<ResizeValueType> rows;
    bool keepProportions;
    bool pointRequired;
};

// Making shapes can leave tidy-up tasks waiting, so they are discarded after each test and do not
// carry over into the next.
class ResizePanelValues : public ::testing::Test {
protected:
    void TearDown() override { DiscardTidyUpTasks(); }
};

} // namespace

TEST_F(ResizePanelValues, RowsFollowTheShapeKind)
{
    // The two walls show that the type alone is not enough: a single segment has a length and an
    // angle like a line, while two segments need a picked point like a polygon. The viewport is
    // the case with no rows at all.
    const std::vector<RowsCase> cases = {
        {"line", [] { return OfType(1); }, true, {T::L, T::A}, false, false},
        {"dimension shape", [] { return OfType(90); }, true, {T::L, T::A}, false, false},
        {"wall of one segment",
            [] {
                return Wall({{0, 0}, {0, 100}});
            },
            true, {T::L, T::A}, false, false},
        {"wall of two segments",
            [] {
                return Wall({{0, 0}, {0, 100}, {100, 100}});
            },
            true, {T::X, T::Y}, false, true},
        {"polygon", [] { return OfType(4); }, true, {T::X, T::Y}, false, true},
        {"specific Bezier", [] { return OfType(32); }, true, {T::X, T::Y}, false, true},
        {"rectangle", [] { return OfType(10); }, true, {T::W, T::H}, true, false},
        {"bitmap", [] { return OfType(48); }, true, {T::W, T::H}, true, false},
        {"elliptical corners", [] { return Rounded(3); }, true, {T::W, T::H, T::Xr, T::Yr}, true,
            false},
        {"circular corners", [] { return Rounded(1); }, true, {T::W, T::H, T::Ra}, true, false},
        {"constant corners", [] { return Rounded(2); }, true, {T::W, T::H, T::Ra}, true, false},
        {"circle by radius", [] { return Circle(0); }, true, {T::Ra}, false, false},
        {"circle by diameter", [] { return Circle(1); }, true, {T::Di}, false, false},
        {"circle through three points", [] { return Circle(2); }, true,
            {T::X, T::Y, T::X, T::Y, T::X, T::Y}, false, false},
        {"three-point arc", [] { return OfType(23); }, true, {T::X, T::Y, T::X, T::Y, T::X, T::Y},
            false, false},
        {"arc", [] { return OfType(21); }, true, {T::A1, T::A2, T::Ra}, false, false},
        {"angular dimension", [] { return OfType(72); }, true, {T::A1, T::A2, T::Ra}, false, false},
        {"elliptical arc", [] { return OfType(22); }, true, {T::A1, T::A2, T::Xr, T::Yr}, false,
            false},
        {"group", [] { return OfType(51); }, true, {T::W, T::H, T::Percent}, true, false},
        {"meta-polygon", [] { return OfType(53); }, true, {T::W, T::H, T::Percent}, true, false},
        {"perpendicular dimension", [] { return OfType(68); }, true, {T::L}, false, false},
        {"viewport", [] { return OfType(60); }, false, {}, false, false},
    };
    for (const RowsCase& c : cases) {
        // Names the case in failure messages, since the checks in the loop are the same for each
        // shape.
        SCOPED_TRACE(c.name);
        std::unique_ptr<CQLShape> shape = c.make();
        const ResizeRowsLayout layout = ResizeRowsForShape(shape.get());
        EXPECT_EQ(layout.handled, c.handled);
        // This must stop the test on a mismatch, because the loop below reads one type per
        // expected row. It also ends the remaining cases.
        ASSERT_EQ(layout.count, int(c.rows.size()));
        for (size_t i = 0; i < c.rows.size(); ++i)
            EXPECT_EQ(layout.types[i], c.rows[i]) << "row " << i + 1;
        EXPECT_EQ(layout.keepProportions, c.keepProportions);
        EXPECT_EQ(layout.pointRequired, c.pointRequired);
        // The standalone question and the layout must agree on whether a point has to be picked.
        EXPECT_EQ(IsSelectedPointDependentShape(shape.get()), c.pointRequired);
    }
    // A circle kind without rows keeps the rows it had.
    std::unique_ptr<CQLShape> concentric = Circle(5);
    // Handled together with keepRows tells the caller to leave the present rows alone, which
    // differs from a viewport, where handled is false.
    EXPECT_TRUE(ResizeRowsForShape(concentric.get()).handled);
    EXPECT_TRUE(ResizeRowsForShape(concentric.get()).keepRows);
}

TEST_F(ResizePanelValues, ValueLabelsAndTheShapesLeftOut)
{
    EXPECT_STREQ(ResizeValueLabelKey(0), "X");
    EXPECT_STREQ(ResizeValueLabelKey(7), "A°");
    EXPECT_STREQ(ResizeValueLabelKey(12), "%");
    EXPECT_EQ(ResizeValueFormatterKind(9), kResizeAngleFormatter);
    EXPECT_EQ(ResizeValueFormatterKind(12), kResizeNumberFormatter);
    EXPECT_EQ(ResizeValueFormatterKind(11), kResizeDistanceFormatter);
    // Type 60 is the viewport of the table above: it has no rows and is also turned away here.
    for (int type : {60, 71, 74, 75, 79})
        EXPECT_FALSE(IsAppropriateResizeShape(OfType(type).get())) << type;
    EXPECT_TRUE(IsAppropriateResizeShape(OfType(10).get()));
}

TEST_F(ResizePanelValues, StepperBoundsByValueType)
{
    // The area is 1000 wide and 800 high, and the datum lies 100 down and 200 across.
    const CoordRect area(0, 0, 800, 1000); // top, left, bottom, right
    const CoordPoint datum(100, 200);
    const CoordRect extents(100, 200, 150, 300); // 100 wide, 50 high
    // Returns both ends as a pair, so each check below compares minimum and maximum exactly.
    const auto bounds = [&](T type, bool absolute) {
        const StepperBounds b = ParameterStepperBounds(type, absolute, area, datum, extents);
        return std::make_pair(b.minimum, b.maximum);
    };
    EXPECT_EQ(bounds(T::X, true), std::make_pair(0.0, 1000.0));
    // Relative bounds count from the datum: 0 - 100 = -100 up and 800 - 100 = 700 down.
    EXPECT_EQ(bounds(T::Y, false), std::make_pair(-100.0, 700.0));
    EXPECT_EQ(bounds(T::W, true), std::make_pair(-1000.0, 1000.0));
    // The shape already takes 100 of the 1000, which leaves 900 to grow. Negative sizes get the
    // same range mirrored.
    EXPECT_EQ(bounds(T::W, false), std::make_pair(-900.0, 900.0));
    // The height is measured against 1000 as well, not against the area's height of 800: 1000 - 50
    // = 950.
    EXPECT_EQ(bounds(T::H, false), std::make_pair(-950.0, 950.0));
    // A radius may reach half of 1000.
    EXPECT_EQ(bounds(T::Ra, true), std::make_pair(-500.0, 500.0));
    EXPECT_EQ(bounds(T::A2, false), std::make_pair(-360.0, 360.0));
    EXPECT_EQ(bounds(T::Percent, true), std::make_pair(-1000.0, 1000.0));
    // The lower end is -100 because taking away 100 percent leaves no size. The upper end agrees
    // with 1000 / 100, ten times the present width.
    EXPECT_EQ(bounds(T::Percent, false), std::make_pair(-100.0, 1000.0));

    // A shape without size has nothing to scale against: the % row has no limit.
    const StepperBounds flat
        = ParameterStepperBounds(T::Percent, false, area, datum, CoordRect(100, 200, 100, 200));
    EXPECT_EQ(flat.minimum, -100);
    EXPECT_EQ(flat.maximum, std::numeric_limits<double>::max());

    // The step is the full turn divided by the snap, 360 / 8 = 45. A snap of 0 would divide by
    // zero, so it gives 1 degree instead.
    EXPECT_EQ(AngleStep(8), 45);
    EXPECT_EQ(AngleStep(0), 1);
    // The last two arguments are the same in both calls, so the first one alone turns the step
    // from 0.25 into 0.5.
    EXPECT_EQ(DistanceStep(-1, 4, 2), 0.25);
    EXPECT_EQ(DistanceStep(0, 4, 2), 0.5);
}
