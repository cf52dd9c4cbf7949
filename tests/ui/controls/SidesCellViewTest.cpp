/*
 * Tests the sides view, a three by three grid of cells that report a click to a delegate, and the
 * glyphs and grid lines it draws. Mouse events are sent straight to a cell; a release inside it
 * travels from the cell to the sides view, which is the cell's delegate, and on to the recording
 * delegate. The glyph tests use coordinates that run upwards from the bottom, while grabbed images
 * count rows from the top.
 */
#include "ui/controls/QLSidesCellView.h"

#include "platform/appkit/Appearance.h"

#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace {

class RecordingSidesDelegate : public QLSidesViewDelegate {
public:
    std::vector<int> selected;
    void sidesCellSelected(QLSidesCellType type) override { selected.push_back(int(type)); }
};

// The delegate is declared before the view and so is destroyed after it, which keeps the pointer
// given to setDelegate valid for the view's whole life.
class SidesView : public ::testing::Test {
protected:
    SidesView()
    {
        fView.setDelegate(&fDelegate);
        fView.setPalette(Appearance().lightPalette());
        fView.show();
    }
    // Finds a cell by its object name and returns null for an unknown one, so callers assert on
    // the result before using it.
    QLSidesCellView* Cell(const char* outlet)
    {
        return fView.findChild<QLSidesCellView*>(QString::fromLatin1(outlet));
    }
    RecordingSidesDelegate fDelegate;
    QLSidesView fView;
};

} // namespace

TEST_F(SidesView, ReleaseInsideReportsTheCellType)
{
    // Pins the integer values of three cell types as well as the report itself.
    for (auto [outlet, value] :
        {std::pair {"bottomRightCellView", 8}, {"centerCellView", 4}, {"topLeftCellView", 0}}) {
        SCOPED_TRACE(outlet);
        QLSidesCellView* cell = Cell(outlet);
        ASSERT_NE(cell, nullptr);
        // The delegate is shared by all rounds, so the previous round's report is dropped first.
        fDelegate.selected.clear();
        const QPoint middle = cell->rect().center();
        QTest::mousePress(cell, Qt::LeftButton, {}, middle);
        QTest::mouseRelease(cell, Qt::LeftButton, {}, middle);
        EXPECT_EQ(fDelegate.selected, std::vector<int>({value}));
        EXPECT_FALSE(cell->isHighlighted());
    }
}

TEST_F(SidesView, PressInvertsDragOutRestoresReleaseOutsideReportsNothing)
{
    QLSidesCellView* cell = Cell("centerCellView");
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->fillColor(), QColor(Qt::white));
    EXPECT_EQ(cell->strokeColor(), QColor(Qt::black));

    const QPoint inside = cell->rect().center();
    // 15 points past the right and bottom edges, so the point is outside in both directions.
    const QPoint outside(cell->width() + 15, cell->height() + 15);
    QTest::mousePress(cell, Qt::LeftButton, {}, inside);
    EXPECT_TRUE(cell->isHighlighted());
    EXPECT_EQ(cell->fillColor(), QColor(Qt::black));
    // The highlight follows the pointer while the button is held, and coming back inside restores
    // it. What counts for the report is where the release happens, not where the press began.
    QTest::mouseMove(cell, outside);
    EXPECT_FALSE(cell->isHighlighted());
    QTest::mouseMove(cell, inside);
    EXPECT_TRUE(cell->isHighlighted());
    QTest::mouseMove(cell, outside);
    QTest::mouseRelease(cell, Qt::LeftButton, {}, outside);
    EXPECT_TRUE(fDelegate.selected.empty());
    EXPECT_FALSE(cell->isHighlighted());

    // In the dark appearance the plain look is white on black.
    fView.setPalette(Appearance().darkPalette());
    EXPECT_EQ(cell->fillColor(), QColor(Qt::black));
    EXPECT_EQ(cell->strokeColor(), QColor(Qt::white));
}

TEST_F(SidesView, CellsHoldTheirTypesAndDrawTheirGlyphWithoutAntialiasing)
{
    EXPECT_EQ(Cell("topCellView")->cellType(), QLSidesCellType::top);
    EXPECT_EQ(Cell("bottomLeftCellView")->cellType(), QLSidesCellType::bottomLeft);
    EXPECT_EQ(Cell("topCellView")->delegate(), &fView);
    EXPECT_TRUE(Cell("topCellView")->acceptsFirstMouse());

    // A cell without a delegate only shows the pressed look.
    QLSidesCellView lone;
    lone.resize(20, 20);
    lone.show();
    QTest::mousePress(&lone, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_TRUE(lone.isHighlighted());
    QTest::mouseRelease(&lone, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_FALSE(lone.isHighlighted());

    // The bottom bar: 3 points thick around y = 2.5 from the bottom, only black and white.
    QLSidesCellView* bottom = Cell("bottomCellView");
    // Antialiasing would leave greys along the edges of the bar, so checking each pixel for pure
    // black or white detects it.
    const QImage image = bottom->grab().toImage();
    const int h = image.height();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            ASSERT_TRUE(p == qRgb(0, 0, 0) || p == qRgb(255, 255, 255)) << x << "," << y;
        }
    // The bar spans 1 to 4 points above the bottom edge, so the second row from the bottom is
    // inside it. Column 0 of the same row is white because the bar starts one point in from the
    // side.
    EXPECT_EQ(image.pixel(10, h - 2), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(10, h / 2), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(0, h - 2), qRgb(255, 255, 255));
}

TEST(SidesCellGlyph, CornersMeetWithoutOverlapping)
{
    const auto glyph = QLSidesCellView::glyph(QLSidesCellType::bottomRight, 20, 16);
    ASSERT_EQ(glyph.size(), 2u);
    // The upright bar is centred at 20 - 2.5 = 17.5 and, being 3 thick, covers x from 16 to 19.
    // The horizontal bar ends at x = 16, exactly where the upright one begins, so they touch
    // without painting any area twice.
    EXPECT_EQ(glyph[0].from, QPointF(17.5, 15));
    EXPECT_EQ(glyph[0].to, QPointF(17.5, 1));
    EXPECT_EQ(glyph[1].from, QPointF(16, 2.5));
    EXPECT_EQ(glyph[1].to, QPointF(1, 2.5));
    EXPECT_EQ(QLSidesCellView::glyph(QLSidesCellType::center, 20, 16).size(), 2u);
    EXPECT_EQ(QLSidesCellView::glyph(QLSidesCellType::top, 20, 16).size(), 1u);
}

// A 100-point grid has 32-point cells between lines at 0, 33, 66 and 99; the drawn lines are
// light grey and leave the cells' insides alone.
TEST(SidesViewGrid, LinesFrameThreeCellsEachWay)
{
    // Four lines of one point leave 96 points for three cells of 32, so the lines are 33 apart.
    EXPECT_EQ(QLSidesView::gridLineOffsets(100), (std::vector<double> {0, 33, 66, 99}));
    QLSidesView view;
    view.resize(view.sizeHint());
    const QImage image = view.grab().toImage();
    const std::vector<double> xs = QLSidesView::gridLineOffsets(view.width());
    const int x = int(xs[1]);
    // Half the height falls in the middle row of cells, away from the horizontal lines, so the
    // sampled pixel belongs to the vertical line alone.
    EXPECT_EQ(QColor(image.pixel(x, view.height() / 2)), QColor(Qt::lightGray));
    const QRect cell = view.cellView(QLSidesCellType::top)->geometry();
    // The top cell sits in the middle column and starts on the first point after the second line,
    // which leaves that line uncovered.
    EXPECT_EQ(cell.left(), x + 1);
}
