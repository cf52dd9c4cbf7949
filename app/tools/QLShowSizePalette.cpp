#include "app/tools/QLShowSizePalette.h"

#include "platform/appkit/ControllerRegistry.h"

#include <memory>

namespace {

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
        made = ControllerRegistry::shared().make<QLShowSizePalette>(kIdentifier);
        if (!made)
            made = std::make_unique<QLShowSizePalette>();
    }
    return *made;
}

void QLShowSizePalette::setSharedPalette(QLShowSizePalette* palette)
{
    gPlaced = palette;
    if (!palette)
        Made().reset();
}
