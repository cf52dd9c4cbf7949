/*
 * Exercises a key-value settings store through its public calls, both as a purely in-memory store
 * and as one backed by a property-list file. A store given a path loads it on construction, and
 * each setter tries to write the file at once, so a second store opened on the same path sees the
 * change. Failures do not throw: they show in lastError() and in the results of setObject() and
 * synchronize(), while values already set stay readable in memory. One shared store sits beside
 * these and can be swapped out.
 */
#include "platform/foundation/UserDefaults.h"

#include "platform/foundation/PropertyList.h"
#include "tests/platform/foundation/EnvironmentOverride.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QPoint>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimeZone>

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A file that cannot be opened reads the same as an empty one. A test that compares two reads must
// therefore first assert that the earlier one is not empty, or two missing files would count as
// equal.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces the whole content, since WriteOnly truncates. The QFile closes on return, so the bytes
// are on disk before a store opens the path. The function returns void because the ASSERT macros
// need that.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

// Each row lists what one stored value gives through all four scalar reads. Integers drop the
// fraction towards zero (-2.75 gives -2), but the boolean looks at the full number, so 0.5 is true
// although it reads as integer 0. Words such as "YES" are true yet count as 0, and spaces around "
// 12 " are ignored for numbers but kept in the string. Byte arrays and lists have no scalar
// reading and give the same results as a missing key.
TEST(UserDefaults, TypedReadsConvertBetweenNumbersAndBooleans)
{
    UserDefaults defaults;
    const struct {
        QVariant stored;
        bool boolean;
        qint64 integer;
        double real;
        QString string;
    } cases[] = {
        {QVariant(), false, 0, 0.0, QString()},
        {QVariant(true), true, 1, 1.0, QStringLiteral("1")},
        {QVariant(false), false, 0, 0.0, QStringLiteral("0")},
        {QVariant(7), true, 7, 7.0, QStringLiteral("7")},
        {QVariant(0), false, 0, 0.0, QStringLiteral("0")},
        {QVariant(-2.75), true, -2, -2.75, QStringLiteral("-2.75")},
        {QVariant(0.5), true, 0, 0.5, QStringLiteral("0.5")},
        {QVariant(QStringLiteral("YES")), true, 0, 0.0, QStringLiteral("YES")},
        {QVariant(QStringLiteral("true")), true, 0, 0.0, QStringLiteral("true")},
        {QVariant(QStringLiteral("no")), false, 0, 0.0, QStringLiteral("no")},
        {QVariant(QStringLiteral(" 12 ")), true, 12, 12.0, QStringLiteral(" 12 ")},
        {QVariant(QStringLiteral("1.5")), true, 1, 1.5, QStringLiteral("1.5")},
        {QVariant(QByteArray("1")), false, 0, 0.0, QString()},
        {QVariant(QVariantList {1}), false, 0, 0.0, QString()},
    };
    const QString key = QStringLiteral("value");
    for (const auto& c : cases) {
        // All rows share one key, so a refused set would leave the previous row's value to be
        // read; hence the assertion. The invalid QVariant of the first row is accepted too and
        // means that there is no value.
        ASSERT_TRUE(defaults.setObject(c.stored, key));
        // typeName() is null for an invalid variant and must not be appended to a std::string, so
        // that row gets a fixed label. The type name also tells apart values whose text is empty,
        // such as the list.
        const std::string what = c.stored.isValid()
            ? c.stored.toString().toStdString() + " / " + c.stored.typeName()
            : "missing";
        EXPECT_EQ(defaults.boolForKey(key), c.boolean) << what;
        EXPECT_EQ(defaults.integerForKey(key), c.integer) << what;
        EXPECT_EQ(defaults.doubleForKey(key), c.real) << what;
        EXPECT_EQ(defaults.stringForKey(key), c.string) << what;
    }
}

// A container read never converts: a value of another shape gives an empty result. A list of
// strings can be read both as an array and as a string array.
TEST(UserDefaults, ContainerReadsTakeOnlyTheirShape)
{
    UserDefaults defaults;
    defaults.setObject(
        QStringList {QStringLiteral("a"), QStringLiteral("b")}, QStringLiteral("paths"));
    defaults.setObject(QVariantList {QStringLiteral("a"), 2}, QStringLiteral("mixed"));
    defaults.setObject(QVariantMap {{QStringLiteral("h"), 1}}, QStringLiteral("size"));
    defaults.setObject(QByteArray("\x01\x02", 2), QStringLiteral("bytes"));

    EXPECT_EQ(defaults.stringArrayForKey(QStringLiteral("paths")),
        (QStringList {QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_EQ(defaults.arrayForKey(QStringLiteral("paths")).size(), 2);
    // The string-array read takes all or nothing: one number among the elements empties the
    // result, rather than leaving just "a".
    EXPECT_TRUE(defaults.stringArrayForKey(QStringLiteral("mixed")).isEmpty());
    EXPECT_EQ(defaults.arrayForKey(QStringLiteral("mixed")).size(), 2);
    EXPECT_EQ(defaults.dictionaryForKey(QStringLiteral("size")).value(QStringLiteral("h")),
        QVariant(qlonglong(1)));
    EXPECT_TRUE(defaults.dictionaryForKey(QStringLiteral("paths")).isEmpty());
    EXPECT_EQ(defaults.dataForKey(QStringLiteral("bytes")), QByteArray("\x01\x02", 2));
    EXPECT_TRUE(defaults.dataForKey(QStringLiteral("size")).isEmpty());
    EXPECT_TRUE(defaults.arrayForKey(QStringLiteral("size")).isEmpty());

    // A value that no property list can hold is refused and the old value stays.
    EXPECT_FALSE(defaults.setObject(QPoint(1, 2), QStringLiteral("size")));
    EXPECT_FALSE(defaults.lastError().isEmpty());
    EXPECT_FALSE(defaults.dictionaryForKey(QStringLiteral("size")).isEmpty());

    // Storing an invalid variant removes the key, just as removeObjectForKey() does. Of the four
    // keys set above two are left, listed in the sorted order of a QVariantMap and not in the
    // order they were set.
    defaults.setObject(QVariant(), QStringLiteral("size"));
    EXPECT_FALSE(defaults.objectForKey(QStringLiteral("size")).isValid());
    defaults.removeObjectForKey(QStringLiteral("bytes"));
    EXPECT_EQ(defaults.dictionaryRepresentation().keys(),
        (QStringList {QStringLiteral("mixed"), QStringLiteral("paths")}));
}

TEST(UserDefaults, InMemoryStoreWritesNothing)
{
    UserDefaults defaults;
    defaults.setBool(true, QStringLiteral("SuppressMoveLinkedObjectsAlertKey"));
    EXPECT_TRUE(defaults.boolForKey(QStringLiteral("SuppressMoveLinkedObjectsAlertKey")));
    EXPECT_TRUE(defaults.filePath().isEmpty());
    // With no file behind the store there is nothing to write, and that counts as success.
    EXPECT_TRUE(defaults.synchronize());
}

TEST(UserDefaults, FileStoreSurvivesARestart)
{
    QTemporaryDir dir;
    // The two folders in this path do not exist yet, so the first write has to create them. A
    // missing file is a normal first start: the store is empty and reports no error.
    const QString path = dir.filePath(QStringLiteral("config/Quillon/defaults.plist"));
    // Whole seconds in UTC, because an XML property list keeps no fraction of a second; with
    // milliseconds the comparison after reopening would fail.
    const QDateTime when = QDateTime(QDate(2022, 2, 3), QTime(4, 5, 6), QTimeZone::utc());
    QVariantMap written;
    {
        UserDefaults defaults(path);
        EXPECT_TRUE(defaults.dictionaryRepresentation().isEmpty());
        EXPECT_TRUE(defaults.lastError().isEmpty());
        defaults.setBool(true, QStringLiteral("FirstLaunch"));
        defaults.setInteger(-1, QStringLiteral("fPenShape"));
        defaults.setDouble(0.75, QStringLiteral("LibraryPaletSliderValue"));
        defaults.setObject(QStringLiteral("Doors"), QStringLiteral("LastViewedLibraryKey"));
        defaults.setObject(QByteArray(12, '\x3f'), QStringLiteral("colour"));
        defaults.setObject(when, QStringLiteral("when"));
        defaults.setObject(QStringList {QStringLiteral("/x/A.brooklibrary")},
            QStringLiteral("QLCustomLibraryPaths"));
        defaults.setObject(QVariantMap {{QStringLiteral("Application Preferences"),
                                            QVariantMap {{QStringLiteral("UseAutoSave"), true}}},
                               {QStringLiteral("PrefVersion"), 11}},
            QStringLiteral("Preferences"));
        EXPECT_TRUE(defaults.synchronize());
        EXPECT_TRUE(defaults.lastError().isEmpty()) << defaults.lastError().toStdString();
        // Taken from the store itself, so the check after reopening compares what was held in
        // memory with what came back from disk, nested maps and list included.
        written = defaults.dictionaryRepresentation();
    }
    EXPECT_TRUE(readFile(path).startsWith("<?xml"));

    UserDefaults reopened(path);
    EXPECT_EQ(reopened.dictionaryRepresentation(), written);
    EXPECT_EQ(reopened.integerForKey(QStringLiteral("fPenShape")), -1);
    EXPECT_TRUE(reopened.boolForKey(QStringLiteral("FirstLaunch")));
    EXPECT_EQ(reopened.objectForKey(QStringLiteral("when")).toDateTime(), when);
    EXPECT_TRUE(reopened.dictionaryForKey(QStringLiteral("Preferences"))
                    .value(QStringLiteral("Application Preferences"))
                    .toMap()
                    .value(QStringLiteral("UseAutoSave"))
                    .toBool());
}

// A child process is killed in the middle of saving a large value, and the parent then checks that
// the file under the real name is byte for byte what it was.
TEST(UserDefaults, CrashDuringAWriteLeavesTheOldFileWhole)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("defaults.plist"));
    {
        UserDefaults defaults(path);
        defaults.setObject(QStringLiteral("kept"), QStringLiteral("name"));
        defaults.setInteger(7, QStringLiteral("count"));
    }
    // Read after the first store is gone. If nothing had been written, the comparison after the
    // crash would pass with two empty arrays, so this stops the test early.
    const QByteArray before = readFile(path);
    ASSERT_FALSE(before.isEmpty());

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child's writes may not grow a file past 4 KiB: the write of the big value is
        // killed part-way, as by a crash.
        const rlimit noCore {0, 0};
        // The default action of SIGXFSZ also dumps core; a limit of zero keeps the test from
        // leaving a core file behind.
        setrlimit(RLIMIT_CORE, &noCore);
        const rlimit small {4096, 4096};
        setrlimit(RLIMIT_FSIZE, &small);
        // An ignored signal is inherited through fork. If SIGXFSZ were ignored, the write would
        // merely fail with an error and the child would live on, so the default action is set
        // explicitly.
        std::signal(SIGXFSZ, SIG_DFL);
        UserDefaults defaults(path);
        // 256 KiB is 64 times the limit, so the write is cut off long before its end.
        defaults.setObject(QByteArray(256 * 1024, 'x'), QStringLiteral("big"));
        // Reached only if the write was not cut short, which the parent sees as a normal exit.
        // _exit() skips destructors and exit handlers, so the child cannot delete the temporary
        // folder it shares with the parent.
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the write was expected to be cut short";
    EXPECT_EQ(WTERMSIG(status), SIGXFSZ);

    EXPECT_EQ(readFile(path), before);
    UserDefaults reopened(path);
    EXPECT_TRUE(reopened.lastError().isEmpty());
    EXPECT_EQ(reopened.stringForKey(QStringLiteral("name")), QStringLiteral("kept"));
    EXPECT_EQ(reopened.integerForKey(QStringLiteral("count")), 7);
    EXPECT_FALSE(reopened.objectForKey(QStringLiteral("big")).isValid());
}

// Two kinds of damage are tried: XML that breaks off, and a well-formed list whose root is an
// array where a dictionary is needed. Both load as an empty store with an error set.
TEST(UserDefaults, DamagedFileIsKeptAsideNotOverwritten)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("defaults.plist"));
    for (const QByteArray& damaged :
        {QByteArray("<?xml version=\"1.0\"?><plist><dict><key>a</key>"),
            PropertyList::toXml(QVariantList {1, 2})}) {
        writeFile(path, damaged);
        UserDefaults defaults(path);
        EXPECT_TRUE(defaults.dictionaryRepresentation().isEmpty());
        EXPECT_FALSE(defaults.lastError().isEmpty());
        EXPECT_EQ(readFile(path), damaged) << "reading alone changes nothing";

        // The first change is what moves the unreadable bytes to the .damaged name and puts a new
        // file in place. In the second round the .damaged file of the first is still there and has
        // to be replaced.
        defaults.setBool(true, QStringLiteral("FirstLaunch"));
        EXPECT_EQ(readFile(path + QStringLiteral(".damaged")), damaged);
        EXPECT_TRUE(UserDefaults(path).boolForKey(QStringLiteral("FirstLaunch")));
        QFile::remove(path);
    }
}

TEST(UserDefaults, FailedWriteKeepsValuesAndIsRetried)
{
    QTemporaryDir dir;
    const QString blocker = dir.filePath(QStringLiteral("blocker"));
    // A regular file in place of the parent folder makes the write fail for every user, root
    // included, which removing permissions would not.
    writeFile(blocker, "a file where a folder should be");
    UserDefaults defaults(blocker + QStringLiteral("/defaults.plist"));
    defaults.setBool(true, QStringLiteral("FirstLaunch"));
    EXPECT_FALSE(defaults.lastError().isEmpty());
    EXPECT_TRUE(defaults.boolForKey(QStringLiteral("FirstLaunch")));
    EXPECT_FALSE(defaults.synchronize());

    QFile::remove(blocker);
    // No value was set since the failure, so the store must still remember that it has unsaved
    // changes. With the blocker gone it can create the folder and write them.
    EXPECT_TRUE(defaults.synchronize());
    EXPECT_TRUE(UserDefaults(blocker + QStringLiteral("/defaults.plist"))
                    .boolForKey(QStringLiteral("FirstLaunch")));
}

// QUILLON_DEFAULTS names the file itself and is used as it stands. When it is unset,
// XDG_CONFIG_HOME gives the folder under which Quillon/defaults.plist is placed.
TEST(UserDefaults, StandardFileFollowsTheEnvironment)
{
    {
        EnvironmentOverride defaults("QUILLON_DEFAULTS", "/somewhere/else.plist");
        EXPECT_EQ(UserDefaults::standardFilePath(), QStringLiteral("/somewhere/else.plist"));
    }
    {
        QTemporaryDir config;
        EnvironmentOverride noDefaults = EnvironmentOverride::unset("QUILLON_DEFAULTS");
        EnvironmentOverride xdg("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
        EXPECT_EQ(UserDefaults::standardFilePath(),
            config.path() + QStringLiteral("/Quillon/defaults.plist"));
    }
}

TEST(UserDefaults, StandardStoreCanBeReplaced)
{
    // The shared store takes ownership of the one passed in. Being built without a path, it keeps
    // the value set next out of any file.
    UserDefaults::setStandardUserDefaults(std::make_unique<UserDefaults>());
    UserDefaults::standardUserDefaults().setInteger(3, QStringLiteral("selectedTheme"));
    EXPECT_EQ(
        UserDefaults::standardUserDefaults().integerForKey(QStringLiteral("selectedTheme")), 3);
    EXPECT_TRUE(UserDefaults::standardUserDefaults().filePath().isEmpty());

    // Null drops the replacement, and the next access yields a store on the standard file. The
    // theme set above lived only in memory and is gone with it.
    UserDefaults::setStandardUserDefaults(nullptr);
    EXPECT_EQ(UserDefaults::standardUserDefaults().filePath(), UserDefaults::standardFilePath());
    EXPECT_FALSE(UserDefaults::standardUserDefaults()
                     .objectForKey(QStringLiteral("selectedTheme"))
                     .isValid());
    UserDefaults::setStandardUserDefaults(nullptr);
}
