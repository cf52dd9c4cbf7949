/*
 * Supplies the fallback sheet behaviour and, as static helpers, the rules for extensions and
 * choosable entries. Both begin functions ignore the window, block in the matching run function
 * and hand its answer, a cancelled one included, to the completion before they return.
 */
#include "platform/appkit/FileChooser.h"

#include <QFileInfo>

void FileChooser::beginOpenSheet(
    const OpenPanelOptions& options, QWidget*, OpenCompletion completion)
{
    const QList<QUrl> urls = runOpenPanel(options);
    if (completion)
        completion(urls);
}

void FileChooser::beginSaveSheet(
    const SavePanelOptions& options, QWidget*, SaveCompletion completion)
{
    const std::optional<QUrl> url = runSavePanel(options);
    if (completion)
        completion(url);
}

QUrl FileChooser::withAllowedExtension(const QUrl& url, const QStringList& allowedFileTypes)
{
    if (allowedFileTypes.isEmpty() || !url.isLocalFile())
        return url;
    const QString path = url.toLocalFile();
    const QString suffix = QFileInfo(path).suffix();
    for (const QString& type : allowedFileTypes)
        if (suffix.compare(type, Qt::CaseInsensitive) == 0)
            return url;
    // The extension is appended, not swapped: with the types png and jpg, /a/b.txt becomes
    // /a/b.txt.png, while /a/b.JPG has already come back unchanged.
    return QUrl::fromLocalFile(path + QLatin1Char('.') + allowedFileTypes.first());
}

bool FileChooser::isChoosable(const QUrl& url, const OpenPanelOptions& options)
{
    if (!url.isLocalFile())
        return false;
    const QFileInfo info(url.toLocalFile());
    const bool directory = info.isDir();
    if (directory && !options.canChooseDirectories)
        return false;
    if (!directory && !options.canChooseFiles)
        return false;
    if (!options.allowedFileTypes.isEmpty()) {
        bool allowed = false;
        for (const QString& type : options.allowedFileTypes)
            allowed = allowed || info.suffix().compare(type, Qt::CaseInsensitive) == 0;
        // Folders are always open to browse; only a folder with an allowed extension counts.
        if (!allowed)
            return false;
    }
    // The caller's filter runs last, so it is asked only about local URLs that passed the kind and
    // type tests.
    return !options.shouldEnableURL || options.shouldEnableURL(url);
}
