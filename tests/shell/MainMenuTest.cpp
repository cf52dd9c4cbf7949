/*
 * Checks the main menu on bars built on their own by makeMenuBar(), and on the bar of a document
 * window after a shell launch, where validation and actions go through the dispatcher. Items are
 * looked up by menu position and tag, or by action string, so the tests also pin the constants
 * that other code uses to find them. Further tests compare titles with the contextual Arrange
 * menu, scan menu and help texts for unwanted spellings, and fill Open Recent from a noted file.
 */
#include "tests/shell/ShellTestSupport.h"

#include "app/view/QLPContextualMenuManager.h"
#include "app/view/QLPDocumentWindowController.h"
#include "engine/fileio/PreferencesStorage.h"
#include "platform/appkit/ActionDispatcher.h"
#include "platform/appkit/MenuItem.h"
#include "platform/appkit/ViewController.h"
#include "shell/QLMainMenu.h"
#include "ui/controls/QLMainMenuConstants.h"

#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>

using namespace shell_test;

namespace {

using M = QLMainMenuConstants;

class MainMenuTest : public ShellTest { };

QString TitleOf(QMenuBar* bar, int menu, qint64 tag)
{
    MenuItem* item = QLMainMenu::itemWithTag(QLMainMenu::menuAt(bar, menu), tag);
    return item ? item->title() : QStringLiteral("<none>");
}

TEST_F(MainMenuTest, BundleNameTitlesTheFourItems)
{
    // setUpMainMenu() is not called here, so the bar must already carry the bundle name when
    // makeMenuBar() returns.
    std::unique_ptr<QMenuBar> bar(QLMainMenu::makeMenuBar());
    EXPECT_EQ(
        TitleOf(bar.get(), M::AppMenuNumber, M::aboutMenuItemTag), QStringLiteral("About Quillon"));
    EXPECT_EQ(TitleOf(bar.get(), M::AppMenuNumber, M::hideApplicationMenuItemTag),
        QStringLiteral("Hide Quillon"));
    EXPECT_EQ(TitleOf(bar.get(), M::AppMenuNumber, M::quitApplicationMenuItemTag),
        QStringLiteral("Quit Quillon"));
    EXPECT_EQ(TitleOf(bar.get(), M::HelpMenuNumber, M::productManualMenuItemTag),
        QStringLiteral("Quillon Manual"));
}

TEST_F(MainMenuTest, MissingManualItemLeavesTheOtherTitlesSet)
{
    std::unique_ptr<QMenuBar> bar(QLMainMenu::makeMenuBar());
    MenuItem* about = QLMainMenu::itemWithTag(
        QLMainMenu::menuAt(bar.get(), M::AppMenuNumber), M::aboutMenuItemTag);
    // Overwrites the title that makeMenuBar() gave, so that "About Quillon" below proves the
    // second set-up ran.
    about->setTitle(QStringLiteral("About"));
    MenuItem* manual = QLMainMenu::itemWithTag(
        QLMainMenu::menuAt(bar.get(), M::HelpMenuNumber), M::productManualMenuItemTag);
    // Deleting a QAction also takes it out of its menu, so the set-up below finds no item under
    // this tag.
    delete manual;
    QLMainMenu::setUpMainMenu(bar.get(), Bundle::mainBundle());
    EXPECT_EQ(about->title(), QStringLiteral("About Quillon"));
    EXPECT_EQ(TitleOf(bar.get(), M::AppMenuNumber, M::quitApplicationMenuItemTag),
        QStringLiteral("Quit Quillon"));
    EXPECT_EQ(TitleOf(bar.get(), M::HelpMenuNumber, M::productManualMenuItemTag),
        QStringLiteral("<none>"));

    // Without a bundle name nothing is retitled.
    about->setTitle(QStringLiteral("About"));
    QLMainMenu::setUpMainMenu(bar.get(), Bundle(QString(), QString()));
    EXPECT_EQ(about->title(), QStringLiteral("About"));
}

TEST_F(MainMenuTest, NumbersReachTheirMenusAndItems)
{
    std::unique_ptr<QMenuBar> bar(QLMainMenu::makeMenuBar());
    // The lookups below go by position, so the test stops here if the number of menus has changed.
    ASSERT_EQ(bar->actions().size(), 11);
    const std::pair<int, const char*> menus[]
        = {{M::FileMenuNumber, "File"}, {M::EditMenuNumber, "Edit"}, {M::ViewMenuNumber, "View"},
            {M::OptionsMenuNumber, "Options"}, {M::ArrangeMenuNumber, "Arrange"},
            {M::LayoutMenuNumber, "Layout"}, {M::HelpMenuNumber, "Help"}};
    for (const auto& [position, title] : menus)
        EXPECT_EQ(QLMainMenu::menuAt(bar.get(), position)->title(), QString::fromLatin1(title));
    MenuItem* exportItem = QLMainMenu::itemWithTag(
        QLMainMenu::menuAt(bar.get(), M::FileMenuNumber), M::exportMenuItemTag);
    ASSERT_NE(exportItem, nullptr);
    EXPECT_NE(exportItem->menu(), nullptr);
    // The tag is kept in data() as well, which lets code holding a plain QAction read it, as the
    // check of the View menu's last entry does.
    EXPECT_EQ(exportItem->data().toInt(), M::exportMenuItemTag);
    EXPECT_NE(QLMainMenu::itemWithTag(
                  QLMainMenu::menuAt(bar.get(), M::EditMenuNumber), M::duplicationMenuItemTag),
        nullptr);
    QMenu* view = QLMainMenu::menuAt(bar.get(), M::ViewMenuNumber);
    EXPECT_NE(QLMainMenu::itemWithTag(view, M::DeleteViewMenuItemTag), nullptr);
    EXPECT_NE(QLMainMenu::itemWithTag(view, M::DeleteAllViewsMenuItemTag), nullptr);
    EXPECT_EQ(view->actions().last()->data().toInt(), M::SeparatorMenuItemTag);
    QMenu* layout = QLMainMenu::menuAt(bar.get(), M::LayoutMenuNumber);
    // These constants are indexes into actions(), not tags. Separators count too, so adding or
    // removing an entry above a submenu shifts its index.
    EXPECT_EQ(layout->actions()[M::SetGridLayoutSubmenuIndex]->menu()->objectName(),
        QStringLiteral("setGridMenu"));
    EXPECT_EQ(layout->actions()[M::AngleSnapLayoutSubmenuIndex]->menu()->objectName(),
        QStringLiteral("degreeAngleSnapMenu"));
}

TEST_F(MainMenuTest, DocumentWindowsShowTheMenuValidatedThroughTheChain)
{
    // Stored before launch() so that the launch can find it; the rest of the test relies on
    // exactly one document being open afterwards.
    StoreLaterLaunch(2);
    Shell().launch({});
    ASSERT_EQ(Shell().documents()->documents().size(), 1u);
    auto* window = qobject_cast<QMainWindow*>(
        Shell().documents()->documents().front()->windowControllers().front()->window());
    ASSERT_NE(window, nullptr);
    QMenuBar* bar = window->menuBar();
    ASSERT_NE(QLMainMenu::itemWithAction(bar, QStringLiteral("showAboutWindow:")), nullptr);
    ASSERT_NE(Shell().documents()->degreeAngleSnapMenu(), nullptr);
    // Compares pointers: the menu held by the document controller must be the one in this window's
    // bar, not an equal copy.
    EXPECT_EQ(Shell().documents()->degreeAngleSnapMenu(),
        bar->findChild<QMenu*>(QStringLiteral("degreeAngleSnapMenu")));
    ActionDispatcher& dispatcher = AppKitServices::actionDispatcher();
    // The delegate's commands: About and Library on.
    EXPECT_TRUE(dispatcher.isItemValid(
        *QLMainMenu::itemWithAction(bar, QStringLiteral("showAboutWindow:"))));
    EXPECT_TRUE(
        dispatcher.isItemValid(*QLMainMenu::itemWithAction(bar, QStringLiteral("toggleLibrary:"))));
    EXPECT_TRUE(
        dispatcher.isItemValid(*QLMainMenu::itemWithAction(bar, QStringLiteral("newDocument:"))));
    // New through the menu makes a second (blank) drawing.
    GetPreferences().fNewDocumentType = 1;
    EXPECT_TRUE(dispatcher.sendItemAction(
        *QLMainMenu::itemWithAction(bar, QStringLiteral("newDocument:"))));
    EXPECT_EQ(Shell().documents()->documents().size(), 2u);
    // No new-tab command.
    EXPECT_FALSE(Shell().documents()->respondsToAction(QStringLiteral("newWindowForTab:")));
}

// The Arrange menu names its stacking and flipping items as the drawing's right-click Arrange
// submenu does, and has each of them.
TEST_F(MainMenuTest, ArrangeItemsAreTitledAsInTheContextualArrangeMenu)
{
    std::unique_ptr<QMenuBar> bar(QLMainMenu::makeMenuBar());
    // The caller owns the returned item, and the contextual items looked up below live in its
    // menu, so it is kept until the loop is done.
    std::unique_ptr<MenuItem> arrange(QLPContextualMenuManager::arrangeMenuItem());
    ASSERT_TRUE(arrange && arrange->menu());
    for (const char* action : {"bringToFront:", "sendToBack:", "moveForwardOne:", "moveBackOne:",
             "flip_Horizontal:", "flip_Vertical:"}) {
        SCOPED_TRACE(action);
        MenuItem* contextual = nullptr;
        // The cast skips entries that are not MenuItem and so have no action string to compare.
        for (QAction* each : arrange->menu()->actions())
            if (auto* item = dynamic_cast<MenuItem*>(each);
                item && item->action() == QLatin1String(action))
                contextual = item;
        ASSERT_NE(contextual, nullptr);
        MenuItem* main = QLMainMenu::itemWithAction(bar.get(), QString::fromLatin1(action));
        ASSERT_NE(main, nullptr);
        EXPECT_EQ(main->title(), contextual->title());
    }
    arrange.reset();
    // A null receiver means every object: deletions put off with deleteLater() are carried out now
    // instead of outliving the test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The menus and the help documents name the keys of this keyboard and spell as the rest of
// the interface does (Center, Color).
TEST_F(MainMenuTest, MenusAndHelpNameThisKeyboardInOneSpelling)
{
    // Matching is case-sensitive, hence both cases of the spellings. The word boundaries let the
    // menu name "Options" pass, since an "s" follows "Option" there, while "Option" alone is
    // caught. The two escapes are the Command and Option key symbols.
    static const QRegularExpression other(QStringLiteral(
        "Centre|centre|centred|Colour|colour|Command key|\\bOption\\b|\u2318|\u2325"));
    std::unique_ptr<QMenuBar> bar(QLMainMenu::makeMenuBar());
    // The search is recursive, so items in nested submenus are covered too.
    for (MenuItem* item : bar->findChildren<MenuItem*>())
        EXPECT_FALSE(other.match(item->title()).hasMatch()) << item->title().toStdString();
    const QDir help(QStringLiteral(QUILLON_SOURCE_DIR "/resources/help"));
    const QStringList pages = help.entryList({QStringLiteral("*.html")});
    // Without this, a missing or empty folder would give no pages and the loop would pass having
    // read nothing.
    ASSERT_GE(pages.size(), 2);
    for (const QString& page : pages) {
        QFile file(help.filePath(page));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        const QRegularExpressionMatch found = other.match(text);
        EXPECT_FALSE(found.hasMatch())
            << page.toStdString() << ": " << found.captured().toStdString();
    }
}

// Open Recent shortens a long name in its middle, keeping its start and its end, and tells the
// whole path in the tooltip.
TEST_F(MainMenuTest, OpenRecentShortensLongNamesInTheMiddle)
{
    // 18 + 200 + 17 makes 235 characters: far too wide for a menu, yet within the 255 that common
    // file systems allow for a name.
    const QString longName = QStringLiteral("Ground floor plan ") + QString(200, QLatin1Char('x'))
        + QStringLiteral(" revision 12.ql70");
    const QString path = Temp(longName);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    Shell().documents()->noteNewRecentDocumentURL(QUrl::fromLocalFile(path));
    std::unique_ptr<QMenuBar> bar(QLMainMenu::makeMenuBar());
    MenuItem* clear
        = QLMainMenu::itemWithAction(bar.get(), QStringLiteral("clearRecentDocuments:"));
    ASSERT_NE(clear, nullptr);
    QMenu* recent = nullptr;
    // The submenu is found through its Clear item: associatedObjects() lists what the action was
    // added to, and the QMenu among them is Open Recent.
    for (QObject* object : static_cast<QAction*>(clear)->associatedObjects())
        if (auto* menu = qobject_cast<QMenu*>(object))
            recent = menu;
    ASSERT_NE(recent, nullptr);
    // The entries are expected once the menu is about to show; it is not opened here, so the
    // signal is sent by hand.
    emit recent->aboutToShow();
    // value(0) gives null for an empty menu instead of reading out of range, and the check below
    // also rejects a menu that starts with the Clear item.
    QAction* entry = recent->actions().value(0);
    ASSERT_TRUE(entry && entry != clear);
    EXPECT_TRUE(entry->text().startsWith(QStringLiteral("Ground floor plan")));
    EXPECT_TRUE(entry->text().endsWith(QStringLiteral("revision 12.ql70")));
    // The limit is a width in the menu's own font, not a number of characters, so the text is
    // measured.
    EXPECT_LE(QFontMetrics(recent->font()).horizontalAdvance(entry->text()),
        QLMainMenu::kLongestRecentTitle);
    EXPECT_EQ(entry->toolTip(), path);
}

} // namespace
