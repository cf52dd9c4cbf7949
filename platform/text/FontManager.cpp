/*
 * Applies the font and attribute changes that controls leave pending, and records the selected
 * font. ConvertFont picks one of the ConvertTo methods by the kind of the pending change and does
 * not clear it, so one change can be applied to many fonts in turn. The shared manager and the
 * observer live in function statics, apart from any single manager.
 */
#include "platform/text/FontManager.h"

#include "platform/text/FontAliases.h"

namespace {

std::unique_ptr<FontManager>& SharedSlot()
{
    static std::unique_ptr<FontManager> shared;
    return shared;
}

std::function<void()>& SelectedFontObserver()
{
    static std::function<void()> observer;
    return observer;
}

} // namespace

FontManager::FontManager() = default;
FontManager::~FontManager() = default;

FontManager& FontManager::Shared()
{
    std::unique_ptr<FontManager>& slot = SharedSlot();
    if (!slot)
        slot = std::make_unique<FontManager>();
    return *slot;
}

// Destroys the manager installed before, so references obtained from Shared must not be kept
// across this call.
void FontManager::SetShared(std::unique_ptr<FontManager> manager)
{
    SharedSlot() = std::move(manager);
}

void FontManager::ClearPendingChanges()
{
    fPending = {};
    fPendingAttributes = {};
}

// The conversions are virtual, so a subclass that overrides one changes this result too. A pending
// whole font also brings its own size; a null one changes nothing.
Font FontManager::ConvertFont(const Font& font)
{
    switch (fPending.kind) {
    case FontChange::Kind::None:
        return font;
    case FontChange::Kind::Font:
        return fPending.font.IsNull() ? font : fPending.font;
    case FontChange::Kind::Family:
        return ConvertToFamily(font, fPending.family);
    case FontChange::Kind::Face:
        return ConvertToFace(font, fPending.family);
    case FontChange::Kind::Size:
        return ConvertToSize(font, fPending.size);
    case FontChange::Kind::AddTraits:
        return ConvertToHaveTraits(font, fPending.traits);
    case FontChange::Kind::RemoveTraits:
        return ConvertToNotHaveTraits(font, fPending.traits);
    }
    return font;
}

// Traits come from the face name alone: "DejaVu Sans" given for a bold font answers a regular one.
Font FontManager::ConvertToFace(const Font& font, const QString& face)
{
    Font converted;
    if (!Font::FromName(face, font.PointSize(), converted))
        return font;
    return converted;
}

Font FontManager::ConvertToFamily(const Font& font, const QString& family)
{
    if (!IsAvailableFamily(family))
        return font;
    return font.WithFamily(family);
}

Font FontManager::ConvertToSize(const Font& font, double size)
{
    // Written as a negation so that a size that is not a number is refused too.
    if (!(size > 0))
        return font;
    return font.WithPointSize(size);
}

Font FontManager::ConvertToHaveTraits(const Font& font, unsigned traits)
{
    return font.WithTraits(font.Traits() | (traits & (Font::kBold | Font::kItalic)));
}

// Bold and italic are 3; removing bold (1) leaves 2, italic.
Font FontManager::ConvertToNotHaveTraits(const Font& font, unsigned traits)
{
    return font.WithTraits(font.Traits() & ~traits);
}

TextAttributes FontManager::ConvertAttributes(const TextAttributes& attributes)
{
    TextAttributes out = attributes;
    switch (fPendingAttributes.kind) {
    case AttributesChange::Kind::None:
        break;
    case AttributesChange::Kind::ForegroundColor:
        out.foregroundColor = fPendingAttributes.color;
        break;
    case AttributesChange::Kind::Underline:
        out.underlineStyle = fPendingAttributes.underlineStyle;
        break;
    }
    return out;
}

void FontManager::SetSelectedFont(const Font& font, bool isMultiple)
{
    // Stored before the call, so the observer can already read the new selection.
    fSelected = font;
    fMultiple = isMultiple;
    // Calls a copy, so an observer may install another one while it runs.
    if (const std::function<void()> observer = SelectedFontObserver())
        observer();
}

void FontManager::SetSelectedFontObserver(std::function<void()> observer)
{
    SelectedFontObserver() = std::move(observer);
}

bool FontManager::IsAvailableFamily(const QString& family) const
{
    return FontAliases::IsAvailable(family);
}
