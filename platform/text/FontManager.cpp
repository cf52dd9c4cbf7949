#include "platform/text/FontManager.h"

#include "platform/text/FontAliases.h"

FontManager::FontManager() = default;
FontManager::~FontManager() = default;

FontManager& FontManager::Shared()
{
    static FontManager manager;
    return manager;
}

void FontManager::SetShared(std::unique_ptr<FontManager>) { }
void FontManager::ClearPendingChanges()
{
    fPending = {};
    fPendingAttributes = {};
}
Font FontManager::ConvertFont(const Font& font)
{
    return font;
}
Font FontManager::ConvertToFace(const Font& font, const QString&)
{
    return font;
}
Font FontManager::ConvertToFamily(const Font& font, const QString&)
{
    return font;
}
Font FontManager::ConvertToSize(const Font& font, double)
{
    return font;
}
Font FontManager::ConvertToHaveTraits(const Font& font, unsigned)
{
    return font;
}
Font FontManager::ConvertToNotHaveTraits(const Font& font, unsigned)
{
    return font;
}
TextAttributes FontManager::ConvertAttributes(const TextAttributes& a)
{
    return a;
}
void FontManager::SetSelectedFont(const Font& font, bool isMultiple)
{
    fSelected = font;
    fMultiple = isMultiple;
}
bool FontManager::IsAvailableFamily(const QString& family) const
{
    return FontAliases::IsAvailable(family);
}
