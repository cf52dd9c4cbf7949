/*
 * Checks the walks that actions inherit, over arrays, group members, layers and selections: which
 * shapes are visited, in what order, and what ends a walk early. Two small actions log each shape
 * handed to ApplyToShape, and one of them can also return a chosen result or change the layer
 * during the visit. Tests set fSrcLayer before walking a layer or its selection, as both actions
 * are built without one.
 */
#include "ActionTestSupport.h"

#include "engine/actions/ApplyParams.h"
#include "engine/actions/RecalcExtentAction.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace {

using namespace action_test;

// Visits shapes, answering a scripted result per shape.
struct Script : NonDestructiveAction {
    Script()
        : NonDestructiveAction(nullptr, nullptr)
    {
    }
    // The result is looked up before onVisit runs, because the callback may delete the shape.
    // Shapes without an entry answer 0, which lets the walk go on.
    int ApplyToShape(CQLShape* shape) override
    {
        visited.push_back(shape);
        auto it = results.find(shape);
        if (onVisit)
            onVisit(shape);
        return it == results.end() ? 0 : it->second;
    }
    std::vector<CQLShape*> visited;
    std::map<CQLShape*, int> results;
    std::function<void(CQLShape*)> onVisit;
};

// Logs like Script but derives from DestructiveAction, so the two logs show which shapes an
// editing walk leaves out.
struct Edit : DestructiveAction {
    Edit()
        : DestructiveAction(-7, nullptr)
    {
    }
    int ApplyToShape(CQLShape* shape) override
    {
        visited.push_back(shape);
        return 0;
    }
    std::vector<CQLShape*> visited;
};

class ShapeWalksTest : public ::testing::Test {
protected:
    ShapeWalksTest()
    {
        // The boxes are made from back to front: s[0] is the first in the layer's list and s[3]
        // the last.
        for (int i = 0; i < 4; ++i)
            s[i] = layer.Make<BoxShape>(CoordRect(0, float(i), 1, float(i + 1)), nullptr);
    }
    TestLayer layer;
    BoxShape* s[4];
};

TEST_F(ShapeWalksTest, EmptyAndMissingContainers)
{
    Script v;
    // A missing array fails, whereas an empty one counts as walked to its end.
    EXPECT_FALSE(v.ApplyToArray(nullptr));
    ShapeArray empty;
    EXPECT_TRUE(v.ApplyToArray(&empty));
    BoxGroup group(nullptr);
    EXPECT_TRUE(v.ApplyToGroupMembers(&group, true));
    EXPECT_TRUE(v.ApplyToGroupMembers(&group, false));
    TestLayer none;
    v.fSrcLayer = &none;
    EXPECT_TRUE(v.ApplyToLayer(true));
    EXPECT_TRUE(v.ApplyToSelection()); // an empty selection
    EXPECT_TRUE(v.visited.empty());
}

TEST_F(ShapeWalksTest, LayerWalksInBothDirectionsAndStopOnBitTwo)
{
    struct Case {
        bool fromBack;
        int stopResult; // given by s[1]
        bool walked;
        std::vector<int> order;
    };
    // Only the bit worth 2 stops a walk, so 3 (2 + 1) stops and 1 does not. The stopping shape is
    // itself visited: from the front with 2, the log is 3, 2, 1 and s[0] is never reached.
    const Case cases[] = {
        {true, 0, true, {0, 1, 2, 3}},
        {false, 0, true, {3, 2, 1, 0}},
        {true, 1, true, {0, 1, 2, 3}}, // 1 behaves as 0
        {true, 2, false, {0, 1}},
        {true, 3, false, {0, 1}}, // 3 behaves as 2
        {false, 2, false, {3, 2, 1}},
    };
    for (const Case& c : cases) {
        Script v;
        v.fSrcLayer = &layer;
        v.results[s[1]] = c.stopResult;
        EXPECT_EQ(v.ApplyToLayer(c.fromBack), c.walked);
        std::vector<CQLShape*> want;
        for (int i : c.order)
            want.push_back(s[i]);
        EXPECT_EQ(v.visited, want) << c.fromBack << " " << c.stopResult;
    }
}

TEST_F(ShapeWalksTest, AVisitMayDeleteTheShape)
{
    Script v;
    v.fSrcLayer = &layer;
    v.onVisit = [&](CQLShape* shape) {
        // The shape leaves the list before erase_if destroys it. The walk must therefore have its
        // next shape in hand before the visit, since this one's links are gone afterwards.
        layer.UnlinkShape(shape);
        std::erase_if(layer.fOwned, [shape](const auto& p) { return p.get() == shape; });
    };
    EXPECT_TRUE(v.ApplyToLayer(true));
    EXPECT_EQ(v.visited.size(), 4u);
    EXPECT_EQ(layer.GetFirstShape(), nullptr);
}

TEST_F(ShapeWalksTest, LocksAndTheSkipBit)
{
    s[1]->SetLocked(true);
    s[2]->SetFlags(CQLShape::kSkipFlag);
    Script read;
    read.fSrcLayer = &layer;
    Edit edit;
    edit.fSrcLayer = &layer;
    // This action passes over neither the locked nor the flagged shape, so all four boxes are
    // measured once. The reading walk drops just the flagged one, the editing walk both.
    RecalcExtentAction recalc(&layer);
    EXPECT_TRUE(read.ApplyToLayer(true));
    EXPECT_TRUE(edit.ApplyToLayer(true));
    EXPECT_TRUE(recalc.ApplyToLayer(true));
    EXPECT_EQ(read.visited, (std::vector<CQLShape*> {s[0], s[1], s[3]}));
    EXPECT_EQ(edit.visited, (std::vector<CQLShape*> {s[0], s[3]}));
    for (BoxShape* b : s)
        EXPECT_EQ(b->fRecalcs, 1);
}

TEST_F(ShapeWalksTest, GroupMembersForwardAndBackward)
{
    BoxGroup group(nullptr);
    BoxShape a(CoordRect(0, 0, 1, 1)), b(CoordRect(0, 1, 1, 2)), c(CoordRect(0, 2, 1, 3));
    group.Add(&a);
    group.Add(&b);
    group.Add(&c);
    Script forward;
    forward.results[&b] = 2;
    EXPECT_FALSE(forward.ApplyToGroupMembers(&group, true));
    EXPECT_EQ(forward.visited, (std::vector<CQLShape*> {&a, &b}));
    Script backward;
    // False means that a visit asked to stop, not that shapes were left out: here all three have
    // been visited.
    backward.results[&a] = 2; // the last one visited
    EXPECT_FALSE(backward.ApplyToGroupMembers(&group, false));
    EXPECT_EQ(backward.visited, (std::vector<CQLShape*> {&c, &b, &a}));
}

TEST_F(ShapeWalksTest, SelectionWalksMayChangeTheSelection)
{
    layer.SelectShape(s[0], false);
    layer.SelectShape(s[2], false);
    layer.SelectShape(s[3], false);
    Script v;
    v.fSrcLayer = &layer;
    // Each visit shrinks the selection being walked. A walk that simply stepped an index through
    // the live list would skip s[2] once s[0] was removed.
    v.onVisit = [&](CQLShape* shape) { layer.DeselectShape(shape, false); };
    EXPECT_TRUE(v.ApplyToSelection());
    EXPECT_EQ(v.visited, (std::vector<CQLShape*> {s[0], s[2], s[3]}));
    EXPECT_FALSE(layer.HasSelection());
    Script none;
    EXPECT_FALSE(none.ApplyToSelection()); // no layer: no array
}

} // namespace
