#include "tests/shell/JourneySupport.h"

#include "app/view/QLCDocument.h"
#include "engine/document/CDocument.h"
#include "engine/document/Layer.h"

#include <QPointer>

using namespace shell_test;

namespace {

class FocusJourneyTest : public WindowJourneyTest { };

// A menu opened from the menu bar and left with Escape gives the keyboard back to the
// drawing: a tool letter and a drag then draw a shape.
TEST_F(FocusJourneyTest, EscapeOnAMenuThenALetterDraws)
{
    QLDocument* document = fDocument;
    QMainWindow* window = fWindow;
    QLDocumentScreenView* view = fView;
    ASSERT_TRUE(WaitForFocus(view));
    QMenuBar* bar = window->menuBar();
    ASSERT_NE(bar, nullptr);
    QAction* viewMenu = nullptr;
    for (QAction* action : bar->actions()) {
        if (action->text() == QStringLiteral("View"))
            viewMenu = action;
    }
    ASSERT_NE(viewMenu, nullptr);
    ASSERT_NE(viewMenu->menu(), nullptr);
    Layer* layer = document->cDocument()->document()->GetActiveLayer();
    ASSERT_NE(layer, nullptr);
    const uint64_t before = Layer::CountShapes(layer);

    QPointer<QMenu> menu = viewMenu->menu();
    Play({[bar, viewMenu] {
              QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(viewMenu).center());
          },
        Until([menu] { return menu && menu->isVisible(); }, "the View menu shown"),
        [menu] { QTest::keyClick(menu, Qt::Key_Escape); }});
    ASSERT_FALSE(menu->isVisible());
    EXPECT_TRUE(WaitForFocus(view)) << "the keyboard did not come back to the drawing";
    // The drawing's own items answer again.
    QAction* grid = MenuAction(window, QStringLiteral("showHideGridLines:"));
    ASSERT_NE(grid, nullptr);
    EXPECT_TRUE(grid->isEnabled());

    // The letter goes where the keyboard is, as a typed one would.
    std::vector<Step> steps {[window] {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : window, 'u');
    }};
    for (Step& step : Drag(view, QPoint(120, 120), QPoint(220, 180)))
        steps.push_back(std::move(step));
    Play(std::move(steps));
    EXPECT_EQ(Layer::CountShapes(layer), before + 1);
}

} // namespace
