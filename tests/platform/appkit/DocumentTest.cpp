/*
 * Checks how a single document saves, reverts, counts changes, autosaves and picks a type to save
 * as, with no controller or window around it. The tests build a document whose contents are plain
 * bytes, change it, and save it through saveSync, which turns the completion callback into a
 * returned error. Results are then compared in up to three places: the error, the files in the
 * test's own temporary folder, and the document's edited state. Failures are brought about by
 * unusable targets, a lowered file-size limit, or a save file that accepts too few bytes.
 */
#include "platform/appkit/DocumentTypes.h"
#include "platform/appkit/PlatformDocument.h"

#include "platform/appkit/DocumentFixtures.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>

#include <csignal>
#include <sys/resource.h>

namespace {

// Counts the emissions of a signal.
struct SignalCount {
    // The lambda captures this, so a counter has to stay where it was built. It takes no
    // arguments, which lets it connect to signals whatever their parameters are.
    template <class Signal> SignalCount(PlatformDocument* document, Signal signal)
    {
        QObject::connect(document, signal, [this] { ++n; });
    }
    int count() const { return n; }
    int n = 0;
};

// The result starts as a non-null error with code -1, so a callback that never runs fails the
// tests that expect success as well as those that expect a certain code. The callback writes to a
// local by reference and therefore has to run before saveToURL returns.
PlatformDocumentError saveSync(PlatformDocument& document, const QString& path,
    SaveOperationType operation, const QString& type = DocumentTypes::quillonDocument)
{
    PlatformDocumentError result(QStringLiteral("not called"), -1);
    document.saveToURL(QUrl::fromLocalFile(path), type, operation,
        [&](const PlatformDocumentError& error) { result = error; });
    return result;
}

class DocumentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without a
        // usable folder.
        ASSERT_TRUE(folder.isValid());
        // The counter behind the untitled names belongs to the class, not to one document. Without
        // the reset, the names expected below would depend on which tests ran earlier in the
        // process.
        PlatformDocument::resetUntitledNumbering();
    }
    QString path(const char* name) const { return folder.filePath(QString::fromUtf8(name)); }
    QTemporaryDir folder;
};

TEST_F(DocumentTest, UntitledNamesAreNumberedInTheOrderTheyAreNeeded)
{
    // Building a document must not use up a number. The file-backed one is built second, yet the
    // next unnamed one asked still becomes "Untitled 2".
    BytesDocument first, opened, second, third;
    // Two dots in the name show that only the last suffix is dropped: "Plan.v2.ql70" is displayed
    // as "Plan.v2".
    opened.setFileURL(QUrl::fromLocalFile(QStringLiteral("/plans/Plan.v2.ql70")));
    EXPECT_EQ(first.displayName(), "Untitled");
    EXPECT_EQ(opened.displayName(), "Plan.v2");
    EXPECT_EQ(second.displayName(), "Untitled 2");
    // Asking again has to return the number already given, not draw a new one.
    EXPECT_EQ(first.displayName(), "Untitled");
    EXPECT_EQ(third.displayName(), "Untitled 3");
}

TEST_F(DocumentTest, SaveAsAdoptsTheFileWhileSaveToLeavesTheDocumentAsItWas)
{
    BytesDocument document;
    document.initWithType(DocumentTypes::quillonDocument, nullptr);
    document.contents = "drawing";
    document.updateChangeCount(ChangeDone);
    SignalCount renamed(&document, &PlatformDocument::displayNameChanged);

    // The copy is written as a different type on purpose: were the type adopted along with the
    // write, the fileType check below would fail.
    EXPECT_TRUE(
        saveSync(document, path("Copy.qp70"), SaveToOperation, DocumentTypes::quillonTemplate)
            .isNull());
    EXPECT_EQ(fileContents(path("Copy.qp70")), "drawing");
    EXPECT_TRUE(document.fileURL().isEmpty());
    EXPECT_EQ(document.displayName(), "Untitled");
    EXPECT_EQ(document.fileType(), DocumentTypes::quillonDocument);
    EXPECT_TRUE(document.isDocumentEdited());
    EXPECT_EQ(renamed.count(), 0);

    EXPECT_TRUE(saveSync(document, path("Plan.ql70"), SaveAsOperation).isNull());
    EXPECT_EQ(document.fileURL(), QUrl::fromLocalFile(path("Plan.ql70")));
    EXPECT_EQ(document.displayName(), "Plan");
    EXPECT_FALSE(document.isDocumentEdited());
    // One save changes the address, the type and the edited state together, but the name may be
    // announced only once.
    EXPECT_EQ(renamed.count(), 1);

    // A copy saved later still leaves the document's own file and name.
    document.contents = "changed";
    EXPECT_TRUE(
        saveSync(document, path("Copy 2.qp70"), SaveToOperation, DocumentTypes::quillonTemplate)
            .isNull());
    EXPECT_EQ(document.displayName(), "Plan");
    // The document now holds "changed", which went to the second copy only. Its own file must
    // still have the bytes of the save before.
    EXPECT_EQ(fileContents(path("Plan.ql70")), "drawing");
}

TEST_F(DocumentTest, RevertReadsTheFileAgain)
{
    ASSERT_TRUE(writeFile(path("a.ql70"), "saved"));
    BytesDocument document;
    ASSERT_TRUE(document.readFromURL(
        QUrl::fromLocalFile(path("a.ql70")), DocumentTypes::quillonDocument, nullptr));
    // The test sets the address itself after reading, because the revert below takes it from
    // fileURL().
    document.setFileURL(QUrl::fromLocalFile(path("a.ql70")));
    document.contents = "edited";
    document.updateChangeCount(ChangeDone);
    // Connected after the first read, so the count covers nothing but reverts.
    SignalCount reverted(&document, &PlatformDocument::reverted);

    PlatformDocumentError error;
    ASSERT_TRUE(
        document.revertToContentsOfURL(document.fileURL(), DocumentTypes::quillonDocument, &error));
    EXPECT_EQ(document.contents, "saved");
    EXPECT_FALSE(document.isDocumentEdited());
    EXPECT_EQ(reverted.count(), 1);

    // A file that no longer reads leaves the document as it is.
    ASSERT_TRUE(writeFile(path("a.ql70"), "bad bytes"));
    document.contents = "kept";
    document.updateChangeCount(ChangeDone);
    // These bytes are refused by the reader with the reason "damaged". The edited contents can
    // only survive if the revert does not discard them before the read has succeeded.
    EXPECT_FALSE(
        document.revertToContentsOfURL(document.fileURL(), DocumentTypes::quillonDocument, &error));
    EXPECT_EQ(error.localizedFailureReason(), "damaged");
    EXPECT_EQ(document.contents, "kept");
    EXPECT_TRUE(document.isDocumentEdited());
    // Still one: a failed revert must not announce itself, or listeners would refresh for a change
    // that did not happen.
    EXPECT_EQ(reverted.count(), 1);
}

// The edited state acts like a distance from the state on disk. Doing or redoing adds one, undoing
// takes one away, and saving makes the current place the new zero. After a save, an undo gives -1
// and a redo gives 0 again, which is unedited.
TEST_F(DocumentTest, EditedStateFollowsUndoAndSave)
{
    struct Step {
        // An int and not the enumeration, because a step may combine flags and because -1 is used
        // for a save.
        int change; // -1: save
        bool edited;
    };
    // The eighth step is the one plain addition gets wrong. An undo has moved to -1, and a new
    // change would bring the sum to 0, but it also discards the redo that led to the saved state.
    // The document has to stay edited until the next save, whatever is undone or redone.
    const Step steps[] = {
        {ChangeDone, true},
        {ChangeUndone, false}, // back at the state on disk
        {ChangeRedone, true},
        {-1, false},
        {ChangeUndone, true}, // before the saved state
        {ChangeRedone, false},
        {ChangeUndone, true},
        {ChangeDone, true}, // the saved state can no longer be redone
        {ChangeUndone, true},
        {ChangeRedone | ChangeDiscardable, true},
        {-1, false},
        {ChangeDone, true},
        {ChangeCleared, false},
    };
    BytesDocument document;
    document.contents = "x";
    SignalCount changes(&document, &PlatformDocument::documentEditedChanged);
    int expectedSignals = 0;
    bool edited = false;
    int index = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(index++);
        if (step.change < 0)
            ASSERT_TRUE(saveSync(document, path("e.ql70"), SaveOperation).isNull());
        else
            document.updateChangeCount(step.change);
        EXPECT_EQ(document.isDocumentEdited(), step.edited);
        // A signal is due only when the state flips, not for each change. The thirteen steps flip
        // it ten times; the three in a row that stay edited after the seventh add nothing.
        if (step.edited != edited)
            ++expectedSignals;
        edited = step.edited;
    }
    EXPECT_EQ(changes.count(), expectedSignals);
}

TEST_F(DocumentTest, FailedWriteLeavesTheOldFileAndReportsAnError)
{
    ASSERT_TRUE(writeFile(path("keep.ql70"), "old contents"));
    BytesDocument document;
    // 64 KiB is far above the 1024-byte limit set below, so the write cannot fit.
    document.contents = QByteArray(64 * 1024, 'n');
    document.setFileURL(QUrl::fromLocalFile(path("keep.ql70")));
    document.updateChangeCount(ChangeDone);

    // Writing past a file-size limit fails while the new contents are written (also for the
    // super-user, whom folder permissions do not stop).
    struct rlimit old { };
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // By default this signal ends the process when a write passes the limit. Ignored, it lets the
    // write fail with an ordinary error that the save can report.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    // Only the soft limit is lowered. The hard limit stays as it was, so the process may raise the
    // soft one again afterwards.
    small.rlim_cur = 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const PlatformDocumentError error = saveSync(document, path("keep.ql70"), SaveOperation);
    // Limit and handler apply to the whole process, so both are put back before any expectation
    // can fail and write output, and before later tests write files.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(error.isNull());
    EXPECT_EQ(error.domain(), PlatformDocumentError::cocoaDomain);
    // The reason is told, as for a full disk.
    EXPECT_EQ(error.localizedDescription(),
        QStringLiteral("The file \"keep.ql70\" couldn't be saved because it is too large."));
    EXPECT_FALSE(error.localizedFailureReason().isEmpty());
    EXPECT_EQ(fileContents(path("keep.ql70")), "old contents");
    // The folder lists the old file and nothing else, so a failed save must not leave its partly
    // written file behind as a visible neighbour.
    EXPECT_EQ(
        QDir(folder.path()).entryList(QDir::Files), QStringList({QStringLiteral("keep.ql70")}));
    EXPECT_TRUE(document.isDocumentEdited());
}

// Saves through a device that takes only its first bytes, as a full disk does, with the free
// space of the folder as given.
class FullDeviceDocument : public BytesDocument {
public:
    // Accepts bytes until the given room is used up, then accepts none. It builds on the real save
    // file, so giving up the write and keeping the old file work as they do outside the test.
    class ShortFile : public QSaveFile {
    public:
        ShortFile(const QString& path, qint64 room)
            : QSaveFile(path)
            , fRoom(room)
        {
        }

    protected:
        qint64 writeData(const char* data, qint64 size) override
        {
            // With 1000 bytes left, a request for 4096 is cut to 1000 and the next one to 0. The
            // inner maximum keeps a negative room from becoming a negative size.
            const qint64 n = std::min(size, std::max<qint64>(0, fRoom));
            // Once the room is gone the base class is not called and 0 is returned, not -1. The
            // saving code sees a short write for which the file has recorded no error of its own.
            const qint64 written = n > 0 ? QSaveFile::writeData(data, n) : 0;
            if (written > 0)
                fRoom -= written;
            return written;
        }

    private:
        qint64 fRoom;
    };
    // Saving gets its file through this hook. Each call builds a new one, so the room starts
    // afresh with every save.
    std::unique_ptr<QSaveFile> createSaveFile(const QString& path) const override
    {
        return std::make_unique<ShortFile>(path, room);
    }
    // The answer is independent of the folder asked about. It lets a test choose what the error
    // handling is told about free space, apart from how many bytes really fit.
    qint64 bytesAvailableInFolder(const QString&) const override { return available; }

    qint64 room = 1000;
    qint64 available = 0;
};

TEST_F(DocumentTest, AFullDeviceNamesTheFileAndTheCauseAndKeepsTheOldFile)
{
    struct Case {
        const char* what;
        qint64 available;
        int code;
        const char* says;
    };
    // The same short write happens in each case; only the reported free space differs. With 0 free
    // the cause is known to be a full disk. With an unknown (-1) or ample amount that would be a
    // guess, so the message gives the 1000 bytes that were taken. The cast comes before the shift
    // because 1 << 40 does not fit a 32-bit int.
    const Case cases[] = {
        {"no space left", 0, PlatformDocumentError::fileWriteOutOfSpaceError, "enough space"},
        {"space unknown", -1, PlatformDocumentError::fileWriteUnknownError, "1000 bytes"},
        {"space left", qint64(1) << 40, PlatformDocumentError::fileWriteUnknownError, "1000 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(writeFile(path("Plan.ql70"), "old contents"));
        FullDeviceDocument document;
        document.contents = QByteArray(64 * 1024, 'n');
        document.available = c.available;
        document.setFileURL(QUrl::fromLocalFile(path("Plan.ql70")));
        document.updateChangeCount(ChangeDone);
        const PlatformDocumentError error = saveSync(document, path("Plan.ql70"), SaveOperation);
        EXPECT_EQ(error.code(), c.code);
        // Description and reason are joined, so the test does not fix which of the two carries the
        // file name or the cause.
        const QString text
            = error.localizedDescription() + QLatin1Char(' ') + error.localizedFailureReason();
        EXPECT_TRUE(text.contains(QStringLiteral("\"Plan.ql70\""))) << text.toStdString();
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.says))) << text.toStdString();
        EXPECT_EQ(fileContents(path("Plan.ql70")), "old contents");
        EXPECT_EQ(
            QDir(folder.path()).entryList(QDir::Files), QStringList({QStringLiteral("Plan.ql70")}));
        EXPECT_TRUE(document.isDocumentEdited());
    }
}

TEST_F(DocumentTest, OtherWriteFailuresLeaveTheDocumentEdited)
{
    // Real contents are put here first, so that the refused kind can be shown not to have touched
    // an existing file.
    ASSERT_TRUE(writeFile(path("v6.ql60"), "version 6"));
    struct Case {
        const char* what;
        QString target;
        QString type;
        int code;
    };
    const Case cases[] = {
        {"missing folder", path("no such folder/a.ql70"), DocumentTypes::quillonDocument, 512},
        {"kind that cannot be written", path("v6.ql60"), DocumentTypes::quillon6Document, 512},
        {"folder in the way", folder.path(), DocumentTypes::quillonDocument, 512},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BytesDocument document;
        document.contents = "new";
        document.updateChangeCount(ChangeDone);
        const PlatformDocumentError error = saveSync(document, c.target, SaveAsOperation, c.type);
        EXPECT_EQ(error.code(), c.code);
        // Save As may adopt the new address only after a successful write. Taken earlier, it would
        // tie the document to a file that was never written.
        EXPECT_TRUE(document.fileURL().isEmpty());
        EXPECT_TRUE(document.isDocumentEdited());
    }
    EXPECT_EQ(fileContents(path("v6.ql60")), "version 6");
}

// Any name the folder takes can be saved again, up to the longest.
TEST_F(DocumentTest, TheLongestFileNamesSaveAgain)
{
    // 250 letters and the five bytes of ".ql70" make 255 bytes, the longest name common file
    // systems take. A save that added anything to this name for a temporary file would go over it.
    const QByteArray ascii = QByteArray(250, 'a') + ".ql70";
    QByteArray accented;
    // The 2 stands for the next letter, the 5 for the extension. The loop stops at 250 bytes,
    // since 250 + 7 is more than 255, which makes 125 letters. With the extension that is again
    // 255 bytes but only 130 characters, so counting characters instead of bytes would show here.
    while (accented.size() + 2 + 5 <= 255)
        accented += "\xc3\xa9";
    accented += ".ql70";
    for (const QByteArray& name : {ascii, accented}) {
        SCOPED_TRACE(name.size());
        ASSERT_LE(name.size(), 255);
        const QString file = folder.filePath(QFile::decodeName(name));
        BytesDocument document;
        document.contents = "first";
        ASSERT_TRUE(saveSync(document, file, SaveAsOperation).isNull());
        // The first save creates the file; these two replace an existing one, which is the harder
        // path for a long name.
        for (const char* contents : {"second", "third"}) {
            document.contents = contents;
            document.updateChangeCount(ChangeDone);
            const PlatformDocumentError error = saveSync(document, file, SaveOperation);
            EXPECT_TRUE(error.isNull()) << error.localizedFailureReason().toStdString();
            EXPECT_EQ(fileContents(file), contents);
        }
        // Hidden files are listed too, so a leftover whose name begins with a dot is also found.
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
            QStringList({QFile::decodeName(name)}));
        QFile::remove(file);
    }
}

TEST_F(DocumentTest, ReadingFailuresSayWhy)
{
    BytesDocument document;
    PlatformDocumentError error;
    EXPECT_FALSE(document.readFromURL(
        QUrl::fromLocalFile(path("none.ql70")), DocumentTypes::quillonDocument, &error));
    EXPECT_EQ(error.code(), PlatformDocumentError::fileReadNoSuchFileError);
    EXPECT_TRUE(error.localizedDescription().contains("none.ql70"));
    // The folder exists, so the error must not claim that there is no such file.
    EXPECT_FALSE(document.readFromURL(
        QUrl::fromLocalFile(folder.path()), DocumentTypes::quillonDocument, &error));
    EXPECT_EQ(error.code(), PlatformDocumentError::fileReadUnknownError);
}

TEST_F(DocumentTest, AutosaveWritesInPlaceOnlyWhenTheDocumentAutosavesThere)
{
    ASSERT_TRUE(writeFile(path("a.ql70"), "old"));
    BytesDocument document;
    document.setFileType(DocumentTypes::quillonDocument);
    document.setFileURL(QUrl::fromLocalFile(path("a.ql70")));
    document.contents = "new";
    document.updateChangeCount(ChangeDone);
    // The order matters. The first round must leave both file and document as they are, so that
    // the second still has a change to write.
    for (bool inPlace : {false, true}) {
        SCOPED_TRACE(inPlace);
        document.autosaves = inPlace;
        PlatformDocumentError result(QStringLiteral("not called"), -1);
        document.autosave([&](const PlatformDocumentError& error) { result = error; });
        // Declining to write in place is not an error: the callback gets a null error in both
        // rounds.
        EXPECT_TRUE(result.isNull());
        EXPECT_EQ(fileContents(path("a.ql70")), inPlace ? "new" : "old");
        EXPECT_EQ(document.isDocumentEdited(), !inPlace);
        EXPECT_EQ(document.hasUnautosavedChanges(), !inPlace);
    }
}

TEST_F(DocumentTest, SavingTypeFallsBackToAWritableKind)
{
    // The first type can be read but not written, so another is chosen for saving. The second is
    // writable and must come back unchanged, not be replaced by the default.
    BytesDocument document;
    document.setFileType(DocumentTypes::quillon6Document);
    EXPECT_EQ(document.fileTypeForSaving(), DocumentTypes::quillonDocument);
    document.setFileType(DocumentTypes::lintelTemplate);
    EXPECT_EQ(document.fileTypeForSaving(), DocumentTypes::lintelTemplate);
}

} // namespace
