#include <benchmark/benchmark.h>

#include "app/view/DocumentFrame.h"
#include "app/view/IODeviceStreamDevice.h"
#include "app/view/QLCDocument.h"
#include "app/view/QLCDocumentScreenView.h"
#include "app/view/QLDocumentScreenView.h"
#include "app/view/QLDocument.h"
#include "app/view/QLDocumentScrollView.h"
#include "engine/actions/TestPtOnShapeAction.h"
#include "engine/dimensions/Units.h"
#include "engine/document/CDocument.h"
#include "engine/document/Layer.h"
#include "engine/fileio/DocumentExport.h"
#include "engine/fileio/NativeDocument.h"
#include "engine/fileio/PreferencesStorage.h"
#include "engine/fileio/StreamChunk.h"
#include "engine/shapes/CQLLineShape.h"
#include "engine/shapes/DrawingDefaults.h"
#include "engine/stream/QLDeviceStream.h"
#include "engine/stream/QLMemoryStream.h"
#include "platform/appkit/DocumentTypes.h"
#include "platform/appkit/WritebackSaveFile.h"
#include "platform/graphics/QtPaintConversions.h"
#include "platform/graphics/RecordingGraphicsContext.h"
#include "platform/graphics/WindowGraphicsContext.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QFileInfo>
#include <QPdfWriter>
#include <QSaveFile>
#include <QSet>
#include <QTemporaryDir>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include <malloc.h>

// Drawings of 10,000 to 1,000,000 lines: opening, saving, exporting to PDF, redrawing and
// hit testing, with bare QPainter drawing the same lines in the same run as the floor.
//
// Two drawings: "mix" is 70 % short segments (0.5 to 5 % of the page) and 30 % long ones
// (5 to 60 %) at random; "plan" is rooms of short wall segments, axis-aligned, with doors.
namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since)
{
    return std::chrono::duration<double>(Clock::now() - since).count();
}

enum Kind { kMix = 0, kPlan = 1 };
const char* const kKindNames[] = {"mix", "plan"};

struct Segment {
    CoordPoint a, b;
};

const QSize kViewSize(1600, 1200);

std::unique_ptr<CDocument> MakeDrawing(const std::vector<Segment>& segments);

// The page of a drawing as the program makes it, in the drawing's own units.
struct Page {
    float width = 0, height = 0;
    // Points of an export for one unit.
    double pointsPerUnit = 1;
};

const Page& ThePage()
{
    static const Page page = [] {
        auto doc = MakeDrawing({});
        const CRect r = doc->GetPageSize();
        const float k = doc->GetActiveLayer()->GetDrawingScale();
        Page p {float(r.right - r.left) / k, float(r.bottom - r.top) / k,
            k * GetUnitsPerPoint(doc->GetUnits())};
        doc->Close();
        return p;
    }();
    return page;
}

std::vector<Segment> MakeSegments(Kind kind, int64_t n)
{
    std::vector<Segment> out;
    out.reserve(size_t(n));
    std::mt19937 random(uint32_t(1234 + kind));
    std::uniform_real_distribution<float> unit(0, 1);
    const float kPageWidth = ThePage().width, kPageHeight = ThePage().height;
    if (kind == kMix) {
        const float side = std::min(kPageWidth, kPageHeight);
        while (int64_t(out.size()) < n) {
            const bool isShort = unit(random) < 0.7f;
            const float length
                = side * (isShort ? 0.005f + 0.045f * unit(random) : 0.05f + 0.55f * unit(random));
            const float angle = 6.2831853f * unit(random);
            const CoordPoint a(unit(random) * kPageHeight, unit(random) * kPageWidth);
            CoordPoint b(a.v + length * std::sin(angle), a.h + length * std::cos(angle));
            b.v = std::clamp(b.v, 0.f, kPageHeight);
            b.h = std::clamp(b.h, 0.f, kPageWidth);
            out.push_back({a, b});
        }
        return out;
    }
    // Rooms on a square grid, each drawn as its walls split in short pieces, one wall with a
    // door gap; as many rooms as the count needs.
    constexpr int kPiecesPerRoom = 16; // four walls of four pieces, less the door
    const int64_t rooms = (n + kPiecesPerRoom - 2) / (kPiecesPerRoom - 1);
    const int64_t perRow = std::max<int64_t>(1, int64_t(std::ceil(std::sqrt(double(rooms)))));
    const float cell = std::min(kPageWidth, kPageHeight) / float(perRow);
    const float wall = cell * 0.9f, piece = wall / 4;
    for (int64_t r = 0; int64_t(out.size()) < n; ++r) {
        const float top = float(r / perRow) * cell, left = float(r % perRow) * cell;
        const int door = int(random() % kPiecesPerRoom);
        for (int p = 0; p < kPiecesPerRoom && int64_t(out.size()) < n; ++p) {
            if (p == door)
                continue;
            const int side = p / 4, k = p % 4;
            CoordPoint a, b;
            switch (side) {
            case 0:
                a = {top, left + k * piece}, b = {top, left + (k + 1) * piece};
                break;
            case 1:
                a = {top + k * piece, left + wall}, b = {top + (k + 1) * piece, left + wall};
                break;
            case 2:
                a = {top + wall, left + k * piece}, b = {top + wall, left + (k + 1) * piece};
                break;
            default:
                a = {top + k * piece, left}, b = {top + (k + 1) * piece, left};
                break;
            }
            out.push_back({a, b});
        }
    }
    return out;
}

// A drawing in decimal inches at full size, its frame at the resolution the program gives
// those units, and the layer's unit ratio the one that follows from both.
std::unique_ptr<CDocument> MakeDrawing(const std::vector<Segment>& segments)
{
    auto doc = std::make_unique<CDocument>();
    doc->fUnits.fDefUnits = kUnitDecimalInches;
    Layer* layer = doc->AddNewLayer("Plan", false);
    doc->SetActiveLayer(layer);
    DocumentFrame::Install(doc.get(),
        DrawingSize {0x00010001, GetUnitResolution(kUnitDecimalInches, false)}, false, false);
    layer->SetScale(LongRatio {1, 1});
    layer->RecomputeUnitRatio();
    PenModel pen;
    InitDefaultPenModel(&pen);
    for (const Segment& s : segments)
        layer->AppendShape(new CQLLineShape(&s.a, &s.b, &pen, 0));
    return doc;
}

void Close(std::unique_ptr<CDocument>& doc)
{
    if (doc)
        doc->Close();
    doc.reset();
}

// The segments and the saved file of each drawing, made once.
struct Fixture {
    std::vector<Segment> segments;
    QString path;
    int64_t fileBytes = 0;
};

// Saves the segments as a drawing under name in the temporary folder.
void SaveFixture(Fixture& f, const QString& name)
{
    auto doc = MakeDrawing(f.segments);
    QLMemoryStream out;
    if (WriteNativeDocument(&out, doc.get()) != 0)
        std::fprintf(stderr, "write failed\n");
    f.path = QDir::temp().filePath(name);
    QFile file(f.path);
    if (file.open(QIODevice::WriteOnly))
        file.write(out.GetData(), out.GetLength());
    f.fileBytes = out.GetLength();
    Close(doc);
}

Fixture& TheFixture(Kind kind, int64_t n)
{
    static std::map<std::pair<int, int64_t>, Fixture> fixtures;
    Fixture& f = fixtures[{kind, n}];
    if (f.path.isEmpty()) {
        f.segments = MakeSegments(kind, n);
        SaveFixture(f, QStringLiteral("quillon-bench-%1-%2.ql").arg(kKindNames[kind]).arg(n));
    }
    return f;
}

// Opens a saved drawing the way the program does: the reader over a window of the file.
std::unique_ptr<CDocument> OpenDrawing(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    IODeviceStreamDevice storage(file);
    QLDeviceStream in(&storage);
    short error = 0;
    std::unique_ptr<CDocument> doc(ReadNativeDocument(&in, false, &error));
    if (doc && in.HasFailed()) {
        doc->Close();
        doc.reset();
    }
    return doc;
}

// A save's window that times the PDF picture, which the save draws in memory after closing
// the chunk before it, then writes in one block that begins with "%PDF". Only the chunk
// directory's few writes are timed, so that the timing costs the save nothing.
class PictureTimingStream : public QLDeviceStream {
public:
    using QLDeviceStream::QLDeviceStream;

    int32_t PutBytes(const void* buffer, int32_t& count) override
    {
        const bool picture = count >= 4 && std::memcmp(buffer, "%PDF", 4) == 0;
        const int32_t result = QLDeviceStream::PutBytes(buffer, count);
        if (picture)
            fPicture += Clock::now() - fLastChunk;
        return result;
    }
    void SetMarker(int32_t offset, EStreamFrom from) override
    {
        QLDeviceStream::SetMarker(offset, from);
        if (from == kFromStart && offset < kChunkDirectoryEnd)
            fLastChunk = Clock::now();
    }

    double PictureSeconds() const { return std::chrono::duration<double>(fPicture).count(); }

private:
    Clock::time_point fLastChunk = Clock::now();
    Clock::duration fPicture {};
};

// Writes the way the program saves: through a window into a temporary file, then renamed.
// Sets picture, when given, to the time the PDF picture took.
bool WriteFile(
    const QString& path, const std::function<bool(LStream&)>& write, double* picture = nullptr)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    {
        IODeviceStreamDevice storage(file);
        PictureTimingStream out(&storage);
        if (!write(out) || out.Flush() != 0 || out.HasFailed())
            return false;
        if (picture)
            *picture = out.PictureSeconds();
    }
    return file.commit();
}

bool SaveDrawing(CDocument* doc, const QString& path, double* picture = nullptr)
{
    return WriteFile(
        path, [&](LStream& out) { return WriteNativeDocument(&out, doc) == 0; }, picture);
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

double HeapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks) + double(info.hblkhd);
}

// Memory of one open, measured in a child process so that what earlier runs freed does not
// hide it: the resident growth after the open and its peak while opening, per line.
struct OpenMemory {
    double residentPerLine = 0, peakPerLine = 0, heapPerLine = 0;
};

OpenMemory MeasureOpenMemory(const QString& path, int64_t n)
{
    int fds[2];
    OpenMemory result;
    if (pipe(fds) != 0)
        return result;
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        malloc_trim(0);
        if (FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
            std::fputs("5", f); // resets the peak resident size
            std::fclose(f);
        }
        const long before = StatusField("VmRSS:");
        const double heapBefore = HeapInUse();
        auto doc = OpenDrawing(path);
        OpenMemory m;
        m.residentPerLine = double(StatusField("VmRSS:") - before) / double(n);
        m.peakPerLine = double(StatusField("VmHWM:") - before) / double(n);
        m.heapPerLine = (HeapInUse() - heapBefore) / double(n);
        if (!doc)
            m = OpenMemory {-1, -1, -1};
        if (write(fds[1], &m, sizeof m) != sizeof m)
            _exit(1);
        _exit(0);
    }
    close(fds[1]);
    if (read(fds[0], &result, sizeof result) != sizeof result)
        result = OpenMemory {-1, -1, -1};
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return result;
}

// The time of one open of a drawing of n lines, closed afterwards; -1 if it did not read whole.
double TimeOpen(const Fixture& f, int64_t n)
{
    const auto start = Clock::now();
    auto doc = OpenDrawing(f.path);
    const double seconds = Seconds(start);
    const bool whole = doc && Layer::CountShapes(doc->GetFirstLayer()) == uint64_t(n);
    Close(doc);
    return whole ? seconds : -1;
}

// The time of one open and export to PDF, closed afterwards; -1 if either failed.
double TimeOpenAndExport(const Fixture& f, const QString& exportPath)
{
    const auto start = Clock::now();
    auto doc = OpenDrawing(f.path);
    const bool done
        = doc && ExportDocumentToPDF(exportPath.toStdString(), doc.get(), 0, kExportContentOnly);
    const double seconds = Seconds(start);
    Close(doc);
    return done ? seconds : -1;
}

// The time of one save without the PDF picture it carries; -1 if it failed.
double TimeSave(CDocument* doc, const QString& path)
{
    const auto start = Clock::now();
    double picture = 0;
    if (!SaveDrawing(doc, path, &picture))
        return -1;
    return Seconds(start) - picture;
}

// Where each benchmark leaves, once, the pictures it compares, for a person to look at.
QString PictureFolder()
{
    const QString folder = QDir::temp().filePath(QStringLiteral("quillon-bench-pictures"));
    QDir().mkpath(folder);
    return folder;
}

// Saves the picture under name the first time it is asked for in this run.
void SaveOnce(const QString& name, const std::function<void(const QString& path)>& save)
{
    static QSet<QString> saved;
    if (saved.contains(name))
        return;
    saved.insert(name);
    const QString path = QDir(PictureFolder()).filePath(name);
    save(path);
    std::fprintf(stderr, "picture: %s\n", qPrintable(path));
}

void SaveImageOnce(const QString& name, const QImage& image)
{
    SaveOnce(name, [&](const QString& path) { image.save(path); });
}

void SaveFileOnce(const QString& name, const QString& from)
{
    SaveOnce(name, [&](const QString& path) {
        QFile::remove(path);
        QFile::copy(from, path);
    });
}

double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t half = values.size() / 2;
    return values.size() % 2 ? values[half] : (values[half - 1] + values[half]) / 2;
}

void BM_Open(benchmark::State& state)
{
    const Kind kind = Kind(state.range(0));
    const int64_t n = state.range(1);
    Fixture& f = TheFixture(kind, n);
    double fastest = 1e30;
    for (auto _ : state) {
        const double seconds = TimeOpen(f, n);
        if (seconds < 0)
            state.SkipWithError("read failed");
        state.SetIterationTime(seconds);
        fastest = std::min(fastest, seconds);
    }
    // The fastest open, steadier on a busy machine for the growth from one size to the next.
    state.counters["fastest_ms"] = 1000 * fastest;
    const OpenMemory m = MeasureOpenMemory(f.path, n);
    state.counters["resident_B_per_line"] = m.residentPerLine;
    state.counters["peak_B_per_line"] = m.peakPerLine;
    state.counters["heap_B_per_line"] = m.heapPerLine;
    state.counters["file_B"] = double(f.fileBytes);
}

// Saving to a file, with the time of the PDF picture the file carries taken off on its own.
// The fastest run is taken: on a busy machine the averages carry the noise of both.
void BM_Save(benchmark::State& state)
{
    const Kind kind = Kind(state.range(0));
    const int64_t n = state.range(1);
    auto doc = MakeDrawing(TheFixture(kind, n).segments);
    const QString path = QDir::temp().filePath(QStringLiteral("quillon-bench-save.ql"));
    double save = 0, picture = 0, fastest = 1e30;
    for (auto _ : state) {
        const auto start = Clock::now();
        double p = 0;
        if (!SaveDrawing(doc.get(), path, &p))
            state.SkipWithError("save failed");
        const double s = Seconds(start);
        save += s;
        picture += p;
        fastest = std::min(fastest, s - p);
    }
    const double runs = double(state.iterations());
    state.counters["save_s"] = save / runs;
    state.counters["picture_s"] = picture / runs;
    state.counters["save_without_picture_s"] = fastest;
    // The whole save of a million lines, picture included.
    if (n >= 1000000)
        state.counters["save_target_s"] = 1.5;
    // The picture the save writes beside the full PDF writer's of the same drawing.
    const std::string suffix = std::string(kKindNames[kind]) + "-" + std::to_string(n);
    const auto savePicture = [&](const char* name, PictureWriter writer) {
        SaveOnce(QString::fromStdString("save-" + suffix + name), [&](const QString& to) {
            QFile out(to);
            if (out.open(QIODevice::WriteOnly))
                out.write(MakeDocumentPicture(doc.get(), writer));
        });
    };
    savePicture("-picture.pdf", PictureWriter::Fastest);
    savePicture("-full-writer.pdf", PictureWriter::Full);
    QFile::remove(path);
    Close(doc);
}

// Saving through the document's own Save, as a person does after changing a drawing opened
// from its file: the file written to a temporary file beside it, synced and renamed over it,
// and, with automatic saving on (the program's default), the file as it was kept among the
// versions first. Each turn changes one line near the end of the drawing, so that every save
// writes a file other than the one before. The save's time is the median of the turns; the
// write and the commit beside it are the same writer's steps taken one at a time into a file
// of their own, in the same turns.
void BM_SaveDocument(benchmark::State& state)
{
    const Kind kind = Kind(state.range(0));
    const int64_t n = state.range(1);
    const bool versions = state.range(2) != 0;
    const Fixture& f = TheFixture(kind, n);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Drawing.ql70"));
    const QString apart = folder.filePath(QStringLiteral("Apart.ql70"));
    qputenv("QUILLON_USER_DATA", folder.filePath(QStringLiteral("data")).toLocal8Bit());
    const bool autoSaved = GetUseAutoSavePreference();
    SetUseAutoSavePreference(versions);
    const QString type(DocumentTypes::quillonDocument);
    auto document = QLDocument::make();
    PlatformDocumentError error;
    if (!folder.isValid() || !QFile::copy(f.path, path)
        || !document->readFromURL(QUrl::fromLocalFile(path), type, &error)) {
        state.SkipWithError("open failed");
        return;
    }
    document->setFileURL(QUrl::fromLocalFile(path));
    document->setFileType(type);
    CDocument* doc = document->cDocument()->document();
    // The last line, moved along itself and back: its bounds hold both places.
    CQLShape* last = doc->GetActiveLayer()->GetFirstShape();
    while (last && last->fNext)
        last = last->fNext;
    auto* line = dynamic_cast<CQLLineShape*>(last);
    const CoordPoint a = line ? line->GetShapePoint(0) : CoordPoint();
    const CoordPoint b = line ? line->GetShapePoint(1) : CoordPoint();
    std::vector<double> saves, writes, commits;
    bool moved = false;
    for (auto _ : state) {
        if (line) {
            moved = !moved;
            line->SetShapePoint(1,
                moved ? CoordPoint((a.v + 3 * b.v) / 4, (a.h + 3 * b.h) / 4) : b);
        }
        auto start = Clock::now();
        PlatformDocumentError saved;
        document->saveDocument([&](const PlatformDocumentError& e) { saved = e; });
        saves.push_back(Seconds(start));
        if (!saved.isNull()) {
            state.SkipWithError("save failed");
            break;
        }
        // The same save's two steps on their own.
        start = Clock::now();
        WritebackSaveFile file(apart);
        file.setDirectWriteFallback(false);
        const bool written = file.open(QIODevice::WriteOnly)
            && document->writeToDevice(file, type, nullptr);
        writes.push_back(Seconds(start));
        start = Clock::now();
        {
            const ReplacedFileRelease replaced(apart);
            if (!written || !file.commit()) {
                state.SkipWithError("write failed");
                break;
            }
        }
        commits.push_back(Seconds(start));
    }
    state.counters["save_median_s"] = Median(saves);
    state.counters["save_fastest_s"] = saves.empty() ? 0 : *std::min_element(saves.begin(), saves.end());
    state.counters["write_median_s"] = Median(writes);
    state.counters["commit_median_s"] = Median(commits);
    state.counters["save_target_s"] = 1.5;
    state.counters["file_B"] = double(QFileInfo(path).size());
    document->close();
    SetUseAutoSavePreference(autoSaved);
    qunsetenv("QUILLON_USER_DATA");
}

// The pen the program strokes a line of the default pen with: one point wide, flat ends.
QPen ProgramPen(double width)
{
    QPen pen(Qt::black, width);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

// The same lines on a PDF writer with the program's pen: the floor for open + export.
void BarePdf(const QString& path, const std::vector<Segment>& segments)
{
    QPdfWriter writer(path);
    writer.setResolution(72);
    const Page& page = ThePage();
    const double k = page.pointsPerUnit;
    writer.setPageSize(QPageSize(QSizeF(page.width * k, page.height * k), QPageSize::Point));
    writer.setPageMargins(QMarginsF());
    QPainter painter(&writer);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(ProgramPen(1));
    for (const Segment& s : segments)
        painter.drawLine(QPointF(s.a.h * k, s.a.v * k), QPointF(s.b.h * k, s.b.v * k));
}

void BM_OpenAndExportPdf(benchmark::State& state)
{
    const Kind kind = Kind(state.range(0));
    const int64_t n = state.range(1);
    Fixture& f = TheFixture(kind, n);
    const QString exportPath = QDir::temp().filePath(QStringLiteral("quillon-bench-export.pdf"));
    const QString barePath = QDir::temp().filePath(QStringLiteral("quillon-bench-bare.pdf"));
    double ours = 0, bare = 0, fastestOurs = 1e30, fastestBare = 1e30;
    for (auto _ : state) {
        const double o = TimeOpenAndExport(f, exportPath);
        if (o < 0)
            state.SkipWithError("open or export failed");
        const auto start = Clock::now();
        BarePdf(barePath, f.segments);
        const double b = Seconds(start);
        state.SetIterationTime(o + b);
        ours += o;
        bare += b;
        fastestOurs = std::min(fastestOurs, o);
        fastestBare = std::min(fastestBare, b);
    }
    const std::string suffix = std::string(kKindNames[kind]) + "-" + std::to_string(n);
    SaveFileOnce(QString::fromStdString("pdf-" + suffix + "-ours.pdf"), exportPath);
    SaveFileOnce(QString::fromStdString("pdf-" + suffix + "-floor.pdf"), barePath);
    const double runs = double(state.iterations());
    state.counters["ours_s"] = ours / runs;
    state.counters["bare_qpainter_s"] = bare / runs;
    state.counters["ratio"] = bare > 0 ? ours / bare : 0;
    state.counters["target_ratio"] = 1.1;
    state.counters["ours_fastest_s"] = fastestOurs;
    state.counters["bare_fastest_s"] = fastestBare;
    state.counters["ours_pdf_B"] = double(QFileInfo(exportPath).size());
    state.counters["bare_pdf_B"] = double(QFileInfo(barePath).size());
    QFile::remove(exportPath);
    QFile::remove(barePath);
}

class NoOwner : public QLCDocumentOwner {
public:
    std::shared_ptr<UndoManager> undoManager() override { return nullptr; }
    DocumentPrintInfo& printInfo() override { return fInfo; }
    DocumentPrintInfo fInfo;
};

// How the program draws a line of the default pen at a zoom: its model to pixel mapping and
// the pen it strokes with. The view scales the drawing's units and rounds the ends to whole
// pixels, then moves them by the view's origin.
struct Geometry {
    QTransform modelToPixel; // the mapping without the rounding
    float pathScale = 1;
    QPointF offset;
    bool rounded = false;
    QPen pen;
    bool antialias = true;

    static float Round(float x) { return std::round(x); }
    QPointF Map(const QPointF& p) const
    {
        if (!rounded)
            return modelToPixel.map(p);
        return QPointF(Round(float(p.x() * pathScale)), Round(float(p.y() * pathScale))) + offset;
    }
    QLineF Map(const QLineF& l) const { return QLineF(Map(l.p1()), Map(l.p2())); }
    bool operator==(const Geometry& o) const
    {
        return modelToPixel == o.modelToPixel && pathScale == o.pathScale && offset == o.offset
            && rounded == o.rounded;
    }
};

// An opened drawing in a view of 1600 x 1200 pixels fitted to the page.
struct Scene {
    Scene(Kind kind, int64_t n)
        : Scene(kind, n, TheFixture(kind, n))
    {
    }

    Scene(Kind kind, int64_t n, const Fixture& f)
        : fKind(kind)
        , fCount(n)
    {
        fSegments.reserve(f.segments.size());
        for (const Segment& s : f.segments)
            fSegments.emplace_back(s.a.h, s.a.v, s.b.h, s.b.v);
        fDocument = std::make_unique<QLCDocument>(fOwner);
        QFile file(f.path);
        PlatformDocumentError error;
        if (!file.open(QIODevice::ReadOnly)
            || !fDocument->readFromData(file.readAll(), DocumentTypes::quillonDocument, &error))
            std::fprintf(stderr, "open failed\n");
        fFrame = dynamic_cast<DocumentFrame*>(fDocument->document()->GetFrame());
        fScroll = std::make_unique<QLDocumentScrollView>();
        fView = new QLDocumentScreenView();
        fEngine = std::shared_ptr<QLCDocumentScreenView>(
            fDocument->createDocumentScreenView().release());
        fScroll->setDocumentView(fView);
        fView->setCDocumentView(fEngine);
        fScroll->resize(kViewSize);
        fScroll->show();
        QApplication::processEvents();
        FitToPage();
    }

    void ZoomTo(double zoom)
    {
        fFrame->ZoomBy(CPoint(0, 0), true, float(zoom / fFrame->GetZoom()));
        fEngine->scrollToDocumentArea();
        QApplication::processEvents();
    }

    void FitToPage()
    {
        const CoordRect extent = fFrame->GetExtent();
        const QSize viewport = fView->size();
        ZoomTo(std::min(viewport.width() / double(extent.right - extent.left),
            viewport.height() / double(extent.bottom - extent.top)));
    }
    ~Scene()
    {
        fScroll.reset();
        fEngine.reset();
        fDocument.reset();
    }

    void Paint(QImage& image, const QRectF& dirty)
    {
        QPainter painter(&image);
        WindowGraphicsContext context(
            painter, GSize {double(image.width()), double(image.height())});
        Paint(context, dirty);
    }

    // The view's drawing of the dirty rectangle (widget pixels) into a flipped context.
    void Paint(GraphicsContext& context, const QRectF& dirty)
    {
        const QPointF o = fView->viewOrigin();
        context.TranslateCTM(-o.x(), -o.y());
        const QRectF d = dirty.translated(o);
        context.ClipToRect(GRect {d.x(), d.y(), d.width(), d.height()});
        fEngine->drawRect(d, context);
    }

    // The front-most shape under a point of the page, through the click's hit test.
    CQLShape* HitAt(const CoordPoint& point)
    {
        Layer* layer = fDocument->activeLayer();
        TestOnShapeQuery query;
        query.fPoint = point;
        TestPtOnShapeAction test(layer, &query);
        test.ApplyToLayer(false);
        return query.fHitShape;
    }

    Kind fKind;
    int64_t fCount;
    std::shared_ptr<QLCDocumentOwner> fOwner = std::make_shared<NoOwner>();
    std::unique_ptr<QLCDocument> fDocument;
    DocumentFrame* fFrame = nullptr;
    std::unique_ptr<QLDocumentScrollView> fScroll;
    QLDocumentScreenView* fView = nullptr;
    std::shared_ptr<QLCDocumentScreenView> fEngine;
    std::vector<QLineF> fSegments;
    // The segments in widget pixels, for the mapping they were last asked for.
    std::vector<QLineF> fPixelSegments;
    Geometry fPixelMapping;

    const std::vector<QLineF>& PixelSegments(const Geometry& mapping)
    {
        if (fPixelSegments.empty() || !(mapping == fPixelMapping)) {
            fPixelMapping = mapping;
            fPixelSegments.clear();
            fPixelSegments.reserve(fSegments.size());
            for (const QLineF& l : fSegments)
                fPixelSegments.push_back(mapping.Map(l));
        }
        return fPixelSegments;
    }
};

// One scene at a time: a million lines are large. It goes before the application does.
std::unique_ptr<Scene> gScene;

Scene& TheScene(Kind kind, int64_t n)
{
    if (!gScene || gScene->fKind != kind || gScene->fCount != n) {
        gScene.reset();
        gScene = std::make_unique<Scene>(kind, n);
    }
    return *gScene;
}

double TimeFullRedraw(Scene& scene, QImage& image)
{
    const auto start = Clock::now();
    scene.Paint(image, QRectF(QPointF(0, 0), QSizeF(image.size())));
    return Seconds(start);
}

// What the program draws for one line across the page, fitted to the page in the same view:
// the only stroke of the drawing gives the mapping from the drawing's units to the widget's
// pixels and the pen.
Geometry MeasureGeometry(double zoom)
{
    static std::map<double, Geometry> measured;
    if (auto found = measured.find(zoom); found != measured.end())
        return found->second;
    const Page& page = ThePage();
    Fixture f;
    f.segments.push_back({CoordPoint(0.1f * page.height, 0.2f * page.width),
        CoordPoint(0.9f * page.height, 0.7f * page.width)});
    SaveFixture(f, QStringLiteral("quillon-bench-geometry.ql"));
    Geometry g;
    {
        Scene scene(kMix, 1, f);
        scene.ZoomTo(zoom);
        const double h = scene.fView->height();
        RecordingGraphicsContext context(AffineTransform {1, 0, 0, -1, 0, h});
        scene.Paint(context, QRectF(QPointF(0, 0), QSizeF(scene.fView->size())));
        const RecordedCall* stroke = context.Last("StrokePath");
        if (context.Count("StrokePath") != 1 || stroke->elements.size() != 2) {
            std::fprintf(stderr, "the line's stroke was not found\n");
            std::abort();
        }
        // Device space runs y up from the widget's bottom.
        const GPoint p = stroke->elements[0].points[0], q = stroke->elements[1].points[0];
        const Segment& m = f.segments.front();
        const double sx = (q.x - p.x) / (m.b.h - m.a.h),
                     sy = ((h - q.y) - (h - p.y)) / (m.b.v - m.a.v);
        g.modelToPixel = QTransform(sx, 0, 0, sy, p.x - sx * m.a.h, (h - p.y) - sy * m.a.v);
        // The scale the redraw sets for the layer, and the origin the rounded ends then show.
        const LongRatio ratio = scene.fDocument->activeLayer()->GetUnitRatio();
        g.pathScale = float(double(ratio.fN) * scene.fFrame->GetZoom() / double(ratio.fD));
        g.rounded = true;
        g.offset = QPointF(p.x, h - p.y) - g.Map(QPointF(m.a.h, m.a.v)) + g.offset;
        if (g.Map(QPointF(m.b.h, m.b.v)) != QPointF(q.x, h - q.y)) {
            std::fprintf(stderr, "the line's ends are not rounded as expected\n");
            g.rounded = false;
        }
        const GraphicsState& state = stroke->state;
        g.pen = QPen(Qt::black, state.DeviceLineWidth());
        g.pen.setCapStyle(ToQtCap(state.lineCap));
        g.pen.setJoinStyle(Qt::MiterJoin);
        g.antialias = state.Antialiased();
        std::fprintf(stderr, "zoom %g: %g pixels a unit, pen %g pixels, cap %d, antialiased %d\n",
            zoom, sx, g.pen.widthF(), int(state.lineCap), int(g.antialias));
    }
    QFile::remove(f.path);
    return measured[zoom] = g;
}

// Bare QPainter over the image, clipped to clip (widget pixels), with the program's pen;
// draw gets the scene's lines mapped to pixels the way the program maps them.
double TimeBare(Scene& scene, QImage& image,
    const std::function<void(QPainter&, const std::vector<QLineF>&)>& draw,
    const QRectF& clip = QRectF())
{
    const Geometry g = MeasureGeometry(scene.fFrame->GetZoom());
    const std::vector<QLineF>& lines = scene.PixelSegments(g);
    const auto start = Clock::now();
    QPainter painter(&image);
    if (!clip.isEmpty())
        painter.setClipRect(clip);
    painter.fillRect(image.rect(), Qt::white);
    painter.setRenderHint(QPainter::Antialiasing, g.antialias);
    painter.setPen(g.pen);
    draw(painter, lines);
    painter.end();
    return Seconds(start);
}

// All the scene's lines in one call.
double TimeBareLines(Scene& scene, QImage& image)
{
    return TimeBare(scene, image, [&](QPainter& painter, const std::vector<QLineF>& lines) {
        painter.drawLines(lines.data(), int(lines.size()));
    });
}

// Ours and the floor, taking turns at going first, and the ratio of each turn.
struct Turns {
    bool bareFirst = false;
    std::vector<double> ratios; // ours over bare, one a turn

    std::pair<double, double> Take(
        const std::function<double()>& ours, const std::function<double()>& bare)
    {
        double o, b;
        if (bareFirst) {
            b = bare();
            o = ours();
        } else {
            o = ours();
            b = bare();
        }
        bareFirst = !bareFirst;
        ratios.push_back(b > 0 ? o / b : 0);
        return {o, b};
    }
};

void BM_FullRedraw(benchmark::State& state)
{
    Scene& scene = TheScene(Kind(state.range(0)), state.range(1));
    scene.FitToPage();
    QImage image(scene.fView->size(), QImage::Format_ARGB32_Premultiplied);
    double ours = 0, bare = 0, perLine = 0, perPath = 0, fastestOurs = 1e30, fastestBare = 1e30;
    const QPen pen = MeasureGeometry(scene.fFrame->GetZoom()).pen;
    const auto timeBare
        = [&](const std::function<void(QPainter&, const std::vector<QLineF>&)>& draw) {
              return TimeBare(scene, image, draw);
          };
    const auto paintOurs = [&] { return TimeFullRedraw(scene, image); };
    // All lines in one call; one call a line; one path a line, as a shape would stroke.
    const auto paintBare = [&] { return TimeBareLines(scene, image); };
    Turns turns;
    for (auto _ : state) {
        // The one that follows the path-per-line run finds less of the image and of its own
        // data in the caches.
        const auto [o, b] = turns.Take(paintOurs, paintBare);
        ours += o;
        bare += b;
        fastestOurs = std::min(fastestOurs, o);
        fastestBare = std::min(fastestBare, b);
        perLine += timeBare([&](QPainter& painter, const std::vector<QLineF>& lines) {
            for (const QLineF& l : lines)
                painter.drawLine(l);
        });
        perPath += timeBare([&](QPainter& painter, const std::vector<QLineF>& lines) {
            for (const QLineF& l : lines) {
                QPainterPath path(l.p1());
                path.lineTo(l.p2());
                painter.strokePath(path, pen);
            }
        });
    }
    const std::string suffix
        = std::string(kKindNames[scene.fKind]) + "-" + std::to_string(scene.fCount);
    TimeFullRedraw(scene, image);
    SaveImageOnce(QString::fromStdString("view-" + suffix + "-ours.png"), image);
    TimeBareLines(scene, image);
    SaveImageOnce(QString::fromStdString("view-" + suffix + "-floor.png"), image);
    const double runs = double(state.iterations());
    state.counters["perline_ms"] = 1000 * perLine / runs;
    state.counters["perpath_ms"] = 1000 * perPath / runs;
    state.counters["ours_ms"] = 1000 * ours / runs;
    state.counters["bare_qpainter_ms"] = 1000 * bare / runs;
    state.counters["ratio"] = bare > 0 ? ours / bare : 0;
    // The fastest run of each, steadier on a busy machine.
    state.counters["ratio_fastest"] = fastestOurs / fastestBare;
    // The median of the turns' own ratios: a turn slowed by the machine counts once.
    state.counters["ratio_median"] = Median(turns.ratios);
}

// Whether the segment meets the rectangle (Liang and Barsky's clip).
bool Meets(const QLineF& l, const QRectF& r)
{
    double t0 = 0, t1 = 1;
    const double dx = l.dx(), dy = l.dy();
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4]
        = {l.x1() - r.left(), r.right() - l.x1(), l.y1() - r.top(), r.bottom() - l.y1()};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return false;
    }
    return true;
}

// A 100 x 100 pixel rectangle over the page's centre (where the mix is densest) or inside its
// top left corner, against bare QPainter drawing only the lines that cross it into the same
// clip.
void BM_DirtyRect100(benchmark::State& state)
{
    Scene& scene = TheScene(Kind(state.range(0)), state.range(1));
    const bool corner = state.range(2) != 0;
    scene.FitToPage();
    QImage image(scene.fView->size(), QImage::Format_ARGB32_Premultiplied);
    const Geometry g = MeasureGeometry(scene.fFrame->GetZoom());
    const QPointF centre = g.Map(QPointF(ThePage().width / 2, ThePage().height / 2));
    const QPointF topLeft = g.Map(QPointF(0, 0));
    const QRectF dirty = corner
        ? QRectF(QPointF(std::round(topLeft.x()), std::round(topLeft.y())), QSizeF(100, 100))
        : QRectF(QPointF(std::round(centre.x()) - 50, std::round(centre.y()) - 50),
              QSizeF(100, 100));
    // The lines the floor draws: those within half a pen and a pixel of the rectangle.
    const double reach = g.pen.widthF() / 2 + 1;
    const QRectF near = dirty.adjusted(-reach, -reach, reach, reach);
    std::vector<QLineF> crossing;
    for (const QLineF& l : scene.PixelSegments(g))
        if (Meets(l, near))
            crossing.push_back(l);
    const auto paintBare = [&] {
        return TimeBare(
            scene, image,
            [&](QPainter& painter, const std::vector<QLineF>&) {
                painter.drawLines(crossing.data(), int(crossing.size()));
            },
            dirty);
    };
    const auto paintOurs = [&] {
        const auto start = Clock::now();
        scene.Paint(image, dirty);
        return Seconds(start);
    };
    double ours = 0, bare = 0, fastestOurs = 1e30, fastestBare = 1e30;
    Turns turns;
    for (auto _ : state) {
        const auto [o, b] = turns.Take(paintOurs, paintBare);
        ours += o;
        bare += b;
        fastestOurs = std::min(fastestOurs, o);
        fastestBare = std::min(fastestBare, b);
    }
    // The least any redraw that finds the shapes through the index and reads each found one
    // costs: the search of the rectangle the view searches (the dirty one grown by 4 pixels)
    // and one read of each found shape's flags, extents, pen and ends, in list order, each
    // after a run of the floor as in the turns.
    Layer* layer = scene.fDocument->activeLayer();
    const QRectF searched = g.modelToPixel.inverted().mapRect(dirty.adjusted(-4, -4, 4, 4));
    const CoordRect model(float(searched.top()), float(searched.left()), float(searched.bottom()),
        float(searched.right()));
    std::vector<CQLShape*> found;
    double fastestSearch = 1e30, fastestRead = 1e30;
    float read = 0;
    for (int i = 0; i < 50; ++i) {
        paintBare();
        auto start = Clock::now();
        layer->CollectShapesMeeting(model, false, &found);
        fastestSearch = std::min(fastestSearch, Seconds(start));
        start = Clock::now();
        for (CQLShape* shape : found) {
            auto* line = static_cast<CQLLineShape*>(shape);
            const CoordRect e = line->CQLLineShape::GetExtents();
            read += float(line->fFlags) + e.top + e.right + line->fPenModel.fRed
                + float(line->fPenModel.fWidth) + line->CQLLineShape::GetShapePoint(0).h
                + line->CQLLineShape::GetShapePoint(1).v;
        }
        fastestRead = std::min(fastestRead, Seconds(start));
    }
    benchmark::DoNotOptimize(read);
    // The same repaint with the layer hidden: the desk, the page, the clips and the frame, with
    // no shape drawn; a hidden layer still draws its viewports, so the search and a walk of the
    // shapes found are in it too.
    const uint16_t flags = layer->GetFlags();
    layer->SetFlags(flags & ~Layer::kVisibleFlag);
    double fastestHidden = 1e30;
    for (int i = 0; i < 200; ++i)
        fastestHidden = std::min(fastestHidden, paintOurs());
    layer->SetFlags(flags);
    const std::string suffix = std::string(kKindNames[scene.fKind]) + "-"
        + std::to_string(scene.fCount) + (corner ? "-corner" : "-centre");
    const QRect shown = dirty.toAlignedRect();
    image.fill(Qt::gray);
    paintOurs();
    SaveImageOnce(QString::fromStdString("dirty-" + suffix + "-ours.png"), image.copy(shown));
    image.fill(Qt::gray);
    paintBare();
    SaveImageOnce(QString::fromStdString("dirty-" + suffix + "-floor.png"), image.copy(shown));
    const double runs = double(state.iterations());
    state.counters["crossing_lines"] = double(crossing.size());
    state.counters["ours_ms"] = 1000 * ours / runs;
    state.counters["bare_qpainter_ms"] = 1000 * bare / runs;
    state.counters["ratio"] = bare > 0 ? ours / bare : 0;
    state.counters["ratio_median"] = Median(turns.ratios);
    // The fastest run of each, steadier on a busy machine.
    state.counters["ratio_fastest"] = fastestOurs / fastestBare;
    state.counters["found_shapes"] = double(found.size());
    state.counters["search_fastest_ms"] = 1000 * fastestSearch;
    state.counters["read_found_fastest_ms"] = 1000 * fastestRead;
    state.counters["layer_hidden_fastest_ms"] = 1000 * fastestHidden;
    state.counters["ours_fastest_ms"] = 1000 * fastestOurs;
    state.counters["bare_fastest_ms"] = 1000 * fastestBare;
    // The ratio of a redraw that did no more than the floor, the search and the reads, and the
    // redraw against that bound.
    const double bound = fastestBare + fastestSearch + fastestRead;
    state.counters["search_and_read_ratio"] = bound / fastestBare;
    state.counters["ratio_to_bound"] = fastestOurs / bound;
    state.counters["target_ratio_to_bound"] = 1.1;
}

// Clicks on the plan, zoomed in so that a room is wider than the click's tolerance: in the
// middle of a room, where nothing lies, and on a wall half way down the list.
constexpr double kClickZoom = 64;

void BM_ClickEmpty(benchmark::State& state)
{
    Scene& scene = TheScene(kPlan, state.range(0));
    scene.ZoomTo(kClickZoom);
    const Segment& s = TheFixture(kPlan, scene.fCount).segments.front();
    const float piece = s.b.h - s.a.h;
    const CoordPoint empty(s.a.v + 2 * piece, s.a.h + 2 * piece);
    bool missed = true;
    for (auto _ : state)
        missed = scene.HitAt(empty) == nullptr && missed;
    state.counters["missed"] = missed ? 1 : 0;
}

void BM_ClickShape(benchmark::State& state)
{
    Scene& scene = TheScene(kPlan, state.range(0));
    scene.ZoomTo(kClickZoom);
    const Segment& s = TheFixture(kPlan, scene.fCount).segments[size_t(scene.fCount / 2)];
    const CoordPoint on((s.a.v + s.b.v) / 2, (s.a.h + s.b.h) / 2);
    bool hit = true;
    for (auto _ : state)
        hit = scene.HitAt(on) != nullptr && hit;
    state.counters["hit"] = hit ? 1 : 0;
}

// A click on the mix: 0.1 ms up to a million lines, 0.3 ms at three million.
double MixClickTarget(int64_t n)
{
    return n > 1'000'000 ? 0.3 : 0.1;
}

// Clicks on the mix at the page's centre, where the extents of tens of thousands of long
// lines meet, and on a short line half way down the list.
void BM_ClickMixCentre(benchmark::State& state)
{
    Scene& scene = TheScene(kMix, state.range(0));
    const CoordPoint centre(ThePage().height / 2, ThePage().width / 2);
    for (auto _ : state)
        benchmark::DoNotOptimize(scene.HitAt(centre));
    state.counters["target_ms"] = MixClickTarget(state.range(0));
}

void BM_ClickMixShape(benchmark::State& state)
{
    Scene& scene = TheScene(kMix, state.range(0));
    const std::vector<Segment>& segments = TheFixture(kMix, scene.fCount).segments;
    size_t i = segments.size() / 2;
    auto length = [](const Segment& s) { return std::hypot(s.b.h - s.a.h, s.b.v - s.a.v); };
    while (i + 1 < segments.size() && length(segments[i]) > 0.05f * ThePage().height)
        ++i;
    const Segment& s = segments[i];
    const CoordPoint on((s.a.v + s.b.v) / 2, (s.a.h + s.b.h) / 2);
    bool hit = true;
    for (auto _ : state)
        hit = scene.HitAt(on) != nullptr && hit;
    state.counters["hit"] = hit ? 1 : 0;
    state.counters["target_ms"] = MixClickTarget(state.range(0));
}

// The growth from 100,000 to 1,000,000 lines of one job. The two sizes take turns in one
// run, each going first in every other turn, so that the machine's drift over minutes falls
// on both: the fastest time of each, and the median of the turns' own ratios.
enum Job { kOpenJob, kSaveJob, kOpenAndExportJob, kRedrawJob };
const char* const kJobNames[] = {"open", "save", "open_pdf", "redraw"};

void BM_Growth(benchmark::State& state)
{
    const Kind kind = Kind(state.range(0));
    const Job job = Job(state.range(1));
    const std::array<int64_t, 2> sizes {100'000, 1'000'000};
    const QString path = QDir::temp().filePath(QStringLiteral("quillon-bench-growth"));
    std::array<std::unique_ptr<CDocument>, 2> docs;
    std::array<std::unique_ptr<Scene>, 2> scenes;
    std::array<QImage, 2> images;
    // No scene of the view figures stays alongside: a million lines kept in memory slow the
    // jobs of the other drawing down.
    gScene.reset();
    for (int i = 0; i < 2; ++i) {
        if (job == kSaveJob)
            docs[i] = MakeDrawing(TheFixture(kind, sizes[i]).segments);
        if (job == kRedrawJob) {
            scenes[i] = std::make_unique<Scene>(kind, sizes[i]);
            scenes[i]->FitToPage();
            images[i] = QImage(scenes[i]->fView->size(), QImage::Format_ARGB32_Premultiplied);
        }
    }
    const auto once = [&](int i) {
        switch (job) {
        case kOpenJob:
            return TimeOpen(TheFixture(kind, sizes[i]), sizes[i]);
        case kSaveJob:
            return TimeSave(docs[i].get(), path);
        case kOpenAndExportJob:
            return TimeOpenAndExport(TheFixture(kind, sizes[i]), path);
        case kRedrawJob:
            return TimeFullRedraw(*scenes[i], images[i]);
        }
        return -1.0;
    };
    // The times of the two sizes over the turns.
    struct Series {
        std::array<double, 2> fastest {1e30, 1e30};
        std::vector<double> ratios;
        void Add(const std::array<double, 2>& t)
        {
            for (int i = 0; i < 2; ++i)
                fastest[i] = std::min(fastest[i], t[i]);
            ratios.push_back(t[1] / t[0]);
        }
    };
    Series ours, bare;
    bool smallFirst = true;
    for (auto _ : state) {
        std::array<double, 2> t {}, b {};
        for (int k = 0; k < 2; ++k) {
            const int i = smallFirst ? k : 1 - k;
            t[i] = once(i);
            // The redraw's floor: bare QPainter drawing the same lines, in the same turn.
            if (job == kRedrawJob)
                b[i] = TimeBareLines(*scenes[i], images[i]);
        }
        smallFirst = !smallFirst;
        if (t[0] <= 0 || t[1] <= 0) {
            state.SkipWithError("a run failed");
            break;
        }
        state.SetIterationTime(t[0] + t[1]);
        ours.Add(t);
        if (job == kRedrawJob)
            bare.Add(b);
    }
    state.counters["small_fastest_s"] = ours.fastest[0];
    state.counters["large_fastest_s"] = ours.fastest[1];
    state.counters["growth_fastest"] = ours.fastest[1] / ours.fastest[0];
    state.counters["growth_median"] = Median(ours.ratios);
    if (job == kRedrawJob) {
        state.counters["bare_growth_fastest"] = bare.fastest[1] / bare.fastest[0];
        state.counters["bare_growth_median"] = Median(bare.ratios);
    }
    for (auto& doc : docs)
        Close(doc);
    QFile::remove(path);
}

void Sizes(benchmark::internal::Benchmark* b)
{
    for (int kind : {kMix, kPlan})
        for (int64_t n : {10'000, 100'000, 1'000'000})
            b->Args({kind, n});
}

BENCHMARK(BM_Open)->Apply(Sizes)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();
BENCHMARK(BM_Save)->Apply(Sizes)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SaveDocument)
    ->Args({kMix, 1'000'000, 1})
    ->Args({kMix, 1'000'000, 0})
    ->Args({kPlan, 1'000'000, 1})
    ->ArgNames({"kind", "lines", "versions"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK(BM_OpenAndExportPdf)
    ->Apply(Sizes)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->UseManualTime();

// The view figures, one scene after the other.
void RegisterViewBenchmarks()
{
    for (int kind : {kMix, kPlan}) {
        for (int64_t n : {10'000, 100'000, 1'000'000}) {
            const std::string suffix
                = std::string("/") + kKindNames[kind] + "/" + std::to_string(n);
            // More runs of the smaller drawings, whose redraws are short and noisy.
            benchmark::RegisterBenchmark(("BM_FullRedraw" + suffix).c_str(), BM_FullRedraw)
                ->Args({kind, n})
                ->Unit(benchmark::kMillisecond)
                ->Iterations(n <= 10'000 ? 30
                        : n <= 100'000   ? 10
                                         : 3);
            for (int corner : {0, 1})
                benchmark::RegisterBenchmark(
                    ("BM_DirtyRect100" + suffix + (corner ? "/corner" : "/centre")).c_str(),
                    BM_DirtyRect100)
                    ->Args({kind, n, corner})
                    ->Unit(benchmark::kMillisecond);
            if (kind != kPlan) {
                benchmark::RegisterBenchmark(("BM_ClickCentre" + suffix).c_str(), BM_ClickMixCentre)
                    ->Arg(n)
                    ->Unit(benchmark::kMillisecond);
                benchmark::RegisterBenchmark(("BM_ClickShape" + suffix).c_str(), BM_ClickMixShape)
                    ->Arg(n)
                    ->Unit(benchmark::kMillisecond);
                continue; // the mix leaves no empty spot at a million lines
            }
            benchmark::RegisterBenchmark(("BM_ClickEmpty" + suffix).c_str(), BM_ClickEmpty)
                ->Arg(n)
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(("BM_ClickShape" + suffix).c_str(), BM_ClickShape)
                ->Arg(n)
                ->Unit(benchmark::kMillisecond);
        }
    }
    // Clicks alone on three million lines of the mix.
    benchmark::RegisterBenchmark("BM_ClickCentre/mix/3000000", BM_ClickMixCentre)
        ->Arg(3'000'000)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_ClickShape/mix/3000000", BM_ClickMixShape)
        ->Arg(3'000'000)
        ->Unit(benchmark::kMillisecond);
}

} // namespace

void RegisterGrowthBenchmarks()
{
    for (int kind : {kMix, kPlan}) {
        for (int job : {kOpenJob, kSaveJob, kOpenAndExportJob, kRedrawJob}) {
            const std::string name
                = std::string("BM_Growth/") + kKindNames[kind] + "/" + kJobNames[job];
            // Fewer turns of the jobs that take seconds at a million lines.
            const bool slow = job == kSaveJob || job == kOpenAndExportJob;
            benchmark::RegisterBenchmark(name.c_str(), BM_Growth)
                ->Args({kind, job})
                ->Unit(benchmark::kMillisecond)
                ->Iterations(slow ? 4 : 6)
                ->UseManualTime();
        }
    }
}

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    InitScreenResolutionUnits(98);
    DocumentFrame::InstallFactory();
    RegisterViewBenchmarks();
    RegisterGrowthBenchmarks();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    gScene.reset();
    for (int kind : {kMix, kPlan})
        for (int64_t n : {10'000, 100'000, 1'000'000, 3'000'000})
            QFile::remove(QDir::temp().filePath(
                QStringLiteral("quillon-bench-%1-%2.ql").arg(kKindNames[kind]).arg(n)));
    return 0;
}
