/*
 * Supplies the one live-size palette and the text for its rows. A palette put in place by
 * setSharedPalette wins over the one made from the registry, which is created on demand and kept.
 */
#include "app/tools/QLShowSizePalette.h"

#include "engine/dimensions/DimensionFormatting.h"
#include "engine/document/CDocument.h"
#include "engine/document/Layer.h"
#include "platform/appkit/ControllerRegistry.h"

#include <memory>

namespace {

// Borrowed: whoever places a palette must keep it alive until it is replaced or cleared.
QLShowSizePalette* gPlaced = nullptr;

std::unique_ptr<QLShowSizePalette>& Made()
{
    static std::unique_ptr<QLShowSizePalette> made;
    return made;
}

} // namespace

QLShowSizePalette& QLShowSizePalette::sharedPalette()
{
    if (gPlaced)
        return *gPlaced;
    std::unique_ptr<QLShowSizePalette>& made = Made();
    if (!made) {
        // When the registry makes none, the base class is kept instead, so callers get a usable
        // reference whose calls do nothing.
        made = ControllerRegistry::shared().make<QLShowSizePalette>(kIdentifier);
        if (!made)
            made = std::make_unique<QLShowSizePalette>();
    }
    return *made;
}

void QLShowSizePalette::setSharedPalette(QLShowSizePalette* palette)
{
    // Passing null also destroys the palette made earlier, so references to it must not be kept
    // across this call.
    gPlaced = palette;
    if (!palette)
        Made().reset();
}

QString QLShowSizePalette::stringForDistance(Layer* globalsManager, double distance)
{
    CDocument* document = globalsManager ? globalsManager->GetDocument() : nullptr;
    if (!document)
        return QString::number(distance);
    std::string text = FormatDimValue(
        0, globalsManager->IsHideMetricUnits(), 0, nullptr, distance, document->GetDimUnitDS());
    TruncateUtf8(text, 31);
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

QString QLShowSizePalette::rowText(const QString& name, const QString& value)
{
    // Both markers are filled in one arg call, so a "%2" inside the name is left as text.
    return QStringLiteral("%1 = %2").arg(name, value);
}

QString QLShowSizePalette::guideInfoText(Layer* globalsManager, float position, bool isVertical)
{
    return rowText(isVertical ? QStringLiteral("X") : QStringLiteral("Y"),
        stringForDistance(globalsManager, position));
}
