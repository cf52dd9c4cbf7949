/*
 * Shows, hides, restores and creates the area and perimeter labels of shapes, with one set of
 * helpers steered by a Kind value. MakeLabel builds a label for showing and creating, Hide takes
 * one out without destroying it, and Restore puts that same object back; the ForShapes variants
 * carry these steps through nested groups. The shown flag on the label ties Hide and Restore
 * together. The second half hooks labels into refreshing, retargeting, queries, dragging,
 * detaching and duplicating, and passes shapes that are not labels to the hooks found at
 * installation, so InstallValueLabelHooks has to run before those paths reach labels.
 */
#include "engine/actions/ValueLabelActions.h"

#include "engine/actions/DragAction.h"
#include "engine/actions/DuplicateAction.h"
#include "engine/actions/EditingSupport.h"
#include "engine/dimensions/CQLArea.h"
#include "engine/dimensions/CQLPerimeter.h"
#include "engine/dimensions/ValueFormatting.h"
#include "engine/dimensions/ValueLabelInfo.h"
#include "engine/document/CDocument.h"
#include "engine/document/ValueShapeQueries.h"
#include "engine/shapes/CQLGroupShape.h"
#include "engine/shapes/CQLShape.h"

namespace {

constexpr int32_t kGroupTypeId = 51;
constexpr int32_t kAreaTypeId = 74;
constexpr int32_t kPerimeterTypeId = 75;
constexpr int32_t kDimStringTypeId = 79;
constexpr int32_t kDimLineTypeId = 90;

// Layer::AddShape flags: just in front of the shape, other shapes kept selected, redrawn.
constexpr int kLabelAddFlags
    = Layer::kAddInFrontOf | Layer::kAddKeepSelection | Layer::kAddInvalidate;

// Selects between area and perimeter at each point where the two differ, so that the helpers below
// are written once.
struct Kind {
    bool fArea;

    CQLShape* Attached(CQLShape* shape) const
    {
        return fArea ? shape->GetAttachedArea() : shape->GetAttachedPerimeter();
    }
    bool Has(CQLShape* shape) const { return fArea ? shape->HasArea() : shape->HasPerimeter(); }
    int32_t Key() const { return fArea ? CQLShape::kAreaLinkKey : CQLShape::kPerimeterLinkKey; }
    void Compute(CQLShape* shape, ValueLabelInfo* info) const
    {
        if (fArea)
            ComputeAreaValue(shape, info);
        else
            ComputePerimeterValue(shape, info);
    }
};
constexpr Kind kArea {true};
constexpr Kind kPerimeter {false};

CQLDependentValueShape* AsLabel(CQLShape* shape)
{
    return dynamic_cast<CQLDependentValueShape*>(shape);
}

// Null for a null shape, a shape without an owner and an owner that is not a group.
CQLGroupShape* OwnerGroup(CQLShape* shape)
{
    return shape ? dynamic_cast<CQLGroupShape*>(shape->GetOwner()) : nullptr;
}

// Steps 1 and 2 of showing: the value, the label made from it, shown and entered in the
// shape's link table.
CQLDependentValueShape* MakeLabel(const Kind& kind, Layer* layer, CQLShape* shape)
{
    ValueLabelInfo info;
    std::string fontName = CQLDimensionShape::kDefaultFontName;
    float fontSize = 12;
    // Pen, text colour and font come from the document; without one the shape's own pen is used,
    // with the default font at size 12.
    if (CDocument* document = layer ? layer->GetDocument() : nullptr) {
        info.fPen = *document->GetPenModel();
        info.fTextColor = *document->GetFillModel();
        const TextParams& text = document->GetTextParams();
        fontName = text.fFontName;
        // A document size of zero or less leaves the 12 set above.
        if (text.fSize > 0)
            fontSize = text.fSize;
    } else {
        info.fPen = shape->GetPenModel();
    }
    info.fFlags = 3;
    info.fAngle = 0;
    kind.Compute(shape, &info);
    CQLDependentValueShape* label = nullptr;
    if (kind.fArea)
        label = CQLArea::CreateFromInfo(shape, info, fontName, fontSize);
    else
        label = CQLPerimeter::CreateFromInfo(shape, info, fontName, fontSize);
    label->SetSurfaceManager(
        layer ? static_cast<CSurfaceManager*>(layer) : shape->GetSurfaceManager());
    label->SetLabelFlags(
        uint16_t(label->GetLabelFlags() | CQLDependentValueShape::kLabelShownFlag));
    // The measured shape is set before the label enters the link table; Restore and CloneHook keep
    // the same order.
    label->SetMeasuredShape(shape);
    label->EnterInLinkTable();
    return label;
}

// Refuses a shape that already has a label of this kind, so a repeated call adds no second one.
// Whether the shape has such a value at all is not tested here; ShowForShapes does that before
// calling.
CQLShape* Show(const Kind& kind, Layer* layer, CQLShape* shape)
{
    if (!layer || !shape || kind.Attached(shape))
        return nullptr;
    CQLDependentValueShape* label = MakeLabel(kind, layer, shape);
    shape->Invalidate();
    // The label is selected along with its shape when the shape is selected.
    layer->AddShape(
        label, shape, kLabelAddFlags | (shape->IsSelected() ? Layer::kAddSelect : 0), true);
    label->RecalcExtents();
    label->SetLocked(shape->IsLocked());
    // The label of a grouped shape becomes a member of the same group, so a group's member count
    // can grow while its members are being walked.
    if (CQLGroupShape* group = OwnerGroup(shape))
        group->AddShape(label);
    return label;
}

// Undoes Show step by step: flag, link to the shape, group, selection, layer. Without a layer the
// last two are left out, and the label is still answered.
CQLShape* Hide(const Kind& kind, Layer* layer, CQLShape* shape, ShapePositionMap* positions)
{
    if (!shape)
        return nullptr;
    CQLDependentValueShape* label = AsLabel(kind.Attached(shape));
    if (!label)
        return nullptr;
    label->Invalidate();
    // Restore accepts only labels with this flag cleared.
    label->SetLabelFlags(
        uint16_t(label->GetLabelFlags() & ~CQLDependentValueShape::kLabelShownFlag));
    label->DetachFromShape();
    if (CQLGroupShape* group = OwnerGroup(label)) {
        group->RemoveShape(label);
        label->SetOwner(nullptr);
    }
    if (layer) {
        // Deselected while still on the layer, then removed; positions is handed on so that
        // Restore can pass the same map to InsertShape.
        layer->DeselectShape(label, true);
        layer->RemoveShape(label, positions, false);
    }
    return label;
}

void Restore(
    const Kind& kind, Layer* layer, CQLShape* shape, CQLShape* kept, ShapePositionMap* positions)
{
    CQLDependentValueShape* label = AsLabel(kept);
    // A label that is already shown is left alone, so restoring twice changes nothing the second
    // time.
    if (!label || !shape || label->IsShown())
        return;
    // Read before the measured shape is set and written back after it, so the label keeps its
    // place whatever setting the shape does to the position.
    const CoordPoint at = label->GetLabelPosition();
    label->SetLabelFlags(
        uint16_t(label->GetLabelFlags() | CQLDependentValueShape::kLabelShownFlag));
    label->SetMeasuredShape(shape);
    label->SetLabelPosition(at);
    label->EnterInLinkTable();
    if (layer) {
        layer->InsertShape(label, positions, false);
        layer->SelectShape(label, true);
    }
    label->RecalcExtents();
    label->SetLocked(shape->IsLocked());
    // The value is computed again only when the label was marked stale; otherwise it comes back
    // with the value it had.
    if (label->GetLabelFlags() & CQLDependentValueShape::kStaleFlag)
        label->RefreshValue();
    if (CQLGroupShape* group = OwnerGroup(shape))
        group->AddShape(label);
    shape->Invalidate();
    label->Invalidate();
    (void)kind;
}

bool IsGroup(CQLShape* shape)
{
    // Both tests must hold: other container types are not walked as groups.
    return shape->fShapeType == kGroupTypeId && shape->IsContainer();
}

// Each member of a group, last first: the labels that showing appends to it are not visited.
template <class Visit> void VisitMembersLastFirst(CQLShape* group, const Visit& visit)
{
    if (!IsGroup(group))
        return;
    // With three members the indices run 2, 1, 0, so a label appended at index 3 during the walk
    // is never reached.
    for (long i = group->GetShapeCount(); i-- > 0;) {
        // The count is read again because a visit may change the group.
        if (i < group->GetShapeCount())
            visit(group->GetShape(i));
    }
}

void ShowForShapes(const Kind& kind, Layer* layer, CQLShape* shape)
{
    if (!shape)
        return;
    // The shape's own value is tested first; only a shape without one is looked at as a group, and
    // then each member goes through the same choice, nested groups included. A shape that is
    // neither gets nothing.
    if (kind.Has(shape)) {
        Show(kind, layer, shape);
        return;
    }
    VisitMembersLastFirst(shape, [&](CQLShape* member) { ShowForShapes(kind, layer, member); });
}

void RemoveForShapes(const Kind& kind, Layer* layer, CQLShape* shape, ShapePositionMap* positions)
{
    if (!shape)
        return;
    if (!IsGroup(shape)) {
        Hide(kind, layer, shape, positions);
        return;
    }
    // Hiding takes labels out of the group: walk a copy of the members.
    std::vector<CQLShape*> members;
    for (long i = 0; i < shape->GetShapeCount(); ++i)
        members.push_back(shape->GetShape(i));
    for (CQLShape* member : members) {
        // Labels in the copy are passed over: each is taken out in the turn of the shape it is
        // attached to.
        if (!AsLabel(member))
            RemoveForShapes(kind, layer, member, positions);
    }
}

void RestoreForShapes(
    const Kind& kind, Layer* layer, CQLShape* shape, CQLShape* label, ShapePositionMap* positions)
{
    if (!shape)
        return;
    if (kind.Has(shape)) {
        Restore(kind, layer, shape, label, positions);
        return;
    }
    VisitMembersLastFirst(
        shape, [&](CQLShape* member) { RestoreForShapes(kind, layer, member, label, positions); });
}

CQLShape* Create(const Kind& kind, Layer* layer, CQLShape* shape)
{
    if (!shape || !kind.Has(shape))
        return nullptr;
    // A link the shape already carries under this key is dropped before MakeLabel enters the new
    // label.
    shape->RemoveLink(kind.Key());
    CQLDependentValueShape* label = MakeLabel(kind, layer, shape);
    label->SetLocked(shape->IsLocked());
    label->SetSurfaceManager(layer);
    label->RecalcExtents();
    // Joins the shape's group as in Show, although the label is not on the layer yet.
    if (CQLGroupShape* group = OwnerGroup(shape))
        group->AddShape(label);
    return label;
}

bool CannotShow(const Kind& kind, CQLShape* shape)
{
    if (!shape || kind.Attached(shape))
        return true;
    const int32_t type = shape->fShapeType;
    // A label is itself never given a label.
    if (type == kAreaTypeId || type == kPerimeterTypeId)
        return true;
    // Every other type may be shown as far as this filter goes; it does not ask whether the shape
    // has the value.
    if (type != kDimStringTypeId)
        return false;
    CQLShape* line = QueryStringTarget(shape);
    if (line && line->fShapeType == kDimLineTypeId)
        return false;
    // One set low bit, on the string or on its target, is enough. With string flags 2 and target
    // flags 1 the answer is false and the string stays in; with 2 on both it is left out.
    return !(QueryDimFlags(shape) & 1) && !(line && (QueryDimFlags(line) & 1));
}

bool CannotHide(const Kind& kind, CQLShape* shape)
{
    // Not the opposite of CannotShow: a null shape, for one, is left out by both filters.
    return !shape || !kind.Has(shape) || !kind.Attached(shape);
}

// --- Hooks

ValueShapeHooks gPreviousValueHooks;
// Like the set above, these keep what was installed before, for shapes that are not labels. A null
// entry means there is nothing to pass on to.
ValueShapeQueries gPreviousQueries;
EditingHooks gPreviousEditing;

TidyUpTask* RefreshHook(CQLShape* shape)
{
    // A label is refreshed on the spot and no task is answered.
    if (CQLDependentValueShape* label = AsLabel(shape)) {
        label->RefreshValue();
        return nullptr;
    }
    return gPreviousValueHooks.fRefresh ? gPreviousValueHooks.fRefresh(shape) : nullptr;
}

void RetargetHook(CQLShape* shape, CQLShape* measured)
{
    if (CQLDependentValueShape* label = AsLabel(shape)) {
        // The position is carried across the change of measured shape, as in Restore.
        const CoordPoint at = label->GetLabelPosition();
        label->SetMeasuredShape(measured);
        label->SetLabelPosition(at);
        return;
    }
    if (gPreviousValueHooks.fRetarget)
        gPreviousValueHooks.fRetarget(shape, measured);
}

uint16_t DimFlagsQuery(CQLShape* shape)
{
    if (CQLDependentValueShape* label = AsLabel(shape))
        return label->GetLabelFlags();
    // Without an earlier query, a shape that is not a label has no flags set.
    return gPreviousQueries.fDimFlags ? gPreviousQueries.fDimFlags(shape) : 0;
}

CQLShape* MeasuredShapeQuery(CQLShape* shape)
{
    if (CQLDependentValueShape* label = AsLabel(shape))
        return label->GetMeasuredShape();
    return gPreviousQueries.fMeasuredShape ? gPreviousQueries.fMeasuredShape(shape) : nullptr;
}

void DragHook(DragAction* action, CQLShape* shape, const CoordPoint& offset)
{
    CQLDependentValueShape* label = AsLabel(shape);
    if (!label) {
        if (gPreviousEditing.fDragAnnotation)
            gPreviousEditing.fDragAnnotation(action, shape, offset);
        return;
    }
    // A label that follows a shape moved by the same drag goes with it.
    CQLShape* measured = label->GetMeasuredShape();
    // The label already follows its shape, so adding the offset as well would move it twice; only
    // its extents need renewing.
    if (label->IsRelative() && measured && measured->IsSelected()) {
        label->RecalcExtents();
        return;
    }
    label->Offset(offset);
}

void DetachHook(CQLShape* shape)
{
    CQLDependentValueShape* label = AsLabel(shape);
    if (!label) {
        if (gPreviousEditing.fDetachValue)
            gPreviousEditing.fDetachValue(shape);
        return;
    }
    // A free label from now on.
    label->DetachFromShape();
    // With both flags gone, SelectValueLabelShape no longer selects the former shape along with
    // the label.
    label->SetLabelFlags(uint16_t(label->GetLabelFlags()
        & ~(CQLDependentValueShape::kAttachedFlag | CQLDependentValueShape::kSelectsMeasuredFlag)));
}

// Puts the two hooks into a copy of the installed set and installs it, keeping the set found
// in previous, once: a set that holds the first hook already is left as it is. The second hook
// found installed is not kept, so that it never calls itself.
template <class Hooks, class First, class Second>
void ChainHooks(Hooks hooks, void (*install)(const Hooks&), Hooks& previous, First Hooks::*first,
    First firstHook, Second Hooks::*second, Second secondHook)
{
    // The first hook alone tells whether this set was installed. Saving a set that already holds
    // it would make the hook its own predecessor and recurse without end.
    if (hooks.*first == firstHook)
        return;
    // The whole set is saved and only two members are replaced, so its other hooks stay installed
    // as found.
    previous = hooks;
    if (hooks.*second == secondHook)
        previous.*second = nullptr;
    hooks.*first = firstHook;
    hooks.*second = secondHook;
    install(hooks);
}

CQLShape* CloneHook(CQLDependentValueShape* label, DuplicateAction* action)
{
    if (!label || !action)
        return nullptr;
    const DuplicateParams& params = action->fParams;
    // The mapping leads from the original measured shape to its copy; a label whose shape has none
    // is not cloned.
    CQLShape* copy = LookupShapeMapping(params, label->GetMeasuredShape());
    // The copy must be selected or belong to an owner, otherwise the label is not cloned either.
    if (!copy || (!copy->IsSelected() && !copy->GetOwner()))
        return nullptr;
    CQLDependentValueShape* made = label->MakeEmpty();
    made->CopyFrom(label);
    // Comes after CopyFrom, so that the new label measures the copied shape whatever CopyFrom
    // brought over.
    made->SetMeasuredShape(copy);
    made->EnterInLinkTable();
    // Only a pinned label is given the duplicate's offset; any other passes a default point, and
    // both still go through the scaling.
    const CoordPoint offset = label->IsPinned() ? params.fOffset : CoordPoint();
    made->fLabelPoint = ScaleAndOffsetDBPoint(label->fLabelPoint, offset, params);
    made->RecalcExtents();
    if (params.fRefreshValues)
        made->RefreshValue();
    return made;
}

} // namespace

// The public functions from here on only bind the kind: first area, then the same set for
// perimeter.
CQLShape* ShowArea(Layer* layer, CQLShape* shape)
{
    return Show(kArea, layer, shape);
}
CQLShape* HideArea(Layer* layer, CQLShape* shape, ShapePositionMap* positions)
{
    return Hide(kArea, layer, shape, positions);
}
void RestoreArea(Layer* layer, CQLShape* shape, CQLShape* label, ShapePositionMap* positions)
{
    Restore(kArea, layer, shape, label, positions);
}
void ShowAreaForShapes(Layer* layer, CQLShape* shape)
{
    ShowForShapes(kArea, layer, shape);
}
void RemoveAreaForShapes(Layer* layer, CQLShape* shape, ShapePositionMap* positions)
{
    RemoveForShapes(kArea, layer, shape, positions);
}
void RestoreAreaForShapes(
    Layer* layer, CQLShape* shape, CQLShape* label, ShapePositionMap* positions)
{
    RestoreForShapes(kArea, layer, shape, label, positions);
}
CQLShape* CreateAreaShape(Layer* layer, CQLShape* shape)
{
    return Create(kArea, layer, shape);
}
bool CannotShowArea(CQLShape* shape)
{
    return CannotShow(kArea, shape);
}
bool CannotHideArea(CQLShape* shape)
{
    return CannotHide(kArea, shape);
}

CQLShape* ShowPerimeter(Layer* layer, CQLShape* shape)
{
    return Show(kPerimeter, layer, shape);
}
CQLShape* HidePerimeter(Layer* layer, CQLShape* shape, ShapePositionMap* positions)
{
    return Hide(kPerimeter, layer, shape, positions);
}
void RestorePerimeter(Layer* layer, CQLShape* shape, CQLShape* label, ShapePositionMap* positions)
{
    Restore(kPerimeter, layer, shape, label, positions);
}
void ShowPerimeterForShapes(Layer* layer, CQLShape* shape)
{
    ShowForShapes(kPerimeter, layer, shape);
}
void RemovePerimeterForShapes(Layer* layer, CQLShape* shape, ShapePositionMap* positions)
{
    RemoveForShapes(kPerimeter, layer, shape, positions);
}
void RestorePerimeterForShapes(
    Layer* layer, CQLShape* shape, CQLShape* label, ShapePositionMap* positions)
{
    RestoreForShapes(kPerimeter, layer, shape, label, positions);
}
CQLShape* CreatePerimeterShape(Layer* layer, CQLShape* shape)
{
    return Create(kPerimeter, layer, shape);
}
bool CannotShowPerimeter(CQLShape* shape)
{
    return CannotShow(kPerimeter, shape);
}
bool CannotHidePerimeter(CQLShape* shape)
{
    return CannotHide(kPerimeter, shape);
}

void SelectValueLabelShape(Layer* layer, CQLShape* shape)
{
    CQLDependentValueShape* label = AsLabel(shape);
    if (!layer || !label)
        return;
    constexpr uint16_t kBoth
        = CQLDependentValueShape::kAttachedFlag | CQLDependentValueShape::kSelectsMeasuredFlag;
    CQLShape* measured = label->GetMeasuredShape();
    // Both flags are required: a label with just one of them set does not select its shape.
    if ((label->GetLabelFlags() & kBoth) == kBoth && measured && measured->HasArea()
        && !measured->IsSelected())
        layer->SelectShape(measured, true);
}

void InstallValueLabelHooks()
{
    // Each set is checked on its own, so a repeated call leaves those already holding the label
    // hooks as they are. The clone hook has no predecessor and is simply set again.
    ChainHooks(GetValueShapeHooks(), SetValueShapeHooks, gPreviousValueHooks,
        &ValueShapeHooks::fRefresh, RefreshHook, &ValueShapeHooks::fRetarget, RetargetHook);
    ChainHooks(GetValueShapeQueries(), SetValueShapeQueries, gPreviousQueries,
        &ValueShapeQueries::fMeasuredShape, MeasuredShapeQuery, &ValueShapeQueries::fDimFlags,
        DimFlagsQuery);
    ChainHooks(GetEditingHooks(), SetEditingHooks, gPreviousEditing, &EditingHooks::fDragAnnotation,
        DragHook, &EditingHooks::fDetachValue, DetachHook);
    SetValueLabelCloneHook(CloneHook);
}
