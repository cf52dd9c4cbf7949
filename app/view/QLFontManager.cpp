/*
 * Diverts plain font conversions to a delegate while one is set, and caps converted sizes.
 */
#include "app/view/QLFontManager.h"

#include <algorithm>

Font QLFontManager::ConvertFont(const Font& font)
{
    if (fDelegate)
        return fDelegate->convertFontForSharedFontManager(font);
    return FontManager::ConvertFont(font);
}

Font QLFontManager::ConvertToSize(const Font& font, double size)
{
    // With a limit of 20000, size 30000 becomes 20000.
    return FontManager::ConvertToSize(
        font, fFontSizeLimit > 0 ? std::min(size, fFontSizeLimit) : size);
}
