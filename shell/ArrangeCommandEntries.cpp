/*
 * Connects the arrange slots of DocumentCommandEntries to engine functions, most of them directly.
 * Copying and applying attributes go through local functions that share one store,
 * SharedCopiedAttributes(), whose fFilled flag decides whether there is anything to apply.
 */
#include "shell/ArrangeCommandEntries.h"

#include "app/tools/editing/QLAttributesDropperTool.h"
#include "app/view/ArrangeBridges.h"
#include "app/view/DocumentWindowServices.h"
#include "engine/actions/ShapeKinds.h"
#include "engine/document/Layer.h"
#include "engine/shapes/CQLShape.h"
#include "engine/undo/ApplyAttributesUndoInfo.h"
#include "engine/undo/TransformCommands.h"
#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/Beeper.h"

namespace {

void CopyObjectAttributes(Layer* layer)
{
    if (!layer || !layer->HasSelection())
        return;
    CQLShape* shape = layer->GetSelection()[0];
    // Only the first selected shape is read, and a group there beeps instead of copying.
    if (!shape || shape->fShapeType == kGroupKind) {
        AppKitServices::beeper().beep();
        return;
    }
    CopyShapeAttributes(shape, layer);
}

void ApplyObjectAttributes(Layer* layer)
{
    if (!layer)
        return;
    // Runs before the selection test, so a selection of locked shapes alone ends here without an
    // undo record.
    Layer::DeselectLockedShapes(layer);
    if (!layer->HasSelection() || !SharedCopiedAttributes().fFilled)
        return;
    auto* record = new ApplyAttributesUndoInfo(layer);
    record->fAttributes = SharedCopiedAttributes().fAttributes;
    // Works on the record's attributes rather than the shared ones, and before the record is
    // performed on this layer.
    ValidateCopiedAttributeIndices(&record->fAttributes, layer);
    PerformUndoInfoOnLayer(layer, record);
}

} // namespace

void InstallArrangeCommandEntries()
{
    DocumentCommandEntries& e = DocumentCommandEntries::shared();
    e.lockSelection = LockSelection;
    e.unlockSelection = UnlockSelection;
    e.groupSelectionWithUndo = [](Layer* layer, int option, bool* incompatible) {
        return GroupSelectionWithUndo(layer, option, incompatible);
    };
    e.ungroupSelectionWithUndo = UngroupSelectionOfGroups;
    e.canGroupSelection = CanGroupSelection;
    e.canUngroupSelection = CanUngroupSelection;
    e.rotateSelectionToZero = RotateSelectionToZero;
    e.rotateSelection90Left = RotateSelection90Left;
    e.rotateSelection90Right = RotateSelection90Right;
    e.rotateSelection = RotateSelection;
    // Reads the flag at each call, so the answer follows later copies.
    e.hasCopiedObjectAttributes = [] { return SharedCopiedAttributes().fFilled; };
    e.copyObjectAttributes = CopyObjectAttributes;
    e.applyObjectAttributes = ApplyObjectAttributes;
}
