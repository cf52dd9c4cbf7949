/*
 * Drives the resize panel against an open document window: a shape goes onto the active layer and
 * is selected, the panel's values are read, edited and applied, and the shape, the alerts and the
 * undo stack are then checked. The panel shares the window's global context data source, so a new
 * selection, a lock or a change of units reaches it without a refresh call from the test. Edits
 * wait in the panel until apply(), which changes the shape and records undo steps, or raises an
 * alert. Points are written vertical first, boxes as top, left, bottom, right.
 */
#include "tests/app/view/WindowTestSupport.h"

#include "app/view/QLPDocumentGlobalContextDataSource.h"
#include "engine/document/CDocument.h"
#include "engine/document/Layer.h"
#include "engine/geometry/Angles.h"
#include "engine/geometry/PointArithmetic.h"
#include "engine/shapes/CQLCircle.h"
#include "engine/shapes/CQLLineShape.h"
#include "engine/shapes/CQLPolygonShape.h"
#include "engine/shapes/CQLRectangle.h"
#include "engine/shapes/CQLRndRectangle.h"
#include "engine/shapes/DBPoint.h"
#include "engine/shapes/DrawingDefaults.h"
#include "engine/shapes/TidyUpTask.h"
#include "engine/undo/DimensionUnitChanges.h"
#include "platform/appkit/LayoutConstraint.h"
#include "platform/foundation/UndoManager.h"
#include "ui/controls/QLPSegmentedView.h"
#include "ui/panels/QLPResizePanelViewController.h"
#include "ui/panels/QLPResizeStepper.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>

using namespace view_test;

namespace {

// Keeps one panel beside one open window. The panel is built here and not taken from the window,
// so fPanel owns it, while the controller, document and layer are plain pointers that the fixture
// never deletes.
class ResizePanelTest : public WindowFixture {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        // The window has to come first, because the document, the layer and the panel's data
        // source are all reached through its controller.
        fController = OpenWindow();
        fDoc = fController->engineDocument();
        fLayer = fDoc->GetActiveLayer();
        fPanel = std::make_unique<QLPResizePanelViewController>();
        fPanel->setGlobalContextDataSource(fController->globalContextDataSource());
        // Showing the view and running the pending events once lets queued work finish before a
        // test reads the panel.
        fPanel->view()->show();
        QCoreApplication::processEvents();
    }
    void TearDown() override
    {
        // Fixture members are destroyed only after TearDown, so without this reset the panel would
        // outlast the base teardown while still holding a data source that came from the window.
        fPanel.reset();
        DiscardTidyUpTasks();
        WindowFixture::TearDown();
    }
    // A rectangle with the corners of the box turned by the angle about its centre.
    CQLRectangle* AddRect(const CoordRect& box, float angle = 0, bool select = true)
    {
        auto* rect = new CQLRectangle(10);
        CoordPoint corners[4];
        RotateRectCorners(angle, box, corners);
        for (int i = 0; i < 4; ++i)
            rect->SetShapePoint(i, corners[i]);
        // The points set above are already turned, so the angle is stored as well to make the two
        // agree.
        rect->fAngle = angle;
        rect->SetSurfaceManager(fLayer);
        rect->RecalcExtents();
        // The extents are computed before the layer receives the shape. The layer gets the raw
        // pointer, and no test deletes it.
        fLayer->AddShape(rect, nullptr, Layer::kAddInFront | Layer::kAddResetDatum, true);
        if (select)
            fLayer->SelectShape(rect, false);
        return rect;
    }
    // Rows count from 1. An empty row gives NAN, which fails both EXPECT_NEAR and EXPECT_EQ, so a
    // row without a value cannot pass for a zero.
    double Value(int row) const { return fPanel->parametersValue(row).value_or(NAN); }
    UndoManager& Undo() { return *Document()->undoManager(); }

    QLPDocumentViewController* fController = nullptr;
    CDocument* fDoc = nullptr;
    Layer* fLayer = nullptr;
    std::unique_ptr<QLPResizePanelViewController> fPanel;
};

} // namespace

TEST_F(ResizePanelTest, OutletsCarryTheirNames)
{
    // The lookup matches object names letter for letter, so renaming a widget breaks this test.
    // Fields 1 and 6 stand for the two ends of the parameter rows.
    QWidget* view = fPanel->view();
    for (const char* name : {"modeSelectionSegmentedControll", "xPositionField", "yPositionField",
             "xPositionStepper", "yPositionStepper", "parametersField1", "parametersField6",
             "parametersStepper3", "parametersLabel5", "selectPointButton", "applyButton"})
        EXPECT_NE(view->findChild<QWidget*>(QString::fromLatin1(name)), nullptr) << name;
}

TEST_F(ResizePanelTest, ARectangleShowsItsPositionAndItsSidesEvenWhenTurned)
{
    // The box runs from 100 to 140 down and from 200 to 300 across, so its sides are 100 wide and
    // 40 high before the turn by 30 degrees.
    CQLRectangle* rect = AddRect(CoordRect(100, 200, 140, 300), 30);
    EXPECT_TRUE(fPanel->singleObjectSelected());
    EXPECT_EQ(fPanel->parametersCount(), 2);
    EXPECT_EQ(fPanel->parametersLabel(1)->text(), QStringLiteral("W"));
    EXPECT_EQ(fPanel->parametersLabel(2)->text(), QStringLiteral("H"));
    // The side lengths, not the turned box's bounds.
    EXPECT_NEAR(Value(1), 100, 1e-3);
    EXPECT_NEAR(Value(2), 40, 1e-3);
    // The turned box spans about 100 * cos 30 + 40 * sin 30 = 106.6 across, so a panel that read
    // the bounds would miss the 100 expected above.
    EXPECT_GT(rect->ComputeExtents().Width(), 100.5);
    const CoordPoint datum = rect->GetDatum();
    EXPECT_NEAR(fPanel->xPosition().value_or(NAN), datum.h, 1e-3);
    EXPECT_NEAR(fPanel->yPosition().value_or(NAN), datum.v, 1e-3);
    EXPECT_FALSE(fPanel->xPositionField()->text().isEmpty());

    // Relative shows changes: zeros everywhere, and the shape's values again when switched back.
    fPanel->setAbsoluteMode(false);
    EXPECT_EQ(Value(1), 0);
    EXPECT_EQ(Value(2), 0);
    EXPECT_EQ(fPanel->xPosition(), 0.0);
    fPanel->setAbsoluteMode(true);
    EXPECT_NEAR(Value(1), 100, 1e-3);
}

TEST_F(ResizePanelTest, KeepProportionsCouplesTheSidesOnlyWhenTheUserTypes)
{
    AddRect(CoordRect(100, 100, 105, 110)); // 10 wide, 5 high
    fPanel->setKeepProportionsMode(true);
    // The sides stand at 2 to 1, so typing a width of 20 pulls the height from 5 to 10.
    fPanel->setParametersValue1(20.0);
    EXPECT_NEAR(Value(2), 10, 1e-4);
    // The coupling works in the other direction too: a height of 20 gives a width of 40.
    fPanel->setParametersValue2(20.0);
    EXPECT_NEAR(Value(1), 40, 1e-4);

    // Loading another shape's values does not couple them.
    fLayer->DeselectAll();
    AddRect(CoordRect(200, 200, 230, 210)); // 10 x 30
    // Keep-proportions mode is still on here. If loading counted as typing, the old 2 to 1 ratio
    // could turn the 10 x 30 shape into something else, such as a height of 5 for a width of 10.
    EXPECT_NEAR(Value(1), 10, 1e-4);
    EXPECT_NEAR(Value(2), 30, 1e-4);
}

TEST_F(ResizePanelTest, AFlatShapeHasNoProportionsToKeep)
{
    // The box is 50 wide with top equal to bottom, so a ratio of width to height would need a
    // division by zero.
    AddRect(CoordRect(100, 100, 100, 150)); // no height
    EXPECT_FALSE(fPanel->selectedShapeProportions().has_value());
    fPanel->setKeepProportionsMode(true);
    fPanel->setParametersValue1(80.0);
    // With no ratio the two fields stay independent even in keep-proportions mode: a width of 80
    // leaves the height at 0, and a height of 10 then leaves the width at 80.
    EXPECT_EQ(Value(2), 0);
    fPanel->setParametersValue2(10.0);
    EXPECT_NEAR(Value(1), 80, 1e-4);
}

TEST_F(ResizePanelTest, PositionAndWidthApplyAsTwoUndoSteps)
{
    CQLRectangle* rect = AddRect(CoordRect(100, 100, 150, 200));
    const CoordPoint datum = rect->GetDatum();
    // Both edits are pending together and go in with the single apply() below. The new position is
    // built from the value shown, so it is a shift of 30 to the right.
    fPanel->setXPosition(fPanel->xPosition().value_or(0) + 30);
    fPanel->setParametersValue1(160.0);
    fPanel->apply();
    EXPECT_NEAR(rect->GetDatum().h, datum.h + 30, 1e-3);
    EXPECT_NEAR(CoordPointDistance(rect->GetShapePoint(0), rect->GetShapePoint(1)), 160, 1e-3);
    // One apply() records the move first and the resize second, which leaves "Resize" on top of
    // the undo stack.
    EXPECT_EQ(Undo().undoCount(), 2);
    EXPECT_EQ(Undo().undoActionName(), QStringLiteral("Resize"));
    // The panel follows the shape.
    EXPECT_NEAR(Value(1), 160, 1e-3);

    Undo().undo();
    // The first undo takes back the width alone. The datum keeps its shift of 30 until the second
    // undo removes the move.
    EXPECT_NEAR(CoordPointDistance(rect->GetShapePoint(0), rect->GetShapePoint(1)), 100, 1e-3);
    EXPECT_NEAR(rect->GetDatum().h, datum.h + 30, 1e-3);
    EXPECT_EQ(Undo().undoActionName(), QStringLiteral("Move"));
    Undo().undo();
    EXPECT_NEAR(rect->GetDatum().h, datum.h, 1e-3);
    EXPECT_EQ(fAlerts.count(), 0);
}

TEST_F(ResizePanelTest, ChangesBelowAHundredthMoveNothing)
{
    CQLRectangle* rect = AddRect(CoordRect(100, 100, 150, 200));
    const CoordPoint datum = rect->GetDatum();
    // A shift of 0.005 lies under the threshold of a hundredth, so apply() must leave the datum
    // exactly equal and record no undo step.
    fPanel->setXPosition(fPanel->xPosition().value_or(0) + 0.005);
    fPanel->apply();
    EXPECT_EQ(rect->GetDatum(), datum);
    EXPECT_FALSE(Undo().canUndo());
}

TEST_F(ResizePanelTest, EditsThatLeaveTheDrawingAreRefused)
{
    CQLRectangle* rect = AddRect(CoordRect(100, 100, 150, 200));
    const CoordPoint datum = rect->GetDatum();

    // A width of a million reaches far past the drawing, so apply() must refuse it with one alert.
    fPanel->setParametersValue1(1e6);
    fPanel->apply();
    ASSERT_EQ(fAlerts.count(), 1);
    EXPECT_EQ(fAlerts.last().alert.messageText,
        QStringLiteral("The object(s) cannot be resized beyond the edge of the drawing."));
    EXPECT_EQ(fAlerts.last().alert.informativeText,
        QStringLiteral("The parameters you have specified are outside the drawing. Set different "
                       "parameters within the drawing and try again."));
    // Refusal is all or nothing: the side is still 100 long and no undo step is left behind.
    EXPECT_NEAR(CoordPointDistance(rect->GetShapePoint(0), rect->GetShapePoint(1)), 100, 1e-3);
    EXPECT_FALSE(Undo().canUndo());

    // The second refusal adds exactly one alert, with the text for moving, so the width refused
    // before is not reported again.
    fPanel->setXPosition(-1e6);
    fPanel->apply();
    ASSERT_EQ(fAlerts.count(), 2);
    EXPECT_EQ(fAlerts.last().alert.messageText,
        QStringLiteral("The object(s) cannot be moved beyond the edge of the drawing."));
    EXPECT_EQ(rect->GetDatum(), datum);
    // The field shows the position again.
    EXPECT_NEAR(fPanel->xPosition().value_or(NAN), datum.h, 1e-3);
    EXPECT_FALSE(Undo().canUndo());
}

TEST_F(ResizePanelTest, LockedShapesAndViewportsLeaveThePanelEmpty)
{
    CQLRectangle* rect = AddRect(CoordRect(100, 100, 150, 200));
    EXPECT_TRUE(fPanel->anyObjectSelected());
    // The shape stays selected while it is locked. The panel must drop it at once and take it back
    // on unlocking, with no new selection in between.
    rect->SetLocked(true);
    EXPECT_FALSE(fPanel->anyObjectSelected());
    EXPECT_FALSE(fPanel->singleObjectSelected());
    EXPECT_FALSE(fPanel->applyButtonBottomConstraint()->isActive());
    rect->SetLocked(false);
    EXPECT_TRUE(fPanel->singleObjectSelected());
    EXPECT_TRUE(fPanel->applyButtonBottomConstraint()->isActive());

    // Two shapes: the position only.
    AddRect(CoordRect(300, 100, 350, 200));
    // AddRect has just selected the second rectangle, and this call adds the first one to the
    // selection instead of replacing it.
    fLayer->SelectShape(rect, false);
    EXPECT_TRUE(fPanel->anyObjectSelected());
    EXPECT_FALSE(fPanel->singleObjectSelected());
}

TEST_F(ResizePanelTest, AngleSteppersStepByTheAngleSnap)
{
    auto* line = new CQLLineShape();
    // Both points lie at 100 down, and they run from 100 to 200 across, which makes a level line
    // of length 100 and angle 0.
    line->SetShapePoint(0, CoordPoint(100, 100));
    line->SetShapePoint(1, CoordPoint(100, 200));
    line->SetSurfaceManager(fLayer);
    line->RecalcExtents();
    fLayer->AddShape(line, nullptr, Layer::kAddInFront, true);
    fLayer->SelectShape(line, false);
    EXPECT_EQ(fPanel->parametersLabel(2)->text(), QStringLiteral("A°"));
    EXPECT_NEAR(Value(1), 100, 1e-3);
    EXPECT_NEAR(Value(2), 0, 1e-3);
    fDoc->SetAngleSnap(8);
    // A snap of 8 divides the full turn into 360 / 8 = 45 degrees per step. The snap is set after
    // the selection, so the stepper must follow a later change too.
    EXPECT_EQ(fPanel->parametersStepper(2)->increment(), 45);
    EXPECT_EQ(fPanel->parametersStepper(2)->tag(), int(ResizeValueType::A));
}

TEST_F(ResizePanelTest, AVertexEditNeedsAPickEachTime)
{
    // A polygon's X and Y rows describe one corner, so they stay empty and disabled until a corner
    // has been picked.
    auto* polygon = new CQLPolygonShape(4, 0);
    polygon->SetNumShapePoints(3);
    polygon->SetShapePoint(0, CoordPoint(100, 100));
    polygon->SetShapePoint(1, CoordPoint(100, 200));
    polygon->SetShapePoint(2, CoordPoint(200, 150));
    polygon->SetSurfaceManager(fLayer);
    polygon->RecalcExtents();
    fLayer->AddShape(polygon, nullptr, Layer::kAddInFront | Layer::kAddResetDatum, true);
    fLayer->SelectShape(polygon, false);
    EXPECT_TRUE(fPanel->selectedPointRequired());
    EXPECT_FALSE(fPanel->parametersValue(1).has_value());
    EXPECT_FALSE(fPanel->parametersField(1)->isEnabled());

    // Beside every handle: a beep and no pick.
    fPanel->selectResizePtToolDidSelectPoint(nullptr, CoordPoint(400, 400));
    // A handleID of -1 means that no corner is picked.
    EXPECT_EQ(fPanel->handleID(), -1);
    EXPECT_EQ(fBeeper.count(), 1);
    EXPECT_TRUE(fPanel->selectedPointRequired());

    // This is exactly corner 1, which lies 100 down and 200 across, so X must show 200 and Y 100.
    fPanel->selectResizePtToolDidSelectPoint(nullptr, CoordPoint(100, 200));
    ASSERT_NE(fPanel->handleID(), -1);
    EXPECT_FALSE(fPanel->selectedPointRequired());
    EXPECT_NEAR(Value(1), 200, 1e-3);
    EXPECT_NEAR(Value(2), 100, 1e-3);
    fPanel->setParametersValue1(230.0);
    fPanel->apply();
    // Only the horizontal part of the picked corner moves, from 200 to 230. Its neighbour stays
    // where it was.
    EXPECT_EQ(polygon->GetShapePoint(1), CoordPoint(100, 230));
    EXPECT_EQ(polygon->GetShapePoint(0), CoordPoint(100, 100));
    EXPECT_EQ(Undo().undoActionName(), QStringLiteral("Resize"));
    // The next edit needs a new pick.
    EXPECT_EQ(fPanel->handleID(), -1);
    EXPECT_TRUE(fPanel->selectedPointRequired());
    EXPECT_FALSE(fPanel->parametersValue(1).has_value());
    // Applying without a pick must do nothing, or the last edit would be repeated on a corner the
    // user no longer chose. The undo count stays at 1.
    fPanel->apply();
    EXPECT_EQ(polygon->GetShapePoint(1), CoordPoint(100, 230));
    EXPECT_EQ(Undo().undoCount(), 1);

    Undo().undo();
    EXPECT_EQ(polygon->GetShapePoint(1), CoordPoint(100, 200));
}

TEST_F(ResizePanelTest, NewDimensionUnitsReformatTheSameValues)
{
    AddRect(CoordRect(100, 100, 150, 200));
    ApplyDimensionUnits(fDoc, 0, 2); // millimetres
    const QString millimetres = fPanel->parametersField(1)->text();
    ApplyDimensionUnits(fDoc, 16384, 3); // decimal inches
    const QString inches = fPanel->parametersField(1)->text();
    // Only the text may change with the units; the value held by the row remains 100, as the next
    // check shows.
    EXPECT_NE(millimetres, inches);
    EXPECT_NEAR(Value(1), 100, 1e-3);
    double shown = 0;
    // The inch text is parsed back with the panel's present formatter. The tolerance of 0.5 leaves
    // room for digits lost when the value was rounded for display.
    ASSERT_TRUE(fPanel->distanceFormatter().getObjectValue(&shown, inches));
    EXPECT_NEAR(shown, 100, 0.5);
    EXPECT_EQ(fPanel->xPositionField()->text(),
        fPanel->distanceFormatter().stringForObjectValue(fPanel->xPosition().value_or(0)));
}

TEST_F(ResizePanelTest, OneUndoTakesBackEveryPartOfAResize)
{
    auto* rounded = new CQLRndRectangle();
    for (int i = 0; i < 4; ++i)
        rounded->SetShapePoint(i, GetRectCorner(CoordRect(100, 100, 150, 200), i));
    rounded->fCornerKind = 2;
    // The corner size is stored as a full width and height of 10, while the Ra row shows half of
    // it, 5.
    rounded->fCornerSize = DBPoint(CoordPoint(10, 10), 4, 0);
    rounded->SetSurfaceManager(fLayer);
    rounded->RecalcExtents();
    fLayer->AddShape(rounded, nullptr, Layer::kAddInFront | Layer::kAddResetDatum, true);
    fLayer->SelectShape(rounded, false);
    ASSERT_EQ(fPanel->parametersCount(), 3);
    EXPECT_EQ(fPanel->parametersLabel(3)->text(), QStringLiteral("Ra"));
    EXPECT_NEAR(Value(3), 5, 1e-4);

    // Width and corner radius change in the same apply(), so a single undo step has to carry both.
    fPanel->setParametersValue1(120.0);
    fPanel->setParametersValue(3, 8.0);
    fPanel->apply();
    EXPECT_NEAR(
        CoordPointDistance(rounded->GetShapePoint(0), rounded->GetShapePoint(1)), 120, 1e-3);
    // The radius of 8 is written back doubled, as 16.
    EXPECT_NEAR(rounded->fCornerSize.GetStoredPoint().v, 16, 1e-3);
    // A move and a resize make two steps, but two size rows make one.
    EXPECT_EQ(Undo().undoCount(), 1);

    Undo().undo();
    EXPECT_NEAR(
        CoordPointDistance(rounded->GetShapePoint(0), rounded->GetShapePoint(1)), 100, 1e-3);
    EXPECT_NEAR(rounded->fCornerSize.GetStoredPoint().v, 10, 1e-3);
    Undo().redo();
    EXPECT_NEAR(
        CoordPointDistance(rounded->GetShapePoint(0), rounded->GetShapePoint(1)), 120, 1e-3);
    EXPECT_NEAR(rounded->fCornerSize.GetStoredPoint().v, 16, 1e-3);
}

TEST_F(ResizePanelTest, ACircleThroughThreePointsTakesBackEveryMovedPoint)
{
    LongCircleInfo info {};
    // Method 2 defines the circle by three points, which gives six rows: an X and a Y for each
    // point.
    info.fMethod = 2;
    info.fFirstPoint = CoordPoint(100, 150);
    info.fSecondPoint = CoordPoint(150, 200);
    info.fThirdPoint = CoordPoint(200, 150);
    InitDefaultPenModel(&info.fPenModel);
    auto* circle = new CQLCircle(&info);
    fLayer->AddShape(circle, nullptr, Layer::kAddInFront | Layer::kAddResetDatum, true);
    fLayer->SelectShape(circle, false);
    ASSERT_EQ(fPanel->parametersCount(), 6);
    // The starting points are read back from the shape and not from the info record, so the checks
    // hold whatever order the circle keeps them in.
    const CoordPoint p1 = circle->GetShapePoint(1);
    const CoordPoint p2 = circle->GetShapePoint(2);
    EXPECT_NEAR(Value(1), p1.h, 1e-3);
    // Rows 3 and 4 belong to shape point 2, so row 4 is its vertical part, just as row 1 is the
    // horizontal part of point 1.
    EXPECT_NEAR(Value(4), p2.v, 1e-3);

    // The edits touch two different points on purpose: an undo record that kept only one of them
    // would leave the other in its new place.
    fPanel->setParametersValue(1, p1.h - 20);
    fPanel->setParametersValue(4, p2.v + 20);
    fPanel->apply();
    ASSERT_EQ(fAlerts.count(), 0);
    EXPECT_NEAR(circle->GetShapePoint(1).h, p1.h - 20, 1e-2);
    EXPECT_NEAR(circle->GetShapePoint(2).v, p2.v + 20, 1e-2);
    EXPECT_EQ(Undo().undoCount(), 1);
    Undo().undo();
    EXPECT_NEAR(circle->GetShapePoint(1).h, p1.h, 1e-2);
    EXPECT_NEAR(circle->GetShapePoint(2).v, p2.v, 1e-2);
    Undo().redo();
    EXPECT_NEAR(circle->GetShapePoint(1).h, p1.h - 20, 1e-2);
    EXPECT_NEAR(circle->GetShapePoint(2).v, p2.v + 20, 1e-2);
}

TEST_F(ResizePanelTest, ANegativeWidthIsASizeWhenAbsoluteAndAShrinkWhenRelative)
{
    CQLRectangle* rect = AddRect(CoordRect(100, 100, 150, 200));
    // Measures the side from the shape's own points at each call, so it shows what apply() did and
    // not what the panel displays.
    const auto width
        = [rect] { return CoordPointDistance(rect->GetShapePoint(0), rect->GetShapePoint(1)); };
    // In absolute mode the sign is dropped: -160 gives a side of 160.
    fPanel->setParametersValue1(-160.0);
    fPanel->apply();
    EXPECT_NEAR(width(), 160, 1e-3);
    fPanel->setAbsoluteMode(false);
    // In relative mode the sign counts: 160 - 20 = 140.
    fPanel->setParametersValue1(-20.0);
    fPanel->apply();
    EXPECT_NEAR(width(), 140, 1e-3);
    // After a relative edit has been applied the row returns to 0, so a further apply() would not
    // shrink the shape again.
    EXPECT_EQ(Value(1), 0);
}
