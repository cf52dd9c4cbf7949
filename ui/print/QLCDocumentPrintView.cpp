/*
 * Supplies a print job with its page list and draws the current page through a PrintingIS.
 * Settings and page list are built on first use and then kept, the list taking its order from the
 * settings. The print operation sets the page number and scaling factor before asking for a page
 * rectangle or a drawing.
 */
#include "ui/print/QLCDocumentPrintView.h"

#include "engine/dimensions/Units.h"
#include "engine/document/CDocument.h"
#include "engine/document/Layer.h"
#include "engine/document/PrintPages.h"
#include "engine/document/StdFrame.h"
#include "engine/imaging/PrintingIS.h"
#include "platform/graphics/GraphicsContext.h"

#include <cmath>

QLCDocumentPrintView::QLCDocumentPrintView(StdFrame* frame)
    : QLCDocumentView(frame)
{
}

// Bit 0 of the flags is inverted: set, it turns horizontal order off. Flags of 5 give
// horisontalOrder false, no registration marks and last page first. Without a document the flags
// count as 0. Later changes to the document do not reach settings already made.
const QLPrintSettings& QLCDocumentPrintView::printSettings()
{
    if (!m_settings) {
        QLPrintSettings s;
        CDocument* document = m_frame ? m_frame->GetDocument() : nullptr;
        const int16_t flags = document ? document->fAttributes.fPrintOptions : 0;
        s.horisontalOrder = !(flags & 1);
        s.printRegistrationMarks = (flags & 2) != 0;
        s.lastPageFirst = (flags & 4) != 0;
        s.printBackground = document && document->fAttributes.fPrintBackground;
        s.printGrid = false;
        m_settings = s;
    }
    return *m_settings;
}

// The order is read while the list is built, so after setPrintSettings an existing list keeps its
// old order until clearPrintCache or setPrintCache is called.
const std::vector<QRectF>& QLCDocumentPrintView::printCache()
{
    if (!m_cache) {
        std::vector<QRectF> pages;
        if (CDocument* document = m_frame ? m_frame->GetDocument() : nullptr) {
            TDynamicArray<CoordRect> rects;
            CollectPrintPageRects(document, horisontalOrder(), lastPageFirst(), rects);
            pages.reserve(size_t(rects.GetCount()));
            for (const CoordRect& r : rects)
                pages.emplace_back(r.left, r.top, double(r.right) - r.left, double(r.bottom) - r.top);
        }
        m_cache = std::move(pages);
    }
    return *m_cache;
}

QSizeF QLCDocumentPrintView::contentSize()
{
    QRectF all;
    for (const QRectF& r : printCache())
        all = all.isNull() ? r : all.united(r);
    return all.size();
}

bool QLCDocumentPrintView::knowsPageRange(int* length)
{
    const int n = int(printCache().size());
    if (length)
        *length = n;
    return n != 0;
}

QRectF QLCDocumentPrintView::rectForPage(int n)
{
    const std::vector<QRectF>& pages = printCache();
    if (n < 1 || size_t(n) > pages.size())
        return QRectF();
    const QRectF& r = pages[size_t(n - 1)];
    // The origin stays unscaled: a page at (100, 200) of 600 by 800 becomes 300 by 400 at the same
    // place for a factor of 0.5.
    return QRectF(r.x(), r.y(), r.width() * m_scalingFactor, r.height() * m_scalingFactor);
}

void QLCDocumentPrintView::drawRect(const QRectF& rect, GraphicsContext& context)
{
    if (!m_frame || printCache().empty())
        return;
    CDocument* document = m_frame->GetDocument();
    // These three steps scale about the rectangle's top left corner, matching rectForPage. With x
    // = 100 and a factor of 0.5, a point at 300 lands on 200.
    context.TranslateCTM(rect.x(), rect.y());
    context.ScaleCTM(m_scalingFactor, m_scalingFactor);
    context.TranslateCTM(-rect.x(), -rect.y());

    const std::vector<QRectF>& pages = printCache();
    // A page number outside the list gives an empty rectangle instead of an out-of-range read.
    const QRectF page = m_currentPage >= 1 && size_t(m_currentPage) <= pages.size()
        ? pages[size_t(m_currentPage - 1)]
        : QRectF();
    const double f = document ? GetUnitsPerPoint(document->GetUnits()) : 1.0;
    Layer* layer = document ? document->GetActiveLayer() : nullptr;
    const float s = layer ? layer->GetDrawingScale() : 1.0f;
    const QLPrintSettings& settings = printSettings();
    PrintingIS is(settings.printRegistrationMarks, settings.printGrid, context, s, f);
    // CRect wants top, left, bottom, right, so y comes before x; fractions are dropped by the
    // casts.
    const CRect r(int32_t(page.y()), int32_t(page.x()), int32_t(page.y() + page.height()),
        int32_t(page.x() + page.width()));
    m_frame->Draw(&is, r, settings.printBackground ? 0 : 2, m_printOnlyActiveLayer);
}
