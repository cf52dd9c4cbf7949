#pragma once

#include "platform/appkit/PlatformDocumentPrintOperation.h"

#include <QPointer>

#include <memory>

class QLDocument;
class QLDocumentPrintView;
class QLPrintAccessoryController;
class QPrinter;

// Prints a document on a printer, one printer page per page of the print view, after the
// print panel (with the drawing's options as a tab) when it is shown.
class QLDocumentPrintOperation : public PlatformDocumentPrintOperation {
public:
    // The print view over a new print wrapper of the document's frame, and a printer with the
    // document's page format and print settings.
    QLDocumentPrintOperation(QLDocument* document, bool activeLayerOnly);
    ~QLDocumentPrintOperation() override;

    QPrinter& printer() { return *m_printer; }
    QLDocumentPrintView* printView() const { return m_view.get(); }
    QLPrintAccessoryController* accessoryController() const { return m_accessory.get(); }

    // False when the panel was cancelled or there was nothing to print.
    bool run() override;

    // Makes the operations of QLDocument::printOperationWithSettings.
    static void install();

private:
    QPointer<QLDocument> m_document;
    std::unique_ptr<QPrinter> m_printer;
    std::unique_ptr<QLDocumentPrintView> m_view;
    std::unique_ptr<QLPrintAccessoryController> m_accessory;
};
