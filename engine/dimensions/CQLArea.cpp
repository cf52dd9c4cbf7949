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

void CQLArea::DrawAfterText(IS* is, const CoordRect& surfaceRect, const CoordPoint& textOrigin)
{
    // Square units: a "2" at half size just after the value text, its top at the text's top.
    const float zoom = LabelZoom(is, GetSurfaceManager());
    const float k = zoom * DimensionTextOutputFactor(is);
    const float width = GetTextWidth() * k;
    const CoordPoint centre {
        (surfaceRect.top + surfaceRect.bottom) / 2, (surfaceRect.left + surfaceRect.right) / 2};
    const CoordPoint at {std::trunc(centre.v + textOrigin.v * k), std::trunc(centre.h + width / 2)};
    DrawValueText(is, "2", CoordPoint(), at, 0.5f);
}
