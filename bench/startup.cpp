#include <benchmark/benchmark.h>

#include <QByteArray>

// Baseline: the cost of a growing byte buffer, against which the stream benchmarks compare.
static void BM_ByteArrayAppend(benchmark::State& state)
{
    for (auto _ : state) {
        QByteArray buffer;
        for (int i = 0; i < state.range(0); ++i)
            buffer.append(char(i));
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ByteArrayAppend)->Arg(1 << 20);

BENCHMARK_MAIN();
