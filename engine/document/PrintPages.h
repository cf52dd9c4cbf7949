#pragma once

#include "engine/geometry/CoordRect.h"
// Before any Qt header: the array uses a name that Qt defines as a macro.
#include "engine/geometry/TDynamicArray.h"

#include <cstdint>

class CDocument;

// The page layout a print or page-by-page export walks: the frame's pages down and across,
// each brought into 1 … ceil(1224 / page side) of the document's page.
struct PrintPageLayout {
    int fPagesDown = 1;
    int fPagesAcross = 1;
};
PrintPageLayout GetPrintPageLayout(CDocument* document);

// The page number of print sequence number i (0 … down × across − 1): i itself along rows,
// down each column first otherwise. With last page first the sequence runs backwards.
int PrintPageNumber(int i, const PrintPageLayout& layout, bool horizontalOrder);

// Appends the rectangle of every page that holds something, in print order, each page of the
// frame's layout multiplied by the document's units per point and truncated.
void CollectPrintPageRects(CDocument* document, bool horizontalOrder, bool lastPageFirst,
    TDynamicArray<CoordRect>& out);
