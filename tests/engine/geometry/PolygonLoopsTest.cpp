/*
 * Feeds small outlines to PolygonLoops::Build and checks how they are split at crossings and
 * turned counter-clockwise. Outline owns the vertices and keeps an input record of pointers to
 * them, and the results are compared both by pointer and by coordinates. Since v grows downwards
 * and comes first in each pair, orientation is meant as seen on the page.
 */
#include "engine/shapes/PolygonLoops.h"

#include "engine/shapes/DBPoint.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>

namespace {

// Vertices owned by the test, handed to the record as pointers.
class Outline {
public:
    // The record stores addresses of elements while more are being added. A deque keeps them valid
    // on emplace_back, whereas a vector could move its elements and leave the pointers dangling.
    explicit Outline(std::initializer_list<CoordPoint> points)
    {
        for (const CoordPoint& p : points) {
            fVertices.emplace_back(p, 0x81, 0);
            fInput.GetVertices().push_back(&fVertices.back());
        }
    }

    PolygonLoops Build() const
    {
        PolygonLoops out;
        PolygonLoops::Build(out, fInput);
        return out;
    }

    // Gives the address the record was filled with, so tests can check identity and not just equal
    // coordinates.
    DBPoint* Vertex(size_t i) { return &fVertices[i]; }

private:
    std::deque<DBPoint> fVertices;
    PolygonLoops fInput;
};

TEST(PolygonLoops, Orientation)
{
    // Down, right, up, left: counter-clockwise on the page.
    EXPECT_TRUE(IsCounterClockwise({{0, 0}, {10, 0}, {10, 10}, {0, 10}}));
    EXPECT_FALSE(IsCounterClockwise({{0, 0}, {0, 10}, {10, 10}, {10, 0}}));
    EXPECT_FALSE(IsCounterClockwise({}));
    EXPECT_FALSE(IsCounterClockwise({{3, 3}}));
    // Collinear points enclose no area and count as not counter-clockwise, like the empty and
    // one-point loops.
    EXPECT_FALSE(IsCounterClockwise({{0, 0}, {5, 5}, {10, 10}}));

    PolygonLoops record;
    AddLoopCounterClockwise(record, {{0, 0}, {0, 10}, {10, 10}});
    ASSERT_EQ(record.GetLoops().size(), 1u);
    EXPECT_EQ(record.GetLoops()[0], LoopPoints({{10, 10}, {0, 10}, {0, 0}}));
}

TEST(PolygonLoops, ClockwiseSquareIsReversed)
{
    Outline square({{0, 0}, {0, 10}, {10, 10}, {10, 0}});
    const PolygonLoops out = square.Build();
    ASSERT_EQ(out.GetVertices().size(), 4u);
    // Reversal reorders the original pointers: the last input vertex comes first.
    EXPECT_EQ(out.GetVertices()[0], square.Vertex(3));
    EXPECT_EQ(out.GetVertices()[3], square.Vertex(0));
    ASSERT_EQ(out.GetLoops().size(), 1u);
    EXPECT_EQ(out.GetLoops()[0], LoopPoints({{10, 0}, {10, 10}, {0, 10}, {0, 0}}));

    Outline counter({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    EXPECT_EQ(counter.Build().GetVertices()[0], counter.Vertex(0));
}

TEST(PolygonLoops, BowTieSplitsIntoTwoCounterClockwiseTriangles)
{
    // The edges (0, 10)-(10, 0) and (10, 10)-(0, 0) cross at (5, 5), which both loops must
    // contain.
    Outline bowTie({{0, 0}, {0, 10}, {10, 0}, {10, 10}});
    const PolygonLoops out = bowTie.Build();
    ASSERT_EQ(out.GetLoops().size(), 2u);
    for (const LoopPoints& loop : out.GetLoops()) {
        EXPECT_EQ(loop.size(), 3u);
        EXPECT_TRUE(IsCounterClockwise(loop));
        EXPECT_NE(std::find(loop.begin(), loop.end(), CoordPoint(5, 5)), loop.end());
    }
}

TEST(PolygonLoops, SplitsEveryCrossing)
{
    // A band twisted three times: four loops, the crossings at h = 5, 15 and 25.
    Outline twist({{0, 0}, {10, 10}, {0, 20}, {10, 30}, {0, 30}, {10, 20}, {0, 10}, {10, 0}});
    const PolygonLoops out = twist.Build();
    ASSERT_EQ(out.GetLoops().size(), 4u);
    for (const LoopPoints& loop : out.GetLoops()) {
        EXPECT_TRUE(IsCounterClockwise(loop));
        EXPECT_GE(loop.size(), 3u);
    }
    // Crossing points go into the loops only; the vertex list keeps the eight input points.
    EXPECT_EQ(out.GetVertices().size(), 8u);
}

TEST(PolygonLoops, TouchingOrAxisParallelEdgesDoNotSplit)
{
    struct Case {
        const char* name;
        std::initializer_list<CoordPoint> points;
    } cases[] = {
        {"triangle", {{0, 0}, {10, 0}, {10, 10}}},
        // Two squares meeting at one vertex.
        {"touching", {{0, 0}, {10, 0}, {10, 10}, {20, 10}, {20, 20}, {10, 20}, {10, 10}, {0, 10}}},
        // Crossing along axis-parallel edges.
        {"rectilinear", {{0, 0}, {10, 0}, {10, 10}, {5, 10}, {5, -5}, {0, -5}}},
    };
    // The rectilinear case really does cross itself, at (5, 0), but still has to stay one loop.
    for (const Case& c : cases) {
        Outline outline(c.points);
        EXPECT_EQ(outline.Build().GetLoops().size(), 1u) << c.name;
    }
}

} // namespace
