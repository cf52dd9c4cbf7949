#include "engine/actions/CalcSelExtentsMatchIncludeAction.h"

CalcSelExtentsMatchIncludeAction::CalcSelExtentsMatchIncludeAction(
    Layer* layer, const CoordRect& query)
    : CalcSelExtentsMatchCommonAction(layer, query)
{
}

int CalcSelExtentsMatchIncludeAction::AddRect(CQLShape*, const CoordRect& extents, float reach)
{
    if (CoordRectInside(InsetCoordRect(extents, reach), fQueryRect))
        Unite(extents);
    return 0;
}
