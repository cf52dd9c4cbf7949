/*
 * Passes paging questions and changed options on to the print wrapper held by the base view,
 * finding it by cast on each call and reporting no pages when there is none.
 */
#include "ui/print/QLDocumentPrintView.h"

#include "ui/print/QLCDocumentPrintView.h"

QLDocumentPrintView::QLDocumentPrintView()
{
    SetFrame(HostRect {0, 0, 2, 2});
}

QLDocumentPrintView::~QLDocumentPrintView()
{
    if (QLCDocumentPrintView* view = cDocumentPrintView()) {
        // The wrapper is shared and may outlive this view, so it is emptied here.
        view->clearPrintCache();
        view->releaseRelatedData();
    }
}

QLCDocumentPrintView* QLDocumentPrintView::cDocumentPrintView() const
{
    return dynamic_cast<QLCDocumentPrintView*>(cDocumentView());
}

bool QLDocumentPrintView::knowsPageRange(int* length)
{
    QLCDocumentPrintView* view = cDocumentPrintView();
    if (!view) {
        if (length)
            *length = 0;
        return false;
    }
    return view->knowsPageRange(length);
}

QRectF QLDocumentPrintView::rectForPage(int n)
{
    QLCDocumentPrintView* view = cDocumentPrintView();
    return view ? view->rectForPage(n) : QRectF();
}

void QLDocumentPrintView::printAccessoryControllerDidChangeSettings(
    QLPrintAccessoryController*, const QLPrintSettings& settings)
{
    if (QLCDocumentPrintView* view = cDocumentPrintView()) {
        view->setPrintSettings(settings);
        // Pages laid out under the old options must not be reused.
        view->clearPrintCache();
    }
}
