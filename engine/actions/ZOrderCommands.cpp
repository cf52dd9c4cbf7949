/*
 * Changes the stacking order of the selected shapes in a layer's linked list, where fNext leads to
 * the front and fPrev to the back. Each command takes the selection through TakeSelection, finds a
 * place with the search functions and moves shapes through Mover, which logs a neighbour for undo.
 * Groups travel with their members, and value labels and dimension parts move only when the shape
 * they belong to is selected. The direction in which a command walks the selection keeps the
 * selected shapes in their relative order.
 */
#include "engine/actions/ZOrderCommands.h"

#include "engine/document/Layer.h"
#include "engine/document/ValueShapeQueries.h"
#include "engine/shapes/CQLShape.h"

namespace {

bool IsAnnotation(const CQLShape* s)
{
    const int32_t t = s->fShapeType;
    return t == kAreaValueTypeId || t == kPerimeterValueTypeId || t == kDimensionStringTypeId
        || t == kDimensionLineTypeId;
}

bool IsUnselectedAnnotation(Layer* layer, CQLShape* s)
{
    return s && IsAnnotation(s) && !layer->IsInSelection(s) && !s->IsSelected();
}

bool IsTopSelected(Layer* layer, CQLShape* s)
{
    if (!s)
        return false;
    // The outermost owner decides, so a shape deep in nested groups counts as selected with the
    // whole group.
    CQLShape* top = s->GetTopOwner();
    return top && (top->IsSelected() || layer->IsInSelection(top));
}

// The first shape after the container that is not one of its members.
CQLShape* AfterMembers(CQLShape* container)
{
    CQLShape* s = container->fNext;
    // Relies on members standing right behind their container in the list: for G, a, b, X the
    // answer is X.
    while (s && s != container && s->GetTopOwner() == container)
        s = s->fNext;
    return s;
}

class Mover {
public:
    Mover(Layer* layer, ZOrderLog* log)
        : fLayer(layer)
        , fLog(log)
    {
    }
    // Moves one shape, logging how to put it back (mode 3: after its previous neighbour,
    // 2: before its next one).
    void MoveOne(CQLShape* s, CQLShape* reference, int mode, int16_t undoMode)
    {
        if (!CanChangeZOrder(fLayer, s))
            return;
        // Logged before the move, because the move changes the very links that are read here.
        if (fLog)
            fLog->Append({s, undoMode == 3 ? s->fPrev : s->fNext, undoMode});
        fLayer->MoveShape(s, reference, mode);
        s->Invalidate();
    }
    // The shape, then its members in index order, to the same place.
    void MoveWithMembers(CQLShape* s, CQLShape* reference, int mode)
    {
        if (!CanChangeZOrder(fLayer, s))
            return;
        // The container goes first and each member lands after the one before, so G, a, b keep
        // that order in front of the reference.
        MoveOne(s, reference, mode, 3);
        if (!s->IsContainer())
            return;
        const long n = s->GetShapeCount();
        for (long i = 0; i < n; ++i)
            if (CQLShape* m = s->GetShape(i))
                MoveOne(m, reference, mode, 3);
    }

    Layer* fLayer;
    ZOrderLog* fLog;
};

// The unlocked selection in list order, without group members (they follow their group).
bool TakeSelection(Layer* layer, ShapeArray* out)
{
    if (!layer)
        return false;
    // This really deselects the locked shapes; they stay deselected after the command.
    Layer::DeselectLockedShapes(layer);
    Layer::GetSelectedShapes(layer, out);
    ShapeArray top;
    top.Reserve(out->GetCount());
    for (CQLShape* s : *out)
        if (!s->GetOwner())
            top.Append(s);
    *out = top;
    return out->GetCount() != 0;
}

} // namespace

bool CanChangeZOrder(Layer* layer, CQLShape* shape)
{
    if (!shape)
        return false;
    if (!IsAnnotation(shape))
        return true;
    const int32_t t = shape->fShapeType;
    if (t == kAreaValueTypeId || t == kPerimeterValueTypeId)
        return IsTopSelected(layer, QueryMeasuredShape(shape));
    if (t == kDimensionLineTypeId)
        return IsTopSelected(layer, shape);
    // A dimension text moves with a value or a dimension line shape that may move.
    CQLShape* owner = shape->GetOwner();
    // A dimension text without an owner stays where it is.
    if (!owner)
        return false;
    if (owner->fShapeType == kAreaValueTypeId || owner->fShapeType == kPerimeterValueTypeId)
        return IsTopSelected(layer, QueryMeasuredShape(owner));
    if (owner->fShapeType == kDimensionLineTypeId)
        return IsTopSelected(layer, owner);
    return false;
}

CQLShape* FindShapeInFront(Layer* layer, CQLShape* shape)
{
    CQLShape* p = shape;
    while (p) {
        if (p->IsContainer())
            return AfterMembers(p);
        CQLShape* next = p->fNext;
        // Unselected annotations do not count as a step: from S in S, label, T the answer is T.
        if (IsUnselectedAnnotation(layer, next)) {
            p = next;
            continue;
        }
        return next;
    }
    return nullptr;
}

CQLShape* FindInsertionPointInFront(Layer* layer, CQLShape* shape)
{
    CQLShape* q = FindShapeInFront(layer, shape);
    if (!q)
        return nullptr;
    if (q->IsContainer())
        return AfterMembers(q);
    // Moving A in A, B, C finds B in front and answers C; placed behind C, A gives B, A, C. Null
    // means B is the last, and the caller moves to the front instead.
    CQLShape* next = q->fNext;
    if (IsUnselectedAnnotation(layer, next))
        return FindShapeInFront(layer, next);
    return next;
}

CQLShape* FindShapeBehind(Layer*, CQLShape* shape)
{
    for (CQLShape* s = shape ? shape->fPrev : nullptr; s; s = s->fPrev) {
        // A member stands for its whole group, so a shape moving back lands behind the group and
        // not among its members.
        if (s->GetOwner())
            return s->GetTopOwner();
        if (IsAnnotation(s))
            continue;
        return s;
    }
    return nullptr;
}

void BringSelectionToFront(Layer* layer, ZOrderLog* log)
{
    ShapeArray selected;
    if (!TakeSelection(layer, &selected))
        return;
    Mover mover(layer, log);
    // List order keeps the relative order: with A and C selected, A, B, C becomes B, C, A and then
    // B, A, C.
    for (CQLShape* s : selected)
        mover.MoveWithMembers(s, nullptr, Layer::kAddInFront);
}

void SendSelectionToBack(Layer* layer, ZOrderLog* log)
{
    ShapeArray selected;
    if (!TakeSelection(layer, &selected))
        return;
    Mover mover(layer, log);
    // Runs backwards, members before their container, because each shape sent to the back lands
    // behind those sent earlier; the container thus ends up ahead of its members.
    for (uint64_t k = selected.GetCount(); k-- > 0;) {
        CQLShape* s = selected[k];
        if (!CanChangeZOrder(layer, s))
            continue;
        if (s->IsContainer()) {
            for (long i = s->GetShapeCount(); i-- > 0;)
                if (CQLShape* m = s->GetShape(i))
                    mover.MoveOne(m, nullptr, Layer::kAddAtBack, 2);
        }
        mover.MoveOne(s, nullptr, Layer::kAddAtBack, 2);
    }
}

void MoveSelectionForward(Layer* layer, ZOrderLog* log)
{
    ShapeArray selected;
    if (!TakeSelection(layer, &selected))
        return;
    Mover mover(layer, log);
    // Front-most first: with A and B selected in A, B, C, B passes C and then A does, giving C, A,
    // B. Starting with A would find the selected B in front and skip it.
    for (uint64_t k = selected.GetCount(); k-- > 0;) {
        CQLShape* s = selected[k];
        CQLShape* inFront = FindShapeInFront(layer, s);
        if (!inFront || inFront->IsSelected() || layer->IsInSelection(inFront))
            continue;
        CQLShape* at = FindInsertionPointInFront(layer, s);
        if (at)
            mover.MoveWithMembers(s, at, Layer::kAddBehind);
        else
            mover.MoveWithMembers(s, nullptr, Layer::kAddInFront);
    }
}

void MoveSelectionBack(Layer* layer, ZOrderLog* log)
{
    ShapeArray selected;
    if (!TakeSelection(layer, &selected))
        return;
    Mover mover(layer, log);
    // The mirror case runs from the back: with B and C selected, A, B, C becomes B, A, C and then
    // B, C, A.
    for (CQLShape* s : selected) {
        CQLShape* behind = FindShapeBehind(layer, s);
        if (!behind || behind->IsSelected() || layer->IsInSelection(behind))
            continue;
        mover.MoveWithMembers(s, behind, Layer::kAddBehind);
    }
}
