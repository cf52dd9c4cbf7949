/*
 * Carries out arrange commands on a layer's selection and answers queries about it. The quarter
 * turns, the turn to zero, the ungrouping and the pen position first take shapes they cannot
 * handle out of the selection itself, so the selection can be smaller afterwards. The edits then
 * reach the engine as undo records or through its helpers with undo. Positions come in as x and y,
 * while points are built with v before h.
 */
#include "app/view/ArrangeBridges.h"

#include "app/view/DocumentDialogs.h"
#include "app/view/DocumentFrame.h"
#include "engine/actions/LayerActions.h"
#include "engine/actions/RotateAction.h"
#include "engine/actions/RotationSettings.h"
#include "engine/actions/ShapeKinds.h"
#include "engine/document/CDocument.h"
#include "engine/document/Layer.h"
#include "engine/document/LayerHelpers.h"
#include "engine/document/StdFrame.h"
#include "engine/geometry/Angles.h"
#include "engine/geometry/CoordRect.h"
#include "engine/shapes/CQLShape.h"
#include "engine/undo/ChangeFillPenUndoInfo.h"
#include "engine/undo/GroupUndoCommands.h"
#include "engine/undo/LockUnlockUndoInfo.h"
#include "engine/undo/RotateUndoInfo.h"
#include "engine/undo/TransformCommands.h"

#include "app/view/ViewBridges.h"

namespace {

// Works on a copy, so the layer's own selection stays as it was while the group queries look at
// what is left.
ShapeArray EditableSelection(Layer* layer)
{
    ShapeArray shapes;
    if (layer)
        AppendShapeArray(&layer->GetSelection(), &shapes);
    RemoveLockedShapes(&shapes, false);
    return shapes;
}

// Leaves the locked shapes and those tied to them out of the selection, linked partners in;
// false when nothing stays selected.
bool KeepRotatableSelection(Layer* layer)
{
    // Linked partners can be locked themselves, so the second deselection is needed after they are
    // added. Without the first one a locked shape would pull its partners in.
    Layer::DeselectLockedShapes(layer);
    if (!layer->HasSelection())
        return false;
    Layer::SelectLinkedShapes(layer);
    Layer::DeselectLockedShapes(layer);
    return layer->HasSelection();
}

void RotateQuarter(Layer* layer, int aboutIndex, bool clockwise)
{
    if (!layer || !layer->HasSelection() || !KeepRotatableSelection(layer))
        return;
    ShapeArray shapes;
    Layer::GetSelectedShapes(layer, &shapes);
    const uint64_t count = shapes.GetCount();
    RotateDialogSettings settings;
    if (!GetSelectionRotationSettings(&shapes, &settings))
        return;
    // The index counts from 0 and the rotation's reference kinds from 1: 0 becomes 1, the centre,
    // and 1 becomes 2, the datum.
    int32_t about = aboutIndex + 1;
    CoordPoint reference;
    if (count >= 2 && Layer::CountLinksWithinSelection(layer)) {
        // Linked shapes turn together about the middle of everything on the layer.
        CoordRect all = kEmptyBounds;
        for (CQLShape* shape = layer->GetFirstShape(); shape; shape = shape->fNext)
            if (IsValidCoordRect(shape->GetExtents()))
                all.Union(shape->GetExtents());
        // Kind 3 makes the rotation use the reference point; for kinds 1 and 2 the point keeps its
        // default.
        about = 3;
        reference = CoordPoint((all.top + all.bottom) / 2, (all.left + all.right) / 2);
    }
    int16_t degrees = 0;
    int16_t minutes = 0;
    int16_t seconds = 0;
    // A clockwise quarter is expressed as 270 degrees forward rather than as a negative angle.
    DegreesToDMS(clockwise ? 270.0 : 90.0, degrees, minutes, seconds);
    RotateSelectionWithUndo(layer, about, reference, DMSToDegrees(degrees, minutes, seconds));
}

// The selected shapes' union of computed extents, from the last selected to the first.
CoordRect ComputedSelectionBounds(Layer* layer)
{
    CoordRect r = kEmptyBounds;
    if (!layer)
        return r;
    const ShapeArray& selection = layer->GetSelection();
    // The index is unsigned, so the test comes before the decrement and the body still sees index
    // 0.
    for (uint64_t i = selection.GetCount(); i-- > 0;) {
        if (CQLShape* shape = selection[i]) {
            const CoordRect e = shape->ComputeExtents();
            if (IsValidCoordRect(e))
                r.Union(e);
        }
    }
    return r;
}

CoordPoint MoveOffset(StdFrame* frame, Layer* layer, int mode, bool negate, double x, double y)
{
    CoordPoint p {float(y), float(x)};
    // Mode 0 gives a target, so the offset is the target less the present position from the ruler
    // origin. With the origin at h 10, the datum at h 25 and x 40, the offset is 40 - 15 = 25, and
    // the datum ends at h 50, which is 40 from the origin.
    if (mode == 0) {
        CoordPoint datum;
        GetSelectionReferenceDatum(layer, &datum);
        const CoordPoint origin = frame ? frame->GetRulerOrigin() : CoordPoint();
        p = CoordPoint(p.v - (datum.v - origin.v), p.h - (datum.h - origin.h));
    }
    // Applied last, so in mode 0 too it reverses the computed offset and not the target.
    if (negate)
        p = CoordPoint(-p.v, -p.h);
    return p;
}

} // namespace

void LockSelection(Layer* layer)
{
    if (layer && layer->HasSelection())
        PerformUndoInfoOnLayer(layer, new LockUnlockUndoInfo(layer, true));
}

void UnlockSelection(Layer* layer)
{
    if (layer && layer->HasSelection())
        PerformUndoInfoOnLayer(layer, new LockUnlockUndoInfo(layer, false));
}

bool CanGroupSelection(Layer* layer)
{
    return layer && EditableSelection(layer).GetCount() != 0;
}

bool CanUngroupSelection(Layer* layer)
{
    if (!layer)
        return false;
    for (CQLShape* shape : EditableSelection(layer))
        if (shape && shape->fShapeType == kGroupKind)
            return true;
    return false;
}

bool GroupSelectionWithUndo(Layer* layer, int option, bool* incompatible)
{
    // Option 1 (Shift held) also redraws a dimension string fixed to its dimension, its
    // offset reset.
    int status = -1;
    // The int pointer picks the engine's overload, so this is no recursion. The status starts at
    // -1, so a failure that sets no status leaves the flag untouched. A caller has to clear
    // *incompatible beforehand, as nothing here writes false.
    if (GroupSelectionWithUndo(layer, option != 0, &status))
        return true;
    // Nothing left to group, or a group that would nest too deep.
    if (incompatible && (status == 0 || status == 2))
        *incompatible = true;
    return false;
}

void UngroupSelectionOfGroups(Layer* layer)
{
    if (!layer)
        return;
    ShapeArray selection;
    AppendShapeArray(&layer->GetSelection(), &selection);
    // The copy is walked because deselecting changes the layer's own selection.
    Layer::DeselectShapesIf(
        layer, &selection, [](CQLShape* s) { return s && s->fShapeType == kMetaPolyKind; });
    if (!layer->HasSelection())
        return;
    UngroupSelectionWithUndo(layer);
}

bool RotateSelectionToZero(Layer* layer)
{
    if (!layer || !layer->HasSelection() || !KeepRotatableSelection(layer))
        return false;
    // By now the locked shapes are deselected, even when links make the answer false.
    if (CountSelectedShapes(layer, false) > 1 && Layer::CountLinksWithinSelection(layer))
        return false;
    // Reference kind 1 is the centre, so the point and the angle stay zero. The mode has to be set
    // before the record is performed.
    auto* record = new RotateUndoInfo(RotateAction::kRotateToZero, layer, 1, CoordPoint(0, 0), 0);
    record->fMode = RotateUndoInfo::kToZeroMode;
    PerformUndoInfoOnLayer(layer, record);
    return true;
}

void RotateSelection90Left(Layer* layer, int aboutIndex)
{
    RotateQuarter(layer, aboutIndex, false);
}

void RotateSelection90Right(Layer* layer, int aboutIndex)
{
    RotateQuarter(layer, aboutIndex, true);
}

void RotateSelection(Layer* layer, const RotSettings& settings)
{
    if (!layer || !layer->HasSelection())
        return;
    RotateSelectionWithUndo(
        layer, settings.about, CoordPoint(settings.pointV, settings.pointH), settings.angle);
}

QSizeF GetSelectionExtentSize(StdFrame* frame)
{
    const CoordRect r = ComputedSelectionBounds(GetFrameActiveLayer(frame));
    if (!IsValidCoordRect(r))
        return QSizeF(0, 0);
    return QSizeF(r.Width(), r.Height());
}

void GetSelectionReferenceDatum(Layer* layer, CoordPoint* out)
{
    if (!layer || !out)
        return;
    bool found = false;
    CoordPoint best;
    for (CQLShape* shape : layer->GetSelection()) {
        if (!shape)
            continue;
        const CoordPoint d = shape->GetDatum();
        // The flag lets the first datum in whatever its value; best starts at a default point that
        // could otherwise win. Of (h 10, v 5), (h 10, v 3) and (h 12, v 0) the second is kept.
        if (!found || d.h < best.h || (d.h == best.h && d.v < best.v)) {
            best = d;
            found = true;
        }
    }
    if (found)
        *out = best;
}

QPointF GetSelectionDatumPosition(StdFrame* frame)
{
    CoordPoint datum;
    GetSelectionReferenceDatum(GetFrameActiveLayer(frame), &datum);
    const CoordPoint origin = frame ? frame->GetRulerOrigin() : CoordPoint();
    return QPointF(datum.h - origin.h, datum.v - origin.v);
}

QPointF GetPositionOrigin(StdFrame* frame)
{
    const CoordPoint origin = frame ? frame->GetRulerOrigin() : CoordPoint();
    return QPointF(origin.h, origin.v);
}

Layer* GetFrameActiveLayer(StdFrame* frame)
{
    CDocument* document = frame ? frame->GetDocument() : nullptr;
    return document ? document->GetActiveLayer() : nullptr;
}

bool StdFrameGetShowCursorFlag(StdFrame* frame)
{
    // The flag belongs to document frames; a frame of another class answers false.
    auto* documentFrame = dynamic_cast<DocumentFrame*>(frame);
    return documentFrame && documentFrame->GetShowCursorPosition();
}

void StdFrameSetShowCursorFlag(StdFrame* frame, bool on)
{
    if (auto* documentFrame = dynamic_cast<DocumentFrame*>(frame))
        documentFrame->SetShowCursorPosition(on);
}

bool CanMoveSelection(
    StdFrame* frame, Layer* layer, Layer*, int mode, bool, bool negate, double x, double y)
{
    if (!frame || !layer)
        return false;
    const CoordPoint offset = MoveOffset(frame, layer, mode, negate, x, y);
    CoordPoint datum;
    GetSelectionReferenceDatum(layer, &datum);
    // The datum alone is tested, edges included, so parts of the selection may still end outside
    // the bounds. The target layer and the copy switch play no part.
    const CoordPoint moved(datum.v + offset.v, datum.h + offset.h);
    // The drawing itself, not the margin the view shows around it.
    auto* documentFrame = dynamic_cast<DocumentFrame*>(frame);
    const CoordRect bounds = documentFrame ? documentFrame->GetZoomedExtentInLayerUnits()
                                           : frame->GetViewBoundsInLayerUnits();
    return moved.v >= bounds.top && moved.v <= bounds.bottom && moved.h >= bounds.left
        && moved.h <= bounds.right;
}

void MoveSelection(StdFrame* frame, Layer* layer, Layer* target, int mode, bool copying,
    bool negate, double x, double y)
{
    if (!layer)
        return;
    const CoordPoint offset = MoveOffset(frame, layer, mode, negate, x, y);
    if (copying)
        duplicateSelection(layer, frame, true, offset, target, true);
    else
        MoveSelectionWithLinkCheck(frame, offset, layer, target);
}

void SetPenBorderPositionOfSelection(Layer* layer, int position)
{
    CDocument* document = layer ? layer->GetDocument() : nullptr;
    if (!document)
        return;
    // Tells a selection that was empty from the start, which sets the document's pen, from one
    // that held only locked shapes, which changes nothing.
    const bool had = layer->HasSelection();
    Layer::DeselectLockedShapes(layer);
    if (had && !layer->HasSelection())
        return;
    if (layer->HasSelection())
        PerformUndoInfoOnLayer(
            layer, new ChangePenBorderPositionUndoInfo(layer->GetSelection(), position));
    else
        document->SetPenAlignment(position);
}
