/*
 * Times a memory stream by writing many rounds of mixed items, rewinding and reading them all
 * back. The reader must ask for the same types in the same order as the writer, or the values
 * would not match up.
 */
#include <benchmark/benchmark.h>

#include "engine/stream/FillModel.h"
#include "engine/stream/PenModel.h"
#include "engine/stream/QLMemoryStream.h"

#include <cstdlib>

// Writes and reads back a drawing-like mix of scalars and records: ten items per round
// (int32, double, float, int16, byte, int64, point, rectangle, fill, pen).
namespace {

constexpr int kItemsPerRound = 10;

void WriteRound(LStream& s, int i, const FillModel& fill, const PenModel& pen)
{
    // The casts pick the type written; the narrow ones wrap, so round 70000 stores 4464 as int16
    // and 112 as a byte.
    s << int32_t(i) << double(i) * 0.5 << float(i) << int16_t(i) << uint8_t(i) << int64_t(i)
      << CoordPoint(float(i), 1) << CoordRect(0, 0, float(i), 2) << fill << pen;
}

double ReadRound(LStream& s)
{
    int32_t a;
    double b;
    float c;
    int16_t d;
    uint8_t e;
    int64_t f;
    CoordPoint p;
    CoordRect r;
    FillModel fill;
    PenModel pen;
    s >> a >> b >> c >> d >> e >> f >> p >> r >> fill >> pen;
    // One value from each of the ten items goes into the sum, so that no read can be optimised
    // away.
    return a + b + c + d + e + double(f) + p.v + r.bottom + fill.fFillIndex + pen.fWidth;
}

void BM_StreamWriteAndReadBack(benchmark::State& state)
{
    const int rounds = int(state.range(0)) / kItemsPerRound;
    FillModel fill;
    fill.fFillType = 1;
    PenModel pen;
    pen.fWidth = 1;
    int64_t bytes = 0;
    for (auto _ : state) {
        QLMemoryStream stream;
        for (int i = 0; i < rounds; ++i)
            WriteRound(stream, i, fill, pen);
        stream.SetMarker(0, kFromStart);
        double sum = 0;
        for (int i = 0; i < rounds; ++i)
            sum += ReadRound(stream);
        benchmark::DoNotOptimize(sum);
        bytes += stream.GetLength();
        // Once detached, the buffer is the caller's to free.
        std::free(stream.DetachDataBuffer());
    }
    state.SetItemsProcessed(state.iterations() * int64_t(rounds) * kItemsPerRound);
    state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_StreamWriteAndReadBack)->Arg(10'000'000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
