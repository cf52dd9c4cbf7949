#pragma once

#include "engine/undo/BaseUndoInfo.h"

#include <cstdint>

class CDocument;

// A change of the drawing size in pages and of three print options. It holds the values to
// put in place; performing it swaps them with the document's, so one operation serves the
// first performance, every undo and every redo.
class EditDrawingSizeUndoInfo : public BaseUndoInfo {
public:
    // pages: across in the high 16 bits, down in the low 16 bits.
    EditDrawingSizeUndoInfo(CDocument* document, int32_t pages, bool registrationMarks,
        bool horizontalOrder, bool lastPageFirst);

    void Do() override;
    void UndoRedo() override { Do(); }
    const char* GetTitle() override { return "Edit Drawing Size"; }

private:
    CDocument* fDocument;
    int32_t fPages;
    uint8_t fRegistrationMarks;
    uint8_t fHorizontalOrder;
    uint8_t fLastPageFirst;
};

// Sets the drawing size and the three print options as one undoable change on the
// document's undo manager (performed at once, and forgotten, without one).
void SetDrawingSizeWithUndo(CDocument* document, int pagesAcross, int pagesDown,
    bool lastPageFirst, bool horizontalOrder, bool registrationMarks);
