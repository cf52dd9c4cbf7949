/*
 * Turns a font name and point size into line height, descent and text width through FontMetrics,
 * each cut to a whole number. The two std::string width calls share one cache that lives as long
 * as the process, while the QString call measures afresh. GetEffectiveFontSize prepares the size
 * that layout code truncates and then passes to the measuring calls.
 */
#include "engine/dimensions/DimensionMetrics.h"

#include "engine/dimensions/DimensionLayerServices.h"
#include "engine/imaging/IS.h"
#include "platform/text/Font.h"
#include "platform/text/FontMetrics.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <unordered_map>

namespace {

// A point size of 0 or less asks for the platform's default size.
constexpr double kDefaultPointSize = 12;
// The widths kept before the cache starts over.
constexpr size_t kWidthCacheLimit = 8192;

Font MakeFont(const std::string& fontName, float size)
{
    const double points = size > 0 && std::isfinite(size) ? double(size) : kDefaultPointSize;
    return Font(QString::fromUtf8(fontName.data(), qsizetype(fontName.size())), points);
}

float Truncated(double value)
{
    // NaN and infinity become 0, so callers can convert the result to an integer. The cut is
    // toward zero: 12.9 gives 12 and -3.7 gives -3.
    if (!std::isfinite(value))
        return 0;
    return float(std::trunc(value));
}

struct WidthKey {
    std::string fText;
    std::string fFont;
    float fSize;
    bool operator==(const WidthKey&) const = default;
};

struct WidthKeyHash {
    size_t operator()(const WidthKey& k) const
    {
        const size_t a = std::hash<std::string>()(k.fText);
        const size_t b = std::hash<std::string>()(k.fFont);
        const size_t c = std::hash<float>()(k.fSize);
        // The multiplier keeps equal text and font strings from cancelling each other out in the
        // XOR.
        return a ^ (b * 0x9e3779b97f4a7c15ULL) ^ (c << 1);
    }
};

std::unordered_map<WidthKey, float, WidthKeyHash>& WidthCache()
{
    static std::unordered_map<WidthKey, float, WidthKeyHash> cache;
    return cache;
}

float CachedWidth(const std::string& text, const std::string& fontName, float size)
{
    if (text.empty() || fontName.empty())
        return 0;
    auto& cache = WidthCache();
    WidthKey key {text, fontName, size};
    auto it = cache.find(key);
    if (it != cache.end())
        return it->second;
    const float width
        = MeasureTextWidth(QString::fromUtf8(text.data(), qsizetype(text.size())), fontName, size);
    // Clearing comes before the insert, so the new width survives as the first entry of the fresh
    // cache.
    if (cache.size() >= kWidthCacheLimit)
        cache.clear();
    cache.emplace(std::move(key), width);
    return width;
}

} // namespace

float GetFontLineHeight(const std::string& fontName, float size)
{
    if (fontName.empty())
        return 0;
    return Truncated(FontMetrics::For(MakeFont(fontName, size)).LineHeight());
}

float GetFontDescent(const std::string& fontName, float size)
{
    if (fontName.empty())
        return 0;
    return Truncated(FontMetrics::For(MakeFont(fontName, size)).descent);
}

float MeasureTextWidth(const QString& text, const std::string& fontName, float size)
{
    if (text.isEmpty() || fontName.empty())
        return 0;
    return Truncated(FontMetrics::Width(MakeFont(fontName, size), text));
}

// The clamp comes first because converting a float outside the int32_t range is undefined. The
// narrowing then wraps, so a width of 40000 comes back as -25536.
static float AsInt16(float width)
{
    const double clamped = std::clamp(double(width), -2147483648.0, 2147483647.0);
    return float(int16_t(int32_t(clamped)));
}

float MeasureStr255Width(const std::string& text, const std::string& fontName, float size)
{
    return AsInt16(CachedWidth(text, fontName, size));
}

float MeasureStringWidth(const std::string& text, const std::string& fontName, float size)
{
    return AsInt16(CachedWidth(text, fontName, size));
}

float GetEffectiveFontSize(
    const std::string&, bool zoom, CSurfaceManager* surface, IS* is, float size)
{
    if (zoom) {
        const float z = is ? is->GetZoom() : surface ? surface->GetZoom() : 1.0f;
        // The zoomed size is a whole number of at least 1: zoom 1.5 on size 9 gives 13.5, hence
        // 14, and zoom 0.05 on size 12 gives 1.
        size = std::max(1.0f, std::round(z * size));
    }
    if (is)
        size = is->ScaleLengthForOutput(size);
    // The half makes the caller's truncation round to nearest: 11.6 becomes 12.1, then 12.
    return float(DimUnitConversion(surface) * size + 0.5);
}

double PassThroughValue(float value)
{
    return value;
}

void ClearDimensionMetricsCache()
{
    WidthCache().clear();
}
