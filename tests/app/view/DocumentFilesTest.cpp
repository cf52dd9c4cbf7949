/*
 * Saves drawings into a temporary folder, reads them back, and makes reading and writing fail on
 * purpose. Torn files, a read device with a failure offset, a process file-size limit and a small
 * write buffer play the part of bad disks. The fixture lists the documents its helpers make, so
 * that TearDown can close them before the shared window state is reset. After a failure the tests
 * look for a reported error, for a reader left without a drawing, and for an earlier file with its
 * bytes unchanged.
 */
#include "tests/app/view/WindowTestSupport.h"

#include "app/view/QLDocument.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <csignal>
#include <sys/resource.h>

using namespace view_test;

namespace {

// A file in memory whose reads fail from an offset on, as a disk that gives out would.
class FailingBuffer : public QBuffer {
public:
    FailingBuffer(const QByteArray& bytes, qint64 failFrom)
        : fFailFrom(failFrom)
    {
        // QBuffer ignores setData once it is open, so the bytes go in here and the caller opens
        // the device afterwards.
        setData(bytes);
    }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        // The end of the request decides, not its start. With a limit of 100, a 64-byte read at 0
        // passes, and the next one at 64 would end at 128 and fails whole, with no short read.
        if (pos() + maxSize > fFailFrom)
            return -1;
        return QBuffer::readData(data, maxSize);
    }

private:
    qint64 fFailFrom;
};

// The offset and length of the shapes chunk, from the file's directory.
std::pair<qint64, qint64> ShapesChunk(const QByteArray& file)
{
    // Reads a big-endian signed 32-bit word. The bytes go through uint8_t because char may be
    // signed, and are shifted as unsigned so that the top byte cannot overflow: 00 10 00 00 gives
    // 1048576. The file must reach past offset 991, since nothing here checks its size.
    const auto word = [&file](int at) {
        const auto* p = reinterpret_cast<const uint8_t*>(file.constData() + at);
        return qint64(
            int32_t(uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]));
    };
    return {word(984), word(988)};
}

bool WriteFileBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    // The marker keeps a file that cannot be opened apart from an empty one in comparisons.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

class DocumentFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        frame_test::StoreApplicationPreferences({});
        InitScreenResolutionUnits(98);
        DocumentFrame::InstallFactory();
        PlatformDocument::resetUntitledNumbering();
        // A fatal failure in SetUp skips the test body, so no test goes on without its folder.
        ASSERT_TRUE(fFolder.isValid());
    }
    void TearDown() override
    {
        for (auto& d : fDocuments)
            d->close();
        fDocuments.clear();
        ResetWindowTestState();
        PlatformDocument::resetUntitledNumbering();
    }

    // A drawing whose shapes take several of the windows that files are read and written in.
    std::shared_ptr<QLDocument> NewDrawing(int lines)
    {
        auto document = QLDocument::make();
        document->initWithType(QStringLiteral("Quillon Document"), nullptr);
        fDocuments.push_back(document);
        Layer* layer = document->cDocument()->activeLayer();
        // Start points step along rows of 100 so that the lines differ. For i = 250 the arguments
        // are 50, 2, 55 and 5.
        for (int i = 0; i < lines; ++i)
            AddLine(layer, float(i % 100), float(i / 100), float(i % 100 + 5), float(i % 7));
        return document;
    }
    std::shared_ptr<QLDocument> Opened(const QString& path, PlatformDocumentError* error)
    {
        auto document = QLDocument::make();
        // Listed before the read, so a document that fails to open is still closed in TearDown,
        // and a test can inspect it as fDocuments.back().
        fDocuments.push_back(document);
        if (!document->readFromURL(
                QUrl::fromLocalFile(path), QStringLiteral("Quillon Document"), error))
            return nullptr;
        return document;
    }
    PlatformDocumentError Save(QLDocument& document, const QString& path)
    {
        PlatformDocumentError result;
        // The handler writes to a local by reference, so this relies on saveToURL calling it
        // before it returns.
        document.saveToURL(QUrl::fromLocalFile(path), QStringLiteral("Quillon Document"),
            SaveAsOperation, [&result](const PlatformDocumentError& e) { result = e; });
        return result;
    }
    // Saved while writes past the limit fail (for the super-user too).
    PlatformDocumentError SaveUnderFileSizeLimit(
        QLDocument& document, const QString& path, rlim_t limit)
    {
        struct rlimit before { };
        EXPECT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
        // The default action of SIGXFSZ ends the process. Ignored, it lets the write return an
        // error instead, so this has to come before the limit is lowered.
        auto handler = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit small = before;
        // Only the soft limit drops. The hard limit stays, which lets an ordinary process raise
        // the soft one again below.
        small.rlim_cur = limit;
        EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        const PlatformDocumentError error = Save(document, path);
        // The limit holds for the whole process, so it is lifted before anything else writes a
        // file.
        setrlimit(RLIMIT_FSIZE, &before);
        std::signal(SIGXFSZ, handler);
        return error;
    }
    QString Path(const QString& name) const { return fFolder.filePath(name); }

    QTemporaryDir fFolder;
    ScriptedAlertPresenter fAlerts;
    // Declared after the presenter it points at, and so destroyed before it. The modifier keys
    // below follow the same order.
    ScopedService<AlertPresenter> fAlertsGuard {&AppKitServices::setAlerts, &fAlerts};
    ScriptedModifierKeys fKeys;
    ScopedService<ModifierKeysProvider> fKeysGuard {&AppKitServices::setModifierKeys, &fKeys};
    std::vector<std::shared_ptr<QLDocument>> fDocuments;
};

} // namespace

TEST_F(DocumentFilesTest, SavedFilesHoldTheDocumentsDataAndOpenAgain)
{
    auto document = NewDrawing(5000);
    const QByteArray data
        = document->cDocument()->dataOfType(QStringLiteral("Quillon Document"), nullptr);
    // More than 1 MiB (1048576 bytes), so that the read in pieces is really put to use.
    ASSERT_GT(data.size(), 1 << 20);
    ASSERT_TRUE(Save(*document, Path("Plan.ql70")).isNull());
    EXPECT_EQ(FileBytes(Path("Plan.ql70")), data);

    PlatformDocumentError error;
    auto reopened = Opened(Path("Plan.ql70"), &error);
    ASSERT_TRUE(reopened);
    EXPECT_TRUE(error.isNull());
    EXPECT_EQ(Layer::CountShapes(reopened->cDocument()->activeLayer()), 5000u);
    // The file read in pieces makes the document that its bytes read whole make.
    auto whole = QLDocument::make();
    fDocuments.push_back(whole);
    ASSERT_TRUE(whole->readFromData(data, QStringLiteral("Quillon Document"), nullptr));
    // Both drawings are written out again from memory, which compares what was read rather than
    // the bytes on disk.
    EXPECT_EQ(reopened->cDocument()->dataOfType(QStringLiteral("Quillon Document"), nullptr),
        whole->cDocument()->dataOfType(QStringLiteral("Quillon Document"), nullptr));
}

TEST_F(DocumentFilesTest, TornFilesAndFailingReadsOpenNothing)
{
    auto document = NewDrawing(5000);
    const QByteArray data
        = document->cDocument()->dataOfType(QStringLiteral("Quillon Document"), nullptr);
    const auto [shapes, length] = ShapesChunk(data);
    ASSERT_GT(length, 1 << 20);
    // The first cut ends before the directory words at 984 and the second after them. The third
    // falls halfway through the shapes, and the last loses just the final byte of that chunk.
    for (const qint64 cut : {qint64(500), qint64(2000), shapes + length / 2, shapes + length - 1}) {
        SCOPED_TRACE(cut);
        QFile file(Path("torn.ql70"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(data.left(cut)), cut);
        // Closing flushes the buffered bytes, so the reader meets the file at exactly its cut
        // length.
        file.close();
        PlatformDocumentError error;
        auto opened = Opened(Path("torn.ql70"), &error);
        EXPECT_FALSE(opened);
        EXPECT_FALSE(error.isNull());
        EXPECT_FALSE(fDocuments.back()->cDocument()->document());
    }
    // The file's own read failing part-way is a failure, whatever the reader made of it.
    for (const qint64 failFrom : {qint64(100), shapes + length / 2, shapes + length - 1}) {
        SCOPED_TRACE(failFrom);
        FailingBuffer device(data, failFrom);
        ASSERT_TRUE(device.open(QIODevice::ReadOnly));
        auto reader = QLDocument::make();
        fDocuments.push_back(reader);
        PlatformDocumentError error;
        EXPECT_FALSE(reader->readFromDevice(device, QStringLiteral("Quillon Document"), &error));
        EXPECT_FALSE(error.isNull());
        EXPECT_FALSE(reader->cDocument()->document());
    }
}

TEST_F(DocumentFilesTest, ASaveThatStopsShortNamesTheFileAndTheCause)
{
    auto document = NewDrawing(3000);
    ASSERT_TRUE(WriteFileBytes(Path("Plan.ql70"), "old contents"));
    // The device refuses writes past a file-size limit, as a full disk refuses them.
    const PlatformDocumentError error
        = SaveUnderFileSizeLimit(*document, Path("Plan.ql70"), 16 * 1024);
    EXPECT_EQ(error.domain(), PlatformDocumentError::cocoaDomain);
    EXPECT_TRUE(error.localizedDescription().contains(QStringLiteral("\"Plan.ql70\"")))
        << error.localizedDescription().toStdString();
    EXPECT_FALSE(error.localizedFailureReason().isEmpty());
    // The failed save must leave the earlier bytes in place, not a partly written drawing.
    EXPECT_EQ(FileBytes(Path("Plan.ql70")), "old contents");
    // A temporary file left behind under an ordinary name would appear here as a second entry.
    EXPECT_EQ(
        QDir(fFolder.path()).entryList(QDir::Files), QStringList({QStringLiteral("Plan.ql70")}));
}

TEST_F(DocumentFilesTest, AFailedSaveReportsAndLeavesTheOldFile)
{
    auto document = NewDrawing(10);
    ASSERT_TRUE(Save(*document, Path("Plan.ql70")).isNull());
    const QByteArray old = FileBytes(Path("Plan.ql70"));
    Layer* layer = document->cDocument()->activeLayer();
    // Makes the drawing outgrow the 64 KiB limit used below, while the saved file still holds the
    // ten-line version.
    for (int i = 0; i < 3000; ++i)
        AddLine(layer, 1, float(i), 2, float(i));

    // A full device: writes past a file-size limit fail while the new contents go out.
    const PlatformDocumentError full
        = SaveUnderFileSizeLimit(*document, Path("Plan.ql70"), 64 * 1024);
    EXPECT_FALSE(full.isNull());
    EXPECT_FALSE(full.localizedDescription().isEmpty());
    EXPECT_EQ(FileBytes(Path("Plan.ql70")), old);
    EXPECT_EQ(
        QDir(fFolder.path()).entryList(QDir::Files), QStringList({QStringLiteral("Plan.ql70")}));

    // A folder that is not there.
    const PlatformDocumentError missing = Save(*document, Path("none/Plan.ql70"));
    EXPECT_FALSE(missing.isNull());
    EXPECT_EQ(FileBytes(Path("Plan.ql70")), old);

    // A device that fails part-way reports it from the writer too.
    class FullBuffer : public QBuffer {
    protected:
        qint64 writeData(const char* data, qint64 size) override
        {
            // As with the failing reads, the end of the request counts. At 4000 a write of 200
            // bytes would end at 4200 and is refused whole, while one ending exactly at 4096 still
            // passes.
            if (pos() + size > 4096)
                return -1;
            return QBuffer::writeData(data, size);
        }
    } fullBuffer;
    ASSERT_TRUE(fullBuffer.open(QIODevice::WriteOnly));
    PlatformDocumentError error;
    // Goes straight to the device, so the error has to come from the writer itself and not from
    // the handling of files.
    EXPECT_FALSE(document->writeToDevice(fullBuffer, QStringLiteral("Quillon Document"), &error));
    EXPECT_FALSE(error.isNull());
}
