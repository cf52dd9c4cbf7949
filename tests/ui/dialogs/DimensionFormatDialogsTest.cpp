/*
 * Covers two dialogs for dimensions: one edits a format for the linear, radial and angular kinds,
 * the other the measures of a dimension standard. In the first, a kind holds a standard and a
 * customised parameter set plus a flag for the one on show; controls write into the customised
 * set. The helpers set a control and then call the matching action, as a user's choice would. The
 * last test makes the dialogs by class name through a registry.
 */
#include "ui/dialogs/DocumentSetupDialogs.h"
#include "ui/dialogs/QLPDimensionFormatWindowController.h"
#include "ui/dialogs/QLPDimensionObjectStandardsWindowController.h"

#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/Beeper.h"
#include "platform/appkit/ControllerRegistry.h"
#include "platform/appkit/ScriptedModalRunner.h"
#include "ui/controls/QLPTheme.h"

#include <gtest/gtest.h>

namespace {

// Linear, radial and angular kinds; the customised linear set has witness lines off.
std::vector<DimensionElement> ThreeKinds()
{
    // The index is the kind: 0 linear, 1 radial, 2 angular.
    std::vector<DimensionElement> kinds(3);
    for (DimensionElement& e : kinds) {
        e.defaultParams.fWitnessLines = true;
        e.defaultParams.fTolerance1 = QStringLiteral("0.5");
        e.defaultParams.fTolerance2 = QStringLiteral("0.25");
        // Copied after the defaults are filled in, so both sets start out equal. The line after
        // the loop then makes the linear kind the one with a difference, which decides where
        // reverting is enabled.
        e.currentParams = e.defaultParams;
    }
    kinds[0].currentParams.fWitnessLines = false;
    return kinds;
}

class DimensionFormatDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fPreviousRunner = AppKitServices::setModalRunner(&fRunner);
        // Records beeps, so a test can count how often the dialog refused an input.
        fPreviousBeeper = AppKitServices::setBeeper(&fBeeper);
        // paramsInfo() gives access to the dialog's own list. It is filled before window() is
        // called, so the controls can start from it.
        fDialog.paramsInfo() = ThreeKinds();
    }
    void TearDown() override
    {
        AppKitServices::setModalRunner(fPreviousRunner);
        AppKitServices::setBeeper(fPreviousBeeper);
    }
    void ChooseKind(int kind)
    {
        fDialog.dimensionType()->setCurrentIndex(kind);
        // Changing the index from code does not send the signal for a user's choice, so the action
        // is called by hand.
        fDialog.dimensionTypeAction();
    }
    // Takes the action as a member pointer, so one helper serves the different pop-ups.
    void Choose(QComboBox* popUp, int index, void (QLPDimensionFormatWindowController::*action)())
    {
        popUp->setCurrentIndex(index);
        (fDialog.*action)();
    }
    void Type(QLineEdit* field, const char* text)
    {
        field->setText(QString::fromUtf8(text));
        // setText() clears the modified flag, so it has to be set afterwards for the text to pass
        // as typed by the user.
        field->setModified(true);
        fDialog.controlTextDidEndEditing(field);
    }

    ScriptedModalRunner fRunner;
    RecordingBeeper fBeeper;
    ModalRunner* fPreviousRunner = nullptr;
    Beeper* fPreviousBeeper = nullptr;
    QLPDimensionFormatWindowController fDialog;
};

TEST_F(DimensionFormatDialogTest, KindsSetTheEnablingTheFormattersAndLeaderExcludesTextDisplay)
{
    // Set before window(), so the dialog opens on the angular kind.
    fDialog.setInitialDimType(2);
    ASSERT_TRUE(fDialog.window());
    EXPECT_EQ(fDialog.selectedDimType(), 2);
    EXPECT_EQ(fDialog.window()->objectName(), QStringLiteral("QLPDimensionFormatWindowController"));
    // Angular: no leader, text display or symbol; tolerances as angles.
    EXPECT_FALSE(fDialog.leader()->isEnabled());
    EXPECT_FALSE(fDialog.textDisplay()->isEnabled());
    EXPECT_FALSE(fDialog.rdSymbol()->isEnabled());
    EXPECT_TRUE(fDialog.witnessLines()->isEnabled());
    EXPECT_EQ(fDialog.tolerance1()->text(), fDialog.angleFormatter().stringForObjectValue(0.5f));
    // 0x00B0 is the degree sign: the stored text 0.5 is shown as an angle for this kind.
    EXPECT_TRUE(fDialog.tolerance1()->text().contains(QChar(0x00B0)));
    const auto theme = QLPTheme::currentColorTheme();
    ASSERT_TRUE(theme);
    // The label of a disabled control takes the theme's disabled colour, so it greys together with
    // the control.
    EXPECT_EQ(fDialog.leaderLabel()->palette().color(QPalette::WindowText),
        theme->dialogsTextFieldDisabledTextColor());

    ChooseKind(1);
    EXPECT_TRUE(fDialog.rdSymbol()->isEnabled());
    EXPECT_FALSE(fDialog.witnessLines()->isEnabled());
    // The same stored tolerance now shows as a plain number, as the formatter follows the kind.
    EXPECT_EQ(fDialog.tolerance1()->text(), QStringLiteral("0.5"));
    EXPECT_EQ(fDialog.rdLabel()->palette().color(QPalette::WindowText),
        theme->dialogsTextFieldTextColor());

    ChooseKind(0);
    EXPECT_FALSE(fDialog.rdSymbol()->isEnabled());
    // The box shows the customised set, where the linear kind has its witness lines off.
    EXPECT_FALSE(fDialog.witnessLines()->isChecked());
    // Text display is given a value other than 0 first, so that choosing a leader has something to
    // reset.
    Choose(fDialog.textDisplay(), 2, &QLPDimensionFormatWindowController::textDisplayAction);
    Choose(fDialog.leader(), 1, &QLPDimensionFormatWindowController::leaderAction);
    EXPECT_EQ(fDialog.textDisplay()->currentIndex(), 0);
    // Refers to the dialog's own element, so it shows later edits. It stays valid as long as the
    // list is not resized.
    const DimensionFormatParams& linear = fDialog.paramsInfo()[0].currentParams;
    EXPECT_EQ(linear.fTextDisplayType, 0);
    EXPECT_EQ(linear.fLeaderType, 1);
    // Now the other way round: choosing a text display must reset the leader, in the pop-up and in
    // the stored set.
    Choose(fDialog.textDisplay(), 1, &QLPDimensionFormatWindowController::textDisplayAction);
    EXPECT_EQ(fDialog.leader()->currentIndex(), 0);
    EXPECT_EQ(linear.fLeaderType, 0);
    EXPECT_EQ(linear.fTextDisplayType, 1);
}

TEST_F(DimensionFormatDialogTest, RevertShowsTheStandardSetAndAnEditTakesItOver)
{
    fDialog.window();
    QPushButton* revert = fDialog.revertButton();
    // The button names the set it would switch to, so this text means that the customised set is
    // on show.
    EXPECT_EQ(revert->text(), QStringLiteral("Revert To Standard"));
    EXPECT_TRUE(revert->isEnabled());

    // Flips which set is shown; neither set is changed by it.
    fDialog.revertAction();
    EXPECT_TRUE(fDialog.paramsInfo()[0].showDefaults);
    EXPECT_TRUE(fDialog.witnessLines()->isChecked());
    EXPECT_EQ(revert->text(), QStringLiteral("Revert To Customized"));
    // Another kind has its own state, which survives the switch.
    ChooseKind(1);
    EXPECT_EQ(revert->text(), QStringLiteral("Revert To Standard"));
    // With equal sets there is nothing to see by switching, so the button is disabled. The text
    // still follows the flag when the action is called directly, as the next lines show.
    EXPECT_FALSE(revert->isEnabled()); // its sets are equal
    fDialog.revertAction();
    EXPECT_EQ(revert->text(), QStringLiteral("Revert To Customized"));
    EXPECT_FALSE(revert->isEnabled());
    // Back to the linear kind, which must still show its standard set from before.
    ChooseKind(0);
    EXPECT_EQ(revert->text(), QStringLiteral("Revert To Customized"));

    // Ticking a box while the standard set shows starts from it.
    fDialog.textFramed()->setChecked(true);
    fDialog.textFramedAction();
    const DimensionElement& linear = fDialog.paramsInfo()[0];
    EXPECT_FALSE(linear.showDefaults);
    // True comes from the standard set. The linear customised set had it off, so the edit has
    // replaced that set as a whole and not just changed one box.
    EXPECT_TRUE(linear.currentParams.fWitnessLines);
    EXPECT_TRUE(linear.currentParams.fTextFramed);
    // The standard set itself must not take the edit.
    EXPECT_FALSE(linear.defaultParams.fTextFramed);
    EXPECT_EQ(revert->text(), QStringLiteral("Revert To Standard"));
    EXPECT_TRUE(revert->isEnabled());
}

TEST_F(DimensionFormatDialogTest, TolerancesAreStoredAsNumbersAndRefusedTextComesBack)
{
    QWidget parent;
    int answer = -1;
    // Keeps the sheet open while the test types, so the answer stays -1 until OK.
    fRunner.setHoldsSheets(true);
    fDialog.beginSheet(&parent, [&answer](int response) { answer = response; });
    EXPECT_EQ(answer, -1);
    ChooseKind(0);
    Type(fDialog.tolerance1(), "0.125");
    EXPECT_EQ(fDialog.paramsInfo()[0].currentParams.fTolerance1, QStringLiteral("0.125"));
    Type(fDialog.tolerance2(), "abc");
    // Exactly one beep: the unreadable text was refused, and the valid 0.125 before it passed
    // silently.
    EXPECT_EQ(fBeeper.count(), 1);
    // The field goes back to the stored value, so what is shown and what is stored agree again.
    EXPECT_EQ(fDialog.tolerance2()->text(), QStringLiteral("0.25"));
    EXPECT_EQ(fDialog.paramsInfo()[0].currentParams.fTolerance2, QStringLiteral("0.25"));
    // Equal numbers written differently count as equal.
    DimensionFormatParams a;
    // Both sets are otherwise default, so the way the tolerance is written is the sole difference.
    DimensionFormatParams b;
    a.fTolerance1 = QStringLiteral("0.50");
    b.fTolerance1 = QStringLiteral(".5");
    EXPECT_TRUE(AreDimensionFormatsEqual(a, b));

    // OK ends the editing in progress first.
    fDialog.tolerance2()->setText(QStringLiteral("0.75"));
    fDialog.tolerance2()->setModified(true);
    // Editing was not ended for this field, so OKAction() has to store the pending 0.75 before it
    // ends the sheet.
    fDialog.OKAction();
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(fDialog.paramsInfo()[0].currentParams.fTolerance2, QStringLiteral("0.75"));
}

TEST_F(DimensionFormatDialogTest, AKindWithoutParametersIgnoresEdits)
{
    // Leaves just the linear element, so kind 2, chosen next, has no entry in the list.
    fDialog.paramsInfo().resize(1);
    fDialog.setInitialDimType(2);
    fDialog.window();
    EXPECT_FALSE(fDialog.shownParams());
    EXPECT_FALSE(fDialog.revertButton()->isEnabled());
    // These actions have no parameter set to write to. They must do nothing and not reach beyond
    // the end of the list.
    fDialog.revertAction();
    fDialog.textFramed()->setChecked(true);
    fDialog.textFramedAction();
    Type(fDialog.tolerance1(), "1");
    ChooseKind(0);
    // The box was ticked while no set was shown, so the tick must not end up in the linear kind
    // after switching to it.
    EXPECT_FALSE(fDialog.paramsInfo()[0].currentParams.fTextFramed);
}

class DimensionObjectStandardsTest : public ::testing::Test {
protected:
    void SetUp() override { fPrevious = AppKitServices::setModalRunner(&fRunner); }
    void TearDown() override { AppKitServices::setModalRunner(fPrevious); }
    // A standard with a few measures filled in as text; the fields left out keep the defaults of
    // the type.
    static DimensionStandardParams Standard(const char* title)
    {
        DimensionStandardParams p;
        p.currentStandardTitle = QString::fromLatin1(title);
        p.inchesTitle = QStringLiteral("Millimeters");
        p.witnessExtensionStr = QStringLiteral("1.5");
        p.toleranceTextScaleStr = QStringLiteral("75");
        return p;
    }
    static void Type(
        QLPDimensionObjectStandardsWindowController& c, const char* name, const char* text)
    {
        QLineEdit* field = c.fieldNamed(QString::fromLatin1(name));
        // A wrong name ends just this helper, so the test goes on after the reported failure.
        ASSERT_TRUE(field) << name;
        field->setText(QString::fromLatin1(text));
        c.controlTextDidEndEditing(field);
    }

    ScriptedModalRunner fRunner;
    ModalRunner* fPrevious = nullptr;
};

TEST_F(DimensionObjectStandardsTest, EndOfEditingStoresTheLimitedText)
{
    QLPDimensionObjectStandardsWindowController metric;
    metric.setCurrentParams(Standard("Metric"));
    metric.window();
    EXPECT_EQ(metric.currentStandard()->text(), QStringLiteral("Metric"));
    EXPECT_EQ(metric.fieldNamed(QStringLiteral("witnessExtension"))->text(), QStringLiteral("1.5"));
    // Field name, typed text and the text expected in the field afterwards.
    struct Case {
        const char* field;
        const char* typed;
        const char* stored;
    };
    // The leader length is cut to 100.0 and the text scale to 200, while the space scale takes
    // both -5 and 200.7 as they are. Text that is no number is kept as typed.
    const Case cases[] = {{"leaderLength", "150", "100.0"}, {"leaderLength", "99.5", "99.5"},
        {"toleranceTextScale", "250", "200"}, {"toleranceSpaceScale", "-5", "-5"},
        {"toleranceSpaceScale", "200.7", "200.7"}, {"circleCenterGap", "x", "x"}};
    for (const Case& k : cases) {
        // The cases share one dialog, so a later case overwrites an earlier one for the same
        // field.
        Type(metric, k.field, k.typed);
        EXPECT_EQ(
            metric.fieldNamed(QString::fromLatin1(k.field))->text(), QString::fromLatin1(k.stored))
            << k.field << " " << k.typed;
    }
    // The stored values are those of the last case for their field: 99.5 and not 100.0, and 200.7
    // and not -5.
    EXPECT_EQ(metric.currentParams().leaderLengthStr, QStringLiteral("99.5"));
    EXPECT_EQ(metric.currentParams().toleranceTextScaleStr, QStringLiteral("200"));
    EXPECT_EQ(metric.currentParams().toleranceSpaceScaleStr, QStringLiteral("200.7"));

    QLPDimensionObjectStandardsWindowController ansi;
    ansi.setCurrentParams(Standard("ANSI"));
    ansi.window();
    Type(ansi, "outsideLineLength", "5");
    // Under this standard 5 is above the limit for the field and is cut to 4.0.
    EXPECT_EQ(ansi.currentParams().outsideLineLengthStr, QStringLiteral("4.0"));

    fRunner.setHandler([&](QWidget*, ScriptedModalRunner&) { ansi.OKAction(); });
    EXPECT_EQ(ansi.runModal(), 1);
    // A new handler for a second run of the same dialog, so that cancelling gives 0 even after an
    // OK.
    fRunner.setHandler([&](QWidget*, ScriptedModalRunner&) { ansi.cancelAction(); });
    EXPECT_EQ(ansi.runModal(), 0);
}

TEST(DimensionDialogsRegistryTest, TheDialogsAreMadeByTheirClassNames)
{
    ControllerRegistry registry;
    ControllerRegistry::setShared(&registry);
    // Has to follow setShared(), so that the dialogs are registered in the local registry that is
    // asked below.
    RegisterDocumentSetupDialogs();
    // The name is the lookup key, so a class that is renamed without its registered name would no
    // longer be found here.
    EXPECT_TRUE(registry.make<QLPDimensionFormatWindowController>(
        QStringLiteral("QLPDimensionFormatWindowController")));
    EXPECT_TRUE(registry.make<QLPDimensionObjectStandardsWindowController>(
        QStringLiteral("QLPDimensionObjectStandardsWindowController")));
    // Asked for as a plain QObject, so this shows that something is registered under the name, not
    // which type it is.
    EXPECT_TRUE(registry.make<QObject>(QStringLiteral("QLDimensionStandardWindowController")));
    // Clears the shared pointer before the local registry is destroyed.
    ControllerRegistry::setShared(nullptr);
}

} // namespace
