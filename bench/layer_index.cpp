#include <benchmark/benchmark.h>

#include "engine/actions/RedrawAction.h"
#include "engine/actions/RedrawParams.h"
#include "engine/actions/TestPtOnShapeAction.h"
#include "engine/document/Layer.h"
#include "engine/document/LayerSpatialIndex.h"
#include "engine/imaging/IS.h"
#include "engine/shapes/CQLLineShape.h"

#include <QGuiApplication>

#include <cmath>
#include <malloc.h>
#include <map>
#include <memory>
#include <random>
#include <vector>

// Dirty-rectangle redraws, clicks and single-shape edits on one layer of short wall-like
// segments, through the layer's spatial index (argument 1) and by walking the list (0). The
// plan grows with the count so that a rectangle meets about as many walls at every size.
namespace {

// Counts the strokes begun.
class CountingIS : public IS {
public:
    void MoveTo(const GPoint&) override { ++fStrokes; }
    int64_t fStrokes = 0;
};

struct Plan {
    explicit Plan(int count)
    {
        const float side = 20 * std::sqrt(float(count));
        layer.SetFlags(Layer::kVisibleFlag | Layer::kNormalFlag | Layer::kActiveFlag);
        std::mt19937 random(54);
        std::uniform_real_distribution<float> place(0, side);
        std::uniform_real_distribution<float> length(side * 0.0005f, side * 0.005f);
        for (int i = 0; i < count; ++i) {
            const CoordPoint a(place(random), place(random));
            const CoordPoint b = i % 2 ? CoordPoint(a.v, a.h + length(random))
                                       : CoordPoint(a.v + length(random), a.h);
            auto* line = new CQLLineShape(&a, &b, nullptr, 1);
            layer.AppendShape(line);
            line->RecalcExtents();
        }
        fSide = side;
        // The first search walks, the second builds the index.
        for (int i = 0; i < 2; ++i)
            Redraw(CoordRect(0, 0, 1, 1));
    }
    ~Plan()
    {
        for (CQLShape* s = layer.GetFirstShape(); s;) {
            CQLShape* next = s->fNext;
            delete s;
            s = next;
        }
        layer.fFirstShape = layer.fLastShape = nullptr;
        layer.ShapesDidChange();
    }
    void Redraw(const CoordRect& r)
    {
        RedrawParams params;
        params.fDocUpdateRect = r;
        RedrawAction redraw(&layer, &params, &is);
        redraw.ApplyToLayer(true);
    }
    CQLShape* Click(const CoordPoint& p)
    {
        TestOnShapeQuery q;
        q.fPoint = p;
        TestPtOnShapeAction test(&layer, &q);
        test.ApplyToLayer(false);
        return q.fHitShape;
    }

    Layer layer;
    CountingIS is;
    float fSide = 0;
};

Plan& PlanOf(int count)
{
    static std::map<int, std::unique_ptr<Plan>> plans;
    auto& plan = plans[count];
    if (!plan)
        plan = std::make_unique<Plan>(count);
    return *plan;
}

void BM_DirtyRectRedraw(benchmark::State& state)
{
    Plan& plan = PlanOf(int(state.range(0)));
    Layer::UseSpatialIndexes(state.range(1) != 0);
    const float c = plan.fSide / 2;
    plan.is.fStrokes = 0;
    for (auto _ : state)
        plan.Redraw(CoordRect(c, c, c + 100, c + 100));
    state.counters["strokes"]
        = benchmark::Counter(double(plan.is.fStrokes) / double(state.iterations()));
    Layer::UseSpatialIndexes(true);
}

void BM_ClickOnEmptySpot(benchmark::State& state)
{
    Plan& plan = PlanOf(int(state.range(0)));
    Layer::UseSpatialIndexes(state.range(1) != 0);
    const CoordPoint far(-500, -500);
    for (auto _ : state)
        benchmark::DoNotOptimize(plan.Click(far));
    state.counters["target_us"] = 1000;
    Layer::UseSpatialIndexes(true);
}

void BM_ClickOnShape(benchmark::State& state)
{
    Plan& plan = PlanOf(int(state.range(0)));
    Layer::UseSpatialIndexes(state.range(1) != 0);
    // The back-most shape: a walk from the front meets it last.
    const CoordPoint on = plan.layer.GetFirstShape()->GetShapePoint(0);
    for (auto _ : state)
        benchmark::DoNotOptimize(plan.Click(on));
    state.counters["target_us"] = 1000;
    Layer::UseSpatialIndexes(true);
}

// One shape moved, then a dirty rectangle drawn: the index follows the move.
void BM_MoveOneShapeThenRedraw(benchmark::State& state)
{
    Plan& plan = PlanOf(int(state.range(0)));
    CQLShape* shape = plan.layer.GetLastShape();
    const float c = plan.fSide / 2;
    float d = 1;
    for (auto _ : state) {
        CoordRect e = shape->GetExtents();
        e.Offset(d, d);
        d = -d;
        shape->SetExtents(e);
        plan.Redraw(CoordRect(c, c, c + 100, c + 100));
    }
}

// Shapes put in one at a time at the front and taken out again, beside a dirty rectangle drawn
// after each: the index follows every edit, at a cost an edit that does not grow with the
// drawing.
void BM_AddRedrawRemove(benchmark::State& state)
{
    Plan& plan = PlanOf(int(state.range(0)));
    const float c = plan.fSide / 2;
    constexpr int kShapes = 2000;
    for (auto _ : state) {
        std::vector<CQLShape*> added;
        for (int i = 0; i < kShapes; ++i) {
            const CoordPoint a(c + 200 + float(i % 50), c + 200 + float(i / 50));
            const CoordPoint b(a.v + 3, a.h + 5);
            auto* line = new CQLLineShape(&a, &b, nullptr, 1);
            plan.layer.AppendShape(line);
            line->RecalcExtents();
            added.push_back(line);
            plan.Redraw(CoordRect(c, c, c + 100, c + 100));
        }
        for (CQLShape* s : added) {
            plan.layer.UnlinkShape(s);
            delete s;
            plan.Redraw(CoordRect(c, c, c + 100, c + 100));
        }
    }
    // The time of one edit and its redraw: with the time shown, a share of the whole.
    state.counters["edits"] = double(state.iterations()) * 2 * kShapes;
}

// What a change the index could not follow costs: a rebuild of the whole layer.
void BM_RebuildThenRedraw(benchmark::State& state)
{
    Plan& plan = PlanOf(int(state.range(0)));
    const float c = plan.fSide / 2;
    for (auto _ : state) {
        plan.layer.ShapesDidChange();
        plan.Redraw(CoordRect(c, c, c + 100, c + 100));
    }
}

// The heap an index of the plan holds, a shape: its build's own temporaries are freed by then.
void BM_IndexBytes(benchmark::State& state)
{
    Plan& plan = PlanOf(int(state.range(0)));
    double perShape = 0;
    for (auto _ : state) {
        const struct mallinfo2 before = mallinfo2();
        auto index = std::make_unique<LayerSpatialIndex>();
        index->Build(plan.layer.GetFirstShape());
        const struct mallinfo2 after = mallinfo2();
        perShape = (double(after.uordblks) + double(after.hblkhd) - double(before.uordblks)
                       - double(before.hblkhd))
            / double(index->GetCount());
    }
    state.counters["index_B_per_shape"] = perShape;
    state.counters["target_B_per_shape"] = 30;
}

} // namespace

BENCHMARK(BM_IndexBytes)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_DirtyRectRedraw)
    ->ArgsProduct({{100000, 1000000}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ClickOnEmptySpot)
    ->ArgsProduct({{100000, 1000000}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ClickOnShape)->ArgsProduct({{100000, 1000000}, {0, 1}})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AddRedrawRemove)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MoveOneShapeThenRedraw)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RebuildThenRedraw)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
