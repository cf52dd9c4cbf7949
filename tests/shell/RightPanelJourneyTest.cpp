/*
 * Drives the window's right panel with scripted mouse steps and menu actions, then reads the
 * resulting widget state. Widgets are found by object name below the window, and an ASSERT guards
 * each pointer before it is used, since a failed ASSERT leaves the test at once. The palettes
 * display is state of a shared manager, so it outlasts a single test and has to be reset after
 * each one.
 */
#include "tests/shell/JourneySupport.h"

#include "app/view/QLPDocumentViewController.h"
#include "app/view/QLPDocumentWindowController.h"
#include "ui/controls/QLPSegmentedView.h"
#include "ui/panels/QLPPalettesManager.h"
#include "ui/panels/QLPTabHolderViewController.h"
#include "ui/panels/QLPropertiesPanelViewController.h"

#include <QAbstractButton>
#include <QScrollArea>
#include <QStackedWidget>

using namespace shell_test;

namespace {

class RightPanelJourneyTest : public WindowJourneyTest {
protected:
    void TearDown() override
    {
        // Runs even when an ASSERT ended the test early, so the next test starts with the palettes
        // off. It comes before the base class takes down its own part.
        QLPPalettesManager::shared().setPalettesDisplay(false);
        WindowJourneyTest::TearDown();
    }
};

// The window opens on the properties tab; a click on the Layers segment shows that tab; with
// palettes display on, the Properties palette holds the same panel.
TEST_F(RightPanelJourneyTest, TabsSwitchByClickAndThePropertiesPaletteHoldsTheSamePanel)
{
    auto* rightPanel = fWindow->findChild<QWidget*>(QStringLiteral("rightPanel"));
    ASSERT_NE(rightPanel, nullptr);
    EXPECT_TRUE(rightPanel->isVisible());
    auto* tabs = rightPanel->findChild<QStackedWidget*>(QStringLiteral("tabView"));
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->currentIndex(), 0);
    ASSERT_NE(tabs->currentWidget(), nullptr);
    EXPECT_EQ(tabs->currentWidget()->objectName(), QStringLiteral("propertiesPanel"));
    EXPECT_TRUE(tabs->currentWidget()->isVisible());

    auto* layersButton = rightPanel->findChild<QAbstractButton*>(QStringLiteral("LayersTabButton"));
    ASSERT_NE(layersButton, nullptr);
    const QPoint centre = layersButton->rect().center();
    // The point is in the button's own coordinates. A Qt button counts a click on release, and
    // only if the release falls inside it.
    Play({Move(layersButton, centre), Press(layersButton, centre), Release(layersButton, centre)});
    EXPECT_EQ(tabs->currentIndex(), 1);
    EXPECT_TRUE(tabs->currentWidget()->isVisible());
    EXPECT_FALSE(tabs->widget(0)->isVisible());

    QAction* switchPalettes = MenuAction(fWindow, QStringLiteral("onSwitchPalettes:"));
    ASSERT_NE(switchPalettes, nullptr);
    // A disabled QAction ignores trigger(), so the palettesDisplay() check below also catches that
    // case.
    switchPalettes->trigger();
    Settle();
    QLPPalettesManager& palettes = QLPPalettesManager::shared();
    ASSERT_TRUE(palettes.palettesDisplay());
    QLPPanel* properties
        = QLPPalettesManager::palette(QStringLiteral("Properties"), palettes.palettes());
    ASSERT_NE(properties, nullptr);
    EXPECT_TRUE(properties->isVisible());
    // The cast gives null for a missing controller as well as for one of another type.
    EXPECT_NE(
        dynamic_cast<QLPropertiesPanelViewController*>(properties->contentViewController()), nullptr);
}

// With a shape selected, every section of the Properties tab fits the right panel's width:
// nothing is cut at the window's edge.
TEST_F(RightPanelJourneyTest, ThePropertiesSectionsFitThePanelsWidth)
{
    Play(DrawRectangle(fView, QPoint(100, 100), QPoint(220, 180)));
    ASSERT_EQ(fLayer->GetSelectionCount(), 1u);
    auto* rightPanel = fWindow->findChild<QWidget*>(QStringLiteral("rightPanel"));
    ASSERT_NE(rightPanel, nullptr);
    auto* scroll = rightPanel->findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    ASSERT_NE(scroll->widget(), nullptr);
    // The hint is the narrowest width the content asks for: in a panel 260 wide, 260 passes and
    // 261 fails.
    EXPECT_LE(scroll->widget()->minimumSizeHint().width(), rightPanel->width());
}

} // namespace
