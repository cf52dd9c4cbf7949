/*
 * Each test opens the rotation dialog on the fixture's drawing, types an angle as degrees, minutes
 * and seconds, presses OK and checks the settings that come out. Open stores the document's angle
 * unit before it builds the dialog, and Enter fills the fields and reads the result, so Open has
 * to come first. Some tests pass the settings on to RotateSelection to see the undo steps. The
 * selection made beforehand decides whether the entry is an absolute angle, a turn, or a turn
 * about a shared middle.
 */
#include "ui/dialogs/QLRotationWindowController.h"

#include "app/view/ArrangeBridges.h"
#include "engine/shapes/DBPoint.h"
#include "tests/ui/dialogs/SelectionDialogFixture.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>

#include <cmath>

namespace {

class RotationDialogTest : public dialog_test::SelectionDialogFixture {
protected:
    // May be called repeatedly in one test. Each call replaces the dialog, so a reference returned
    // by an earlier call is no longer valid.
    QLRotationWindowController& Open(int angleUnit, int places = 0)
    {
        // Written before the controller exists, since which fields are enabled and what they show
        // depend on the unit.
        fDoc.fUnits.fDefAngleUnits = EncodeAngleUnits(angleUnit);
        fDoc.fUnits.fDefAnglePlaces = int16_t(places);
        fDialog = std::make_unique<QLRotationWindowController>();
        fDialog->createWindowControllerWith(fFrame);
        fDialog->window();
        return *fDialog;
    }
    // Types the angle and presses OK.
    RotSettings Enter(const char* degrees, const char* minutes = "", const char* seconds = "",
        bool clockwise = false)
    {
        fDialog->fAngleDegrees()->setText(QString::fromLatin1(degrees));
        fDialog->fAngleMinutes()->setText(QString::fromLatin1(minutes));
        fDialog->fAngleSeconds()->setText(QString::fromLatin1(seconds));
        // click() toggles the box, so this gives clockwise only on a freshly opened dialog whose
        // box is still clear.
        if (clockwise)
            fDialog->fClockCheckbox()->click();
        fDialog->okAction();
        return fDialog->getRotSetting();
    }

    // As a member of the derived class it is destroyed before the runner and view in the base
    // fixture.
    std::unique_ptr<QLRotationWindowController> fDialog;
};

struct AngleCase {
    int unit;
    int places;
    const char* degrees;
    const char* minutes;
    const char* seconds;
    bool clockwise;
    int16_t d, m, s; // the rotation that results
};

TEST_F(RotationDialogTest, EntriesConvertIntoTheRotation)
{
    // The first row carries from the right: 70 seconds are 1 minute 10, 75 + 1 minutes are 1
    // degree 16, giving 11° 16' 10". A negative or clockwise entry is brought into one turn: -90
    // becomes 270, and 10 clockwise becomes 350. With one decimal place 12.34 is first rounded to
    // 12.3, and 0.3 of a degree is 18 minutes.
    const AngleCase cases[] = {
        {-2, 0, "10", "75", "70", false, 11, 16, 10}, // seconds and minutes carry
        {-1, 0, "20", "90", "", false, 21, 30, 0},
        {400, 0, "100", "", "", false, 90, 0, 0}, // 400 units a turn
        {0, 0, "-90", "", "", false, 270, 0, 0}, {0, 0, "10", "", "", true, 350, 0, 0},
        {0, 0, "12.6", "", "", false, 13, 0, 0}, // whole degrees round
        {0, 1, "12.34", "", "", false, 12, 18, 0}, // tenths
    };
    for (const AngleCase& c : cases) {
        SCOPED_TRACE(std::string(c.degrees) + " in unit " + std::to_string(c.unit));
        Open(c.unit, c.places);
        const RotSettings settings = Enter(c.degrees, c.minutes, c.seconds, c.clockwise);
        const RotSketcherBlock& b = fDialog->block();
        EXPECT_EQ(b.fDegree, c.d);
        EXPECT_EQ(b.fMinute, c.m);
        EXPECT_EQ(b.fSecond, c.s);
        EXPECT_NEAR(settings.angle, c.d + c.m / 60.0 + c.s / 3600.0, 1e-4);
        EXPECT_EQ(settings.about, 1);
        EXPECT_EQ(fRunner.runs().size(), 0u); // ended no sheet it was not shown in
    }
}

TEST_F(RotationDialogTest, OneShapeTakesTheEntryAsItsNewAngle)
{
    CQLRectangle* rect = AddSelectedRect(CoordRect(10, 10, 50, 90));
    // With a single shape selected the dialog starts from this angle, and the result is the
    // difference to the entry: 45 - 30 = 15.
    rect->fAngle = 30;
    Open(0);
    EXPECT_EQ(fDialog->fAngleDegrees()->text(), QStringLiteral("30"));
    EXPECT_FALSE(fDialog->fAngleMinutes()->isEnabled());
    RotSettings settings = Enter("45");
    EXPECT_FLOAT_EQ(settings.angle, 15);
    RotateSelection(fLayer, settings);
    EXPECT_EQ(fUndo->undoCount(), 1);
    EXPECT_EQ(fUndo->undoActionName(), QStringLiteral("Rotate"));

    // The first rotation changed the shape, so its angle is put back by hand. That adds no undo
    // step, and entering 30 now gives 30 - 30 = 0.
    rect->fAngle = 30;
    Open(0);
    settings = Enter("30");
    EXPECT_EQ(settings.angle, 0);
    RotateSelection(fLayer, settings);
    EXPECT_EQ(fUndo->undoCount(), 1); // nothing turned, no step
}

TEST_F(RotationDialogTest, DegreesAndMinutesShowTheRoundedStoredAngle)
{
    CQLRectangle* rect = AddSelectedRect(CoordRect(10, 10, 50, 90));
    // 12° 59' 40" rounds to 60 minutes, which must carry into the degrees: the fields show 13 and
    // 0, not 12 and 60.
    rect->fAngle = float(12 + 59 / 60.0 + 40 / 3600.0);
    Open(-1);
    EXPECT_EQ(fDialog->fAngleDegrees()->text(), QStringLiteral("13"));
    EXPECT_EQ(fDialog->fAngleMinutes()->text(), QStringLiteral("0"));
    EXPECT_FALSE(fDialog->fAngleSeconds()->isEnabled());
    EXPECT_TRUE(fDialog->fAngleSeconds()->text().isEmpty());
}

TEST_F(RotationDialogTest, TheRadioButtonsChooseWhatTheShapesTurnAbout)
{
    AddSelectedRect(CoordRect(10, 10, 50, 90));
    AddSelectedRect(CoordRect(100, 100, 150, 190));
    Open(0);
    EXPECT_TRUE(fDialog->fCenter()->isChecked());
    fDialog->fDatum()->click();
    EXPECT_FALSE(fDialog->fCenter()->isChecked());
    EXPECT_EQ(Enter("10").about, 2);
    EXPECT_FALSE(fDialog->choseReferencePoint());

    // A new dialog is needed because the first one has already been ended with OK.
    Open(0);
    fDialog->fRefPoint()->click();
    EXPECT_TRUE(fDialog->fRefPoint()->isChecked());
    EXPECT_FALSE(fDialog->fDatum()->isChecked());
    const RotSettings settings = Enter("10");
    EXPECT_EQ(settings.about, 3);
    EXPECT_TRUE(fDialog->choseReferencePoint());
    EXPECT_EQ(MakeRotateToolParameters(settings).value(QStringLiteral("fabout")).toInt(), 3);
}

// Linked shapes turn together about the middle of the selected shapes, whatever else lies on
// the layer.
TEST_F(RotationDialogTest, LinkedShapesTurnAboutTheMiddleOfTheSelection)
{
    // Would move the middle to 200, 190 if it were counted in; the two selected shapes alone span
    // 0 to 20 and 0 to 80, which gives 10, 40.
    AddBlackRect(CoordRect(300, 300, 400, 380)); // not selected
    CQLRectangle* a = AddSelectedRect(CoordRect(0, 0, 20, 40));
    CQLRectangle* b = AddSelectedRect(CoordRect(0, 40, 20, 80));
    // The rectangles touch along the edge at 40. 5 - i pairs point 2 of one with point 3 of the
    // other, and 3 with 2.
    for (int i : {2, 3})
        ShareLinkWith(a->GetShapeDBPoint(i), a, i, b->GetShapeDBPoint(5 - i), b, 5 - i);
    ASSERT_TRUE(Layer::CountLinksWithinSelection(fLayer));
    Open(0);
    const RotSettings settings = Enter("90");
    EXPECT_EQ(settings.about, 3);
    EXPECT_FLOAT_EQ(settings.pointV, 10);
    EXPECT_FLOAT_EQ(settings.pointH, 40);
    // Turned at once, not handed to the point tool.
    EXPECT_FALSE(fDialog->choseReferencePoint());
}

TEST_F(RotationDialogTest, RegisteredForTheRotateCommandAndEndsItsSheet)
{
    RegisterRotationDialog();
    std::unique_ptr<QLFrameDialog> made
        = QLFrameDialog::make(QLRotationDialog::kIdentifier, fFrame);
    auto* dialog = dynamic_cast<QLRotationWindowController*>(made.get());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->frame(), fFrame);
    QWidget parent;
    int response = -1;
    // The sheet stays up until an action ends it, so the response seen comes from cancelAction or
    // okAction.
    fRunner.setHoldsSheets(true);
    fRunner.beginSheet(dialog->window(), &parent, [&](int r) { response = r; });
    dialog->cancelAction();
    EXPECT_EQ(response, 0);
    fRunner.beginSheet(dialog->window(), &parent, [&](int r) { response = r; });
    dialog->okAction();
    EXPECT_EQ(response, 1);
}

} // namespace
