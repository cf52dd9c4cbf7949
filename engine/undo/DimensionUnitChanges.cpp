/*
 * Pushes changed unit settings into the dimensions of all layers and then announces the change, so
 * observers are told after the shapes were updated. The action is given the document's own units,
 * not unitCode, so a caller that switches units sets them on the document first, as
 * DocConfigUndoInfo does.
 */
#include "engine/undo/DimensionUnitChanges.h"

#include "engine/actions/ChangeDimUnitsAction.h"
#include "engine/core/CQLPNotificationCenter.h"
#include "engine/dimensions/DimUnitDS.h"
#include "engine/dimensions/Units.h"
#include "engine/document/CDocument.h"
#include "engine/document/Layer.h"
#include "engine/document/StdFrame.h"

namespace {

void ReformatDimensions(CDocument* document)
{
    for (Layer* layer = document->GetFirstLayer(); layer; layer = layer->GetNext()) {
        ChangeDimUnitsAction action(layer, document->GetUnits());
        action.ApplyToLayer(true);
    }
}

} // namespace

void ApplyDimensionUnits(CDocument* document, uint16_t unitCode, int16_t places)
{
    if (!document)
        return;
    // The frame's resolution takes precedence; the one derived from the unit code serves documents
    // without a frame.
    const int16_t resolution = document->GetFrame() ? document->GetFrame()->GetUnitResolution()
                                                    : GetUnitResolution(unitCode, false);
    FillDimUnitDS(document->fDimUnitDS, unitCode, places, resolution);
    ReformatDimensions(document);
    CQLPNotificationCenter::GetInstance()->PostNotification(
        "DBDocumentDimUnitsDidChange", document, nullptr);
}

void ApplyAngleDimUnitsChange(CDocument* document)
{
    if (!document)
        return;
    ReformatDimensions(document);
    CQLPNotificationCenter::GetInstance()->PostNotification(
        "DBDocumentAngDimUnitsDidChange", document, nullptr);
}
