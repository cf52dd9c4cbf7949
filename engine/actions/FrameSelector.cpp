/*
 * Changes a layer's selection for shapes picked by a frame or by kind. One pass sorts the shapes
 * into member lists according to the command, their type and their present selection, and pulls in
 * the partners of dimension texts and lines where needed. The layer is called after the pass, so
 * the selection states read in the loop are those from before the change.
 */
#include "engine/actions/FrameSelector.h"

#include "engine/actions/ShapeKinds.h"
#include "engine/document/Layer.h"
#include "engine/document/ValueShapeQueries.h"
#include "engine/shapes/CQLShape.h"

#include <unordered_set>

namespace {

// The deselect command takes selected shapes and the select command unselected ones. The other
// three take both, and the shape's state then decides which list it joins.
bool TakesPart(int16_t cmd, bool selected)
{
    switch (cmd) {
    case kFrameSelectInsideCommand:
    case kFrameToggleCommand:
    case kFrameToggleTouchingCommand:
        return true;
    case kFrameDeselectCommand:
        return selected;
    case kFrameSelectCommand:
        return !selected;
    default:
        return false;
    }
}

// A group or meta-polygon counts unless all it holds is text that the layer hides.
bool Qualifies(CQLShape* container, Layer* layer)
{
    if (!layer || !layer->IsTextHidden())
        return true;
    // A container that is empty, or holds nothing but null entries, also ends in false here.
    const long n = container->GetShapeCount();
    for (long i = 0; i < n; ++i) {
        CQLShape* member = container->GetShape(i);
        if (member && member->fShapeType != kTextKind)
            return true;
    }
    return false;
}

// The entries in order, each once.
void RemoveRepeats(ShapeArray& shapes)
{
    std::unordered_set<CQLShape*> seen;
    seen.reserve(shapes.GetCount());
    uint64_t kept = 0;
    for (uint64_t i = 0; i < shapes.GetCount(); ++i) {
        // Writes in place: kept never passes i, so just entries already read are overwritten. A,
        // B, A, C becomes A, B, C.
        if (seen.insert(shapes[i]).second)
            shapes[kept++] = shapes[i];
    }
    shapes.SetCount(kept);
}

} // namespace

void FrameSelector::Apply(
    Layer* layer, int16_t cmd, CQLShape* const* shapes, uint64_t count, const CoordRect& frame)
{
    if (!shapes || count == 0)
        return;
    // Without a given layer, the layer of the first shape serves for the whole call.
    if (!layer)
        layer = LayerOfShape(shapes[0], nullptr);
    if (!layer)
        return;
    // Selecting by a frame or by kind changes nothing but the selection.
    SelectionOnlyChange only;
    // The lists are members and still hold the entries of the last call until they are emptied
    // here.
    ShapeArray& toSelect = fToSelect;
    ShapeArray& toDeselect = fToDeselect;
    ShapeArray& toToggle = fToToggle;
    toSelect.SetCount(0);
    toDeselect.SetCount(0);
    toToggle.SetCount(0);
    bool repeats = false; // partners may be listed twice
    auto add = [](ShapeArray& list, CQLShape* s) {
        if (s)
            list.Append(s);
    };

    for (uint64_t i = 0; i < count; ++i) {
        CQLShape* s = shapes[i];
        // Members of a container are skipped, as is any null entry.
        if (!s || (s->fFlags & CQLShape::kMemberFlag))
            continue;
        const bool sel = s->IsSelected();
        const int32_t type = s->fShapeType;

        CoordRect e;
        // The flags stay 0 when an annotation lacks a label or a test object, and the type cases
        // below then work with that 0.
        uint16_t lf = 0;
        CQLShape* label = nullptr;
        if (IsAnnotationShape(s)) {
            label = GetAnnotationLabel(s);
            CQLShape* test = GetRectTestObject(s);
            if (label && test) {
                lf = GetLabelFlags(label);
                // With bit 4 set, a value is tested by the shape it measures, if one is found,
                // instead of by its own extents.
                if ((lf & 4) && IsValueKind(test->fShapeType)) {
                    if (CQLShape* measured = QueryMeasuredShape(test))
                        test = measured;
                }
                e = test->GetExtents();
            }
        }
        if (!TakesPart(cmd, sel))
            continue;
        // Tells whether the tested extents miss the frame: not touching it for the touching
        // toggle, not wholly inside it for the inside command. Other commands don't test the
        // frame, so it is false for them.
        const bool out = cmd == kFrameToggleTouchingCommand ? !CoordRectsIntersect(e, frame)
            : cmd == kFrameSelectInsideCommand              ? !CoordRectInside(e, frame)
                                                            : false;
        if (s->SelectsByExtents())
            continue;

        switch (type) {
        case kTextKind:
            if (s->GetOwner())
                break;
            add(sel ? toDeselect : toSelect, s);
            break;
        case kGroupKind:
            if (s->GetOwner())
                break;
            if (sel)
                add(toDeselect, s);
            else if (Qualifies(s, layer))
                add(toSelect, s);
            break;
        case kMetaPolyKind:
            if (s->GetOwner())
                break;
            if (sel)
                add(toDeselect, s);
            else if (Qualifies(s, layer))
                add(toSelect, s);
            add(toToggle, s);
            break;
        case kDimensionTextKind: {
            if (!IsLabelShown(lf) || s->GetOwner())
                break;
            // For these two commands a selected dimension text keeps its state; its line isn't
            // pulled in either.
            if (sel && (cmd == kFrameSelectInsideCommand || cmd == kFrameToggleTouchingCommand))
                break;
            CQLShape* partner = GetAnnotationPartner(s);
            if (!sel) {
                add(toSelect, s);
                // The partner is added when the label follows it but the tested extents miss the
                // frame. It may also be among the shapes passed in, which is why repeats are
                // removed later.
                if ((lf & 1) && out) {
                    add(toSelect, partner);
                    repeats = true;
                }
            } else {
                // Bit 4 takes the partner along in a deselection whether or not the frame was
                // missed.
                if (((lf & 1) && out) || (lf & 4)) {
                    add(toDeselect, partner);
                    repeats = true;
                }
                add(toDeselect, s);
            }
            break;
        }
        case kDimensionLineKind: {
            if (s->GetOwner() || !IsLabelShown(lf))
                break;
            // The line's own state picks the list, and its label joins the same one, so the two
            // change together.
            ShapeArray& list = sel ? toDeselect : toSelect;
            add(list, s);
            if ((lf & 1) && out) {
                add(list, label);
                repeats = true;
            }
            break;
        }
        default:
            if (IsValueKind(type) && (lf & 1))
                break; // it follows its partner
            if (s->GetOwner())
                break;
            add(sel ? toDeselect : toSelect, s);
            add(toToggle, s);
            break;
        }
    }

    // Repeats can arise from pulled-in partners, so the cost of the set is spared when there were
    // none.
    if (repeats) {
        RemoveRepeats(toSelect);
        RemoveRepeats(toDeselect);
    }
    // Deselecting comes first, because the filter below reads IsSelected and must see the state
    // after it.
    if (toDeselect.GetCount())
        layer->DeselectShapes(&toDeselect);
    if (toSelect.GetCount()) {
        // A partner pulled in may have been selected already.
        uint64_t kept = 0;
        for (uint64_t i = 0; i < toSelect.GetCount(); ++i) {
            if (!toSelect[i]->IsSelected())
                toSelect[kept++] = toSelect[i];
        }
        toSelect.SetCount(kept);
        if (kept)
            layer->SelectShapes(&toSelect, true);
    }
    for (CQLShape* s : toToggle)
        layer->ToggleShapeSelection(s);
}
