/*
 * Hands the scale to the base class and keeps the zoom just to report it.
 */
#include "engine/imaging/ZoomedTransformedScaledQuartzIS.h"

ZoomedTransformedScaledQuartzIS::ZoomedTransformedScaledQuartzIS(
    GraphicsContext& context, float zoom, float scale)
    : TransformedScaledQuartzIS(context, scale)
    , fZoom(zoom)
{
}

float ZoomedTransformedScaledQuartzIS::GetZoom()
{
    return fZoom;
}
