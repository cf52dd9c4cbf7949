// Test main shared by every suite: an application object offscreen, with the font, the
// locale and the per-user folders pinned so that no result depends on the machine.
#include <gtest/gtest.h>

#include <QDir>
#include <QFont>
#include <QLocale>
#include <QTemporaryDir>

#ifdef QUILLON_TEST_WIDGETS
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QGuiApplication>
using TestApplication = QGuiApplication;
#endif

#include <clocale>
#include <cstdlib>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);

    // These are set before the application object exists, because Qt reads them while it is built.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_FONT_DPI", "72");
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    qputenv("LC_ALL", "en_US.UTF-8");
    qputenv("LC_NUMERIC", "C");

    // Lives until main returns, so the folders outlast every test and are removed afterwards.
    QTemporaryDir home;
    if (!home.isValid())
        return 2;
    const QString root = home.path();
    for (const char* sub : {"config", "data", "cache", "computer", "runtime"})
        QDir(root).mkpath(QString::fromLatin1(sub));
    // A runtime folder must belong to its user alone, and Qt checks its permissions.
    QFile::setPermissions(root + QStringLiteral("/runtime"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(root + QStringLiteral("/runtime")));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(root + QStringLiteral("/config")));
    qputenv("XDG_DATA_HOME", QFile::encodeName(root + QStringLiteral("/data")));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(root + QStringLiteral("/cache")));
    qputenv("QUILLON_DEFAULTS", QFile::encodeName(root + QStringLiteral("/config/defaults.plist")));
    qputenv("QUILLON_COMPUTER_DATA", QFile::encodeName(root + QStringLiteral("/computer")));

    TestApplication app(argc, argv);
    TestApplication::setApplicationName(QStringLiteral("Quillon"));
    TestApplication::setOrganizationName(QStringLiteral("Harbrook"));
    // In the environment LC_ALL outranks LC_NUMERIC, and on Unix the application object adopts the
    // environment's locale. Numbers are therefore put back to the C form here, after app is built;
    // earlier would not last.
    std::setlocale(LC_NUMERIC, "C");
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QFont font(QStringLiteral("DejaVu Sans"));
    // At the 72 dots per inch set above, 12 points are 12 pixels.
    font.setPointSizeF(12);
    TestApplication::setFont(font);

    return RUN_ALL_TESTS();
}
