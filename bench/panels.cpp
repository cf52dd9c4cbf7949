#include "bench/PanelBenchmarkSupport.h"
#include "bench/PictureComparison.h"

#include "app/view/DocumentFrame.h"
#include "app/view/QLDocument.h"
#include "app/view/QLPDocumentViewController.h"
#include "app/view/QLPDocumentWindowController.h"
#include "engine/dimensions/Units.h"
#include "engine/document/CDocument.h"
#include "engine/document/Layer.h"
#include "engine/actions/HighLightCommonAction.h"
#include "engine/imaging/ScaledQuartzIS.h"
#include "engine/shapes/CQLRectangle.h"
#include "engine/shapes/DrawingDefaults.h"
#include "app/view/QLDocumentScreenView.h"
#include "ui/panels/QLPPanelLayersViewController.h"
#include "ui/panels/QLPResizePanelViewController.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPainter>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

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
            rect->SetPenModel(fPen);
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
    PenModel fPen = [] {
        PenModel pen;
        InitDefaultPenModel(&pen);
        return pen;
    }();
    QLPResizePanelViewController fResize;
    QLPPanelLayersViewController fLayers;
};

// The handles the view draws, as the marker drawer is asked for them: where, in the
// drawing's pixels, and which kind.
struct Marker {
    float h, v;
    int flags;
};
std::vector<Marker>* gMarkers = nullptr;

bool RecordMarker(const CoordPoint& point, int flags, void* context, long)
{
    auto* is = dynamic_cast<ScaledQuartzIS*>(static_cast<IS*>(context));
    if (!is || (flags & 0x10))
        return false;
    const float scale = is->GetQuartzScale();
    gMarkers->push_back(
        {std::floor(scale * point.h + 0.5f), std::floor(scale * point.v + 0.5f), flags});
    return false;
}

// Bare QPainter drawing what the view shows of the selected rectangles, as the view draws
// them: each filled white and then stroked with the view's pen (its width in pixels,
// antialiased, mitred corners), its corners on the pixel centres the view snaps them to; and
// the same handles (squares inverting what lies under them), each clipped to the view.
struct SelectionFloor {
    void Paint(QImage& image) const
    {
        QPainter painter(&image);
        painter.setClipRect(image.rect());
        painter.fillRect(image.rect(), Qt::white);
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Qt::black, fPenPixels, Qt::SolidLine, Qt::FlatCap, Qt::SvgMiterJoin));
        painter.setBrush(Qt::white);
        painter.drawRects(fOutlines.data(), int(fOutlines.size()));
        painter.restore();
        painter.setCompositionMode(QPainter::CompositionMode_Exclusion);
        for (const Marker& m : fMarkers) {
            const bool large = m.flags & 2;
            const int low = large ? -5 : -3, high = large ? 5 : 4;
            painter.fillRect(QRectF(m.h + low - fOrigin.x(), m.v + low - fOrigin.y(),
                                 high - low - 1, high - low - 1),
                Qt::white);
        }
    }

    double fZoom = 1;
    double fPenPixels = 1;
    QPointF fOrigin;
    std::vector<QRectF> fOutlines;
    std::vector<Marker> fMarkers;
};

double Since(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Select-all until both panels have taken it in (target 50 ms at 100,000), then the view's
// redraw with the selection against bare QPainter drawing the same shapes and handles
// (target 1.2x).
void BM_SelectAllRefreshesThePanels(benchmark::State& state)
{
    PanelsWindow window(int(state.range(0)));
    QLDocumentScreenView* view = window.fController->documentView();
    double panels = 0, redraw = 0, bare = 0;
    SelectionFloor floor;
    QRectF drawn;
    QImage image(view->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        state.PauseTiming();
        window.fLayer->DeselectAll();
        QCoreApplication::processEvents();
        view->repaint();
        state.ResumeTiming();
        PaintTimer paints(view);
        auto start = std::chrono::steady_clock::now();
        window.fLayer->SelectShapes(&window.fAdded, true);
        QCoreApplication::processEvents();
        if (paints.fPaints == 0)
            view->repaint();
        panels += Since(start) - paints.fSeconds;
        redraw += paints.fSeconds;
        state.PauseTiming();
        if (floor.fOutlines.empty()) {
            // What the view drew: the shapes it shows and the handles it was asked for.
            std::vector<Marker> markers;
            gMarkers = &markers;
            const HandleCallback drawer = HighLightCommonAction::GetHandleMarkerDrawer();
            HighLightCommonAction::SetHandleMarkerDrawer(RecordMarker);
            view->repaint();
            HighLightCommonAction::SetHandleMarkerDrawer(drawer);
            gMarkers = nullptr;
            auto* frame = dynamic_cast<DocumentFrame*>(window.fController->engineDocument()->GetFrame());
            floor.fZoom = frame->GetZoom() * window.fLayer->GetDrawingScale();
            floor.fOrigin = view->viewOrigin();
            floor.fMarkers = std::move(markers);
            // The pen's weight at the document's units, as the screen strokes it.
            floor.fPenPixels = window.fPen.GetWidth() * window.fLayer->GetUnitConversion(0);
            const QRectF shown = QRectF(view->rect()).translated(floor.fOrigin);
            const auto snapped = [&](float x, double origin) {
                return std::floor(floor.fZoom * x + 0.5) + 0.5 - origin;
            };
            for (CQLShape* shape : window.fAdded) {
                QPolygonF outline;
                for (int k = 0; k < 4; ++k) {
                    const CoordPoint p = shape->GetShapePoint(k);
                    outline << QPointF(p.h, p.v);
                }
                const QRectF r = outline.boundingRect();
                const QRectF device(r.topLeft() * floor.fZoom, r.size() * floor.fZoom);
                if (device.adjusted(-2, -2, 2, 2).intersects(shown)) {
                    const QPointF a(snapped(r.left(), floor.fOrigin.x()),
                        snapped(r.top(), floor.fOrigin.y()));
                    const QPointF b(snapped(r.right(), floor.fOrigin.x()),
                        snapped(r.bottom(), floor.fOrigin.y()));
                    floor.fOutlines.push_back(QRectF(a, b));
                    drawn |= QRectF(a, b);
                }
            }
        }
        start = std::chrono::steady_clock::now();
        floor.Paint(image);
        bare += Since(start);
        state.ResumeTiming();
    }
    if (window.fResize.singleObjectSelected() || !window.fResize.xPosition())
        state.SkipWithError("the position panel did not follow the selection");
    // Like for like: the floor's pixels against the view's, over where the rectangles lie.
    const QImage shown = view->grab().toImage().convertToFormat(image.format());
    state.counters["pixels_differing_from_view"]
        = DifferingShare(image, shown, drawn.adjusted(2, 2, -2, -2).toAlignedRect());
    state.counters["pen_pixels"] = floor.fPenPixels;
    if (qEnvironmentVariableIsSet("QUILLON_BENCH_DUMP")) {
        image.save(QStringLiteral("/tmp/quillon-bench-selection-floor.png"));
        shown.save(QStringLiteral("/tmp/quillon-bench-selection-view.png"));
    }
    const double n = double(state.iterations());
    state.counters["panels_ms"] = 1000 * panels / n;
    state.counters["target_panels_ms"] = 50;
    state.counters["redraw_ms"] = 1000 * redraw / n;
    state.counters["floor_ms"] = 1000 * bare / n;
    state.counters["redraw_ratio"] = bare > 0 ? redraw / bare : 0;
    state.counters["target_redraw_ratio"] = 1.2;
    state.counters["handles"] = double(floor.fMarkers.size());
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

BENCHMARK(BM_SelectAllRefreshesThePanels)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(4);
BENCHMARK(BM_LargePasteRefreshesTheCountOnce)
    ->Arg(20'000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

int main(int argc, char** argv)
{
    return RunPanelBenchmarks(argc, argv);
}
