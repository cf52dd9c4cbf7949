/*
 * Reads font metrics and measures text widths through Qt. For fills one cache entry per font from
 * its raw font, while Width lays the text out anew at each call.
 */
#include "platform/text/FontMetrics.h"

#include <QHash>
#include <QTextLayout>

#include <tuple>

namespace {

struct MetricsKey {
    QString family;
    double size;
    unsigned traits;
    friend bool operator==(const MetricsKey&, const MetricsKey&) = default;
};

size_t qHash(const MetricsKey& k, size_t seed = 0)
{
    return qHashMulti(seed, k.family, k.size, k.traits);
}

QHash<MetricsKey, FontMetrics>& Cache()
{
    static QHash<MetricsKey, FontMetrics> cache;
    return cache;
}

} // namespace

FontMetrics FontMetrics::For(const Font& font)
{
    const MetricsKey key {font.Family(), font.PointSize(), font.Traits()};
    auto it = Cache().constFind(key);
    if (it != Cache().constEnd())
        return *it;
    // Without a valid raw font every value stays 0, and that result is cached too; users of a
    // metric must cope with 0, as DrawGlyphs does for the line thickness.
    FontMetrics m;
    const QRawFont raw = font.RawFont();
    if (raw.isValid()) {
        m.ascent = raw.ascent();
        m.descent = raw.descent();
        m.leading = raw.leading();
        m.capHeight = raw.capHeight();
        m.xHeight = raw.xHeight();
        m.unitsPerEm = raw.unitsPerEm();
        m.underlinePosition = raw.underlinePosition();
        m.lineThickness = raw.lineThickness();
    }
    Cache().insert(key, m);
    return m;
}

double FontMetrics::Width(const Font& font, const QString& text)
{
    if (text.isEmpty())
        return 0;
    QTextLayout layout(text, font.ToQFont());
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    // The same setting as in LayoutManager, so that widths measured here agree with laid out
    // lines.
    option.setUseDesignMetrics(true);
    layout.setTextOption(option);
    layout.beginLayout();
    double width = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // A line has no natural width until it is given a width to fill.
        line.setLineWidth(1e6);
        // If the text makes several lines, the widest one counts.
        width = std::max(width, line.naturalTextWidth());
    }
    layout.endLayout();
    return width;
}

void FontMetrics::ClearCache()
{
    Cache().clear();
}
