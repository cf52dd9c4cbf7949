/*
 * Checks the tool button that opens a list of related tools when held, from its list and timing to
 * its painting. The fixture replaces the delayed-call service with one driven by a fake clock, so
 * a hold is a press followed by advancing that clock and no test waits in real time. Mouse events
 * then go to the button, the list window or a row, and the results are read from the button's tag
 * and image, the open list and the senders collected in fSent. The open list is also known through
 * one static current button, so each test has to leave it closed.
 */
#include "ui/controls/QLPDropDownButton.h"
#include "ui/controls/QLPDropDownSelectedImageButton.h"

#include "app/tools/framework/QLToolsController.h"
#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/Appearance.h"
#include "platform/appkit/Clock.h"
#include "platform/appkit/ManualDelayedCalls.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

#include <cmath>

namespace {

// The one type for which FakeTools has entries. The tests use 99 and 12 for families without any.
constexpr int kLineType = 33;

// Builds one resource in the form the button reads. The tool id becomes the row's tag, and the
// title its label.
QVariantMap Entry(const char* title, const char* image, const char* selected, int toolID)
{
    return {{QStringLiteral("title"), QString::fromLatin1(title)},
        {QStringLiteral("imageName"), QString::fromLatin1(image)},
        {QStringLiteral("selectedImageName"), QString::fromLatin1(selected)},
        {QStringLiteral("toolID"), toolID}};
}

// One family of three line tools; other types have none.
class FakeTools final : public QLToolsDataSource {
public:
    QVariantList resourcesForToolType(int16_t type) override
    {
        if (type != kLineType)
            return {};
        // The order matters, since the tests expect the rows from top to bottom in it. The middle
        // title is the longest and sets the width of the list.
        return {Entry("Line", "point", "ZoomIn", -300),
            Entry("Perpendicular Line From Point", "ZoomIn", "point", -301),
            Entry("Angled", "ZomOut", "rubber", -302)};
    }
    int64_t nextToolIDForToolType(int16_t, int64_t) override { return NotFound; }
};

QImage ImageOf(const QPixmap& pixmap)
{
    return pixmap.toImage();
}

class DropDownButtonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fWindow.setGeometry(100, 100, 300, 300);
        Prepare(fButton);
        fButton.setGeometry(20, 30, 40, 40);
        fWindow.show();
    }
    // Closes a list that a test left open, so the static current button does not point at this
    // fixture's button when the next test begins.
    void TearDown() override { fButton.closeDropDown(); }

    // Gives a button the fixture's parent, tools and action, so presses on a test's own button are
    // counted in fSent as well. A test that wants a button without a list changes the ID
    // afterwards.
    void Prepare(QLPDropDownButton& button)
    {
        button.setParent(&fWindow);
        button.setDataSource(&fTools);
        button.setID(kLineType);
        button.setTag(-300);
        button.setAction([this](QLPDropDownButton* sender) { fSent.append(sender); });
    }

    // The point of a row's centre in the button's coordinates.
    QPoint OnButton(QLPDropDownItemView* row) const
    {
        // The list is a window of its own, so the way from row to button leads through global
        // coordinates. The result lies outside the button's rectangle, as during a real drag out
        // of it.
        return fButton.mapFromGlobal(row->mapToGlobal(row->rect().center()));
    }
    // Leaves the mouse button down with the list open; each test decides where, and on which
    // widget, the release comes.
    void Hold()
    {
        QTest::mousePress(&fButton, Qt::LeftButton, {}, QPoint(10, 10));
        fCalls.advance(0.5);
    }

    // The order of these members matters. The calls need the clock, and the guard needs the calls.
    // Destruction runs backwards, so fButton goes while its service, tools and parent window still
    // exist; were the window destroyed first, it would delete its child, a member that is not on
    // the heap.
    FakeClock fClock;
    ManualDelayedCalls fCalls {fClock};
    ScopedService<DelayedCalls> fCallsGuard {&AppKitServices::setDelayedCalls, &fCalls};
    FakeTools fTools;
    QWidget fWindow;
    QLPDropDownButton fButton;
    QList<QLPDropDownButton*> fSent;
};

} // namespace

TEST_F(DropDownButtonTest, ListFollowsTheResourcesTopDownWithTheirTagsAndWidth)
{
    QLPDropDownContainerView* list = fButton.dropDownContainerView();
    const QList<QLPDropDownItemView*> rows = list->items();
    ASSERT_EQ(rows.size(), 3);
    QFont font = QApplication::font();
    font.setPointSizeF(13);
    const QFontMetricsF metrics(font);
    const qreal widest = metrics.horizontalAdvance(QStringLiteral("Perpendicular Line From Point"));
    // The width is the advance of the longest title at 13 points plus a fixed 77, rounded up. The
    // height is 3 * 32 = 96, with the rows at 0, 32 and 64.
    EXPECT_EQ(list->width(), int(std::ceil(widest + 77)));
    EXPECT_EQ(list->height(), 3 * 32);
    const int tags[] = {-300, -301, -302};
    const char* titles[] = {"Line", "Perpendicular Line From Point", "Angled"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(rows[i]->tag(), tags[i]);
        EXPECT_EQ(rows[i]->textLabel()->text(), QString::fromLatin1(titles[i]));
        EXPECT_EQ(rows[i]->geometry(), QRect(0, i * 32, list->width(), 32));
        EXPECT_EQ(rows[i]->delegate(), list);
    }
    EXPECT_EQ(list->delegate(), &fButton);
    EXPECT_TRUE(fButton.dropDownWindow()->windowFlags().testFlag(Qt::Popup));
    EXPECT_TRUE(rows[1]->alternateImage().isNull()) << "only a selected-image button keeps them";
}

TEST_F(DropDownButtonTest, ShortClickSendsTheActionTwiceAndNeverOpens)
{
    QTest::mousePress(&fButton, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(fSent.size(), 1);
    EXPECT_TRUE(fButton.state());
    // Short of the half second, so the release must cancel the waiting call. Advancing 2 seconds
    // afterwards would open the list if it were still pending.
    fCalls.advance(0.3);
    QTest::mouseRelease(&fButton, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(fSent.size(), 2);
    fCalls.advance(2);
    EXPECT_FALSE(fButton.isDropDownVisible());
    EXPECT_EQ(fCalls.pendingCount(), 0);
}

TEST_F(DropDownButtonTest, ButtonWithoutResourcesActsAsAPlainButton)
{
    QLPDropDownButton plain;
    Prepare(plain);
    // Replaces the ID set by Prepare, so the button finds no resources.
    plain.setID(99);
    plain.setGeometry(100, 30, 40, 40);
    plain.show();
    QTest::mousePress(&plain, Qt::LeftButton, {}, QPoint(10, 10));
    // With nothing to open, the press schedules no call, and the whole click sends the action once
    // where a button with a list sends it twice.
    EXPECT_EQ(fCalls.pendingCount(), 0);
    fCalls.advance(1);
    QTest::mouseRelease(&plain, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(fSent.size(), 1);
    EXPECT_FALSE(plain.isDropDownVisible());
    EXPECT_TRUE(plain.dropDownContainerView()->items().isEmpty());
    plain.dropDownMenu();
    EXPECT_FALSE(plain.dropDownWindow()->isVisible()) << "an empty list is never shown";
}

TEST_F(DropDownButtonTest, HoldingHalfASecondOpensTheListUnderTheButtonWithTheCurrentToolChecked)
{
    // Set before the hold, as the list takes its checkmark from the button's tag on opening.
    fButton.setTag(-301);
    QTest::mousePress(&fButton, Qt::LeftButton, {}, QPoint(10, 10));
    // Stops just short of the half second; the next 0.01 completes it, which pins the delay from
    // both sides.
    fCalls.advance(0.49);
    EXPECT_FALSE(fButton.isDropDownVisible());
    fCalls.advance(0.01);
    ASSERT_TRUE(fButton.isDropDownVisible());
    EXPECT_TRUE(fButton.dropDownWindow()->isVisible());
    EXPECT_EQ(QLPDropDownButton::currentDropDownButton(), &fButton);
    // The list's top left corner sits at the button's bottom left, both in global coordinates.
    EXPECT_EQ(fButton.dropDownWindow()->pos(), fButton.mapToGlobal(QPoint(0, fButton.height())));
    QLPDropDownContainerView* list = fButton.dropDownContainerView();
    ASSERT_NE(list->selectedItem(), nullptr);
    EXPECT_EQ(list->selectedItem()->tag(), -301);
    int checked = 0;
    for (QLPDropDownItemView* row : list->items())
        checked += row->checkmarked();
    EXPECT_EQ(checked, 1);
    EXPECT_EQ(fSent.size(), 1);
}

TEST_F(DropDownButtonTest, DraggingHighlightsOneRowAndReleasingOverItPicksIt)
{
    Hold();
    const QList<QLPDropDownItemView*> rows = fButton.dropDownContainerView()->items();
    // The moves go to the button, since it took the press and a held mouse keeps reporting to the
    // widget it was pressed on. The button has to find the row under the point itself.
    QTest::mouseMove(&fButton, OnButton(rows[0]));
    EXPECT_TRUE(rows[0]->isMouseOver());
    QTest::mouseMove(&fButton, OnButton(rows[2]));
    EXPECT_FALSE(rows[0]->isMouseOver());
    EXPECT_TRUE(rows[2]->isMouseOver());
    QTest::mouseMove(&fButton, QPoint(10, 10));
    EXPECT_FALSE(rows[2]->isMouseOver()) << "leaving the list removes the highlight";
    QTest::mouseMove(&fButton, OnButton(rows[2]));
    EXPECT_TRUE(rows[2]->isMouseOver());

    QTest::mouseRelease(&fButton, Qt::LeftButton, {}, OnButton(rows[2]));
    EXPECT_FALSE(rows[2]->isMouseOver());
    EXPECT_FALSE(fButton.isDropDownVisible());
    EXPECT_FALSE(fButton.dropDownWindow()->isVisible());
    EXPECT_EQ(QLPDropDownButton::currentDropDownButton(), nullptr);
    // The choice moves the row's tag and image to the button before the checks on the sender
    // count: -302 is the third row, and the tag was -300.
    EXPECT_EQ(fButton.tag(), -302);
    EXPECT_EQ(ImageOf(fButton.image()), ImageOf(rows[2]->image()));
    EXPECT_FALSE(fButton.image().isNull());
    EXPECT_EQ(fSent.size(), 2) << "once on the press, once for the choice";
}

TEST_F(DropDownButtonTest, EventsThatReachTheListWindowTrackTheSameWay)
{
    Hold();
    QWidget* popup = fButton.dropDownWindow();
    const QList<QLPDropDownItemView*> rows = fButton.dropDownContainerView()->items();
    // Here the point is mapped to the list window and not to the button, because that window
    // receives the events in this test.
    const QPoint onRow = popup->mapFromGlobal(rows[1]->mapToGlobal(rows[1]->rect().center()));
    QTest::mouseMove(popup, onRow);
    EXPECT_TRUE(rows[1]->isMouseOver());
    QTest::mouseRelease(popup, Qt::LeftButton, {}, onRow);
    EXPECT_EQ(fButton.tag(), -301);
    EXPECT_FALSE(fButton.isDropDownVisible());
}

TEST_F(DropDownButtonTest, ReleasingOutsideLeavesTheListOpenUntilARowIsClicked)
{
    Hold();
    const QList<QLPDropDownItemView*> rows = fButton.dropDownContainerView()->items();
    QTest::mouseMove(&fButton, OnButton(rows[1]));
    // The release falls on the button itself, where there is no row. It picks nothing, so the tag
    // stays -300 and no second action is sent, but the list remains for a separate click.
    QTest::mouseRelease(&fButton, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_TRUE(fButton.isDropDownVisible());
    EXPECT_EQ(fButton.tag(), -300);
    EXPECT_EQ(fSent.size(), 1);
    for (QLPDropDownItemView* row : rows)
        EXPECT_FALSE(row->isMouseOver());

    // Now the row receives the click directly, without a drag, and the count rises from 1 to 2.
    QTest::mouseClick(rows[1], Qt::LeftButton, {}, rows[1]->rect().center());
    EXPECT_EQ(fButton.tag(), -301);
    EXPECT_FALSE(fButton.isDropDownVisible());
    EXPECT_EQ(fSent.size(), 2);
}

TEST_F(DropDownButtonTest, KeyPressInTheListClosesItWithoutAChoice)
{
    Hold();
    // Ends the hold first, so that the key meets a list that stays open by itself.
    QTest::mouseRelease(&fButton, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::keyClick(fButton.dropDownWindow(), Qt::Key_A);
    EXPECT_FALSE(fButton.isDropDownVisible());
    EXPECT_EQ(fButton.tag(), -300);
    EXPECT_EQ(fSent.size(), 1);
    Hold();
    EXPECT_TRUE(fButton.isDropDownVisible()) << "the list opens again";
}

// A press elsewhere, through the window system where the open list sees it first, closes the
// list without a choice.
TEST_F(DropDownButtonTest, PressOutsideTheOpenListClosesItWithoutAChoice)
{
    Hold();
    QTest::mouseRelease(&fButton, Qt::LeftButton, {}, QPoint(10, 10));
    ASSERT_TRUE(fButton.isDropDownVisible());
    QWindow* window = fWindow.windowHandle();
    ASSERT_NE(window, nullptr);
    // Clear of both: the button covers y 30 to 70 in the window and the list below it 96 more,
    // down to 166, so 230 is under its lower edge.
    QTest::mousePress(window, Qt::LeftButton, {}, QPoint(230, 230));
    QTest::mouseRelease(window, Qt::LeftButton, {}, QPoint(230, 230));
    EXPECT_FALSE(fButton.isDropDownVisible());
    EXPECT_FALSE(fButton.dropDownWindow()->isVisible());
    EXPECT_EQ(QLPDropDownButton::currentDropDownButton(), nullptr);
    EXPECT_EQ(fButton.tag(), -300);
    EXPECT_EQ(fSent.size(), 1);
    Hold();
    EXPECT_TRUE(fButton.isDropDownVisible()) << "the list opens again";
}

// A button that goes out of sight before the half second is up opens nothing.
TEST_F(DropDownButtonTest, HiddenBeforeTheHoldEndsOpensNothing)
{
    QTest::mousePress(&fButton, Qt::LeftButton, {}, QPoint(10, 10));
    fButton.hide();
    // Takes the clock to the moment at which the list would have opened had the button stayed
    // visible.
    fCalls.advance(0.5);
    EXPECT_FALSE(fButton.isDropDownVisible());
    EXPECT_FALSE(fButton.dropDownWindow()->isVisible());
    EXPECT_EQ(QLPDropDownButton::currentDropDownButton(), nullptr);
}

TEST_F(DropDownButtonTest, WhichEventsKeepTheListOpen)
{
    Hold();
    QTest::mouseRelease(&fButton, Qt::LeftButton, {}, QPoint(10, 10));
    QLPDropDownContainerView* list = fButton.dropDownContainerView();
    // Row height is 32, so y 40 is in the second row. The other point is 5 below the lower edge,
    // at 101 for a list 96 high.
    const QPointF inside = list->mapToGlobal(QPointF(5, 40));
    const QPointF outside = list->mapToGlobal(QPointF(5, list->height() + 5));
    // Events are made one at a time: mouse events of one device share their point.
    struct Case {
        const char* name;
        QEvent::Type type;
        Qt::MouseButton button;
        // The point that counts. The local position is the same (1, 1) in each mouse event, so an
        // answer drawn from it could not tell inside from outside.
        QPointF global;
        bool keeps;
    };
    const Case cases[] = {
        {"key down", QEvent::KeyPress, Qt::NoButton, {}, false},
        {"key up", QEvent::KeyRelease, Qt::NoButton, {}, true},
        {"move", QEvent::MouseMove, Qt::NoButton, outside, true},
        {"right press outside", QEvent::MouseButtonPress, Qt::RightButton, outside, true},
        {"left press inside", QEvent::MouseButtonPress, Qt::LeftButton, inside, true},
        {"left press outside", QEvent::MouseButtonPress, Qt::LeftButton, outside, false},
        {"left release outside", QEvent::MouseButtonRelease, Qt::LeftButton, outside, true},
    };
    for (const Case& c : cases) {
        if (c.type == QEvent::KeyPress || c.type == QEvent::KeyRelease) {
            QKeyEvent key(c.type, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
            EXPECT_EQ(fButton.eventKeepsDropDownOpen(&key), c.keeps) << c.name;
        } else {
            // A press reports its own button as held; a move or release made here reports none.
            const Qt::MouseButtons held
                = c.type == QEvent::MouseButtonPress ? Qt::MouseButtons(c.button) : Qt::NoButton;
            QMouseEvent mouse(c.type, QPointF(1, 1), c.global, c.button, held, Qt::NoModifier);
            EXPECT_EQ(fButton.eventKeepsDropDownOpen(&mouse), c.keeps) << c.name;
        }
    }
    EXPECT_TRUE(fButton.isDropDownVisible()) << "asking closes nothing";
    // With the list closed, the same press inside its former area no longer keeps it open, so the
    // answer depends on the window being shown as well as on the point.
    fButton.closeDropDown();
    QMouseEvent leftInside(QEvent::MouseButtonPress, QPointF(1, 1), inside, Qt::LeftButton,
        Qt::LeftButton, Qt::NoModifier);
    EXPECT_FALSE(fButton.eventKeepsDropDownOpen(&leftInside))
        << "a closed list has no window on screen";
}

TEST_F(DropDownButtonTest, SelectingTheSameOrAnUnknownTagKeepsTheCheckmark)
{
    QLPDropDownContainerView* list = fButton.dropDownContainerView();
    list->selectItem(-301);
    QLPDropDownItemView* first = list->selectedItem();
    // Choosing the checked row again must not clear it, and 12345 belongs to no row and must not
    // take the checkmark away.
    list->selectItem(-301);
    list->selectItem(12345);
    EXPECT_EQ(list->selectedItem(), first);
    list->selectItem(-300);
    EXPECT_FALSE(first->checkmarked());
    EXPECT_TRUE(list->selectedItem()->checkmarked());
    EXPECT_EQ(list->selectedItem()->tag(), -300);
}

TEST_F(DropDownButtonTest, SelectedToolOfTheFamilyTurnsItOnAndAnotherFamilyOff)
{
    // The given type equals the button's ID, so the button goes on and takes over the tool's tag
    // and image.
    fButton.updateForSelectedTool(kLineType, -302);
    EXPECT_TRUE(fButton.state());
    EXPECT_TRUE(fButton.isToggled());
    EXPECT_EQ(fButton.tag(), -302);
    const QImage shown = ImageOf(fButton.image());
    EXPECT_FALSE(shown.isNull());

    // A type other than the button's ID turns the button off but leaves tag and image, so it still
    // offers the tool last used.
    fButton.updateForSelectedTool(12, 7);
    EXPECT_FALSE(fButton.state());
    EXPECT_FALSE(fButton.isToggled());
    EXPECT_EQ(fButton.tag(), -302) << "keeps the family's last tool";
    EXPECT_EQ(ImageOf(fButton.image()), shown);

    fButton.updateForSelectedTool(kLineType, 4242);
    EXPECT_EQ(fButton.tag(), 4242) << "an id without resources leaves the image";
    EXPECT_EQ(ImageOf(fButton.image()), shown);
}

TEST_F(DropDownButtonTest, SelectedImageButtonTakesTheSelectedImageAndNeverToggles)
{
    QLPDropDownSelectedImageButton button;
    Prepare(button);
    button.setGeometry(100, 30, 40, 40);
    button.show();
    // The state goes on like that of the plain button, but the toggled look stays off; this button
    // shows its state through the selected image.
    button.updateForSelectedTool(kLineType, -301);
    EXPECT_TRUE(button.state());
    EXPECT_FALSE(button.isToggled());
    EXPECT_FALSE(button.alternateImage().isNull());

    QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(10, 10));
    fCalls.advance(0.5);
    ASSERT_TRUE(button.isDropDownVisible());
    QLPDropDownItemView* row = button.dropDownContainerView()->items().at(2);
    EXPECT_FALSE(row->alternateImage().isNull());
    // Picking the third row must replace the selected image along with the tag, or the button
    // would show that of tool -301 while it stands for -302.
    QTest::mouseClick(row, Qt::LeftButton, {}, row->rect().center());
    EXPECT_EQ(button.tag(), -302);
    EXPECT_EQ(ImageOf(button.alternateImage()), ImageOf(row->alternateImage()));
    button.closeDropDown();
}

TEST_F(DropDownButtonTest, OnlyAButtonWithAListDrawsTheChevron)
{
    auto chevron = [](QLPDropDownButton& button) {
        QImage image(button.size(), QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        // With empty render flags neither the window background nor child widgets are drawn, so a
        // pixel that is not transparent was painted by the button itself.
        button.render(&image, {}, {}, QWidget::RenderFlags());
        const qreal w = button.width();
        const qreal h = button.height();
        int marked = 0;
        // Looks at the lower right corner in proportion to the size. For 40 by 40 that is x 30 to
        // 38 and y 33 to 37, the 2 subtracted leaving a small margin for the edge of the stroke.
        for (int x = int(0.8 * w) - 2; x <= int(0.96 * w); ++x)
            for (int y = int(0.88 * h) - 2; y <= int(0.94 * h); ++y)
                marked += image.pixelColor(x, y).alpha() > 0;
        return marked;
    };
    EXPECT_GT(chevron(fButton), 0);
    QLPDropDownButton plain;
    Prepare(plain);
    plain.setID(99);
    plain.resize(40, 40);
    EXPECT_EQ(chevron(plain), 0);
}

TEST_F(DropDownButtonTest, DestroyingTheButtonWithItsListOpenClosesIt)
{
    // Held by a pointer so that it can be destroyed in the middle of the test. Deleting it also
    // takes it out of its parent window, so the window will not delete it again.
    auto button = std::make_unique<QLPDropDownButton>();
    Prepare(*button);
    button->setGeometry(100, 30, 40, 40);
    button->show();
    QTest::mousePress(button.get(), Qt::LeftButton, {}, QPoint(10, 10));
    fCalls.advance(0.5);
    ASSERT_EQ(QLPDropDownButton::currentDropDownButton(), button.get());
    button.reset();
    EXPECT_EQ(QLPDropDownButton::currentDropDownButton(), nullptr);
    // No delayed call may remain that could reach the destroyed button.
    EXPECT_EQ(fCalls.pendingCount(), 0);
    QTest::mouseRelease(&fButton, Qt::LeftButton, {}, QPoint(10, 10));
}

// The family's look is the selected-colour button's: its accent background and tint, which
// follow the toggle rule and the appearance.
TEST_F(DropDownButtonTest, ToggledLookIsTheSelectedColorButtons)
{
    // Compiles only if the button derives from the selected-colour button; the cast on the next
    // line checks the same through Qt's meta-object at run time.
    QLPToggleSelectedColorButton* base = &fButton;
    EXPECT_EQ(qobject_cast<QLPToggleSelectedColorButton*>(static_cast<QObject*>(&fButton)), base);
    fButton.setPalette(Appearance().lightPalette());
    const QColor accent = fButton.palette().color(QPalette::Highlight);
    EXPECT_EQ(fButton.layerCornerRadius(), 2);
    auto backgroundPixel = [this] {
        QImage image(fButton.size(), QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        fButton.render(&image, {}, {}, QWidget::RenderFlags());
        return image.pixelColor(4, 20); // clear of the image and the chevron
    };

    fButton.updateForSelectedTool(kLineType, -301);
    EXPECT_TRUE(fButton.isToggled());
    EXPECT_EQ(fButton.layerBackgroundColor(), accent);
    EXPECT_EQ(fButton.contentTintColor(), QColor(Qt::white));
    EXPECT_EQ(backgroundPixel(), accent);

    QPalette other = fButton.palette();
    // A colour unlike the usual accent, so the pixel shows that the background is taken from the
    // palette anew and not kept from the tool update before.
    other.setColor(QPalette::Highlight, QColor(200, 30, 90));
    fButton.setPalette(other);
    EXPECT_EQ(backgroundPixel(), QColor(200, 30, 90)) << "a new accent colour reaches it";

    fButton.setToggled(false);
    EXPECT_EQ(fButton.layerBackgroundColor().alpha(), 0);
    EXPECT_EQ(fButton.contentTintColor(), QColor(Qt::black));
    EXPECT_EQ(backgroundPixel().alpha(), 0);
    EXPECT_TRUE(fButton.state()) << "the look alone: the family stays on";

    fButton.updateForSelectedTool(kLineType, -301);
    fButton.updateForSelectedTool(12, 7);
    EXPECT_FALSE(fButton.isToggled());
    EXPECT_EQ(backgroundPixel().alpha(), 0);
}

// The base button's click handling stays out: no pressed tint, no toggling of the state by
// the click, no clicked signal beside the action.
TEST_F(DropDownButtonTest, PressAndReleaseAreTheDropDownsOwn)
{
    fButton.setPalette(Appearance().lightPalette());
    fButton.updateForSelectedTool(kLineType, -300);
    const QColor tint = fButton.contentTintColor();
    QSignalSpy clicked(&fButton, &QAbstractButton::clicked);
    // Two rounds, since a click that toggled the state would turn it off in the first and back on
    // in the second; checking within the loop catches that, where a check at the end would not.
    for (int click = 0; click < 2; ++click) {
        QTest::mousePress(&fButton, Qt::LeftButton, {}, QPoint(10, 10));
        EXPECT_EQ(fButton.contentTintColor(), tint);
        EXPECT_FALSE(fButton.isDown());
        QTest::mouseRelease(&fButton, Qt::LeftButton, {}, QPoint(10, 10));
        EXPECT_TRUE(fButton.state()) << "click " << click;
        EXPECT_EQ(fButton.contentTintColor(), tint);
    }
    // Two clicks with two actions each, one on the press and one on the release.
    EXPECT_EQ(fSent.size(), 4);
    EXPECT_EQ(clicked.count(), 0);
    EXPECT_TRUE(fButton.isToggled()) << "only the tools' update switches the look";
}

// While on, a selected-image button paints its selected image in its own colours; while off
// the tool's image in the plain tint. A plain drop-down always paints the tool's image.
TEST_F(DropDownButtonTest, SelectedImageIsPaintedUntintedWhileOn)
{
    // Plain coloured pictures tell the cases apart by one pixel: red is the selected image in its
    // own colours, black is the blue tool image painted in the light appearance's tint.
    auto filled = [](const QColor& colour) {
        QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
        image.fill(colour);
        return QPixmap::fromImage(image);
    };
    auto centre = [](QLPDropDownButton& button) {
        QImage image(button.size(), QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        button.render(&image, {}, {}, QWidget::RenderFlags());
        return image.pixelColor(button.width() / 2, button.height() / 2);
    };
    QLPDropDownSelectedImageButton selected;
    // Both kinds of button get the same two images, so a difference in the result comes from the
    // class alone.
    for (QLPDropDownButton* button : {static_cast<QLPDropDownButton*>(&selected), &fButton}) {
        Prepare(*button);
        button->setPalette(Appearance().lightPalette());
        button->resize(40, 40);
        button->setImage(filled(Qt::blue));
        button->setAlternateImage(filled(Qt::red));
    }
    selected.setState(true);
    EXPECT_EQ(centre(selected), QColor(Qt::red));
    selected.setState(false);
    EXPECT_EQ(centre(selected), QColor(Qt::black));
    // The plain button has a selected image too and is on, yet must go on painting the tool's
    // image.
    fButton.setState(true);
    EXPECT_EQ(centre(fButton), QColor(Qt::black));
}

TEST(DropDownItemViewTest, HoverLookFollowsTheAppearance)
{
    Appearance& appearance = AppKitServices::appearance();
    QLPDropDownItemView row(QRect(0, 0, 120, 32));
    row.setPalette(appearance.lightPalette());
    EXPECT_EQ(row.contentColor(), QColor(Qt::black));
    // The hover handlers are called directly, so the row needs neither a window on screen nor a
    // real pointer.
    row.mouseEntered();
    EXPECT_EQ(row.contentColor(), QColor(Qt::white)) << "light: white while hovered";
    EXPECT_EQ(row.textLabel()->palette().color(QPalette::WindowText), QColor(Qt::white));
    row.mouseExited();
    EXPECT_EQ(row.contentColor(), QColor(Qt::black));

    row.setPalette(appearance.darkPalette());
    EXPECT_EQ(row.contentColor(), QColor(Qt::white));
    row.mouseEntered();
    row.mouseExited();
    EXPECT_EQ(row.contentColor(), QColor(Qt::white)) << "dark: always white";

    row.mouseEntered();
    // The appearance changes while the row is hovered. The colour goes back to the plain black of
    // the light appearance, though the row still counts as under the mouse.
    row.setPalette(appearance.lightPalette());
    EXPECT_EQ(row.contentColor(), QColor(Qt::black))
        << "a change of appearance resets the hover colour";
    EXPECT_TRUE(row.isMouseOver());
}

TEST(DropDownItemViewTest, ImageTakesTheContentColourAndKeepsItsShape)
{
    QImage dot(8, 8, QImage::Format_ARGB32_Premultiplied);
    dot.fill(Qt::transparent);
    // Fills x and y from 2 to 5, so (3, 3) lies in the red square while (0, 0) and (7, 7) stay
    // transparent and must remain so after tinting.
    for (int y = 2; y < 6; ++y)
        for (int x = 2; x < 6; ++x)
            dot.setPixelColor(x, y, Qt::red);
    QLPDropDownItemView row(QRect(0, 0, 120, 32));
    row.setPalette(AppKitServices::appearance().lightPalette());
    row.setImage(QPixmap::fromImage(dot));
    auto shown = [&row] { return row.imageView()->pixmap().toImage(); };
    EXPECT_EQ(shown().pixelColor(3, 3), QColor(Qt::black));
    EXPECT_EQ(shown().pixelColor(0, 0).alpha(), 0);
    row.mouseEntered();
    EXPECT_EQ(shown().pixelColor(3, 3), QColor(Qt::white));
    EXPECT_EQ(shown().pixelColor(7, 7).alpha(), 0);
    // The tint is applied to the picture shown and not to the stored one. Otherwise the button
    // would take over an already coloured image when the row is chosen.
    EXPECT_EQ(row.image().toImage().pixelColor(3, 3), QColor(Qt::red)) << "the image stays";
}
