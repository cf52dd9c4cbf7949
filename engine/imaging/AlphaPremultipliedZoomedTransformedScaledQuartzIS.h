#pragma once

#include "engine/imaging/ZoomedTransformedScaledQuartzIS.h"

// Fades everything it draws by an extra alpha factor (the tools' live feedback).
class AlphaPremultipliedZoomedTransformedScaledQuartzIS : public ZoomedTransformedScaledQuartzIS {
public:
    AlphaPremultipliedZoomedTransformedScaledQuartzIS(
        GraphicsContext& context, float alphaFactor, float zoom, float scale);

    void SetAlphaFactor(float factor);
    void SetAlpha(float alpha) override;

private:
    float fAlphaFactor;
};
