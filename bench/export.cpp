/*
 * Times saving and PDF output of drawings made of short lines, and sets reading plus exporting a
 * million lines beside a plain QPainter loop. MakeDrawing supplies the input and DrawingFile turns
 * it into bytes to read back. For the comparison, RecordExportedPage runs the export of a
 * 1000-line drawing into a recorder, and BarePdf paints that recording over and over. This holds
 * only while LineStart repeats every 1000 lines, so its arithmetic, the size of the recorded
 * drawing and the check of the line count have to change together.
 */
#include <benchmark/benchmark.h>

#include "app/view/DocumentFrame.h"
#include "engine/dimensions/Units.h"
#include "engine/document/CDocument.h"
#include "engine/document/Layer.h"
#include "engine/document/PrintInfo.h"
#include "engine/fileio/DocumentExport.h"
#include "engine/fileio/NativeDocument.h"
#include "engine/shapes/CQLLineShape.h"
#include "engine/shapes/DrawingDefaults.h"
#include "engine/stream/QLMemoryStream.h"
#include "platform/graphics/PdfGraphicsContext.h"
#include "platform/graphics/QtPaintConversions.h"
#include "platform/graphics/RecordingGraphicsContext.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>
#include <malloc.h>
#include <unistd.h>

// Saving with the PDF picture, the content PDF, and reading plus exporting a large drawing
// against bare QPainter on a QPdfWriter painting the page the export paints: its size, its
// background and the same strokes in the same places with the same pen.
namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since)
{
    return std::chrono::duration<double>(Clock::now() - since).count();
}

// Heap bytes in use: freed memory that the process keeps does not hide what a step needs.
double HeapInUse()
{
    // uordblks leaves out the large blocks that malloc maps on their own, so hblkhd is added for
    // them.
    return double(mallinfo2().uordblks) + double(mallinfo2().hblkhd);
}

long ResidentBytes()
{
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return resident * sysconf(_SC_PAGESIZE);
}

CoordPoint LineStart(int64_t i)
{
    return CoordPoint(float(10 + (i * 7) % 1000), float(10 + (i * 13) % 1000));
}

// A decimal-inch drawing, one unit a point, two pages each way, of n short lines.
std::unique_ptr<CDocument> MakeDrawing(int64_t n)
{
    auto doc = std::make_unique<CDocument>();
    doc->fUnits.fDefUnits = 16384;
    Layer* layer = doc->AddNewLayer("Plan", false);
    doc->SetActiveLayer(layer);
    layer->SetScale(LongRatio {1, 1});
    layer->fUnitRatio = LongRatio {1, 1};
    DocumentFrame::Install(doc.get(), DrawingSize {0x00020002, 72}, false, false);
    // One pen for the whole drawing is what lets ExportedPage keep a single pen.
    PenModel pen;
    InitDefaultPenModel(&pen);
    for (int64_t i = 0; i < n; ++i) {
        const CoordPoint a = LineStart(i);
        const CoordPoint b(a.v + 5, a.h + 9);
        layer->AppendShape(new CQLLineShape(&a, &b, &pen, 0));
    }
    return doc;
}

void Close(std::unique_ptr<CDocument>& doc)
{
    // A null document is accepted, which the read benchmark needs when a read fails. The caller's
    // own pointer is null afterwards.
    if (doc)
        doc->Close();
    doc.reset();
}

void BM_SaveWithPicture100k(benchmark::State& state)
{
    auto doc = MakeDrawing(100'000);
    for (auto _ : state) {
        // A fresh stream for each pass keeps one pass's output out of the next; the drawing is
        // built and closed outside the timed loop.
        QLMemoryStream out;
        if (WriteNativeDocument(&out, doc.get()) != 0)
            state.SkipWithError("write failed");
        benchmark::DoNotOptimize(out.GetData());
    }
    Close(doc);
}
BENCHMARK(BM_SaveWithPicture100k)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ContentPdf100k(benchmark::State& state)
{
    auto doc = MakeDrawing(100'000);
    for (auto _ : state) {
        QLMemoryStream out;
        WritePDFRenderingToStream(out, doc.get());
        benchmark::DoNotOptimize(out.GetData());
    }
    Close(doc);
}
BENCHMARK(BM_ContentPdf100k)->Unit(benchmark::kMillisecond)->Iterations(3);

// What the export of the drawing paints, in the page's coordinates (y down from its top left),
// for bare QPainter to paint the same: the page, its background and the strokes of the first
// lines, which the rest repeat.
struct ExportedPage {
    QSizeF size;
    QPainterPath background;
    QColor backgroundColour;
    std::vector<QLineF> lines;
    QPen pen;
};

QByteArray DrawingFile(int64_t lines)
{
    auto doc = MakeDrawing(lines);
    QLMemoryStream out;
    const bool written = WriteNativeDocument(&out, doc.get()) == 0;
    Close(doc);
    // The bytes are copied because out dies on return. An empty array stands for a failed write.
    return written ? QByteArray(out.GetData(), out.GetLength()) : QByteArray();
}

// The page of the drawing in file, read back as the export reads it.
ExportedPage RecordExportedPage(QByteArray file)
{
    ExportedPage page;
    QLMemoryStream in(file.data(), int32_t(file.size()), false);
    short error = 0;
    std::unique_ptr<CDocument> doc(ReadNativeDocument(&in, true, &error));
    if (!doc)
        return page;
    const double f = GetUnitsPerPoint(doc->GetUnits());
    const ExportBounds bounds = CalcExportContentBounds(doc.get(), f);
    const GRect box = PdfGraphicsContext::PageBox(bounds.fMediaBox);
    RecordingGraphicsContext recording;
    DrawExportPage(recording, doc.get(), bounds, kExportBackgroundDocument, f);
    Close(doc);
    // The page writer's device to page mapping: y up from the box's corner.
    const QTransform toPage(1, 0, 0, -1, -box.x, box.height + box.y);
    // With a box at x 20, y 30 and 700 high, toPage takes (50, 130) to (30, 600): 50 - 20 across,
    // and 700 + 30 - 130 down.
    page.size = QSizeF(box.width, box.height);
    for (const RecordedCall& call : recording.Calls()) {
        // The first fill that yields a non-empty path is taken as the background; later fills
        // match neither branch and are passed over.
        if (call.name == "FillPath" && page.background.isEmpty()) {
            for (const PathElement& e : call.elements) {
                const QPointF p = toPage.map(QPointF(e.points[0].x, e.points[0].y));
                if (e.type == PathElementType::MoveToPoint)
                    page.background.moveTo(p);
                else if (e.type == PathElementType::AddLineToPoint)
                    page.background.lineTo(p);
                else if (e.type == PathElementType::CloseSubpath)
                    page.background.closeSubpath();
            }
            const auto& c = call.state.fill.color;
            page.backgroundColour = QColor::fromRgbF(float(c[0]), float(c[1]), float(c[2]), float(c[3]));
        } else if (call.name == "StrokePath" && call.elements.size() == 2) {
            // Two elements mean a start and an end point, so longer paths stay out. Another
            // two-element stroke on the page would push the count past 1000 and trip the caller's
            // check.
            page.lines.emplace_back(
                toPage.map(QPointF(call.elements[0].points[0].x, call.elements[0].points[0].y)),
                toPage.map(QPointF(call.elements[1].points[0].x, call.elements[1].points[0].y)));
            const GraphicsState& s = call.state;
            const auto& c = s.stroke.color;
            page.pen = QPen(QColor::fromRgbF(float(c[0]), float(c[1]), float(c[2]), float(c[3])),
                s.DeviceLineWidth(), Qt::SolidLine, ToQtCap(s.lineCap), Qt::SvgMiterJoin);
        }
    }
    return page;
}

// The export's page straight onto a PDF writer: its background, then one stroke a line.
void BarePdf(const QString& path, const ExportedPage& page, int64_t n)
{
    QPdfWriter writer(path);
    // At 72 dots an inch one painter unit is one point, so the recorded coordinates go in
    // unscaled.
    writer.setResolution(72);
    writer.setPageSize(QPageSize(page.size, QPageSize::Point));
    // Margins would move the painter's origin in from the page corner and shift the whole picture.
    writer.setPageMargins(QMarginsF());
    // Declared after the writer, the painter is destroyed first and finishes the PDF, so the
    // caller can take the file's size right after the call.
    QPainter painter(&writer);
    painter.fillPath(page.background, page.backgroundColour);
    painter.setPen(page.pen);
    const int64_t period = int64_t(page.lines.size());
    for (int64_t i = 0; i < n; ++i)
        painter.drawLine(page.lines[size_t(i % period)]);
}

void BM_ReadAndExportMillionVsBareQPainter(benchmark::State& state)
{
    constexpr int64_t kLines = 1'000'000;
    QByteArray file = DrawingFile(kLines);
    if (file.isEmpty())
        state.SkipWithError("write failed");
    const QString dir = QDir::tempPath();
    const std::string exportPath
        = (dir + QStringLiteral("/quillon-bench-read-export.pdf")).toStdString();
    const QString barePath = dir + QStringLiteral("/quillon-bench-read-bare.pdf");
    // The lines repeat every thousand.
    const ExportedPage page = RecordExportedPage(DrawingFile(1000));
    // An error set before the range loop makes it run zero times, so BarePdf is not reached with
    // an empty list of lines.
    if (page.lines.size() != 1000)
        state.SkipWithError("the export's strokes were not recorded");
    double exportTotal = 0, bareTotal = 0, perLine = 0, residentPerLine = 0;
    double exportBytes = 0, bareBytes = 0, readPerLine = 0;
    for (auto _ : state) {
        const double heapBefore = HeapInUse();
        const long before = ResidentBytes();
        auto start = Clock::now();
        QLMemoryStream in(file.data(), int32_t(file.size()), false);
        short error = 0;
        std::unique_ptr<CDocument> doc(ReadNativeDocument(&in, true, &error));
        // Taken while doc is alive, so it counts the document just read. The largest pass is kept:
        // 250,000,000 bytes more in use give 250 a line.
        readPerLine = std::max(readPerLine, (HeapInUse() - heapBefore) / double(kLines));
        if (!doc || !ExportDocumentToPDF(exportPath, doc.get(), 0, kExportContentOnly))
            state.SkipWithError("read or export failed");
        exportTotal += Seconds(start);
        perLine = std::max(perLine, (HeapInUse() - heapBefore) / double(kLines));
        residentPerLine = std::max(residentPerLine, double(ResidentBytes() - before) / double(kLines));
        exportBytes = double(QFileInfo(QString::fromStdString(exportPath)).size());
        // Closing falls between the two timed stretches, so neither pays for it and the bare run
        // starts without the document in memory.
        Close(doc);

        start = Clock::now();
        BarePdf(barePath, page, kLines);
        bareTotal += Seconds(start);
        bareBytes = double(QFileInfo(barePath).size());
    }
    const double n = double(state.iterations());
    // Times are averages over the passes, while the ratio is taken from the totals: 6 s against 4
    // s in two passes give 3, 2 and 1.5.
    state.counters["export_s"] = exportTotal / n;
    state.counters["bare_qpainter_s"] = bareTotal / n;
    state.counters["ratio"] = bareTotal > 0 ? exportTotal / bareTotal : 0;
    state.counters["target_ratio"] = 1.1;
    state.counters["heap_bytes_per_line"] = perLine;
    state.counters["heap_after_read_per_line"] = readPerLine;
    state.counters["resident_growth_per_line"] = residentPerLine;
    state.counters["export_pdf_bytes"] = exportBytes;
    state.counters["bare_pdf_bytes"] = bareBytes;
    QFile::remove(QString::fromStdString(exportPath));
    QFile::remove(barePath);
}
BENCHMARK(BM_ReadAndExportMillionVsBareQPainter)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

int main(int argc, char** argv)
{
    // Qt picks its platform plugin while QApplication is constructed, so the variable has to be
    // set before; offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    DocumentFrame::InstallFactory();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
