/*
 * Plays mouse and key steps on a document window and checks that the side panels, the menus and
 * the drawn shape agree afterwards. A test first makes its shape through a fixture helper or by
 * drawing, then looks up the panel's controller from the document's window controller and works
 * its fields and buttons. Results are read from the engine object as well as from the panel, so a
 * panel that shows a value without applying it is caught. Undo goes through the menu item, one
 * call for one expected step, so the order of the undo calls matters.
 */
#include "tests/shell/JourneySupport.h"

#include "app/view/QLPDocumentViewController.h"
#include "app/view/QLPDocumentWindowController.h"
#include "app/view/QLTextView.h"
#include "engine/shapes/BitmapImage.h"
#include "engine/shapes/BitmapListElem.h"
#include "engine/shapes/CQLBitmap.h"
#include "engine/shapes/CQLFontInterface.h"
#include "engine/text/CQLParagraphInterface.h"
#include "engine/text/CQLText.h"
#include "engine/undo/TextUndoSupport.h"
#include "platform/appkit/QtModalRunner.h"
#include "platform/text/TextStorage.h"
#include "ui/controls/QLPSegmentedView.h"
#include "ui/panels/QLPCanvasSizeViewController.h"
#include "ui/panels/QLPImageResizeViewController.h"
#include "ui/panels/QLPImageSizeViewController.h"
#include "ui/panels/QLTextPanelViewController.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include <cmath>
#include <memory>
#include <random>

using namespace shell_test;

namespace {

// The helpers return null when their gesture or import didn't leave exactly one selected shape of
// the expected type, so a test must assert the pointer before using it.
class TextImagePanelsJourneyTest : public WindowJourneyTest {
protected:
    // Searches the children of the first window controller's view controller by type. It gives
    // null if that controller has another type or has no document view yet, but the list of window
    // controllers must not be empty, because front() is called on it unchecked.
    template <class Panel> Panel* Find() const
    {
        auto* windowController = dynamic_cast<QLPDocumentWindowController*>(
            fDocument->windowControllers().front().get());
        if (!windowController || !windowController->documentViewController())
            return nullptr;
        return windowController->documentViewController()->findChild<Panel*>();
    }
    // Types "Hello" at (150, 150), ends the editing with Escape, switches tool with the letter v
    // and drags a marquee from (100, 100) to (320, 230), which begins above and to the left of the
    // click so that it takes in the whole text.
    CQLText* DrawSelectedText()
    {
        QWidget* v = fView;
        const QPoint click(150, 150);
        std::vector<Step> steps {Letter(v, 't'), Move(v, click), Press(v, click), Release(v, click),
            UntilEditingText(),
            [] { QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Hello")); },
            Key(v, Qt::Key_Escape), Letter(v, 'v')};
        for (Step& step : Drag(v, QPoint(100, 100), QPoint(320, 230)))
            steps.push_back(std::move(step));
        Play(std::move(steps));
        if (fLayer->GetSelectionCount() != 1)
            return nullptr;
        return dynamic_cast<CQLText*>(fLayer->GetSelection()[0]);
    }
    // A picture of 100 × 80 pixels placed with File > Import Image, and selected.
    // With noise, each pixel size has its own byte size.
    CQLBitmap* ImportPicture(bool noise = false)
    {
        QImage pixels(100, 80, QImage::Format_ARGB32);
        pixels.fill(qRgba(200, 100, 50, 255));
        // The fixed seed gives the same noise on every run, so a failure can be repeated.
        std::mt19937 random(3);
        // Without noise the condition fails at once and the flat fill stays. With it, the mask
        // 0xff000000 sets the alpha byte of each random value, which keeps the pixels opaque.
        for (int y = 0; noise && y < pixels.height(); ++y)
            for (int x = 0; x < pixels.width(); ++x)
                pixels.setPixel(x, y, random() | 0xff000000u);
        const QString path = fFolder.filePath(QStringLiteral("picture.png"));
        QAction* import = MenuAction(fWindow, QStringLiteral("onImportImage:"));
        if (!fFolder.isValid() || !pixels.save(path) || !import)
            return nullptr;
        // The answer must be in place before the item is triggered, because the import asks for
        // its file while the steps play.
        fFiles.answerOpen({QUrl::fromLocalFile(path)});
        Play({[import] { import->trigger(); }, [] {}});
        if (fLayer->GetSelectionCount() != 1)
            return nullptr;
        return dynamic_cast<CQLBitmap*>(fLayer->GetSelection()[0]);
    }
    // The assertions here return from this helper and not from the test that called it, so a
    // failed undo is reported and the test goes on to its next check.
    void Undo()
    {
        QAction* undo = MenuAction(fWindow, QStringLiteral("undo:"));
        ASSERT_NE(undo, nullptr);
        ASSERT_TRUE(undo->isEnabled());
        undo->trigger();
        Settle();
    }

    // Holds the picture file for as long as the fixture lives; the directory and its content are
    // removed with it.
    QTemporaryDir fFolder;
};

std::vector<float> Sizes(CQLText* text)
{
    return FontInterfaceOf(text)->GetFontSizes();
}

// A typed text is selected; a size typed in the text panel and a click on the centre segment
// change it, each as one undo step.
TEST_F(TextImagePanelsJourneyTest, TheTextPanelChangesSizeAndAlignmentOfTheSelectedText)
{
    CQLText* text = DrawSelectedText();
    ASSERT_NE(text, nullptr);
    auto* panel = Find<QLTextPanelViewController>();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->view()->isVisible());
    const std::vector<float> drawn = Sizes(text);
    ASSERT_FALSE(drawn.empty());
    // The expected text is built with QString::number, which drops trailing zeros: a size of 12.0
    // reads "12".
    EXPECT_EQ(panel->fontSizeField()->text(), QString::number(double(drawn.front())));

    QLineEdit* field = panel->fontSizeField();
    // Control-A selects the old number so that the typed digits replace it rather than being
    // inserted into it, and Return commits the field.
    Play({[field] { QTest::mouseClick(field, Qt::LeftButton); },
        Key(field, Qt::Key_A, Qt::ControlModifier),
        [field] { QTest::keyClicks(field, QStringLiteral("31")); }, Key(field, Qt::Key_Return)});
    for (float size : Sizes(text))
        EXPECT_EQ(size, 31.f);
    EXPECT_EQ(panel->fontSizeStepper()->value(), 31.0);

    // The static_cast checks nothing at run time, so the interface kind asked for and the type
    // cast to must match.
    auto* paragraph = static_cast<CQLParagraphInterface*>(
        text->QueryInterface(CQLText::kParagraphInterfaceKind));
    ASSERT_EQ(paragraph->GetHorizontalAlignment(), 0);
    // The segment's index and the alignment value run together here: the button at 1 gives
    // alignment 1, starting from 0.
    QAbstractButton* centre = panel->horizontalAlignmentSelector()->buttons().at(1);
    Play({[centre] { QTest::mouseClick(centre, Qt::LeftButton); }});
    EXPECT_EQ(paragraph->GetHorizontalAlignment(), 1);
    EXPECT_EQ(panel->selectedHorizontalAlignment(), 1);

    // The steps come back in reverse order. The first undo restores the alignment and must leave
    // the size at 31, which shows that the two changes weren't grouped; the second restores the
    // sizes.
    Undo();
    EXPECT_EQ(paragraph->GetHorizontalAlignment(), 0);
    EXPECT_EQ(Sizes(text).front(), 31.f);
    Undo();
    EXPECT_EQ(Sizes(text), drawn);
    EXPECT_EQ(panel->fontSizeField()->text(), QString::number(double(drawn.front())));
}

// While a text is edited, moving the caret with the keys or a click from one run to the other
// shows the size of the run at the caret.
TEST_F(TextImagePanelsJourneyTest, TheTextPanelFollowsTheCaretWhileEditing)
{
    QWidget* v = fView;
    const QPoint click(150, 150);
    Play({Letter(v, 't'), Move(v, click), Press(v, click), Release(v, click),
        UntilEditingText(),
        [] { QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Abcd")); }});
    // The editor has the keyboard focus while the text is typed, which is how the test gets hold
    // of it.
    auto* editor = qobject_cast<QLTextView*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    auto* panel = Find<QLTextPanelViewController>();
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->editingView(), editor);
    // The second half in a larger size: two runs.
    TextStorage* storage = editor->textStorage();
    ASSERT_EQ(storage->Length(), 4);
    const Font first = storage->Attributed().AttributesAt(0).EffectiveFont();
    // The range is a location and a length: {2, 2} covers "cd", so "ab" keeps the first font.
    storage->SetFont(TextRange {2, 2}, Font(first.Family(), 30));
    const QString small = QString::number(first.PointSize());
    // With equal sizes the checks below couldn't tell the runs apart.
    ASSERT_NE(small, QStringLiteral("30"));
    QLineEdit* field = panel->fontSizeField();

    Play({Key(editor, Qt::Key_Home)});
    EXPECT_EQ(field->text(), small);
    Play({Key(editor, Qt::Key_End)});
    EXPECT_EQ(field->text(), QStringLiteral("30"));
    EXPECT_EQ(panel->fontSizeStepper()->value(), 30.0);
    // Two steps left from the end put the caret at 2, on the border of the runs. The field shows
    // the size of the character before the caret, the "b", and not that of the "c" after it.
    Play({Key(editor, Qt::Key_Left), Key(editor, Qt::Key_Left)});
    EXPECT_EQ(field->text(), small);
    // At 3 the caret follows the "c", so the larger size is back.
    Play({Key(editor, Qt::Key_Right)});
    EXPECT_EQ(field->text(), QStringLiteral("30"));
    // A click at the start of the text.
    const QPoint start(1, editor->height() / 2);
    Play({Press(editor, start), Release(editor, start)});
    EXPECT_EQ(editor->selectedRange().location, 0);
    EXPECT_EQ(field->text(), small);
    // Shift-End selects both runs: mixed sizes leave the field empty.
    Play({Key(editor, Qt::Key_End, Qt::ShiftModifier)});
    EXPECT_EQ(editor->selectedRange().length, 4);
    EXPECT_EQ(field->text(), QString());
    // Escape ends the editing, and the panel must let go of the editor.
    Play({Key(editor, Qt::Key_Escape)});
    EXPECT_EQ(panel->editingView(), nullptr);
}

// Edit > Object Info… opens the sheet on a drawn rectangle; a typed name is set on OK and Undo
// takes it back.
TEST_F(TextImagePanelsJourneyTest, TheObjectInfoSheetNamesTheSelectedShape)
{
    QtModalRunner runner;
    // Declared after the runner so that it is destroyed first, while the runner it installed still
    // exists.
    ScopedService<ModalRunner> guard {&AppKitServices::setModalRunner, &runner};
    Play(DrawRectangle(fView, QPoint(120, 120), QPoint(220, 180)));
    ASSERT_EQ(fLayer->GetSelectionCount(), 1u);
    CQLShape* rect = fLayer->GetSelection()[0];
    // Fields count from 0 and the sheet's line edits from 1, so index 2 is shown in fObjectInfo3.
    // The value is set before the sheet opens and must survive both OK and Undo.
    rect->SetObjectInfoField("kept", 2);
    QAction* item = MenuAction(fWindow, QStringLiteral("onEditObjectInfo:"));
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->isEnabled());

    // A QPointer turns null when its widget is deleted, so the later step can tell whether the
    // sheet is still there.
    QPointer<QWidget> sheet;
    Play({[item] { item->trigger(); },
        [&] {
            sheet = runner.attachedSheet(fWindow);
            ASSERT_NE(sheet, nullptr);
            EXPECT_EQ(sheet->objectName(), QStringLiteral("QLEditObjectInfoWindowController"));
            auto* name = sheet->findChild<QLineEdit*>(QStringLiteral("fObjectInfo1"));
            auto* third = sheet->findChild<QLineEdit*>(QStringLiteral("fObjectInfo3"));
            ASSERT_NE(name, nullptr);
            ASSERT_NE(third, nullptr);
            // The sheet shows what the shape holds.
            EXPECT_EQ(third->text(), QStringLiteral("kept"));
            QTest::mouseClick(name, Qt::LeftButton);
            QTest::keyClicks(name, QStringLiteral("Door"));
        },
        [&] {
            ASSERT_NE(sheet, nullptr);
            auto* ok = sheet->findChild<QPushButton*>(QStringLiteral("okButton"));
            ASSERT_NE(ok, nullptr);
            QTest::mouseClick(ok, Qt::LeftButton);
        },
        [] {}});
    EXPECT_EQ(runner.attachedSheet(fWindow), nullptr);
    EXPECT_EQ(rect->GetObjectInfoField(0), "Door");
    EXPECT_EQ(rect->GetObjectInfoField(2), "kept");
    Undo();
    EXPECT_EQ(rect->GetObjectInfoField(0), "");
    EXPECT_EQ(rect->GetObjectInfoField(2), "kept");
    // Carries out pending deleteLater calls now, while the runner and its guard are still in
    // scope.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A picture placed with File > Import Image shows the image resize section; a pixel width typed
// there and Apply resample it as one step, and Undo takes it back.
TEST_F(TextImagePanelsJourneyTest, APlacedPictureIsResampledFromTheImagePanel)
{
    CQLBitmap* bitmap = ImportPicture();
    ASSERT_NE(bitmap, nullptr);
    ASSERT_EQ(bitmap->GetImageWidth(), 100);

    auto* panel = Find<QLPImageResizeViewController>();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->view()->isVisible());
    QLPImageSizeViewController* image = panel->imageSizeContainer()->imageResizer();
    ASSERT_NE(image, nullptr);
    QLineEdit* width = image->field(kPixelWidthProperty);
    QAbstractButton* apply = image->applyButton();
    // The pixel size is kept fixed at first: keeping the resolution frees it.
    ASSERT_FALSE(width->isEnabled());
    QAbstractButton* lockResolution = image->lockRadioButton(QLSizeUnit::Resolution);
    // Locking the resolution comes first, since a click and keys sent to a disabled field would
    // have no effect.
    Play({[lockResolution] { QTest::mouseClick(lockResolution, Qt::LeftButton); },
        [width] { QTest::mouseClick(width, Qt::LeftButton); },
        Key(width, Qt::Key_A, Qt::ControlModifier),
        [width] { QTest::keyClicks(width, QStringLiteral("200")); }, Key(width, Qt::Key_Return),
        [apply] { QTest::mouseClick(apply, Qt::LeftButton); }});
    EXPECT_EQ(bitmap->GetImageWidth(), 200);
    // The height was never typed: it follows the width in proportion, 80 × 200 / 100 = 160.
    EXPECT_EQ(bitmap->GetImageHeight(), 160);
    Undo();
    EXPECT_EQ(bitmap->GetImageWidth(), 100);
}

// A pixel width typed into the image panel shows the byte size of the picture Apply would store
// once its render, done aside, arrives.
TEST_F(TextImagePanelsJourneyTest, TheNewSizeLabelShowsTheTypedPixelWidth)
{
    CQLBitmap* bitmap = ImportPicture(true);
    ASSERT_NE(bitmap, nullptr);
    auto* panel = Find<QLPImageResizeViewController>();
    ASSERT_NE(panel, nullptr);
    QLPImageSizeViewController* image = panel->imageSizeContainer()->imageResizer();
    ASSERT_NE(image, nullptr);
    QLineEdit* width = image->field(kPixelWidthProperty);
    const QString before = panel->sizeValueLabel()->text();
    ASSERT_FALSE(before.isEmpty());
    QAbstractButton* lockResolution = image->lockRadioButton(QLSizeUnit::Resolution);
    // Neither Return nor Apply follows the digits, so typing alone has to start the preview.
    Play({[lockResolution] { QTest::mouseClick(lockResolution, Qt::LeftButton); },
        [width] { QTest::mouseClick(width, Qt::LeftButton); },
        Key(width, Qt::Key_A, Qt::ControlModifier),
        [width] { QTest::keyClicks(width, QStringLiteral("300")); }});
    // The label is filled in after the render finishes, so the test waits for the render and then
    // lets the events run before reading it.
    panel->waitForPendingPreview();
    Settle();

    // What the stored picture would be: 300 × 240 pixels.
    BitmapImage* shown = bitmap->GetBitmapElem()->GetImageData();
    // The rectangles give the height before the width. The expected byte size comes from a real
    // render of the same picture, not from a constant that would depend on the encoder.
    const std::unique_ptr<BitmapImage> rendered(
        shown->CreateCropped(CRect(0, 0, 240, 300), CRect(0, 0, 240, 300)));
    ASSERT_NE(rendered, nullptr);
    EXPECT_EQ(panel->sizeValueLabel()->text(),
        QLPImageResizeViewController::stringForImageSize(rendered->GetStreamSize()));
    EXPECT_NE(panel->sizeValueLabel()->text(), before);
    // The preview must not touch the placed picture.
    EXPECT_EQ(bitmap->GetImageWidth(), 100);
}

// A placed picture turned a quarter with Arrange > Rotate Right gets a wider canvas in the image
// panel: it grows along its own width, round its centre, which stays where it was.
TEST_F(TextImagePanelsJourneyTest, ATurnedPictureGetsAWiderCanvasRoundItsCentre)
{
    CQLBitmap* bitmap = ImportPicture();
    ASSERT_NE(bitmap, nullptr);
    QAction* rotate = MenuAction(fWindow, QStringLiteral("doRotate90Right:"));
    ASSERT_NE(rotate, nullptr);
    ASSERT_TRUE(rotate->isEnabled());
    Play({[rotate] { rotate->trigger(); }, [] {}});
    ASSERT_NE(bitmap->fAngle, 0.f);
    // The midpoint of the opposite corners 0 and 2 is the centre at any angle. CoordPoint takes v
    // before h.
    const auto centre = [bitmap] {
        const CoordPoint a = bitmap->GetShapePoint(0), c = bitmap->GetShapePoint(2);
        return CoordPoint((a.v + c.v) / 2, (a.h + c.h) / 2);
    };
    // The distance between two corners doesn't depend on the angle, so side(0, 1) stays the
    // picture's own width after the turn.
    const auto side = [bitmap](int i, int j) {
        const CoordPoint a = bitmap->GetShapePoint(i), b = bitmap->GetShapePoint(j);
        return std::hypot(double(a.v - b.v), double(a.h - b.h));
    };
    // Measured after the turn, so the later comparisons see the canvas change alone.
    const CoordPoint before = centre();
    const double width = side(0, 1), height = side(1, 2);

    auto* panel = Find<QLPImageResizeViewController>();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->view()->isVisible());
    QAbstractButton* canvasMode = panel->segmentedControl()->buttons().at(1);
    Play({[canvasMode] { QTest::mouseClick(canvasMode, Qt::LeftButton); }});
    QLPCanvasSizeViewController* canvas = panel->imageSizeContainer()->canvasResizer();
    ASSERT_NE(canvas, nullptr);
    QComboBox* units = canvas->unitsPopup();
    QLineEdit* field = canvas->widthField();
    QAbstractButton* apply = canvas->applyButton();
    // Pixels, the first item of the units, then 140 pixels for the 100 of the picture.
    Play({Key(units, Qt::Key_Home), [field] { QTest::mouseClick(field, Qt::LeftButton); },
        Key(field, Qt::Key_A, Qt::ControlModifier),
        [field] { QTest::keyClicks(field, QStringLiteral("140")); }, Key(field, Qt::Key_Return),
        [apply] { QTest::mouseClick(apply, Qt::LeftButton); }});
    ASSERT_TRUE(panel->isCanvasPixelSelected());
    EXPECT_EQ(bitmap->GetImageWidth(), 140);
    // 140 pixels for 100 make the side 1.4 times as long. Since the centre stays, 20 pixels are
    // added at either end.
    EXPECT_NEAR(side(0, 1), width * 1.4, 0.05);
    EXPECT_NEAR(side(1, 2), height, 0.05);
    EXPECT_NEAR(centre().v, before.v, 0.05);
    EXPECT_NEAR(centre().h, before.h, 0.05);
    Undo();
    EXPECT_EQ(bitmap->GetImageWidth(), 100);
    EXPECT_NEAR(centre().v, before.v, 0.05);
}

} // namespace
