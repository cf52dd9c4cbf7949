/*
 * Measures bulk operations on a layer holding many lines. A Drawing owns the document and
 * remembers its lines, and the benchmarks take their shape lists from it. Setup and the return to
 * the starting state happen before the loop or between PauseTiming and ResumeTiming, so the timed
 * part is mainly the operation itself. Iteration counts are fixed.
 */
#include <benchmark/benchmark.h>

#include "engine/document/CDocument.h"
#include "engine/document/Layer.h"
#include "engine/document/StdFrame.h"
#include "engine/shapes/CQLLineShape.h"

#include <memory>
#include <vector>

// A document of a million lines on one layer: building it, selecting and deselecting every
// line, and taking half of them out as the delete command's undo record does.
namespace {

constexpr int64_t kLines = 1'000'000;

// Owns the document; layer and lines are borrowed pointers into it. They stay usable only while
// the document is open and the shapes have not been deleted.
struct Drawing {
    std::unique_ptr<CDocument> doc;
    Layer* layer = nullptr;
    std::vector<CQLShape*> lines;

    Drawing()
        : doc(std::make_unique<CDocument>())
    {
        doc->CreateFrame(DrawingSize {0x00010001, 72}, false, false);
        layer = doc->AddNewLayer("Plan", false);
        doc->SetActiveLayer(layer);
    }
    // Closes the document while it still exists; the unique_ptr destroys it afterwards.
    ~Drawing() { doc->Close(); }

    void Build(int64_t n)
    {
        lines.reserve(size_t(n));
        for (int64_t i = 0; i < n; ++i) {
            // Lays short diagonals out 1000 to a row of h. For example, i = 1234 gives a = (234,
            // 1) and b = (239, 6).
            const CoordPoint a(float(i % 1000), float(i / 1000));
            const CoordPoint b(a.v + 5, a.h + 5);
            auto* line = new CQLLineShape(&a, &b, nullptr, 1);
            layer->AddShape(line, nullptr, Layer::kAddInFront | Layer::kAddKeepSelection, true);
            lines.push_back(line);
        }
    }

    ShapeArray All() const
    {
        ShapeArray all;
        all.Reserve(lines.size());
        for (CQLShape* s : lines)
            all.Append(s);
        return all;
    }

    ShapeArray EveryOther() const
    {
        // Takes indexes 0, 2, 4 and so on, which is 500,000 of a million lines and matches the
        // halved item counts reported by the callers.
        ShapeArray half;
        half.Reserve(lines.size() / 2);
        for (size_t i = 0; i < lines.size(); i += 2)
            half.Append(lines[i]);
        return half;
    }
};

void BM_BuildLayer(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        // Held by pointer so that it can be destroyed while the clock is paused. A plain local
        // would be torn down at the end of the loop body, after timing had resumed.
        auto drawing = std::make_unique<Drawing>();
        state.ResumeTiming();
        drawing->Build(state.range(0));
        state.PauseTiming();
        drawing.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BuildLayer)->Arg(kLines)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SelectAll(benchmark::State& state)
{
    Drawing drawing;
    drawing.Build(state.range(0));
    ShapeArray all = drawing.All();
    for (auto _ : state) {
        drawing.layer->SelectShapes(&all, false);
        state.PauseTiming();
        // Empties the selection off the clock, so the next iteration again selects from nothing.
        drawing.layer->DeselectAll();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SelectAll)->Arg(kLines)->Unit(benchmark::kMillisecond)->Iterations(5);

// The select-all walk selects shape by shape, one notification each.
void BM_SelectEachShape(benchmark::State& state)
{
    Drawing drawing;
    drawing.Build(state.range(0));
    for (auto _ : state) {
        // Uses the same lines and the same untimed reset as BM_SelectAll, so the two results
        // compare one batch call with a call per shape.
        for (CQLShape* s : drawing.lines)
            drawing.layer->SelectShape(s, false);
        state.PauseTiming();
        drawing.layer->DeselectAll();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SelectEachShape)->Arg(kLines)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_DeselectAll(benchmark::State& state)
{
    Drawing drawing;
    drawing.Build(state.range(0));
    ShapeArray all = drawing.All();
    for (auto _ : state) {
        state.PauseTiming();
        // The mirror of BM_SelectAll: selecting is the untimed preparation, and it must be
        // repeated because the timed call leaves nothing selected.
        drawing.layer->SelectShapes(&all, false);
        state.ResumeTiming();
        drawing.layer->DeselectAll();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DeselectAll)->Arg(kLines)->Unit(benchmark::kMillisecond)->Iterations(5);

// Half of the selection deselected in one call.
void BM_DeselectHalf(benchmark::State& state)
{
    Drawing drawing;
    drawing.Build(state.range(0));
    ShapeArray all = drawing.All();
    ShapeArray half = drawing.EveryOther();
    for (auto _ : state) {
        state.PauseTiming();
        drawing.layer->SelectShapes(&all, false);
        state.ResumeTiming();
        drawing.layer->DeselectShapes(&half);
        state.PauseTiming();
        // The other half is still selected here. Clearing it lets each iteration start from the
        // same full selection.
        drawing.layer->DeselectAll();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0) / 2);
}
BENCHMARK(BM_DeselectHalf)->Arg(kLines)->Unit(benchmark::kMillisecond)->Iterations(5);

// Every other line taken out with its position recorded, then deleted; with the lines
// selected or not.
void BM_DeleteHalf(benchmark::State& state)
{
    const bool selected = state.range(1) != 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Built anew for every iteration, because the timed part destroys half of the lines.
        auto drawing = std::make_unique<Drawing>();
        drawing->Build(state.range(0));
        ShapeArray all = drawing->All();
        if (selected)
            drawing->layer->SelectShapes(&all, false);
        ShapeArray half = drawing->EveryOther();
        state.ResumeTiming();
        ShapePositionMap positions;
        drawing->layer->RemoveShapes(&half, &positions, true);
        // The removed shapes are no longer in the layer, so closing the document would not reach
        // them and they are deleted here. The matching entries in drawing->lines dangle from now
        // on and must not be followed.
        for (CQLShape* s : half)
            delete s;
        state.PauseTiming();
        benchmark::DoNotOptimize(positions.size());
        drawing.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0) / 2);
}
// The second argument chooses the case: 0 leaves the lines unselected, 1 selects them all before
// the removal.
BENCHMARK(BM_DeleteHalf)
    ->Args({kLines, 0})
    ->Args({kLines, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace

// Supplies a main that creates no Qt application object, so a benchmark needing one would require
// a main of its own.
BENCHMARK_MAIN();
