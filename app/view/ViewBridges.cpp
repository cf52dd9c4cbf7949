/*
 * Free functions through which the user interface queries and edits a layer's selection and
 * measures a document. Queries walk the selection or the layers' shape lists and change nothing.
 * Edits are wrapped in undo records: moves go to the document's undo manager directly, while
 * arrange and flip commands share PerformOnSelection, which drops the record when nothing is
 * selected.
 */
#include "app/view/ViewBridges.h"

#include "engine/geometry/Angles.h"
#include "engine/undo/FlipUndoInfo.h"
#include "engine/undo/TransformCommands.h"
#include "engine/undo/ZOrderUndoInfo.h"

#include "app/view/DocumentFrame.h"
#include "engine/document/CDocument.h"
#include "engine/document/Layer.h"
#include "engine/document/LayerHelpers.h"
#include "engine/dimensions/Units.h"
#include "engine/shapes/CQLShape.h"
#include "engine/shapes/MoveLinkedObjects.h"
#include "engine/undo/CUndoManager.h"
#include "engine/undo/MoveUndoInfo.h"

namespace {

constexpr uint16_t kSkipExtentFlag = 0x4000;

} // namespace

void GetSelectionBounds(Layer* layer, CoordRect* out)
{
    CoordRect r = kEmptyBounds;
    if (layer) {
        const ShapeArray& selection = layer->GetSelection();
        // The index is unsigned, so it is tested before it is decremented: a count of 3 visits 2,
        // 1, 0 and an empty selection visits nothing.
        for (uint64_t i = selection.GetCount(); i-- > 0;) {
            CQLShape* shape = selection[i];
            if (!shape)
                continue;
            const CoordRect& e = shape->GetExtents();
            if (IsValidCoordRect(e))
                r.Union(e);
        }
    }
    *out = r;
}

void MoveSelectionWithLinkCheck(StdFrame*, CoordPoint offset, Layer* layer, Layer*)
{
    if (!layer || !layer->HasSelection())
        return;
    if (CheckLinkedAssocDimSelection(layer->GetSelection()))
        return;
    // Works on a copy, so that filtering out unmovable shapes leaves the layer's selection itself
    // as it was.
    ShapeArray shapes;
    AppendShapeArray(&layer->GetSelection(), &shapes);
    RemoveUnmovableShapes(&shapes);
    if (shapes.GetCount() == 0)
        return;
    CDocument* document = layer->GetDocument();
    CUndoManager* undo = DocumentUndoManager(document);
    auto* record = new MoveUndoInfo(layer, shapes, offset, false, false);
    if (undo) {
        undo->PerformUndoInfo(record);
    } else {
        // A document without an undo manager still gets the move: a temporary manager performs the
        // record and goes away at the end of this block.
        CUndoManager none;
        none.PerformUndoInfo(record);
    }
}

QRectF GetDocumentWindowFrame(CDocument* document)
{
    if (!document)
        return QRectF();
    const int16_t* w = document->fWindowFrame; // top, left, bottom, right
    const double h = GetLaunchScreenValues().MainScreenHeight;
    const int16_t width = int16_t(w[3] - w[1]);
    // Stored edges count down from the top of the screen, the result counts up from the bottom.
    // With a screen height of 900, top 100 and bottom 500, the origin is 900 - 500 = 400 and the
    // height 800 - 400 = 400. The launch values must be set before this is called.
    const int16_t height = int16_t(int16_t(h - w[0]) - int16_t(h - w[2]));
    return QRectF(w[1], h - w[2], width, height);
}

void CalcDocumentShapesExtent(
    CDocument* document, CoordRect* out, bool computed, bool insideDrawing)
{
    CoordRect r = kEmptyBounds;
    CoordRect drawing = kEmptyBounds;
    // The reference area for insideDrawing is the frame's extent, or the page size when the
    // document has no DocumentFrame.
    if (auto* frame = document ? dynamic_cast<DocumentFrame*>(document->GetFrame()) : nullptr)
        drawing = frame->GetExtent();
    else if (document)
        drawing = CoordRect(document->GetPageSize());
    for (Layer* layer = document ? document->GetFirstLayer() : nullptr; layer;
         layer = layer->GetNext()) {
        const LongRatio ratio = layer->GetUnitRatio();
        // A zero denominator counts as a scale of 1, which avoids the division; a ratio of 1 to 4
        // gives 0.25.
        const float k = ratio.fD ? float(ratio.fN) / float(ratio.fD) : 1.0f;
        for (CQLShape* shape = layer->GetFirstShape(); shape; shape = shape->fNext) {
            if (shape->fFlags & kSkipExtentFlag)
                continue;
            // The stored extents decide in both modes: a shape whose stored rectangle is not valid
            // is left out even when computed extents are asked for.
            if (!IsValidCoordRect(shape->GetExtents()))
                continue;
            CoordRect e = computed ? shape->ComputeExtents() : shape->GetExtents();
            // Layers can have different ratios, so each rectangle is scaled before it is compared
            // with the drawing area or joined to the union.
            ScaleCoordRect(e, k);
            if (insideDrawing && !CoordRectsIntersect(e, drawing))
                continue;
            r.Union(e);
        }
    }
    *out = r;
}

bool SelectionHasUnlockedShape(Layer* layer)
{
    if (!layer)
        return false;
    for (CQLShape* shape : layer->GetSelection())
        if (shape && !shape->IsLocked())
            return true;
    return false;
}

bool HasLockedSelectedShape(Layer* layer)
{
    // Compares all selected shapes with the unlocked ones: 5 against 3 means some are locked, 5
    // against 5 means none. Null entries are left out of both counts and so can't pass for locked
    // shapes.
    return layer && CountSelectedShapes(layer, false) > CountSelectedShapes(layer, true);
}

int64_t CountSelectedShapes(Layer* layer, bool unlockedOnly)
{
    if (!layer)
        return 0;
    const ShapeArray& selection = layer->GetSelection();
    int64_t count = 0;
    for (uint64_t i = 0; i < selection.GetCount(); ++i) {
        CQLShape* shape = selection[i];
        if (shape && (!unlockedOnly || !shape->IsLocked()))
            ++count;
    }
    return count;
}

namespace {

// Takes over the record from the caller. Callers allocate it before the selection is checked, so
// the early return has to delete it or it would leak.
void PerformOnSelection(Layer* layer, BaseUndoInfo* record)
{
    if (!layer || !layer->HasSelection()) {
        delete record;
        return;
    }
    PerformUndoInfoOnLayer(layer, record);
}

} // namespace

void BringSelectionToFront(Layer* layer)
{
    // The layer is checked here as well because the record is constructed from it before
    // PerformOnSelection runs; the other arrange and flip commands do the same.
    if (layer)
        PerformOnSelection(layer, new BringToFrontUndoInfo(layer));
}

void SendSelectionToBack(Layer* layer)
{
    if (layer)
        PerformOnSelection(layer, new SendToBackUndoInfo(layer));
}

void MoveSelectionForwardOne(Layer* layer)
{
    if (layer)
        PerformOnSelection(layer, new MoveForwardUndoInfo(layer));
}

void MoveSelectionBackOne(Layer* layer)
{
    if (layer)
        PerformOnSelection(layer, new MoveBackUndoInfo(layer));
}

void FlipSelectionVertical(Layer* layer)
{
    if (layer)
        PerformOnSelection(layer, new FlipUndoInfo(layer, kFlipVertical));
}

void FlipSelectionHorizontal(Layer* layer)
{
    if (layer)
        PerformOnSelection(layer, new FlipUndoInfo(layer, kFlipHorizontal));
}
