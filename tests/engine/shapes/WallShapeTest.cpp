/*
 * Tests CQLWall, a graph of nodes joined by segments from which corners, rooms and outlines are
 * derived. Wall, Polyline and Grid build the walls; nodes and segments are changed first and
 * Rebuild comes after, before a test looks at corners or draws. WallRecord and ReadShape carry a
 * wall through its stored form, which the record tests then cut, damage or replace with older
 * layouts. Points are written (v, h), and expected coordinates are exact because the inputs are
 * small whole numbers. Operations that return new walls through a pointer or a vector leave them
 * to the test to delete.
 */
#include "engine/actions/FlipAction.h"
#include "engine/actions/MapAction.h"
#include "engine/actions/RedrawParams.h"
#include "engine/fileio/ForeignDocument.h"
#include "engine/fileio/ShapeFactory.h"
#include "engine/geometry/LException.h"
#include "engine/shapes/CQLParallelLine.h"
#include "engine/shapes/CQLParallelPolygon.h"
#include "engine/shapes/CQLWall.h"
#include "engine/shapes/ComplexPoints.h"
#include "engine/shapes/LinkedPoint.h"
#include "engine/shapes/ShapeAttributes.h"
#include "engine/shapes/SketcherBlocks.h"
#include "engine/shapes/TidyUpTask.h"
#include "engine/stream/LStream.h"

#include "engine/shapes/ShapeTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <set>
#include <vector>

namespace {

using shape_test::Bytes;
using shape_test::StreamBytes;
using shape_test::StreamOf;

using Point = CoordPoint;

class OutlineLog : public shape_test::PathLog {
public:
    // Both kinds of fill log the same word, so a count doesn't depend on the fill rule in use.
    void StrokePath() override { fOps.push_back("stroke"); }
    void FillPath() override { fOps.push_back("fill"); }
    void EOFillPath() override { fOps.push_back("fill"); }
    long Count(const std::string& op) const
    {
        // Compares whole entries, so it suits operations without coordinates, such as stroke and
        // fill.
        return long(std::count(fOps.begin(), fOps.end(), op));
    }
};

class WallShape : public testing::Test {
protected:
    // Tasks still waiting when a test ends are dropped, so that none carry over into the next
    // test, when the shapes of this one are gone.
    void TearDown() override { DiscardTidyUpTasks(); }
};

// Returns a wall without nodes, so the caller adds these and rebuilds. With alignment 2 the band
// lies half on each side of the node line, at -5 and 5 for width 10; with 3 it runs from the line
// to 10. Caps of 3 close both ends and 0 leaves them open.
std::unique_ptr<CQLWall> Wall(float width, int8_t alignment, int8_t caps = 3)
{
    auto wall = std::make_unique<CQLWall>();
    wall->fParallelAttr.fWidth = width;
    wall->fParallelAttr.fAlignment = alignment;
    wall->fParallelAttr.fEndCaps = caps;
    wall->fParallelAttr.fFillModel = FillModel(1, 1, 1.0f, 1.0f);
    return wall;
}

// A polyline of segments through the points.
std::unique_ptr<CQLWall> Polyline(
    const std::vector<Point>& points, bool closed, float width = 10, int8_t alignment = 3)
{
    auto wall = Wall(width, alignment);
    // Nodes are numbered in the order of the points. A closed sketch gets one more segment, from
    // the last node back to the first, and no extra node.
    wall->AppendFromSketch(points, closed, width, nullptr);
    wall->Rebuild(true);
    wall->RecalcExtents();
    return wall;
}

// Drops the corner objects and keeps their positions as ordered pairs, so a test can compare them
// with a literal set whatever order the node holds them in.
std::set<std::pair<float, float>> CornersOf(WallNode* node)
{
    std::set<std::pair<float, float>> out;
    for (auto& [p, corner] : node->fCorners)
        out.insert({p.v, p.h});
    return out;
}

// A grid of nodes (rows x cols) joined to their right and lower neighbours.
std::unique_ptr<CQLWall> Grid(int rows, int cols, float step)
{
    auto wall = Wall(10, 2);
    std::vector<WallNode*> nodes;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            nodes.push_back(wall->AddNode(DBPoint(Point(r * step, c * step), 129, 0)));
    // The node at row r and column c has index r * cols + c. Joining only rightwards and downwards
    // adds each edge once: 2 rows of 3 give 4 + 3 = 7 segments. The thickness -1 means the wall's
    // own width.
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            if (c + 1 < cols)
                wall->AddSegment(nodes[size_t(r * cols + c)], nodes[size_t(r * cols + c + 1)], -1);
            if (r + 1 < rows)
                wall->AddSegment(
                    nodes[size_t(r * cols + c)], nodes[size_t((r + 1) * cols + c)], -1);
        }
    wall->Rebuild(true);
    wall->RecalcExtents();
    return wall;
}

TEST_F(WallShape, SingleSegmentCornersLieOnItsSides)
{
    auto wall = Polyline({Point(0, 0), Point(0, 100)}, false);
    ASSERT_EQ(wall->fSegments.size(), 1u);
    // The two nodes come first, then four corner vertices for the segment: side A and side B at
    // its start, then the same at its end.
    EXPECT_EQ(wall->GetNumShapePoints(), 6);
    // Side A is the offset side, at v = 10.
    EXPECT_EQ(wall->GetShapePoint(2), Point(10, 0));
    EXPECT_EQ(wall->GetShapePoint(3), Point(0, 0));
    EXPECT_EQ(wall->GetShapePoint(4), Point(10, 100));
    EXPECT_EQ(wall->GetShapePoint(5), Point(0, 100));
    // Both ends closed: each end's two corners are linked to each other.
    for (auto& node : wall->fNodes) {
        ASSERT_EQ(node->fCorners.size(), 2u);
        WallCorner* a = &node->fCorners.begin()->second;
        WallCorner* b = &node->fCorners.rbegin()->second;
        // Either of the two link slots may hold the partner, so both are tried.
        EXPECT_TRUE(a->fLinks[0] == b || a->fLinks[1] == b);
    }
    EXPECT_TRUE(wall->fOpenEnds.empty());
    EXPECT_FALSE(wall->IsClosed());
}

TEST_F(WallShape, JoinsAtCornersJunctionsAndSteps)
{
    // A right angle: an outer and an inner corner shared by both segments.
    auto corner = Polyline({Point(0, 0), Point(0, 100), Point(100, 100)}, false, 10, 2);
    WallNode* bend = corner->fNodes[1].get();
    // Width 10 is centred, so the first segment has sides at v = -5 and 5 and the second at h = 95
    // and 105. They cross outside the bend at (-5, 105) and inside it at (5, 95).
    EXPECT_EQ(CornersOf(bend), (std::set<std::pair<float, float>> {{-5, 105}, {5, 95}}));
    for (CQLWallSegment* s : bend->fSegments) {
        const auto& pair = bend->fSegmentCorners[s];
        EXPECT_TRUE(pair.first && pair.second);
    }

    // A T junction: the straight-through side keeps the foot of the node.
    auto tee = Wall(10, 2);
    WallNode* left = tee->AddNode(DBPoint(Point(0, 0), 129, 0));
    WallNode* mid = tee->AddNode(DBPoint(Point(0, 100), 129, 0));
    WallNode* right = tee->AddNode(DBPoint(Point(0, 200), 129, 0));
    WallNode* down = tee->AddNode(DBPoint(Point(100, 100), 129, 0));
    tee->AddSegment(left, mid, -1);
    tee->AddSegment(mid, right, -1);
    tee->AddSegment(mid, down, -1);
    tee->Rebuild(true);
    // The far side of the straight run passes the node unbroken, which gives (-5, 100). The near
    // side at v = 5 is met by the sides of the third segment at h = 95 and 105.
    EXPECT_EQ(CornersOf(mid), (std::set<std::pair<float, float>> {{-5, 100}, {5, 95}, {5, 105}}));

    // Collinear segments of 10 and 20: the node shared, the side A ends linked as a step.
    auto step = Wall(10, 3);
    WallNode* a = step->AddNode(DBPoint(Point(0, 0), 129, 0));
    WallNode* b = step->AddNode(DBPoint(Point(0, 100), 129, 0));
    WallNode* c = step->AddNode(DBPoint(Point(0, 200), 129, 0));
    CQLWallSegment* thin = step->AddSegment(a, b, -1);
    CQLWallSegment* thick = step->AddSegment(b, c, 20);
    step->Rebuild(true);
    // Alignment 3 keeps side B on the node line at either thickness, so both segments share one
    // corner object there. Their A sides lie at v = 10 and 20 and need a corner each.
    EXPECT_EQ(b->fSegmentCorners[thin].second, b->fSegmentCorners[thick].second);
    ASSERT_TRUE(b->fSegmentCorners[thin].second);
    EXPECT_EQ(b->fSegmentCorners[thin].second->fPoint, Point(0, 100));
    WallCorner* thinA = b->fSegmentCorners[thin].first;
    WallCorner* thickA = b->fSegmentCorners[thick].first;
    ASSERT_TRUE(thinA && thickA);
    EXPECT_EQ(thinA->fPoint, Point(10, 100));
    EXPECT_EQ(thickA->fPoint, Point(20, 100));
    EXPECT_TRUE(thinA->fLinks[0] == thickA || thinA->fLinks[1] == thickA);
}

TEST_F(WallShape, RoomsAreTheClosedCycles)
{
    auto square = Polyline({Point(0, 0), Point(0, 100), Point(100, 100), Point(100, 0)}, true);
    EXPECT_EQ(square->fNodes.size(), 4u);
    EXPECT_EQ(square->fSegments.size(), 4u);
    ASSERT_EQ(square->GetRooms().size(), 1u);
    ASSERT_EQ(square->GetRooms()[0].GetLoops().size(), 1u);
    // The loop's direction is part of what is expected, and the order of the sketched points
    // doesn't stand in for it.
    EXPECT_TRUE(IsCounterClockwise(square->GetRooms()[0].GetLoops()[0]));
    EXPECT_EQ(square->GetRooms()[0].GetVertices().size(), 4u);
    EXPECT_TRUE(square->IsClosed());

    // A grid has (rows - 1) * (cols - 1) cells: 1 * 2 = 2 and 2 * 2 = 4. The outer boundary isn't
    // counted as a room.
    EXPECT_EQ(Grid(2, 3, 100)->GetRooms().size(), 2u);
    EXPECT_EQ(Grid(3, 3, 100)->GetRooms().size(), 4u);

    auto tree = Wall(10, 2);
    WallNode* hub = tree->AddNode(DBPoint(Point(0, 0), 129, 0));
    // Three arms from one hub form no cycle, so no room can come of them.
    for (const Point& p : {Point(0, 100), Point(100, 0), Point(-100, 0)})
        tree->AddSegment(hub, tree->AddNode(DBPoint(p, 129, 0)), -1);
    tree->Rebuild(true);
    EXPECT_TRUE(tree->GetRooms().empty());
    EXPECT_FALSE(tree->IsClosed());

    // An equal pair of points adds no segment.
    auto skipped = Polyline({Point(0, 0), Point(0, 0), Point(0, 50)}, false);
    EXPECT_EQ(skipped->fSegments.size(), 1u);
}

TEST_F(WallShape, OutlineStrokesFollowTheEndCaps)
{
    for (const auto& [caps, strokes] : {std::pair {3, 1L}, std::pair {0, 2L}}) {
        auto wall = Polyline({Point(0, 0), Point(0, 100)}, false);
        wall->fParallelAttr.fEndCaps = int8_t(caps);
        // Polyline has already built the wall with caps of 3, so it is rebuilt after the change.
        wall->Rebuild(true);
        OutlineLog log;
        wall->Redraw(&log, nullptr, nullptr);
        // With both ends closed the outline is one loop and is stroked once; with open ends the
        // two sides are separate lines. The band is filled once in either case.
        EXPECT_EQ(log.Count("stroke"), strokes) << caps;
        EXPECT_EQ(log.Count("fill"), 1) << caps;
    }
    // Seams: three at a junction of three, one at a simple corner.
    auto corner = Polyline({Point(0, 0), Point(0, 100), Point(100, 100)}, false, 10, 2);
    corner->fParallelAttr.fCorner = 1;
    long seams = 0;
    // A callback with adjust 0 counts as a seam; the comparison adds 1 for it and 0 for the rest.
    corner->WalkOutline([&](WallCorner*, WallCorner*, int, int adjust) { seams += adjust == 0; });
    EXPECT_EQ(seams, 1);

    // In outline mode nothing is filled.
    auto room = Polyline({Point(0, 0), Point(0, 100), Point(100, 100), Point(100, 0)}, true);
    // This is the fill of the rooms, apart from the band's fill in fParallelAttr. With both set,
    // one room gives two fills.
    room->fFillModel = FillModel(1, 1, 0.5f, 1.0f);
    OutlineLog filled, outline;
    room->Redraw(&filled, nullptr, nullptr);
    EXPECT_EQ(filled.Count("fill"), 2);
    RedrawParams params;
    params.fMode = RedrawParams::kOutlineMode;
    room->Redraw(&outline, nullptr, &params);
    EXPECT_EQ(outline.Count("fill"), 0);
    // A closed band has an outer and an inner contour, hence at least two strokes.
    EXPECT_GE(outline.Count("stroke"), 2);

    // A short line inside the room meets the extended outline.
    std::vector<Point> hits;
    room->IntersectionsWithLine(Point(50, 40), Point(50, 60), hits, nullptr);
    // The line itself touches no wall. Carried on along v = 50 it crosses both sides of the band
    // near h = 0 and both near h = 100, which makes four.
    EXPECT_EQ(hits.size(), 4u);
}

TEST_F(WallShape, FindOrSplitTakesNearNodesAndSplitsMidSegment)
{
    auto wall = Polyline({Point(0, 0), Point(0, 100)}, false, 10, 2);
    wall->fSegments[0]->fThickness = 6;
    wall->Rebuild(true);
    // A point one unit from node 0 counts as that node, so nothing is split.
    EXPECT_EQ(wall->FindOrSplitAtPoint(Point(0, 1)), wall->fNodes[0].get());
    EXPECT_EQ(wall->fSegments.size(), 1u);
    // The point lies one unit off the node line and is moved onto it, to (0, 50). The new node
    // goes to the end of fNodes, so the numbers of nodes 0 and 1 stay valid.
    WallNode* made = wall->FindOrSplitAtPoint(Point(1, 50));
    ASSERT_EQ(wall->fSegments.size(), 2u);
    EXPECT_EQ(made, wall->fNodes[2].get());
    EXPECT_EQ(made->Position(), Point(0, 50));
    // Both halves inherit the thickness set on the segment before the split.
    EXPECT_EQ(wall->fSegments[0]->fThickness, 6);
    EXPECT_EQ(wall->fSegments[1]->fThickness, 6);
    EXPECT_EQ(wall->fSegments[0]->fEnd, made);
    EXPECT_EQ(wall->fSegments[1]->fStart, made);
}

TEST_F(WallShape, DeletingABridgeGivesTwoWallsStartPartFirst)
{
    auto wall = Polyline({Point(0, 0), Point(0, 100), Point(0, 200), Point(0, 300)}, false, 10, 2);
    std::vector<CQLWall*> parts;
    // The wall itself stays as it was; the parts are new walls. Segment 1 runs from (0, 100) to
    // (0, 200), and each part numbers its nodes from the end of the deleted segment that it keeps.
    wall->DeleteSegment(1, parts);
    ASSERT_EQ(parts.size(), 2u);
    std::unique_ptr<CQLWall> first(parts[0]), second(parts[1]);
    EXPECT_EQ(first->fNodes[0]->Position(), Point(0, 100));
    EXPECT_EQ(first->fSegments.size(), 1u);
    EXPECT_EQ(second->fNodes[0]->Position(), Point(0, 200));
    EXPECT_EQ(wall->fSegments.size(), 3u);

    // A free end goes alone; a node of three segments stays.
    parts.clear();
    // Segment 0 starts at a free end, which would be left without segments. It is dropped, and one
    // part with the other three nodes remains.
    wall->DeleteSegment(0, parts);
    ASSERT_EQ(parts.size(), 1u);
    std::unique_ptr<CQLWall> shorter(parts[0]);
    EXPECT_EQ(shorter->fSegments.size(), 2u);
    EXPECT_EQ(shorter->fNodes.size(), 3u);

    auto tee = Grid(1, 3, 100);
    tee->AddSegment(tee->fNodes[1].get(), tee->AddNode(DBPoint(Point(100, 100), 129, 0)), -1);
    tee->Rebuild(true);
    // Node 1 holds three segments, which can't be merged into one, so null is returned. Node 3 is
    // a free end and takes only its own segment with it.
    EXPECT_EQ(tee->DeleteNode(1), nullptr);
    std::unique_ptr<CQLWall> joined(tee->DeleteNode(3));
    ASSERT_TRUE(joined);
    EXPECT_EQ(joined->fSegments.size(), 2u);
}

TEST_F(WallShape, ThicknessEditsNormaliseAndAreStored)
{
    auto wall = Polyline({Point(0, 0), Point(0, 100), Point(100, 100)}, false, 10, 2);
    // An empty list gives -1, while -2 means that the listed segments differ. Without an argument
    // the whole wall is asked.
    EXPECT_EQ(wall->GetCommonSegmentThickness(std::vector<int32_t> {}), -1);
    wall->SetSegmentThickness({0}, 5);
    wall->fSegments[1]->fThickness = 6;
    EXPECT_EQ(wall->GetCommonSegmentThickness({0, 1}), -2);
    EXPECT_EQ(wall->GetCommonSegmentThickness(), -2);

    // One override: the flag bit, L = 4S and one float per segment.
    wall->SetSegmentThickness({1}, -1);
    QLMemoryStream out;
    wall->WriteData(&out);
    auto bytes = StreamBytes(out);
    EXPECT_EQ(wall->fParallelAttr.fExtraFlags & 1, 1);
    Bytes tail;
    // Two segments need 2 * 4 = 8 bytes of floats. With the 8-byte length in front, the block
    // takes the last 16 bytes of the data.
    tail.I64(8).F32(5).F32(-1);
    EXPECT_TRUE(std::equal(tail.Data().begin(), tail.Data().end(), bytes.end() - 16));

    // A thickness common to all segments becomes the wall's width and the overrides vanish. The
    // stored block then shrinks to a length of zero, 8 bytes, and the flag bit is cleared.
    wall->SetSegmentThickness({0, 1}, 12);
    EXPECT_EQ(wall->fParallelAttr.fWidth, 12);
    EXPECT_TRUE(wall->GetSegmentThicknessOverrides().empty());
    QLMemoryStream normal;
    wall->WriteData(&normal);
    bytes = StreamBytes(normal);
    Bytes zero;
    zero.I64(0);
    EXPECT_TRUE(std::equal(zero.Data().begin(), zero.Data().end(), bytes.end() - 8));
    EXPECT_EQ(wall->fParallelAttr.fExtraFlags & 1, 0);
}

std::vector<uint8_t> WallRecord(CQLWall& wall)
{
    QLMemoryStream out;
    wall.WriteToStream(&out);
    return StreamBytes(out);
}

// The caller owns the result. A bad record may end in an exception instead, an LException or a
// bare integer, so tests on damaged data must catch both.
CQLShape* ReadShape(const std::vector<uint8_t>& bytes)
{
    QLMemoryStream in = StreamOf(bytes);
    // These three numbers take up the first 12 bytes. Only the type is passed on, but all must be
    // read to bring the marker to where the factory goes on.
    int32_t type, length, info;
    in >> type >> length >> info;
    return CreateShapeObjectFromStream(&in, type, NoTextCallback());
}

TEST_F(WallShape, RecordsRoundTripAndRefuseBadNodeNumbers)
{
    auto wall = Polyline({Point(0, 0), Point(0, 100), Point(100, 100), Point(100, 0)}, true);
    // The override makes the record carry a block of four floats, which the checks below rely on
    // for their offsets.
    wall->fSegments[2]->fThickness = 4;
    wall->Rebuild(true);
    const auto bytes = WallRecord(*wall);
    std::unique_ptr<CQLShape> read(ReadShape(bytes));
    auto* again = dynamic_cast<CQLWall*>(read.get());
    ASSERT_TRUE(again);
    EXPECT_EQ(again->fSegments.size(), 4u);
    EXPECT_EQ(again->fSegments[2]->fThickness, 4);
    EXPECT_EQ(again->GetRooms().size(), 1u);
    EXPECT_EQ(WallRecord(*again), bytes);

    // The first segment's end node number set to N (4).
    QLMemoryStream header;
    wall->WriteHeader(&header);
    std::vector<uint8_t> bad = bytes;
    // Skips the 8-byte segment count and the 8-byte start node of the first segment. Nodes are
    // numbered 0 to 3, so 4 is the first number out of range.
    const size_t endAt = StreamBytes(header).size() + 8 + 8;
    for (int i = 0; i < 8; ++i)
        bad[endAt + size_t(i)] = i == 7 ? 4 : 0;
    try {
        std::unique_ptr<CQLShape> refused(ReadShape(bad));
        // Reached only if the record is accepted; the unique_ptr then frees the shape.
        ADD_FAILURE();
    } catch (const LException& e) {
        EXPECT_EQ(e.GetErrorCode(), kErrParam);
    }
    // Counts past the data: the segment count, and the extension length.
    const auto errorOf = [](const std::vector<uint8_t>& record) {
        try {
            std::unique_ptr<CQLShape> refused(ReadShape(record));
        } catch (const LException& e) {
            return e.GetErrorCode();
        }
        // Stands for a record that was read without an error.
        return 0;
    };
    std::vector<uint8_t> huge = bytes;
    // The count follows the header directly and is big-endian, so this sets its highest byte and
    // makes it far larger than the data could hold.
    huge[StreamBytes(header).size()] = 0x10;
    EXPECT_EQ(errorOf(huge), kErrReadError);
    // L sits before the four floats and the link count.
    std::vector<uint8_t> longBlock = bytes;
    // Counted from the end: 8 bytes of link count, 16 of floats and 8 of L lead to the start of L,
    // and 4 more to its fifth byte. L was 16 and becomes 0x10000010.
    longBlock[bytes.size() - 8 - 16 - 8 + 4] = 0x10;
    EXPECT_EQ(errorOf(longBlock), kErrReadError);
    // Every cut fails with a read error.
    for (size_t cut = 12; cut + 8 < bytes.size(); cut += 7) {
        try {
            std::unique_ptr<CQLShape> partial(
                ReadShape(std::vector<uint8_t>(bytes.begin(), bytes.begin() + long(cut))));
        } catch (const LException& e) {
            EXPECT_EQ(e.GetErrorCode(), kErrReadError) << cut;
        } catch (int code) {
            EXPECT_EQ(code, kErrReadError) << cut;
        }
    }
}

TEST_F(WallShape, OlderParallelRecordsReadAsWalls)
{
    CQLParallelLine line;
    line.fParallelAttr.fWidth = 8;
    // Points 0 and 3 are the ends of the line and become the wall's two nodes; RecomputeEdges must
    // follow them, as it works from the points.
    line.fPoints[0] = DBPoint(Point(0, 0), 129, 0);
    line.fPoints[3] = DBPoint(Point(0, 50), 129, 0);
    RecomputeEdges(line.fPoints, line.fParallelAttr);
    QLMemoryStream lineOut;
    line.WriteToStream(&lineOut);
    std::unique_ptr<CQLShape> fromLine(ReadShape(StreamBytes(lineOut)));
    auto* wall = dynamic_cast<CQLWall*>(fromLine.get());
    ASSERT_TRUE(wall);
    EXPECT_EQ(wall->fShapeType, CQLWall::kTypeId);
    EXPECT_EQ(wall->fSegments.size(), 1u);
    EXPECT_EQ(wall->fParallelAttr.fWidth, 8);
    EXPECT_EQ(wall->fNodes[1]->Position(), Point(0, 50));

    CQLParallelPolygon band(4);
    band.SetClosed(true);
    const Point square[4] = {Point(0, 0), Point(0, 100), Point(100, 100), Point(100, 0)};
    for (long i = 0; i < 4; ++i)
        band.SetShapeDBPoint(i, DBPoint(square[i], 129, 0));
    // Comes after the last vertex is set, since the edges depend on the vertices.
    band.RecomputePolygonEdges();
    QLMemoryStream bandOut;
    band.WriteToStream(&bandOut);
    std::unique_ptr<CQLShape> fromBand(ReadShape(StreamBytes(bandOut)));
    wall = dynamic_cast<CQLWall*>(fromBand.get());
    ASSERT_TRUE(wall);
    // The closing side leads back to the first node, so four vertices give four nodes and not
    // five.
    EXPECT_EQ(wall->fNodes.size(), 4u);
    EXPECT_EQ(wall->fSegments.size(), 4u);
    EXPECT_EQ(wall->GetRooms().size(), 1u);
}

TEST_F(WallShape, HandlesAndVertexEdits)
{
    auto wall = Polyline({Point(0, 0), Point(0, 100), Point(100, 100)}, false, 10, 2);
    std::vector<std::pair<int, Point>> offered;
    auto log = [](const Point& p, int type, void* context, long) {
        static_cast<std::vector<std::pair<int, Point>>*>(context)->push_back({type, p});
        // Returning false asks for the next handle, so the whole list is collected and
        // EnumerateHandles itself returns false.
        return false;
    };
    EXPECT_FALSE(wall->EnumerateHandles(log, &offered, nullptr, 0));
    // Nodes once each, and a midpoint per segment.
    ASSERT_EQ(offered.size(), 5u);
    // Handles come segment by segment: end nodes not yet offered, then the midpoint. The order
    // here is node 0, node 1, midpoint 0, node 2, midpoint 1.
    EXPECT_EQ(offered[2], (std::pair<int, Point> {0, Point(0, 50)}));
    EnumeratedHandle out;
    auto stopAtMid = [](const Point& p, int, void*, long) { return p == Point(50, 100); };
    ASSERT_TRUE(wall->EnumerateHandles(stopAtMid, nullptr, &out, 0));
    // The midpoint of segment i is reported as ~i, which is negative and so can't be taken for a
    // node number: segment 1 gives -2.
    EXPECT_EQ(out.fHandle, ~1);

    std::vector<CQLShape*> result;
    wall->InsertVertex(result, Point(0, 30), false);
    ASSERT_EQ(result.size(), 1u);
    std::unique_ptr<CQLShape> inserted(result[0]);
    EXPECT_EQ(static_cast<CQLWall*>(inserted.get())->fSegments.size(), 3u);
    // The edit is made on a new wall, and the original keeps its two segments.
    EXPECT_EQ(wall->fSegments.size(), 2u);

    result.clear();
    // The node at the bend joins two segments, so removing it leaves a single one between the
    // outer nodes.
    wall->DeleteVertex(result, Point(0, 100));
    ASSERT_EQ(result.size(), 1u);
    std::unique_ptr<CQLShape> joined(result[0]);
    EXPECT_EQ(static_cast<CQLWall*>(joined.get())->fSegments.size(), 1u);
}

} // namespace

namespace {

TEST_F(WallShape, SketchesBuildAndConnectWalls)
{
    ParallelLineSketchBlock sketch;
    sketch.fParallelAttr = Wall(10, 3)->fParallelAttr;
    sketch.fFillModel = FillModel(1, 1, 0.5f, 1.0f);
    for (const Point& p : {Point(0, 0), Point(0, 100), Point(100, 100), Point(100, 0)})
        sketch.fCentreLine.Append(p);
    sketch.fClosed = 1;
    CQLWall closed(sketch);
    EXPECT_EQ(closed.fNodes.size(), 4u);
    ASSERT_EQ(closed.fSegments.size(), 4u);
    EXPECT_EQ(closed.fSegments[3]->fEnd, closed.fNodes[0].get());
    EXPECT_EQ(closed.GetRooms().size(), 1u);
    // The room fill is taken over from a closed sketch; the open one below ends with fill type 0.
    EXPECT_EQ(closed.fFillModel.fFillType, 1);
    sketch.fClosed = 0;
    CQLWall open(sketch);
    EXPECT_EQ(open.fSegments.size(), 3u);
    EXPECT_EQ(open.fFillModel.fFillType, 0);

    // A segment sketched across the bend of an L closes a triangle.
    auto wall = Polyline({Point(0, 0), Point(0, 100), Point(100, 100)}, false, 10, 2);
    ParallelLineSketchBlock across;
    across.fParallelAttr = wall->fParallelAttr;
    across.fCentreLine.Append(Point(0, 50));
    across.fCentreLine.Append(Point(50, 100));
    ASSERT_TRUE(wall->AppendSketchedSegments(across, true));
    // Each end lands inside a segment and splits it: 2 + 2 halves gained and the new segment make
    // 5, and 3 + 2 nodes make 5. The room is the triangle (0, 50), (0, 100), (50, 100).
    EXPECT_EQ(wall->fSegments.size(), 5u);
    EXPECT_EQ(wall->fNodes.size(), 5u);
    EXPECT_EQ(wall->GetRooms().size(), 1u);
    // Both ends on one segment add nothing.
    ParallelLineSketchBlock along;
    along.fCentreLine.Append(Point(0, 10));
    along.fCentreLine.Append(Point(0, 30));
    // Null reports that nothing was added, and the unchanged count shows that no split was left
    // behind.
    EXPECT_EQ(wall->AppendSketchedSegments(along, true), nullptr);
    EXPECT_EQ(wall->fSegments.size(), 5u);

    // Another wall's end joins this one, bringing its segments along.
    // Its end lands mid-segment, which splits.
    auto other = Polyline({Point(200, 0), Point(200, 200), Point(75, 100)}, false, 10, 2);
    wall->ConnectSegmentAtPoint(other.get(), other->fNodes[2].get(), Point(75, 100));
    // The 5 segments become 6 by the split at (75, 100), and the other wall brings 2 more. That
    // wall gives up the joined node and keeps two of its three.
    EXPECT_EQ(wall->fSegments.size(), 8u);
    EXPECT_EQ(other->fNodes.size(), 2u);
    for (auto& s : wall->fSegments)
        EXPECT_TRUE(s->fStart && s->fEnd);
}

TEST_F(WallShape, FlipMapAndOddRecordsStaySound)
{
    auto wall = Polyline({Point(0, 0), Point(0, 100)}, false, 10, 3);
    FlipAction flip(nullptr, FlipAction::kVertical);
    ASSERT_TRUE(wall->Flip(&flip));
    // Mirroring moves the band to the other side of its node line, so the alignment changes from 3
    // to 1.
    EXPECT_EQ(wall->fParallelAttr.fAlignment, 1);
    struct Case {
        CoordRect destination;
        double width;
    } cases[] = {{CoordRect(0, 0, 20, 10), 10}, {CoordRect(0, 0, 30, 20), 20}};
    // The source is 10 by 10, so the factors are 2 and 1, then 3 and 2. The width comes out as 10
    // times the smaller: 10 and 20.
    for (const Case& c : cases) {
        auto mapped = Polyline({Point(0, 0), Point(0, 100)}, false, 10, 2);
        MapAction map(nullptr, CoordRect(0, 0, 10, 10), c.destination, 0);
        mapped->Map(&map);
        EXPECT_EQ(mapped->fParallelAttr.fWidth, c.width);
    }

    // A segment from a node to itself and a repeated segment read without harm.
    auto odd = Wall(10, 2);
    WallNode* a = odd->AddNode(DBPoint(Point(0, 0), 129, 0));
    WallNode* b = odd->AddNode(DBPoint(Point(0, 100), 129, 0));
    // This segment has no length and so no direction, and the last two join the same nodes in
    // opposite order.
    odd->AddSegment(a, a, -1);
    odd->AddSegment(a, b, -1);
    odd->AddSegment(b, a, -1);
    odd->Rebuild(true);
    std::unique_ptr<CQLShape> read(ReadShape(WallRecord(*odd)));
    ASSERT_TRUE(read);
    OutlineLog log;
    read->Redraw(&log, nullptr, nullptr);
    EXPECT_GT(log.Count("stroke"), 0);
    std::vector<CQLShape*> result;
    read->DeleteVertex(result, Point(0, 50));
    // The number of walls returned isn't fixed here, so whatever came back is deleted.
    for (CQLShape* shape : result)
        delete shape;
}

} // namespace

namespace {

TEST_F(WallShape, OlderLinkRecordsWrapAroundTheNodes)
{
    auto wall = Polyline({Point(0, 0), Point(0, 100)}, false);
    CQLParallelLine other;
    other.fPoints[0] = DBPoint(Point(0, 100), 129, 0);
    ASSERT_EQ(wall->GetNumShapePoints(), 6);
    // Vertex 3 of a two-node wall is node 1, not a corner vertex.
    LinkRecord record;
    // The entries name a shape by its place in the list and then a vertex: vertex 3 of the wall
    // and vertex 0 of the line. Wrapped around two nodes, 3 becomes 3 - 2 = 1.
    record.fEntries = {{0, 3, 0}, {1, 0, 0}};
    CreateLinkFromLegacyRecord(record, {wall.get(), &other}, 7);
    EXPECT_TRUE(wall->fNodes[1]->fVertex.IsLinked());
    // By the present numbering, shape point 3 would be corner vertex 1 behind the two nodes, so
    // that one must stay free.
    EXPECT_FALSE(wall->fSegments[0]->fCornerVertices[1].IsLinked());
    // Both ends are unlinked by hand before the two shapes are destroyed.
    wall->fNodes[1]->fVertex.Unlink();
    other.fPoints[0].Unlink();
}

} // namespace

namespace {

TEST_F(WallShape, SelectedSegmentsLimitTheHandles)
{
    auto wall = Polyline({Point(0, 0), Point(0, 100), Point(100, 100)}, false, 10, 3);
    // With alignment 3 the first band covers v from 0 to 10 and the second h from 90 to 100. The
    // point at v = -5 lies outside both, which gives -1.
    EXPECT_EQ(wall->FindSegmentAtPoint(Point(5, 50)), 0);
    EXPECT_EQ(wall->FindSegmentAtPoint(Point(50, 95)), 1);
    EXPECT_EQ(wall->FindSegmentAtPoint(Point(-5, 50)), -1);
    wall->SelectSegment(1, false);
    std::vector<Point> offered;
    auto log = [](const Point& p, int, void* context, long) {
        static_cast<std::vector<Point>*>(context)->push_back(p);
        return false;
    };
    wall->EnumerateHandles(log, &offered, nullptr, 0);
    // Only segment 1 is offered, with its two nodes and then its midpoint; node 0 belongs to the
    // unselected segment and is left out.
    EXPECT_EQ(offered, (std::vector<Point> {Point(0, 100), Point(100, 100), Point(50, 100)}));
    // True adds to the selection, so segment 1 stays selected.
    wall->SelectSegment(0, true);
    EXPECT_EQ(wall->GetSelectedSegments().size(), 2u);
    wall->ClearSegmentSelection();
    EXPECT_TRUE(wall->GetSelectedSegments().empty());
    EXPECT_FALSE(wall->HasSingleSegment());
}

} // namespace

namespace {

// Records with bytes changed at random either read or fail with an error; what reads can be
// drawn, hit and written.
TEST_F(WallShape, DamagedRecordsNeverCrash)
{
    auto wall = Polyline({Point(0, 0), Point(0, 100), Point(100, 100), Point(100, 0)}, true);
    // The diagonal splits the square into two rooms, and its own thickness makes the record carry
    // the block of floats, so that this can be damaged too.
    wall->AddSegment(wall->fNodes[0].get(), wall->fNodes[2].get(), 4);
    wall->Rebuild(true);
    CQLParallelPolygon band(3);
    for (long i = 0; i < 3; ++i)
        band.SetShapeDBPoint(i, DBPoint(Point(float(10 * i), float(i * i)), 129, 0));
    band.RecomputePolygonEdges();
    QLMemoryStream bandOut;
    band.WriteToStream(&bandOut);
    // The class data only: the fill-shape header is every shape's.
    QLMemoryStream wallHeader, bandHeader;
    wall->WriteHeader(&wallHeader);
    band.WriteHeader(&bandHeader);
    const std::vector<std::pair<std::vector<uint8_t>, size_t>> sources {
        {WallRecord(*wall), StreamBytes(wallHeader).size()},
        {StreamBytes(bandOut), StreamBytes(bandHeader).size()}};
    // The fixed seed repeats the same damage on each run with the same library, so a failure can
    // be reproduced.
    std::mt19937 random(38);
    for (const auto& [source, head] : sources) {
        for (int round = 0; round < 300; ++round) {
            std::vector<uint8_t> bytes = source;
            // Both bounds are included, so the header and the last eight bytes are left alone:
            // with a head of 40 and 100 bytes, positions 40 to 91 may change.
            std::uniform_int_distribution<size_t> at(head, bytes.size() - 9);
            for (int k = 0; k < 3; ++k)
                bytes[at(random)] = uint8_t(random());
            std::unique_ptr<CQLShape> read;
            try {
                read.reset(ReadShape(bytes));
            } catch (const LException& e) {
                EXPECT_TRUE(e.GetErrorCode() == kErrReadError || e.GetErrorCode() == kErrParam);
                continue;
            } catch (int code) {
                EXPECT_EQ(code, kErrReadError);
                continue;
            } catch (int16_t code) {
                // A handler for int doesn't catch a thrown int16_t, since handlers make no integer
                // conversions, so it needs its own.
                EXPECT_EQ(code, kErrReadError);
                continue;
            }
            // A null result is accepted as a refusal without an error.
            if (!read)
                continue;
            // Tells how far the shape got: 0 while drawing, 1 while hit testing, 2 while writing.
            // An integer error is allowed only in the first.
            int phase = 0;
            try {
                OutlineLog log;
                read->Redraw(&log, nullptr, nullptr);
                phase = 1;
                read->HitTest(Point(50, 50), nullptr);
                phase = 2;
                QLMemoryStream out;
                read->WriteToStream(&out);
            } catch (int code) {
                // A pattern fill whose index no pattern list holds is refused by the pen set-up.
                EXPECT_EQ(code, kErrParam);
                EXPECT_EQ(phase, 0);
            }
        }
    }
}

} // namespace

namespace {

TEST_F(WallShape, AttributesOfAShapeWithoutABandKeepTheWallsBand)
{
    auto wall = Polyline({Point(0, 0), Point(0, 100)}, false, 10, 3);
    shape_test::PointsShape plain;
    ShapeAttributes fromPlain;
    plain.GetAttributes(&fromPlain);
    wall->SetAttributes(fromPlain, nullptr);
    // The plain shape has no band to pass on, so the wall's width must not be overwritten.
    EXPECT_EQ(wall->fParallelAttr.fWidth, 10);

    auto thick = Polyline({Point(0, 0), Point(0, 100)}, false, 20, 2);
    ShapeAttributes fromWall;
    thick->GetAttributes(&fromWall);
    wall->SetAttributes(fromWall, nullptr);
    EXPECT_EQ(wall->fParallelAttr.fWidth, 20);
    // Width 20 with alignment 2 puts side A 10 from the node line. Had the alignment stayed 3,
    // this point would be at v = 20.
    EXPECT_EQ(wall->GetShapePoint(2), Point(10, 0));
}

} // namespace

namespace {

// The other platform's record of a parallel line: the plain shape head, the band, the angle
// step and six vertices.
TEST_F(WallShape, AnOtherPlatformParallelLineIsReadAsAWall)
{
    Bytes b;
    b.I32(5).I16(100).I32(0).I32(0).I32(0); // identity, type, owner, angle, links
    b.I16(1).U8(2).U8(0).I16(0).I16(0); // width, border, kind, style, colour
    b.I32(0).I32(0).I16(0).I32(0); // datum, flags, object info
    // Lengths are 16.16 fixed point, so the 6 sits in the upper half of the number.
    b.I16(1).I16(0).I32(6 << 16).I16(0x00C6); // band fill kind and index, width 6, flags
    b.I16(0); // angle step
    // The two ends come first and become the nodes. The four corners lie 3 to either side of the
    // line, in keeping with the width of 6.
    const int vertices[6][2] = {{0, 0}, {0, 100}, {-3, 0}, {-3, 100}, {3, 100}, {3, 0}};
    for (const auto& p : vertices)
        b.U8(3).U8(0).I32(p[0] << 16).I32(p[1] << 16);
    QLMemoryStream in = StreamOf(b.Data());
    ForeignReadContext context;
    context.fStream = &in;
    // The 100 matches the type in the record. Unlike in ReadShape, the stream still stands at the
    // start of the record here.
    std::unique_ptr<CQLShape> read(CreateLegacyShapeObjectFromStream(100, context));
    auto* wall = dynamic_cast<CQLWall*>(read.get());
    ASSERT_NE(wall, nullptr);
    EXPECT_EQ(wall->fShapeType, CQLWall::kTypeId);
    EXPECT_EQ(wall->GetNodeCount(), 2);
    EXPECT_EQ(wall->fSegments.size(), 1u);
    EXPECT_GT(wall->fParallelAttr.fWidth, 0);
}

} // namespace
