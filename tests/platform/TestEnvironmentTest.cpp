// The harness pins what must not depend on the machine; later suites rely on it.
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QGuiApplication>
#include <QLocale>
#include <QDir>
#include <QStandardPaths>

#include <clocale>
#include <cstdio>

TEST(TestEnvironment, FontIsDejaVuSans)
{
    // QFontInfo tells which font was really matched, whereas QFont would only repeat the family
    // asked for.
    QFontInfo info(QGuiApplication::font());
    EXPECT_EQ(info.family(), QStringLiteral("DejaVu Sans"));
}

TEST(TestEnvironment, LocaleIsEnglishWithCNumbers)
{
    EXPECT_EQ(QLocale().name(), QStringLiteral("en_US"));
    char text[32];
    // snprintf follows the C locale, which is separate from QLocale; one with a decimal comma
    // would print "1,5".
    std::snprintf(text, sizeof text, "%.1f", 1.5);
    EXPECT_STREQ(text, "1.5");
}

TEST(TestEnvironment, UserFoldersAreTemporary)
{
    const QString config = QString::fromLocal8Bit(qgetenv("XDG_CONFIG_HOME"));
    // Stops here because every path starts with an empty string, which would make the next check
    // meaningless.
    ASSERT_FALSE(config.isEmpty());
    EXPECT_TRUE(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation).startsWith(config));
    EXPECT_NE(config, QDir::homePath() + QStringLiteral("/.config"));
}

TEST(TestEnvironment, RunsOffscreen)
{
    EXPECT_EQ(QGuiApplication::platformName(), QStringLiteral("offscreen"));
}
