/*
 * Scales a copy of each shape's extents, widens flat ones, and unites those that meet the query
 * once grown by the reach. ApplyToLayer narrows the walk where the scale allows it.
 */
#include "engine/actions/CalcSelExtentsMatchIntersectAction.h"

#include "engine/actions/ShapeKinds.h"
#include "engine/document/Layer.h"
#include "engine/shapes/CQLShape.h"
#include "engine/shapes/LineEnds.h"

#include <cmath>

CalcSelExtentsMatchIntersectAction::CalcSelExtentsMatchIntersectAction(
    Layer* layer, const CoordRect& query, double scale)
    : CalcSelExtentsMatchCommonAction(layer, query)
    , fScale(scale)
{
}

int CalcSelExtentsMatchIntersectAction::ApplyToShape(CQLShape* shape)
{
    CoordRect e = shape->GetExtents();
    ScaleCoordRect(e, float(fScale));
    // A horizontal line has height 0, and Unite ignores empty rectangles, so without the widening
    // the line would never count.
    if (e.Height() == 0 || e.Width() == 0) {
        Layer* layer = LayerOfShape(shape, fSrcLayer);
        e.Inset(-(layer ? layer->SurfaceToModelLength(1) : 1.0f));
    }
    const float reach
        = IsDimensionKind(shape->fShapeType) ? 0.0f : GetEndMarksExtent(shape->fPenModel);
    AddRect(shape, e, reach);
    return 0;
}

bool CalcSelExtentsMatchIntersectAction::ApplyToLayer(bool fromBack)
{
    // The narrowed walk goes by unscaled extents. At a factor of 2, a shape at 100 is compared at
    // 200 and could be missed, so the whole list is walked.
    if (fScale != 1 || !fSrcLayer)
        return ApplyParams::ApplyToLayer(fromBack);
    // Flat extents are widened by a surface unit before they are compared.
    const float widen = std::fabs(fSrcLayer->SurfaceToModelLength(1));
    return ApplyToLayerWithin(InsetCoordRect(fQueryRect, -widen), fromBack);
}

int CalcSelExtentsMatchIntersectAction::AddRect(CQLShape*, const CoordRect& extents, float reach)
{
    if (CoordRectsIntersect(InsetCoordRect(extents, -reach), fQueryRect))
        Unite(extents);
    return 0;
}
