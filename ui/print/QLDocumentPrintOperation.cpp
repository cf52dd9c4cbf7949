/*
 * Joins a document's frame, page format and print settings to a print view, an options tab and a
 * printer, then paints the pages in order. The constructor connects the tab to the view as its
 * delegate, so options changed in the panel reach the view before run() asks it for the page
 * count. install() hooks the class into the document and the shared registries.
 */
#include "ui/print/QLDocumentPrintOperation.h"

#include "app/view/DocumentWindowServices.h"
#include "app/view/QLDocument.h"
#include "engine/document/CDocument.h"
#include "engine/undo/PrintBackgroundUndoInfo.h"
#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/ControllerRegistry.h"
#include "platform/appkit/ModalRunner.h"
#include "platform/graphics/WindowGraphicsContext.h"
#include "ui/print/PrintInfoPrinter.h"
#include "ui/print/QLCDocumentPrintView.h"
#include "ui/print/QLDocumentPrintView.h"
#include "ui/print/QLPrintAccessoryController.h"

#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

namespace {

constexpr char kAccessoryIdentifier[] = "QLPPrintAccessoryController";

std::unique_ptr<QLPrintAccessoryController> MakeAccessory()
{
    // When the registry returns null, a plain controller takes its place, so m_accessory is set
    // for the whole life of the operation.
    auto made = ControllerRegistry::shared().make<QLPrintAccessoryController>(
        QString::fromLatin1(kAccessoryIdentifier));
    return made ? std::move(made) : std::make_unique<QLPrintAccessoryController>();
}

} // namespace

QLDocumentPrintOperation::QLDocumentPrintOperation(QLDocument* document, bool activeLayerOnly)
    : m_document(document)
    , m_printer(std::make_unique<QPrinter>(QPrinter::ScreenResolution))
    , m_view(std::make_unique<QLDocumentPrintView>())
{
    // At 72 dots per inch one painter unit is one point, so page rectangles are drawn without any
    // scaling here.
    m_printer->setResolution(72);
    QLCDocument* wrapper = document ? document->cDocument() : nullptr;
    CDocument* engine = wrapper ? wrapper->document() : nullptr;
    if (engine && engine->GetPrintInfo())
        CopyPrintInfoToPrinter(*engine->GetPrintInfo(), *m_printer);
    auto view = std::make_shared<QLCDocumentPrintView>(engine ? engine->GetFrame() : nullptr);
    view->setPrintOnlyActiveLayer(activeLayerOnly);
    if (document)
        view->setPrintScalingFactor(QLDocument::scalingFactor(document->printInfo()));
    m_view->setCDocumentView(view);
    const QSizeF size = view->contentSize();
    // An empty content size leaves the view at the 2 × 2 frame it was built with.
    if (!size.isEmpty())
        m_view->SetFrame(HostRect {0, 0, size.width(), size.height()});
    m_accessory = MakeAccessory();
    if (wrapper)
        m_accessory->setSettings(wrapper->printSettings());
    m_accessory->setDelegate(m_view.get());
}

QLDocumentPrintOperation::~QLDocumentPrintOperation()
{
    // The accessory holds a raw delegate pointer to the view, so it goes before the view does.
    m_accessory.reset();
    m_view.reset();
}

bool QLDocumentPrintOperation::run()
{
    // Without an engine document the constructor gave the wrapper a null frame; that ends the run
    // before a panel appears.
    QLCDocumentPrintView* view = m_view->cDocumentPrintView();
    if (!view || !view->frame())
        return false;
    if (showsPrintPanel()) {
        QPrintDialog dialog(m_printer.get(), m_document ? m_document->windowForSheet() : nullptr);
        dialog.setOptionTabs({m_accessory->view()});
        // Ends the modal loop started below and turns the dialog's result into the response that
        // runModal returns.
        QObject::connect(&dialog, &QDialog::finished, [](int result) {
            AppKitServices::modalRunner().stopModal(
                result == QDialog::Accepted ? ModalResponse::OK : ModalResponse::Cancel);
        });
        const int response = AppKitServices::modalRunner().runModal(&dialog);
        // The dialog has adopted the tab widget and would delete it on leaving this block, so it
        // is detached first, on cancel too.
        m_accessory->view()->setParent(nullptr);
        if (response != ModalResponse::OK)
            return false;
    }
    // Asked only after the panel, because changed options clear the page list.
    int count = 0;
    if (!view->knowsPageRange(&count))
        return false;
    QPainter painter;
    if (!painter.begin(m_printer.get()))
        return false;
    for (int n = 1; n <= count; ++n) {
        // begin() already opens the first page, so only pages from the second on need newPage().
        if (n > 1 && !m_printer->newPage())
            break;
        view->setCurrentPage(n);
        const QRectF page = view->rectForPage(n);
        painter.save();
        {
            // The inner braces end the context before the painter state is restored.
            WindowGraphicsContext context(painter, GSize {page.width(), page.height()});
            // Moves the page's corner to the paper's origin: a page at x 500, y 0 is shifted by
            // -500, 0.
            context.TranslateCTM(-page.x(), -page.y());
            view->drawRect(page, context);
        }
        painter.restore();
    }
    painter.end();
    return true;
}

void QLDocumentPrintOperation::install()
{
    QLDocument::setPrintOperationMaker([](QLDocument* document, bool activeLayerOnly) {
        return std::unique_ptr<PlatformDocumentPrintOperation>(
            new QLDocumentPrintOperation(document, activeLayerOnly));
    });
    // The identifier must be the one MakeAccessory() asks for.
    ControllerRegistry::shared().registerFactory(
        QString::fromLatin1(kAccessoryIdentifier), [] { return new QLPrintAccessoryController(); });
    DocumentCommandEntries& entries = DocumentCommandEntries::shared();
    entries.togglePrintBackgroundWithUndo = TogglePrintBackgroundWithUndo;
    entries.updatePrintBackgroundMenuItem = UpdatePrintBackgroundMenuItem;
}
