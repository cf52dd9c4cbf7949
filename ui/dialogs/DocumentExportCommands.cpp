/*
 * Runs the PDF export in two stages, a modal options window and then a save sheet on the
 * document's window, and fills the document window's command entries with this and the image
 * export. The sheet answers through a callback, so everything the export needs is taken from the
 * options window beforehand, and the document is checked again when the answer comes.
 */
#include "ui/dialogs/DocumentExportCommands.h"

#include "app/view/DocumentWindowServices.h"
#include "app/view/QLDocument.h"
#include "platform/appkit/AlertPresenter.h"
#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/ControllerRegistry.h"
#include "platform/appkit/FileChooser.h"
#include "platform/appkit/ModalRunner.h"
#include "ui/dialogs/QLImageExporter.h"
#include "ui/dialogs/QLPExportToPDFWindowController.h"

#include <QFileInfo>

namespace {

const QString kWindowIdentifier = QStringLiteral("QLPExportToPDFWindowController");
const QString kExplanationIdentifier = QStringLiteral("QLPExportToPDFExplanationViewController");

} // namespace

void RunExportToPDF(QLDocument* document)
{
    if (!document || !document->cDocument())
        return;
    std::unique_ptr<QLPExportToPDFWindowController> controller
        = ControllerRegistry::shared().make<QLPExportToPDFWindowController>(kWindowIdentifier);
    // A null from the registry is not an error here: the window is then made directly.
    if (!controller)
        controller = std::make_unique<QLPExportToPDFWindowController>();
    if (AppKitServices::modalRunner().runModal(controller->window()) != ModalResponse::OK)
        return;
    // Copied as plain numbers because the controller is destroyed when this function returns,
    // while the sheet's callback may still be waiting.
    const int background = controller->backgroundOption();
    const int option = controller->exportOption();
    SavePanelOptions panel;
    panel.title = QObject::tr("Export PDF");
    panel.prompt = QObject::tr("Export");
    panel.fileTypesName = QObject::tr("PDF Documents");
    panel.allowedFileTypes = {QStringLiteral("pdf")};
    // Only the last suffix is dropped, so "plan.v2.abc" suggests "plan.v2".
    panel.nameFieldStringValue = QFileInfo(document->nameOfFile()).completeBaseName();
    if (document->fileURL().isLocalFile())
        panel.directoryURL
            = QUrl::fromLocalFile(QFileInfo(document->fileURL().toLocalFile()).absolutePath());
    // The document may be deleted while the sheet is open; the QPointer then turns null and the
    // callback ends without touching it.
    QPointer<QLDocument> target(document);
    AppKitServices::fileChooser().beginSaveSheet(panel, document->windowForSheet(),
        [target, background, option](const std::optional<QUrl>& url) {
            if (!target || !url || !target->cDocument())
                return;
            if (target->cDocument()->doExportToPDFAt(*url, background, option))
                return;
            Alert alert;
            alert.messageText = QObject::tr("The document could not be exported.");
            alert.informativeText
                = QObject::tr("The file “%1” could not be written.").arg(url->toLocalFile());
            AppKitServices::alerts().beginSheet(alert, target->windowForSheet(), [](AlertResult) { });
        });
}

void InstallDocumentExportCommands()
{
    ControllerRegistry& registry = ControllerRegistry::shared();
    registry.registerFactory(kWindowIdentifier, [] { return new QLPExportToPDFWindowController(); });
    registry.registerFactory(
        kExplanationIdentifier, [] { return new QLPExportToPDFExplanationViewController(); });
    DocumentCommandEntries& entries = DocumentCommandEntries::shared();
    entries.exportPDF = RunExportToPDF;
    entries.exportImage = QLImageExporter::doExportDocumentImage;
}
