/*
 * Shrinks the extents by the reach before uniting them: 0 to 50 with reach 5 counts as 5 to 45.
 */
#include "engine/actions/CalcSelExtentsMatchAllAction.h"

CalcSelExtentsMatchAllAction::CalcSelExtentsMatchAllAction(Layer* layer)
    : CalcSelExtentsAction(layer)
{
}

int CalcSelExtentsMatchAllAction::AddRect(CQLShape*, const CoordRect& extents, float reach)
{
    Unite(InsetCoordRect(extents, reach));
    return 0;
}
