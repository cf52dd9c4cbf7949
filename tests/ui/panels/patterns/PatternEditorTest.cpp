/*
 * Drives the pattern editor through its real controls with synthetic mouse and key events, then
 * reads pixels back as 32-bit words to check the result. A word holds red in its lowest byte, then
 * green, blue and a fourth byte, so 0xFF0000FF is red. Most tests open an editor on a small
 * generated pattern, act on it and compare single cells of its current copy. The steps inside a
 * test build on each other: a stroke, undo or resize leaves the state that the next step starts
 * from. Modal dialogs are answered by a scripted runner that the fixture installs around each
 * test.
 */
#include "tests/ui/panels/patterns/PatternTestSupport.h"

#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/ControllerRegistry.h"
#include "platform/appkit/Pasteboard.h"
#include "platform/appkit/PasteboardImage.h"
#include "platform/appkit/PasteboardString.h"
#include "platform/appkit/ScriptedModalRunner.h"
#include "ui/panels/patterns/QLEPCustomSizeWindowController.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace pattern_test;

namespace {

constexpr uint32_t kBlack = 0xFF000000u;
constexpr uint32_t kWhite = 0xFFFFFFFFu;

class PatternEditorTest : public ::testing::Test {
protected:
    // setModalRunner hands back the runner it replaces, which is kept for TearDown. The services
    // hold a plain pointer to a member of this fixture, so the old runner has to return before the
    // fixture is destroyed.
    void SetUp() override { fPrevious = AppKitServices::setModalRunner(&fRunner); }
    void TearDown() override { AppKitServices::setModalRunner(fPrevious); }

    // An editor on the pattern with its window shown, ready for mouse input.
    std::unique_ptr<QLEditPatternWindowController> Open(
        const QLPPixelPattern& pattern, const std::vector<QLPPixelPattern>& pats = {})
    {
        auto editor = QLEditPatternWindowController::createWindowControllerWith(pattern, pats);
        editor->window()->show();
        // EXPECT is used because the ASSERT macros return without a value and cannot stand in a
        // function that returns an editor. A window that is not exposed within 20 seconds
        // therefore fails the test, but the test runs on.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(editor->window(), 20000));
        return editor;
    }

    static void Click(QLEditPatternWindowController& e, int x, int y, Qt::KeyboardModifiers mods = {})
    {
        // The step is read at each click, so the same cell numbers stay right after a zoom or a
        // resize. At step 32, cell (3, 3) is pressed at 3 * 32 + 16 = 112 in both directions.
        const QPoint at = CellCentre(x, y, e.curStep());
        QTest::mousePress(e.editView(), Qt::LeftButton, mods, at);
        QTest::mouseRelease(e.editView(), Qt::LeftButton, mods, at);
    }

    // Sends one press, one move and one release, so the view gets events in the first and last
    // cells alone. Callers check those two ends and make no claim about the cells between them.
    static void Drag(QLEditPatternWindowController& e, QPoint from, QPoint to)
    {
        const int s = e.curStep();
        QTest::mousePress(e.editView(), Qt::LeftButton, {}, CellCentre(from.x(), from.y(), s));
        QTest::mouseMove(e.editView(), CellCentre(to.x(), to.y(), s));
        QTest::mouseRelease(e.editView(), Qt::LeftButton, {}, CellCentre(to.x(), to.y(), s));
    }

    // Answers the custom-size dialog with the typed width and height, or cancels it.
    void AnswerCustomSize(const char* width, const char* height, bool ok = true)
    {
        // The handler stays installed until the next setHandler call and runs when a dialog goes
        // modal, after this method has returned. It captures by value, but width and height are
        // pointers, so callers must pass strings that live long enough, such as literals. Windows
        // with another object name are left alone.
        fRunner.setHandler([=](QWidget* window, ScriptedModalRunner&) {
            if (window->objectName() != QStringLiteral("QLEPCustomSizeWindowController"))
                return;
            window->show();
            // An ASSERT in here leaves the lambda and not the test, so the test body goes on after
            // a failure.
            ASSERT_TRUE(QTest::qWaitForWindowExposed(window, 20000));
            auto* link = window->findChild<QCheckBox*>(QStringLiteral("linkSizeCheckBox"));
            // The box is clicked just when its state differs from what the answer needs: on for 32
            // by 32, off for 20 by 30.
            if (link->isChecked() != (QString::fromLatin1(width) == QString::fromLatin1(height)))
                QTest::mouseClick(link, Qt::LeftButton);
            auto* x = window->findChild<QLineEdit*>(QStringLiteral("xSize"));
            auto* y = window->findChild<QLineEdit*>(QStringLiteral("ySize"));
            // Selecting the old text first makes the typed digits replace it instead of being
            // added to it.
            x->selectAll();
            QTest::keyClicks(x, QString::fromLatin1(width));
            y->selectAll();
            QTest::keyClicks(y, QString::fromLatin1(height));
            QTest::mouseClick(window->findChild<QPushButton*>(ok ? QStringLiteral("okButton")
                                                                 : QStringLiteral("cancelButton")),
                Qt::LeftButton);
        });
    }

    ScriptedModalRunner fRunner;
    ModalRunner* fPrevious = nullptr;
};

TEST_F(PatternEditorTest, OpeningChoosesSizeItemAndZoomFromThePattern)
{
    // Preset sizes are 8 << index, so 64 is item 3 and 512 is item 6. Any other size gets a tenth
    // item at index 9, which is why items is 10 in those rows and 9 in the rest.
    struct Case {
        int width, height;
        int sizeIndex;
        int items;
        int step;
    };
    // The last case is not square: 1 x 2 at step 256 gives a view of 256 x 512, so a mix-up of
    // width and height would show.
    for (const Case& k : {Case {8, 8, 0, 9, 32}, Case {64, 64, 3, 9, 4}, Case {512, 512, 6, 9, 4},
             Case {20, 20, 9, 10, 16}, Case {1, 2, 9, 10, 256}}) {
        auto e = QLEditPatternWindowController::createWindowControllerWith(Filled(k.width, k.height, kWhite), {});
        e->window();
        EXPECT_EQ(e->sizePopup()->currentIndex(), k.sizeIndex) << k.width << " x " << k.height;
        EXPECT_EQ(e->sizePopup()->count(), k.items);
        EXPECT_EQ(e->curStep(), k.step);
        EXPECT_EQ(e->editView()->size(), QSize(k.width * k.step, k.height * k.step));
        if (k.sizeIndex == 9) {
            EXPECT_EQ(e->sizePopup()->itemText(9), QString::asprintf("%d : %d", k.width, k.height));
        }
    }
    auto e = QLEditPatternWindowController::createWindowControllerWith(Filled(8, 8, kWhite), {});
    e->window();
    EXPECT_TRUE(e->pushPixel()->isChecked());
    EXPECT_FALSE(e->pushAverage()->isChecked() || e->pushFill()->isChecked() || e->pushDrag()->isChecked());
    // Black and white is off while the drawing colour is black; later tests see it come on with
    // another colour. Apply to selected stays off until setCanApplyToSelected(true) is called.
    EXPECT_FALSE(e->bwButton()->isEnabled());
    EXPECT_FALSE(e->applyToSelectedButton()->isEnabled());
    EXPECT_TRUE(e->scaleCheckbox()->isChecked());
    EXPECT_EQ(e->f32Color(), kBlack);
}

TEST_F(PatternEditorTest, PencilPaintsStrokesAndUndoSwapsTwoStates)
{
    auto e = Open(Filled(8, 8, kWhite));
    Click(*e, 1, 1);
    EXPECT_EQ(Word(*e->current(), 1, 1), kBlack);
    // Starting on a cell of the drawing colour paints it, and the rest of the stroke, white.
    Click(*e, 2, 2);
    // The click before made (2, 2) black, the drawing colour, so this stroke runs in white. The
    // choice is made at the press and holds for the whole stroke: (4, 2) was white already and
    // stays so.
    Drag(*e, {2, 2}, {4, 2});
    EXPECT_EQ(Word(*e->current(), 2, 2), kWhite);
    EXPECT_EQ(Word(*e->current(), 4, 2), kWhite);
    // This stroke starts on a white cell, so it paints black from end to end.
    Drag(*e, {5, 5}, {6, 5});
    EXPECT_EQ(Word(*e->current(), 5, 5), kBlack);
    EXPECT_EQ(Word(*e->current(), 6, 5), kBlack);
    // Command (Ctrl) always paints white.
    Click(*e, 6, 5, Qt::ControlModifier);
    EXPECT_EQ(Word(*e->current(), 6, 5), kWhite);

    // Undo keeps one other state and swaps it with the current one. The first call takes back the
    // last click, and the second brings it back instead of going one step further into the past.
    e->undoRedoAction();
    EXPECT_EQ(Word(*e->current(), 6, 5), kBlack);
    e->undoRedoAction();
    EXPECT_EQ(Word(*e->current(), 6, 5), kWhite);
    // The editor edits a copy and hands back a copy.
    EXPECT_EQ(Word(*e->original(), 1, 1), kWhite);
    // The caller owns the returned pattern, and its address differs from current(), so it is a
    // separate object.
    auto edited = e->getEditedPattern();
    EXPECT_EQ(Word(*edited, 1, 1), kBlack);
    EXPECT_NE(edited.get(), e->current());
}

TEST_F(PatternEditorTest, AverageBrushBlendsTheCellAndDriftsTheBrush)
{
    auto e = Open(Filled(8, 8, kWhite));
    QTest::mouseClick(e->pushAverage(), Qt::LeftButton);
    EXPECT_EQ(e->drawTool(), 2);
    EXPECT_TRUE(e->pushAverage()->isChecked());
    EXPECT_FALSE(e->pushPixel()->isChecked());
    Click(*e, 3, 3);
    // Black over white gives (255 + 0) >> 1 = 127, or 0x7F. The brush then moves towards the cell
    // just painted: (0 + 127) >> 1 = 63, or 0x3F. The order counts, since the brush blends with
    // the new cell value and not the old one.
    EXPECT_EQ(Word(*e->current(), 3, 3), 0xFF7F7F7Fu);
    EXPECT_EQ(e->f32ColorTemp(), 0xFF3F3F3Fu);
    // Dragging on, the brush is the drifted colour: (255 + 63) >> 1 = 159, brush (63 + 159) >> 1 = 111.
    const int s = e->curStep();
    // The press starts again from the chosen black, not from the 63 left by the last click: cell
    // (0, 0) becomes 127 and the brush 63. Had the brush carried over, (1, 0) would end at 183
    // instead of 159.
    QTest::mousePress(e->editView(), Qt::LeftButton, {}, CellCentre(0, 0, s));
    QTest::mouseMove(e->editView(), CellCentre(1, 0, s));
    QTest::mouseRelease(e->editView(), Qt::LeftButton, {}, CellCentre(1, 0, s));
    EXPECT_EQ(Word(*e->current(), 1, 0), 0xFF9F9F9Fu);
    EXPECT_EQ(e->f32ColorTemp(), 0xFF6F6F6Fu);
}

TEST_F(PatternEditorTest, PaintBucketFillsFourWayWithoutWrappingOrDiagonals)
{
    // . . # . .      region left of the wall; the diagonal gap at (3,2)/(2,3) is not crossed
    // . . # . .
    // . . . # .
    // # # # . .
    QLPPixelPattern p = Filled(8, 8, kWhite);
    for (QPoint wall : {QPoint(2, 0), QPoint(2, 1), QPoint(3, 2), QPoint(0, 3), QPoint(1, 3), QPoint(2, 3),
             QPoint(3, 3)})
        Set(p, wall.x(), wall.y(), 0xFF0000FFu);
    for (int y = 0; y < 8; ++y)
        Set(p, 7, y, 0xFF0000FFu); // the right edge is walled: no wrap to column 0 either
    auto e = Open(p);
    QTest::mouseClick(e->pushFill(), Qt::LeftButton);
    Click(*e, 0, 0);
    const QLPPixelPattern& c = *e->current();
    // (2, 2) is reached through (1, 2). It touches (3, 1) by a corner, between the walls (2, 1)
    // and (3, 2), so a fill that went eight ways would leak there and blacken (3, 0), which must
    // stay white.
    for (QPoint inside : {QPoint(0, 0), QPoint(1, 1), QPoint(0, 2), QPoint(2, 2)})
        EXPECT_EQ(Word(c, inside.x(), inside.y()), kBlack) << inside.x() << "," << inside.y();
    for (QPoint outside : {QPoint(3, 0), QPoint(4, 2), QPoint(0, 4), QPoint(6, 7)})
        EXPECT_EQ(Word(c, outside.x(), outside.y()), kWhite) << outside.x() << "," << outside.y();

    // On its own colour it does nothing, not even a snapshot.
    e->undoRedoAction();
    // The two calls swap to the unfilled pattern and back, leaving black on show and white in
    // store. The click then fills black with black. If it took a snapshot, the stored white would
    // be lost and the last undo would still show black at (0, 0).
    e->undoRedoAction();
    Click(*e, 0, 0);
    e->undoRedoAction();
    EXPECT_EQ(Word(*e->current(), 0, 0), kWhite);
}

TEST_F(PatternEditorTest, OptionClickPicksTheCellColour)
{
    QLPPixelPattern p = Filled(8, 8, kWhite);
    Set(p, 4, 4, 0x120000FFu);
    auto e = Open(p);
    // The picked word keeps its fourth byte, here 0x12, and goes into both the drawing colour and
    // the working brush. The colour well shows the same red as opaque, and the clicked cell itself
    // is not painted.
    Click(*e, 4, 4, Qt::AltModifier);
    EXPECT_EQ(e->f32Color(), 0x120000FFu);
    EXPECT_EQ(e->f32ColorTemp(), 0x120000FFu);
    EXPECT_EQ(e->colorWellButton()->color(), QColor(255, 0, 0));
    EXPECT_TRUE(e->bwButton()->isEnabled());
    EXPECT_EQ(Word(*e->current(), 4, 4), 0x120000FFu);
}

TEST_F(PatternEditorTest, DragToolShiftsWithWrapAround)
{
    auto e = Open(Numbered(8, 8));
    QTest::mouseClick(e->pushDrag(), Qt::LeftButton);
    // One cell to the right: column 7 comes round to column 0, and old column 0 lands in column 1.
    Drag(*e, {2, 2}, {3, 2});
    for (int y = 0; y < 8; ++y) {
        EXPECT_EQ(Word(*e->current(), 0, y), NumberedWord(7, y));
        EXPECT_EQ(Word(*e->current(), 1, y), NumberedWord(0, y));
    }
    // The second drag adds to the first. Row y now shows old row (y + 2) % 8, so row 6 holds old
    // row 0, while column 1 still holds old column 0 from the first drag.
    Drag(*e, {3, 3}, {3, 1}); // two rows up: the top rows go to the bottom
    EXPECT_EQ(Word(*e->current(), 1, 6), NumberedWord(0, 0));
    EXPECT_EQ(Word(*e->current(), 1, 0), NumberedWord(0, 2));
}

TEST_F(PatternEditorTest, InvertFlipsAndBlackAndWhite)
{
    QLPPixelPattern p = Filled(3, 2, kBlack);
    // These two cells differ by one in a single component and sit on either side of the black and
    // white cut-off: the first must turn black, the second white.
    Set(p, 0, 0, 0xFF7F8080u); // (128, 128, 127)
    Set(p, 1, 0, 0xFF808080u); // (128, 128, 128)
    Set(p, 2, 1, 0x00102030u);
    auto e = Open(p);
    e->tool_invert();
    // Invert flips all 32 bits, the fourth byte included: 0xFF000000 becomes 0x00FFFFFF, which is
    // not the same word as white. Inverting twice therefore gives back the exact pattern.
    EXPECT_EQ(Word(*e->current(), 1, 1), 0x00FFFFFFu);
    EXPECT_EQ(Word(*e->current(), 2, 1), 0xFFEFDFCFu);
    // After Invert the grid ignores the mouse until a tool is chosen again.
    Click(*e, 0, 1);
    EXPECT_EQ(Word(*e->current(), 0, 1), 0x00FFFFFFu);
    // The pencil button still looks chosen although the grid takes no input, so the button state
    // does not tell whether a click will draw.
    EXPECT_TRUE(e->pushPixel()->isChecked());
    e->tool_invert();
    EXPECT_EQ(Word(*e->current(), 2, 1), 0x00102030u);

    e->tool_flipHorizontal(); // the odd middle column stays
    EXPECT_EQ(Word(*e->current(), 2, 0), 0xFF7F8080u);
    EXPECT_EQ(Word(*e->current(), 1, 0), 0xFF808080u);
    EXPECT_EQ(Word(*e->current(), 0, 1), 0x00102030u);
    e->tool_flipVertical();
    // After both flips each cell has moved to the opposite corner: the word set at (2, 1) is now
    // at (0, 0), and the one from (0, 0) is at (2, 1).
    EXPECT_EQ(Word(*e->current(), 0, 0), 0x00102030u);
    EXPECT_EQ(Word(*e->current(), 2, 1), 0xFF7F8080u);

    e->colorWellButton()->pick(QColor(0, 0, 255));
    EXPECT_TRUE(e->bwButton()->isEnabled());
    // Needs a colour other than black first, as the button is disabled otherwise and the click
    // would do nothing. The action also sets the drawing colour back to black, which disables the
    // button again.
    QTest::mouseClick(e->bwButton(), Qt::LeftButton);
    EXPECT_EQ(Word(*e->current(), 2, 1), kBlack);
    EXPECT_EQ(Word(*e->current(), 1, 1), kWhite);
    EXPECT_EQ(e->f32Color(), kBlack);
    EXPECT_FALSE(e->bwButton()->isEnabled());
    e->undoRedoAction();
    EXPECT_EQ(Word(*e->current(), 2, 1), 0xFF7F8080u);
}

TEST_F(PatternEditorTest, ColourWellComponentsAreKeptWithinAByte)
{
    auto e = Open(Filled(8, 8, kWhite));
    e->colorWellButton()->pick(QColor::fromRgbF(0.5f, 0.25f, 1.0f));
    // Components are cut down, not rounded: 0.5 * 255 = 127.5 gives 0x7F and 0.25 * 255 = 63.75
    // gives 0x3F. Rounding would give 0x80 and 0x40.
    EXPECT_EQ(e->f32Color(), 0xFFFF3F7Fu);
    // Extended components beyond 0...1 must not carry into the next byte.
    e->colorWellButton()->pick(QColor::fromRgbF(1.5f, -0.5f, 0.5f));
    EXPECT_EQ(e->f32Color(), 0xFF7F00FFu);
    // Picking in the well changes the drawing colour but not the working brush, unlike an Option
    // click, which sets both. The fill below uses the drawing colour.
    EXPECT_EQ(e->f32ColorTemp(), kBlack);
    e->fillAction();
    EXPECT_EQ(Word(*e->current(), 7, 7), 0xFF7F00FFu);
    e->clearAction();
    EXPECT_EQ(Word(*e->current(), 7, 7), kWhite);
}

TEST_F(PatternEditorTest, ResizingScalesOrTiles)
{
    struct Case {
        int from, to; // preset sizes
        bool scale;
    };
    for (const Case& k : {Case {64, 16, true}, Case {8, 64, true}, Case {8, 16, false}, Case {16, 8, false}}) {
        auto e = Open(Numbered(k.from, k.from));
        if (!k.scale)
            QTest::mouseClick(e->scaleCheckbox(), Qt::LeftButton);
        EXPECT_EQ(e->scaleState(), k.scale);
        int index = 0;
        // Turns a size into its preset index: 8 << 3 = 64 gives 3. The loop has no other way out,
        // so each size in the table must be 8 times a power of two.
        while ((8 << index) != k.to)
            ++index;
        // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user,
        // so the test emits it by hand to run the editor's handler.
        e->sizePopup()->setCurrentIndex(index);
        emit e->sizePopup()->activated(index);
        const QLPPixelPattern& c = *e->current();
        ASSERT_EQ(int(c.fWidth), k.to);
        ASSERT_EQ(c.fRowBytes, 4 * k.to);
        EXPECT_EQ(e->editView()->size(), QSize(k.to * e->curStep(), k.to * e->curStep()));
        for (int y = 0; y < k.to; ++y)
            for (int x = 0; x < k.to; ++x) {
                uint32_t expected;
                if (!k.scale) {
                    // Without scaling, a larger size repeats the pattern, so x = 9 shows old
                    // column 1 when going from 8 to 16. A smaller size keeps the top-left part,
                    // where the modulo changes nothing.
                    expected = NumberedWord(x % k.from, y % k.from);
                } else if (k.to > k.from) {
                    // Enlarging takes the nearest source pixel by integer division: from 8 to 64,
                    // x = 63 reads 63 * 8 / 64 = 7.
                    expected = NumberedWord(x * k.from / k.to, y * k.from / k.to);
                } else { // 4 x 4 blocks: the mean of 4x .. 4x + 3 is 4x + 1 (remainder dropped)
                    expected = NumberedWord(4 * x + 1, 4 * y + 1);
                }
                ASSERT_EQ(Word(c, x, y), expected) << k.from << " to " << k.to << " at " << x << "," << y;
            }
    }
}

TEST_F(PatternEditorTest, CustomSizesAddOneItemAndUndoRestoresSizeItemAndFrame)
{
    auto e = Open(Numbered(20, 20));
    EXPECT_EQ(e->sizePopup()->itemText(9), QStringLiteral("20 : 20"));
    AnswerCustomSize("32", "32");
    emit e->sizePopup()->activated(QLEditPatternWindowController::kCustomCommandIndex);
    // 32 is a preset, 8 << 2, so a custom entry of that size selects item 2 and not the custom
    // item.
    EXPECT_EQ(e->sizePopup()->currentIndex(), 2);
    EXPECT_EQ(e->current()->fWidth, 32u);
    // Nearest pixel from the custom size.
    EXPECT_EQ(Word(*e->current(), 31, 31), NumberedWord(19, 19));

    AnswerCustomSize("20", "30");
    emit e->sizePopup()->activated(QLEditPatternWindowController::kCustomCommandIndex);
    EXPECT_EQ(e->sizePopup()->count(), 10);
    EXPECT_EQ(e->sizePopup()->itemText(9), QStringLiteral("20 : 30"));
    EXPECT_EQ(e->sizePopup()->currentIndex(), 9);
    EXPECT_EQ(e->editView()->size(), QSize(20 * e->curStep(), 30 * e->curStep()));

    // Each state carries its size with it: undo goes back to 32 x 32 and preset item 2, and the
    // next call returns to 20 x 30 and the custom item.
    e->undoRedoAction();
    EXPECT_EQ(e->current()->fWidth, 32u);
    EXPECT_EQ(e->sizePopup()->currentIndex(), 2);
    EXPECT_EQ(e->editView()->size(), QSize(32 * e->curStep(), 32 * e->curStep()));
    e->undoRedoAction();
    EXPECT_EQ(e->current()->fHeight, 30u);
    EXPECT_EQ(e->sizePopup()->currentIndex(), 9);

    // Typed beyond the limit: 512. Cancel changes nothing.
    AnswerCustomSize("600", "600");
    emit e->sizePopup()->activated(QLEditPatternWindowController::kCustomCommandIndex);
    EXPECT_EQ(e->current()->fWidth, 512u);
    EXPECT_EQ(e->sizePopup()->currentIndex(), 6);
    AnswerCustomSize("40", "40", false);
    // The popup is moved off the current size first, so finding it back on item 6 shows that a
    // cancelled dialog restores the selection.
    e->sizePopup()->setCurrentIndex(8);
    emit e->sizePopup()->activated(QLEditPatternWindowController::kCustomCommandIndex);
    EXPECT_EQ(e->current()->fWidth, 512u);
    EXPECT_EQ(e->sizePopup()->currentIndex(), 6);
    EXPECT_EQ(e->sizePopup()->itemText(9), QStringLiteral("20 : 30"));

    // Revert goes back to the opened custom size and its item.
    e->revertAction();
    EXPECT_EQ(e->current()->fWidth, 20u);
    EXPECT_EQ(e->sizePopup()->currentIndex(), 9);
    EXPECT_EQ(e->sizePopup()->itemText(9), QStringLiteral("20 : 20"));
}

TEST_F(PatternEditorTest, UndoBetweenTwoCustomSizesRetitlesTheCustomItem)
{
    auto e = Open(Numbered(20, 20));
    AnswerCustomSize("20", "30");
    emit e->sizePopup()->activated(QLEditPatternWindowController::kCustomCommandIndex);
    EXPECT_EQ(e->sizePopup()->itemText(9), QStringLiteral("20 : 30"));
    e->undoRedoAction();
    EXPECT_EQ(e->current()->fHeight, 20u);
    EXPECT_EQ(e->sizePopup()->count(), 10);
    EXPECT_EQ(e->sizePopup()->itemText(9), QStringLiteral("20 : 20"));
    // The stored size behind the item must follow its title, or choosing the item later would
    // apply 20 x 30 under the name 20 : 20.
    EXPECT_EQ(e->sizeEntry(9), QSize(20, 20));
    EXPECT_EQ(e->sizePopup()->currentIndex(), 9);
    e->undoRedoAction();
    EXPECT_EQ(e->sizePopup()->itemText(9), QStringLiteral("20 : 30"));
    EXPECT_EQ(e->editView()->size(), QSize(20 * e->curStep(), 30 * e->curStep()));
}

TEST_F(PatternEditorTest, PatternsWithoutPixelsOrWithShortRowsOpenAsWholeCopies)
{
    // Filled makes 8 rows of one pixel, 32 bytes in all; the width is then raised to 8 without
    // touching the buffer. Reading it as full rows would need 256 bytes, so the editor has to take
    // what each row holds and build its own rows of 32 bytes.
    QLPPixelPattern shortRows = Filled(1, 8, 0xFF112233u);
    shortRows.fWidth = 8; // rows of 4 bytes for 8 pixels
    QLPPixelPattern empty;
    for (const QLPPixelPattern& p : {shortRows, empty}) {
        auto e = Open(p);
        ASSERT_EQ(e->current()->fWidth, 8u);
        EXPECT_EQ(e->current()->fRowBytes, 32);
        // The last cell, the whole-pattern tools and a resize touch the far end of the buffer, so
        // a copy that was too small would be overrun here.
        Click(*e, 7, 7);
        e->tool_invert();
        e->tool_flipHorizontal();
        e->changeSizeAction(1);
        EXPECT_EQ(e->current()->fWidth, 16u);
    }
    auto e = Open(shortRows);
    EXPECT_EQ(Word(*e->current(), 0, 3), 0xFF112233u);
    // Pixels that a short row does not supply become 0, while a pattern with no pixels at all
    // opens as 8 x 8 white.
    EXPECT_EQ(Word(*e->current(), 1, 3), 0u);
    EXPECT_EQ(Word(*Open(empty)->current(), 3, 3), kWhite);
}

TEST_F(PatternEditorTest, ZoomChangesTheStepAndFrame)
{
    auto e = Open(Filled(16, 16, kWhite));
    EXPECT_EQ(e->curStep(), 16);
    e->zoomPopup()->setCurrentIndex(0);
    emit e->zoomPopup()->activated(0);
    EXPECT_EQ(e->curStep(), 256);
    EXPECT_EQ(e->editView()->getModifyStep(), 256);
    EXPECT_EQ(e->editView()->size(), QSize(4096, 4096));
}

TEST_F(PatternEditorTest, OverlayLaysTheChosenPatternOverWithWhiteTransparent)
{
    // Tiled from the top-left corner, the black dot at (1, 0) of this 3 x 2 tile falls on cells
    // with x % 3 == 1 and y % 2 == 0, such as (4, 2). All other cells of the tile are white and
    // let the pattern show through.
    QLPPixelPattern dot = Filled(3, 2, kWhite);
    Set(dot, 1, 0, kBlack);
    QLPPixelPattern inverted = Filled(2, 2, 0x00FFFFFFu); // inverted black is not white
    auto e = Open(Numbered(8, 8), {Filled(4, 4, kWhite), dot, inverted});
    QTest::mouseClick(e->window()->findChild<QPushButton*>(QStringLiteral("overlayButton")), Qt::LeftButton);
    ASSERT_TRUE(e->overlayChooser());
    const auto items = e->overlayChooser()->items();
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(e->overlayChooser()->selectedItemIndex(), 0);
    // A click picks, a double click lays it over.
    QTest::mouseClick(items[1], Qt::LeftButton);
    EXPECT_EQ(e->overlayChooser()->selectedItemIndex(), 1);
    EXPECT_EQ(Word(*e->current(), 1, 0), NumberedWord(1, 0));
    QTest::mouseDClick(items[1], Qt::LeftButton);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            ASSERT_EQ(Word(*e->current(), x, y), x % 3 == 1 && y % 2 == 0 ? kBlack : NumberedWord(x, y))
                << x << "," << y;
    // The grid ignores the mouse after an overlay.
    Click(*e, 0, 1);
    EXPECT_EQ(Word(*e->current(), 0, 1), NumberedWord(0, 1));

    // Lays over the pattern at index 2 directly. Its words are 0x00FFFFFF, which differ from white
    // in the fourth byte, so they count as opaque and are copied as they are.
    e->closePop(2);
    EXPECT_EQ(Word(*e->current(), 5, 5), 0x00FFFFFFu);
    e->closePop(7); // no such pattern
    EXPECT_EQ(Word(*e->current(), 5, 5), 0x00FFFFFFu);
}

TEST_F(PatternEditorTest, PasteCentresImagesAndReadsNothingElse)
{
    auto pasteboard = Pasteboard::general();
    // The general pasteboard is shared beyond this test, so it is emptied before use and again at
    // the end.
    pasteboard->clearContents();
    pasteboard->writeObjects({std::make_shared<PasteboardString>(QStringLiteral("not an image"))});
    auto e = Open(Filled(8, 8, kWhite));
    e->pasteAction();
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            ASSERT_EQ(Word(*e->current(), x, y), kWhite);
    EXPECT_EQ(e->editView()->getModifyStatus(), 0);

    QImage red(2, 3, QImage::Format_RGB32);
    red.fill(qRgb(255, 0, 0));
    red.setPixel(0, 0, qRgb(0, 0, 255));
    pasteboard->clearContents();
    pasteboard->writeObjects({std::make_shared<PasteboardImage>(red)});
    EXPECT_TRUE(e->canPasteFromPasteboard());
    e->tool_pixelDraw();
    QTest::mouseClick(e->pasteButton(), Qt::LeftButton);
    // Integer division puts the 2 x 3 image at (3, 2), covering columns 3 to 4 and rows 2 to 4.
    // The cells checked below are its far corner and its neighbours to the left and underneath.
    // Red and blue trade places between Qt's colour value and the pattern word.
    EXPECT_EQ(Word(*e->current(), 3, 2), 0xFFFF0000u); // blue, top-left of the image at ((8-2)/2, (8-3)/2)
    EXPECT_EQ(Word(*e->current(), 4, 4), 0xFF0000FFu);
    EXPECT_EQ(Word(*e->current(), 2, 2), kWhite);
    EXPECT_EQ(Word(*e->current(), 3, 5), kWhite);

    // Larger than the pattern: its top-left part from the corner.
    QImage big(12, 10, QImage::Format_RGB32);
    big.fill(qRgb(0, 255, 0));
    pasteboard->clearContents();
    pasteboard->writeObjects({std::make_shared<PasteboardImage>(big)});
    e->pasteAction();
    EXPECT_EQ(Word(*e->current(), 0, 0), 0xFF00FF00u);
    EXPECT_EQ(Word(*e->current(), 7, 7), 0xFF00FF00u);
    pasteboard->clearContents();
}

// The editor as the swatches panel will reach it: by identifier, run modally, ended by its
// buttons or by closing the window.
class ApplyRecorder : public QLPatternEditorDelegate {
public:
    // Takes the edited pattern during the call and keeps it, so the test can look at it after the
    // modal run is over.
    void patternViewControllerApplyToSelected(QLPatternEditor* editor) override
    {
        fCalls++;
        fPattern = editor->getEditedPattern();
    }
    int fCalls = 0;
    std::unique_ptr<QLPPixelPattern> fPattern;
};

TEST_F(PatternEditorTest, RegisteredEditorRunsModallyAndEndsWithItsButtons)
{
    ControllerRegistry registry;
    // RegisterPatternEditor takes no registry, so the local one is made the shared one just for
    // that call. The previous one goes back at once, before the local object can go out of scope
    // with a pointer to it still in place.
    ControllerRegistry* previous = ControllerRegistry::setShared(&registry);
    RegisterPatternEditor();
    ControllerRegistry::setShared(previous);

    struct Case {
        const char* button; // none: the window is closed
        bool canApply;
        int result;
        int applyCalls;
    };
    for (const Case& k : {Case {"fOKButton", false, 1, 0}, Case {"fCancelButton", false, 0, 0},
             Case {nullptr, false, 0, 0}, Case {"fApplyToSelectedButton", true, 1, 1}}) {
        auto editor = registry.make<QLPatternEditor>(QLPatternEditor::kIdentifier);
        ASSERT_TRUE(editor);
        ApplyRecorder recorder;
        editor->setupWith(Filled(8, 8, kWhite), {});
        editor->setCanApplyToSelected(k.canApply);
        editor->setDelegate(&recorder);
        // Runs inside runModal, so every path through it should end the dialog, by a button or by
        // closing the window. The cell is painted first to give each ending an edit to report.
        fRunner.setHandler([&](QWidget* window, ScriptedModalRunner&) {
            window->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(window, 20000));
            auto* view = window->findChild<QLPatEditView*>(QStringLiteral("fEditView"));
            QTest::mouseClick(view, Qt::LeftButton, {}, CellCentre(2, 3, view->getModifyStep()));
            if (!k.button) {
                window->close();
                return;
            }
            auto* button = window->findChild<QPushButton*>(QString::fromLatin1(k.button));
            // A disabled button ignores the click and would leave the dialog open. This matters
            // for Apply to selected, which setCanApplyToSelected has to enable.
            ASSERT_TRUE(button->isEnabled()) << k.button;
            QTest::mouseClick(button, Qt::LeftButton);
        });
        EXPECT_EQ(editor->runModal(), k.result) << (k.button ? k.button : "close");
        EXPECT_EQ(recorder.fCalls, k.applyCalls);
        // The edit is still there after Cancel or a close, so the result of runModal, 1 or 0, is
        // what tells a caller whether to use the pattern.
        EXPECT_EQ(Word(*editor->getEditedPattern(), 2, 3), kBlack);
        if (recorder.fPattern) {
            EXPECT_EQ(Word(*recorder.fPattern, 2, 3), kBlack);
        }
        EXPECT_FALSE(editor->window()->isVisible());
    }
}

} // namespace
