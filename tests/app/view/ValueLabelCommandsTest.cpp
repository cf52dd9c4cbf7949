/*
 * Tests the drawing view's commands for area and perimeter labels and for smoothing, both as menu
 * validation and as direct calls. Run() does not ask Valid() first, so a command with nothing to
 * do is still carried out and has to answer with a beep. Labels are shapes of the layer, which is
 * why shape counts show whether one was added. The label hooks are global to the process, so the
 * fixture saves them before installing its own and restores them at the end.
 */
#include "tests/app/view/ViewTestSupport.h"

#include "engine/actions/EditingSupport.h"
#include "engine/actions/ValueLabelActions.h"
#include "engine/dimensions/DimensionLayerServices.h"
#include "engine/document/ValueShapeQueries.h"
#include "engine/geometry/CoordRect.h"
#include "engine/shapes/CQLRectangle.h"
#include "platform/appkit/MenuItem.h"

using namespace view_test;

namespace {

// The drawing view's area and perimeter commands and their validation.
class ValueLabelCommandsTest : public ViewFixture {
protected:
    void SetUp() override
    {
        ViewFixture::SetUp();
        // One undo step per command, not per event.
        fOwner->fUndo->setGroupsByEvent(false);
        // The saving comes before InstallValueLabelHooks(), or its hooks would be saved as the
        // earlier ones.
        fSavedValues = GetValueShapeHooks();
        fSavedQueries = GetValueShapeQueries();
        fSavedEditing = GetEditingHooks();
        fSavedServices = GetDimensionLayerServices();
        InstallValueLabelHooks();
    }
    void TearDown() override
    {
        // The base goes first, so the document and its views are taken down while the hooks they
        // worked with are still installed.
        ViewFixture::TearDown();
        SetValueShapeHooks(fSavedValues);
        SetValueShapeQueries(fSavedQueries);
        SetEditingHooks(fSavedEditing);
        SetDimensionLayerServices(fSavedServices);
    }
    // A rectangle 50 high and 100 wide with its top at v: Rect(0) spans 0 to 50 and Rect(100)
    // spans 100 to 150, so they do not overlap.
    CQLRectangle* Rect(float v)
    {
        auto* rect = new CQLRectangle(10);
        for (int i = 0; i < 4; ++i)
            rect->SetShapePoint(i, GetRectCorner(CoordRect(v, 0, v + 50, 100), i));
        rect->SetSurfaceManager(fLayer);
        // The corners were set one by one, so the extents are worked out from them before the
        // layer takes the shape.
        rect->RecalcExtents();
        fLayer->AddShape(rect, nullptr, Layer::kAddInFront, true);
        return rect;
    }
    // The action name is matched as text, so it includes the closing colon.
    bool Valid(const char* action)
    {
        MenuItem item(QStringLiteral("item"), QString::fromLatin1(action));
        return fEngine->validateMenuItem(item);
    }
    void Run(void (QLCDocumentScreenView::*command)(const ActionSender&))
    {
        (fEngine.get()->*command)(ActionSender());
    }
    UndoManager& Undo() { return *fOwner->fUndo; }

    ValueShapeHooks fSavedValues;
    ValueShapeQueries fSavedQueries;
    EditingHooks fSavedEditing;
    DimensionLayerServices fSavedServices;
};

TEST_F(ValueLabelCommandsTest, AreaAndPerimeterFollowWhatTheSelectionShows)
{
    CQLRectangle* a = Rect(0);
    CQLRectangle* b = Rect(100);
    for (const char* action :
        {"showArea:", "hideArea:", "showPerimeter:", "hidePerimeter:", "smooth:", "unsmooth:"})
        EXPECT_FALSE(Valid(action)) << action << " with nothing selected";

    fLayer->SelectShape(a, false);
    EXPECT_TRUE(Valid("showArea:"));
    EXPECT_FALSE(Valid("hideArea:"));
    EXPECT_TRUE(Valid("smooth:"));
    Run(&QLCDocumentScreenView::showArea);
    ASSERT_NE(a->GetAttachedArea(), nullptr);
    // Two rectangles and one label.
    EXPECT_EQ(Layer::CountShapes(fLayer), 3u);
    EXPECT_EQ(Undo().undoActionName(), QStringLiteral("Show Area"));
    EXPECT_FALSE(Valid("showArea:"));
    EXPECT_TRUE(Valid("hideArea:"));
    // The perimeter is a label of its own.
    EXPECT_TRUE(Valid("showPerimeter:"));
    EXPECT_FALSE(Valid("hidePerimeter:"));

    // With both selected, only the one without a label gets one.
    fLayer->SelectShape(b, false);
    EXPECT_TRUE(Valid("showArea:"));
    Run(&QLCDocumentScreenView::showArea);
    EXPECT_NE(b->GetAttachedArea(), nullptr);
    // One label more than before; a second one for the first rectangle would make five.
    EXPECT_EQ(Layer::CountShapes(fLayer), 4u);

    fLayer->DeselectAll();
    fLayer->SelectShape(a, false);
    Run(&QLCDocumentScreenView::hideArea);
    EXPECT_EQ(a->GetAttachedArea(), nullptr);
    EXPECT_EQ(Undo().undoActionName(), QStringLiteral("Hide Area"));
    // A single undo has to bring the label back, which relies on each command being one step.
    Undo().undo();
    EXPECT_NE(a->GetAttachedArea(), nullptr);
    EXPECT_EQ(fBeeper.count(), 0);
}

TEST_F(ValueLabelCommandsTest, NothingToChangeOnlyBeeps)
{
    CQLRectangle* a = Rect(0);
    fLayer->SelectShape(a, false);
    Run(&QLCDocumentScreenView::hidePerimeter);
    EXPECT_EQ(fBeeper.count(), 1);
    // A rectangle is no polygon: nothing to smooth, nor a curve to straighten.
    Run(&QLCDocumentScreenView::smooth);
    // The count runs on: one beep from hidePerimeter and one from each of these two. Validation
    // accepts "smooth:" for a selected rectangle, so it is the command itself that finds nothing
    // to do.
    Run(&QLCDocumentScreenView::unsmooth);
    EXPECT_EQ(fBeeper.count(), 3);
    EXPECT_FALSE(Undo().canUndo());
    EXPECT_EQ(Layer::CountShapes(fLayer), 1u);
}

} // namespace
