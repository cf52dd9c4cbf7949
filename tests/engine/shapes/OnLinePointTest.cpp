/*
 * Tests points that tie a vertex of a host shape to a line given by two vertices of another shape.
 * Moving the vertex only queues work; its final place is settled by RunTidyUpTasks, so the tests
 * set a point, run the tasks and then look. The plain point goes to the nearest place on the line,
 * the perpendicular one works from an anchor, and the angular one puts the host back. The later
 * tests carry such points through link records and copies, which rely on write indices to find the
 * shapes.
 */
#include "engine/shapes/OnLinePoint.h"
#include "engine/geometry/LinkedPointModeSaver.h"
#include "engine/shapes/AngularDimPoint.h"
#include "engine/shapes/CQLLineShape.h"
#include "engine/shapes/ComplexPoints.h"
#include "engine/shapes/PerpDimPoint.h"
#include "engine/shapes/TidyUpTask.h"

#include "engine/shapes/ShapeTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <set>

namespace {

long CountPoints()
{
    // The points form one list shared by all shapes, so the result covers every point alive and
    // not just those of one host.
    long n = 0;
    for (ComplexPoint* p = ComplexPoint::First(); p; p = p->Next())
        ++n;
    return n;
}

class OnLinePointTest : public testing::Test {
protected:
    // The tests compare absolute counts, so a point left over from an earlier test must stop this
    // one at once.
    void SetUp() override { ASSERT_EQ(CountPoints(), 0); }
    void TearDown() override
    {
        DiscardTidyUpTasks();
        // Write indices and the position mode are set through free functions and outlast the
        // shapes, so they are put back for the next test.
        ClearShapeWriteIndices();
        SetShapePositionMode(0);
    }

    std::unique_ptr<CQLLineShape> Line(CoordPoint p, CoordPoint q)
    {
        PenModel pen(1, 2, 0.0f, 1.0f);
        auto line = std::make_unique<CQLLineShape>(&p, &q, &pen, 0);
        // The line refers to the fixture's layer, which outlives it because lines are locals of
        // the tests.
        line->SetSurfaceManager(&fLayer);
        line->RecalcExtents();
        return line;
    }

    shape_test::RecordingLayer fLayer;
};

TEST_F(OnLinePointTest, HostVertexTakesTheClampedFoot)
{
    struct Case {
        CoordPoint start;
        CoordPoint expected;
    };
    // The line runs along v = 0 from h = 0 to h = 100.
    const Case cases[] = {
        {CoordPoint(10, 50), CoordPoint(0, 50)},
        {CoordPoint(-7, 150), CoordPoint(0, 100)}, // foot beyond the far end
        {CoordPoint(5, -30), CoordPoint(0, 0)}, // beyond the near end
    };
    for (const Case& c : cases) {
        auto line = Line(CoordPoint(0, 0), CoordPoint(0, 100));
        auto host = Line(c.start, CoordPoint(40, 40));
        // No owner is kept here: the host's vertex holds the point, and destroying the host
        // removes it, as the count of 0 below shows.
        auto* point = new OnLinePoint(host.get(), 0, line.get(), 0, 1);
        ASSERT_EQ(host->fPoints[0].GetLinkedPoint(), point);
        EXPECT_EQ(point->GetPointType(), kOnLinePointType);

        // Asking for any other place makes the point work its place out from the line.
        host->SetShapePoint(0, CoordPoint(99, 99));
        RunTidyUpTasks();
        EXPECT_EQ(host->GetShapePoint(0), c.expected) << c.start.v << "," << c.start.h;

        // Moved by hand afterwards it stays on the line.
        host->SetShapePoint(0, CoordPoint(30, 70));
        RunTidyUpTasks();
        // The place comes from where the host started, not from the hand move: the first case
        // gives (0, 50) again and not (0, 70).
        EXPECT_EQ(host->GetShapePoint(0), c.expected);
        host.reset();
        EXPECT_EQ(CountPoints(), 0);
    }
}

TEST_F(OnLinePointTest, PerpendicularPointTurnsItsHost)
{
    auto line = Line(CoordPoint(0, 0), CoordPoint(0, 100));
    // Vertex 1 is the dimension's anchor.
    auto host = Line(CoordPoint(20, 30), CoordPoint(20, 60));
    auto* point = new PerpDimPoint(host.get(), 0, line.get(), 0, 1);
    EXPECT_EQ(point->GetPointType(), kPerpDimPointType);
    host->SetShapePoint(0, CoordPoint(25, 35));
    RunTidyUpTasks();
    // The foot is taken from the anchor at h = 60, not from the requested h = 35. The host then
    // runs straight from (20, 60) to (0, 60), hence the angle of 90.
    EXPECT_EQ(host->GetShapePoint(0), CoordPoint(0, 60));
    EXPECT_FLOAT_EQ(host->fAngle, 90);

    // The anchor comes from the dimensions when they answer.
    SetPerpDimAnchorQuery([](CQLShape*, CoordPoint* anchor) {
        *anchor = CoordPoint(10, 200);
        // Returning true says the anchor was filled in. Its h of 200 lies beyond the line, so the
        // foot is held at the far end, h = 100.
        return true;
    });
    host->SetShapePoint(0, CoordPoint(1, 1));
    RunTidyUpTasks();
    // The query is not tied to this host, so it is removed before the check and cannot affect
    // later tests.
    SetPerpDimAnchorQuery(nullptr);
    EXPECT_EQ(host->GetShapePoint(0), CoordPoint(0, 100));
}

TEST_F(OnLinePointTest, AngularPointLeavesTheHostToItself)
{
    auto line = Line(CoordPoint(0, 0), CoordPoint(0, 100));
    auto host = Line(CoordPoint(20, 30), CoordPoint(20, 60));
    auto* point = new AngularDimPoint(host.get(), 0, line.get(), 0, 1);
    EXPECT_EQ(point->GetPointType(), kAngularDimPointType);
    host->SetShapePoint(0, CoordPoint(25, 35));
    EXPECT_EQ(CountTidyUpTasks(), 1);
    RunTidyUpTasks();
    // The vertex returns to its start, neither staying at (25, 35) nor dropping to the line at (0,
    // 30).
    EXPECT_EQ(host->GetShapePoint(0), CoordPoint(20, 30));
}

TEST_F(OnLinePointTest, LineGoingAwayLeavesNoDanglingEnds)
{
    auto line = Line(CoordPoint(0, 0), CoordPoint(0, 100));
    auto host = Line(CoordPoint(10, 50), CoordPoint(40, 40));
    auto* point = new OnLinePoint(host.get(), 0, line.get(), 0, 1);
    // The point belongs to the host and survives the line; both of its line ends must become null.
    // With no line to work from, the vertex goes back to (10, 50) instead of taking (3, 3).
    line.reset();
    EXPECT_EQ(point->GetFirstLineDBPoint(), nullptr);
    EXPECT_EQ(point->GetSecondLineDBPoint(), nullptr);
    host->SetShapePoint(0, CoordPoint(3, 3));
    RunTidyUpTasks();
    EXPECT_EQ(host->GetShapePoint(0), CoordPoint(10, 50));
}

TEST_F(OnLinePointTest, RecordCarriesDescriptorsAndReadsBack)
{
    auto line = Line(CoordPoint(0, 0), CoordPoint(0, 100));
    auto host = Line(CoordPoint(10, 50), CoordPoint(40, 40));
    auto other = Line(CoordPoint(0, 0), CoordPoint(0, 100));
    // Gluing both ends to another line puts two more points in the list, which explains the counts
    // of 2 further down.
    ShareLinkWith(&line->fPoints[0], line.get(), 0, &other->fPoints[0], other.get(), 0);
    ShareLinkWith(&line->fPoints[1], line.get(), 1, &other->fPoints[1], other.get(), 1);
    auto* point = new PerpDimPoint(host.get(), 0, line.get(), 0, 1);

    SetShapeWriteIndex(line.get(), 0);
    SetShapeWriteIndex(host.get(), 1);
    SetShapeWriteIndex(other.get(), 2);
    const std::optional<LinkRecord> record = point->BuildLinkRecord();
    ASSERT_TRUE(record);
    EXPECT_EQ(point->fFollowers.GetCount(), 1u); // the descriptors are gone again
    EXPECT_EQ(record->fPointType, kPerpDimPointType);
    // Each entry is shape index, vertex index and indirect flag: the host's vertex directly, both
    // ends of the line, and finally the host again as an indirect entry.
    const std::vector<std::array<int32_t, 3>> expected
        = {{1, 0, 0}, {0, 0, 1}, {0, 1, 1}, {1, 0, 1}};
    ASSERT_EQ(record->fEntries.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(record->fEntries[i].fShapeIndex, expected[i][0]) << i;
        EXPECT_EQ(record->fEntries[i].fVertexIndex, expected[i][1]) << i;
        EXPECT_EQ(record->fEntries[i].fIndirect, expected[i][2]) << i;
    }
    // Without write indices for the line's ends nothing is written.
    SetShapeWriteIndex(line.get(), -1);
    EXPECT_FALSE(point->BuildLinkRecord());
    SetShapeWriteIndex(line.get(), 0);

    // Read onto fresh shapes.
    host->fPoints[0].Unlink();
    // Unlinking the host's vertex has removed the perpendicular point and left the two glue
    // points.
    EXPECT_EQ(CountPoints(), 2);
    auto line2 = Line(CoordPoint(0, 0), CoordPoint(0, 100));
    auto host2 = Line(CoordPoint(10, 50), CoordPoint(40, 40));
    // Positions in this list must match the write indices in the record: the line is 0 and the
    // host 1. Index 2 is not named by the record and needs no shape.
    const std::vector<CQLShape*> shapes = {line2.get(), host2.get()};
    CreateLinkFromLegacyRecord(*record, shapes, 7);
    auto* read = dynamic_cast<PerpDimPoint*>(host2->fPoints[0].GetLinkedPoint());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetHost(), host2.get());
    // The ends may come back in either order.
    const std::set<DBPoint*> ends = {read->GetFirstLineDBPoint(), read->GetSecondLineDBPoint()};
    EXPECT_EQ(ends, (std::set<DBPoint*> {&line2->fPoints[0], &line2->fPoints[1]}));
    host2.reset();
    EXPECT_EQ(CountPoints(), 2); // the glue of the first scene
}

TEST_F(OnLinePointTest, UnusableRecordsCreateNothing)
{
    auto line = Line(CoordPoint(0, 0), CoordPoint(0, 100));
    auto host = Line(CoordPoint(10, 50), CoordPoint(40, 40));
    CQLShape empty; // no vertices
    const std::vector<CQLShape*> shapes = {line.get(), host.get(), &empty};
    using E = LinkRecordEntry;
    // With three shapes the valid indices are 0 to 2. Apart from the short first row, each row
    // spoils a single entry, so each check is met on its own.
    const std::vector<std::vector<E>> records = {
        {{1, 0, 0}, {1, 0, 1}}, // fewer than three entries
        {{1, 0, 0}, {0, 0, 1}, {0, 1, 1}, {-1, 0, 1}}, // negative host index
        {{1, 0, 0}, {0, 0, 1}, {0, 1, 1}, {3, 0, 1}}, // host index past the shapes
        {{1, 0, 0}, {0, 0, 1}, {5, 1, 1}, {1, 0, 1}}, // line index past the shapes
        {{1, 0, 0}, {0, 0, 1}, {2, 0, 1}, {1, 0, 1}}, // a line without vertices
        {{1, 0, 0}, {0, 0, 1}, {0, 7, 1}, {1, 0, 1}}, // a vertex the line has not
        {{1, 0, 0}, {0, 0, 1}, {0, 1, 1}, {1, -2, 1}}, // a negative host vertex
    };
    for (int32_t type : {kPerpDimPointType, kOnLinePointType, kAngularDimPointType}) {
        for (size_t i = 0; i < records.size(); ++i) {
            LinkRecord record;
            record.fPointType = type;
            record.fEntries = records[i];
            CreateLinkFromLegacyRecord(record, shapes, 8);
            EXPECT_EQ(CountPoints(), 0) << type << " " << i;
            // The host is shared by all rounds, so a link left by one would spoil the next.
            EXPECT_FALSE(host->fPoints[0].IsLinked());
        }
    }
}

TEST_F(OnLinePointTest, CopiesGetTheirOwnPoint)
{
    auto line = Line(CoordPoint(0, 0), CoordPoint(0, 100));
    auto host = Line(CoordPoint(10, 50), CoordPoint(40, 40));
    auto other = Line(CoordPoint(0, 0), CoordPoint(0, 100));
    ShareLinkWith(&line->fPoints[0], line.get(), 0, &other->fPoints[0], other.get(), 0);
    ShareLinkWith(&line->fPoints[1], line.get(), 1, &other->fPoints[1], other.get(), 1);
    new OnLinePoint(host.get(), 0, line.get(), 0, 1);
    SetShapeWriteIndex(line.get(), 0);
    SetShapeWriteIndex(host.get(), 1);

    auto lineCopy = Line(CoordPoint(0, 200), CoordPoint(0, 300));
    auto hostCopy = std::make_unique<CQLLineShape>(*host);
    RelinkAllCopies({lineCopy.get(), hostCopy.get()});
    auto* copied = dynamic_cast<OnLinePoint*>(hostCopy->fPoints[0].GetLinkedPoint());
    ASSERT_NE(copied, nullptr);
    EXPECT_NE(copied, host->fPoints[0].GetLinkedPoint());
    EXPECT_EQ(copied->GetHost(), hostCopy.get());
    EXPECT_EQ(copied->GetFirstLineDBPoint(), &lineCopy->fPoints[0]);
    EXPECT_EQ(copied->GetSecondLineDBPoint(), &lineCopy->fPoints[1]);
    hostCopy->SetShapePoint(0, CoordPoint(1, 1));
    RunTidyUpTasks();
    // The copied line spans h 200 to 300, so the foot is held at 200. A point still tied to the
    // original line could not get past h = 100.
    EXPECT_EQ(hostCopy->GetShapePoint(0), CoordPoint(0, 200));
}

} // namespace
