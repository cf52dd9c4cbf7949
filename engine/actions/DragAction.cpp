/*
 * Moves a shape and its datum by the offset that applies to it, choosing the method by shape type:
 * groups pass the move on to their members, values and dimension texts go to the drag hook, and
 * other shapes are offset directly. Offsets come from the single fOffset or, once it has entries,
 * from the per-shape table, which should be filled before the visit starts.
 */
#include "engine/actions/DragAction.h"

#include "engine/actions/EditingSupport.h"
#include "engine/actions/ShapeKinds.h"
#include "engine/document/Layer.h"
#include "engine/shapes/CQLShape.h"
#include "engine/shapes/MoveLinkedObjects.h"

namespace {
bool IsValueType(int32_t type)
{
    return type == 74 || type == 75;
}
} // namespace

DragAction::DragAction(Layer* layer, const CoordPoint& offset)
    : DestructiveAction(0, layer)
    , fOffset(offset)
{
}

// The index stores positions in fShapeOffsets, so entries may be appended or changed in place, but
// removing or reordering them would lead lookups to the wrong offset.
void DragAction::SetShapeOffset(CQLShape* shape, const CoordPoint& offset)
{
    if (auto it = fIndex.find(shape); it != fIndex.end()) {
        fShapeOffsets[it->second].fOffset = offset;
        return;
    }
    fIndex.emplace(shape, fShapeOffsets.size());
    fShapeOffsets.push_back({shape, offset});
}

CoordPoint DragAction::OffsetFor(CQLShape* shape)
{
    if (fShapeOffsets.empty())
        return fOffset;
    CQLShape* top = shape ? shape->GetTopOwner() : nullptr;
    auto it = fIndex.find(top ? top : shape);
    // Once the table is in use, a shape without an entry gets a zero offset, not fOffset.
    return it == fIndex.end() ? CoordPoint() : fShapeOffsets[it->second].fOffset;
}

void DragAction::NegateOffsets()
{
    if (fShapeOffsets.empty()) {
        fOffset = CoordPoint(-fOffset.v, -fOffset.h);
        return;
    }
    for (DragOffsetEntry& e : fShapeOffsets)
        e.fOffset = CoordPoint(-e.fOffset.v, -e.fOffset.h);
}

int DragAction::ApplyToShape(CQLShape* shape)
{
    if (fSrcLayer && fSrcLayer->GetSelectionCount() == 1 && fSrcLayer->GetSelection()[0] == shape
        && shape->IsAssociative() && CheckLinkedAssocDimSelection(fSrcLayer->GetSelection()))
        return 0;
    const CoordPoint d = OffsetFor(shape);
    const int32_t type = shape->fShapeType;
    const bool group = type == 51 || type == 53;
    shape->Invalidate();
    if (group) {
        shape->Invalidate();
        ApplyToGroupMembers(shape, true);
        shape->RecalcExtents();
        shape->Invalidate();
    } else if (IsValueType(type) || type == 79 || (type == 90 && fLabelDrag)) {
        // A value inside an owner just recomputes its extents; a free one is moved by the hook, if
        // installed.
        if (IsValueType(type) && shape->GetOwner())
            shape->RecalcExtents();
        else if (auto drag = GetEditingHooks().fDragAnnotation)
            drag(this, shape, d);
    } else {
        shape->Offset(d);
    }
    shape->Invalidate();
    if (!group) {
        for (CQLShape* value : {shape->GetAttachedArea(), shape->GetAttachedPerimeter()}) {
            if (!value)
                continue;
            // The values that follow their shape; those shown partly get redrawn.
            const uint16_t f = GetLabelFlags(value);
            // Bit 1 marks a value that follows the shape and bit 2 one that also needs redrawing,
            // before and after its extents change.
            if (!(f & 1))
                continue;
            const bool redraw = f & 2;
            if (redraw)
                value->Invalidate();
            value->RecalcExtents();
            if (redraw)
                value->Invalidate();
        }
    }
    shape->SetDatum(shape->GetDatum() + d);
    return 1;
}
