// The folder helper run as a program, unprivileged, below the base the test build gives it.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <climits>

#include <sys/stat.h>
#include <unistd.h>

#include <memory>

#if defined(QUILLON_ACCESSWARDEN) && defined(QUILLON_HELPER_BASE)

namespace {

// Returns the exit code, or -1 if the program did not start or finish within 30 seconds and -2 if
// it crashed, so neither can be taken for success. Both output streams must stay empty, on
// refusals too.
int RunWarden(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral(QUILLON_ACCESSWARDEN), arguments);
    if (!process.waitForFinished(30000))
        return -1;
    if (process.exitStatus() != QProcess::NormalExit)
        return -2;
    EXPECT_TRUE(process.readAllStandardOutput().isEmpty());
    EXPECT_TRUE(process.readAllStandardError().isEmpty());
    return process.exitCode();
}

// Uses lstat, so a link reports on itself and not on its target. The mask keeps the set-user,
// set-group and sticky bits besides the permissions. An unreadable or missing path gives 0.
mode_t Mode(const QString& path)
{
    struct stat about { };
    if (lstat(QFile::encodeName(path).constData(), &about) != 0)
        return 0;
    return about.st_mode & 07777;
}

class AccessWarden : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QDir().mkpath(QStringLiteral(QUILLON_HELPER_BASE)));
        // Each test gets its own folder directly below the base, removed again with the object. Qt
        // creates it with mode 0700, so it is set to 0755 to give the tests a known starting
        // value.
        fCase = std::make_unique<QTemporaryDir>(QStringLiteral(QUILLON_HELPER_BASE "/caseXXXXXX"));
        ASSERT_TRUE(fCase->isValid());
        ::chmod(QFile::encodeName(fCase->path()).constData(), 0755);
    }
    // filePath only joins the text and does not tidy it, so paths such as a/../b reach the program
    // as written.
    QString At(const QString& relative) const { return fCase->filePath(relative); }

    std::unique_ptr<QTemporaryDir> fCase;
};

} // namespace

TEST_F(AccessWarden, NoArgumentTouchesNothing)
{
    const mode_t before = Mode(fCase->path());
    // Running without arguments counts as success, not as a refusal.
    EXPECT_EQ(RunWarden({}), 0);
    EXPECT_EQ(Mode(fCase->path()), before);
    EXPECT_TRUE(QDir(fCase->path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}

TEST_F(AccessWarden, MakesMissingFoldersAndOpensOnlyTheLast)
{
    // The space and the accented letters check that a path survives both the argument list and the
    // file name encoding.
    const QString leaf = At(QStringLiteral("Shared Lib/\u00C9t\u00E9/Items"));
    EXPECT_EQ(RunWarden({leaf}), 0);
    EXPECT_TRUE(QFileInfo(leaf).isDir());
    EXPECT_EQ(Mode(leaf), mode_t(0777));
    EXPECT_NE(Mode(At(QStringLiteral("Shared Lib"))), mode_t(0777));
    EXPECT_NE(Mode(At(QStringLiteral("Shared Lib/\u00C9t\u00E9"))), mode_t(0777));
    EXPECT_EQ(Mode(fCase->path()), mode_t(0755));

    // An existing folder is opened as it is; what it holds keeps its mode.
    const QString existing = At(QStringLiteral("Kept"));
    // Creates the outer and the inner folder at once; both then get 0700, so any change to either
    // one shows.
    ASSERT_TRUE(QDir().mkpath(existing + QStringLiteral("/inner")));
    ::chmod(QFile::encodeName(existing).constData(), 0700);
    ::chmod(QFile::encodeName(existing + QStringLiteral("/inner")).constData(), 0700);
    EXPECT_EQ(RunWarden({existing}), 0);
    EXPECT_EQ(Mode(existing), mode_t(0777));
    EXPECT_EQ(Mode(existing + QStringLiteral("/inner")), mode_t(0700));
}

TEST_F(AccessWarden, RefusesWhatItMustNotTouch)
{
    // Lies in the system's temporary folder, with mode 0700 so that an opened folder would be
    // noticed.
    QTemporaryDir outside;
    ::chmod(QFile::encodeName(outside.path()).constData(), 0700);
    const QString file = At(QStringLiteral("plain"));
    {
        // The inner scope closes the file before its mode is set.
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    ::chmod(QFile::encodeName(file).constData(), 0600);
    ASSERT_TRUE(QFile::link(outside.path(), At(QStringLiteral("link"))));
    // Both a and b exist, so the paths with dots or doubled slashes lead to a real folder. They
    // are refused for how they are written, not because something is missing.
    ASSERT_TRUE(QDir().mkpath(At(QStringLiteral("a"))));
    ASSERT_TRUE(QDir().mkpath(At(QStringLiteral("b"))));
    ::chmod(QFile::encodeName(At(QStringLiteral("b"))).constData(), 0755);

    struct Case {
        const char* what;
        QStringList arguments;
    };
    const std::vector<Case> cases {
        {"outside the base", {outside.path()}},
        {"the base itself", {QStringLiteral(QUILLON_HELPER_BASE)}},
        {"a relative path", {QStringLiteral("Harbrook/x")}},
        {"a linked last folder", {At(QStringLiteral("link"))}},
        {"a folder through a link", {At(QStringLiteral("link/new"))}},
        {"a regular file", {file}},
        {"a file on the way", {At(QStringLiteral("plain/new"))}},
        {"a dot-dot component", {At(QStringLiteral("a/../b"))}},
        {"a dot component", {At(QStringLiteral("./b"))}},
        {"an empty component", {At(QStringLiteral("a//b"))}},
        {"a trailing slash", {At(QStringLiteral("b/"))}},
        {"two arguments", {At(QStringLiteral("b")), At(QStringLiteral("a"))}},
    };
    for (const Case& c : cases)
        EXPECT_NE(RunWarden(c.arguments), 0) << c.what;
    // A non-zero exit code is not enough: the targets must also keep the modes they had before the
    // runs.
    EXPECT_EQ(Mode(outside.path()), mode_t(0700));
    EXPECT_EQ(Mode(file), mode_t(0600));
    EXPECT_EQ(Mode(At(QStringLiteral("b"))), mode_t(0755));
    // Would exist if the program had followed the link while making the missing folder.
    EXPECT_FALSE(QFileInfo::exists(outside.filePath(QStringLiteral("new"))));
}

TEST_F(AccessWarden, ExistingFolderOfAnotherUserIsRefused)
{
    const QString folder = At(QStringLiteral("theirs"));
    ASSERT_TRUE(QDir().mkpath(folder));
    ::chmod(QFile::encodeName(folder).constData(), 0750);
    // A folder of neither root nor the asking user: made so when the suite runs as root.
    uid_t owner = getuid();
    // Root may give the folder away, so the owner becomes 4242. An ordinary user keeps the folder
    // and is the owner already.
    if (owner == 0 && ::chown(QFile::encodeName(folder).constData(), 4242, 4242) == 0)
        owner = 4242;
    // Stops the test if the change of owner failed under root, since a folder owned by root is not
    // the case meant here.
    ASSERT_NE(owner, uid_t(0));
    // pkexec passes the asking user's id in this variable, and the child process inherits it from
    // the test. One above the owner names a different user, so the folder must be refused.
    qputenv("PKEXEC_UID", QByteArray::number(uint(owner) + 1));
    EXPECT_NE(RunWarden({folder}), 0);
    EXPECT_EQ(Mode(folder), mode_t(0750));
    // An id that cannot be read leads to a refusal, and does not count as if no id were given.
    qputenv("PKEXEC_UID", "not a number");
    EXPECT_NE(RunWarden({folder}), 0);
    qputenv("PKEXEC_UID", QByteArray::number(uint(owner)));
    EXPECT_EQ(RunWarden({folder}), 0);
    // Cleared because later tests in this process would pass it on to the program as well.
    qunsetenv("PKEXEC_UID");
    EXPECT_EQ(Mode(folder), mode_t(0777));
}

TEST_F(AccessWarden, AddsBitsAndMakesFoldersWithAFixedModeWhateverTheUmask)
{
    // Sticky and set-group bits stay.
    struct Case {
        const char* name;
        // The result is the old mode with 0777 added: 01755 becomes 01777 and 02750 becomes 02777.
        // Setting plain 0777 would lose the leading bit.
        mode_t before;
        mode_t after;
    } cases[] = {{"plain", 0700, 0777}, {"sticky", 01755, 01777}, {"setgid", 02750, 02777}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = At(QString::fromLatin1(c.name));
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), c.before), 0);
        EXPECT_EQ(RunWarden({folder}), 0);
        EXPECT_EQ(Mode(folder), c.after);
    }
    // The child inherits this mask. A folder made with 0755 under it would end up as 0700, so the
    // program has to set the mode itself. The old mask returns before any check, as it applies to
    // the whole process.
    const mode_t old = ::umask(077);
    const int made = RunWarden({At(QStringLiteral("made/on/the/way"))});
    ::umask(old);
    EXPECT_EQ(made, 0);
    for (const char* on : {"made", "made/on", "made/on/the"})
        EXPECT_EQ(Mode(At(QString::fromLatin1(on))), mode_t(0755)) << on;
    EXPECT_EQ(Mode(At(QStringLiteral("made/on/the/way"))), mode_t(0777));
}

TEST_F(AccessWarden, RefusesPathsTooLongOrTooDeep)
{
    // The case folder lies one below the base; seven more make eight.
    const QString deepest = At(QStringLiteral("1/2/3/4/5/6/7"));
    EXPECT_EQ(RunWarden({deepest}), 0);
    // One level more than the limit is refused, although every folder above it exists by now.
    EXPECT_NE(RunWarden({deepest + QStringLiteral("/8")}), 0);
    EXPECT_FALSE(QFileInfo::exists(deepest + QStringLiteral("/8")));
    QString longPath = At(QStringLiteral("long"));
    // Adds two characters at a time until the length reaches PATH_MAX, which also counts the
    // closing null, so the path is too long by at least one.
    while (longPath.size() < PATH_MAX)
        longPath += QStringLiteral("/x");
    EXPECT_NE(RunWarden({longPath}), 0);
    // Not even the first missing folder was made, so the path is checked as a whole before
    // anything is created.
    EXPECT_FALSE(QFileInfo::exists(At(QStringLiteral("long"))));
}

#endif
