/*
 * Do shifts the datum by fOffset and exchanges fKind with the shape's previous kind, so UndoRedo
 * only has to negate the offset first: (2, 3) is reversed by (-2, -3).
 */
#include "engine/undo/EditDatumUndoInfo.h"

#include "engine/shapes/CQLShape.h"

EditDatumUndoInfo::EditDatumUndoInfo(CQLShape* shape, int32_t kind, const CoordPoint& offset)
    : UndoInfo(nullptr)
    , fOffset(offset)
    , fShape(shape)
    , fKind(kind)
{
}

void EditDatumUndoInfo::Do()
{
    if (!fShape)
        return;
    const CoordPoint datum = fShape->GetDatum() + fOffset;
    const int32_t previous = fShape->GetDatumKind();
    int kind = fKind;
    fShape->SetDatum(datum, &kind);
    fKind = previous;
}

void EditDatumUndoInfo::UndoRedo()
{
    UndoInfo::UndoRedo();
    fOffset = CoordPoint(-fOffset.v, -fOffset.h);
    Do();
}
