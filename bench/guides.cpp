/*
 * Times a one-unit diagonal scroll of a document view that carries many guides. The benchmark
 * wires an engine view into a scroll view, spreads guides over the visible area through a guide
 * manager, then scrolls back and forth. The guide manager points into both the scroll view and the
 * frame, so it has to go before they do.
 */
#include <benchmark/benchmark.h>

#include "app/view/DocumentFrame.h"
#include "app/view/QLCDocument.h"
#include "app/view/QLCDocumentScreenView.h"
#include "app/view/QLDocumentScreenView.h"
#include "app/view/QLDocumentScrollView.h"
#include "app/view/QLPGuideManager.h"
#include "engine/dimensions/Units.h"
#include "engine/document/CDocument.h"
#include "platform/foundation/UndoManager.h"

#include <QApplication>

#include <chrono>
#include <memory>

// One scroll step of a drawing with 500 guides: every guide view is refitted to the new
// visible area. Each step should take well under 2 ms.
namespace {

constexpr int kGuides = 500;

class Owner : public QLCDocumentOwner {
public:
    std::shared_ptr<UndoManager> undoManager() override { return fUndo; }
    DocumentPrintInfo& printInfo() override { return fPrintInfo; }
    std::shared_ptr<UndoManager> fUndo = std::make_shared<UndoManager>();
    DocumentPrintInfo fPrintInfo;
};

void BM_ScrollRefitsGuides(benchmark::State& state)
{
    InitScreenResolutionUnits(98);
    DocumentFrame::InstallFactory();
    auto owner = std::make_shared<Owner>();
    auto document = std::make_unique<QLCDocument>(owner, QStringLiteral("Quillon Document"));
    auto scrollView = std::make_unique<QLDocumentScrollView>();
    QLDocumentScrollView& scroll = *scrollView;
    auto* view = new QLDocumentScreenView();
    std::shared_ptr<QLCDocumentScreenView> engine(document->createDocumentScreenView().release());
    scroll.setDocumentView(view);
    view->setCDocumentView(engine);
    // The size has to be set before visibleDocumentRect is read, since the guides are spread over
    // that area.
    scroll.resize(1200, 800);
    StdFrame* frame = engine->frame();
    frame->SetShowGuides(true);
    {
        QLPGuideManager guides(&scroll, frame);
        const QRectF visible = scroll.visibleDocumentRect();
        for (int i = 0; i < kGuides; ++i) {
            const bool vertical = i % 2 == 0;
            const double span = vertical ? visible.width() : visible.height();
            const double start = vertical ? visible.left() : visible.top();
            // The remainder keeps every guide inside the visible area, and int(span) must be at
            // least 1. With a span of 900, guide 200 is vertical and lands 1400 % 900 = 500 past
            // the left edge.
            guides.cGuideManager().appendGuideAt(start + (i * 7) % int(span), vertical);
        }
        guides.rebuildGuideViews();
        double step = 1;
        double worst = 0;
        for (auto _ : state) {
            const auto begin = std::chrono::steady_clock::now();
            scroll.scrollDocumentPointToTopLeft(
                scroll.visibleDocumentRect().topLeft() + QPointF(step, step));
            const double ms = std::chrono::duration<double, std::milli>(
                std::chrono::steady_clock::now() - begin)
                                  .count();
            worst = std::max(worst, ms);
            // Reversing the step brings the view back every second pass, so it does not drift away
            // from the guides however many passes run.
            step = -step;
        }
        state.counters["guides"] = double(guides.guideViews().size());
        state.counters["worst_ms"] = worst;
    }
    // Torn down from the outside in: the scroll view, this function's hold on the engine view,
    // then the document that made it.
    scrollView.reset();
    engine.reset();
    document.reset();
    // The library may call this function several times while it settles the number of passes; each
    // call installs the factory again at its top.
    CDocument::SetFrameFactory(nullptr);
}
BENCHMARK(BM_ScrollRefitsGuides)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
