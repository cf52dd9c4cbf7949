/*
 * Drives the records that reorder, group, create, delete and resize shapes through a real
 * CUndoManager on top of a RecordingUndoManager, and compares the layer's shape list, selection
 * and owners along the way. A test typically runs do, undo and redo, then drops the record with
 * NewEdit or removeAllActions. Who owns a shape depends on the state of the record when it is
 * dropped: a shape out of the layer goes with the record, one in the layer stays. CountedLine and
 * TestGroup::sDeleted count deletions to prove that.
 */
#include "engine/actions/EditTestSupport.h"

#include "engine/shapes/LinkedPoint.h"
#include "engine/shapes/TidyUpTask.h"
#include "engine/undo/CUndoManager.h"
#include "engine/undo/DeleteSelectionUndoInfo.h"
#include "engine/undo/GroupUndoInfo.h"
#include "engine/undo/MoveUndoInfo.h"
#include "engine/undo/ObjectCreateUndoInfo.h"
#include "engine/undo/ResizeUndoInfo.h"
#include "engine/undo/UngroupUndoInfo.h"
#include "engine/undo/ZOrderUndoInfo.h"
#include "platform/foundation/RecordingUndoManager.h"

#include <memory>

using namespace edit_test;

namespace {

// A line that counts its deletions.
class CountedLine : public CQLLineShape {
public:
    // The copy is made from a temporary line held by a unique_ptr, which frees it once the base is
    // built; dereferencing NewLine's raw pointer here would leak it.
    CountedLine(float v1, float h1, float v2, float h2, int* deaths)
        : CQLLineShape(*NewLineOwned(v1, h1, v2, h2))
        , fDeaths(deaths)
    {
    }
    ~CountedLine() override { ++*fDeaths; }

private:
    static std::unique_ptr<CQLLineShape> NewLineOwned(float v1, float h1, float v2, float h2)
    {
        return std::unique_ptr<CQLLineShape>(NewLine(v1, h1, v2, h2));
    }
    int* fDeaths;
};

class StructureRecords : public ::testing::Test {
protected:
    // With grouping by event off, one undo() takes back one Perform. The body may use fUndo
    // because the members below are initialised before it runs.
    StructureRecords() { fUndo->setGroupsByEvent(false); }
    void Perform(BaseUndoInfo* record) { fBridge->PerformUndoInfo(record); }
    // A new edit, which drops every undone record.
    void NewEdit() { Perform(new MoveUndoInfo(&fLayer, ShapeArray(), P(0, 0), false, false)); }
    CQLShape* Line() { return fLayer.Add(NewLine(0, 0, 1, 1)); }
    // Clears the old selection first, so that just these shapes are selected. Records that are
    // given only the layer work on this selection.
    void Select(std::initializer_list<CQLShape*> shapes)
    {
        fLayer.DeselectAll();
        for (CQLShape* s : shapes)
            fLayer.SelectShape(s, false);
    }
    using List = std::vector<CQLShape*>;

    // Declared first and so destroyed last: a record that dies with fBridge or fUndo still finds
    // the layer it points to.
    EditLayer fLayer;
    std::shared_ptr<RecordingUndoManager> fUndo = std::make_shared<RecordingUndoManager>();
    std::unique_ptr<CUndoManager> fBridge = std::make_unique<CUndoManager>(fUndo);
    int fDeaths = 0;
};

TEST_F(StructureRecords, BringToFrontUndoRestoresTheNeighbours)
{
    CQLShape *a = Line(), *b = Line(), *c = Line(), *d = Line();
    Select({a, c});
    auto* record = new BringToFrontUndoInfo(&fLayer);
    EXPECT_STREQ(record->GetTitle(), "Bring To Front");
    Perform(record);
    // The list runs from back to front. The selected a and c move to the front end and keep their
    // order; undo has to put c back between b and d.
    EXPECT_EQ(ListOf(fLayer), (List {b, d, a, c}));
    fUndo->undo();
    EXPECT_EQ(ListOf(fLayer), (List {a, b, c, d}));
    EXPECT_EQ(fLayer.GetSelectionCount(), 2u);
    EXPECT_TRUE(a->IsSelected() && c->IsSelected());
    fUndo->redo();
    EXPECT_EQ(ListOf(fLayer), (List {b, d, a, c}));
    fUndo->undo();
    EXPECT_EQ(ListOf(fLayer), (List {a, b, c, d}));
    EXPECT_STREQ(SendToBackUndoInfo(&fLayer).GetTitle(), "Send To Back");
    EXPECT_STREQ(MoveForwardUndoInfo(&fLayer).GetTitle(), "Move Forward");
    EXPECT_STREQ(MoveBackUndoInfo(&fLayer).GetTitle(), "Move Back");
}

TEST_F(StructureRecords, AGroupDroppedAfterUndoIsDeletedWithoutItsMembers)
{
    GroupHooks hooks;
    CQLShape *a = Line(), *b = Line(), *x = Line();
    Select({a, b});
    CQLShape* group = GroupHooks::Group(&fLayer);
    ASSERT_NE(group, nullptr);
    // A static count that runs on between tests, so only the difference from here is compared.
    const int groups = TestGroup::sDeleted;
    Perform(new GroupUndoInfo(&fLayer, group));
    fUndo->undo();
    EXPECT_EQ(ListOf(fLayer), (List {a, b, x}));
    EXPECT_EQ(a->GetOwner(), nullptr);
    EXPECT_TRUE(a->IsSelected() && b->IsSelected());
    fUndo->redo();
    EXPECT_EQ(ListOf(fLayer), (List {group, a, b, x}));
    EXPECT_EQ(b->GetOwner(), group);
    EXPECT_TRUE(group->IsSelected());
    fUndo->undo();
    NewEdit();
    // The record was undone when NewEdit dropped it, so the group was out of the layer and the
    // record deleted it; a and b, back in the layer without an owner, live on.
    EXPECT_EQ(TestGroup::sDeleted, groups + 1);
    EXPECT_EQ(ListOf(fLayer), (List {a, b, x}));
}

TEST_F(StructureRecords, UngroupUndoRegroupsAndTheRecordKeepsTheDissolvedGroups)
{
    GroupHooks hooks;
    CQLShape *a = Line(), *b = Line();
    Select({a, b});
    CQLShape* group = GroupHooks::Group(&fLayer);
    // What the ungroup command does before building the record.
    ShapePositionMap positions;
    // Dissolve fills positions, which is handed to the record so that undo can rebuild the group.
    GroupUndoInfo::Dissolve(&fLayer, group, &positions, nullptr);
    const int groups = TestGroup::sDeleted;
    auto* record = new UngroupUndoInfo(&fLayer, ArrayOf({group}), positions);
    EXPECT_STREQ(record->GetTitle(), "Ungroup");
    Perform(record);
    fUndo->undo();
    EXPECT_EQ(ListOf(fLayer), (List {group, a, b}));
    EXPECT_EQ(a->GetOwner(), group);
    fUndo->redo();
    EXPECT_EQ(ListOf(fLayer), (List {a, b}));
    EXPECT_TRUE(a->IsSelected() && b->IsSelected());
    // Dropped while in effect, the reverse of the group test: now the dissolved group is what lies
    // outside the layer, so it is deleted and its former members stay.
    fUndo->removeAllActions();
    EXPECT_EQ(TestGroup::sDeleted, groups + 1);
    EXPECT_EQ(ListOf(fLayer), (List {a, b}));
}

TEST_F(StructureRecords, ACreatedShapeUndoneAndDroppedIsDeletedOnce)
{
    auto* shape = new CountedLine(0, 0, 5, 5, &fDeaths);
    auto* record = new ObjectCreateUndoInfo(&fLayer, shape, Layer::kCreationFlags);
    EXPECT_STREQ(record->GetTitle(), "Create");
    Perform(record);
    EXPECT_EQ(ListOf(fLayer), (List {shape}));
    EXPECT_TRUE(shape->IsSelected());
    fUndo->undo();
    EXPECT_EQ(fLayer.GetFirstShape(), nullptr);
    fUndo->redo();
    EXPECT_EQ(ListOf(fLayer), (List {shape}));
    fUndo->undo();
    NewEdit();
    // The undone shape belonged to the record and went with it. The count must still be 1 at the
    // end, or the pasted shape has been deleted too.
    EXPECT_EQ(fDeaths, 1);

    // Pasted shapes are in the layer already; the record takes the selection.
    CQLShape* pasted = fLayer.Add(new CountedLine(0, 0, 1, 1, &fDeaths));
    Select({pasted});
    auto* paste = new ObjectCreateUndoInfo(&fLayer, nullptr, Layer::kCreationFlags);
    paste->SetKind(ObjectCreateUndoInfo::kPaste);
    EXPECT_STREQ(paste->GetTitle(), "Paste");
    Perform(paste);
    fUndo->removeAllActions(); // in effect: the shape is the layer's
    EXPECT_EQ(fDeaths, 1);
    EXPECT_EQ(ListOf(fLayer), (List {pasted}));
}

TEST_F(StructureRecords, DeleteTakesOutPutsBackAndDeletesWhenDroppedWhileOut)
{
    CQLShape* a = Line();
    auto* b = static_cast<CQLShape*>(fLayer.Add(new CountedLine(0, 0, 2, 2, &fDeaths)));
    CQLShape* c = Line();
    Select({b});
    auto* record = new DeleteSelectionUndoInfo(&fLayer);
    record->SetKind(DeleteSelectionUndoInfo::kCut);
    EXPECT_STREQ(record->GetTitle(), "Cut");
    Perform(record);
    EXPECT_EQ(ListOf(fLayer), (List {a, c}));
    fUndo->undo();
    EXPECT_EQ(ListOf(fLayer), (List {a, b, c}));
    EXPECT_TRUE(b->IsSelected());
    fUndo->redo();
    EXPECT_EQ(ListOf(fLayer), (List {a, c}));
    // After redo b is out of the layer but still alive, since undo must be able to put the same
    // object back.
    EXPECT_EQ(fDeaths, 0);
    fUndo->removeAllActions();
    EXPECT_EQ(fDeaths, 1);
    EXPECT_STREQ(DeleteSelectionUndoInfo(&fLayer).GetTitle(), "Delete");
}

TEST_F(StructureRecords, ALockedShapeLeftInTheLayerIsNotDeletedByTheRecord)
{
    auto* locked = static_cast<CQLShape*>(fLayer.Add(new CountedLine(0, 0, 2, 2, &fDeaths)));
    CQLShape* other = Line();
    Select({locked, other});
    // Locked after it is selected, so the record meets a selection with one locked and one
    // unlocked shape and takes out just the unlocked one.
    locked->SetLocked(true);
    Perform(new DeleteSelectionUndoInfo(&fLayer));
    EXPECT_EQ(ListOf(fLayer), (List {locked}));
    fUndo->removeAllActions();
    EXPECT_EQ(fDeaths, 0);
    EXPECT_EQ(ListOf(fLayer), (List {locked}));
}

TEST_F(StructureRecords, ADeletedFollowerKeepsItsPlaceAndFollowsAgainAfterUndo)
{
    auto* a = static_cast<CQLLineShape*>(fLayer.Add(NewLine(0, 0, 0, 10)));
    auto* b = static_cast<CQLLineShape*>(fLayer.Add(NewLine(0, 10, 20, 10)));
    ShareLinkWith(&a->fPoints[1], a, 1, &b->fPoints[0], b, 0);
    Select({a});
    Perform(new DeleteSelectionUndoInfo(&fLayer));
    EXPECT_FALSE(a->fPoints[1].Follows());
    b->SetShapePoint(0, P(5, 15));
    // Runs the tidy-up tasks the move may have queued, so that the unchanged (0, 10) shows a is
    // cut off from b and not merely waiting for an update.
    RunTidyUpTasks();
    EXPECT_EQ(a->GetShapePoint(1), P(0, 10));
    fUndo->undo();
    EXPECT_TRUE(a->fPoints[1].Follows());
    // Undo does more than restore the old place: b moved to (5, 15) while a was out, so the vertex
    // catches up with it.
    EXPECT_EQ(a->GetShapePoint(1), P(5, 15));
    b->SetShapePoint(0, P(6, 16));
    RunTidyUpTasks();
    EXPECT_EQ(a->GetShapePoint(1), P(6, 16));
    // Deleted for good while out: the vertex leaves its link (ASan checks the link).
    fUndo->redo();
    fUndo->removeAllActions();
    b->SetShapePoint(0, P(7, 17));
    RunTidyUpTasks();
    EXPECT_EQ(ListOf(fLayer), (List {b}));
}

TEST_F(StructureRecords, LinkedShapesDeletedOneAfterTheOtherGoCleanly)
{
    // Order 0 deletes a first and order 1 deletes b first, so each end of the link is once the one
    // left alone.
    for (int order = 0; order < 2; ++order) {
        auto* a = static_cast<CQLLineShape*>(fLayer.Add(NewLine(0, 0, 0, 10)));
        auto* b = static_cast<CQLLineShape*>(fLayer.Add(NewLine(0, 10, 20, 10)));
        ShareLinkWith(&a->fPoints[1], a, 1, &b->fPoints[0], b, 0);
        Select({order ? b : a});
        Perform(new DeleteSelectionUndoInfo(&fLayer));
        Select({order ? a : b});
        Perform(new DeleteSelectionUndoInfo(&fLayer));
        EXPECT_EQ(fLayer.GetFirstShape(), nullptr);
        // Both records go with both shapes out; each vertex leaves the shared point once.
        fUndo->removeAllActions();
    }
}

TEST_F(StructureRecords, ResizeUndoTurnsTheHandleOffsetRound)
{
    CQLShape* a = Line();
    auto* record = new ResizeUndoInfo(&fLayer, a, 2, P(4, 6), 0, 1, 1, 0, nullptr);
    EXPECT_STREQ(record->GetTitle(), "Resize");
    Perform(record);
    // Handle 2 moves point 1: (1, 1) plus the offset (4, 6) gives (5, 7), and undo applies (-4,
    // -6) to come back.
    EXPECT_EQ(a->GetShapePoint(1), P(5, 7));
    fUndo->undo();
    EXPECT_EQ(a->GetShapePoint(1), P(1, 1));
    fUndo->redo();
    EXPECT_EQ(a->GetShapePoint(1), P(5, 7));
    // A locked shape is not resized.
    a->SetLocked(true);
    fUndo->undo();
    EXPECT_EQ(a->GetShapePoint(1), P(5, 7));
}

} // namespace
