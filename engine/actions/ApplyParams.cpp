/*
 * Runs a visitor over shapes taken from an array, a group, a layer's list or the selection. The
 * walks hand their shapes to FilterAndApply, which asks CanApplyTo, tests the flag mask and then
 * calls ApplyToShape. Its bool travels back up, so a false from one visit ends the walk there. The
 * two derived classes differ from the base in which shapes CanApplyTo lets through.
 */
#include "engine/actions/ApplyParams.h"

#include "engine/document/Layer.h"
#include "engine/shapes/CQLShape.h"

#include <cmath>
#include <vector>

ApplyParams::ApplyParams(bool changesContent, int16_t cmd, Layer* src, Layer* dest)
    : fActionChangesContent(changesContent)
    , fCmd(cmd)
    , fSrcLayer(src)
    , fDestLayer(dest)
{
}

ApplyParams::~ApplyParams() = default;

bool ApplyParams::IsAction()
{
    return false;
}

bool ApplyParams::CanApplyTo(CQLShape* shape)
{
    if (!shape)
        return false;
    // A lock matters here just for negative commands: with fCmd -858 a locked shape is skipped,
    // with 1020 it is visited.
    return !(fCmd < 0 && shape->IsLocked());
}

int ApplyParams::ApplyToShape(CQLShape*)
{
    return 0;
}

bool ApplyParams::FilterAndApply(CQLShape* shape)
{
    if (!CanApplyTo(shape))
        return true;
    // With the default mask 0x4000 and required value 0, a shape that has bit 0x4000 set is passed
    // over. Skipping returns true, so the walk goes on.
    if (!IgnoresFlagFilter() && (uint64_t(shape->fFlags) & fObjectFlagMask) != fObjectFlagRequired)
        return true;
    // The result is a set of bits: 0 or 1 continues, 2 or 3 stops.
    return (ApplyToShape(shape) & kStopWalk) == 0;
}

bool ApplyParams::ApplyToArray(TDynamicArray<CQLShape*>* shapes)
{
    if (!shapes)
        return false;
    uint64_t i = 0;
    while (i < shapes->GetCount()) {
        const uint64_t before = shapes->GetCount();
        if (!FilterAndApply((*shapes)[i]))
            return false;
        // When a visit removes its shape from the array, the next one slides into slot i, so the
        // index must stay. Removing A from A, B, C at index 0 leaves B at 0.
        if (shapes->GetCount() == before)
            ++i;
    }
    return true;
}

bool ApplyParams::ApplyToGroupMembers(CQLShape* group, bool forward)
{
    if (!group)
        return true;
    // The count is read once, so a forward walk relies on the visits leaving the membership alone.
    const long n = group->GetShapeCount();
    if (forward) {
        bool result = true;
        for (long i = 0; i < n && result; ++i)
            result = FilterAndApply(group->GetShape(i));
        return result;
    }
    for (long i = n - 1; i >= 0; --i) {
        if (!FilterAndApply(group->GetShape(i)))
            return false;
    }
    return true;
}

bool ApplyParams::ApplyToLayer(bool fromBack)
{
    if (!fSrcLayer)
        return true;
    CQLShape* shape = fromBack ? fSrcLayer->GetFirstShape() : fSrcLayer->GetLastShape();
    while (shape) {
        CQLShape* following = fromBack ? shape->fNext : shape->fPrev;
        // Walks over many shapes wait on memory: start loading the next shape now.
        __builtin_prefetch(following);
        if (!FilterAndApply(shape))
            return false;
        // This neighbour was read before the visit, so a visit may unlink its own shape but must
        // leave the neighbour alive.
        shape = following;
    }
    return true;
}

bool ApplyParams::ApplyToLayerWithin(const CoordRect& r, bool fromBack)
{
    std::vector<CQLShape*> shapes;
    // Room for the rounding of what the visits compare.
    const double slack = 1e-5
            * (std::fabs(double(r.top)) + std::fabs(double(r.left)) + std::fabs(double(r.bottom))
                + std::fabs(double(r.right)))
        + 1e-6;
    // The slack grows with the coordinates, as float rounding does: edges 0, 0, 1000, 1000 give
    // 0.020001.
    const CoordRect around(float(r.top - slack), float(r.left - slack), float(r.bottom + slack),
        float(r.right + slack));
    // The qualified call is needed: overrides of ApplyToLayer call this method, and a virtual call
    // would recurse without end.
    if (!fSrcLayer || !std::isfinite(slack)
        || !fSrcLayer->CollectShapesMeeting(around, !fromBack, &shapes))
        return ApplyParams::ApplyToLayer(fromBack);
    for (CQLShape* shape : shapes) {
        if (!FilterAndApply(shape))
            return false;
    }
    return true;
}

bool ApplyParams::ApplyToSelection()
{
    // A missing layer gives false here, while ApplyToLayer gives true for it.
    return fSrcLayer ? ApplyToArray(fSrcLayer->GetSelectionArray()) : false;
}

NonDestructiveAction::NonDestructiveAction(int16_t cmd, Layer* src, Layer* dest)
    : ApplyParams(false, cmd, src, dest)
{
}

NonDestructiveAction::NonDestructiveAction(Layer* src, Layer* dest)
    : NonDestructiveAction(0, src, dest)
{
}

bool NonDestructiveAction::IsAction()
{
    return true;
}

bool NonDestructiveAction::CanApplyTo(CQLShape* shape)
{
    // Drops the base's lock test, so negative commands reach locked shapes too.
    return shape != nullptr;
}

DestructiveAction::DestructiveAction(int16_t cmd, Layer* src)
    : ApplyParams(true, cmd, src, nullptr)
{
}

bool DestructiveAction::IsAction()
{
    return true;
}

bool DestructiveAction::CanApplyTo(CQLShape* shape)
{
    return shape && !shape->IsLocked();
}
