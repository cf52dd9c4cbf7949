#include "tests/shell/ShellTestSupport.h"

#include "shell/QLMainMenu.h"
#include "platform/appkit/ActionDispatcher.h"
#include "platform/appkit/MenuItem.h"
#include "platform/foundation/PropertyList.h"
#include "engine/fileio/PreferencesStorage.h"

#include <QMainWindow>
#include <QMenuBar>
#include <QTimer>

using namespace shell_test;

namespace {

class EndToEndTest : public ShellTest { };

// Start with a defaults file, choose New, then Quit: the preferences are written to the file.
TEST_F(EndToEndTest, StartNewQuitWritesTheDefaultsFile)
{
    const QString path = Temp(QStringLiteral("config/defaults.plist"));
    QDir().mkpath(QFileInfo(path).absolutePath());
    {
        UserDefaults seed(path);
        seed.setBool(true, QStringLiteral("FirstLaunch"));
        seed.setObject(QVariantMap {{QStringLiteral("Application Preferences"),
                           QVariantMap {{QStringLiteral("fWindowAtStartup"), 2},
                               {QStringLiteral("UseAutoSave"), true}}}},
            QStringLiteral("Preferences"));
    }
    UserDefaults::setStandardUserDefaults(std::make_unique<UserDefaults>(path));
    ResetPreferences();
    Shell().launch({});
    ASSERT_EQ(Shell().documents()->documents().size(), 1u);
    // The preference changes in memory; only quitting writes it.
    SetUseAutoSavePreference(false);
    // New makes a blank drawing.
    GetPreferences().fNewDocumentType = 1;
    QWidget* window
        = Shell().documents()->documents().front()->windowControllers().front()->window();
    QMenuBar* bar = qobject_cast<QMainWindow*>(window)->menuBar();
    ActionDispatcher& dispatcher = AppKitServices::actionDispatcher();
    bool quitSent = false;
    QTimer::singleShot(0, [&] {
        dispatcher.sendItemAction(*QLMainMenu::itemWithAction(bar, QStringLiteral("newDocument:")));
        EXPECT_EQ(Shell().documents()->documents().size(), 2u);
        quitSent = dispatcher.sendItemAction(
            *QLMainMenu::itemWithAction(bar, QStringLiteral("terminate:")));
    });
    // The time limit goes with the test, so that it cannot end a later test's loops.
    QObject limit;
    QTimer::singleShot(5000, &limit, [] { QCoreApplication::exit(3); });
    EXPECT_EQ(QCoreApplication::exec(), 0);
    // Quitting can leave a quit request queued; delivered later, it would end every event loop
    // a later test runs.
    QCoreApplication::removePostedEvents(qApp, QEvent::Quit);
    EXPECT_TRUE(quitSent);
    EXPECT_TRUE(Shell().documents()->documents().empty());

    const QVariantMap stored = PropertyList::fromFile(path).toMap();
    const QVariantMap application = stored.value(QStringLiteral("Preferences"))
                                        .toMap()
                                        .value(QStringLiteral("Application Preferences"))
                                        .toMap();
    ASSERT_TRUE(application.contains(QStringLiteral("UseAutoSave")));
    EXPECT_FALSE(PropertyList::boolValue(application.value(QStringLiteral("UseAutoSave"))));
    EXPECT_EQ(PropertyList::integerValue(application.value(QStringLiteral("fWindowAtStartup"))), 2);
}

} // namespace
