/*
 * Drives the circle and ellipse tools with queued mouse events or scripted dialogs and inspects
 * the shape that lands last in the layer. The tool id picks the variant, so a test sets it before
 * its gesture: radius, diameter, three points or concentric for circles, and one fixed id for
 * ellipses. Expected geometry is computed from points that made the round trip through the view,
 * since the tool sees only those. The count of missed clicks belongs to the tool class and not to
 * an instance, which is why the circle fixture resets it.
 */
#include "tests/app/tools/CreationToolFixture.h"

#include "app/tools/creation/QLCircleTool.h"
#include "engine/geometry/PointArithmetic.h"
#include "engine/shapes/CQLCircle.h"
#include "engine/shapes/CQLEllipse.h"
#include "engine/shapes/EllipticalBlocks.h"

#include <cmath>

using namespace tool_test;

namespace {

class CircleToolTest : public CreationFixture<QLCircleTool> {
protected:
    void SetUp() override
    {
        CreationFixture::SetUp();
        // The count is static, so a new tool alone would not clear the misses left by an earlier
        // test, and the alert on the fourth miss would come too soon.
        QLCircleTool::resetMissCount();
    }
    // A filled circle of the layer around the centre.
    CQLCircle* AddCircle(const CoordPoint& centre, float radius)
    {
        LongCircleInfo info {};
        info.fCenter = centre;
        // The radius is given as a point on the circle, straight to the right of the centre:
        // radius 20 puts it at (v, h + 20).
        info.fFirstPoint = CoordPoint(centre.v, centre.h + radius);
        InitDefaultPenModel(&info.fPenModel);
        info.fFillModel.fFillType = 1;
        info.fFillModel.fFillIndex = 1;
        auto* circle = new CQLCircle(&info);
        fLayer->AddShape(circle, nullptr, Layer::kAddInFront, true);
        return circle;
    }
    // Relies on new shapes being appended. It gives null when the last shape is not a circle, but
    // needs at least one shape, as back() on an empty vector is undefined.
    CQLCircle* LastCircle() const { return dynamic_cast<CQLCircle*>(Shapes().back()); }
};

TEST_F(CircleToolTest, RadiusAndDiameterDrags)
{
    const CoordPoint a = Origin();
    const CoordPoint b = Snapped(a + CoordPoint(0, 30));
    // View conversion may move b a little, so the exact length is measured here and 30 serves only
    // as a rough check.
    const float length = PointLength(b - a);
    ASSERT_NEAR(length, 30, 1);

    fTool->setToolId(-362);
    Drag({View(a), View(a + CoordPoint(0, 10)), View(b)});
    ASSERT_TRUE(RunPress(*fTool));
    CQLCircle* circle = LastCircle();
    ASSERT_NE(circle, nullptr);
    EXPECT_EQ(circle->fShapeType, 20);
    EXPECT_EQ(circle->GetCenter(), a);
    EXPECT_NEAR(circle->GetRadius(), length, 1e-4);
    EXPECT_EQ(circle->GetFillModel().fFillType, fLayer->GetDocument()->GetFillModel()->fFillType);
    EXPECT_EQ(UndoTitle(), QStringLiteral("Create"));
    ASSERT_FALSE(fPalette.calls.empty());
    EXPECT_STREQ(fPalette.calls.back().name, "circle");
    EXPECT_EQ(fPalette.calls.back().a, 0); // labelled "R"

    // The same drag as before now spans the whole circle: a length of 30 gives a centre 15 to the
    // right of a and a radius of 15, where the radius variant gave centre a and radius 30.
    fTool->setToolId(-361);
    Drag({View(a), View(a + CoordPoint(0, 10)), View(b)});
    ASSERT_TRUE(RunPress(*fTool));
    circle = LastCircle();
    ASSERT_NE(circle, nullptr);
    EXPECT_NEAR(circle->GetCenter().h, a.h + length / 2, 1e-3);
    EXPECT_NEAR(circle->GetCenter().v, a.v, 1e-3);
    EXPECT_NEAR(circle->GetRadius(), length / 2, 1e-3);
    EXPECT_EQ(fPalette.calls.back().a, 1); // labelled "D"
    EXPECT_EQ(Shapes().size(), 2u);
    EXPECT_EQ(fDelegate.finished, 0);
}

TEST_F(CircleToolTest, TheCircleDialogTakesARadiusOrADiameter)
{
    const CoordPoint at = Origin();
    fTool->setToolId(-362);
    ShapeDialogScript::Answer(1, 25);
    // A click count of 2 leads to the dialog instead of a drag. The clicked point becomes the
    // centre.
    ASSERT_TRUE(RunClick(View(at), 2));
    EXPECT_TRUE(ShapeDialogScript::sIsRadius);
    EXPECT_EQ(LastCircle()->GetCenter(), at);
    EXPECT_NEAR(LastCircle()->GetRadius(), 25, 1e-4);

    fTool->setToolId(-361);
    // The answer is now read as a diameter, so 30 gives radius 15. Unlike the diameter drag, the
    // dialog keeps the centre on the clicked point.
    ShapeDialogScript::Answer(1, 30);
    ASSERT_TRUE(RunClick(View(at), 2));
    EXPECT_FALSE(ShapeDialogScript::sIsRadius);
    EXPECT_EQ(LastCircle()->GetCenter(), at);
    EXPECT_NEAR(LastCircle()->GetRadius(), 15, 1e-4);

    // A size of zero makes no shape even though the dialog's response is 1, so the two circles
    // made above remain the only ones.
    ShapeDialogScript::Answer(1, 0);
    EXPECT_FALSE(RunClick(View(at), 2));
    EXPECT_EQ(Shapes().size(), 2u);
}

TEST_F(CircleToolTest, ThreePointsMakeACircleAndCollinearPointsNothing)
{
    fTool->setToolId(-363);
    const CoordPoint a = Origin();
    const CoordPoint b = Snapped(a + CoordPoint(0, 40));
    // The first two points come from one press, drag and release; the third follows the free
    // pointer and is fixed by another press. All events are queued before RunPress starts the
    // tool, which then takes them in order.
    const auto gesture = [&](const CoordPoint& third) {
        Then(EventType::LeftMouseDown, View(a), 1.0);
        Then(EventType::LeftMouseDragged, View(a + CoordPoint(0, 20)));
        Then(EventType::LeftMouseDragged, View(b));
        Then(EventType::LeftMouseUp, View(b));
        Then(EventType::MouseMoved, View(third));
        Then(EventType::LeftMouseDown, View(third));
        const bool made = RunPress(*fTool);
        return made;
    };
    // Only collinear third points: the block never held a circle.
    EXPECT_FALSE(gesture(Snapped(a + CoordPoint(0, 80))));
    EXPECT_FALSE(fTool->circleComputed());
    EXPECT_TRUE(Shapes().empty());
    EXPECT_FALSE(Undo().canUndo());

    // Seen from a, the points are (0, 0), (0, 40) and (20, 20), which lie on a circle about (0,
    // 20) with radius 20. View rounding shifts them slightly, so the loop below compares each
    // distance with the circle's own radius.
    const CoordPoint c = Snapped(a + CoordPoint(20, 20));
    EXPECT_TRUE(gesture(c));
    CQLCircle* circle = LastCircle();
    ASSERT_NE(circle, nullptr);
    EXPECT_EQ(circle->fMethod, 2);
    for (const CoordPoint& p : {a, b, c})
        EXPECT_NEAR(PointLength(p - circle->GetCenter()), circle->GetRadius(), 1e-2);
    EXPECT_EQ(UndoTitle(), QStringLiteral("Create"));
}

TEST_F(CircleToolTest, TheConcentricCircleIsGridRoundedAndUnfilled)
{
    fTool->setToolId(-366);
    const CoordPoint c = Snapped(Origin() + CoordPoint(60, 60));
    CQLCircle* clicked = AddCircle(c, 20);
    // With a step of 10, the pointer's distance of about 37 is rounded to a radius of 40. The
    // tight tolerance below would reject the unrounded value.
    fFrame->fSnapStep = LongRatio {10, 1};
    const CoordPoint on(c.v, c.h + 20);
    const CoordPoint pointer = Snapped(c + CoordPoint(0, 37));
    Then(EventType::LeftMouseDown, View(on), 1.0);
    Then(EventType::LeftMouseUp, View(on));
    Then(EventType::MouseMoved, View(pointer));
    Then(EventType::LeftMouseDown, View(pointer));
    Then(EventType::LeftMouseUp, View(pointer));
    ASSERT_TRUE(RunPress(*fTool));
    ASSERT_EQ(Shapes().size(), 2u);
    CQLCircle* circle = LastCircle();
    ASSERT_NE(circle, nullptr);
    EXPECT_NE(circle, clicked);
    EXPECT_EQ(circle->GetCenter(), c);
    EXPECT_NEAR(circle->GetRadius(), 40, 1e-3);
    // The clicked circle was given fill type 1, so a 0 here shows that the new circle does not
    // inherit its fill.
    EXPECT_EQ(circle->GetFillModel().fFillType, 0);
    EXPECT_EQ(clicked->GetFillModel().fFillType, 1);
    EXPECT_NEAR(clicked->GetRadius(), 20, 1e-4);
    EXPECT_EQ(UndoTitle(), QStringLiteral("Create"));
}

TEST_F(CircleToolTest, TheFourthMissOfTheConcentricCircleExplains)
{
    fTool->setToolId(-366);
    const CoordPoint c = Snapped(Origin() + CoordPoint(60, 60));
    AddCircle(c, 20);
    // The origin is 60 away from the centre in both directions, about 85 in all, and so far
    // outside the circle of radius 20.
    const CoordPoint away = Snapped(Origin());
    const auto miss = [&] {
        Then(EventType::LeftMouseDown, View(away), 1.0);
        Then(EventType::LeftMouseUp, View(away));
        EXPECT_FALSE(RunPress(*fTool));
    };
    // Misses one to three only beep. The fourth raises the alert and sets the count back to 0, so
    // the next miss starts a new series.
    for (int i = 0; i < 3; ++i)
        miss();
    EXPECT_EQ(fBeeper.count(), 3);
    EXPECT_EQ(fAlerts.count(), 0);
    miss();
    ASSERT_EQ(fAlerts.count(), 1);
    EXPECT_EQ(fAlerts.last().alert.messageText, QStringLiteral("You must click on a circle."));
    EXPECT_EQ(QLCircleTool::missCount(), 0);

    // A hit resets the count.
    miss();
    miss();
    // A point on the outline counts as a hit. The two misses before it would leave the count at 2
    // if the hit did not clear it.
    const CoordPoint on(c.v, c.h + 20);
    Then(EventType::LeftMouseDown, View(on), 1.0);
    Then(EventType::LeftMouseUp, View(on));
    fEvents.postAfter(ToolEvent::key(EventType::KeyDown, 53, {}, {}, 0), 0.02);
    RunPress(*fTool);
    EXPECT_EQ(QLCircleTool::missCount(), 0);
    EXPECT_EQ(fDelegate.finished, 0); // the concentric variant stays current
}

class EllipseToolTest : public CreationFixture<QLPEllipseTool> {
protected:
    void SetUp() override
    {
        CreationFixture::SetUp();
        // Set once for all ellipse tests; unlike the circle tool, this one refuses -362.
        fTool->setToolId(-365);
    }
};

TEST_F(EllipseToolTest, ADragOrTheDialogMakesAnEllipse)
{
    EXPECT_EQ(fTool->toolType(), -365);
    EXPECT_FALSE(fTool->supportsToolId(-362));
    const CoordPoint a = Origin();
    // The drag's ends are opposite corners of the bounding box. About 20 down and 60 across gives
    // a centre at (10, 30) from a, with radii of 10 in v and 30 in h.
    const CoordPoint b = Snapped(a + CoordPoint(20, 60));
    Drag({View(a), View(a + CoordPoint(5, 5)), View(b)});
    ASSERT_TRUE(RunPress(*fTool));
    auto* ellipse = dynamic_cast<CQLEllipse*>(Shapes().back());
    ASSERT_NE(ellipse, nullptr);
    EXPECT_EQ(ellipse->fShapeType, 24);
    EXPECT_NEAR(ellipse->GetCenter().v, (a.v + b.v) / 2, 1e-3);
    EXPECT_NEAR(ellipse->GetCenter().h, (a.h + b.h) / 2, 1e-3);
    EXPECT_NEAR(ellipse->GetRadii().h, (b.h - a.h) / 2, 1e-3);
    EXPECT_NEAR(ellipse->GetRadii().v, (b.v - a.v) / 2, 1e-3);
    EXPECT_EQ(UndoTitle(), QStringLiteral("Create"));

    // The dialog takes full width and height, so 40 by 10 becomes radii of 20 and 5. Here the
    // clicked point is the centre and not a corner.
    ShapeDialogScript::Answer(1, 40, 10);
    ASSERT_TRUE(RunClick(View(a), 2));
    EXPECT_EQ(ShapeDialogScript::sTitle, QStringLiteral("Ellipse"));
    ellipse = dynamic_cast<CQLEllipse*>(Shapes().back());
    ASSERT_NE(ellipse, nullptr);
    EXPECT_NEAR(ellipse->GetCenter().v, a.v, 1e-3);
    EXPECT_NEAR(ellipse->GetCenter().h, a.h, 1e-3);
    EXPECT_NEAR(ellipse->GetRadii().h, 20, 1e-3);
    EXPECT_NEAR(ellipse->GetRadii().v, 5, 1e-3);
}

} // namespace
