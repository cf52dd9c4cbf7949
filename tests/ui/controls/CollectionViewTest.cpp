/*
 * Exercises the collection view through a small fake that is both its data source and its
 * delegate, and checks three controls helpers at the end. The fake counts the item views it makes
 * and records what the view reports, so a test acts with mouse, keys or calls and then compares
 * the view's state with those records. Several tests raise the item count to 200 to see that views
 * exist just for items near the viewport. After changing the fake's count or size a test must call
 * reloadData or invalidateLayout for the view to take it up.
 */
#include "ui/controls/QLCollectionView.h"
#include "ui/controls/QLExtensions.h"
#include "ui/controls/QLTemplateImageView.h"

#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/Appearance.h"
#include "platform/appkit/ModifierFlags.h"
#include "platform/appkit/ModifierKeysProvider.h"
#include "platform/appkit/ToolEvent.h"

#include <QKeyEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

namespace {

// Three items of 80 by 60 in a view wide enough for all of them on one row.
class Collection : public QLCollectionViewDataSource, public QLCollectionViewDelegate {
public:
    int numberOfItemsInSection(QLCollectionView*, int) override { return fCount; }
    QLCollectionViewItemView* itemForRepresentedObjectAtIndexPath(
        QLCollectionView*, int indexPath) override
    {
        // Counts per index, so a second view for the same item shows as 2.
        ++fMade[indexPath];
        return new QLCollectionViewItemView;
    }
    void didEndDisplayingItem(
        QLCollectionView* view, QLCollectionViewItemView* item, int indexPath) override
    {
        // Fixes the order of letting go: the view drops the item from its own records first and
        // tells the delegate second, while the item pointer is still set.
        EXPECT_EQ(view->itemAtIndexPath(indexPath), nullptr); // no longer held when told
        EXPECT_TRUE(item);
        fEnded.push_back(indexPath);
    }
    QSize sizeForItemAtIndexPath(QLCollectionView*, int) override { return fSize; }
    void didSelectItemsAtIndexPaths(QLCollectionView*, const std::set<int>& paths) override
    {
        // Each report is appended whole, so the size of the list is the number of reports and an
        // unwanted extra one shows up.
        fSelected.push_back(paths);
    }
    void didChooseItemAtIndexPathes(QLCollectionView*, const std::set<int>& paths) override
    {
        fChosen.push_back(paths);
    }

    int fCount = 3;
    QSize fSize {80, 60};
    std::map<int, int> fMade; // index → views made
    std::vector<int> fEnded;
    std::vector<std::set<int>> fSelected;
    std::vector<std::set<int>> fChosen;
};

class CollectionViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Both roles are set before reloadData, which needs them to learn the count and make the
        // items. At 400 wide the viewport has room for three items of 80, 240 in all, on one row.
        fView.setDataSource(&fCollection);
        fView.setWsDelegate(&fCollection);
        fView.resize(400, 200);
        fView.show();
        fView.reloadData();
        QCoreApplication::processEvents();
    }

    // The items whose places meet the viewport.
    std::set<int> InView() const
    {
        std::set<int> paths;
        for (int i = 0; i < fView.numberOfItems(); ++i) {
            // Worked out from the layout's rectangles and not from the view's record of its items,
            // which makes it an independent measure to hold indexPathsForVisibleItems and
            // itemAtIndexPath against.
            if (fView.visualRect(fView.model()->index(i, 0)).intersects(fView.viewport()->rect()))
                paths.insert(i);
        }
        return paths;
    }
    bool HasViewsFor(const std::set<int>& paths) const
    {
        // True for an empty set, so a caller that relies on it should know that something is in
        // view.
        return std::all_of(
            paths.begin(), paths.end(), [&](int i) { return fView.itemAtIndexPath(i); });
    }
    QPoint CentreOf(int item) const
    {
        return fView.visualRect(fView.model()->index(item, 0)).center();
    }
    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(&fView, Qt::Key(key), modifiers);
    }

    // Declared before the view, so it is destroyed after it: the view's pointers to its data
    // source and delegate stay valid through the view's own destruction.
    Collection fCollection;
    QLCollectionView fView;
};

TEST_F(CollectionViewTest, ClickSelectsAndDoubleClickChoosesTheSelection)
{
    ASSERT_EQ(fView.numberOfItems(), 3);
    QTest::mouseClick(fView.viewport(), Qt::LeftButton, {}, CentreOf(1));
    EXPECT_EQ(fView.selectionIndexPaths(), std::set<int>({1}));
    ASSERT_EQ(fCollection.fSelected.size(), 1u);
    EXPECT_EQ(fCollection.fSelected[0], std::set<int>({1}));
    EXPECT_TRUE(fView.itemAtIndexPath(1)->isSelected());
    EXPECT_TRUE(fCollection.fChosen.empty());

    // As the system sends it: a click, then the double click.
    QTest::mouseClick(fView.viewport(), Qt::LeftButton, {}, CentreOf(2));
    // Two clicks on item 2 give one choice, not two, and the choice carries the whole selection.
    // Item 1, selected before, must have lost its selected look.
    QTest::mouseDClick(fView.viewport(), Qt::LeftButton, {}, CentreOf(2));
    ASSERT_EQ(fCollection.fChosen.size(), 1u);
    EXPECT_EQ(fCollection.fChosen[0], std::set<int>({2}));
    EXPECT_FALSE(fView.itemAtIndexPath(1)->isSelected());
}

TEST_F(CollectionViewTest, DoubleClickOnEmptySpaceChoosesWhatIsSelected)
{
    fView.selectItemsAtIndexPaths({0}, true);
    EXPECT_TRUE(fCollection.fSelected.empty()); // the program's own selection is not reported
    // The point lies near the bottom right corner, away from the single row of 60 high items. The
    // click there must leave the selection standing, or the double click would have nothing to
    // choose.
    QTest::mouseClick(fView.viewport(), Qt::LeftButton, {}, QPoint(390, 190));
    QTest::mouseDClick(fView.viewport(), Qt::LeftButton, {}, QPoint(390, 190));
    EXPECT_EQ(fView.selectionIndexPaths(), std::set<int>({0}));
    ASSERT_EQ(fCollection.fChosen.size(), 1u);
    EXPECT_EQ(fCollection.fChosen[0], std::set<int>({0}));
    // With nothing selected there is nothing to choose.
    fView.selectItemsAtIndexPaths({}, false);
    QTest::mouseDClick(fView.viewport(), Qt::LeftButton, {}, QPoint(390, 190));
    // Still the one choice from before; an empty set must not be reported as a choice.
    EXPECT_EQ(fCollection.fChosen.size(), 1u);
}

TEST_F(CollectionViewTest, ReturnAndEnterChooseOnlyWithASelection)
{
    Key(Qt::Key_Return);
    EXPECT_TRUE(fCollection.fChosen.empty());
    fView.selectItemsAtIndexPaths({1}, false);
    Key(Qt::Key_Return);
    // Enter on the keypad arrives with the keypad modifier set, which must not stop it from
    // choosing.
    Key(Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(fCollection.fChosen.size(), 2u);
    // Other keys go to the list: the arrow moves the selection on.
    Key(Qt::Key_Right);
    EXPECT_EQ(fView.selectionIndexPaths(), std::set<int>({2}));
    EXPECT_EQ(fCollection.fChosen.size(), 2u);
}

TEST_F(CollectionViewTest, SizesComeFromTheDataSourceAgainAfterInvalidating)
{
    EXPECT_EQ(fView.visualRect(fView.model()->index(0, 0)).size(), QSize(80, 60));
    fCollection.fSize = QSize(120, 90);
    fView.invalidateLayout();
    QCoreApplication::processEvents();
    // The layout's rectangle and the item widget's own size are compared separately, as a relayout
    // could update one and leave the other at 80 by 60.
    EXPECT_EQ(fView.visualRect(fView.model()->index(0, 0)).size(), QSize(120, 90));
    EXPECT_EQ(fView.itemAtIndexPath(0)->size(), QSize(120, 90));
}

TEST_F(CollectionViewTest, ReloadingMakesNewItemsAndForgetsTheOldOnes)
{
    // After the reload this pointer serves as a key for the lookup and the comparison; the test
    // does not read through it.
    QLCollectionViewItemView* old = fView.itemAtIndexPath(0);
    fView.reloadData();
    EXPECT_EQ(fView.indexPathForItem(old), -1);
    EXPECT_NE(fView.itemAtIndexPath(0), old);
    EXPECT_EQ(fView.indexPathForItem(fView.itemAtIndexPath(2)), 2);
}

TEST_F(CollectionViewTest, OnlyItemsInViewHaveViewsAndThoseScrolledFarAwayAreLetGo)
{
    fCollection.fCount = 200;
    // Forgets the three views made in SetUp, so that the counts below belong to the 200 items
    // alone.
    fCollection.fMade.clear();
    fView.reloadData();
    EXPECT_EQ(fCollection.fEnded, std::vector<int>({0, 1, 2})); // the three of before
    const std::set<int> first = InView();
    ASSERT_FALSE(first.empty());
    // Even packed without gaps, a 400 by 200 viewport meets at most 5 items of 80 across and 4
    // rows of 60 down, 20 in all. The bound of 30 leaves some room and still fails if all 200 are
    // laid in view.
    EXPECT_LT(first.size(), 30u);
    EXPECT_EQ(fView.indexPathsForVisibleItems(), first);
    // The map has one entry for each index asked for, so equal sizes mean that no view was made
    // for an item out of sight.
    EXPECT_EQ(fCollection.fMade.size(), first.size());
    EXPECT_EQ(fView.itemAtIndexPath(199), nullptr);
    EXPECT_EQ(fView.indexPathForItem(fView.itemAtIndexPath(*first.rbegin())), *first.rbegin());

    // At the end: the last items are made, showing the selection made before, and the first
    // ones are let go, their views deleted.
    fCollection.fEnded.clear();
    // Selected while item 199 has no view yet. The view made later has to pick up the selected
    // look by itself, which is checked after the scroll.
    fView.selectItemsAtIndexPaths({199}, false); // the current item is scrolled to
    fView.scrollToBottom();
    ASSERT_TRUE(InView().count(199));
    EXPECT_TRUE(HasViewsFor(InView()));
    EXPECT_TRUE(fView.itemAtIndexPath(199)->isSelected());
    EXPECT_EQ(fView.itemAtIndexPath(0), nullptr);
    // Compared as sets, since the order in which items are let go while scrolling does not matter
    // here.
    EXPECT_EQ(std::set<int>(fCollection.fEnded.begin(), fCollection.fEnded.end()), first);
    // The bound is above what fits in the viewport, which allows for some items kept around it,
    // but far below 200.
    EXPECT_LT(fView.indexPathsForVisibleItems().size(), 60u);
    // Widgets given to deleteLater live until this event is handled. Sending it here makes the
    // children of the viewport match the views still held; without it, dropped ones would be
    // counted too.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(fView.viewport()->findChildren<QLCollectionViewItemView*>().size(),
        qsizetype(fView.indexPathsForVisibleItems().size()));

    // Back at the top the first items are made anew; a click still selects by place.
    fView.scrollToTop();
    EXPECT_TRUE(HasViewsFor(first));
    // Once after the reload and once on coming back, which shows that the first view was not kept
    // while out of sight.
    EXPECT_EQ(fCollection.fMade[0], 2);
    EXPECT_EQ(fView.itemAtIndexPath(199), nullptr);
    QTest::mouseClick(fView.viewport(), Qt::LeftButton, {}, CentreOf(1));
    EXPECT_TRUE(fView.itemAtIndexPath(1)->isSelected());
    EXPECT_EQ(fView.selectionIndexPaths(), std::set<int>({1}));
}

TEST_F(CollectionViewTest, KeysReachAndChooseAnItemNotYetMade)
{
    fCollection.fCount = 200;
    fView.reloadData();
    fView.selectItemsAtIndexPaths({0}, true);
    fView.setFocus();
    // End jumps from item 0 to item 199, which is far outside the viewport and has no view at that
    // moment. The key has to select it, bring it in view and make its view before Return can
    // choose it.
    Key(Qt::Key_End);
    ASSERT_EQ(fView.selectionIndexPaths(), std::set<int>({199}));
    ASSERT_TRUE(fView.itemAtIndexPath(199));
    EXPECT_TRUE(fView.itemAtIndexPath(199)->isSelected());
    Key(Qt::Key_Return);
    ASSERT_EQ(fCollection.fChosen.size(), 1u);
    EXPECT_EQ(fCollection.fChosen[0], std::set<int>({199}));
}

TEST_F(CollectionViewTest, GrowingItemsLetGoOfThoseNoLongerNearTheView)
{
    fCollection.fCount = 200;
    fView.reloadData();
    const size_t small = fView.indexPathsForVisibleItems().size();
    fCollection.fSize = QSize(300, 180);
    fView.invalidateLayout();
    // Checked without processing events first: the new layout and its views must be in place when
    // invalidateLayout returns. Items of 300 by 180 fit one to a row, so fewer are held than at 80
    // by 60.
    EXPECT_TRUE(HasViewsFor(InView()));
    EXPECT_LT(fView.indexPathsForVisibleItems().size(), small);
    EXPECT_EQ(fView.itemAtIndexPath(*InView().begin())->size(), QSize(300, 180));
    // A larger view lays its items out and makes those now in view at once.
    fView.resize(800, 500);
    // In 800 by 500 two items of 300 fit side by side and about three rows of 180 meet the height,
    // so more than the two of the smaller view are expected.
    EXPECT_GT(InView().size(), 2u);
    EXPECT_TRUE(HasViewsFor(InView()));
}

TEST(CollectionViewKeys, ReturnOrEnterIsTheOneCharacterDownOrUp)
{
    // The key code is 36 in each event made here, even the one for the letter, so the answer has
    // to come from the characters. One carriage return or one character 3 counts; two characters
    // do not.
    const auto key = [](EventType type, const QString& ignoring) {
        return ToolEvent::key(type, 36, ignoring, ignoring, 0, false);
    };
    EXPECT_TRUE(
        QLCollectionView::isReturnOrEnterKeyEvent(key(EventType::KeyDown, QStringLiteral("\r"))));
    EXPECT_TRUE(
        QLCollectionView::isReturnOrEnterKeyEvent(key(EventType::KeyUp, QStringLiteral("\r"))));
    EXPECT_TRUE(
        QLCollectionView::isReturnOrEnterKeyEvent(key(EventType::KeyDown, QString(QChar(3)))));
    EXPECT_FALSE(
        QLCollectionView::isReturnOrEnterKeyEvent(key(EventType::KeyDown, QStringLiteral("\r\r"))));
    EXPECT_FALSE(
        QLCollectionView::isReturnOrEnterKeyEvent(key(EventType::KeyDown, QStringLiteral("a"))));
    // A change of modifiers is no key press, even with the same key code.
    EXPECT_FALSE(QLCollectionView::isReturnOrEnterKeyEvent(ToolEvent::flagsChanged(0, 36)));
}

TEST(SmallExtensions, HeldModifierKeysAreTestedByTheirBits)
{
    // Declared before the guard, so the scripted keys outlive the time they are installed as the
    // service.
    ScriptedModifierKeys keys;
    ScopedService<ModifierKeysProvider> guard(&AppKitServices::setModifierKeys, &keys);
    keys.setModifierFlags(ModifierFlag::Shift | ModifierFlag::Command);
    EXPECT_TRUE(CurrentModifiers::hasShiftModifier());
    EXPECT_TRUE(CurrentModifiers::hasCommandModifier());
    EXPECT_FALSE(CurrentModifiers::hasControlModifier());
    EXPECT_FALSE(CurrentModifiers::hasOptionModifier());
    // Written as raw masks to tie the helpers to the bits themselves: together these two must read
    // as Option and Control, with Shift from before gone.
    keys.setModifierFlags(0x80000 | 0x40000);
    EXPECT_TRUE(CurrentModifiers::hasOptionModifier());
    EXPECT_TRUE(CurrentModifiers::hasControlModifier());
    EXPECT_FALSE(CurrentModifiers::hasShiftModifier());
    EXPECT_FALSE(ProcessInfo::isRunningOn_OS_X_Mojave());
}

TEST(SmallExtensions, HeaderInsideTheTextTakesItsFontAndColour)
{
    const Font bold(QStringLiteral("DejaVu Sans"), 13, true);
    const AttributedString styled
        = attributedStringFromString(QStringLiteral("Development: Ann, Bo"),
            QStringLiteral("Development:"), bold, TextColor {1, 0, 0, 1});
    EXPECT_EQ(styled.String(), QStringLiteral("Development: Ann, Bo"));
    TextRange run;
    const TextAttributes header = styled.AttributesAt(0, &run);
    // The header has 12 characters, so its run starts at 0 and has length 12. Index 12 is the
    // space and index 13 the first letter after it, which must carry no attributes.
    EXPECT_EQ(run, (TextRange {0, 12}));
    EXPECT_EQ(header.font, bold);
    EXPECT_EQ(header.foregroundColor, (TextColor {1, 0, 0, 1}));
    EXPECT_EQ(styled.AttributesAt(13), TextAttributes());

    // Without a colour only the font; a header not in the text leaves it plain.
    EXPECT_FALSE(attributedStringFromString(
        QStringLiteral("Design: Cy"), QStringLiteral("Design:"), bold, std::nullopt)
                     .AttributesAt(0)
                     .foregroundColor);
    const AttributedString plain = attributedStringFromString(
        QStringLiteral("Design: Cy"), QStringLiteral("Testing:"), bold, TextColor {});
    EXPECT_EQ(plain, AttributedString(QStringLiteral("Design: Cy")));
}

TEST(TemplateImageView, TintFollowsTheAppearance)
{
    QLTemplateImageView view;
    view.setPalette(Appearance().darkPalette());
    view.awakeFromNib();
    EXPECT_EQ(view.contentTintColor(), QColor(Qt::white));
    // The palette change alone must switch the tint; awakeFromNib is not called again.
    view.setPalette(Appearance().lightPalette());
    EXPECT_EQ(view.contentTintColor(), QColor(Qt::black));

    // The image's shape is drawn in the tint.
    QImage shape(8, 8, QImage::Format_ARGB32_Premultiplied);
    shape.fill(Qt::transparent);
    shape.setPixel(4, 4, qRgba(200, 10, 10, 255));
    view.setImage(shape);
    view.resize(8, 8);
    const QImage drawn = view.grab().toImage();
    // The opaque pixel has a grey value of 75 in its own colour, (200 * 11 + 10 * 16 + 10 * 5) /
    // 32. Zero shows that it was painted in the black tint.
    EXPECT_EQ(qGray(drawn.pixel(4, 4)), 0);
}

} // namespace
