/*
 * Times writing a large drawing to a memory stream and reading it back, with no disk involved.
 * Both benchmarks share one drawing, built on first use and kept until the process ends, so
 * neither may change it. The open benchmark writes its own stream before timing, and so does not
 * depend on the save benchmark having run.
 */
#include <benchmark/benchmark.h>

#include "engine/document/CDocument.h"
#include "engine/document/Layer.h"
#include "engine/document/StdFrame.h"
#include "engine/fileio/NativeDocument.h"
#include "engine/shapes/CQLLineShape.h"
#include "engine/stream/QLMemoryStream.h"

#include <QGuiApplication>

#include <cstdlib>
#include <memory>

// Saving a drawing of a million lines to the native format and opening it again.
namespace {

constexpr int64_t kLines = 1'000'000;

// Takes null, so a failed read can be passed straight in. Close() comes before the delete, as in
// ~Drawing, where the unique_ptr deletes afterwards.
void CloseDocument(CDocument* doc)
{
    if (doc) {
        doc->Close();
        delete doc;
    }
}

struct Drawing {
    std::unique_ptr<CDocument> doc = std::make_unique<CDocument>();

    Drawing()
    {
        doc->CreateFrame(DrawingSize {0x00010001, 72}, false, false);
        Layer* layer = doc->AddNewLayer("Plan", false);
        doc->SetActiveLayer(layer);
        for (int64_t i = 0; i < kLines; ++i) {
            const CoordPoint a(float(i % 1000), float(i / 1000));
            const CoordPoint b(a.v + 5, a.h + 5);
            layer->AppendShape(new CQLLineShape(&a, &b, nullptr, 1));
        }
    }
    ~Drawing() { doc->Close(); }
};

Drawing& TheDrawing()
{
    // Built by whichever benchmark calls first; that call is made before the timed loop, so
    // building is not counted.
    static Drawing drawing;
    return drawing;
}

void BM_SaveMillionLines(benchmark::State& state)
{
    Drawing& d = TheDrawing();
    int32_t size = 0;
    for (auto _ : state) {
        // A new stream each time, so its growth from empty is part of the figure.
        QLMemoryStream out;
        if (WriteNativeDocument(&out, d.doc.get()) != 0)
            state.SkipWithError("write failed");
        size = out.GetLength();
        benchmark::DoNotOptimize(out.GetData());
    }
    state.counters["file_bytes"] = double(size);
}
BENCHMARK(BM_SaveMillionLines)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_OpenMillionLines(benchmark::State& state)
{
    QLMemoryStream file;
    if (WriteNativeDocument(&file, TheDrawing().doc.get()) != 0) {
        state.SkipWithError("write failed");
        return;
    }
    for (auto _ : state) {
        // Every read must start at the first byte again, since the stream is shared by all
        // iterations.
        file.SetMarker(0, kFromStart);
        short code = 0;
        CDocument* doc = ReadNativeDocument(&file, false, &code);
        // The null test comes first because the count needs a document.
        if (!doc || Layer::CountShapes(doc->GetFirstLayer()) != uint64_t(kLines))
            state.SkipWithError("read failed");
        // Freeing a million shapes is left out of the opening time.
        state.PauseTiming();
        CloseDocument(doc);
        state.ResumeTiming();
    }
    state.counters["file_bytes"] = double(file.GetLength());
}
BENCHMARK(BM_OpenMillionLines)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
