#pragma once

#include "app/view/QLCDocument.h"
#include "app/view/QLCDocumentView.h"

#include <QRectF>
#include <QSizeF>

#include <optional>
#include <vector>

// The print wrapper of a document: its page list in print order, the print options of one
// job, and the drawing of one page through a printing imaging system.
class QLCDocumentPrintView : public QLCDocumentView {
public:
    explicit QLCDocumentPrintView(StdFrame* frame);

    // Made on first read from the document's print flags and print-background flag.
    const QLPrintSettings& printSettings();
    void setPrintSettings(const QLPrintSettings& settings) { m_settings = settings; }
    bool horisontalOrder() { return printSettings().horisontalOrder; }
    bool printRegistrationMarks() { return printSettings().printRegistrationMarks; }
    bool lastPageFirst() { return printSettings().lastPageFirst; }

    // The rectangles of the pages to print, page 1 first; built on first read.
    const std::vector<QRectF>& printCache();
    void setPrintCache(std::vector<QRectF> cache) { m_cache = std::move(cache); }
    void clearPrintCache() { m_cache.reset(); }

    // The size of the union of the page list; (0, 0) when it is empty.
    QSizeF contentSize();
    // Sets *length to the number of pages; false when there is none.
    bool knowsPageRange(int* length);
    // Page n from 1, its size multiplied by the print scaling factor; zero past the list.
    QRectF rectForPage(int n);
    // Draws the current page; rect is the page's rectangle in the view.
    void drawRect(const QRectF& rect, GraphicsContext& context) override;

    bool printOnlyActiveLayer() const { return m_printOnlyActiveLayer; }
    void setPrintOnlyActiveLayer(bool on) { m_printOnlyActiveLayer = on; }

    // What the running print operation tells: the page being printed and its scaling factor.
    int currentPage() const { return m_currentPage; }
    void setCurrentPage(int n) { m_currentPage = n; }
    double printScalingFactor() const { return m_scalingFactor; }
    void setPrintScalingFactor(double factor) { m_scalingFactor = factor; }

private:
    std::optional<QLPrintSettings> m_settings;
    std::optional<std::vector<QRectF>> m_cache;
    bool m_printOnlyActiveLayer = false;
    int m_currentPage = 1;
    double m_scalingFactor = 1;
};
