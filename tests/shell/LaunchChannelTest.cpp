/*
 * Checks how a second start of the program passes its files to the one already running: first the
 * message format, then the folder the socket may lie in, then whole hand-overs through a launched
 * shell. Where both ends live in this process, the client blocks on a thread of its own while the
 * main thread turns the event loop that has to answer it. An atomic that starts at -1 tells the
 * main thread when the client has its result. The shell's documents, windows and alerts then show
 * what the message set off.
 */
#include "tests/shell/ShellTestSupport.h"

#include "shell/QLPLaunchChannel.h"
#include "tests/support/ChildSanitizerOptions.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QLocalSocket>
#include <QProcess>
#include <QTimer>
#include <QtEndian>

#include <atomic>
#include <thread>

using namespace shell_test;

namespace {

// Builds a raw message: the magic, a 32-bit big-endian length, the payload. The length is given
// apart from the payload so that a test can make the two disagree: Message("/a", 3) announces
// three bytes and carries two.
QByteArray Message(const QByteArray& payload, quint32 length)
{
    QByteArray message("QLN1");
    char bytes[4];
    qToBigEndian(length, bytes);
    message.append(bytes, 4);
    message.append(payload);
    return message;
}

TEST(LaunchChannelMessageTest, OnlyBoundedListsOfAbsolutePathsPass)
{
    const QStringList paths {QStringLiteral("/a/b.ql70"), QStringLiteral("/c/d e.qp70")};
    EXPECT_EQ(QLPLaunchChannel::decode(QLPLaunchChannel::encode(paths)), paths);
    // A list without paths is a valid message, so decode gives an empty list here and not an empty
    // optional. encode reports a refusal as an empty array.
    EXPECT_EQ(QLPLaunchChannel::decode(QLPLaunchChannel::encode({})), QStringList());
    EXPECT_EQ(QLPLaunchChannel::encode({QStringLiteral("relative.ql70")}), QByteArray());
    QStringList many;
    // The loop includes the bound itself, so the list is one path too long; encode must refuse it
    // whole and not cut it short.
    for (int i = 0; i <= QLPLaunchChannel::maximumPathCount; ++i)
        many.append(QStringLiteral("/f%1").arg(i));
    EXPECT_EQ(QLPLaunchChannel::encode(many), QByteArray());

    // In the "magic" row, mid(4) drops the right magic and keeps a correct length and payload, so
    // nothing else is wrong. The "empty path" row gives its size, 6, because a plain literal would
    // end at the first zero byte; the two zeros in a row leave an empty path between /a and /b.
    const struct {
        const char* what;
        QByteArray message;
    } bad[] = {
        {"short", QByteArray("QLN")},
        {"magic", QByteArray("XXXX") + Message("/a", 2).mid(4)},
        {"length beyond the data", Message("/a", 3)},
        {"data beyond the length", Message("/ab", 2)},
        {"length beyond the bound",
            Message("/a", quint32(QLPLaunchChannel::maximumMessageBytes + 1))},
        {"relative", Message("a", 1)},
        {"empty path", Message(QByteArray("/a\0\0/b", 6), 6)},
        {"not UTF-8", Message("/\xff", 2)},
    };
    for (const auto& c : bad) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(QLPLaunchChannel::decode(c.message).has_value());
    }
}

TEST(LaunchChannelFolderTest, SharedRuntimeFolderGivesNoSocket)
{
    // The checks up to the restore are EXPECTs: an ASSERT that failed would return early and leave
    // later tests with the changed variable.
    const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
    QTemporaryDir folder;
    // Group read and search rights are what make this folder shared; the owner's own rights are
    // complete.
    QFile::setPermissions(folder.path(),
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
            | QFileDevice::ReadGroup | QFileDevice::ExeGroup);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(folder.path()));
    EXPECT_TRUE(QLPLaunchChannel::socketPath().isEmpty());
    QLPLaunchChannel channel;
    EXPECT_FALSE(channel.listen());
    qunsetenv("XDG_RUNTIME_DIR");
    EXPECT_TRUE(QLPLaunchChannel::socketPath().isEmpty());
    qputenv("XDG_RUNTIME_DIR", saved);
    EXPECT_FALSE(QLPLaunchChannel::socketPath().isEmpty());
}

class LaunchChannelTest : public ShellTest {
protected:
    // Generous, so that a machine with every core busy still meets it; a wait that holds ends
    // as soon as its condition does.
    static constexpr int kWaitMs = 20000;

    // Runs the event loop until the condition holds or the bound passes.
    static bool SpinUntil(const std::function<bool()>& done)
    {
        // The condition is asked once more after the loop, so one met in the last pass counts even
        // if the time ran out with it.
        QElapsedTimer timer;
        timer.start();
        while (!done() && timer.elapsed() < kWaitMs)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return done();
    }
};

TEST_F(LaunchChannelTest, SecondLaunchHandsItsFileToTheRunningProgram)
{
    // With start-up preference 7 the launch opens nothing itself, so the handed file is the one
    // document to be found.
    StoreLaterLaunch(7);
    Shell().launch({});
    ASSERT_TRUE(Shell().channel()->isListening());
    const QString drawing = WriteDrawing(Temp(QStringLiteral("handed.ql70")));
    std::atomic<int> handed {-1};
    std::thread second([&] { handed = QLPLaunchChannel::handOver({drawing}) ? 1 : 0; });
    const bool answered = SpinUntil([&] { return handed.load() != -1; });
    // Joined before an ASSERT can return, since destroying a thread that is still joinable ends
    // the process.
    second.join();
    ASSERT_TRUE(answered);
    EXPECT_EQ(handed.load(), 1);
    EXPECT_EQ(OpenedFiles(), QStringList {QStringLiteral("handed.ql70")});
}

// After Hide Quillon, starting the program again brings its windows back, the drawing's in
// front.
TEST_F(LaunchChannelTest, ASecondStartShowsTheHiddenWindowsAgain)
{
    StoreLaterLaunch(2);
    Shell().launch({});
    ASSERT_TRUE(Shell().channel()->isListening());
    ASSERT_EQ(Shell().documents()->documents().size(), 1u);
    QWidget* window
        = Shell().documents()->documents().front()->windowControllers().front()->window();
    ASSERT_NE(window, nullptr);
    window->show();
    window->activateWindow();
    ASSERT_TRUE(SpinUntil([window] { return window->isVisible() && !window->isMinimized(); }));
    ASSERT_TRUE(Shell().delegate()->performAction(QStringLiteral("hide:"), ActionSender()));
    ASSERT_TRUE(SpinUntil([window] { return window->isMinimized(); }));

    // An empty hand-over is a start without files. The hidden window must count as open, or
    // preference 2 would add a second untitled drawing; the count below stays at 1.
    std::atomic<int> handed {-1};
    std::thread second([&] { handed = QLPLaunchChannel::handOver({}) ? 1 : 0; });
    const bool answered = SpinUntil([&] { return handed.load() != -1; });
    second.join();
    ASSERT_TRUE(answered);
    EXPECT_EQ(handed.load(), 1);
    // Qt reports a minimized window as visible, so both conditions are needed.
    EXPECT_TRUE(SpinUntil([window] { return window->isVisible() && !window->isMinimized(); }));
    EXPECT_EQ(Shell().documents()->documents().size(), 1u);
}

#ifdef QUILLON_PROGRAM
// The program itself, started a second time, hands its file over and ends.
TEST_F(LaunchChannelTest, TheProgramStartedAgainHandsOverAndEnds)
{
    StoreLaterLaunch(7);
    Shell().launch({});
    ASSERT_TRUE(Shell().channel()->isListening());
    const QString drawing = WriteDrawing(Temp(QStringLiteral("second.ql70")));
    QProcess second;
    // The child starts from this process's environment, so it looks for the socket under the same
    // XDG_RUNTIME_DIR.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    SetChildSanitizerOptions(environment);
    second.setProcessEnvironment(environment);
    second.start(QStringLiteral(QUILLON_PROGRAM), {drawing});
    ASSERT_TRUE(second.waitForStarted(5000));
    QElapsedTimer timer;
    timer.start();
    // The loop must keep turning here, because the child waits for an answer that this process
    // gives; a blocking wait for its end would hold that answer back.
    while (second.state() != QProcess::NotRunning && timer.elapsed() < kWaitMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_EQ(second.state(), QProcess::NotRunning) << "the second launch did not end";
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(OpenedFiles(), QStringList {QStringLiteral("second.ql70")});
}
#endif

TEST_F(LaunchChannelTest, OversizedOrMalformedMessagesOpenNothing)
{
    StoreLaterLaunch(7);
    Shell().launch({});
    ASSERT_TRUE(Shell().channel()->isListening());
    // The first message states its length truthfully but exceeds the bound, the second is well
    // formed with a relative path of 13 bytes, and the third lacks the magic.
    QList<QByteArray> messages {Message(QByteArray(QLPLaunchChannel::maximumMessageBytes + 10, '/'),
                                    quint32(QLPLaunchChannel::maximumMessageBytes + 10)),
        Message("relative.ql70", 13), QByteArray("GET / HTTP/1.0\r\n\r\n")};
    for (const QByteArray& message : messages) {
        std::atomic<int> acknowledged {-1};
        std::thread client([&] {
            QLocalSocket socket;
            socket.connectToServer(QLPLaunchChannel::socketPath());
            if (!socket.waitForConnected(1000)) {
                acknowledged = 0;
                return;
            }
            socket.write(message);
            socket.waitForBytesWritten(1000);
            // Acceptance is the single byte "A"; a second of silence, or another byte, counts as
            // refusal.
            acknowledged = socket.waitForReadyRead(1000) && socket.read(1) == "A" ? 1 : 0;
        });
        SpinUntil([&] { return acknowledged.load() != -1; });
        client.join();
        EXPECT_EQ(acknowledged.load(), 0);
    }
    EXPECT_TRUE(Shell().documents()->documents().empty());
    EXPECT_EQ(fAlerts.count(), 0);
}

TEST_F(LaunchChannelTest, AStaleSocketIsReplaced)
{
    {
        QLPLaunchChannel first;
        ASSERT_TRUE(first.listen());
    }
    // A file left behind where nobody answers.
    QFile stale(QLPLaunchChannel::socketPath());
    // If the first channel took its file along when it ended, a plain file is put at the path, so
    // the second channel finds something there in either case.
    if (!stale.exists()) {
        ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
        stale.close();
    }
    QLPLaunchChannel second;
    EXPECT_TRUE(second.listen());
    // While one answers, another cannot take its place.
    QLPLaunchChannel third;
    EXPECT_FALSE(third.listen());
}

} // namespace
