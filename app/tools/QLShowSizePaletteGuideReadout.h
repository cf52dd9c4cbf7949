#pragma once

#include "app/view/QLCGuideManager.h"

// Puts the shared show-size palette behind the guide drag read-out of the drawing view.
class QLShowSizePaletteGuideReadout : public GuideDragReadout {
public:
    void prepareToShowWithGlobalsManager(Layer* layer, QWidget* view) override;
    void showGuideInfoForLocation(CoordPoint point, float position, bool isVertical) override;
    void hide() override;

    // Makes the one read-out the guide drags use.
    static void install();
};
