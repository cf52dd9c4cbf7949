#include <benchmark/benchmark.h>

#include "engine/document/CDocument.h"
#include "engine/document/Layer.h"
#include "engine/shapes/CQLLineShape.h"
#include "engine/undo/CUndoManager.h"
#include "platform/foundation/RecordingUndoManager.h"
#include "engine/document/CGradientPattern.h"
#include "engine/shapes/CQLFillShape.h"
#include "ui/panels/attributes/QLPColorManager.h"
#include "ui/panels/attributes/QLPGeneralAttributeUtils.h"
#include "ui/panels/attributes/QLPGradientWindowController.h"

#include <QApplication>
#include <QMouseEvent>

#include <memory>

// A pen-width change over a selection of lines while an attribute model watches it and tells
// a panel, which only counts what it hears.
namespace {

class CountingPanel : public QLPGeneralAttributeUtilsDelegete {
public:
    void updateFill() override { ++fCalls; }
    void updateFillOpacity(float) override { ++fCalls; }
    void updateParallelLine() override { ++fCalls; }
    void updateParallelLineOpacity(float) override { ++fCalls; }
    void updatePen() override { ++fCalls; }
    void updatePenOpacity(float) override { ++fCalls; }
    void updateLineWidth(int index) override
    {
        ++fCalls;
        fLastWidth = index;
    }
    void updateLineStyle(int) override { ++fCalls; }
    void updateEndCap1(int) override { ++fCalls; }
    void updateEndCap2(int) override { ++fCalls; }
    void updateEndCap1Ratio(float) override { ++fCalls; }
    void updateEndCap2Ratio(float) override { ++fCalls; }
    void updateAvailability(const QLPGeneralAttributeAvailability&) override { ++fCalls; }
    void patternsDidChange() override { ++fCalls; }
    int64_t fCalls = 0;
    int fLastWidth = 0;
};

struct SelectedLines {
    explicit SelectedLines(int count)
    {
        fUndo->setGroupsByEvent(false);
        fUndo->setLevelsOfUndo(4);
        fDoc.SetUndoManager(new CUndoManager(fUndo));
        fLayer = fDoc.AddNewLayer("Layer", false);
        fDoc.SetActiveLayer(fLayer);
        ShapeArray lines;
        for (int i = 0; i < count; ++i) {
            const CoordPoint a(float(i % 100) * 10, float(i / 100) * 10);
            const CoordPoint b(a.v + 5, a.h + 5);
            PenModel pen;
            pen.SetWidth(1);
            auto* line = new CQLLineShape(&a, &b, &pen, 0);
            fLayer->AddShape(line, nullptr, Layer::kAddInFront | Layer::kAddKeepSelection, false);
            lines.Append(line);
        }
        fLayer->SelectShapes(&lines, false);
        fUtils = std::make_unique<QLPGeneralAttributeUtils>(&fDoc);
        fUtils->setDelegate(&fPanel);
        fUtils->startObserving();
    }
    ~SelectedLines()
    {
        fUtils.reset();
        fDoc.Close();
    }
    std::shared_ptr<RecordingUndoManager> fUndo = std::make_shared<RecordingUndoManager>();
    CDocument fDoc;
    Layer* fLayer = nullptr;
    CountingPanel fPanel;
    std::unique_ptr<QLPGeneralAttributeUtils> fUtils;
};

void BM_PenWidthChangeWhileObserved(benchmark::State& state)
{
    SelectedLines lines(int(state.range(0)));
    float width = 2;
    for (auto _ : state) {
        lines.fUtils->setLineWeight(width);
        width = width == 2 ? 3 : 2;
    }
    state.counters["refreshes"]
        = benchmark::Counter(double(lines.fPanel.fCalls), benchmark::Counter::kAvgIterations);
    state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_PenWidthChangeWhileObserved)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(40000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// The same change taken back through the undo manager.
void BM_PenWidthUndoWhileObserved(benchmark::State& state)
{
    SelectedLines lines(int(state.range(0)));
    lines.fUtils->setLineWeight(2);
    for (auto _ : state) {
        lines.fUndo->undo();
        lines.fUndo->redo();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0) * 2);
}
BENCHMARK(BM_PenWidthUndoWhileObserved)->Arg(10000)->Unit(benchmark::kMillisecond);

// A lock command over the selection: every shape's lock change refreshes everything.
void BM_LockRunWhileObserved(benchmark::State& state)
{
    SelectedLines lines(int(state.range(0)));
    const ShapeArray selection = lines.fLayer->GetSelection();
    bool lock = true;
    for (auto _ : state) {
        for (CQLShape* s : selection)
            s->SetLocked(lock);
        lock = !lock;
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(BM_LockRunWhileObserved)->Arg(10000)->Unit(benchmark::kMillisecond);

// One drag step in the gradient editor's preview with Preview on: the radial centre moves and
// the drawing's gradient is replaced, over a drawing whose shapes all fill with it.
struct GradientDrawing : QLPGradientWindowControllerDelegate {
    explicit GradientDrawing(int count)
    {
        fLayer = fDoc.AddNewLayer("Layer", false);
        fDoc.SetActiveLayer(fLayer);
        TDynamicArray<GradientStop> stops;
        stops.Append(GradientStop {1, 1, 1, 1, 0});
        stops.Append(GradientStop {0, 0, 0, 1, 1});
        fDoc.InsertPattern(new CGradientPattern(0, stops, 0, 0.5, 0.5), 0);
        for (int i = 0; i < count; ++i) {
            auto* shape = new CQLFillShape;
            shape->fShapeType = 20;
            shape->SetFillModel(FillModel(2, 1, 1, 1));
            fLayer->AddShape(shape, nullptr, Layer::kAddInFront, false);
        }
        fManager = std::make_unique<QLPColorManager>(&fDoc);
        fEditor.setGradient(fManager->gradientAtIndex(0));
        fEditor.setDelegate(this);
        fEditor.window()->resize(400, 300);
        fEditor.previewCheckButton()->setChecked(true);
    }
    ~GradientDrawing()
    {
        fManager->restorePreview();
        fManager.reset();
        fDoc.Close();
    }
    void gradientWindowControllerPreview(QLPGradientWindowController* c, bool edited) override
    {
        const auto& g = edited ? c->gradient() : c->initialGradient();
        if (g)
            fManager->updatePreviewWithGradient(*g, 0);
    }
    void gradientWindowControllerApplyToSelected(QLPGradientWindowController*) override { }
    void DragTo(QPointF at)
    {
        QWidget* preview = fEditor.gradientPreview();
        QMouseEvent move(QEvent::MouseMove, at, preview->mapToGlobal(at), Qt::NoButton,
            Qt::LeftButton, {});
        QApplication::sendEvent(preview, &move);
    }

    CDocument fDoc;
    Layer* fLayer = nullptr;
    std::unique_ptr<QLPColorManager> fManager;
    QLPGradientWindowController fEditor {0, 0};
};

void BM_GradientPreviewDragStep(benchmark::State& state)
{
    GradientDrawing drawing(int(state.range(0)));
    bool left = true;
    for (auto _ : state) {
        drawing.DragTo(left ? QPointF(20, 30) : QPointF(50, 40));
        left = !left;
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
}
// Under 20 ms a step at 100,000 shapes.
BENCHMARK(BM_GradientPreviewDragStep)->Arg(100000)->Unit(benchmark::kMillisecond);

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
