/*
 * Picks the colours for a view's background, grid, guides and smart-snap lines, and converts them
 * to and from Qt colours. A document's own colour is asked first, then the preferences' custom
 * one, then the built-in one; the four application getters start at the second step.
 */
#include "engine/document/InterfaceColors.h"

#include "engine/document/CDocument.h"
#include "engine/document/DocumentPreferences.h"

#include <QColor>

InterfaceColor GetBuiltInInterfaceColor(int which)
{
    switch (which) {
    case kGridInterfaceColor:
        return InterfaceColor {0, 0, 0};
    case kGuidesInterfaceColor:
        return InterfaceColor {1, 0, 0};
    case kSmartSnapInterfaceColor:
        return InterfaceColor {0, 1, 0};
    default:
        return InterfaceColor {1, 1, 1};
    }
}

namespace {

InterfaceColor ApplicationColor(int which)
{
    DocumentPreferences& preferences = GetDocumentPreferences();
    if (preferences.GetUseCustomColors())
        return preferences.GetCustomColor(which);
    return GetBuiltInInterfaceColor(which);
}

} // namespace

InterfaceColor ChooseInterfaceColor(const CDocument* document, int which)
{
    // Checked before the index is used as a shift count and an array position. Index 4 gets the
    // built-in white.
    if (which < 0 || which >= kInterfaceColorCount)
        return GetBuiltInInterfaceColor(which);
    // For the guides, index 2, the flag tested is 1 << 2 = 4, and the colour is entry 2.
    if (document && (document->GetInterfaceColorFlags() & InterfaceColorFlag(which)))
        return document->fInterfaceColors[which];
    return ApplicationColor(which);
}

QColor GetInterfaceBackgroundColor()
{
    return ToPlatformColor(ApplicationColor(kBackgroundInterfaceColor));
}

QColor GetInterfaceGridColor()
{
    return ToPlatformColor(ApplicationColor(kGridInterfaceColor));
}

QColor GetInterfaceGuidesColor()
{
    return ToPlatformColor(ApplicationColor(kGuidesInterfaceColor));
}

QColor GetInterfaceSmartSnapColor()
{
    return ToPlatformColor(ApplicationColor(kSmartSnapInterfaceColor));
}

QColor ToPlatformColor(const InterfaceColor& color)
{
    return QColor::fromRgbF(color.fRed, color.fGreen, color.fBlue, 1.0f);
}

InterfaceColor FromPlatformColor(const QColor& color)
{
    const QColor rgb = color.spec() == QColor::Rgb ? color : color.toRgb();
    return InterfaceColor {rgb.redF(), rgb.greenF(), rgb.blueF()};
}
