/*
 * Constructs CDocument directly and checks its factory state in metric and English form, then how
 * a DocumentPreferences object changes it. Make picks the measurement system, prepares settings
 * and drawing size, and builds the document; small preference subclasses supply scales, patterns,
 * colours or a failure at the points where the constructor asks for them. An observer records the
 * dimension-unit notifications, so tests can check who sent them and how often. The last tests
 * change units on a finished document, including calls with no document at all.
 */
#include "engine/core/CQLPNotificationCenter.h"
#include "engine/dimensions/Units.h"
#include "engine/document/CDocument.h"
#include "engine/document/CPixelPattern.h"
#include "engine/document/DocSettings.h"
#include "engine/document/DocumentDefaults.h"
#include "engine/document/DocumentPreferences.h"
#include "engine/document/Layer.h"
#include "engine/document/PrintInfo.h"
#include "engine/document/PrintInfoRecords.h"
#include "engine/document/StdFrame.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

bool Metric()
{
    return true;
}
bool English()
{
    return false;
}

// Collects the senders in order, which lets a test check both the number of notifications and the
// document behind them.
class DimUnitsRecorder : public CQLPObserver {
public:
    DimUnitsRecorder()
    {
        // Registered without a particular sender, because MetricFactoryDocument creates the
        // recorder before the document whose notification it has to catch.
        CQLPNotificationCenter::GetInstance()->AddObserver(
            this, "DBDocumentDimUnitsDidChange", nullptr);
    }
    ~DimUnitsRecorder() override
    {
        // Must happen before the object goes away, or the shared notification center would go on
        // calling a destroyed observer.
        CQLPNotificationCenter::GetInstance()->RemoveObserver(this, nullptr, nullptr);
    }
    void ProcessNotification(const char*, void* object, NotificationUserInfo* info) override
    {
        senders.push_back(object);
        EXPECT_EQ(info, nullptr);
    }
    std::vector<void*> senders;
};

class NewDocument : public ::testing::Test {
protected:
    void TearDown() override
    {
        // A test may finish without a document, as the one with the failing constructor does.
        if (document)
            document->Close();
        document.reset();
        // The query, the preferences and the launch screen values are global, so they are put back
        // for the next test.
        SetMeasurementSystemQuery(nullptr);
        SetDocumentPreferences(nullptr);
        ResetLaunchScreenValues();
    }
    // Replaces the held document without closing it, so a test that builds a second one has to
    // close and release the first itself.
    CDocument& Make(bool metric, bool useStoredPreferences = true, bool showGrid = true)
    {
        SetMeasurementSystemQuery(metric ? Metric : English);
        DocSettings settings;
        InitDocumentSettings(settings, nullptr);
        settings.fPageFormat = FlattenPageLayout(DefaultPageLayout());
        DrawingSize size;
        // The resolution has to agree with the measurement system chosen above, since the
        // dimension conversion is computed from it.
        size.fUnitResolution = metric ? 28 : 72;
        document = std::make_unique<CDocument>(settings, size, showGrid, useStoredPreferences);
        // The document supplies its own default layer when the settings have none; this checks
        // that the layer is not written back into the caller's settings.
        EXPECT_TRUE(settings.fLayers.empty());
        return *document;
    }
    std::unique_ptr<CDocument> document;
};

TEST_F(NewDocument, MetricFactoryDocument)
{
    // Has to exist before Make, because the notification is sent while the document is being
    // constructed.
    DimUnitsRecorder recorder;
    CDocument& d = Make(true);

    EXPECT_EQ(d.GetUnits(), 0);
    EXPECT_EQ(d.fUnits.fDefScaleIndex, 6);
    EXPECT_EQ(d.fUnits.fDefSnapIndex, 4);
    EXPECT_EQ(d.GetScaleTable()->GetTableType(), CScaleTable::kMetricTable);
    EXPECT_EQ(d.GetDimUnitDS().fDisplay, 5);
    EXPECT_EQ(d.GetDimUnitDS().fUnitToWorld, 10);
    // The frame resolution of 28 times 0.1 gives 2.8, which is why this is compared as a double
    // and not exactly.
    EXPECT_DOUBLE_EQ(d.GetDimUnitDS().fConversionTimesFraction, 2.8);
    EXPECT_EQ(d.GetDimUnitDS().fPlaces, 2);
    // Exactly one entry: construction announces the dimension units once, with the new document as
    // sender.
    EXPECT_EQ(recorder.senders, (std::vector<void*> {&d}));
    EXPECT_EQ(d.fDimensionSettings.fMetricStd.dsType, 1);
    EXPECT_EQ(d.CopyDimensionSettings().fEnglishFormats[1].fRDSymbolType, 1);

    ASSERT_EQ(d.GetLayerCount(), 1);
    Layer* layer = d.GetActiveLayer();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer, d.GetFirstLayer());
    EXPECT_EQ(layer->GetName(), "Layer-1");
    EXPECT_TRUE(layer->IsActive());
    EXPECT_EQ(layer->GetScaleRatio().fN, 1);
    EXPECT_EQ(layer->GetScaleRatio().fD, 1);
    // The layer's snap index is its own default of 2 and does not follow the 4 in the document's
    // units.
    EXPECT_EQ(layer->GetSnapIndex(), 2);

    EXPECT_NE(d.GetFrame(), nullptr);
    ASSERT_NE(d.GetPrintInfo(), nullptr);
    EXPECT_EQ(d.GetPrintInfo()->fPageFormatData, FlattenPageLayout(DefaultPageLayout()));
    EXPECT_EQ(d.GetUndoManager(), nullptr); // nothing to undo

    EXPECT_EQ(*d.GetFillModel(), FillModel(1, 1, 1.0f, 1.0f));
    EXPECT_EQ(d.GetPenModel()->fFillIndex, 2);
    EXPECT_EQ(d.GetTextParams().fSize, 12);
    EXPECT_EQ(d.GetTextParams().fFontName, "Lucida Grande");
    EXPECT_TRUE(d.IsShowGridLines());
    EXPECT_TRUE(d.IsSnapToObject());
    EXPECT_EQ(d.fAttributes.fDimEndMark1, 6);
    // 28 * 254 / 72 is about 98.78, and a quarter of it about 24.69. The value is held as a float,
    // so the expected one is rounded the same way.
    EXPECT_FLOAT_EQ(d.fAttributes.fCarriedLength1, float(28 * 254.0 / 72 * 0.25));

    // A lower bound is enough here, so patterns can be added to the built-in list without breaking
    // the test.
    EXPECT_GE(d.GetPatternList()->GetCount(), 10u);
    ASSERT_GE(d.GetColors().size(), 2u);
    // The order matters as well as the content: the default fill uses index 1 and the default pen
    // index 2, counted from one, so white and black must be the first two colours.
    EXPECT_TRUE(d.GetColors()[0].IsEqual(ColorInfo(1, 1, 1)));
    EXPECT_TRUE(d.GetColors()[1].IsEqual(ColorInfo(0, 0, 0)));
    ASSERT_NE(d.fDashTable, nullptr);
    EXPECT_EQ(d.fDashTable[0].seg[0], 0);

    EXPECT_EQ(d.GetInterfaceColorFlags(), 15);
    EXPECT_EQ(d.fInterfaceColors[kBackgroundInterfaceColor], (InterfaceColor {1, 1, 1}));
    EXPECT_EQ(d.fInterfaceColors[kGridInterfaceColor], (InterfaceColor {0, 0, 0}));
    EXPECT_EQ(d.fInterfaceColors[kGuidesInterfaceColor], (InterfaceColor {1, 0, 0}));
    EXPECT_EQ(d.fInterfaceColors[kSmartSnapInterfaceColor], (InterfaceColor {0, 1, 0}));

    ASSERT_NE(d.GetObjectInfo(), nullptr);
    // Field index 0 carries the name for field 2; the names run two ahead of the index.
    EXPECT_EQ(d.GetObjectInfo()->GetFieldName(0), "Name For Field 2");
    for (int16_t side : d.fWindowFrame)
        EXPECT_EQ(side, 0);
    EXPECT_NE(GetGreyModePattern(), nullptr);
}

TEST_F(NewDocument, EnglishFactoryDocument)
{
    CDocument& d = Make(false, true, false);
    // The scale table, display and conversion below follow from this unit code, while the layer's
    // 1:1 scale and snap index are the same as in the metric document.
    EXPECT_EQ(d.GetUnits(), 1028);
    EXPECT_EQ(d.fUnits.fDefScaleIndex, 4);
    EXPECT_EQ(d.GetScaleTable()->GetTableType(), CScaleTable::kEnglishTable);
    EXPECT_EQ(d.GetDimUnitDS().fDisplay, 8);
    EXPECT_EQ(d.GetDimUnitDS().fUnitToWorld, 254);
    EXPECT_EQ(d.GetDimUnitDS().fConversionTimesFraction, 72);
    // The third argument of Make turned the grid off, which shows that the switch reaches the
    // document and is not a fixed default.
    EXPECT_FALSE(d.IsShowGridLines());
    ASSERT_NE(d.GetActiveLayer(), nullptr);
    EXPECT_EQ(d.GetActiveLayer()->GetScaleRatio().fD, 1);
    EXPECT_EQ(d.GetActiveLayer()->GetSnapIndex(), 2);
}

// Stored preferences that exercise each step; counts what was asked.
class StoredPreferences : public DocumentPreferences {
public:
    bool LoadScaleTablePreference(CScaleTable& table) override
    {
        // A scale outside the standard list, so that HasCustomScale reveals whether this table was
        // used.
        table.SetCustomScale(LongRatio {1, 3});
        return true;
    }
    void LoadPatternsPreference(TDynamicArray<CGenericPattern*>& patterns) override
    {
        const uint8_t pixel[4] = {1, 2, 3, 0xFF};
        // The test never deletes this pattern: whoever passed the list in takes it over. One
        // pattern makes index 1 the last valid one.
        patterns.Append(new CPixelPattern(8, 1, 1, 0.0f, pixel));
    }
    void LoadPalettePreference(std::vector<ColorInfo>& palette) override
    {
        // Thrown while the constructor is still running, to test that a half-built document can be
        // abandoned.
        if (failPalette)
            throw std::runtime_error("palette");
        palette.push_back(ColorInfo(0.5f, 0.5f, 0.5f));
    }
    void ApplyPreferencesToDocument(DrawingAttributes& attributes) override
    {
        ++applied;
        // Type 2 names a pattern by an index counted from one. With a single pattern loaded, 2 and
        // 7 point past the end and 1 is valid.
        attributes.fFillModel = FillModel(2, 2, 0.5f, 0.5f); // beyond the one pattern
        attributes.fPenModel.SetFillModel(FillModel(2, 1, 0.5f, 0.5f)); // the pattern
        attributes.fParallelAttr.fFillModel = FillModel(2, 7, 0.5f, 0.5f);
        attributes.fSnapToObject = 0;
    }
    bool GetUseCustomColors() override { return true; }
    InterfaceColor GetCustomColor(int which) override
    {
        // The green part depends on the colour asked for, so swapped colours are noticed: the
        // guides colour must come back as 0.5, which is 2 / 4.
        return InterfaceColor {0.25f, float(which) / 4, 0.5f};
    }
    bool GetHideClippedTextBounds() override { return true; }
    int applied = 0;
    bool failPalette = false;
};

TEST_F(NewDocument, StoredPreferencesApplyUnlessTheOptionKeyIsHeld)
{
    StoredPreferences preferences;
    SetDocumentPreferences(&preferences);
    CDocument& d = Make(true);
    // Counted because applying the preferences twice would leave the same values behind and go
    // unnoticed.
    EXPECT_EQ(preferences.applied, 1);
    EXPECT_TRUE(d.GetScaleTable()->HasCustomScale());
    EXPECT_EQ(d.GetPatternList()->GetCount(), 1u);
    EXPECT_EQ(d.GetColors().size(), 1u);
    EXPECT_FALSE(d.IsSnapToObject());
    EXPECT_TRUE(d.IsHideClippedTextBounds());
    // A fill or band naming a pattern the list lacks falls back to white; the pen keeps its.
    EXPECT_EQ(*d.GetFillModel(), FillModel(1, 1, 1.0f, 1.0f));
    EXPECT_EQ(d.GetParallelAttr().fFillModel, FillModel(1, 1, 1.0f, 1.0f));
    EXPECT_EQ(d.GetPenModel()->fFillType, 2);
    EXPECT_EQ(d.GetPenModel()->fFillIndex, 1);
    EXPECT_EQ(d.GetInterfaceColorFlags(), 15);
    EXPECT_EQ(d.fInterfaceColors[kGuidesInterfaceColor], (InterfaceColor {0.25f, 0.5f, 0.5f}));

    // The first document is closed and released by hand, since Make does not do it. The reference
    // d must not be used after this.
    d.Close();
    document.reset();
    CDocument& plain = Make(true, false);
    // Still 1 from the first document, so the second never asked for the preferences to be
    // applied.
    EXPECT_EQ(preferences.applied, 1);
    EXPECT_FALSE(plain.GetScaleTable()->HasCustomScale());
    EXPECT_TRUE(plain.IsSnapToObject());
    EXPECT_EQ(plain.fInterfaceColors[kGuidesInterfaceColor], (InterfaceColor {1, 0, 0}));
    // The loaders still run: they decide themselves what applies.
    EXPECT_EQ(plain.GetPatternList()->GetCount(), 1u);
}

TEST_F(NewDocument, APenNamingAMissingPatternBecomesBlack)
{
    class PenBeyond : public DocumentPreferences {
    public:
        void ApplyPreferencesToDocument(DrawingAttributes& attributes) override
        {
            // Index 500 is beyond the built-in list, which is the one in use because this class
            // overrides no loader.
            attributes.fPenModel.SetFillModel(FillModel(2, 500, 0.5f, 0.5f));
        }
    } preferences;
    SetDocumentPreferences(&preferences);
    CDocument& d = Make(false);
    // The pen falls back to type 1, index 2, opaque black, whereas a fill in the same position
    // becomes white. A white pen would draw nothing visible on a white page.
    EXPECT_EQ(d.GetPenModel()->fFillType, 1);
    EXPECT_EQ(d.GetPenModel()->fFillIndex, 2);
    EXPECT_EQ(d.GetPenModel()->fRed, 0);
    EXPECT_EQ(d.GetPenModel()->fOpacity, 1);
}

TEST_F(NewDocument, AFailureReleasesWhatWasBuilt)
{
    StoredPreferences preferences;
    preferences.failPalette = true;
    SetDocumentPreferences(&preferences);
    SetMeasurementSystemQuery(Metric);
    DocSettings settings;
    InitDocumentSettings(settings, nullptr);
    // C++ runs no destructor for an object whose constructor throws, so whatever was created up to
    // then has to be released by the constructor and its members. Make is not used, as there is no
    // document to keep.
    EXPECT_THROW(CDocument(settings, DrawingSize {}, true, true), std::runtime_error);
}

TEST_F(NewDocument, DimensionUnitsFollowTheFrameResolution)
{
    CDocument& d = Make(true);
    // Created after the document, so the notification sent during construction is not counted.
    DimUnitsRecorder recorder;
    // Changing the resolution first shows that the conversion is worked out from the frame at the
    // time of the call: 40 * 100 = 4000, where the original 28 would give 2800.
    d.GetFrame()->SetUnitResolution(40);
    CDocument::SetDimensionUnits(&d, 3, 1, true);
    EXPECT_EQ(d.GetDimUnitDS().fDisplay, 2);
    EXPECT_EQ(d.GetDimUnitDS().fConversionTimesFraction, 4000);
    EXPECT_EQ(d.GetDimUnitDS().fPlaces, 1);
    // An unknown unit code leaves the display at 2, but the number of places is still taken and
    // the notification still sent.
    CDocument::SetDimensionUnits(&d, 77, 4, false);
    EXPECT_EQ(d.GetDimUnitDS().fDisplay, 2);
    EXPECT_EQ(d.GetDimUnitDS().fPlaces, 4);
    EXPECT_EQ(recorder.senders, (std::vector<void*> {&d, &d}));
    // Without a document the call does nothing, and the count below stays at two.
    CDocument::SetDimensionUnits(nullptr, 0, 0, false);
    EXPECT_EQ(recorder.senders.size(), 2u);
}

TEST_F(NewDocument, ApplySettingsSwitchesUnitsAndScaleList)
{
    // Starts out metric, so the English table and the new display code can only result from
    // ApplySettings.
    CDocument& d = Make(true);
    DocSettings settings;
    settings.fUnits.fDefUnits = 0x4000;
    settings.fUnits.fDefPlaces = 3;
    // Fills in the defaults first; the leader length is changed afterwards because this call would
    // overwrite it.
    InitDimensionSettings(settings.fDimensionSettings);
    settings.fDimensionSettings.fEnglishStd.dsLeaderLen = 1;
    settings.fFieldNames[1] = "Maker";
    CDocument::ApplySettings(&d, settings);
    EXPECT_EQ(d.GetUnits(), 0x4000);
    EXPECT_EQ(d.GetScaleTable()->GetTableType(), CScaleTable::kEnglishTable);
    EXPECT_EQ(d.GetDimUnitDS().fDisplay, 7);
    EXPECT_EQ(d.GetDimUnitDS().fPlaces, 3);
    EXPECT_EQ(d.fDimensionSettings.fEnglishStd.dsLeaderLen, 1);
    EXPECT_EQ(d.GetObjectInfo()->GetFieldName(1), "Maker");
    // A null document is accepted and ignored; reaching the end of the test is the check.
    CDocument::ApplySettings(nullptr, settings);
}

} // namespace
