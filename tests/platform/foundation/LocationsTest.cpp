/*
 * Checks that the data and temporary folders follow their environment variables, and that UUID
 * strings have a fixed form. The variables are changed through scoped overrides, so each test
 * leaves the environment as it found it.
 */
#include "platform/foundation/Locations.h"

#include "platform/foundation/UUIDs.h"
#include "tests/platform/foundation/EnvironmentOverride.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

TEST(Locations, UserDataFollowsXdgAndItsOverride)
{
    QTemporaryDir data;
    // This variable outranks XDG_DATA_HOME, so a value set on the developer's machine has to be
    // out of the way first.
    EnvironmentOverride noOverride = EnvironmentOverride::unset("QUILLON_USER_DATA");
    EnvironmentOverride xdg("XDG_DATA_HOME", QFile::encodeName(data.path()));
    EXPECT_EQ(Locations::userDataFolder(), data.path() + QStringLiteral("/Harbrook/Quillon"));
    {
        // The trailing slash is there on purpose: the folder has to come back without it.
        EnvironmentOverride user("QUILLON_USER_DATA", "/tmp/elsewhere/user/");
        EXPECT_EQ(Locations::userDataFolder(), QStringLiteral("/tmp/elsewhere/user"));
    }
    // Stacks on the earlier override of the same variable. It is destroyed first and restores the
    // temporary path, after which the earlier one restores the original value.
    EnvironmentOverride noXdg = EnvironmentOverride::unset("XDG_DATA_HOME");
    EXPECT_EQ(Locations::userDataFolder(),
        QDir::homePath() + QStringLiteral("/.local/share/Harbrook/Quillon"));
}

TEST(Locations, ComputerDataFollowsItsOverride)
{
    {
        EnvironmentOverride computer("QUILLON_COMPUTER_DATA", "/tmp/elsewhere/computer");
        EXPECT_EQ(Locations::computerDataFolder(), QStringLiteral("/tmp/elsewhere/computer"));
    }
    EnvironmentOverride noOverride = EnvironmentOverride::unset("QUILLON_COMPUTER_DATA");
    EXPECT_EQ(Locations::computerDataFolder(), QStringLiteral("/usr/local/share/Harbrook/Quillon"));
}

TEST(Locations, TemporaryFoldersFollowTmpdir)
{
    QTemporaryDir tmp;
    EnvironmentOverride tmpdir("TMPDIR", QFile::encodeName(tmp.path()));
    EXPECT_EQ(Locations::temporaryFolder(), tmp.path());

    const QString first = Locations::createTemporaryFolder();
    const QString second = Locations::createTemporaryFolder();
    EXPECT_NE(first, second);
    for (const QString& folder : {first, second}) {
        const QFileInfo info(folder);
        EXPECT_TRUE(info.isDir()) << folder.toStdString();
        EXPECT_EQ(info.absolutePath(), tmp.path());
        // The length of a UUID without braces: 32 hexadecimal digits and 4 hyphens.
        EXPECT_EQ(info.fileName().size(), 36);
    }

    // A temporary folder that cannot be made gives no path.
    QFile blocker(tmp.filePath(QStringLiteral("file")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // TMPDIR now names a plain file, under which no folder can be created.
    EnvironmentOverride blocked("TMPDIR", QFile::encodeName(blocker.fileName()));
    EXPECT_TRUE(Locations::createTemporaryFolder().isEmpty());
}

TEST(UUIDs, UpperCaseGroupsOfEightFourFourFourTwelve)
{
    const QRegularExpression form(
        QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"));
    const QString a = newUUIDString();
    const QString b = newUUIDString();
    EXPECT_TRUE(form.match(a).hasMatch()) << a.toStdString();
    EXPECT_TRUE(form.match(b).hasMatch()) << b.toStdString();
    EXPECT_NE(a, b);
    // A fixed lower-case UUID shows that the conversion raises the letters and drops the braces,
    // which random values could not show.
    EXPECT_EQ(UUIDString(QUuid(QStringLiteral("{5d94788c-375c-44be-92bb-0ae28acb80c5}"))),
        QStringLiteral("5D94788C-375C-44BE-92BB-0AE28ACB80C5"));
}
