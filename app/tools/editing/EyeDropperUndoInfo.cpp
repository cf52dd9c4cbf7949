/*
 * Swaps attributes between the target's unlocked shapes and a stored list, so that doing, undoing
 * and redoing are the same step. SetTarget fills both lists to equal length and must come before
 * the first swap.
 */
#include "app/tools/editing/EyeDropperUndoInfo.h"

#include "engine/actions/ShapeKinds.h"
#include "engine/shapes/CQLShape.h"

namespace {

void AppendUnlockedMembers(CQLShape* shape, TDynamicArray<CQLShape*>& out)
{
    // A locked group ends the descent here, so its unlocked members are left out too.
    if (!shape || shape->IsLocked())
        return;
    if (shape->fShapeType == kGroupKind) {
        const long count = shape->GetShapeCount();
        for (long i = 0; i < count; ++i)
            AppendUnlockedMembers(shape->GetShape(i), out);
        return;
    }
    out.Append(shape);
}

} // namespace

EyeDropperUndoInfo::EyeDropperUndoInfo(Layer* layer)
    : UndoInfo(layer)
{
    fShapes.SetCount(0);
}

void EyeDropperUndoInfo::SetTarget(CQLShape* target, const ShapeAttributes& attributes)
{
    fShapes.SetCount(0);
    AppendUnlockedMembers(target, fShapes);
    fAttributes.assign(size_t(fShapes.GetCount()), attributes);
}

void EyeDropperUndoInfo::Swap()
{
    for (uint64_t i = 0; i < fShapes.GetCount() && i < fAttributes.size(); ++i) {
        CQLShape* shape = fShapes[i];
        ShapeAttributes previous;
        // Read before the new attributes are set, so that the next Swap can restore them.
        shape->GetAttributes(&previous);
        shape->SetAttributes(fAttributes[i], fLayer);
        fAttributes[i] = previous;
    }
}

void EyeDropperUndoInfo::UndoRedo()
{
    Swap();
    UndoInfo::UndoRedo();
}
