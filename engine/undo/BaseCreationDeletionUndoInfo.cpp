/*
 * Moves shapes out of a layer and back in, for records that create or delete. TakeOut detaches
 * shared resources and links and then removes the shapes; PutBack reverses this, using the same
 * array and position map. Shapes that remain out end in DeleteOutShapes.
 */
#include "engine/undo/BaseCreationDeletionUndoInfo.h"

#include "engine/actions/DeleteAction.h"
#include "engine/shapes/CQLShape.h"
#include "engine/shapes/DBPoint.h"

BaseCreationDeletionUndoInfo::BaseCreationDeletionUndoInfo(Layer* layer)
    : UndoInfo(layer)
{
}

BaseCreationDeletionUndoInfo::~BaseCreationDeletionUndoInfo() = default;

void BaseCreationDeletionUndoInfo::TakeOut(ShapeArray* shapes, ShapePositionMap* positions)
{
    if (!fLayer || !shapes)
        return;
    fLayer->DeselectAll();
    ShapeArray removable;
    // The caller's array is rewritten to hold just the shapes really taken out, so PutBack won't
    // insert a locked shape that never left.
    removable.Reserve(shapes->GetCount());
    for (CQLShape* shape : *shapes) {
        if (!shape->IsLocked())
            removable.Append(shape);
    }
    *shapes = removable;
    for (CQLShape* shape : *shapes) {
        shape->DetachSharedResources(fResources.get());
        const long n = shape->GetNumShapePoints();
        for (long i = 0; i < n; ++i) {
            DBPoint* p = shape->GetShapeDBPoint(i);
            if (!p || !p->Follows())
                continue;
            // The link is noted before the vertex becomes plain, since afterwards it would no
            // longer count as following.
            fLinks[p] = p->GetLinkPointer();
            p->SetPlainPoint(p->GetCoordPoint());
        }
    }
    fLayer->RemoveShapes(shapes, positions, true);
}

void BaseCreationDeletionUndoInfo::RestoreLinks()
{
    for (const auto& [vertex, link] : fLinks) {
        // The follower entry stayed in the linked point while the vertex was out.
        if (vertex->GetLinkPointer() == link)
            vertex->SetLinkedPoint(link);
    }
    fLinks.clear();
}

void BaseCreationDeletionUndoInfo::PutBack(ShapeArray* shapes, ShapePositionMap* positions)
{
    if (!fLayer || !shapes || shapes->GetCount() == 0)
        return;
    fLayer->DeselectAll();
    // Runs from last to first, the reverse of TakeOut; testing before the decrement lets the
    // unsigned counter stop after index 0.
    for (uint64_t k = shapes->GetCount(); k-- > 0;) {
        CQLShape* shape = (*shapes)[k];
        shape->ReattachSharedResources(fResources.get());
        if (!(shape->fNext && shape->fNext->GetOwner()))
            shape->RecalcExtents();
    }
    RestoreLinks();
    fLayer->InsertShapes(shapes, positions, true);
    fLayer->SelectShapes(shapes, true);
}

void BaseCreationDeletionUndoInfo::DeleteOutShapes(ShapeArray* shapes)
{
    RestoreLinks();
    if (!shapes)
        return;
    DeleteAction deleter(nullptr);
    for (CQLShape* shape : *shapes)
        deleter.ApplyToShape(shape);
    // Leaves no pointers to the deleted shapes in the caller's array.
    shapes->SetCount(0);
}
