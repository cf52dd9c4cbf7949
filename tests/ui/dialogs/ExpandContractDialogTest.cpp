/*
 * Drives the expand/contract dialog as a sheet over one selected 40 × 20 rectangle and checks the
 * preview, the stored ratios, the drawing and the undo title. Open builds a fresh controller and
 * starts its sheet; the tests then fill the fields, call the actions directly and read the sheet's
 * answer from fResponse. Field text and stored ratio are separate states: typing moves the preview
 * labels, while the stored ratio waits for a later step.
 */
#include "ui/dialogs/QLExpandContractWindowController.h"

#include "engine/dimensions/Units.h"
#include "tests/ui/dialogs/SelectionDialogFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace {

class ExpandContractDialogTest : public dialog_test::SelectionDialogFixture {
protected:
    void SetUp() override
    {
        SelectionDialogFixture::SetUp();
        FillDimUnitDS(fUnits, kUnitDecimalInches, 2, 72);
        fRect = AddSelectedRect(CoordRect(100, 100, 120, 140)); // 40 × 20
    }
    QLExpandContractWindowController& Open()
    {
        fDialog = std::make_unique<QLExpandContractWindowController>();
        fDialog->initWith(CoordPoint(20, 40), fUnits, fLayer);
        fDialog->window();
        // Holding keeps the sheet open until an action ends it, so fResponse stays at -1 for as
        // long as the dialog refuses to close.
        fRunner.setHoldsSheets(true);
        fRunner.beginSheet(fDialog->window(), &fParent, [this](int r) { fResponse = r; });
        return *fDialog;
    }
    void Type(QLineEdit* field, const char* text)
    {
        field->setText(QString::fromLatin1(text));
        // QLineEdit::setText does not emit textEdited, so the signal is sent by hand to make the
        // dialog take the text as typed.
        emit field->textEdited(field->text());
    }
    QString Shown(double coordinates) const
    {
        // Uses the dialog's own units, so a test can name a length in drawing coordinates, such as
        // 60, and compare it with a label's text.
        QLDistanceFormatter formatter;
        formatter.setDimUnitDS(fUnits);
        return formatter.stringForObjectValue(coordinates);
    }

    DimUnitDS fUnits;
    CQLRectangle* fRect = nullptr;
    QWidget fParent;
    int fResponse = -1;
    std::unique_ptr<QLExpandContractWindowController> fDialog;
};

TEST_F(ExpandContractDialogTest, LinkedPercentagesPreviewAndExpandAboutTheMiddle)
{
    QLExpandContractWindowController& dialog = Open();
    EXPECT_EQ(dialog.widthRatioTextField()->text(), QStringLiteral("100"));
    EXPECT_TRUE(dialog.linkedCheckButton()->isChecked());
    Type(dialog.widthRatioTextField(), "150");
    EXPECT_EQ(dialog.heightRatioTextField()->text(), QStringLiteral("150"));
    EXPECT_EQ(dialog.widthLabel()->text(), Shown(60));
    EXPECT_EQ(dialog.heightLabel()->text(), Shown(30));
    EXPECT_EQ(dialog.widthRatio(), 1.0f); // the preview stores nothing
    emit dialog.widthRatioTextField()->editingFinished();
    dialog.okAction();
    EXPECT_EQ(fResponse, 1);
    const CoordRect r = fRect->GetExtents();
    EXPECT_FLOAT_EQ(r.Width(), 60);
    EXPECT_FLOAT_EQ(r.Height(), 30);
    // The middle stays at h 120, v 110: half of 60 to the left gives 90, and half of 30 upwards
    // gives 95.
    EXPECT_FLOAT_EQ(r.left, 90);
    EXPECT_FLOAT_EQ(r.top, 95);
    EXPECT_EQ(fUndo->undoActionName(), QStringLiteral("Expand"));
}

TEST_F(ExpandContractDialogTest, TheUndoTitleFollowsTheRatios)
{
    struct Case {
        const char* width;
        const char* height;
        const char* title;
    };
    for (const Case& c : {Case {"50", "200", "Resize"}, Case {"100", "100", "Resize"},
             Case {"50", "50", "Contract"}}) {
        SCOPED_TRACE(c.title);
        QLExpandContractWindowController& dialog = Open();
        // While the box is checked the height ratio follows the width, so a pair such as 50 and
        // 200 needs it off.
        dialog.linkedCheckButton()->click();
        dialog.widthRatioTextField()->setText(QString::fromLatin1(c.width));
        dialog.heightRatioTextField()->setText(QString::fromLatin1(c.height));
        dialog.okAction();
        EXPECT_EQ(fResponse, 1);
        EXPECT_EQ(fUndo->undoActionName(), QString::fromLatin1(c.title));
        // Brings the rectangle back to 40 × 20, so that each case scales the same shape.
        fUndo->undo();
    }
}

TEST_F(ExpandContractDialogTest, AnEmptyEntryShowsAndKeepsTheStoredRatio)
{
    QLExpandContractWindowController& dialog = Open();
    Type(dialog.widthRatioTextField(), "");
    // With nothing readable typed, the preview falls back on the stored ratio: 40 × 1.0 = 40.
    EXPECT_EQ(dialog.widthLabel()->text(), Shown(40));
    emit dialog.widthRatioTextField()->editingFinished();
    EXPECT_EQ(dialog.widthRatioTextField()->text(), QStringLiteral("100"));
    EXPECT_EQ(dialog.widthRatio(), 1.0f);
}

TEST_F(ExpandContractDialogTest, RatioModeShowsFactors)
{
    QLExpandContractWindowController& dialog = Open();
    dialog.widthRatioTextField()->setText(QStringLiteral("150"));
    dialog.scaleByPopUpButton()->setCurrentIndex(1);
    dialog.scaleByPopUpAction();
    EXPECT_EQ(dialog.widthRatioTextField()->text(), QStringLiteral("1.50"));
    EXPECT_EQ(dialog.heightRatioTextField()->text(), QStringLiteral("1.50"));
}

TEST_F(ExpandContractDialogTest, ScalingBeyondTheDrawingIsRefused)
{
    QLExpandContractWindowController& dialog = Open();
    // 2000% would make the rectangle 800 wide about its middle at 120, putting its left edge at
    // -280.
    dialog.widthRatioTextField()->setText(QStringLiteral("2000"));
    dialog.okAction();
    EXPECT_EQ(fResponse, -1); // the sheet stays
    ASSERT_EQ(fAlerts.count(), 1);
    EXPECT_EQ(fAlerts.last().alert.messageText,
        QStringLiteral(
            "The object(s) cannot be expanded/contracted beyond the edge of the drawing."));
    EXPECT_EQ(fAlerts.last().window, dialog.window());
    EXPECT_FLOAT_EQ(fRect->GetExtents().Width(), 40);
    EXPECT_EQ(fUndo->undoCount(), 0);
}

} // namespace
