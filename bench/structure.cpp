/*
 * Times three undoable edits of a layer: delete, bring to front and move. Each iteration does the
 * edit and undoes it, so that the next one starts from the same layer. A fixture owns the lines
 * while the layer only links them, and each benchmark runs with 16,384, 65,536 and 262,144 lines
 * to fit how the time grows.
 */
#include <benchmark/benchmark.h>

#include "engine/document/Layer.h"
#include "engine/shapes/CQLLineShape.h"
#include "engine/undo/DeleteSelectionUndoInfo.h"
#include "engine/undo/MoveUndoInfo.h"
#include "engine/undo/ZOrderUndoInfo.h"

#include <memory>
#include <vector>

// Structure edits over a layer of lines of which every other one is selected.
namespace {

struct LineLayer {
    explicit LineLayer(int count)
    {
        fLines.reserve(size_t(count));
        for (int i = 0; i < count; ++i) {
            const CoordPoint a(float(i), 0), b(float(i), 5);
            auto line = std::make_unique<CQLLineShape>(&a, &b, nullptr, 0);
            fLayer.LinkAfter(line.get(), fLayer.GetLastShape());
            line->SetSurfaceManager(&fLayer);
            // Moving the pointer leaves the line at the same address, so the layer's link to it
            // stays good.
            fLines.push_back(std::move(line));
        }
    }
    ~LineLayer()
    {
        // fLines is declared after fLayer and is destroyed first, so the layer has to let go of
        // the selection and the lines here, before they are freed.
        fLayer.DeselectAll();
        for (auto& line : fLines)
            fLayer.UnlinkShape(line.get());
    }
    void SelectEveryOther()
    {
        fLayer.DeselectAll();
        ShapeArray half;
        for (size_t i = 0; i < fLines.size(); i += 2)
            half.Append(fLines[i].get());
        fLayer.SelectShapes(&half, false);
    }
    Layer fLayer;
    std::vector<std::unique_ptr<CQLLineShape>> fLines;
};

// Delete and undo: the shapes go out and come back at their places.
void BM_DeleteAndUndo(benchmark::State& state)
{
    LineLayer lines(int(state.range(0)));
    for (auto _ : state) {
        lines.SelectEveryOther();
        // Made after the selection, since the record is given just the layer and has to find there
        // what is selected.
        DeleteSelectionUndoInfo record(&lines.fLayer);
        record.Do();
        record.UndoRedo();
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_DeleteAndUndo)
    ->RangeMultiplier(4)
    ->Range(1 << 14, 1 << 18)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

// Bring to front and undo.
void BM_BringToFrontAndUndo(benchmark::State& state)
{
    LineLayer lines(int(state.range(0)));
    for (auto _ : state) {
        lines.SelectEveryOther();
        BringToFrontUndoInfo record(&lines.fLayer);
        record.Do();
        record.UndoRedo();
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_BringToFrontAndUndo)
    ->RangeMultiplier(4)
    ->Range(1 << 14, 1 << 18)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

// A move of the selection and its undo.
void BM_MoveAndUndo(benchmark::State& state)
{
    LineLayer lines(int(state.range(0)));
    // Selected once, outside the timing; the other two edits select again in each iteration and
    // time that as well.
    lines.SelectEveryOther();
    for (auto _ : state) {
        MoveUndoInfo record(
            &lines.fLayer, lines.fLayer.GetSelection(), CoordPoint(1, 1), false, false);
        record.Do();
        record.UndoRedo();
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_MoveAndUndo)
    ->RangeMultiplier(4)
    ->Range(1 << 14, 1 << 18)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

} // namespace
BENCHMARK_MAIN();
