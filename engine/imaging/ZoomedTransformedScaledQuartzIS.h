#pragma once

#include "engine/imaging/TransformedScaledQuartzIS.h"

// The screen view's imaging system: reports the zoom; path coordinates are multiplied by the
// scale alone.
class ZoomedTransformedScaledQuartzIS : public TransformedScaledQuartzIS {
public:
    ZoomedTransformedScaledQuartzIS(GraphicsContext& context, float zoom, float scale);

    float GetZoom() override;

private:
    float fZoom;
};
