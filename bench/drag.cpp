#include <benchmark/benchmark.h>

#include "app/tools/framework/QLOverlayView.h"
#include "app/view/DocumentFrame.h"
#include "app/view/DocumentWindowServices.h"
#include "app/view/QLCDocumentScreenView.h"
#include "app/view/QLDocument.h"
#include "app/view/QLDocumentScreenView.h"
#include "app/view/QLDocumentScrollView.h"
#include "app/view/QLPDocumentViewController.h"
#include "app/view/QLPDocumentWindowController.h"
#include "engine/document/CDocument.h"
#include "engine/document/Layer.h"
#include "engine/fileio/PreferencesStorage.h"
#include "engine/shapes/CQLLineShape.h"
#include "engine/shapes/DrawingDefaults.h"
#include "platform/appkit/MenuItem.h"
#include "platform/foundation/UserDefaults.h"
#include "shell/QLDocumentController.h"
#include "shell/QLMainMenu.h"
#include "shell/QLPAppDelegate.h"
#include "shell/QLPApplication.h"
#include "shell/QuillonShell.h"

#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

// A drag of many selected lines with the arrow tool through the program's window as it starts
// (its size, rulers and panels, the template's grid and snapping), at 50 %, 100 %, 200 % and
// fitted to the window: real mouse press, moves and release on the drawing view, each move
// timed until the window has painted it. The drawing is a mix of lines, 70 % short (0.5 to 5 %
// of the page) and 30 % long (5 to 60 %), the front-most 10,000 of them selected, as after
// they were pasted. Targets: 16 ms a move (the median of 30) with 10,000 of 100,000 lines
// selected, 33 ms with 10,000 of 1,000,000. The floor: bare QPainter putting the view's picture
// back and drawing the moving lines over it with the preview's translucency. The first move of
// a drag (which sets the preview up) and the drop (the move made, its undo step, the view drawn
// again) are told apart.
namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Notes when the tool's overlay has painted, and times the paints of the overlay and of the
// drawing view under it.
class PaintWatch : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Paint || !watched->isWidgetType() || fInside)
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        const bool overlay = widget->objectName() == QLatin1String("overlayView");
        if (!overlay && widget != fView)
            return false;
        fInside = true;
        const auto start = std::chrono::steady_clock::now();
        static_cast<QObject*>(widget)->event(event);
        const double seconds
            = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        fInside = false;
        if (overlay) {
            ++fOverlayPaints;
            fOverlaySeconds += seconds;
        } else {
            ++fViewPaints;
            fViewSeconds += seconds;
        }
        return true;
    }
    QWidget* fView = nullptr;
    int fOverlayPaints = 0;
    int fViewPaints = 0;
    double fOverlaySeconds = 0;
    double fViewSeconds = 0;
    bool fInside = false;
};

// The program launched on an untitled drawing from its template, in a sandbox: defaults in
// memory (a later launch, which opens an untitled drawing) and a user data folder of its own.
struct ShellSandbox {
    ShellSandbox()
    {
        qputenv("QUILLON_USER_DATA", QFile::encodeName(fData.path() + QStringLiteral("/user")));
        auto defaults = std::make_unique<UserDefaults>();
        defaults->setObject(QVariantMap {{QStringLiteral("Application Preferences"),
                                             QVariantMap {{QStringLiteral("fWindowAtStartup"), 2}}},
                                {QStringLiteral("Document Preferences"), QVariantMap {}}},
            QStringLiteral("Preferences"));
        defaults->setObject(true, QString::fromLatin1(QLPAppDelegate::kFirstLaunchKey));
        UserDefaults::setStandardUserDefaults(std::move(defaults));
        ResetPreferences();
        QuillonShell::installServices();
        fShell = std::make_unique<QuillonShell>();
        fShell->launch({});
        for (int i = 0; i < 50 && fShell->documents()->documents().empty(); ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    QLDocument* Document() const
    {
        const auto documents = fShell->documents()->documents();
        return documents.empty() ? nullptr : dynamic_cast<QLDocument*>(documents.front().get());
    }

    QTemporaryDir fData;
    std::unique_ptr<QuillonShell> fShell;
};

// The program's window on its untitled drawing, grown to `count` lines of the mix (the lines
// added last are in front), the front-most `selected` of them selected, at a zoom (0: fitted
// to the window), and the arrow tool current.
struct DragWindow {
    DragWindow(ShellSandbox& sandbox, int count, int selected, int zoomPercent)
    {
        QLDocument* document = sandbox.Document();
        auto* window = dynamic_cast<QLPDocumentWindowController*>(
            document->windowControllers().front().get());
        fController = window->documentViewController();
        fDoc = fController->engineDocument();
        fLayer = fController->activeLayer();
        fView = fController->documentView();
        auto* frame = dynamic_cast<DocumentFrame*>(fDoc->GetFrame());
        // The page in the layer's units.
        const CoordRect surface = frame->GetExtent();
        const float scale = fLayer->GetDrawingScale();
        const CoordRect extent(surface.top / scale, surface.left / scale, surface.bottom / scale,
            surface.right / scale);
        // The lines so far stay: a larger drawing adds to them.
        static std::mt19937 random(11);
        static int made = 0;
        std::uniform_real_distribution<float> unit(0, 1);
        const float height = extent.bottom - extent.top, width = extent.right - extent.left;
        const float side = std::min(width, height);
        PenModel pen;
        InitDefaultPenModel(&pen);
        for (; made < count; ++made) {
            const bool isShort = unit(random) < 0.7f;
            const float length
                = side * (isShort ? 0.005f + 0.045f * unit(random) : 0.05f + 0.55f * unit(random));
            const float angle = 6.2831853f * unit(random);
            const CoordPoint a(
                extent.top + unit(random) * height, extent.left + unit(random) * width);
            const CoordPoint b(
                std::clamp(a.v + length * std::sin(angle), extent.top, extent.bottom),
                std::clamp(a.h + length * std::cos(angle), extent.left, extent.right));
            auto* line = new CQLLineShape(&a, &b, &pen, 0);
            fLayer->AddShape(line, nullptr, Layer::kAddInFront | Layer::kAddKeepSelection, true);
        }
        ShapeArray chosen;
        int k = 0;
        for (CQLShape* s = fLayer->GetLastShape(); s && k < selected; s = s->fPrev, ++k) {
            chosen.Append(s);
            fSelected.push_back(s);
        }
        fLayer->DeselectAll();
        fLayer->SelectShapes(&chosen, true);
        const QSize visible = fView->enclosingScrollView()->viewport()->size();
        const float wanted = zoomPercent > 0
            ? zoomPercent / 100.f
            : float(std::min(visible.width() / double(width * scale),
                visible.height() / double(height * scale)));
        frame->ZoomBy(CPoint(0, 0), true, wanted / frame->GetZoom());
        if (zoomPercent == 0)
            fController->engineView()->scrollToDocumentArea();
        fController->toolsController()->changeTool(30);
        QCoreApplication::processEvents();
        fView->repaint();
        fWatch.fView = fView;
        qApp->installEventFilter(&fWatch);
    }
    ~DragWindow() { qApp->removeEventFilter(&fWatch); }

    QPointF WidgetPoint(const CoordPoint& p) const
    {
        const CPoint s = fLayer->ModelToSurfacePoint(p);
        return QPointF(s.h, s.v) - fView->viewOrigin();
    }

    // A point on a selected line, in the view's widget coordinates, away from every handle of
    // the selection (a press there drags rather than resizes) and inside the view by the
    // drag's reach to the right and down.
    QPoint PressPoint(QPoint reach) const
    {
        std::vector<QPointF> ends;
        for (CQLShape* line : fSelected)
            for (int k = 0; k < 2; ++k)
                ends.push_back(WidgetPoint(line->GetShapePoint(k)));
        // Handles are hit a few pixels around a line's ends.
        const double kClear = 4;
        const QRectF inner
            = QRectF(fView->rect()).adjusted(30, 30, -30 - reach.x(), -30 - reach.y());
        for (CQLShape* line : fSelected) {
            const QPointF mid = (WidgetPoint(line->GetShapePoint(0))
                                    + WidgetPoint(line->GetShapePoint(1)))
                / 2;
            if (!inner.contains(mid))
                continue;
            bool clear = true;
            for (const QPointF& e : ends)
                if (std::abs(e.x() - mid.x()) < kClear && std::abs(e.y() - mid.y()) < kClear) {
                    clear = false;
                    break;
                }
            if (clear)
                return mid.toPoint();
        }
        return {};
    }

    // Bare QPainter doing what a drag needs at the least: the view's picture put back, and the
    // moving lines drawn over it at the offset with the feedback's translucency.
    void Floor(QImage& target, const QImage& picture, QPointF offset)
    {
        auto* frame = dynamic_cast<DocumentFrame*>(fDoc->GetFrame());
        const double zoom = frame->GetZoom() * fLayer->GetDrawingScale();
        if (fSegments.empty())
            for (CQLShape* line : fSelected) {
                const CoordPoint a = line->GetShapePoint(0), b = line->GetShapePoint(1);
                fSegments.emplace_back(a.h, a.v, b.h, b.v);
            }
        const PenModel pen = fSelected.front()->GetPenModel();
        QColor colour = QColor::fromRgbF(pen.fRed, pen.fGreen, pen.fBlue);
        colour.setAlphaF(0.375f);
        QPainter painter(&target);
        painter.setClipRect(target.rect());
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(0, 0, picture);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.translate(offset - fView->viewOrigin());
        painter.scale(zoom, zoom);
        painter.setPen(QPen(colour, 1 / zoom, Qt::SolidLine, Qt::FlatCap, Qt::SvgMiterJoin));
        painter.drawLines(fSegments.data(), int(fSegments.size()));
    }

    QLPDocumentViewController* fController = nullptr;
    CDocument* fDoc = nullptr;
    Layer* fLayer = nullptr;
    QLDocumentScreenView* fView = nullptr;
    std::vector<CQLShape*> fSelected;
    std::vector<QLineF> fSegments;
    PaintWatch fWatch;
};

// One drag: a press at `from`, `moves` moves of `step` pixels each, a release; each move is
// timed from the mouse event until the overlay has painted it.
struct DragRun {
    std::vector<double> moves;
    // Of each move: the paint of the view under the overlay, and of the overlay.
    std::vector<double> viewPaints, overlayPaints;
    int unpainted = 0;
    double release = 0;
};

DragRun PlayDrag(DragWindow& window, QPoint from, QPoint step, int moves)
{
    DragRun run;
    QWidget* view = window.fView;
    struct State {
        int k = 0;
        int paintsBefore = 0;
        double viewBefore = 0, overlayBefore = 0;
        Clock::time_point start;
    };
    auto state = std::make_shared<State>();
    auto next = std::make_shared<std::function<void()>>();
    auto poll = std::make_shared<std::function<void()>>();
    std::weak_ptr<std::function<void()>> weakNext = next, weakPoll = poll;
    Clock::time_point released;
    *next = [&, state, weakPoll, from, step, moves, view] {
        if (state->k == moves) {
            released = Clock::now();
            QTest::mouseRelease(view, Qt::LeftButton, {}, from + step * moves);
            return;
        }
        ++state->k;
        state->paintsBefore = window.fWatch.fOverlayPaints;
        state->viewBefore = window.fWatch.fViewSeconds;
        state->overlayBefore = window.fWatch.fOverlaySeconds;
        state->start = Clock::now();
        QTest::mouseMove(view, from + step * state->k);
        if (auto p = weakPoll.lock())
            QTimer::singleShot(0, [p] { (*p)(); });
    };
    *poll = [&, state, weakNext, weakPoll] {
        const bool painted = window.fWatch.fOverlayPaints != state->paintsBefore;
        const double elapsed = SecondsSince(state->start);
        if (!painted && elapsed < 5) {
            if (auto p = weakPoll.lock())
                QTimer::singleShot(0, [p] { (*p)(); });
            return;
        }
        if (painted) {
            run.moves.push_back(elapsed);
            run.viewPaints.push_back(window.fWatch.fViewSeconds - state->viewBefore);
            run.overlayPaints.push_back(window.fWatch.fOverlaySeconds - state->overlayBefore);
        }
        else
            ++run.unpainted;
        if (auto n = weakNext.lock())
            QTimer::singleShot(0, [n] { (*n)(); });
    };
    QTest::mouseMove(view, from);
    QCoreApplication::processEvents();
    QTimer::singleShot(0, [next] { (*next)(); });
    // The tool's own mouse loop runs inside the press until the release.
    QTest::mousePress(view, Qt::LeftButton, {}, from);
    // The drop: the shapes moved, the undo record made, and the view painted again.
    const int paints = window.fWatch.fViewPaints;
    QCoreApplication::processEvents();
    if (window.fWatch.fViewPaints == paints)
        window.fView->repaint();
    run.release = SecondsSince(released);
    return run;
}

ShellSandbox* gSandbox = nullptr;

void BM_DragSelectionInTheWindow(benchmark::State& state)
{
    const int zoom = int(state.range(2));
    DragWindow window(*gSandbox, int(state.range(0)), int(state.range(1)), zoom);
    state.SetLabel(zoom > 0 ? std::to_string(zoom) + " %" : std::string("fitted"));
    const int kMoves = 30;
    const QPoint step(4, 3);
    QPoint from = window.PressPoint(step * kMoves);
    if (from.isNull()) {
        state.SkipWithError("no point on a selected line clear of handles");
        return;
    }
    // The view's own full repaint, for scale.
    double fullRepaint = 0;
    {
        const auto start = Clock::now();
        window.fView->repaint();
        fullRepaint = SecondsSince(start);
    }
    const QImage picture = window.fView->grab().toImage().convertToFormat(
        QImage::Format_ARGB32_Premultiplied);
    QImage target(picture.size(), QImage::Format_ARGB32_Premultiplied);
    std::vector<double> moves, floors, releases, viewPaints, overlayPaints, firsts;
    int unpainted = 0;
    CQLShape* probe = window.fSelected.front();
    bool followed = true;
    bool forward = true;
    for (auto _ : state) {
        const CoordPoint before = probe->GetShapePoint(0);
        const QPoint direction = forward ? step : -step;
        const DragRun run = PlayDrag(window, from, direction, kMoves);
        // The first move sets the preview up: it is told apart.
        if (!run.moves.empty())
            firsts.push_back(run.moves.front());
        moves.insert(moves.end(), run.moves.begin(), run.moves.end());
        viewPaints.insert(viewPaints.end(), run.viewPaints.begin(), run.viewPaints.end());
        overlayPaints.insert(
            overlayPaints.end(), run.overlayPaints.begin(), run.overlayPaints.end());
        unpainted += run.unpainted;
        releases.push_back(run.release);
        // The selection went with the mouse.
        const QPointF moved = window.WidgetPoint(probe->GetShapePoint(0))
            - window.WidgetPoint(before);
        const QPointF wanted = QPointF(direction * kMoves);
        if (std::abs(moved.x() - wanted.x()) > 2 || std::abs(moved.y() - wanted.y()) > 2)
            followed = false;
        from += direction * kMoves;
        forward = !forward;
        // Interleaved with the drag: the floor of each move.
        for (int k = 1; k <= kMoves; ++k) {
            const auto start = Clock::now();
            window.Floor(target, picture, QPointF(step * k));
            floors.push_back(SecondsSince(start));
        }
    }
    if (!followed)
        state.SkipWithError("the selection did not follow the drag");
    const double move = Median(moves), floor = Median(floors);
    state.counters["move_ms"] = 1000 * move;
    state.counters["target_move_ms"] = state.range(0) > 100'000 ? 33 : 16;
    state.counters["floor_ms"] = 1000 * floor;
    state.counters["move_ratio"] = floor > 0 ? move / floor : 0;
    state.counters["first_move_ms"] = 1000 * Median(firsts);
    state.counters["view_paint_ms"] = 1000 * Median(viewPaints);
    state.counters["overlay_paint_ms"] = 1000 * Median(overlayPaints);
    state.counters["drop_ms"] = 1000 * Median(releases);
    state.counters["full_repaint_ms"] = 1000 * fullRepaint;
    state.counters["unpainted_moves"] = unpainted;
}
// Select All from the menu bar in the program's window over 100,000 lines at 100 %: until the
// position panel shows the selection (target 50 ms), and until the events it set off are done,
// against one full repaint of the view (target: one).
void BM_SelectAllInTheWindow(benchmark::State& state)
{
    DragWindow window(*gSandbox, int(state.range(0)), 0, 100);
    auto* top = qobject_cast<QMainWindow*>(window.fView->window());
    MenuItem* item
        = top ? QLMainMenu::itemWithAction(top->menuBar(), QStringLiteral("selectAll:")) : nullptr;
    auto* x = top ? top->findChild<QLineEdit*>(QStringLiteral("xPositionField")) : nullptr;
    if (!item || !x) {
        state.SkipWithError("no Select All item or position panel in the window");
        return;
    }
    double fullRepaint = 0;
    {
        const auto start = Clock::now();
        window.fView->repaint();
        fullRepaint = SecondsSince(start);
    }
    std::vector<double> selects, panels, done, paints, paintSeconds;
    bool shown = true;
    for (auto _ : state) {
        window.fLayer->DeselectAll();
        QCoreApplication::processEvents();
        window.fView->repaint();
        // The panel writes the field when it takes the selection in.
        x->clear();
        const QString before = x->text();
        // The menu validates its items as it opens.
        QAction* action = item;
        for (QObject* object : action->associatedObjects())
            if (auto* menu = qobject_cast<QMenu*>(object))
                emit menu->aboutToShow();
        const int paintsBefore = window.fWatch.fViewPaints;
        const double secondsBefore = window.fWatch.fViewSeconds;
        const auto start = Clock::now();
        action->trigger();
        selects.push_back(SecondsSince(start));
        while (x->text() == before && SecondsSince(start) < 10)
            QCoreApplication::processEvents();
        panels.push_back(SecondsSince(start));
        shown = shown && x->text() != before;
        // Done once a few turns of the loop in a row have painted nothing.
        for (int quiet = 0; quiet < 3 && SecondsSince(start) < 20;) {
            const int at = window.fWatch.fViewPaints;
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
            quiet = window.fWatch.fViewPaints == at ? quiet + 1 : 0;
        }
        done.push_back(SecondsSince(start));
        paints.push_back(window.fWatch.fViewPaints - paintsBefore);
        paintSeconds.push_back(window.fWatch.fViewSeconds - secondsBefore);
        for (QObject* object : action->associatedObjects())
            if (auto* menu = qobject_cast<QMenu*>(object))
                emit menu->aboutToHide();
    }
    if (!shown || window.fLayer->GetSelectionCount() == 0)
        state.SkipWithError("the position panel did not show the selection");
    // Of which the command itself, before the loop turns.
    state.counters["command_ms"] = 1000 * Median(selects);
    state.counters["panel_ms"] = 1000 * Median(panels);
    state.counters["target_panel_ms"] = 50;
    state.counters["done_ms"] = 1000 * Median(done);
    state.counters["view_paints"] = Median(paints);
    state.counters["view_paint_ms"] = 1000 * Median(paintSeconds);
    state.counters["full_repaint_ms"] = 1000 * fullRepaint;
    state.counters["done_in_full_repaints"] = fullRepaint > 0 ? Median(done) / fullRepaint : 0;
    state.counters["target_done_in_full_repaints"] = 1;
}
BENCHMARK(BM_SelectAllInTheWindow)->Arg(100'000)->Unit(benchmark::kMillisecond)->Iterations(3);

// The smaller drawing first: the larger one grows from it.
BENCHMARK(BM_DragSelectionInTheWindow)
    ->ArgNames({"lines", "selected", "zoom"})
    ->Args({100'000, 10'000, 100})
    ->Args({100'000, 10'000, 50})
    ->Args({100'000, 10'000, 200})
    ->Args({100'000, 10'000, 0})
    ->Args({1'000'000, 10'000, 100})
    ->Args({1'000'000, 10'000, 50})
    ->Args({1'000'000, 10'000, 200})
    ->Args({1'000'000, 10'000, 0})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QLPApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    {
        ShellSandbox sandbox;
        if (!sandbox.Document()) {
            std::fprintf(stderr, "the program opened no untitled drawing\n");
            return 1;
        }
        gSandbox = &sandbox;
        benchmark::RunSpecifiedBenchmarks();
        gSandbox = nullptr;
        for (const auto& document : sandbox.fShell->documents()->documents())
            document->close();
    }
    benchmark::Shutdown();
    return 0;
}
