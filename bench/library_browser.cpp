/*
 * Times one search in a library browser, from setting the criteria to painted tiles. A package is
 * written to a temporary folder, added to a QLLibrary as a custom library and selected in a
 * browser that is shown and painted once before timing starts. Each iteration then sets a search,
 * reloads the items, and forces layout and paint directly, as no event loop runs here to do them
 * later.
 */
#include <benchmark/benchmark.h>

#include "platform/appkit/AppKitServices.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/services/FileSystemWatcher.h"
#include "ui/library/BrookLibrary.h"
#include "ui/library/QLLibrary.h"
#include "ui/library/QLPLibraryPanelBrowser.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QListView>
#include <QTemporaryDir>

#include <cstdlib>
#include <memory>

// A search keystroke in the library browser over 10 000 items: the list is collected again,
// the grid reset and its visible tiles painted. The aim is 50 ms or less per keystroke.
namespace {

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

void BM_SearchKeystroke(benchmark::State& state)
{
    const int items = int(state.range(0));
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/Big.brooklibrary");
    QDir().mkpath(path + QStringLiteral("/BrookLibrary_Items"));
    for (int i = 0; i < items; ++i) {
        const QString item
            = path + QStringLiteral("/BrookLibrary_Items/%1").arg(i, 8, 10, QLatin1Char('0'));
        QDir().mkdir(item);
        WriteFile(item + QStringLiteral("/BrookLibraryItem_Name.txt"),
            QStringLiteral("Symbol %1").arg((i * 7919) % items).toUtf8());
    }
    UserDefaults defaults;
    QLLibrary::Setup setup;
    // Neither folder is created, so the package added below is the only library put on disk for
    // this manager.
    setup.userPath = dir.path() + QStringLiteral("/none");
    setup.computerPath = dir.path() + QStringLiteral("/nothing");
    setup.defaults = &defaults;
    setup.makeWatcher = [] { return std::make_unique<FakeFileSystemWatcher>(); };
    QLLibrary manager(setup);
    const auto library = manager.addCustomLibraries({QUrl::fromLocalFile(path)});
    // Declared after the manager it points to, so it is destroyed first; the temporary folder goes
    // last.
    QLPLibraryPanelBrowser browser(&manager);
    browser.view()->resize(640, 480);
    browser.view()->show();
    browser.setSelectedLibraries(library);
    browser.reloadItems();
    browser.collectionView()->viewport()->repaint();
    const QString searches[] = {QStringLiteral("SYMBOL"), QStringLiteral("symbol 1")};
    int n = 0;
    for (auto _ : state) {
        // The two searches alternate, so no iteration sets the criteria already in force.
        browser.setSearchCriteria(searches[n++ % 2]);
        browser.reloadItems();
        // Qt views put off layout and update() until events are processed; doItemsLayout() and
        // repaint() do the work at once, inside the timing.
        browser.collectionView()->doItemsLayout();
        browser.collectionView()->viewport()->repaint();
    }
    // Belongs to the last search run: "SYMBOL" after an odd number of iterations, "symbol 1" after
    // an even one.
    state.counters["shown"] = double(browser.itemsCache().size());
}

} // namespace

BENCHMARK(BM_SearchKeystroke)->Arg(10000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Widgets need a QApplication; a QGuiApplication is not enough.
    QApplication app(argc, argv);
    UserDefaults::setStandardUserDefaults(std::make_unique<UserDefaults>());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return EXIT_SUCCESS;
}
