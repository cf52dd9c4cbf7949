/*
 * Plays the user of the dimension standard window by writing into its fields and calling its
 * action methods directly, then reads back the labels, the field text and the record. Each
 * controller gets a working record and a reference standard through setupStandard before its
 * window or modal run is used. Limits are checked along two paths: when editing of one field ends,
 * and when OK takes fields whose editing was not ended. The fixture installs a scripted modal
 * runner, so startModal runs a handler in place of a person.
 */
#include "ui/dialogs/QLDimensionStandardWindowController.h"

#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/ScriptedModalRunner.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

class DimensionStandardWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The runner handed over is a member of the fixture, so the previous one is kept and put
        // back in TearDown, before fRunner is destroyed.
        fPrevious = AppKitServices::setModalRunner(&fRunner);
        InitDimStd(fMetric, true);
        InitDimStd(fAnsi, false);
    }
    void TearDown() override { AppKitServices::setModalRunner(fPrevious); }

    // QLineEdit::setText does not signal that editing finished, so the end of editing is reported
    // by hand; that call is what applies the limits.
    static void Type(QLDimensionStandardWindowController& c, int number, const char* text)
    {
        c.editField(number)->setText(QString::fromLatin1(text));
        c.controlTextDidEndEditing(c.editField(number));
    }

    ScriptedModalRunner fRunner;
    ModalRunner* fPrevious = nullptr;
    DimStd fMetric;
    DimStd fAnsi;
};

TEST_F(DimensionStandardWindowTest, RevertAlternatesBetweenUserAndStandardValues)
{
    auto c = QLDimensionStandardWindowController::createDimStandardWindowController();
    c->setupStandard(fMetric, fMetric);
    c->window();
    EXPECT_EQ(c->curStandardLabel()->text(), QStringLiteral("Metric"));
    EXPECT_EQ(c->unitsLabel()->text(), QStringLiteral("Millimeters"));
    EXPECT_EQ(c->revertButton()->text(), QStringLiteral("Revert To Customized"));
    EXPECT_FALSE(c->revertButton()->isEnabled());

    // One changed value is enough to make the record differ from the standard, which turns the
    // button into an offer to go back to the standard.
    DimStd custom = fMetric;
    custom.dsLeaderLen = 7.5;
    c->setupStandard(custom, fMetric);
    EXPECT_EQ(c->editField(4)->text(), QStringLiteral("7.5"));
    EXPECT_EQ(c->revertButton()->text(), QStringLiteral("Revert To Standard"));
    c->actionRevert();
    EXPECT_EQ(c->dimensionStandard(), fMetric);
    EXPECT_EQ(c->revertButton()->text(), QStringLiteral("Revert To Customized"));
    // The record equals the standard again, yet the button stays enabled because the 7.5 record is
    // remembered; the next revert brings it back.
    EXPECT_TRUE(c->revertButton()->isEnabled());
    c->actionRevert();
    EXPECT_EQ(c->dimensionStandard(), custom);
    EXPECT_EQ(c->editField(4)->text(), QStringLiteral("7.5"));
    EXPECT_EQ(c->revertButton()->text(), QStringLiteral("Revert To Standard"));

    // Back at the standard, editing without a change leaves the button disabled.
    c->actionRevert();
    c->controlTextDidEndEditing(c->editField(1));
    EXPECT_EQ(c->revertButton()->text(), QStringLiteral("Revert To Customized"));
    EXPECT_FALSE(c->revertButton()->isEnabled());
}

TEST_F(DimensionStandardWindowTest, LimitsAreAppliedWhenEditingEnds)
{
    auto metric = QLDimensionStandardWindowController::createDimStandardWindowController();
    metric->setupStandard(fMetric, fMetric);
    metric->window();
    Type(*metric, 1, "150");
    EXPECT_EQ(metric->editField(1)->text(), QStringLiteral("100"));
    // An emptied field is read as 0 and shown that way.
    Type(*metric, 2, "");
    EXPECT_EQ(metric->editField(2)->text(), QStringLiteral("0"));
    struct Case {
        const char* typed;
        const char* shown;
    };
    // The cases run in order on one field with the range 25 to 200. A negative entry ends at the
    // upper limit, not at 25. The valid 120 comes last, so it is the value the record holds below.
    for (const Case& k :
        {Case {"10", "25"}, Case {"250", "200"}, Case {"-5", "200"}, Case {"120", "120"}}) {
        Type(*metric, 6, k.typed);
        EXPECT_EQ(metric->editField(6)->text(), QString::fromLatin1(k.shown)) << k.typed;
    }
    EXPECT_EQ(metric->dimensionStandard().dsToleranceTextScale, 120);
    EXPECT_EQ(metric->dimensionStandard().dsWitnessExt, 100);

    auto ansi = QLDimensionStandardWindowController::createDimStandardWindowController();
    ansi->setupStandard(fAnsi, fAnsi);
    ansi->window();
    EXPECT_EQ(ansi->curStandardLabel()->text(), QStringLiteral("ANSI"));
    Type(*ansi, 9, "5");
    EXPECT_EQ(ansi->editField(9)->text(), QStringLiteral("4"));
}

TEST_F(DimensionStandardWindowTest, OKCorrectsTheRecordAndCancelAnswersZero)
{
    auto c = QLDimensionStandardWindowController::createDimStandardWindowController();
    c->setupStandard(fAnsi, fAnsi);
    // The handler runs inside startModal and leaves the three edits unfinished, so actionOK itself
    // has to bring 9 down to 4, 3 up to 25 and 999 down to 200.
    fRunner.setHandler([&](QWidget*, ScriptedModalRunner&) {
        c->editField(3)->setText(QStringLiteral("9"));
        c->editField(7)->setText(QStringLiteral("3"));
        c->editField(6)->setText(QStringLiteral("999"));
        c->actionOK();
    });
    EXPECT_EQ(c->startModal(), 1);
    EXPECT_EQ(c->dimensionStandard().dsDimDimTextGap, 4);
    EXPECT_EQ(c->dimensionStandard().dsToleranceSpaceScale, 25);
    EXPECT_EQ(c->dimensionStandard().dsToleranceTextScale, 200);
    EXPECT_EQ(c->dimensionStandard().dsType, 0);

    fRunner.setHandler([&](QWidget*, ScriptedModalRunner&) { c->actionCancel(); });
    EXPECT_EQ(c->startModal(), 0);
}

} // namespace
