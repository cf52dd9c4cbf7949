/*
 * Runs undo records for moves, rotations, flips, resizes, alignments and similar edits through a
 * real undo manager and checks the shapes after each step. A test builds a record on the shared
 * layer, hands it to the bridge, which performs it, and then calls undo and redo on the manager
 * behind that bridge. Some tests keep a raw pointer to the record to look inside it; that works
 * only while the manager still holds the record. Points are written P(v, h), vertical first, and
 * shapes are read back by point index.
 */
#include "engine/actions/EditTestSupport.h"

#include "engine/shapes/LinkedPoint.h"
#include "engine/shapes/TidyUpTask.h"
#include "engine/undo/AlignmentUndoInfo.h"
#include "engine/undo/AuxiliaryHandleActionUndoIndo.h"
#include "engine/undo/CUndoManager.h"
#include "engine/undo/DistributeUndoInfo.h"
#include "engine/undo/EditDatumUndoInfo.h"
#include "engine/undo/ExpandContractUndoInfo.h"
#include "engine/undo/FlipUndoInfo.h"
#include "engine/undo/MoveUndoInfo.h"
#include "engine/undo/ResizeSpecialUndoInfo.h"
#include "engine/undo/RotateUndoInfo.h"
#include "engine/undo/TransformCommands.h"
#include "platform/foundation/RecordingUndoManager.h"

#include <cstdlib>
#include <cstring>
#include <memory>

using namespace edit_test;

namespace {

class TransformRecords : public ::testing::Test {
protected:
    // With grouping by event off, one Undo() takes back exactly one Perform(), which the tests
    // with several records count on.
    TransformRecords() { fUndo->setGroupsByEvent(false); }
    // Takes over a record made with new: the tests never delete it, and it lives until the undo
    // stack drops it.
    void Perform(BaseUndoInfo* record) { fBridge->PerformUndoInfo(record); }
    void Undo() { fUndo->undo(); }
    void Redo() { fUndo->redo(); }

    EditLayer fLayer;
    std::shared_ptr<RecordingUndoManager> fUndo = std::make_shared<RecordingUndoManager>();
    // Built from fUndo, so it must be declared after it. Members are destroyed in reverse, so the
    // bridge goes first and the layer that the records point to goes last.
    std::unique_ptr<CUndoManager> fBridge = std::make_unique<CUndoManager>(fUndo);
};

TEST_F(TransformRecords, TitlesAreTheMenuKeys)
{
    // The title depends on both sides of the 10 by 10 source: 12 by 20 grows both and is an
    // Expand, 8 by 5 shrinks both and is a Contract. One side growing while the other shrinks, or
    // one side staying at 10, gives Resize.
    const CoordRect src(0, 0, 10, 10);
    struct Case {
        CoordRect dst;
        const char* title;
    } cases[] = {
        {CoordRect(0, 0, 12, 20), "Expand"},
        {CoordRect(0, 0, 8, 5), "Contract"},
        {CoordRect(0, 0, 8, 20), "Resize"},
        {CoordRect(0, 0, 12, 10), "Resize"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(ExpandContractUndoInfo(&fLayer, src, c.dst, 0).GetTitle(), c.title);
    // These records are temporaries that are never performed, so a title has to be available from
    // construction alone, even with no shapes or a null offset.
    EXPECT_STREQ(MoveUndoInfo(&fLayer, ShapeArray(), P(0, 0), false, false).GetTitle(), "Move");
    EXPECT_STREQ(RotateUndoInfo(-7, &fLayer, 1, P(0, 0), 5).GetTitle(), "Rotate");
    EXPECT_STREQ(FlipUndoInfo(&fLayer, -701).GetTitle(), "Flip");
    EXPECT_STREQ(AlignmentUndoInfo(&fLayer, nullptr).GetTitle(), "Align");
    EXPECT_STREQ(DistributeUndoInfo(&fLayer, nullptr).GetTitle(), "Distribute on Line");
    EXPECT_STREQ(EditDatumUndoInfo(nullptr, 0, P(0, 0)).GetTitle(), "Edit Datum");
    // This record has no title of its own, so the pointer itself is compared with null.
    EXPECT_EQ(AuxiliaryHandleActionUndoIndo(nullptr, 1).GetTitle(), nullptr);
}

TEST_F(TransformRecords, MoveUndoAndRedoAlternateTheOffsetAndReselect)
{
    CQLShape* a = fLayer.Add(NewLine(0, 0, 10, 10));
    CQLShape* b = fLayer.Add(NewLine(20, 20, 30, 30));
    Perform(new MoveUndoInfo(&fLayer, ArrayOf({a}), P(3, -2), false, false));
    EXPECT_EQ(a->GetShapePoint(0), P(3, -2));
    // Moves the selection to b, so that the check after Undo() proves the record selects its own
    // shape again and does not rely on what happens to be selected.
    fLayer.DeselectAll();
    fLayer.SelectShape(b, false);
    Undo();
    EXPECT_EQ(a->GetShapePoint(0), P(0, 0));
    ASSERT_EQ(fLayer.GetSelectionCount(), 1u);
    EXPECT_EQ(fLayer.GetSelection()[0], a);
    Redo();
    EXPECT_EQ(a->GetShapePoint(0), P(3, -2));
    // b was selected before the undo and redo, yet stays put: the record moves the shapes it was
    // given, not the current selection.
    EXPECT_EQ(b->GetShapePoint(0), P(20, 20));

    // Without shapes nothing moves and the selection is left.
    Perform(new MoveUndoInfo(&fLayer, ShapeArray(), P(5, 5), false, false));
    fLayer.DeselectAll();
    fLayer.SelectShape(b, false);
    Undo();
    // With an empty shape list the undo neither replaces the selection nor applies the offset (5,
    // 5), so a stays where the first move left it.
    EXPECT_EQ(fLayer.GetSelection()[0], b);
    EXPECT_EQ(a->GetShapePoint(0), P(3, -2));
}

TEST_F(TransformRecords, RotateSelectionUndoesBy360MinusTheAngle)
{
    CQLShape* a = fLayer.Add(NewLine(0, 10, 0, 20));
    fLayer.SelectShape(a, false);
    auto* record = new RotateUndoInfo(-7, &fLayer, 0, P(0, 0), 30);
    // Refers into the record, so the angle can be read after each step; it is valid because the
    // undo manager keeps the record alive through undo and redo.
    RotateAction& action = record->fAction;
    Perform(record);
    EXPECT_EQ(a->fAngle, 30);
    Undo();
    // The undo turns further in the same direction: 360 - 30 = 330, and 30 + 330 is a full turn.
    // The redo applies the same rule again, 360 - 330 = 30, so the stored angle alternates between
    // the two.
    EXPECT_EQ(action.fAngle, 330);
    EXPECT_NEAR(a->fAngle, 0, 1e-3);
    EXPECT_NEAR(a->GetShapePoint(0).h, 10, 1e-3);
    EXPECT_NEAR(a->GetShapePoint(0).v, 0, 1e-3);
    Redo();
    EXPECT_EQ(action.fAngle, 30);
    EXPECT_NEAR(a->fAngle, 30, 1e-3);
}

TEST_F(TransformRecords, RotateToZeroRestoresEachShapesOwnAngle)
{
    CQLShape* a = fLayer.Add(NewLine(0, 0, 0, 10));
    CQLShape* b = fLayer.Add(NewLine(20, 0, 20, 10));
    CQLShape* c = fLayer.Add(NewLine(40, 0, 40, 10));
    // Only the stored angles are set, the points are not turned; the test therefore compares
    // angles and no coordinates. c keeps 0 as the case with nothing to restore.
    a->fAngle = 15;
    b->fAngle = 40;
    for (CQLShape* s : {a, b, c})
        fLayer.SelectShape(s, false);
    auto* record = new RotateUndoInfo(-8, &fLayer, 1, P(0, 0), 0);
    // The mode must be set before the record is performed. In this mode one common angle cannot
    // describe the undo, since a has to return to 15 and b to 40.
    record->fMode = RotateUndoInfo::kToZeroMode;
    Perform(record);
    EXPECT_EQ(a->fAngle, 0);
    EXPECT_EQ(b->fAngle, 0);
    // The second round shows that a redo leaves the remembered angles intact for the next undo.
    for (int round = 0; round < 2; ++round) {
        Undo();
        EXPECT_NEAR(a->fAngle, 15, 1e-3);
        EXPECT_NEAR(b->fAngle, 40, 1e-3);
        EXPECT_EQ(c->fAngle, 0);
        Redo();
        EXPECT_NEAR(a->fAngle, 0, 1e-3);
        EXPECT_NEAR(b->fAngle, 0, 1e-3);
    }
}

TEST_F(TransformRecords, RotateSelectionWithAZeroAngleBuildsNoRecord)
{
    CQLShape* a = fLayer.Add(NewLine(0, 0, 0, 10));
    fLayer.SelectShape(a, false);
    // An angle of 0 leaves the shape as it is; the same call with 90 below turns it at once.
    RotateSelectionWithUndo(&fLayer, 1, P(0, 0), 0);
    EXPECT_EQ(a->fAngle, 0);
    // Without a document the edit is made once, with nothing to undo.
    RotateSelectionWithUndo(&fLayer, 1, P(0, 0), 90);
    EXPECT_EQ(a->fAngle, 90);
    EXPECT_FALSE(fUndo->canUndo());
}

TEST_F(TransformRecords, FlipOfOneShapeUsesItsOwnCentre)
{
    GroupHooks hooks;
    CQLShape* a = fLayer.Add(NewLine(0, 0, 0, 10));
    // Not selected, so it must not count towards the centre. The selected line spans h 0 to 10,
    // and mirroring about 5 sends its first point to 10; a centre taken over both lines, 55, would
    // send it to 110.
    fLayer.Add(NewLine(0, 100, 0, 110));
    fLayer.SelectShape(a, false);
    Perform(new FlipUndoInfo(&fLayer, -701));
    EXPECT_EQ(a->GetShapePoint(0), P(0, 10));
    Undo();
    EXPECT_EQ(a->GetShapePoint(0), P(0, 0));
    EXPECT_EQ(fLayer.GetFirstShape(), a);
}

TEST_F(TransformRecords, FlipOfThreeShapesMirrorsThemAsOneUnit)
{
    GroupHooks hooks;
    CQLShape* a = fLayer.Add(NewLine(0, 0, 0, 10));
    CQLShape* b = fLayer.Add(NewLine(0, 20, 0, 30));
    CQLShape* c = fLayer.Add(NewLine(0, 90, 0, 100));
    for (CQLShape* s : {a, b, c})
        fLayer.SelectShape(s, false);
    // The counter is static and may already hold counts from other tests, so only the difference
    // is checked.
    const int deleted = TestGroup::sDeleted;
    Perform(new FlipUndoInfo(&fLayer, -701));
    // About the centre of the three, h = 50 (extents include half the pen).
    EXPECT_NEAR(a->GetShapePoint(0).h, 100, 1e-3);
    EXPECT_NEAR(c->GetShapePoint(1).h, 0, 1e-3);
    EXPECT_EQ(a->GetShapePoint(0).v, 0);
    // The shapes are grouped only for the flip. Afterwards they must be back in the layer in their
    // old order, without an owner, and the one temporary group must be deleted.
    EXPECT_EQ(ListOf(fLayer), (std::vector<CQLShape*> {a, b, c}));
    EXPECT_EQ(a->GetOwner(), nullptr);
    EXPECT_EQ(TestGroup::sDeleted, deleted + 1);
    Undo();
    EXPECT_NEAR(a->GetShapePoint(0).h, 0, 1e-3);
    EXPECT_NEAR(b->GetShapePoint(1).h, 30, 1e-3);
    EXPECT_NEAR(c->GetShapePoint(1).h, 100, 1e-3);
    EXPECT_EQ(ListOf(fLayer), (std::vector<CQLShape*> {a, b, c}));
    EXPECT_EQ(b->GetOwner(), nullptr);
    Redo();
    // b ends at h 30, and 2 * 50 - 30 = 70; a flip about its own centre of 25 would give 20.
    EXPECT_NEAR(b->GetShapePoint(1).h, 70, 1e-3);
}

TEST_F(TransformRecords, APanelResizeIsOnlyTakenBackOnUndo)
{
    CQLShape* a = fLayer.Add(NewLine(0, 0, 1, 1));
    a->SetShapePoint(1, P(5, 7)); // the panel resized it already
    ResizeParams block;
    block.fSnap = 0;
    // The offset P(4, 6) is the change the panel has already made, from (1, 1) to (5, 7).
    // Performing the record must not add it again, which would give (9, 13); undo subtracts it and
    // redo adds it back.
    auto* record = new ResizeSpecialUndoInfo(&fLayer, a, 2, P(4, 6), 0, 1, 1, 0, &block);
    EXPECT_STREQ(record->GetTitle(), "Resize");
    Perform(record);
    EXPECT_EQ(a->GetShapePoint(1), P(5, 7));
    Undo();
    EXPECT_EQ(a->GetShapePoint(1), P(1, 1));
    Redo();
    EXPECT_EQ(a->GetShapePoint(1), P(5, 7));
}

TEST_F(TransformRecords, DistributeMovesEachShapeByItsOwnOffset)
{
    CQLShape* a = fLayer.Add(NewLine(0, 0, 1, 1));
    CQLShape* b = fLayer.Add(NewLine(0, 0, 2, 2));
    fLayer.SelectShape(a, false);
    fLayer.SelectShape(b, false);
    auto* record = new DistributeUndoInfo(&fLayer, nullptr);
    // Offsets are stored per shape and have to be in place before the record is performed. Undo
    // takes 10 from a and 20 from b, so both return to h 0.
    record->fAction.SetShapeOffset(a, P(0, 10));
    record->fAction.SetShapeOffset(b, P(0, 20));
    Perform(record);
    EXPECT_EQ(a->GetShapePoint(0), P(0, 10));
    EXPECT_EQ(b->GetShapePoint(0), P(0, 20));
    Undo();
    EXPECT_EQ(a->GetShapePoint(0), P(0, 0));
    EXPECT_EQ(b->GetShapePoint(0), P(0, 0));
    Redo();
    EXPECT_EQ(b->GetShapePoint(0), P(0, 20));
}

TEST_F(TransformRecords, ExpandUndoMapsBackToTheSource)
{
    CQLShape* a = fLayer.Add(NewLine(0, 0, 10, 10));
    fLayer.SelectShape(a, false);
    // Mapping the first rectangle onto the second scales v by 1.2 and h by 2, so the corner (10,
    // 10) lands on (12, 20). Undo maps the rectangles the other way round, hence the small
    // tolerance.
    Perform(
        new ExpandContractUndoInfo(&fLayer, CoordRect(0, 0, 10, 10), CoordRect(0, 0, 12, 20), 0));
    EXPECT_NEAR(a->GetShapePoint(1).v, 12, 1e-3);
    EXPECT_NEAR(a->GetShapePoint(1).h, 20, 1e-3);
    Undo();
    EXPECT_NEAR(a->GetShapePoint(1).v, 10, 1e-3);
    EXPECT_NEAR(a->GetShapePoint(1).h, 10, 1e-3);
}

TEST_F(TransformRecords, AlignmentUndoRestoresLinkedPointsExactly)
{
    auto* a = static_cast<CQLLineShape*>(fLayer.Add(NewLine(0, 0, 0, 10)));
    auto* b = static_cast<CQLLineShape*>(fLayer.Add(NewLine(0, 10, 20, 10)));
    CQLShape* c = fLayer.Add(NewLine(50, 50, 60, 60));
    // The end of a and the start of b both lie at (0, 10) and are joined, which is what makes the
    // record save points besides the offset.
    ShareLinkWith(&a->fPoints[1], a, 1, &b->fPoints[0], b, 0);
    for (CQLShape* s : {static_cast<CQLShape*>(a), static_cast<CQLShape*>(b), c})
        fLayer.SelectShape(s, false);
    const CoordPoint offset(1, 1);
    auto* record = new AlignmentUndoInfo(&fLayer, &offset);
    EXPECT_TRUE(record->fHasLinkedPoints);
    Perform(record);
    EXPECT_EQ(c->GetShapePoint(0), P(51, 51));
    // The links moved the shared point meanwhile.
    a->SetShapePoint(1, P(3, 14));
    RunTidyUpTasks();
    Undo();
    // Taking the offset (1, 1) off the moved point (3, 14) would give (2, 13). Only the saved
    // points bring back (0, 10).
    EXPECT_EQ(a->GetShapePoint(1), P(0, 10));
    EXPECT_EQ(b->GetShapePoint(0), P(0, 10));
    EXPECT_EQ(c->GetShapePoint(0), P(50, 50));
    Redo();
    EXPECT_EQ(c->GetShapePoint(0), P(51, 51));

    // Without links no points are kept.
    fLayer.DeselectAll();
    fLayer.SelectShape(c, false);
    AlignmentUndoInfo plain(&fLayer, &offset);
    EXPECT_FALSE(plain.fHasLinkedPoints);
    EXPECT_TRUE(plain.fPoints.empty());
}

TEST_F(TransformRecords, EditDatumUndoRestoresThePointAndTheKind)
{
    CQLShape* a = fLayer.Add(NewLine(0, 0, 10, 10));
    // The undo check below expects kind 0, so it proves something only if the shape starts with
    // it.
    ASSERT_EQ(a->GetDatumKind(), 0);
    const CoordPoint before = a->GetDatum();
    Perform(new EditDatumUndoInfo(a, 2, P(4, 5)));
    // The point passed to the record is an offset from the old datum, while the kind replaces the
    // old one outright.
    EXPECT_EQ(a->GetDatum(), before + P(4, 5));
    EXPECT_EQ(a->GetDatumKind(), 2);
    Undo();
    EXPECT_EQ(a->GetDatum(), before);
    EXPECT_EQ(a->GetDatumKind(), 0);
    Redo();
    EXPECT_EQ(a->GetDatumKind(), 2);
    EXPECT_EQ(a->GetDatum(), before + P(4, 5));
}

// Swaps a value with the block it is given; each call returns a new block.
class HandleShape : public CQLShape {
public:
    // A null block means the first call, which adds one; later calls take the value from the
    // block. The returned block comes from malloc and belongs to the caller, and so does the one
    // passed in, which is not freed here.
    void* ApplyAuxiliaryHandleChange(long, void* saved) override
    {
        auto* block = static_cast<int*>(std::malloc(sizeof(int)));
        *block = fValue;
        fValue = saved ? *static_cast<int*>(saved) : fValue + 1;
        ++fBlocks;
        return block;
    }
    int fValue = 1;
    int fBlocks = 0;
};

TEST_F(TransformRecords, AnAuxiliaryHandleEditKeepsOneSavedBlock)
{
    auto* shape = static_cast<HandleShape*>(fLayer.Add(new HandleShape));
    auto* record = new AuxiliaryHandleActionUndoIndo(shape, 3);
    Perform(record);
    EXPECT_EQ(shape->fValue, 2);
    // The first call saves 1 and sets 2. Each undo passes in the 1 and gets a 2 back, each redo
    // the reverse, so one first call and two rounds of two make five blocks.
    for (int i = 0; i < 2; ++i) {
        Undo();
        EXPECT_EQ(shape->fValue, 1);
        Redo();
        EXPECT_EQ(shape->fValue, 2);
    }
    ASSERT_NE(record->fSaved, nullptr);
    EXPECT_EQ(*static_cast<int*>(record->fSaved), 1);
    EXPECT_EQ(shape->fBlocks, 5); // one block kept, the others released
}

} // namespace
