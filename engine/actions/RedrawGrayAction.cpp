/*
 * Draws a shape in outline mode if its extents, grown by a small margin, meet the update
 * rectangle.
 */
#include "engine/actions/RedrawGrayAction.h"

#include "engine/actions/RedrawParams.h"
#include "engine/actions/ShapeKinds.h"
#include "engine/actions/ShapeRedraw.h"
#include "engine/document/Layer.h"
#include "engine/shapes/CQLShape.h"
#include "engine/shapes/LineEnds.h"

RedrawGrayAction::RedrawGrayAction(Layer* layer, RedrawParams* params, IS* is)
    : NonDestructiveAction(0, layer, nullptr)
    , fParams(params)
    , fIS(is)
{
}

int RedrawGrayAction::ApplyToShape(CQLShape* shape)
{
    if ((shape->fFlags & CQLShape::kMemberFlag) || !fParams)
        return 0;
    CoordRect e = shape->GetExtents();
    Layer* layer = LayerOfShape(shape, fSrcLayer);
    // A negative inset grows the rectangle; without a layer to convert by, the margin is 4 units
    // as they stand.
    e.Inset(-(layer ? layer->SurfaceToModelLength(4) : 4.0f));
    if (CoordRectsIntersect(e, fParams->fUpdateRect)) {
        // Set for each shape, since RedrawAction puts normal mode into the same params.
        fParams->fMode = RedrawParams::kOutlineMode;
        RedrawShapeCallback(fIS, this, shape, fParams);
    }
    return 0;
}
