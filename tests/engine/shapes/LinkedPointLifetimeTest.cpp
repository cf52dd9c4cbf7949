/*
 * Joins lines in each way a table lists, deletes them one by one in every order, and checks after
 * each deletion that what remains names only living lines. A setup's join function works on raw
 * pointers to freshly made lines; ExpectOnlyLive inspects the global point list before and after
 * Exercise, which moves, settles, suspends and writes whatever is left. Smaller tests pin single
 * cases: the settled position, suspended links, queued tasks and observers. Points, tasks and
 * write indices can outlive a test, so the fixture checks the first on entry and clears the others
 * on exit.
 */
#include "engine/core/CQLPNotificationCenter.h"
#include "engine/geometry/LinkedPointModeSaver.h"
#include "engine/shapes/CQLLineShape.h"
#include "engine/shapes/ComplexPoints.h"
#include "engine/shapes/LinkedPoint.h"
#include "engine/shapes/TidyUpTask.h"
#include "engine/stream/QLMemoryStream.h"

#include "engine/shapes/ShapeTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

// Linked lines deleted in every order must leave nothing behind that names them: no follower
// entry, no linked point kept alive for a single vertex, no queued tidy-up task.

namespace {

long CountPoints()
{
    long n = 0;
    for (ComplexPoint* p = ComplexPoint::First(); p; p = p->Next())
        ++n;
    return n;
}

using Lines = std::vector<CQLLineShape*>;

// One way of linking lines. fLineCount must cover the highest line index fJoin uses (2 allows l[0]
// and l[1]), because fJoin indexes the vector unchecked. fName opens the failure text.
struct LinkCase {
    const char* fName;
    int fLineCount;
    std::function<void(const Lines&)> fJoin;
};

void Share(CQLLineShape* a, int i, CQLLineShape* b, int j)
{
    ShareLinkWith(&a->fPoints[i], a, i, &b->fPoints[j], b, j);
}

// a's vertex i recorded at b's vertex j.
void Record(CQLLineShape* a, int i, CQLLineShape* b, int j)
{
    LinkDBPointTo(&a->fPoints[i], a, i, &b->fPoints[j], b, j);
}

// The lambdas hold no line, only indices, so one static table serves each run with new lines.
// Joins within a setup run in the written order, and that order is part of the case: a later join
// can meet a vertex that already follows a point.
const std::vector<LinkCase>& LinkCases()
{
    static const std::vector<LinkCase> setups = {
        {"share", 2, [](const Lines& l) { Share(l[0], 1, l[1], 0); }},
        {"record", 2, [](const Lines& l) { Record(l[0], 1, l[1], 0); }},
        {"record both ways", 2,
            [](const Lines& l) {
                Record(l[0], 1, l[1], 0);
                Record(l[1], 0, l[0], 1);
            }},
        {"record beside a share", 2,
            [](const Lines& l) {
                Share(l[0], 0, l[1], 1);
                Record(l[0], 1, l[1], 0);
            }},
        {"record a shared vertex", 2,
            [](const Lines& l) {
                Share(l[0], 1, l[1], 0);
                Record(l[0], 1, l[1], 1);
            }},
        {"chain of shares", 3,
            [](const Lines& l) {
                Share(l[0], 1, l[1], 0);
                Share(l[1], 1, l[2], 0);
            }},
        {"three at one point", 3,
            [](const Lines& l) {
                Share(l[0], 1, l[1], 0);
                Share(l[2], 0, l[1], 0);
            }},
        {"two recorded at one", 3,
            [](const Lines& l) {
                Record(l[0], 1, l[1], 0);
                Record(l[2], 0, l[1], 0);
            }},
        {"record into a share", 3,
            [](const Lines& l) {
                Share(l[0], 1, l[1], 0);
                Record(l[2], 0, l[0], 1);
            }},
        {"recorded vertex shared elsewhere", 3,
            [](const Lines& l) {
                Record(l[1], 0, l[2], 0);
                Share(l[0], 1, l[1], 0);
            }},
        {"recorded point merged into a share", 3,
            [](const Lines& l) {
                Share(l[0], 0, l[2], 1);
                Record(l[1], 1, l[2], 0);
                Share(l[0], 1, l[1], 0);
                Share(l[2], 0, l[0], 1); // the recorded point's followers move over
            }},
    };
    return setups;
}

// Records every sender of the extents notification.
class SenderLog : public CQLPObserver {
public:
    // Keeps only the sender's address and never dereferences it, since the object may be deleted
    // by the time the log is read.
    void ProcessNotification(const char*, void* object, NotificationUserInfo*) override
    {
        fSenders.push_back(object);
    }
    std::vector<void*> fSenders;
};

class LinkedPointLifetimeTest : public testing::Test {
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
        auto line = std::make_unique<CQLLineShape>(&p, &q, &pen, 0);
        line->SetSurfaceManager(&fLayer);
        line->RecalcExtents();
        return line;
    }

    // Neighbouring lines meet end to start, at (0, 10) and (20, 10), so vertex 1 of one and vertex
    // 0 of the next are joined where they already coincide.
    std::vector<std::unique_ptr<CQLLineShape>> MakeLines(int n)
    {
        std::vector<std::unique_ptr<CQLLineShape>> lines;
        lines.push_back(Line(CoordPoint(0, 0), CoordPoint(0, 10)));
        lines.push_back(Line(CoordPoint(0, 10), CoordPoint(20, 10)));
        if (n > 2)
            lines.push_back(Line(CoordPoint(20, 10), CoordPoint(20, 30)));
        return lines;
    }

    // Every entry of every linked point is a vertex of a live line and names that line; every
    // vertex that follows a point is listed there as driven; no plain point is left with fewer
    // than two followers.
    static void ExpectOnlyLive(const Lines& live, const std::string& where)
    {
        for (ComplexPoint* p = ComplexPoint::First(); p; p = p->Next()) {
            auto* link = dynamic_cast<LinkedPoint*>(p);
            ASSERT_NE(link, nullptr) << where;
            EXPECT_GE(link->fFollowers.GetCount(), 2u) << where;
            // fPoint is only compared with the addresses of each live line's two vertices, not
            // followed, because a leftover entry would point into freed memory.
            for (const LinkFollower& f : link->fFollowers) {
                CQLLineShape* owner = nullptr;
                for (CQLLineShape* line : live) {
                    if (f.fPoint == &line->fPoints[0] || f.fPoint == &line->fPoints[1])
                        owner = line;
                }
                ASSERT_NE(owner, nullptr) << where << ": an entry names a deleted vertex";
                if (f.fShape) {
                    EXPECT_EQ(f.fShape, owner) << where;
                }
            }
        }
        for (CQLLineShape* line : live) {
            for (DBPoint& v : line->fPoints) {
                if (!v.Follows())
                    continue;
                bool listed = false;
                // The reverse check: a vertex may hold a point whose list lacks it or has it only
                // as recorded, so an indirect entry does not count.
                for (const LinkFollower& f : v.GetLinkedPoint()->fFollowers)
                    listed |= f.fPoint == &v && !f.fIndirect;
                EXPECT_TRUE(listed) << where;
            }
        }
    }

    // Moves, settles, suspends and writes what is left: everything a linked point does with
    // its followers.
    static void Exercise(const Lines& live)
    {
        for (CQLLineShape* line : live) {
            for (DBPoint& v : line->fPoints)
                v.Offset(CoordPoint(1, 2));
        }
        RunTidyUpTasks();
        EXPECT_EQ(CountTidyUpTasks(), 0);

        // Suspending clears the write indices, so they are set after it and not before. Without
        // indices the points would be written as absent records, and their entries would not be
        // put to the test.
        SuspendAllLinks();
        for (size_t i = 0; i < live.size(); ++i)
            SetShapeWriteIndex(live[i], int32_t(i));
        std::vector<ComplexPoint*> points;
        CollectAllComplexPoints(points);
        QLMemoryStream chunk;
        WriteComplexPointsToStream(&chunk, points);
        ResumeAllLinks();
        ClearShapeWriteIndices();
        for (CQLLineShape* line : live) {
            for (DBPoint& v : line->fPoints)
                (void)v.HasLockedFollower();
        }
    }

    shape_test::RecordingLayer fLayer;
};

TEST_F(LinkedPointLifetimeTest, LinkedLinesDeletedInEveryOrder)
{
    SenderLog log;
    SubscribeToNotification(&log, "ShapeExtentsDidChange", nullptr);
    for (const LinkCase& setup : LinkCases()) {
        std::vector<int> order(size_t(setup.fLineCount));
        // Starting from sorted order lets next_permutation reach each order: 0 1 2 first, 2 1 0
        // last, 6 in all. Five setups of two lines and six of three thus make 5 * 2 + 6 * 6 = 46
        // runs.
        std::iota(order.begin(), order.end(), 0);
        do {
            std::string where = setup.fName;
            for (int i : order)
                where += " " + std::to_string(i);
            auto lines = MakeLines(setup.fLineCount);
            Lines live;
            for (auto& line : lines)
                live.push_back(line.get());
            setup.fJoin(live);
            ASSERT_GT(CountPoints(), 0) << where;
            ExpectOnlyLive(live, where);

            std::vector<void*> deleted;
            for (int i : order) {
                // The address is taken before the delete and only compared afterwards. All lines
                // of a run are made before the first delete, so no live line can take over a
                // deleted address. The line also leaves live first, or the checks would read it.
                deleted.push_back(lines[size_t(i)].get());
                live.erase(std::find(live.begin(), live.end(), lines[size_t(i)].get()));
                log.fSenders.clear();
                lines[size_t(i)].reset();
                ExpectOnlyLive(live, where);
                Exercise(live);
                ExpectOnlyLive(live, where);
                for (void* sender : log.fSenders) {
                    EXPECT_EQ(std::find(deleted.begin(), deleted.end(), sender), deleted.end())
                        << where << ": a deleted line was told to recalculate";
                }
            }
            EXPECT_EQ(CountPoints(), 0) << where;
            EXPECT_EQ(CountTidyUpTasks(), 0) << where;
        } while (std::next_permutation(order.begin(), order.end()));
    }
    UnsubscribeFromNotification(&log, nullptr, nullptr);
}

TEST_F(LinkedPointLifetimeTest, TheFollowedLineKeepsItsPlaceWhenTheRecordedOneGoes)
{
    auto lines = MakeLines(2);
    Record(lines[0].get(), 1, lines[1].get(), 0);
    lines[1]->fPoints[0].SetCoordPoint(CoordPoint(4, 5));
    // The move changes only the latest position at first; the run makes (4, 5) the settled one,
    // which plain readers see, before the point dissolves.
    RunTidyUpTasks();
    lines[0].reset();
    EXPECT_EQ(CountPoints(), 0);
    EXPECT_FALSE(lines[1]->fPoints[0].IsLinked());
    EXPECT_EQ(lines[1]->GetShapePoint(0), CoordPoint(4, 5));
}

TEST_F(LinkedPointLifetimeTest, ALineDeletedWhileLinksAreSuspended)
{
    // A suspended vertex has its linked flag clear but is still listed by its point.
    auto lines = MakeLines(2);
    Share(lines[0].get(), 1, lines[1].get(), 0);
    SuspendAllLinks();
    lines[0].reset();
    ResumeAllLinks();
    EXPECT_EQ(CountPoints(), 0);
    // The pointer is tested as well as the point count, because a clear flag alone, as suspension
    // leaves it, would not show that the vertex has let go of the deleted point.
    EXPECT_EQ(lines[1]->fPoints[0].GetLinkPointer(), nullptr);
    EXPECT_EQ(lines[1]->GetShapePoint(0), CoordPoint(0, 10));
}

TEST_F(LinkedPointLifetimeTest, ALineDeletedWithItsTidyUpTaskQueued)
{
    for (bool followerGoes : {true, false}) {
        auto lines = MakeLines(3);
        Share(lines[0].get(), 1, lines[1].get(), 0);
        Share(lines[2].get(), 0, lines[1].get(), 1);
        // Moving line 1 queues tasks for lines 0 and 2.
        lines[1]->fPoints[0].SetCoordPoint(CoordPoint(3, 3));
        lines[1]->fPoints[1].SetCoordPoint(CoordPoint(9, 9));
        ASSERT_EQ(CountTidyUpTasks(), 2);

        lines[followerGoes ? 0 : 1].reset();
        RunTidyUpTasks();
        EXPECT_EQ(CountTidyUpTasks(), 0);
        if (followerGoes) {
            EXPECT_EQ(lines[1]->GetShapePoint(1), CoordPoint(9, 9));
            EXPECT_EQ(lines[2]->GetShapePoint(0), CoordPoint(9, 9));
        }
    }
    EXPECT_EQ(CountPoints(), 0);
}

TEST_F(LinkedPointLifetimeTest, AnObserverOfADeletedLineHearsNothingMore)
{
    SenderLog log;
    auto lines = MakeLines(2);
    Share(lines[0].get(), 1, lines[1].get(), 0);
    void* gone = lines[0].get();
    SubscribeToNotification(&log, "ShapeExtentsDidChange", gone);
    lines[0].reset();
    lines[1]->fPoints[0].SetCoordPoint(CoordPoint(5, 5));
    RunTidyUpTasks();
    lines[1]->RecalcExtents();
    EXPECT_TRUE(log.fSenders.empty());
    UnsubscribeFromNotification(&log, nullptr, gone);
}

} // namespace
