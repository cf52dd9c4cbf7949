/*
 * Opens the pattern editor on an all-0xFF pattern and plays a single long pencil stroke into its
 * edit view with synthetic mouse events. The press and a first drawing come before the timed loop,
 * each iteration is one move plus a full render into an image, and the release follows the loop.
 * The slowest step is kept beside the library's average, which would hide it.
 */
#include <benchmark/benchmark.h>

#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/ScriptedModalRunner.h"
#include "ui/panels/attributes/QLPPixelPattern.h"
#include "ui/panels/patterns/QLEditPatternWindowController.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>

#include <chrono>
#include <cstring>
#include <memory>

// One pencil drag step on a 512 x 512 pattern at 4 points a pixel: the mouse moves one cell
// on, the cell is painted, and the whole grid (2048 x 2048 points) is drawn again. Each step
// should take well under 16 ms.
namespace {

void Send(QWidget* view, QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, at, view->mapToGlobal(at), button, buttons, Qt::NoModifier);
    // sendEvent returns only after the view has handled the event, so the event can live on the
    // stack and a render that follows sees its effect.
    QApplication::sendEvent(view, &event);
}

void BM_PencilDragStep(benchmark::State& state)
{
    ScriptedModalRunner runner;
    // The earlier runner is kept so that it can be put back at the end.
    ModalRunner* previous = AppKitServices::setModalRunner(&runner);
    QLPPixelPattern pattern;
    pattern.fWidth = 512;
    pattern.fHeight = 512;
    pattern.fRowBytes = 512 * 4;
    auto pixels = std::make_unique<uint8_t[]>(size_t(pattern.pixelBytes()));
    std::memset(pixels.get(), 0xFF, size_t(pattern.pixelBytes()));
    pattern.setPixels(std::move(pixels));
    {
        // The inner block ends before the runner is restored, so whatever editor holds is released
        // with the scripted runner still installed.
        auto editor = QLEditPatternWindowController::createWindowControllerWith(pattern, {});
        QWidget* window = editor->window();
        window->resize(1200, 900);
        window->show();
        QLPatEditView* view = editor->editView();
        const int step = editor->curStep();
        QImage canvas(view->size(), QImage::Format_RGB32);
        Send(view, QEvent::MouseButtonPress, QPointF(2, 2), Qt::LeftButton, Qt::LeftButton);
        view->render(&canvas); // the first drawing sets up what later ones reuse
        int cell = 0;
        double worst = 0;
        for (auto _ : state) {
            const auto begin = std::chrono::steady_clock::now();
            cell = (cell + 1) % 512;
            // Adding 2 keeps the pointer inside the cell. At a step of 4, cell 100 gives row 700 %
            // 512 = 188 and the point (402, 754). As 7 and 512 share no factor, 512 steps visit
            // every row once.
            const QPointF at(cell * step + 2, (cell * 7 % 512) * step + 2);
            // A move has no button of its own; the held left button is passed in the buttons
            // state.
            Send(view, QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton);
            view->render(&canvas);
            const double ms
                = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
            worst = std::max(worst, ms);
        }
        Send(view, QEvent::MouseButtonRelease, QPointF(2, 2), Qt::LeftButton, Qt::NoButton);
        state.counters["step_points"] = step;
        state.counters["worst_ms"] = worst;
    }
    AppKitServices::setModalRunner(previous);
}
BENCHMARK(BM_PencilDragStep)->Unit(benchmark::kMillisecond);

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
