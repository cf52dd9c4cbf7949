/*
 * Narrows the given shapes to unselected ones that pass the flag filter and fit the frame, then
 * hands them to fSelector in one batch. A single shape and a whole layer both go through
 * ApplyToArray, so the tests are the same for each.
 */
#include "engine/actions/RectSelectionAction.h"

#include "engine/document/Layer.h"

#include "engine/shapes/CQLShape.h"
#include "engine/shapes/LineEnds.h"

RectSelectionAction::RectSelectionAction(Layer* layer, const CoordRect& frame)
    : NonDestructiveAction(kCommand, layer, nullptr)
    , fRect(frame)
{
}

int RectSelectionAction::ApplyToShape(CQLShape* shape)
{
    fOne.SetCount(0);
    fOne.Append(shape);
    ApplyToArray(&fOne);
    return 0;
}

bool RectSelectionAction::ApplyToArray(TDynamicArray<CQLShape*>* shapes)
{
    if (!shapes)
        return false;
    TDynamicArray<CQLShape*>& candidates = fCandidates;
    candidates.SetCount(0);
    for (CQLShape* s : *shapes) {
        if (!s || s->IsSelected() || (uint64_t(s->fFlags) & fObjectFlagMask) != fObjectFlagRequired)
            continue;
        // Extents are shrunk by the end marks, so a mark may stick out: with a left edge of 10,
        // marks of 3 and a frame starting at 12, the tested edge is 13 and passes.
        const CoordRect e = InsetCoordRect(s->GetExtents(), GetEndMarksExtent(s->fPenModel));
        if (CoordRectInside(e, fRect))
            candidates.Append(s);
    }
    fSelector.Apply(fSrcLayer, fCmd, candidates.begin(), candidates.GetCount(), fRect);
    return true;
}

bool RectSelectionAction::ApplyToLayer(bool)
{
    if (!fSrcLayer)
        return true;
    // A shape wholly inside the frame meets it: the index gives those, in list order.
    TDynamicArray<CQLShape*> shapes;
    std::vector<CQLShape*> meeting;
    if (fSrcLayer->CollectShapesMeeting(fRect, false, &meeting)) {
        for (CQLShape* s : meeting)
            shapes.Append(s);
    } else {
        for (CQLShape* s = fSrcLayer->GetFirstShape(); s; s = s->fNext)
            shapes.Append(s);
    }
    return ApplyToArray(&shapes);
}
