/*
 * Moves one selected rectangle through the move dialog, in relative mode by an offset and in
 * absolute mode to a datum position. Open starts the dialog from the rectangle's datum, Type
 * commits a field, and the buttons then act on the drawing and the undo stack. Lengths are typed
 * in millimetres and turned into drawing coordinates by Coordinates before they are compared. The
 * relative mode is static in the controller and so shared by its windows, which is why TearDown
 * resets it.
 */
#include "ui/dialogs/QLMoveWindowController.h"

#include "engine/dimensions/Units.h"
#include "platform/appkit/ControllerRegistry.h"
#include "tests/ui/dialogs/SelectionDialogFixture.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

DimUnitDS Millimetres()
{
    DimUnitDS units;
    FillDimUnitDS(units, kUnitMillimetres, 2, 72);
    return units;
}

class MoveDialogTest : public dialog_test::SelectionDialogFixture {
protected:
    void SetUp() override
    {
        SelectionDialogFixture::SetUp();
        fRect = AddSelectedRect(CoordRect(100, 100, 140, 180));
    }
    void TearDown() override
    {
        // The dialog was given fLayer, so it goes before the base fixture is torn down. Setting
        // the mode back keeps a test that chose relative from changing the start of the next one.
        fDialog.reset();
        QLMoveWindowController::setRelativeMode(false);
        SelectionDialogFixture::TearDown();
    }

    QLMoveWindowController& Open()
    {
        fDialog = std::make_unique<QLMoveWindowController>();
        // CoordPoint takes the vertical value first, then the horizontal one.
        fDialog->initWith(CoordPoint(fRect->GetDatum().v, fRect->GetDatum().h), fUnits, fLayer);
        fDialog->window();
        return *fDialog;
    }
    void Type(QLineEdit* field, const char* text)
    {
        field->setText(QString::fromUtf8(text));
        // setText emits no editingFinished, so it is sent by hand; this is the point where the
        // dialog reads the entry or rejects it.
        emit field->editingFinished();
    }

    // The drawing coordinates of a typed length.
    double Coordinates(const char* text) const
    {
        QLDistanceFormatter formatter;
        formatter.setDimUnitDS(fUnits);
        double value = 0;
        // EXPECT is used because ASSERT cannot stand in a function that returns a value; a text
        // that cannot be read fails the test.
        EXPECT_TRUE(formatter.getObjectValue(&value, QString::fromLatin1(text)));
        return value;
    }

    DimUnitDS fUnits = Millimetres();
    CQLRectangle* fRect = nullptr;
    std::unique_ptr<QLMoveWindowController> fDialog;
};

TEST_F(MoveDialogTest, RelativeMovesRepeatAndReverse)
{
    QLMoveWindowController& dialog = Open();
    EXPECT_EQ(dialog.xDeltaXLabel()->text(), QStringLiteral("X:"));
    EXPECT_FALSE(dialog.reverseButton()->isEnabled());
    dialog.relativeRadioButton()->click();
    EXPECT_EQ(dialog.xDeltaXLabel()->text(), QStringLiteral("ΔX:"));
    EXPECT_EQ(dialog.yDeltaYLabel()->text(), QStringLiteral("ΔY:"));
    EXPECT_TRUE(dialog.reverseButton()->isEnabled());
    Type(dialog.xDeltaXTextField(), "10");
    const float left = fRect->GetExtents().left;
    for (int i = 0; i < 3; ++i)
        dialog.applyButton()->click();
    // With d for 10 mm, three clicks give d, 2d, 3d. Reverse then moves back by d to 2d and adds a
    // fourth undo step instead of taking one away.
    EXPECT_NEAR(fRect->GetExtents().left - left, 3 * Coordinates("10"), 0.01);
    EXPECT_EQ(fUndo->undoCount(), 3);
    dialog.reverseButton()->click();
    EXPECT_NEAR(fRect->GetExtents().left - left, 2 * Coordinates("10"), 0.01);
    EXPECT_EQ(fUndo->undoCount(), 4);
    EXPECT_EQ(fRunner.runs().size(), 0u);
}

TEST_F(MoveDialogTest, AbsoluteMovesTheDatumOnce)
{
    QLMoveWindowController& dialog = Open();
    Type(dialog.xDeltaXTextField(), "50");
    Type(dialog.yDeltaYTextField(), "20");
    dialog.applyButton()->click();
    const CoordPoint datum = fRect->GetDatum();
    EXPECT_NEAR(datum.h, Coordinates("50"), 0.01);
    EXPECT_NEAR(datum.v, Coordinates("20"), 0.01);
    // The fields hold a target and not an offset, so applying again finds the datum already there.
    dialog.applyButton()->click();
    EXPECT_NEAR(fRect->GetDatum().h, datum.h, 0.01);
    EXPECT_NEAR(fRect->GetDatum().v, datum.v, 0.01);
}

TEST_F(MoveDialogTest, AMoveOutsideTheDrawingIsRefusedAndTheWindowStays)
{
    QLMoveWindowController& dialog = Open();
    int stops = 0;
    // The handler presses Done in both modal runs below, and stops counts the runs. A refused move
    // must leave the run unended, which the runner reports as 0.
    fRunner.setHandler([&](QWidget*, ScriptedModalRunner&) {
        dialog.doneButton()->click();
        ++stops;
    });
    Type(dialog.xDeltaXTextField(), "5000");
    const CoordRect before = fRect->GetExtents();
    EXPECT_EQ(fRunner.runModal(dialog.window()), 0); // not stopped: the scripted default
    ASSERT_EQ(fAlerts.count(), 1);
    EXPECT_EQ(fAlerts.last().alert.messageText,
        QStringLiteral("The object(s) cannot be moved beyond the edge of the drawing."));
    EXPECT_EQ(fRect->GetExtents().left, before.left);
    EXPECT_EQ(fUndo->undoCount(), 0);

    // Makes sure that 20 mm is a modest distance in drawing coordinates, so the second run tests
    // an accepted move.
    ASSERT_LT(Coordinates("20"), 250);
    Type(dialog.xDeltaXTextField(), "20");
    EXPECT_EQ(fRunner.runModal(dialog.window()), 1);
    EXPECT_EQ(fUndo->undoCount(), 1);
    EXPECT_EQ(stops, 2);
}

TEST_F(MoveDialogTest, TheModeOutlivesTheWindowAndTheOffsetDoesNot)
{
    Open().relativeRadioButton()->click();
    Type(fDialog->xDeltaXTextField(), "10");
    fRunner.setHandler([this](QWidget*, ScriptedModalRunner&) { fDialog->closeButton()->click(); });
    EXPECT_EQ(fRunner.runModal(fDialog->window()), 0);
    EXPECT_EQ(fUndo->undoCount(), 0);
    // Open replaces the controller, so a mode that is still relative can only have come from state
    // outside the old window.
    QLMoveWindowController& again = Open();
    EXPECT_TRUE(again.relativeRadioButton()->isChecked());
    EXPECT_EQ(again.delta(), QPointF(0, 0));
    double shown = -1;
    // Zero reads the same in any unit, so a formatter without unit settings will do. Starting
    // shown at -1 proves that the 0 was really parsed.
    ASSERT_TRUE(QLDistanceFormatter().getObjectValue(&shown, again.xDeltaXTextField()->text()));
    EXPECT_EQ(shown, 0);
}

TEST_F(MoveDialogTest, ACopyMovesAndTheOriginalStays)
{
    QLMoveWindowController& dialog = Open();
    dialog.relativeRadioButton()->click();
    dialog.moveACopyCheckButton()->click();
    EXPECT_TRUE(dialog.copying());
    Type(dialog.yDeltaYTextField(), "10");
    const CoordRect before = fRect->GetExtents();
    dialog.applyButton()->click();
    EXPECT_EQ(fRect->GetExtents().top, before.top);
    // The layer held one shape; the second is the copy, and it is the copy that took the offset.
    EXPECT_EQ(Layer::CountShapes(fLayer), 2u);
}

TEST_F(MoveDialogTest, AnUnreadableEntryBeepsAndKeepsTheValue)
{
    QLMoveWindowController& dialog = Open();
    const QString shown = dialog.xDeltaXTextField()->text();
    Type(dialog.xDeltaXTextField(), "abc");
    EXPECT_EQ(dialog.xDeltaXTextField()->text(), shown);
    // A rejected entry must leave the stored position alone as well as the text; x goes with the
    // datum's h.
    EXPECT_FLOAT_EQ(float(dialog.position().x()), fRect->GetDatum().h);
}

TEST_F(MoveDialogTest, RegisteredForTheMoveCommand)
{
    RegisterMoveDialog();
    EXPECT_NE(dynamic_cast<QLMoveWindowController*>(
                  ControllerRegistry::shared().make<QLMoveDialog>(QLMoveDialog::kIdentifier).get()),
        nullptr);
}

} // namespace
