#include "bench/PanelBenchmarkSupport.h"

#include "app/view/DocumentFrame.h"
#include "app/view/QLDocument.h"
#include "app/view/QLPDocumentViewController.h"
#include "app/view/QLPDocumentWindowController.h"
#include "engine/dimensions/Units.h"
#include "engine/document/CDocument.h"
#include "engine/document/Layer.h"
#include "engine/shapes/CQLRectangle.h"
#include "ui/panels/QLPPanelLayersViewController.h"
#include "ui/panels/QLPResizePanelViewController.h"

#include <QApplication>
#include <QLabel>

#include <memory>

// The panels beside a drawing of many rectangles: the position-and-size panel and the layers
// panel follow a select-all, and the layers panel a large paste.
namespace {

struct PanelsWindow {
    explicit PanelsWindow(int count)
    {
        fController = ShowDrawingWindow(*fDocument);
        fLayer = fController->engineDocument()->GetActiveLayer();
        Add(count);
        for (ViewController* panel : {static_cast<ViewController*>(&fResize),
                 static_cast<ViewController*>(&fLayers)}) {
            auto* holder = dynamic_cast<QLPGlobalContextDataSourceHolder*>(panel);
            holder->setGlobalContextDataSource(fController->globalContextDataSource());
            panel->view()->show();
        }
        QCoreApplication::processEvents();
    }
    ~PanelsWindow() { fDocument->close(); }

    void Add(int count)
    {
        for (int i = 0; i < count; ++i) {
            auto* rect = new CQLRectangle(10);
            const float v = float(i / 100) * 3, h = float(i % 100) * 3;
            const CoordPoint corners[4] = {{v, h}, {v, h + 2}, {v + 2, h + 2}, {v + 2, h}};
            for (int k = 0; k < 4; ++k)
                rect->SetShapePoint(k, corners[k]);
            rect->SetSurfaceManager(fLayer);
            rect->RecalcExtents();
            fLayer->AddShape(rect, nullptr, Layer::kAddInFront | Layer::kAddKeepSelection, true);
            fAdded.Append(rect);
        }
    }

    std::shared_ptr<QLDocument> fDocument = QLDocument::make();
    QLPDocumentViewController* fController = nullptr;
    Layer* fLayer = nullptr;
    ShapeArray fAdded;
    QLPResizePanelViewController fResize;
    QLPPanelLayersViewController fLayers;
};

// Select-all of 10,000 shapes until both panels have taken it in.
void BM_SelectAllRefreshesThePanels(benchmark::State& state)
{
    PanelsWindow window(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        window.fLayer->DeselectAll();
        QCoreApplication::processEvents();
        state.ResumeTiming();
        window.fLayer->SelectShapes(&window.fAdded, false);
        QCoreApplication::processEvents();
    }
    if (window.fResize.singleObjectSelected() || !window.fResize.xPosition())
        state.SkipWithError("the position panel did not follow the selection");
}

// Adding 20,000 shapes at once: the layer's count is shown again once the burst is over.
void BM_LargePasteRefreshesTheCountOnce(benchmark::State& state)
{
    PanelsWindow window(0);
    for (auto _ : state) {
        window.Add(int(state.range(0)));
        QCoreApplication::processEvents();
    }
    state.counters["shapes"] = double(Layer::CountShapes(window.fLayer));
}

} // namespace

BENCHMARK(BM_SelectAllRefreshesThePanels)->Arg(10'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LargePasteRefreshesTheCountOnce)
    ->Arg(20'000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

int main(int argc, char** argv)
{
    return RunPanelBenchmarks(argc, argv);
}
