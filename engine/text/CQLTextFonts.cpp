// The text's paragraph and font operations.
#include "engine/text/CQLText.h"

#include "engine/text/ObjcObjectWrapper.h"
#include "engine/text/TextMappings.h"
#include "platform/text/FontManager.h"
#include "platform/text/LayoutManager.h"
#include "platform/text/TextContainer.h"
#include "platform/text/TextStorage.h"

namespace {

const char kHorizontalAlignmentDidChange[] = "TextHorizontalAlignmentDidChange";
const char kVerticalAlignmentDidChange[] = "TextVerticalAlignmentDidChange";
const char kSpacingDidChange[] = "TextSpacingDidChange";
const char kFontDidChange[] = "TextFontDidChange";
const char kFontNameDidChange[] = "TextFontNameDidChange";
const char kFontSizeDidChange[] = "TextFontSizeDidChange";

QString ToQString(const std::string& s)
{
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

// The code shared by every paragraph run of the range, or the mixed code.
template <class Code>
int32_t CommonParagraphCode(TextStorage* storage, TextRange range, int32_t mixed, Code code)
{
    if (!storage || range.IsEmpty())
        return mixed;
    const auto runs = storage->Attributed().RunsOf(TextAttributeKind::ParagraphStyle, range);
    if (runs.empty())
        return mixed;
    const int32_t first = code(runs.front().attributes.EffectiveParagraphStyle());
    for (size_t i = 1; i < runs.size(); ++i)
        if (code(runs[i].attributes.EffectiveParagraphStyle()) != first)
            return mixed;
    return first;
}

} // namespace

void CQLText::Bracketed(
    const char* notification, const std::function<bool(TextStorage&, TextRange)>& edit)
{
    StopTracking();
    TextStorage* storage = GetChainTextStorage();
    const TextRange range = GetContainerCharRange();
    bool changed = false;
    if (storage && !range.IsEmpty()) {
        storage->BeginEditing();
        changed = edit(*storage, range);
        storage->FixAttributes(range);
        storage->EndEditing();
    }
    if (changed)
        AdjustFrameToText(LayerScale());
    StartTracking();
    if (changed) {
        if (notification)
            PostNotification(notification);
        InvalidateChain(false);
    }
}

// --- Paragraphs

int16_t CQLText::GetHorizontalAlignment()
{
    return int16_t(CommonParagraphCode(
        GetChainTextStorage(), GetContainerCharRange(), -2, [](const ParagraphStyle& s) {
            return int32_t(AlignmentCodeFromNSTextAlignment(s.alignment));
        }));
}

void CQLText::SetHorizontalAlignment(int16_t code)
{
    if (GetHorizontalAlignment() == code)
        return;
    StopTracking();
    SetAlignmentCodes(code, GetVerticalAlignment());
    TextStorage* storage = GetChainTextStorage();
    const TextRange range = GetContainerCharRange();
    if (storage && !range.IsEmpty()) {
        const TextAlignment alignment = TextAlignmentFromCode(fHAlignCode);
        storage->EditAttributes(range, [alignment](TextAttributes& a) {
            ParagraphStyle style = a.EffectiveParagraphStyle();
            style.alignment = alignment;
            a.paragraphStyle = style;
        });
    }
    StartTracking();
    PostNotification(kHorizontalAlignmentDidChange);
    InvalidateChain(false);
}

int16_t CQLText::GetVerticalAlignment()
{
    return int16_t((fFlags & kVerticalAlignMask) >> kVerticalAlignShift);
}

void CQLText::SetVerticalAlignment(int16_t code)
{
    // A text in a chain stays top-aligned.
    if (code == GetVerticalAlignment() || fPrevText || fNextText)
        return;
    // An empty text answers mixed; its stored code stays.
    const int16_t horizontal
        = GetContainerCharRange().IsEmpty() ? fHAlignCode : GetHorizontalAlignment();
    SetAlignmentCodes(horizontal, code);
    PostNotification(kVerticalAlignmentDidChange);
}

void CQLText::SetAlignmentCodes(int16_t horizontal, int16_t vertical)
{
    fHAlignCode = horizontal;
    fFlags = uint16_t((fFlags & ~kVerticalAlignMask) | ((vertical & 3) << kVerticalAlignShift));
}

int32_t CQLText::GetLineSpacing()
{
    return CommonParagraphCode(GetChainTextStorage(), GetContainerCharRange(), 128,
        [](const ParagraphStyle& s) { return LineSpacingCodeFromMultiple(s.lineHeightMultiple); });
}

void CQLText::SetLineSpacing(int32_t code)
{
    const bool same = GetLineSpacing() == code;
    const double multiple = LineHeightMultipleFromCode(code);
    Bracketed(kSpacingDidChange, [same, multiple](TextStorage& storage, TextRange range) {
        if (same)
            return false;
        storage.EditAttributes(range, [multiple](TextAttributes& a) {
            ParagraphStyle style = a.EffectiveParagraphStyle();
            style.lineHeightMultiple = multiple;
            a.paragraphStyle = style;
        });
        return true;
    });
}

// --- Fonts

std::vector<FontRun> CQLText::GetFontRuns(std::vector<float>* sizes)
{
    std::vector<FontRun> runs;
    TextStorage* storage = GetChainTextStorage();
    const TextRange range = GetContainerCharRange();
    if (!storage || range.IsEmpty())
        return runs;
    for (const auto& run : storage->Attributed().RunsOf(TextAttributeKind::Font, range)) {
        const Font font = run.attributes.EffectiveFont();
        runs.push_back({font.FaceName().toStdString(), uint64_t(run.range.location),
            uint64_t(run.range.length)});
        if (sizes)
            sizes->push_back(float(font.PointSize()));
    }
    return runs;
}

std::vector<float> CQLText::GetFontSizes()
{
    std::vector<float> sizes;
    GetFontRuns(&sizes);
    return sizes;
}

namespace {

// Walks the text's font runs and the given runs together, converting each piece.
bool ConvertPieces(
    TextStorage& storage, TextRange range, const std::vector<FontRun>& given, bool faces)
{
    FontManager& manager = FontManager::Shared();
    bool changed = false;
    qsizetype pos = range.location;
    size_t g = 0;
    while (pos < range.End() && g < given.size()) {
        const TextRange textRun
            = storage.Attributed().EffectiveRange(TextAttributeKind::Font, pos, range);
        const uint64_t givenEnd64 = given[g].fFirst + given[g].fLength;
        const qsizetype givenEnd
            = givenEnd64 > uint64_t(range.End()) ? range.End() : qsizetype(givenEnd64);
        if (givenEnd <= pos) {
            ++g;
            continue;
        }
        const qsizetype end = std::max(pos + 1, std::min(textRun.End(), givenEnd));
        const Font current = storage.Attributed().AttributesAt(pos).EffectiveFont();
        const QString name = ToQString(given[g].fFontName);
        const Font converted
            = faces ? manager.ConvertToFace(current, name) : manager.ConvertToFamily(current, name);
        if (!(converted == current)) {
            storage.SetFont({pos, end - pos}, converted);
            changed = true;
        }
        if (textRun.End() >= givenEnd)
            ++g;
        pos = end;
    }
    return changed;
}

} // namespace

void CQLText::SetFontFaces(const std::vector<FontRun>& runs)
{
    Bracketed(kFontNameDidChange, [&runs](TextStorage& storage, TextRange range) {
        return ConvertPieces(storage, range, runs, true);
    });
}

void CQLText::SetFontFamilies(const std::vector<FontRun>& runs)
{
    Bracketed(kFontNameDidChange, [&runs](TextStorage& storage, TextRange range) {
        return ConvertPieces(storage, range, runs, false);
    });
}

namespace {

// Font run i converted to size(i, its font).
bool ResizeRuns(
    TextStorage& storage, TextRange range, const std::function<double(size_t, const Font&)>& size)
{
    FontManager& manager = FontManager::Shared();
    bool changed = false;
    const auto runs = storage.Attributed().RunsOf(TextAttributeKind::Font, range);
    for (size_t i = 0; i < runs.size(); ++i) {
        const Font current = runs[i].attributes.EffectiveFont();
        const Font converted = manager.ConvertToSize(current, size(i, current));
        if (!(converted == current)) {
            storage.SetFont(runs[i].range, converted);
            changed = true;
        }
    }
    return changed;
}

} // namespace

void CQLText::SetFontSizes(const std::vector<float>& sizes)
{
    if (sizes.empty())
        return;
    Bracketed(kFontSizeDidChange, [&sizes](TextStorage& storage, TextRange range) {
        return ResizeRuns(storage, range, [&sizes](size_t i, const Font&) {
            return double(sizes[std::min(i, sizes.size() - 1)]);
        });
    });
}

void CQLText::ScaleFontSizes(double factor)
{
    if (factor == 1)
        return;
    StopTracking();
    TextStorage* storage = GetChainTextStorage();
    const TextRange range = GetContainerCharRange();
    bool changed = false;
    if (storage && !range.IsEmpty()) {
        storage->BeginEditing();
        changed = ResizeRuns(*storage, range,
            [factor](size_t, const Font& font) { return font.PointSize() * factor; });
        storage->FixAttributes(range);
        storage->EndEditing();
    }
    // Callers refit the frame.
    if (changed && fFrameMode == 1)
        FitContainer();
    StartTracking();
    if (changed) {
        PostNotification(kFontSizeDidChange);
        InvalidateChain(false);
    }
}

void CQLText::ConvertFonts()
{
    Bracketed(kFontDidChange, [](TextStorage& storage, TextRange range) {
        FontManager& manager = FontManager::Shared();
        bool changed = false;
        for (const auto& run : storage.Attributed().RunsOf(TextAttributeKind::Font, range)) {
            const Font current = run.attributes.EffectiveFont();
            const Font converted = manager.ConvertFont(current);
            if (!(converted == current)) {
                storage.SetFont(run.range, converted);
                changed = true;
            }
        }
        return changed;
    });
}

void CQLText::ConvertAttributesWithFontManager()
{
    StopTracking();
    TextStorage* storage = GetChainTextStorage();
    const TextRange range = GetContainerCharRange();
    if (storage && !range.IsEmpty()) {
        FontManager& manager = FontManager::Shared();
        storage->BeginEditing();
        for (const auto& run : storage->Attributed().Runs(range)) {
            const TextAttributes converted = manager.ConvertAttributes(run.attributes);
            if (!(converted == run.attributes))
                storage->SetAttributes(run.range, converted);
        }
        storage->FixAttributes({0, storage->Length()});
        storage->EndEditing();
    }
    StartTracking();
    InvalidateChain(false);
}

void CQLText::SetUnderline(bool on)
{
    StopTracking();
    TextStorage* storage = GetChainTextStorage();
    const TextRange range = GetContainerCharRange();
    if (storage && !range.IsEmpty()) {
        storage->SetUnderlineStyle(range, on ? 1 : 0);
        storage->FixAttributes(range);
    }
    StartTracking();
}

int CQLText::GetTextStyle(int mask)
{
    if ((mask & 7) != 4)
        return 0;
    TextStorage* storage = GetChainTextStorage();
    const TextRange range = GetContainerCharRange();
    if (!storage || range.IsEmpty())
        return 0;
    return storage->Attributed().AttributesAt(range.location).underlineStyle != 0 ? 1 : 0;
}

std::unique_ptr<DataWrapper> CQLText::CopyStyledText()
{
    TextStorage* storage = GetChainTextStorage();
    auto text = std::make_shared<AttributedString>(
        storage ? storage->Attributed().Substring(GetContainerCharRange()) : AttributedString());
    return std::make_unique<ObjcObjectWrapper>(std::move(text));
}

void CQLText::ReplaceStyledText(DataWrapper* wrapper, bool refit)
{
    auto* objects = dynamic_cast<ObjcObjectWrapper*>(wrapper);
    AttributedString* text = objects ? objects->GetAttributedString() : nullptr;
    TextStorage* storage = GetChainTextStorage();
    if (!text || !storage)
        return;
    StopTracking();
    storage->Replace(GetContainerCharRange(), *text);
    if (refit)
        AdjustFrameToText(LayerScale());
    StartTracking();
    PostNotification(kFontDidChange);
    InvalidateChain(false);
}
