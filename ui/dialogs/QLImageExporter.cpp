/*
 * Exports a document as an image in two stages: a modal dialog asks for format and quality, then a
 * save sheet asks for the path. The export is first posted to run later, and it continues in the
 * save sheet's callback, so the document is held through guarded pointers that turn null if it is
 * deleted meanwhile. The callback renders the image, writes it, and reports a null image or a
 * failed write in an alert sheet. The format travels as the image writer's own name, such as
 * "jpeg", from the dialog's item data to the writer; upper case and short extensions are only for
 * display and file names.
 */
#include "ui/dialogs/QLImageExporter.h"

#include "app/view/QLDocument.h"
#include "engine/fileio/DocumentExport.h"
#include "platform/appkit/AlertPresenter.h"
#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/DelayedCalls.h"
#include "platform/appkit/FileChooser.h"
#include "platform/appkit/ModalRunner.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QImageWriter>
#include <QPushButton>
#include <QSpinBox>

namespace {

// Does not wait for the user: the sheet is begun with an empty completion handler, since nothing
// depends on the answer. Without a document the alert has no parent window.
void ShowExportFailure(QLDocument* document, const QString& informative)
{
    Alert alert;
    alert.messageText = QObject::tr("The document could not be exported.");
    alert.informativeText = informative;
    AppKitServices::alerts().beginSheet(
        alert, document ? document->windowForSheet() : nullptr, [](AlertResult) { });
}

} // namespace

QLImageExportOptions::QLImageExportOptions(QObject* parent)
    : QObject(parent)
{
}

QLImageExportOptions::~QLImageExportOptions()
{
    // The dialog is created without a parent, so nothing else deletes it. The guarded pointer is
    // null if the dialog was never made or is already gone, and deleting null does nothing.
    delete m_window.data();
}

QDialog* QLImageExportOptions::window()
{
    if (m_window)
        return m_window;
    auto* window = new QDialog();
    window->setObjectName(QStringLiteral("QLImageExportOptions"));
    window->setWindowTitle(tr("Export Image"));
    auto* layout = new QFormLayout(window);
    m_formatPopUp = new QComboBox(window);
    m_formatPopUp->setObjectName(QStringLiteral("formatPopUp"));
    // The text is upper case for the user, while the item data keeps the name the image writer
    // expects; format() reads the data, not the text.
    for (const QByteArray& format : QLImageExporter::exportFormats())
        m_formatPopUp->addItem(QString::fromLatin1(format.toUpper()), format);
    // Index 0 is JPEG whenever the writer supports it, because exportFormats() puts it first.
    m_formatPopUp->setCurrentIndex(0);
    m_qualityField = new QSpinBox(window);
    m_qualityField->setObjectName(QStringLiteral("qualityField"));
    m_qualityField->setRange(0, 100);
    m_qualityField->setValue(90);
    // The quality is for lossy formats only.
    const auto followFormat
        = [this] { m_qualityField->setEnabled(QLImageExporter::isLossyFormat(format())); };
    connect(m_formatPopUp, &QComboBox::currentIndexChanged, window, followFormat);
    // The signal is connected after the list is filled and the index set, so the first state of
    // the quality field has to be applied by hand.
    followFormat();
    layout->addRow(tr("Format:"), m_formatPopUp);
    layout->addRow(tr("Quality:"), m_qualityField);
    auto* box = new QDialogButtonBox(window);
    QPushButton* cancel = box->addButton(QDialogButtonBox::Cancel);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    QPushButton* save = box->addButton(tr("Save"), QDialogButtonBox::AcceptRole);
    save->setObjectName(QStringLiteral("saveButton"));
    save->setDefault(true);
    // The number passed to stopModal is what runModal returns in runExport: 0 here ends the
    // export, 1 from the Save button lets it go on.
    connect(cancel, &QPushButton::clicked, window, [window] {
        AppKitServices::modalRunner().stopModal(0);
        window->close();
    });
    connect(save, &QPushButton::clicked, window, [window] {
        AppKitServices::modalRunner().stopModal(1);
        window->close();
    });
    layout->addRow(box);
    m_window = window;
    return window;
}

// Before window() has built the controls this answers "jpeg", and quality() likewise answers 90,
// the value its field starts with.
QByteArray QLImageExportOptions::format() const
{
    return m_formatPopUp ? m_formatPopUp->currentData().toByteArray() : QByteArrayLiteral("jpeg");
}

int QLImageExportOptions::quality() const
{
    return m_qualityField ? m_qualityField->value() : 90;
}

void QLImageExporter::doExportDocumentImage(QLDocument* document)
{
    // The document may be closed between this call and the delayed one, so the closure holds a
    // guarded pointer and does nothing once it is null.
    QPointer<QLDocument> target(document);
    AppKitServices::delayedCalls().perform(
        document, QStringLiteral("exportImage"), nullptr, 0, [target] {
            if (target)
                runExport(target);
        });
}

void QLImageExporter::runExport(QLDocument* document)
{
    if (!document)
        return;
    QLImageExportOptions options;
    if (AppKitServices::modalRunner().runModal(options.window()) != 1)
        return;
    // Copied out now, because the options object and its dialog end with this function, while the
    // sheet's callback may run later.
    const QByteArray format = options.format();
    const int quality = options.quality();
    SavePanelOptions panel;
    panel.title = QObject::tr("Export Image");
    panel.prompt = QObject::tr("Export");
    panel.allowedFileTypes = {extensionForFormat(format)};
    // Only the last suffix is dropped, so "plan.v2.abc" suggests "plan.v2".
    panel.nameFieldStringValue = QFileInfo(document->nameOfFile()).completeBaseName();
    if (document->fileURL().isLocalFile())
        panel.directoryURL
            = QUrl::fromLocalFile(QFileInfo(document->fileURL().toLocalFile()).absolutePath());
    QPointer<QLDocument> target(document);
    AppKitServices::fileChooser().beginSaveSheet(panel, document->windowForSheet(),
        [target, format, quality](const std::optional<QUrl>& url) {
            // No URL means that the user cancelled; a URL that is not a local file has no path to
            // write to. Both end quietly, as does a document that went away while the sheet was
            // open.
            if (!target || !url || !url->isLocalFile())
                return;
            const QImage image = documentNSImage(target);
            if (image.isNull()) {
                ShowExportFailure(target, QObject::tr("There is not enough memory for the image."));
                return;
            }
            const QString path = url->toLocalFile();
            if (!writeImage(image, path, format, quality))
                ShowExportFailure(
                    target, QObject::tr("The file “%1” could not be written.").arg(path));
        });
}

QImage QLImageExporter::documentNSImage(QLDocument* document)
{
    // The result is a null image when there is no document or it has no wrapper, and callers have
    // to test for that.
    QLCDocument* wrapper = document ? document->cDocument() : nullptr;
    return wrapper ? MakeDocumentImage(wrapper->document()) : QImage();
}

QList<QByteArray> QLImageExporter::exportFormats()
{
    QList<QByteArray> formats = QImageWriter::supportedImageFormats();
    // "jpg" and "tif" are second names for "jpeg" and "tiff" and would show up as duplicates. For
    // example, bmp, jpeg, jpg, png, tif, tiff becomes jpeg, bmp, png, tiff.
    formats.removeAll(QByteArrayLiteral("jpg"));
    formats.removeAll(QByteArrayLiteral("tif"));
    if (formats.removeAll(QByteArrayLiteral("jpeg")) > 0)
        formats.prepend(QByteArrayLiteral("jpeg"));
    return formats;
}

bool QLImageExporter::isLossyFormat(const QByteArray& format)
{
    static const QList<QByteArray> lossy {"jpeg", "jpg", "webp", "heic", "heif", "avif", "jp2"};
    // The list is lower case, so the argument is lowered first and "JPEG" matches too.
    return lossy.contains(format.toLower());
}

QString QLImageExporter::extensionForFormat(const QByteArray& format)
{
    if (format == "jpeg")
        return QStringLiteral("jpg");
    if (format == "tiff")
        return QStringLiteral("tif");
    return QString::fromLatin1(format);
}

bool QLImageExporter::writeImage(
    const QImage& image, const QString& path, const QByteArray& format, int quality)
{
    if (image.isNull())
        return false;
    // Has to be asked before writing, since afterwards a file made by the failed attempt looks the
    // same as one that was there already.
    const bool existed = QFile::exists(path);
    // The format is given explicitly, so it decides the encoding whatever suffix the user typed.
    QImageWriter writer(path, format);
    // Lossless writers read the quality as a compression level (PNG at 90 is uncompressed):
    // they keep their own.
    if (isLossyFormat(format))
        writer.setQuality(quality);
    if (writer.write(image))
        return true;
    // Clears away what a failed write may have left. A file that existed before is kept when the
    // writer reports a device error, as when the path cannot be opened.
    if (!existed || writer.error() != QImageWriter::DeviceError)
        QFile::remove(path);
    return false;
}
