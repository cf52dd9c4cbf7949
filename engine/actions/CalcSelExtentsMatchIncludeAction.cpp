/*
 * Tests the shrunken extents against the query but unites the full ones, so fRect can stick out of
 * the query rectangle by the end marks.
 */
#include "engine/actions/CalcSelExtentsMatchIncludeAction.h"

CalcSelExtentsMatchIncludeAction::CalcSelExtentsMatchIncludeAction(
    Layer* layer, const CoordRect& query)
    : CalcSelExtentsMatchCommonAction(layer, query)
{
}

bool CalcSelExtentsMatchIncludeAction::ApplyToLayer(bool fromBack)
{
    return ApplyToLayerWithin(fQueryRect, fromBack);
}

int CalcSelExtentsMatchIncludeAction::AddRect(CQLShape*, const CoordRect& extents, float reach)
{
    if (CoordRectInside(InsetCoordRect(extents, reach), fQueryRect))
        Unite(extents);
    return 0;
}
