/*
 * Toggles one document flag through an undo record; since a flip is its own inverse, the record
 * stores no earlier value.
 */
#include "engine/undo/PrintBackgroundUndoInfo.h"

#include "engine/document/CDocument.h"
#include "engine/undo/CUndoManager.h"

#include <memory>

TogglePrintingBackgroundUndoInfo::TogglePrintingBackgroundUndoInfo(CDocument* document)
    : fDocument(document)
{
}

void TogglePrintingBackgroundUndoInfo::Do()
{
    UndoRedo();
}

void TogglePrintingBackgroundUndoInfo::UndoRedo()
{
    uint8_t& flag = fDocument->fAttributes.fPrintBackground;
    flag = flag ? 0 : 1;
}

const char* TogglePrintingBackgroundUndoInfo::GetTitle()
{
    return "Include Background Color when Printing";
}

void TogglePrintBackgroundWithUndo(CDocument* document)
{
    if (!document)
        return;
    auto record = std::make_unique<TogglePrintingBackgroundUndoInfo>(document);
    if (CUndoManager* bridge = DocumentUndoManager(document)) {
        // release gives up ownership here, so the unique_ptr does not delete the record the bridge
        // was handed.
        bridge->PerformUndoInfo(record.release());
        return;
    }
    // The record dies on return, so this flip cannot be undone.
    record->Do();
}

bool UpdatePrintBackgroundMenuItem(CDocument* document, int* state)
{
    // A null document reads as off.
    if (state)
        *state = document && document->fAttributes.fPrintBackground ? 1 : 0;
    return true;
}
