/*
 * Checks what the permission helper is started with, by putting a scripted runner in place of the
 * shared one and reading back the starts it logged. The shared pointer refers to a local object,
 * so it is reset before the test ends.
 */
#include "platform/services/PrivilegedRunner.h"
#include "platform/services/QL_SMJobBlessHelperManager.h"
#include "platform/services/ScriptedPrivilegedRunner.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>

TEST(PermissionHelperCall, StartsTheHelperOnOneUnchangedArgument)
{
    ScriptedPrivilegedRunner runner;
    PrivilegedRunner::SetShared(&runner);
    const QString path = QStringLiteral("/usr/local/share/Harbrook/Shared \u00C9t\u00E9; rm -rf ~");
    QL_SMJobBlessHelperManager::runFixFilePermissionHelperForPath(path);
    runner.setSucceeds(false);
    // A runner that cannot start anything is met in silence.
    QL_SMJobBlessHelperManager::runFixFilePermissionHelperForPath(QStringLiteral("/x"));
    // A null path starts nothing, which is why three calls leave two starts; the failed start is
    // still logged.
    QL_SMJobBlessHelperManager::runFixFilePermissionHelperForPath(QString());
    PrivilegedRunner::SetShared(nullptr);

    ASSERT_EQ(runner.starts().size(), 2);
    // The installed layout, below the prefix the program runs from.
    EXPECT_EQ(runner.starts()[0].program,
        QDir::cleanPath(QCoreApplication::applicationDirPath()
            + QStringLiteral("/../libexec/quillon/accesswarden")));
    // Spaces, accents and the semicolon arrive in one argument, neither split nor quoted.
    EXPECT_EQ(runner.starts()[0].arguments, QStringList {path});
    EXPECT_EQ(runner.starts()[1].arguments, QStringList {QStringLiteral("/x")});
    EXPECT_NE(&PrivilegedRunner::Shared(), &runner);
    EXPECT_NE(dynamic_cast<PkexecPrivilegedRunner*>(&PrivilegedRunner::Shared()), nullptr);
}
