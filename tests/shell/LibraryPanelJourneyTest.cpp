// The library panel in the assembled program: Window > Library opens it beside the drawing,
// the drawing's Library toolbar button shows it pressed and closes it again.

#include "tests/shell/JourneySupport.h"

#include "app/view/QLPDocumentWindowController.h"
#include "platform/appkit/ViewController.h"
#include "app/view/QLPToolbarItem.h"
#include "shell/LibraryPanelToggling.h"
#include "shell/QLPAppDelegate.h"
#include "ui/library/QLPLibraryPanelController.h"

#include <QToolBar>
#include <QToolButton>

using namespace shell_test;

namespace {

class LibraryPanelJourneyTest : public WindowJourneyTest {
protected:
    QLPToggleToolbarItem* LibraryButton() const
    {
        for (auto* item : fWindow->findChildren<QLPToggleToolbarItem*>()) {
            if (item->action() == QLatin1String("showHideLibrary:"))
                return item;
        }
        return nullptr;
    }
    QToolButton* ButtonOf(QAction* action) const
    {
        for (QToolBar* bar : fWindow->findChildren<QToolBar*>()) {
            if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(action)))
                return button;
        }
        return nullptr;
    }
};

TEST_F(LibraryPanelJourneyTest, WindowLibraryOpensThePanelAndTheToolbarButtonClosesIt)
{
    QAction* library = MenuAction(fWindow, QStringLiteral("toggleLibrary:"));
    ASSERT_NE(library, nullptr);
    ASSERT_TRUE(library->isEnabled());
    Play({[library] { library->trigger(); }});

    QLPLibraryPanelController* panel = Shell().delegate()->libraryPanel();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->isWindowVisible());
    EXPECT_TRUE(panel->isOpened());
    EXPECT_TRUE(panel->window()->windowFlags() & Qt::Tool);
    ASSERT_NE(panel->window()->findChild<QLineEdit*>(QStringLiteral("Search Field")), nullptr);
    // The menu item is on, and the drawing's button is pressed.
    MenuAction(fWindow, QStringLiteral("toggleLibrary:"));
    EXPECT_TRUE(library->isChecked());
    QLPToggleToolbarItem* button = LibraryButton();
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isToggled());

    // The toolbar button closes it; the button comes up once the panel has gone.
    QToolButton* widget = ButtonOf(button);
    ASSERT_NE(widget, nullptr);
    button->validate(AppKitServices::actionDispatcher());
    ASSERT_TRUE(button->isEnabled());
    Play({[widget] { QTest::mouseClick(widget, Qt::LeftButton); }, [] {}, [] {}});
    EXPECT_FALSE(panel->isWindowVisible());
    EXPECT_FALSE(panel->isOpened());
    EXPECT_FALSE(button->isToggled());

    // Window > Library once more brings it back.
    library = MenuAction(fWindow, QStringLiteral("toggleLibrary:"));
    Play({[library] { library->trigger(); }});
    EXPECT_TRUE(panel->isWindowVisible());
    EXPECT_EQ(Shell().delegate()->libraryPanel(), panel);
}

} // namespace
