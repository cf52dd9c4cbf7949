/*
 * Collects a blank document's present settings and the chosen ones side by side in a control
 * block, then lets a temporary configuration record carry out the change. The undo manager is
 * emptied first, and the record lives only on the stack, so the change leaves nothing to undo.
 * Units, places, resolution and scale need the document's frame; the interface colours are set
 * directly on the document afterwards.
 */
#include "engine/undo/NewDocumentSetup.h"

#include "engine/dimensions/Units.h"
#include "engine/document/CDocument.h"
#include "engine/document/CScaleTable.h"
#include "engine/document/Layer.h"
#include "engine/document/StdFrame.h"
#include "engine/undo/CUndoManager.h"
#include "engine/undo/DocConfigUndoInfo.h"
#include "platform/foundation/UndoManager.h"

namespace {

// The document's scale: its table's entry at its scale index, else its active layer's.
LongRatio DocumentScale(CDocument* document)
{
    const LongRatio listed = document->GetScaleTable()->GetScale(document->fUnits.fDefScaleIndex);
    // An invalid entry or the missing-scale marker counts as no entry, so the active layer
    // decides, and 1:1 is the last resort.
    if (IsValidLongRatio(listed) && !LongRatiosEqual(listed, kMissingScale))
        return listed;
    if (Layer* active = document->GetActiveLayer())
        return active->GetScaleRatio();
    return LongRatio {1, 1};
}

} // namespace

void ApplyNewDocumentSettings(const NewDocumentChoices& choices, CDocument* document)
{
    if (!document)
        return;
    if (CUndoManager* bridge = DocumentUndoManager(document)) {
        if (UndoManager* manager = bridge->GetUndoManager())
            manager->removeAllActions();
    }

    if (StdFrame* frame = document->GetFrame()) {
        ControlPB block;
        block.fScaleTable = document->GetScaleTable();
        block.defEnglishStd = document->fDimensionSettings.fEnglishStd;
        block.defMetricStd = document->fDimensionSettings.fMetricStd;
        block.oldMetricUnit = IsEnglishUnits(document->GetUnits()) ? 0 : 1;
        block.isMetricUnit = choices.fMetric ? 1 : 0;
        block.oldUnitVal = document->GetUnits();
        block.unitVal = choices.fUnitCode;
        block.oldPlacesVal = uint16_t(document->fUnits.fDefPlaces);
        block.placesVal = choices.fPlaces;
        block.oldGridVal = uint16_t(document->fUnits.fDefResolution.h);
        // Provisional: this resolution survives only if both the scale and the unit code stay as
        // they are, otherwise the unit's own resolution replaces it below.
        block.gridVal = choices.fResolution;
        block.oldHideMetricsState = document->fAttributes.fHideMetricUnits ? 1 : 0;
        block.curHideMetricsState = choices.fHideMetricUnits ? 1 : 0;
        const LongRatio scale = DocumentScale(document);
        block.oldScaleRatio = scale;
        block.currentScale = choices.fScale;
        const CScaleTable* table = document->GetScaleTable();
        // The old scale counts as custom only if the table has a custom entry and that entry
        // equals the scale in use.
        block.oldScaleCustom
            = table->HasCustomScale() && LongRatiosEqual(table->GetCustomScale(), scale) ? 1 : 0;
        // The family switch and the clearing below work on a copy, so the document's own table is
        // not altered by the lookup.
        CScaleTable chosen = *table;
        if (choices.fMetric)
            chosen.SetMetric();
        else
            chosen.SetEnglish();
        // Cleared before the search, so a leftover custom entry cannot pass for a listed scale; a
        // result below 1 then marks the chosen scale as custom.
        chosen.ClearCustomScale();
        block.currentScaleCustom = chosen.FindScale(choices.fScale, false) < 1 ? 1 : 0;
        // Old and new are equal because the choices carry no angle settings.
        block.oldAngleUnitVal = block.newAngleUnitVal = int16_t(document->GetAngleUnits());
        block.oldAnglePlaces = block.anglePlacesVal = int16_t(document->GetAnglePlaces());
        block.initialEnglishStd = block.curEnglishStd = block.defEnglishStd;
        block.initialMetricStd = block.curMetricStd = block.defMetricStd;
        // Two page counts packed in one value, vertical in the low 16 bits and horizontal in the
        // high ones: 0x00020003 gives v = 3 and h = 2.
        const int32_t pages = frame->GetDrawingSizeInPages();
        block.oldDrawSizePoint.v = block.curDrawSizePoint.v = int16_t(uint32_t(pages) & 0xFFFF);
        block.oldDrawSizePoint.h = block.curDrawSizePoint.h = int16_t(uint32_t(pages) >> 16);
        // A new scale or unit code starts from the screen resolution of the chosen family.
        if (!LongRatiosEqual(scale, choices.fScale) || block.oldUnitVal != block.unitVal)
            block.gridVal = uint16_t(GetUnitResolution(choices.fUnitCode, false));

        DocConfigUndoInfo change(frame, block);
        change.Do();
    }

    // Outside the frame block, so a document without a frame still gets its colours.
    document->SetInterfaceColorFlags(choices.fInterfaceColorFlags);
    for (int i = 0; i < kInterfaceColorCount; ++i)
        document->fInterfaceColors[i] = choices.fInterfaceColors[i];
}
