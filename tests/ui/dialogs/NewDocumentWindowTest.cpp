/*
 * Exercises the new document sheet against the process-wide settings record that it edits in
 * place. A test changes a control, calls the matching action where the change alone is not enough,
 * and reads the result from the record through Settings. Since the sheet takes its starting state
 * from that record, values must be set before the sheet is built. Cancelling does not roll the
 * record back, so edits reach the next sheet. The last test shows the window and compares widget
 * positions.
 */
#include "ui/dialogs/QLNewDocumentWindowController.h"

#include "engine/dimensions/Units.h"
#include "engine/document/DocumentPreferences.h"
#include "engine/document/InterfaceColors.h"
#include "engine/document/NewDocumentSettings.h"
#include "engine/document/PrintInfoRecords.h"
#include "engine/fileio/PreferencesStorage.h"
#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/ScriptedModalRunner.h"
#include "platform/foundation/UserDefaults.h"
#include "ui/dialogs/NewDocumentSheetSettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPageSize>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A fresh process-wide record, English at 1:48 in Feet & Fractional Inches.
class NewDocumentWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The user defaults are replaced first, so that the resets after it work on an empty store
        // and not on the settings of the person running the tests.
        UserDefaults::setStandardUserDefaults(std::make_unique<UserDefaults>());
        ResetPreferences();
        ResetLaunchScreenValues();
        ResetNewDocumentSettings();
        ResetNewDocumentSheetSettings();
        fPrevious = AppKitServices::setModalRunner(&fRunner);
        NewDocumentSheetSettings& s = GetNewDocumentSheetSettings();
        s.fScaleTable.SetEnglish();
        s.fScaleTable.ClearCustomScale();
        s.fIsMetric = false;
        s.fUnits = 1028;
        s.fUnitType = 0;
        s.fPlaces = 3;
        s.fScaleIndex = 12;
        s.fScaleRatio = LongRatio {1, 48};
        s.fColorUsageMask = 0;
        // Own colours start equal to the built-in ones with an empty mask, so a later difference
        // comes from the test itself.
        for (int i = 0; i < kInterfaceColorCount; ++i)
            s.fColors[i] = GetBuiltInInterfaceColor(i);
    }
    void TearDown() override
    {
        AppKitServices::setModalRunner(fPrevious);
        ResetNewDocumentSheetSettings();
        ResetNewDocumentSettings();
        SetDocumentPreferences(nullptr);
        UserDefaults::setStandardUserDefaults(nullptr);
        ResetPreferences();
    }

    // Returns a reference to the live record, so each read sees what the sheet has written up to
    // then.
    static NewDocumentSheetSettings& Settings() { return GetNewDocumentSheetSettings(); }

    ScriptedModalRunner fRunner;
    ModalRunner* fPrevious = nullptr;
};

TEST_F(NewDocumentWindowTest, SwitchingKindsTakesTheNearestScaleAndTheKindsUnit)
{
    QLNewDocumentWindowController sheet;
    sheet.window();
    // The record's fScaleIndex is 12 while the pop-up item is 11: for this scale the two counts
    // differ by one.
    EXPECT_EQ(sheet.englishScalePopUp()->currentIndex(), 11);
    EXPECT_EQ(sheet.englishUnitsPopUp()->currentIndex(), 4);

    sheet.unitTypePopUp()->setCurrentIndex(1);
    // The handler is called directly after the index is set, standing for a user's choice in the
    // pop-up.
    sheet.unitTypeChanged();
    EXPECT_TRUE(Settings().fIsMetric);
    EXPECT_EQ(Settings().fUnits, 0);
    EXPECT_EQ(Settings().fUnitType, 2);
    EXPECT_EQ(Settings().fPlaces, 2);
    EXPECT_EQ(Settings().fScaleTable.GetTableType(), CScaleTable::kMetricTable);
    EXPECT_EQ(Settings().fScaleRatio.fN, 1);
    // 1:48 has no exact match among the metric scales, and 1:50 is the nearest one. Unit, unit
    // type, places and resolution change along with the kind.
    EXPECT_EQ(Settings().fScaleRatio.fD, 50);
    EXPECT_EQ(Settings().fResolution, GetUnitResolution(0, false));
    EXPECT_TRUE(sheet.hideMetricUnitsCheckbox()->isEnabled());

    sheet.unitTypePopUp()->setCurrentIndex(0);
    sheet.unitTypeChanged();
    // Going back restores the unit of the English kind, 1028, and does not carry the metric unit
    // over.
    EXPECT_EQ(Settings().fUnits, 1028);
    EXPECT_EQ(Settings().fScaleTable.GetTableType(), CScaleTable::kEnglishTable);
    EXPECT_FALSE(sheet.hideMetricUnitsCheckbox()->isEnabled());
}

TEST_F(NewDocumentWindowTest, EnglishAtTenToOneTakesDecimalInches)
{
    NewDocumentSheetSettings& s = Settings();
    // The record is made metric at 10:1 before the sheet exists, because the sheet reads it when
    // it opens. s refers to the same record, so it also shows the changes made by the sheet.
    s.fScaleTable.SetMetric();
    s.fIsMetric = true;
    s.fUnits = 0;
    s.fUnitType = 2;
    s.fScaleIndex = 1;
    s.fScaleRatio = LongRatio {10, 1};
    QLNewDocumentWindowController sheet;
    sheet.window();
    sheet.unitTypePopUp()->setCurrentIndex(0);
    sheet.unitTypeChanged();
    // Switching to English normally gives 1028, pop-up item 4. At 10:1 items 3 and 4 are disabled,
    // so the sheet has to settle on 16384 instead.
    EXPECT_EQ(s.fUnits, 16384);
    EXPECT_FALSE(QLDocConfigBaseController::isItemEnabled(sheet.englishUnitsPopUp(), 3));
    EXPECT_FALSE(QLDocConfigBaseController::isItemEnabled(sheet.englishUnitsPopUp(), 4));
}

TEST_F(NewDocumentWindowTest, DecimalFeetSetsUnitTypeOne)
{
    QLNewDocumentWindowController sheet;
    sheet.window();
    sheet.englishUnitsPopUp()->setCurrentIndex(2);
    sheet.unitsChanged();
    EXPECT_EQ(Settings().fUnits, 16386);
    // The unit type must follow the unit both ways: item 2 gives type 1, and item 0 brings it back
    // to 0.
    EXPECT_EQ(Settings().fUnitType, 1);
    sheet.englishUnitsPopUp()->setCurrentIndex(0);
    sheet.unitsChanged();
    EXPECT_EQ(Settings().fUnits, 16384);
    EXPECT_EQ(Settings().fUnitType, 0);
}

TEST_F(NewDocumentWindowTest, CustomColourAndBackToStandard)
{
    QLNewDocumentWindowController sheet;
    sheet.window();
    sheet.colorWell(2)->pick(QColor(0, 0, 255));
    EXPECT_EQ(sheet.colorPopUp(2)->currentIndex(), 1);
    // Row 2 is bit 2 of the mask, which is 4. Record colours run from 0 to 1, so a blue of 255 is
    // stored as 1.
    EXPECT_EQ(Settings().fColorUsageMask, 4);
    EXPECT_EQ(Settings().fColors[2], (InterfaceColor {0, 0, 1}));

    sheet.colorPopUp(2)->setCurrentIndex(0);
    // Item 0 clears the bit and also replaces the stored colour, so the picked blue does not stay
    // behind in the record.
    sheet.colorUsageChanged(sheet.colorPopUp(2));
    EXPECT_EQ(Settings().fColorUsageMask, 0);
    EXPECT_EQ(Settings().fColors[2], GetBuiltInInterfaceColor(2));
    EXPECT_EQ(sheet.colorWell(2)->color(), ToPlatformColor(GetBuiltInInterfaceColor(2)));

    // Builds the choices from the edited record, to show that the cleared mask and the untouched
    // unit reach them.
    const NewDocumentChoices choices = MakeNewDocumentChoices(Settings());
    EXPECT_EQ(choices.fInterfaceColorFlags, 0);
    EXPECT_EQ(choices.fUnitCode, 1028);
}

TEST_F(NewDocumentWindowTest, CancelKeepsTheEditsForTheNextSheet)
{
    {
        QLNewDocumentWindowController sheet;
        // The handler runs inside runModal and holds a reference to this sheet. The block ends the
        // sheet's life, and a new handler is set before the next run, so the old reference is not
        // used again.
        fRunner.setHandler([&sheet](QWidget*, ScriptedModalRunner&) {
            sheet.unitTypePopUp()->setCurrentIndex(1);
            sheet.unitTypeChanged();
            sheet.placesPopUp()->setCurrentIndex(1);
            sheet.placesChanged();
            sheet.cancelAction();
        });
        EXPECT_EQ(sheet.runModal(), 0);
    }
    // The first sheet is gone by now, so the values this one shows must have come through the
    // shared record.
    QLNewDocumentWindowController again;
    fRunner.setHandler([&again](QWidget*, ScriptedModalRunner&) {
        EXPECT_EQ(again.unitTypePopUp()->currentIndex(), 1);
        EXPECT_EQ(again.metricUnitsPopUp()->currentIndex(), 0);
        // The cancelled switch to metric had already turned 1:48 into 1:50.
        EXPECT_EQ(again.metricScalePopUp()->currentIndex(), 12); // 1:50
        EXPECT_EQ(again.placesPopUp()->currentIndex(), 1);
        again.hideMetricUnitsCheckbox()->setChecked(false);
        again.createAction();
    });
    EXPECT_EQ(again.runModal(), 1);
    EXPECT_FALSE(Settings().fHideMetricUnits);
    EXPECT_EQ(Settings().fPlaces, 1);
}

TEST_F(NewDocumentWindowTest, PageLayoutAndCustomScaleArea)
{
    QLNewDocumentWindowController sheet;
    sheet.window();
    EXPECT_EQ(sheet.customScaleAreaHeight(), 0);
    sheet.customScaleOptionsToggleButton()->setChecked(true);
    sheet.toggleCustomScaleOptions(sheet.customScaleOptionsToggleButton());
    EXPECT_EQ(sheet.customScaleAreaHeight(), 56);
    EXPECT_TRUE(Settings().fCustomScaleOptionsExpanded);

    const QPageLayout a4(
        QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10));
    sheet.pageLayoutDidEnd(ModalResponse::Cancel, a4);
    // Cancel comes first, while the paper is still something other than A4; after the OK below, an
    // ignored layout could no longer be told from an accepted one.
    EXPECT_NE(Settings().fPrintInfo.pageSize().id(), QPageSize::A4);
    sheet.pageLayoutDidEnd(ModalResponse::OK, a4);
    EXPECT_EQ(Settings().fPrintInfo.pageSize().id(), QPageSize::A4);
    EXPECT_EQ(sheet.paperSizeLabel()->text(), QPageSize(QPageSize::A4).name());

    // The panel runs through the modal runner; Cancel keeps the layout.
    fRunner.queueResponse(ModalResponse::Cancel);
    // The panel is cancelled by the queued response, so the A4 taken above must survive.
    sheet.runPageLayout();
    EXPECT_EQ(Settings().fPrintInfo.pageSize().id(), QPageSize::A4);

    // What is chosen in the panel is taken: A3, landscape.
    fRunner.setHandler([](QWidget* window, ScriptedModalRunner&) {
        auto* papers = window->findChild<QComboBox*>(QStringLiteral("paperSizePopUp"));
        auto* landscape = window->findChild<QRadioButton*>(QStringLiteral("landscapeButton"));
        auto* ok = window->findChild<QPushButton*>(QStringLiteral("okButton"));
        ASSERT_TRUE(papers && landscape && ok);
        // The paper is looked up by its display name, the same text the sheet later shows in its
        // paper label.
        papers->setCurrentIndex(papers->findText(QPageSize(QPageSize::A3).name()));
        landscape->click();
        ok->click();
    });
    sheet.runPageLayout();
    EXPECT_EQ(Settings().fPrintInfo.pageSize().id(), QPageSize::A3);
    EXPECT_EQ(Settings().fPrintInfo.orientation(), QPageLayout::Landscape);
    QPageLayout stored;
    // The layout is also kept in flattened form in a second record, the new document settings.
    // Reading it back shows that both records were updated.
    ASSERT_TRUE(UnflattenPageLayout(GetNewDocumentSettings().fSettings.fPageFormat, &stored));
    EXPECT_EQ(stored.orientation(), QPageLayout::Landscape);
    EXPECT_EQ(sheet.paperSizeLabel()->text(), QPageSize(QPageSize::A3).name());
}

// Every row's title stands in one column and every row's control starts at one edge, the
// custom-scale row, the paper and the colours with the units; the disclosure stands just above
// the row it shows.
TEST_F(NewDocumentWindowTest, AllRowsShareOneTitleColumn)
{
    // Must be set before the sheet is built, so that the custom scale row is open and its field
    // can be measured.
    Settings().fCustomScaleOptionsExpanded = true;
    QLNewDocumentWindowController sheet;
    QWidget* window = sheet.window();
    window->show();
    // Positions are only compared once the window is on screen, when the layout has placed its
    // widgets; the wait is limited to 10 seconds.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window, 10000));
    // The widgets may sit in different parents, so each origin is mapped to the window before it
    // is compared.
    const auto left = [window](const QWidget* w) { return w->mapTo(window, QPoint()).x(); };
    const auto title = [window](const char* text) -> QLabel* {
        for (QLabel* label : window->findChildren<QLabel*>())
            if (label->isVisible() && label->text() == QLatin1String(text))
                return label;
        return nullptr;
    };
    const char* titles[] = {"Units:", "Unit:", "Places:", "Scale:", "Custom scale:", "Paper:",
        "Background:", "Grid and page breaks:", "Guides:", "Smart snap lines:"};
    const QLabel* first = title(titles[0]);
    ASSERT_NE(first, nullptr);
    for (const char* text : titles) {
        // Streaming the text into the check names the failing row, as the loop alone would not.
        const QLabel* label = title(text);
        ASSERT_NE(label, nullptr) << text;
        EXPECT_EQ(left(label), left(first)) << text;
    }
    const QWidget* controls[] = {sheet.unitTypePopUp(), sheet.englishUnitsPopUp(),
        sheet.placesPopUp(), sheet.englishScalePopUp(), sheet.customScaleOptionsToggleButton(),
        sheet.custScale1TextField(), sheet.paperSizeLabel(),
        window->findChild<QComboBox*>(QStringLiteral("backgroundColorModePopUp")),
        window->findChild<QComboBox*>(QStringLiteral("snapLinesColorModePopUp"))};
    for (const QWidget* control : controls) {
        ASSERT_NE(control, nullptr);
        EXPECT_TRUE(control->isVisible()) << control->objectName().toStdString();
        EXPECT_EQ(left(control), left(sheet.unitTypePopUp()))
            << control->objectName().toStdString();
        // A control starts to the right of where the first title ends, so the two columns cannot
        // overlap.
        EXPECT_GT(left(control), left(first) + first->width());
    }
    const auto top = [window](const QWidget* w) { return w->mapTo(window, QPoint()).y(); };
    // y grows downwards, so the order from the top is scale pop-up, disclosure button, custom
    // scale field.
    EXPECT_GT(top(sheet.customScaleOptionsToggleButton()), top(sheet.englishScalePopUp()));
    EXPECT_LT(top(sheet.customScaleOptionsToggleButton()), top(sheet.custScale1TextField()));
    window->close();
}

} // namespace
