/*
 * Runs UrlOpener against a small shell script that takes the place of xdg-open. The script writes
 * its argument to a note file and ends with a chosen exit code, so a test can check both what was
 * launched and whether the failure callback ran. WriteLauncher() must come before OpenAndWait(),
 * which pumps events until the process object is gone.
 */
#include "ui/controls/UrlOpener.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// A stand-in for the desktop's xdg-open, first on the path, that ends with the exit code
// given and leaves the file it was handed in a note.
class LauncherTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fDir.isValid());
        fPath = qgetenv("PATH");
        // Put in front of the old path, so the script is found first and other programs can still
        // be found.
        qputenv("PATH", QFile::encodeName(fDir.path()) + ':' + fPath);
        // The space in the name matters: an opener that split the path would hand over just the
        // part before it.
        QFile document(fDir.filePath(QStringLiteral("Quillon Manual.pdf")));
        ASSERT_TRUE(document.open(QIODevice::WriteOnly));
    }
    void TearDown() override { qputenv("PATH", fPath); }

    void WriteLauncher(int exitCode)
    {
        QFile launcher(fDir.filePath(QStringLiteral("xdg-open")));
        ASSERT_TRUE(launcher.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // arg() fills %1 and %2 but leaves '%s' for the shell. That printf adds no newline, so the
        // note equals the path byte for byte.
        launcher.write(QStringLiteral("#!/bin/sh\nprintf '%s' \"$1\" > '%1'\nexit %2\n")
                           .arg(Note())
                           .arg(exitCode)
                           .toUtf8());
        // Closed before it is run: this flushes the text, and Linux refuses to execute a file
        // still open for writing.
        launcher.close();
        launcher.setPermissions(
            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    QString Note() const { return fDir.filePath(QStringLiteral("note")); }
    QString Document() const { return fDir.filePath(QStringLiteral("Quillon Manual.pdf")); }

    // Opens the document and waits until the launcher has ended; the times told of a failure.
    int OpenAndWait()
    {
        // Removes the note of an earlier run, so Noted() cannot return an old path.
        QFile::remove(Note());
        int failures = 0;
        UrlOpener::open(QUrl::fromLocalFile(Document()), [&failures] { ++failures; });
        QElapsedTimer clock;
        clock.start();
        auto running = [] { return !qApp->findChildren<QProcess*>().isEmpty(); };
        while (running() && clock.elapsed() < 20000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            // processEvents() leaves deferred deletions pending when no event loop runs, so they
            // are sent by hand. Otherwise a process released with deleteLater() would keep
            // running() true until the 20 seconds are up.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        EXPECT_FALSE(running()) << "the launcher did not end";
        return failures;
    }
    QByteArray Noted() const
    {
        QFile note(Note());
        return note.open(QIODevice::ReadOnly) ? note.readAll() : QByteArray();
    }

    QTemporaryDir fDir;
    QByteArray fPath;
};

TEST_F(LauncherTest, ALauncherThatFindsNoViewerIsAFailure)
{
    WriteLauncher(3);
    EXPECT_EQ(OpenAndWait(), 1);
    EXPECT_EQ(Noted(), QFile::encodeName(Document()));
}

TEST_F(LauncherTest, ALauncherThatShowsTheFileIsNoFailure)
{
    WriteLauncher(0);
    EXPECT_EQ(OpenAndWait(), 0);
    EXPECT_EQ(Noted(), QFile::encodeName(Document()));
}

} // namespace
