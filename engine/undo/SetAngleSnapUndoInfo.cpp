/*
 * Exchanges the stored angle snap with the document's, so each further run puts the previous value
 * back; without a document nothing changes.
 */
#include "engine/undo/SetAngleSnapUndoInfo.h"

#include "engine/document/CDocument.h"

SetAngleSnapUndoInfo::SetAngleSnapUndoInfo(CDocument* document, int32_t angleSnap)
    : fDocument(document)
    , fAngleSnap(angleSnap)
{
}

void SetAngleSnapUndoInfo::Do()
{
    if (!fDocument)
        return;
    const int32_t old = fDocument->GetAngleSnap();
    fDocument->SetAngleSnap(fAngleSnap);
    fAngleSnap = old;
}
