/*
 * Builds a whole document with its window, feeds scripted mouse events into the document view and
 * checks the shapes and the undo stack after each gesture. The fixture puts a clock-driven event
 * source and a window tracker in place of the platform services while a test runs. A press is
 * taken from that source and handed to the view, while the drags and the release stay queued for
 * the tool to fetch. The steps depend on each other: the line drawn first is the one selected,
 * moved and undone.
 */
#include "tests/app/view/WindowTestSupport.h"

#include "app/tools/ToolsControllerFactory.h"
#include "app/tools/creation/QLLineTool.h"
#include "app/tools/editing/QLArrowTool.h"
#include "app/view/QLDocument.h"
#include "app/view/QLPDocumentViewController.h"
#include "app/view/QLPDocumentWindowController.h"
#include "platform/appkit/ControllerRegistry.h"
#include "platform/appkit/CursorService.h"
#include "platform/appkit/ScreenProvider.h"
#include "platform/appkit/ScriptedEventSource.h"
#include "platform/appkit/WindowTracker.h"

#include <QCoreApplication>

using namespace view_test;

namespace {

// A document window offscreen with the program's tools controller and tools: a drag makes a
// line, a click selects it, a drag moves it, and two Undos take both back.
class DrawSelectMoveEndToEndTest : public ::testing::Test, protected WindowServices {
protected:
    void SetUp() override
    {
        frame_test::StoreApplicationPreferences({});
        InitScreenResolutionUnits(98);
        DocumentFrame::InstallFactory();
        ControllerRegistry::setShared(&fRegistry);
        InstallWindowToolsController();
        RegisterLineTool();
        RegisterArrowTool();
    }
    void TearDown() override
    {
        // Runs while the registry, event source and tracker members still exist, so the document
        // closes with its services in place. The check covers a test that ended before a document
        // was made.
        if (fDocument)
            fDocument->close();
        fDocument.reset();
        DocumentToolsController::setFactory(nullptr);
        ResetWindowTestState();
    }

    ControllerRegistry fRegistry;
    // Declared before the event source that refers to it, because members are destroyed in reverse
    // order and the clock must outlive the source.
    FakeClock fClock;
    ScriptedEventSource fEvents {fClock};
    // Declared after the source it installs, so the guard is destroyed first, while the source is
    // still there. The tracker and its guard follow the same order.
    ScopedService<EventSource> fEventsGuard {&AppKitServices::setEventSource, &fEvents};
    WindowTracker fTracker;
    ScopedService<WindowTracker> fTrackerGuard {&AppKitServices::setWindowTracker, &fTracker};
    std::shared_ptr<QLDocument> fDocument;
};

TEST_F(DrawSelectMoveEndToEndTest, DrawSelectMoveUndoUndo)
{
    fDocument = QLDocument::make();
    fDocument->initWithType(QStringLiteral("Quillon Document"), nullptr);
    fDocument->makeWindowControllers();
    auto* window = dynamic_cast<QLPDocumentWindowController*>(
        fDocument->windowControllers().front().get());
    ASSERT_NE(window, nullptr);
    window->window()->resize(1000, 700);
    window->window()->show();
    QLPDocumentViewController* controller = window->documentViewController();
    ASSERT_NE(controller, nullptr);
    QLDocumentScreenView* view = controller->documentView();
    ASSERT_NE(view, nullptr);
    CDocument* document = fDocument->cDocument()->document();
    // With snapping off, shape points land where the mouse is, so plain coordinate conversion
    // gives the expected values below.
    document->SetSnapToObject(false);
    document->SetSmartSnap(false);
    document->SetSnapToGuides(false);
    document->SetAngleSnap(0);
    if (auto* frame = dynamic_cast<DocumentFrame*>(document->GetFrame()))
        frame->fSnapStep = LongRatio {0, 1};
    Layer* layer = document->GetActiveLayer();
    UndoManager& undo = *fDocument->undoManager();

    controller->toolsController()->changeTool(33);
    ASSERT_NE(dynamic_cast<QLLineTool*>(view->currentTool()), nullptr);
    const QPointF origin = view->currentTool()->scrollOffset() + QPointF(120, 120);
    // Test points include the scroll offset; the view's origin is subtracted here to get the
    // position the event carries.
    const auto post = [&](EventType type, QPointF at, double delay, quint64 flags = 0) {
        fEvents.postAfter(ToolEvent::mouse(type, at - view->viewOrigin(), flags, 0, view), delay);
    };
    // The whole gesture is queued before the press is delivered, because the tool reads the rest
    // of it while handling the press. Three points give four events: a press, two drags and a
    // release at the last point. The list must not be empty.
    const auto gesture = [&](std::vector<QPointF> points, double firstDelay = 0.02) {
        post(EventType::LeftMouseDown, points.front(), 0.5);
        for (size_t i = 1; i < points.size(); ++i)
            post(EventType::LeftMouseDragged, points[i], i == 1 ? firstDelay : 0.02);
        post(EventType::LeftMouseUp, points.back(), 0.02);
        // A fatal assertion in a lambda leaves only the lambda, so after a missing press the test
        // body still goes on.
        std::optional<ToolEvent> down = fEvents.next(EventMasks::LeftMouseDown, EventSource::Forever);
        ASSERT_TRUE(down);
        view->mouseDown(*down);
        QCoreApplication::processEvents(); // the event's undo group closes
    };
    // CPoint takes the vertical coordinate first, hence y before x.
    const auto modelPoint = [&](QPointF p) {
        return layer->SurfaceToModelPoint(
            CPoint(RoundToSurface(float(p.y())), RoundToSurface(float(p.x()))));
    };

    gesture({origin, origin + QPointF(40, 0), origin + QPointF(100, 0)});
    ASSERT_NE(layer->GetFirstShape(), nullptr);
    // This pointer is used up to the first undo, which must therefore change the same shape in
    // place. After the second undo it is not touched again.
    CQLShape* line = layer->GetFirstShape();
    EXPECT_EQ(line->fNext, nullptr);
    EXPECT_EQ(line->GetShapePoint(0), modelPoint(origin));
    // The end comes from the release at 100, not from the drag event at 40.
    EXPECT_EQ(line->GetShapePoint(1), modelPoint(origin + QPointF(100, 0)));
    EXPECT_EQ(undo.undoActionName(), QStringLiteral("Create"));

    controller->toolsController()->changeTool(30);
    ASSERT_NE(dynamic_cast<QLArrowTool*>(view->currentTool()), nullptr);
    // A click on empty space clears the selection, a click on the line selects it.
    post(EventType::LeftMouseDown, origin + QPointF(50, 80), 0.5);
    post(EventType::LeftMouseUp, origin + QPointF(50, 80), 0.05);
    view->mouseDown(*fEvents.next(EventMasks::LeftMouseDown, EventSource::Forever));
    EXPECT_FALSE(layer->HasSelection());
    post(EventType::LeftMouseDown, origin + QPointF(50, 0), 0.5);
    post(EventType::LeftMouseUp, origin + QPointF(50, 0), 0.05);
    view->mouseDown(*fEvents.next(EventMasks::LeftMouseDown, EventSource::Forever));
    ASSERT_TRUE(layer->IsInSelection(line));

    gesture({origin + QPointF(50, 0), origin + QPointF(60, 10), origin + QPointF(80, 30)});
    // Subtracting two converted points cancels the origin of the mapping and rounds both ends as
    // the gesture's points are rounded. The view offset is 80 - 50 = 30 across and 30 down.
    const CoordPoint offset = modelPoint(origin + QPointF(80, 30)) - modelPoint(origin + QPointF(50, 0));
    EXPECT_EQ(line->GetShapePoint(0), modelPoint(origin) + offset);
    EXPECT_EQ(undo.undoActionName(), QStringLiteral("Move"));

    undo.undo();
    // A tolerance is used because moving there and back in floating point need not restore the
    // exact value.
    EXPECT_NEAR(line->GetShapePoint(0).v, modelPoint(origin).v, 1e-3);
    EXPECT_NEAR(line->GetShapePoint(0).h, modelPoint(origin).h, 1e-3);
    EXPECT_EQ(undo.undoActionName(), QStringLiteral("Create"));
    undo.undo();
    EXPECT_EQ(layer->GetFirstShape(), nullptr);
    // An empty stack after two undos shows that the clicks and tool changes added no undo steps.
    EXPECT_FALSE(undo.canUndo());
}

} // namespace
