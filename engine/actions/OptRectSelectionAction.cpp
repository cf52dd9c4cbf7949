/*
 * Narrows the given shapes to those that pass the flag filter and whose extents, adjusted for end
 * marks, meet the frame, then lets FrameSelector change the selection. Single shapes and arrays
 * both go through ApplyToArray.
 */
#include "engine/actions/OptRectSelectionAction.h"

#include "engine/shapes/CQLShape.h"
#include "engine/shapes/LineEnds.h"

OptRectSelectionAction::OptRectSelectionAction(Layer* layer, const CoordRect& frame)
    : NonDestructiveAction(kCommand, layer, nullptr)
    , fRect(frame)
{
}

int OptRectSelectionAction::ApplyToShape(CQLShape* shape)
{
    // fOne is kept apart from fCandidates because ApplyToArray clears the latter before reading
    // its input.
    fOne.SetCount(0);
    fOne.Append(shape);
    ApplyToArray(&fOne);
    return 0;
}

bool OptRectSelectionAction::ApplyToLayer(bool fromBack)
{
    return ApplyToLayerWithin(fRect, fromBack);
}

bool OptRectSelectionAction::ApplyToArray(TDynamicArray<CQLShape*>* shapes)
{
    if (!shapes)
        return false;
    TDynamicArray<CQLShape*>& candidates = fCandidates;
    candidates.SetCount(0);
    for (CQLShape* s : *shapes) {
        if (!s || (uint64_t(s->fFlags) & fObjectFlagMask) != fObjectFlagRequired)
            continue;
        const CoordRect e = InsetCoordRect(s->GetExtents(), GetEndMarksExtent(s->fPenModel));
        if (CoordRectsIntersect(e, fRect))
            candidates.Append(s);
    }
    fSelector.Apply(fSrcLayer, fCmd, candidates.begin(), candidates.GetCount(), fRect);
    return true;
}
