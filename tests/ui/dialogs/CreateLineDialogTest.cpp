/*
 * Checks the dialog that asks for a line's length and angle, and the two formatters that turn such
 * values into text and back. A scripted modal runner stands in for the user: its handler edits the
 * fields while runModal() is in progress and then ends the dialog, and the getters are read
 * afterwards. Lengths are drawing units inside and millimetres on screen, ten units to one
 * millimetre.
 */
#include "ui/controls/QLAngleFormatter.h"
#include "ui/controls/QLDistanceFormatter.h"
#include "ui/dialogs/QLPCreateLineWindowController.h"

#include "engine/dimensions/Units.h"
#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/ControllerRegistry.h"
#include "platform/appkit/ScriptedModalRunner.h"

#include <QLineEdit>

#include <gtest/gtest.h>

namespace {

class CreateLineDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The runner is a member of the fixture, so TearDown() must put the former one back before
        // it is destroyed.
        fPrevious = AppKitServices::setModalRunner(&fRunner);
        FillDimUnitDS(fMillimetres, kUnitMillimetres, 2, 100);
    }
    void TearDown() override { AppKitServices::setModalRunner(fPrevious); }

    ScriptedModalRunner fRunner;
    ModalRunner* fPrevious = nullptr;
    DimUnitDS fMillimetres;
};

TEST_F(CreateLineDialogTest, OKGivesTheTypedLengthAndAngleAndCancelGivesZero)
{
    QLPCreateLineWindowController dialog(fMillimetres, 0, 1);
    // Runs inside runModal(). A failed ASSERT in here leaves just the handler, not the whole test.
    fRunner.setHandler([&](QWidget* window, ScriptedModalRunner&) {
        auto* length = window->findChild<QLineEdit*>(QStringLiteral("lengthField"));
        auto* angle = window->findChild<QLineEdit*>(QStringLiteral("angleField"));
        ASSERT_NE(length, nullptr);
        ASSERT_NE(angle, nullptr);
        // The defaults: 300 drawing units, shown in millimetres, and 60 degrees.
        EXPECT_EQ(length->text(), QStringLiteral("30.00 mm"));
        EXPECT_EQ(angle->text(), QString::fromUtf8("60.0°"));
        // Another unit than the field shows, so the text must be converted and not merely read as
        // a number.
        length->setText(QStringLiteral("2 cm"));
        angle->setText(QStringLiteral("90"));
        dialog.OKAction();
    });
    EXPECT_EQ(dialog.runModal(), 1);
    EXPECT_FLOAT_EQ(dialog.getLength(), 200); // 20 mm at 10 drawing units a millimetre
    EXPECT_FLOAT_EQ(dialog.getAngle(), 90);

    // The same dialog runs again with a new handler, so an earlier OK must not carry over into the
    // result.
    fRunner.setHandler([&](QWidget*, ScriptedModalRunner&) { dialog.cancelAction(); });
    EXPECT_EQ(dialog.runModal(), 0);
}

TEST_F(CreateLineDialogTest, TheRegistryMakesTheDialogForTheLineTool)
{
    ControllerRegistry registry;
    // The registry is a local object. The former shared one is kept and put back at the end,
    // before this one goes out of scope.
    ControllerRegistry* previous = ControllerRegistry::setShared(&registry);
    RegisterCreateShapeDialogs();
    std::unique_ptr<QLCreateLineDialog> dialog = QLCreateLineDialog::make(fMillimetres, 0, 0);
    ASSERT_NE(dialog, nullptr);
    // The queued answer ends the dialog without a handler, so no field is edited.
    fRunner.queueResponse(0);
    EXPECT_EQ(dialog->runModal(), 0);
    EXPECT_FLOAT_EQ(dialog->getLength(), 300); // unread fields keep the defaults
    EXPECT_FLOAT_EQ(dialog->getAngle(), 60);
    ControllerRegistry::setShared(previous);
}

TEST_F(CreateLineDialogTest, FormattersRoundTripAndRefuseWhatIsNoValue)
{
    QLDistanceFormatter distance;
    distance.setDimUnitDS(fMillimetres);
    double value = 0;
    // 123 units are 12.30 mm, so the two decimals lose nothing and the round trip can be checked
    // tightly.
    EXPECT_TRUE(distance.getObjectValue(&value, distance.stringForObjectValue(123)));
    EXPECT_NEAR(value, 123, 1e-6);
    EXPECT_FALSE(distance.getObjectValue(&value, QStringLiteral("12 kg")));
    // The text -5 is a readable number; it is refused because it lies below the minimum.
    distance.setMinimum(0);
    EXPECT_FALSE(distance.getObjectValue(&value, QStringLiteral("-5")));
    // From here on text that is no length is also reported as accepted, even with the minimum
    // still set.
    distance.setAllowIncorrectValuesAccepting(true);
    EXPECT_TRUE(distance.getObjectValue(&value, QStringLiteral("nonsense")));

    QLAngleFormatter angle;
    angle.setAngleUnit(-2);
    float degrees = 0;
    EXPECT_TRUE(angle.getObjectValue(&degrees, angle.stringForObjectValue(12.5f)));
    EXPECT_NEAR(degrees, 12.5f, 1e-3);
    EXPECT_FALSE(angle.getObjectValue(&degrees, QString()));
}

} // namespace
