#include "ActionTestSupport.h"

#include "engine/actions/CalcSelExtentsMatchIncludeAction.h"
#include "engine/actions/CalcSelExtentsMatchIntersectAction.h"
#include "engine/actions/HighLightCommonAction.h"
#include "engine/actions/RectSelectionAction.h"
#include "engine/actions/RedrawAction.h"
#include "engine/actions/TestPtOnShapeAction.h"
#include "engine/imaging/IS.h"
#include "engine/shapes/CQLLineShape.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <utility>
#include <vector>

namespace {

using namespace action_test;

using Drawing = std::vector<std::pair<CQLShape*, int>>;
using Hit = std::pair<CQLShape*, CQLShape*>; // the hit shape, the one behind

// The handle markers drawn, in order.
std::vector<CoordPoint> gMarkers;
bool RecordMarker(const CoordPoint& p, int, void*, long)
{
    gMarkers.push_back(p);
    return false;
}

// Every search is made twice: through the layer's index and by a walk over the list.
class SpatialIndexWalksTest : public ::testing::Test {
protected:
    void SetUp() override { HighLightCommonAction::SetHandleMarkerDrawer(RecordMarker); }
    void TearDown() override
    {
        Layer::UseSpatialIndexes(true);
        HighLightCommonAction::SetHandleMarkerDrawer(fDrawer);
    }

    Drawing Draw(const CoordRect& update, bool indexed)
    {
        Layer::UseSpatialIndexes(indexed);
        log.fDrawn.clear();
        RedrawParams params;
        params.fDocUpdateRect = update;
        RedrawAction redraw(&layer, &params, &plain);
        redraw.ApplyToLayer(true);
        Layer::UseSpatialIndexes(true);
        return log.fDrawn;
    }
    Hit Click(const CoordPoint& p, bool indexed)
    {
        Layer::UseSpatialIndexes(indexed);
        TestOnShapeQuery q;
        q.fPoint = p;
        TestPtOnShapeAction test(&layer, &q);
        test.ApplyToLayer(false);
        Layer::UseSpatialIndexes(true);
        return {q.fHitShape, q.fShapeBehind};
    }
    // The handles drawn and the frame measures.
    std::vector<CoordPoint> Handles(const CoordRect& r, bool indexed)
    {
        Layer::UseSpatialIndexes(indexed);
        gMarkers.clear();
        HighLightCommonAction highlight(HighLightCommonAction::kDrawCommand, &layer, r, &plain);
        highlight.ApplyToLayer(true);
        Layer::UseSpatialIndexes(true);
        return gMarkers;
    }
    std::pair<CoordRect, CoordRect> Measures(const CoordRect& r, bool indexed)
    {
        Layer::UseSpatialIndexes(indexed);
        CalcSelExtentsMatchIntersectAction touching(&layer, r, 1);
        touching.ApplyToLayer(true);
        CalcSelExtentsMatchIncludeAction inside(&layer, r);
        inside.ApplyToLayer(true);
        Layer::UseSpatialIndexes(true);
        return {touching.fRect, inside.fRect};
    }
    void ExpectSameAsWalk(std::mt19937& random, int step)
    {
        SCOPED_TRACE(step);
        std::uniform_real_distribution<float> place(-50, 1050);
        std::uniform_real_distribution<float> size(0, 80);
        const std::vector<CQLShape*> shapes = TopLevel();
        for (int i = 0; i < 6; ++i) {
            const float top = place(random);
            const float left = place(random);
            const CoordRect r(top, left, top + size(random), left + size(random));
            ASSERT_EQ(Draw(r, true), Draw(r, false)) << r.top << " " << r.left;
            std::vector<CQLShape*> found;
            ASSERT_TRUE(layer.CollectShapesMeeting(r, false, &found)) << "the index answers";
            ExpectVisitsInListOrder(r, random);
            ASSERT_EQ(Handles(r, true), Handles(r, false));
            const CoordRect frame = InsetCoordRect(r, -100);
            ASSERT_EQ(Measures(frame, true), Measures(frame, false));
            ASSERT_EQ(Framed(frame, true), Framed(frame, false));
            // Points on the outlines of listed shapes, and anywhere.
            CoordPoint p(place(random), place(random));
            if (!shapes.empty() && i % 2 == 0) {
                const CoordRect& e = shapes[random() % shapes.size()]->GetExtents();
                p = CoordPoint(e.top, std::isfinite(e.left) ? e.left + 0.25f : 0.0f);
            }
            ASSERT_EQ(Click(p, true), Click(p, false)) << p.v << " " << p.h;
        }
    }
    // A visit answers what a collection does, in the same order, from any start, and stops
    // when told.
    void ExpectVisitsInListOrder(const CoordRect& r, std::mt19937& random)
    {
        for (const bool frontToBack : {true, false}) {
            std::vector<CQLShape*> all;
            ASSERT_TRUE(layer.CollectShapesMeeting(r, frontToBack, &all));
            const CQLShape* start = all.empty() ? nullptr : all[random() % all.size()];
            std::vector<CQLShape*> visited;
            std::vector<CQLShape*> fromStart;
            auto take = [](std::vector<CQLShape*>* into) {
                return [into](CQLShape* s) {
                    into->push_back(s);
                    return true;
                };
            };
            ASSERT_EQ(layer.VisitShapesMeeting(r, frontToBack, take(&visited)),
                Layer::IndexWalk::kFinished);
            ASSERT_EQ(visited, all);
            ASSERT_EQ(layer.VisitShapesMeeting(r, frontToBack, take(&fromStart), start),
                Layer::IndexWalk::kFinished);
            const auto at = std::find(all.begin(), all.end(), start);
            ASSERT_EQ(fromStart, std::vector<CQLShape*>(at == all.end() ? all.begin() : at, all.end()));
            int calls = 0;
            const Layer::IndexWalk stopped = layer.VisitShapesMeeting(r, frontToBack, [&](CQLShape*) {
                ++calls;
                return false;
            });
            ASSERT_EQ(stopped, all.empty() ? Layer::IndexWalk::kFinished : Layer::IndexWalk::kStopped);
            ASSERT_EQ(calls, all.empty() ? 0 : 1);
        }
    }
    // The shapes a frame drawn with the mouse selects, the selection left as it was.
    std::vector<CQLShape*> Framed(const CoordRect& r, bool indexed)
    {
        const TDynamicArray<CQLShape*>& selection = *layer.GetSelectionArray();
        const std::vector<CQLShape*> before(selection.begin(), selection.end());
        Layer::UseSpatialIndexes(indexed);
        layer.DeselectAll();
        RectSelectionAction select(&layer, r);
        select.ApplyToLayer(true);
        const std::vector<CQLShape*> framed(selection.begin(), selection.end());
        layer.DeselectAll();
        for (CQLShape* s : before)
            layer.SelectShape(s, false);
        Layer::UseSpatialIndexes(true);
        return framed;
    }
    std::vector<CQLShape*> TopLevel()
    {
        std::vector<CQLShape*> out;
        for (CQLShape* s = layer.GetFirstShape(); s; s = s->fNext) {
            if (!s->GetOwner())
                out.push_back(s);
        }
        return out;
    }
    CoordRect RandomBox(std::mt19937& random)
    {
        std::uniform_real_distribution<float> place(0, 1000);
        std::uniform_real_distribution<float> unit(0, 1);
        const float top = place(random);
        const float left = place(random);
        const float roll = unit(random);
        // Mostly small, some long, a few whose extents cannot be placed in cells.
        if (roll < 0.02f)
            return kEmptyBounds;
        if (roll < 0.03f)
            return CoordRect(top, std::numeric_limits<float>::quiet_NaN(), top + 5, left);
        if (roll < 0.04f)
            return CoordRect(-1e30f, left, 1e30f, left + 3);
        const float extent = roll < 0.75f ? 1 + 40 * unit(random) : 200 + 800 * unit(random);
        return CoordRect(top, left, top + extent * unit(random), left + extent * unit(random));
    }
    template <class S, class... Args> S* Own(Args&&... args)
    {
        auto shape = std::make_unique<S>(std::forward<Args>(args)...);
        S* raw = shape.get();
        layer.fOwned.push_back(std::move(shape));
        return raw;
    }

    AnnotationAnswers answers;
    DrawLog log;
    TestLayer layer;
    IS plain;
    HandleCallback fDrawer = HighLightCommonAction::GetHandleMarkerDrawer();
};

// Random edits of the list and the extents, each followed by searches both ways.
TEST_F(SpatialIndexWalksTest, FindsWhatAWalkFindsThroughRandomEdits)
{
    for (const unsigned seed : {1u, 7u, 54u}) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        struct Removal {
            CQLShape* fShape;
            ShapePositionMap fPositions;
        };
        std::vector<Removal> undo;
        for (int i = 0; i < 60; ++i)
            layer.Make<BoxShape>(RandomBox(random), &log);
        for (int step = 0; step < 400; ++step) {
            std::vector<CQLShape*> shapes = TopLevel();
            CQLShape* some = shapes.empty() ? nullptr : shapes[random() % shapes.size()];
            const int op = int(random() % 8);
            // Putting back what was taken out holds only until the list changes otherwise.
            if (op == 0 || op == 4 || op == 5)
                undo.clear();
            switch (op) {
            case 0: { // add at a random place of the list, now and then with end marks
                BoxShape* box = Own<BoxShape>(RandomBox(random), &log);
                if (random() % 6 == 0)
                    box->fPenModel.SetEndCaps(int(random() % 5), 2);
                layer.AddShape(box, some, int(random() % 4) | Layer::kAddKeepSelection, true);
                break;
            }
            case 1: // delete, to be put back
                if (some) {
                    undo.push_back({some, {}});
                    layer.RemoveShape(some, &undo.back().fPositions, true);
                }
                break;
            case 2: // undo the latest deletion
                if (!undo.empty()) {
                    layer.InsertShape(undo.back().fShape, &undo.back().fPositions, true);
                    undo.pop_back();
                }
                break;
            case 3: { // move, now and then far away, or while taken out
                CQLShape* moved = !undo.empty() && random() % 4 == 0 ? undo.back().fShape : some;
                if (moved && !moved->IsContainer()) {
                    CoordRect r = RandomBox(random);
                    if (random() % 5 == 0)
                        r.Offset(1e5f, -3e4f);
                    moved->SetExtents(r);
                }
                break;
            }
            case 4: { // a group of two, listed right after it
                auto* group = Own<BoxGroup>(&log);
                BoxShape* a = Own<BoxShape>(RandomBox(random), &log);
                BoxShape* b = Own<BoxShape>(RandomBox(random), &log);
                group->Add(a);
                group->Add(b);
                layer.AddShape(group, some, int(random() % 4) | Layer::kAddKeepSelection, true);
                layer.AddShape(a, group, Layer::kAddInFrontOf | Layer::kAddKeepSelection, true);
                layer.AddShape(b, a, Layer::kAddInFrontOf | Layer::kAddKeepSelection, true);
                break;
            }
            case 5: // another place in the list
                if (some && !some->IsContainer() && shapes.size() > 1)
                    layer.MoveShape(some, shapes[random() % shapes.size()], int(random() % 4));
                break;
            default: // selected shapes reach further
                if (some && some->IsSelected())
                    layer.DeselectShape(some, false);
                else if (some)
                    layer.SelectShape(some, false);
                break;
            }
            ExpectSameAsWalk(random, step);
            if (HasFatalFailure())
                return;
        }
        undo.clear();
        Layer::Clear(&layer, false, true);
        layer.fFirstShape = layer.fLastShape = nullptr;
        layer.ShapesDidChange();
    }
}

TEST_F(SpatialIndexWalksTest, AShapeMovedFarAwayIsFoundOnlyWhereItIsNow)
{
    std::vector<BoxShape*> grid;
    for (int i = 0; i < 400; ++i) {
        const float v = float(i / 20) * 10;
        const float h = float(i % 20) * 10;
        grid.push_back(layer.Make<BoxShape>(CoordRect(v, h, v + 5, h + 5), &log));
    }
    BoxShape* moved = grid[210];
    // The first search walks the list, the second builds the index.
    Draw(CoordRect(0, 0, 1, 1), true);
    EXPECT_EQ(Draw(CoordRect(101, 101, 104, 104), true), (Drawing {{moved, 0}}));

    moved->SetExtents(CoordRect(5e4f, -7e4f, 5e4f + 5, -7e4f + 5));
    EXPECT_TRUE(Draw(CoordRect(101, 101, 104, 104), true).empty());
    EXPECT_EQ(Click(CoordPoint(100, 100), true), (Hit {nullptr, nullptr}));
    EXPECT_EQ(
        Draw(CoordRect(5e4f + 1, -7e4f + 1, 5e4f + 2, -7e4f + 2), true), (Drawing {{moved, 0}}));
    EXPECT_EQ(Click(CoordPoint(5e4f, -7e4f + 2), true), (Hit {moved, moved}));

    // Back into the crowd, behind the shapes it now lies under.
    moved->SetExtents(CoordRect(0, 0, 5, 5));
    EXPECT_EQ(Draw(CoordRect(1, 1, 2, 2), true), (Drawing {{grid[0], 0}, {moved, 0}}));
    EXPECT_EQ(Click(CoordPoint(0, 2), true), (Hit {moved, grid[0]}));
}

// Searches that meet hundreds of shapes keep list order both ways, also once the orders have
// been spread again over the whole range (many shapes put in at one place) and shapes moved.
TEST_F(SpatialIndexWalksTest, ALargeSearchKeepsListOrderAfterInsertsAndMoves)
{
    std::mt19937 random(11);
    std::uniform_real_distribution<float> place(0, 1000);
    auto box = [&] {
        const float top = place(random), left = place(random);
        return CoordRect(top, left, top + 30, left + 30);
    };
    for (int i = 0; i < 1200; ++i)
        layer.Make<BoxShape>(box(), &log);
    const CoordRect r(0, 0, 700, 800);
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        ASSERT_EQ(Draw(r, true), Draw(r, false));
        std::vector<CQLShape*> found;
        ASSERT_TRUE(layer.CollectShapesMeeting(r, false, &found));
        ASSERT_GT(found.size(), 500u);
        ExpectVisitsInListOrder(r, random);
        if (HasFatalFailure())
            return;
        std::vector<CQLShape*> shapes = TopLevel();
        CQLShape* at = shapes[random() % shapes.size()];
        for (int i = 0; i < 70; ++i)
            layer.AddShape(
                Own<BoxShape>(box(), &log), at, Layer::kAddBehind | Layer::kAddKeepSelection, true);
        for (int i = 0; i < 100; ++i)
            layer.MoveShape(shapes[random() % shapes.size()], shapes[random() % shapes.size()],
                int(random() % 4));
    }
}

// Counts the strokes begun.
class CountingIS : public IS {
public:
    void MoveTo(const GPoint&) override { ++fMoves; }
    int fMoves = 0;
};

// A line is stroked for an update rectangle only if the segment, widened by its pen and the
// margins, meets it; meeting its extents is not enough.
TEST_F(SpatialIndexWalksTest, APlainLineIsStrokedOnlyWhereItsSegmentReaches)
{
    const CoordPoint a(0, 0);
    const CoordPoint b(100, 100);
    auto* line = Own<CQLLineShape>(&a, &b, nullptr, 1);
    layer.AddShape(line, nullptr, Layer::kAddInFront, true);
    const float width = std::max(1.0f, line->fPenModel.GetWidth());
    struct Case {
        CoordRect fUpdate;
        bool fStroked;
    };
    const Case cases[] = {
        {CoordRect(40, 40, 60, 60), true}, // across the middle
        {CoordRect(0, 80, 20, 100), false}, // a corner of the extents far from the diagonal
        {CoordRect(90, 0, 100, 10), false},
        {CoordRect(10, 13 + width, 11, 14 + width), true}, // within the pen and the margin
    };
    for (const Case& c : cases) {
        for (const bool indexed : {false, true, true}) {
            CountingIS is;
            Layer::UseSpatialIndexes(indexed);
            RedrawParams params;
            params.fDocUpdateRect = c.fUpdate;
            RedrawAction redraw(&layer, &params, &is);
            redraw.ApplyToLayer(true);
            EXPECT_EQ(is.fMoves != 0, c.fStroked) << c.fUpdate.top << " " << c.fUpdate.left;
        }
    }
    // An arrowhead can reach past the segment: lines with end marks keep the extents test.
    line->fPenModel.SetEndCaps(3, 0);
    CountingIS is;
    RedrawParams params;
    params.fDocUpdateRect = CoordRect(0, 80, 20, 100);
    RedrawAction redraw(&layer, &params, &is);
    redraw.ApplyToLayer(true);
    EXPECT_NE(is.fMoves, 0);
}

// In a dense drawing of short and long lines, where a point lies inside the extents of many
// lines but on few of them, a click finds the front-most line under it and the one behind it
// as a walk from the front does: in the tree as packed, with lines put in between since, taken
// out, and put elsewhere in the list.
TEST_F(SpatialIndexWalksTest, AClickInADenseDrawingFindsWhatAWalkFromTheFrontFinds)
{
    std::mt19937 random(29);
    std::uniform_real_distribution<float> unit(0, 1);
    auto line = [&] {
        const bool isShort = unit(random) < 0.7f;
        const float length
            = 1000 * (isShort ? 0.005f + 0.045f * unit(random) : 0.05f + 0.55f * unit(random));
        const float angle = 6.2831853f * unit(random);
        const CoordPoint a(1000 * unit(random), 1000 * unit(random));
        const CoordPoint b(a.v + length * std::sin(angle), a.h + length * std::cos(angle));
        return Own<CQLLineShape>(&a, &b, nullptr, 1);
    };
    for (int i = 0; i < 4000; ++i)
        layer.AddShape(line(), nullptr, Layer::kAddInFront | Layer::kAddKeepSelection, true);
    auto clicks = [&](int round) {
        SCOPED_TRACE(round);
        const std::vector<CQLShape*> shapes = TopLevel();
        int hits = 0, behind = 0;
        for (int i = 0; i < 60; ++i) {
            CoordPoint p(1000 * unit(random), 1000 * unit(random));
            if (i % 2 == 0) {
                // On a line, somewhere along it.
                CQLShape* on = shapes[random() % shapes.size()];
                const CoordPoint a = on->GetShapePoint(0), b = on->GetShapePoint(1);
                const float t = unit(random);
                p = CoordPoint(a.v + t * (b.v - a.v), a.h + t * (b.h - a.h));
            }
            const Hit indexed = Click(p, true);
            ASSERT_EQ(indexed, Click(p, false)) << p.v << " " << p.h;
            hits += indexed.first != nullptr;
            behind += indexed.second != nullptr && indexed.second != indexed.first;
        }
        EXPECT_GE(hits, 30) << "the clicks on lines hit them";
        EXPECT_GT(behind, 0) << "some clicks find a shape behind the one hit";
    };
    // The first search walks the list, the second builds the index.
    Click(CoordPoint(500, 500), true);
    clicks(0);
    std::vector<CQLShape*> shapes = TopLevel();
    for (int i = 0; i < 150; ++i)
        layer.AddShape(line(), shapes[random() % shapes.size()],
            int(random() % 4) | Layer::kAddKeepSelection, true);
    clicks(1);
    for (int i = 0; i < 150; ++i) {
        shapes = TopLevel();
        CQLShape* some = shapes[random() % shapes.size()];
        if (i % 2 == 0) {
            ShapePositionMap positions;
            layer.RemoveShape(some, &positions, true);
        } else {
            layer.MoveShape(some, shapes[random() % shapes.size()], int(random() % 4));
        }
    }
    clicks(2);
}

} // namespace
