/*
 * Writes library packages into a temporary folder, then times how they are listed and sorted. The
 * files are laid out before each timed loop, so writing them is not counted. One benchmark reloads
 * many packages through a single QLLibrary, the other sorts one package through a new BrookLibrary
 * each time round.
 */
#include <benchmark/benchmark.h>

#include "platform/foundation/PropertyList.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/services/FileSystemWatcher.h"
#include "ui/library/BrookLibrary.h"
#include "ui/library/BrookLibraryItem.h"
#include "ui/library/QLLibrary.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdlib>
#include <memory>

// One rescan of the library folders (only the properties lists and the item listings are
// read) and the first display order of a large library (every name file read once); both
// stay near linear in the items.
namespace {

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

void MakePackage(const QString& path, int items)
{
    QDir().mkpath(path + "/BrookLibrary_Items");
    WriteFile(path + "/BrookLibrary_PersistantProperties",
        PropertyList::toXml(QVariantMap {{"PersistantProperty_AlwaysImmutable", false}}));
    for (int i = 0; i < items; ++i) {
        const QString item
            = path + QStringLiteral("/BrookLibrary_Items/%1").arg(i, 8, 10, QLatin1Char('0'));
        QDir().mkdir(item);
        // Name order differs from folder order: with 500 items, folder 00000001 holds "Item 419"
        // (7919 % 500) and 00000002 holds "Item 338". As 7919 is prime, names repeat only if items
        // is a multiple of it.
        WriteFile(item + "/BrookLibraryItem_Name.txt",
            QStringLiteral("Item %1").arg((i * 7919) % items).toUtf8());
    }
}

void BM_Rescan(benchmark::State& state)
{
    const int packages = int(state.range(0));
    const int items = int(state.range(1));
    QTemporaryDir dir;
    const QString user = dir.path() + "/user/Harbrook";
    for (int p = 0; p < packages; ++p)
        MakePackage(
            user + QStringLiteral("/Group %1/Library %2.brooklibrary").arg(p % 5).arg(p), items);
    UserDefaults defaults;
    // The computer path is never created, so packages come from the user folder alone. The manager
    // is handed the address of defaults, which is declared first and so outlives it.
    QLLibrary manager(QLLibrary::Setup {user, dir.path() + "/computer",
        [] { return std::make_unique<FakeFileSystemWatcher>(); }, &defaults});
    // Checked before the loop, which runs no iterations once an error is set.
    if (manager.items().size() != size_t(packages))
        state.SkipWithError("packages not found");
    for (auto _ : state) {
        manager.unloadLibraries();
        manager.reloadLibraries();
        benchmark::DoNotOptimize(manager.sortedBrookLibraries().data());
    }
    // N counts items, not packages: 50 packages of 500 give 25000.
    state.SetComplexityN(int64_t(packages) * items);
}

void BM_FirstSortedItems(benchmark::State& state)
{
    const int items = int(state.range(0));
    QTemporaryDir dir;
    const QString path = dir.path() + "/Big.brooklibrary";
    MakePackage(path, items);
    for (auto _ : state) {
        // A new object each time keeps every sort a first one; its creation and destruction are
        // timed too.
        auto library = BrookLibrary::create(path);
        benchmark::DoNotOptimize(library->sortedBrookItems().data());
    }
    state.SetComplexityN(items);
}

} // namespace

// Budget: 50 packages of 500 items rescan within 50 ms.
BENCHMARK(BM_Rescan)->Args({10, 500})->Args({50, 500})->Complexity()->Unit(benchmark::kMillisecond);
// Budget: 10 000 items sorted for the first time within 200 ms.
BENCHMARK(BM_FirstSortedItems)
    ->RangeMultiplier(10)
    ->Range(100, 10'000)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // Must precede the application object, which picks its platform when constructed. The final 0
    // keeps a value already set in the environment.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
