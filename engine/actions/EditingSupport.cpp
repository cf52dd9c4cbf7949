/*
 * Holds the process-wide table of editing hooks and a few helpers for linked vertices, attached
 * values and highlights. Actions read the table through GetEditingHooks, and SetEditingHooks
 * replaces it whole, so an installer that changes some entries must start from the current ones.
 */
#include "engine/actions/EditingSupport.h"

#include "engine/actions/HighLightCommonAction.h"
#include "engine/shapes/CQLShape.h"
#include "engine/shapes/DBPoint.h"

#include <limits>

namespace {
// The local static is built on first use, so hooks can be installed even during static
// initialization.
EditingHooks& Hooks()
{
    static EditingHooks hooks;
    return hooks;
}
} // namespace

long CountLinkedVertices(CQLShape* shape)
{
    if (!shape)
        return 0;
    long count = 0;
    const long n = shape->GetNumShapePoints();
    for (long i = 0; i < n; ++i) {
        const DBPoint* p = shape->GetShapeDBPointConst(i);
        if (p && p->Follows())
            ++count;
    }
    return count;
}

void RefreshAttachedValues(CQLShape* shape)
{
    const ValueShapeHooks& hooks = GetValueShapeHooks();
    if (!shape || !hooks.fRefresh)
        return;
    if (CQLShape* area = shape->GetAttachedArea())
        hooks.fRefresh(area);
    if (CQLShape* perimeter = shape->GetAttachedPerimeter())
        hooks.fRefresh(perimeter);
}

void SetEditingHooks(const EditingHooks& hooks)
{
    Hooks() = hooks;
}

const EditingHooks& GetEditingHooks()
{
    return Hooks();
}

void InvalidateHighlight(Layer* layer, CQLShape* shape)
{
    if (!shape)
        return;
    // The rectangle spans the full float range, so no handle or highlight falls outside it.
    constexpr float kFar = std::numeric_limits<float>::max();
    HighLightCommonAction(HighLightCommonAction::kInvalidateCommand, layer,
        CoordRect(-kFar, -kFar, kFar, kFar), nullptr)
        .ApplyToShape(shape);
}
