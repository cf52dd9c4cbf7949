/*
 * Tests the segmented button group, its grid variant, the button with a selected background and
 * the drawn segmented cell. A group collects its child buttons in awakeFromNib and turns the first
 * one on; after that a click moves the choice and sends the action, while writing the index moves
 * it silently. The cell has no child buttons, so its tests check the geometry helpers and sample
 * pixels of what it paints.
 */
#include "ui/controls/QLPSegmentedButton.h"
#include "ui/controls/QLPSegmentedCell.h"
#include "ui/controls/QLPSegmentedGridView.h"
#include "ui/controls/QLPSegmentedSelectedBackgroundButton.h"
#include "ui/controls/QLPSegmentedView.h"

#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/Appearance.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QTest>

namespace {

// Four buttons side by side, with a label among them that is not one.
template <typename View> class SegmentedFixture {
public:
    // The buttons and the label are children of the view, which deletes them, so the plain
    // pointers in buttons are valid as long as the view is. They have to exist before
    // awakeFromNib, which collects them.
    SegmentedFixture()
    {
        for (int i = 0; i < 4; ++i) {
            auto* button = new QLPSegmentedButton(&view);
            button->setGeometry(i * 30, 0, 30, 20);
            buttons.append(button);
            if (i == 1)
                new QLabel(&view);
        }
        view.resize(120, 20);
        // Set before awakeFromNib so that an action sent during loading would be recorded as well.
        // The closure captures this, so a fixture has to stay where it was built.
        view.setAction([this](QLPSegmentedView* sender) { sent.append(sender); });
        view.awakeFromNib();
        view.show();
    }
    // Reads the buttons themselves rather than the view's index, which catches a view whose index
    // and buttons disagree.
    QList<bool> States() const
    {
        QList<bool> states;
        for (QLPSegmentedButton* button : buttons)
            states.append(button->state());
        return states;
    }

    View view;
    QList<QLPSegmentedButton*> buttons;
    QList<QLPSegmentedView*> sent;
};

} // namespace

TEST(SegmentedViewTest, LoadingCollectsTheButtonsAndTurnsTheFirstOn)
{
    SegmentedFixture<QLPSegmentedView> f;
    ASSERT_EQ(f.view.buttons().size(), 4);
    EXPECT_EQ(f.States(), (QList<bool> {true, false, false, false}));
    EXPECT_TRUE(f.sent.isEmpty());
}

TEST(SegmentedViewTest, ClickingTheThirdOfFourSelectsItAndSendsOneAction)
{
    SegmentedFixture<QLPSegmentedView> f;
    QTest::mouseClick(f.buttons[2], Qt::LeftButton);
    EXPECT_EQ(f.view.selectedIndex(), 2);
    EXPECT_EQ(f.States(), (QList<bool> {false, false, true, false}));
    ASSERT_EQ(f.sent.size(), 1);
    EXPECT_EQ(f.sent[0], &f.view);
}

TEST(SegmentedViewTest, ClickingTheButtonAlreadyOnKeepsItOnAndStillSends)
{
    SegmentedFixture<QLPSegmentedView> f;
    // The first button is on since loading. A plain toggle would turn it off here and leave the
    // group without a choice.
    QTest::mouseClick(f.buttons[0], Qt::LeftButton);
    EXPECT_EQ(f.States(), (QList<bool> {true, false, false, false}));
    EXPECT_EQ(f.sent.size(), 1);
}

TEST(SegmentedViewTest, WritingTheIndexTurnsTheButtonsOverWithoutAnAction)
{
    SegmentedFixture<QLPSegmentedView> f;
    f.view.setSelectedIndex(2);
    EXPECT_EQ(f.States(), (QList<bool> {false, false, true, false}));
    // An index without a button is not clamped: the old button goes off and none comes on.
    f.view.setSelectedIndex(7);
    EXPECT_EQ(f.States(), (QList<bool> {false, false, false, false})) << "no button at 7";
    f.view.setSelectedIndex(-1);
    EXPECT_EQ(f.States(), (QList<bool> {false, false, false, false}));
    EXPECT_TRUE(f.sent.isEmpty());
}

TEST(SegmentedViewTest, ButtonsAddedAfterLoadingAreNotPartOfTheChoice)
{
    SegmentedFixture<QLPSegmentedView> f;
    // The list is taken once, in awakeFromNib. A later child is neither counted nor connected to
    // the group's action.
    auto* late = new QLPSegmentedButton(&f.view);
    late->show();
    QTest::mouseClick(late, Qt::LeftButton);
    EXPECT_TRUE(f.sent.isEmpty());
    EXPECT_EQ(f.view.buttons().size(), 4);
}

TEST(SegmentedViewTest, GridViewCountsItsButtonsAndDrawsTheSeparatorOnlyWithSome)
{
    SegmentedFixture<QLPSegmentedGridView> f;
    EXPECT_EQ(f.view.numOfButtons(), 4);
    QLPSegmentedGridView empty;
    empty.awakeFromNib();
    EXPECT_EQ(empty.numOfButtons(), 0);

    // Rendering without flags leaves out the window background and the children, so a pixel that
    // is not transparent was painted by the view itself. The sample is taken in the middle of the
    // top row.
    auto topRow = [](QWidget& widget) {
        widget.resize(40, 10);
        QImage image(widget.size(), QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        widget.render(&image, {}, {}, QWidget::RenderFlags());
        return image.pixelColor(20, 0);
    };
    EXPECT_EQ(topRow(empty).alpha(), 0);
    QLPSegmentedGridView lined;
    new QLPSegmentedButton(&lined);
    lined.awakeFromNib();
    // A hidden button still counts as one, so the separator is drawn.
    lined.findChild<QLPSegmentedButton*>()->hide();
    EXPECT_GT(topRow(lined).alpha(), 0);
}

TEST(SegmentedViewTest, SelectedBackgroundButtonPaintsItsOnStateWithTheAccentColour)
{
    QLPSegmentedView view;
    auto* button = new QLPSegmentedSelectedBackgroundButton(&view);
    auto* other = new QLPSegmentedSelectedBackgroundButton(&view);
    button->awakeFromNib();
    other->awakeFromNib();
    // The view is woken last and turns the first button on, which gives that button the accent. An
    // invalid colour stands for no background on a button that is off.
    view.awakeFromNib();
    const QColor accent = AppKitServices::appearance().accentColor();
    EXPECT_EQ(button->backgroundColor(), accent);
    EXPECT_FALSE(other->backgroundColor().isValid());
    view.setSelectedIndex(1);
    EXPECT_FALSE(button->backgroundColor().isValid());
    EXPECT_EQ(other->backgroundColor(), accent);
}

TEST(SegmentedViewTest, SelectedBackgroundButtonGreysItsTintWhileHeld)
{
    const struct {
        bool dark;
        QColor held;
        QColor after;
    } cases[] = {{false, QColor(170, 170, 170), QColor(Qt::black)},
        {true, QColor(85, 85, 85), QColor(Qt::white)}};
    for (const auto& c : cases) {
        QLPSegmentedSelectedBackgroundButton button;
        // The palette is set before awakeFromNib so that the button wakes in the appearance under
        // test.
        button.setPalette(c.dark ? Appearance().darkPalette() : Appearance().lightPalette());
        button.awakeFromNib();
        button.resize(30, 20);
        button.show();
        QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(10, 10));
        EXPECT_EQ(button.tint(), c.held) << (c.dark ? "dark" : "light");
        // The point lies outside the 30 by 20 button, so the tint has to return even when the
        // press does not end as a click.
        QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(50, 50));
        EXPECT_EQ(button.tint(), c.after) << (c.dark ? "dark" : "light");
    }
}

TEST(SegmentedCellTest, FourSegmentsOn202PointsAre50WideAndTheSecondBlockStartsAt51)
{
    const QRectF frame(0, 0, 202, 24);
    // One point is left free at each side: (202 - 2) / 4 = 50. Block 1 starts at 1 + 50 = 51, and
    // the height is 24 - 2 = 22.
    EXPECT_DOUBLE_EQ(QLPSegmentedCell::segmentWidth(frame.width(), 4), 50);
    EXPECT_EQ(QLPSegmentedCell::blockRect(frame, 1, 4), QRectF(51, 1, 50, 22));
    EXPECT_EQ(QLPSegmentedCell::blockRect(frame, 0, 4), QRectF(1, 1, 50, 22));
    // The hovered segment divides by s + 1.
    EXPECT_EQ(QLPSegmentedCell::segmentAt({50.5, 5}, frame, 4), 0);
    EXPECT_EQ(QLPSegmentedCell::segmentAt({102, 5}, frame, 4), 2);
    EXPECT_EQ(QLPSegmentedCell::segmentAt({150, 5}, frame, 4), 2);
    EXPECT_EQ(QLPSegmentedCell::segmentAt({250, 5}, frame, 4), std::nullopt);
}

TEST(SegmentedCellTest, DrawsTheSelectedBlockAndAFaintBlockUnderThePressedMouse)
{
    QWidget control;
    const QRectF frame(0, 0, 202, 24);
    QLPSegmentedCell cell;
    cell.setSegmentCount(4);
    cell.setSelectedSegment(1);
    // Each call paints onto a fresh transparent image, so two results differ just by the cell's
    // state.
    auto render = [&] {
        QImage image(202, 24, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        cell.drawWithFrame(painter, frame, &control);
        return image;
    };
    const QImage plain = render();
    const QColor accent = AppKitServices::appearance().accentColor();
    // The samples at x = 26, 76 and 126 are the middles of blocks 0, 1 and 2. QColor::rgb reports
    // an opaque value, so alpha plays no part in this comparison.
    EXPECT_EQ(plain.pixelColor(76, 12).rgb(), accent.rgb());
    EXPECT_NE(plain.pixelColor(126, 12).rgb(), accent.rgb());

    // 130 / 51 is about 2.5, so segment 2 is hovered while segment 1 stays selected.
    cell.setPressedPoint(QPointF(130, 12));
    const QImage pressed = render();
    EXPECT_NE(pressed.pixelColor(126, 12), plain.pixelColor(126, 12))
        << "the hovered segment is shaded";
    EXPECT_EQ(pressed.pixelColor(26, 12), plain.pixelColor(26, 12));
    cell.setPressedPoint(QPointF(76, 12));
    EXPECT_NE(render().pixelColor(76, 12), plain.pixelColor(76, 12)) << "over the accent block too";
}
