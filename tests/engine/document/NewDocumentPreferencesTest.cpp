/*
 * Builds new documents from a preferences record and from stored user defaults, and checks which
 * source each part of the result came from. The fixture fills the record with values unlike the
 * factory's, and StoreEverything puts recognisable data under the user-default keys. Bits in the
 * record's CurrentSettingsUsageFlag decide which stored groups apply, while a simulated Option key
 * brings back the factory settings. Make runs the whole path from settings through preferences to
 * CDocument; other tests call single loaders with short, long or wrongly typed data. The hooks are
 * shared global state, so SetUp installs them and TearDown withdraws them.
 */
#include "engine/document/NewDocumentPreferences.h"

#include "engine/document/CDocument.h"
#include "engine/document/CPixelPattern.h"
#include "engine/document/DocSettings.h"
#include "engine/document/DocumentDefaults.h"
#include "engine/document/Layer.h"
#include "engine/document/ModifierKeysQuery.h"
#include "engine/document/NewDocumentSettings.h"
#include "engine/document/PatternList.h"
#include "engine/document/Preferences.h"
#include "engine/document/PrintInfo.h"
#include "engine/document/StdFrame.h"
#include "engine/dimensions/Units.h"
#include "engine/fileio/DocumentListChunks.h"
#include "engine/document/PrintInfoRecords.h"
#include "engine/stream/QLMemoryStream.h"

#include "platform/foundation/UserDefaults.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

// The preferences object is given a function rather than a record, so the running fixture's record
// is reached through this pointer.
Preferences* gRecord = nullptr;
Preferences& Record()
{
    // There is no null check: the pointer is set between SetUp and TearDown, and preferences must
    // not be read outside that span.
    return *gRecord;
}

// Takes the place of the keyboard. Tests write the bits here and the installed query hands them to
// the Option key check.
uint64_t gModifierFlags = 0;
uint64_t ModifierFlags()
{
    return gModifierFlags;
}

bool English()
{
    // Answering "not metric" fixes the factory units at feet and fractional inches whatever the
    // machine's locale, which the expectations below rely on.
    return false;
}

QString S(const char* text)
{
    return QString::fromUtf8(text);
}

// Runs a writer against a memory stream and returns what it wrote, so stored test data has the
// form the real writers produce.
template <typename Write> QByteArray Record(Write write)
{
    QLMemoryStream stream;
    write(stream);
    // This QByteArray constructor copies the bytes, which matters because the stream and its
    // buffer end with this function.
    return QByteArray(stream.GetData(), stream.GetLength());
}

QByteArray UnitsBytes(DocUnits units)
{
    // The stored form is the raw memory image of the struct, so tests can cut it short or extend
    // it by plain byte operations.
    QByteArray bytes(int(sizeof units), '\0');
    std::memcpy(bytes.data(), &units, sizeof units);
    return bytes;
}

// Sixteen dashes, entry i with i + 1 as its first length.
QByteArray DashBytes(int size)
{
    QByteArray bytes(size, '\0');
    // Byte 81, for example, is entry 5, position 1, and gets 81 / 16 + 1 = 6. Since the number
    // names the entry, a shifted or misaligned table shows up at once.
    for (int i = 0; i < size; ++i)
        bytes[i] = char(i % 16 == 0 ? 1 : i % 16 == 1 ? i / 16 + 1 : 0xFF);
    return bytes;
}

// The resolution pair 99, 99 is a marker that must not survive loading: the loader replaces it
// with the resolution of the unit family.
const DocUnits kStoredUnits {0x4000, 3, 2, 2, {99, 99}, 5, 3};
// Landscape A5 with 10-unit margins is chosen to flatten to other bytes than the default page
// layout, since the tests tell the two apart by comparing those bytes.
const QPageLayout kStoredPage(
    QPageSize(QPageSize::A5), QPageLayout::Landscape, QMarginsF(10, 10, 10, 10));

// Width, alignment and colour reach a new document even without the pen usage bit. The end caps,
// dash and cap ratio of 150 need that bit, so the two kinds of field must both differ from the
// factory pen.
PenModel StoredPen()
{
    PenModel pen;
    pen.SetFillModel(FillModel(1, 4, RGBAColor {1, 0, 0, 0.5f}));
    pen.fWidth = 3;
    pen.fAlignment = 3;
    pen.SetEndCaps(2, 3);
    pen.fDash.seg[0] = 2;
    pen.fDash.seg[1] = 9;
    pen.fDash.seg[2] = 9;
    pen.fEndCapRatio[0] = 150;
    return pen;
}

// Each test gets a new fixture object, so the record and the preferences start afresh; the
// defaults store and the hooks are global and have to be replaced by hand.
class NewDocumentFromPreferences : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A new, empty store means no key left by another test, or by the user running the tests,
        // can be found by the loaders.
        UserDefaults::setStandardUserDefaults(std::make_unique<UserDefaults>());
        // Must come before anything that reads preferences, because Record() dereferences this
        // pointer.
        gRecord = &record;
        gModifierFlags = 0;
        SetModifierFlagsQuery(ModifierFlags);
        SetMeasurementSystemQuery(English);
        SetDocumentPreferences(&preferences);
        FillRecord();
    }
    void TearDown() override
    {
        // The document goes first, while the preferences, queries and defaults it was built with
        // are still installed.
        Close();
        SetDocumentPreferences(nullptr);
        SetModifierFlagsQuery(nullptr);
        SetMeasurementSystemQuery(nullptr);
        UserDefaults::setStandardUserDefaults(nullptr);
        // GetNewDocumentSettings hands back the same object on repeated calls, so without this
        // reset a later test could see settings made from this test's record.
        ResetNewDocumentSettings();
        gRecord = nullptr;
    }
    void Close()
    {
        // The check lets Make and TearDown both call this, whether or not a document exists. Close
        // has to run before the object is destroyed.
        if (document)
            document->Close();
        document.reset();
    }

    // New-document fields unlike the factory's.
    void FillRecord()
    {
        // The second number is the pages across. The frame reports 3 across and packs the pair as
        // 0x00030002, with 3 in the high half and 2 in the low half.
        record.fDrawingSize = PreferencePoint {2, 3};
        record.fDocStds.fEnglishStd.dsWitnessExt = 0.375;
        // The numbers in these member names are two ahead of the document's field index:
        // fFieldNames2 arrives as field 0 and fFieldNames5 as field 3.
        record.fFieldNames2 = "Cost";
        record.fFieldNames5 = "Note";
        record.fFillModel = FillModel(1, 3, RGBAColor {0.5f, 0.5f, 0, 1});
        record.fTextParams.fFontName = "DejaVu Sans";
        record.fTextParams.fSize = 18;
        record.fHideGrid = 1;
        record.fShowRulers = 0;
        record.fHidePageBreaks = 1;
        record.fStandardRulers = 1;
        record.fGridStyle = 2;
        record.fSnapToObject = 0;
        record.fSmartSnap = 0;
        record.fSnapToGuides = 0;
        record.fShowGuides = 0;
        // The value is negative as a signed byte, so the test also covers the sign being kept:
        // fPrintOptions must read -6, while bit 3 (0xFA & 0x08) turns fPrintBackground on.
        record.PrintFlags = -6; // 0xFA: bit 3 set
        record.fPenModel = StoredPen();
        // Belongs to the pen group: without that usage bit the document keeps dash index 0.
        record.fDashMenuItem = 4;
        record.fPenShape = -1;
        // The band is split between groups. Its fill is taken without a usage bit, but this width
        // of 50 needs the colours and patterns bit.
        record.fParallelAttr.fWidth = 50;
        record.fParallelAttr.fFillModel = FillModel(1, 2, RGBAColor {0, 1, 0, 1});
        record.fDimEndMark1 = 2;
        record.fDimEndMark2 = 3;
        record.UseCustomColors = 1;
        record.CustomGuidesColor = InterfaceColor {0, 0, 1};
        record.fHideClippedTextBounds = 1;
    }

    // Values go in as plain QVariant objects, so a test can store the wrong type under a key as
    // easily as the right one.
    void Store(const char* key, const QVariant& value)
    {
        UserDefaults::standardUserDefaults().setObject(value, S(key));
    }

    // Every top-level key, each recognisable in a document.
    void StoreEverything()
    {
        Store("DocUnits", UnitsBytes(kStoredUnits));
        Store("DashTable", DashBytes(256));
        Store("Palette", Record([](LStream& s) {
            WriteColorList(
                s, {ColorInfo(1, 1, 1), ColorInfo(0, 0, 0), ColorInfo(0.5f, 0.25f, 0.125f)});
        }));
        // The list holds the address of a local pattern, which is enough because WritePatternList
        // has finished before the lambda returns.
        Store("Patterns", Record([](LStream& s) {
            TDynamicArray<CGenericPattern*> list;
            const uint8_t bits[8] = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};
            CPixelPattern pattern(bits);
            list.Append(&pattern);
            WritePatternList(s, list);
        }));
        // 1:7 is not a standard scale, so the table accepts it. The layers' custom scales depend
        // on this entry being usable.
        Store("DocScaleTable",
            QVariantMap {{S("ScaleTableCustomScaleFN"), 1}, {S("ScaleTableCustomScaleFD"), 7},
                {S("ScaleTableType"), 0}});
        // The second layer has nothing but a name, so its other values show the loader's defaults.
        Store("Layer",
            QVariantList {QVariantMap {{S("LayerName"), S("Walls")}, {S("LayerScaleFD"), 50},
                              {S("LayerScaleIndex"), 9}, {S("LayerActiveFlag"), 1}},
                QVariantMap {{S("LayerName"), S("Notes")}}});
        // Matched to the layer by name: it turns the 1:1 that "Notes" would otherwise have into
        // 1:7 and leaves "Walls" at 1:50.
        Store("LayerCustomScaleInfo",
            QVariantList {QVariantMap {{S("LayerName"), S("Notes")}, {S("LayerScaleFD"), 7}}});
        Store("PrintSettings", FlattenPrintSettings(QVariantMap {{S("copies"), 3}}));
        Store("FlatPageFormat", FlattenPageLayout(kStoredPage));
    }

    // A document as the program makes one: the factory settings while the Option key is held,
    // else the preferences'.
    CDocument& Make()
    {
        // Ends the previous document so that tests can call Make in a loop. A reference returned
        // earlier is dead after this.
        Close();
        DocSettings settings;
        InitDocumentSettings(settings, nullptr);
        bool showRulers = false;
        bool showGrid = false;
        DrawingSize size;
        // Read once, so that the choice of settings and the flag passed to the constructor cannot
        // disagree.
        const bool option = IsOptionKeyDown();
        if (option)
            InitDefaultDocumentSettings(settings, showRulers, showGrid);
        else
            GetDocumentPreferences().InitNewDocumentSettingsFromPreferences(
                settings, showRulers, showGrid, size);
        // The ruler switch is not passed to the document, so it is kept here for the tests to look
        // at.
        fShowRulers = showRulers;
        document = std::make_unique<CDocument>(settings, size, showGrid, !option);
        return *document;
    }

    Preferences record;
    NewDocumentPreferences preferences {&Record};
    // Owns the document that Make returns by reference.
    std::unique_ptr<CDocument> document;
    bool fShowRulers = false;
};

// Loads the built-in palette afresh, so the tests compare with its real size instead of a number
// that would need updating.
std::vector<ColorInfo> DefaultPalette()
{
    std::vector<ColorInfo> palette;
    LoadDefaultPalette(palette);
    return palette;
}

uint64_t DefaultPatternCount()
{
    TDynamicArray<CGenericPattern*> patterns;
    LoadDefaultPatterns(patterns);
    const uint64_t count = patterns.GetCount();
    // The loader allocates the patterns and the caller has to free them; the count is taken first
    // because the list is used up here.
    DeletePatterns(patterns);
    return count;
}

// FillRecord leaves CurrentSettingsUsageFlag alone, so the stored keys are present but must be
// ignored. What still arrives is the part of the record that needs no usage bit.
TEST_F(NewDocumentFromPreferences, WithoutUsageBitsOnlyTheRecordsDefaultsApply)
{
    StoreEverything();
    CDocument& d = Make();

    // The factory units, scales, layers, palette, patterns and dashes.
    EXPECT_EQ(d.GetUnits(), kUnitFeetFractionalInches);
    EXPECT_FALSE(d.GetScaleTable()->HasCustomScale());
    ASSERT_EQ(d.GetLayerCount(), 1);
    EXPECT_EQ(d.GetFirstLayer()->GetName(), "Layer-1");
    EXPECT_EQ(d.GetColors().size(), DefaultPalette().size());
    EXPECT_EQ(d.GetPatternList()->GetCount(), DefaultPatternCount());
    // The loader returns an array the caller owns, hence the array form of unique_ptr. The
    // comparison covers 16 entries of 16 bytes, 256 in all.
    std::unique_ptr<DashStyle[]> dashes(LoadDefaultDashStyles());
    ASSERT_NE(d.fDashTable, nullptr);
    EXPECT_EQ(std::memcmp(d.fDashTable, dashes.get(), 256), 0);
    EXPECT_EQ(d.GetPrintInfo()->fPageFormatData, FlattenPageLayout(DefaultPageLayout()));

    // The record's drawing size, dimension settings, names, fill, text and switches.
    EXPECT_EQ(d.GetFrame()->GetPagesAcross(), 3);
    EXPECT_EQ(d.GetFrame()->GetDrawingSizeInPages(), 0x00030002);
    EXPECT_EQ(d.fDimensionSettings.fEnglishStd.dsWitnessExt, 0.375);
    EXPECT_EQ(d.GetObjectInfo()->GetFieldName(0), "Cost");
    EXPECT_EQ(d.GetObjectInfo()->GetFieldName(3), "Note");
    EXPECT_EQ(d.fAttributes.fFillModel, record.fFillModel);
    EXPECT_EQ(d.GetTextParams().fFontName, "DejaVu Sans");
    EXPECT_EQ(d.GetTextParams().fSize, 18);
    EXPECT_FALSE(d.IsShowGridLines());
    EXPECT_FALSE(fShowRulers);
    const DrawingAttributes& a = d.fAttributes;
    EXPECT_EQ(a.fShowRulers, 0);
    EXPECT_EQ(a.fHidePageBreaks, 1);
    EXPECT_EQ(a.fStandardRulers, 1);
    EXPECT_EQ(a.fGridType, 2);
    EXPECT_EQ(a.fSnapToObject, 0);
    EXPECT_EQ(a.fSmartSnap, 0);
    EXPECT_EQ(a.fSnapToGuides, 0);
    EXPECT_EQ(a.fShowGuideLines, 0);
    EXPECT_EQ(a.fPrintOptions, -6);
    EXPECT_EQ(a.fPrintBackground, 1);
    EXPECT_EQ(a.fPenStyle, -1);

    // Of the pen its width, border position and colour; of the band its fill.
    EXPECT_EQ(a.fPenModel.fWidth, 3);
    EXPECT_EQ(a.fPenModel.fAlignment, 3);
    EXPECT_EQ(a.fPenModel.fRed, 1);
    EXPECT_EQ(a.fPenModel.fOpacity, 0.5f);
    EXPECT_EQ(a.fPenModel.fFillIndex, 4);
    // From here the expected values are the factory's, not the record's: end cap 0 instead of 2,
    // no dash, and ratio 100 instead of 150.
    EXPECT_EQ(a.fPenModel.fEndCap[0], 0);
    EXPECT_FALSE(a.fPenModel.IsDashed());
    EXPECT_EQ(a.fPenModel.fEndCapRatio[0], 100);
    EXPECT_EQ(a.fDashIndex, 0);
    EXPECT_EQ(a.fParallelAttr.fFillModel, record.fParallelAttr.fFillModel);
    EXPECT_NE(a.fParallelAttr.fWidth, 50);
    EXPECT_EQ(a.fDimEndMark1, 6);

    // The interface colours and the clipped-text switch come from the record.
    EXPECT_EQ(d.fInterfaceColors[kGuidesInterfaceColor], (InterfaceColor {0, 0, 1}));
    // FillRecord sets no grid colour, so black here shows that turning custom colours on does not
    // spread the blue of the guides.
    EXPECT_EQ(d.fInterfaceColors[kGridInterfaceColor], (InterfaceColor {0, 0, 0}));
    EXPECT_TRUE(d.IsHideClippedTextBounds());
}

// Each bit takes its own group, and the Option key takes none (the forced readers ignore it).
TEST_F(NewDocumentFromPreferences, EachUsageBitUnlessTheOptionKeyIsHeld)
{
    StoreEverything();
    // No bit, then the five bits one at a time, then together: 0x01 + 0x08 + 0x10 + 0x20 + 0x40 =
    // 0x79. The single bits prove that a group does not leak into another.
    for (int32_t flag : {0, 0x01, 0x08, 0x10, 0x20, 0x40, 0x79}) {
        for (bool option : {false, true}) {
            record.CurrentSettingsUsageFlag = flag;
            // The extra bit 0x20000 is set in both cases, so the Option check must test its own
            // bit and not merely whether some modifier is down.
            gModifierFlags = option ? kOptionKeyFlag | 0x20000 : 0x20000;
            CDocument& d = Make();
            // With flag 0x20 and no Option, expect(0x20) is true and expect(0x01) false. Comparing
            // booleans lets the same lines check both that a group applies and that it stays out.
            auto expect = [&](int32_t bit) { return (flag & bit) != 0 && !option; };
            SCOPED_TRACE(testing::Message() << "flag " << flag << (option ? " with Option" : ""));

            EXPECT_EQ(d.GetUnits() == 0x4000, expect(0x01));
            EXPECT_EQ(d.GetFirstLayer()->GetName() == "Walls", expect(0x01));
            EXPECT_EQ(d.GetScaleTable()->HasCustomScale(), expect(0x01));
            EXPECT_EQ(d.fAttributes.fDimEndMark1 == 2, expect(0x08));
            EXPECT_EQ(
                d.GetPrintInfo()->fPageFormatData == FlattenPageLayout(kStoredPage), expect(0x10));
            EXPECT_EQ(d.GetPrintInfo()->GetPrintSettings().value(S("copies")) == 3, expect(0x10));
            EXPECT_EQ(d.GetColors().size() == 3, expect(0x20));
            EXPECT_EQ(d.GetPatternList()->GetCount() == 1, expect(0x20));
            EXPECT_EQ(d.fAttributes.fParallelAttr.fWidth == 50, expect(0x20));
            // The null test comes first so that a missing table counts as "not stored" instead of
            // crashing. Entry 5 holds 6 in DashBytes.
            EXPECT_EQ(d.fDashTable && d.fDashTable[5].seg[1] == 6, expect(0x40));
            EXPECT_EQ(d.fAttributes.fPenModel.fEndCap[0] == 2, expect(0x40));
            EXPECT_EQ(d.fAttributes.fDashIndex == 4, expect(0x40));
            // With Option nothing of the record applies and the grid and rulers show.
            EXPECT_EQ(d.fAttributes.fFillModel == record.fFillModel, !option);
            EXPECT_EQ(d.IsShowGridLines(), option);
            EXPECT_EQ(fShowRulers, option);

            // A fresh settings object is needed, so that a value found in it can have come from
            // this load alone.
            DocSettings forced;
            preferences.LoadDocUnitsFromPreferences(forced, true);
            // The second argument forces the load past the Option key, but not past the usage bit:
            // with flag 0x08 the stored units still stay out.
            EXPECT_EQ(forced.fUnits.fDefUnits == 0x4000, (flag & 0x01) != 0);
            EXPECT_EQ(preferences.LoadFlatPageFormatPreference(forced, true), (flag & 0x10) != 0);
            DocSettings plain;
            EXPECT_EQ(preferences.LoadFlatPageFormatPreference(plain, false), expect(0x10));
            EXPECT_EQ(preferences.LoadPrintSettingsPreference(plain), expect(0x10));
        }
    }
}

// Pen and dash table share a bit but fall back separately. With no DashTable key, the whole pen
// comes from the record while the table is the built-in one.
TEST_F(NewDocumentFromPreferences, ThePenBitWithoutAStoredDashTable)
{
    record.CurrentSettingsUsageFlag = kUseStoredPenAndDashes;
    CDocument& d = Make();
    EXPECT_EQ(d.fAttributes.fPenModel, StoredPen());
    EXPECT_EQ(d.fAttributes.fDashIndex, 4);
    std::unique_ptr<DashStyle[]> dashes(LoadDefaultDashStyles());
    ASSERT_NE(d.fDashTable, nullptr);
    EXPECT_EQ(std::memcmp(d.fDashTable, dashes.get(), 256), 0);
}

TEST_F(NewDocumentFromPreferences, StoredUnitsTakeTheResolutionOfTheirFamily)
{
    record.CurrentSettingsUsageFlag = kUseStoredUnitsAndLayers;
    // The stored resolutions 13 and 99 are deliberately wrong, so 72 for feet and 28 for metres
    // can come only from the unit code.
    DocUnits feet {kUnitFeetFractionalInches, 1, 0, 0, {13, 13}, 4, 2};
    DocUnits metres {kUnitMetres, 2, 0, 0, {99, 99}, 6, 4};
    // Four bytes carry the unit code 0x4000 and the 3 places. The stored scale index 5 is cut off,
    // so the 4 expected below is what the settings already held.
    const QByteArray front = UnitsBytes(kStoredUnits).left(4);
    // Data longer than the struct is accepted and its eight extra bytes have no effect.
    const QByteArray longer = UnitsBytes(metres) + QByteArray(8, '\x7F');
    struct {
        QByteArray stored;
        uint16_t code;
        int16_t places;
        int16_t resolution;
        int16_t scaleIndex;
    } cases[] = {
        {UnitsBytes(feet), kUnitFeetFractionalInches, 1, 72, 4},
        {UnitsBytes(metres), kUnitMetres, 2, 28, 6},
        {front, 0x4000, 3, 72, 4}, // the rest as the settings held it
        {longer, kUnitMetres, 2, 28, 6},
    };
    for (const auto& c : cases) {
        Store("DocUnits", c.stored);
        DocSettings settings;
        preferences.LoadDocUnitsFromPreferences(settings, false);
        EXPECT_EQ(settings.fUnits.fDefUnits, c.code) << c.stored.toHex().toStdString();
        EXPECT_EQ(settings.fUnits.fDefPlaces, c.places);
        EXPECT_EQ(settings.fUnits.fDefResolution.v, c.resolution);
        EXPECT_EQ(settings.fUnits.fDefResolution.h, c.resolution);
        EXPECT_EQ(settings.fUnits.fDefScaleIndex, c.scaleIndex);
    }
}

TEST_F(NewDocumentFromPreferences, AStoredDashTableFillsTheFrontOfSolidEntries)
{
    record.CurrentSettingsUsageFlag = kUseStoredPenAndDashes;
    // 40 bytes are two whole entries and half of a third: 2 * 16 + 8. The remainder must look like
    // solid entries, which start with 0 and end in 0xFF.
    Store("DashTable", DashBytes(40));
    std::unique_ptr<DashStyle[]> table(preferences.LoadDashTablePreference());
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table[0].seg[1], 1);
    EXPECT_EQ(table[1].seg[1], 2);
    EXPECT_EQ(table[2].seg[0], 1); // eight stored bytes, then solid's
    EXPECT_EQ(table[2].seg[8], 0xFF);
    for (int i = 3; i < 16; ++i) {
        EXPECT_EQ(table[i].seg[0], 0) << i;
        EXPECT_EQ(table[i].seg[15], 0xFF) << i;
    }
    // The table holds 256 bytes, so the last 44 are dropped. Entry 15 is still complete: byte 241
    // gives 241 / 16 + 1 = 16.
    Store("DashTable", DashBytes(300)); // cut to the table
    // The loader returns a new array to the caller, and reset frees the previous one.
    table.reset(preferences.LoadDashTablePreference());
    EXPECT_EQ(table[15].seg[1], 16);
}

TEST_F(NewDocumentFromPreferences, OnlyANonStandardStoredScaleSetsTheTable)
{
    record.CurrentSettingsUsageFlag = kUseStoredUnitsAndLayers;
    struct {
        int fn, fd, type;
        bool taken;
    } cases[] = {{1, 7, 0, true}, {1, 7, 1, true}, {1, 1, 1, false}, {1, 0, 0, false}};
    for (const auto& c : cases) {
        Store("DocScaleTable",
            QVariantMap {{S("ScaleTableCustomScaleFN"), c.fn}, {S("ScaleTableCustomScaleFD"), c.fd},
                {S("ScaleTableType"), c.type}});
        CScaleTable table;
        // The table starts as metric with 1:3, so a refused load can be seen to leave both the
        // type and the scale untouched.
        table.SetMetric();
        table.SetCustomScale(LongRatio {1, 3});
        EXPECT_EQ(preferences.LoadScaleTablePreference(table), c.taken) << c.fn << ":" << c.fd;
        EXPECT_EQ(table.GetTableType(), c.taken ? c.type : int(CScaleTable::kMetricTable));
        EXPECT_EQ(table.GetCustomScale().fD, c.taken ? 7 : 3);
    }
    // Only the custom scale's terms: every key missing means 1:1, a standard scale.
    Store("DocScaleTable", QVariantMap {});
    // The map exists but is empty, which differs from the key being absent; the missing terms are
    // read as 1 and 1.
    CScaleTable table;
    EXPECT_FALSE(preferences.LoadScaleTablePreference(table));
}

TEST_F(NewDocumentFromPreferences, StoredLayersWithTheirDefaultsAndCustomScales)
{
    StoreEverything();
    record.CurrentSettingsUsageFlag = kUseStoredUnitsAndLayers;
    DocSettings settings;
    preferences.LoadLayersPreference(settings);
    ASSERT_EQ(settings.fLayers.size(), 2u);
    const LayerStruct& walls = settings.fLayers[0];
    EXPECT_EQ(walls.fName, "Walls");
    EXPECT_EQ(walls.fScaleIndex, 9);
    EXPECT_EQ(walls.fScale.fD, 50);
    EXPECT_EQ(walls.fActive, 1);
    const LayerStruct& notes = settings.fLayers[1];
    EXPECT_EQ(notes.fName, "Notes");
    EXPECT_EQ(notes.fScale.fN, 1);
    EXPECT_EQ(notes.fScale.fD, 7); // its custom scale
    EXPECT_EQ(notes.fSnapIndex, 2);
    EXPECT_EQ(notes.fActive, 0);
    EXPECT_EQ(notes.fFlags, 63);

    // Without a usable custom scale table the custom scales do not apply.
    Store("DocScaleTable", QVariantMap {{S("ScaleTableCustomScaleFD"), 1}});
    // The same settings are loaded again. Finding 1 instead of the earlier 7 in the second layer
    // shows that the list is replaced, not appended to.
    preferences.LoadLayersPreference(settings);
    EXPECT_EQ(settings.fLayers[1].fScale.fD, 1);

    // A list that already has an entry shows that a refused load returns false without clearing
    // it.
    CustomScaleList scales {CustomScale {"kept", LongRatio {1, 2}}};
    record.CurrentSettingsUsageFlag = 0;
    EXPECT_FALSE(preferences.LoadLayerCustomScalesPreference(scales));
    EXPECT_EQ(scales.size(), 1u);
}

TEST_F(NewDocumentFromPreferences, ALayerArrayWithoutUsableLayersGivesTheDefaultLayer)
{
    record.CurrentSettingsUsageFlag = kUseStoredUnitsAndLayers;
    // An empty array, then one whose elements are a number and a string instead of maps. The
    // string "Walls" must not be taken for a layer name.
    for (const QVariantList& stored : {QVariantList {}, QVariantList {42, S("Walls")}}) {
        Store("Layer", stored);
        CDocument& d = Make();
        ASSERT_EQ(d.GetLayerCount(), 1);
        EXPECT_EQ(d.GetFirstLayer()->GetName(), "Layer-1");
        // The substitute layer must also be made active, not just added.
        EXPECT_NE(d.GetActiveLayer(), nullptr);
    }
}

TEST_F(NewDocumentFromPreferences, DamagedPaletteOrPatternsGiveTheBuiltInLists)
{
    record.CurrentSettingsUsageFlag = kUseStoredColorsAndPatterns;
    StoreEverything();
    // The intact bytes are copied out before the loop, because each pass overwrites both keys.
    const QByteArray palette = UserDefaults::standardUserDefaults().dataForKey(S("Palette"));
    const QByteArray patterns = UserDefaults::standardUserDefaults().dataForKey(S("Patterns"));
    struct {
        QVariant palette;
        // One byte short is enough: a partly read list is discarded as a whole rather than kept up
        // to the damage.
        QVariant patterns;
    } cases[] = {
        {palette.chopped(1), patterns.chopped(1)},
        {QByteArray(8, '\0'), QByteArray(3, '\0')}, // no list; shorter than a count
        {S("palette"), 7}, // not data
    };
    for (const auto& c : cases) {
        Store("Palette", c.palette);
        Store("Patterns", c.patterns);
        CDocument& d = Make();
        EXPECT_EQ(d.GetColors().size(), DefaultPalette().size());
        EXPECT_EQ(d.GetPatternList()->GetCount(), DefaultPatternCount());
        EXPECT_EQ(d.fAttributes.fParallelAttr.fWidth, 50); // the rest of the bit still applies
    }
}

TEST_F(NewDocumentFromPreferences, PrintDataOfAnotherFormGivesTheDefaults)
{
    record.CurrentSettingsUsageFlag = kUseStoredPrintSettings;
    Store("PrintSettings", QByteArray("not a property list"));
    // The length is given because the data starts with a zero byte, which would otherwise end the
    // string and leave an empty array.
    Store("FlatPageFormat", QByteArray("\x00\x01", 2));
    CDocument& d = Make();
    EXPECT_EQ(d.GetPrintInfo()->fPageFormatData, FlattenPageLayout(DefaultPageLayout()));
    EXPECT_EQ(d.GetPrintInfo()->GetPrintSettings(), DefaultPrintSettings());
}

TEST_F(NewDocumentFromPreferences, TheNewDocumentDialogsSettingsIgnoreTheOptionKey)
{
    StoreEverything();
    record.CurrentSettingsUsageFlag = kUseStoredUnitsAndLayers | kUseStoredPrintSettings;
    // The key is held for the whole test, yet the stored units and page below must still be found,
    // unlike in a document built by Make.
    gModifierFlags = kOptionKeyFlag;
    const NewDocumentSettings& s = GetNewDocumentSettings();
    EXPECT_EQ(s.fSettings.fUnits.fDefUnits, 0x4000);
    EXPECT_EQ(s.fSettings.fPageFormat, FlattenPageLayout(kStoredPage));
    // The print settings stay empty although their usage bit is set and three copies are stored;
    // of that group only the page format is taken here.
    EXPECT_TRUE(s.fSettings.fPrintSettings.isEmpty());
    EXPECT_EQ(s.fInterfaceColors[kGuidesInterfaceColor], (InterfaceColor {0, 0, 1}));
    EXPECT_EQ(s.fInterfaceColors[kBackgroundInterfaceColor], (InterfaceColor {1, 1, 1}));
    // Same address, so the settings are built once and then shared until ResetNewDocumentSettings.
    EXPECT_EQ(&GetNewDocumentSettings(), &s);
}

} // namespace
