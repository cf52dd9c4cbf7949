/*
 * Opens a whole document window and checks how its controller joins the rulers, the ruler origin
 * and the cursor read-out. The fixture installs its own tools factory before the window opens, so
 * the controller works with an OriginTools that counts calls. Tests call the controller's ruler
 * delegate methods directly, as a ruler would, and mostly read the outcome from the document's
 * edited flag. That flag is therefore cleared before a step whose effect on it matters.
 */
#include "tests/app/view/WindowTestSupport.h"

#include "app/view/DocumentWindowServices.h"
#include "app/view/QLCursorPositionViewController.h"
#include "app/view/QLRulerView.h"
#include "platform/appkit/ActionSender.h"

using namespace view_test;

namespace {

class OriginTools : public DocumentToolsController {
public:
    void setToolsView(QLDocumentScreenView*) override { }
    void setupDefaultTool() override { }
    void recreateCurrentTool() override { ++fRecreated; }
    void finishCurrentTool() override { ++fFinished; }
    void changeTool(int) override { }
    void changeToolForKeyCode(uint16_t) override { }
    // The comma counts the call first and then returns the flag, which tells the controller
    // whether the drag moved the origin.
    bool runOriginDraggingTool(const ToolEvent&) override { return ++fOriginDrags, fOriginMoves; }
    int fRecreated = 0;
    int fFinished = 0;
    int fOriginDrags = 0;
    bool fOriginMoves = false;
};

class RulersTest : public WindowFixture {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        // Must be set before OpenWindow, which makes the controller that asks for its tools. The
        // unique_ptr hands ownership over; fTools only observes and is good for as long as the
        // controller keeps the tools.
        DocumentToolsController::setFactory([this](QLPDocumentViewController*) {
            auto tools = std::make_unique<OriginTools>();
            fTools = tools.get();
            return tools;
        });
        fController = OpenWindow();
        fScroll = fController->scrollView();
        // Starts each test from an unedited document, whatever opening the window did to the flag.
        Document()->updateChangeCount(ChangeCleared);
    }
    void TearDown() override
    {
        // The window goes first. The factory captures this fixture, so it must be removed before
        // the fixture is gone.
        WindowFixture::TearDown();
        DocumentToolsController::setFactory(nullptr);
    }
    // A drag event at a point of the scroll view.
    ToolEvent DragInScroll(QPointF p, quint64 flags = 0) const
    {
        // The event carries a position in the top window, so the point is mapped there from the
        // scroll view.
        QWidget* top = fScroll->window();
        return ToolEvent::mouse(EventType::LeftMouseDragged, fScroll->mapTo(top, p), flags, 1, top);
    }

    OriginTools* fTools = nullptr;
    QLPDocumentViewController* fController = nullptr;
    QLDocumentScrollView* fScroll = nullptr;
};

} // namespace

TEST_F(RulersTest, RulersAreConnectedAndOriginDropsWhereItIsChangeNothing)
{
    // The rulers may be shown or hidden at the start, so the action runs only when they are
    // hidden.
    if (!fScroll->rulersVisible())
        fController->onRulers();
    QLRulerView* horizontal = fScroll->horizontalRulerView();
    QLRulerView* vertical = fScroll->verticalRulerView();
    ASSERT_TRUE(horizontal && vertical);
    EXPECT_EQ(horizontal->delegate(), fController);
    EXPECT_EQ(vertical->delegate(), fController);
    Document()->updateChangeCount(ChangeCleared);

    const double x = fController->originOffsetFor(horizontal);
    // Reports the offset the ruler already has: a drop in place must not mark the document as
    // edited. The vertical ruler then gets a real change of 50.
    fController->rulerViewDidChangeOriginOffset(horizontal, x);
    EXPECT_FALSE(Document()->isDocumentEdited());
    fController->rulerViewDidChangeOriginOffset(
        vertical, fController->originOffsetFor(vertical) + 50);
    EXPECT_TRUE(Document()->isDocumentEdited());
    EXPECT_NE(fController->originOffsetFor(vertical), 0);

    // The kind already in use changes nothing.
    Document()->updateChangeCount(ChangeCleared);
    // Read first, so that the test holds whichever kind of ruler the document starts with.
    const bool standard = fController->engineView()->isStandardRulers();
    fController->setStandardRulers(standard);
    EXPECT_FALSE(Document()->isDocumentEdited());
    fController->setStandardRulers(!standard);
    EXPECT_TRUE(Document()->isDocumentEdited());
    EXPECT_EQ(fController->engineView()->isStandardRulers(), !standard);
}

TEST_F(RulersTest, RulerDragsGoToGuidesTheOriginToolOrBackToTheRuler)
{
    if (!fScroll->rulersVisible())
        fController->onRulers();
    QLRulerView* horizontal = fScroll->horizontalRulerView();
    const double t = horizontal->height();
    ASSERT_GT(t, 0);

    // Command in the corner square drags a guide (released at once, nothing added).
    fEvents.postAfter(ToolEvent::mouse(EventType::LeftMouseUp, {}, 0, 1, fScroll->window()), 0.01);
    // The mouse-up queued just above, due after 0.01 seconds, ends the guide drag that this call
    // starts. It has to be queued beforehand, since the test cannot act during the call.
    EXPECT_TRUE(fController->rulerViewDidReceiveTrackingEvent(
        horizontal, DragInScroll({t / 2, t / 2}, ModifierFlag::Command)));
    // With Command the same corner square belongs to guides, so the origin tool must not have been
    // asked.
    EXPECT_EQ(fTools->fOriginDrags, 0);
    Document()->updateChangeCount(ChangeCleared);

    // Outside the corner without Command the ruler keeps the drag.
    EXPECT_FALSE(
        fController->rulerViewDidReceiveTrackingEvent(horizontal, DragInScroll({200, t / 2})));

    // An origin drag that moves nothing leaves the document unedited, yet the tool comes back.
    EXPECT_TRUE(
        fController->rulerViewDidReceiveTrackingEvent(horizontal, DragInScroll({t / 2, t / 2})));
    // The current tool is finished for the origin drag and made again after it, once each, even
    // though nothing moved.
    EXPECT_EQ(fTools->fOriginDrags, 1);
    EXPECT_EQ(fTools->fFinished, 1);
    EXPECT_EQ(fTools->fRecreated, 1);
    EXPECT_FALSE(Document()->isDocumentEdited());
    // The same drag again, now reported as a move: this answer alone decides whether the document
    // becomes edited.
    fTools->fOriginMoves = true;
    fController->rulerViewDidReceiveTrackingEvent(horizontal, DragInScroll({t / 2, t / 2}));
    EXPECT_TRUE(Document()->isDocumentEdited());
}

TEST_F(RulersTest, ReadOutFollowsTheFlagAndShowsPositionsFromTheRulerOrigin)
{
    EXPECT_EQ(fController->cursorPositionViewController(), nullptr);
    // The action works as a switch: this first call creates the read-out, and the same call at the
    // end of the test removes it.
    fController->tryToPerform(QStringLiteral("showHideCursorPosition:"), ActionSender());
    QLCursorPositionViewController* readout = fController->cursorPositionViewController();
    ASSERT_TRUE(readout);
    QWidget* v = readout->view();
    const QPoint corner = fScroll->mapTo(fController->view(), QPoint(0, fScroll->height()));
    EXPECT_EQ(v->x(), corner.x() + 25);
    // QRect::bottom() is the last row inside the rectangle, so one is added to get the edge. The
    // read-out sits 25 pixels in from the scroll view's bottom left corner on both axes.
    EXPECT_EQ(v->geometry().bottom() + 1, corner.y() - 25);

    fController->frame()->SetRulerOrigin(CoordPoint(10, 40));
    // Read back from the frame, so the expected values rest on the origin it really keeps. With a
    // horizontal origin of 40, a mouse position of 100 would read 60.
    const CoordPoint origin = fController->frame()->GetRulerOrigin();
    fController->toolDidChangeMouseLPoint(QPointF(100, 200));
    EXPECT_FLOAT_EQ(readout->xValue(), 100 - origin.h);
    EXPECT_FLOAT_EQ(readout->yValue(), 200 - origin.v);

    fController->tryToPerform(QStringLiteral("showHideCursorPosition:"), ActionSender());
    EXPECT_EQ(fController->cursorPositionViewController(), nullptr);
}
