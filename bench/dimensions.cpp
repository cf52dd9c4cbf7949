#include <benchmark/benchmark.h>

#include "engine/dimensions/CQLAssocDim.h"
#include "engine/dimensions/DimensionFormatting.h"
#include "engine/dimensions/DimensionMetrics.h"
#include "engine/dimensions/DimensionTextDrawing.h"
#include "engine/document/Layer.h"
#include "engine/imaging/ZoomedImageIS.h"
#include "platform/graphics/BitmapGraphicsContext.h"

#include <QGuiApplication>

#include <memory>
#include <string>
#include <vector>

// Dimension texts as a drawing refits and draws them: 100,000 values formatted in millimetres
// and measured in the dimension font (a drawing repeats its values, so the texts run through
// a thousand distinct ones and the width cache answers most), and 10,000 dimension texts drawn
// into an offscreen bitmap.
namespace {

void BM_FormatAndMeasure100KValues(benchmark::State& state)
{
    const DimUnitDS units {kDimDisplayMillimetres, 10, 1, 2};
    ClearDimensionMetricsCache();
    for (auto _ : state) {
        float total = 0;
        for (int i = 0; i < 100000; ++i) {
            const std::string text
                = FormatDimValue(0, false, 0, nullptr, 10.0 + (i % 1000) * 17.3, units);
            total += MeasureStr255Width(text, "Lucida Grande", 12);
        }
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_FormatAndMeasure100KValues)->Unit(benchmark::kMillisecond);

void BM_Draw10KDimensionTexts(benchmark::State& state)
{
    Layer layer;
    std::vector<std::unique_ptr<CQLAssocDim>> dimensions;
    const DimUnitDS units {kDimDisplayMillimetres, 10, 1, 2};
    for (int i = 0; i < 10000; ++i) {
        auto d = std::make_unique<CQLAssocDim>();
        d->SetSurfaceManager(&layer);
        d->fFontName = "Lucida Grande";
        d->fFontSize = 10;
        const float v = float(i / 100) * 20, h = float(i % 100) * 38;
        d->fValueRect = CoordRect {v, h, v + 14, h + 36};
        d->SetDimText(FormatDimValue(0, false, 0, nullptr, 10.0 + i * 3.7, units));
        dimensions.push_back(std::move(d));
    }
    auto bitmap
        = BitmapGraphicsContext::Create(nullptr, 3840, 2160, 8, 0, ColorSpace::CreateDeviceRGB(),
            MakeBitmapInfo(ImageAlphaInfo::PremultipliedFirst, kBitmapByteOrder32Little));
    ZoomedImageIS is(*bitmap, GRect {0, 0, 3840, 2160}, 1, 1);
    for (auto _ : state) {
        for (auto& d : dimensions)
            DrawAssocDimValueText(d.get(), &layer, &is);
    }
}
BENCHMARK(BM_Draw10KDimensionTexts)->Unit(benchmark::kMillisecond);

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
