/*
 * Adds an image rectangle, page brackets and a settable screen-like flag to the zoomed system.
 */
#pragma once

#include "engine/imaging/ZoomedTransformedScaledQuartzIS.h"

// A bitmap imaging system that also reports a zoom.
class ZoomedImageIS : public ZoomedTransformedScaledQuartzIS {
public:
    ZoomedImageIS(GraphicsContext& context, const GRect& imageRect, float zoom, float scale);

    bool IsScreen() override;
    bool DrawsLikeScreen() override;

    virtual void BeginPage(const GRect& mediaBox);
    virtual void EndPage();

    // Changes what DrawsLikeScreen answers; IsScreen stays false either way.
    void SetOption(bool drawsLikeScreen);
    const GRect& GetImageRect() const { return fImageRect; }

private:
    GRect fImageRect;
    bool fDrawsLikeScreen = false;
};
