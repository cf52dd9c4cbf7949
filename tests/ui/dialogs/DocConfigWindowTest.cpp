/*
 * Runs the document setup dialog against a real document, frame and layer, and checks what OK,
 * Cancel and a refused scale leave behind. Open() builds a dialog from the frame's current state,
 * the test changes controls and calls the matching change method, and okDCAction then writes to
 * the document as an undoable step or raises an alert. Return codes tell the outcomes apart: 1 for
 * accepted, 0 for cancelled, -1 for refused. Scripted alert and modal services stand in for the
 * real ones during each test. Document settings have to be in place before Open(), because the
 * dialog takes its starting values from them.
 */
#include "ui/dialogs/QLDocConfigWindowController.h"

#include "engine/dimensions/DimStd.h"
#include "engine/undo/CUndoManager.h"
#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/ScriptedAlertPresenter.h"
#include "platform/appkit/ScriptedModalRunner.h"
#include "platform/foundation/UndoManager.h"
#include "tests/ui/print/PrintExportSupport.h"
#include "ui/dialogs/DocumentSetupDialogs.h"

#include <QCheckBox>

#include <gtest/gtest.h>

namespace {

// A decimal-inch drawing at 1:1, one page across and two down, with an undo manager.
class DocConfigWindowTest : public print_test::PrintExportFixture {
protected:
    // The base fixture is set up first, because the lines below already use its document and
    // frame.
    void SetUp() override
    {
        PrintExportFixture::SetUp();
        fPreviousRunner = AppKitServices::setModalRunner(&fRunner);
        fPreviousAlerts = AppKitServices::setAlerts(&fAlerts);
        fUndo = std::make_shared<UndoManager>();
        fUndo->setGroupsByEvent(false);
        fDoc.SetUndoManager(new CUndoManager(fUndo));
        fDoc.GetScaleTable()->SetEnglish();
        fDoc.fUnits.fDefScaleIndex = 4; // 1:1
        fDoc.fUnits.fDefPlaces = 2;
        fDoc.fUnits.fDefResolution.v = fDoc.fUnits.fDefResolution.h = 72;
        InitDimStd(fDoc.fDimensionSettings.fEnglishStd, false);
        InitDimStd(fDoc.fDimensionSettings.fMetricStd, true);
        // Page counts are packed into one integer, with pages across in the upper 16 bits and
        // pages down in the lower 16. This value is 1 across and 2 down.
        fFrame->SetDrawingSizeInPages(1 * 65536 + 2);
    }
    void TearDown() override
    {
        // The dialog goes first, while the scripted services and the frame it was created with
        // still exist. The rest is undone in the reverse order of SetUp.
        fDialog.reset();
        AppKitServices::setAlerts(fPreviousAlerts);
        AppKitServices::setModalRunner(fPreviousRunner);
        PrintExportFixture::TearDown();
    }

    // A second call replaces the dialog and destroys the earlier one, so a reference from a
    // previous Open() must not be used afterwards.
    QLDocConfigWindowController& Open()
    {
        fDialog = std::make_unique<QLDocConfigWindowController>();
        fDialog->createWindowControllerWith(fFrame);
        fDialog->window();
        return *fDialog;
    }

    // Takes a table index, counted from 1, and selects the row below it. Open() must have been
    // called. The change method is called by hand so that the dialog takes up the new row.
    void ChooseEnglishScale(int index)
    {
        fDialog->controls().englishScalePopUp()->setCurrentIndex(index - 1);
        fDialog->scaleChanged();
    }

    ScriptedModalRunner fRunner;
    ScriptedAlertPresenter fAlerts;
    ModalRunner* fPreviousRunner = nullptr;
    AlertPresenter* fPreviousAlerts = nullptr;
    std::shared_ptr<UndoManager> fUndo;
    std::unique_ptr<QLDocConfigWindowController> fDialog;
};

TEST_F(DocConfigWindowTest, RegisteredForTheSetupCommand)
{
    // Registration has to come before make(), which looks the dialog up by its identifier. The
    // cast then proves which class was registered.
    RegisterDocumentSetupDialogs();
    std::unique_ptr<QLFrameDialog> dialog
        = QLFrameDialog::make(QLFrameDialog::kDocConfigIdentifier, fFrame);
    auto* setup = dynamic_cast<QLDocConfigWindowController*>(dialog.get());
    ASSERT_NE(setup, nullptr);
    EXPECT_EQ(setup->frame(), fFrame);
}

TEST_F(DocConfigWindowTest, OkUnchangedRecordsNothingAndCancelEndsWithZero)
{
    QLDocConfigWindowController& dialog = Open();
    EXPECT_EQ(dialog.cpb().fScaleVal, 4);
    EXPECT_EQ(dialog.dimStandardStatusLabel()->text(), QStringLiteral("ANSI - Standard"));
    // Accepting without a change still answers 1, but it must not leave an empty step on the undo
    // stack.
    dialog.okDCAction();
    EXPECT_EQ(dialog.returnCode(), 1);
    EXPECT_FALSE(fUndo->canUndo());

    QLDocConfigWindowController& again = Open();
    // The edit stays inside the dialog: after Cancel the document still has 2 places.
    again.controls().placesPopUp()->setCurrentIndex(3);
    again.cancelAction();
    EXPECT_EQ(again.returnCode(), 0);
    EXPECT_FALSE(fUndo->canUndo());
    EXPECT_EQ(fDoc.fUnits.fDefPlaces, 2);
}

TEST_F(DocConfigWindowTest, PlacesOnlyKeepsTheDrawingSize)
{
    // The shape gives the drawing some content. A change of places alone must keep the size at 1
    // across and 2 down, not refit it to the shape.
    AddBlackRect(CoordRect {0, 0, 100, 100});
    QLDocConfigWindowController& dialog = Open();
    dialog.controls().placesPopUp()->setCurrentIndex(3);
    dialog.okDCAction();
    EXPECT_EQ(dialog.returnCode(), 1);
    EXPECT_EQ(fUndo->undoActionName(), QStringLiteral("Set Scale/Units"));
    EXPECT_EQ(fDoc.fUnits.fDefPlaces, 3);
    EXPECT_EQ(dialog.cpb().curDrawSizePoint.v, 2);
    EXPECT_EQ(dialog.cpb().curDrawSizePoint.h, 1);
    EXPECT_EQ(fFrame->GetDrawingSizeInPages(), 1 * 65536 + 2);
    fUndo->undo();
    EXPECT_EQ(fDoc.fUnits.fDefPlaces, 2);
    EXPECT_EQ(fFrame->GetDrawingSizeInPages(), 1 * 65536 + 2);
}

TEST_F(DocConfigWindowTest, MuchLargerScaleOnFarShapesIsRefused)
{
    AddBlackRect(CoordRect {0, 0, 1000, 1000});
    QLDocConfigWindowController& dialog = Open();
    // Going from 1:1 to 10:1 makes the shape cover ten times as much paper each way, which exceeds
    // the largest drawing.
    ChooseEnglishScale(1); // 10:1
    dialog.okDCAction();
    // A fatal assertion, because last() below needs at least one recorded alert.
    ASSERT_EQ(fAlerts.count(), 1);
    EXPECT_EQ(fAlerts.last().alert.messageText, QStringLiteral("Scale not changed"));
    EXPECT_EQ(fAlerts.last().alert.informativeText,
        QStringLiteral("The operation was not completed because it would cause the maximum "
                       "drawing size to be exceeded."));
    EXPECT_EQ(dialog.returnCode(), -1);
    EXPECT_FALSE(fUndo->canUndo());
    EXPECT_EQ(fLayer->GetScaleRatio().fD, 1);
}

TEST_F(DocConfigWindowTest, SmallScalesAndCustomScalesDoNotOverflow)
{
    AddBlackRect(CoordRect {0, 0, 1000, 1000});
    QLDocConfigWindowController& dialog = Open();
    ChooseEnglishScale(24); // 1:12000
    dialog.okDCAction();
    EXPECT_EQ(fAlerts.count(), 0);
    EXPECT_EQ(dialog.returnCode(), 1);
    EXPECT_EQ(fLayer->GetScaleRatio().fN, 1);
    EXPECT_EQ(fLayer->GetScaleRatio().fD, 12000);

    // A custom scale far beyond the lists.
    QLDocConfigWindowController& custom = Open();
    // Only the direction that enlarges the drawing can fail: 1:500000 gives a positive packed
    // count, while 1000:1 gives -1 in place of a count.
    EXPECT_EQ(custom.vmCalcViewPages(fLayer, LongRatio {1, 500000}, 72) > 0, true);
    EXPECT_EQ(custom.vmCalcViewPages(fLayer, LongRatio {1000, 1}, 72), -1);
}

TEST_F(DocConfigWindowTest, PagesAreTheLargestOverTheLayers)
{
    Layer* second = fDoc.AddNewLayer("Layer 2", false);
    second->SetScale(LongRatio {1, 1});
    second->fUnitRatio = LongRatio {1, 1};
    // Rectangles are given as top, left, bottom, right, so the first shape is 3000 wide and the
    // second 3000 high. Each layer is long in one direction only.
    AddBlackRect(CoordRect {0, 0, 20, 3000});
    AddBlackRect(CoordRect {0, 0, 3000, 20}, second);
    QLDocConfigWindowController& dialog = Open();
    // A fine resolution makes the layers span several pages; the counts stop at the largest
    // drawing (three 576-point pages across, two 756-point pages down).
    EXPECT_EQ(dialog.vmCalcViewPages(fLayer, LongRatio {1, 1}, 720), 3 * 65536 + 1);
    EXPECT_EQ(dialog.vmCalcViewPages(second, LongRatio {1, 1}, 720), 1 * 65536 + 2);
    // The check takes the maximum of each direction separately. The layers need 3 by 1 and 1 by 2
    // pages, which gives 3 across and 2 down, a size neither layer needs alone.
    EXPECT_TRUE(dialog.okToChangeScale(LongRatio {1, 1}, 720));
    EXPECT_EQ(dialog.cpb().curDrawSizePoint.h, 3);
    EXPECT_EQ(dialog.cpb().curDrawSizePoint.v, 2);
}

TEST_F(DocConfigWindowTest, UserAngleUnitIsClamped)
{
    // The sign is dropped and the fraction cut off, so -12 and 12.7 both give 12. Zero, empty text
    // and text that is no number give 1, and 30000 is the upper limit.
    const struct {
        const char* text;
        int expected;
    } cases[] = {{"0", 1}, {"1", 1}, {"2", 2}, {"40000", 30000}, {"-12", 12}, {"12.7", 12}, {"", 1},
        {"abc", 1}};
    for (const auto& c : cases)
        EXPECT_EQ(QLDocConfigWindowController::ClampedUserAngleUnits(QString::fromLatin1(c.text)),
            c.expected)
            << c.text;

    QLDocConfigWindowController& dialog = Open();
    // Row 3 is the choice that enables the free entry field, which then shows 16.
    dialog.angularPopup()->setCurrentIndex(3);
    dialog.changeAngular();
    EXPECT_TRUE(dialog.userUnitsField()->isEnabled());
    EXPECT_EQ(dialog.userUnitsField()->text(), QStringLiteral("16"));
    dialog.userUnitsField()->setText(QStringLiteral("40000"));
    dialog.userUnitsTextDidChange();
    EXPECT_FALSE(dialog.okButton()->isEnabled());
    EXPECT_EQ(QLDocConfigBaseController::fieldTextColor(dialog.userUnitsField()), QColor(Qt::red));
    // The change method is not called for this text, so okDCAction has to clamp the field itself
    // before it stores 12 in the document.
    dialog.userUnitsField()->setText(QStringLiteral("-12"));
    dialog.okDCAction();
    EXPECT_EQ(dialog.userUnitsField()->text(), QStringLiteral("12"));
    EXPECT_EQ(fUndo->undoActionName(), QStringLiteral("Set Scale/Units"));
    EXPECT_EQ(fDoc.GetAngleUnits(), 12);
}

TEST_F(DocConfigWindowTest, SwitchingToMetricTakesTheNearestScale)
{
    // The document's scale index and the layer's ratio are set to the same 1:48, so the dialog
    // opens on a consistent state.
    fDoc.fUnits.fDefScaleIndex = 12; // 1:48
    fLayer->SetScale(LongRatio {1, 48});
    QLDocConfigWindowController& dialog = Open();
    dialog.controls().unitTypePopUp()->setCurrentIndex(1);
    dialog.unitPopupChanged();
    EXPECT_EQ(dialog.unitType(), 2);
    EXPECT_EQ(dialog.cpb().unitVal, 0);
    EXPECT_EQ(dialog.cpb().placesVal, 2);
    // The metric list is searched for the scale nearest to 1:48, which is 1:50. Places stay at 2
    // through the switch, and OK later carries the new ratio to the layer.
    EXPECT_EQ(dialog.newScaleTable().GetScale(dialog.cpb().fScaleVal).fD, 50);
    EXPECT_TRUE(dialog.controls().hideMetricUnitsCheckbox()->isEnabled());
    EXPECT_EQ(dialog.dimStandardStatusLabel()->text(), QStringLiteral("Metric - Standard"));
    dialog.okDCAction();
    EXPECT_EQ(dialog.returnCode(), 1);
    EXPECT_EQ(fDoc.GetUnits(), 0);
    EXPECT_EQ(fLayer->GetScaleRatio().fD, 50);
}

TEST_F(DocConfigWindowTest, CustomizedStandardIsNamed)
{
    // Unit code 0 is metric, so the label reports on the metric standard. A difference of 1 in a
    // single value is enough to count as customized.
    fDoc.fUnits.fDefUnits = 0;
    InitDimStd(fDoc.fDimensionSettings.fMetricStd, true);
    fDoc.fDimensionSettings.fMetricStd.dsWitnessExt += 1;
    QLDocConfigWindowController& dialog = Open();
    EXPECT_EQ(dialog.dimStandardStatusLabel()->text(), QStringLiteral("Metric - Customized"));
}

} // namespace
