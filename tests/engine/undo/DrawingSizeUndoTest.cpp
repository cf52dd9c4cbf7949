/*
 * Checks SetDrawingSizeWithUndo, which changes a document's size in pages and three print-option
 * bits as a single undo step. A table of cases runs each change through do, undo and redo and
 * compares the size and the option word at each stage. A last test covers a document without an
 * undo manager and a null document.
 */
#include "tests/engine/document/DocumentTestSupport.h"

#include "engine/undo/CUndoManager.h"
#include "engine/undo/EditDrawingSizeUndoInfo.h"
#include "platform/foundation/RecordingUndoManager.h"

#include <gtest/gtest.h>

#include <memory>

using namespace document_test;

namespace {

class DrawingSizeUndo : public DocumentFixture {
protected:
    void SetUp() override
    {
        DocumentFixture::SetUp();
        fUndo->setGroupsByEvent(false);
        fDoc.SetUndoManager(new CUndoManager(fUndo));
    }
    int32_t Pages() const { return fDoc.GetFrame()->GetDrawingSizeInPages(); }
    int16_t& Options() { return fDoc.fAttributes.fPrintOptions; }

    std::shared_ptr<RecordingUndoManager> fUndo = std::make_shared<RecordingUndoManager>();
};

TEST_F(DrawingSizeUndo, UndoAndRedoSwapTheSizeAndTheThreePrintOptions)
{
    // Print-option bits: 1 vertical order, 2 registration marks, 4 last page first; bit 8
    // belongs to no option and stays.
    struct Case {
        // In the third case 2 | 8 becomes 1 | 2 | 8: not horizontal sets bit 1, marks keep bit 2,
        // and bit 8 is untouched.
        int16_t before;
        bool lastPageFirst, horizontal, marks;
        int16_t after;
    } cases[] = {
        {0, true, false, true, 7},
        {7, false, true, false, 0},
        {2 | 8, false, false, true, 1 | 2 | 8},
        {1, false, false, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        // The previous case ended on a redo, so the size has to be put back first.
        fDoc.GetFrame()->SetDrawingSizeInPages(0x00010001);
        Options() = c.before;
        SetDrawingSizeWithUndo(&fDoc, 2, 3, c.lastPageFirst, c.horizontal, c.marks);
        const int32_t grown = Pages();
        EXPECT_NE(grown, 0x00010001);
        EXPECT_EQ(fDoc.GetFrame()->GetPagesAcross(), 2);
        EXPECT_EQ(Options(), c.after);
        EXPECT_EQ(fUndo->undoActionName(), QStringLiteral("Edit Drawing Size"));
        // A second round shows that each swap stores the value it replaced.
        for (int round = 0; round < 2; ++round) {
            fUndo->undo();
            EXPECT_EQ(Pages(), 0x00010001);
            EXPECT_EQ(Options(), c.before);
            EXPECT_EQ(fUndo->redoActionName(), QStringLiteral("Edit Drawing Size"));
            fUndo->redo();
            EXPECT_EQ(Pages(), grown);
            EXPECT_EQ(Options(), c.after);
        }
    }
}

TEST_F(DrawingSizeUndo, WithoutAnUndoManagerTheChangeIsMadeAtOnce)
{
    fDoc.SetUndoManager(nullptr);
    Options() = 0;
    SetDrawingSizeWithUndo(&fDoc, 2, 1, true, true, false);
    EXPECT_EQ(fDoc.GetFrame()->GetPagesAcross(), 2);
    // Last page first gives 4; horizontal leaves bit 1 clear and no marks leaves bit 2 clear.
    EXPECT_EQ(Options(), 4);
    SetDrawingSizeWithUndo(nullptr, 2, 1, true, true, false);
}

} // namespace
