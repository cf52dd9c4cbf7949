/*
 * Checks how page counts for a drawing are limited, shown and chosen, in the drawing size dialog,
 * in its grid view and in the function that counts pages from the shapes. One limit runs through
 * it all: a side is at most 1224 points, or 17 inches, and a page that is only partly inside still
 * counts. The dialog holds the counts and the grid writes to them as the mouse moves, so both must
 * agree on the limits. A new page layout changes the page size, and the counts are limited again.
 * The dialog tests use a scripted modal runner to hold sheets or to operate the page layout panel.
 */
#include "ui/controls/QLCDrawingSizeView.h"
#include "ui/controls/QLDrawingSizeView.h"
#include "ui/dialogs/QLDrawingSizeWindowController.h"

#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/ScriptedModalRunner.h"
#include "tests/ui/print/PrintExportSupport.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QValidator>

#include <gtest/gtest.h>

namespace {

// The 18-point margins take 36 points off each dimension, so a printable area of 576 x 756 needs a
// page of 612 x 792.
DocumentPrintInfo PrintInfoWithPaint(double width, double height)
{
    // A custom page whose printable area is width x height points.
    QPageLayout layout(QPageSize(QSizeF(width + 36, height + 36), QPageSize::Point),
        QPageLayout::Portrait, QMarginsF(18, 18, 18, 18), QPageLayout::Point);
    return DocumentPrintInfo {layout, {}};
}

class DrawingSizeDialogTest : public ::testing::Test {
protected:
    void SetUp() override { fPrevious = AppKitServices::setModalRunner(&fRunner); }
    void TearDown() override { AppKitServices::setModalRunner(fPrevious); }

    ScriptedModalRunner fRunner;
    ModalRunner* fPrevious = nullptr;
};

TEST_F(DrawingSizeDialogTest, LetterLimitsAndLabels)
{
    QLDrawingSizeWindowController dialog;
    // The first count is pages across and the second pages down. 1224 / 576 is 2.125 and 1224 /
    // 756 is about 1.62; rounded up, they allow 3 across and 2 down, so the 5 becomes 2.
    dialog.initWith(3, 5, QLPrintSettings {}, PrintInfoWithPaint(576, 756));
    dialog.window();
    EXPECT_EQ(dialog.printPageSize(), QSizeF(576, 756));
    // Only 2 pages of 756 fit down: the count is lowered.
    EXPECT_EQ(dialog.pageHeight(), 2);
    EXPECT_EQ(dialog.pageWidth(), 3);
    // The labels show the limited size, not the sum of the pages: 3 x 576 is 1728 points, but the
    // side stops at 1224, which is 17 inches or 43.18 cm.
    EXPECT_EQ(dialog.inchesLabel()->text(), QStringLiteral("17.00 x 17.00 inch"));
    EXPECT_EQ(dialog.cmLabel()->text(), QStringLiteral("43.18 x 43.18 cm"));
    // 5 across is refused by the field; 3 is taken.
    int pos = 0;
    QString five = QStringLiteral("5");
    EXPECT_NE(dialog.widthTextField()->validator()->validate(five, pos), QValidator::Acceptable);
    QString three = QStringLiteral("3");
    EXPECT_EQ(dialog.widthTextField()->validator()->validate(three, pos), QValidator::Acceptable);
    // The counts' number formatter: a sign may be typed first; no count below 1 stands.
    QString sign = QStringLiteral("-");
    EXPECT_EQ(dialog.widthTextField()->validator()->validate(sign, pos), QValidator::Intermediate);
    QString none = QStringLiteral("0");
    EXPECT_EQ(dialog.heightTextField()->validator()->validate(none, pos), QValidator::Invalid);

    dialog.setPageWidth(1);
    EXPECT_EQ(dialog.inchesLabel()->text(), QStringLiteral("8.00 x 17.00 inch"));
    // An emptied field reads 1 when editing ends.
    dialog.heightTextField()->clear();
    // An empty field reaches the dialog as no value at all. It may stay that way while the user
    // types; the end of editing turns it into 1.
    dialog.setPageHeight(std::nullopt);
    dialog.controlTextDidEndEditing();
    EXPECT_EQ(dialog.pageHeight(), 1);
    EXPECT_EQ(dialog.heightTextField()->text(), QStringLiteral("1"));
}

TEST_F(DrawingSizeDialogTest, AZeroPageUsesTheStandardPage)
{
    QLDrawingSizeWindowController dialog;
    // Empty print information has no usable page size, so the dialog falls back to 552 x 730
    // points.
    dialog.initWith(1, 1, QLPrintSettings {}, DocumentPrintInfo {});
    EXPECT_EQ(dialog.printPageSize(), QSizeF(552, 730));
    // A side of 0 must not lead to a division by zero; it gives the same count as a side of 1
    // point. In the cases below, 1224 / 552 is about 2.2 and gives 3, while a side of exactly 1224
    // gives 1.
    EXPECT_EQ(MaxPagesForSide(0), 1224);
    EXPECT_EQ(MaxPagesForSide(552), 3);
    EXPECT_EQ(MaxPagesForSide(730), 2);
    EXPECT_EQ(MaxPagesForSide(1224), 1);
}

TEST_F(DrawingSizeDialogTest, DraggingOnTheGridIsClampedToTheLimits)
{
    QLDrawingSizeWindowController dialog;
    dialog.initWith(1, 1, QLPrintSettings {}, PrintInfoWithPaint(576, 756));
    QLCDrawingSizeView* grid = dialog.cDrawingView();
    // The grid gets its rectangle directly, so cell sizes can be worked out without showing the
    // window. Cells are cut to whole pixels: 240 / 2.125 gives 112 across and 240 / 1.62 gives 148
    // down.
    grid->layout(QRect(0, 0, 240, 240));
    // 2.125 columns and 1.62 rows fill the view.
    EXPECT_EQ(grid->cellWidth(), int(240 / (1224.0 / 576)));
    EXPECT_EQ(grid->cellHeight(), int(240 / (1224.0 / 756)));
    EXPECT_EQ(grid->maxPages(), QSize(3, 2));
    EXPECT_EQ(grid->gridRect(), QRect(0, 0, 240, 240));

    // One pixel past the first cell lies in the second column, and y = 1 is in the first row, so
    // the press chooses 2 by 1.
    grid->mousePressed(QPointF(grid->cellWidth() + 1, 1));
    EXPECT_EQ(dialog.pageWidth(), 2);
    EXPECT_EQ(dialog.pageHeight(), 1);
    // Points outside the view count as the nearest cell: far to the lower right gives the largest
    // drawing, and negative coordinates give 1 by 1.
    grid->mouseMoved(QPointF(5000, 5000));
    EXPECT_EQ(dialog.pageWidth(), 3);
    EXPECT_EQ(dialog.pageHeight(), 2);
    grid->mouseReleased(QPointF(-40, -40));
    EXPECT_EQ(dialog.pageWidth(), 1);
    EXPECT_EQ(dialog.pageHeight(), 1);
}

TEST_F(DrawingSizeDialogTest, PageOrderAndButtons)
{
    QLDrawingSizeWindowController dialog;
    QLPrintSettings settings;
    settings.horisontalOrder = true;
    dialog.initWith(2, 1, settings, PrintInfoWithPaint(576, 756));
    QWidget* window = dialog.window();
    auto* vertical = window->findChild<QRadioButton*>(QStringLiteral("verticalPageOrderButton"));
    auto* horizontal
        = window->findChild<QRadioButton*>(QStringLiteral("horizontalPageOrderButton"));
    ASSERT_TRUE(vertical && horizontal);
    EXPECT_TRUE(horizontal->isChecked());
    EXPECT_FALSE(vertical->isChecked());
    // The choice is read from the button passed in, and both radio buttons are then brought into
    // line with it.
    dialog.onChangePageOrder(vertical);
    EXPECT_FALSE(dialog.printSettings().horisontalOrder);
    EXPECT_TRUE(vertical->isChecked());
    EXPECT_FALSE(horizontal->isChecked());

    // Without a page layout run the print information is not handed back.
    int response = -1;
    QWidget parent;
    // The sheet has to stay open after beginSheet, so that onButton can end it. The response
    // starts at -1, which shows that the 1 came from the completion call.
    fRunner.setHoldsSheets(true);
    fRunner.beginSheet(window, &parent, [&](int r) { response = r; });
    dialog.onButton(0);
    EXPECT_EQ(response, 1);
    EXPECT_FALSE(dialog.printInfo().has_value());
}

TEST_F(DrawingSizeDialogTest, PageLayoutOKKeepsTheNewPage)
{
    QLDrawingSizeWindowController dialog;
    dialog.initWith(3, 2, QLPrintSettings {}, PrintInfoWithPaint(576, 756));
    dialog.window();
    const DocumentPrintInfo wide = PrintInfoWithPaint(1000, 500);
    dialog.pageLayoutDidEnd(1, wide.pageFormat);
    EXPECT_EQ(dialog.printPageSize(), QSizeF(1000, 500));
    // With pages of 1000 x 500, 1224 / 1000 allows 2 across, so the count drops from 3. Down, 1224
    // / 500 would allow 3, and the existing 2 is kept, not raised.
    EXPECT_EQ(dialog.pageWidth(), 2);
    EXPECT_EQ(dialog.pageHeight(), 2);
    dialog.onButton(0);
    EXPECT_TRUE(dialog.printInfo().has_value());

    // Through the panel: what is chosen there is taken; the print scale is not offered here.
    QLDrawingSizeWindowController viaPanel;
    viaPanel.initWith(1, 1, QLPrintSettings {}, PrintInfoWithPaint(576, 756));
    viaPanel.window();
    fRunner.setHandler([](QWidget* window, ScriptedModalRunner&) {
        auto* scale = window->findChild<QWidget*>(QStringLiteral("scaleField"));
        auto* landscape = window->findChild<QRadioButton*>(QStringLiteral("landscapeButton"));
        auto* ok = window->findChild<QPushButton*>(QStringLiteral("okButton"));
        // A fatal assertion inside the handler returns from the handler only; the test body goes
        // on after runPageLayout.
        ASSERT_TRUE(scale && landscape && ok);
        EXPECT_TRUE(scale->isHidden());
        // Landscape has to be chosen before OK, since OK ends the panel and hands over the layout
        // as it stands.
        landscape->click();
        ok->click();
    });
    viaPanel.runPageLayout();
    ASSERT_TRUE(viaPanel.printInfo().has_value());
    EXPECT_EQ(viaPanel.printInfo()->pageFormat.orientation(), QPageLayout::Landscape);
    EXPECT_GT(viaPanel.printPageSize().width(), viaPanel.printPageSize().height());
}

// Adds nothing to the print fixture; it only gives these tests their own suite name.
class PageCountsTest : public print_test::PrintExportFixture { };

TEST_F(PageCountsTest, CountsAreClampedToTheLargestDrawing)
{
    // The fixture's print information is empty: the 730 x 552 point page, at most 2 down
    // and 3 across, measured in the frame's units.
    auto* frame = dynamic_cast<DocumentFrame*>(fDoc.GetFrame());
    ASSERT_NE(frame, nullptr);
    const CRect page = frame->GetPageSize();
    const double h = page.bottom - page.top, w = page.right - page.left;
    // Height comes before width in the rectangle. Sizes are multiples of the frame's own page, so
    // the expected counts do not depend on its units.
    AddBlackRect(CoordRect(0, 0, 0.5 * h, 0.5 * w));
    EXPECT_EQ(ComputeDrawingPageCounts(fLayer, &fDoc, 1.0f), 65536 + 1);
    // 1.5 pages down and 2.5 across round up to 2 and 3. With the factor 0.5 below, the same
    // shapes cover 0.75 and 1.25 pages, which gives 1 down and 2 across.
    AddBlackRect(CoordRect(0, 0, 1.5 * h, 2.5 * w));
    EXPECT_EQ(ComputeDrawingPageCounts(fLayer, &fDoc, 1.0f), 3 * 65536 + 2);
    // At ratio 2 a page covers half as much.
    EXPECT_EQ(ComputeDrawingPageCounts(fLayer, &fDoc, 0.5f), 2 * 65536 + 1);
    // Far-out shapes stay within the limits each way, never spilling into the other half.
    AddBlackRect(CoordRect(0, 0, 1e9, 2e9));
    // Down is the lower half of the packed value, so an unlimited count there would carry into the
    // pages across. Limiting each direction before packing keeps the result at 3 and 2.
    EXPECT_EQ(ComputeDrawingPageCounts(fLayer, &fDoc, 1.0f), 3 * 65536 + 2);
    // A ratio of 0 and a missing document leave one page.
    EXPECT_EQ(ComputeDrawingPageCounts(fLayer, &fDoc, 0.0f), 65536 + 1);
    EXPECT_EQ(ComputeDrawingPageCounts(nullptr, nullptr, 1.0f), 65536 + 1);
}

} // namespace
