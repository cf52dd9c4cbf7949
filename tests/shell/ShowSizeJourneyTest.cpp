// The show-size read-out in the assembled program: on from the start, and never in the way of
// the keyboard.

#include "tests/shell/JourneySupport.h"

#include "app/view/QLPToolbarItem.h"
#include "app/view/QLTool.h"
#include "platform/appkit/PlatformNotificationCenter.h"
#include "platform/appkit/WindowNotifications.h"
#include "platform/appkit/WindowTracker.h"
#include "ui/panels/QLShowSizeFloatingPalette.h"

#include <QGuiApplication>
#include <QLabel>
#include <QWindow>

using namespace shell_test;

namespace {

class ShowSizeJourneyTest : public WindowJourneyTest {
protected:
    // A key typed as a person types it: to whichever window has the keyboard.
    static Step Typed(Qt::Key key, Qt::KeyboardModifiers mods = {})
    {
        return [key, mods] {
            QWindow* focus = QGuiApplication::focusWindow();
            if (!focus) {
                ADD_FAILURE() << "no window has the keyboard";
                return;
            }
            QTest::keyClick(focus, key, mods);
        };
    }
    static Step Typed(char letter)
    {
        return [letter] {
            QWindow* focus = QGuiApplication::focusWindow();
            if (!focus) {
                ADD_FAILURE() << "no window has the keyboard";
                return;
            }
            QTest::keyClick(focus, letter);
        };
    }
};

// At launch Show Size is on, its menu item checked and its toolbar button lit. A rectangle drag
// shows the read-out beside the pointer; the drawing's window stays key all the while (its tool is never told it lost the keyboard), and afterwards a tool letter picks its
// tool and the undo key takes the rectangle back.
TEST_F(ShowSizeJourneyTest, TypedKeysReachTheDrawingAfterADragWithTheReadOut)
{
    auto* palette = dynamic_cast<QLShowSizeFloatingPalette*>(&QLShowSizePalette::sharedPalette());
    ASSERT_NE(palette, nullptr);
    EXPECT_TRUE(palette->isActive());
    QAction* showSize = MenuAction(fWindow, QStringLiteral("showSize:"));
    ASSERT_NE(showSize, nullptr);
    EXPECT_TRUE(showSize->isChecked());
    QLPToggleToolbarItem* button = nullptr;
    for (auto* item : fWindow->findChildren<QLPToggleToolbarItem*>())
        if (item->objectName() == QLatin1String("showSizeButton"))
            button = item;
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isToggled());

    int resigned = 0;
    PlatformNotificationCenter& center = AppKitServices::notificationCenter();
    center.addObserver(this, WindowNotification::DidResignKey, fWindow,
        [&resigned](const PlatformNotification&) { ++resigned; });
    const uint64_t before = Layer::CountShapes(fLayer);
    bool shown = false;
    QString firstRow;
    std::vector<Step> steps {Typed('u')};
    Append(steps, Drag(fView, QPoint(120, 120), QPoint(200, 180)));
    steps.insert(steps.end() - 1, [&] {
        shown = palette->window()->isVisible();
        firstRow = palette->labels().at(0)->text();
    });
    Play(std::move(steps));
    EXPECT_TRUE(shown);
    EXPECT_TRUE(firstRow.startsWith(QStringLiteral("X = "))) << firstRow.toStdString();
    EXPECT_FALSE(palette->window()->isVisible());
    center.removeObserver(this);
    EXPECT_EQ(resigned, 0);
    ASSERT_EQ(Layer::CountShapes(fLayer), before + 1);

    EXPECT_EQ(QGuiApplication::focusWindow(), fWindow->windowHandle());
    EXPECT_EQ(QApplication::focusWidget(), fView);
    EXPECT_EQ(AppKitServices::windowTracker().keyWindow(), fWindow);
    Play({Typed('l')});
    ASSERT_NE(fView->currentTool(), nullptr);
    EXPECT_EQ(fView->currentTool()->toolType(), 33);
    Play({Typed(Qt::Key_Z, Qt::ControlModifier)});
    EXPECT_EQ(Layer::CountShapes(fLayer), before);
}

} // namespace
