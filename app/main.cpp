#include "app/view/DocumentFrame.h"
#include "engine/document/DocumentPreferences.h"
#include "engine/document/ModifierKeysQuery.h"
#include "engine/document/NewDocumentPreferences.h"
#include "engine/fileio/PreferencesStorage.h"
#include "engine/shapes/CQLPolygonShape.h"
#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/ModifierKeysProvider.h"

#include <QApplication>
#include <QCommandLineParser>

#include <cstdio>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillon"));
    QApplication::setOrganizationName(QStringLiteral("Harbrook"));
    QApplication::setApplicationVersion(QStringLiteral(QUILLON_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Quillon, technical drawing"));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("files"), QStringLiteral("Drawings to open."),
                                 QStringLiteral("[files...]"));
    parser.process(app);
    // Every document is viewed through the window's frame.
    DocumentFrame::InstallFactory();
    InstallPolygonEditingHooks();
    // New documents take their settings from the preferences record; the Option key that
    // resets them is read from the keyboard here, where the engine cannot look.
    SetModifierFlagsQuery(
        [] { return uint64_t(AppKitServices::modifierKeys().currentModifierFlags()); });
    static NewDocumentPreferences preferences(&GetPreferences);
    SetDocumentPreferences(&preferences);
    return 0;
}
