#pragma once

// A journey in a drawing's window with the templates the program ships copied into its
// resources, and the template chooser found once it shows.

#include "tests/shell/JourneySupport.h"

#include "shell/TemplateCatalogue.h"

#include <QApplication>
#include <QDir>
#include <QFile>

namespace shell_test {

// The templates of the source tree's resources.
inline QString ShippedResources()
{
    return QDir::cleanPath(QStringLiteral(QUILLON_SOURCE_DIR "/resources"));
}

class ShippedTemplatesJourneyTest : public WindowJourneyTest {
protected:
    void SetUp() override
    {
        WindowJourneyTest::SetUp();
        // The program's resources hold the templates it ships.
        const QString to = ResourcesFolder();
        QDir().mkpath(to + QStringLiteral("/Templates"));
        QFile::remove(to + QStringLiteral("/Templates.plist"));
        ASSERT_TRUE(QFile::copy(ShippedResources() + QStringLiteral("/Templates.plist"),
            to + QStringLiteral("/Templates.plist")));
        for (const QString& name :
            QDir(ShippedResources() + QStringLiteral("/Templates")).entryList(QDir::Files))
            ASSERT_TRUE(QFile::copy(ShippedResources() + QStringLiteral("/Templates/") + name,
                to + QStringLiteral("/Templates/") + name));
        ResetTemplateCatalogue();
    }
    void TearDown() override
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        WindowJourneyTest::TearDown();
    }

    static QWidget* ChooserWindow()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("QLTemplateChooserWindowController")
                && w->isVisible())
                return w;
        return nullptr;
    }
};

} // namespace shell_test
