// Window > Switch to Palettes in the assembled program: the docked panels go, the floating
// palettes open on the screen clear of the window's menu bar, and switching back docks them.

#include "tests/shell/JourneySupport.h"

#include "ui/panels/QLPPalettesManager.h"

#include <QScreen>

using namespace shell_test;

namespace {

class SwitchPalettesJourneyTest : public WindowJourneyTest {
protected:
    void TearDown() override
    {
        QLPPalettesManager::shared().setPalettesDisplay(false);
        WindowJourneyTest::TearDown();
    }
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
    EXPECT_TRUE(QTest::qWaitFor([this] { return !Docked("rightPanel"); }, 10000));
    EXPECT_EQ(Docked("leftPanelView"), nullptr);

    const QWidget* bar = fWindow->menuWidget();
    ASSERT_NE(bar, nullptr);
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
        EXPECT_LE(frame.right(), screen.right());
    }
    EXPECT_GT(shown, 0);

    ASSERT_TRUE(Choose("onSwitchPalettes:"));
    EXPECT_FALSE(manager.palettesDisplay());
    EXPECT_TRUE(QTest::qWaitFor([this] { return Docked("rightPanel") != nullptr; }, 10000));
    EXPECT_NE(Docked("leftPanelView"), nullptr);
}

} // namespace
