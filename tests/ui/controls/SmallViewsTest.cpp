/*
 * Tests a set of small widgets: a label, a separator, filled views, a borderless window, two views
 * with a fixed answer and a scroll bar without a slot. Most tests set a state, then compare a
 * colour getter or a pixel of the grabbed widget with the expected colour. The window test drags
 * with simulated mouse events, and the scroll bar test counts the pixels painted over a marker
 * colour.
 */
#include "ui/controls/ColoredView.h"
#include "ui/controls/FlatWindow.h"
#include "ui/controls/QLAcceptingFirstMouseView.h"
#include "ui/controls/QLColoredView.h"
#include "ui/controls/QLPColorTheme.h"
#include "ui/controls/QLPDimmableLabel.h"
#include "ui/controls/QLPKnobScroller.h"
#include "ui/controls/QLPScrollTopContentView.h"
#include "ui/controls/QLPSeparatorView.h"
#include "ui/controls/QLPTheme.h"

#include "platform/appkit/Appearance.h"

#include <QTest>

#include <gtest/gtest.h>

TEST(SmallViews, DimmableLabelTakesTheThemeColoursOfItsState)
{
    const auto theme = QLPTheme::sharedTheme().colorTheme();
    ASSERT_TRUE(theme);
    QLPDimmableLabel label(QStringLiteral("Width"));
    EXPECT_EQ(label.textColor(), theme->dialogsTextFieldTextColor());
    label.setEnabled(false);
    EXPECT_FALSE(label.isEnabled());
    EXPECT_EQ(label.textColor(), theme->dialogsTextFieldDisabledTextColor());
    // Enabling again has to bring back the first colour, so the disabled colour must not replace
    // it for good.
    label.setEnabled(true);
    EXPECT_EQ(label.textColor(), theme->dialogsTextFieldTextColor());
}

TEST(SmallViews, SeparatorStartsWithTheNamedColourAndFollowsTheAppearance)
{
    QLPSeparatorView separator;
    separator.resize(10, 2);
    separator.setPalette(Appearance().darkPalette());
    const QColor dark = Appearance::namedColor(QStringLiteral("darkSeparator"), true);
    ASSERT_TRUE(dark.isValid());
    EXPECT_EQ(separator.color(), dark);
    EXPECT_EQ(separator.grab().toImage().pixel(5, 1), dark.rgb());
    // Until a colour is set, the separator looks up its named colour for the current appearance,
    // so a change of palette changes the result.
    separator.setPalette(Appearance().lightPalette());
    EXPECT_EQ(separator.color(), Appearance::namedColor(QStringLiteral("darkSeparator"), false));

    separator.setColor(Qt::red);
    EXPECT_EQ(separator.color(), QColor(Qt::red));
    // A colour set explicitly wins from then on: the same palette change that switched the colour
    // above leaves it red.
    separator.setPalette(Appearance().darkPalette());
    EXPECT_EQ(separator.color(), QColor(Qt::red));
    EXPECT_EQ(separator.grab().toImage().pixel(5, 1), QColor(Qt::red).rgb());
}

TEST(SmallViews, ColoredViewsFillTheirBounds)
{
    QLColoredView view;
    // A new view has no valid colour until one is set.
    EXPECT_FALSE(view.color().isValid());
    view.resize(10, 10);
    view.setColor(QColor(10, 200, 30));
    EXPECT_EQ(view.grab().toImage().pixel(5, 5), qRgb(10, 200, 30));

    // A grey rim with a black inside, rounded.
    ColoredView panel;
    panel.resize(60, 40);
    const QImage image = panel.grab().toImage();
    EXPECT_EQ(image.pixel(30, 20), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(30, 0), qRgb(85, 85, 85));
    // The corner pixel lies outside the rounded outline, so the black inside must not reach it.
    EXPECT_NE(image.pixel(0, 0), qRgb(0, 0, 0));
}

TEST(SmallViews, FlatWindowIsBorderlessAndMovesByItsBackground)
{
    FlatWindow window(QRect(100, 100, 80, 50));
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::NoDropShadowWindowHint));
    EXPECT_TRUE(window.testAttribute(Qt::WA_TranslucentBackground));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 20000));
    // The position is read after the window is exposed, and the move is checked as a difference,
    // because the window system may place the window somewhere other than asked.
    const QPoint start = window.pos();
    QTest::mousePress(&window, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseMove(&window, QPoint(30, 15));
    QTest::mouseRelease(&window, Qt::LeftButton, {}, QPoint(30, 15));
    // The window moves by the pointer's path from (10, 10) to (30, 15), that is by (20, 5).
    EXPECT_EQ(window.pos() - start, QPoint(20, 5));
}

TEST(SmallViews, FlippedAndFirstMouseViews)
{
    EXPECT_TRUE(QLPScrollTopContentView().isFlipped());
    EXPECT_TRUE(QLAcceptingFirstMouseView().acceptsFirstMouse());
}

namespace {

// The pixels a scroll bar paints over a marker colour.
int PaintedPixels(QScrollBar& bar, QRect* area = nullptr)
{
    // The page step is small against the range, which keeps the knob short and leaves free track
    // below it. Both bars get the same values and size, so their pixel counts can be compared.
    bar.setRange(0, 100);
    bar.setPageStep(20);
    bar.resize(14, 200);
    QImage image(bar.size(), QImage::Format_ARGB32);
    image.fill(Qt::magenta);
    // The flags leave out the window background, so the magenta survives wherever the bar itself
    // paints nothing.
    bar.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    int painted = 0;
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != QColor(Qt::magenta).rgb()) {
                ++painted;
                // Joining one-pixel rectangles grows the bounds to the smallest rectangle around
                // all painted pixels; it stays empty when nothing is painted.
                bounds |= QRect(x, y, 1, 1);
            }
    if (area)
        *area = bounds;
    return painted;
}

} // namespace

TEST(SmallViews, KnobScrollerDrawsItsKnobButNoSlot)
{
    QScrollBar plain(Qt::Vertical);
    QLPKnobScroller knob(Qt::Vertical);
    QRect painted;
    const int knobPixels = PaintedPixels(knob, &painted);
    EXPECT_GT(knobPixels, 0);
    // The plain bar paints its slot as well as its knob, so it has to cover more pixels.
    EXPECT_LT(knobPixels, PaintedPixels(plain));
    // The knob is at the top (value 0): nothing is painted at the bottom end.
    EXPECT_LT(painted.bottom(), knob.height() - 1);
}
