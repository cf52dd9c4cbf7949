#include "tests/ui/library/LibraryPanelFixtures.h"

#include "platform/appkit/DraggingInfo.h"
#include "platform/appkit/Pasteboard.h"
#include "platform/appkit/PasteboardTypes.h"
#include "ui/library/LibraryFiles.h"
#include "ui/library/QLPLibraryPanelBrowser.h"
#include "ui/library/QLPLibraryPanelNavigator.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>
#include <QTreeView>

namespace {

// Hands the navigator the browser that should receive the selection. With `shown` left null there
// is no browser to hand over.
class Delegate : public QLPLibraryPanelNavigatorDelegate {
public:
    QLPLibraryPanelBrowser* browser() override { return shown; }
    QLPLibraryPanelBrowser* shown = nullptr;
};

class QLPLibraryPanelNavigatorTest : public LibraryPanelTest {
protected:
    // Builds a navigator without its view, so both groups are loaded by hand. makeManager() has to
    // come first, because the manager is dereferenced here.
    std::unique_ptr<QLPLibraryPanelNavigator> makeNavigator()
    {
        auto navigator = std::make_unique<QLPLibraryPanelNavigator>(manager.get());
        navigator->reloadCustomGroup(*manager, false);
        navigator->reloadPreinstalledGroup(*manager, false);
        return navigator;
    }

    // The texts of the root rows, top to bottom.
    static QStringList rootRows(QLPLibraryPanelNavigator& navigator)
    {
        QStringList rows;
        QLLibraryNavigatorModel* model = navigator.model();
        for (int row = 0; row < model->rowCount(); ++row)
            rows.append(model->index(row, 0).data().toString());
        return rows;
    }

    // Lists the rows directly below one root row; deeper levels are not visited.
    static QStringList childRows(QLPLibraryPanelNavigator& navigator, int root)
    {
        QStringList rows;
        QLLibraryNavigatorModel* model = navigator.model();
        const QModelIndex parent = model->index(root, 0);
        for (int row = 0; row < model->rowCount(parent); ++row)
            rows.append(model->index(row, 0, parent).data().toString());
        return rows;
    }

    QString stored() const
    {
        return UserDefaults::standardUserDefaults().stringForKey(
            QLPLibraryPanelNavigator::lastViewedLibraryKey());
    }
    // Tells a removed key from an empty string, which stored() cannot do.
    bool hasStored() const
    {
        return UserDefaults::standardUserDefaults()
            .objectForKey(QLPLibraryPanelNavigator::lastViewedLibraryKey())
            .isValid();
    }
};

TEST_F(QLPLibraryPanelNavigatorTest, OnlyTheUserFolderListsItsContentsUnderTheGroup)
{
    makeLibrary(QStringLiteral("user/Harbrook/Plain.brooklibrary"));
    makeLibrary(QStringLiteral("user/Harbrook/Folder 10/B.brooklibrary"));
    makeLibrary(QStringLiteral("user/Harbrook/Folder 2/C.brooklibrary"));
    makeLibrary(QStringLiteral("user/Harbrook/apple/D.brooklibrary"));
    makeLibrary(QStringLiteral("user/Harbrook/Zebra/E.brooklibrary"));
    makeManager();
    auto navigator = makeNavigator();
    // Libraries lying directly in the folder come first, then its subfolders. Folder numbers
    // compare as numbers, so "Folder 2" precedes "Folder 10", but case counts here: "Zebra" stands
    // before "apple".
    EXPECT_EQ(rootRows(*navigator),
        (QStringList {"All Libraries", "My Custom Libraries", "Pre-Installed Libraries", "Plain",
            "Folder 2", "Folder 10", "Zebra", "apple"}));
    // With a single folder in use there is no "User" or "Computer" row in between; its contents
    // stand directly below the header.
    EXPECT_EQ(navigator->userPackage(), nullptr);
    EXPECT_EQ(navigator->computerPackage(), nullptr);
    // Group headers have no children; categories do.
    EXPECT_EQ(navigator->model()->rowCount(navigator->model()->index(2, 0)), 0);
    // Row 4 is "Folder 2". The library's title drops the package extension.
    EXPECT_EQ(childRows(*navigator, 4), QStringList {"C"});
    const QModelIndex category = navigator->model()->index(4, 0);
    const QModelIndex library = navigator->model()->index(0, 0, category);
    // parent() must return an index equal to the one index() gave out, or the tree view would lose
    // track of the row.
    EXPECT_EQ(navigator->model()->parent(library), category);
    // This role tells the view which kind of cell a row needs.
    EXPECT_EQ(category.data(QLLibraryNavigatorModel::kCellIdentifierRole), "Category Cell");
    EXPECT_EQ(library.data(QLLibraryNavigatorModel::kCellIdentifierRole), "Library Cell");
}

TEST_F(QLPLibraryPanelNavigatorTest, BothFoldersShowComputerAndUserAndCustomLibrariesComeFirst)
{
    makeLibrary(QStringLiteral("user/Harbrook/Furniture/Chairs.brooklibrary"));
    makeLibrary(QStringLiteral("computer/Harbrook/Doors.brooklibrary"));
    const QString custom = makeLibrary(QStringLiteral("elsewhere/Mine.brooklibrary"));
    // The custom library is registered before the navigator is made, since makeNavigator() reads
    // the groups once.
    makeManager().addCustomLibraries({QUrl::fromLocalFile(custom)});
    auto navigator = makeNavigator();
    EXPECT_EQ(rootRows(*navigator),
        (QStringList {"All Libraries", "My Custom Libraries", "Mine", "Pre-Installed Libraries",
            "Computer", "User"}));
    // "Mine" stands between the two headers and pushes the second one from row 2 to row 3.
    EXPECT_EQ(navigator->groupHeaderRow(navigator->preinstalledGroup().get()), 3);
    EXPECT_NE(navigator->userPackage(), nullptr);
    // Row 5 is "User", which now holds the folder that would otherwise stand directly below the
    // header.
    EXPECT_EQ(childRows(*navigator, 5), QStringList {"Furniture"});
    // Only libraries, categories and "All Libraries" can be selected; the custom library is
    // the only one that can be renamed.
    QLLibraryNavigatorModel* model = navigator->model();
    const Qt::ItemFlags selectable = Qt::ItemIsSelectable;
    EXPECT_TRUE(model->flags(model->index(0, 0)) & selectable);
    EXPECT_FALSE(model->flags(model->index(1, 0)) & selectable);
    EXPECT_TRUE(model->flags(model->index(2, 0)) & Qt::ItemIsEditable);
    EXPECT_FALSE(model->flags(model->index(3, 0)) & selectable);
    EXPECT_TRUE(model->flags(model->index(4, 0)) & selectable);
    // "Computer" can be selected like a category, but its name cannot be edited.
    EXPECT_FALSE(model->flags(model->index(4, 0)) & Qt::ItemIsEditable);
}

TEST_F(QLPLibraryPanelNavigatorTest, ASiblingFolderOfTheUserFolderCountsAsItsTopLevel)
{
    makeLibrary(QStringLiteral("user/Harbrook/Real.brooklibrary"));
    // The path ".../Harbrook2" starts with the same characters as the user folder ".../Harbrook",
    // and that is enough for it to count as part of it.
    const QString sibling = makeLibrary(QStringLiteral("user/Harbrook2/Odd.brooklibrary"));
    makeManager().addCustomLibraries({QUrl::fromLocalFile(sibling)});
    auto navigator = makeNavigator();
    // Although it was added as a custom library, it is not listed in the custom group.
    EXPECT_TRUE(navigator->customGroup()->libraries.empty());
    // Skips the three rows that stand first here: "All Libraries" and the two group headers.
    EXPECT_EQ(rootRows(*navigator).mid(3), (QStringList {"Odd", "Real"}));
}

TEST_F(QLPLibraryPanelNavigatorTest, SelectionHandsLibrariesToTheBrowserAndStoresTheLastViewedRow)
{
    const QString chairs
        = makeLibrary(QStringLiteral("user/Harbrook/Furniture/Chairs.brooklibrary"));
    makeLibrary(QStringLiteral("user/Harbrook/Furniture/Tables.brooklibrary"));
    makeLibrary(QStringLiteral("computer/Harbrook/Doors.brooklibrary"), {}, true);
    makeManager();
    auto navigator = makeNavigator();
    QLPLibraryPanelBrowser browser(manager.get());
    browser.view();
    Delegate delegate;
    delegate.shown = &browser;
    // The delegate is set before the first selection, as it is the way the navigator reaches the
    // browser.
    navigator->setDelegate(&delegate);
    const auto key = QLPLibraryPanelNavigator::lastViewedLibraryKey();

    const auto furniture = navigator->userPackage()->subpackage({QStringLiteral("Furniture")});
    ASSERT_NE(furniture, nullptr);
    navigator->applySelection(QLLibraryPackage::Entry(furniture));
    // A category is remembered by its folder path.
    EXPECT_EQ(stored(), userPath + QStringLiteral("/Furniture"));
    EXPECT_EQ(browser.selectedLibraries(), furniture->libraries);
    // The file type and both item types, because the category holds mutable libraries.
    EXPECT_EQ(browser.dragView()->registeredDraggedTypes().size(), 3);
    // A category is selected, so there is no single library to report.
    EXPECT_EQ(navigator->selectedLibrary(), nullptr);

    navigator->applySelection(QLLibraryPackage::Entry(library(chairs)));
    // A library is remembered by the path of its items folder, not of the package itself. The
    // restore test feeds in paths of the same form.
    EXPECT_EQ(stored(), chairs + QStringLiteral("/BrookLibrary_Items"));
    EXPECT_EQ(navigator->selectedLibrary(), library(chairs));

    navigator->applySelection(QLLibraryPackage::Entry(navigator->customGroup()));
    // The custom group has no libraries here, so selecting it empties the browser, and the
    // remembered path is removed instead of being replaced.
    EXPECT_TRUE(browser.selectedLibraries().empty());
    EXPECT_TRUE(browser.dragView()->registeredDraggedTypes().isEmpty());
    EXPECT_FALSE(hasStored());

    // Stores a path again, so that the check after the next selection shows "All Libraries"
    // removing it by itself.
    navigator->applySelection(QLLibraryPackage::Entry(library(chairs)));
    navigator->applySelection(QLLibraryPackage::Entry(navigator->allGroup()));
    // Chairs, Tables and Doors, from both folders.
    EXPECT_EQ(browser.selectedLibraries().size(), 3u);
    EXPECT_FALSE(hasStored());
    (void)key;
}

TEST_F(QLPLibraryPanelNavigatorTest, RestoreFindsTheStoredRowOrFallsBackToAllLibraries)
{
    const QString chairs
        = makeLibrary(QStringLiteral("user/Harbrook/Furniture/Chairs.brooklibrary"));
    makeLibrary(QStringLiteral("computer/Harbrook/Doors.brooklibrary"));
    makeManager();
    QLPLibraryPanelNavigator navigator(manager.get());
    QLPLibraryPanelBrowser browser(manager.get());
    Delegate delegate;
    delegate.shown = &browser;
    navigator.setDelegate(&delegate);
    QWidget* view = navigator.view();
    view->show();
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    const QString key = QLPLibraryPanelNavigator::lastViewedLibraryKey();

    // One stored path, with the row it should select and the number of libraries the browser
    // should then show.
    struct Case {
        const char* what;
        QString value;
        QString selected; // the selected row's text
        size_t shown; // libraries in the browser
    };
    // "All Libraries" shows 2, Chairs and Doors, while "Furniture" and "Chairs" both come to 1.
    // The selected text is needed to tell those two apart.
    const Case cases[] = {
        {"a library", chairs + QStringLiteral("/BrookLibrary_Items"), QStringLiteral("Chairs"), 1},
        {"a category", userPath + QStringLiteral("/Furniture"), QStringLiteral("Furniture"), 1},
        {"a deleted custom library",
            folder.path(QStringLiteral("elsewhere/Gone.brooklibrary/BrookLibrary_Items")),
            QStringLiteral("All Libraries"), 2},
        // Inside a library folder the nearest category that is left is chosen.
        {"a deleted library of a category",
            userPath + QStringLiteral("/Furniture/Gone.brooklibrary/BrookLibrary_Items"),
            QStringLiteral("Furniture"), 1},
        {"a folder outside", folder.path(QStringLiteral("elsewhere")),
            QStringLiteral("All Libraries"), 2},
    };
    // The last case ends in the fallback, which the check behind the loop depends on; a new case
    // that finds its row belongs before it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The row and the browser are cleared before each case, so a restore that does nothing
        // cannot pass on the result of the one before. The path is stored after that, so clearing
        // the selection cannot disturb it.
        navigator.outline()->clearSelection();
        browser.setSelectedLibraries({});
        defaults.setObject(c.value, key);
        navigator.restoreLastViewedSelection();
        const QModelIndexList rows = navigator.outline()->selectionModel()->selectedRows();
        ASSERT_EQ(rows.size(), 1);
        EXPECT_EQ(rows.front().data().toString(), c.selected);
        EXPECT_EQ(browser.selectedLibraries().size(), c.shown);
    }
    // The fallback removed the key.
    EXPECT_FALSE(defaults.objectForKey(key).isValid());
}

TEST_F(QLPLibraryPanelNavigatorTest, ARebuildKeepsTheSelectedLibrary)
{
    const QString mine = makeLibrary(QStringLiteral("elsewhere/Mine.brooklibrary"));
    const QString other = makeLibrary(QStringLiteral("elsewhere/Other.brooklibrary"));
    makeManager().addCustomLibraries({QUrl::fromLocalFile(mine)});
    QLPLibraryPanelNavigator navigator(manager.get());
    navigator.view()->show();
    // Called by hand because no panel hosts the view, and paired with viewWillDisappear() at the
    // end.
    navigator.viewWillAppear();
    navigator.applySelection(QLLibraryPackage::Entry(library(mine)));
    navigator.restoreLastViewedSelection();
    // The manager's notification rebuilds the custom group.
    manager->addCustomLibraries({QUrl::fromLocalFile(other)});
    // Checked without processing events: the group is already rebuilt when addCustomLibraries()
    // returns.
    EXPECT_EQ(navigator.customGroup()->libraries.size(), 2u);
    const QModelIndexList rows = navigator.outline()->selectionModel()->selectedRows();
    ASSERT_EQ(rows.size(), 1);
    // The rebuild must find the selected library again and leave just that one row selected.
    EXPECT_EQ(rows.front().data().toString(), QStringLiteral("Mine"));
    navigator.viewWillDisappear();
}

// An item dropped on a library's row is taken, and its library shown, only when it is written.
TEST_F(QLPLibraryPanelNavigatorTest, ADropOnALibraryIsTakenOnlyWhenTheItemIsWritten)
{
    const QString mine = makeLibrary(QStringLiteral("elsewhere/Mine.brooklibrary"));
    makeManager().addCustomLibraries({QUrl::fromLocalFile(mine)});
    QLPLibraryPanelNavigator navigator(manager.get());
    // The drop position is taken from the row's rectangle, so the outline needs a real size and
    // has to be laid out.
    navigator.view()->resize(240, 300);
    navigator.view()->show();
    const QModelIndex row = navigator.model()->indexOf(QLLibraryPackage::Entry(library(mine)));
    // An invalid index would give an empty rectangle, and the drop would miss the row.
    ASSERT_TRUE(row.isValid());
    QMimeData data;
    data.setData(PasteboardTypes::mimeTypeForType(PasteboardTypes::libraryItem()),
        PropertyList::toXml(QVariantMap {{QLLibrary::brookLibraryItemNameKey(), "Dropped"},
            {QLLibrary::brookLibraryItemDataKey(), QByteArray("shapes")}}));
    // Each call builds a fresh drag aimed at the middle of the library's row, so the failed and
    // the successful drop differ in nothing but the write probe.
    const auto drop = [&] {
        DraggingInfo info(Pasteboard::withMimeData(&data), nullptr,
            QPointF(navigator.outline()->visualRect(row).center()), DragOperationCopy);
        return navigator.performDragOperation(info);
    };

    LibraryFiles::setWriteProbe([](const QString&) { return false; });
    EXPECT_FALSE(drop());
    LibraryFiles::setWriteProbe(nullptr);
    EXPECT_TRUE(library(mine)->brookItems().isEmpty());
    // A failed drop must not move the current row to the library.
    EXPECT_NE(navigator.outline()->currentIndex(), row);

    EXPECT_TRUE(drop());
    EXPECT_EQ(library(mine)->brookItems().size(), 1);
    // After the write succeeds, the library that received the item becomes the current row.
    EXPECT_EQ(navigator.outline()->currentIndex(), row);
}

TEST_F(QLPLibraryPanelNavigatorTest, NewLibraryGetsTheExtensionOnceAndReplacesOnlyWhenConfirmed)
{
    makeManager();
    QLPLibraryPanelNavigator navigator(manager.get());
    const QString bare = folder.path(QStringLiteral("made/Shapes"));
    // The folder the library goes into has to exist; the navigator is given just the chosen file.
    QDir().mkpath(folder.path(QStringLiteral("made")));
    // The answer is set before the panel runs, because runNewLibraryPanel() asks for it during the
    // call. The chosen name has no extension.
    files.answerSave(QUrl::fromLocalFile(bare));
    navigator.runNewLibraryPanel();
    EXPECT_TRUE(QFileInfo(bare + QStringLiteral(".brooklibrary")).isDir());
    EXPECT_FALSE(QFileInfo::exists(bare + QStringLiteral(".brooklibrary.brooklibrary")));
    // The new package is also known to the manager, not just present on disk.
    EXPECT_NE(library(bare + QStringLiteral(".brooklibrary")), nullptr);
    ASSERT_EQ(files.saveRequests().size(), 1u);
    EXPECT_EQ(files.saveRequests().front().allowedFileTypes, QStringList {"brooklibrary"});
    EXPECT_EQ(files.saveRequests().front().title, QStringLiteral("New Library"));
    EXPECT_EQ(files.saveRequests().front().fileTypesName, QStringLiteral("Libraries"));

    // A library standing at the chosen place is taken out and replaced by an empty one.
    folder.addItem(QStringLiteral("made/Shapes.brooklibrary"), QStringLiteral("u1"), "Old");
    // Holding the old library keeps its object alive, so a new one cannot reuse its address and
    // make the comparison below fail by chance.
    const auto before = library(bare + QStringLiteral(".brooklibrary"));
    ASSERT_NE(before, nullptr);
    // This address already carries the extension, which must not be added a second time.
    navigator.createLibrary(QUrl::fromLocalFile(bare + QStringLiteral(".brooklibrary")));
    const auto after = library(bare + QStringLiteral(".brooklibrary"));
    ASSERT_NE(after, nullptr);
    EXPECT_NE(after, before);
    EXPECT_TRUE(after->brookItems().isEmpty());
    // The old item is gone from disk too, so the package was replaced and not merely loaded again.
    EXPECT_FALSE(QFileInfo::exists(bare + QStringLiteral(".brooklibrary/BrookLibrary_Items/u1")));
}

TEST_F(QLPLibraryPanelNavigatorTest, RenameTakesOneFileNameComponent)
{
    const QString mine = makeLibrary(QStringLiteral("elsewhere/Mine.brooklibrary"));
    makeManager().addCustomLibraries({QUrl::fromLocalFile(mine)});
    QLPLibraryPanelNavigator navigator(manager.get());
    navigator.reloadCustomGroup(*manager, false);
    navigator.applySelection(QLLibraryPackage::Entry(library(mine)));
    // Refused are the empty name, the two dot names, names with a path separator, and one with a
    // null character behind the "a".
    for (const QString& bad : {QString(), QStringLiteral("."), QStringLiteral(".."),
             QStringLiteral("../x"), QStringLiteral("a/b"), QStringLiteral("a") + QChar(u'\0')}) {
        // Reset for each name, so that one beep is counted per refusal.
        beeper.reset();
        EXPECT_FALSE(navigator.renameSelectedLibrary(bad)) << bad.toStdString();
        EXPECT_EQ(beeper.count(), 1);
    }
    EXPECT_TRUE(QFileInfo(mine).isDir());
    // "../x" would have moved the package out of "elsewhere" into the folder above, which is where
    // this looks.
    EXPECT_FALSE(QFileInfo::exists(folder.path(QStringLiteral("x.brooklibrary"))));
    // The same name asks nothing of the manager.
    beeper.reset();
    EXPECT_TRUE(navigator.renameSelectedLibrary(QStringLiteral("Mine")));
    // No path change was recorded, so keeping the old name succeeds without touching the package.
    EXPECT_FALSE(manager->changeCustomPathMapping().has_value());
    EXPECT_TRUE(navigator.renameSelectedLibrary(QStringLiteral("Yours")));
    // The new name is given without the extension, and the package on disk keeps it.
    EXPECT_TRUE(QFileInfo(folder.path(QStringLiteral("elsewhere/Yours.brooklibrary"))).isDir());
    EXPECT_EQ(beeper.count(), 0);
}

TEST_F(QLPLibraryPanelNavigatorTest, RenamingInTheRowGoesThroughTheSameRules)
{
    const QString mine = makeLibrary(QStringLiteral("elsewhere/Mine.brooklibrary"));
    makeManager().addCustomLibraries({QUrl::fromLocalFile(mine)});
    QLPLibraryPanelNavigator navigator(manager.get());
    navigator.view()->show();
    QTreeView* outline = navigator.outline();
    const QModelIndex row = navigator.model()->indexOf(QLLibraryPackage::Entry(library(mine)));
    ASSERT_TRUE(row.isValid());
    outline->selectionModel()->select(row, QItemSelectionModel::ClearAndSelect);
    ASSERT_EQ(navigator.selectedLibrary(), library(mine));
    // The rename command must be available before it is used, which needs a selected library that
    // can be renamed.
    ASSERT_TRUE(navigator.validateRenameLibrary());

    // Opens the row's editor, enters the text and confirms it with Return. A failed assertion in
    // here leaves just this helper, not the whole test.
    const auto rename = [&](const QString& text) {
        // An editor closed by the previous call may still wait for its deferred deletion, which
        // processEvents() alone need not carry out. Without this, findChild() could return the old
        // field instead of the new one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        navigator.onRenameLibrary();
        auto* field = outline->findChild<QLineEdit*>();
        ASSERT_NE(field, nullptr);
        field->setText(text);
        QTest::keyClick(field, Qt::Key_Return);
        QCoreApplication::processEvents();
    };
    rename(QStringLiteral("../x"));
    EXPECT_EQ(beeper.count(), 1);
    // A refused name leaves both the row and the package as they were.
    EXPECT_EQ(row.data().toString(), QStringLiteral("Mine"));
    EXPECT_TRUE(QFileInfo(mine).isDir());
    rename(QStringLiteral("Parts"));
    EXPECT_TRUE(QFileInfo(folder.path(QStringLiteral("elsewhere/Parts.brooklibrary"))).isDir());
    // Still the one beep from the refused name; the accepted one adds none.
    EXPECT_EQ(beeper.count(), 1);
}

TEST_F(QLPLibraryPanelNavigatorTest, RemoveAndAddRespectMutabilityAndTheLibraryFolders)
{
    const QString mine = makeLibrary(QStringLiteral("elsewhere/Mine.brooklibrary"));
    const QString locked = makeLibrary(QStringLiteral("elsewhere/Locked.brooklibrary"), {}, true);
    makeManager().addCustomLibraries({QUrl::fromLocalFile(mine), QUrl::fromLocalFile(locked)});
    QLPLibraryPanelNavigator navigator(manager.get());
    navigator.applySelection(QLLibraryPackage::Entry(library(locked)));
    // The library is read-only, so the request leaves it registered.
    navigator.removeSelectedLibrary();
    EXPECT_NE(library(locked), nullptr);
    navigator.applySelection(QLLibraryPackage::Entry(library(mine)));
    navigator.removeSelectedLibrary();
    EXPECT_EQ(library(mine), nullptr);
    EXPECT_EQ(navigator.selectedLibrary(), nullptr);
    // Removing takes the library out of the manager but leaves its package on disk, which lets the
    // add panel bring it back below.
    EXPECT_TRUE(QFileInfo(mine).isDir());

    // Places inside the user and computer folders cannot be chosen, since their contents are
    // listed already. The packages named here were not created, so the path alone decides.
    EXPECT_FALSE(navigator.shouldEnableURL(QUrl::fromLocalFile(userPath + "/A.brooklibrary")));
    EXPECT_FALSE(navigator.shouldEnableURL(QUrl::fromLocalFile(computerPath + "/B.brooklibrary")));
    EXPECT_TRUE(navigator.shouldEnableURL(QUrl::fromLocalFile(mine)));
    // The answer mixes a place that cannot be chosen with one that can; the first must not keep
    // the second from being added.
    files.answerOpen(
        {QUrl::fromLocalFile(userPath + "/A.brooklibrary"), QUrl::fromLocalFile(mine)});
    navigator.runAddLibrariesPanel();
    EXPECT_NE(library(mine), nullptr);
    EXPECT_TRUE(files.openRequests().front().allowsMultipleSelection);
}

TEST_F(QLPLibraryPanelNavigatorTest, CategoriesOpenFromTheirTrailingButtonAndTheMenuNeedsAWindow)
{
    makeLibrary(QStringLiteral("user/Harbrook/Furniture/Chairs.brooklibrary"));
    makeManager();
    QLPLibraryPanelNavigator navigator(manager.get());
    QWidget* view = navigator.view();
    // Without a window on screen the action menu only beeps.
    navigator.onSelectAction();
    // The beep stands in for the menu, as the view is not shown yet.
    EXPECT_EQ(beeper.count(), 1);
    view->resize(240, 300);
    view->show();
    QTreeView* outline = navigator.outline();
    // With no custom libraries, row 3 is the first one below the "Pre-Installed Libraries" header.
    const QModelIndex category = navigator.model()->index(3, 0);
    ASSERT_EQ(category.data().toString(), QStringLiteral("Furniture"));
    // Categories start out expanded, so the first click closes and the second opens again.
    EXPECT_TRUE(outline->isExpanded(category));
    // The rectangle is worked out anew for each click, in case toggling the category moves the
    // row.
    const auto button = [&] {
        return QLLibraryCategoryRowView::disclosureButtonRect(outline->visualRect(category));
    };
    EXPECT_GT(button().left(), outline->visualRect(category).center().x());
    // Sent to the viewport, because visualRect() gives positions in the viewport's coordinates.
    QTest::mouseClick(outline->viewport(), Qt::LeftButton, {}, button().center());
    EXPECT_FALSE(outline->isExpanded(category));
    QTest::mouseClick(outline->viewport(), Qt::LeftButton, {}, button().center());
    EXPECT_TRUE(outline->isExpanded(category));
    // Group headers offer nothing to expand.
    EXPECT_FALSE(QLPLibraryPanelNavigator::isExpandable(
        QLLibraryPackage::Entry(navigator.preinstalledGroup()), &navigator));

    navigator.onSelectAction();
    // The count stays at 1: with the view on screen the menu opens instead of beeping.
    EXPECT_EQ(beeper.count(), 1);
    EXPECT_TRUE(navigator.actionMenu()->isVisible());
    // Closes the open menu so that it does not stay on screen past the test.
    navigator.actionMenu()->close();
}

} // namespace
