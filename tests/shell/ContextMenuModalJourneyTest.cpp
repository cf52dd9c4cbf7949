// Every item of the drawing's contextual menus that opens a window, clicked as a hand clicks
// it, its submenus' included, and run by the real modal runner: the window closes with
// Escape, and the drawing still closes and the program still quits afterwards.

#include "tests/shell/JourneySupport.h"

#include "engine/document/Layer.h"
#include "engine/shapes/CQLRectangle.h"
#include "platform/appkit/QtModalRunner.h"

#include <QEventLoop>

namespace {

using shell_test::WindowJourneyTest;

class ContextMenuModalJourneyTest : public WindowJourneyTest {
protected:
    void TearDown() override
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        WindowJourneyTest::TearDown();
    }

    // The item of the shown menu with that title.
    static QAction* ItemOf(QMenu* menu, const QString& title)
    {
        for (QAction* action : menu->actions())
            if (action->text() == title)
                return action;
        return nullptr;
    }

    QtModalRunner fRunner;
    ScopedService<ModalRunner> fRunnerGuard {&AppKitServices::setModalRunner, &fRunner};
};

TEST_F(ContextMenuModalJourneyTest, EveryItemThatOpensAWindowClosesAndTheDrawingStillCloses)
{
    auto* rectangle = new CQLRectangle();
    rectangle->SetShapePoint(0, CoordPoint(100, 100));
    rectangle->SetShapePoint(1, CoordPoint(160, 200));
    rectangle->SetSurfaceManager(fLayer);
    fLayer->AddShape(rectangle, nullptr, Layer::kAddInFront, true);

    struct Case {
        bool selected;
        QStringList path; // the titles from the menu to the item
    };
    const std::vector<Case> cases {
        {true, {"Edit", "Move..."}},
        {true, {"Edit", "Expand/Contract..."}},
        {true, {"Arrange", "Rotate Options..."}},
        {false, {"Set Scale/Units..."}},
        {false, {"Drawing Size..."}},
        {false, {"Page Setup..."}},
        {false, {"Set Angle Snap", "Custom…"}},
    };
    const QPoint empty = fView->rect().bottomRight() - QPoint(40, 40);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.join(u'>').toStdString());
        fLayer->DeselectAll();
        if (c.selected)
            fLayer->SelectShape(rectangle, true);
        bool opened = false;
        bool reached = false;
        QPointer<QMenu> top;
        QPointer<QMenu> clicked;
        // The steps run inside an event loop of their own, as the program's clicks come
        // from its main loop: a window's loop is then a nested one.
        QEventLoop outer;
        std::vector<Step> steps {
            [&outer] { outer.exec(); },
            [&] { QTest::mousePress(fView, Qt::RightButton, {}, empty); },
            [&] { QTest::mouseRelease(fView, Qt::RightButton, {}, empty); },
        };
        for (int i = 0; i < c.path.size(); ++i) {
            const QString title = c.path[i];
            const bool last = i + 1 == c.path.size();
            steps.push_back([title, last, &reached, &top, &clicked] {
                QMenu* menu = nullptr;
                (void)QTest::qWaitFor([&] {
                    menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                    return menu && ItemOf(menu, title) && menu->isVisible();
                }, 10000);
                ASSERT_NE(menu, nullptr);
                QAction* item = ItemOf(menu, title);
                ASSERT_NE(item, nullptr) << title.toStdString();
                if (!top)
                    top = menu;
                const QPoint at = menu->actionGeometry(item).center();
                QTest::mouseMove(menu, at);
                if (last) {
                    reached = true;
                    clicked = menu;
                    // The click's own release runs the item, and with it the window's loop.
                    QTest::mouseClick(menu, Qt::LeftButton, {}, at);
                } else {
                    QTest::mouseClick(menu, Qt::LeftButton, {}, at);
                    (void)QTest::qWaitFor([&] { return item->menu() && item->menu()->isVisible(); },
                        10000);
                }
            });
        }
        steps.push_back([&] {
            QWidget* shown = nullptr;
            // Escape goes to the window in front: it is waited for to be the active one, or
            // the key would reach the drawing's window behind it.
            (void)QTest::qWaitFor(
                [&] {
                    shown = fRunner.attachedSheet(fWindow);
                    if (!shown)
                        shown = QApplication::activeModalWidget();
                    return InFront(shown);
                },
                kWaitMs);
            ASSERT_NE(shown, nullptr);
            ASSERT_TRUE(InFront(shown)) << "the window never came to the front";
            opened = true;
            // The menus whose click runs this window's loop are still there.
            EXPECT_FALSE(top.isNull()) << "the contextual menu went during the window's run";
            EXPECT_FALSE(clicked.isNull()) << "the clicked menu went during the window's run";
            QTest::keyClick(shown, Qt::Key_Escape);
        });
        steps.push_back([&outer] { outer.quit(); });
        steps.push_back([] {});
        Play(steps);
        EXPECT_TRUE(reached);
        EXPECT_TRUE(opened);
        EXPECT_EQ(fRunner.attachedSheet(fWindow), nullptr);
        EXPECT_FALSE(fRunner.isRunningModal());
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        EXPECT_TRUE(fWindow->isVisible());
    }

    // The window closes with its key (nothing was changed: no question), and the program quits.
    // The drawing's window is in front again, as the window manager puts it back.
    fWindow->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(fWindow, kWaitMs));
    QPointer<QMainWindow> window = fWindow;
    Play({Key(fWindow, Qt::Key_W, Qt::ControlModifier), [] {}});
    ASSERT_SOON(window.isNull() || !window->isVisible());
    EXPECT_TRUE(Shell().documents()->documents().empty());
}

} // namespace
