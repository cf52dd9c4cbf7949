/*
 * Drives the template chooser with simulated clicks and key presses and compares what it shows and
 * opens with small made-up lists. Use() hands the lists over through a static provider, builds a
 * new chooser and gives it a maker that paints labelled pictures in place of reading files. The
 * fixture replaces the modal runner and the delayed calls, so a handler plays the user during a
 * run and a delayed call waits for fCalls.runDue(). Pictures come from pool threads, so
 * FinishThumbnails() has to come before a look at an image.
 */
#include "ui/dialogs/QLTemplateChooserWindowController.h"

#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/Appearance.h"
#include "platform/appkit/Clock.h"
#include "platform/appkit/ManualDelayedCalls.h"
#include "platform/appkit/PlatformDocument.h"
#include "platform/appkit/PlatformDocumentController.h"
#include "platform/appkit/ScriptedModalRunner.h"
#include "ui/controls/QLTableView.h"
#include "ui/dialogs/QLCollectionViewItem.h"
#include "ui/dialogs/QLCollectionViewItemSelectionView.h"
#include "ui/dialogs/QLTemplateCategoryTableRowView.h"

#include <QHeaderView>
#include <QSemaphore>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>

namespace {

using Chooser = QLTemplateChooserWindowController;

// Records what it is asked to open instead of reading files.
class RecordingDocuments : public PlatformDocumentController {
public:
    void openDocumentWithContentsOfURL(const QUrl& url, bool, OpenCompletion) override
    {
        // The completion is dropped without being called, so code that waits for an opening to
        // finish does not go on in these tests.
        opened.append(url);
    }
    std::shared_ptr<PlatformDocument> openUntitledDocumentAndDisplay(
        bool display, PlatformDocumentError*) override
    {
        // One entry per request, holding the display flag: a test can check how often a drawing
        // was asked for and in which way.
        untitled.append(display);
        return nullptr;
    }
    QList<QUrl> opened;
    QList<bool> untitled;
};

// Entry("Letter", "Imperial") gives the bare file name "Letter.qp70" as path and
// /templates/Imperial/Letter.qp70 as url. Without a file both keys are left out rather than set
// empty, and choosing such an entry makes an untitled drawing.
QVariantMap Entry(const QString& name, const QString& group, bool withFile = true)
{
    QVariantMap entry {{QStringLiteral("name"), name}, {QStringLiteral("group"), group}};
    if (withFile) {
        entry.insert(QStringLiteral("path"), name + QStringLiteral(".qp70"));
        // The two-argument arg() fills both places in one pass, so a percent sign in a group's
        // name is not taken for another place to fill.
        entry.insert(QStringLiteral("url"),
            QUrl::fromLocalFile(QStringLiteral("/templates/%1/%2.qp70").arg(group, name)));
    }
    return entry;
}

// The four fixed rows, then the built-in groups given with their entries' names.
TemplateChooserLists Lists(
    const QList<QPair<QString, QStringList>>& builtIn, const QStringList& recent = {})
{
    TemplateChooserLists lists;
    // The order fixes the row numbers: 0 and 3 are headings, 1 holds the recent documents and 2
    // the user's templates, so built-in groups start at row 4. The headings get no entry in
    // templatesItems.
    lists.templatesGroups = {QStringLiteral("My Drawings"), QStringLiteral("Recent Documents"),
        QStringLiteral("My Custom Templates"), QStringLiteral("Document Templates")};
    QVariantList recents;
    for (const QString& name : recent)
        recents.append(Entry(name, QStringLiteral("Recent Documents")));
    lists.templatesItems.insert(QStringLiteral("Recent Documents"), recents);
    // An empty list, not a missing one: the row can still be selected and then shows nothing.
    lists.templatesItems.insert(QStringLiteral("My Custom Templates"), QVariantList());
    for (const auto& [group, names] : builtIn) {
        lists.templatesGroups.append(group);
        QVariantList entries;
        // A name that starts with "Blank" marks an entry without a file: "Blank Sheet" gets
        // neither path nor url, while "A4" gets both.
        for (const QString& name : names)
            entries.append(Entry(name, group, !name.startsWith(QLatin1String("Blank"))));
        lists.templatesItems.insert(group, entries);
    }
    // The localized names repeat the keys, so both lists have the same length and order and one
    // row number serves for both.
    lists.localizedTemplatesGroups = lists.templatesGroups;
    return lists;
}

// A picture that tells which file it was made for.
QImage PictureOf(const QUrl& url)
{
    // The url travels in the image's text and survives the way through the chooser, so a test can
    // read from an item's picture which file it was asked for. Size and colour carry no meaning.
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(Qt::darkGray);
    image.setText(QStringLiteral("url"), url.toString());
    return image;
}

// Each test starts with a shown chooser and four built-in groups, and ends with the static
// provider cleared, so that one test's lists do not reach the next.
class TemplateChooserTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Imperial becomes row 4 with 2 entries, Metric row 5 with 3, Plans row 6 with 1 and
        // Sheets row 7 with 1, the entry without a file.
        Use(Lists(
            {{QStringLiteral("Imperial"), {QStringLiteral("Letter"), QStringLiteral("Tabloid")}},
                {QStringLiteral("Metric"),
                    {QStringLiteral("A4"), QStringLiteral("A3"), QStringLiteral("Plan 1:50")}},
                {QStringLiteral("Plans"), {QStringLiteral("Plan 1:100")}},
                {QStringLiteral("Sheets"), {QStringLiteral("Blank Sheet")}}}));
    }
    void TearDown() override
    {
        // The chooser goes first, while the provider and the scripted services are still in place.
        fChooser.reset();
        Chooser::setListsProvider({});
    }

    // A test can call this again to start over with other lists. The provider is set before the
    // chooser is built, so the new chooser finds the new lists; the lambda holds its own copy, so
    // the caller's lists may go.
    void Use(const TemplateChooserLists& lists)
    {
        Chooser::setListsProvider([lists] { return lists; });
        fChooser.reset();
        // Zeroed when the old chooser is gone and the new one does not exist yet, so the count
        // starts with the new chooser's first request.
        fPicturesMade = 0;
        fChooser = std::make_unique<Chooser>();
        // The maker runs on pool threads, so it touches nothing but the atomic counter and an
        // image of its own.
        fChooser->setThumbnailMaker([this](const QUrl& url, QSize) {
            ++fPicturesMade;
            return PictureOf(url);
        });
        fChooser->window()->show();
    }

    QLTableView* Table() { return fChooser->tableView(); }
    QPoint RowCentre(int row)
    {
        // visualRect() answers in the viewport's coordinates, which is why the clicks are sent to
        // the viewport and not to the table. The row has to be in view for the click to land on
        // it.
        return Table()->visualRect(Table()->model()->index(row, 0)).center();
    }
    void ClickRow(int row)
    {
        QTest::mouseClick(Table()->viewport(), Qt::LeftButton, {}, RowCentre(row));
    }
    QLCollectionViewItem* Item(int i)
    {
        // Null for an entry that has no item at the moment, such as one scrolled out of view, so
        // tests with long lists check the pointer first.
        return qobject_cast<QLCollectionViewItem*>(fChooser->collectionView()->itemAtIndexPath(i));
    }
    // Waits for the thumbnail tasks and applies what they sent back.
    void FinishThumbnails()
    {
        // The order matters: the tasks send their pictures back through the event loop, so
        // processing events before the pool is done would miss the late ones.
        fChooser->thumbnailPool().waitForDone();
        QCoreApplication::processEvents();
    }

    std::unique_ptr<Chooser> fChooser;
    std::atomic<int> fPicturesMade {0};
    RecordingDocuments fDocuments;
    ScriptedModalRunner fRunner;
    // Members are destroyed in reverse order, so each guard goes before the object it points to.
    ScopedService<ModalRunner> fRunnerGuard {&AppKitServices::setModalRunner, &fRunner};
    FakeClock fClock;
    ManualDelayedCalls fCalls {fClock};
    ScopedService<DelayedCalls> fCallsGuard {&AppKitServices::setDelayedCalls, &fCalls};
};

// Row 4 is the first group after the two headings and the two fixed lists. The opening choice is
// no step in the history, so both Back and Forward start disabled.
TEST_F(TemplateChooserTest, OpensOnTheFirstBuiltInGroupAndItsFirstEntry)
{
    EXPECT_EQ(Table()->selectedRow(), 4);
    EXPECT_EQ(fChooser->selectedGroupIndex(), 4);
    EXPECT_EQ(fChooser->selectedItemIndex(), 0);
    EXPECT_EQ(fChooser->collectionView()->selectionIndexPaths(), std::set<int>({0}));
    EXPECT_EQ(fChooser->selectedURL(),
        QUrl::fromLocalFile(QStringLiteral("/templates/Imperial/Letter.qp70")));
    EXPECT_EQ(fChooser->titleLabel()->text(), QStringLiteral("Drawing Chooser - Imperial"));
    EXPECT_FALSE(fChooser->backButton()->isEnabled());
    EXPECT_FALSE(fChooser->forwardButton()->isEnabled());
    EXPECT_TRUE(fChooser->chooseButton()->isEnabled());
    ASSERT_EQ(fChooser->collectionView()->numberOfItems(), 2);
    EXPECT_EQ(Item(1)->text(), QStringLiteral("Tabloid"));
    // Each item and its picture are made once.
    FinishThumbnails();
    EXPECT_EQ(fPicturesMade.load(), 2);
    // The headings and groups are made from their cells.
    EXPECT_EQ(Table()->indexWidget(Table()->model()->index(0, 0))->objectName(),
        QStringLiteral("TableViewTitle1CellID"));
    EXPECT_EQ(Table()->indexWidget(Table()->model()->index(3, 0))->objectName(),
        QStringLiteral("TableViewTitle2CellID"));
    EXPECT_EQ(Table()->indexWidget(Table()->model()->index(5, 0))->objectName(),
        QStringLiteral("TableViewCategoryCellID"));
}

TEST_F(TemplateChooserTest, WithoutBuiltInGroupsItOpensOnTheRecentDocumentsOrTheUsersTemplates)
{
    // One recent document is enough to open on row 1 when there is no built-in group.
    Use(Lists({}, {QStringLiteral("Kitchen")}));
    EXPECT_EQ(Table()->selectedRow(), 1);
    EXPECT_EQ(fChooser->selectedURL(),
        QUrl::fromLocalFile(QStringLiteral("/templates/Recent Documents/Kitchen.qp70")));
    // With the recent documents empty too, the choice falls to row 2 although that list is empty
    // as well; no entry can be selected there, so Choose is off.
    Use(Lists({}));
    EXPECT_EQ(Table()->selectedRow(), 2);
    EXPECT_EQ(fChooser->selectedItemIndex(), Chooser::NSNotFound);
    EXPECT_FALSE(fChooser->chooseButton()->isEnabled());
}

TEST_F(TemplateChooserTest, HeadingRowsAreRefused)
{
    ClickRow(3);
    ClickRow(0);
    // Nor does a click below the last row leave the list without a group.
    QTest::mouseClick(
        Table()->viewport(), Qt::LeftButton, {}, QPoint(20, Table()->viewport()->height() - 4));
    EXPECT_EQ(Table()->selectedRow(), 4);
    EXPECT_TRUE(fChooser->backwardStack().isEmpty());
    // The answer is the selection to use. A proposal that holds a heading gives back the current
    // row 4, as {0, 5} does even though 5 is a group, while {6} passes unchanged.
    EXPECT_EQ(fChooser->selectionIndexesForProposedSelection({3}), std::set<int>({4}));
    EXPECT_EQ(fChooser->selectionIndexesForProposedSelection({0, 5}), std::set<int>({4}));
    EXPECT_EQ(fChooser->selectionIndexesForProposedSelection({6}), std::set<int>({6}));
    // The arrow key steps over the heading.
    Table()->setFocus();
    QTest::keyClick(Table(), Qt::Key_Up);
    EXPECT_EQ(Table()->selectedRow(), 2);
}

TEST_F(TemplateChooserTest, BackAndForwardStepThroughTheGroupsVisited)
{
    // Each click pushes the row being left: from row 4, the clicks on 5, 6 and 7 leave 4, 5, 6 on
    // the stack, the newest last.
    for (int row : {5, 6, 7})
        ClickRow(row);
    EXPECT_EQ(fChooser->backwardStack(), QList<int>({4, 5, 6}));
    EXPECT_TRUE(fChooser->backButton()->isEnabled());
    EXPECT_FALSE(fChooser->forwardButton()->isEnabled());

    // The text is there to be cleared by the step back. If it stayed, "x" would filter out all 3
    // entries of Metric counted below.
    fChooser->searchField()->setText(QStringLiteral("x"));
    fChooser->backButton()->click();
    fChooser->backButton()->click();
    EXPECT_EQ(Table()->selectedRow(), 5);
    EXPECT_EQ(fChooser->selectedGroupIndex(), 5);
    EXPECT_EQ(fChooser->collectionView()->numberOfItems(), 3);
    EXPECT_TRUE(fChooser->searchField()->text().isEmpty());
    // Each step back pops a row from the one stack and pushes the row being left onto the other:
    // first 7, then 6, while the backward stack shrinks to 4 alone.
    EXPECT_EQ(fChooser->forwardStack(), QList<int>({7, 6}));
    EXPECT_TRUE(fChooser->forwardButton()->isEnabled());

    // Forward takes 6 from the end of its stack and puts row 5 back on the backward one.
    fChooser->forwardButton()->click();
    EXPECT_EQ(Table()->selectedRow(), 6);
    EXPECT_EQ(fChooser->backwardStack(), QList<int>({4, 5}));
    EXPECT_EQ(fChooser->forwardStack(), QList<int>({7}));

    // A selection made in the list starts a new history.
    ClickRow(4);
    // Forward could still reach row 7 before this click. The click drops it and pushes row 6, the
    // one just left.
    EXPECT_TRUE(fChooser->forwardStack().isEmpty());
    EXPECT_FALSE(fChooser->forwardButton()->isEnabled());
    EXPECT_EQ(fChooser->backwardStack(), QList<int>({4, 5, 6}));
}

TEST_F(TemplateChooserTest, SliderSetsTheItemSize)
{
    // Both sides grow by 360 over the slider's range from 88 by 120: 0.5 adds 180 and gives 268 by
    // 300. The value 0.0031 adds 1.116, of which 1 shows, giving 89 by 121.
    const struct {
        double value;
        QSize size;
    } cases[] = {{0, {88, 120}}, {0.5, {268, 300}}, {1, {448, 480}}, {0.0031, {89, 121}}};
    for (const auto& c : cases)
        EXPECT_EQ(Chooser::itemSizeForSliderValue(c.value), c.size) << c.value;
    fChooser->slider()->setValue(fChooser->slider()->maximum() / 2);
    // The items are measured after the pending events have run, since the view may lay them out
    // later than the slider moves.
    QCoreApplication::processEvents();
    EXPECT_EQ(Item(0)->size(), QSize(268, 300));
    fChooser->slider()->setValue(fChooser->slider()->maximum());
    QCoreApplication::processEvents();
    EXPECT_EQ(Item(1)->size(), QSize(448, 480));
}

TEST_F(TemplateChooserTest, SearchFiltersTheShownGroupOnly)
{
    ClickRow(5); // A4, A3, Plan 1:50
    QTest::keyClicks(fChooser->searchField(), QStringLiteral("a"));
    ASSERT_EQ(fChooser->filteredItems().size(), 3); // "a" is in "Plan" too, whatever the case
    QTest::keyClicks(fChooser->searchField(), QStringLiteral("3"));
    // The field now reads "a3", which matches "A3" alone. The selection goes to the first match,
    // so the url is that of A3 and no longer that of A4.
    ASSERT_EQ(fChooser->collectionView()->numberOfItems(), 1);
    EXPECT_EQ(Item(0)->text(), QStringLiteral("A3"));
    EXPECT_EQ(
        fChooser->selectedURL(), QUrl::fromLocalFile(QStringLiteral("/templates/Metric/A3.qp70")));

    // Nothing found: an empty collection, the Choose button as it was, and Choose then makes
    // an untitled drawing.
    fChooser->searchField()->setText(QStringLiteral("Letter"));
    // "Letter" is an entry of Imperial, so finding nothing here shows that the search stays inside
    // Metric.
    EXPECT_EQ(fChooser->collectionView()->numberOfItems(), 0);
    EXPECT_EQ(fChooser->selectedItemIndex(), Chooser::NSNotFound);
    EXPECT_TRUE(fChooser->chooseButton()->isEnabled());
    fChooser->chooseButton()->click();
    // Choose has queued the request as a delayed call; nothing is recorded until the due calls
    // run.
    fCalls.runDue();
    EXPECT_TRUE(fDocuments.opened.isEmpty());
    EXPECT_EQ(fDocuments.untitled, QList<bool>({true}));

    fChooser->searchField()->clear();
    EXPECT_EQ(fChooser->collectionView()->numberOfItems(), 3);
}

TEST_F(TemplateChooserTest, ThumbnailsArriveForTheShownGroupOnly)
{
    FinishThumbnails();
    EXPECT_EQ(Item(1)->image().text(QStringLiteral("url")),
        QUrl::fromLocalFile(QStringLiteral("/templates/Imperial/Tabloid.qp70")).toString());

    // The pictures of the first group are still being made when the user moves on.
    auto gate = std::make_shared<QSemaphore>(0);
    // The gate starts at zero, so a task that gets a thread stops in acquire() until the test
    // releases it. The maker holds the gate by shared pointer, so it lives as long as a task can
    // still use it.
    fChooser->setThumbnailMaker([gate](const QUrl& url, QSize size) {
        EXPECT_EQ(size, QSize(432, 432));
        gate->acquire();
        return PictureOf(url);
    });
    ClickRow(6); // its tasks wait, as do those of the groups after it
    ClickRow(4);
    ClickRow(5);
    // The three visits ask for at most 1, 2 and 3 pictures, so 100 permits let each waiting task
    // go on.
    gate->release(100);
    FinishThumbnails();
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(Item(i));
        // Items of different groups share the same indexes, so a late picture of Plans or Imperial
        // could land here if results were matched by index alone.
        EXPECT_TRUE(
            Item(i)->image().text(QStringLiteral("url")).contains(QLatin1String("/Metric/")))
            << i << " " << Item(i)->image().text(QStringLiteral("url")).toStdString();
    }
    // A file without a picture leaves the item without one; an entry without a file is white.
    fChooser->setThumbnailMaker([](const QUrl&, QSize) { return QImage(); });
    // Letter had a picture on the first visit. Coming back asks the new maker again, so the item
    // ends without one instead of showing a kept image.
    ClickRow(4);
    FinishThumbnails();
    EXPECT_TRUE(Item(0)->image().isNull());
    EXPECT_EQ(Item(0)->text(), QStringLiteral("Letter"));
    ClickRow(7);
    FinishThumbnails();
    // The maker returns null images by now, so the single white pixel comes from the chooser
    // itself.
    ASSERT_EQ(Item(0)->image().size(), QSize(1, 1));
    EXPECT_EQ(Item(0)->image().pixel(0, 0), qRgb(255, 255, 255));
}

TEST_F(TemplateChooserTest, PicturesAreMadeForTheItemsInViewOnly)
{
    QStringList sheets;
    for (int i = 0; i < 200; ++i)
        sheets.append(QStringLiteral("Sheet %1").arg(i));
    Use(Lists({{QStringLiteral("Sheets"), sheets}}));
    QLCollectionView* tiles = fChooser->collectionView();
    // The slash before the name and the extension after it make the match exact: Sheet 1 is not
    // taken for Sheet 11. An entry without an item counts as having no picture.
    const auto hasPicture = [&](int i) {
        return Item(i) && Item(i)->image().text(QStringLiteral("url")).endsWith(
                   QStringLiteral("/Sheet %1.qp70").arg(i));
    };
    FinishThumbnails();
    const std::set<int> top = tiles->indexPathsForVisibleItems();
    // These bounds give the count below its meaning: with far fewer items in view than the 200
    // entries, a count equal to the visible items shows that the others were not asked for.
    ASSERT_GT(top.size(), 4u);
    EXPECT_LT(top.size(), 40u);
    EXPECT_EQ(fPicturesMade.load(), int(top.size()));
    EXPECT_TRUE(std::all_of(top.begin(), top.end(), hasPicture));

    // Down to the end while the pictures wait for a thread, then back before they are made:
    // those of the items let go on the way are never made.
    auto gate = std::make_shared<QSemaphore>(0);
    auto made = std::make_shared<std::atomic<int>>(0);
    // The count goes up behind the gate, so it holds the pictures really made and not the tasks
    // still waiting.
    fChooser->setThumbnailMaker([gate, made](const QUrl& url, QSize) {
        gate->acquire();
        ++*made;
        return PictureOf(url);
    });
    tiles->scrollToBottom();
    const std::set<int> bottom = tiles->indexPathsForVisibleItems();
    ASSERT_TRUE(bottom.count(199));
    // With more items at the bottom than threads, some of their tasks have no thread yet, and
    // those are the ones that can still be dropped.
    ASSERT_GT(bottom.size(), size_t(Chooser::kThumbnailThreads));
    tiles->scrollToTop();
    EXPECT_EQ(Item(199), nullptr);
    gate->release(1000);
    FinishThumbnails();
    // At most one bottom task per thread was already held at the gate and has to finish; the other
    // pictures are for the top. With 4 threads and 12 items in view the limit would be 16, where
    // both ends in full would take about 24.
    EXPECT_LE(made->load(), Chooser::kThumbnailThreads + int(top.size()));
    EXPECT_TRUE(std::all_of(top.begin(), top.end(), hasPicture));
    // Picked far down, the entry shown there is the one selected.
    tiles->scrollToBottom();
    QTest::mouseClick(tiles->viewport(), Qt::LeftButton, {},
        tiles->visualRect(tiles->model()->index(198, 0)).center());
    EXPECT_EQ(fChooser->selectedURL(),
        QUrl::fromLocalFile(QStringLiteral("/templates/Sheets/Sheet 198.qp70")));
}

TEST_F(TemplateChooserTest, ChoosingHandsTheFileOverOrMakesAnUntitledDrawing)
{
    QTest::mouseClick(fChooser->collectionView()->viewport(), Qt::LeftButton, {},
        fChooser->collectionView()
            ->visualRect(fChooser->collectionView()->model()->index(1, 0))
            .center());
    EXPECT_EQ(fChooser->selectedItemIndex(), 1);
    // The handler acts as the user while runModal() is running; Return in the collection counts as
    // Choose and ends the run with 1.
    fRunner.setHandler([this](QWidget*, ScriptedModalRunner&) {
        QTest::keyClick(fChooser->collectionView(), Qt::Key_Return);
    });
    EXPECT_EQ(fChooser->runModal(), 1);
    EXPECT_EQ(fDocuments.opened,
        QList<QUrl>({QUrl::fromLocalFile(QStringLiteral("/templates/Imperial/Tabloid.qp70"))}));
    EXPECT_FALSE(fChooser->window()->isVisible());

    // An entry without a file: the drawing is made after the run has ended.
    fChooser = std::make_unique<Chooser>();
    // The new chooser reads the provider that SetUp() set, so row 7 is again Sheets.
    ClickRow(7);
    fRunner.setHandler([this](QWidget*, ScriptedModalRunner&) {
        fChooser->chooseButton()->click();
        EXPECT_TRUE(fDocuments.untitled.isEmpty());
    });
    EXPECT_EQ(fChooser->runModal(), 1);
    fCalls.runDue();
    EXPECT_EQ(fDocuments.untitled, QList<bool>({true}));
    // Still the one file from the first run: the entry without a file opened nothing.
    EXPECT_EQ(fDocuments.opened.size(), 1);
}

TEST_F(TemplateChooserTest, CancellingAndClosingEndTheRunWithZeroAndALateCancelChangesNothing)
{
    fRunner.setHandler([this](QWidget*, ScriptedModalRunner&) {
        fChooser->window()->findChild<QPushButton*>(QStringLiteral("cancelButton"))->click();
    });
    EXPECT_EQ(fChooser->runModal(), 0);
    fRunner.setHandler([this](QWidget* window, ScriptedModalRunner&) {
        ASSERT_EQ(window, fChooser->window());
        window->close();
    });
    EXPECT_EQ(fChooser->runModal(), 0);

    // Choose, then the cancel that closing sends once the run is over: the answer stays 1,
    // and a cancel outside any run stops nothing.
    int stops = 0;
    fRunner.setHandler([&](QWidget*, ScriptedModalRunner&) {
        fChooser->chooseAction();
        fChooser->cancelAction();
        // Reached once per full pass of the handler, so a second pass, or a pass cut short, would
        // show in the count.
        ++stops;
    });
    EXPECT_EQ(fChooser->runModal(), 1);
    EXPECT_EQ(stops, 1);
    fChooser->cancelAction();
    // Three runs and no fourth: the cancel outside a run neither starts one nor rewrites the last
    // response.
    ASSERT_EQ(fRunner.runs().size(), 3u);
    EXPECT_EQ(fRunner.runs().back().response, ModalResponse::OK);
}

TEST_F(TemplateChooserTest, RowsAndItemsShowTheirSelection)
{
    // The row views are fetched once and read again after the click, so the list has to restyle
    // its cells in place when the selection moves; replacing them would leave these pointers
    // dangling.
    auto* row4 = qobject_cast<QLTemplateCategoryTableRowView*>(
        Table()->indexWidget(Table()->model()->index(4, 0)));
    auto* row5 = qobject_cast<QLTemplateCategoryTableRowView*>(
        Table()->indexWidget(Table()->model()->index(5, 0)));
    ASSERT_TRUE(row4 && row5);
    EXPECT_TRUE(row4->isSelected());
    ClickRow(5);
    EXPECT_FALSE(row4->isSelected());
    EXPECT_TRUE(row5->isSelected());
    EXPECT_NE(row4->textField()->palette().color(QPalette::WindowText),
        row5->textField()->palette().color(QPalette::WindowText));

    QLCollectionViewItem item;
    // The item has no parent to take a palette from, so setting one by hand keeps the expected
    // colours independent of the desktop's theme.
    item.setPalette(Appearance().lightPalette());
    item.setSelected(true);
    EXPECT_TRUE(item.borderView()->selected());
    EXPECT_EQ(item.textColor(), QColor(Qt::white));
    EXPECT_NE(item.textBackgroundColor(), QColor(Qt::transparent));
    item.setSelected(false);
    EXPECT_EQ(item.textColor(), QColor(Qt::black));
    EXPECT_EQ(item.textBackgroundColor(), QColor(Qt::transparent));
    // Unselected text is black on light and white on dark, and it follows a palette change without
    // another setSelected().
    item.setPalette(Appearance().darkPalette());
    EXPECT_EQ(item.textColor(), QColor(Qt::white));

    QLCollectionViewItemSelectionView selection;
    selection.resize(20, 20);
    selection.setSelected(true);
    const QColor fill
        = Appearance::namedColor(QStringLiteral("templatePickerSelectionBackground"), false);
    selection.setPalette(Appearance().lightPalette());
    // grab() paints the 20 by 20 view into an image, and (10, 10) is its middle, away from the
    // edges.
    EXPECT_EQ(selection.grab().toImage().pixelColor(10, 10), fill);
}

} // namespace
