#include "engine/dimensions/CQLArea.h"

#include "engine/dimensions/DimensionTextDrawing.h"
#include "engine/dimensions/ValueFormatting.h"
#include "engine/dimensions/ValueLabelInfo.h"
#include "engine/imaging/IS.h"

#include <cmath>

void CQLArea::ComputeValue(CQLShape* shape, ValueLabelInfo* info) const
{
    ComputeAreaValue(shape, info);
}

void CQLArea::DrawAfterText(IS* is, const CoordRect& surfaceRect)
{
    // Square units: a "2" at half size just after the value text, raised.
    const float zoom = GetSurfaceManager() ? GetSurfaceManager()->GetZoom() : 1.0f;
    const float k = zoom * DimensionTextOutputFactor(is);
    const float width = GetTextWidth() * k;
    const float height = GetLineHeight() * k;
    const CoordPoint centre {
        (surfaceRect.top + surfaceRect.bottom) / 2, (surfaceRect.left + surfaceRect.right) / 2};
    const CoordPoint at {std::trunc(centre.v - height / 4), std::trunc(centre.h + width / 2)};
    DrawValueText(is, "2", CoordPoint(), at, 0.5f);
}
