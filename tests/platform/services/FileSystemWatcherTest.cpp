/*
 * Checks how folder changes reach a delegate, first through the system's watcher on a temporary
 * folder and then through a fake that is told what to send. System events arrive only while the Qt
 * event loop runs, so the recorder pumps it until enough events are in or five seconds pass. The
 * fake calls the delegate inside send, so its results can be read at once.
 */
#include "platform/services/FileSystemWatcher.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <vector>

namespace {

struct Recorder : FileSystemWatcherDelegate {
    std::vector<std::pair<FileSystemEventKind, QVariant>> events;
    void fileSystemDidChange(
        FileSystemWatcher*, FileSystemEventKind kind, const QVariantMap& userInfo) override
    {
        events.emplace_back(kind, userInfo.value(QStringLiteral("path")));
    }
    bool waitFor(size_t count)
    {
        // The limit turns a lost notification into a failed expectation instead of a hang.
        QDeadlineTimer deadline(5000);
        while (events.size() < count && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return events.size() >= count;
    }
};

TEST(FileSystemWatcherTest, SystemWatcherReportsWritesThenDeletion)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + QStringLiteral("/watched");
    QDir().mkpath(folder);
    // Declared before the watcher and so destroyed after it, which keeps the delegate pointer
    // valid for the watcher's whole life.
    Recorder recorder;
    auto watcher = FileSystemWatcher::makeSystemWatcher();
    watcher->setDelegate(&recorder);
    watcher->watch(folder);
    watcher->watch(folder);
    watcher->unwatch(dir.path()); // not watched: ignored
    EXPECT_EQ(watcher->watchedPaths(), QSet<QString> {folder});

    QFile file(folder + QStringLiteral("/new"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    ASSERT_TRUE(recorder.waitFor(1));
    EXPECT_EQ(recorder.events[0].first, FileSystemEventKind::Write);
    EXPECT_EQ(recorder.events[0].second, QVariant(folder));

    ASSERT_TRUE(QDir(folder).removeRecursively());
    // Removing the folder may report more writes before the deletion, so the loop waits for the
    // kind of the last event rather than for a number of events.
    QDeadlineTimer deadline(5000);
    while (!deadline.hasExpired()
        && (recorder.events.empty() || recorder.events.back().first != FileSystemEventKind::Delete))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_FALSE(recorder.events.empty());
    EXPECT_EQ(recorder.events.back().first, FileSystemEventKind::Delete);
    // A deleted folder drops out of the watched set without a call to unwatch.
    EXPECT_TRUE(watcher->watchedPaths().isEmpty());
}

TEST(FileSystemWatcherTest, FakeWatcherCallsTheDelegateDirectly)
{
    Recorder recorder;
    FakeFileSystemWatcher fake;
    fake.setDelegate(&recorder);
    fake.watch("/a");
    fake.watch("/a");
    // Watching the same path twice counts once, so a single unwatch below is enough.
    EXPECT_EQ(fake.watchCount(), 1);
    fake.send(FileSystemEventKind::Rename, "/a");
    ASSERT_EQ(recorder.events.size(), 1u);
    EXPECT_EQ(recorder.events[0].first, FileSystemEventKind::Rename);
    fake.unwatch("/a");
    EXPECT_TRUE(fake.watchedPaths().isEmpty());
}

} // namespace
