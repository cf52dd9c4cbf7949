/*
 * Turns a frame's page counts into the rectangles that a print or export visits. The counts are
 * first capped to a layout, then each sequence number is mapped to a row-by-row page number, and
 * the frame supplies that page's rectangle and says whether it has content. Without a document or
 * frame the layout is one page and nothing is collected.
 */
#include "engine/document/PrintPages.h"

#include "engine/dimensions/Units.h"
#include "engine/document/CDocument.h"
#include "engine/document/StdFrame.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kLargestDrawing = 1224;

int CapPages(int pages, int32_t side)
{
    // Rounds up so that a partly covered last page counts: a side of 730 gives (1224 + 729) / 730
    // = 2 pages, a side of 552 gives 3. A side of 0 or less allows one page.
    const int most = side > 0 ? (kLargestDrawing + side - 1) / side : 1;
    return std::clamp(pages, 1, std::max(most, 1));
}

int32_t Truncated(double v)
{
    // The negated test also catches NaN, which fails both comparisons and becomes INT32_MIN;
    // converting it to an integer would be undefined.
    if (!(v > -2147483648.0 && v < 2147483647.0))
        return v > 0 ? INT32_MAX : INT32_MIN;
    return int32_t(v);
}

} // namespace

PrintPageLayout GetPrintPageLayout(CDocument* document)
{
    PrintPageLayout layout;
    StdFrame* frame = document ? document->GetFrame() : nullptr;
    if (!frame)
        return layout;
    CRect page = document->GetAdjustedPageRect();
    if (page.bottom <= 0 || page.right <= 0)
        page = CRect(0, 0, 730, 552);
    layout.fPagesDown = CapPages(frame->GetPagesDown(), page.bottom - page.top);
    layout.fPagesAcross = CapPages(frame->GetPagesAcross(), page.right - page.left);
    return layout;
}

int PrintPageNumber(int i, const PrintPageLayout& layout, bool horizontalOrder)
{
    if (horizontalOrder)
        return i;
    // With 2 down and 3 across the sequence is 0, 3, 1, 4, 2, 5. fPagesDown is a divisor here, and
    // GetPrintPageLayout keeps it at 1 or more.
    return i / layout.fPagesDown + (i % layout.fPagesDown) * layout.fPagesAcross;
}

void CollectPrintPageRects(
    CDocument* document, bool horizontalOrder, bool lastPageFirst, TDynamicArray<CoordRect>& out)
{
    StdFrame* frame = document ? document->GetFrame() : nullptr;
    if (!frame)
        return;
    const PrintPageLayout layout = GetPrintPageLayout(document);
    const int count = layout.fPagesDown * layout.fPagesAcross;
    const double f = GetUnitsPerPoint(document->GetUnits());
    for (int k = 0; k < count; ++k) {
        const int i = lastPageFirst ? count - 1 - k : k;
        const CRect r = frame->GetPageRect(PrintPageNumber(i, layout, horizontalOrder), false);
        const CoordRect page(float(Truncated(r.top * f)), float(Truncated(r.left * f)),
            float(Truncated(r.bottom * f)), float(Truncated(r.right * f)));
        if (frame->PageHasContent(page, nullptr, float(f)))
            out.Append(page);
    }
}
