/*
 * Gathers the geometry of one group's members into fRect. Nested containers recurse: AddRect calls
 * ApplyToGroupMembers, which comes back to AddRect through ApplyToShape.
 */
#include "engine/actions/CalcSelExtentsExactGroupExtentAction.h"

#include "engine/actions/ShapeKinds.h"
#include "engine/shapes/PenExtents.h"
#include "engine/shapes/CQLShape.h"

CalcSelExtentsExactGroupExtentAction::CalcSelExtentsExactGroupExtentAction(
    Layer* layer, CQLShape* group)
    : CalcSelExtentsAction(layer)
    , fGroup(group)
{
}

int CalcSelExtentsExactGroupExtentAction::AddRect(CQLShape* shape, const CoordRect& extents, float)
{
    if (shape->GetTopOwner() != fGroup)
        return 0;
    if (shape->IsContainer()) {
        ApplyToGroupMembers(shape, true);
        return 0;
    }
    const int32_t type = shape->fShapeType;
    if (type == kLineKind || type == kDimensionLineKind) {
        Unite(CoordRect(shape->GetShapePoint(0), shape->GetShapePoint(1)));
    } else if (type >= 65 && type <= 70) {
        Unite(extents);
    } else {
        // The pen's outside part is taken off each side: with a width of 2, extents from 0 to 100
        // count as 2 to 98.
        Unite(InsetCoordRect(extents, GetOutsideWidth(shape->fPenModel)));
    }
    return 0;
}
