#include "bench/PanelBenchmarkSupport.h"

#include "app/view/DocumentFrame.h"
#include "app/view/QLDocument.h"
#include "app/view/QLPDocumentViewController.h"
#include "app/view/QLPDocumentWindowController.h"
#include "engine/dimensions/Units.h"
#include "engine/document/CDocument.h"
#include "engine/document/Layer.h"
#include "ui/panels/QLShowSizeFloatingPalette.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QWindow>

#include <algorithm>
#include <memory>

// The show-size read-out beside the pointer of a drag: one update (text, placement and the
// events it causes), and a whole drag, which must make no window past the first gesture.
namespace {

struct ReadOutWindow {
    ReadOutWindow()
    {
        fController = ShowDrawingWindow(*fDocument);
        fController->view()->window()->activateWindow();
        fLayer = fController->engineDocument()->GetActiveLayer();
        fPalette.setActive(true);
        QCoreApplication::processEvents();
    }
    ~ReadOutWindow() { fDocument->close(); }

    // The i-th move of a drag: a line from (100, 100) to a point that wanders over the view.
    void Update(int i)
    {
        const CoordPoint to(float(100 + i % 300), float(100 + (i * 7) % 500));
        fPalette.showLineSizeForLocation(to, CoordPoint(100, 100), to);
    }
    // The i-th move of a polygon's side: two rows and its "A" and "B" markers.
    void PolyUpdate(int i)
    {
        const CoordPoint to(float(100 + i % 300), float(100 + (i * 7) % 500));
        fPalette.showPolySizeForLocation(to, CoordPoint(100, 100), to, to, CoordPoint(400, 400));
    }
    void Prepare() { fPalette.prepareToShowWithGlobalsManager(fLayer, fController->documentView()); }

    static int Windows()
    {
        return int(QApplication::topLevelWidgets().size() + QGuiApplication::allWindows().size());
    }

    std::shared_ptr<QLDocument> fDocument = QLDocument::make();
    QLPDocumentViewController* fController = nullptr;
    Layer* fLayer = nullptr;
    QLShowSizeFloatingPalette fPalette;
};

// One read-out update of a drag, with the events it posts handled; the budget is 0.2 ms.
void BM_ReadOutUpdate(benchmark::State& state)
{
    ReadOutWindow window;
    window.Prepare();
    window.Update(0);
    QCoreApplication::processEvents();
    int i = 1;
    double total = 0;
    double worst = 0;
    QElapsedTimer clock;
    for (auto _ : state) {
        clock.start();
        window.Update(i++);
        QCoreApplication::processEvents();
        const double ms = double(clock.nsecsElapsed()) / 1e6;
        total += ms;
        worst = std::max(worst, ms);
    }
    window.fPalette.hide();
    const double mean = total / double(std::max<int64_t>(1, state.iterations()));
    state.counters["mean_ms"] = mean;
    state.counters["worst_ms"] = worst;
    state.counters["within_0_2ms"] = mean < 0.2 ? 1 : 0;
}

// A drag of N updates (line and polygon read-outs, markers included) after a first gesture has
// made the palette's windows: no window is made during it, and none is left shown after it.
void BM_DragMakesNoWindow(benchmark::State& state)
{
    ReadOutWindow window;
    window.Prepare();
    window.PolyUpdate(0);
    window.fPalette.hide();
    QCoreApplication::processEvents();
    const int n = int(state.range(0));
    int made = 0;
    int shownAfter = 0;
    for (auto _ : state) {
        const int before = ReadOutWindow::Windows();
        int most = before;
        window.Prepare();
        for (int i = 0; i < n; ++i) {
            if (i % 2)
                window.PolyUpdate(i);
            else
                window.Update(i);
            if (i % 50 == 0)
                QCoreApplication::processEvents();
            most = std::max(most, ReadOutWindow::Windows());
        }
        window.fPalette.hide();
        QCoreApplication::processEvents();
        made += std::max(most, ReadOutWindow::Windows()) - before;
        for (QWidget* w : {window.fPalette.window(), window.fPalette.polyALabelWindow(),
                 window.fPalette.polyBLabelWindow()})
            shownAfter += w && w->isVisible();
    }
    state.counters["windows"] = ReadOutWindow::Windows();
    state.counters["windows_made_during_drags"] = made;
    state.counters["shown_after_drags"] = shownAfter;
    if (made || shownAfter)
        state.SkipWithError("a drag made or left a window");
}

} // namespace

BENCHMARK(BM_ReadOutUpdate)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DragMakesNoWindow)->Arg(2'000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return RunPanelBenchmarks(argc, argv);
}
