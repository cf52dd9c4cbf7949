#include "tests/ui/print/PrintExportSupport.h"

#include "app/view/QLDocument.h"
#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/ScriptedAlertPresenter.h"
#include "platform/appkit/ScriptedFileChooser.h"
#include "platform/appkit/ScriptedModalRunner.h"
#include "ui/dialogs/DocumentExportCommands.h"
#include "ui/dialogs/QLImageExporter.h"
#include "ui/dialogs/QLPExportToPDFWindowController.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPushButton>
#include <QTemporaryDir>

using namespace print_test;

namespace {

class ExportDialogsTest : public PrintExportFixture {
protected:
    void SetUp() override
    {
        PrintExportFixture::SetUp();
        DocumentFrame::InstallFactory();
        fDocument = QLDocument::make();
        fDocument->initWithType(QStringLiteral("Quillon Document"), nullptr);
        CDocument* engine = fDocument->cDocument()->document();
        engine->fUnits.fDefUnits = 16384;
        engine->GetActiveLayer()->SetScale(LongRatio {1, 1});
        engine->GetActiveLayer()->fUnitRatio = LongRatio {1, 1};
        // This is 200 wide and 100 high. The image test reads the middle pixel of the exported
        // picture and relies on this black area covering it.
        AddBlackRect(CoordRect(10, 20, 110, 220), engine->GetActiveLayer());
    }
    void TearDown() override
    {
        // Closing happens here because TearDown runs before the members are destroyed, so the
        // scripted services and their guards still exist.
        fDocument->close();
        fDocument.reset();
        PrintExportFixture::TearDown();
    }

    // Presses the button of that name in every window the runner is shown.
    void PressInWindows(const char* button, std::function<void(QWidget*)> before = {})
    {
        // The handler stays in place for later windows until another call replaces it. The
        // optional step runs before the click, since the click may end the window and fix its
        // choices. A window without a button of that name is left unpressed.
        fRunner.setHandler([button, before](QWidget* window, ScriptedModalRunner&) {
            if (before)
                before(window);
            if (auto* b = window->findChild<QPushButton*>(QString::fromLatin1(button)))
                b->click();
        });
    }

    QByteArray Head(const QString& path, int n)
    {
        QFile file(path);
        // A file that cannot be opened gives an empty array, so a comparison with a signature
        // fails instead of the read.
        return file.open(QIODevice::ReadOnly) ? file.read(n) : QByteArray();
    }

    std::shared_ptr<QLDocument> fDocument;
    ScriptedModalRunner fRunner;
    ScriptedFileChooser fChooser;
    ScriptedAlertPresenter fAlerts;
    // The guards are declared after the fakes they point to. Members are destroyed in reverse
    // order, so each guard goes before its fake.
    ScopedService<ModalRunner> fRunnerGuard {&AppKitServices::setModalRunner, &fRunner};
    ScopedService<FileChooser> fChooserGuard {&AppKitServices::setFileChooser, &fChooser};
    ScopedService<AlertPresenter> fAlertGuard {&AppKitServices::setAlerts, &fAlerts};
    QTemporaryDir fDir;
};

TEST_F(ExportDialogsTest, PdfOptionsStartAtZeroAndActAsOneGroup)
{
    QLPExportToPDFWindowController controller;
    QDialog* window = controller.window();
    EXPECT_EQ(controller.exportOption(), 0);
    EXPECT_EQ(controller.backgroundOption(), 0);
    EXPECT_TRUE(controller.contentOnlyButton()->isChecked());
    EXPECT_EQ(controller.backgroundColorPopUp()->count(), 3);
    // Two clicks in a row show the grouping: the second must release the first as well as the
    // button that was checked at the start.
    controller.pageByPageButton()->click();
    controller.wholeDocumentButton()->click();
    EXPECT_EQ(controller.exportOption(), 1);
    EXPECT_FALSE(controller.contentOnlyButton()->isChecked());
    EXPECT_TRUE(controller.wholeDocumentButton()->isChecked());
    EXPECT_FALSE(controller.pageByPageButton()->isChecked());
    controller.backgroundOptionButtonAction(2);
    EXPECT_EQ(controller.backgroundOption(), 2);
    controller.helpButtonAction();
    ASSERT_TRUE(controller.explanationPopover());
    auto* label = controller.explanationPopover()->findChild<QLabel*>(QStringLiteral("whiteLabel"));
    ASSERT_TRUE(label);
    EXPECT_TRUE(label->text().startsWith(QStringLiteral("<b>White:</b>")));
    (void)window;
}

TEST_F(ExportDialogsTest, PdfExportWritesTheChosenFileOrAlerts)
{
    const QString path = fDir.filePath(QStringLiteral("drawing.pdf"));
    PressInWindows("exportButton");
    fChooser.answerSave(QUrl::fromLocalFile(path));
    RunExportToPDF(fDocument.get());
    ASSERT_EQ(fChooser.saveRequests().size(), 1u);
    EXPECT_EQ(fChooser.saveRequests()[0].allowedFileTypes, QStringList {QStringLiteral("pdf")});
    EXPECT_EQ(fChooser.saveRequests()[0].title, QStringLiteral("Export PDF"));
    EXPECT_EQ(fChooser.saveRequests()[0].prompt, QStringLiteral("Export"));
    // A PDF file begins with these characters, so this tells a real PDF from an empty or foreign
    // file.
    EXPECT_TRUE(Head(path, 5).startsWith("%PDF"));
    EXPECT_TRUE(fAlerts.alerts().empty());

    // The folder "gone" is not created, so the path can be chosen but the file cannot be opened
    // for writing.
    const QString missing = fDir.filePath(QStringLiteral("gone/drawing.pdf"));
    fChooser.answerSave(QUrl::fromLocalFile(missing));
    RunExportToPDF(fDocument.get());
    EXPECT_EQ(fAlerts.alerts().size(), 1u);
    EXPECT_FALSE(QFile::exists(missing));

    // Cancelled options: no save panel.
    PressInWindows("cancelButton");
    RunExportToPDF(fDocument.get());
    // The two earlier exports made one request each; the cancelled one must leave the count at 2.
    EXPECT_EQ(fChooser.saveRequests().size(), 2u);
}

TEST_F(ExportDialogsTest, ImageExportWritesTheChosenFormat)
{
    const QList<QByteArray> formats = QLImageExporter::exportFormats();
    ASSERT_FALSE(formats.isEmpty());
    EXPECT_EQ(formats.front(), QByteArrayLiteral("jpeg"));
    EXPECT_TRUE(formats.contains("png"));
    EXPECT_TRUE(formats.contains("tiff"));

    // PNG chosen over the preselected JPEG.
    const QString png = fDir.filePath(QStringLiteral("drawing.png"));
    // ASSERT_TRUE needs a function returning void, which this lambda is. On failure it leaves only
    // the lambda, and the button is still pressed afterwards.
    PressInWindows("saveButton", [](QWidget* window) {
        auto* popUp = window->findChild<QComboBox*>(QStringLiteral("formatPopUp"));
        ASSERT_TRUE(popUp);
        EXPECT_EQ(popUp->currentData().toByteArray(), QByteArrayLiteral("jpeg"));
        popUp->setCurrentIndex(popUp->findData(QByteArrayLiteral("png")));
    });
    fChooser.answerSave(QUrl::fromLocalFile(png));
    QLImageExporter::runExport(fDocument.get());
    ASSERT_EQ(fChooser.saveRequests().size(), 1u);
    EXPECT_EQ(fChooser.saveRequests()[0].title, QStringLiteral("Export Image"));
    EXPECT_EQ(fChooser.saveRequests()[0].prompt, QStringLiteral("Export"));
    // These eight bytes are the PNG signature; they show that the format picked in the window
    // decided the content, not just the file name.
    EXPECT_EQ(Head(png, 8), QByteArray("\x89PNG\r\n\x1a\n", 8));
    const QImage written(png);
    EXPECT_EQ(written.size(), QLImageExporter::documentNSImage(fDocument.get()).size());
    EXPECT_TRUE(IsDark(written.pixel(written.width() / 2, written.height() / 2)));

    // Lossless formats keep their compression whatever the quality; the quality is offered
    // for lossy ones only.
    const QImage picture = QLImageExporter::documentNSImage(fDocument.get());
    const QString compressed = fDir.filePath(QStringLiteral("quality.png"));
    ASSERT_TRUE(QLImageExporter::writeImage(picture, compressed, "png", 90));
    // Raw pixels take 4 bytes each, and the file must stay below a tenth of that: a 100 × 100
    // picture has 40000 raw bytes, so its file must be under 4000. The cast makes the product 64
    // bits wide before it can overflow an int.
    EXPECT_LT(QFileInfo(compressed).size() * 10, qint64(picture.width()) * picture.height() * 4);
    QLImageExportOptions options;
    auto* popUp = options.window()->findChild<QComboBox*>(QStringLiteral("formatPopUp"));
    auto* quality = options.window()->findChild<QSpinBox*>(QStringLiteral("qualityField"));
    ASSERT_TRUE(popUp && quality);
    EXPECT_TRUE(quality->isEnabled());
    // Changing the index is enough here, with no action called, so the quality field has to follow
    // the pop-up by itself.
    popUp->setCurrentIndex(popUp->findData(QByteArrayLiteral("png")));
    EXPECT_FALSE(quality->isEnabled());
    popUp->setCurrentIndex(popUp->findData(QByteArrayLiteral("jpeg")));
    EXPECT_TRUE(quality->isEnabled());

    // TIFF round-trips.
    const QImage image = QLImageExporter::documentNSImage(fDocument.get());
    const QString tif = fDir.filePath(QStringLiteral("drawing.tif"));
    ASSERT_TRUE(QLImageExporter::writeImage(image, tif, "tiff", 100));
    // A failed read returns a null image, whose size is 0 × 0, so the size check below catches it.
    const QImage back = QImageReader(tif).read();
    EXPECT_EQ(back.size(), image.size());
    EXPECT_TRUE(IsDark(back.pixel(back.width() / 2, back.height() / 2)));

    // An unwritable folder: an alert and no file.
    const QString missing = fDir.filePath(QStringLiteral("gone/drawing.png"));
    fChooser.answerSave(QUrl::fromLocalFile(missing));
    // The handler from the PNG export is still set. It expects JPEG to be preselected again, so
    // this run also shows that the earlier PNG choice does not carry over to a new window.
    QLImageExporter::runExport(fDocument.get());
    EXPECT_EQ(fAlerts.alerts().size(), 1u);
    EXPECT_FALSE(QFile::exists(missing));
}

} // namespace
