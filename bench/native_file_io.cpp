// Opening and saving a large drawing through files, whole in memory or through a bounded
// window, with the time taken and the peak memory of the process.
//
//   bench_native_file_io make FILE [LINES]   writes a drawing of LINES lines (default 1M)
//   bench_native_file_io open-whole FILE     reads the file whole, then parses it
//   bench_native_file_io open-window FILE    parses it through a 1 MB window
//   bench_native_file_io save-whole FILE     opens it, then saves it built in memory first
//   bench_native_file_io save-window FILE    opens it, then saves it through the window
//   bench_native_file_io open-fields FILE    as open-whole, every field read on its own
//   bench_native_file_io save-fields FILE    as save-whole, every field written on its own
//
// Run each mode in a process of its own: the peak is the process's.

#include "engine/document/CDocument.h"
#include "engine/document/Layer.h"
#include "engine/document/StdFrame.h"
#include "engine/fileio/DocumentExport.h"
#include "engine/fileio/NativeDocument.h"
#include "engine/shapes/CQLLineShape.h"
#include "engine/stream/QLMemoryStream.h"
#if __has_include("engine/stream/QLDeviceStream.h")
#include "engine/stream/QLDeviceStream.h"
#include "engine/stream/StreamDevice.h"
#define HAVE_WINDOW 1
#endif

#include <QFile>
#include <QGuiApplication>
#include <QSaveFile>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

namespace {

#ifdef HAVE_WINDOW
class FileDevice : public StreamDevice {
public:
    explicit FileDevice(QFileDevice& file)
        : fFile(file)
    {
    }
    int64_t Size() override { return fFile.size(); }
    bool ReadAt(int64_t offset, void* buffer, int32_t count) override
    {
        return (fFile.pos() == offset || fFile.seek(offset))
            && fFile.read(static_cast<char*>(buffer), count) == count;
    }
    bool WriteAt(int64_t offset, const void* buffer, int32_t count) override
    {
        return (fFile.pos() == offset || fFile.seek(offset))
            && fFile.write(static_cast<const char*>(buffer), count) == count;
    }
    bool Resize(int64_t size) override { return fFile.size() == size || fFile.resize(size); }

private:
    QFileDevice& fFile;
};
#endif

double Seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

long PeakKB()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

long ResidentKB()
{
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

void Close(CDocument* doc)
{
    if (doc) {
        doc->Close();
        delete doc;
    }
}

// 70 % short segments of 0.5 to 5 % of the page, 30 % long ones.
CDocument* MakeDrawing(long lines)
{
    auto* doc = new CDocument();
    doc->CreateFrame(DrawingSize {0x00010001, 72}, false, false);
    Layer* layer = doc->AddNewLayer("Plan", false);
    doc->SetActiveLayer(layer);
    std::mt19937 random(54);
    std::uniform_real_distribution<float> at(0, 10000), unit(0, 1);
    for (long i = 0; i < lines; ++i) {
        const CoordPoint a(at(random), at(random));
        const float length
            = unit(random) < 0.7f ? 50 + unit(random) * 450 : 1000 + unit(random) * 9000;
        const float angle = unit(random) * 6.2831853f;
        const CoordPoint b(a.v + length * std::sin(angle), a.h + length * std::cos(angle));
        layer->AppendShape(new CQLLineShape(&a, &b, nullptr, 1));
    }
    return doc;
}

// A memory stream that hands out no bytes in place, as streams did before records were read
// whole: one transfer per field.
class FieldByFieldStream : public QLMemoryStream {
public:
    FieldByFieldStream() = default;
    FieldByFieldStream(char* bytes, int32_t length)
        : QLMemoryStream(bytes, length, false)
    {
    }
#ifdef HAVE_WINDOW
    const char* ReadInPlace(int32_t) override
    {
        return nullptr;
    }
    char* WriteInPlace(int32_t) override
    {
        return nullptr;
    }
#endif
};

bool gFieldByField = false;

CDocument* OpenWhole(const char* path)
{
    QFile file(QString::fromLocal8Bit(path));
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    const QByteArray data = file.readAll();
    FieldByFieldStream fields(const_cast<char*>(data.constData()), int32_t(data.size()));
    QLMemoryStream stream(const_cast<char*>(data.constData()), int32_t(data.size()), false);
    short code = 0;
    return ReadNativeDocument(gFieldByField ? &fields : &stream, false, &code);
}

CDocument* OpenWindow(const char* path)
{
#ifndef HAVE_WINDOW
    return OpenWhole(path);
#else
    QFile file(QString::fromLocal8Bit(path));
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    FileDevice device(file);
    QLDeviceStream stream(&device);
    short code = 0;
    CDocument* doc = ReadNativeDocument(&stream, false, &code);
    if (doc && stream.HasFailed()) {
        Close(doc);
        return nullptr;
    }
    return doc;
#endif
}

bool SaveWhole(CDocument* doc, const char* path)
{
    FieldByFieldStream fields;
    QLMemoryStream whole;
    QLMemoryStream& stream = gFieldByField ? fields : whole;
    if (WriteNativeDocument(&stream, doc) != 0)
        return false;
    const int32_t length = stream.GetLength();
    void* buffer = stream.DetachDataBuffer();
    const QByteArray data(static_cast<const char*>(buffer), length);
    std::free(buffer);
    QSaveFile file(QString::fromLocal8Bit(path));
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size() && file.commit();
}

bool SaveWindow(CDocument* doc, const char* path)
{
#ifndef HAVE_WINDOW
    return SaveWhole(doc, path);
#else
    QSaveFile file(QString::fromLocal8Bit(path));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    FileDevice device(file);
    QLDeviceStream stream(&device);
    const bool written = WriteNativeDocument(&stream, doc) == 0 && stream.Flush() == 0;
    if (!written) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
#endif
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr,
            "usage: %s make|open-whole|open-window|save-whole|save-window FILE [LINES]\n", argv[0]);
        return 2;
    }
    const std::string mode = argv[1];
    const char* path = argv[2];
    const long before = ResidentKB();
    if (mode == "make") {
        CDocument* doc = MakeDrawing(argc > 3 ? std::atol(argv[3]) : 1'000'000);
        const bool ok = SaveWhole(doc, path);
        Close(doc);
        return ok ? 0 : 1;
    }
    gFieldByField = mode.ends_with("fields");
    const bool whole = mode.ends_with("whole") || gFieldByField;
    auto start = std::chrono::steady_clock::now();
    CDocument* doc = whole ? OpenWhole(path) : OpenWindow(path);
    const double open = Seconds(start);
    if (!doc) {
        std::fprintf(stderr, "open failed\n");
        return 1;
    }
    const long peak = PeakKB();
    const long after = ResidentKB();
    if (mode.starts_with("open")) {
        std::printf("%s: %.3f s, peak %ld MB, resident after %ld MB (before %ld MB), shapes %llu\n",
            mode.c_str(), open, peak / 1024, after / 1024, before / 1024,
            (unsigned long long)Layer::CountShapes(doc->GetFirstLayer()));
    } else {
        const std::string copy = std::string(path) + ".saved";
        start = std::chrono::steady_clock::now();
        const bool ok = whole ? SaveWhole(doc, copy.c_str()) : SaveWindow(doc, copy.c_str());
        const double save = Seconds(start);
        // The PDF picture that every save renders, on its own.
        start = std::chrono::steady_clock::now();
        QLMemoryStream picture;
        WritePDFRenderingToStream(picture, doc);
        const double pdf = Seconds(start);
        std::printf("%s: %.3f s%s (of which the PDF picture about %.3f s), peak %ld MB (after "
                    "open %ld MB)\n",
            mode.c_str(), save, ok ? "" : " FAILED", pdf, PeakKB() / 1024, peak / 1024);
        std::remove(copy.c_str());
    }
    Close(doc);
    return 0;
}
