/*
 * Multiplies each alpha set through this class by a stored factor before handing it to the
 * context, leaving other drawing to the base class.
 */
#include "engine/imaging/AlphaPremultipliedZoomedTransformedScaledQuartzIS.h"

#include "platform/graphics/GraphicsContext.h"

AlphaPremultipliedZoomedTransformedScaledQuartzIS::AlphaPremultipliedZoomedTransformedScaledQuartzIS(
    GraphicsContext& context, float alphaFactor, float zoom, float scale)
    : ZoomedTransformedScaledQuartzIS(context, zoom, scale)
    , fAlphaFactor(alphaFactor)
{
}

void AlphaPremultipliedZoomedTransformedScaledQuartzIS::SetAlphaFactor(float factor)
{
    fAlphaFactor = factor;
    ForgetLastLine();
}

// Neither value is clamped here: alpha 0.5 with factor 0.5 sends 0.25.
void AlphaPremultipliedZoomedTransformedScaledQuartzIS::SetAlpha(float alpha)
{
    Context().SetAlpha(alpha * fAlphaFactor);
}
