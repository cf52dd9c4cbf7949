#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QRectF>
#include <QSizeF>

#include <cstdint>

class CDocument;
struct DashStyle;

// Samples of dash styles as the line-style menus show them, drawn with the engine's imaging
// system and pen, and small image helpers. A sample is a white line of width 1 on a clear
// image; only its coverage counts.
class QLLineStyleImage {
public:
    // Dash style tag (1 to 16) of the document's table at the phase; a null image when the
    // image cannot be made. A tag the table does not have draws a solid line.
    static QImage initWithSize(
        const QSizeF& size, int64_t tag, const CDocument* tableDocument, float phase);
    // The dash style at phase 0.
    static QImage initWithSize(const QSizeF& size, const DashStyle* dash);
    // Draws the sample into image: the table entry at index (0-based) when a document is
    // given, else dash, else a solid line.
    static void prepareImageWithRect(QImage& image, const QRectF& rect, int64_t index,
        const CDocument* tableDocument, const DashStyle* dash, float phase);

    // The sample kept for (document, tag); drawn again when the document's entry, the size
    // or the phase has changed since.
    static QImage cachedImage(
        const QSizeF& size, int64_t tag, const CDocument* tableDocument, float phase = 0);
    // Drops the document's samples (when it closes).
    static void forgetDocument(const CDocument* tableDocument);
    static int cachedCount();

    // Encoded data of the image: null for a null image, empty when it cannot be encoded.
    static QByteArray pngRepresentation(const QImage& image);
    static QByteArray jpegRepresentation(const QImage& image);
    // A copy in which every visible pixel takes the colour and keeps its coverage; null for
    // a null image.
    static QImage tinted(const QImage& image, const QColor& color);
};
