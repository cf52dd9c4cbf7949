#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/Clock.h"
#include "platform/appkit/DocumentTypes.h"
#include "platform/appkit/DocumentVersions.h"
#include "platform/appkit/ManualDelayedCalls.h"
#include "platform/appkit/PlatformDocumentController.h"
#include "platform/appkit/PlatformWindowController.h"
#include "platform/appkit/ScriptedAlertPresenter.h"
#include "platform/appkit/ScriptedFileChooser.h"
#include "platform/appkit/UserInterfaceItem.h"
#include "platform/foundation/UserDefaults.h"

#include "platform/appkit/DocumentFixtures.h"
#include "tests/platform/foundation/EnvironmentOverride.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class RevertItem : public UserInterfaceItem {
public:
    Kind itemKind() const override { return Kind::MenuItem; }
    QString action() const override { return QStringLiteral("revertDocumentToSaved:"); }
    bool isEnabled() const override { return enabled; }
    void setEnabled(bool value) override { enabled = value; }
    void setTitle(const QString& value) override { title = value; }
    bool enabled = true;
    QString title;
};

// Documents opened from files through a controller, with scripted alerts and panels and
// delayed calls on a fake clock.
class DocumentSafetyTest : public ::testing::Test, protected ScriptedDocumentServices {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        UserDefaults::setStandardUserDefaults(std::make_unique<UserDefaults>());
        PlatformDocument::resetUntitledNumbering();
        controller.setDocumentFactory([this](const QString&) {
            auto document = std::make_shared<BytesDocument>();
            document->autosaves = autosaves;
            return document;
        });
    }
    void TearDown() override
    {
        for (const auto& document : controller.documents())
            document->close();
        UserDefaults::setStandardUserDefaults(nullptr);
    }

    std::shared_ptr<BytesDocument> open(const QString& file)
    {
        PlatformDocumentError error;
        auto document = std::dynamic_pointer_cast<BytesDocument>(
            controller.makeDocumentWithContentsOfURL(
                QUrl::fromLocalFile(file), DocumentTypes::quillonDocument, &error));
        EXPECT_TRUE(document) << error.localizedDescription().toStdString();
        if (document)
            controller.addDocument(document);
        return document;
    }
    static void edit(BytesDocument& document, const QByteArray& contents)
    {
        document.contents = contents;
        document.updateChangeCount(ChangeDone);
    }
    static PlatformDocumentError save(PlatformDocument& document)
    {
        PlatformDocumentError result(QStringLiteral("not called"), -1);
        document.saveDocument([&](const PlatformDocumentError& error) { result = error; });
        return result;
    }
    bool autosaves = false;
};

TEST_F(DocumentSafetyTest, ASecondSaverIsAskedBeforeWritingOverTheFirst)
{
    const QString plan = path("Plan.ql70");
    struct Case {
        const char* answer;
        QByteArray onDisk;  // the file after B's save
        QByteArray inB;     // B's contents after it
        bool keptA;         // A's file is among the kept versions
    } cases[] = {
        {"Cancel", "A's lines", "B's lines", false},
        {"Save Anyway", "B's lines", "B's lines", true},
        {"Revert", "A's lines", "A's lines", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        ASSERT_TRUE(writeFile(plan, "opened"));
        alerts.clear();
        auto a = open(plan);
        auto b = open(plan);
        ASSERT_TRUE(a && b);
        edit(*a, "A's lines");
        EXPECT_TRUE(save(*a).isNull());
        EXPECT_EQ(alerts.count(), 0);
        edit(*b, "B's lines");
        alerts.answer(QString::fromLatin1(c.answer));
        save(*b);
        ASSERT_EQ(alerts.count(), 1);
        EXPECT_EQ(alerts.last().alert.messageText,
            QStringLiteral("The file for the document \"Plan\" has been changed by another "
                           "application."));
        EXPECT_EQ(alerts.last().alert.buttons,
            QStringList({QStringLiteral("Save Anyway"), QStringLiteral("Revert"),
                QStringLiteral("Cancel")}));
        EXPECT_EQ(fileContents(plan), c.onDisk);
        EXPECT_EQ(b->contents, c.inB);
        if (c.keptA) {
            const auto kept = DocumentVersions::newest(plan);
            ASSERT_TRUE(kept);
            EXPECT_EQ(fileContents(kept->path), "A's lines");
        }
        // Once B has written or read the file, its own next save asks nothing.
        if (QByteArray(c.answer) != "Cancel") {
            edit(*b, "B again");
            EXPECT_TRUE(save(*b).isNull());
            EXPECT_EQ(alerts.count(), 1);
            EXPECT_EQ(fileContents(plan), "B again");
        }
        a->close();
        b->close();
    }
}

TEST_F(DocumentSafetyTest, AnAutomaticSaveNeverWritesOverAnotherSaversFile)
{
    autosaves = true;
    const QString plan = path("Plan.ql70");
    ASSERT_TRUE(writeFile(plan, "opened"));
    auto a = open(plan);
    ASSERT_TRUE(a);
    ASSERT_TRUE(writeFile(plan + QStringLiteral(".tmp"), "other"));
    ASSERT_TRUE(QFile::rename(plan, plan + QStringLiteral(".old")));
    ASSERT_TRUE(QFile::rename(plan + QStringLiteral(".tmp"), plan));
    edit(*a, "mine");
    alerts.answer(QStringLiteral("Cancel"));
    calls.advance(PlatformDocument::autosaveDelay + 1);
    EXPECT_EQ(fileContents(plan), "other");
    EXPECT_EQ(alerts.count(), 1);
    // Declined once, the same file is not asked about again by the next automatic save.
    edit(*a, "mine, later");
    calls.advance(PlatformDocument::autosaveDelay + 1);
    EXPECT_EQ(alerts.count(), 1);
    EXPECT_EQ(fileContents(plan), "other");
    EXPECT_TRUE(a->isDocumentEdited());
}

TEST_F(DocumentSafetyTest, EditsReachTheDiskWithinTheAutosaveDelay)
{
    for (bool on : {false, true}) {
        SCOPED_TRACE(on);
        autosaves = on;
        const QString plan = path(on ? "On.ql70" : "Off.ql70");
        ASSERT_TRUE(writeFile(plan, "opened"));
        auto document = open(plan);
        ASSERT_TRUE(document);
        edit(*document, "first");
        calls.advance(PlatformDocument::autosaveDelay / 2);
        edit(*document, "second"); // does not put the save off
        EXPECT_EQ(fileContents(plan), "opened");
        calls.advance(PlatformDocument::autosaveDelay / 2 + 0.5);
        EXPECT_EQ(fileContents(plan), on ? "second" : "opened");
        EXPECT_EQ(document->isDocumentEdited(), !on);
        // The next change arms it again.
        edit(*document, "third");
        calls.advance(PlatformDocument::autosaveDelay + 0.5);
        EXPECT_EQ(fileContents(plan), on ? "third" : "opened");
        if (on) {
            // What was opened was kept before the first automatic write.
            const auto kept = DocumentVersions::newest(plan);
            ASSERT_TRUE(kept);
            EXPECT_EQ(fileContents(kept->path), "opened");
        }
        document->close();
        EXPECT_EQ(calls.pendingCount(), 0);
    }
}

TEST_F(DocumentSafetyTest, RevertOffersOnlyTheVersionKeptSinceThisOpening)
{
    autosaves = true;
    const QString plan = path("Plan.ql70");
    ASSERT_TRUE(writeFile(plan, "first drawing"));
    RevertItem revert;

    // Opened, edited, saved automatically: the opened drawing is offered.
    auto first = open(plan);
    edit(*first, "first, edited");
    calls.advance(PlatformDocument::autosaveDelay + 1);
    ASSERT_FALSE(first->keptVersionURL().isEmpty());
    EXPECT_EQ(fileContents(first->keptVersionURL().toLocalFile()), "first drawing");
    first->close();

    // Opened again: that version belongs to the earlier opening.
    auto again = open(plan);
    EXPECT_TRUE(again->keptVersionURL().isEmpty());
    EXPECT_EQ(again->validateMenuItem(revert), false);
    again->close();

    // The drawing deleted and another saved under its name: nothing of the first is offered.
    ASSERT_TRUE(QFile::remove(plan));
    controller.openUntitledDocumentAndDisplay(false, nullptr);
    auto other = std::dynamic_pointer_cast<BytesDocument>(controller.documents().back());
    ASSERT_TRUE(other);
    other->contents = "second drawing";
    chooser.answerSave(QUrl::fromLocalFile(plan));
    other->saveDocumentAs();
    EXPECT_EQ(fileContents(plan), "second drawing");
    EXPECT_TRUE(other->keptVersionURL().isEmpty());
    // Its own first automatic write keeps the state it saved, and offers that.
    edit(*other, "second, edited");
    calls.advance(PlatformDocument::autosaveDelay + 1);
    EXPECT_EQ(fileContents(plan), "second, edited");
    ASSERT_FALSE(other->keptVersionURL().isEmpty());
    EXPECT_EQ(fileContents(other->keptVersionURL().toLocalFile()), "second drawing");
    EXPECT_EQ(other->validateMenuItem(revert), true);
    EXPECT_EQ(revert.title, QStringLiteral("Revert…"));
}

TEST_F(DocumentSafetyTest, ClosingADrawingSavedInThisRunKeepsWhatWasSaved)
{
    autosaves = true;
    const QString plan = path("t4.ql70");
    controller.openUntitledDocumentAndDisplay(false, nullptr);
    auto document = std::dynamic_pointer_cast<BytesDocument>(controller.documents().back());
    ASSERT_TRUE(document);
    auto* window = new QWidget;
    document->addWindowController(std::make_shared<PlatformWindowController>(window));
    document->contents = "saved";
    chooser.answerSave(QUrl::fromLocalFile(plan));
    document->saveDocumentAs();
    ASSERT_EQ(fileContents(plan), "saved");
    edit(*document, "with a rectangle");
    EXPECT_TRUE(window->close());
    EXPECT_EQ(fileContents(plan), "with a rectangle");
    const auto kept = DocumentVersions::newest(plan);
    ASSERT_TRUE(kept);
    EXPECT_EQ(fileContents(kept->path), "saved");
}

// The opened file and each saved state are kept as they were: a save that fails adds no
// version, and no version shares the file still in place.
TEST_F(DocumentSafetyTest, AVersionKeptBySavingStaysAsTheFileWasWhateverTheFileDoesLater)
{
    autosaves = true;
    const QString plan = path("Plan.ql70");
    ASSERT_TRUE(writeFile(plan, "opened"));
    auto document = open(plan);
    ASSERT_TRUE(document);
    edit(*document, "saved");
    ASSERT_TRUE(save(*document).isNull());
    const auto kept = DocumentVersions::newest(plan);
    ASSERT_TRUE(kept);
    EXPECT_EQ(fileContents(kept->path), "opened");

    // A save that writes nothing: the file stays, and so do the versions, the saved state
    // kept at the edit the newest.
    edit(*document, QByteArray());
    const QDir versions = QFileInfo(kept->path).absoluteDir();
    const QStringList before = versions.entryList(QDir::Files);
    EXPECT_FALSE(save(*document).isNull());
    EXPECT_EQ(fileContents(plan), "saved");
    EXPECT_EQ(versions.entryList(QDir::Files), before);
    ASSERT_TRUE(DocumentVersions::newest(plan));
    EXPECT_EQ(fileContents(DocumentVersions::newest(plan)->path), "saved");

    // Another program writes the file in place: no version changes with it.
    ASSERT_TRUE(writeFile(plan, "in place"));
    for (const QString& name : versions.entryList(QDir::Files)) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_NE(fileContents(versions.filePath(name)), "in place");
    }
    EXPECT_EQ(fileContents(kept->path), "opened");
}

// Another name of the same file, written in place later, does not change what was kept.
TEST_F(DocumentSafetyTest, AVersionOfAHardLinkedDrawingIsACopy)
{
    autosaves = true;
    const QString plan = path("Plan.ql70");
    const QString other = path("Other name.ql70");
    ASSERT_TRUE(writeFile(plan, "opened"));
    ASSERT_EQ(::link(QFile::encodeName(plan).constData(), QFile::encodeName(other).constData()), 0);
    auto document = open(plan);
    ASSERT_TRUE(document);
    edit(*document, "saved");
    ASSERT_TRUE(save(*document).isNull());
    ASSERT_TRUE(writeFile(other, "written through the other name"));
    ASSERT_FALSE(document->keptVersionURL().isEmpty());
    EXPECT_EQ(fileContents(document->keptVersionURL().toLocalFile()), "opened");
    EXPECT_EQ(fileContents(plan), "saved");
}

// The opened version is what this document read, not what another program wrote after.
TEST_F(DocumentSafetyTest, RevertToTheOpenedVersionAfterSaveAnywayGivesWhatWasOpened)
{
    struct Case {
        const char* what;
        bool changedBeforeTheFirstEdit;
    } cases[] = {{"changed after the first edit", false}, {"changed before it", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (bool on : {false, true}) {
            SCOPED_TRACE(on);
            autosaves = on;
            alerts.clear();
            const QString plan = path(on ? "On.ql70" : "Off.ql70");
            ASSERT_TRUE(writeFile(plan, "opened"));
            auto document = open(plan);
            ASSERT_TRUE(document);
            if (c.changedBeforeTheFirstEdit) {
                ASSERT_TRUE(writeFile(plan, "theirs, a while later"));
            }
            edit(*document, "mine");
            if (!c.changedBeforeTheFirstEdit) {
                ASSERT_TRUE(writeFile(plan, "theirs, a while later"));
            }
            alerts.answer(QStringLiteral("Save Anyway"));
            EXPECT_TRUE(save(*document).isNull());
            ASSERT_EQ(alerts.count(), 1);
            EXPECT_EQ(fileContents(plan), "mine");
            // Their version is kept all the same.
            ASSERT_TRUE(DocumentVersions::newest(plan));
            EXPECT_EQ(fileContents(DocumentVersions::newest(plan)->path), "theirs, a while later");
            if (c.changedBeforeTheFirstEdit) {
                // What was opened is gone from the disk: nothing claims to be it.
                EXPECT_TRUE(document->keptVersionURL().isEmpty());
            } else {
                alerts.answer(QStringLiteral("Revert to Opened Version"));
                document->revertDocumentToSaved();
                ASSERT_EQ(alerts.count(), 2);
                EXPECT_EQ(document->contents, "opened");
            }
            document->close();
        }
    }
}

// A manual save whose opened version cannot be kept asks before writing over it.
TEST_F(DocumentSafetyTest, ASaveThatCannotKeepTheOpenedVersionAsksFirst)
{
    // The user data folder lies under a plain file: nothing can be kept there.
    ASSERT_TRUE(writeFile(path("blocked"), "file"));
    EnvironmentOverride data(
        "QUILLON_USER_DATA", QFile::encodeName(path("blocked") + QStringLiteral("/user")));
    const QString plan = path("Plan.ql70");
    struct Case {
        const char* answer;
        QByteArray onDisk;
        bool edited;
    } cases[] = {{"Cancel", "opened", true}, {"Save Anyway", "mine", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        alerts.clear();
        ASSERT_TRUE(writeFile(plan, "opened"));
        auto document = open(plan);
        ASSERT_TRUE(document);
        edit(*document, "mine");
        alerts.answer(QString::fromLatin1(c.answer));
        const PlatformDocumentError error = save(*document);
        ASSERT_EQ(alerts.count(), 1);
        EXPECT_EQ(alerts.last().alert.messageText,
            QStringLiteral("The document \"Plan\" as it was opened or last saved couldn't be kept "
                           "among its versions."));
        EXPECT_EQ(alerts.last().alert.buttons,
            QStringList({QStringLiteral("Save Anyway"), QStringLiteral("Cancel")}));
        EXPECT_EQ(error.isUserCancelled(), c.edited);
        EXPECT_EQ(fileContents(plan), c.onDisk);
        EXPECT_EQ(document->isDocumentEdited(), c.edited);
        document->close();
    }
}

// Waits until a file written now gets another change time than the file has: file times
// move on by the system's clock tick, not by every nanosecond.
bool waitForANewChangeTime(const QString& file, const QString& probe)
{
    struct stat st, now;
    if (::stat(QFile::encodeName(file).constData(), &st) != 0)
        return false;
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 10000) {
        if (!writeFile(probe, "probe") || ::stat(QFile::encodeName(probe).constData(), &now) != 0)
            return false;
        if (now.st_ctim.tv_sec != st.st_ctim.tv_sec || now.st_ctim.tv_nsec != st.st_ctim.tv_nsec)
            return QFile::remove(probe);
        QThread::yieldCurrentThread();
    }
    return false;
}

// Another program's write that keeps the inode and size and puts the modification time back
// is still seen.
TEST_F(DocumentSafetyTest, AChangeWithItsModificationTimePutBackIsSeen)
{
    const QString plan = path("Plan.ql70");
    ASSERT_TRUE(writeFile(plan, "opened"));
    auto document = open(plan);
    ASSERT_TRUE(document);
    struct stat before;
    ASSERT_EQ(::stat(QFile::encodeName(plan).constData(), &before), 0);
    ASSERT_TRUE(waitForANewChangeTime(plan, path("probe")));
    ASSERT_TRUE(writeFile(plan, "theirs"));
    const struct timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(plan).constData(), times, 0), 0);
    EXPECT_TRUE(document->fileChangedOnDisk());
    edit(*document, "mine");
    alerts.answer(QStringLiteral("Cancel"));
    save(*document);
    ASSERT_EQ(alerts.count(), 1);
    EXPECT_EQ(fileContents(plan), "theirs");
}

// A drawing that another program moves while it is open is saved where it went; one that is
// deleted is written anew, and one whose name another file took asks first.
TEST_F(DocumentSafetyTest, ADrawingMovedWhileOpenIsSavedWhereItWent)
{
    autosaves = true;
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("elsewhere")));
    struct Case {
        const char* what;
        const char* movedTo; // none: deleted
        bool nameTaken;
        const char* savedIn; // none: not saved, it asks first
        int alerts;
    } cases[] = {
        {"renamed", "Renamed.ql70", false, "Renamed.ql70", 0},
        {"moved to another folder", "elsewhere/Plan.ql70", false, "elsewhere/Plan.ql70", 0},
        {"deleted", nullptr, false, "Plan.ql70", 0},
        {"moved and its name taken", "Old plan.ql70", true, nullptr, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        alerts.clear();
        const QString plan = path("Plan.ql70");
        ASSERT_TRUE(writeFile(plan, "opened"));
        auto document = open(plan);
        ASSERT_TRUE(document);
        if (c.movedTo) {
            ASSERT_TRUE(QFile::rename(plan, path(c.movedTo)));
        } else {
            ASSERT_TRUE(QFile::remove(plan));
        }
        if (c.nameTaken) {
            ASSERT_TRUE(writeFile(plan, "another drawing"));
        }
        edit(*document, "mine");
        alerts.answer(QStringLiteral("Cancel"));
        calls.advance(PlatformDocument::autosaveDelay + 1);
        EXPECT_EQ(alerts.count(), c.alerts);
        if (c.nameTaken) {
            EXPECT_EQ(fileContents(plan), "another drawing");
            EXPECT_EQ(fileContents(path(c.movedTo)), "opened");
            EXPECT_EQ(document->fileURL(), QUrl::fromLocalFile(plan));
        } else {
            EXPECT_EQ(fileContents(path(c.savedIn)), "mine");
            EXPECT_EQ(document->fileURL(), QUrl::fromLocalFile(path(c.savedIn)));
            if (c.movedTo) {
                EXPECT_FALSE(QFileInfo::exists(plan));
            }
            EXPECT_FALSE(document->isDocumentEdited());
        }
        document->close();
        for (const char* name :
            {"Plan.ql70", "Renamed.ql70", "elsewhere/Plan.ql70", "Old plan.ql70"})
            QFile::remove(path(name));
    }
}

// The versions of a drawing moved while open go with it: Revert still offers what was opened.
TEST_F(DocumentSafetyTest, TheVersionsOfAMovedDrawingGoWithIt)
{
    autosaves = true;
    const QString plan = path("Plan.ql70");
    const QString moved = path("Moved.ql70");
    ASSERT_TRUE(writeFile(plan, "opened"));
    auto document = open(plan);
    ASSERT_TRUE(document);
    edit(*document, "saved");
    ASSERT_TRUE(save(*document).isNull());
    ASSERT_TRUE(QFile::rename(plan, moved));
    // The next edit keeps the saved state, and drops the versions of drawings that are gone.
    edit(*document, "after the move");
    calls.advance(PlatformDocument::autosaveDelay + 1);
    EXPECT_EQ(fileContents(moved), "after the move");
    ASSERT_FALSE(document->keptVersionURL().isEmpty());
    EXPECT_EQ(fileContents(document->keptVersionURL().toLocalFile()), "opened");
    ASSERT_TRUE(DocumentVersions::newest(moved));
    EXPECT_EQ(fileContents(DocumentVersions::newest(moved)->path), "saved");
    EXPECT_FALSE(DocumentVersions::newest(plan));
}

// Saves that do not happen leave the versions folder as it was, also where a version must be
// a copy (the drawing on another volume than the versions folder).
TEST_F(DocumentSafetyTest, ASaveThatDoesNotHappenKeepsNoVersion)
{
    QTemporaryDir other(QStringLiteral("/dev/shm/quillon-versions-XXXXXX"));
    struct stat there, here;
    QDir().mkpath(DocumentVersions::folder());
    if (!other.isValid() || ::stat(QFile::encodeName(other.path()).constData(), &there) != 0
        || ::stat(QFile::encodeName(DocumentVersions::folder()).constData(), &here) != 0
        || there.st_dev == here.st_dev)
        GTEST_SKIP() << "needs a folder on another volume than the versions";
    autosaves = true;
    const QString plan = other.filePath(QStringLiteral("Plan.ql70"));
    ASSERT_TRUE(writeFile(plan, "opened"));
    auto document = open(plan);
    ASSERT_TRUE(document);
    auto versions = [] {
        QStringList all;
        QDirIterator it(DocumentVersions::folder(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            all.append(it.next());
        all.sort();
        return all;
    };
    // Contents that cannot be written fail the save.
    edit(*document, QByteArray());
    const QStringList before = versions();
    for (int attempt = 0; attempt < 2; ++attempt) {
        EXPECT_FALSE(save(*document).isNull());
        EXPECT_EQ(versions(), before);
    }
    // Another program's changes are kept for a save over them, not for one that fails.
    ASSERT_TRUE(writeFile(plan, "their drawing"));
    alerts.clear();
    alerts.answer(QStringLiteral("Save Anyway"));
    EXPECT_FALSE(save(*document).isNull());
    ASSERT_GE(alerts.count(), 1);
    EXPECT_TRUE(alerts.alerts()[0].alert.messageText.contains(
        QStringLiteral("has been changed by another application")));
    EXPECT_EQ(versions(), before);
    EXPECT_EQ(fileContents(plan), "their drawing");
}

// A version folder made by hand, as keep() names them.
QString versionFolderFor(const QString& file)
{
    const QString canonical = QFileInfo(file).absoluteFilePath();
    const QString folder = QDir(DocumentVersions::folder())
                               .filePath(QString::fromLatin1(
                                   QCryptographicHash::hash(canonical.toUtf8(),
                                       QCryptographicHash::Sha1)
                                       .toHex()));
    QDir().mkpath(folder);
    QFile note(QDir(folder).filePath(QStringLiteral("Original.txt")));
    if (note.open(QIODevice::WriteOnly))
        note.write(canonical.toUtf8() + '\n');
    return folder;
}

TEST_F(DocumentSafetyTest, TheVersionsFolderForgetsDeletedDrawingsAndStaysBounded)
{
    // Versions of a drawing that no longer exists.
    const QString gone = path("Gone.ql70");
    ASSERT_TRUE(writeFile(gone, "gone"));
    const auto goneVersion = DocumentVersions::keep(gone);
    ASSERT_TRUE(goneVersion);
    ASSERT_TRUE(QFile::remove(gone));
    // An old version and two large ones of drawings that do exist (sparse: no disk used).
    const QString old = path("Old.ql70");
    const QString big = path("Big.ql70");
    ASSERT_TRUE(writeFile(old, "old"));
    ASSERT_TRUE(writeFile(big, "big"));
    const QString oldFolder = versionFolderFor(old);
    const QString oldVersion = QDir(oldFolder).filePath(
        QDateTime::currentDateTimeUtc().addDays(-(DocumentVersions::keptDays + 5))
            .toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"))
        + QStringLiteral(".ql70"));
    ASSERT_TRUE(writeFile(oldVersion, "old"));
    const QString bigFolder = versionFolderFor(big);
    QStringList bigVersions;
    for (int i = 0; i < 2; ++i) {
        const QString name = QDir(bigFolder).filePath(
            QDateTime::currentDateTimeUtc().addSecs(-100 + i)
                .toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"))
            + QStringLiteral(".ql70"));
        QFile file(name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(DocumentVersions::keptBytes * 2 / 3));
        bigVersions.append(name);
    }
    // Something a link leads to outside the folder is never touched.
    ASSERT_TRUE(writeFile(path("outside.ql70"), "outside"));
    ASSERT_TRUE(QFile::link(path("outside.ql70"),
        QDir(oldFolder).filePath(QStringLiteral("20000101-000000-000.ql70"))));

    const QString plan = path("Plan.ql70");
    ASSERT_TRUE(writeFile(plan, "plan"));
    const auto kept = DocumentVersions::keep(plan);
    ASSERT_TRUE(kept);

    EXPECT_TRUE(QFileInfo::exists(kept->path));
    EXPECT_FALSE(QFileInfo::exists(goneVersion->path));
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(goneVersion->path).absolutePath()));
    EXPECT_FALSE(QFileInfo::exists(oldVersion));
    // The newer of the two large ones stays; the older no longer fits.
    EXPECT_FALSE(QFileInfo::exists(bigVersions[0]));
    EXPECT_TRUE(QFileInfo::exists(bigVersions[1]));
    EXPECT_EQ(fileContents(path("outside.ql70")), "outside");
}

TEST_F(DocumentSafetyTest, SavingKeepsTheFilesOwnerGroupAndMode)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "changing a file's owner needs root";
    const QString plan = path("Shared.ql70");
    ASSERT_TRUE(writeFile(plan, "theirs"));
    const QByteArray name = QFile::encodeName(plan);
    ASSERT_EQ(chown(name.constData(), 4242, 4343), 0);
    ASSERT_EQ(chmod(name.constData(), 0664), 0);
    auto document = open(plan);
    ASSERT_TRUE(document);
    edit(*document, "ours");
    EXPECT_TRUE(save(*document).isNull());
    EXPECT_EQ(fileContents(plan), "ours");
    struct stat st;
    ASSERT_EQ(stat(name.constData(), &st), 0);
    EXPECT_EQ(st.st_uid, 4242u);
    EXPECT_EQ(st.st_gid, 4343u);
    EXPECT_EQ(st.st_mode & 07777, 0664u);
}

// A save killed at any moment leaves the old file or the new one, whole, and nothing beside it.
TEST_F(DocumentSafetyTest, ASaveKilledAtAnyMomentLeavesAWholeFile)
{
    const QString plan = path("Plan.ql70");
    const QByteArray first(4 << 20, 'a');
    const QByteArray second(3 << 20, 'b');
    ASSERT_TRUE(writeFile(plan, first));
    for (int round = 0; round < 24; ++round) {
        SCOPED_TRACE(round);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            BytesDocument document;
            for (int i = 0;; ++i) {
                document.contents = i % 2 ? first : second;
                document.writeToURL(QUrl::fromLocalFile(plan), DocumentTypes::quillonDocument,
                    SaveOperation, nullptr);
            }
        }
        usleep(useconds_t(1000 + (round * 7919) % 40000));
        ASSERT_EQ(kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        const QByteArray contents = fileContents(plan);
        EXPECT_TRUE(contents == first || contents == second) << contents.size();
        // The new file is written unnamed and gets a name of its own only once whole, just
        // before it takes the drawing's: a kill between the two can leave it there, whole.
        QStringList entries = QDir(folder.path()).entryList(
            QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        ASSERT_TRUE(entries.removeOne(QStringLiteral("Plan.ql70")));
        EXPECT_LE(entries.size(), 1) << entries.join(u',').toStdString();
        for (const QString& left : entries) {
            EXPECT_TRUE(left.startsWith(QStringLiteral("Plan.ql70.")));
            const QByteArray whole = fileContents(folder.filePath(left));
            EXPECT_TRUE(whole == first || whole == second) << whole.size();
            QFile::remove(folder.filePath(left));
        }
    }
}

} // namespace
