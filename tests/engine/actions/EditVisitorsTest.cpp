/*
 * Runs the drag, rotate, flip, lock and unlock actions over arrays of shapes and checks the
 * outcome. Each test builds lines in a layer, applies an action through ApplyToArray and reads
 * back points, datum, angle or lock state. Coordinates are written v first, then h. Where vertices
 * are linked, the queued tidy-up tasks have to run before the neighbouring shape can be checked.
 */
#include "engine/actions/EditTestSupport.h"

#include "engine/actions/DragAction.h"
#include "engine/actions/FlipAction.h"
#include "engine/actions/LockAction.h"
#include "engine/actions/RotateAction.h"
#include "engine/actions/UnlockAction.h"
#include "engine/shapes/LinkedPoint.h"
#include "engine/shapes/TidyUpTask.h"

using namespace edit_test;

namespace {

class EditVisitors : public ::testing::Test {
protected:
    EditLayer fLayer;
};

TEST_F(EditVisitors, DragMovesShapesAndTheirDatum)
{
    CQLShape* line = fLayer.Add(NewLine(0, 0, 10, 20));
    const CoordPoint datum = line->GetDatum();
    DragAction drag(&fLayer, P(3, -2));
    ShapeArray shapes = ArrayOf({line});
    drag.ApplyToArray(&shapes);
    EXPECT_EQ(line->GetShapePoint(0), P(3, -2));
    EXPECT_EQ(line->GetShapePoint(1), P(13, 18));
    EXPECT_EQ(line->GetDatum(), datum + P(3, -2));
}

TEST_F(EditVisitors, AGroupMovesWithItsMembersByItsTableOffset)
{
    auto* group = new TestGroup;
    fLayer.Add(group);
    CQLShape* a = fLayer.Add(NewLine(0, 0, 10, 0));
    CQLShape* b = fLayer.Add(NewLine(0, 5, 10, 5));
    CQLShape* other = fLayer.Add(NewLine(50, 50, 60, 60));
    // Membership is recorded on both sides, in the vector and through the owner. Filling the
    // vector directly leaves the group's extents out of date, hence the call to RecalcExtents.
    group->fMembers = {a, b};
    a->SetOwner(group);
    b->SetOwner(group);
    group->RecalcExtents();
    const float top = group->GetExtents().top;

    DragAction drag(&fLayer, P(100, 100)); // the table wins over the single offset
    // The members have no entry of their own and move by their group's (1, 2): b's end goes from
    // (10, 5) to (11, 7).
    drag.SetShapeOffset(group, P(1, 2));
    ShapeArray shapes = ArrayOf({group, other});
    drag.ApplyToArray(&shapes);
    EXPECT_EQ(a->GetShapePoint(0), P(1, 2));
    EXPECT_EQ(b->GetShapePoint(1), P(11, 7));
    EXPECT_FLOAT_EQ(group->GetExtents().top, top + 1);
    EXPECT_EQ(other->GetShapePoint(0), P(50, 50)); // no entry: not moved

    // The table entry becomes (-1, -2), which takes a back to (0, 0).
    drag.NegateOffsets();
    drag.ApplyToArray(&shapes);
    EXPECT_EQ(a->GetShapePoint(0), P(0, 0));
    EXPECT_EQ(drag.fOffset, P(100, 100)); // the single offset is left while the table is used
}

// A shape with a linked vertex moves and turns; the vertex it is linked to follows once the
// tidy-up has run.
TEST_F(EditVisitors, AShapeWithALinkedVertexMovesAndTurnsTheVertexItIsLinkedTo)
{
    auto* a = static_cast<CQLLineShape*>(fLayer.Add(NewLine(0, 0, 0, 10)));
    auto* b = static_cast<CQLLineShape*>(fLayer.Add(NewLine(0, 10, 20, 10)));
    // Both ends already lie at (0, 10) when they are linked.
    ShareLinkWith(&a->fPoints[1], a, 1, &b->fPoints[0], b, 0);
    ShapeArray shapes = ArrayOf({a});
    DragAction drag(&fLayer, P(5, 5));
    drag.ApplyToArray(&shapes);
    RunTidyUpTasks();
    EXPECT_EQ(a->GetShapePoint(0), P(5, 5));
    EXPECT_EQ(a->GetShapePoint(1), P(5, 15));
    EXPECT_EQ(b->GetShapePoint(0), P(5, 15));
    EXPECT_EQ(b->GetShapePoint(1), P(20, 10)); // only the linked end moves

    // Turning (5, 15) about (5, 5) changes its 10 units of +h into 10 of -v, which gives (-5, 5).
    RotateAction turn(RotateAction::kRotate, &fLayer, 0, P(5, 5), 90);
    turn.ApplyToArray(&shapes);
    RunTidyUpTasks();
    EXPECT_EQ(a->fAngle, 90);
    EXPECT_NEAR(a->GetShapePoint(1).v, -5, 1e-3);
    EXPECT_NEAR(a->GetShapePoint(1).h, 5, 1e-3);
    EXPECT_EQ(b->GetShapePoint(0), a->GetShapePoint(1));
}

TEST_F(EditVisitors, RotationAnglesWrapAndRotateToZeroLogsOnlyTurnedShapes)
{
    CQLShape* turned = fLayer.Add(NewLine(0, 0, 0, 10));
    CQLShape* straight = fLayer.Add(NewLine(20, 0, 20, 10));
    turned->fAngle = 330;
    ShapeArray one = ArrayOf({turned});
    RotateAction turn(RotateAction::kRotate, &fLayer, 1, P(0, 0), 30);
    turn.ApplyToArray(&one);
    EXPECT_EQ(turned->fAngle, 0); // 360 is stored as 0

    turned->fAngle = 40;
    ShapeArray both = ArrayOf({turned, straight});
    // The log keeps the angle from before the turn, 40, while the shape itself already reads 0. A
    // shape that was at 0 makes no entry and does not move.
    RotateAction toZero(RotateAction::kRotateToZero, &fLayer, 0, P(0, 0), 0);
    toZero.ApplyToArray(&both);
    ASSERT_EQ(toZero.fLog.size(), 1u);
    EXPECT_EQ(toZero.fLog[0].fShape, turned);
    EXPECT_EQ(toZero.fLog[0].fAngle, 40);
    EXPECT_EQ(turned->fAngle, 0);
    EXPECT_EQ(straight->fAngle, 0);
    EXPECT_EQ(straight->GetShapePoint(0), P(20, 0));
}

TEST_F(EditVisitors, RotateAboutTheReferencePointTurnsAFreeDatum)
{
    CQLShape* line = fLayer.Add(NewLine(0, 10, 0, 20));
    // With kind 2 the datum is a point of its own that has to turn with the shape: (0, 15) goes to
    // (-15, 0), and the kind is kept.
    int free = 2;
    line->SetDatum(P(0, 15), &free);
    ShapeArray shapes = ArrayOf({line});
    RotateAction turn(RotateAction::kRotate, &fLayer, 0, P(0, 0), 90);
    turn.ApplyToArray(&shapes);
    // 90 degrees counterclockwise on the screen: +h turns to -v.
    EXPECT_NEAR(line->GetShapePoint(0).v, -10, 1e-3);
    EXPECT_NEAR(line->GetShapePoint(0).h, 0, 1e-3);
    EXPECT_NEAR(line->GetDatum().v, -15, 1e-3);
    EXPECT_EQ(line->GetDatumKind(), 2);
    EXPECT_EQ(line->fAngle, 90);
}

TEST_F(EditVisitors, FlipMirrorsAboutTheShapeAndMirrorsAFreeDatum)
{
    CQLShape* line = fLayer.Add(NewLine(0, 0, 10, 20));
    int free = 2;
    line->SetDatum(P(4, 2), &free);
    ShapeArray shapes = ArrayOf({line});
    // Mirroring about h = 10 maps h to 20 - h, so the datum's 2 becomes 18.
    FlipAction flip(&fLayer, FlipAction::kHorizontal);
    flip.ApplyToArray(&shapes);
    EXPECT_EQ(line->GetShapePoint(0), P(0, 20)); // v unchanged, h mirrored about 10
    EXPECT_EQ(line->GetShapePoint(1), P(10, 0));
    EXPECT_EQ(line->GetDatum(), P(4, 18));
    // This works on the line as already flipped. About v = 5, v maps to 10 - v, which takes the
    // datum from (4, 18) to (6, 18).
    FlipAction vertical(&fLayer, FlipAction::kVertical);
    vertical.ApplyToArray(&shapes);
    EXPECT_EQ(line->GetShapePoint(0), P(10, 20));
    EXPECT_EQ(line->GetDatum(), P(6, 18));
}

TEST_F(EditVisitors, LockAndUnlockKeepTheShapesTheyChanged)
{
    CQLShape* a = fLayer.Add(NewLine(0, 0, 1, 1));
    CQLShape* b = fLayer.Add(NewLine(0, 0, 2, 2));
    // b is locked beforehand, so the lock action changes a alone. Listing b as well would report a
    // change that did not happen.
    b->SetLocked(true);
    ShapeArray shapes = ArrayOf({a, b});
    LockAction lock(&fLayer);
    lock.ApplyToArray(&shapes);
    ASSERT_EQ(lock.GetChangedShapes().GetCount(), 1u);
    EXPECT_EQ(lock.GetChangedShapes()[0], a);
    EXPECT_TRUE(a->IsLocked());
    UnlockAction unlock(&fLayer);
    unlock.ApplyToArray(&shapes); // reaches locked shapes
    EXPECT_EQ(unlock.GetChangedShapes().GetCount(), 2u);
    EXPECT_FALSE(a->IsLocked());
    EXPECT_FALSE(b->IsLocked());
}

} // namespace
