/*
 * Maps each visited shape between the two boxes by passing itself to the shape's Map, then brings
 * extents, datum and attached values up to date.
 */
#include "engine/actions/MapAction.h"

#include "engine/shapes/CQLShape.h"

namespace {
// The types whose extents the mapping leaves stale.
bool RecalculatesAfterMap(int type)
{
    switch (type) {
    case 1:
    case 3:
    case 4:
    case 9:
    case 10:
    case 11:
    case 12:
    case 14:
    case 20:
    case 21:
    case 22:
    case 23:
    case 24:
    case 31:
    case 32:
    case 41:
    case 48:
    case 51:
    case 53:
    case 65:
    case 66:
    case 67:
    case 68:
    case 69:
    case 70:
    case 71:
    case 100:
    case 101:
    case 102:
        return true;
    default:
        return false;
    }
}
} // namespace

MapAction::MapAction(
    Layer* layer, const CoordRect& source, const CoordRect& destination, uint8_t signedMapping)
    : DestructiveAction(0, layer)
    , fSrcRect(source)
    , fDstRect(destination)
    , fMode(signedMapping)
{
}

int MapAction::ApplyToShape(CQLShape* shape)
{
    // Marks the place the shape is leaving; the later calls cover its new place, before and after
    // the extents are recalculated.
    shape->Invalidate();
    shape->Map(this);
    shape->Invalidate();
    if (RecalculatesAfterMap(shape->fShapeType))
        shape->RecalcExtents();
    shape->UpdateDatum();
    shape->Invalidate();
    const ValueShapeHooks& hooks = GetValueShapeHooks();
    // The attached area and perimeter values depend on the shape, so they are refreshed once its
    // geometry is final.
    if (hooks.fRefresh) {
        if (CQLShape* area = shape->GetAttachedArea())
            hooks.fRefresh(area);
        if (CQLShape* perimeter = shape->GetAttachedPerimeter())
            hooks.fRefresh(perimeter);
    }
    return 1;
}
