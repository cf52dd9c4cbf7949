/*
 * Checks what the program says of itself from outside and from within. The command-line test runs
 * the built program as a child process and reads its output; the others launch the shell inside
 * the test and look at its window and Help menu. A handler set on UrlOpener takes the place of the
 * desktop's viewer, and its answer decides whether the shell has to raise an alert.
 */
#include "tests/shell/JourneySupport.h"

#include "ui/controls/UrlOpener.h"
#include "tests/support/ChildSanitizerOptions.h"

#include <QGuiApplication>
#include <QIcon>
#include <QProcess>

using namespace shell_test;

namespace {

#ifdef QUILLON_PROGRAM
// The program asked for its usage or version where there is no display at all.
TEST(ProgramCommandLine, HelpAndVersionAnswerWithoutADisplay)
{
    // The output has to begin with this text. The version's entry includes the line end, so with
    // version 1.2 an output of 1.20 would not pass.
    struct Case {
        const char* argument;
        QByteArray starts;
    };
    const Case cases[] = {
        {"--help", "Usage: quillon "},
        {"--version", "Quillon " QUILLON_VERSION "\n"},
    };
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The platform choice goes along with the displays, as a child inheriting it could start
    // without a display and the test would prove nothing.
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY", "XDG_SESSION_TYPE",
             "QT_QPA_PLATFORMTHEME"})
        environment.remove(QString::fromLatin1(name));
    SetChildSanitizerOptions(environment);
    for (const Case& c : cases) {
        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(QUILLON_PROGRAM), {QString::fromLatin1(c.argument)});
        // Also false when the program cannot be started, not just after 30 seconds.
        ASSERT_TRUE(program.waitForFinished(30000)) << c.argument;
        // An exit code means something only after a normal exit, so both are checked.
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << c.argument;
        EXPECT_EQ(program.exitCode(), 0) << c.argument;
        EXPECT_TRUE(program.readAllStandardOutput().startsWith(c.starts)) << c.argument;
    }
}
#endif

class StartAndHelpJourneyTest : public JourneyTest {
protected:
    void TearDown() override
    {
        // The handler may refer to a test's local list, and a failed assertion can leave the test
        // before it is replaced.
        UrlOpener::setHandler(nullptr);
        JourneyTest::TearDown();
    }
};

// The windows carry the program's icon and name the desktop entry that is installed.
TEST_F(StartAndHelpJourneyTest, WindowsCarryTheProgramsIconAndDesktopEntry)
{
    QLDocument* document = LaunchWithDrawing();
    QMainWindow* window = WindowOf(document);
    ASSERT_NE(window, nullptr);
    // Qt takes this name without the .desktop ending.
    EXPECT_EQ(QGuiApplication::desktopFileName(), QStringLiteral("quillon"));
    const QIcon icon = window->windowIcon();
    ASSERT_FALSE(icon.isNull());
    // The drawn tile, blue in the middle of its left edge.
    const QImage image = icon.pixmap(64, 64).toImage();
    ASSERT_FALSE(image.isNull());
    // The point follows the real image size, which may differ from the one asked for: 64 by 64
    // gives (6, 32), 128 by 128 gives (12, 64). The mask leaves out alpha.
    EXPECT_EQ(image.pixelColor(image.width() / 10, image.height() / 2).rgb() & 0xffffff,
        QColor(0x1f, 0x4e, 0x79).rgb() & 0xffffff);
}

// Help > Manual and Keyboard Shortcuts with no program to show them: an alert tells where
// each document is.
TEST_F(StartAndHelpJourneyTest, HelpDocumentsWithNoViewerTellWhereTheyAre)
{
    // In the order the menu items are triggered below, since addresses and alerts are compared by
    // index.
    QStringList paths;
    for (const char* name : {"Quillon Manual.pdf", "Keyboard Shortcuts.pdf"}) {
        paths.append(ResourcesFolder() + u'/' + QString::fromUtf8(name));
        QFile file(paths.back());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("%PDF-1.4\n");
    }
    QList<QUrl> tried;
    UrlOpener::setHandler([&tried](const QUrl& url) {
        tried.append(url);
        // False stands for a desktop with no viewer for the document.
        return false;
    });
    QLDocument* document = LaunchWithDrawing();
    QMainWindow* window = WindowOf(document);
    ASSERT_NE(window, nullptr);
    // Drops alerts raised during launch, so that the two counted below come from the Help items.
    fAlerts.clear();
    QAction* manual = MenuAction(window, QStringLiteral("showManual:"));
    QAction* shortcuts = MenuAction(window, QStringLiteral("showKeyboardShortcuts:"));
    ASSERT_NE(manual, nullptr);
    ASSERT_NE(shortcuts, nullptr);
    ASSERT_TRUE(manual->isEnabled());
    ASSERT_TRUE(shortcuts->isEnabled());
    Play({[manual] { manual->trigger(); }, [shortcuts] { shortcuts->trigger(); }});

    EXPECT_EQ(tried, QList<QUrl>({QUrl::fromLocalFile(paths[0]), QUrl::fromLocalFile(paths[1])}));
    // Fatal, because the loop indexes both alerts.
    ASSERT_EQ(fAlerts.count(), 2);
    for (int i = 0; i < 2; ++i) {
        const Alert& alert = fAlerts.alerts()[size_t(i)].alert;
        EXPECT_TRUE(alert.informativeText.contains(paths[i]))
            << alert.informativeText.toStdString();
        EXPECT_TRUE(alert.messageText.contains(QFileInfo(paths[i]).fileName()));
    }

    // With a viewer the documents open and nothing is said.
    UrlOpener::setHandler([](const QUrl&) { return true; });
    // Without this the two earlier alerts would still be counted.
    fAlerts.clear();
    Play({[manual] { manual->trigger(); }});
    EXPECT_EQ(fAlerts.count(), 0);
}

} // namespace
