// Journeys of saving and its neighbours: automatic saving on Quit and Close keeps the drawing
// as it was opened for Revert, also over another program's drawing; a drawing renamed while
// open is saved under its new name; Page Setup reaches the drawing and its file; image export;
// the PDF picture a saved file carries.

#include "tests/shell/JourneySupport.h"

#include "engine/document/CDocument.h"
#include "engine/document/Layer.h"
#include "engine/document/PrintInfo.h"
#include "engine/document/PrintInfoRecords.h"
#include "engine/fileio/DocumentExport.h"
#include "platform/appkit/DocumentVersions.h"
#include "platform/services/PdfPreviewRenderer.h"

#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QPushButton>
#include <QRadioButton>
#include <QtEndian>

using namespace shell_test;

namespace {

class SaveJourneyTest : public JourneyTest {
protected:
    QLDocument* Open(const QString& path)
    {
        std::shared_ptr<PlatformDocument> opened;
        Shell().documents()->openDocumentWithContentsOfURL(QUrl::fromLocalFile(path), true,
            [&opened](std::shared_ptr<PlatformDocument> document, bool,
                const PlatformDocumentError& error) {
                EXPECT_TRUE(error.isNull()) << error.localizedDescription().toStdString();
                opened = document;
            });
        for (int i = 0; i < 5; ++i)
            Settle();
        return dynamic_cast<QLDocument*>(opened.get());
    }

    // The shapes of the active layer.
    static int Shapes(QLDocument* document)
    {
        Layer* layer
            = document && document->cDocument() ? document->cDocument()->activeLayer() : nullptr;
        return layer ? int(Layer::CountShapes(layer)) : -1;
    }

    // The drawing a file holds, read apart from the program's windows.
    static std::shared_ptr<QLDocument> Read(const QString& path)
    {
        std::shared_ptr<QLDocument> document = QLDocument::make();
        PlatformDocumentError error;
        EXPECT_TRUE(document->readFromURL(
            QUrl::fromLocalFile(path), QStringLiteral("Quillon Document"), &error))
            << path.toStdString();
        return document;
    }
    static int ShapesInFile(const QString& path)
    {
        std::shared_ptr<QLDocument> document = Read(path);
        const int shapes = Shapes(document.get());
        document->close();
        return shapes;
    }

    // A point of the drawing view in the middle of what its scroll view shows.
    static QPoint VisibleCentre(QWidget* view)
    {
        QWidget* viewport = view->parentWidget();
        return viewport ? view->mapFrom(viewport, viewport->rect().center())
                        : view->rect().center();
    }

    // A rectangle drawn with its tool's letter, u, and a drag, in the window in front.
    static void DrawRectangleInFront(QWidget* view, QPoint from, QPoint to)
    {
        view->window()->show();
        view->window()->activateWindow();
        view->setFocus();
        const QPoint centre = VisibleCentre(view);
        Play(DrawRectangle(view, centre + from, centre + to), 20);
    }

    static Step Trigger(QAction* action)
    {
        return [action] {
            ASSERT_TRUE(action);
            action->trigger();
        };
    }
};

TEST_F(SaveJourneyTest, QuitSavesInPlaceKeepingTheOpenedDrawingForRevert)
{
    ASSERT_TRUE(LaunchWithDrawing());
    const QString path = WriteDrawing(Temp(QStringLiteral("plan.ql70")));
    QLDocument* plan = Open(path);
    ASSERT_TRUE(plan);
    QLDocumentScreenView* view = DrawingViewOf(plan);
    ASSERT_TRUE(view);
    DrawRectangleInFront(view, QPoint(-60, -40), QPoint(50, 40));
    ASSERT_EQ(Shapes(plan), 1);
    ASSERT_TRUE(plan->isDocumentEdited());

    // Quit with automatic saving on, as it is by default: no question, the file is saved.
    Play({Trigger(MenuAction(WindowOf(plan), QStringLiteral("terminate:")))});
    EXPECT_TRUE(Shell().documents()->documents().empty());
    EXPECT_TRUE(fAlerts.alerts().empty());
    EXPECT_EQ(ShapesInFile(path), 1);
    // What was opened is kept.
    const std::optional<DocumentVersions::Version> kept = DocumentVersions::newest(path);
    ASSERT_TRUE(kept);
    EXPECT_EQ(ShapesInFile(kept->path), 0);

    // Reopened: that version belongs to the earlier opening, and Revert does not offer it.
    QLDocument* again = Open(path);
    ASSERT_TRUE(again);
    ASSERT_EQ(Shapes(again), 1);
    QAction* revert = MenuAction(WindowOf(again), QStringLiteral("revertDocumentToSaved:"));
    ASSERT_TRUE(revert);
    EXPECT_FALSE(revert->isEnabled());

    // Edited and saved, File > Revert offers the drawing of this opening and brings it back.
    DrawRectangleInFront(DrawingViewOf(again), QPoint(-30, -20), QPoint(20, 20));
    ASSERT_EQ(Shapes(again), 2);
    Play({Trigger(MenuAction(WindowOf(again), QStringLiteral("saveDocument:")))});
    EXPECT_EQ(ShapesInFile(path), 2);
    revert = MenuAction(WindowOf(again), QStringLiteral("revertDocumentToSaved:"));
    ASSERT_TRUE(revert);
    EXPECT_TRUE(revert->isEnabled());
    fAlerts.answer(QStringLiteral("Revert to Opened Version"));
    Play({Trigger(revert)});
    ASSERT_EQ(fAlerts.alerts().size(), 1u);
    EXPECT_EQ(Shapes(again), 1);
    EXPECT_TRUE(again->isDocumentEdited());
    EXPECT_TRUE(DrawingViewOf(again));

    // Closing saves the reverted drawing; the drawing it replaces is kept in its turn.
    Play({Trigger(MenuAction(WindowOf(again), QStringLiteral("performClose:")))});
    EXPECT_TRUE(Shell().documents()->documents().empty());
    EXPECT_EQ(ShapesInFile(path), 1);
    const std::optional<DocumentVersions::Version> newest = DocumentVersions::newest(path);
    ASSERT_TRUE(newest);
    EXPECT_EQ(ShapesInFile(newest->path), 2);
}

// Another program puts its drawing in place of the open one; Save Anyway writes ours over it,
// keeping theirs, and Revert to Opened Version still brings back what was opened.
TEST_F(SaveJourneyTest, SaveAnywayOverAnotherProgramsDrawingKeepsWhatWasOpenedForRevert)
{
    ASSERT_TRUE(LaunchWithDrawing());
    const QString path = WriteDrawing(Temp(QStringLiteral("plan.ql70")));
    QLDocument* plan = Open(path);
    ASSERT_TRUE(plan);
    DrawRectangleInFront(DrawingViewOf(plan), QPoint(-60, -40), QPoint(50, 40));
    ASSERT_EQ(Shapes(plan), 1);
    // Their drawing: the one rectangle, written as a copy and moved over the file.
    const QString theirs = Temp(QStringLiteral("theirs.ql70"));
    fFiles.answerSave(QUrl::fromLocalFile(theirs));
    Play({Trigger(MenuAction(WindowOf(plan), QStringLiteral("saveDocumentTo:")))});
    ASSERT_EQ(ShapesInFile(theirs), 1);
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QFile::rename(theirs, path));

    DrawRectangleInFront(DrawingViewOf(plan), QPoint(-30, -20), QPoint(20, 20));
    ASSERT_EQ(Shapes(plan), 2);
    fAlerts.answer(QStringLiteral("Save Anyway"));
    Play({Trigger(MenuAction(WindowOf(plan), QStringLiteral("saveDocument:")))});
    ASSERT_EQ(fAlerts.alerts().size(), 1u);
    EXPECT_TRUE(fAlerts.alerts()[0].alert.messageText.contains(
        QStringLiteral("has been changed by another application")));
    EXPECT_EQ(ShapesInFile(path), 2);
    const std::optional<DocumentVersions::Version> newest = DocumentVersions::newest(path);
    ASSERT_TRUE(newest);
    EXPECT_EQ(ShapesInFile(newest->path), 1);

    fAlerts.answer(QStringLiteral("Revert to Opened Version"));
    Play({Trigger(MenuAction(WindowOf(plan), QStringLiteral("revertDocumentToSaved:")))});
    ASSERT_EQ(fAlerts.alerts().size(), 2u);
    EXPECT_EQ(Shapes(plan), 0);
    EXPECT_TRUE(plan->isDocumentEdited());
}

// A drawing renamed by another program while it is open is saved under its new name on Quit,
// and its window says so.
TEST_F(SaveJourneyTest, ADrawingRenamedWhileOpenIsSavedUnderItsNewName)
{
    ASSERT_TRUE(LaunchWithDrawing());
    const QString path = WriteDrawing(Temp(QStringLiteral("plan.ql70")));
    QLDocument* plan = Open(path);
    ASSERT_TRUE(plan);
    const QString renamed = Temp(QStringLiteral("renamed plan.ql70"));
    ASSERT_TRUE(QFile::rename(path, renamed));
    DrawRectangleInFront(DrawingViewOf(plan), QPoint(-60, -40), QPoint(50, 40));
    ASSERT_EQ(Shapes(plan), 1);
    EXPECT_TRUE(WindowOf(plan)->windowTitle().contains(QStringLiteral("renamed plan")))
        << WindowOf(plan)->windowTitle().toStdString();

    Play({Trigger(MenuAction(WindowOf(plan), QStringLiteral("terminate:")))});
    EXPECT_TRUE(Shell().documents()->documents().empty());
    EXPECT_TRUE(fAlerts.alerts().empty());
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_EQ(ShapesInFile(renamed), 1);
}

// After File > Revert, the inspector shows the Position and Size section for the reverted
// drawing's selected shape, and goes on following its selection.
TEST_F(SaveJourneyTest, AfterRevertTheInspectorFollowsTheSelection)
{
    ASSERT_TRUE(LaunchWithDrawing());
    const QString path = WriteDrawing(Temp(QStringLiteral("revert.ql70")));
    QLDocument* plan = Open(path);
    ASSERT_TRUE(plan);
    QLDocumentScreenView* view = DrawingViewOf(plan);
    ASSERT_TRUE(view);
    // The section shows at its height while a shape is selected, and folds to none otherwise.
    const auto section = [plan] {
        QMainWindow* window = WindowOf(plan);
        auto* container
            = window ? window->findChild<QWidget*>(QStringLiteral("resizePanelContainerView")) : nullptr;
        return container && container->isVisible() ? container->height() : -1;
    };
    const QPoint empty(150, 100);
    const QPoint edge(-60, 0);
    const auto click = [](QLDocumentScreenView* v, QPoint offset) {
        const QPoint at = VisibleCentre(v) + offset;
        return std::vector<Step> {Letter(v, 'v'), Move(v, at), Press(v, at), Release(v, at)};
    };
    DrawRectangleInFront(view, QPoint(-60, -40), QPoint(50, 40));
    ASSERT_EQ(Shapes(plan), 1);
    ASSERT_SOON(section() > 0);
    Play({Trigger(MenuAction(WindowOf(plan), QStringLiteral("saveDocument:")))});
    DrawRectangleInFront(DrawingViewOf(plan), QPoint(70, 50), QPoint(120, 90));
    ASSERT_EQ(Shapes(plan), 2);
    Play(click(view, empty), 20);
    ASSERT_EQ(plan->cDocument()->activeLayer()->GetSelectionCount(), 0u);
    ASSERT_SOON(section() == 0);

    fAlerts.answer(QStringLiteral("Revert to Saved"));
    Play({Trigger(MenuAction(WindowOf(plan), QStringLiteral("revertDocumentToSaved:")))});
    ASSERT_EQ(Shapes(plan), 1);
    view = DrawingViewOf(plan);
    ASSERT_TRUE(view);
    // The rectangle comes back selected, as it was saved: its section shows.
    Layer* layer = plan->cDocument()->activeLayer();
    ASSERT_EQ(layer->GetSelectionCount(), 1u);
    ASSERT_SOON(section() > 0);
    Play(click(view, empty), 20);
    ASSERT_EQ(layer->GetSelectionCount(), 0u);
    ASSERT_SOON(section() == 0);
    Play(click(view, edge), 20);
    ASSERT_EQ(layer->GetSelectionCount(), 1u);
    ASSERT_SOON(section() > 0);
    Play(click(view, empty), 20);
    ASSERT_SOON(section() == 0);
}

TEST_F(SaveJourneyTest, PageSetupLandscapeReachesThePrintRecordThePagesAndTheFile)
{
    ASSERT_TRUE(LaunchWithDrawing());
    const QString path = WriteDrawing(Temp(QStringLiteral("sheet.ql70")));
    QLDocument* sheet = Open(path);
    ASSERT_TRUE(sheet);
    QLDocumentScreenView* view = DrawingViewOf(sheet);
    ASSERT_TRUE(view);
    CDocument* engine = sheet->cDocument()->document();
    auto* frame = dynamic_cast<DocumentFrame*>(engine->GetFrame());
    ASSERT_TRUE(frame);
    const CRect portrait = frame->GetPageSize();
    ASSERT_GT(portrait.bottom - portrait.top, portrait.right - portrait.left);

    // The panel, answered by its own controls: A3, landscape.
    const QString a3 = QPageSize(QPageSize::A3).name();
    bool panelShown = false;
    fModal.setHandler([&](QWidget* window, ScriptedModalRunner& runner) {
        if (window->objectName() != QLatin1String("PageLayoutPanel")) {
            runner.stopModal(ModalResponse::OK);
            return;
        }
        panelShown = true;
        auto* paper = window->findChild<QComboBox*>(QStringLiteral("paperSizePopUp"));
        auto* landscape = window->findChild<QRadioButton*>(QStringLiteral("landscapeButton"));
        auto* ok = window->findChild<QPushButton*>(QStringLiteral("okButton"));
        ASSERT_TRUE(paper && landscape && ok);
        paper->setCurrentIndex(paper->findText(a3));
        QTest::mouseClick(landscape, Qt::LeftButton);
        QTest::mouseClick(ok, Qt::LeftButton);
    });

    // The drawing's contextual menu, by a right click on an empty drawing.
    QPointer<QAction> pageSetup;
    bool enabled = false;
    Play({Move(view, QPoint(200, 200)),
        [view] { QTest::mousePress(view, Qt::RightButton, {}, QPoint(200, 200)); },
        [view] { QTest::mouseRelease(view, Qt::RightButton, {}, QPoint(200, 200)); },
        [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_TRUE(menu) << "no contextual menu";
            for (QAction* action : menu->actions()) {
                if (action->text() == QLatin1String("Page Setup..."))
                    pageSetup = action;
            }
            ASSERT_TRUE(pageSetup);
            enabled = pageSetup->isEnabled();
            if (enabled)
                pageSetup->trigger();
            menu->close();
        }});
    EXPECT_TRUE(enabled);
    ASSERT_TRUE(panelShown);

    // The document's print information and the engine's print record.
    EXPECT_EQ(sheet->printInfo().pageFormat.orientation(), QPageLayout::Landscape);
    const QPageLayout record = GetPageLayout(*engine->GetPrintInfo());
    EXPECT_EQ(record.orientation(), QPageLayout::Landscape);
    EXPECT_TRUE(record.pageSize().isEquivalentTo(QPageSize(QPageSize::A3)));
    const CRect printable = engine->GetAdjustedPageRect();
    EXPECT_GT(printable.right - printable.left, printable.bottom - printable.top);
    // The page grid: landscape A3 pages.
    const CRect page = frame->GetPageSize();
    EXPECT_GT(page.right - page.left, page.bottom - page.top);
    EXPECT_GT(page.right - page.left, portrait.bottom - portrait.top);
    EXPECT_TRUE(sheet->isDocumentEdited());

    // Saved and read again.
    Play({Trigger(MenuAction(WindowOf(sheet), QStringLiteral("saveDocument:")))});
    EXPECT_FALSE(sheet->isDocumentEdited());
    std::shared_ptr<QLDocument> reread = Read(path);
    const QPageLayout stored = GetPageLayout(*reread->cDocument()->document()->GetPrintInfo());
    EXPECT_EQ(stored.orientation(), QPageLayout::Landscape);
    EXPECT_TRUE(stored.pageSize().isEquivalentTo(QPageSize(QPageSize::A3)));
    reread->close();
}

TEST_F(SaveJourneyTest, PngExportIsFarSmallerThanItsPixels)
{
    QLDocument* document = LaunchWithDrawing();
    ASSERT_TRUE(document);
    QLDocumentScreenView* view = DrawingViewOf(document);
    ASSERT_TRUE(view);
    DrawRectangleInFront(view, QPoint(-150, -120), QPoint(150, 120));
    ASSERT_EQ(Shapes(document), 1);

    bool qualityOffered = true;
    fModal.setHandler([&](QWidget* window, ScriptedModalRunner& runner) {
        if (window->objectName() != QLatin1String("QLImageExportOptions")) {
            runner.stopModal(ModalResponse::OK);
            return;
        }
        auto* format = window->findChild<QComboBox*>(QStringLiteral("formatPopUp"));
        auto* quality = window->findChild<QWidget*>(QStringLiteral("qualityField"));
        auto* save = window->findChild<QPushButton*>(QStringLiteral("saveButton"));
        ASSERT_TRUE(format && quality && save);
        format->setCurrentIndex(format->findData(QByteArrayLiteral("png")));
        qualityOffered = quality->isEnabled();
        QTest::mouseClick(save, Qt::LeftButton);
    });
    const QString png = Temp(QStringLiteral("plan.png"));
    fFiles.answerSave(QUrl::fromLocalFile(png));
    Play({Trigger(MenuAction(WindowOf(document), QStringLiteral("onExportImage:"))), [] {}, [] {}});
    EXPECT_FALSE(qualityOffered);

    const QImage written(png);
    ASSERT_FALSE(written.isNull());
    ASSERT_GT(written.width(), 200);
    const qint64 raw = qint64(written.width()) * written.height() * 4;
    EXPECT_LT(QFileInfo(png).size() * 10, raw)
        << QFileInfo(png).size() << " bytes for " << written.width() << " x " << written.height();
}

// File > Save of a drawing of rectangles and lines: the PDF picture at the file's end is
// written by the page writer of its own, and looks as the full PDF writer's does.
TEST_F(SaveJourneyTest, SavedPictureOfLinesIsWrittenDirectlyAndLooksTheSame)
{
    ASSERT_TRUE(LaunchWithDrawing());
    const QString path = WriteDrawing(Temp(QStringLiteral("lines.ql70")));
    QLDocument* plan = Open(path);
    ASSERT_TRUE(plan);
    QLDocumentScreenView* view = DrawingViewOf(plan);
    ASSERT_TRUE(view);
    DrawRectangleInFront(view, QPoint(-120, -90), QPoint(100, 80));
    DrawRectangleInFront(view, QPoint(-40, -30), QPoint(30, 40));
    const QPoint centre = VisibleCentre(view);
    std::vector<Step> lines {Letter(view, 'l')};
    Append(lines, Drag(view, centre + QPoint(-130, 60), centre + QPoint(110, -70)));
    Play(lines, 20);
    ASSERT_EQ(Shapes(plan), 3);

    Play({Trigger(MenuAction(WindowOf(plan), QStringLiteral("saveDocument:")))});
    EXPECT_FALSE(plan->isDocumentEdited());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    ASSERT_GT(bytes.size(), 1072);
    const auto word = [&](int at) {
        return qFromBigEndian<qint32>(reinterpret_cast<const uchar*>(bytes.constData()) + at);
    };
    const QByteArray picture = bytes.mid(word(1064), word(1068));
    ASSERT_TRUE(picture.startsWith("%PDF"));
    const QByteArray full = MakeDocumentPicture(plan->cDocument()->document(), PictureWriter::Full);
    EXPECT_NE(picture, full);
    if (!PdfPreviewRenderer::isAvailable())
        return;
    const QImage shown = PdfPreviewRenderer::renderFirstPage(picture, 400);
    const QImage expected = PdfPreviewRenderer::renderFirstPage(full, 400);
    ASSERT_EQ(shown.size(), expected.size());
    int dark = 0, differing = 0;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            const QRgb p = shown.pixel(x, y), q = expected.pixel(x, y);
            dark += qAlpha(p) > 128 && qGray(p) < 100;
            differing += std::abs(qGray(p) - qGray(q)) > 64 || std::abs(qAlpha(p) - qAlpha(q)) > 64;
        }
    }
    EXPECT_GT(dark, 500);
    EXPECT_LE(differing, 20);
}

} // namespace
