// A plan sheet at 1:50 from the shipped templates: its rulers read the real metres of the plan,
// and sizes show with the places a plan needs.

#include "tests/shell/ShippedTemplatesJourney.h"

#include "app/view/QLDocumentScrollView.h"
#include "app/view/QLPDocumentViewController.h"
#include "app/view/QLPDocumentWindowController.h"
#include "app/view/QLRulerView.h"
#include "engine/document/CDocument.h"
#include "platform/appkit/QtModalRunner.h"
#include "platform/graphics/RecordingGraphicsContext.h"
#include "shell/TemplateCatalogue.h"
#include "ui/panels/QLPResizePanelViewController.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

#include <optional>

using namespace shell_test;

namespace {

class PlanSheetJourneyTest : public ShippedTemplatesJourneyTest {
protected:
    // File > New from Template…, the plan sheets' group, a double click on "A3 Plan 1:50":
    // the new drawing.
    QLDocument* OpenPlanSheet() { return NewFromTemplate(QStringLiteral("A3 Plan 1:50"), 6); }

    static QLPResizePanelViewController* SizePanel(QLDocument* document)
    {
        auto* window = dynamic_cast<QLPDocumentWindowController*>(
            document->windowControllers().front().get());
        return window && window->documentViewController()
            ? window->documentViewController()->findChild<QLPResizePanelViewController*>()
            : nullptr;
    }

    // The largest number the ruler labels over its whole length.
    static double LargestLabel(QLRulerView* ruler)
    {
        RecordingGraphicsContext context;
        double largest = 0;
        for (const RulerLabel& label : ruler->drawRect(QRectF(ruler->rect()), context)) {
            bool ok = false;
            const double value = label.text.toDouble(&ok);
            if (ok)
                largest = std::max(largest, value);
        }
        return largest;
    }

    QtModalRunner fRunner;
    ScopedService<ModalRunner> fRunnerGuard {&AppKitServices::setModalRunner, &fRunner};
};

// The 1:50 plan opens with its rulers shown at the plan's scale, reading about 20 m across the
// sheet; Standard Rulers reads paper metres and Scale Rulers the plan's again. A rectangle
// sized 5 m by 2500 mm in the size fields shows 2.50 m, not a rounded 2 m.
TEST_F(PlanSheetJourneyTest, APlanSheetRulesAndSizesInRealMetres)
{
    QLDocument* plan = OpenPlanSheet();
    ASSERT_NE(plan, nullptr);
    QMainWindow* window = WindowOf(plan);
    QLDocumentScreenView* view = DrawingViewOf(plan);
    ASSERT_TRUE(window && view);
    auto* scroll = window->findChild<QLDocumentScrollView*>();
    ASSERT_NE(scroll, nullptr);
    EXPECT_TRUE(scroll->rulersVisible());
    EXPECT_FALSE(view->isStandardRulers());
    QLRulerView* ruler = scroll->horizontalRulerView();
    ASSERT_NE(ruler, nullptr);
    ASSERT_TRUE(ruler->isVisible());

    // At 1:50 an A3 sheet's 420 mm are 21 m; the visible part reads several metres.
    const double scaled = LargestLabel(ruler);
    EXPECT_GT(scaled, 1.0);
    QAction* standard = MenuAction(window, QStringLiteral("onStandardRulers:"));
    ASSERT_NE(standard, nullptr);
    standard->trigger();
    QCoreApplication::processEvents(QEventLoop::AllEvents, 2000);
    EXPECT_TRUE(view->isStandardRulers());
    EXPECT_NEAR(LargestLabel(ruler) * 50, scaled, scaled / 4);
    QAction* scale = MenuAction(window, QStringLiteral("onScaleRulers:"));
    ASSERT_NE(scale, nullptr);
    scale->trigger();
    QCoreApplication::processEvents(QEventLoop::AllEvents, 2000);
    EXPECT_FALSE(view->isStandardRulers());
    EXPECT_DOUBLE_EQ(LargestLabel(ruler), scaled);

    Layer* layer = plan->cDocument()->activeLayer();
    ASSERT_NE(layer, nullptr);
    const uint64_t before = Layer::CountShapes(layer);
    Play(DrawRectangle(view, QPoint(120, 120), QPoint(220, 180)));
    ASSERT_EQ(Layer::CountShapes(layer), before + 1);
    QLPResizePanelViewController* panel = SizePanel(plan);
    ASSERT_NE(panel, nullptr);
    QLineEdit* width = panel->parametersField(1);
    QLineEdit* height = panel->parametersField(2);
    auto* apply = panel->view()->findChild<QPushButton*>(QStringLiteral("applyButton"));
    ASSERT_TRUE(width && height && apply);
    const QPoint inWidth = width->rect().center(), inHeight = height->rect().center(),
                 onApply = apply->rect().center();
    Play({Move(width, inWidth), Press(width, inWidth), Release(width, inWidth),
        Key(width, Qt::Key_A, Qt::ControlModifier),
        [width] { QTest::keyClicks(width, QStringLiteral("5 m")); }, Key(width, Qt::Key_Tab),
        Move(height, inHeight), Press(height, inHeight), Release(height, inHeight),
        Key(height, Qt::Key_A, Qt::ControlModifier),
        [height] { QTest::keyClicks(height, QStringLiteral("2500 mm")); },
        Key(height, Qt::Key_Return), Move(apply, onApply), Press(apply, onApply),
        Release(apply, onApply)});
    EXPECT_EQ(width->text(), QStringLiteral("5.00 m"));
    EXPECT_EQ(height->text(), QStringLiteral("2.50 m"));
}

// The sheet's frame and title box lie locked on a layer of their own under the drawing layer,
// which is the active one: Select All and Delete take the drawn shapes and leave the sheet,
// and a click on the sheet picks nothing of it.
TEST_F(PlanSheetJourneyTest, TheSheetLiesLockedUnderTheDrawingLayer)
{
    QLDocument* plan = OpenPlanSheet();
    ASSERT_NE(plan, nullptr);
    QMainWindow* window = WindowOf(plan);
    QLDocumentScreenView* view = DrawingViewOf(plan);
    ASSERT_TRUE(window && view);
    CDocument* document = plan->cDocument()->document();
    ASSERT_EQ(document->GetLayerCount(), 2);
    Layer* sheet = document->GetFirstLayer();
    Layer* drawing = document->GetLastLayer();
    EXPECT_EQ(sheet->GetName(), "Sheet");
    EXPECT_EQ(document->GetActiveLayer(), drawing);
    ASSERT_EQ(Layer::CountShapes(sheet), 2u);
    for (CQLShape* s = sheet->GetFirstShape(); s; s = s->fNext)
        EXPECT_TRUE(s->IsLocked());
    EXPECT_EQ(Layer::CountShapes(drawing), 0u);

    ASSERT_TRUE(WaitForFocus(view));
    // A click with the selection tool on the outline of a sheet's shape, away from the drawn
    // rectangle, picks nothing; Select All takes only the drawn rectangle, and Delete leaves
    // the sheet.
    const QRect drawn = QRect(QPoint(160, 140), QPoint(260, 200)).adjusted(-20, -20, 20, 20);
    const QRect seen = view->rect().adjusted(10, 10, -10, -10);
    std::optional<QPoint> outline;
    for (CQLShape* s = sheet->GetFirstShape(); s && !outline; s = s->fNext) {
        const CoordRect e = s->GetExtents();
        for (int i = 1; i < 20 && !outline; ++i) {
            const float f = i / 20.f;
            const float v = e.top + (e.bottom - e.top) * f, h = e.left + (e.right - e.left) * f;
            for (CoordPoint p : {CoordPoint(e.top, h), CoordPoint(e.bottom, h),
                     CoordPoint(v, e.left), CoordPoint(v, e.right)}) {
                const CPoint at = sheet->ModelToSurfacePoint(p);
                const QPoint onView = QPoint(at.h, at.v) - view->viewOrigin().toPoint();
                if (seen.contains(onView) && !drawn.contains(onView)) {
                    outline = onView;
                    break;
                }
            }
        }
    }
    ASSERT_TRUE(outline) << "no sheet's outline shows in the view";
    const QPoint onSheet = *outline;
    std::vector<Step> steps = DrawRectangle(view, QPoint(160, 140), QPoint(260, 200));
    Append(steps,
        {Until([drawing] { return Layer::CountShapes(drawing) == 1; }, "the drawn rectangle"),
            Letter(view, 'v'), Move(view, onSheet + QPoint(12, 9)), Move(view, onSheet),
            Press(view, onSheet), Release(view, onSheet),
            Until([drawing] { return !drawing->HasSelection(); }, "the rectangle deselected"),
            [window, sheet] {
                EXPECT_FALSE(sheet->HasSelection());
                QAction* all = MenuAction(window, QStringLiteral("selectAll:"));
                ASSERT_TRUE(all && all->isEnabled());
                all->trigger();
            },
            Until([drawing] { return drawing->HasSelection(); }, "the rectangle selected"),
            Key(view, Qt::Key_Delete),
            Until([drawing] { return Layer::CountShapes(drawing) == 0; },
                "the drawn rectangle deleted")});
    Play(steps);
    EXPECT_EQ(Layer::CountShapes(drawing), 0u);
    EXPECT_EQ(Layer::CountShapes(sheet), 2u);
    EXPECT_FALSE(sheet->HasSelection());
    EXPECT_FALSE(drawing->HasSelection());
}

} // namespace
