/*
 * Swaps a document's drawing size and print-option bits with the values a record holds, so running
 * the same record twice leaves the document as it was. SetDrawingSizeWithUndo packs the size,
 * builds the record and gives it to the document's undo manager, or runs it once and drops it when
 * there is no manager.
 */
#include "engine/undo/EditDrawingSizeUndoInfo.h"

#include "engine/document/CDocument.h"
#include "engine/document/StdFrame.h"
#include "engine/undo/CUndoManager.h"

#include <memory>

namespace {

// The print-option bits: horizontal order is the first bit clear.
constexpr int16_t kVerticalOrderBit = 1;
constexpr int16_t kRegistrationMarksBit = 2;
constexpr int16_t kLastPageFirstBit = 4;

// Puts the wanted state of one option in place and keeps the state it replaced.
void SwapOption(int16_t& options, int16_t bit, bool setMeansOn, uint8_t& wanted)
{
    // For the horizontal order setMeansOn is false: with options 1 the bit is set, so on is false;
    // wanting 1 turns options to 0 and leaves wanted at 0, the state the next run brings back.
    const bool on = ((options & bit) != 0) == setMeansOn;
    if (on == (wanted != 0))
        return;
    options = int16_t(options ^ bit);
    wanted = wanted ? 0 : 1;
}

} // namespace

EditDrawingSizeUndoInfo::EditDrawingSizeUndoInfo(CDocument* document, int32_t pages,
    bool registrationMarks, bool horizontalOrder, bool lastPageFirst)
    : fDocument(document)
    , fPages(pages)
    , fRegistrationMarks(registrationMarks)
    , fHorizontalOrder(horizontalOrder)
    , fLastPageFirst(lastPageFirst)
{
}

void EditDrawingSizeUndoInfo::Do()
{
    if (!fDocument)
        return;
    // Without a frame the size is left alone and fPages keeps its value, but the options below are
    // still swapped.
    if (StdFrame* frame = fDocument->GetFrame()) {
        const int32_t old = frame->GetDrawingSizeInPages();
        frame->SetDrawingSizeInPages(fPages);
        fPages = old;
    }
    int16_t& options = fDocument->fAttributes.fPrintOptions;
    SwapOption(options, kRegistrationMarksBit, true, fRegistrationMarks);
    SwapOption(options, kVerticalOrderBit, false, fHorizontalOrder);
    SwapOption(options, kLastPageFirstBit, true, fLastPageFirst);
}

void SetDrawingSizeWithUndo(CDocument* document, int pagesAcross, int pagesDown,
    bool lastPageFirst, bool horizontalOrder, bool registrationMarks)
{
    if (!document)
        return;
    // The uint16_t casts keep a negative count down from spilling into the half for across: 3
    // across and 2 down give 0x00030002.
    const int32_t pages
        = int32_t((uint32_t(uint16_t(pagesAcross)) << 16) | uint16_t(pagesDown));
    auto record = std::make_unique<EditDrawingSizeUndoInfo>(
        document, pages, registrationMarks, horizontalOrder, lastPageFirst);
    if (CUndoManager* bridge = DocumentUndoManager(document)) {
        bridge->PerformUndoInfo(record.release());
        return;
    }
    record->Do();
}
