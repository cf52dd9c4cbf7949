/*
 * Times two sketching gestures by calling the drawing tools directly, without mouse events. Each
 * benchmark makes its own drawing, gives a tool the address of a sketch block on the stack, feeds
 * it points of one shared path with a preview synced after each move, and then builds the finished
 * shape. The block must be handed over before the first point and taken back before it goes out of
 * scope.
 */
#include <benchmark/benchmark.h>

#include "app/tools/creation/PolySketchSupport.h"
#include "app/tools/creation/QLCurveTool.h"
#include "app/tools/creation/QLPolylineTool.h"
#include "app/view/DocumentFrame.h"
#include "app/view/QLCDocument.h"
#include "engine/document/CDocument.h"
#include "engine/document/Layer.h"
#include "engine/shapes/CQLPolygonShape.h"
#include "engine/shapes/CQLSpecificBezierShape.h"
#include "platform/foundation/UndoManager.h"

#include <QApplication>

#include <cmath>
#include <memory>

// A freehand stroke of 20,000 points (the per-move update, invalidation and preview, then the
// fit and the shape) and a polyline of 2,000 vertices, each as one sketch.
namespace {

class Owner : public QLCDocumentOwner {
public:
    std::shared_ptr<UndoManager> undoManager() override { return fUndo; }
    DocumentPrintInfo& printInfo() override { return fPrintInfo; }
    std::shared_ptr<UndoManager> fUndo = std::make_shared<UndoManager>();
    DocumentPrintInfo fPrintInfo;
};

struct Drawing {
    Drawing()
    {
        // Installed before the document is made, so that the frame taken from it below comes from
        // this factory.
        DocumentFrame::InstallFactory();
        document = std::make_unique<QLCDocument>(owner, QStringLiteral("Quillon Document"));
        frame = document->document()->GetFrame();
    }
    ~Drawing()
    {
        // The factory is one setting for the whole process, so it is cleared only after the
        // document that relied on it is gone.
        document.reset();
        CDocument::SetFrameFactory(nullptr);
    }

    std::shared_ptr<Owner> owner = std::make_shared<Owner>();
    std::unique_ptr<QLCDocument> document;
    StdFrame* frame = nullptr;
};

// A stroke sweeping back and forth, `step` across per move.
CoordPoint StrokePoint(int i, float step = 6)
{
    // The path climbs for 1,000 points and comes back for 1,000: point 1500 has phase 1500 and
    // across 500, which at step 6 gives 100 + 3000 = 3100.
    const int phase = i % 2000;
    const int across = phase < 1000 ? phase : 2000 - phase;
    return CoordPoint(
        float(100 + i * 0.005 * step + 30 * step * std::sin(i * 0.01)), float(100 + step * across));
}

void BM_FreehandStroke(benchmark::State& state)
{
    Drawing drawing;
    auto tool = std::make_shared<QLCurveTool>(nullptr, drawing.frame);
    tool->setToolId(-405);
    const int points = int(state.range(0));
    // Six pixels across per move: every move is recorded.
    const float step = drawing.document->activeLayer()->SurfaceToModelLength(6);
    for (auto _ : state) {
        PolySketchBlock block;
        block.fID = CQLPolygonShape::kFreehandTypeId;
        block.fVertices.Append(StrokePoint(0, step));
        block.fExtent = CoordRect(StrokePoint(0, step), StrokePoint(0, step));
        tool->setFeedpackParams(&block);
        PolygonPreview preview; // what each redraw of the overlay converts
        for (int i = 1; i < points; ++i) {
            // Called on both sides of the update, once for the sketch as it was and once with the
            // new point in it, so each move carries both costs.
            tool->updateFeedbackForSketcherBlock(&block);
            tool->updateFreeHandSketcherBlock(&block, StrokePoint(i, step));
            tool->updateFeedbackForSketcherBlock(&block);
            benchmark::DoNotOptimize(preview.sync(block, nullptr));
        }
        LongBezSketchParamBlock bezier;
        tool->bezierParamBlockFromPolygonParamBlock(block, &bezier);
        auto shape = std::make_unique<CQLSpecificBezierShape>(bezier);
        benchmark::DoNotOptimize(shape.get());
        tool->setFeedpackParams(nullptr);
        state.counters["recorded"] = double(block.fVertices.GetCount());
        state.counters["fitted"] = double(bezier.fPoints.GetCount());
    }
}
BENCHMARK(BM_FreehandStroke)->Arg(20000)->Unit(benchmark::kMillisecond);

void BM_Polyline(benchmark::State& state)
{
    Drawing drawing;
    auto tool = std::make_shared<QLPolylineTool>(nullptr, drawing.frame);
    tool->setToolId(-392);
    const int vertices = int(state.range(0));
    for (auto _ : state) {
        PolySketchBlock block;
        tool->setupPolylineSketcher(&block, StrokePoint(0));
        PolygonPreview preview;
        for (int i = 1; i < vertices; ++i) {
            // A few rubber-band moves, then the click that fixes the vertex.
            for (int k = 0; k < 3; ++k) {
                CoordPoint p = StrokePoint(i * 10 + k);
                tool->updateFeedback();
                tool->updateBlockAndShowSizeForPoint(&p);
                tool->updateFeedback();
                benchmark::DoNotOptimize(preview.sync(block, &block.fCurrent));
            }
            // For vertex 2 the moves use path points 20, 21 and 22 and the click uses 23.
            tool->addPointToSketcher(StrokePoint(i * 10 + 3));
        }
        // Takes no arguments and works from the block the tool holds, so it has to come before
        // setPb(nullptr).
        benchmark::DoNotOptimize(tool->createPolygonShape());
        tool->setPb(nullptr);
    }
}
BENCHMARK(BM_Polyline)->Arg(2000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Qt reads this when the application object is built, so it must be set first; no display is
    // needed then.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
