/*
 * Tests the page setup panel both by answering it as a user would and by inspecting its window
 * directly. For the first way, a scripted runner stands in for the modal loop: a handler is set
 * beforehand, and running the panel or its sheet calls it with the window, where it sets the
 * controls and presses a button. The results are then read back from the panel. Controls are found
 * by object name, so renaming one in the panel breaks these tests.
 */
#include "platform/appkit/PageLayoutPanel.h"

#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/ScriptedModalRunner.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

namespace {

// Portrait with equal margins of 18 points, so the tests can tell a changed orientation or paper
// from the starting layout.
const QPageLayout kLetter(QPageSize(QPageSize::Letter), QPageLayout::Portrait,
    QMarginsF(18, 18, 18, 18), QPageLayout::Point);

class PageLayoutPanelTest : public ::testing::Test {
protected:
    // Chooses the paper, orientation and scale in the panel's controls, then presses a button.
    void Answer(QPageSize::PageSizeId paper, bool landscape, int percent, const char* button)
    {
        // Captures by value because the handler runs later, from the modal run, when the arguments
        // of this call are gone.
        runner.setHandler([=](QWidget* window, ScriptedModalRunner&) {
            auto* papers = window->findChild<QComboBox*>(QStringLiteral("paperSizePopUp"));
            auto* orientation = window->findChild<QRadioButton*>(
                landscape ? QStringLiteral("landscapeButton") : QStringLiteral("portraitButton"));
            auto* scale = window->findChild<QSpinBox*>(QStringLiteral("scaleField"));
            auto* press = window->findChild<QPushButton*>(QString::fromLatin1(button));
            // Checks all four controls before touching one; on failure the handler returns without
            // pressing a button.
            ASSERT_TRUE(papers && orientation && scale && press);
            // The entry is looked up by the paper's display name, so no fixed position in the list
            // is assumed.
            papers->setCurrentIndex(papers->findText(QPageSize(paper).name()));
            orientation->click();
            scale->setValue(percent);
            press->click();
        });
    }
    // Declared before the guard, which holds its address, so the runner is destroyed after the
    // guard.
    ScriptedModalRunner runner;
    ScopedService<ModalRunner> guard {&AppKitServices::setModalRunner, &runner};
};

TEST_F(PageLayoutPanelTest, GivesThePaperOrientationAndScaleChosen)
{
    PageLayoutPanel panel(kLetter, 1.0);
    Answer(QPageSize::A3, true, 150, "okButton");
    EXPECT_EQ(panel.runModal(), ModalResponse::OK);
    const QPageLayout chosen = panel.pageLayout();
    EXPECT_TRUE(chosen.pageSize().isEquivalentTo(QPageSize(QPageSize::A3)));
    EXPECT_EQ(chosen.orientation(), QPageLayout::Landscape);
    // Neither the larger paper nor the turn to landscape may alter the margins, which stay at 18
    // points.
    EXPECT_EQ(chosen.margins(QPageLayout::Point), QMarginsF(18, 18, 18, 18));
    // The field holds a percentage and the panel a factor: 150 becomes 1.5.
    EXPECT_DOUBLE_EQ(panel.scale(), 1.5);

    // As a sheet: the completion has the answer; Cancel ends it too.
    QWidget parent;
    for (const char* button : {"okButton", "cancelButton"}) {
        SCOPED_TRACE(button);
        PageLayoutPanel sheet(kLetter);
        Answer(QPageSize::Letter, true, 100, button);
        // Stays empty until the completion runs, so a sheet that never calls it fails the
        // comparison below instead of passing with a default number.
        std::optional<int> response;
        sheet.beginSheet(&parent, [&](int r) { response = r; });
        EXPECT_EQ(response,
            QLatin1String(button) == QLatin1String("okButton") ? ModalResponse::OK
                                                               : ModalResponse::Cancel);
        ASSERT_FALSE(runner.runs().empty());
        EXPECT_TRUE(runner.runs().back().sheet);
    }
}

TEST_F(PageLayoutPanelTest, AnUnlistedPaperIsOfferedAsItIs)
{
    // 400 by 500 points matches no listed paper, so the panel has to add an entry under the name
    // it came with.
    const QPageLayout custom(QPageSize(QSizeF(400, 500), QPageSize::Point, QStringLiteral("Card")),
        QPageLayout::Landscape, QMarginsF(10, 10, 10, 10), QPageLayout::Point);
    PageLayoutPanel panel(custom, 0.5);
    auto* papers = panel.window()->findChild<QComboBox*>(QStringLiteral("paperSizePopUp"));
    ASSERT_TRUE(papers);
    EXPECT_EQ(papers->currentText(), QStringLiteral("Card"));
    EXPECT_TRUE(
        panel.window()->findChild<QRadioButton*>(QStringLiteral("landscapeButton"))->isChecked());
    EXPECT_EQ(panel.window()->findChild<QSpinBox*>(QStringLiteral("scaleField"))->value(), 50);
    // Untouched, it gives back what it was given.
    EXPECT_TRUE(panel.pageLayout().isEquivalentTo(custom));
    EXPECT_DOUBLE_EQ(panel.scale(), 0.5);
}

// Landscape stands right after Portrait, each choice as wide as its word: a click just past
// "Portrait" reaches Landscape, not a blank part of Portrait's cell.
TEST_F(PageLayoutPanelTest, TheOrientationChoicesStandSideBySide)
{
    PageLayoutPanel panel(kLetter, 1.0);
    QWidget* window = panel.window();
    // Makes the window wide enough that a stretched portrait button would show up in the width
    // check below.
    window->resize(520, window->sizeHint().height());
    window->show();
    auto* portrait = window->findChild<QRadioButton*>(QStringLiteral("portraitButton"));
    auto* landscape = window->findChild<QRadioButton*>(QStringLiteral("landscapeButton"));
    ASSERT_TRUE(portrait && landscape);
    EXPECT_LE(portrait->width(), portrait->sizeHint().width());
    // In Qt a rectangle's right edge is its left plus its width minus 1, so two touching buttons
    // give a gap of 1, not 0.
    const int gap = landscape->geometry().left() - portrait->geometry().right();
    EXPECT_LE(gap, 24);
    // Right edge plus gap is the left edge of the landscape button, so this lands 2 pixels inside
    // it: with a right edge of 100 and a left edge of 110, the gap is 10 and x is 112.
    const QPoint justPast(
        portrait->geometry().right() + gap + 2, landscape->geometry().center().y());
    // Button geometry is relative to the parent, while this reads the point as relative to the
    // window, so the two agree as long as the buttons are direct children of the window.
    QTest::mouseClick(landscape, Qt::LeftButton, {}, landscape->mapFrom(window, justPast));
    EXPECT_TRUE(landscape->isChecked());
    window->hide();
}

} // namespace
