/*
 * Flips one snap switch of a document by writing back the opposite of its current value, so the
 * same step serves as do, undo and redo and no old value is stored.
 */
#include "engine/undo/ToggleSnapAttributesUndoInfo.h"

#include "engine/document/CDocument.h"

ToggleSnapAttributesUndoInfo::ToggleSnapAttributesUndoInfo(CDocument* document, int32_t which)
    : fDocument(document)
    , fWhich(which)
{
}

void ToggleSnapAttributesUndoInfo::Do()
{
    if (!fDocument)
        return;
    switch (fWhich) {
    case kSnapToObjects:
        fDocument->SetSnapToObject(!fDocument->IsSnapToObject());
        break;
    case kSmartSnap:
        fDocument->SetSmartSnap(!fDocument->IsSmartSnap());
        break;
    case kSnapToGuides:
        fDocument->SetSnapToGuides(!fDocument->IsSnapToGuides());
        break;
    default:
        break;
    }
}
