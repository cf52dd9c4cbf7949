/*
 * Performs an undo record through the document's undo manager, or directly when there is none, and
 * builds the record that rotates a selection.
 */
#include "engine/undo/TransformCommands.h"

#include "engine/document/CDocument.h"
#include "engine/document/Layer.h"
#include "engine/undo/CUndoManager.h"
#include "engine/undo/RotateUndoInfo.h"

#include <memory>

void PerformUndoInfoOnLayer(Layer* layer, BaseUndoInfo* record)
{
    if (!record)
        return;
    CDocument* document = layer ? layer->GetDocument() : nullptr;
    if (CUndoManager* bridge = DocumentUndoManager(document)) {
        bridge->PerformUndoInfo(record);
        return;
    }
    // The unique_ptr deletes the record even when Do throws.
    std::unique_ptr<BaseUndoInfo> owned(record);
    owned->Do();
}

void RotateSelectionWithUndo(
    Layer* layer, int32_t rotAbout, const CoordPoint& reference, float angle)
{
    if (angle == 0 || !layer)
        return;
    auto* record = new RotateUndoInfo(RotateAction::kRotate, layer, rotAbout, CoordPoint(), angle);
    // Mode and reference point must be set before the record is handed over, because the edit may
    // run inside that call.
    record->fMode = RotateUndoInfo::kPlainMode;
    record->fAction.fRefLongPoint = reference;
    PerformUndoInfoOnLayer(layer, record);
}
