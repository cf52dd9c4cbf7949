#include <benchmark/benchmark.h>

#include "bench/PictureComparison.h"
#include "app/view/DocumentFrame.h"
#include "app/view/QLCDocument.h"
#include "app/view/QLCDocumentScreenView.h"
#include "app/view/QLDocumentScreenView.h"
#include "app/view/QLDocumentScrollView.h"
#include "engine/document/CDocument.h"
#include "engine/shapes/DrawingDefaults.h"
#include "engine/document/Layer.h"
#include "engine/dimensions/Units.h"
#include "engine/shapes/CQLLineShape.h"
#include "platform/graphics/QtPaintConversions.h"
#include "platform/graphics/RecordingGraphicsContext.h"
#include "platform/graphics/WindowGraphicsContext.h"

#include <QApplication>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

// Drawing a document of a million lines through the drawing view.
namespace {

constexpr int kLines = 1000000;
const QSize kViewport(1000, 700);

// Counts the pixels each repaint covers.
class CountingView : public QLDocumentScreenView {
public:
    long fPainted = 0;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        fPainted += long(event->rect().width()) * event->rect().height();
        QLDocumentScreenView::paintEvent(event);
    }
};

class NoOwner : public QLCDocumentOwner {
public:
    std::shared_ptr<UndoManager> undoManager() override { return nullptr; }
    DocumentPrintInfo& printInfo() override { return fInfo; }
    DocumentPrintInfo fInfo;
};

struct Scene {
    Scene()
    {
        InitScreenResolutionUnits(98);
        DocumentFrame::InstallFactory();
        fDocument = std::make_unique<QLCDocument>(fOwner, QStringLiteral("Quillon Document"));
        fFrame = dynamic_cast<DocumentFrame*>(fDocument->document()->GetFrame());
        Layer* layer = fDocument->activeLayer();
        const CoordRect extent = fFrame->GetExtent();
        std::mt19937 random(7);
        std::uniform_real_distribution<float> v(extent.top, extent.bottom);
        std::uniform_real_distribution<float> h(extent.left, extent.right);
        PenModel pen;
        InitDefaultPenModel(&pen);
        for (int i = 0; i < kLines; ++i) {
            const CoordPoint a(v(random), h(random));
            const CoordPoint b(a.v + 20, a.h + 30);
            layer->AddShape(
                new CQLLineShape(&a, &b, &pen, 0), layer->GetLastShape(), Layer::kAddInFront, true);
            fSegments.emplace_back(a.h, a.v, b.h, b.v);
        }
        fScroll = std::make_unique<QLDocumentScrollView>();
        fView = new CountingView();
        fEngine = std::shared_ptr<QLCDocumentScreenView>(
            fDocument->createDocumentScreenView().release());
        fScroll->setDocumentView(fView);
        fView->setCDocumentView(fEngine);
        fScroll->resize(kViewport);
        fScroll->show();
        // Fit to window.
        const double factor = std::min(kViewport.width() / double(extent.right - extent.left),
            kViewport.height() / double(extent.bottom - extent.top));
        fFrame->ZoomBy(CPoint(0, 0), true, float(factor));
        fEngine->scrollToDocumentArea();
        QApplication::processEvents();
    }
    ~Scene()
    {
        fScroll.reset();
        fEngine.reset();
        fDocument.reset();
    }

    // One paint of the dirty rectangle (widget pixels) into an image the viewport's size.
    void Paint(QImage& image, const QRectF& dirty)
    {
        QPainter painter(&image);
        WindowGraphicsContext context(
            painter, GSize {double(image.width()), double(image.height())});
        Paint(context, dirty);
    }

    void Paint(GraphicsContext& context, const QRectF& dirty)
    {
        const QPointF o = fView->viewOrigin();
        context.TranslateCTM(-o.x(), -o.y());
        const QRectF d = dirty.translated(o);
        context.ClipToRect(GRect {d.x(), d.y(), d.width(), d.height()});
        fEngine->drawRect(d, context);
    }

    std::shared_ptr<QLCDocumentOwner> fOwner = std::make_shared<NoOwner>();
    std::unique_ptr<QLCDocument> fDocument;
    DocumentFrame* fFrame = nullptr;
    std::unique_ptr<QLDocumentScrollView> fScroll;
    CountingView* fView = nullptr;
    std::shared_ptr<QLCDocumentScreenView> fEngine;
    std::vector<QLineF> fSegments;
};

// Made on first use and gone before the application: its widgets cannot outlive it.
std::unique_ptr<Scene> gScene;

Scene& TheScene()
{
    if (!gScene)
        gScene = std::make_unique<Scene>();
    return *gScene;
}

void BM_FullRedrawFitToWindow(benchmark::State& state)
{
    Scene& scene = TheScene();
    QImage image(scene.fView->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state)
        scene.Paint(image, QRectF(QPointF(0, 0), QSizeF(image.size())));
    state.counters["lines"] = kLines;
}
BENCHMARK(BM_FullRedrawFitToWindow)->Unit(benchmark::kMillisecond);

void BM_DirtyRect100(benchmark::State& state)
{
    Scene& scene = TheScene();
    QImage image(scene.fView->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state)
        scene.Paint(image, QRectF(200, 200, 100, 100));
}
BENCHMARK(BM_DirtyRect100)->Unit(benchmark::kMillisecond);

// The pen the view strokes the lines with, taken from a recording of its drawing: its width
// in pixels, its ends and whether it is antialiased.
struct ViewPen {
    double pixels = 1;
    Qt::PenCapStyle cap = Qt::FlatCap;
    bool antialiased = true;
};

const ViewPen& TheViewPen(Scene& scene)
{
    static const ViewPen pen = [&] {
        const double h = scene.fView->height();
        RecordingGraphicsContext context(AffineTransform {1, 0, 0, -1, 0, h});
        // Around the middle of the first line.
        const double zoom
            = scene.fFrame->GetZoom() * scene.fDocument->activeLayer()->GetDrawingScale();
        const QPointF at = scene.fSegments.front().center() * zoom - scene.fView->viewOrigin();
        scene.Paint(context, QRectF(at - QPointF(2, 2), QSizeF(4, 4)));
        const RecordedCall* stroke = context.Last("StrokePath");
        if (!stroke) {
            std::fprintf(stderr, "no line was stroked\n");
            std::abort();
        }
        const GraphicsState& s = stroke->state;
        ViewPen p;
        p.pixels = s.DeviceLineWidth();
        p.cap = ToQtCap(s.lineCap);
        p.antialiased = s.Antialiased();
        std::fprintf(stderr, "the view's pen: %g pixels, cap %d, antialiased %d\n", p.pixels,
            int(s.lineCap), int(p.antialiased));
        return p;
    }();
    return pen;
}

// The same lines with QPainter alone, as the view draws them: the view's clip, its pen (the
// width in pixels, the ends and the antialiasing it strokes with) and mitred corners, at the
// same scale. The floor for a full redraw.
void BarePaint(Scene& scene, QImage& image)
{
    const double zoom = scene.fFrame->GetZoom() * scene.fDocument->activeLayer()->GetDrawingScale();
    const ViewPen& pen = TheViewPen(scene);
    QPainter painter(&image);
    painter.setClipRect(image.rect());
    painter.fillRect(image.rect(), Qt::white);
    painter.setRenderHint(QPainter::Antialiasing, pen.antialiased);
    painter.translate(-scene.fView->viewOrigin());
    painter.scale(zoom, zoom);
    painter.setPen(QPen(Qt::black, pen.pixels / zoom, Qt::SolidLine, pen.cap, Qt::SvgMiterJoin));
    painter.drawLines(scene.fSegments.data(), int(scene.fSegments.size()));
}

void BM_RawQPainterFullRedraw(benchmark::State& state)
{
    Scene& scene = TheScene();
    QImage image(scene.fView->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state)
        BarePaint(scene, image);
    // Like for like: the floor's pixels against the view's.
    QImage view(image.size(), QImage::Format_ARGB32_Premultiplied);
    scene.Paint(view, QRectF(QPointF(0, 0), QSizeF(view.size())));
    // Over where the lines lie: the view's page surround and grid are not the floor's.
    QRectF lines;
    for (const QLineF& l : scene.fSegments)
        lines |= QRectF(l.p1(), l.p2()).normalized();
    const double zoom = scene.fFrame->GetZoom() * scene.fDocument->activeLayer()->GetDrawingScale();
    const QRect area = QRectF(lines.topLeft() * zoom, lines.size() * zoom)
                           .translated(-scene.fView->viewOrigin())
                           .toAlignedRect();
    state.counters["pixels_differing_from_view"] = DifferingShare(image, view, area);
    if (qEnvironmentVariableIsSet("QUILLON_BENCH_DUMP")) {
        image.save(QStringLiteral("/tmp/quillon-bench-floor.png"));
        view.save(QStringLiteral("/tmp/quillon-bench-view.png"));
    }
}
BENCHMARK(BM_RawQPainterFullRedraw)->Unit(benchmark::kMillisecond);

// The view's full redraw and its floor in turns, so that both see the same load: the ratio,
// against the target of 1.1.
void BM_FullRedrawAgainstFloor(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    Scene& scene = TheScene();
    QImage image(scene.fView->size(), QImage::Format_ARGB32_Premultiplied);
    double view = 0, bare = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        scene.Paint(image, QRectF(QPointF(0, 0), QSizeF(image.size())));
        view += std::chrono::duration<double>(Clock::now() - start).count();
        start = Clock::now();
        BarePaint(scene, image);
        bare += std::chrono::duration<double>(Clock::now() - start).count();
    }
    const double n = double(state.iterations());
    state.counters["view_ms"] = 1000 * view / n;
    state.counters["floor_ms"] = 1000 * bare / n;
    state.counters["ratio"] = bare > 0 ? view / bare : 0;
    state.counters["target_ratio"] = 1.1;
    // The view's lines are as wide as their weight makes them at the document's units, not a
    // pixel: a floor of thinner lines takes Qt's cosmetic path, a quarter of the work.
    state.counters["pen_pixels"] = TheViewPen(scene).pixels;
}
BENCHMARK(BM_FullRedrawAgainstFloor)->Unit(benchmark::kMillisecond)->Iterations(6);

// Scrolling by 100 pixels and letting the view repaint: only the exposed strip is painted.
void BM_Scroll100(benchmark::State& state)
{
    Scene& scene = TheScene();
    scene.fFrame->ZoomBy(CPoint(0, 0), true, float(8 / scene.fFrame->GetZoom()));
    QApplication::processEvents();
    double y = 0;
    long painted = 0;
    long scrolls = 0;
    for (auto _ : state) {
        y += 100;
        scene.fView->fPainted = 0;
        scene.fView->ScrollPoint(0, y);
        scene.fScroll->repaint();
        QApplication::processEvents();
        painted += scene.fView->fPainted;
        ++scrolls;
    }
    state.counters["pixels_per_scroll"] = scrolls ? double(painted) / double(scrolls) : 0;
    state.counters["view_pixels"] = double(scene.fView->width()) * scene.fView->height();
}
BENCHMARK(BM_Scroll100)->Unit(benchmark::kMillisecond)->Iterations(20);

// The view repainted under a tool's feedback as it moves over the whole view (a drag of a
// selection spread over the drawing): drawn anew each move (0), or from the picture the view
// keeps while the feedback is up (1). The floor of 1 is a copy of the view's pixels.
void BM_RepaintUnderFeedback(benchmark::State& state)
{
    Scene& scene = TheScene();
    const bool keeps = state.range(0) != 0;
    scene.fView->setKeepsBackdrop(keeps);
    scene.fView->repaint();
    for (auto _ : state)
        scene.fView->repaint();
    scene.fView->setKeepsBackdrop(false);
    state.counters["keeps_picture"] = keeps;
}
BENCHMARK(BM_RepaintUnderFeedback)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    gScene.reset();
    return 0;
}
