/*
 * Converts page layouts and print settings to and from XML property lists, and keeps a PrintInfo
 * in step with them. Both readers go through ReadDictionary, which checks the kind key and version
 * before any field is used. SetUpPrintInfo validates the stored bytes and replaces unreadable
 * ones; the getters decode the bytes anew on each call. fAdjustedPageRect is derived from the
 * layout, so a layout change has to go through SetPageLayout.
 */
#include "engine/document/PrintInfoRecords.h"

#include "engine/document/PrintInfo.h"
#include "platform/foundation/PropertyList.h"

#include <QLocale>
#include <QPageSize>
#include <QRectF>
#include <QSizeF>

#include <cmath>
#include <limits>

namespace {

const QString kPageFormatKind = QStringLiteral("QuillonPageFormat");
const QString kPrintSettingsKind = QStringLiteral("QuillonPrintSettings");
constexpr qint64 kFormatVersion = 1;

// An empty map stands for every failure. A map that passes holds at least its kind key, so callers
// need only test isEmpty.
QVariantMap ReadDictionary(const QByteArray& data, const QString& kind)
{
    if (data.isEmpty())
        return {};
    const QVariant root = PropertyList::fromData(data);
    if (root.typeId() != QMetaType::QVariantMap)
        return {};
    QVariantMap map = root.toMap();
    const QVariant version = map.value(kind);
    if (!PropertyList::isNumber(version) || PropertyList::integerValue(version) != kFormatVersion)
        return {};
    return map;
}

bool ReadLength(const QVariantMap& map, const char* key, double* value)
{
    const QVariant v = map.value(QString::fromLatin1(key));
    if (!PropertyList::isNumber(v))
        return false;
    *value = PropertyList::doubleValue(v);
    // Rejects NaN, infinity, negative values and 1000000 or more. The value has been written by
    // then, so it counts only after true.
    return std::isfinite(*value) && *value >= 0 && *value < 1e6;
}

} // namespace

QPageLayout DefaultPageLayout()
{
    const bool metric = QLocale().measurementSystem() == QLocale::MetricSystem;
    return QPageLayout(QPageSize(metric ? QPageSize::A4 : QPageSize::Letter), QPageLayout::Portrait,
        QMarginsF(18, 18, 18, 18), QPageLayout::Point);
}

QByteArray FlattenPageLayout(const QPageLayout& layout)
{
    // Empty data is the failure result here, and ReadDictionary turns it down again on reading.
    if (!layout.isValid())
        return {};
    const QPageSize& size = layout.pageSize();
    // The size is the unrotated one, with the orientation stored apart: landscape A4 still gives a
    // width of 595 and a height of 842.
    const QSizeF points = size.size(QPageSize::Point);
    const QMarginsF margins = layout.margins(QPageLayout::Point);
    QVariantMap map;
    map.insert(kPageFormatKind, kFormatVersion);
    map.insert(QStringLiteral("PageSize"), size.key());
    map.insert(QStringLiteral("PageName"), size.name());
    map.insert(QStringLiteral("PaperWidth"), points.width());
    map.insert(QStringLiteral("PaperHeight"), points.height());
    map.insert(QStringLiteral("Orientation"),
        qint64(layout.orientation() == QPageLayout::Landscape ? 1 : 0));
    map.insert(QStringLiteral("MarginTop"), margins.top());
    map.insert(QStringLiteral("MarginLeft"), margins.left());
    map.insert(QStringLiteral("MarginBottom"), margins.bottom());
    map.insert(QStringLiteral("MarginRight"), margins.right());
    return PropertyList::toXml(map);
}

bool UnflattenPageLayout(const QByteArray& data, QPageLayout* layout)
{
    const QVariantMap map = ReadDictionary(data, kPageFormatKind);
    if (map.isEmpty())
        return false;
    double width, height, top, left, bottom, right;
    if (!ReadLength(map, "PaperWidth", &width) || !ReadLength(map, "PaperHeight", &height)
        || !ReadLength(map, "MarginTop", &top) || !ReadLength(map, "MarginLeft", &left)
        || !ReadLength(map, "MarginBottom", &bottom) || !ReadLength(map, "MarginRight", &right))
        return false;
    // ReadLength lets 0 through because a margin may be 0; paper may not.
    if (width <= 0 || height <= 0)
        return false;
    const QString name = map.value(QStringLiteral("PageName")).toString();
    // ExactMatch keeps a size close to a standard one as stored instead of snapping it to the
    // standard size.
    const QPageSize size(QSizeF(width, height), QPageSize::Point, name, QPageSize::ExactMatch);
    if (!size.isValid())
        return false;
    const QVariant orientation = map.value(QStringLiteral("Orientation"));
    // Only 1 means landscape; any other number gives portrait.
    const bool landscape = PropertyList::integerValue(orientation) == 1;
    QPageLayout result(size, landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
        QMarginsF(left, top, right, bottom), QPageLayout::Point, QMarginsF());
    // The full rectangle follows the orientation. Left and right margins of 300 each are too wide
    // for portrait A4 at 595 points but fit landscape at 842.
    const QRectF full = result.fullRect(QPageLayout::Point);
    if (!result.isValid() || left + right >= full.width() || top + bottom >= full.height())
        return false;
    // Margins outside the minimum Qt allows are kept as stored.
    result.setMode(QPageLayout::FullPageMode);
    result.setMargins(QMarginsF(left, top, right, bottom));
    // Full-page mode was needed only to set the margins unchecked. Back in standard mode,
    // paintRect leaves the margins out, which AdjustedPageRect depends on.
    result.setMode(QPageLayout::StandardMode);
    *layout = result;
    return true;
}

QVariantMap DefaultPrintSettings()
{
    QVariantMap map;
    map.insert(kPrintSettingsKind, kFormatVersion);
    map.insert(QStringLiteral("Copies"), qint64(1));
    map.insert(QStringLiteral("Collate"), true);
    return map;
}

QByteArray FlattenPrintSettings(const QVariantMap& settings)
{
    QVariantMap map = settings;
    // Replaces any kind key already in the settings, such as one from an earlier
    // UnflattenPrintSettings, which leaves it in the map.
    map.insert(kPrintSettingsKind, kFormatVersion);
    return PropertyList::toXml(map);
}

bool UnflattenPrintSettings(const QByteArray& data, QVariantMap* settings)
{
    QVariantMap map = ReadDictionary(data, kPrintSettingsKind);
    if (map.isEmpty())
        return false;
    *settings = map;
    return true;
}

CRect AdjustedPageRect(const QPageLayout& layout)
{
    if (!layout.isValid())
        return {};
    const QRectF paint = layout.paintRect(QPageLayout::Point);
    const auto truncate = [](double value) {
        // Written as a negation so that NaN also gives 0. The upper limit matters because casting
        // a double beyond the int32_t range is undefined.
        if (!(value > 0))
            return int32_t(0);
        if (value >= double(std::numeric_limits<int32_t>::max()))
            return std::numeric_limits<int32_t>::max();
        return int32_t(std::trunc(value));
    };
    // US Letter, 612 x 792, with 18-point margins gives {0, 0, 756, 576}: height comes before
    // width.
    return CRect(0, 0, truncate(paint.height()), truncate(paint.width()));
}

QPageLayout GetPageLayout(const PrintInfo& info)
{
    QPageLayout layout;
    if (!UnflattenPageLayout(info.fPageFormatData, &layout))
        layout = DefaultPageLayout();
    return layout;
}

QVariantMap GetPrintSettings(const PrintInfo& info)
{
    QVariantMap settings;
    if (!UnflattenPrintSettings(info.fPrintSettingsData, &settings))
        settings = DefaultPrintSettings();
    return settings;
}

void SetPageLayout(PrintInfo& info, const QPageLayout& layout)
{
    // The conditional makes a temporary in either case, and binding it to the const reference
    // keeps it alive to the end of the function.
    const QPageLayout& kept = layout.isValid() ? layout : DefaultPageLayout();
    info.fPageFormatData = FlattenPageLayout(kept);
    info.fAdjustedPageRect = AdjustedPageRect(kept);
}

void SetPrintSettings(PrintInfo& info, const QVariantMap& settings)
{
    info.fPrintSettingsData = FlattenPrintSettings(settings);
    // One value that cannot be stored makes the whole result empty, so the defaults replace all
    // the settings, not just that value.
    if (info.fPrintSettingsData.isEmpty())
        info.fPrintSettingsData = FlattenPrintSettings(DefaultPrintSettings());
}

void SetUpPrintInfo(PrintInfo& info)
{
    QPageLayout layout;
    // Readable data keeps its bytes and only the rectangle is computed; otherwise SetPageLayout
    // writes both.
    if (UnflattenPageLayout(info.fPageFormatData, &layout))
        info.fAdjustedPageRect = AdjustedPageRect(layout);
    else
        SetPageLayout(info, DefaultPageLayout());
    QVariantMap settings;
    // The decoded settings serve only as a test here and are then dropped.
    if (!UnflattenPrintSettings(info.fPrintSettingsData, &settings))
        SetPrintSettings(info, DefaultPrintSettings());
}
