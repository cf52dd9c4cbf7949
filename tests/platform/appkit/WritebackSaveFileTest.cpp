#include "platform/appkit/WritebackSaveFile.h"

#include "platform/appkit/DocumentFixtures.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <chrono>
#include <thread>

#include <unistd.h>

namespace {

// How many of this process's open files are the file at path, once replaced.
int HeldReplacedFiles(const QString& path)
{
    int held = 0;
    const QByteArray target = QFile::encodeName(QFileInfo(path).absoluteFilePath()) + " (deleted)";
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QString& fd : fds.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        char link[4096];
        const ssize_t n
            = ::readlink(QFile::encodeName(fds.filePath(fd)).constData(), link, sizeof link);
        if (n > 0 && QByteArray(link, n) == target)
            ++held;
    }
    return held;
}

// Contents of several times the writeback step, written as a drawing's writer writes them:
// small fields, whole windows, and the header filled in at the end.
TEST(WritebackSaveFileTest, TheFileHoldsWhatWasWrittenAndTheOldOneIsLetGo)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("Plan.ql70"));
    ASSERT_TRUE(writeFile(path, QByteArray(3 << 20, 'o')));

    QByteArray expected(int(WritebackSaveFile::kWritebackBytes * 3 + 12345), '\0');
    for (qsizetype i = 0; i < expected.size(); ++i)
        expected[i] = char((i * 131) % 251);
    WritebackSaveFile file(path);
    file.setDirectWriteFallback(false);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(QByteArray(64, 'h')), 64);
    qsizetype at = 64;
    for (int piece = 0; at < expected.size(); ++piece) {
        const qsizetype size = std::min<qsizetype>(piece % 3 ? 37 : 1 << 20, expected.size() - at);
        ASSERT_EQ(file.write(expected.constData() + at, size), size);
        at += size;
    }
    ASSERT_TRUE(file.seek(0));
    ASSERT_EQ(file.write(expected.constData(), 64), 64);
    {
        const ReplacedFileRelease replaced(path);
        ASSERT_TRUE(file.commit());
        EXPECT_EQ(HeldReplacedFiles(path), 1);
    }
    EXPECT_TRUE(fileContents(path) == expected);
    // The old file is closed on another thread.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (HeldReplacedFiles(path) > 0 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(HeldReplacedFiles(path), 0);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList {"Plan.ql70"});
}

} // namespace
