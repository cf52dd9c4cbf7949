/*
 * Deletes shapes one at a time. A visit first cuts the ties to attached values and linked data,
 * then takes the shape out of the layer, and frees it last, since the earlier steps still use it.
 */
#include "engine/actions/DeleteAction.h"

#include "engine/actions/EditingSupport.h"
#include "engine/document/Layer.h"
#include "engine/shapes/CQLShape.h"

DeleteAction::DeleteAction(Layer* layer)
    : DeleteCommonAction(0, layer)
{
}

int DeleteAction::ApplyToShape(CQLShape* shape)
{
    // The values are detached while the link table still exists, as the table is cleared right
    // after.
    if (shape->fLinks.GetCount() != 0) {
        if (auto detach = GetEditingHooks().fDetachValue) {
            for (CQLShape* value : {shape->GetAttachedArea(), shape->GetAttachedPerimeter()})
                if (value)
                    detach(value);
        }
    }
    // Clearing the table frees the entries' data blocks.
    shape->ClearLinkTable();
    shape->PrepareForDelete(fSrcLayer);
    if (fSrcLayer)
        fSrcLayer->UnlinkShape(shape);
    delete shape;
    return 1;
}

bool DeleteAction::ApplyToLayer(bool fromBack)
{
    if (!fSrcLayer)
        return true;
    CQLShape* shape = fromBack ? fSrcLayer->GetFirstShape() : fSrcLayer->GetLastShape();
    while (shape) {
        // Read before the visit, because ApplyToShape frees the shape and its fNext and fPrev with
        // it.
        CQLShape* following = fromBack ? shape->fNext : shape->fPrev;
        if (shape->IsContainer())
            shape->SetShapeCount(0);
        if (!FilterAndApply(shape))
            return false;
        shape = following;
    }
    return true;
}
