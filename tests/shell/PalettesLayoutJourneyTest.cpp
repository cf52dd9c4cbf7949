// The Palettes layout in the assembled program: a start in it (as after a restart, or the
// first-run choice) shows the palettes inside the screen's available area, Show Palettes
// brings back what Hide Palettes hid, and Single Screen brings the window's panels back.

#include "tests/shell/JourneySupport.h"

#include "ui/panels/QLPPalettesManager.h"
#include "ui/panels/QLPPanel.h"

#include <QGuiApplication>
#include <QScreen>

namespace {

using shell_test::JourneyTest;

class PalettesLayoutJourneyTest : public JourneyTest {
protected:
    void TearDown() override
    {
        QLPPalettesManager::shared().setPalettesDisplay(false);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        JourneyTest::TearDown();
    }

    // A later launch in the Palettes layout, its window shown and active.
    QMainWindow* LaunchInPalettes()
    {
        StorePreferences({{QStringLiteral("fWindowAtStartup"), 2}}, {},
            {{QStringLiteral("FirstLaunch"), true},
                {QLPPalettesManager::kPalettesDisplayKey, 1}});
        Shell().launch({});
        if (Shell().documents()->documents().empty())
            return nullptr;
        QMainWindow* window = WindowOf(Shell().documents()->documents().front().get());
        if (!window)
            return nullptr;
        window->show();
        window->activateWindow();
        return window;
    }
    static QStringList Visible()
    {
        return QLPPalettesManager::shared().visiblePaletteIdentifiers();
    }
    static bool PanelShown(QMainWindow* window, const char* name)
    {
        auto* panel = window->findChild<QWidget*>(QLatin1String(name));
        return panel && panel->isVisible();
    }
};

TEST_F(PalettesLayoutJourneyTest, AStartInThePalettesLayoutShowsThemInsideTheScreen)
{
    QMainWindow* window = LaunchInPalettes();
    ASSERT_NE(window, nullptr);
    QTRY_VERIFY_WITH_TIMEOUT(!Visible().isEmpty(), 15000);
    EXPECT_TRUE(Visible().contains(QStringLiteral("Drafting Tools")))
        << Visible().join(u',').toStdString();
    const QRect available = window->screen()->availableGeometry();
    for (QLPPanel* palette : QLPPalettesManager::shared().palettes()) {
        if (!palette->isVisible())
            continue;
        SCOPED_TRACE(palette->objectName().toStdString());
        EXPECT_TRUE(available.contains(palette->frameGeometry()))
            << palette->frameGeometry().x() << "," << palette->frameGeometry().y();
    }

    // Palettes > Hide Palettes, then Show Palettes: the same palettes come back.
    const QStringList shown = Visible();
    QAction* toggle = MenuAction(window, QStringLiteral("showHidePalettes:"));
    ASSERT_NE(toggle, nullptr);
    toggle->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(Visible().isEmpty(), 10000);
    toggle = MenuAction(window, QStringLiteral("showHidePalettes:"));
    toggle->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(Visible().size(), shown.size(), 10000);
}

TEST_F(PalettesLayoutJourneyTest, SingleScreenBringsThePanelsBack)
{
    QMainWindow* window = LaunchInPalettes();
    ASSERT_NE(window, nullptr);
    QTRY_VERIFY_WITH_TIMEOUT(!Visible().isEmpty(), 15000);
    QAction* single = MenuAction(window, QStringLiteral("onSwitchPalettes:"));
    ASSERT_NE(single, nullptr);
    single->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(Visible().isEmpty(), 10000);
    EXPECT_FALSE(QLPPalettesManager::shared().palettesDisplay());
    QTRY_VERIFY_WITH_TIMEOUT(PanelShown(window, "rightPanel"), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(PanelShown(window, "leftPanelView"), 10000);
}

} // namespace
