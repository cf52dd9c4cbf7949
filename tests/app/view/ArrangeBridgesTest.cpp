/*
 * Runs the arrange commands on lines in a layer and checks the shapes, the selection's answers and
 * the undo steps. Commands are reached through the shared command table, which the fixture fills,
 * or by calling the bridge functions and the engine directly. The usual path is to add lines,
 * select some, run a command, compare, then undo and compare again. Undo grouping by event is off,
 * so one undo takes back one command, and several tests use this to see whether a command recorded
 * anything.
 */
#include "tests/app/view/ViewTestSupport.h"

#include "app/view/ArrangeBridges.h"
#include "app/view/DocumentDialogs.h"
#include "app/view/DocumentWindowServices.h"
#include "app/view/ViewBridges.h"
#include "engine/actions/ShapeKinds.h"
#include "engine/geometry/CoordRect.h"
#include "engine/shapes/CQLMetaPolyShape.h"
#include "engine/shapes/CQLShape.h"
#include "shell/ArrangeCommandEntries.h"

#include <vector>

using namespace view_test;

namespace {

class ArrangeBridgesTest : public ViewFixture {
protected:
    void SetUp() override
    {
        ViewFixture::SetUp();
        // Each command is its own undo step.
        fOwner->fUndo->setGroupsByEvent(false);
        // The table is process-wide, so a copy is kept for TearDown to put back. It must be taken
        // before the install below changes the entries.
        fSavedEntries = DocumentCommandEntries::shared();
        InstallArrangeCommandEntries();
    }
    void TearDown() override
    {
        DocumentCommandEntries::shared() = fSavedEntries;
        ViewFixture::TearDown();
    }
    // The layer's shapes that no group holds, back to front.
    std::vector<CQLShape*> Shapes() const
    {
        // Follows the layer's own chain and skips shapes that have an owner, so a group counts as
        // one shape and its members as none.
        std::vector<CQLShape*> shapes;
        for (CQLShape* s = fLayer->GetFirstShape(); s; s = s->fNext)
            if (!s->GetOwner())
                shapes.push_back(s);
        return shapes;
    }
    void Select(std::initializer_list<CQLShape*> shapes)
    {
        fLayer->DeselectAll();
        for (CQLShape* s : shapes)
            fLayer->SelectShape(s, false);
    }
    void Undo() { fOwner->fUndo->undo(); }
    DocumentCommandEntries& Entries() { return DocumentCommandEntries::shared(); }

    DocumentCommandEntries fSavedEntries;
};

TEST_F(ArrangeBridgesTest, GroupThenUngroupThenUndoTwiceGivesTheOriginalList)
{
    CQLShape* a = AddLine(fLayer, 10, 10, 10, 100);
    AddLine(fLayer, 50, 10, 80, 60);
    CQLShape* c = AddLine(fLayer, 120, 10, 120, 40);
    // An unselected line lies between the two that are grouped. The pointers are compared in order
    // after both undos, so the same objects must return to their old places, not just the same
    // number.
    const std::vector<CQLShape*> original = Shapes();
    Select({a, c});
    EXPECT_FALSE(CanUngroupSelection(fLayer));
    ASSERT_TRUE(Entries().canGroupSelection(fLayer));
    bool incompatible = false;
    ASSERT_TRUE(Entries().groupSelectionWithUndo(fLayer, 0, &incompatible));
    ASSERT_EQ(Shapes().size(), 2u);
    EXPECT_TRUE(Entries().canUngroupSelection(fLayer));

    Entries().ungroupSelectionWithUndo(fLayer);
    EXPECT_EQ(Shapes().size(), 3u);
    EXPECT_FALSE(CanUngroupSelection(fLayer));

    Undo();
    EXPECT_EQ(Shapes().size(), 2u);
    Undo();
    EXPECT_EQ(Shapes(), original);
}

TEST_F(ArrangeBridgesTest, UngroupLeavesMetaPolygonsWhole)
{
    CQLShape* a = AddLine(fLayer, 10, 10, 10, 100);
    CQLShape* b = AddLine(fLayer, 10, 100, 60, 100);
    auto* meta = new CQLMetaPolyShape;
    meta->AppendMember(a);
    meta->AppendMember(b);
    fLayer->AddShape(meta, nullptr, Layer::kAddInFront, true);
    const std::vector<CQLShape*> before = Shapes();
    Select({meta});
    Entries().ungroupSelectionWithUndo(fLayer);
    EXPECT_EQ(Shapes(), before);
    EXPECT_EQ(meta->GetShapeCount(), 2);
    // A command that changed nothing must leave no undo step, or the next undo would seem to do
    // nothing.
    EXPECT_FALSE(fOwner->fUndo->canUndo());
}

TEST_F(ArrangeBridgesTest, GroupingReportsWhyItRefused)
{
    CQLShape* a = AddLine(fLayer, 10, 10, 10, 100);
    CQLShape* b = AddLine(fLayer, 50, 10, 50, 100);
    Select({a, b});
    bool incompatible = false;
    ASSERT_TRUE(Entries().groupSelectionWithUndo(fLayer, 0, &incompatible));
    // A group alone is no new group: refused, an alert rather than a beep.
    EXPECT_FALSE(Entries().groupSelectionWithUndo(fLayer, 0, &incompatible));
    EXPECT_TRUE(incompatible);
    // A locked selection leaves nothing to group: no refusal, a beep.
    LockSelection(fLayer);
    EXPECT_FALSE(CanGroupSelection(fLayer));
    // Reset because the refusal above left it true; the next call must leave it alone.
    incompatible = false;
    EXPECT_FALSE(Entries().groupSelectionWithUndo(fLayer, 0, &incompatible));
    EXPECT_FALSE(incompatible);
}

TEST_F(ArrangeBridgesTest, LockAndUnlockAreUndoable)
{
    CQLShape* a = AddLine(fLayer, 10, 10, 10, 100);
    CQLShape* b = AddLine(fLayer, 50, 10, 80, 60);
    Select({a, b});
    Entries().lockSelection(fLayer);
    EXPECT_TRUE(a->IsLocked());
    EXPECT_TRUE(b->IsLocked());
    EXPECT_TRUE(HasLockedSelectedShape(fLayer));
    EXPECT_FALSE(SelectionHasUnlockedShape(fLayer));
    Undo();
    EXPECT_FALSE(a->IsLocked());
    EXPECT_FALSE(b->IsLocked());

    Select({a});
    Entries().lockSelection(fLayer);
    ASSERT_TRUE(a->IsLocked());
    Entries().unlockSelection(fLayer);
    EXPECT_FALSE(a->IsLocked());
    Undo();
    EXPECT_TRUE(a->IsLocked());
    // Nothing selected: no record.
    fLayer->DeselectAll();
    Entries().lockSelection(fLayer);
    // The empty lock must not have recorded a step. This undo then reaches the earlier lock of a
    // and takes it back; an empty record would have absorbed the undo and left a locked.
    Undo();
    EXPECT_FALSE(a->IsLocked());
}

TEST_F(ArrangeBridgesTest, QuarterTurnsTurnTheShapeAndUndo)
{
    // AddLine takes v before h: this line is flat at v 100, from h 100 to 300, with its centre at
    // h 200.
    CQLShape* line = AddLine(fLayer, 100, 100, 100, 300);
    const CoordRect before = line->ComputeExtents();
    ASSERT_GT(before.Width(), 150);
    ASSERT_LT(before.Height(), 50);
    for (bool left : {true, false}) {
        SCOPED_TRACE(left ? "left" : "right");
        Select({line});
        if (left)
            Entries().rotateSelection90Left(fLayer, 0);
        else
            Entries().rotateSelection90Right(fLayer, 0);
        const CoordRect turned = line->ComputeExtents();
        EXPECT_LT(turned.Width(), 50);
        EXPECT_GT(turned.Height(), 150);
        // About its centre.
        EXPECT_NEAR((turned.left + turned.right) / 2, (before.left + before.right) / 2, 1);
        // Left turns counter-clockwise on screen (v grows downwards): the left end goes down.
        const CoordPoint end = line->GetShapePoint(0);
        // The half-length is 100, so the end that was at h 100 comes to h 200, and to v 100 + 100
        // after a left turn or v 100 - 100 after a right one.
        EXPECT_NEAR(end.h, 200, 0.5);
        EXPECT_NEAR(end.v, left ? 200 : 0, 0.5);
        // The line must be flat again before the next pass, whose expected end point is worked out
        // from the original position.
        Undo();
        const CoordRect back = line->ComputeExtents();
        EXPECT_NEAR(back.Width(), before.Width(), 0.01);
        EXPECT_NEAR(back.Height(), before.Height(), 0.01);
    }
    // A locked shape does not turn.
    Select({line});
    LockSelection(fLayer);
    Select({line});
    Entries().rotateSelection90Left(fLayer, 0);
    EXPECT_NEAR(line->ComputeExtents().Width(), before.Width(), 0.01);
    EXPECT_FALSE(Entries().rotateSelectionToZero(fLayer));
}

TEST_F(ArrangeBridgesTest, TheRotationAnswerAndRotateToZeroAreOneStepEach)
{
    CQLShape* line = AddLine(fLayer, 100, 100, 100, 300);
    const CoordRect before = line->ComputeExtents();
    Select({line});
    RotSettings settings;
    settings.angle = 90;
    settings.about = 1;
    Entries().rotateSelection(fLayer, settings);
    EXPECT_GT(line->ComputeExtents().Height(), 150);
    EXPECT_TRUE(Entries().rotateSelectionToZero(fLayer));
    EXPECT_NEAR(line->ComputeExtents().Width(), before.Width(), 0.01);
    // The first undo brings back the quarter turn, the second the original line; a single shared
    // step would have gone straight to the flat line.
    Undo();
    EXPECT_GT(line->ComputeExtents().Height(), 150);
    Undo();
    EXPECT_NEAR(line->ComputeExtents().Width(), before.Width(), 0.01);
    fLayer->DeselectAll();
    EXPECT_FALSE(Entries().rotateSelectionToZero(fLayer));
}

TEST_F(ArrangeBridgesTest, CopiedAttributesGoOntoTheUnlockedSelection)
{
    CQLShape* thick = AddLine(fLayer, 10, 10, 10, 100);
    CQLShape* thin = AddLine(fLayer, 50, 10, 50, 100);
    CQLShape* locked = AddLine(fLayer, 90, 10, 90, 100);
    thick->SetPenWidth(6);
    thin->SetPenWidth(1);
    locked->SetPenWidth(1);
    Select({locked});
    LockSelection(fLayer);

    Select({thick});
    Entries().copyObjectAttributes(fLayer);
    ASSERT_TRUE(Entries().hasCopiedObjectAttributes());
    // The locked line is selected too, so the command has to skip it rather than refuse the whole
    // selection.
    Select({thin, locked});
    Entries().applyObjectAttributes(fLayer);
    EXPECT_FLOAT_EQ(thin->GetPenWidth(), 6);
    EXPECT_FLOAT_EQ(locked->GetPenWidth(), 1);
    Undo();
    EXPECT_FLOAT_EQ(thin->GetPenWidth(), 1);

    // A group's attributes are not copied: a beep.
    Select({thick, thin});
    bool incompatible = false;
    ASSERT_TRUE(GroupSelectionWithUndo(fLayer, 0, &incompatible));
    // Taken after the grouping, so that the difference counts the copy command alone.
    const int beeps = fBeeper.count();
    Entries().copyObjectAttributes(fLayer);
    EXPECT_EQ(fBeeper.count(), beeps + 1);
}

TEST_F(ArrangeBridgesTest, BorderPositionChangesTheSelectedShapesAndUndoes)
{
    CQLShape* a = AddLine(fLayer, 10, 10, 10, 100);
    CQLShape* b = AddLine(fLayer, 50, 10, 50, 100);
    const int documentAlignment = fDocument->document()->GetPenAlignment();
    // Picks an alignment the document does not have, since a change to an equal one could not be
    // seen: 3, or 1 if the document already has 3.
    const int other = documentAlignment == 3 ? 1 : 3;
    Select({a});
    fEngine->changeBorderPosition(int16_t(other));
    EXPECT_EQ(a->GetPenModel().fAlignment, other);
    EXPECT_NE(b->GetPenModel().fAlignment, other);
    EXPECT_EQ(fDocument->document()->GetPenAlignment(), documentAlignment);
    EXPECT_TRUE(fEngine->isBorderPositionActive(int16_t(other)));
    Undo();
    EXPECT_NE(a->GetPenModel().fAlignment, other);

    // Only locked shapes: nothing changes.
    LockSelection(fLayer);
    Select({a});
    fEngine->changeBorderPosition(int16_t(other));
    // A selection exists, though it is locked, so the change must not fall through to the
    // document's pen either; that is for an empty selection.
    EXPECT_NE(a->GetPenModel().fAlignment, other);
    EXPECT_EQ(fDocument->document()->GetPenAlignment(), documentAlignment);
    // Nothing selected: the document's pen.
    fLayer->DeselectAll();
    fEngine->changeBorderPosition(int16_t(other));
    EXPECT_EQ(fDocument->document()->GetPenAlignment(), other);
}

TEST_F(ArrangeBridgesTest, PositionsAndMovesCountFromTheRulerOrigin)
{
    CQLShape* right = AddLine(fLayer, 40, 200, 40, 260);
    CQLShape* left = AddLine(fLayer, 80, 60, 80, 120);
    CQLShape* high = AddLine(fLayer, 20, 60, 20, 120);
    right->SetDatum(CoordPoint(40, 200), nullptr);
    left->SetDatum(CoordPoint(80, 60), nullptr);
    high->SetDatum(CoordPoint(20, 60), nullptr);
    // Furthest left, then highest.
    Select({right, left, high});
    // A start value that no line's datum has, so a call that writes nothing is noticed.
    CoordPoint datum(-1, -1);
    GetSelectionReferenceDatum(fLayer, &datum);
    // Two datums tie for furthest left at h 60, and v 20 beats v 80. Without the high line, the
    // one at v 80 is the answer.
    EXPECT_EQ(datum.v, 20);
    EXPECT_EQ(datum.h, 60);
    Select({right, left});
    GetSelectionReferenceDatum(fLayer, &datum);
    EXPECT_EQ(datum.h, 60);
    EXPECT_EQ(datum.v, 80);

    fFrame->SetRulerOrigin(CoordPoint(20, 30));
    // Read back and used below, so that the checks rest on the origin the frame actually keeps.
    const CoordPoint origin = fFrame->GetRulerOrigin();
    EXPECT_EQ(GetPositionOrigin(fFrame), QPointF(origin.h, origin.v));
    EXPECT_EQ(GetSelectionDatumPosition(fFrame), QPointF(datum.h - origin.h, datum.v - origin.v));
    EXPECT_EQ(GetFrameActiveLayer(fFrame), fLayer);
    const QSizeF size = GetSelectionExtentSize(fFrame);
    // The two selected lines span h 60 to 260 and v 40 to 80.
    EXPECT_NEAR(size.width(), 200, 2);
    EXPECT_NEAR(size.height(), 40, 2);

    // To (0, 0): the left-most datum lands on the ruler origin.
    ASSERT_TRUE(CanMoveSelection(fFrame, fLayer, fLayer, 0, false, false, 0, 0));
    MoveSelection(fFrame, fLayer, fLayer, 0, false, false, 0, 0);
    EXPECT_NEAR(left->GetDatum().h, origin.h, 0.01);
    EXPECT_NEAR(left->GetDatum().v, origin.v, 0.01);
    // By an offset, turned round.
    MoveSelection(fFrame, fLayer, fLayer, 1, false, true, 10, 5);
    // The offset of h 10 and v 5 is subtracted because the direction is turned round, so the datum
    // goes from the origin to h - 10 and v - 5.
    EXPECT_NEAR(left->GetDatum().h, origin.h - 10, 0.01);
    EXPECT_NEAR(left->GetDatum().v, origin.v - 5, 0.01);
    // Takes back the second move alone, so the datum is on the ruler origin again, where the first
    // move put it.
    Undo();
    EXPECT_NEAR(left->GetDatum().h, origin.h, 0.01);
    // Far past the drawing's edge: refused.
    EXPECT_FALSE(CanMoveSelection(fFrame, fLayer, fLayer, 1, false, false, 1e6, 0));
    // A copy instead of a move.
    const uint64_t count = Layer::CountShapes(fLayer);
    MoveSelection(fFrame, fLayer, fLayer, 1, true, false, 10, 10);
    // Two lines are selected, so a copying move adds two shapes.
    EXPECT_EQ(Layer::CountShapes(fLayer), count + 2);

    StdFrameSetShowCursorFlag(fFrame, true);
    EXPECT_TRUE(StdFrameGetShowCursorFlag(fFrame));
    StdFrameSetShowCursorFlag(fFrame, false);
    EXPECT_FALSE(StdFrameGetShowCursorFlag(fFrame));
}

} // namespace
