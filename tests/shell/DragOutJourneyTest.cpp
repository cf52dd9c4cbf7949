// Dragging the selection out of the drawing with Ctrl (the Command key) held, through the
// assembled program with real Qt events; the drag runs on a recorder, as no Qt drag can run
// offscreen.

#include "tests/shell/JourneySupport.h"

#include "app/view/DocumentFrame.h"
#include "app/view/QLCDocument.h"
#include "app/view/QLDocumentScrollView.h"
#include "engine/document/CDocument.h"
#include "engine/document/Layer.h"
#include "engine/shapes/CQLShape.h"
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
        Move(view, edge + QPoint(30, 30)),
        Release(view, edge + QPoint(30, 30), Qt::ControlModifier)});
    ASSERT_EQ(fRecorder->sessions().size(), 1u);
    DraggingSession& session = *fRecorder->last();
    EXPECT_EQ(session.view(), view);
    ASSERT_EQ(session.draggingItems().size(), 1u);
    EXPECT_TRUE(session.draggingItems()[0]
                    .draggingFrame.adjusted(-2, -2, 2, 2)
                    .contains(session.startPoint()));
    EXPECT_EQ(session.sourceOperationMask(DraggingContextOutsideApplication),
        unsigned(DragOperationCopy));
    Pasteboard& pasteboard = *session.draggingPasteboard();
    ASSERT_EQ(pasteboard.pasteboardItems().size(), 1u);
    PasteboardItem& item = *pasteboard.pasteboardItems()[0];
    EXPECT_EQ(item.types(),
        (QStringList {
            PasteboardTypes::shapes(), PasteboardTypes::libraryItem(), PasteboardTypes::png()}));
    EXPECT_FALSE(item.dataForType(PasteboardTypes::shapes()).isEmpty());
    EXPECT_FALSE(pasteboard.dataForType(PasteboardTypes::shapes()).isEmpty());
    EXPECT_EQ(Layer::CountShapes(layer), 1u);

    // Dropped back on the drawing, the pasteboard's shapes come in as a copy; the original stays.
    EXPECT_EQ(
        session.simulateDrop(view, QPointF(centre + QPoint(80, 60))), unsigned(DragOperationCopy));
    EXPECT_TRUE(session.hasEnded());
    EXPECT_EQ(Layer::CountShapes(layer), 2u);
}

// A plain drag of the selection that leaves the drawing, as on its way to the library, scrolls
// the drawing along but carries the rectangle no further than the drawing's edge; back inside,
// the pointer moves it again.
TEST_F(DragOutJourneyTest, APlainDragLeavingTheDrawingKeepsTheShapesOnIt)
{
    QLDocumentScreenView* view = fView;
    const QPoint centre = view->rect().center();
    std::vector<Step> steps
        = DrawRectangle(view, centre + QPoint(-60, -40), centre + QPoint(60, 40));
    steps.push_back(Letter(view, 'v'));
    Play(steps);
    ASSERT_EQ(Layer::CountShapes(fLayer), 1u);
    CQLShape* rectangle = fLayer->GetFirstShape();
    ASSERT_TRUE(fLayer->HasSelection());
    auto* frame = dynamic_cast<DocumentFrame*>(fDocument->cDocument()->document()->GetFrame());
    auto* scroll = fWindow->findChild<QLDocumentScrollView*>();
    ASSERT_TRUE(frame && scroll);
    const CoordRect drawing = frame->GetZoomedExtentInLayerUnits();
    const CoordRect before = rectangle->GetExtents();

    // Press on the top edge and glide out past the drawing's right side; hold there while the
    // drawing scrolls as far as it goes, then let go outside.
    const QPoint edge = centre + QPoint(-30, -40);
    const QPoint outside(view->width() + 240, edge.y());
    const double startLeft = scroll->visibleDocumentRect().left();
    std::vector<Step> drag {Move(view, edge), Press(view, edge)};
    for (int i = 1; i <= 8; ++i)
        drag.push_back(Move(view, edge + (outside - edge) * i / 8));
    drag.push_back(Until(
        [scroll, startLeft, view] {
            return scroll->visibleDocumentRect().left() > startLeft + 2 * view->width();
        },
        "the drawing scrolled along"));
    drag.push_back(Release(view, outside));
    Play(drag);
    const CoordRect after = rectangle->GetExtents();
    EXPECT_GT(after.left, before.left) << "the rectangle did not follow the pointer";
    EXPECT_LE(after.right, drawing.right + 1) << "moved past the drawing's edge";
    EXPECT_GE(after.left, drawing.left - 1);
    EXPECT_NEAR(after.Width(), before.Width(), 1);
}

} // namespace
