/*
 * Checks how the array walks of actions filter shapes, stop early and cope with an array that
 * shrinks under them. A non-destructive and a destructive action record the shapes they are
 * handed, and the tests compare those lists. ApplyToArray answers true for a completed walk and
 * false for a stopped one or a null array.
 */
#include "engine/actions/ApplyParams.h"
#include "engine/actions/RecalcExtentAction.h"
#include "engine/shapes/CQLShape.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Visits : NonDestructiveAction {
    Visits()
        : NonDestructiveAction(nullptr, nullptr)
    {
    }
    int ApplyToShape(CQLShape* shape) override
    {
        visited.push_back(shape);
        if (removeFrom) {
            // Takes the visited shape out of the array being walked.
            for (uint64_t i = 0; i + 1 < removeFrom->GetCount(); ++i)
                (*removeFrom)[i] = (*removeFrom)[i + 1];
            // The loop shifts down from index 0, so the first element is dropped: {a, b, c}
            // becomes {b, c, c} and is then cut to two. That is the visited shape only while every
            // visit removes its own.
            removeFrom->SetCount(removeFrom->GetCount() - 1);
        }
        // A result of 3 ends the walk at stopAt, and 1 lets it go on. A null stopAt matches no
        // shape in these arrays.
        return shape == stopAt ? 3 : 1;
    }
    std::vector<CQLShape*> visited;
    TDynamicArray<CQLShape*>* removeFrom = nullptr;
    CQLShape* stopAt = nullptr;
};

// Destructive counterpart of Visits: a locked shape reaches that one but must not reach this one.
struct Edits : DestructiveAction {
    Edits()
        : DestructiveAction(-5, nullptr)
    {
    }
    int ApplyToShape(CQLShape* shape) override
    {
        visited.push_back(shape);
        return 0;
    }
    std::vector<CQLShape*> visited;
};

struct CountingShape : CQLShape {
    void RecalcExtents() override { ++recalcs; }
    int recalcs = 0;
};

TEST(ApplyParamsTest, FiltersLockedAndSkippedShapes)
{
    CountingShape plain, locked, skipped;
    locked.SetLocked(true);
    skipped.SetFlags(CQLShape::kSkipFlag);
    TDynamicArray<CQLShape*> shapes;
    for (CQLShape* s : {static_cast<CQLShape*>(&plain), static_cast<CQLShape*>(&locked),
             static_cast<CQLShape*>(&skipped)})
        shapes.Append(s);

    Visits reader;
    EXPECT_TRUE(reader.ApplyToArray(&shapes));
    EXPECT_EQ(reader.visited, std::vector<CQLShape*>({&plain, &locked}));
    Edits editor;
    EXPECT_TRUE(editor.ApplyToArray(&shapes));
    EXPECT_EQ(editor.visited, std::vector<CQLShape*>({&plain}));
    RecalcExtentAction recalc;
    EXPECT_TRUE(recalc.ApplyToArray(&shapes));
    EXPECT_EQ(skipped.recalcs, 1); // exempt from the flag filter
    EXPECT_FALSE(reader.ApplyToArray(nullptr));
}

TEST(ApplyParamsTest, WalksStopOnRequestAndSurviveRemoval)
{
    CountingShape a, b, c;
    TDynamicArray<CQLShape*> shapes;
    shapes.Append(&a);
    shapes.Append(&b);
    shapes.Append(&c);
    Visits stopping;
    stopping.stopAt = &b;
    EXPECT_FALSE(stopping.ApplyToArray(&shapes));
    // Visited are a and the stopping shape b itself; c is never reached.
    EXPECT_EQ(stopping.visited.size(), 2u);

    // A visit that removes the visited shape from the array still reaches every shape once.
    Visits removing;
    removing.removeFrom = &shapes;
    EXPECT_TRUE(removing.ApplyToArray(&shapes));
    EXPECT_EQ(removing.visited, std::vector<CQLShape*>({&a, &b, &c}));
    EXPECT_EQ(shapes.GetCount(), 0u);
}

} // namespace
