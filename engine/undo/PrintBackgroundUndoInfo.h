#pragma once

#include "engine/undo/BaseUndoInfo.h"

class CDocument;

// Flips the document's print-background flag; undo and redo flip it again.
class TogglePrintingBackgroundUndoInfo : public BaseUndoInfo {
public:
    explicit TogglePrintingBackgroundUndoInfo(CDocument* document);

    void Do() override;
    void UndoRedo() override;
    const char* GetTitle() override;

private:
    CDocument* fDocument;
};

// One undoable flip of the print-background flag; nothing without a document. Without an undo
// bridge the flag is flipped once.
void TogglePrintBackgroundWithUndo(CDocument* document);
// The menu item's state (1 on, 0 off) from the flag; the item is always enabled.
bool UpdatePrintBackgroundMenuItem(CDocument* document, int* state);
