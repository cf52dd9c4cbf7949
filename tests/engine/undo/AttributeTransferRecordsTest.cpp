/*
 * Checks the undo records that paste attributes, apply them with the eye dropper, and lock or
 * unlock shapes. Each test puts shapes on a layer, performs a record through the undo bridge, then
 * undoes and often redoes it, comparing pen widths or lock flags after each step. Locked shapes
 * are the main concern: they must be left alone without upsetting what is restored for the others.
 * The pasted width of 9 differs from every starting width, so a change is easy to tell.
 */
#include "engine/actions/EditTestSupport.h"

#include "engine/shapes/CQLFillShape.h"
#include "engine/shapes/ShapeAttributes.h"
#include "engine/undo/ApplyAttributesUndoInfo.h"
#include "engine/undo/CUndoManager.h"
#include "engine/undo/EyeDropperUndoInfo.h"
#include "engine/undo/LockUnlockUndoInfo.h"
#include "platform/foundation/RecordingUndoManager.h"

#include <memory>

using namespace edit_test;

namespace {

// Returns a shape that the caller must hand to the layer or delete.
CQLShape* NewFilled(float grey)
{
    auto* shape = new CQLFillShape;
    shape->fShapeType = 20;
    shape->SetFillModel(FillModel(1, 1, grey, 1.0f));
    shape->SetPenWidth(1);
    return shape;
}

float Width(CQLShape* shape)
{
    return shape->GetPenWidth();
}

class AttributeTransferRecords : public ::testing::Test {
protected:
    // The tests call undo and redo directly, so grouping must not depend on passes of an event
    // loop.
    AttributeTransferRecords() { fUndo->setGroupsByEvent(false); }
    // The record goes to the undo manager. The tests do not delete it, and some go on reading its
    // fields afterwards.
    void Perform(BaseUndoInfo* record) { fBridge->PerformUndoInfo(record); }
    // Takes the attributes from a temporary shape with a grey of 0.5 and a width of 9, which is
    // deleted once they have been read.
    ShapeAttributes Pasted()
    {
        ShapeAttributes attributes;
        CQLShape* model = NewFilled(0.5f);
        model->SetPenWidth(9);
        model->GetAttributes(&attributes);
        delete model;
        return attributes;
    }

    // The order matters: the bridge needs the undo manager when it is built, and the layer goes
    // last because the records were given its address.
    EditLayer fLayer;
    std::shared_ptr<RecordingUndoManager> fUndo = std::make_shared<RecordingUndoManager>();
    std::unique_ptr<CUndoManager> fBridge = std::make_unique<CUndoManager>(fUndo);
};

TEST_F(AttributeTransferRecords, PasteSkipsLockedMembersAndUndoRestoresEachShape)
{
    CQLShape* rectangle = fLayer.Add(NewFilled(0.1f));
    rectangle->SetPenWidth(2);
    CQLShape* free = NewLine(0, 0, 1, 1);
    free->SetPenWidth(3);
    CQLShape* locked = NewLine(0, 0, 2, 2);
    locked->SetPenWidth(4);
    auto* group = new TestGroup;
    fLayer.Add(group);
    fLayer.Add(free);
    fLayer.Add(locked);
    locked->fFlags |= CQLShape::kLockedFlag;
    // The members also stand on the layer themselves. Their order here is the order of their
    // snapshots, which puts the locked one at index 2.
    group->fMembers = {free, locked};
    CQLShape* circle = fLayer.Add(NewFilled(0.3f));
    circle->SetPenWidth(5);
    for (CQLShape* s : {rectangle, static_cast<CQLShape*>(group), circle})
        fLayer.SelectShape(s, false);

    auto* record = new ApplyAttributesUndoInfo(&fLayer);
    record->fAttributes = Pasted();
    Perform(record);
    // The group adds no entry of its own; its members stand for it. The locked member still gets
    // an entry, marked as skipped, so the entries stay in step with the shapes when undo walks
    // through them.
    EXPECT_EQ(record->fSnapshots.size(), 4u); // rectangle, the two members, circle
    EXPECT_TRUE(record->fSnapshots[2].fSkip);
    EXPECT_EQ(Width(rectangle), 9);
    EXPECT_EQ(Width(free), 9);
    EXPECT_EQ(Width(locked), 4);
    EXPECT_EQ(Width(circle), 9);
    fUndo->undo();
    EXPECT_EQ(Width(rectangle), 2);
    EXPECT_EQ(Width(free), 3);
    EXPECT_EQ(Width(locked), 4);
    EXPECT_EQ(Width(circle), 5); // after the skipped entry, still its own
    EXPECT_FLOAT_EQ(circle->GetFillModel().fRed, 0.3f);
    fUndo->redo();
    EXPECT_EQ(Width(circle), 9);
    EXPECT_EQ(Width(locked), 4);
    group->fMembers.clear(); // the layer deletes the members itself
}

TEST_F(AttributeTransferRecords, ALockedGroupIsLeftAloneAndTheDropperRestoresMembers)
{
    CQLShape* a = NewLine(0, 0, 1, 1);
    CQLShape* b = NewLine(0, 0, 2, 2);
    a->SetPenWidth(2);
    b->SetPenWidth(3);
    auto* group = new TestGroup;
    fLayer.Add(group);
    fLayer.Add(a);
    fLayer.Add(b);
    group->fMembers = {a, b};

    // The lock is on the group alone. The members are not locked themselves, yet they must keep
    // their widths through perform, undo and redo.
    group->fFlags |= CQLShape::kLockedFlag;
    fLayer.SelectShape(group, false);
    auto* paste = new ApplyAttributesUndoInfo(&fLayer);
    paste->fAttributes = Pasted();
    Perform(paste);
    EXPECT_EQ(Width(a), 2);
    fUndo->undo();
    fUndo->redo();
    EXPECT_EQ(Width(b), 3);

    // Clears the lock bit and no other. The cast brings the complement, which is computed as an
    // int, back to 16 bits.
    group->fFlags &= uint16_t(~CQLShape::kLockedFlag);
    auto* dropper = new EyeDropperUndoInfo(&fLayer);
    dropper->fAttributes = Pasted();
    // The dropper is told its target, and a group as target means its members: both get the width
    // 9, and each gets its own width back on undo.
    dropper->fTarget = group;
    Perform(dropper);
    EXPECT_EQ(Width(a), 9);
    EXPECT_EQ(Width(b), 9);
    EXPECT_STREQ(dropper->GetTitle(), "Apply Attributes");
    fUndo->undo();
    EXPECT_EQ(Width(a), 2);
    EXPECT_EQ(Width(b), 3);
    group->fMembers.clear();
}

// One of the two selected shapes is locked beforehand. The record must note just the shape it
// changed, or undo would unlock the other one too.
TEST_F(AttributeTransferRecords, LockUndoUnlocksOnlyWhatItLocked)
{
    CQLShape* a = fLayer.Add(NewLine(0, 0, 1, 1));
    CQLShape* already = fLayer.Add(NewLine(0, 0, 2, 2));
    already->fFlags |= CQLShape::kLockedFlag;
    fLayer.SelectShape(a, false);
    fLayer.SelectShape(already, false);
    auto* lock = new LockUnlockUndoInfo(&fLayer, true);
    EXPECT_STREQ(lock->GetTitle(), "Lock");
    Perform(lock);
    EXPECT_TRUE(a->IsLocked());
    // The count of 1 is the shape a; the one already locked is not noted.
    EXPECT_EQ(lock->fShapes.GetCount(), 1u);
    fUndo->undo();
    EXPECT_FALSE(a->IsLocked());
    EXPECT_TRUE(already->IsLocked());
    fUndo->redo();
    EXPECT_TRUE(a->IsLocked());

    // Selects just the first shape, so that unlocking and its undo can be seen to pass the other
    // one by.
    fLayer.DeselectAll();
    fLayer.SelectShape(a, false);
    auto* unlock = new LockUnlockUndoInfo(&fLayer, false);
    EXPECT_STREQ(unlock->GetTitle(), "Unlock");
    Perform(unlock);
    EXPECT_FALSE(a->IsLocked());
    fUndo->undo();
    EXPECT_TRUE(a->IsLocked());
    EXPECT_TRUE(already->IsLocked());
}

} // namespace
