// A tool family's button in the left panel, held open and used with real mouse input in the
// assembled program.

#include "tests/shell/JourneySupport.h"

#include "app/view/QLTool.h"
#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/Clock.h"
#include "platform/appkit/ManualDelayedCalls.h"
#include "ui/controls/QLPDropDownButton.h"
#include "ui/panels/QLPPalettesManager.h"

#include <QApplication>

using namespace shell_test;

namespace {

class ToolDropDownJourneyTest : public WindowJourneyTest {
protected:
    void SetUp() override
    {
        WindowJourneyTest::SetUp();
        QLPPalettesManager::shared().setPalettesDisplay(false);
    }

    QLPDropDownButton* Family(const char* name) const
    {
        auto* panel = fWindow->findChild<QWidget*>(QStringLiteral("leftPanelView"));
        return panel ? panel->findChild<QLPDropDownButton*>(QString::fromLatin1(name)) : nullptr;
    }

    // The centre of a row in the button's coordinates, read when the step runs.
    static QPoint OnRow(QLPDropDownButton* button, QLPDropDownItemView* row)
    {
        return button->mapFromGlobal(row->mapToGlobal(row->rect().center()));
    }

    FakeClock fClock;
    ManualDelayedCalls fCalls {fClock};
};

// Holding the line button half a second opens its family's list with the current variant
// checked; dragging onto another row and letting go picks that tool, which the drawing then
// uses and the button keeps, lit.
TEST_F(ToolDropDownJourneyTest, HoldDragAndReleasePicksAToolOfTheFamily)
{
    ScopedService<DelayedCalls> callsGuard(&AppKitServices::setDelayedCalls, &fCalls);
    QLPDropDownButton* line = Family("line");
    ASSERT_NE(line, nullptr);
    ASSERT_TRUE(line->isVisible());
    const QList<QLPDropDownItemView*> rows = line->dropDownContainerView()->items();
    ASSERT_GE(rows.size(), 2);
    QLPDropDownItemView* pick = rows.last();
    ASSERT_NE(pick->tag(), line->tag());
    const int shown = line->tag();

    const QPoint centre = line->rect().center();
    bool openedChecked = false;
    Play({Move(line, centre), Press(line, centre), [&] { fCalls.advance(0.5); },
        [&] {
            QLPDropDownItemView* checked = line->dropDownContainerView()->selectedItem();
            openedChecked = line->isDropDownVisible() && checked && checked->tag() == shown;
        },
        [&] { QTest::mouseMove(line, OnRow(line, rows.first())); },
        [&] { QTest::mouseMove(line, OnRow(line, pick)); },
        [&] { QTest::mouseRelease(line, Qt::LeftButton, {}, OnRow(line, pick)); }});

    EXPECT_TRUE(openedChecked);
    EXPECT_FALSE(line->isDropDownVisible());
    EXPECT_EQ(QLPDropDownButton::currentDropDownButton(), nullptr);
    ASSERT_NE(fView->currentTool(), nullptr);
    EXPECT_EQ(fView->currentTool()->toolId(), pick->tag());
    EXPECT_EQ(line->tag(), pick->tag());
    EXPECT_TRUE(line->isToggled());
    EXPECT_EQ(line->layerBackgroundColor(), line->palette().color(QPalette::Highlight));
}

} // namespace
