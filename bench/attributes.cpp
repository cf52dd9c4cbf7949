#include "bench/PanelBenchmarkSupport.h"
#include "bench/PictureComparison.h"

#include "app/view/QLCDocumentScreenView.h"
#include "app/view/QLDocumentScreenView.h"
#include "engine/shapes/DrawingDefaults.h"
#include "ui/panels/attributes/QLPPropertiesColorsLinesController.h"

#include "engine/document/CDocument.h"
#include "engine/document/Layer.h"
#include "engine/shapes/CQLLineShape.h"
#include "engine/undo/CUndoManager.h"
#include "platform/foundation/RecordingUndoManager.h"
#include "platform/graphics/QtPaintConversions.h"
#include "platform/graphics/RecordingGraphicsContext.h"
#include "engine/document/CGradientPattern.h"
#include "engine/shapes/CQLFillShape.h"
#include "ui/panels/attributes/QLPColorManager.h"
#include "ui/panels/attributes/QLPGeneralAttributeUtils.h"
#include "ui/panels/attributes/QLPGradientWindowController.h"

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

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

// The drawing's window with 100,000 lines fitted in its view, all selected, and the
// Properties panel beside it.
struct RestyleWindow {
    explicit RestyleWindow(int count)
    {
        fController = ShowDrawingWindow(*fDocument);
        fDoc = fController->engineDocument();
        fLayer = fController->activeLayer();
        auto* frame = dynamic_cast<DocumentFrame*>(fDoc->GetFrame());
        const CoordRect extent = frame->GetExtent();
        std::mt19937 random(7);
        std::uniform_real_distribution<float> v(extent.top, extent.bottom - 20);
        std::uniform_real_distribution<float> h(extent.left, extent.right - 30);
        PenModel pen;
        InitDefaultPenModel(&pen);
        for (int i = 0; i < count; ++i) {
            const CoordPoint a(v(random), h(random));
            const CoordPoint b(a.v + 20, a.h + 30);
            auto* line = new CQLLineShape(&a, &b, &pen, 0);
            fLayer->AddShape(line, nullptr, Layer::kAddInFront | Layer::kAddKeepSelection, true);
            fLines.Append(line);
            fSegments.emplace_back(a.h, a.v, b.h, b.v);
        }
        QLDocumentScreenView* view = fController->documentView();
        const double factor = std::min(view->width() / double(extent.right - extent.left),
            view->height() / double(extent.bottom - extent.top));
        frame->ZoomBy(CPoint(0, 0), true, float(factor / frame->GetZoom()));
        fController->engineView()->scrollToDocumentArea();
        fLayer->SelectShapes(&fLines, true);
        fPanel.setGlobalContextDataSource(fController->globalContextDataSource());
        fPanel.view()->show();
        QCoreApplication::processEvents();
        view->repaint();
    }
    ~RestyleWindow()
    {
        fPanel.setGlobalContextDataSource(nullptr);
        fDocument->close();
    }

    // The weight typed into the panel's field and committed with Return.
    void TypeWeight(const QString& text)
    {
        QLineEdit* edit = fPanel.lineWidthComboBox()->lineEdit();
        edit->setFocus();
        edit->setText(text);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(edit, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(edit, &release);
    }

    // The pen the view strokes the lines with, from a recording of its drawing around the
    // middle of the first line: its width in pixels, ends, antialiasing, colour and, for a
    // pattern, the tile and where it lies on the view's pixels.
    struct ViewPen {
        double pixels = 1;
        Qt::PenCapStyle cap = Qt::FlatCap;
        bool antialiased = true;
        QColor colour = Qt::black;
        bool patterned = false;
        QImage tile;
        QTransform tileToPixels;
    };
    ViewPen RecordViewPen()
    {
        QLDocumentScreenView* view = fController->documentView();
        const QPointF o = view->viewOrigin();
        RecordingGraphicsContext context(AffineTransform {1, 0, 0, -1, 0, double(view->height())});
        context.TranslateCTM(-o.x(), -o.y());
        auto* frame = dynamic_cast<DocumentFrame*>(fDoc->GetFrame());
        const double zoom = frame->GetZoom() * fLayer->GetDrawingScale();
        const QRectF dirty(fSegments.front().center() * zoom - QPointF(2, 2), QSizeF(4, 4));
        context.ClipToRect(GRect {dirty.x(), dirty.y(), dirty.width(), dirty.height()});
        fController->engineView()->drawRect(dirty, context);
        // A line's stroke: one segment in a solid pen (not the grid's dashes nor the
        // selection's outline).
        const RecordedCall* stroke = nullptr;
        for (const RecordedCall& call : context.Calls())
            if (call.name == "StrokePath" && call.elements.size() == 2
                && call.state.dash.IsSolid()) {
                stroke = &call;
                break;
            }
        if (!stroke) {
            std::fprintf(stderr, "no line was stroked\n");
            std::abort();
        }
        const GraphicsState& s = stroke->state;
        ViewPen p;
        p.pixels = s.DeviceLineWidth();
        p.cap = ToQtCap(s.lineCap);
        p.antialiased = s.Antialiased();
        p.colour = QColor::fromRgbF(float(s.stroke.color[0]), float(s.stroke.color[1]),
            float(s.stroke.color[2]), float(s.stroke.color[3] * s.alpha));
        p.patterned = s.stroke.UsesPattern() && !s.stroke.pattern.IsNull();
        if (p.patterned) {
            // As the view's context lays it: tile, pattern, phase, then the flip to pixels.
            const Pattern& pattern = s.stroke.pattern;
            p.tile = pattern.GetTile();
            p.tileToPixels = pattern.GetTileToPatternTransform().ToQTransform()
                * pattern.GetMatrix().ToQTransform()
                * QTransform::fromTranslate(s.patternPhase.width, s.patternPhase.height)
                * QTransform(1, 0, 0, -1, 0, view->height());
        }
        return p;
    }

    // The same lines with bare QPainter into the view's size, clipped to it, with the pen the
    // view strokes them with. A run of lines in a patterned pen is outlined by Qt as one path,
    // whose crossings it covers once: each on its own gives the pixels of separate shapes.
    void BarePaint(QImage& image, const ViewPen& pen, bool eachOnItsOwn)
    {
        auto* frame = dynamic_cast<DocumentFrame*>(fDoc->GetFrame());
        const double zoom = frame->GetZoom() * fLayer->GetDrawingScale();
        const QPointF o = fController->documentView()->viewOrigin();
        QPainter painter(&image);
        painter.setClipRect(image.rect());
        painter.fillRect(image.rect(), Qt::white);
        painter.setRenderHint(QPainter::Antialiasing, pen.antialiased);
        painter.translate(-o);
        painter.scale(zoom, zoom);
        QPen q(pen.colour, pen.pixels / zoom, Qt::SolidLine, pen.cap, Qt::SvgMiterJoin);
        if (pen.patterned) {
            QBrush brush(pen.tile);
            brush.setTransform(pen.tileToPixels * painter.worldTransform().inverted());
            q.setBrush(brush);
        }
        painter.setPen(q);
        if (eachOnItsOwn) {
            for (const QLineF& line : fSegments)
                painter.drawLine(line);
        } else {
            painter.drawLines(fSegments.data(), int(fSegments.size()));
        }
    }

    std::shared_ptr<QLDocument> fDocument = QLDocument::make();
    QLPDocumentViewController* fController = nullptr;
    CDocument* fDoc = nullptr;
    Layer* fLayer = nullptr;
    ShapeArray fLines;
    std::vector<QLineF> fSegments;
    QLPPropertiesColorsLinesController fPanel;
};

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// A weight (0), a pen colour (1) or a pen pattern (2) set on 100,000 selected lines from the
// Properties panel, until every line has it and the panel has heard; then the view's redraw
// against bare QPainter drawing the same lines with the pen the view draws them with, taken
// from a recording of its drawing after each change (for a pattern, a pen whose brush is the
// view's tile, laid on the same pixels). Targets: 0.2 s, 1.1x.
void BM_RestyleSelectionInTheWindow(benchmark::State& state)
{
    RestyleWindow window(100'000);
    const int kind = int(state.range(0));
    QLDocumentScreenView* view = window.fController->documentView();
    QImage bare(view->size(), QImage::Format_ARGB32_Premultiplied);
    double apply = 0, redraw = 0, floor = 0, runFloor = 0;
    RestyleWindow::ViewPen pen;
    bool every = true;
    int step = 0;
    // Two dark colours of the document's list.
    std::vector<std::pair<float, int>> dark;
    const auto& colours = window.fDoc->GetColors();
    for (size_t i = 0; i < colours.size(); ++i)
        dark.emplace_back(colours[i].fRed + colours[i].fGreen + colours[i].fBlue, int(i));
    std::sort(dark.begin(), dark.end());
    for (auto _ : state) {
        const bool odd = (step++ % 2) != 0;
        PaintTimer paints(view);
        auto start = Clock::now();
        if (kind == 0)
            window.TypeWeight(odd ? QStringLiteral("1") : QStringLiteral("2"));
        else if (kind == 1)
            // The panel counts the colours from 1: 0 is no pen.
            window.fPanel.attrManager()->setPenColorIndex(dark[odd ? 0 : 1].second + 1);
        else
            window.fPanel.attrManager()->setPenPatternIndex(odd ? 1 : 2);
        QCoreApplication::processEvents();
        if (paints.fPaints == 0)
            view->repaint();
        apply += SecondsSince(start) - paints.fSeconds;
        redraw += paints.fSeconds;
        for (CQLShape* line : window.fLines) {
            const PenModel pen = line->GetPenModel();
            if (kind == 0 && pen.GetWidth() != (odd ? 1.0f : 2.0f))
                every = false;
        }
        pen = window.RecordViewPen();
        if (pen.patterned) {
            start = Clock::now();
            window.BarePaint(bare, pen, false);
            runFloor += SecondsSince(start);
        }
        start = Clock::now();
        window.BarePaint(bare, pen, pen.patterned);
        floor += SecondsSince(start);
    }
    if (!every)
        state.SkipWithError("a line did not take the weight");
    // Like for like: the floor's pixels against the view's.
    {
        const QImage shown = view->grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        if (qEnvironmentVariableIsSet("QUILLON_BENCH_DUMP")) {
            shown.save(QStringLiteral("/tmp/i88b_view.png"));
            bare.save(QStringLiteral("/tmp/i88b_floor.png"));
        }
        // Over where the lines lie: the view's page surround and grid are not the floor's.
        QRectF lines;
        for (const QLineF& l : window.fSegments)
            lines |= QRectF(l.p1(), l.p2()).normalized();
        auto* frame = dynamic_cast<DocumentFrame*>(window.fDoc->GetFrame());
        const double zoom = frame->GetZoom() * window.fLayer->GetDrawingScale();
        const QRect area = QRectF(lines.topLeft() * zoom, lines.size() * zoom)
                               .translated(-view->viewOrigin())
                               .toAlignedRect()
                               .intersected(bare.rect())
                               .intersected(shown.rect());
        int64_t inked = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                inked += qGray(bare.pixel(x, y)) < 128;
        const double pixels = std::max(1.0, double(area.width()) * area.height());
        state.counters["pixels_differing_from_view"] = DifferingShare(shown, bare, area);
        // Pixels darker than mid grey: none for a pattern of light grey, as the view draws it.
        state.counters["floor_inked_share"] = double(inked) / pixels;
    }
    std::fprintf(stderr,
        "restyle %d: the floor strokes %g pixels, cap %d, antialiased %d, colour %s, %s\n", kind,
        pen.pixels, int(pen.cap), int(pen.antialiased),
        qPrintable(pen.colour.name(QColor::HexArgb)),
        pen.patterned ? qPrintable(QStringLiteral("with the view's %1x%2 pattern tile (%3 first) "
                                                  "as its brush, on the same pixels, "
                                                  "each line on its own")
                                       .arg(pen.tile.width())
                                       .arg(pen.tile.height())
                                       .arg(pen.tile.pixelColor(0, 0).name()))
                      : "in a plain colour");
    state.counters["pen_pixels"] = pen.pixels;
    state.counters["floor_patterned"] = pen.patterned ? 1 : 0;
    const double n = double(state.iterations());
    state.counters["apply_s"] = apply / n;
    state.counters["target_apply_s"] = 0.2;
    state.counters["redraw_ms"] = 1000 * redraw / n;
    state.counters["floor_ms"] = 1000 * floor / n;
    state.counters["redraw_ratio"] = floor > 0 ? redraw / floor : 0;
    state.counters["target_redraw_ratio"] = 1.1;
    if (pen.patterned) {
        // The floor as one run of lines, for comparison: fewer outlines, other pixels.
        state.counters["floor_one_run_ms"] = 1000 * runFloor / n;
        state.counters["redraw_ratio_to_one_run"] = runFloor > 0 ? redraw / runFloor : 0;
    }
}
BENCHMARK(BM_RestyleSelectionInTheWindow)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(4);

} // namespace

int main(int argc, char** argv)
{
    return RunPanelBenchmarks(argc, argv);
}
