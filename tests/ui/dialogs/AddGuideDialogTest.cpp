/*
 * Types guide positions into the add-guide dialog and checks what it accepts and which guide
 * reaches the document frame. The base fixture supplies the frame; SetUp() gives it a known size,
 * and Open() then builds a dialog on it and starts a held sheet. Typed values are lengths in the
 * document's units, measured from the ruler origin, while stored guide positions count 72 units to
 * the inch.
 */
#include "ui/dialogs/QLAddGuideWindowController.h"

#include "app/view/DocumentFrame.h"
#include "tests/ui/dialogs/SelectionDialogFixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <cmath>

namespace {

const QString kOutside = QStringLiteral("Specified value is outside of the current drawing area.");

// A decimal-inch drawing one page across and two down, 72 units an inch.
class AddGuideDialogTest : public dialog_test::SelectionDialogFixture {
protected:
    void SetUp() override
    {
        SelectionDialogFixture::SetUp();
        // Pages across go in the upper 16 bits and pages down in the lower ones: 1 * 65536 + 2 =
        // 65538.
        fFrame->SetDrawingSizeInPages(1 * 65536 + 2);
        // Inches() reads the frame's extent, so the extent is refreshed after the size changes.
        fFrame->UpdateExtentAndMaxZoom();
    }
    // Replaces fDialog, so a reference from an earlier Open() is no longer valid. Frame settings
    // the dialog should start with have to be made before the call.
    QLAddGuideWindowController& Open()
    {
        fDialog = std::make_unique<QLAddGuideWindowController>();
        fDialog->createWindowControllerWith(fFrame);
        fDialog->window();
        // A held sheet stays open until the dialog ends it, so fResponse remains -1 while a test
        // types.
        fRunner.setHoldsSheets(true);
        fRunner.beginSheet(fDialog->window(), &fParent, [this](int r) { fResponse = r; });
        return *fDialog;
    }
    // Typed key by key, as the length formatter checks each.
    void Type(const char* text)
    {
        fDialog->locationTextFiled()->clear();
        QTest::keyClicks(fDialog->locationTextFiled(), QString::fromLatin1(text));
    }
    bool ShowsError() const
    {
        // isHidden() tells whether the label itself was hidden, so it works even though the parent
        // window is not shown.
        return !fDialog->errorMessageLabel()->isHidden()
            && fDialog->errorMessageLabel()->text() == kOutside;
    }
    // The drawing's height and width in inches.
    double Inches(bool vertical) const
    {
        // The flag is the direction of the guide, not of the measurement: a vertical guide moves
        // across the width, a horizontal one along the height.
        const CoordRect e = fFrame->GetZoomedExtent();
        return (vertical ? e.Width() : e.Height()) / 72.0;
    }

    QWidget fParent;
    int fResponse = -1;
    std::unique_ptr<QLAddGuideWindowController> fDialog;
};

TEST_F(AddGuideDialogTest, ValuesOutsideTheDrawingDisableAdd)
{
    QLAddGuideWindowController& dialog = Open();
    EXPECT_FALSE(dialog.addButton()->isEnabled());
    EXPECT_TRUE(dialog.errorMessageLabel()->isHidden());
    EXPECT_TRUE(dialog.xAxis()->isHidden());
    // Zero lies on the edge of the drawing and counts as inside.
    Type("0");
    EXPECT_TRUE(dialog.addButton()->isEnabled());
    EXPECT_FALSE(ShowsError());
    const double height = Inches(false);
    // The later switch to a vertical guide needs a value that fits the height but not the width.
    ASSERT_GT(height, Inches(true));
    Type(QByteArray::number(height + 0.1).constData());
    EXPECT_TRUE(ShowsError());
    EXPECT_FALSE(dialog.addButton()->isEnabled());
    Type(QByteArray::number(height - 0.5).constData());
    EXPECT_FALSE(ShowsError());
    // Fits the height, not the width.
    dialog.verticalRadio()->click();
    EXPECT_TRUE(ShowsError());
    EXPECT_FALSE(dialog.horizontalRadio()->isChecked());
    EXPECT_FALSE(dialog.xAxis()->isHidden());
    EXPECT_TRUE(dialog.yAxis()->isHidden());
    dialog.locationTextFiled()->clear();
    QTest::keyClick(dialog.locationTextFiled(), Qt::Key_Backspace);
    EXPECT_FALSE(dialog.addButton()->isEnabled());
}

TEST_F(AddGuideDialogTest, AddsTheGuideFromTheRulerOriginWithoutAnUndoStep)
{
    // For a vertical guide the second coordinate, 36, is the offset. So -0.25 inch lands at -18 +
    // 36 = 18, still inside, and 2 inches at 144 + 36 = 180.
    fFrame->SetRulerOrigin(CoordPoint(72, 36));
    QLAddGuideWindowController& dialog = Open();
    dialog.verticalRadio()->click();
    Type("-0.25"); // left of the origin, inside the drawing
    EXPECT_FALSE(ShowsError());
    Type("2");
    dialog.addButton()->click();
    EXPECT_EQ(fResponse, 1);
    ASSERT_EQ(fFrame->GetGuides().GetCount(), 1u);
    EXPECT_EQ(fFrame->GetGuides()[0].fFlags, 1);
    EXPECT_FLOAT_EQ(fFrame->GetGuides()[0].fPosition, 2 * 72 + 36);
    EXPECT_EQ(fUndo->undoCount(), 0);
}

TEST_F(AddGuideDialogTest, FeetAndInchesArriveAsLengths)
{
    fDoc.fUnits.fDefUnits = 1028;
    // Four pages down make the drawing high enough for a guide at 30 inches.
    fFrame->SetDrawingSizeInPages(1 * 65536 + 4);
    fFrame->UpdateExtentAndMaxZoom();
    ASSERT_GT(Inches(false), 30);
    QLAddGuideWindowController& dialog = Open();
    Type("2'6");
    ASSERT_TRUE(dialog.addButton()->isEnabled());
    dialog.addButton()->click();
    // 2 feet 6 is 2 * 12 + 6 = 30 inches, which is stored as 30 * 72 = 2160.
    EXPECT_DOUBLE_EQ(dialog.location().toDouble(), 30);
    ASSERT_EQ(fFrame->GetGuides().GetCount(), 1u);
    EXPECT_FLOAT_EQ(fFrame->GetGuides()[0].fPosition, 30 * 72);
    EXPECT_EQ(fFrame->GetGuides()[0].fFlags, 0);
}

TEST_F(AddGuideDialogTest, AZeroZoomOrResolutionGivesTheErrorNotInfinity)
{
    // The first pass zeroes the zoom, the second the resolution. Both are restored at the end of a
    // pass, so the two cases do not mix.
    for (int which = 0; which < 2; ++which) {
        SCOPED_TRACE(which);
        if (which == 0)
            fFrame->SetZoom(0);
        else
            fFrame->SetUnitResolution(0);
        QLAddGuideWindowController& dialog = Open();
        EXPECT_FALSE(dialog.coord2DocUnits(100).has_value());
        Type("1");
        EXPECT_TRUE(ShowsError());
        EXPECT_FALSE(dialog.addButton()->isEnabled());
        // Called directly, past the disabled button: the method itself must also refuse to add a
        // guide.
        dialog.addGuide();
        EXPECT_EQ(fFrame->GetGuides().GetCount(), 0u);
        fFrame->SetZoom(1);
        fFrame->SetUnitResolution(72);
    }
}

TEST_F(AddGuideDialogTest, CancelAddsNothing)
{
    QLAddGuideWindowController& dialog = Open();
    Type("1");
    dialog.cancel();
    EXPECT_EQ(fResponse, 0);
    EXPECT_EQ(fFrame->GetGuides().GetCount(), 0u);
}

} // namespace
