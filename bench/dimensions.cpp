/*
 * Times dimension text and linked dimensions with Google Benchmark. The benchmarks build their
 * fixtures ahead of the timing loop, so only the loop body is measured. The two text benchmarks
 * format with the same units, while the two linked ones get their dimensions from MeasureLine and
 * install the dimension layer services before making any shape. main creates an offscreen Qt
 * application first, then runs whatever the BENCHMARK lines registered.
 */
#include <benchmark/benchmark.h>

#include "engine/dimensions/CQLAssocDim.h"
#include "engine/dimensions/CQLLineDim.h"
#include "engine/dimensions/DimensionFormatting.h"
#include "engine/dimensions/DimensionMetrics.h"
#include "engine/dimensions/DimensionTextDrawing.h"
#include "engine/dimensions/LineDimSketchPB.h"
#include "engine/document/CDocument.h"
#include "engine/document/DocSettings.h"
#include "engine/document/Layer.h"
#include "engine/document/StdFrame.h"
#include "engine/fileio/ShapeFactory.h"
#include "engine/imaging/ZoomedImageIS.h"
#include "engine/shapes/CQLLineShape.h"
#include "engine/shapes/TidyUpTask.h"
#include "platform/graphics/BitmapGraphicsContext.h"

#include <QGuiApplication>

#include <memory>
#include <string>
#include <vector>

// Dimension texts as a drawing refits and draws them: 100,000 values formatted in millimetres
// and measured in the dimension font (a drawing repeats its values, so the texts run through
// a thousand distinct ones and the width cache answers most), and 10,000 dimension texts drawn
// into an offscreen bitmap. Then the linked dimensions: one line moved with 1,000 aligned
// dimensions linked to its ends (the move and the tidy-up that refits them), and a change of
// units over a drawing of 5,000 dimensions.
namespace {

void BM_FormatAndMeasure100KValues(benchmark::State& state)
{
    const DimUnitDS units {kDimDisplayMillimetres, 10, 1, 2};
    // Cleared once, outside the loop, so only the first iteration starts with a cold cache. The
    // values run from 10.0 to 10 + 999 * 17.3 = 17292.7 and then repeat.
    ClearDimensionMetricsCache();
    for (auto _ : state) {
        float total = 0;
        for (int i = 0; i < 100000; ++i) {
            const std::string text
                = FormatDimValue(0, false, 0, nullptr, 10.0 + (i % 1000) * 17.3, units);
            total += MeasureStr255Width(text, "Lucida Grande", 12);
        }
        // Keeps the sum observable, so the compiler cannot drop the measuring as unused work.
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_FormatAndMeasure100KValues)->Unit(benchmark::kMillisecond);

void BM_Draw10KDimensionTexts(benchmark::State& state)
{
    // Declared before the dimensions, and so destroyed after them, because each one is given a
    // pointer to this layer.
    Layer layer;
    std::vector<std::unique_ptr<CQLAssocDim>> dimensions;
    const DimUnitDS units {kDimDisplayMillimetres, 10, 1, 2};
    for (int i = 0; i < 10000; ++i) {
        auto d = std::make_unique<CQLAssocDim>();
        d->SetSurfaceManager(&layer);
        d->fFontName = "Lucida Grande";
        d->fFontSize = 10;
        // A grid of 100 columns and 100 rows; i / 100 is an integer division. The last text, i =
        // 9999, starts at v = 1980, h = 3762 and ends at 1994, 3798, so the whole grid fits the
        // 3840 by 2160 bitmap.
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

// An aligned dimension of the line, linked to its ends.
CQLLineDim* MeasureLine(Layer& layer, CQLLineShape* line, float offset)
{
    LineDimSketchPB block;
    block.fID = 67;
    block.fStandard.dsType = DimStd::kMetric;
    block.fStandard.dsWitnessExt = 2;
    block.fStandard.dsWitnessLineGap = 1;
    block.fStandard.dsDimDimTextGap = 1;
    block.fFormat.fArrowsInside = 1;
    block.fFormat.fWitnessLines = 1;
    block.fFontName = "Lucida Grande";
    block.fFontSize = 10;
    block.fFirstPoint = line->GetShapePoint(0);
    block.fSecondPoint = line->GetShapePoint(1);
    block.fLocation = CoordPoint(-offset, 50);
    // Works on the filled block before NewLinearDimension builds the shape from it, so the ends,
    // location, font and style must be set above.
    LayoutAligned(block, &layer);
    CQLLineDim* d = NewLinearDimension(block, &layer, true);
    d->RecalcExtents();
    layer.AddShape(d, nullptr, Layer::kAddInFront, true);
    return d;
}

void BM_MoveLineWith1KLinkedDimensions(benchmark::State& state)
{
    InstallDimensionLayerServices();
    ClearDimensionMetricsCache();
    Layer layer;
    const CoordPoint start(0, 0), end(0, 1000);
    auto* line = new CQLLineShape(&start, &end, nullptr, 0);
    layer.AddShape(line, nullptr, Layer::kAddInFront, true);
    // The offsets run from 20 to 1019, which puts each dimension at its own distance from the
    // line.
    for (int i = 0; i < 1000; ++i)
        MeasureLine(layer, line, 20.0f + float(i));
    float step = 1;
    for (auto _ : state) {
        line->Offset(CoordPoint(step, step));
        // Belongs in the timed loop: without it an iteration would cover the move but not the
        // refit.
        RunTidyUpTasks();
        // Alternating +1 and -1 brings the line back every second iteration, so the drawing does
        // not drift however many iterations run.
        step = -step;
    }
    // Asks for the first shape afresh each time, since the previous one has gone. Unlinking comes
    // before the delete so that the layer is not left pointing at freed memory.
    while (CQLShape* s = layer.GetFirstShape()) {
        layer.UnlinkShape(s);
        delete s;
    }
}
BENCHMARK(BM_MoveLineWith1KLinkedDimensions)->Unit(benchmark::kMillisecond);

void BM_UnitChangeOver5KDimensions(benchmark::State& state)
{
    InstallDimensionLayerServices();
    ClearDimensionMetricsCache();
    DocSettings settings;
    InitDocumentSettings(settings, nullptr);
    DrawingSize size;
    size.fUnitResolution = 28;
    CDocument document(settings, size, false, false);
    Layer* layer = document.GetFirstLayer();
    for (int i = 0; i < 5000; ++i) {
        // Lines start on a 60-unit grid and are 40 to 46 long. For i = 4999 the start is v = 5940,
        // h = 2940, and 4999 % 7 = 1 makes the length 41.
        const CoordPoint start(float(i % 100) * 60, float(i / 100) * 60);
        const CoordPoint end(start.v, start.h + 40 + float(i % 7));
        auto* line = new CQLLineShape(&start, &end, nullptr, 0);
        layer->AddShape(line, nullptr, Layer::kAddInFront, true);
        MeasureLine(*layer, line, 10);
    }
    int units = 0;
    for (auto _ : state) {
        // Goes 3, 0, 3 and so on, so each call asks for units different from the call before.
        units = units == 0 ? 3 : 0;
        CDocument::SetDimensionUnits(&document, units, 2, false);
    }
    document.Close();
}
BENCHMARK(BM_UnitChangeOver5KDimensions)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Must be set before the application object is built, because Qt picks its platform plugin
    // during construction.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
