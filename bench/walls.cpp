#include <benchmark/benchmark.h>

#include "engine/document/Layer.h"
#include "engine/shapes/CQLWall.h"

#include <memory>
#include <vector>

namespace {

// A grid of n x n rooms: (n + 1)^2 nodes, each joined to its right and lower neighbours.
std::unique_ptr<CQLWall> GridOfRooms(int n, Layer* layer)
{
    auto wall = std::make_unique<CQLWall>();
    wall->SetSurfaceManager(layer);
    wall->fParallelAttr.fWidth = 10;
    wall->fParallelAttr.fAlignment = 2;
    wall->fParallelAttr.fEndCaps = 3;
    wall->fParallelAttr.fFillModel = FillModel(1, 1, 1.0f, 1.0f);
    const int side = n + 1;
    std::vector<WallNode*> nodes;
    for (int r = 0; r < side; ++r)
        for (int c = 0; c < side; ++c)
            nodes.push_back(wall->AddNode(DBPoint(CoordPoint(r * 300.0f, c * 300.0f), 129, 0)));
    for (int r = 0; r < side; ++r)
        for (int c = 0; c < side; ++c) {
            if (c + 1 < side)
                wall->AddSegment(nodes[size_t(r * side + c)], nodes[size_t(r * side + c + 1)], -1);
            if (r + 1 < side)
                wall->AddSegment(nodes[size_t(r * side + c)], nodes[size_t((r + 1) * side + c)], -1);
        }
    return wall;
}

// Rebuild with the room search of 20 x 20 rooms (840 segments); target under 50 ms.
void BM_RebuildAndFindRoomsOfAGrid(benchmark::State& state)
{
    Layer layer;
    auto wall = GridOfRooms(20, &layer);
    for (auto _ : state) {
        wall->Rebuild(true);
        benchmark::DoNotOptimize(wall->GetRooms().size());
    }
    state.counters["rooms"] = double(wall->GetRooms().size());
}
BENCHMARK(BM_RebuildAndFindRoomsOfAGrid)->Unit(benchmark::kMillisecond);

// One feedback step on the same wall: a copy rebuilt without the room search; target under
// 30 ms.
void BM_FeedbackStepOnAGrid(benchmark::State& state)
{
    Layer layer;
    auto wall = GridOfRooms(20, &layer);
    wall->Rebuild(true);
    for (auto _ : state) {
        CQLWall copy(*wall);
        copy.fNodes[200]->fVertex.Offset(CoordPoint(3, 4));
        copy.Rebuild(false);
        benchmark::DoNotOptimize(copy.fSegments.size());
    }
}
BENCHMARK(BM_FeedbackStepOnAGrid)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
