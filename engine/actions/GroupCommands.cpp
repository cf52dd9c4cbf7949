/*
 * Turns a layer's selection into one group and dissolves selected groups back into their members.
 * Both directions first drop locked shapes from the selection, work on a copied list of what
 * remains, change the layer, and then replace the selection with the result. Group serves the
 * public command and the editing hook, which differ in whether a dimension selected with its own
 * text is handed to the fixing hook. Ungrouping leaves dissolved containers to its caller; the
 * hook version deletes them.
 */
#include "engine/actions/GroupCommands.h"

#include "engine/actions/DeleteAction.h"
#include "engine/actions/EditingSupport.h"
#include "engine/actions/ShapeKinds.h"
#include "engine/actions/UnGroupAction.h"
#include "engine/document/ValueShapeQueries.h"
#include "engine/shapes/CQLGroupShape.h"

#include <unordered_set>

namespace {

bool IsContainerOrText(CQLShape* shape)
{
    return shape->IsContainer() || shape->fShapeType == kTextKind;
}

// The text of a dimension line shape, or the dimension line shape of a text.
CQLShape* DimensionPartner(CQLShape* shape)
{
    if (shape->fShapeType == kDimensionTextKind)
        return QueryStringTarget(shape);
    if (shape->fShapeType == kDimensionLineKind)
        return QueryDimensionLineText(shape);
    return nullptr;
}

bool IsDimensionWithOwnString(const ShapeArray& selected)
{
    // Order matters: the line shape must come first and the text second. A link found from either
    // side is enough.
    if (selected.GetCount() != 2)
        return false;
    CQLShape* dimension = selected[0];
    CQLShape* string = selected[1];
    return dimension->fShapeType == kDimensionLineKind
        && string->fShapeType == kDimensionTextKind
        && (QueryStringTarget(string) == dimension || QueryDimensionLineText(dimension) == string);
}

CQLShape* Group(Layer* layer, bool redraw, int* cannot, bool fixStrings)
{
    int unused = 0;
    int& result = cannot ? *cannot : unused;
    if (!layer)
        return nullptr;
    Layer::DeselectLockedShapes(layer);
    if (!layer->HasSelection()) {
        result = 1;
        return nullptr;
    }
    ShapeArray selected;
    Layer::GetSelectedShapes(layer, &selected);
    if (IsDimensionWithOwnString(selected)) {
        // Without fixStrings the pair stays as it is, and null still comes back because no group
        // is made.
        if (fixStrings) {
            if (auto fix = GetEditingHooks().fFixDimensionString)
                fix(selected[0], selected[1], redraw);
        }
        return nullptr;
    }
    if (selected.GetCount() == 0
        || (selected.GetCount() == 1 && IsContainerOrText(selected[0]))) {
        result = 0;
        return nullptr;
    }
    ShapeArray members;
    members.Reserve(selected.GetCount());
    for (CQLShape* s : selected)
        if (!IsDetachedDimensionPart(s))
            members.Append(s);
    // Tested again because leaving out detached parts can shrink the list: a group selected with
    // two loose dimension parts ends as that group alone.
    if (members.GetCount() == 0 || (members.GetCount() == 1 && IsContainerOrText(members[0]))) {
        result = 0;
        return nullptr;
    }
    // The new group is one level more than the deepest it takes in.
    if (ContainerNestingDepth(std::vector<CQLShape*>(members.begin(), members.end()))
        >= kMaxGroupNesting) {
        result = 2;
        return nullptr;
    }
    auto* group = new CQLGroupShape;
    for (CQLShape* m : members)
        group->AddShape(m);
    group->RecalcExtents();

    // Finds the shape the group will stand in front of. Walking back from the first member, it
    // passes shapes inside the new group or under a selected outermost owner; with A, B, C in
    // order and B and C selected, it stops at A. This must precede DeselectAll, since it reads the
    // selection. Reaching null puts the group at the back.
    CQLShape* after = members[0]->fPrev;
    while (after) {
        CQLShape* outer = GetOutermostOwner(after);
        if (outer != group && !outer->IsSelected())
            break;
        after = after->fPrev;
    }
    layer->DeselectAll();
    layer->AddShape(group, after,
        (after ? Layer::kAddInFrontOf : Layer::kAddAtBack) | Layer::kAddSelect, true);
    group->Invalidate();
    group->SetDatumKind(0);
    return group;
}

CQLShape* GroupSelectionHook(Layer* layer)
{
    int cannot = 0;
    return Group(layer, true, &cannot, false);
}

// Dissolves the selected groups for good: the groups the editing hook makes are its own.
void UngroupSelectionHook(Layer* layer)
{
    ShapeArray removed;
    UngroupSelectedShapes(layer, &removed, nullptr);
    DeleteAction deleter(nullptr);
    for (CQLShape* group : removed) {
        // Emptied before deletion so the group goes without its members, which stay in the layer.
        group->SetShapeCount(0);
        deleter.ApplyToShape(group);
    }
}

} // namespace

CQLShape* GroupSelectedShapes(Layer* layer, bool redraw, int* cannot)
{
    return Group(layer, redraw, cannot, true);
}

void UngroupSelectedShapes(
    Layer* layer, ShapeArray* removedContainers, ShapePositionMap* positions)
{
    if (!layer)
        return;
    Layer::DeselectLockedShapes(layer);
    if (!layer->HasSelection())
        return;
    ShapeArray selected;
    Layer::GetSelectedShapes(layer, &selected);
    bool any = false;
    for (CQLShape* s : selected)
        any = any || IsGroupOrMetaPoly(s->fShapeType);
    if (!any)
        return;
    if (selected.GetCount() == 2 && selected[1]->fShapeType == kAreaValueKind) {
        if (auto detach = GetEditingHooks().fDetachValue)
            detach(selected[1]);
        return;
    }
    ShapeArray toSelect;
    std::unordered_set<CQLShape*> removed;
    for (CQLShape* s : selected) {
        toSelect.Append(s);
        if (!s->IsContainer())
            continue;
        if (s->fShapeType == kMetaPolyKind && s->GetFillModel().fFillType != 0)
            s->Invalidate();
        // The container still lists its members after this step, and the new selection is read
        // from that list. A group inside s joins the selection whole; this loop does not visit it.
        UnGroupAction(layer).ApplyToGroupMembers(s, true);
        const long n = s->GetShapeCount();
        for (long i = 0; i < n; ++i)
            if (CQLShape* m = s->GetShape(i))
                toSelect.Append(m);
        layer->RemoveShape(s, positions, false);
        removed.insert(s);
        if (removedContainers)
            removedContainers->Append(s);
    }
    // Selecting A and a group G of m1 and m2 gives toSelect A, G, m1, m2; dropping the removed G
    // leaves A, m1, m2.
    ShapeArray inLayer;
    for (CQLShape* s : toSelect)
        if (!removed.count(s))
            inLayer.Append(s);
    layer->DeselectAll();
    layer->SelectShapes(&inLayer, true);
}

bool GroupHasNonTextMember(CQLShape* group)
{
    if (!group)
        return false;
    auto* layer = dynamic_cast<Layer*>(group->GetSurfaceManager());
    // With no layer, or with texts showing, the answer is true without looking at members, even
    // for an empty group.
    if (!layer || !layer->IsTextHidden())
        return true;
    const long n = group->GetShapeCount();
    for (long i = 0; i < n; ++i) {
        CQLShape* m = group->GetShape(i);
        if (m && m->fShapeType != kTextKind)
            return true;
    }
    return false;
}

bool IsDetachedDimensionPart(CQLShape* shape)
{
    if (!shape)
        return false;
    const int32_t type = shape->fShapeType;
    if (type != kDimensionTextKind && type != kDimensionLineKind)
        return false;
    // Bit 1 on either part counts as fixed: a text with it clear is still attached when its line
    // shape has it set. Without a partner, the shape's own bit decides.
    if (QueryDimFlags(shape) & 1)
        return false;
    CQLShape* partner = DimensionPartner(shape);
    return !(partner && (QueryDimFlags(partner) & 1));
}

void InstallGroupEditingHooks()
{
    // Starts from the installed hooks so that the others survive the call.
    EditingHooks hooks = GetEditingHooks();
    hooks.fGroupSelection = GroupSelectionHook;
    hooks.fUngroupSelection = UngroupSelectionHook;
    SetEditingHooks(hooks);
}
