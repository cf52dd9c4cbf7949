/*
 * Walks shapes depth first and hands those that IsWanted accepts to the sink, a parent before its
 * members and siblings in index order.
 */
#include "engine/fileio/GatherShapeAction.h"

#include "engine/shapes/CQLBitmap.h"
#include "engine/shapes/CQLShape.h"

void GatherShapeAction::GatherFromShape(CQLShape* shape)
{
    if (!shape)
        return;
    if (IsWanted(shape) && fSink)
        fSink(shape);
    if (!shape->IsContainer())
        return;
    for (long i = 0; i < shape->GetShapeCount(); ++i)
        GatherFromShape(shape->GetShape(i));
}

void GatherShapeAction::GatherFromArray(const TDynamicArray<CQLShape*>& shapes)
{
    for (uint64_t i = 0; i < shapes.GetCount(); ++i)
        GatherFromShape(shapes[i]);
}

bool GatherBitmapsAction::IsWanted(CQLShape* shape)
{
    return dynamic_cast<CQLBitmap*>(shape) != nullptr;
}

bool GatherGroupMembersAction::IsWanted(CQLShape*)
{
    return true;
}

bool GatherFillTypeShapesAction::IsWanted(CQLShape* shape)
{
    bool wanted = false;
    // The callback returns nothing, so it cannot end the enumeration; the flag is only raised, and
    // a later fill of another type leaves it set.
    shape->EnumerateFillModels([&](FillModel* fill, int*) {
        if (fill && fill->fFillType == fFillType)
            wanted = true;
    });
    return wanted;
}
