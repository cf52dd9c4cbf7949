// Window > Switch to Palettes in the assembled program: the docked panels go, the floating
// palettes open on the screen clear of the window's menu bar, and switching back docks them.

#include "tests/shell/JourneySupport.h"

#include "app/view/QLCDocument.h"
#include "engine/document/CDocument.h"
#include "ui/panels/QLPPalettesManager.h"
#include "ui/panels/QLPPanel.h"

#include <QCheckBox>
#include <QScreen>

using namespace shell_test;

namespace {

// Both tests act on one window and on the palettes manager, which is shared by the whole process.
// The switch is driven through the menu action, and its effect is read from which widgets are
// visible.
class SwitchPalettesJourneyTest : public WindowJourneyTest {
protected:
    void TearDown() override
    {
        // The manager outlives the test, so a test stopped by a failed ASSERT between its two
        // switches would leave palettes mode on for the next one. The reset runs before the base
        // class takes down its own set-up.
        QLPPalettesManager::shared().setPalettesDisplay(false);
        WindowJourneyTest::TearDown();
    }
    // Returns null for a hidden widget as well as for a missing one, so non-null means found and
    // on show.
    QWidget* Docked(const char* name) const
    {
        QWidget* w = fWindow->findChild<QWidget*>(QLatin1String(name));
        return w && w->isVisible() ? w : nullptr;
    }
};

TEST_F(SwitchPalettesJourneyTest, PalettesReplaceTheDockedPanelsClearOfTheMenuBar)
{
    // The window fills the screen, its menu bar at the screen's top.
    const QRect screen = fWindow->screen()->availableGeometry();
    fWindow->setGeometry(screen);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(fWindow, 10000));
    ASSERT_NE(Docked("rightPanel"), nullptr);
    ASSERT_NE(Docked("leftPanelView"), nullptr);

    ASSERT_TRUE(Choose("onSwitchPalettes:"));
    QLPPalettesManager& manager = QLPPalettesManager::shared();
    ASSERT_TRUE(manager.palettesDisplay());
    // The panel may go a little after the command returns, hence the wait. The left panel is then
    // checked once, without a wait of its own.
    EXPECT_TRUE(QTest::qWaitFor([this] { return !Docked("rightPanel"); }, 10000));
    EXPECT_EQ(Docked("leftPanelView"), nullptr);

    const QWidget* bar = fWindow->menuWidget();
    ASSERT_NE(bar, nullptr);
    // The bar's height taken as a local y is the first row below it. With the bar at the screen's
    // top and 24 pixels high this gives 24, and a palette whose top is 24 passes. Palettes are
    // top-level windows, so their geometry is in the same screen coordinates.
    const int barBottom = bar->mapToGlobal(QPoint(0, bar->height())).y();
    int shown = 0;
    for (QLPPanel* palette : manager.palettes()) {
        if (!palette->isVisible())
            continue;
        ++shown;
        SCOPED_TRACE(palette->objectName().toStdString());
        const QRect frame = palette->geometry();
        EXPECT_GE(frame.top(), barBottom);
        EXPECT_TRUE(screen.contains(frame.topLeft()));
        EXPECT_GE(frame.left(), screen.left());
        // QRect::right() is the last column inside the rectangle, so equal right edges still fit.
        EXPECT_LE(frame.right(), screen.right());
    }
    // Without this count the loop would pass with no palette on show.
    EXPECT_GT(shown, 0);

    ASSERT_TRUE(Choose("onSwitchPalettes:"));
    EXPECT_FALSE(manager.palettesDisplay());
    EXPECT_TRUE(QTest::qWaitFor([this] { return Docked("rightPanel") != nullptr; }, 10000));
    EXPECT_NE(Docked("leftPanelView"), nullptr);
}

// Highlight Clipped Text turned off in the inspector, on again in the floating palette: back in
// Single Screen, the inspector's box agrees with the Text menu, and a click on it turns both off.
TEST_F(SwitchPalettesJourneyTest, HighlightClippedTextAgreesWithTheMenuAfterTheSwitchBack)
{
    // A missing menu item reads as unchecked, so the ASSERT_TRUE on this further down also proves
    // that the item exists.
    const auto menuChecked = [this] {
        QAction* item = MenuAction(fWindow, QStringLiteral("toggleHighlightClippedText:"));
        return item && item->isChecked();
    };
    const auto shownBox = [](const QList<QCheckBox*>& boxes) -> QCheckBox* {
        for (QCheckBox* box : boxes)
            if (box->isVisible())
                return box;
        return nullptr;
    };
    const auto docked = [&] {
        return shownBox(
            fWindow->findChildren<QCheckBox*>(QStringLiteral("highlightClippedTextCheckbox")));
    };
    // Searches the palettes' own widget trees, where docked() searches the window's. The cast on
    // the last return gives both returns the same type, which the lambda's deduced return type
    // needs.
    const auto floating = [&] {
        for (QLPPanel* palette : QLPPalettesManager::shared().palettes())
            if (QCheckBox* box = shownBox(palette->findChildren<QCheckBox*>(
                    QStringLiteral("highlightClippedTextCheckbox"))))
                return box;
        return static_cast<QCheckBox*>(nullptr);
    };
    const auto click = [](QCheckBox* box) {
        const QPoint at(6, box->height() / 2);
        return std::vector<Step> {Move(box, at), Press(box, at), Release(box, at)};
    };
    ASSERT_TRUE(menuChecked());
    QCheckBox* box = docked();
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(box->isChecked());
    Play(click(box));
    ASSERT_FALSE(menuChecked());

    ASSERT_TRUE(Choose("onSwitchPalettes:"));
    // The assignment sits inside the condition, so box ends up as the one now on show and not the
    // one clicked before the switch.
    ASSERT_SOON((box = floating()));
    EXPECT_FALSE(box->isChecked());
    Play(click(box));
    ASSERT_TRUE(menuChecked());

    ASSERT_TRUE(Choose("onSwitchPalettes:"));
    ASSERT_SOON((box = docked()));
    EXPECT_TRUE(box->isChecked());
    Play(click(box));
    EXPECT_FALSE(menuChecked());
    EXPECT_FALSE(box->isChecked());
    // The document's flag has the opposite sense to the menu item: it is true while the item is
    // unchecked. Three clicks took the item from on to off, on and off again.
    EXPECT_TRUE(fDocument->cDocument()->document()->IsHideClippedTextBounds());
}

} // namespace
