#pragma once

#include <QByteArray>
#include <QImage>

// Pictures of the first page of PDF data for previews, through QtPdf when the build has it.
// Each call opens its own document, so calls may run on several threads at once.
class PdfPreviewRenderer {
public:
    // Whether this build renders PDF data at all.
    static bool isAvailable();
    // The first page drawn so that its longer side is maxPixelSize pixels (at least 1); a null
    // image for data that is not a readable PDF, an empty page or a bound below 1.
    static QImage renderFirstPage(const QByteArray& pdf, int maxPixelSize);
};
