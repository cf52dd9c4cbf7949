/*
 * Builds a synthetic drawing in memory, writes it to a temporary folder and times the importer
 * reading it back from disk. The drawing is made once, on first use, and shared by later runs, so
 * its cost stays outside the timed loop. A second benchmark skips the file and feeds the
 * importer's text callback directly, fitting the times to a linear curve. Both run under an
 * offscreen application object created first in main.
 */
#include <benchmark/benchmark.h>

#include "engine/fileio/ShapeStream.h"
#include "engine/shapes/CQLLineShape.h"
#include "engine/stream/QLMemoryStream.h"
#include "engine/text/CQLText.h"
#include "importer/ImporterContentTypes.h"
#include "importer/MetadataImporterPluginType.h"
#include "importer/QL7SpotlightImporter.h"
#include "importer/QLSpotlightImporter.h"
#include "platform/text/AttributedString.h"
#include "platform/text/TextStorage.h"

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

// The search-index importer over a drawing of 200 000 shapes (20 000 of them texts) in about
// 50 MB, and the collected text's growth piece by piece.
namespace {

// Keep this divisible by kLayers and by kTexts: the integer divisions below give 50,000 shapes a
// layer and a text at every 10th shape.
constexpr int kShapes = 200'000;
constexpr int kTexts = 20'000;
constexpr int kLayers = 4;

// Writes the low bytes of value, most significant first: 4 in four bytes becomes 00 00 00 04.
// Higher bytes are dropped silently.
void Append(QByteArray& out, uint64_t value, int bytes)
{
    for (int i = bytes - 1; i >= 0; --i)
        out.append(char(uint8_t(value >> (8 * i))));
}

// The length goes first, in four bytes, and no terminator follows, so "Layer 1" takes 4 + 7 bytes.
void AppendText(QByteArray& out, const std::string& text)
{
    Append(out, text.size(), 4);
    out.append(text.data(), qsizetype(text.size()));
}

// The chunk directory with the layer records and the shape lists of each layer.
QByteArray BuildDrawing()
{
    QByteArray layers;
    Append(layers, kLayers, 4);
    for (int i = 0; i < kLayers; ++i) {
        layers.append(QByteArray(24 + 24 + 4, '\0'));
        Append(layers, 0, 4);
        Append(layers, 4, 4);
        Append(layers, 1, 4);
        Append(layers, 1, 4);
        Append(layers, 2, 4);
        Append(layers, 63, 2);
        AppendText(layers, "Layer " + std::to_string(i + 1));
    }
    // Each text holds a short paragraph, which brings the file near 50 MB.
    QString paragraph;
    // Stops at the first word that reaches 100 characters: ten of 6 and six of 7 make 102.
    for (int w = 0; paragraph.size() < 100; ++w)
        paragraph += QStringLiteral("word%1 ").arg(w);
    QByteArray shapes;
    const int perLayer = kShapes / kLayers;
    for (int layer = 0; layer < kLayers; ++layer) {
        TDynamicArray<CQLShape*> list;
        // The list holds bare pointers, so these owners must live until WriteShapeArray has run.
        std::vector<std::unique_ptr<CQLShape>> owned;
        for (int i = 0; i < perLayer; ++i) {
            // Numbering runs on across layers, so the texts stay distinct: layer 2 starts at
            // 100,000.
            const int n = layer * perLayer + i;
            if (n % (kShapes / kTexts) == 0) {
                auto text = std::make_unique<CQLText>(CoordRect(0, 0, 40, 200), TextParams(), 0);
                TextStorage* storage = text->GetTextStorage();
                storage->Replace({0, storage->Length()},
                    AttributedString(QStringLiteral("Text %1 ").arg(n) + paragraph));
                owned.push_back(std::move(text));
            } else {
                const CoordPoint a(float(n % 1000), float(n / 1000));
                const CoordPoint b(a.v + 5, a.h + 5);
                auto line = std::make_unique<CQLLineShape>(&a, &b, nullptr, 1);
                // A remainder of 1 never meets the texts' remainder of 0, so 20,000 lines carry a
                // field.
                if (n % 10 == 1) {
                    line->SetObjectInfoPresent(true);
                    line->StoreObjectInfoField(0, "Pipe " + std::to_string(n));
                }
                owned.push_back(std::move(line));
            }
            list.Append(owned.back().get());
        }
        QLMemoryStream out;
        WriteShapeArray(&out, list, nullptr);
        shapes.append(out.GetData(), out.GetLength());
    }
    QByteArray file(1072, '\0');
    file.replace(0, 4, "QL70");
    // Records the chunk's offset and size in the header, then appends it. The offset must be read
    // before the append: the first chunk lands at 1072. Replacing 8 bytes by 8 leaves the file's
    // length unchanged.
    const auto slot = [&file](int32_t at, const QByteArray& chunk) {
        QByteArray entry;
        Append(entry, uint64_t(file.size()), 4);
        Append(entry, uint64_t(chunk.size()), 4);
        file.replace(at, 8, entry);
        file.append(chunk);
    };
    slot(QL7SpotlightImporter::kLayerSlot, layers);
    slot(QL7SpotlightImporter::kShapeSlot, shapes);
    return file;
}

struct Drawing {
    // Declared before path, whose initializer uses it; its destructor removes the folder.
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("large.ql70"));
    qint64 size = 0;

    Drawing()
    {
        const QByteArray bytes = BuildDrawing();
        size = bytes.size();
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            std::abort();
    }
};

Drawing& TheDrawing()
{
    static Drawing drawing;
    return drawing;
}

void BM_ImportLargeDrawing(benchmark::State& state)
{
    // Fetched ahead of the loop so that building the file is not timed.
    Drawing& d = TheDrawing();
    qsizetype length = 0;
    for (auto _ : state) {
        QVariantMap attributes;
        if (!GetMetadataForFile(nullptr, &attributes, kQL7DocumentUTI, d.path))
            state.SkipWithError("no text");
        length = attributes.value(kMDItemTextContent).toString().size();
    }
    state.counters["file_bytes"] = double(d.size);
    state.counters["text_chars"] = double(length);
    state.SetBytesProcessed(int64_t(state.iterations()) * d.size);
}
BENCHMARK(BM_ImportLargeDrawing)->Unit(benchmark::kMillisecond)->Iterations(3);

// Pieces of a few letters each through the importer's callback: linear in their number.
void BM_AppendPieces(benchmark::State& state)
{
    const std::string piece = "  wall ";
    for (auto _ : state) {
        QVariantMap attributes;
        // A new importer each iteration, so text doesn't pile up from one to the next.
        QL7SpotlightImporter importer(QString(), &attributes);
        const TextCallback callback = importer.createCallback();
        for (int64_t i = 0; i < state.range(0); ++i)
            callback(piece);
        benchmark::DoNotOptimize(importer.textContent().size());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_AppendPieces)->RangeMultiplier(8)->Range(1 << 10, 1 << 22)->Complexity(benchmark::oN);

} // namespace

int main(int argc, char** argv)
{
    // Must precede the application object, which picks its platform plugin when constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
