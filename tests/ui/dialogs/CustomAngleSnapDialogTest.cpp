/*
 * Checks the dialog for a custom angle snap, which is held as a number of steps in a full circle,
 * so the angle is 360 divided by that number. Typing an angle picks the nearest whole step count,
 * and stepping changes the count and rewrites the angle. Open() prepares a dialog with a starting
 * snap, an angle unit and a number of decimals, and the tests then work on its controls.
 */
#include "ui/dialogs/QLCustomAngleSnapController.h"

#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/ScriptedModalRunner.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include <gtest/gtest.h>

namespace {

class CustomAngleSnapDialogTest : public ::testing::Test {
protected:
    void SetUp() override { fPrevious = AppKitServices::setModalRunner(&fRunner); }
    void TearDown() override
    {
        // The dialog is destroyed first, while the scripted runner is still installed.
        fDialog.reset();
        AppKitServices::setModalRunner(fPrevious);
    }

    // A new call destroys the former dialog, so a returned reference lasts until the next Open().
    QLCustomAngleSnapController& Open(int16_t snap, int16_t unit = 0, int16_t places = 2)
    {
        fDialog = std::make_unique<QLCustomAngleSnapController>();
        fDialog->initWith(snap, unit, places);
        fDialog->window();
        return *fDialog;
    }
    void Type(const char* text)
    {
        fDialog->angleSnapField()->setText(QString::fromLatin1(text));
        // setText() does not send textEdited, which Qt keeps for changes by the user, so it is
        // emitted by hand.
        emit fDialog->angleSnapField()->textEdited(fDialog->angleSnapField()->text());
    }
    // Expected texts come from the dialog's own formatter, so they follow its unit and number of
    // decimals.
    QString Angle(double degrees) const
    {
        return fDialog->angleFormatter().stringForObjectValue(float(degrees));
    }

    ScriptedModalRunner fRunner;
    ModalRunner* fPrevious = nullptr;
    std::unique_ptr<QLCustomAngleSnapController> fDialog;
};

TEST_F(CustomAngleSnapDialogTest, TypedAnglesBecomeTheNearestStepCount)
{
    QLCustomAngleSnapController& dialog = Open(24);
    // 360 / 15 is exactly 24, so there is nothing to explain and OK is enabled.
    Type("15");
    EXPECT_EQ(dialog.angleSnap(), 24);
    EXPECT_TRUE(dialog.angleSnapDescriptionField()->isHidden());
    EXPECT_TRUE(dialog.okButton()->isEnabled());

    // 360 / 7 is about 51.43, so the count becomes 51. Its angle is about 7.06 and not 7, hence
    // the hint and the disabled OK.
    Type("7");
    EXPECT_EQ(dialog.angleSnap(), 51);
    EXPECT_EQ(dialog.angleSnapStepper()->value(), 51);
    EXPECT_FALSE(dialog.angleSnapDescriptionField()->isHidden());
    EXPECT_EQ(dialog.angleSnapDescriptionField()->text(),
        QStringLiteral("The closest possible snap value is %1.").arg(Angle(360.0 / 51)));
    EXPECT_FALSE(dialog.okButton()->isEnabled());
    EXPECT_EQ(dialog.angleSnapField()->text(), QStringLiteral("7")); // left as typed

    // 360 / 0.001 would be 360000 steps; the count stops at 32767, the largest signed 16-bit
    // value.
    Type("0.001");
    EXPECT_EQ(dialog.angleSnap(), 32767);

    const QString before = dialog.angleSnapDescriptionField()->text();
    // Text that is no angle disables OK but leaves the last hint standing.
    Type("x");
    EXPECT_FALSE(dialog.okButton()->isEnabled());
    EXPECT_EQ(dialog.angleSnapDescriptionField()->text(), before);
}

TEST_F(CustomAngleSnapDialogTest, OpensAtTheSnapTheUnitOrEight)
{
    EXPECT_EQ(Open(12).angleSnap(), 12);
    // A snap of 0 means none is set. A positive unit then serves as the count, and with a negative
    // one the count is 8, which is 45 degrees.
    EXPECT_EQ(Open(0, 400).angleSnap(), 400);
    QLCustomAngleSnapController& dialog = Open(0, -2);
    EXPECT_EQ(dialog.angleSnap(), 8);
    EXPECT_EQ(dialog.angleSnapField()->text(), Angle(45));
}

TEST_F(CustomAngleSnapDialogTest, SteppingSkipsStepsThatShowTheSameAngle)
{
    QLCustomAngleSnapController& dialog = Open(100, 0, 0);
    const QString shown = dialog.angleSnapField()->text(); // 3.6 shown whole
    dialog.angleSnapStepper()->stepUp();
    const int n = dialog.angleSnap().value();
    // With no decimals 3.6 shows as 4, and so does 360 / 102, about 3.53. One step to 101 would
    // look like no change, so the stepper goes on until the shown angle differs, at 103 with about
    // 3.495.
    EXPECT_GT(n, 101);
    EXPECT_NE(Angle(360.0 / n), shown);
    // The count before still shows the old angle, so no step with a new text was jumped over.
    EXPECT_EQ(Angle(360.0 / (n - 1)), shown);
    EXPECT_EQ(dialog.angleSnapStepper()->value(), n);
    EXPECT_EQ(dialog.angleSnapField()->text(), Angle(360.0 / n));
    EXPECT_TRUE(dialog.okButton()->isEnabled());
}

TEST_F(CustomAngleSnapDialogTest, OkAndCancelEndTheSheet)
{
    QLCustomAngleSnapController& dialog = Open(8);
    QWidget parent;
    int response = -1;
    fRunner.setHoldsSheets(true);
    fRunner.beginSheet(dialog.window(), &parent, [&](int r) { response = r; });
    dialog.cancelAction();
    EXPECT_EQ(response, 0);
    // Cancel ended the first sheet, so the same window is started again for the OK case.
    fRunner.beginSheet(dialog.window(), &parent, [&](int r) { response = r; });
    // click() does nothing on a disabled button; a snap of 8 gives exactly 45 degrees, so OK is
    // enabled here.
    dialog.okButton()->click();
    EXPECT_EQ(response, 1);
}

// The field is named by its label, which leads to it.
TEST_F(CustomAngleSnapDialogTest, TheFieldIsNamedByItsLabel)
{
    QLCustomAngleSnapController& dialog = Open(24);
    auto* label = dialog.window()->findChild<QLabel*>(QStringLiteral("angleSnapLabel"));
    ASSERT_NE(label, nullptr);
    EXPECT_FALSE(label->text().isEmpty());
    EXPECT_EQ(label->buddy(), dialog.angleSnapField());
    EXPECT_FALSE(dialog.angleSnapField()->accessibleName().isEmpty());
}

} // namespace
