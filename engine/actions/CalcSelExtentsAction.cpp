/*
 * Turns each visit into a measurement: ApplyToShape works out extents and reach, the derived
 * AddRect decides what counts, and Unite grows fRect.
 */
#include "engine/actions/CalcSelExtentsAction.h"

#include "engine/actions/ShapeKinds.h"
#include "engine/shapes/CQLShape.h"
#include "engine/shapes/LineEnds.h"

CalcSelExtentsAction::CalcSelExtentsAction(Layer* layer)
    : NonDestructiveAction(0, layer, nullptr)
{
}

int CalcSelExtentsAction::ApplyToShape(CQLShape* shape)
{
    const float reach
        = IsDimensionKind(shape->fShapeType) ? 0.0f : GetEndMarksExtent(shape->fPenModel);
    AddRect(shape, shape->GetExtents(), reach);
    // AddRect's result is dropped, so no rectangle can cut the measuring walk short.
    return 0;
}

void CalcSelExtentsAction::Unite(const CoordRect& r)
{
    UnionValidCoordRects(fRect, r, fRect);
}

CalcSelExtentsMatchCommonAction::CalcSelExtentsMatchCommonAction(
    Layer* layer, const CoordRect& query)
    : CalcSelExtentsAction(layer)
    , fQueryRect(kEmptyBounds)
{
    fQueryRect = query;
}
