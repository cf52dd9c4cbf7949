#include "bench/PanelBenchmarkSupport.h"

#include "app/view/DocumentFrame.h"
#include "app/view/QLDocument.h"
#include "app/view/QLPDocumentViewController.h"
#include "app/view/QLPDocumentWindowController.h"
#include "engine/dimensions/Units.h"
#include "engine/document/CDocument.h"
#include "engine/document/Layer.h"
#include "engine/shapes/BitmapImage.h"
#include "engine/shapes/BitmapListElem.h"
#include "engine/shapes/CQLBitmap.h"
#include "engine/shapes/DBPoint.h"
#include "ui/panels/QLPImageResizeViewController.h"
#include "ui/panels/QLPImageSizeViewController.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

// Typing a new pixel width for a large picture into the image panel beside its window.
namespace {

struct PictureWindow {
    PictureWindow(int width, int height)
    {
        fController = ShowDrawingWindow(*fDocument);
        CDocument* doc = fController->engineDocument();
        Layer* layer = doc->GetActiveLayer();
        // A photograph-like picture: smooth gradients that PNG cannot squeeze to nothing.
        QImage pixels(width, height, QImage::Format_ARGB32);
        for (int y = 0; y < height; ++y) {
            auto* line = reinterpret_cast<QRgb*>(pixels.scanLine(y));
            for (int x = 0; x < width; ++x)
                line[x] = qRgba(x * 255 / width, y * 255 / height, (x ^ y) & 0xff, 255);
        }
        const uint32_t id
            = doc->GetBitmapList()->Add(new BitmapListElem(new BitmapImage(pixels), 0));
        fBitmap = new CQLBitmap;
        const CoordRect box(10, 10, 10 + float(height) / 20, 10 + float(width) / 20);
        for (int i = 0; i < 4; ++i)
            fBitmap->SetShapeDBPoint(i, DBPoint(GetRectCorner(box, i), 129, 0));
        fBitmap->SetBitmapID(int32_t(id));
        fBitmap->fSourceRect = CRect(0, 0, height, width);
        fBitmap->SetSurfaceManager(layer);
        layer->AddShape(fBitmap, nullptr, Layer::kAddInFront | Layer::kAddKeepSelection, true);
        layer->SelectShape(fBitmap, false);
        fPanel.setGlobalContextDataSource(fController->globalContextDataSource());
        fPanel.view()->show();
        QCoreApplication::processEvents();
        fImage = fPanel.imageSizeContainer()->imageResizer();
        // The resolution kept: the pixel width is free and the printed width follows it.
        fImage->setLockUnit(QLSizeUnit::Resolution);
        fField = fImage->field(kPixelWidthProperty);
    }
    ~PictureWindow() { fDocument->close(); }

    void Type(QChar digit)
    {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_0 + digit.digitValue(), Qt::NoModifier, digit);
        QKeyEvent release(
            QEvent::KeyRelease, Qt::Key_0 + digit.digitValue(), Qt::NoModifier, digit);
        QApplication::sendEvent(fField, &press);
        QApplication::sendEvent(fField, &release);
    }
    void Clear()
    {
        fField->selectAll();
        QKeyEvent erase(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
        QApplication::sendEvent(fField, &erase);
        QCoreApplication::processEvents();
    }

    std::shared_ptr<QLDocument> fDocument = QLDocument::make();
    QLPDocumentViewController* fController = nullptr;
    CQLBitmap* fBitmap = nullptr;
    QLPImageResizeViewController fPanel;
    QLPImageSizeViewController* fImage = nullptr;
    QLineEdit* fField = nullptr;
};

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

// Runs the event loop until the deadline, or until done() holds; *longest is raised to the
// longest single pass, the longest time the main thread did not answer.
void RunEvents(Clock::time_point deadline, const std::function<bool()>& done, double* longest)
{
    while (Clock::now() < deadline && !(done && done())) {
        const Clock::time_point before = Clock::now();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        *longest = std::max(*longest, Milliseconds(Clock::now() - before));
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

// Waits, answering events, until the new-size label has the size of the final values; the
// time from the call.
double UntilFinalLabel(PictureWindow& window, double* longest)
{
    const Clock::time_point start = Clock::now();
    RunEvents(
        start + std::chrono::seconds(60), [&] { return !window.fPanel.isPreviewPending(); },
        longest);
    return Milliseconds(Clock::now() - start);
}

// The label a render of the panel's new values on the main thread gives.
QString DirectNewSize(PictureWindow& window)
{
    CRect source, placement, canvas;
    if (!window.fPanel.getSource(&source, &placement, &canvas, nullptr))
        return {};
    BitmapImage* image = window.fBitmap->GetBitmapElem()->GetImageData();
    std::unique_ptr<BitmapImage> rendered(image->CreateCropped(canvas, placement));
    return QLPImageResizeViewController::stringForImageSize(
        rendered ? rendered->GetStreamSize() : image->GetStreamSize());
}

void CheckFinalLabel(benchmark::State& state, PictureWindow& window)
{
    const QString shown = window.fPanel.sizeValueLabel()->text();
    if (window.fPanel.newResizeData().fImageSize.width != 4800 || shown.isEmpty()
        || shown != DirectNewSize(window))
        state.SkipWithError("the preview does not show the typed width");
}

// Four digits typed into the pixel width of a 6000 × 4000 picture, arriving faster than the
// preview renders. The time is the slowest keystroke; "final_label_ms" is the time from the
// last keystroke until the label shows the final size, "longest_pause_ms" the longest the main
// thread did not answer in all of it.
void BM_TypingAPixelWidth(benchmark::State& state)
{
    PictureWindow window(6000, 4000);
    const QString digits = QStringLiteral("4800");
    double slowest = 0, pause = 0, label = 0;
    for (auto _ : state) {
        window.Clear();
        window.fPanel.waitForPendingPreview();
        double longest = 0;
        for (QChar digit : digits) {
            const Clock::time_point before = Clock::now();
            window.Type(digit);
            longest = std::max(longest, Milliseconds(Clock::now() - before));
        }
        state.SetIterationTime(longest / 1000);
        slowest = std::max(slowest, longest);
        label = std::max(label, UntilFinalLabel(window, &longest));
        pause = std::max(pause, longest);
    }
    state.counters["slowest_keystroke_ms"] = slowest;
    state.counters["longest_pause_ms"] = pause;
    state.counters["final_label_ms"] = label;
    CheckFinalLabel(state, window);
}

// The same digits typed one at a time with the program idle for 150 ms between them, as a
// person types: each keystroke asks for its own preview. The time is the longest the main
// thread did not answer, keystrokes and idle time alike (target under 50 ms);
// "final_label_ms" is the time from the last keystroke until the label shows the final size.
void BM_TypingAPixelWidthSlowly(benchmark::State& state)
{
    PictureWindow window(6000, 4000);
    const QString digits = QStringLiteral("4800");
    double pause = 0, label = 0;
    for (auto _ : state) {
        window.Clear();
        window.fPanel.waitForPendingPreview();
        double longest = 0;
        for (int i = 0; i < digits.size(); ++i) {
            const Clock::time_point before = Clock::now();
            window.Type(digits[i]);
            longest = std::max(longest, Milliseconds(Clock::now() - before));
            if (i + 1 < digits.size())
                RunEvents(Clock::now() + std::chrono::milliseconds(150), nullptr, &longest);
        }
        label = std::max(label, UntilFinalLabel(window, &longest));
        state.SetIterationTime(longest / 1000);
        pause = std::max(pause, longest);
    }
    state.counters["longest_pause_ms"] = pause;
    state.counters["final_label_ms"] = label;
    CheckFinalLabel(state, window);
}

} // namespace

BENCHMARK(BM_TypingAPixelWidth)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_TypingAPixelWidthSlowly)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

int main(int argc, char** argv)
{
    return RunPanelBenchmarks(argc, argv);
}
