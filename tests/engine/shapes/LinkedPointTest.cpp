/*
 * Joins lines so that their vertices follow one point, then checks moves, removal, suspension,
 * chunks, old resource records and the relinking of copies. A move first changes the point's
 * latest position and queues a task for the other follower's shape; RunTidyUpTasks then settles
 * it, so tests call it before reading the other line. Writing goes through SuspendAllLinks, the
 * write indices, the shapes and then the points; reading builds the shapes first and links them by
 * index. Points, tasks, write indices and the position mode are global, and the fixture checks or
 * resets them around each test.
 */
#include "engine/shapes/LinkedPoint.h"
#include "engine/actions/ResizeAction.h"
#include "engine/geometry/LinkedPointModeSaver.h"
#include "engine/shapes/CQLLineShape.h"
#include "engine/shapes/ComplexPoints.h"
#include "engine/shapes/TidyUpTask.h"

#include "engine/shapes/ShapeTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using shape_test::Bytes;

long CountPoints()
{
    long n = 0;
    for (ComplexPoint* p = ComplexPoint::First(); p; p = p->Next())
        ++n;
    return n;
}

class LinkedPointTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(CountPoints(), 0); }
    void TearDown() override
    {
        DiscardTidyUpTasks();
        ClearShapeWriteIndices();
        SetShapePositionMode(0);
    }

    std::unique_ptr<CQLLineShape> Line(CoordPoint p, CoordPoint q)
    {
        PenModel pen(1, 2, 0.0f, 1.0f);
        pen.SetWidth(1);
        pen.fAlignment = 2;
        auto line = std::make_unique<CQLLineShape>(&p, &q, &pen, 0);
        line->SetSurfaceManager(&fLayer);
        line->RecalcExtents();
        return line;
    }
    // a's end and b's start follow one linked point at b's start.
    static void Join(CQLLineShape& a, CQLLineShape& b)
    {
        // Address and index must name the same vertex on both sides. b's start enters the follower
        // list first, which the chunk test relies on when it compares bytes.
        ShareLinkWith(&a.fPoints[1], &a, 1, &b.fPoints[0], &b, 0);
    }

    shape_test::RecordingLayer fLayer;
};

TEST_F(LinkedPointTest, LinkedLinesMoveTogetherThroughTheTidyUpRun)
{
    auto a = Line(CoordPoint(0, 0), CoordPoint(0, 10));
    auto b = Line(CoordPoint(0, 10), CoordPoint(20, 10));
    Join(*a, *b);
    ASSERT_TRUE(a->fPoints[1].Follows());
    ASSERT_EQ(a->fPoints[1].GetLinkedPoint(), b->fPoints[0].GetLinkedPoint());
    EXPECT_EQ(CountPoints(), 1);

    ResizeAction drag(&fLayer);
    // Handle 2 drags a's vertex 1 here: (0, 10) moved by (-5, 0) gives (-5, 10).
    drag.fParams.fHandle = 2;
    drag.fParams.fOffset = CoordPoint(-5, 0);
    a->Resize(&drag);

    // Until the run, plain readers see the settled position and the newest one only inside a
    // mode scope; the other line has a task waiting.
    EXPECT_EQ(b->GetShapePoint(0), CoordPoint(0, 10));
    {
        // The saver changes what reads return for this block only; if it stayed in force, later
        // reads would give the latest position instead of the settled one.
        LinkedPointModeSaver latest;
        EXPECT_EQ(b->GetShapePoint(0), CoordPoint(-5, 10));
    }
    EXPECT_EQ(CountTidyUpTasks(), 1);
    // The first coordinate is the vertical one: the vertex is at -5 and the top lies 1 beyond it.
    // The extents are already refitted although plain readers still get (0, 10).
    EXPECT_FLOAT_EQ(b->GetExtents().top, -6); // refitted as it was told

    RunTidyUpTasks();
    EXPECT_EQ(CountTidyUpTasks(), 0);
    EXPECT_FALSE(IsTidyUpRunning());
    EXPECT_EQ(a->GetShapePoint(1), CoordPoint(-5, 10));
    EXPECT_EQ(b->GetShapePoint(0), CoordPoint(-5, 10));
    EXPECT_EQ(b->GetShapePoint(1), CoordPoint(20, 10));

    // Moving the other line moves the first one back.
    b->SetShapePoint(0, CoordPoint(0, 10));
    RunTidyUpTasks();
    EXPECT_EQ(a->GetShapePoint(1), CoordPoint(0, 10));
}

TEST_F(LinkedPointTest, SetPointRules)
{
    auto a = Line(CoordPoint(0, 0), CoordPoint(0, 10));
    auto b = Line(CoordPoint(0, 10), CoordPoint(20, 10));
    Join(*a, *b);
    LinkedPoint* link = a->fPoints[1].GetLinkedPoint();

    a->SetShapePoint(1, CoordPoint(5, 5));
    EXPECT_EQ(link->GetLatestPoint(), CoordPoint(5, 5));
    EXPECT_TRUE(GetLinkedPointsMoved());
    // Back to the settled position: nothing at all, though the latest differs.
    SetLinkedPointsMoved(false);
    a->SetShapePoint(1, CoordPoint(0, 10));
    EXPECT_EQ(link->GetLatestPoint(), CoordPoint(5, 5));
    EXPECT_FALSE(GetLinkedPointsMoved());
    // Settles (5, 5) and empties the queue, so the count of 0 below speaks for the next move
    // alone.
    RunTidyUpTasks();

    // While the run is in progress both positions move at once, with no tasks.
    SetTidyUpRunning(true);
    link->SetPoint(CoordPoint(1, 1), nullptr);
    SetTidyUpRunning(false);
    // Index 0 holds the settled position and index 1 the latest. Outside a run the move would have
    // changed only index 1.
    EXPECT_EQ(link->fPosition[0], CoordPoint(1, 1));
    EXPECT_EQ(link->fPosition[1], CoordPoint(1, 1));
    EXPECT_EQ(CountTidyUpTasks(), 0);

    // A point whose only follower is the mover records the latest position only.
    DBPoint lone(CoordPoint(3, 3), 129, 0);
    auto* single = new LinkedPoint(1, CoordPoint(3, 3));
    lone.AttachToLinkedPoint(single, nullptr, -1);
    lone.SetCoordPoint(CoordPoint(4, 4));
    EXPECT_EQ(single->fPosition[0], CoordPoint(3, 3));
    EXPECT_EQ(single->fPosition[1], CoordPoint(4, 4));
    EXPECT_EQ(CountTidyUpTasks(), 0);
    // Unlinking hands the settled position back to the vertex, so the move to (4, 4), which no run
    // settled, is lost.
    lone.Unlink();
    EXPECT_EQ(lone.GetCoordPoint(), CoordPoint(3, 3));
}

TEST_F(LinkedPointTest, RemovingOneOfTwoFollowersDissolvesThePoint)
{
    auto a = Line(CoordPoint(0, 0), CoordPoint(0, 10));
    {
        auto b = Line(CoordPoint(0, 10), CoordPoint(20, 10));
        Join(*a, *b);
        EXPECT_EQ(CountPoints(), 1);
    }
    // b's destruction left one follower, too few for a point, so a's vertex must drop its pointer
    // and hold (0, 10) in its own coordinates again.
    EXPECT_EQ(CountPoints(), 0);
    EXPECT_FALSE(a->fPoints[1].IsLinked());
    EXPECT_EQ(a->fPoints[1].GetLinkPointer(), nullptr);
    EXPECT_EQ(a->GetShapePoint(1), CoordPoint(0, 10));
}

TEST_F(LinkedPointTest, FollowerQueries)
{
    auto a = Line(CoordPoint(0, 0), CoordPoint(0, 10));
    auto b = Line(CoordPoint(0, 10), CoordPoint(20, 10));
    auto c = Line(CoordPoint(5, 5), CoordPoint(6, 6));
    Join(*a, *b);
    LinkedPoint* link = a->fPoints[1].GetLinkedPoint();
    link->AddFollower(&c->fPoints[0], c.get(), 0, true);

    EXPECT_TRUE(link->DrivesShape(a.get()));
    EXPECT_FALSE(link->DrivesShape(c.get())); // only recorded
    EXPECT_EQ(link->GetFollowerShape(&b->fPoints[0]), b.get());
    EXPECT_EQ(link->GetFollowerVertexIndex(&a->fPoints[1]), 1);
    // The vertex index is the position within the line, while the shape index is the shape's write
    // index and stays -1 until one is set.
    EXPECT_EQ(link->GetFollowerShapeIndex(&a->fPoints[1]), -1);
    SetShapeWriteIndex(a.get(), 4);
    EXPECT_EQ(link->GetFollowerShapeIndex(&a->fPoints[1]), 4);

    a->SetSelected(true);
    b->SetSelected(true);
    // c is the one still unselected, so recorded followers count here although DrivesShape ignores
    // them. A shape passed as the argument is left out, as the last of these checks shows with c.
    EXPECT_TRUE(link->HasUnselectedFollower(nullptr));
    c->SetSelected(true);
    EXPECT_FALSE(link->HasUnselectedFollower(nullptr));
    c->SetSelected(false);
    EXPECT_FALSE(link->HasUnselectedFollower(c.get()));

    EXPECT_TRUE(link->IsNotIn({}));
    EXPECT_FALSE(link->IsNotIn({link}));

    // A stale index hint is searched again.
    for (LinkFollower& f : link->fFollowers) {
        if (f.fPoint != &a->fPoints[1])
            continue;
        // 0 is a valid index of the wrong vertex, so a range check would not catch it; only
        // comparing with the vertex address does. The answer is stored back into the entry, here
        // 1.
        f.fVertex = 0;
        EXPECT_EQ(f.ResolveVertexIndex(), 1);
        EXPECT_EQ(f.fVertex, 1);
    }
    link->RemoveFollower(&c->fPoints[0]);
}

TEST_F(LinkedPointTest, SuspendAndResume)
{
    auto a = Line(CoordPoint(0, 0), CoordPoint(0, 10));
    auto b = Line(CoordPoint(0, 10), CoordPoint(20, 10));
    Join(*a, *b);
    a->SetShapePoint(1, CoordPoint(7, 7));
    RunTidyUpTasks();
    // Set before suspending to show that suspending clears them, which is why the writer numbers
    // its shapes afterwards.
    SetShapeWriteIndex(a.get(), 0);
    SetShapeWriteIndex(b.get(), 1);

    SuspendAllLinks();
    // Only the flag goes: the pointer stays for resuming, and the vertices' own coordinates take
    // the settled position (7, 7), so the lines can be written without their link.
    EXPECT_FALSE(a->fPoints[1].IsLinked());
    EXPECT_NE(a->fPoints[1].GetLinkPointer(), nullptr);
    EXPECT_EQ(a->fPoints[1].GetStoredPoint(), CoordPoint(7, 7));
    EXPECT_EQ(b->fPoints[0].GetStoredPoint(), CoordPoint(7, 7));
    EXPECT_EQ(GetShapeWriteIndex(a.get()), -1);
    ResumeAllLinks();
    EXPECT_TRUE(a->fPoints[1].Follows());
    EXPECT_TRUE(b->fPoints[0].Follows());

    LinkedPoint* link = a->fPoints[1].GetLinkedPoint();
    link->SuspendLink(&b->fPoints[0]);
    EXPECT_FALSE(b->fPoints[0].IsLinked());
    EXPECT_TRUE(a->fPoints[1].IsLinked());
    link->ResumeLink(&b->fPoints[0]);
    EXPECT_TRUE(b->fPoints[0].IsLinked());
}

// The chunk for one point joining shape 0's vertex 1 and shape 1's vertex 0.
Bytes JoinChunk(int32_t shape0, int32_t vertex0, int32_t shape1, int32_t vertex1)
{
    // An int32 count of points, then for each an int32 1 if a record follows, a 24-byte header (4
    // + 2 + 2 + 16), an int32 count of entries and 12 bytes per entry: shape index, vertex index,
    // indirect flag. Two entries make 4 + 4 + 24 + 4 + 24 = 60 bytes.
    Bytes b;
    b.I32(1).I32(1);
    b.U8('Q').U8('L').U8('6').U8('0').I16(944).I16(0).I32(0).I32(0).I32(0).I32(0);
    b.I32(2).I32(shape0).I32(vertex0).I32(0).I32(shape1).I32(vertex1).I32(0);
    return b;
}

TEST_F(LinkedPointTest, ChunkRoundTripWithTheLineRecords)
{
    auto a = Line(CoordPoint(0, 0), CoordPoint(0, 10));
    auto b = Line(CoordPoint(0, 10), CoordPoint(20, 10));
    Join(*a, *b);
    a->SetShapePoint(1, CoordPoint(3, 12));
    RunTidyUpTasks();

    // The writer: suspend, write the shapes numbering them, then the points.
    QLMemoryStream shapes;
    SuspendAllLinks();
    // Numbered only after SuspendAllLinks, which would clear indices set earlier. The numbers are
    // the places the shapes must have in the list given to the reader.
    SetShapeWriteIndex(a.get(), 0);
    a->WriteToStream(&shapes);
    SetShapeWriteIndex(b.get(), 1);
    b->WriteToStream(&shapes);
    QLMemoryStream chunk;
    std::vector<ComplexPoint*> points;
    CollectAllComplexPoints(points);
    ASSERT_EQ(points.size(), 1u);
    WriteComplexPointsToStream(&chunk, points);
    ResumeAllLinks();
    ClearShapeWriteIndices();
    // The followers in their order: b's start joined first.
    EXPECT_EQ(shape_test::StreamBytes(chunk), JoinChunk(1, 0, 0, 1).Data());

    // The reader: the shapes, then the chunk.
    shapes.SetMarker(12, kFromStart);
    auto a2 = std::make_unique<CQLLineShape>(&shapes, 1);
    shapes.SetMarker(254 + 12, kFromStart); // the second record, after its prefix
    auto b2 = std::make_unique<CQLLineShape>(&shapes, 1);
    a2->SetSurfaceManager(&fLayer);
    b2->SetSurfaceManager(&fLayer);
    // Correct before any link is read, because suspending stored the settled position in the
    // vertices.
    EXPECT_EQ(a2->GetShapePoint(1), CoordPoint(3, 12));
    EXPECT_EQ(b2->GetShapePoint(0), CoordPoint(3, 12));
    chunk.SetMarker(0, kFromStart);
    ReadComplexPointsFromStream(&chunk, {a2.get(), b2.get()}, 8);
    EXPECT_EQ(chunk.GetMarker(), chunk.GetLength());
    EXPECT_EQ(CountPoints(), 2);
    ASSERT_TRUE(a2->fPoints[1].Follows());
    EXPECT_EQ(a2->fPoints[1].GetLinkedPoint(), b2->fPoints[0].GetLinkedPoint());
    EXPECT_FALSE(a2->fPoints[0].IsLinked());
    EXPECT_EQ(a2->GetShapePoint(1), CoordPoint(3, 12));

    a2->SetShapePoint(1, CoordPoint(9, 9));
    RunTidyUpTasks();
    EXPECT_EQ(b2->GetShapePoint(0), CoordPoint(9, 9));
    EXPECT_EQ(b->GetShapePoint(0), CoordPoint(3, 12)); // the first pair is not involved
}

TEST_F(LinkedPointTest, WhatCannotBeWritten)
{
    QLMemoryStream none;
    WriteComplexPointsToStream(&none, {});
    EXPECT_EQ(shape_test::StreamBytes(none), Bytes().I32(0).Data());

    // Fewer than two followers with write indices: a single int32 0.
    auto a = Line(CoordPoint(0, 0), CoordPoint(0, 10));
    auto b = Line(CoordPoint(0, 10), CoordPoint(20, 10));
    Join(*a, *b);
    // b gets no index, so only one usable follower remains. The point still counts as 1 in the
    // chunk, and its record is marked absent with 0.
    SetShapeWriteIndex(a.get(), 0);
    std::vector<ComplexPoint*> points;
    CollectAllComplexPoints(points);
    QLMemoryStream one;
    WriteComplexPointsToStream(&one, points);
    EXPECT_EQ(shape_test::StreamBytes(one), Bytes().I32(1).I32(0).Data());

    // Indirect entries are written with flag 1; followers without a shape are left out.
    auto c = Line(CoordPoint(1, 1), CoordPoint(2, 2));
    LinkedPoint* link = a->fPoints[1].GetLinkedPoint();
    link->AddFollower(&c->fPoints[1], c.get(), 1, true);
    DBPoint loose(b->fPoints[0]); // a copy follows with no shape
    SetShapeWriteIndex(c.get(), 2);
    // The point now has four followers: b without a write index, a with 0, c with 2, and loose
    // without a shape. b and loose drop out, which leaves two entries, a first and c second.
    const std::optional<LinkRecord> record = link->BuildLinkRecord();
    ASSERT_TRUE(record);
    EXPECT_EQ(record->fPointType, 0);
    ASSERT_EQ(record->fEntries.size(), 2u);
    EXPECT_EQ(record->fEntries[1].fShapeIndex, 2);
    EXPECT_EQ(record->fEntries[1].fVertexIndex, 1);
    EXPECT_EQ(record->fEntries[1].fIndirect, 1);
    link->RemoveFollower(&c->fPoints[1]);

    // A plain complex point writes an int32 0.
    struct Other : ComplexPoint {
    } other;
    // The same 0 marks an absent record in a chunk, so a reader passes over such a point.
    QLMemoryStream plain;
    other.WriteToStream(&plain);
    EXPECT_EQ(shape_test::StreamBytes(plain), Bytes().I32(0).Data());
}

// A stand-in for a wall: type 103 with eight vertices.
std::unique_ptr<shape_test::PointsShape> Wall()
{
    auto wall = std::make_unique<shape_test::PointsShape>(std::vector<CoordPoint>(8));
    for (int i = 0; i < 8; ++i)
        wall->fPoints[size_t(i)] = DBPoint(CoordPoint(0, float(i)), 129, 0);
    wall->fShapeType = 103;
    return wall;
}

LinkRecord Record(std::vector<LinkRecordEntry> entries, int32_t type = 0)
{
    LinkRecord record;
    record.fPointType = type;
    record.fEntries = std::move(entries);
    return record;
}

TEST_F(LinkedPointTest, RecordsThatDoNotFitTheShapes)
{
    auto a = Line(CoordPoint(0, 0), CoordPoint(0, 10));
    auto b = Line(CoordPoint(0, 10), CoordPoint(20, 10));
    const std::vector<CQLShape*> shapes {a.get(), b.get()};

    // Shape indices must satisfy 0 <= index < count; vertex indices must exist.
    for (const LinkRecordEntry& bad :
        {LinkRecordEntry {-1, 0, 0}, LinkRecordEntry {2, 0, 0}, LinkRecordEntry {INT32_MIN, 0, 0},
            LinkRecordEntry {1, 2, 0}, LinkRecordEntry {1, -1, 0}}) {
        // Each bad entry travels with a good one for a's vertex 1. One usable entry is too few for
        // a point, so a's vertex must come out with neither flag nor pointer. With two shapes,
        // index 2 is the first one too large, and so is vertex 2 on a line.
        CreateLinkFromLegacyRecord(Record({{0, 1, 0}, bad}), shapes, 8);
        EXPECT_EQ(CountPoints(), 0);
        EXPECT_FALSE(a->fPoints[1].IsLinked());
        EXPECT_EQ(a->fPoints[1].GetLinkPointer(), nullptr);
    }
    // The usable entries of a record still join.
    CreateLinkFromLegacyRecord(Record({{-1, 0, 0}, {0, 1, 0}, {7, 0, 0}, {1, 0, 0}}), shapes, 8);
    EXPECT_EQ(CountPoints(), 1);
    ASSERT_TRUE(a->fPoints[1].Follows());
    EXPECT_EQ(a->fPoints[1].GetLinkedPoint(), b->fPoints[0].GetLinkedPoint());
    EXPECT_EQ(a->fPoints[1].GetLinkedPoint()->fFollowers.GetCount(), 2u);

    // A vertex that already follows a point keeps it.
    auto c = Line(CoordPoint(4, 4), CoordPoint(5, 5));
    // a's vertex is passed over because it has a point already, so c's vertex stands alone and is
    // not joined, not even to a's point.
    CreateLinkFromLegacyRecord(Record({{0, 1, 0}, {2, 0, 0}}), {a.get(), b.get(), c.get()}, 8);
    EXPECT_EQ(CountPoints(), 1);
    EXPECT_FALSE(c->fPoints[0].IsLinked());

    // Other point types without a reader, and unknown ones, are ignored.
    CreateLinkFromLegacyRecord(Record({{2, 0, 0}, {2, 1, 0}}, 3), {a.get(), b.get(), c.get()}, 8);
    CreateLinkFromLegacyRecord(Record({{2, 0, 0}, {2, 1, 0}}, 99), {a.get(), b.get(), c.get()}, 8);
    EXPECT_EQ(CountPoints(), 1);
}

TEST_F(LinkedPointTest, WallVertexIndicesWrapInOlderFiles)
{
    auto wall = Wall();
    auto line = Line(CoordPoint(3, 3), CoordPoint(4, 4));
    const std::vector<CQLShape*> shapes {wall.get(), line.get()};

    // The wall has eight vertices, so with 7 as the last argument index 9 becomes 9 - 8 = 1.
    CreateLinkFromLegacyRecord(Record({{0, 9, 0}, {1, 0, 0}}), shapes, 7);
    ASSERT_TRUE(wall->fPoints[1].Follows());
    EXPECT_EQ(wall->fPoints[1].GetLinkedPoint(), line->fPoints[0].GetLinkedPoint());
    EXPECT_EQ(wall->fPoints[1].GetCoordPoint(), CoordPoint(3, 3)); // the last direct vertex's place

    // A negative index wraps to a vertex that exists.
    auto other = Line(CoordPoint(5, 5), CoordPoint(6, 6));
    // -1 becomes -1 + 8 = 7. A plain remainder in C++ would stay at -1 and name no vertex.
    CreateLinkFromLegacyRecord(Record({{0, -1, 0}, {1, 1, 0}}), {wall.get(), other.get()}, 7);
    EXPECT_TRUE(wall->fPoints[7].Follows());
    EXPECT_EQ(wall->fPoints[7].GetLinkedPoint(), other->fPoints[1].GetLinkedPoint());
    EXPECT_EQ(CountPoints(), 2);

    // In newer files the index is taken as it stands.
    auto third = Line(CoordPoint(7, 7), CoordPoint(8, 8));
    // Wrapped, 10 would give vertex 2, which is free, and the join would succeed. As it stands it
    // lies past 7, so the entry is dropped and the line's single vertex makes no point.
    CreateLinkFromLegacyRecord(Record({{0, 10, 0}, {1, 0, 0}}), {wall.get(), third.get()}, 8);
    EXPECT_EQ(CountPoints(), 2);
    EXPECT_FALSE(third->fPoints[0].IsLinked());
}

TEST_F(LinkedPointTest, OlderFilesContinueTheWallsPoint)
{
    auto wall = Wall();
    auto first = Line(CoordPoint(3, 3), CoordPoint(4, 4));
    auto second = Line(CoordPoint(5, 5), CoordPoint(6, 6));
    const std::vector<CQLShape*> shapes {wall.get(), first.get(), second.get()};
    CreateLinkFromLegacyRecord(Record({{0, 1, 0}, {1, 0, 0}}), shapes, 7);
    ASSERT_EQ(CountPoints(), 1);
    LinkedPoint* link = wall->fPoints[1].GetLinkedPoint();

    // Vertex 9 wraps to 1, which carries a point already: the second line joins that one.
    CreateLinkFromLegacyRecord(Record({{0, 9, 0}, {2, 1, 0}}), shapes, 7);
    EXPECT_EQ(CountPoints(), 1);
    EXPECT_EQ(second->fPoints[1].GetLinkedPoint(), link);
    // Wall vertex 1, the first line's start and the second line's end. A record read with 8
    // behaves differently in the test above: there the partner of a vertex that is already linked
    // stays unlinked.
    EXPECT_EQ(link->fFollowers.GetCount(), 3u);
}

TEST_F(LinkedPointTest, WallsWithoutNodesSkipTheEntry)
{
    // With a node count of 0 the reader skips the wall's entry, and the two lines are still enough
    // for a point. The hook is global, so it is taken out again before the checks.
    SetWallNodeCountQuery([](CQLShape*) -> long { return 0; });
    auto wall = Wall();
    auto a = Line(CoordPoint(3, 3), CoordPoint(4, 4));
    auto b = Line(CoordPoint(5, 5), CoordPoint(6, 6));
    CreateLinkFromLegacyRecord(
        Record({{0, 3, 0}, {1, 0, 0}, {2, 0, 0}}), {wall.get(), a.get(), b.get()}, 7);
    SetWallNodeCountQuery(nullptr);
    EXPECT_FALSE(wall->fPoints[3].IsLinked());
    EXPECT_TRUE(a->fPoints[0].Follows());
    EXPECT_EQ(a->fPoints[0].GetLinkedPoint(), b->fPoints[0].GetLinkedPoint());
}

TEST_F(LinkedPointTest, ChunkReaderBoundsItsCounts)
{
    auto a = Line(CoordPoint(0, 0), CoordPoint(0, 10));
    auto b = Line(CoordPoint(0, 10), CoordPoint(20, 10));
    const std::vector<CQLShape*> shapes {a.get(), b.get()};

    // An entry count beyond the bytes that remain fails before room is made for it.
    Bytes huge;
    huge.I32(1).I32(1).U8('Q').U8('L').U8('6').U8('0').I16(944).I16(0).I32(0).I32(0).I32(0).I32(0);
    // The count claims 0x7FFFFFFF entries while only 12 bytes follow, enough for one. It has to be
    // compared with the bytes that remain before any storage is sized from it.
    huge.I32(0x7FFFFFFF).I32(0).I32(1).I32(0);
    QLMemoryStream s = shape_test::StreamOf(huge.Data());
    try {
        ReadComplexPointsFromStream(&s, shapes, 8);
        ADD_FAILURE() << "no error";
    } catch (const LException& e) {
        EXPECT_EQ(e.GetErrorCode(), kErrReadError);
    }
    EXPECT_EQ(CountPoints(), 0);

    // A chunk cut inside its entries fails the same way.
    const std::vector<uint8_t> whole = JoinChunk(0, 1, 1, 0).Data();
    // Four bytes short: the second entry lacks its last int32, the flag. The complete first entry
    // must not leave a point behind.
    const std::vector<uint8_t> cut(whole.begin(), whole.end() - 4);
    QLMemoryStream c = shape_test::StreamOf(cut);
    EXPECT_THROW(ReadComplexPointsFromStream(&c, shapes, 8), LException);
    EXPECT_EQ(CountPoints(), 0);

    // Absent records, empty records and negative counts read nothing more.
    Bytes empty;
    // Three points: one marked absent, one with 0 entries and one with -4. The marker at the end
    // of the stream shows that a negative count is taken as none and does not move it back.
    empty.I32(3).I32(0);
    empty.I32(1).U8('Q').U8('L').U8('6').U8('0').I16(944).I16(0).I32(0).I32(0).I32(0).I32(0).I32(0);
    empty.I32(1).U8('Q').U8('L').U8('6').U8('0').I16(944).I16(0).I32(0).I32(0).I32(0).I32(0).I32(
        -4);
    QLMemoryStream e = shape_test::StreamOf(empty.Data());
    ReadComplexPointsFromStream(&e, shapes, 8);
    EXPECT_EQ(e.GetMarker(), e.GetLength());
    // With a point count of -5 the reader stops after that int32, so the marker is at 4 and the 1
    // stays unread.
    QLMemoryStream negative = shape_test::StreamOf(Bytes().I32(-5).I32(1).Data());
    ReadComplexPointsFromStream(&negative, shapes, 8);
    EXPECT_EQ(negative.GetMarker(), 4);
    EXPECT_EQ(CountPoints(), 0);
}

TEST_F(LinkedPointTest, LegacyLinkResources)
{
    auto a = Line(CoordPoint(0, 0), CoordPoint(0, 10));
    auto b = Line(CoordPoint(0, 10), CoordPoint(20, 10));
    auto c = Line(CoordPoint(1, 1), CoordPoint(2, 2));
    const std::vector<CQLShape*> shapes {a.get(), b.get(), c.get()};
    std::vector<int16_t> asked;
    const LinkResourceSource source = [&asked](int16_t id) -> std::optional<std::vector<uint8_t>> {
        asked.push_back(id);
        if (id == 256)
            return Record({{0, 1, 0}, {1, 0, 0}}).ToBytes();
        if (id == 257) {
            std::vector<uint8_t> bytes = Record({{2, 0, 0}, {2, 1, 0}}).ToBytes();
            bytes.push_back(0xEE); // a partial entry is left out
            return bytes;
        }
        if (id == 258)
            return std::vector<uint8_t>(10); // too short for a record
        return std::nullopt;
    };
    ReadLegacyLinkResources(source, shapes);
    // Ids are asked for upwards from 256 until the source has none. The 10 bytes under 258 are too
    // short for a record but do not end the search; the missing 259 does.
    EXPECT_EQ(asked, (std::vector<int16_t> {256, 257, 258, 259}));
    EXPECT_EQ(CountPoints(), 2);
    EXPECT_EQ(a->fPoints[1].GetLinkedPoint(), b->fPoints[0].GetLinkedPoint());
    EXPECT_EQ(c->fPoints[0].GetLinkedPoint(), c->fPoints[1].GetLinkedPoint());

    const std::vector<uint8_t> bytes = Record({{1, 2, 1}}, 4).ToBytes();
    // 24 bytes of header plus one entry of 12, without the separate entry count that a chunk
    // carries. Anything below 24 bytes is refused, as the 23 at the end shows.
    ASSERT_EQ(bytes.size(), 36u);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 6),
        (std::vector<uint8_t> {'Q', 'L', '6', '0', 0x03, 0xB0}));
    const std::optional<LinkRecord> back = LinkRecord::FromBytes(bytes.data(), bytes.size());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->fPointType, 4);
    ASSERT_EQ(back->fEntries.size(), 1u);
    EXPECT_EQ(back->fEntries[0].fVertexIndex, 2);
    EXPECT_EQ(back->fEntries[0].fIndirect, 1);
    EXPECT_FALSE(LinkRecord::FromBytes(bytes.data(), 23));
}

TEST_F(LinkedPointTest, CopiesGetTheirOwnPoints)
{
    auto a = Line(CoordPoint(0, 0), CoordPoint(0, 10));
    auto b = Line(CoordPoint(0, 10), CoordPoint(20, 10));
    Join(*a, *b);
    LinkedPoint* original = a->fPoints[1].GetLinkedPoint();
    SetShapeWriteIndex(a.get(), 0);
    SetShapeWriteIndex(b.get(), 1);

    // Copies made with their links follow the original point until relinked.
    auto a2 = std::make_unique<CQLLineShape>(*a, false);
    auto b2 = std::make_unique<CQLLineShape>(*b, false);
    EXPECT_EQ(a2->fPoints[1].GetLinkedPoint(), original);
    // The list is in write index order: a2 stands at 0 like a, and b2 at 1 like b. Until this call
    // both copies are extra followers of the original point.
    RelinkAllCopies({a2.get(), b2.get()});
    EXPECT_EQ(CountPoints(), 2);
    LinkedPoint* copyLink = a2->fPoints[1].GetLinkedPoint();
    ASSERT_NE(copyLink, nullptr);
    EXPECT_NE(copyLink, original);
    EXPECT_EQ(b2->fPoints[0].GetLinkedPoint(), copyLink);
    EXPECT_EQ(original->fFollowers.GetCount(), 2u);
    EXPECT_EQ(copyLink->GetFollowerShape(&a2->fPoints[1]), a2.get());

    a2->SetShapePoint(1, CoordPoint(8, 8));
    RunTidyUpTasks();
    EXPECT_EQ(b2->GetShapePoint(0), CoordPoint(8, 8));
    EXPECT_EQ(b->GetShapePoint(0), CoordPoint(0, 10));

    // Fewer than two carried entries: nothing.
    ClearShapeWriteIndices();
    SetShapeWriteIndex(a.get(), 0);
    auto lone = std::make_unique<CQLLineShape>(*a, true);
    // Only a has a write index now, and lone was copied without its link, so there is one entry at
    // most to carry over and no point is made.
    RelinkAllCopies({lone.get()});
    EXPECT_FALSE(lone->fPoints[1].IsLinked());
    EXPECT_EQ(CountPoints(), 2);
}

TEST_F(LinkedPointTest, MoveHandleToNearerPoint)
{
    DBPoint query(CoordPoint(0, 4), 0, 0);
    HandleHitRecord hit;
    hit.fPoint = &query;
    MoveHandleToNearerPoint(&hit, CoordPoint(0, 0), CoordPoint(0, 8)); // a tie
    EXPECT_EQ(query.GetCoordPoint(), CoordPoint(0, 0));
    // The query now lies at (0, 0), so the distances are 10 and 1 and the second candidate wins.
    MoveHandleToNearerPoint(&hit, CoordPoint(0, 10), CoordPoint(0, 1));
    EXPECT_EQ(query.GetCoordPoint(), CoordPoint(0, 1));
    MoveHandleToNearerPoint(nullptr, CoordPoint(), CoordPoint());

    // A linked vertex moves its point.
    auto a = Line(CoordPoint(0, 0), CoordPoint(0, 10));
    auto b = Line(CoordPoint(0, 10), CoordPoint(20, 10));
    Join(*a, *b);
    hit.fPoint = &a->fPoints[1];
    // The vertex is at (0, 10), so (0, 12) is the nearer one. The move goes to the point, and b
    // shows it once the run has settled it.
    MoveHandleToNearerPoint(&hit, CoordPoint(0, 12), CoordPoint(50, 50));
    RunTidyUpTasks();
    EXPECT_EQ(b->GetShapePoint(0), CoordPoint(0, 12));
}

TEST_F(LinkedPointTest, TidyUpSettlesOutermostGroups)
{
    shape_test::TestContainer outer, inner;
    inner.SetOwner(&outer);
    auto a = Line(CoordPoint(0, 0), CoordPoint(0, 10));
    auto b = Line(CoordPoint(0, 10), CoordPoint(20, 10));
    // b sits two groups deep and a is in none, so a's move can reach outer only by way of b.
    b->SetOwner(&inner);
    inner.fMembers.push_back(b.get());
    outer.fMembers.push_back(&inner);
    outer.SetSurfaceManager(&fLayer);
    Join(*a, *b);
    outer.RecalcExtents();
    const CoordRect before = outer.GetExtents();

    a->SetShapePoint(1, CoordPoint(-30, 10));
    RunTidyUpTasks();
    // The test does not call RecalcExtents after the move, so the new top comes from the run; -30
    // is the moved vertex's first coordinate.
    EXPECT_LT(outer.GetExtents().top, before.top);
    EXPECT_EQ(outer.GetExtents().top, -30);
}

} // namespace
