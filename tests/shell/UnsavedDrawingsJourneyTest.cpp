// Journeys of drawings whose changes automatic saving cannot write to a file of their own: a
// drawing never saved is kept in the autosave folder and offered back at the next start after
// the program was killed; a drawing whose file cannot be written can still be closed.

#include "tests/shell/JourneySupport.h"

#include "engine/document/Layer.h"
#include "platform/appkit/AutosavedCopy.h"
#include "platform/appkit/Clock.h"
#include "platform/appkit/ManualDelayedCalls.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

using namespace shell_test;

namespace {

class UnsavedDrawingsJourneyTest : public JourneyTest {
protected:
    void TearDown() override
    {
        SetImmutable(fLocked, false);
        JourneyTest::TearDown();
    }

    QLDocument* Open(const QString& path)
    {
        std::shared_ptr<PlatformDocument> opened;
        Shell().documents()->openDocumentWithContentsOfURL(QUrl::fromLocalFile(path), true,
            [&opened](std::shared_ptr<PlatformDocument> document, bool,
                const PlatformDocumentError& error) {
                EXPECT_TRUE(error.isNull()) << error.localizedDescription().toStdString();
                opened = document;
            });
        Settle();
        return dynamic_cast<QLDocument*>(opened.get());
    }

    static int Shapes(PlatformDocument* document)
    {
        auto* ql = dynamic_cast<QLDocument*>(document);
        Layer* layer = ql && ql->cDocument() ? ql->cDocument()->activeLayer() : nullptr;
        return layer ? int(Layer::CountShapes(layer)) : -1;
    }
    static int ShapesInFile(const QString& path)
    {
        std::shared_ptr<QLDocument> document = QLDocument::make();
        if (!document->readFromURL(
                QUrl::fromLocalFile(path), QStringLiteral("Quillon Document"), nullptr))
            return -1;
        const int shapes = Shapes(document.get());
        document->close();
        return shapes;
    }

    // A rectangle drawn in the document's window, brought to the front.
    void DrawIn(PlatformDocument* document)
    {
        QMainWindow* window = WindowOf(document);
        QLDocumentScreenView* view = DrawingViewOf(document);
        ASSERT_TRUE(window && view);
        window->show();
        window->activateWindow();
        view->setFocus();
        ASSERT_TRUE(WaitForFocus(view));
        Play(DrawRectangle(view, QPoint(120, 120), QPoint(240, 200)), 20);
    }

    // Brings the document's window to the front.
    static void Activate(PlatformDocument* document)
    {
        QMainWindow* window = WindowOf(document);
        ASSERT_TRUE(window);
        window->show();
        window->raise();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window, kWaitMs));
    }

    // The key of a menu command, typed into the document's window.
    static Step Keys(PlatformDocument* document, const char* action)
    {
        QPointer<QMainWindow> window = WindowOf(document);
        return [window, action] {
            ASSERT_TRUE(window);
            QAction* item = MenuAction(window, QString::fromLatin1(action));
            ASSERT_TRUE(item);
            ASSERT_FALSE(item->shortcut().isEmpty()) << action;
            QTest::keySequence(window, item->shortcut());
        };
    }

    // What the autosave folder holds, lock files included.
    static QStringList KeptFiles()
    {
        return QDir(AutosavedCopy::folder()).entryList(QDir::Files | QDir::Hidden);
    }

    // The program ends without closing its drawings, as when it is killed: the next start
    // finds the kept copies as they were, held by no one.
    void Kill()
    {
        std::vector<std::pair<QString, QByteArray>> kept;
        for (const QString& name : QDir(AutosavedCopy::folder()).entryList(QDir::Files)) {
            if (name.endsWith(QLatin1String(".lock")))
                continue;
            QFile file(QDir(AutosavedCopy::folder()).filePath(name));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            kept.emplace_back(file.fileName(), file.readAll());
        }
        const auto documents = Shell().documents()->documents();
        for (const auto& document : documents)
            document->close();
        fShell.reset();
        Settle();
        for (const auto& [path, bytes] : kept) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }
    }

    // A folder in which nothing new can be made, whoever asks (root included).
    static bool SetImmutable(const QString& folder, bool on)
    {
        if (folder.isEmpty())
            return false;
        const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
        if (fd < 0)
            return false;
        int flags = 0;
        bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (done) {
            flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(fd);
        if (!done && geteuid() != 0)
            done = QFile::setPermissions(folder,
                on ? QFileDevice::ReadOwner | QFileDevice::ExeOwner
                   : QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        return done;
    }

    FakeClock fClock;
    ManualDelayedCalls fCalls {fClock};
    ScopedService<DelayedCalls> fCallsGuard {&AppKitServices::setDelayedCalls, &fCalls};
    QString fLocked;
};

const QString kOffer = QStringLiteral(
    "Do you want to reopen the drawing that was not saved when Quillon last ended?");

// Drawn in and never saved, a drawing is kept by automatic saving; killed, the program offers
// it at the next start and reopens it, still untitled and edited; a Save to a file of its own
// lets the kept copy go, and the start after that offers nothing.
TEST_F(UnsavedDrawingsJourneyTest, ADrawingNeverSavedIsOfferedBackAfterAKill)
{
    QLDocument* drawing = LaunchWithDrawing();
    ASSERT_TRUE(drawing);
    DrawIn(drawing);
    ASSERT_EQ(Shapes(drawing), 1);
    EXPECT_TRUE(drawing->autosavedContentsFileURL().isEmpty());
    fCalls.advance(PlatformDocument::autosaveDelay + 1);
    const QString copy = drawing->autosavedContentsFileURL().toLocalFile();
    ASSERT_FALSE(copy.isEmpty());
    EXPECT_EQ(ShapesInFile(copy), 1);
    EXPECT_TRUE(drawing->isDocumentEdited());

    Kill();
    fAlerts.answer(QStringLiteral("Reopen"));
    ASSERT_TRUE(LaunchWithDrawing());
    ASSERT_EQ(fAlerts.count(), 1);
    EXPECT_EQ(fAlerts.last().alert.messageText, kOffer);
    EXPECT_EQ(fAlerts.last().alert.buttons,
        QStringList(
            {QStringLiteral("Reopen"), QStringLiteral("Not Now"), QStringLiteral("Delete")}));
    // The kept drawing instead of a new one.
    ASSERT_EQ(Shell().documents()->documents().size(), 1u);
    auto* reopened = dynamic_cast<QLDocument*>(Shell().documents()->documents().front().get());
    ASSERT_TRUE(reopened);
    EXPECT_TRUE(reopened->fileURL().isEmpty());
    EXPECT_TRUE(reopened->isDocumentEdited());
    EXPECT_TRUE(reopened->reopened());
    EXPECT_EQ(Shapes(reopened), 1);
    ASSERT_TRUE(WindowOf(reopened));
    ASSERT_SOON(WindowOf(reopened)->isVisible());
    EXPECT_EQ(reopened->autosavedContentsFileURL(), QUrl::fromLocalFile(copy));

    // Saved with Ctrl+S to a file of its own.
    const QString plan = Temp(QStringLiteral("plan.ql70"));
    fFiles.answerSave(QUrl::fromLocalFile(plan));
    Activate(reopened);
    Play({Keys(reopened, "saveDocument:")});
    ASSERT_SOON(QFileInfo::exists(plan));
    EXPECT_EQ(ShapesInFile(plan), 1);
    EXPECT_FALSE(reopened->isDocumentEdited());
    EXPECT_TRUE(KeptFiles().isEmpty()) << KeptFiles().join(u',').toStdString();

    Kill();
    ASSERT_TRUE(LaunchWithDrawing());
    EXPECT_EQ(fAlerts.count(), 1);
}

// Not Now starts as usual and offers the kept drawing again at the next start; Delete lets it
// go.
TEST_F(UnsavedDrawingsJourneyTest, NotNowOffersTheDrawingAgainAndDeleteLetsItGo)
{
    QLDocument* drawing = LaunchWithDrawing();
    ASSERT_TRUE(drawing);
    DrawIn(drawing);
    fCalls.advance(PlatformDocument::autosaveDelay + 1);
    ASSERT_FALSE(drawing->autosavedContentsFileURL().isEmpty());
    Kill();

    fAlerts.answer(QStringLiteral("Not Now"));
    ASSERT_TRUE(LaunchWithDrawing());
    ASSERT_EQ(fAlerts.count(), 1);
    EXPECT_EQ(OpenedFiles(), QStringList({QStringLiteral("untitled")}));
    EXPECT_EQ(Shapes(Shell().documents()->documents().front().get()), 0);
    EXPECT_FALSE(KeptFiles().isEmpty());

    Kill();
    fAlerts.answer(QStringLiteral("Delete"));
    ASSERT_TRUE(LaunchWithDrawing());
    ASSERT_EQ(fAlerts.count(), 2);
    EXPECT_EQ(fAlerts.last().alert.messageText, kOffer);
    EXPECT_EQ(Shapes(Shell().documents()->documents().front().get()), 0);
    EXPECT_TRUE(KeptFiles().isEmpty()) << KeptFiles().join(u',').toStdString();

    Kill();
    ASSERT_TRUE(LaunchWithDrawing());
    EXPECT_EQ(fAlerts.count(), 2);
}

// Closed with Don't Save, a drawing never saved leaves nothing kept, and nothing is offered
// at the next start.
TEST_F(UnsavedDrawingsJourneyTest, DontSaveLetsTheKeptDrawingGo)
{
    QLDocument* drawing = LaunchWithDrawing();
    ASSERT_TRUE(drawing);
    DrawIn(drawing);
    fCalls.advance(PlatformDocument::autosaveDelay + 1);
    ASSERT_FALSE(drawing->autosavedContentsFileURL().isEmpty());

    fAlerts.answer(QStringLiteral("Don't Save"));
    Activate(drawing);
    Play({Keys(drawing, "performClose:")});
    ASSERT_SOON(Shell().documents()->documents().empty());
    ASSERT_EQ(fAlerts.count(), 1);
    EXPECT_EQ(fAlerts.last().alert.messageText,
        QStringLiteral("Do you want to save the changes made to the document \"Untitled\"?"));
    EXPECT_TRUE(KeptFiles().isEmpty()) << KeptFiles().join(u',').toStdString();

    Kill();
    ASSERT_TRUE(LaunchWithDrawing());
    EXPECT_EQ(fAlerts.count(), 1);
}

// After Cancel on another program's change, the drawing's automatic save does not go ahead;
// Ctrl+W and Ctrl+Q then ask instead of doing nothing, and Don't Save lets it go.
TEST_F(UnsavedDrawingsJourneyTest, ClosingAfterKeepingAnotherProgramsChangeAsks)
{
    ASSERT_TRUE(LaunchWithDrawing());
    const QString path = WriteDrawing(Temp(QStringLiteral("site.ql70")));
    QLDocument* site = Open(path);
    ASSERT_TRUE(site);
    DrawIn(site);
    ASSERT_EQ(Shapes(site), 1);
    // Another program writes the file anew.
    const QString theirs = WriteDrawing(Temp(QStringLiteral("theirs.ql70")));
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QFile::rename(theirs, path));
    fAlerts.answer(QStringLiteral("Cancel"));
    fCalls.advance(PlatformDocument::autosaveDelay + 1);
    ASSERT_EQ(fAlerts.count(), 1);
    EXPECT_EQ(fAlerts.last().alert.messageText,
        QStringLiteral("The file for the document \"site\" has been changed by another "
                       "application."));

    const QStringList asked {
        QStringLiteral("Save…"), QStringLiteral("Cancel"), QStringLiteral("Don't Save")};
    fAlerts.answer(QStringLiteral("Cancel"));
    Activate(site);
    Play({Keys(site, "performClose:")});
    ASSERT_SOON_EQ(fAlerts.count(), 2);
    EXPECT_EQ(fAlerts.last().alert.messageText,
        QStringLiteral("Do you want to save the changes made to the document \"site\"?"));
    EXPECT_EQ(fAlerts.last().alert.buttons, asked);
    EXPECT_EQ(Shell().documents()->documents().size(), 2u);

    fAlerts.answer(QStringLiteral("Don't Save"));
    Activate(site);
    Play({Keys(site, "terminate:")});
    ASSERT_SOON(Shell().documents()->documents().empty());
    ASSERT_EQ(fAlerts.count(), 3);
    EXPECT_EQ(fAlerts.last().alert.buttons, asked);
    EXPECT_EQ(ShapesInFile(path), 0);
}

// A drawing in a folder that takes no new files cannot be saved in place: closing it says
// why and asks, and Save… writes it to another place.
TEST_F(UnsavedDrawingsJourneyTest, ClosingADrawingThatCannotBeWrittenSavesItElsewhere)
{
    ASSERT_TRUE(LaunchWithDrawing());
    const QString path = WriteDrawing(Temp(QStringLiteral("locked/site.ql70")));
    QLDocument* site = Open(path);
    ASSERT_TRUE(site);
    DrawIn(site);
    ASSERT_EQ(Shapes(site), 1);
    fLocked = QFileInfo(path).absolutePath();
    if (!SetImmutable(fLocked, true))
        GTEST_SKIP() << "no way to make a folder unwritable here";

    const QString elsewhere = Temp(QStringLiteral("site copy.ql70"));
    fAlerts.answer(QStringLiteral("Save…"));
    fFiles.answerSave(QUrl::fromLocalFile(elsewhere));
    Activate(site);
    Play({Keys(site, "performClose:")});
    ASSERT_SOON_EQ(Shell().documents()->documents().size(), 1u);
    ASSERT_EQ(fAlerts.count(), 1);
    const Alert& asked = fAlerts.last().alert;
    EXPECT_EQ(asked.messageText,
        QStringLiteral("Do you want to save the changes made to the document \"site\"?"));
    EXPECT_TRUE(asked.informativeText.startsWith(
        QStringLiteral("You don't have permission to save the file \"site.ql70\"")))
        << asked.informativeText.toStdString();
    EXPECT_EQ(ShapesInFile(elsewhere), 1);
    EXPECT_EQ(ShapesInFile(path), 0);
}

} // namespace
