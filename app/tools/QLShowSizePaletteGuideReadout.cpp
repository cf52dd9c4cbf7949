/*
 * Forwards guide drag read-outs to the shared size palette. The palette is fetched anew on each
 * call, so a replaced one is picked up at once.
 */
#include "app/tools/QLShowSizePaletteGuideReadout.h"

#include "app/tools/QLShowSizePalette.h"

void QLShowSizePaletteGuideReadout::prepareToShowWithGlobalsManager(Layer* layer, QWidget* view)
{
    QLShowSizePalette::sharedPalette().prepareToShowWithGlobalsManager(layer, view);
}

void QLShowSizePaletteGuideReadout::showGuideInfoForLocation(
    CoordPoint point, float position, bool isVertical)
{
    QLShowSizePalette& palette = QLShowSizePalette::sharedPalette();
    // Only showing depends on the palette being active; preparing and hiding are passed on
    // regardless.
    if (palette.isActive())
        palette.showGuideInfoForLocation(point, position, isVertical);
}

void QLShowSizePaletteGuideReadout::hide()
{
    QLShowSizePalette::sharedPalette().hide();
}

void QLShowSizePaletteGuideReadout::install()
{
    // Static since setShared receives its address, which must outlive this call.
    static QLShowSizePaletteGuideReadout readout;
    GuideDragReadout::setShared(&readout);
}
