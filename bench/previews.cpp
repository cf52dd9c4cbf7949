// Previews of drawings and the template chooser: a 36-pixel picture of a 100 MB drawing (only
// its picture block is read), and a group of 200 templates opened in the chooser and scrolled
// through, whose pictures in view are made at most four at a time while the window answers.

#include "platform/appkit/AppKitServices.h"
#include "ui/dialogs/QLTemplateChooserWindowController.h"
#include "ui/print/QLDocumentPreviewProvider.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtEndian>

#include <algorithm>
#include <atomic>

namespace {

QByteArray PicturePage()
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(72);
    writer.setPageSize(QPageSize(QSizeF(842, 595), QPageSize::Point));
    writer.setPageMargins(QMarginsF());
    QPainter painter(&writer);
    painter.setPen(QPen(Qt::black, 2));
    for (int i = 0; i < 200; ++i)
        painter.drawRect(QRect(10 + i * 4, 10 + (i * 7) % 500, 30, 40));
    painter.end();
    return bytes;
}

// A drawing file of about `size` bytes whose picture block is its last chunk.
QString WriteDrawing(const QTemporaryDir& dir, const QString& name, qint64 size)
{
    const QByteArray picture = PicturePage();
    const QString path = dir.filePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    QByteArray header(1072, '\0');
    header.replace(0, 4, "QL70");
    const qint64 offset = std::max<qint64>(1072, size - picture.size());
    qToBigEndian(quint32(offset), reinterpret_cast<uchar*>(header.data()) + 1064);
    qToBigEndian(quint32(picture.size()), reinterpret_cast<uchar*>(header.data()) + 1068);
    file.write(header);
    // The shapes' chunks stand between: bytes that are never read for a preview.
    const QByteArray filler(1 << 20, 'x');
    while (file.size() + filler.size() <= offset)
        file.write(filler);
    file.write(QByteArray(int(offset - file.size()), 'x'));
    file.write(picture);
    return path;
}

void BM_ThumbnailOf100MBDrawing(benchmark::State& state)
{
    QTemporaryDir dir;
    const QUrl url
        = QUrl::fromLocalFile(WriteDrawing(dir, QStringLiteral("large.ql70"), 100ll << 20));
    double slowest = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        const QImage image
            = QLDocumentPreviewProvider::thumbnailImageForFileAtURL(url, QSize(36, 36));
        slowest = std::max(slowest, double(timer.nsecsElapsed()) / 1e6);
        if (image.isNull())
            state.SkipWithError("no picture");
        benchmark::DoNotOptimize(image);
    }
    state.counters["slowest_ms"] = slowest; // to stay under 150
}
BENCHMARK(BM_ThumbnailOf100MBDrawing)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_OpenGroupOf200Templates(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString file = WriteDrawing(dir, QStringLiteral("sheet.qp70"), 64 << 10);
    TemplateChooserLists lists;
    lists.templatesGroups = {QStringLiteral("My Drawings"), QStringLiteral("Recent Documents"),
        QStringLiteral("My Custom Templates"), QStringLiteral("Document Templates"),
        QStringLiteral("Sheets")};
    lists.localizedTemplatesGroups = lists.templatesGroups;
    QVariantList entries;
    for (int i = 0; i < 200; ++i) {
        entries.append(QVariantMap {{QStringLiteral("name"), QStringLiteral("Sheet %1").arg(i)},
            {QStringLiteral("path"), QStringLiteral("sheet.qp70")},
            {QStringLiteral("url"), QUrl::fromLocalFile(file)}});
    }
    lists.templatesItems.insert(QStringLiteral("Sheets"), entries);
    QLTemplateChooserWindowController::setListsProvider([lists] { return lists; });

    std::atomic<int> running {0};
    std::atomic<int> most {0};
    std::atomic<int> made {0};
    double openPause = 0;
    double longestPause = 0;
    for (auto _ : state) {
        QLTemplateChooserWindowController chooser;
        chooser.setThumbnailMaker([&](const QUrl& url, QSize size) {
            ++made;
            const int now = ++running;
            int seen = most.load();
            while (now > seen && !most.compare_exchange_weak(seen, now)) { }
            QImage image = QLDocumentPreviewProvider::thumbnailImageForFileAtURL(url, size);
            --running;
            return image;
        });
        // The window keeps answering while the pictures in view come in.
        const auto turnUntilPicturesIn = [&] {
            while (chooser.thumbnailPool().activeThreadCount() > 0) {
                QElapsedTimer turn;
                turn.start();
                QApplication::processEvents(QEventLoop::AllEvents, 5);
                longestPause = std::max(longestPause, double(turn.nsecsElapsed()) / 1e6);
            }
            chooser.thumbnailPool().waitForDone();
            QElapsedTimer turn;
            turn.start();
            QApplication::processEvents();
            longestPause = std::max(longestPause, double(turn.nsecsElapsed()) / 1e6);
        };
        QElapsedTimer timer;
        timer.start();
        chooser.window()->show(); // the group's items in view are made here
        openPause = std::max(openPause, double(timer.nsecsElapsed()) / 1e6);
        turnUntilPicturesIn();
        // Then down the whole group a page at a time, as a user scrolls.
        QScrollBar* bar = chooser.collectionView()->verticalScrollBar();
        while (bar->value() < bar->maximum()) {
            QElapsedTimer step;
            step.start();
            bar->setValue(bar->value() + bar->pageStep());
            longestPause = std::max(longestPause, double(step.nsecsElapsed()) / 1e6);
            turnUntilPicturesIn();
        }
    }
    state.counters["open_ms"] = openPause;
    state.counters["longest_turn_ms"] = longestPause; // pictures arriving, scrolling
    state.counters["longest_pause_ms"] = std::max(openPause, longestPause); // well under 50
    state.counters["most_at_once"] = most.load(); // at most 4
    state.counters["pictures_made"] = double(made.load()) / double(state.iterations());
    QLTemplateChooserWindowController::setListsProvider({});
}
BENCHMARK(BM_OpenGroupOf200Templates)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
