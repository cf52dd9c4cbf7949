/*
 * Turns panel options into configured QFileDialogs and the user's picks back into URLs. The two
 * make functions build a dialog without showing it; the run functions then block in exec(), while
 * the begin functions, given a window, open it as a window-modal sheet and answer later through a
 * completion. Picks are checked after the dialog ends: chosenURLs drops refused entries, and a
 * save URL goes through withAllowedExtension. A cancel gives an empty list or no URL.
 */
#include "platform/appkit/QtFileChooser.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QIdentityProxyModel>

#include <memory>

namespace {

QString nameFilter(const QStringList& types, const QString& name)
{
    if (types.isEmpty())
        return {};
    QStringList patterns;
    for (const QString& type : types)
        patterns.append(QStringLiteral("*.") + type);
    const QString kind
        = name.isEmpty() ? QCoreApplication::translate("FileChooser", "Documents") : name;
    // The two-argument arg() fills both places in one pass, so a "%2" inside the name is left as
    // text.
    return QStringLiteral("%1 (%2)").arg(kind, patterns.join(QLatin1Char(' ')));
}

// Greys out the entries the options refuse; folders stay open to browse.
class EnablingProxy final : public QIdentityProxyModel {
public:
    EnablingProxy(OpenPanelOptions options, QObject* parent)
        : QIdentityProxyModel(parent)
        , m_options(std::move(options))
    {
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        Qt::ItemFlags flags = QIdentityProxyModel::flags(index);
        // The cast gives null until the dialog has set its file system model as the source, and
        // the inherited flags then stand.
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (!files || !m_options.shouldEnableURL)
            return flags;
        const QString path = files->filePath(mapToSource(index));
        if (!m_options.shouldEnableURL(QUrl::fromLocalFile(path)))
            flags &= ~(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
        return flags;
    }

private:
    OpenPanelOptions m_options;
};

} // namespace

QFileDialog* QtFileChooser::makeOpenDialog(const OpenPanelOptions& options, QWidget* parent)
{
    auto* dialog = new QFileDialog(parent, options.title);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    const bool multipleFolders = options.canChooseDirectories && options.allowsMultipleSelection;
    // Must come before the proxy and selection steps below, since both work on the widgets of Qt's
    // own dialog.
    if (options.shouldEnableURL || multipleFolders)
        dialog->setOption(QFileDialog::DontUseNativeDialog, true);
    if (options.canChooseDirectories) {
        dialog->setFileMode(QFileDialog::Directory);
        dialog->setOption(QFileDialog::ShowDirsOnly, !options.canChooseFiles);
    } else {
        dialog->setFileMode(options.allowsMultipleSelection ? QFileDialog::ExistingFiles
                                                            : QFileDialog::ExistingFile);
    }
    const QString filter = nameFilter(options.allowedFileTypes, options.fileTypesName);
    if (!filter.isEmpty())
        dialog->setNameFilter(filter);
    if (options.directoryURL.isLocalFile())
        dialog->setDirectory(options.directoryURL.toLocalFile());
    if (!options.prompt.isEmpty())
        dialog->setLabelText(QFileDialog::Accept, options.prompt);
    // Parented to the dialog, which does not take ownership through setProxyModel, so the proxy is
    // freed with it.
    if (options.shouldEnableURL)
        dialog->setProxyModel(new EnablingProxy(options, dialog));
    // Directory mode sets the views to single selection, so this has to follow setFileMode.
    if (multipleFolders) {
        for (QAbstractItemView* view : dialog->findChildren<QAbstractItemView*>())
            view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    }
    return dialog;
}

QList<QUrl> QtFileChooser::chosenURLs(QFileDialog& dialog, const OpenPanelOptions& options)
{
    QList<QUrl> urls;
    for (const QUrl& url : dialog.selectedUrls())
        if (isChoosable(url, options))
            urls.append(url);
    return urls;
}

QFileDialog* QtFileChooser::makeSaveDialog(const SavePanelOptions& options, QWidget* parent)
{
    auto* dialog = new QFileDialog(parent, options.title);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    const QString filter = nameFilter(options.allowedFileTypes, options.fileTypesName);
    if (!filter.isEmpty())
        dialog->setNameFilter(filter);
    // Qt appends this to a name typed without a suffix: with types {"png", "jpg"}, "chart" becomes
    // "chart.png".
    if (!options.allowedFileTypes.isEmpty())
        dialog->setDefaultSuffix(options.allowedFileTypes.first());
    if (options.directoryURL.isLocalFile())
        dialog->setDirectory(options.directoryURL.toLocalFile());
    if (!options.nameFieldStringValue.isEmpty())
        dialog->selectFile(options.nameFieldStringValue);
    if (!options.prompt.isEmpty())
        dialog->setLabelText(QFileDialog::Accept, options.prompt);
    dialog->setOption(QFileDialog::ReadOnly, !options.canCreateDirectories);
    return dialog;
}

QList<QUrl> QtFileChooser::runOpenPanel(const OpenPanelOptions& options)
{
    std::unique_ptr<QFileDialog> dialog(makeOpenDialog(options, QApplication::activeWindow()));
    if (dialog->exec() != QDialog::Accepted)
        return {};
    return chosenURLs(*dialog, options);
}

std::optional<QUrl> QtFileChooser::runSavePanel(const SavePanelOptions& options)
{
    std::unique_ptr<QFileDialog> dialog(makeSaveDialog(options, QApplication::activeWindow()));
    // An accepted dialog without a URL counts as cancelled, which keeps first() off an empty list.
    if (dialog->exec() != QDialog::Accepted || dialog->selectedUrls().isEmpty())
        return std::nullopt;
    return withAllowedExtension(dialog->selectedUrls().first(), options.allowedFileTypes);
}

void QtFileChooser::beginOpenSheet(
    const OpenPanelOptions& options, QWidget* window, OpenCompletion completion)
{
    if (!window)
        return FileChooser::beginOpenSheet(options, window, std::move(completion));
    QFileDialog* dialog = makeOpenDialog(options, window);
    dialog->setWindowModality(Qt::WindowModal);
    // Options and completion are captured by copy because open() returns at once and the caller's
    // references may be gone by the time the sheet ends. No chooser state is captured, so the
    // sheet does not depend on this object living on.
    QObject::connect(dialog, &QDialog::finished, dialog, [dialog, options, completion](int result) {
        const QList<QUrl> urls
            = result == QDialog::Accepted ? chosenURLs(*dialog, options) : QList<QUrl>();
        // The dialog is still emitting finished here, so it cannot be deleted directly; the picks
        // were read above while it was whole.
        dialog->deleteLater();
        if (completion)
            completion(urls);
    });
    dialog->open();
}

void QtFileChooser::beginSaveSheet(
    const SavePanelOptions& options, QWidget* window, SaveCompletion completion)
{
    if (!window)
        return FileChooser::beginSaveSheet(options, window, std::move(completion));
    QFileDialog* dialog = makeSaveDialog(options, window);
    dialog->setWindowModality(Qt::WindowModal);
    QObject::connect(dialog, &QDialog::finished, dialog, [dialog, options, completion](int result) {
        // Stays empty on a cancel, and the completion is still called with it.
        std::optional<QUrl> url;
        if (result == QDialog::Accepted && !dialog->selectedUrls().isEmpty())
            url = withAllowedExtension(dialog->selectedUrls().first(), options.allowedFileTypes);
        dialog->deleteLater();
        if (completion)
            completion(url);
    });
    dialog->open();
}
