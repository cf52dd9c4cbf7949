#include "engine/actions/OptRectSelectionAction.h"

#include "engine/actions/FrameSelection.h"
#include "engine/shapes/CQLShape.h"
#include "engine/shapes/LineEnds.h"

OptRectSelectionAction::OptRectSelectionAction(Layer* layer, const CoordRect& frame)
    : NonDestructiveAction(kCommand, layer, nullptr)
    , fRect(frame)
{
}

int OptRectSelectionAction::ApplyToShape(CQLShape* shape)
{
    TDynamicArray<CQLShape*> one;
    one.Append(shape);
    ApplyToArray(&one);
    return 0;
}

bool OptRectSelectionAction::ApplyToArray(TDynamicArray<CQLShape*>* shapes)
{
    if (!shapes)
        return false;
    TDynamicArray<CQLShape*> candidates;
    for (CQLShape* s : *shapes) {
        if (!s || (uint64_t(s->fFlags) & fObjectFlagMask) != fObjectFlagRequired)
            continue;
        const CoordRect e = InsetCoordRect(s->GetExtents(), GetEndMarksExtent(s->fPenModel));
        if (CoordRectsIntersect(e, fRect))
            candidates.Append(s);
    }
    ApplyFrameSelection(fSrcLayer, fCmd, candidates.begin(), candidates.GetCount(), fRect);
    return true;
}
