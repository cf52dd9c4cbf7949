/*
 * Draws short samples of dash styles, keeps them in a cache and offers helpers to encode or tint
 * an image. Both initWithSize forms make a clear image and pass it to prepareImageWithRect, which
 * picks the dash and strokes one line with it. cachedImage goes by tag through the same path, but
 * first compares a kept entry with the document's present dash. The cache is one static table
 * shared by all callers without a lock, so calls must come from one thread.
 */
#include "ui/controls/QLLineStyleImage.h"

#include "engine/document/CDocument.h"
#include "engine/imaging/QuartzIS.h"
#include "engine/stream/PenModel.h"
#include "platform/graphics/QtGraphicsContext.h"

#include <QBuffer>
#include <QHash>
#include <QImageWriter>
#include <QPainter>

#include <cmath>
#include <cstring>

namespace {

constexpr int64_t kDashTableEntries = 16;
constexpr int kMaxDashSegments = 11;

// Part pixels round up, so 20.2 by 10 gives 21 by 10; an empty size gives a null image.
QImage clearImage(const QSizeF& size)
{
    const QSize pixels(int(std::ceil(size.width())), int(std::ceil(size.height())));
    if (pixels.isEmpty())
        return {};
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return {};
    image.fill(Qt::transparent);
    return image;
}

// The document counts by its address alone and is never read through the key.
struct CacheKey {
    const CDocument* document;
    int64_t tag;
    bool operator==(const CacheKey& other) const
    {
        return document == other.document && tag == other.tag;
    }
};

size_t qHash(const CacheKey& key, size_t seed = 0)
{
    return qHashMulti(seed, quintptr(key.document), qint64(key.tag));
}

// Besides the image, what it was drawn from, so that a lookup can tell when it is out of date.
struct CacheEntry {
    QImage image;
    QSizeF size;
    float phase = 0;
    DashStyle dash;
    bool hasTable = false;
};

QHash<CacheKey, CacheEntry>& cache()
{
    static QHash<CacheKey, CacheEntry> entries;
    return entries;
}

// The dash of the table's entry at index (0-based), or solid without one.
DashStyle dashAtIndex(int64_t index, const CDocument* document, bool& hasTable)
{
    hasTable = document && document->fDashTable && index >= 0 && index < kDashTableEntries;
    return hasTable ? document->fDashTable[index] : DashStyle {};
}

// The table index of a 1-based tag; -1 for a tag the table does not have.
int64_t indexOfTag(int64_t tag)
{
    // Tag 1 gives 0 and tag 16 gives 15; the -1 for others fails the range check in dashAtIndex,
    // which leads to a solid line.
    return tag >= 1 && tag <= kDashTableEntries ? tag - 1 : -1;
}

QByteArray encoded(const QImage& image, const char* format)
{
    if (image.isNull())
        return {};
    QByteArray data("");
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    // JPEG has no alpha: the clear parts are written on white rather than black.
    QImage source = image;
    if (qstrcmp(format, "jpeg") == 0 && image.hasAlphaChannel()) {
        source = QImage(image.size(), QImage::Format_RGB32);
        source.fill(Qt::white);
        QPainter painter(&source);
        painter.drawImage(0, 0, image);
    }
    // A failed write may leave part of the data behind, so it is dropped.
    if (!writer.write(source))
        data.clear();
    return data;
}

} // namespace

void QLLineStyleImage::prepareImageWithRect(QImage& image, const QRectF& rect, int64_t index,
    const CDocument* tableDocument, const DashStyle* dash, float phase)
{
    if (image.isNull())
        return;

    PenModel pen;
    pen.SetFillModel(FillModel(1, 1, RGBAColor {1, 1, 1, 1}));
    pen.SetWidth(1.0f);
    if (tableDocument) {
        bool hasTable = false;
        // Only indexes 0 to 15 address the table; any other draws solid.
        pen.SetDash(dashAtIndex(index, tableDocument, hasTable));
    } else if (dash) {
        pen.SetDash(*dash);
    }

    QtGraphicsContext context(image, false);
    QuartzIS is(context);
    is.BeginDrawing();
    is.BeginPath();
    const float y = float(rect.height() * 0.5 - 1);
    is.MoveTo(GPoint {rect.x(), y});
    is.LineTo(GPoint {rect.width(), y});

    const DashStyle& penDash = pen.GetDash();
    // seg[0] holds the number of lengths that follow it. Fewer than 2 cannot form a dash and a
    // gap, so the line is solid, and the upper limit keeps the loop within lengths; {2, 4, 3}
    // gives a dash of 4 and a gap of 3.
    int count = penDash.seg[0];
    if (count < 2)
        count = 0;
    else if (count > kMaxDashSegments)
        count = kMaxDashSegments;
    double lengths[kMaxDashSegments];
    for (int i = 0; i < count; ++i)
        lengths[i] = penDash.seg[i + 1];
    is.SetLineDash(count ? lengths : nullptr, count, phase);

    is.SetStrokeColor(pen.fRed, pen.fGreen, pen.fBlue, 1.0f);
    is.StrokePath();
    is.EndDrawing();
}

QImage QLLineStyleImage::initWithSize(
    const QSizeF& size, int64_t tag, const CDocument* tableDocument, float phase)
{
    QImage image = clearImage(size);
    prepareImageWithRect(image, QRectF(0, 0, size.width(), size.height()), indexOfTag(tag),
        tableDocument, nullptr, phase);
    return image;
}

QImage QLLineStyleImage::initWithSize(const QSizeF& size, const DashStyle* dash)
{
    QImage image = clearImage(size);
    prepareImageWithRect(image, QRectF(0, 0, size.width(), size.height()), 0, nullptr, dash, 0);
    return image;
}

QImage QLLineStyleImage::cachedImage(
    const QSizeF& size, int64_t tag, const CDocument* tableDocument, float phase)
{
    bool hasTable = false;
    // The table may have been edited since the sample was drawn, so its present dash is read at
    // each call and compared below.
    const DashStyle dash = dashAtIndex(indexOfTag(tag), tableDocument, hasTable);
    const CacheKey key {tableDocument, tag};
    auto found = cache().find(key);
    if (found != cache().end() && found->size == size && found->phase == phase
        && found->hasTable == hasTable
        && std::memcmp(found->dash.seg, dash.seg, sizeof dash.seg) == 0)
        return found->image;
    CacheEntry entry;
    entry.image = initWithSize(size, tag, tableDocument, phase);
    entry.size = size;
    entry.phase = phase;
    entry.dash = dash;
    entry.hasTable = hasTable;
    // A null image is not kept, so the next call tries again.
    if (entry.image.isNull())
        return {};
    // Replaces an older sample of the key: one tag has one size and phase at a time, so switching
    // between two sizes draws each time.
    cache().insert(key, entry);
    return entry.image;
}

void QLLineStyleImage::forgetDocument(const CDocument* tableDocument)
{
    for (auto it = cache().begin(); it != cache().end();) {
        if (it.key().document == tableDocument)
            it = cache().erase(it);
        else
            ++it;
    }
}

int QLLineStyleImage::cachedCount()
{
    return int(cache().size());
}

QByteArray QLLineStyleImage::pngRepresentation(const QImage& image)
{
    return encoded(image, "png");
}

QByteArray QLLineStyleImage::jpegRepresentation(const QImage& image)
{
    return encoded(image, "jpeg");
}

QImage QLLineStyleImage::tinted(const QImage& image, const QColor& color)
{
    if (image.isNull())
        return {};
    QImage copy = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (copy.isNull())
        return {};
    QPainter painter(&copy);
    // SourceAtop keeps the alpha of the pixel below: an opaque red over white at half coverage
    // gives red at half coverage, and clear pixels stay clear.
    painter.setCompositionMode(QPainter::CompositionMode_SourceAtop);
    painter.fillRect(QRect(QPoint(0, 0), copy.size()), color);
    return copy;
}
