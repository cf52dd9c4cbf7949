/*
 * Keeps the text, font and flags a dimension shows, reads and writes them, and answers the font
 * interface from one name and one size. The constructors settle the name and size first and then
 * call MakeFont, whose platform font gives the line height and descent. The font setters change
 * the stored name or size, post a notification and then call FontDidChange, where a subclass can
 * lay itself out again. Text widths take another path: they are measured from the stored name and
 * size, not from the platform font.
 */
#include "engine/dimensions/CQLDimensionShape.h"

#include "engine/dimensions/CQLDimFontDataWrapper.h"
#include "engine/dimensions/DimensionFormatting.h"
#include "engine/dimensions/DimensionLayerServices.h"
#include "engine/dimensions/DimensionMetrics.h"
#include "engine/dimensions/DimensionTextLayout.h"
#include "engine/geometry/ShapeTypeIds.h"
#include "engine/stream/LStream.h"
#include "platform/text/FontAliases.h"
#include "platform/text/FontManager.h"
#include "platform/text/FontMetrics.h"

#include <cmath>

namespace {

const char kFontDidChange[] = "TextFontDidChange";
const char kFontNameDidChange[] = "TextFontNameDidChange";
const char kFontSizeDidChange[] = "TextFontSizeDidChange";

QString ToQString(const std::string& s)
{
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

// A size that is zero, negative, NaN or infinite becomes 12 points, and an empty or unknown name
// gives the system font.
Font PlatformFont(const std::string& name, float size)
{
    const double points = size > 0 && std::isfinite(size) ? size : 12.0;
    Font font;
    if (name.empty() || !Font::FromName(ToQString(name), points, font))
        font = Font::SystemFont(points);
    return font;
}

} // namespace

CQLDimensionShape::CQLDimensionShape()
{
    MakeFont();
}

// The font name and size start from their defaults here, not from other, so MakeFont makes the
// default font.
CQLDimensionShape::CQLDimensionShape(const CQLDimensionShape& other)
    : CQLFillShape(other)
    , CQLFontInterface()
{
    MakeFont();
}

CQLDimensionShape::CQLDimensionShape(LStream* stream, int type)
    : CQLFillShape(stream, type)
{
    *stream >> fDimFlags;
    std::string name;
    // A legacy record holds a font number and a whole-number size, a newer one a name and a float
    // size. Taking the wrong branch would leave the stream out of step for whatever is read next.
    if (isLegacyShapeId(type)) {
        fShapeType = MapLegacyDimensionTypeId(type);
        int32_t number = 0, size = 0;
        *stream >> number >> size;
        name = DimLegacyFontName(int16_t(number));
        fFontSize = float(size);
    } else {
        float size = 0;
        *stream >> name >> size;
        fFontSize = size;
    }
    // A font that is not available on this machine is replaced by the default name, so the shape
    // no longer remembers the name in the file.
    fFontName
        = !name.empty() && FontAliases::IsAvailable(ToQString(name)) ? name : kDefaultFontName;
    MakeFont();
}

CQLDimensionShape::CQLDimensionShape(int type, LStream* stream, const void* colorTable,
    uint64_t colorCount, const DashStyle* dashTable, uint64_t dashCount)
    : CQLFillShape(type, stream, colorTable, colorCount, dashTable, dashCount)
{
    // For type 94 these three numbers are not read, and flags and size keep their defaults of 0
    // and 12. The middle number is read only to move the stream on.
    if (type != 94) {
        int16_t flags = 0, skipped = 0, size = 0;
        *stream >> flags >> skipped >> size;
        fDimFlags = flags;
        fFontSize = size;
    }
    // A result of 0 means the type has no mapping and is kept as it is.
    const int mapped = MapLegacyDimensionTypeId(type);
    fShapeType = mapped ? mapped : type;
    MakeFont();
}

// Defined here, where the layout cache is a complete type, because the unique_ptr that owns it
// must be able to delete it.
CQLDimensionShape::~CQLDimensionShape() = default;

void CQLDimensionShape::MakeFont()
{
    fFont = PlatformFont(fFontName, fFontSize);
}

void CQLDimensionShape::WriteData(LStream* stream)
{
    if (!stream)
        return;
    // The order of flags, name and size must match the newer branch of the reading constructor.
    CQLFillShape::WriteHeader(stream);
    *stream << fDimFlags << fFontName << fFontSize;
}

bool CQLDimensionShape::SupportsAttribute(int kind)
{
    return kind != 2 && kind != 4;
}

void CQLDimensionShape::CopyFrom(CQLShape* other)
{
    CQLFillShape::CopyFrom(other);
}

void* CQLDimensionShape::QueryInterface(int kind)
{
    // The cast is needed because the font interface is a second base: its address differs from
    // that of the shape, and a void pointer could not correct that later.
    if (kind == kFontInterfaceKind)
        return static_cast<CQLFontInterface*>(this);
    return nullptr;
}

std::vector<FontRun> CQLDimensionShape::GetFontRuns(std::vector<float>* sizes)
{
    if (sizes)
        sizes->push_back(fFontSize);
    return {FontRun {fFontName, 0, 0}};
}

void CQLDimensionShape::SetFontFaces(const std::vector<FontRun>& runs)
{
    if (runs.empty() || runs.front().fFontName == fFontName)
        return;
    fFontName = runs.front().fFontName;
    PostNotification(kFontNameDidChange);
    FontDidChange();
}

void CQLDimensionShape::SetFontFamilies(const std::vector<FontRun>& runs)
{
    if (runs.empty())
        return;
    const Font before = PlatformFont(fFontName, fFontSize);
    const Font after
        = FontManager::Shared().ConvertToFamily(before, ToQString(runs.front().fFontName));
    if (after.IsNull() || after == before)
        return;
    const std::string previous = fFontName;
    fFontName = after.Family().toStdString();
    fFontSize = float(after.PointSize());
    // The family can stay the same while the size changes, so the name is announced only if it
    // differs; FontDidChange runs in both cases.
    if (fFontName != previous)
        PostNotification(kFontNameDidChange);
    FontDidChange();
}

std::vector<float> CQLDimensionShape::GetFontSizes()
{
    return {fFontSize};
}

void CQLDimensionShape::SetFontSizes(const std::vector<float>& sizes)
{
    if (sizes.empty())
        return;
    const float size = sizes.front();
    if (size == fFontSize && !std::isnan(size))
        return;
    fFontSize = size;
    PostNotification(kFontSizeDidChange);
    FontDidChange();
}

void CQLDimensionShape::ConvertFonts()
{
    const Font before = PlatformFont(fFontName, fFontSize);
    const Font after = FontManager::Shared().ConvertFont(before);
    if (after.IsNull() || after == before)
        return;
    const std::string name = after.Family().toStdString();
    const float size = float(after.PointSize());
    // Two fonts may differ in something that a name and a size cannot hold; then there is nothing
    // to store or announce.
    if (name == fFontName && size == fFontSize)
        return;
    fFontName = name;
    fFontSize = size;
    PostNotification(kFontDidChange);
    FontDidChange();
}

std::unique_ptr<DataWrapper> CQLDimensionShape::CopyStyledText()
{
    return std::make_unique<CQLDimFontDataWrapper>(fFontName, fFontSize);
}

void CQLDimensionShape::ReplaceStyledText(DataWrapper* text, bool)
{
    // Only a dimension font record carries a name and size; other wrappers are passed over.
    auto* font = dynamic_cast<CQLDimFontDataWrapper*>(text);
    if (!font)
        return;
    const auto* record = static_cast<const DimFontRecord*>(font->GetData());
    fFontName = record->fFontName;
    fFontSize = record->fFontSize;
    PostNotification(kFontDidChange);
    FontDidChange();
}

std::string CQLDimensionShape::GetDimText() const
{
    std::string text = fText;
    TruncateUtf8(text, kDimTextMaxBytes);
    return text;
}

void CQLDimensionShape::SetDimText(const std::string& text)
{
    if (text.empty())
        return;
    fText = text;
    TruncateUtf8(fText, kDimTextMaxBytes);
}

float CQLDimensionShape::GetLineHeight() const
{
    return float(FontMetrics::For(fFont).LineHeight());
}

float CQLDimensionShape::GetDescent() const
{
    return float(FontMetrics::For(fFont).descent);
}

float CQLDimensionShape::GetTextWidth()
{
    return GetStr255Width(fText);
}

float CQLDimensionShape::GetStr255Width(const std::string& text)
{
    // The effective size is cut to a whole number before measuring, so 12.7 measures as 12.
    const float size = std::trunc(
        GetEffectiveFontSize(fFontName, false, GetSurfaceManager(), nullptr, fFontSize));
    std::string cut = text;
    TruncateUtf8(cut, kDimTextMaxBytes);
    return MeasureStr255Width(cut, fFontName, size);
}

DimensionTextLayoutCache& CQLDimensionShape::TextLayouts()
{
    if (!fTextLayouts)
        fTextLayouts = std::make_unique<DimensionTextLayoutCache>();
    return *fTextLayouts;
}
