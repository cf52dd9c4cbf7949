/*
 * Runs the panel's browser against two libraries built on disk, one mutable and one read-only, and
 * checks the list, the grid, edits, drags and drops together. The tests hand it libraries through
 * show(), pick tiles by row through select(), and then compare itemsCache(), the browser's ordered
 * list, with the row count of the grid's model. Beeps, alerts and drag sessions go to recorders,
 * so the tests can read them back. An alert's answer has to be set before the call that asks the
 * question. The later tests add drops and pastes, with a write probe standing in for a failing
 * disk.
 */
#include "tests/ui/library/LibraryPanelFixtures.h"

#include "platform/appkit/DragSessionRecorder.h"
#include "platform/appkit/DraggingInfo.h"
#include "platform/appkit/Pasteboard.h"
#include "platform/appkit/PasteboardTypes.h"
#include "ui/library/LibraryFiles.h"
#include "ui/library/QLPLibraryPanelBrowser.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QListView>
#include <QMimeData>
#include <QTest>
#include <QUrl>

namespace {

// Shared state for the browser tests. `mine` and `locked` hold package paths, which library()
// turns into the manager's library objects.
class QLPLibraryPanelBrowserTest : public LibraryPanelTest {
protected:
    void SetUp() override
    {
        LibraryPanelTest::SetUp();
        // The names are given out of order and one is empty, so that sorting and the nameless item
        // are exercised by every test that shows this library.
        mine = makeLibrary(QStringLiteral("elsewhere/Mine.brooklibrary"),
            {QStringLiteral("item 10"), QStringLiteral("Item 2"), QStringLiteral("my abc symbol"),
                QString()});
        // The last argument makes the library read-only, which the tests for editing, deleting and
        // drag types rely on.
        locked = makeLibrary(QStringLiteral("elsewhere/Locked.brooklibrary"),
            {QStringLiteral("Door"), QStringLiteral("Window")}, true);
        makeManager().addCustomLibraries({QUrl::fromLocalFile(mine), QUrl::fromLocalFile(locked)});
        browser = std::make_unique<QLPLibraryPanelBrowser>(manager.get());
        browser->view()->resize(600, 400);
        browser->view()->show();
        // No controller hosts the browser here, so the fixture itself tells it that its view is
        // appearing.
        browser->viewWillAppear();
    }
    void TearDown() override
    {
        // The browser was built on a raw pointer to the manager, so it goes before the base
        // fixture tears down.
        browser.reset();
        LibraryPanelTest::TearDown();
    }

    // Shows the given libraries in the given order. The drag types must be worked out first,
    // because the next call moves the vector away; reloadItems() then rebuilds the list from the
    // new selection.
    void show(std::vector<QLLibrary::LibraryPtr> libraries)
    {
        browser->updateRegisteredDragTypes(libraries);
        browser->setSelectedLibraries(std::move(libraries));
        browser->reloadItems();
    }
    // Replaces the selection with the given grid rows. Each row is added with the Select flag
    // after one clear, so select({1, 4}) leaves two tiles selected and select({}) leaves none.
    void select(std::initializer_list<int> rows)
    {
        QListView* grid = browser->collectionView();
        grid->clearSelection();
        for (int row : rows)
            grid->selectionModel()->select(
                browser->model()->index(row), QItemSelectionModel::Select);
    }
    // The number of rows the grid's model reports, kept apart from itemsCache() so that tests can
    // catch the two drifting out of step.
    int gridRows() const { return browser->model()->rowCount(); }

    QString mine;
    QString locked;
    std::unique_ptr<QLPLibraryPanelBrowser> browser;
};

TEST_F(QLPLibraryPanelBrowserTest, ItemsFollowTheLibrariesInOrderAndTheSearchIgnoresCase)
{
    show({library(mine), library(locked)});
    // Sorting happens within each library, not over the whole list: "Door" stays behind "my abc
    // symbol" because its library comes second. Within a library, digits compare as numbers and
    // case is ignored, so "Item 2" comes before "item 10".
    EXPECT_EQ(names(browser->itemsCache()),
        (QStringList {"", "Item 2", "item 10", "my abc symbol", "Door", "Window"}));
    EXPECT_EQ(gridRows(), 6);
    // A nameless item shows one space in its tile, while its name in the list stays empty.
    EXPECT_EQ(browser->model()->index(0).data().toString(), QStringLiteral(" "));
    // Only the mutable library's tiles can be edited.
    EXPECT_TRUE(browser->model()->flags(browser->model()->index(1)) & Qt::ItemIsEditable);
    // Row 4 is "Door", the first item of the read-only library after the four of the mutable one.
    EXPECT_FALSE(browser->model()->flags(browser->model()->index(4)) & Qt::ItemIsEditable);

    // The text matches inside a name and in another case: "ABC" finds "my abc symbol". The list is
    // filtered by the reloadItems() that follows.
    browser->setSearchCriteria(QStringLiteral("ABC"));
    browser->reloadItems();
    EXPECT_EQ(names(browser->itemsCache()), QStringList {"my abc symbol"});
    EXPECT_EQ(gridRows(), 1);
    // A null search text lifts the filter, and all 4 + 2 items return.
    browser->setSearchCriteria(QString());
    browser->reloadItems();
    EXPECT_EQ(gridRows(), 6);
}

TEST_F(QLPLibraryPanelBrowserTest, TileSizeGrowsWithTheZoomFactor)
{
    // Both sides grow linearly by 150 over the zoom range: at 0.5 the width is 110 + 75 = 185 and
    // the height 90 + 75 = 165.
    EXPECT_EQ(QLPLibraryPanelBrowser::tileSize(0.0f), QSizeF(110, 90));
    EXPECT_EQ(QLPLibraryPanelBrowser::tileSize(0.5f), QSizeF(185, 165));
    EXPECT_EQ(QLPLibraryPanelBrowser::tileSize(1.0f), QSizeF(260, 240));
    // The stored slider value is read when the browser is made.
    UserDefaults::standardUserDefaults().setDouble(0.5, QLPLibraryPanelBrowser::sliderValueKey());
    // A second browser is needed because the fixture's own was made before the value was stored.
    QLPLibraryPanelBrowser stored(manager.get());
    EXPECT_FLOAT_EQ(stored.zoomFactor(), 0.5f);
    QWidget* view = stored.view();
    (void)view;
    // The grid's cell size is checked after reloadVisibleItems(), once the new factor has been
    // applied to the view.
    stored.setZoomFactor(1.0f);
    stored.reloadVisibleItems();
    EXPECT_EQ(stored.collectionView()->gridSize(), QSize(260, 240));
}

TEST_F(QLPLibraryPanelBrowserTest, DeleteBeepsWithoutAUsableSelectionAndAsksBeforeRemoving)
{
    show({library(mine), library(locked)});
    // Nothing is selected, so the delete is refused with the first beep.
    select({});
    browser->deleteSelectedItems();
    EXPECT_EQ(beeper.count(), 1);
    select({1, 4}); // a read-only item among them
    browser->deleteSelectedItems();
    // One read-only tile refuses the whole delete. The mutable "Item 2" is not removed on its own,
    // and the refusal comes before any question is asked.
    EXPECT_EQ(beeper.count(), 2);
    EXPECT_EQ(alerts.count(), 0);

    select({1, 2});
    // The second button is Cancel, so nothing may be removed. The answer is set first because the
    // alert is answered inside deleteSelectedItems().
    alerts.answerResponse(AlertResponse::SecondButton);
    browser->deleteSelectedItems();
    ASSERT_EQ(alerts.count(), 1);
    EXPECT_EQ(alerts.alerts().front().alert.buttons, (QStringList {"Delete", "Cancel"}));
    EXPECT_EQ(alerts.alerts().front().alert.style, AlertStyle::Warning);
    EXPECT_EQ(gridRows(), 6);
    // The open-dialog state must be cleared after Cancel as well as after Delete.
    EXPECT_FALSE(browser->hasOpenedDialogs());

    // Rows 1 and 2 are "Item 2" and "item 10"; confirming takes the grid from 6 rows to 4.
    select({1, 2});
    alerts.answerResponse(AlertResponse::FirstButton);
    browser->deleteSelectedItems();
    EXPECT_EQ(names(browser->itemsCache()), (QStringList {"", "my abc symbol", "Door", "Window"}));
    EXPECT_EQ(gridRows(), 4);
    // The library itself has lost the two items, not just the browser's list.
    EXPECT_EQ(library(mine)->brookItems().size(), 2);
    EXPECT_FALSE(browser->hasOpenedDialogs());
}

TEST_F(QLPLibraryPanelBrowserTest, AnEditEndingOnAnotherItemRenamesNothing)
{
    show({library(mine)});
    // A copy of the list, so that the items can still be reached by their first positions after a
    // rename has re-sorted the browser's own list.
    const auto items = browser->itemsCache();
    // The tag now names another item than the one the editor was opened for.
    browser->controlTextDidEndEditing(1, items[2]->uuid(), QStringLiteral("Renamed"), false);
    EXPECT_EQ(
        names(browser->itemsCache()), (QStringList {"", "Item 2", "item 10", "my abc symbol"}));
    // Tag 9 lies past the last of the four rows, so the call must end without looking an item up
    // there.
    browser->controlTextDidEndEditing(9, items[2]->uuid(), QStringLiteral("Renamed"), false);
    EXPECT_EQ(items[2]->name(), QStringLiteral("item 10"));

    // The matching one renames and re-sorts.
    browser->controlTextDidEndEditing(1, items[1]->uuid(), QStringLiteral("zz"), true);
    // "Item 2" leaves row 1 as "zz" and lands in row 3, the end of the sorted list.
    EXPECT_EQ(names(browser->itemsCache()), (QStringList {"", "item 10", "my abc symbol", "zz"}));
    // A Qt widget has the focus just while its window is active. The second half lets the check
    // pass where the test window is not activated.
    EXPECT_TRUE(browser->collectionView()->hasFocus() || !browser->view()->isActiveWindow());
}

TEST_F(QLPLibraryPanelBrowserTest, RenamingInPlaceEndsOnReturnWithTheFocusOnTheGrid)
{
    show({library(mine)});
    select({1});
    ASSERT_TRUE(browser->canRenameSelectedItem());
    browser->beginRenamingSelectedItem();
    // The editor is a child of the grid and is found by its object name, so that name is part of
    // what this test depends on.
    auto* field = browser->collectionView()->findChild<QLineEdit*>(QStringLiteral("textField"));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->text(), QStringLiteral("Item 2"));
    // The field opens with the old name in it; selecting it all makes the typed text replace it.
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("Zebra"));
    QTest::keyClick(field, Qt::Key_Return);
    // Runs whatever the Return key left queued before the list is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(
        names(browser->itemsCache()), (QStringList {"", "item 10", "my abc symbol", "Zebra"}));
    // The window's focusWidget() can be read even when the window is not active, unlike
    // hasFocus().
    EXPECT_EQ(browser->view()->window()->focusWidget(), browser->collectionView());
    // A read-only item cannot be renamed.
    show({library(locked)});
    // Row 0 is "Door", since the read-only library is now the one shown.
    select({0});
    EXPECT_FALSE(browser->canRenameSelectedItem());
}

TEST_F(QLPLibraryPanelBrowserTest, ItemCountChangesKeepTheGridInStepWithTheList)
{
    // The mutable library comes second, so its items start at row 2 and a position inside the
    // library differs from the grid row.
    show({library(locked), library(mine)});
    const auto added = std::make_shared<BrookLibraryItem>();
    QVariantMap info {{QLLibrary::brookLibraryItemNameKey(), QStringLiteral("Added")},
        {QLLibrary::brookLibraryItemDataKey(), QByteArray("x")}};
    // Without a filter rows are inserted where the library's items are.
    auto item = BrookLibraryItem::fromPasteboardPropertyList(
        PropertyList::toXml(info), PasteboardTypes::libraryItem());
    ASSERT_NE(item, nullptr);
    library(mine)->insertItem(item);
    EXPECT_EQ(gridRows(), int(browser->itemsCache().size()));
    // 2 read-only items + 4 + the new one. "Added" sorts right behind the nameless item, which
    // puts it in row 3.
    EXPECT_EQ(gridRows(), 7);
    EXPECT_EQ(browser->model()->index(3).data().toString(), QStringLiteral("Added"));

    // With a filter the shifted positions need not match: the grid still counts the list.
    browser->setSearchCriteria(QStringLiteral("item"));
    browser->reloadItems();
    auto second = BrookLibraryItem::fromPasteboardPropertyList(
        PropertyList::toXml(info), PasteboardTypes::libraryItem());
    // "Added" does not contain "item", so the library grows while the filtered list has no place
    // for the new item.
    library(mine)->insertItem(second);
    EXPECT_EQ(gridRows(), int(browser->itemsCache().size()));
    library(mine)->removeItems({0, 1});
    EXPECT_EQ(gridRows(), int(browser->itemsCache().size()));

    // A library that is not shown changes nothing.
    show({library(locked)});
    // The list holds pointers, so the comparison below asks for the very same items in the same
    // order.
    const auto before = browser->itemsCache();
    library(mine)->removeItems({0});
    EXPECT_EQ(browser->itemsCache(), before);
    (void)added;
}

TEST_F(QLPLibraryPanelBrowserTest, ThumbnailsAreDecodedScaledAndKeptPerItem)
{
    show({library(mine)});
    const auto item = browser->itemsCache().front();
    // Twice as wide as high: scaled to a width of 220, the height becomes 500 * 220 / 1000 = 110,
    // so the proportions are kept.
    QImage big(1000, 500, QImage::Format_RGB32);
    big.fill(Qt::red);
    // The thumbnail is read from a file of this name inside the item's folder, so it has to exist
    // before the first request.
    ASSERT_TRUE(big.save(item->folderPath() + QStringLiteral("/BrookLibraryItem_Thumbnail.png")));
    const QImage first = browser->thumbnail(*item);
    EXPECT_EQ(first.size(), QSize(220, 110));
    // Equal cache keys mean both calls returned the same image data, so the file was not decoded a
    // second time.
    EXPECT_EQ(browser->thumbnail(*item).cacheKey(), first.cacheKey());
    EXPECT_EQ(browser->cachedThumbnailCount(), 1);
    // An item without a thumbnail file gives a null image.
    EXPECT_TRUE(browser->thumbnail(*browser->itemsCache()[1]).isNull());
}

// --- Drops

class QLPLibraryPanelDropTest : public QLPLibraryPanelBrowserTest {
protected:
    // Builds a copy drag over the given data. With no source it stands for a drag from elsewhere;
    // passing the browser makes it a drag of its own tiles.
    static DraggingInfo Drag(QMimeData& data, DraggingSource* source = nullptr)
    {
        return DraggingInfo(
            Pasteboard::withMimeData(&data), source, QPointF(10, 10), DragOperationCopy);
    }
    // Puts local file URLs on the drag in the order of the paths, which the test of the drop order
    // depends on.
    static void Files(QMimeData& data, const QStringList& paths)
    {
        QList<QUrl> urls;
        for (const QString& path : paths)
            urls.append(QUrl::fromLocalFile(path));
        data.setUrls(urls);
    }
};

TEST_F(QLPLibraryPanelDropTest, RegisteredTypesFollowTheShownLibraries)
{
    QLLibraryDragView* drop = browser->dragView();
    // With no library shown there is nothing to drop on, so the view has no types and stops
    // accepting drops.
    show({});
    EXPECT_TRUE(drop->registeredDraggedTypes().isEmpty());
    EXPECT_FALSE(drop->acceptDrops());
    show({library(locked)});
    EXPECT_EQ(drop->registeredDraggedTypes(), QStringList {PasteboardTypes::fileURL()});
    // One mutable library among those shown is enough to add the two item types to the file type.
    show({library(locked), library(mine)});
    EXPECT_EQ(drop->registeredDraggedTypes(),
        (QStringList {PasteboardTypes::fileURL(), PasteboardTypes::legacyLibraryItem(),
            PasteboardTypes::libraryItem()}));
}

TEST_F(QLPLibraryPanelDropTest, PackagesAreAddedInOrderAndMixedFilesRefused)
{
    show({library(mine)});
    const QString a = makeLibrary(QStringLiteral("drops/A.brooklibrary"));
    const QString b = makeLibrary(QStringLiteral("drops/B.brooklibrary"));
    const QString text = folder.writeFile(QStringLiteral("drops/notes.txt"), "x");
    QMimeData mixed;
    // One file that is not a library package refuses the whole drag, although the other one could
    // be added.
    Files(mixed, {a, text});
    DraggingInfo refused = Drag(mixed);
    EXPECT_EQ(browser->dragViewDraggingEntered(refused), DragOperationNone);

    QMimeData packages;
    // B is put before A so that keeping the drop order can be told from sorting by name.
    Files(packages, {b, a});
    DraggingInfo taken = Drag(packages);
    EXPECT_EQ(browser->dragViewDraggingEntered(taken), DragOperationCopy);
    EXPECT_TRUE(browser->dragViewPerformDrag(taken));
    const QStringList drops = manager->existingDrops();
    // Just the last two entries are compared, so whatever the manager listed before does not
    // matter.
    EXPECT_EQ(drops.mid(drops.size() - 2), (QStringList {b, a}));
}

TEST_F(QLPLibraryPanelDropTest, AnItemGoesIntoTheOneShownLibraryOnly)
{
    QMimeData data;
    data.setData(PasteboardTypes::mimeTypeForType(PasteboardTypes::libraryItem()),
        PropertyList::toXml(QVariantMap {{QLLibrary::brookLibraryItemNameKey(), "Dropped"},
            {QLLibrary::brookLibraryItemDataKey(), QByteArray("shapes")}}));
    show({library(mine), library(locked)});
    DraggingInfo two = Drag(data);
    // The drag is accepted on entry because item types are registered while a mutable library is
    // shown. The drop itself is refused, since with two libraries shown the item has no single
    // target.
    EXPECT_EQ(browser->dragViewDraggingEntered(two), DragOperationCopy);
    EXPECT_FALSE(browser->dragViewPerformDrag(two));

    show({library(mine)});
    DraggingInfo one = Drag(data);
    EXPECT_TRUE(browser->dragViewPerformDrag(one));
    EXPECT_TRUE(names(browser->itemsCache()).contains(QStringLiteral("Dropped")));
    // The four items of the library and the dropped one.
    EXPECT_EQ(gridRows(), 5);

    // An item that could not be written is not taken.
    LibraryFiles::setWriteProbe([](const QString&) { return false; });
    DraggingInfo unwritten = Drag(data);
    EXPECT_FALSE(browser->dragViewPerformDrag(unwritten));
    // The probe is set through a static call and outlives the test, so it is taken out again
    // before later writes.
    LibraryFiles::setWriteProbe(nullptr);
    EXPECT_EQ(gridRows(), 5);

    // Tiles dragged from the browser itself are not taken back.
    DraggingInfo own = Drag(data, browser.get());
    // The drag's source is the browser, which is refused on entry before any drop can happen.
    EXPECT_EQ(browser->dragViewDraggingEntered(own), DragOperationNone);
}

// A pasted item is taken only when it is written; a paste that writes nothing beeps.
TEST_F(QLPLibraryPanelDropTest, APasteThatCannotWriteTheItemFailsWithABeep)
{
    QMimeData data;
    data.setData(PasteboardTypes::mimeTypeForType(PasteboardTypes::libraryItem()),
        PropertyList::toXml(QVariantMap {{QLLibrary::brookLibraryItemNameKey(), "Pasted"},
            {QLLibrary::brookLibraryItemDataKey(), QByteArray("shapes")}}));
    show({library(mine)});
    const auto pasteboard = Pasteboard::withMimeData(&data);

    // Makes each write fail while the pasteboard's contents stay valid, so the write is the one
    // reason for the paste to fail.
    LibraryFiles::setWriteProbe([](const QString&) { return false; });
    EXPECT_FALSE(browser->pasteItem(*pasteboard));
    LibraryFiles::setWriteProbe(nullptr);
    EXPECT_EQ(beeper.count(), 1);
    EXPECT_EQ(gridRows(), 4);

    // The same pasteboard works once writing does, and the beep count stays at 1.
    EXPECT_TRUE(browser->pasteItem(*pasteboard));
    EXPECT_EQ(beeper.count(), 1);
    EXPECT_TRUE(names(browser->itemsCache()).contains(QStringLiteral("Pasted")));
    EXPECT_EQ(gridRows(), 5);
}

TEST_F(QLPLibraryPanelDropTest, DraggedTilesOfferBothItemTypes)
{
    show({library(mine)});
    library(mine)->insertItem(BrookLibraryItem::fromPasteboardPropertyList(
        PropertyList::toXml(QVariantMap {{QLLibrary::brookLibraryItemNameKey(), "Chair"},
            {QLLibrary::brookLibraryItemDataKey(), QByteArray("shapes")}}),
        PasteboardTypes::libraryItem()));
    // The new item's row depends on the sort order, so it is looked up by name.
    const QStringList shown = names(browser->itemsCache());
    const int row = int(shown.indexOf(QStringLiteral("Chair")));
    // indexOf() gives -1 for an absent name, which must not go on to be used as an index below.
    ASSERT_GE(row, 0);
    auto recorder = std::make_shared<DragSessionRecorder>();
    // The recorder takes the place of a real drag, which would need a pointer to follow. It is
    // removed right after the drag is started.
    DraggingSession::setRunner(recorder);
    select({row});
    browser->startDraggingSelectedItems();
    DraggingSession::setRunner(nullptr);
    ASSERT_NE(recorder->last(), nullptr);
    // This source is what lets the browser recognise and refuse its own tiles when they are
    // dropped on it.
    EXPECT_EQ(recorder->last()->source(), browser.get());
    // The tile's item itself writes the drag: both item types, the current one with data.
    ASSERT_EQ(recorder->last()->draggingItems().size(), 1u);
    const auto& writer = recorder->last()->draggingItems().front().writer;
    EXPECT_EQ(writer, browser->itemsCache()[size_t(row)]);
    EXPECT_EQ(writer->writableTypesForPasteboard(nullptr), QLLibrary::pasteboardTypes());
    EXPECT_TRUE(
        recorder->last()->draggingPasteboard()->types().contains(PasteboardTypes::libraryItem()));
}

} // namespace
