// The program's options: its own, Qt's (with their values), and unknown ones, which are
// refused with the usage before any display is needed.

#include "shell/QuillonShell.h"
#include "tests/support/ChildSanitizerOptions.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>

namespace {

// Runs the parser alone, without starting the program, and compares the first unknown option and
// the file names left over.
TEST(CommandLineTest, UnknownOptionsAreNamedAndQtsOwnAreNoFiles)
{
    struct Case {
        QStringList arguments;
        // Empty when every option in the row should be recognised.
        const char* unknown;
        QStringList files; // file names of the paths
    };
    // In the third row "offscreen" is the value of -platform, so only a.ql70 may remain as a file.
    // In the last row "--" ends the options, so "--bogus" counts as a file name and not as an
    // unknown option.
    const std::vector<Case> cases {
        {{"--bogus", "a.ql70"}, "--bogus", {"a.ql70"}},
        {{"-x"}, "-x", {}},
        {{"-platform", "offscreen", "a.ql70"}, "", {"a.ql70"}},
        {{"--platform=offscreen", "-reverse", "a.ql70"}, "", {"a.ql70"}},
        {{"--print", "a.ql70"}, "", {"a.ql70"}},
        {{"--", "--bogus"}, "", {"--bogus"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        // The program's name goes first, as in argv. Only file names are compared afterwards, so
        // the directory passed here does not affect the result.
        const LaunchRequest request = QuillonShell::parseArguments(
            QStringList {QStringLiteral("quillon")} + c.arguments, QDir::tempPath());
        EXPECT_EQ(request.unknownOption.toStdString(), c.unknown);
        QStringList files;
        for (const QString& path : request.paths)
            files.append(QFileInfo(path).fileName());
        EXPECT_EQ(files, c.files);
    }
}

#ifdef QUILLON_PROGRAM
// Without any display: the usage and a failure status, not Qt's platform abort.
TEST(CommandLineTest, TheProgramRefusesAnUnknownOptionWithoutADisplay)
{
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The child inherits the rest of the environment; without these three it has neither a chosen
    // platform plugin nor a display to connect to.
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        environment.remove(QString::fromLatin1(name));
    SetChildSanitizerOptions(environment);
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(QUILLON_PROGRAM), {QStringLiteral("--bogus")});
    // False if the program fails to start or is still running after 30 seconds.
    ASSERT_TRUE(program.waitForFinished(30000));
    // An abort would be reported as CrashExit, and the exit code below means something only after
    // a normal exit.
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 2);
    const QString said = QString::fromLocal8Bit(program.readAllStandardError());
    EXPECT_TRUE(said.contains(QLatin1String("unknown option '--bogus'"))) << said.toStdString();
    EXPECT_TRUE(said.contains(QLatin1String("Usage: quillon"))) << said.toStdString();
}
#endif

} // namespace
