/*
 * Feeds mouse events to the pattern grid and checks the cell, phase and clear flag its delegate
 * receives, then checks the pixels drawn by the grid and by the preview. The grid does not edit
 * the pattern in these tests: it reports to the delegate, which only records, so the drawn pattern
 * changes only where a test sets a pixel. Modify status decides which mouse events are reported,
 * while the draw tool decides what the modifier keys and the cursor do. The preview is tested
 * separately, with a pattern in which position determines the pixel.
 */
#include "tests/ui/panels/patterns/PatternTestSupport.h"

#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/Appearance.h"
#include "platform/appkit/CursorService.h"
#include "app/tools/framework/QLCursors.h"
#include "ui/panels/patterns/QLPatEditView.h"
#include "ui/panels/patterns/QLPatPreview.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

using namespace pattern_test;

namespace {

// Records what the grid hands its owner.
class RecordingDelegate : public QLPatEditViewDelegate {
public:
    // A colour pick has no phase or clear flag, so its entries hold -1 and false in those fields.
    struct Call {
        char kind; // 'p' updatePat, 'c' updateColorButton
        QPointF cell;
        int phase;
        bool clear;
    };

    // Gives out the recorder's own pattern, so a pixel set there by a test appears the next time
    // the grid is drawn.
    QLPPixelPattern* patForEdit() override { return &fPattern; }
    void updatePat(QLPatEditView*, QPointF cell, int phase, bool clear) override
    {
        fCalls.push_back({'p', cell, phase, clear});
    }
    void updateColorButton(QLPatEditView*, QPointF cell) override
    {
        fCalls.push_back({'c', cell, -1, false});
    }

    QLPPixelPattern fPattern = Filled(16, 16, 0xFFFFFFFF);
    std::vector<Call> fCalls;
};

class PatEditViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fView.setDelegate(&fDelegate);
        // Sixteen cells at a step of 8 fill the 128 by 128 view exactly, so pixel positions and
        // cells are easy to relate.
        fView.setModifyStep(8);
        // Status 3 lets presses, drags and releases through.
        fView.setModifyStatus(3);
        fView.setDrawTool(1);
        fView.resize(128, 128);
        fView.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&fView, 20000));
    }

    // Sends a move with the left button and Shift both down, which is what makes the grid lock to
    // an axis.
    void ShiftMove(QPoint at)
    {
        QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(fView.mapToGlobal(at)), Qt::NoButton,
            Qt::LeftButton, Qt::ShiftModifier);
        QApplication::sendEvent(&fView, &move);
    }

    // Declared before the view, so the delegate is still alive when the view is destroyed.
    RecordingDelegate fDelegate;
    QLPatEditView fView;
};

// A coordinate is divided by the step of 8, rounded down and kept within 0 to 15. So 7.9 gives 0,
// 8 gives 1 and 16.1 gives 2, while 400 would give 50 and is held at 15.
TEST_F(PatEditViewTest, EveryPointMapsToACellInsideThePattern)
{
    struct Case {
        QPointF point;
        QPointF cell;
    };
    for (const Case& k : {Case {{-5, -40}, {0, 0}}, Case {{7.9, 8}, {0, 1}}, Case {{15.9, 16.1}, {1, 2}},
             Case {{127.9, 127.9}, {15, 15}}, Case {{400, 3}, {15, 0}}, Case {{3, 1000}, {0, 15}}})
        EXPECT_EQ(fView.calculateForPoint(k.point), k.cell) << k.point.x() << "," << k.point.y();
}

TEST_F(PatEditViewTest, PressDragAndReleaseReachTheDelegateWithTheirPhases)
{
    QTest::mousePress(&fView, Qt::LeftButton, {}, CellCentre(1, 1, 8));
    QTest::mouseMove(&fView, CellCentre(3, 1, 8));
    QTest::mouseMove(&fView, QPoint(300, 4)); // beyond the right edge: the last column
    QTest::mouseRelease(&fView, Qt::LeftButton, {}, QPoint(300, 4));
    ASSERT_EQ(fDelegate.fCalls.size(), 4u);
    // Phases are 1 for the press, 0 for each drag and 2 for the release.
    EXPECT_EQ(fDelegate.fCalls[0].phase, 1);
    EXPECT_EQ(fDelegate.fCalls[0].cell, QPointF(1, 1));
    EXPECT_EQ(fDelegate.fCalls[1].phase, 0);
    EXPECT_EQ(fDelegate.fCalls[1].cell, QPointF(3, 1));
    EXPECT_EQ(fDelegate.fCalls[2].cell, QPointF(15, 0));
    EXPECT_EQ(fDelegate.fCalls[3].phase, 2);
    // The release carries (-1, -1) instead of a cell, so a delegate must not use it as a place to
    // draw.
    EXPECT_EQ(fDelegate.fCalls[3].cell, QPointF(-1, -1));
}

TEST_F(PatEditViewTest, StatusDecidesWhichMouseEventsCount)
{
    // 1 (paint bucket): down and up, no drags; 0: nothing at all.
    fView.setModifyStatus(1);
    QTest::mousePress(&fView, Qt::LeftButton, {}, CellCentre(2, 2, 8));
    QTest::mouseMove(&fView, CellCentre(4, 4, 8));
    QTest::mouseRelease(&fView, Qt::LeftButton, {}, CellCentre(4, 4, 8));
    // Three events but two calls: the move between press and release is not reported.
    ASSERT_EQ(fDelegate.fCalls.size(), 2u);
    EXPECT_EQ(fDelegate.fCalls[0].phase, 1);
    EXPECT_EQ(fDelegate.fCalls[1].phase, 2);

    fDelegate.fCalls.clear();
    fView.setModifyStatus(0);
    QTest::mousePress(&fView, Qt::LeftButton, {}, CellCentre(2, 2, 8));
    QTest::mouseMove(&fView, CellCentre(4, 4, 8));
    QTest::mouseRelease(&fView, Qt::LeftButton, {}, CellCentre(4, 4, 8));
    EXPECT_TRUE(fDelegate.fCalls.empty());
}

// Option turns a press into a colour pick for tools 1 and 3 only; 2 and 4 report it as an ordinary
// update. Command sets the clear flag for 1 and 3, while tool 2 ignores it.
TEST_F(PatEditViewTest, OptionPicksWithPencilAndBucketAndCommandClears)
{
    struct Case {
        short tool;
        Qt::KeyboardModifiers modifiers;
        char kind;
        bool clear;
    };
    // Alt is Option, Ctrl is Command.
    for (const Case& k : {Case {1, Qt::AltModifier, 'c', false}, Case {3, Qt::AltModifier, 'c', false},
             Case {2, Qt::AltModifier, 'p', false}, Case {4, Qt::AltModifier, 'p', false},
             Case {1, Qt::ControlModifier, 'p', true}, Case {3, Qt::ControlModifier, 'p', true},
             Case {2, Qt::ControlModifier, 'p', false}}) {
        // The view is shared by the cases, so the calls of the one before are dropped first.
        fDelegate.fCalls.clear();
        fView.setDrawTool(k.tool);
        QTest::mousePress(&fView, Qt::LeftButton, k.modifiers, CellCentre(5, 6, 8));
        QTest::mouseRelease(&fView, Qt::LeftButton, k.modifiers, CellCentre(5, 6, 8));
        ASSERT_FALSE(fDelegate.fCalls.empty());
        EXPECT_EQ(fDelegate.fCalls[0].kind, k.kind) << "tool " << k.tool;
        EXPECT_EQ(fDelegate.fCalls[0].cell, QPointF(5, 6));
        // The clear flag has a meaning only for updates, so picks are not checked for it.
        if (k.kind == 'p') {
            EXPECT_EQ(fDelegate.fCalls[0].clear, k.clear) << "tool " << k.tool;
        }
    }
}

TEST_F(PatEditViewTest, ShiftDragLocksAnAxisOnceAndDiagonalLocksVertical)
{
    QTest::mousePress(&fView, Qt::LeftButton, {}, QPoint(20, 20));
    // From (20, 20) both distances are 16, and the tie goes to vertical. x stays at 20, column 2,
    // while 36 / 8 gives row 4.
    ShiftMove(QPoint(36, 36)); // exactly diagonal: vertical, x stays at the start
    // Mostly sideways from the start, but the axis is already chosen: still column 2, now row 5.
    ShiftMove(QPoint(100, 44));
    EXPECT_EQ(fView.axis(), 2);
    QTest::mouseRelease(&fView, Qt::LeftButton, {}, QPoint(100, 44));
    ASSERT_EQ(fDelegate.fCalls.size(), 4u);
    EXPECT_EQ(fDelegate.fCalls[1].cell, QPointF(2, 4));
    EXPECT_EQ(fDelegate.fCalls[2].cell, QPointF(2, 5));
    // The release clears the lock, so the next drag chooses its axis afresh.
    EXPECT_EQ(fView.axis(), 0);

    fDelegate.fCalls.clear();
    QTest::mousePress(&fView, Qt::LeftButton, {}, QPoint(20, 20));
    ShiftMove(QPoint(60, 30)); // mostly across: horizontal
    // The first move went 40 across and 10 down, so the row stays that of the start, 2. The column
    // follows the mouse: 70 / 8 rounds down to 8, and the 100 in y is ignored.
    ShiftMove(QPoint(70, 100));
    ASSERT_GE(fDelegate.fCalls.size(), 3u);
    EXPECT_EQ(fDelegate.fCalls[2].cell, QPointF(8, 2));
    QTest::mouseRelease(&fView, Qt::LeftButton, {}, QPoint(70, 100));
}

TEST_F(PatEditViewTest, TheCursorFollowsTheToolAndOption)
{
    RecordingCursorService cursors;
    // The recording service is a local, so the previous one must be put back before it goes away.
    // The checks in between use EXPECT, as a failed ASSERT would return before that happens.
    CursorService* previous = AppKitServices::setCursors(&cursors);
    struct Case {
        short tool;
        bool option;
        Cursor cursor;
    };
    for (const Case& k : {Case {1, false, Cursor::arrow()}, Case {1, true, QLCursors::dropperEmpty()},
             Case {2, false, QLCursors::thumbBucket()}, Case {2, true, QLCursors::thumbBucket()},
             Case {3, false, QLCursors::paintBucket()}, Case {3, true, QLCursors::dropperEmpty()},
             Case {4, false, Cursor::openHand()}, Case {4, true, Cursor::openHand()}}) {
        fView.setDrawTool(k.tool);
        // A plain hover with no button held, so only the tool and the Option key can change the
        // cursor.
        QMouseEvent move(QEvent::MouseMove, QPointF(10, 10), QPointF(fView.mapToGlobal(QPoint(10, 10))),
            Qt::NoButton, Qt::NoButton, k.option ? Qt::AltModifier : Qt::NoModifier);
        QApplication::sendEvent(&fView, &move);
        EXPECT_EQ(cursors.viewCursor(&fView).name(), k.cursor.name()) << k.tool << " " << k.option;
    }
    // Hovering updates the cursor but must not reach the delegate.
    EXPECT_TRUE(fDelegate.fCalls.empty());
    AppKitServices::setCursors(previous);
}

TEST_F(PatEditViewTest, CellsAreSquaresOneShortOfTheStepWithGridGaps)
{
    // A pixel word keeps red in its lowest byte, then green, blue and alpha, so 0xFF0000FF is
    // opaque red.
    Set(fDelegate.fPattern, 0, 0, 0xFF0000FF); // red
    Set(fDelegate.fPattern, 15, 15, 0x00FF0000); // blue, fourth byte 0: drawn opaque
    const QImage image = fView.grab().toImage();
    // The grid colour is looked up for this view, so the check holds in whatever appearance the
    // test runs under.
    const QRgb grid = AppKitServices::appearance().namedColor(QStringLiteral("editPatternViewGrid"), &fView).rgb();
    EXPECT_EQ(image.pixel(0, 0), qRgb(255, 0, 0));
    // With a step of 8, a cell paints points 0 to 6 and leaves 7 to the grid. The last cell starts
    // at 15 * 8 = 120, so it ends at 126 and 127 shows the grid.
    EXPECT_EQ(image.pixel(6, 6), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(7, 3), grid);
    EXPECT_EQ(image.pixel(3, 7), grid);
    EXPECT_EQ(image.pixel(8, 8), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(120, 120), qRgb(0, 0, 255));
    EXPECT_EQ(image.pixel(126, 126), qRgb(0, 0, 255));
    EXPECT_EQ(image.pixel(127, 126), grid);
}

TEST(PatPreviewTest, ThePatternRepeatsAtOnePointPerPixelFromTheTopLeft)
{
    QLPatPreview preview;
    preview.resize(20, 12);
    QImage blank = preview.grab().toImage();
    // Four by three pixels repeat five times across and four times down in the 20 by 12 preview,
    // which shows every wrap.
    QLPPixelPattern p = Numbered(4, 3);
    preview.setPreviewPat(p);
    // Were the pattern shared, the points at multiples of 4 across and 3 down would turn black.
    Set(p, 0, 0, 0xFF000000); // the preview keeps its own copy
    const QImage image = preview.grab().toImage();
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 20; ++x) {
            // The remainders give the source pixel: (5, 5) shows pixel (1, 2).
            const uint32_t w = NumberedWord(x % 4, y % 3);
            ASSERT_EQ(image.pixel(x, y), qRgb(w & 0xFF, (w >> 8) & 0xFF, (w >> 16) & 0xFF)) << x << "," << y;
        }
    EXPECT_NE(blank.pixel(0, 0), image.pixel(5, 5));
}

} // namespace
