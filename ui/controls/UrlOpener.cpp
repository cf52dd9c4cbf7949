#include "ui/controls/UrlOpener.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace UrlOpener {

namespace {
Handler& Installed()
{
    static Handler handler;
    return handler;
}

// Sandboxed programs reach the desktop through its portal, which Qt's own opener uses.
bool Sandboxed()
{
    return QFileInfo::exists(QStringLiteral("/.flatpak-info")) || qEnvironmentVariableIsSet("SNAP");
}

// xdg-open starts at once even when nothing is registered for the file's kind, and ends with
// an error then; with a viewer it may stay until the viewer closes.
void OpenFileWithLauncher(const QString& launcher, const QString& path, Failure failed)
{
    auto* process = new QProcess(QCoreApplication::instance());
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->setStandardInputFile(QProcess::nullDevice());
    QObject::connect(process, &QProcess::finished, process,
        [process, failed](int code, QProcess::ExitStatus status) {
            process->deleteLater();
            // A launcher stopped as the program ends is no failure to tell.
            if (QCoreApplication::closingDown())
                return;
            if (status != QProcess::NormalExit || code != 0)
                failed();
        });
    QObject::connect(process, &QProcess::errorOccurred, process,
        [process, failed](QProcess::ProcessError error) {
            if (error != QProcess::FailedToStart)
                return;
            process->deleteLater();
            failed();
        });
    process->start(launcher, {path});
}

} // namespace

void open(const QUrl& url, Failure failed)
{
    if (Installed()) {
        if (!Installed()(url) && failed)
            failed();
        return;
    }
    if (failed && url.isLocalFile() && !Sandboxed()) {
        const QString launcher = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
        if (!launcher.isEmpty()) {
            OpenFileWithLauncher(launcher, url.toLocalFile(), std::move(failed));
            return;
        }
    }
    if (!QDesktopServices::openUrl(url) && failed)
        failed();
}

void setHandler(Handler handler)
{
    Installed() = std::move(handler);
}

} // namespace UrlOpener
