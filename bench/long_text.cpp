#include <benchmark/benchmark.h>

#include "app/view/DocumentFrame.h"
#include "app/view/QLCDocument.h"
#include "app/view/QLCDocumentScreenView.h"
#include "app/view/QLDocumentScreenView.h"
#include "app/view/QLDocumentScrollView.h"
#include "engine/dimensions/Units.h"
#include "engine/document/CDocument.h"
#include "engine/document/Layer.h"
#include "engine/text/CQLText.h"
#include "platform/graphics/WindowGraphicsContext.h"
#include "platform/text/TextStorage.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QPainter>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>

// A drawing whose one text shape holds a single line of 1 to 8 MiB with no line break: the
// drawing saved, opened again as a window opens it, shown, and drawn twice in a view. The
// times and the peak memory should grow in proportion to the text's length.
//
// Release build, loaded machine, 1/2/4/8 MiB: the whole run 0.30/0.65/1.2/2.5 s, a paint
// 2/3/7/12 ms, peak 60/97/189/373 MB. When every paint turned the whole layout into glyph runs
// (the clip ignored): 2.4/3.5/6.8/14.1 s, a paint 0.65/0.99/1.9/4.1 s, peak 90/176/349/622 MB.
// The peak is measured in process, over what earlier runs freed.
namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since)
{
    return std::chrono::duration<double>(Clock::now() - since).count();
}

long StatusField(const char* name)
{
    long value = 0;
    if (FILE* f = std::fopen("/proc/self/status", "r")) {
        char line[256];
        const size_t length = std::strlen(name);
        while (std::fgets(line, sizeof line, f)) {
            if (std::strncmp(line, name, length) == 0) {
                value = std::atol(line + length + 1) * 1024;
                break;
            }
        }
        std::fclose(f);
    }
    return value;
}

void ResetPeak()
{
    if (FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", f);
        std::fclose(f);
    }
}

class NoOwner : public QLCDocumentOwner {
public:
    std::shared_ptr<UndoManager> undoManager() override { return nullptr; }
    DocumentPrintInfo& printInfo() override { return fInfo; }
    DocumentPrintInfo fInfo;
};

const QString kType = QStringLiteral("Quillon Document");

// The saved drawing: one text frame 400 points wide holding n characters on one line.
QByteArray SavedDrawing(std::shared_ptr<QLCDocumentOwner> owner, qsizetype n)
{
    QString line;
    line.reserve(n);
    while (line.size() < n)
        line += QStringLiteral("drawing line ");
    line.truncate(n);
    QLCDocument document(owner, kType);
    auto* text = new CQLText(CoordRect(100, 100, 500, 300), TextParams(), 1);
    text->GetTextStorage()->SetAttributedString(AttributedString(line));
    Layer* layer = document.activeLayer();
    layer->AddShape(text, nullptr, Layer::kAddInFront, true);
    PlatformDocumentError error;
    return document.dataOfType(kType, &error);
}

void BM_OneLongLineDrawing(benchmark::State& state)
{
    const qsizetype n = qsizetype(state.range(0));
    InitScreenResolutionUnits(98);
    DocumentFrame::InstallFactory();
    std::shared_ptr<QLCDocumentOwner> owner = std::make_shared<NoOwner>();
    const QByteArray data = SavedDrawing(owner, n);
    double open = 0, show = 0, close = 0, firstPaint = 0, secondPaint = 0, peak = 0;
    for (auto _ : state) {
        ResetPeak();
        const long before = StatusField("VmRSS:");
        auto start = Clock::now();
        auto document = std::make_unique<QLCDocument>(owner, kType);
        PlatformDocumentError error;
        if (!document->readFromData(data, kType, &error))
            state.SkipWithError("read failed");
        open = Seconds(start);
        start = Clock::now();
        auto scroll = std::make_unique<QLDocumentScrollView>();
        auto* view = new QLDocumentScreenView();
        std::shared_ptr<QLCDocumentScreenView> engine(
            document->createDocumentScreenView().release());
        scroll->setDocumentView(view);
        view->setCDocumentView(engine);
        scroll->resize(1000, 700);
        scroll->show();
        engine->scrollToDocumentArea();
        QApplication::processEvents();
        show = Seconds(start);
        QImage image(1000, 700, QImage::Format_ARGB32_Premultiplied);
        auto paint = [&] {
            QPainter painter(&image);
            WindowGraphicsContext context(
                painter, GSize {double(image.width()), double(image.height())});
            const QPointF o = view->viewOrigin();
            context.TranslateCTM(-o.x(), -o.y());
            const QRectF d = QRectF(0, 0, image.width(), image.height()).translated(o);
            context.ClipToRect(GRect {d.x(), d.y(), d.width(), d.height()});
            engine->drawRect(d, context);
        };
        start = Clock::now();
        paint();
        firstPaint = Seconds(start);
        start = Clock::now();
        paint();
        secondPaint = Seconds(start);
        peak = double(StatusField("VmHWM:") - before);
        if (qEnvironmentVariableIsSet("QUILLON_BENCH_DUMP")) {
            image.save(QStringLiteral("/tmp/quillon-bench-long-text.png"));
            QFile file(QStringLiteral("/tmp/quillon-bench-long-text-%1.ql70").arg(n));
            if (file.open(QIODevice::WriteOnly))
                file.write(data);
        }
        start = Clock::now();
        // The widgets go before the view's engine and the document they show.
        scroll.reset();
        engine.reset();
        document.reset();
        close = Seconds(start);
    }
    state.counters["open_s"] = open;
    state.counters["show_s"] = show;
    state.counters["close_s"] = close;
    state.counters["first_paint_s"] = firstPaint;
    state.counters["second_paint_s"] = secondPaint;
    state.counters["peak_MB"] = peak / 1e6;
    state.counters["file_MB"] = data.size() / 1e6;
    state.SetComplexityN(n);
}
BENCHMARK(BM_OneLongLineDrawing)
    ->RangeMultiplier(2)
    ->Range(1 << 20, 8 << 20)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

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
