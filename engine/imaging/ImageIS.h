#pragma once

#include "engine/imaging/TransformedScaledQuartzIS.h"

// Draws the document onto a bitmap context: no snapping, not a screen, and drawing like a
// screen only when the exporter asks for it.
class ImageIS : public TransformedScaledQuartzIS {
public:
    ImageIS(GraphicsContext& context, const GRect& imageRect, float scale);

    bool IsScreen() override;
    bool DrawsLikeScreen() override;

    virtual void BeginPage(const GRect& mediaBox);
    virtual void EndPage();

    void SetOption(bool drawsLikeScreen);
    const GRect& GetImageRect() const { return fImageRect; }

private:
    GRect fImageRect;
    bool fDrawsLikeScreen = false;
};
