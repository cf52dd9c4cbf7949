/*
 * Translates between the engine's font names, sizes and style bits and the platform's font
 * objects, and applies the results to text storage. FontFromNameAndStyle is the common path: style
 * runs, name resolution, the conversions and the font panel state all build their font through it,
 * so its fallback to the system font reaches them all. The conversion functions compare the font
 * before and after, and write name and size back only on a real change.
 */
#include "engine/text/FontBridge.h"

#include "engine/shapes/CQLShape.h"
#include "engine/shapes/CQLFontInterface.h"
#include "engine/text/TextMappings.h"
#include "platform/foundation/MacRoman.h"
#include "platform/text/FontAliases.h"
#include "platform/text/FontManager.h"
#include "platform/text/FontMetrics.h"
#include "platform/text/TextStorage.h"

#include <QStringDecoder>

namespace {

QString ToQString(const std::string& s)
{
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

// UTF-8 as far as it decodes; an invalid text keeps its ASCII bytes only.
QString DecodeUtf8OrAscii(const char* bytes, size_t length)
{
    // Stateless decoding reports a sequence cut off at the end as an error instead of holding it
    // for a next call.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(QByteArrayView(bytes, qsizetype(length)));
    if (!decoder.hasError())
        return text;
    text.clear();
    text.reserve(qsizetype(length));
    // One bad byte sends the whole text down this path: each byte from 0x80 up becomes its own
    // U+FFFD, so a valid two-byte character elsewhere turns into two of them.
    for (size_t i = 0; i < length; ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        text.append(c < 0x80 ? QChar(c) : QChar(0xFFFD));
    }
    return text;
}

} // namespace

bool IsAvailableFontName(const std::string& name)
{
    return !name.empty() && FontAliases::IsAvailable(ToQString(name));
}

Font FontFromNameAndStyle(const std::string& name, int style, int size)
{
    Font font;
    if (name.empty() || !Font::FromName(ToQString(name), size, font))
        font = Font::SystemFont(size);
    // Style 3 asks for bold and italic together. Underline, bit 4, is no font trait and is set as
    // a text attribute by the callers that need it.
    const unsigned traits = ((style & 1) ? Font::kBold : 0u) | ((style & 2) ? Font::kItalic : 0u);
    if (traits != 0)
        font = FontManager::Shared().ConvertToHaveTraits(font, traits);
    return font;
}

void ApplyStyleRun(TextStorage& storage, qsizetype first, const std::string& fontName, int size,
    int style, const TextColor& color)
{
    // A start outside the text, or an empty storage, leaves everything unchanged.
    if (first < 0 || first >= storage.Length())
        return;
    TextAttributes attributes;
    attributes.font = FontFromNameAndStyle(fontName, style, size);
    attributes.foregroundColor = color;
    attributes.underlineStyle = (style & 4) ? 1 : 0;
    // The range runs to the end of the text, so several runs must be applied in ascending order of
    // start; a later call overrides the tail of the earlier one.
    const TextRange range {first, storage.Length() - first};
    storage.EditAttributes(range, [&attributes](TextAttributes& a) {
        a.font = attributes.font;
        a.foregroundColor = attributes.foregroundColor;
        a.underlineStyle = attributes.underlineStyle;
    });
    storage.FixAttributes(range);
}

void InsertTextBytes(
    TextStorage& storage, qsizetype position, const char* bytes, size_t length, int mode)
{
    if (!bytes || length == 0)
        return;
    const QString text
        = mode == 1 ? DecodeUtf8OrAscii(bytes, length) : DecodeMacRoman(bytes, qsizetype(length));
    // A negative position inserts at the start and one beyond the end appends.
    const qsizetype at = std::clamp<qsizetype>(position, 0, storage.Length());
    storage.ReplaceCharacters({at, 0}, text);
}

void SetTextStorageAlignment(TextStorage& storage, int code)
{
    const TextAlignment alignment = TextAlignmentFromCode(code);
    storage.EditAttributes({0, storage.Length()}, [alignment](TextAttributes& a) {
        // Starting from the style in effect keeps the other paragraph settings and replaces the
        // alignment alone.
        ParagraphStyle style = a.EffectiveParagraphStyle();
        style.alignment = alignment;
        a.paragraphStyle = style;
    });
}

double MeasureTextSize(const std::string& text, const std::string& fontName, double size)
{
    Font font;
    // The same fallback as in FontFromNameAndStyle, but without traits and with the size kept as a
    // double, so fractional sizes are measured as given.
    if (fontName.empty() || !Font::FromName(ToQString(fontName), size, font))
        font = Font::SystemFont(size);
    return FontMetrics::Width(font, ToQString(text));
}

std::string ResolveFontName(const std::string& name, int style)
{
    const Font font = FontFromNameAndStyle(name, style, 10);
    return font.IsNull() ? name : font.Family().toStdString();
}

namespace {
bool WriteBack(const Font& before, const Font& after, std::string& name, float& size)
{
    // Name and size stay untouched when nothing changed or the conversion gave no font.
    if (after == before || after.IsNull())
        return false;
    name = after.Family().toStdString();
    size = float(after.PointSize());
    return true;
}
} // namespace

bool ConvertFontWithFontManager(std::string& name, float& size)
{
    const Font font = FontFromNameAndStyle(name, 0, int(size));
    return WriteBack(font, FontManager::Shared().ConvertFont(font), name, size);
}

bool ConvertFontToFamily(std::string& name, float& size, const std::string& family)
{
    const Font font = FontFromNameAndStyle(name, 0, int(size));
    return WriteBack(
        font, FontManager::Shared().ConvertToFamily(font, ToQString(family)), name, size);
}

void UpdateFontManagerFromShapes(
    const std::vector<CQLShape*>& shapes, const std::string& defaultName, float defaultSize)
{
    std::string name;
    float size = 0;
    bool found = false;
    bool multiple = false;
    for (CQLShape* shape : shapes) {
        auto* fonts = shape ? static_cast<CQLFontInterface*>(shape->QueryInterface(1)) : nullptr;
        if (!fonts)
            continue;
        std::vector<float> sizes;
        const std::vector<FontRun> runs = fonts->GetFontRuns(&sizes);
        for (size_t i = 0; i < runs.size() && !multiple; ++i) {
            // The size list may be shorter than the run list; a missing size counts as 0, which
            // means unknown and is ignored in the comparison.
            const float runSize = i < sizes.size() ? sizes[i] : 0;
            if (!found) {
                name = runs[i].fFontName;
                found = true;
            } else if (runs[i].fFontName != name) {
                multiple = true;
            }
            // With one name throughout and sizes 0, 12 and 14, the 0 is passed over, 12 becomes
            // the size and 14 sets multiple, which ends both loops.
            if (runSize != 0 && !multiple) {
                if (size == 0)
                    size = runSize;
                else if (runSize != size)
                    multiple = true;
            }
        }
        if (multiple)
            break;
    }
    if (!found) {
        name = defaultName;
        size = defaultSize;
        multiple = false;
    }
    FontManager::Shared().SetSelectedFont(FontFromNameAndStyle(name, 0, int(size)), multiple);
}
