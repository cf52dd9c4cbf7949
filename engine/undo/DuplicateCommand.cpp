/*
 * Makes the copies first and registers them afterwards, on the target layer or, without one, on
 * the source layer. When that layer has no selection or its document no undo manager, the
 * duplication stands but no record is made.
 */
#include "engine/undo/DuplicateCommand.h"

#include "engine/actions/LayerActions.h"
#include "engine/document/Layer.h"
#include "engine/undo/CUndoManager.h"
#include "engine/undo/ObjectCreateUndoInfo.h"

void DuplicateSelectionWithUndo(Layer* layer, StdFrame* frame, bool force, CoordPoint offset,
    Layer* targetLayer, bool keepOriginalsSelected)
{
    if (!layer)
        return;
    duplicateSelection(layer, frame, force, offset, targetLayer, keepOriginalsSelected);
    Layer* target = targetLayer ? targetLayer : layer;
    CUndoManager* bridge = DocumentUndoManager(target->GetDocument());
    if (!target->HasSelection() || !bridge)
        return;
    auto* record = new ObjectCreateUndoInfo(target, nullptr, Layer::kCreationFlags);
    record->SetKind(ObjectCreateUndoInfo::kDuplicate);
    bridge->PerformUndoInfo(record);
}
