// Files that are not whole drawings, opened as a user opens them, and a template that cannot
// be written: each says what is wrong, never opens or saves silently.

#include "tests/shell/JourneySupport.h"

#include "engine/document/Layer.h"
#include "engine/shapes/CQLGroupShape.h"
#include "engine/shapes/CQLRectangle.h"
#include "engine/shapes/GroupNesting.h"
#include "platform/appkit/QtModalRunner.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <set>

namespace {

using shell_test::WindowJourneyTest;

class DamagedFilesJourneyTest : public WindowJourneyTest {
protected:
    void TearDown() override
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        WindowJourneyTest::TearDown();
    }

    // The drawing of the window with a rectangle, as its file holds it.
    QByteArray DrawingBytes()
    {
        auto* rectangle = new CQLRectangle();
        rectangle->SetShapePoint(0, CoordPoint(40, 40));
        rectangle->SetShapePoint(1, CoordPoint(120, 200));
        rectangle->SetSurfaceManager(fLayer);
        fLayer->AddShape(rectangle, nullptr, Layer::kAddInFront, true);
        return fDocument->dataOfType(QStringLiteral("Quillon Document"), nullptr);
    }
    static int Word(const QByteArray& bytes, int at)
    {
        return int(uint32_t(uint8_t(bytes[at])) << 24 | uint32_t(uint8_t(bytes[at + 1])) << 16
            | uint32_t(uint8_t(bytes[at + 2])) << 8 | uint32_t(uint8_t(bytes[at + 3])));
    }
    QString Write(const QString& name, const QByteArray& bytes)
    {
        const QString path = Temp(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        return path;
    }
    // Opens the file as the Open command and the command line do; the document it opened,
    // if any.
    std::shared_ptr<PlatformDocument> Open(const QString& path)
    {
        const auto before = Shell().documents()->documents();
        Shell().delegate()->openFiles({path});
        for (int i = 0; i < 10; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 2000);
        for (const auto& document : Shell().documents()->documents())
            if (std::find(before.begin(), before.end(), document) == before.end())
                return document;
        return nullptr;
    }

    // The shown window of the name.
    static QWidget* Shown(const char* name)
    {
        for (QWidget* w : QApplication::allWidgets())
            if (w->isWindow() && w->isVisible() && w->objectName() == QLatin1String(name))
                return w;
        return nullptr;
    }
};

// Cut at the end of each chunk and inside the picture, a drawing either opens with what is
// whole, edited and with a message saying it was damaged, or is refused with the reader's
// error: a message every time.
TEST_F(DamagedFilesJourneyTest, ADrawingCutAnywhereAlwaysSaysSo)
{
    const QByteArray whole = DrawingBytes();
    ASSERT_GT(whole.size(), 1160);
    std::set<int> cuts;
    int pictureStart = 0;
    int pictureLength = 0;
    for (int slot = 960; slot < 1160; slot += 8) {
        const int offset = Word(whole, slot);
        const int length = Word(whole, slot + 4);
        if (length <= 0)
            continue;
        ASSERT_LE(offset + length, whole.size());
        if (offset + length < whole.size())
            cuts.insert(offset + length);
        if (slot == 1064) {
            pictureStart = offset;
            pictureLength = length;
        }
    }
    ASSERT_GT(pictureLength, 16) << "the drawing has no picture";
    cuts.insert(pictureStart + pictureLength / 2);
    cuts.insert(pictureStart + pictureLength - 1);
    ASSERT_GE(cuts.size(), 5u);

    // The whole file opens with no word.
    const auto opened = Open(Write(QStringLiteral("whole.ql70"), whole));
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(fAlerts.count(), 0);
    EXPECT_FALSE(opened->isDocumentEdited());
    opened->close();

    int partial = 0;
    int refused = 0;
    for (int cut : cuts) {
        SCOPED_TRACE("cut at " + std::to_string(cut) + " of " + std::to_string(whole.size()));
        fAlerts.clear();
        const auto document
            = Open(Write(QStringLiteral("cut%1.ql70").arg(cut), whole.left(cut)));
        ASSERT_EQ(fAlerts.count(), 1) << "no message";
        const Alert& said = fAlerts.last().alert;
        if (document) {
            ++partial;
            EXPECT_TRUE(said.messageText.contains(QLatin1String("was damaged")))
                << said.messageText.toStdString();
            EXPECT_TRUE(said.informativeText.contains(QLatin1String("could not be read")));
            EXPECT_TRUE(document->isDocumentEdited());
            document->close();
        } else {
            ++refused;
            EXPECT_TRUE(said.messageText.contains(QLatin1String("couldn't be opened"))
                || !said.informativeText.isEmpty())
                << said.messageText.toStdString();
        }
    }
    // Cut inside the picture, the drawing itself is whole.
    EXPECT_GE(partial, 2);
    EXPECT_GE(refused, 1);
}

// A file that ends inside its header or its chunk directory is refused with the reader's
// error; the drawing already open stays as it was.
TEST_F(DamagedFilesJourneyTest, ADrawingCutInsideItsDirectoryIsRefused)
{
    const QByteArray whole = DrawingBytes();
    const uint64_t shapes = Layer::CountShapes(fLayer);
    const bool edited = fDocument->isDocumentEdited();
    const size_t documents = Shell().documents()->documents().size();
    for (int cut : {100, 964, 1060, 1159}) {
        SCOPED_TRACE("cut at " + std::to_string(cut));
        fAlerts.clear();
        EXPECT_EQ(Open(Write(QStringLiteral("cut%1.ql70").arg(cut), whole.left(cut))), nullptr);
        ASSERT_EQ(fAlerts.count(), 1) << "no message";
        const Alert& said = fAlerts.last().alert;
        EXPECT_TRUE(said.messageText.contains(QLatin1String("couldn't be opened")))
            << said.messageText.toStdString();
        EXPECT_TRUE(said.informativeText.contains(QLatin1String("corrupted")))
            << said.informativeText.toStdString();
        EXPECT_EQ(Shell().documents()->documents().size(), documents);
        EXPECT_EQ(Layer::CountShapes(fLayer), shapes);
        EXPECT_EQ(fDocument->isDocumentEdited(), edited);
    }
}

// A drawing whose groups nest past the bound is refused with that reason, not as damage in
// general; one at the bound opens.
TEST_F(DamagedFilesJourneyTest, ADrawingNestedTooDeepIsSaidToBeSo)
{
    for (const long depth : {kMaxGroupNesting, kMaxGroupNesting + 1}) {
        SCOPED_TRACE("depth " + std::to_string(depth));
        Layer::Clear(fLayer, true, true);
        std::vector<CQLGroupShape*> groups;
        for (long i = 0; i < depth; ++i) {
            auto* group = new CQLGroupShape;
            if (!groups.empty())
                groups.back()->AddShape(group);
            fLayer->AppendShape(group);
            groups.push_back(group);
        }
        auto* rectangle = new CQLRectangle();
        rectangle->SetShapePoint(0, CoordPoint(40, 40));
        rectangle->SetShapePoint(1, CoordPoint(120, 200));
        rectangle->SetSurfaceManager(fLayer);
        groups.back()->AddShape(rectangle);
        fLayer->AppendShape(rectangle);
        for (auto it = groups.rbegin(); it != groups.rend(); ++it)
            (*it)->RecalcExtents();
        const QByteArray bytes = fDocument->dataOfType(QStringLiteral("Quillon Document"), nullptr);
        ASSERT_FALSE(bytes.isEmpty());

        fAlerts.clear();
        const auto document = Open(Write(QStringLiteral("nested%1.ql70").arg(depth), bytes));
        if (depth <= kMaxGroupNesting) {
            ASSERT_NE(document, nullptr);
            EXPECT_EQ(fAlerts.count(), 0);
            document->close();
            continue;
        }
        EXPECT_EQ(document, nullptr);
        ASSERT_EQ(fAlerts.count(), 1) << "no message";
        const Alert& said = fAlerts.last().alert;
        EXPECT_EQ(
            said.messageText.toStdString(), "The document \"nested257.ql70\" couldn't be opened.");
        EXPECT_EQ(said.informativeText.toStdString(),
            "Its groups are nested too deep (more than 256 levels).");
    }
    Layer::Clear(fLayer, true, true);
}

TEST_F(DamagedFilesJourneyTest, AFolderNamedLikeADrawingIsSaidToBeAFolder)
{
    const QString folder = Temp(QStringLiteral("folder.ql70"));
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_EQ(Open(folder), nullptr);
    ASSERT_EQ(fAlerts.count(), 1);
    const Alert& said = fAlerts.last().alert;
    EXPECT_EQ(said.messageText.toStdString(),
        "The file \"folder.ql70\" couldn't be opened because it is a folder.");
    EXPECT_FALSE(said.informativeText.contains(QLatin1String("Unknown error")));
}

// A folder of the template's name in the templates folder: Save says why it could not write,
// and the folder and the drawing stay as they were.
TEST_F(DamagedFilesJourneyTest, SaveAsTemplateOntoAFolderSaysWhy)
{
    QtModalRunner runner;
    ScopedService<ModalRunner> runnerGuard {&AppKitServices::setModalRunner, &runner};
    const QString taken = QDir(UserTemplates()).filePath(QStringLiteral("Plan.qp70"));
    ASSERT_TRUE(QDir().mkpath(taken));
    const char* sheet = "QLSaveAsTemplateWindowController";
    // The name is taken: the user chooses to replace it.
    fAlerts.answer(QStringLiteral("Replace"));
    Play({
        [this] {
            QAction* item = MenuAction(fWindow, QStringLiteral("saveAsTemplate:"));
            ASSERT_NE(item, nullptr);
            ASSERT_TRUE(item->isEnabled());
            item->trigger();
        },
        // Typed keys go to the window in front: the sheet, once it is there.
        Until([sheet] { return InFront(Shown(sheet)); }, "the sheet in front"),
        [sheet] {
            QWidget* shown = Shown(sheet);
            ASSERT_NE(shown, nullptr);
            auto* field = shown->findChild<QLineEdit*>(QStringLiteral("templateNameTextField"));
            ASSERT_NE(field, nullptr);
            QTest::mouseClick(field, Qt::LeftButton);
            QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(field, Qt::Key_Backspace);
            QTest::keyClicks(field, QStringLiteral("Plan"));
        },
        [sheet] {
            QWidget* shown = Shown(sheet);
            ASSERT_NE(shown, nullptr);
            QTest::mouseClick(
                shown->findChild<QPushButton*>(QStringLiteral("saveButton")), Qt::LeftButton);
        },
        [] {},
    });
    EXPECT_EQ(Shown(sheet), nullptr);
    ASSERT_EQ(fAlerts.count(), 2);
    const Alert& said = fAlerts.last().alert;
    EXPECT_TRUE(said.messageText.contains(QLatin1String("a folder of that name")))
        << said.messageText.toStdString();
    EXPECT_TRUE(QFileInfo(taken).isDir());
    EXPECT_TRUE(QDir(taken).isEmpty());
    EXPECT_TRUE(fDocument->fileURL().isEmpty());
}

} // namespace
