/*
 * Exercises vertices that share a position through a common linked point: how they join, move,
 * copy, assign, scale, flip and leave. Test bodies build short-lived shapes, tie their vertices
 * together with ShareLinkWith or LinkDBPointTo, then check both the vertices and the point's
 * follower list. A linked vertex reads either a settled or a latest position, so the expected
 * coordinates depend on the current mode and on whether the point has been committed. Linked
 * points sit on a program-wide list that the fixture checks after a test, so a body must leave
 * that list empty.
 */
#include "ShapeTestSupport.h"

#include "engine/actions/DuplicateAction.h"
#include "engine/actions/FlipAction.h"
#include "engine/geometry/LinkedPointModeSaver.h"
#include "engine/shapes/LinkedPoint.h"

using namespace shape_test;

namespace {

// Walks the whole ComplexPoint list and counts its entries without checking their kind, so any
// ComplexPoint still listed adds to the result.
int CountLinkedPoints()
{
    int n = 0;
    for (ComplexPoint* p = ComplexPoint::First(); p; p = p->Next())
        ++n;
    return n;
}

class DBPointTest : public ::testing::Test {
protected:
    // GoogleTest calls this after the test body has returned, when the body's local shapes and
    // vertices are already destroyed. A point still listed here was therefore not released by
    // their destructors or by an explicit unlink.
    void TearDown() override
    {
        EXPECT_EQ(CountLinkedPoints(), 0) << "a linked point outlived its test";
    }
};

TEST_F(DBPointTest, ConstructionKeepsLowTypeBitsAndTheDatumBit)
{
    // The type keeps its low eight bits: 385 is 256 + 129, so 129 remains. Of flags 3, bit 0
    // survives as the datum mark and bit 1 is dropped.
    DBPoint p(CoordPoint(1, 2), 385, 3);
    EXPECT_EQ(p.GetType(), 129);
    EXPECT_EQ(p.GetFlags(), 1);
    EXPECT_TRUE(p.IsDatumVertex());
    EXPECT_FALSE(p.IsLinked());
    EXPECT_EQ(p.GetCoordPoint(), CoordPoint(1, 2));
    const DBPoint empty;
    EXPECT_EQ(empty.GetFlags(), 0);
    EXPECT_EQ(empty.GetLinkPointer(), nullptr);
}

TEST_F(DBPointTest, SharedLinkMovesBothVertices)
{
    PointsShape a({{0, 0}, {5, 5}}), b({{1, 1}});
    // The second vertex supplies the shared position: a's vertex jumps from (5, 5) to (1, 1),
    // while b's stays put.
    ShareLinkWith(&a.fPoints[1], &a, 1, &b.fPoints[0], &b, 0);
    LinkedPoint* link = b.fPoints[0].GetLinkedPoint();
    // Stops the test here on null, because the lines below dereference the link.
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(a.fPoints[1].GetLinkedPoint(), link);
    EXPECT_EQ(link->fFollowers.GetCount(), 2u);
    EXPECT_EQ(a.fPoints[1].GetCoordPoint(), CoordPoint(1, 1)); // the other vertex's position

    a.fPoints[1].SetCoordPoint(CoordPoint(8, 9));
    // The latest position moves at once; the settled one waits for the commit.
    EXPECT_EQ(b.fPoints[0].GetCoordPoint(), CoordPoint(1, 1));
    {
        // Reads inside this scope give the latest position; when the saver is destroyed, reads
        // return to the settled one.
        LinkedPointModeSaver latest;
        EXPECT_EQ(b.fPoints[0].GetCoordPoint(), CoordPoint(8, 9));
    }
    link->CommitPoint();
    EXPECT_EQ(b.fPoints[0].GetCoordPoint(), CoordPoint(8, 9));
    EXPECT_EQ(a.fPoints[1].GetFollowerShape(), &a);
    EXPECT_EQ(b.fPoints[0].GetFollowerVertexIndex(), 0);
    EXPECT_FALSE(a.fPoints[1].HasLockedFollower());
    // The lock is set on b but seen from a, since the query looks across the followers of the
    // shared point.
    b.SetLocked(true);
    EXPECT_TRUE(a.fPoints[1].HasLockedFollower());
    EXPECT_EQ(a.CountLockedLinks(), 1);
}

TEST_F(DBPointTest, CopiesAreFollowersOfTheSamePoint)
{
    PointsShape a({{0, 0}}), b({{3, 4}});
    ShareLinkWith(&a.fPoints[0], &a, 0, &b.fPoints[0], &b, 0);
    LinkedPoint* link = a.fPoints[0].GetLinkedPoint();
    {
        // Copy construction registers the new vertex as a third follower, and its destructor must
        // take that entry out again before the count below.
        DBPoint copy(a.fPoints[0]);
        EXPECT_EQ(copy.GetLinkedPoint(), link);
        EXPECT_EQ(link->fFollowers.GetCount(), 3u);
        EXPECT_EQ(copy.GetCoordPoint(), CoordPoint(3, 4));
    }
    // Destroying the copy removes only that follower.
    EXPECT_EQ(link->fFollowers.GetCount(), 2u);
    EXPECT_EQ(a.fPoints[0].GetLinkedPoint(), link);

    // Assigning a vertex to itself, or to another follower of its point, keeps the link.
    DBPoint& self = a.fPoints[0];
    self = self;
    EXPECT_EQ(self.GetLinkedPoint(), link);
    self = b.fPoints[0];
    EXPECT_EQ(self.GetLinkedPoint(), link);
    EXPECT_EQ(link->fFollowers.GetCount(), 2u);

    // A plain vertex assigned over a linked one leaves the point, which then dissolves and
    // lets the other vertex keep its position.
    b.fPoints[0] = DBPoint(CoordPoint(7, 7), 129, 0);
    EXPECT_FALSE(a.fPoints[0].IsLinked());
    EXPECT_EQ(a.fPoints[0].GetCoordPoint(), CoordPoint(3, 4));
    EXPECT_EQ(b.fPoints[0].GetCoordPoint(), CoordPoint(7, 7));
}

TEST_F(DBPointTest, RemovingOneOfTwoFollowersReleasesTheOther)
{
    PointsShape a({{0, 0}}), b({{2, 2}});
    ShareLinkWith(&a.fPoints[0], &a, 0, &b.fPoints[0], &b, 0);
    {
        // The move to (6, 6) is never committed. Once the scope ends the settled position (2, 2)
        // shows again, and that is what both vertices keep on release.
        LinkedPointModeSaver latest;
        a.fPoints[0].SetCoordPoint(CoordPoint(6, 6));
    }
    b.fPoints[0].Unlink();
    EXPECT_FALSE(b.fPoints[0].IsLinked());
    EXPECT_FALSE(a.fPoints[0].IsLinked());
    EXPECT_EQ(a.fPoints[0].GetLinkPointer(), nullptr);
    // Each keeps the position it showed.
    EXPECT_EQ(a.fPoints[0].GetCoordPoint(), CoordPoint(2, 2));
    EXPECT_EQ(b.fPoints[0].GetCoordPoint(), CoordPoint(2, 2));
}

TEST_F(DBPointTest, ShareLinkWithJoinsTwoLinkedPointsIntoOne)
{
    PointsShape a({{0, 0}}), b({{1, 1}}), c({{2, 2}}), d({{3, 3}});
    ShareLinkWith(&a.fPoints[0], &a, 0, &b.fPoints[0], &b, 0);
    ShareLinkWith(&c.fPoints[0], &c, 0, &d.fPoints[0], &d, 0);
    // Both vertices are already linked, to different points. The followers of the two points end
    // up on one, 2 + 2 = 4, and the other point disappears.
    ShareLinkWith(&a.fPoints[0], &a, 0, &c.fPoints[0], &c, 0);
    LinkedPoint* link = c.fPoints[0].GetLinkedPoint();
    EXPECT_EQ(a.fPoints[0].GetLinkedPoint(), link);
    EXPECT_EQ(b.fPoints[0].GetLinkedPoint(), link);
    EXPECT_EQ(link->fFollowers.GetCount(), 4u);
    EXPECT_EQ(CountLinkedPoints(), 1);
    // Already sharing: nothing changes.
    ShareLinkWith(&b.fPoints[0], &b, 0, &d.fPoints[0], &d, 0);
    EXPECT_EQ(link->fFollowers.GetCount(), 4u);
}

TEST_F(DBPointTest, IndirectFollowerKeepsItsOwnLink)
{
    PointsShape a({{0, 0}}), b({{1, 1}});
    // Here b holds the link, while a is merely listed as an indirect follower: its own link state
    // stays unset, yet the point can still find its shape by vertex address.
    LinkDBPointTo(&a.fPoints[0], &a, 0, &b.fPoints[0], &b, 0);
    LinkedPoint* link = b.fPoints[0].GetLinkedPoint();
    ASSERT_NE(link, nullptr);
    EXPECT_FALSE(a.fPoints[0].IsLinked());
    ASSERT_EQ(link->fFollowers.GetCount(), 2u);
    EXPECT_TRUE(link->fFollowers[1].fIndirect);
    EXPECT_EQ(link->GetFollowerShape(&a.fPoints[0]), &a);
    // b leaving leaves no vertex driven by the point: it dissolves.
    b.fPoints[0].Unlink();
    EXPECT_EQ(CountLinkedPoints(), 0);
}

TEST_F(DBPointTest, CopyUnlinkedAndPlainPoints)
{
    PointsShape a({{0, 0}}), b({{4, 5}});
    a.fPoints[0].SetDatumVertex(true);
    ShareLinkWith(&a.fPoints[0], &a, 0, &b.fPoints[0], &b, 0);
    // The copy takes the shared position (4, 5), not a's original (0, 0), and keeps the type and
    // datum mark without joining the point.
    const DBPoint copy = a.fPoints[0].CopyUnlinked();
    EXPECT_FALSE(copy.IsLinked());
    EXPECT_EQ(copy.GetLinkPointer(), nullptr);
    EXPECT_EQ(copy.GetCoordPoint(), CoordPoint(4, 5));
    EXPECT_TRUE(copy.IsDatumVertex());
    EXPECT_EQ(copy.GetType(), 129);
}

TEST_F(DBPointTest, ScalingFlippingAndOffsetting)
{
    // A vertex of type 0x88 ignores scaling, whereas the type 129 vertex below is scaled.
    DBPoint fixed(CoordPoint(2, 2), 0x88, 0);
    ScaleDBPoint(&fixed, LongRatio {3, 1}, 0);
    EXPECT_EQ(fixed.GetCoordPoint(), CoordPoint(2, 2));
    DBPoint plain(CoordPoint(2, 4), 129, 0);
    // Ratio and factor multiply: 3/2 times 2 is 3, so (2, 4) becomes (6, 12). A factor of 0 means
    // no extra factor, as 10 times 1/4 giving 2.5 shows.
    ScaleDBPoint(&plain, LongRatio {3, 2}, 2);
    EXPECT_EQ(plain.GetCoordPoint(), CoordPoint(6, 12));
    EXPECT_FLOAT_EQ(ScaleLength(10, LongRatio {1, 4}, 0), 2.5f);
    EXPECT_EQ(ScaleCoordPoint(CoordPoint(1, 2), LongRatio {2, 1}, 0.5), CoordPoint(1, 2));

    // Flipping subtracts the coordinate from the action's value on one axis: 100 - 30 = 70 here,
    // and 50 - 10 = 40 for the other action. The other coordinate is unchanged.
    FlipAction horizontal(nullptr, -701, CoordPoint(0, 100));
    EXPECT_EQ(MakeFlippedDBPoint(DBPoint(CoordPoint(10, 30), 129, 0), &horizontal).GetCoordPoint(),
        CoordPoint(10, 70));
    FlipAction vertical(nullptr, -702, CoordPoint(50, 0));
    EXPECT_EQ(MakeFlippedDBPoint(DBPoint(CoordPoint(10, 30), 129, 0), &vertical).GetCoordPoint(),
        CoordPoint(40, 30));

    PointsShape a({{0, 0}}), b({{1, 1}});
    a.fPoints[0].SetDatumVertex(true);
    ShareLinkWith(&a.fPoints[0], &a, 0, &b.fPoints[0], &b, 0);
    DuplicateParams params;
    params.fOffset = CoordPoint(5, 5);
    // Starts from the shared position, (1, 1) + (5, 5) = (6, 6), and returns an unlinked vertex
    // that keeps the datum mark.
    const DBPoint moved = ScaleAndOffsetDBPoint(a.fPoints[0], params.fOffset, params);
    EXPECT_EQ(moved.GetCoordPoint(), CoordPoint(6, 6));
    EXPECT_FALSE(moved.IsLinked());
    EXPECT_TRUE(moved.IsDatumVertex());
    params.fRatio = LongRatio {2, 1};
    params.fFactor = 3;
    EXPECT_EQ(ScaleAndOffsetDBPoint(DBPoint(CoordPoint(1, 2), 129, 0), CoordPoint(), params)
                  .GetCoordPoint(),
        CoordPoint(6, 12));
}

TEST_F(DBPointTest, MovesReachTheOtherShapes)
{
    // Declared before the shapes so that it is destroyed after them, as they hold a pointer to it.
    RecordingLayer layer;
    PointsShape a({{0, 0}, {10, 10}}), b({{10, 10}, {20, 0}});
    a.SetSurfaceManager(&layer);
    b.SetSurfaceManager(&layer);
    ShareLinkWith(&a.fPoints[1], &a, 1, &b.fPoints[0], &b, 0);
    // Sets the extents from the old position before the log exists, so the single notification
    // counted below comes from the move.
    b.RecalcExtents();
    NotificationLog log(&b);
    log.Watch({"ShapeExtentsDidChange"});
    a.SetDBPointCoord(1, CoordPoint(30, 30));
    // The follower was invalidated, and its extents recomputed at the latest position.
    EXPECT_FALSE(layer.fInvalidated.empty());
    EXPECT_EQ(log.Count("ShapeExtentsDidChange"), 1);
    EXPECT_FLOAT_EQ(b.GetExtents().bottom, 30.5f - 1.0f / 65536);
    EXPECT_TRUE(GetLinkedPointsMoved());
    // The moved flag is global state, so it is cleared to keep it from leaking into later tests.
    SetLinkedPointsMoved(false);
}

TEST_F(DBPointTest, MergeLinksDropsTheShapesEntries)
{
    PointsShape a({{0, 0}, {1, 1}}), b({{1, 1}});
    ShareLinkWith(&a.fPoints[1], &a, 1, &b.fPoints[0], &b, 0);
    // Gives a second vertex of the same shape an entry on the point, making two for a and one for
    // b.
    a.fPoints[0].AttachToLinkedPoint(b.fPoints[0].GetLinkedPoint(), &a, 0);
    LinkedPoint* link = b.fPoints[0].GetLinkedPoint();
    EXPECT_EQ(link->fFollowers.GetCount(), 3u);
    // Removes both of a's entries from the follower list, 3 down to 1, but leaves the link
    // pointers in a's vertices set.
    MergeLinks(&a.fPoints[0], &a.fPoints[1], &a);
    EXPECT_EQ(link->fFollowers.GetCount(), 1u);
    // The vertices of a no longer appear in the point; detach them without telling it.
    a.fPoints[0].SetLinkedPoint(nullptr);
    a.fPoints[1].SetLinkedPoint(nullptr);
    b.fPoints[0].Unlink(); // its last follower gone, the point goes too
}

} // namespace
