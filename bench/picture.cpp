/*
 * Assembles a picture in memory as a big-endian byte stream with rectangle records embedded in
 * comments, then times its conversion into shapes. The bytes are made once per run and read again
 * by every iteration, each into a new document. Creating and closing that document is therefore
 * part of the measured time.
 */
#include <benchmark/benchmark.h>

#include "engine/dimensions/Units.h"
#include "engine/document/CDocument.h"
#include "engine/document/Layer.h"
#include "engine/picture/PictImportState.h"
#include "engine/stream/QLMemoryStream.h"

#include <QGuiApplication>

#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// Appends values high byte first, whatever the host's order: I16(0x02FF) adds 02 FF, and F64(1)
// adds 3F F0 and six zero bytes. Shifts are done on unsigned copies, so negative values keep their
// bit pattern.
class Writer {
public:
    void U8(uint8_t v) { fBytes.push_back(v); }
    void I16(int16_t v)
    {
        U8(uint8_t(uint16_t(v) >> 8));
        U8(uint8_t(v));
    }
    void I32(int32_t v)
    {
        I16(int16_t(uint32_t(v) >> 16));
        I16(int16_t(v));
    }
    void F32(float v) { I32(std::bit_cast<int32_t>(v)); }
    void F64(double v)
    {
        const uint64_t bits = std::bit_cast<uint64_t>(v);
        I32(int32_t(bits >> 32));
        I32(int32_t(bits));
    }
    void Zeros(size_t n) { fBytes.insert(fBytes.end(), n, 0); }
    void Raw(const char* text, size_t n) { fBytes.insert(fBytes.end(), text, text + n); }
    std::vector<uint8_t> fBytes;
};

// Adds 28 bytes: the floats 0.5, 0.5, 0.5 and 1, then three integers. The rectangle record holds
// this block twice.
void Fill(Writer& w)
{
    for (int i = 0; i < 4; ++i)
        w.F32(i == 3 ? 1.0f : 0.5f);
    w.I32(1);
    w.I32(0);
    w.I32(0);
}

// A version-6 rectangle record at (i, i).
std::vector<uint8_t> Rectangle(int i)
{
    Writer w;
    w.Raw("QL60", 4);
    w.I16(907);
    w.Zeros(2);
    w.F32(0);
    w.Zeros(4);
    Fill(w);
    w.Zeros(4);
    w.F64(1);
    w.Zeros(4);
    w.I32(2);
    w.Zeros(16);
    w.I16(100);
    w.I16(100);
    w.Zeros(4);
    Fill(w);
    const float v = float(i % 1000), h = float(i / 1000);
    // Corners go out as v, h pairs around the square. Record 2345 has v = 345 and h = 2, so its
    // corners are (345, 2), (345, 12), (355, 12) and (355, 2).
    for (float p : {v, h, v, h + 10, v + 10, h + 10, v + 10, h})
        w.F32(p);
    return w.fBytes;
}

// n own-object comments, every tenth in a group of its own.
std::vector<uint8_t> Picture(int n)
{
    Writer w;
    w.Zeros(10);
    w.I16(0x0011);
    w.I16(0x02FF);
    auto comment = [&w](int16_t kind, const std::vector<uint8_t>& data) {
        w.I16(0x00A1);
        w.I16(kind);
        // The length field has 16 bits. A rectangle record takes 148 bytes, an even count, so the
        // next word stays at an even offset without padding.
        w.I16(int16_t(data.size()));
        w.fBytes.insert(w.fBytes.end(), data.begin(), data.end());
    };
    auto shortComment = [&w](int16_t kind) {
        w.I16(0x00A0);
        w.I16(kind);
    };
    // Kind 140 goes before records 0, 10, 20 and kind 141 after 9, 19, 29, so each pair encloses
    // ten records. n must be a multiple of ten for the last pair to be closed.
    for (int i = 0; i < n; ++i) {
        if (i % 10 == 0)
            shortComment(140);
        comment(100, Rectangle(i));
        if (i % 10 == 9)
            shortComment(141);
    }
    w.I16(0x00FF);
    return w.fBytes;
}

void BM_ConvertOwnObjectComments(benchmark::State& state)
{
    const std::vector<uint8_t> picture = Picture(int(state.range(0)));
    uint64_t shapes = 0;
    for (auto _ : state) {
        CDocument document;
        document.SetDefaultUnits(kUnitFractionalInches);
        Layer* layer = document.AddNewLayer("Layer", false);
        QLMemoryStream stream(const_cast<uint8_t*>(picture.data()), int32_t(picture.size()), false);
        ConvertPictureToShapes(layer, &stream);
        // Counted before Close, while the layer still belongs to an open document.
        shapes = Layer::CountShapes(layer);
        document.Close();
    }
    state.counters["shapes"] = double(shapes); // the rectangles and their groups
    state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ConvertOwnObjectComments)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(40000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
