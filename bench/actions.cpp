#include <benchmark/benchmark.h>

#include "engine/actions/RedrawAction.h"
#include "engine/actions/RedrawParams.h"
#include "engine/actions/TestPtOnShapeAction.h"
#include "engine/document/Layer.h"
#include "engine/imaging/ZoomedTransformedScaledQuartzIS.h"
#include "engine/shapes/CQLLineShape.h"
#include "platform/graphics/RecordingGraphicsContext.h"

#include <memory>
#include <vector>

// A layer of 1,000,000 short lines on a 1000 x 1000 grid of 10-unit cells, built once.
namespace {

constexpr int kSide = 1000;
constexpr float kCell = 10;

struct LineLayer {
    LineLayer()
    {
        fLayer.SetFlags(Layer::kVisibleFlag | Layer::kNormalFlag);
        fLines.reserve(size_t(kSide) * kSide);
        for (int row = 0; row < kSide; ++row) {
            for (int col = 0; col < kSide; ++col) {
                const CoordPoint a(row * kCell + 2, col * kCell + 1);
                const CoordPoint b(row * kCell + 7, col * kCell + 8);
                auto line = std::make_unique<CQLLineShape>(&a, &b, nullptr, 0);
                fLayer.LinkAfter(line.get(), fLayer.GetLastShape());
                line->SetSurfaceManager(&fLayer);
                fLines.push_back(std::move(line));
            }
        }
    }
    ~LineLayer()
    {
        for (auto& line : fLines)
            fLayer.UnlinkShape(line.get());
    }
    Layer fLayer;
    std::vector<std::unique_ptr<CQLLineShape>> fLines;
};

LineLayer& Lines()
{
    static LineLayer layer;
    return layer;
}

// Redraws an update rectangle of 10 x 10 cells somewhere in the middle of the layer.
void BM_RedrawSmallUpdateRect(benchmark::State& state)
{
    LineLayer& lines = Lines();
    RecordingGraphicsContext context;
    ZoomedTransformedScaledQuartzIS is(context, 1.0f, 1.0f);
    RedrawParams params;
    params.fDocUpdateRect = CoordRect(5000, 5000, 5100, 5100);
    for (auto _ : state) {
        context.ClearLog();
        RedrawAction redraw(&lines.fLayer, &params, &is);
        benchmark::DoNotOptimize(redraw.ApplyToLayer(true));
    }
    state.counters["drawCalls"] = double(context.Calls().size());
    state.SetItemsProcessed(int64_t(state.iterations()) * kSide * kSide);
}
BENCHMARK(BM_RedrawSmallUpdateRect)->Unit(benchmark::kMillisecond);

// What the redraw may cost at least: the bounding-box test of every shape.
void BM_BoundingBoxTestsOnly(benchmark::State& state)
{
    LineLayer& lines = Lines();
    const CoordRect update(5000, 5000, 5100, 5100);
    for (auto _ : state) {
        int64_t inside = 0;
        for (CQLShape* s = lines.fLayer.GetFirstShape(); s; s = s->fNext)
            inside += CoordRectsIntersect(s->GetExtents(), update);
        benchmark::DoNotOptimize(inside);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kSide * kSide);
}
BENCHMARK(BM_BoundingBoxTestsOnly)->Unit(benchmark::kMillisecond);

// The same from the front, the way a click walks.
void BM_BoundingBoxTestsFromTheFront(benchmark::State& state)
{
    LineLayer& lines = Lines();
    const CoordRect update(5000, 5000, 5100, 5100);
    for (auto _ : state) {
        int64_t inside = 0;
        for (CQLShape* s = lines.fLayer.GetLastShape(); s; s = s->fPrev)
            inside += CoordRectsIntersect(s->GetExtents(), update);
        benchmark::DoNotOptimize(inside);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kSide * kSide);
}
BENCHMARK(BM_BoundingBoxTestsFromTheFront)->Unit(benchmark::kMillisecond);

// A click: from the front, on a line near the back (nearly every shape is tested) and on an
// empty spot (every shape is tested).
void BM_ClickHitTest(benchmark::State& state)
{
    LineLayer& lines = Lines();
    const CoordPoint onLine(4.5f, 4.5f); // the first (back-most) line: 2,1 to 7,8
    const CoordPoint empty(-500, -500);
    const CoordPoint point = state.range(0) ? onLine : empty;
    for (auto _ : state) {
        TestOnShapeQuery query;
        query.fPoint = point;
        TestPtOnShapeAction test(&lines.fLayer, &query);
        test.ApplyToLayer(false);
        benchmark::DoNotOptimize(query.fHitShape);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kSide * kSide);
}
BENCHMARK(BM_ClickHitTest)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
