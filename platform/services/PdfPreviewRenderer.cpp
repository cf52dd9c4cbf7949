#include "platform/services/PdfPreviewRenderer.h"

#ifdef QUILLON_HAVE_QT6_PDF
#include <QBuffer>
#include <QPdfDocument>
#endif

#include <algorithm>
#include <cmath>

bool PdfPreviewRenderer::isAvailable()
{
#ifdef QUILLON_HAVE_QT6_PDF
    return true;
#else
    return false;
#endif
}

QImage PdfPreviewRenderer::renderFirstPage(const QByteArray& pdf, int maxPixelSize)
{
    if (maxPixelSize < 1 || !pdf.startsWith("%PDF"))
        return {};
#ifdef QUILLON_HAVE_QT6_PDF
    QByteArray bytes = pdf;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return {};
    QPdfDocument document;
    document.load(&buffer); // a random-access device loads at once
    if (document.status() != QPdfDocument::Status::Ready || document.pageCount() < 1)
        return {};
    const QSizeF points = document.pagePointSize(0);
    const double longer = std::max(points.width(), points.height());
    if (!(longer > 0))
        return {};
    const double scale = maxPixelSize / longer;
    const QSize pixels(std::clamp(int(std::floor(points.width() * scale)), 1, maxPixelSize),
        std::clamp(int(std::floor(points.height() * scale)), 1, maxPixelSize));
    QImage image = document.render(0, pixels);
    document.close();
    return image;
#else
    return {};
#endif
}
