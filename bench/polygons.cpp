/*
 * Times two kinds of polygon work: the area of one outline with 10,000 vertices, with and without
 * crossing edges, and the redraw of a layer full of small polygons into a bitmap. Shapes, layer
 * and bitmap are set up before the timed loops, which repeat only the area call or the redraw.
 */
#include <benchmark/benchmark.h>

#include "engine/actions/RedrawAction.h"
#include "engine/actions/RedrawParams.h"
#include "engine/document/Layer.h"
#include "engine/imaging/ZoomedImageIS.h"
#include "engine/shapes/CQLPolygonShape.h"
#include "platform/graphics/BitmapGraphicsContext.h"

#include <cmath>
#include <memory>
#include <vector>

namespace {

// A simple star-like outline of n vertices, or with every other vertex swapped so that the
// edges cross.
std::unique_ptr<CQLPolygonShape> Outline(long n, bool crossing)
{
    auto polygon = std::make_unique<CQLPolygonShape>(CQLPolygonShape::kTypeId, n);
    polygon->SetClosed(true);
    for (long i = 0; i < n; ++i) {
        const double a = 2 * 3.141592653589793 * double(i) / double(n);
        // Even vertices lie at radius 400 and odd ones at 440 around (500, 500). With n = 10000,
        // vertex 2500 is even and a quarter turn on, so it lands at (900, 500).
        const double r = 400 + (i % 2 ? 40 : 0);
        polygon->SetShapePoint(i, CoordPoint(float(500 + r * std::sin(a)), float(500 + r * std::cos(a))));
    }
    // Exchanges a single pair, vertices 10 and n / 2. For n = 10000 the edges 9-10, 10-11,
    // 4999-5000 and 5000-5001 then reach right across the shape. n must be above 10 for the index
    // to exist.
    if (crossing) {
        const CoordPoint p = polygon->GetShapePoint(10);
        polygon->SetShapePoint(10, polygon->GetShapePoint(n / 2));
        polygon->SetShapePoint(n / 2, p);
    }
    // Extents are recomputed once the points, swapped or not, are final.
    polygon->RecalcExtents();
    return polygon;
}

void BM_AreaOfSimplePolygon(benchmark::State& state)
{
    auto polygon = Outline(10000, false);
    for (auto _ : state)
        benchmark::DoNotOptimize(polygon->GetArea());
}
BENCHMARK(BM_AreaOfSimplePolygon)->Unit(benchmark::kMillisecond);

void BM_AreaOfSelfCrossingPolygon(benchmark::State& state)
{
    auto polygon = Outline(10000, true);
    for (auto _ : state)
        benchmark::DoNotOptimize(polygon->GetArea());
}
BENCHMARK(BM_AreaOfSelfCrossingPolygon)->Unit(benchmark::kMillisecond);

// 100,000 ten-vertex polygons on a 400 x 250 grid of cells, drawn into a 3840 x 2160 image.
void BM_RedrawPolygonsIntoImage(benchmark::State& state)
{
    Layer layer;
    layer.SetFlags(Layer::kVisibleFlag | Layer::kNormalFlag);
    // This vector owns the polygons, while the layer is given plain pointers to them.
    std::vector<std::unique_ptr<CQLPolygonShape>> shapes;
    shapes.reserve(100000);
    for (int row = 0; row < 250; ++row) {
        for (int col = 0; col < 400; ++col) {
            auto polygon = std::make_unique<CQLPolygonShape>(CQLPolygonShape::kTypeId, 10);
            polygon->SetClosed(true);
            for (int i = 0; i < 10; ++i) {
                const double a = 2 * 3.141592653589793 * i / 10;
                // The pitch is 2160 / 250 = 8.64 down and 3840 / 400 = 9.6 across. With a radius
                // of 3, neighbours don't touch, and the last cell's polygon reaches at most
                // 2158.36 and 3838.2, still inside the image.
                polygon->SetShapePoint(i,
                    CoordPoint(float(row * 8.64 + 4 + 3 * std::sin(a)),
                        float(col * 9.6 + 4.8 + 3 * std::cos(a))));
            }
            polygon->SetSurfaceManager(&layer);
            polygon->RecalcExtents();
            layer.LinkAfter(polygon.get(), layer.GetLastShape());
            shapes.push_back(std::move(polygon));
        }
    }
    auto bitmap = BitmapGraphicsContext::Create(nullptr, 3840, 2160, 8, 0,
        ColorSpace::CreateDeviceRGB(), MakeBitmapInfo(ImageAlphaInfo::PremultipliedFirst,
            kBitmapByteOrder32Little));
    ZoomedImageIS is(*bitmap, GRect {0, 0, 3840, 2160}, 1, 1);
    RedrawParams params;
    // Coordinates here are vertical first, so the height, 2160, precedes the width, unlike in the
    // GRect above.
    params.fDocUpdateRect = CoordRect(0, 0, 2160, 3840);
    for (auto _ : state) {
        RedrawAction redraw(&layer, &params, &is);
        benchmark::DoNotOptimize(redraw.ApplyToLayer(true));
    }
    // The vector is destroyed before the layer, being declared after it, so the polygons are
    // unlinked first; otherwise the layer would be left pointing at freed shapes.
    for (auto& polygon : shapes)
        layer.UnlinkShape(polygon.get());
    // 250 rows of 400 polygons make 100,000 items per pass.
    state.SetItemsProcessed(int64_t(state.iterations()) * 100000);
}
BENCHMARK(BM_RedrawPolygonsIntoImage)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
