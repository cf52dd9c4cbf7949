// Dragging the selection out of the drawing with Ctrl (the Command key) held, through the
// assembled program with real Qt events; the drag runs on a recorder, as no Qt drag can run
// offscreen.

#include "tests/shell/JourneySupport.h"

#include "app/view/QLCDocument.h"
#include "engine/document/Layer.h"
#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/DragSessionRecorder.h"
#include "platform/appkit/DraggingSession.h"
#include "platform/appkit/Pasteboard.h"
#include "platform/appkit/PasteboardItem.h"
#include "platform/appkit/PasteboardTypes.h"
#include "platform/appkit/QtEventSource.h"

namespace {

using shell_test::WindowJourneyTest;

class DragOutJourneyTest : public WindowJourneyTest {
protected:
    void SetUp() override
    {
        WindowJourneyTest::SetUp();
        fRecorder = std::make_shared<DragSessionRecorder>();
        DraggingSession::setRunner(fRecorder);
    }
    void TearDown() override
    {
        DraggingSession::setRunner(nullptr);
        WindowJourneyTest::TearDown();
    }

    std::shared_ptr<DragSessionRecorder> fRecorder;
};

TEST_F(DragOutJourneyTest, CtrlDragOfTheSelectionCarriesItsShapes)
{
    QLDocument* document = fDocument;
    QMainWindow* window = fWindow;
    QLDocumentScreenView* view = fView;
    const QPoint centre = view->rect().center();
    const QPoint topLeft = centre + QPoint(-60, -40), bottomRight = centre + QPoint(60, 40);

    std::vector<Step> steps = DrawRectangle(view, topLeft, bottomRight);
    steps.push_back(Letter(view, 'v'));
    steps.push_back([window] { MenuAction(window, QStringLiteral("selectAll:"))->trigger(); });
    Play(steps);
    Layer* layer = document->cDocument()->activeLayer();
    ASSERT_EQ(Layer::CountShapes(layer), 1u);
    ASSERT_TRUE(layer->HasSelection());

    // Ctrl-press on the rectangle's top edge, away from its handles, and drag away.
    const QPoint edge = centre + QPoint(-30, -40);
    Play({Move(view, edge), Press(view, edge, Qt::ControlModifier),
        Move(view, edge + QPoint(30, 30)), Release(view, edge + QPoint(30, 30), Qt::ControlModifier)});
    ASSERT_EQ(fRecorder->sessions().size(), 1u);
    DraggingSession& session = *fRecorder->last();
    EXPECT_EQ(session.view(), view);
    ASSERT_EQ(session.draggingItems().size(), 1u);
    EXPECT_TRUE(session.draggingItems()[0].draggingFrame.adjusted(-2, -2, 2, 2).contains(
        session.startPoint()));
    EXPECT_EQ(session.sourceOperationMask(DraggingContextOutsideApplication),
        unsigned(DragOperationCopy));
    Pasteboard& pasteboard = *session.draggingPasteboard();
    ASSERT_EQ(pasteboard.pasteboardItems().size(), 1u);
    PasteboardItem& item = *pasteboard.pasteboardItems()[0];
    EXPECT_EQ(item.types(),
        (QStringList {PasteboardTypes::shapes(), PasteboardTypes::libraryItem(),
            PasteboardTypes::png()}));
    EXPECT_FALSE(item.dataForType(PasteboardTypes::shapes()).isEmpty());
    EXPECT_FALSE(pasteboard.dataForType(PasteboardTypes::shapes()).isEmpty());
    EXPECT_EQ(Layer::CountShapes(layer), 1u);

    // Dropped back on the drawing, the pasteboard's shapes come in as a copy; the original stays.
    EXPECT_EQ(session.simulateDrop(view, QPointF(centre + QPoint(80, 60))),
        unsigned(DragOperationCopy));
    EXPECT_TRUE(session.hasEnded());
    EXPECT_EQ(Layer::CountShapes(layer), 2u);
}

} // namespace
