/*
 * Drives the application delegate through launching, reopening, opening, printing and menu
 * validation, and judges it by the documents, modal windows, alerts, prints and replies that
 * result. Most tests first store the start-up preference of a later launch, since the shell acts
 * on it when launched; 7 opens nothing by itself, which suits tests that count documents. Requests
 * made between the two halves of a launch are queued, and those made afterwards are answered
 * directly. Tests that go through several cases drop the shell between them, so that each case
 * launches afresh.
 */
#include "tests/shell/ShellTestSupport.h"

#include "platform/appkit/MenuItem.h"
#include "ui/dialogs/QLLSPreferencesWindowController.h"
#include "ui/dialogs/QLPAboutWindowController.h"

using namespace shell_test;

namespace {

using Reply = QLPAppDelegate::Reply;

class LaunchTest : public ShellTest {
protected:
    // The replies of the delegate, in order.
    std::vector<Reply>& RecordReplies()
    {
        // The handler appends to the fixture's own vector, so the returned reference shows later
        // replies too and can be cleared between requests.
        Shell().delegate()->setReplyHandler([this](Reply reply) { fReplies.push_back(reply); });
        return fReplies;
    }
    // Asks the delegate about a throwaway item that carries just the action's name. An empty
    // answer means the delegate has no opinion, which counts as enabled.
    bool Enabled(const char* action)
    {
        MenuItem item(QString(), QString::fromLatin1(action));
        return Shell().delegate()->validateMenuItem(item).value_or(true);
    }
    std::vector<Reply> fReplies;
};

// No later launch is stored here, so the first-launch windows run, in the order listed, before the
// file from the command line opens.
TEST_F(LaunchTest, FirstLaunchRunsTheChoosersThenOpensTheQueuedFile)
{
    const QString drawing = WriteDrawing(Temp(QStringLiteral("plan.ql70")));
    Shell().launch(
        QuillonShell::parseArguments({QStringLiteral("quillon"), drawing}, QDir::currentPath()));
    EXPECT_EQ(fModalWindows,
        QStringList({QStringLiteral("QLSelectThemeWindowController"),
            QStringLiteral("QLSelectDisplayOptionsWindowController"),
            QStringLiteral("QLWhatsNewWindowController")}));
    EXPECT_TRUE(UserDefaults::standardUserDefaults().boolForKey(QStringLiteral("FirstLaunch")));
    // The queued file, and no start-up window or untitled drawing besides.
    EXPECT_EQ(OpenedFiles(), QStringList {QStringLiteral("plan.ql70")});
    EXPECT_TRUE(Shell().delegate()->applicationDidFinishCriticalLaunching());
    // The queue is an optional: once the file has been opened it must hold no value at all, not an
    // empty list.
    EXPECT_FALSE(Shell().delegate()->filesToOpenPending().has_value());
}

TEST_F(LaunchTest, LaterLaunchFollowsTheStartupPreference)
{
    struct Case {
        int windowAtStartup;
        bool opensUntitled;
        int untitledDrawings;
        size_t openPanels;
        QStringList startupWindows;
    };
    const QString welcome = QStringLiteral("QLWelcomeWindowController");
    // Each row gives the preference and what must come of it. For {3, false, 0, 1, {}} the
    // delegate declines an untitled file, and the launch asks once for files to open, with no
    // drawing and no start-up window.
    const Case cases[] = {{0, false, 0, 0, {welcome}}, {1, false, 0, 0, {}}, {2, true, 1, 0, {}},
        {3, false, 0, 1, {}}, {7, false, 0, 0, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.windowAtStartup);
        StoreLaterLaunch(c.windowAtStartup);
        // A new chooser for each row, so that its count of requests starts at zero.
        ScriptedFileChooser files;
        ScopedService<FileChooser> guard(&AppKitServices::setFileChooser, &files);
        // The next call of Shell() must meet the preference just stored with a shell not yet
        // launched; the recorded modal windows belong to the fixture and are cleared separately.
        fShell.reset();
        fModalWindows.clear();
        EXPECT_EQ(Shell().delegate()->applicationShouldOpenUntitledFile(), c.opensUntitled);
        Shell().launch({});
        // The template chooser (1) is the chooser's own business; no blank drawing comes of it.
        if (c.windowAtStartup != 1) {
            EXPECT_EQ(fModalWindows, c.startupWindows);
        }
        EXPECT_EQ(int(Shell().documents()->documents().size()), c.untitledDrawings);
        EXPECT_EQ(files.openRequests().size(), c.openPanels);
        EXPECT_TRUE(UserDefaults::standardUserDefaults().boolForKey(QStringLiteral("FirstLaunch")));
        // Runs over a copy, so that a close that changes the controller's list cannot upset the
        // iteration.
        for (const auto& document : std::vector(Shell().documents()->documents()))
            document->close();
    }
}

TEST_F(LaunchTest, ReopenWithoutWindowsShowsTheStartupWindowAgain)
{
    StoreLaterLaunch(2);
    Shell().launch({});
    ASSERT_EQ(Shell().documents()->documents().size(), 1u);
    // With a window open nothing more happens; without one, another untitled drawing.
    Shell().delegate()->handleHandover({}, true);
    EXPECT_EQ(Shell().documents()->documents().size(), 1u);
    // The flag passed in decides, not the windows there are: the first drawing is still open, yet
    // false brings a second one, so the count goes 1, 1, 2.
    Shell().delegate()->handleHandover({}, false);
    EXPECT_EQ(Shell().documents()->documents().size(), 2u);
}

TEST_F(LaunchTest, FilesOpenInOrderEachErrorShownAndOneReplyAtTheEnd)
{
    StoreLaterLaunch(7);
    Shell().launch({});
    // Recording starts after the launch, so the vector holds just the replies to the requests
    // below.
    std::vector<Reply>& replies = RecordReplies();
    const QString a = WriteDrawing(Temp(QStringLiteral("a.ql70")));
    const QString c = WriteDrawing(Temp(QStringLiteral("c.ql70")));
    Shell().delegate()->openFiles({a, Temp(QStringLiteral("missing.ql70")), c});
    EXPECT_EQ(OpenedFiles(), QStringList({QStringLiteral("a.ql70"), QStringLiteral("c.ql70")}));
    ASSERT_EQ(fAlerts.count(), 1);
    EXPECT_TRUE(fAlerts.last().alert.messageText.contains(QStringLiteral("missing.ql70")));
    // One answer for the request, and a failure because one file failed even though the
    // last one opened.
    EXPECT_EQ(replies, std::vector<Reply> {Reply::Failure});

    replies.clear();
    // A request without files is still answered, and as a failure.
    Shell().delegate()->openFiles({});
    EXPECT_EQ(replies, std::vector<Reply> {Reply::Failure});
}

TEST_F(LaunchTest, RequestsWhileLaunchingAreQueued)
{
    StoreLaterLaunch(2);
    std::vector<Reply>& replies = RecordReplies();
    const QString a = WriteDrawing(Temp(QStringLiteral("a.ql70")));
    const QString b = WriteDrawing(Temp(QStringLiteral("b.ql70")));
    QLPAppDelegate* delegate = Shell().delegate();
    // The two halves of a launch are called by hand, so that the requests below fall between them.
    delegate->applicationWillFinishLaunching();
    delegate->openFiles({a});
    delegate->openFiles({b}); // replaces the first
    // Both requests are answered with Cancel at once, although the file of the later one stays
    // queued and opens when launching ends.
    EXPECT_EQ(replies, std::vector<Reply>({Reply::Cancel, Reply::Cancel}));
    EXPECT_EQ(delegate->printFiles({a}, {}, false), QLPAppDelegate::PrintReply::ReplyLater);
    EXPECT_FALSE(Enabled("showAboutWindow:"));
    EXPECT_FALSE(Enabled("showPreferences:"));
    EXPECT_FALSE(Enabled("showWhatsNew:"));
    EXPECT_FALSE(Enabled("showWelcomeToQuillon:"));
    EXPECT_FALSE(Enabled("toggleLibrary:"));
    // Up to here the requests have only been noted; opening starts with the call below.
    EXPECT_TRUE(Shell().documents()->documents().empty());
    delegate->applicationDidFinishLaunching();
    // The open request wins; the print request stays unprocessed.
    EXPECT_EQ(OpenedFiles(), QStringList {QStringLiteral("b.ql70")});
    EXPECT_EQ(fPrints, 0);
    EXPECT_TRUE(Enabled("showAboutWindow:"));
    EXPECT_TRUE(Enabled("showPreferences:"));
    EXPECT_TRUE(Enabled("showTemplateChooser:"));
    EXPECT_TRUE(Enabled("showWelcomeToQuillon:"));
    EXPECT_TRUE(Enabled("toggleLibrary:"));
}

TEST_F(LaunchTest, PrintRequestAnswersAfterTheLastFileAndFailsWhenAnyFailed)
{
    const QString good = WriteDrawing(Temp(QStringLiteral("good.ql70")));
    const QString missing = Temp(QStringLiteral("missing.ql70"));
    struct Case {
        QStringList files;
        int status;
        int prints;
    };
    // A missing file neither stops the others nor is forgotten: {missing, good} still prints once
    // and ends with status 1, as does the reverse order. An empty print request succeeds with 0
    // prints, unlike an empty open request, which fails.
    const Case cases[]
        = {{{good}, 0, 1}, {{missing, good}, 1, 1}, {{good, missing}, 1, 1}, {{}, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.files.join(u' ').toStdString());
        StoreLaterLaunch(2);
        // The counter belongs to the fixture and outlives the shell, so it is set back for each
        // case.
        fPrints = 0;
        fShell.reset();
        QStringList arguments {QStringLiteral("quillon"), QStringLiteral("--print")};
        arguments.append(c.files);
        const LaunchRequest request = QuillonShell::parseArguments(arguments, QDir::currentPath());
        ASSERT_TRUE(request.print);
        Shell().launch(request);
        EXPECT_EQ(Shell().printStatus(), c.status);
        EXPECT_EQ(fPrints, c.prints);
        for (const auto& document : std::vector(Shell().documents()->documents()))
            document->close();
    }
}

TEST_F(LaunchTest, PrintingThatFailsMakesTheRequestFail)
{
    StoreLaterLaunch(2);
    fPrintsSucceed = false;
    const QString good = WriteDrawing(Temp(QStringLiteral("good.ql70")));
    Shell().launch(QuillonShell::parseArguments(
        {QStringLiteral("quillon"), QStringLiteral("--print"), good}, QDir::currentPath()));
    // The one attempt shows that the file opened and that the printing itself failed; a file that
    // cannot be opened never gets as far as being counted.
    EXPECT_EQ(fPrints, 1);
    EXPECT_EQ(Shell().printStatus(), 1);
}

TEST_F(LaunchTest, PrintAfterLaunchReturnsItsResult)
{
    StoreLaterLaunch(7);
    Shell().launch({});
    const QString good = WriteDrawing(Temp(QStringLiteral("good.ql70")));
    // Once launching is over, printFiles returns the outcome itself instead of ReplyLater. The
    // missing file adds no print, so the count below stays at 1.
    EXPECT_EQ(
        Shell().delegate()->printFiles({good}, {}, false), QLPAppDelegate::PrintReply::Success);
    EXPECT_EQ(Shell().delegate()->printFiles({Temp(QStringLiteral("none.ql70"))}, {}, false),
        QLPAppDelegate::PrintReply::Failure);
    EXPECT_EQ(fPrints, 1);
}

TEST_F(LaunchTest, QuitIsDisabledWhileAModalWindowRuns)
{
    StoreLaterLaunch(7);
    Shell().launch({});
    EXPECT_TRUE(Enabled("terminate:"));
    // Both start as true, so the test also fails if the modal run never calls the handler.
    bool quitDuringRun = true;
    bool aboutDuringRun = true;
    // Validation has to be asked from inside the run, since the items' state depends on it;
    // stopModal then ends the run, and Quit must be enabled again afterwards.
    fModal.setHandler([&](QWidget*, ScriptedModalRunner& runner) {
        quitDuringRun = Enabled("terminate:");
        aboutDuringRun = Enabled("showAboutWindow:");
        runner.stopModal(1);
    });
    Shell().delegate()->showWhatsNew();
    EXPECT_FALSE(quitDuringRun);
    EXPECT_FALSE(aboutDuringRun);
    EXPECT_TRUE(Enabled("terminate:"));
}

TEST_F(LaunchTest, AboutAndPreferencesAreMadeOnceAndKept)
{
    StoreLaterLaunch(7);
    Shell().launch({});
    QLPAppDelegate* delegate = Shell().delegate();
    // The controller is made on first use, so there is none before the window is first asked for.
    // The same pointer after a second request shows that it was kept.
    EXPECT_EQ(delegate->aboutWindowController(), nullptr);
    delegate->showAboutWindow();
    auto* about = delegate->aboutWindowController();
    ASSERT_NE(about, nullptr);
    delegate->showAboutWindow();
    EXPECT_EQ(delegate->aboutWindowController(), about);
    delegate->showPreferences();
    auto* preferences = delegate->preferencesWindowController();
    ASSERT_NE(preferences, nullptr);
    EXPECT_TRUE(preferences->window()->isVisible());
    delegate->showPreferences();
    EXPECT_EQ(delegate->preferencesWindowController(), preferences);
    about->close();
    preferences->close();
}

TEST_F(LaunchTest, ArgumentsGiveFilesAndPrint)
{
    // The program's name is skipped and the unknown option -x ignored. After "--" nothing is an
    // option any more, so "--print" becomes a file name, is made absolute against the given folder
    // as /home/u/--print, and leaves the print flag unset.
    const LaunchRequest request = QuillonShell::parseArguments(
        {QStringLiteral("quillon"), QStringLiteral("-x"), QStringLiteral("a.ql70"),
            QStringLiteral("--"), QStringLiteral("--print")},
        QStringLiteral("/home/u"));
    EXPECT_FALSE(request.print);
    EXPECT_EQ(request.paths,
        QStringList({QStringLiteral("/home/u/a.ql70"), QStringLiteral("/home/u/--print")}));
}

} // namespace
