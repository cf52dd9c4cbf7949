/*
 * Fills a layer of an in-memory document with N selected lines, then times either encoding that
 * selection to a byte blob or decoding such a blob again. The drawing is built ahead of the timed
 * loop, so its cost stays out of the figures. N is handed to the library with the times, which
 * lets it fit a growth curve across the sizes.
 */
#include <benchmark/benchmark.h>

#include "engine/document/CDocument.h"
#include "engine/document/Layer.h"
#include "engine/document/StdFrame.h"
#include "engine/fileio/ShapesPasteboardCodec.h"
#include "engine/shapes/CQLLineShape.h"
#include "engine/shapes/DBPoint.h"
#include "engine/shapes/LinkedPoint.h"

#include <QGuiApplication>

#include <cstdlib>
#include <memory>

// Copying the selection to the shapes blob and decoding it into a pasteboard layer, for plain
// lines and for lines joined end to end by linked points; both stay linear in the shapes.
namespace {

struct Drawing {
    CDocument doc;
    Layer* layer = nullptr;

    Drawing(int64_t lines, bool linked)
    {
        doc.CreateFrame(DrawingSize {0x00010001, 72}, false, false);
        layer = doc.AddNewLayer("Plan", false);
        CQLLineShape* previous = nullptr;
        for (int64_t i = 0; i < lines; ++i) {
            const CoordPoint a(float(i % 1000), float(i / 1000));
            const CoordPoint b(a.v + 1, a.h);
            auto* line = new CQLLineShape(&a, &b, nullptr, 1);
            layer->AppendShape(line);
            // Point 1 of the line before is tied to point 0 of this one; the first line has no
            // predecessor, so N lines give N - 1 joins.
            if (linked && previous)
                ShareLinkWith(&previous->fPoints[1], previous, 1, &line->fPoints[0], line, 0);
            previous = line;
            layer->SelectShape(line, false);
        }
    }
    ~Drawing()
    {
        // This runs while the document is still open; doc itself is destroyed only after this body
        // ends.
        ClearShapeWriteIndices();
        doc.Close();
    }
};

void Copy(benchmark::State& state, bool linked)
{
    Drawing drawing(state.range(0), linked);
    for (auto _ : state)
        benchmark::DoNotOptimize(EncodeSelectedShapes(drawing.layer));
    state.SetComplexityN(state.range(0));
}

void Paste(benchmark::State& state, bool linked)
{
    Drawing drawing(state.range(0), linked);
    const QByteArray blob = EncodeSelectedShapes(drawing.layer);
    for (auto _ : state) {
        // The decoded layer dies at the end of each pass, so its teardown is part of the measured
        // time.
        std::unique_ptr<ShapesPasteboardLayer> pasted = DecodeShapesBlob(blob, drawing.layer);
        // A failed decode stops the program, so it can't pass for a very fast one.
        if (!pasted)
            std::abort();
    }
    state.SetComplexityN(state.range(0));
}

void BM_CopyLines(benchmark::State& state)
{
    Copy(state, false);
}
void BM_PasteLines(benchmark::State& state)
{
    Paste(state, false);
}
void BM_CopyLinkedLines(benchmark::State& state)
{
    Copy(state, true);
}
void BM_PasteLinkedLines(benchmark::State& state)
{
    Paste(state, true);
}

} // namespace

BENCHMARK(BM_CopyLines)
    ->RangeMultiplier(10)
    ->Range(1000, 100'000)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PasteLines)
    ->RangeMultiplier(10)
    ->Range(1000, 100'000)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);
// The library fills the range with powers of the multiplier, so the sizes are 200, 625, 3125 and
// 5000.
BENCHMARK(BM_CopyLinkedLines)
    ->RangeMultiplier(5)
    ->Range(200, 5000)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PasteLinkedLines)
    ->RangeMultiplier(5)
    ->Range(200, 5000)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // The last argument, 0, keeps a platform already set in the environment. It must come before
    // the application object, which reads the variable when constructed.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
