#pragma once

#include "app/view/QLDocumentView.h"
#include "ui/print/QLPrintAccessoryController.h"

class QLCDocumentPrintView;

// The view a print operation prints: it shows a print wrapper and takes the options the
// print panel changes.
class QLDocumentPrintView : public QLDocumentView, public QLPrintAccessoryControllerDelegate {
    Q_OBJECT

public:
    // A 2 × 2 view.
    QLDocumentPrintView();
    // The wrapper forgets its page list, frame and view.
    ~QLDocumentPrintView() override;

    QLCDocumentPrintView* cDocumentPrintView() const;
    bool knowsPageRange(int* length);
    QRectF rectForPage(int n);

    // New settings and a cleared page list.
    void printAccessoryControllerDidChangeSettings(
        QLPrintAccessoryController* controller, const QLPrintSettings& settings) override;
};
