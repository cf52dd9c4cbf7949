/*
 * Sends mouse events to a gradient editing view and to the window controller around it, then
 * checks the selection, the controls' enabled state and the gradient itself. The fixture hands the
 * view a pointer to its own gradient, so each edit can be read straight from that gradient. Click
 * points are computed from the strip's bounds, whose left edge need not be 0. The window test uses
 * a scripted runner in place of a real modal loop.
 */
#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/ScriptedModalRunner.h"
#include "ui/controls/QLPColorTheme.h"
#include "ui/controls/QLPTheme.h"
#include "ui/panels/attributes/QLPGradientEditView.h"
#include "ui/panels/attributes/QLPGradientWindowController.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

// Two opaque stops are the fewest the editor keeps, so removal stays disabled until a test adds a
// third.
QLPGradient WhiteToBlack()
{
    QLPGradient g;
    g.setElements({QLPGradientElement(0, Qt::white, 1), QLPGradientElement(1, Qt::black, 1)});
    return g;
}

class GradientEdit : public ::testing::Test {
protected:
    GradientEdit()
    {
        // The view is sized and shown, and pending events run, before the gradient is set, so the
        // strip already has its layout when marks are placed.
        fView.resize(320, 90);
        fView.show();
        QCoreApplication::processEvents();
        fView.setGradient(&fGradient);
    }
    QLPNoClippingView* Strip() const { return fView.colorHolderView(); }
    int Left() const { return Strip()->bounds().left(); }
    // Turns a position from 0 to 1 into a point on the strip. The cast drops the fraction, so a
    // stop can land up to a point short of t, hence the tolerances on positions.
    QPoint AtPosition(double t) const
    {
        return QPoint(Left() + int(t * Strip()->bounds().width()), Strip()->height() / 2);
    }
    QPoint MarkCentre(int i) const { return fView.colorViews()[i]->geometry().center(); }

    // Declared before the view, so it is built first and destroyed last; the view holds a pointer
    // to it.
    QLPGradient fGradient = WhiteToBlack();
    QLPGradientEditView fView;
};

TEST_F(GradientEdit, ClickOnTheStripAddsAnInterpolatedOpaqueStop)
{
    ASSERT_EQ(fView.colorViews().size(), 2);
    // A mark's left edge is 4.5 points left of its stop. With a bar 300 wide, the stop at 1 has
    // its mark at lround(295.5) = 296 from the bar's left.
    EXPECT_EQ(fView.colorViews()[1]->x(), Left() + std::lround(Strip()->bounds().width() - 4.5));
    QTest::mouseClick(Strip(), Qt::LeftButton, {}, AtPosition(0.5));
    ASSERT_EQ(fGradient.elements().size(), 3u);
    const QLPGradientElement& mid = fGradient.elements()[1];
    EXPECT_NEAR(mid.position(), 0.5, 0.01);
    EXPECT_EQ(mid.alpha(), 1.0);
    // Halfway between white (1) and black (0), each channel comes to about 0.5.
    EXPECT_NEAR(mid.color().redF(), 0.5, 0.02);
    EXPECT_NEAR(mid.color().greenF(), 0.5, 0.02);
    EXPECT_EQ(fView.selectedIndex(), 1);
    EXPECT_TRUE(fView.removeButton()->isEnabled());
    EXPECT_EQ(fView.opacityField()->text(), QStringLiteral("100%"));
}

TEST_F(GradientEdit, TwoStopsAlwaysRemain)
{
    // A click on a mark selects it and adds no stop, so there are still two and neither may go.
    QTest::mouseClick(Strip(), Qt::LeftButton, {}, MarkCentre(0));
    EXPECT_EQ(fView.selectedIndex(), 0);
    EXPECT_FALSE(fView.removeButton()->isEnabled());
    QTest::mouseClick(Strip(), Qt::LeftButton, {}, AtPosition(0.3));
    EXPECT_TRUE(fView.removeButton()->isEnabled());
    QTest::mouseClick(fView.removeButton(), Qt::LeftButton);
    EXPECT_EQ(fGradient.elements().size(), 2u);
    // Removing a stop clears the selection instead of passing it to a neighbour, which also
    // disables the opacity field.
    EXPECT_EQ(fView.selectedIndex(), -1);
    EXPECT_FALSE(fView.removeButton()->isEnabled());
    EXPECT_FALSE(fView.opacityField()->isEnabled());
}

TEST_F(GradientEdit, DragPastTheEndClampsResortsAndKeepsTheSelection)
{
    const QPoint from = MarkCentre(1);
    QTest::mousePress(Strip(), Qt::LeftButton, {}, from);
    // A move has no button of its own, only the left one as held, and that makes it a drag.
    QMouseEvent move(QEvent::MouseMove, QPointF(-200, from.y()), Strip()->mapToGlobal(QPointF(-200, from.y())),
        Qt::NoButton, Qt::LeftButton, {});
    QCoreApplication::sendEvent(Strip(), &move);
    // During the drag the stop keeps index 1 although it is now at 0. lround rounds halves away
    // from zero, so the offset is -5.
    EXPECT_EQ(fView.colorViews()[1]->x(), Left() + std::lround(-4.5));
    QTest::mouseRelease(Strip(), Qt::LeftButton, {}, QPoint(-200, from.y()));
    ASSERT_EQ(fGradient.elements().size(), 2u);
    // The black stop now comes first, at 0 (to rounding of its whole-point mark).
    EXPECT_NEAR(fGradient.elements()[0].position(), 0, 0.01);
    EXPECT_EQ(fGradient.elements()[0].color(), QColor(Qt::black));
    // The selection follows the stop through the sort, from index 1 to 0.
    EXPECT_EQ(fView.selectedIndex(), 0);
}

// The end stops' marks reach past the bar's ends: they show whole, and a click on their outer
// half, delivered by the window as a person's click is, selects them.
TEST_F(GradientEdit, EndMarksShowWholeAndTakeClicksPastTheBarsEnds)
{
    QWidget* bar = fView.gradientLinearPreview();
    EXPECT_EQ(Strip()->mapTo(&fView, Strip()->bounds().topLeft()).x(), bar->x());
    EXPECT_EQ(Strip()->bounds().width(), bar->width());
    for (int i : {0, 1}) {
        SCOPED_TRACE(i);
        QLPGradientColorMarkView* mark = fView.colorViews()[i];
        EXPECT_TRUE(Strip()->rect().contains(mark->geometry()));
        // One point inside the mark's outer edge: past the bar's end, yet still on the mark.
        const int outer = i == 0 ? mark->geometry().left() + 1 : mark->geometry().right() - 1;
        const QPoint atBarsEnd = Strip()->mapTo(&fView, QPoint(i == 0 ? Left() : Strip()->bounds().right(), 0));
        const QPoint at = Strip()->mapTo(&fView, QPoint(outer, mark->geometry().center().y()));
        EXPECT_TRUE(i == 0 ? at.x() < atBarsEnd.x() : at.x() > atBarsEnd.x());
        // Sent to the window, so Qt itself finds the widget under the point. Sent to the strip
        // directly, the click would arrive even if the strip did not reach that far.
        QTest::mouseClick(fView.windowHandle(), Qt::LeftButton, {}, at);
        EXPECT_EQ(fView.selectedIndex(), i);
        EXPECT_EQ(fGradient.elements().size(), 2u);
    }
}

TEST_F(GradientEdit, OptionClickDuplicatesAndOutsideClickClears)
{
    // The copy goes in right after its source and becomes the selection: white, white, black, with
    // index 1 selected.
    QTest::mouseClick(Strip(), Qt::LeftButton, Qt::AltModifier, MarkCentre(0));
    ASSERT_EQ(fGradient.elements().size(), 3u);
    EXPECT_EQ(fGradient.elements()[1].color(), QColor(Qt::white));
    EXPECT_EQ(fView.selectedIndex(), 1);
    QTest::mouseClick(Strip(), Qt::LeftButton, {}, QPoint(Strip()->width() + 20, 5));
    EXPECT_EQ(fView.selectedIndex(), -1);
    EXPECT_FALSE(fView.opacityButton()->isEnabled());
    // The opacity title dims with the theme's colours.
    const auto theme = QLPTheme::sharedTheme().colorTheme();
    ASSERT_TRUE(theme);
    EXPECT_EQ(fView.opacityTitle()->textColor(), theme->dialogsTextFieldDisabledTextColor());
    QTest::mouseClick(Strip(), Qt::LeftButton, {}, MarkCentre(1));
    EXPECT_EQ(fView.opacityTitle()->textColor(), theme->dialogsTextFieldTextColor());
}

TEST(GradientWindow, KindSwitchAndModalResults)
{
    ScriptedModalRunner runner;
    // Declared after the runner, so it is destroyed first, while the runner still exists.
    ScopedService<ModalRunner> guard(&AppKitServices::setModalRunner, &runner);
    QLPGradientWindowController editor(0, 0);
    QLPGradient g = WhiteToBlack();
    g.setRadialCenter(QPointF(0.3, 0.3));
    editor.setGradient(g);
    editor.window();
    EXPECT_TRUE(editor.gradientRotateField()->isEnabled());
    editor.gradientTypeButton()->setCurrentIndex(1);
    editor.gradientTypeAction();
    EXPECT_FALSE(editor.gradient()->linear());
    // Switching to radial puts the centre back from (0.3, 0.3) to (0, 0), so an earlier radial
    // centre does not survive the switch.
    EXPECT_EQ(editor.gradient()->radialCenter(), QPointF(0, 0));
    EXPECT_FALSE(editor.gradientRotateField()->isEnabled());
    // The starting gradient is held apart from the edited one, so the switch leaves it linear.
    EXPECT_TRUE(editor.initialGradient()->linear());

    // The handler runs inside runModal, so the action called in it decides the result: 1 for
    // apply, 0 for cancel.
    runner.setHandler([&](QWidget*, ScriptedModalRunner&) { editor.applySelectedAction(); });
    EXPECT_EQ(editor.runModal(), 1);
    runner.setHandler([&](QWidget*, ScriptedModalRunner&) { editor.cancelAction(); });
    EXPECT_EQ(editor.runModal(), 0);
}

} // namespace
