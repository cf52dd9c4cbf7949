// Dragging a selection with the arrow tool in a document window, with real mouse events: the
// shapes and the undo step it leaves, what the window shows after it, and the move preview.
#include "tests/app/view/WindowTestSupport.h"
#include "tests/support/ViewPictures.h"

#include "app/tools/ToolsControllerFactory.h"
#include "app/tools/editing/QLArrowTool.h"
#include "platform/appkit/WindowTracker.h"
#include "platform/graphics/WindowGraphicsContext.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

using namespace view_test;

namespace {

// Counts the paints of the tool's overlay.
class OverlayPaints : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && watched->objectName() == QLatin1String("overlayView"))
            ++fCount;
        return false;
    }
    int fCount = 0;
};

class ArrowDragTest : public ::testing::Test, protected WindowServices {
protected:
    void SetUp() override
    {
        frame_test::StoreApplicationPreferences({});
        InitScreenResolutionUnits(98);
        DocumentFrame::InstallFactory();
        ControllerRegistry::setShared(&fRegistry);
        InstallWindowToolsController();
        RegisterArrowTool();
        fDocument = QLDocument::make();
        fDocument->initWithType(QStringLiteral("Quillon Document"), nullptr);
        fDocument->makeWindowControllers();
        auto* window = dynamic_cast<QLPDocumentWindowController*>(
            fDocument->windowControllers().front().get());
        ASSERT_NE(window, nullptr);
        window->window()->resize(900, 650);
        window->window()->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window->window()));
        fController = window->documentViewController();
        fView = fController->documentView();
        fDoc = fDocument->cDocument()->document();
        fDoc->SetSnapToObject(false);
        fDoc->SetSmartSnap(false);
        fDoc->SetSnapToGuides(false);
        if (auto* frame = dynamic_cast<DocumentFrame*>(fDoc->GetFrame()))
            frame->fSnapStep = LongRatio {0, 1};
        fLayer = fDoc->GetActiveLayer();
        fController->toolsController()->changeTool(30);
        ASSERT_NE(dynamic_cast<QLArrowTool*>(fView->currentTool()), nullptr);
        qApp->installEventFilter(&fPaints);
    }
    void TearDown() override
    {
        qApp->removeEventFilter(&fPaints);
        QLArrowTool::setDrawsDragPicture(true);
        QLArrowTool::setDragRestSeconds(0.15);
        if (fDocument)
            fDocument->close();
        fDocument.reset();
        DocumentToolsController::setFactory(nullptr);
        ResetWindowTestState();
    }

    // Rows of lines across the view, every other one selected; the selected ones.
    std::vector<CQLShape*> AddRows()
    {
        const QPointF o = fView->viewOrigin();
        const auto model = [&](QPointF widget) {
            const QPointF s = widget + o;
            return fLayer->SurfaceToModelPoint(CPoint(int(s.y()), int(s.x())));
        };
        std::vector<CQLShape*> selected;
        ShapeArray chosen;
        for (int row = 0; row < 16; ++row) {
            for (int column = 0; column < 3; ++column) {
                const CoordPoint a = model(QPointF(60 + 180 * column, 40 + 22 * row));
                const CoordPoint b = model(QPointF(200 + 180 * column, 52 + 22 * row));
                CQLShape* line = AddLine(fLayer, a.v, a.h, b.v, b.h);
                if ((row + column) % 2 == 0) {
                    chosen.Append(line);
                    selected.push_back(line);
                }
            }
        }
        // Added without a repaint of their own, as a command would ask for one.
        fView->SetNeedsDisplay();
        fLayer->SelectShapes(&chosen, true);
        QCoreApplication::processEvents();
        return selected;
    }
    QPoint WidgetPoint(const CoordPoint& p) const
    {
        const CPoint s = fLayer->ModelToSurfacePoint(p);
        return (QPointF(s.h, s.v) - fView->viewOrigin()).toPoint();
    }

    QImage Shown() { return view_pictures::ShownOver(fView); }
    QImage FullRepaint() { return view_pictures::FullRepaint(fView); }

    // A press at the first point, moves through the others, and a release at the last (or
    // Escape), each from a timer inside the tool's own mouse loop; after each move, once the
    // preview has painted it, afterMove(index of the move). With atRest, the mouse stays at the
    // last point, the tool's loop running, until atRest holds (or the bound runs out).
    void Gesture(const std::vector<QPoint>& points, bool release,
        const std::function<void(size_t)>& afterMove = {}, const std::function<bool()>& atRest = {})
    {
        QWidget* view = fView;
        auto step = std::make_shared<std::function<void(size_t)>>();
        std::weak_ptr<std::function<void(size_t)>> weak = step;
        auto rest = std::make_shared<QElapsedTimer>();
        *step = [=, this](size_t k) {
            auto again = weak.lock();
            if (k == points.size()) {
                if (atRest && !rest->isValid())
                    rest->start();
                if (atRest && !atRest() && rest->elapsed() < 10000) {
                    QTimer::singleShot(5, [again, k] { (*again)(k); });
                    return;
                }
                if (release)
                    QTest::mouseRelease(view, Qt::LeftButton, {}, points.back());
                else
                    QTest::keyClick(view, Qt::Key_Escape);
                return;
            }
            const int before = fPaints.fCount;
            QTest::mouseMove(view, points[k]);
            auto clock = std::make_shared<QElapsedTimer>();
            clock->start();
            auto wait = std::make_shared<std::function<void()>>();
            std::weak_ptr<std::function<void()>> weakWait = wait;
            *wait = [=, this] {
                if (fPaints.fCount == before && clock->elapsed() < 10000) {
                    if (auto w = weakWait.lock())
                        QTimer::singleShot(5, [w] { (*w)(); });
                    return;
                }
                EXPECT_NE(fPaints.fCount, before) << "move " << k << " was not painted";
                if (afterMove)
                    afterMove(k - 1);
                QTimer::singleShot(0, [again, k] { (*again)(k + 1); });
            };
            QTimer::singleShot(0, [wait] { (*wait)(); });
        };
        QTest::mouseMove(view, points.front());
        QCoreApplication::processEvents();
        QTimer::singleShot(0, [step] { (*step)(1); });
        // The tool's loop runs inside the press until the release.
        QTest::mousePress(view, Qt::LeftButton, {}, points.front());
        QCoreApplication::processEvents();
    }

    ControllerRegistry fRegistry;
    WindowTracker fTracker;
    ScopedService<WindowTracker> fTrackerGuard {&AppKitServices::setWindowTracker, &fTracker};
    std::shared_ptr<QLDocument> fDocument;
    QLPDocumentViewController* fController = nullptr;
    QLDocumentScreenView* fView = nullptr;
    CDocument* fDoc = nullptr;
    Layer* fLayer = nullptr;
    OverlayPaints fPaints;
};

// The pixels whose channels differ by more than a shade or two: along the edges of lines,
// where an offset converted from the drawing's units rounds otherwise, a shade of a step or two
// may differ; a preview a pixel off differs by far more.
int FarPixels(const QImage& one, const QImage& other)
{
    if (one.size() != other.size())
        return one.width() * one.height() + 1;
    int far = 0;
    for (int y = 0; y < one.height(); ++y)
        for (int x = 0; x < one.width(); ++x) {
            const QRgb a = one.pixel(x, y), b = other.pixel(x, y);
            const int d = std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                std::abs(qBlue(a) - qBlue(b))});
            far += d > 2;
        }
    return far;
}

// The press, on a selected line away from its ends, and moves on the way, one far past what
// the preview's picture holds.
std::vector<QPoint> Path(QPoint from)
{
    return {from, from + QPoint(3, 2), from + QPoint(9, 5), from + QPoint(-14, 7),
        from + QPoint(-20, 300), from + QPoint(40, 270), from + QPoint(25, 18)};
}

TEST_F(ArrowDragTest, ADragMovesTheSelectionByTheMouseInOneUndoStepAndShowsWhatARepaintShows)
{
    const std::vector<CQLShape*> selected = AddRows();
    std::vector<std::pair<CoordPoint, CoordPoint>> before;
    for (CQLShape* shape = fLayer->GetFirstShape(); shape; shape = shape->fNext)
        before.emplace_back(shape->GetShapePoint(0), shape->GetShapePoint(1));
    CQLShape* pressed = selected[4];
    const QPoint from
        = (WidgetPoint(pressed->GetShapePoint(0)) + WidgetPoint(pressed->GetShapePoint(1))) / 2;
    const std::vector<QPoint> path = Path(from);
    UndoManager& undo = *fDocument->undoManager();
    ASSERT_FALSE(undo.canUndo());
    const auto model = [&](QPoint widget) {
        const QPointF s = QPointF(widget) + fView->viewOrigin();
        return fLayer->SurfaceToModelPoint(CPoint(int(s.y()), int(s.x())));
    };
    const QPointF origin = fView->viewOrigin();

    Gesture(path, true);

    ASSERT_EQ(fView->viewOrigin(), origin) << "the drag stays in the view";
    const CoordPoint offset = model(path.back()) - model(path.front());
    size_t i = 0;
    for (CQLShape* shape = fLayer->GetFirstShape(); shape; shape = shape->fNext, ++i) {
        const bool moves = shape->IsSelected();
        for (int k = 0; k < 2; ++k) {
            const CoordPoint was = k ? before[i].second : before[i].first;
            const CoordPoint now = shape->GetShapePoint(k);
            const CoordPoint wanted = moves ? was + offset : was;
            EXPECT_NEAR(now.v, wanted.v, 1e-3) << i;
            EXPECT_NEAR(now.h, wanted.h, 1e-3) << i;
        }
    }
    EXPECT_EQ(undo.undoActionName(), QStringLiteral("Move"));
    // The view shows the drawing where it is now, as a full repaint draws it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return Shown() == FullRepaint(); }, 10000));

    undo.undo();
    EXPECT_FALSE(undo.canUndo()) << "the drag made one undo step";
    i = 0;
    for (CQLShape* shape = fLayer->GetFirstShape(); shape; shape = shape->fNext, ++i) {
        EXPECT_NEAR(shape->GetShapePoint(0).v, before[i].first.v, 1e-3) << i;
        EXPECT_NEAR(shape->GetShapePoint(1).h, before[i].second.h, 1e-3) << i;
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return Shown() == FullRepaint(); }, 10000));
}

TEST_F(ArrowDragTest, TheMovePreviewShowsWhatDrawingTheSelectionAtEachOffsetShows)
{
    const std::vector<CQLShape*> selected = AddRows();
    CQLShape* pressed = selected[4];
    const QPoint from
        = (WidgetPoint(pressed->GetShapePoint(0)) + WidgetPoint(pressed->GetShapePoint(1))) / 2;
    const std::vector<QPoint> path = Path(from);
    std::vector<QImage> moved, drawn;
    // Escape takes each drag back: both start from the same drawing.
    Gesture(path, false, [&](size_t) { moved.push_back(Shown()); });
    QLArrowTool::setDrawsDragPicture(false);
    Gesture(path, false, [&](size_t) { drawn.push_back(Shown()); });
    ASSERT_EQ(moved.size(), path.size() - 1);
    ASSERT_EQ(drawn.size(), moved.size());
    EXPECT_FALSE(fDocument->undoManager()->canUndo());
    for (size_t k = 0; k < moved.size(); ++k) {
        SCOPED_TRACE(k);
        if (k > 0) {
            EXPECT_NE(moved[k], moved[k - 1]) << "the preview follows the mouse";
        }
        EXPECT_EQ(FarPixels(moved[k], drawn[k]), 0);
    }
}

TEST_F(ArrowDragTest, ADragOffFromWholePixelsMovesThePictureAndShowsTheDrawingOnceAtRest)
{
    // Snapped to a step of a pixel and a half, the offsets fall between pixels.
    auto* frame = dynamic_cast<DocumentFrame*>(fDoc->GetFrame());
    ASSERT_NE(frame, nullptr);
    frame->fSnapStep = LongRatio {4, 1};
    const std::vector<CQLShape*> selected = AddRows();
    CQLShape* pressed = selected[4];
    const QPoint from
        = (WidgetPoint(pressed->GetShapePoint(0)) + WidgetPoint(pressed->GetShapePoint(1))) / 2;
    const std::vector<QPoint> path {
        from, from + QPoint(7, 5), from + QPoint(3, 2), from + QPoint(12, 7), from + QPoint(7, 4)};

    // What drawing the selection at the last offset shows; Escape takes the drag back.
    QLArrowTool::setDrawsDragPicture(false);
    QImage drawn;
    Gesture(path, false, [&](size_t k) {
        if (k + 2 == path.size())
            drawn = Shown();
    });
    ASSERT_FALSE(drawn.isNull());
    QLArrowTool::setDrawsDragPicture(true);

    // Rest only once the gesture is over, however long a busy machine holds a move back.
    QLArrowTool::setDragRestSeconds(2);
    const int before = QLArrowTool::dragSelectionDrawings();
    int whileMoving = -1, farWhileMoving = -1;
    bool rested = false;
    Gesture(
        path, false,
        [&](size_t k) {
            if (k + 2 == path.size()) {
                whileMoving = QLArrowTool::dragSelectionDrawings() - before;
                farWhileMoving = FarPixels(Shown(), drawn);
            }
        },
        [&] { return rested = FarPixels(Shown(), drawn) == 0; });
    // The moves only moved the picture drawn at the first, to the nearest pixel, which shows
    // at the last offset; at rest, the selection was drawn once more where it lies.
    EXPECT_EQ(whileMoving, 1);
    ASSERT_GT(farWhileMoving, 0) << "the last offset is one where rounding shows";
    EXPECT_TRUE(rested) << "at rest the preview shows what drawing the selection shows";
    EXPECT_EQ(QLArrowTool::dragSelectionDrawings() - before, 2);
    EXPECT_FALSE(fDocument->undoManager()->canUndo());
}

} // namespace
