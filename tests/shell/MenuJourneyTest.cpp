// The menu bar as a user meets it: the keys of the program's shortcut list, the states its
// items show, and the Window menu's list of open drawings.

#include "tests/shell/JourneySupport.h"

#include "app/view/QLCDocumentScreenView.h"
#include "platform/appkit/Pasteboard.h"
#include "platform/appkit/WindowTracker.h"
#include "engine/fileio/PreferencesStorage.h"

#include <QSet>

namespace {

using shell_test::JourneyTest;

class MenuJourneyTest : public JourneyTest {
protected:
    // A launched drawing whose view has the keyboard.
    QLDocument* Launch()
    {
        QLDocument* document = LaunchWithDrawing();
        if (QMainWindow* window = WindowOf(document)) {
            window->activateWindow();
            DrawingViewOf(document)->setFocus();
        }
        // The window becomes key.
        Play({[] {}});
        return document;
    }

    // How many times the menu bar's item sending the action is chosen from now on.
    static std::shared_ptr<int> CountTriggers(QMainWindow* window, const char* action)
    {
        auto count = std::make_shared<int>(0);
        MenuItem* item = QLMainMenu::itemWithAction(window->menuBar(), QString::fromLatin1(action));
        if (item)
            QObject::connect(item, &QAction::triggered, item, [count] { ++*count; });
        return count;
    }

    static QString Title(QWidget* window)
    {
        return window->windowTitle().remove(QLatin1String("[*]"));
    }

    // The menu's entries for open drawing windows, as it shows.
    static QList<QAction*> WindowEntries(QMainWindow* window)
    {
        auto* menu = window->menuBar()->findChild<QMenu*>(QStringLiteral("windowMenu"));
        if (!menu)
            return {};
        emit menu->aboutToShow();
        QList<QAction*> entries;
        for (QAction* action : menu->actions())
            if (action->property(QLMainMenu::kWindowListProperty).toBool()
                && !action->isSeparator())
                entries.append(action);
        return entries;
    }
};

TEST_F(MenuJourneyTest, TheListedShortcutsReachTheirItems)
{
    QLDocument* document = Launch();
    ASSERT_NE(document, nullptr);
    QMainWindow* window = WindowOf(document);
    QLDocumentScreenView* view = DrawingViewOf(document);
    const std::shared_ptr<int> saveAs = CountTriggers(window, "saveDocumentAs:");
    const std::shared_ptr<int> zoomIn = CountTriggers(window, "zoomIn:");
    const std::shared_ptr<int> preferences = CountTriggers(window, "showPreferences:");
    const double zoom = view->engineView()->zoom();
    Play({Key(view, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier),
        Key(view, Qt::Key_Equal, Qt::ControlModifier), Key(view, Qt::Key_Plus, Qt::ControlModifier),
        Key(view, Qt::Key_Comma, Qt::ControlModifier)});
    EXPECT_EQ(*saveAs, 1);
    EXPECT_EQ(fFiles.saveRequests().size(), 1u); // the Save panel was asked for
    EXPECT_EQ(*zoomIn, 2);
    EXPECT_GT(view->engineView()->zoom(), zoom);
    EXPECT_EQ(*preferences, 1);
}

TEST_F(MenuJourneyTest, ItemsShowTheDrawingsStateAtStart)
{
    QLDocument* document = Launch();
    ASSERT_NE(document, nullptr);
    QMainWindow* window = WindowOf(document);

    // Show Guides is checked as the guides show; choosing it turns both off.
    ASSERT_TRUE(document->cDocument()->showGuideLines());
    MenuItem* item = nullptr;
    for (MenuItem* candidate : window->menuBar()->findChildren<MenuItem*>())
        if (candidate->text() == QLatin1String("Show Guides"))
            item = candidate;
    ASSERT_NE(item, nullptr);
    QAction* guides = MenuAction(window, item->action());
    EXPECT_TRUE(guides->isChecked());
    guides->trigger();
    EXPECT_FALSE(document->cDocument()->showGuideLines());
    EXPECT_FALSE(MenuAction(window, item->action())->isChecked());

    // One item shows or hides the palettes.
    MenuAction(window, QStringLiteral("showHidePalettes:"));
    const QSet<QString> showHide {QStringLiteral("Show Palettes"), QStringLiteral("Hide Palettes"),
        QStringLiteral("Show Panels"), QStringLiteral("Hide Panels")};
    int showHideItems = 0;
    for (QAction* action : window->menuBar()->findChildren<MenuItem*>())
        showHideItems += showHide.contains(action->text()) ? 1 : 0;
    EXPECT_EQ(showHideItems, 1);

    // Paste Repeatedly waits for something to paste.
    Pasteboard::general()->clearContents();
    EXPECT_FALSE(MenuAction(window, QStringLiteral("pasteRepeatedly:"))->isEnabled());
    QLDocumentScreenView* view = DrawingViewOf(document);
    std::vector<Step> steps = DrawRectangle(view, QPoint(160, 160), QPoint(220, 210));
    Play(steps);
    QAction* copy = MenuAction(window, QStringLiteral("copy:"));
    ASSERT_TRUE(copy->isEnabled());
    copy->trigger();
    EXPECT_TRUE(MenuAction(window, QStringLiteral("pasteRepeatedly:"))->isEnabled());
    Pasteboard::general()->clearContents();
}

TEST_F(MenuJourneyTest, TheWindowMenuListsTheOpenDrawingsAndBringsOneFront)
{
    QLDocument* first = Launch();
    ASSERT_NE(first, nullptr);
    QMainWindow* firstWindow = WindowOf(first);
    GetPreferences().fNewDocumentType = 1; // New makes a blank drawing
    QAction* make = MenuAction(firstWindow, QStringLiteral("newDocument:"));
    ASSERT_NE(make, nullptr);
    make->trigger();
    ASSERT_EQ(Shell().documents()->documents().size(), 2u);
    QMainWindow* secondWindow = WindowOf(Shell().documents()->documents().back().get());
    ASSERT_NE(secondWindow, nullptr);
    secondWindow->activateWindow();
    Play({[] {}});
    ASSERT_EQ(AppKitServices::windowTracker().keyWindow(), secondWindow);

    // Every window's menu lists both, the key one checked.
    for (QMainWindow* window : {firstWindow, secondWindow}) {
        const QList<QAction*> entries = WindowEntries(window);
        ASSERT_EQ(entries.size(), 2);
        // Named as the windows' title bars name them.
        EXPECT_EQ(entries[0]->text(), Title(firstWindow));
        EXPECT_EQ(entries[1]->text(), Title(secondWindow));
        EXPECT_TRUE(entries[1]->text().startsWith(QLatin1String("Untitled 2")));
        EXPECT_TRUE(entries[0]->isCheckable());
        EXPECT_FALSE(entries[0]->isChecked());
        EXPECT_TRUE(entries[1]->isChecked());
    }

    // Choosing the first brings it front.
    WindowEntries(secondWindow)[0]->trigger();
    Play({[] {}});
    EXPECT_EQ(AppKitServices::windowTracker().keyWindow(), firstWindow);
    const QList<QAction*> entries = WindowEntries(secondWindow);
    ASSERT_EQ(entries.size(), 2);
    EXPECT_TRUE(entries[0]->isChecked());
    EXPECT_FALSE(entries[1]->isChecked());
}

} // namespace
