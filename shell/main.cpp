#include "shell/QLPAppDelegate.h"
#include "shell/QLPApplication.h"
#include "shell/QLPLaunchChannel.h"
#include "shell/QuillonShell.h"
#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/DelayedCalls.h"
#include "platform/foundation/Bundle.h"

#include <QDir>
#include <QFileInfo>
#include <QTimer>

#include <cstdio>

namespace {

// An installed program finds its resources beside it, in ../share/quillon.
void UseInstalledResources()
{
    if (qEnvironmentVariableIsSet("QUILLON_RESOURCES"))
        return;
    const QString installed = QDir(QCoreApplication::applicationDirPath())
                                  .absoluteFilePath(QStringLiteral("../share/quillon"));
    if (QFileInfo(installed + QStringLiteral("/Templates.plist")).isFile())
        Bundle::setMainBundle(
            std::make_unique<Bundle>(QDir::cleanPath(installed), QStringLiteral(":/Quillon")));
}

} // namespace

int main(int argc, char* argv[])
{
    // --help and --version are answered before the application object, which needs a display.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const LaunchRequest early = QuillonShell::parseArguments(arguments, QDir::currentPath());
    const char* usage = "Usage: quillon [--print] [files...]\n"
                        "       quillon --help | --version\n";
    if (!early.unknownOption.isEmpty()) {
        std::fprintf(stderr, "quillon: unknown option '%s'\n%s",
            early.unknownOption.toLocal8Bit().constData(), usage);
        return 2;
    }
    if (early.showHelp) {
        std::printf("%s"
                    "Quillon, technical drawing. Opens the drawings named, or with --print\n"
                    "prints them and exits (non-zero when a file could not be printed).\n",
            usage);
        return 0;
    }
    if (early.showVersion) {
        std::printf("Quillon %s\n", QUILLON_VERSION);
        return 0;
    }

    QLPApplication app(argc, argv);
    QApplication::setApplicationVersion(QStringLiteral(QUILLON_VERSION));
    // Again without the options the application object took for itself.
    const LaunchRequest request
        = QuillonShell::parseArguments(QCoreApplication::arguments(), QDir::currentPath());
    // A program already running for this user takes the files over.
    if (!request.print && QLPLaunchChannel::handOver(request.paths))
        return 0;
    UseInstalledResources();

    QuillonShell::installServices();
    QuillonShell shell;
#ifdef QUILLON_HELP_FOLDER
    shell.delegate()->setHelpDocumentsFolder(QStringLiteral(QUILLON_HELP_FOLDER));
#endif
    shell.launch(request);
    if (request.print)
        return shell.printStatus() == 0 ? 0 : 1;
    // A start-up window may have left its drawing to be opened once its run is over.
    for (int i = 0;
         i < 10 && !shell.hasVisibleWindows() && AppKitServices::delayedCalls().pendingCount() > 0;
         ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // Without a window there is no menu bar, so nothing to go on with.
    if (!shell.hasVisibleWindows())
        return 0;
    return app.exec();
}
