/*
 * Checks the values a new document starts from and the readers that supply them: units, settings,
 * layers, drawing attributes, pens, dimension standards and the resources in the application
 * bundle. The measurement system query and the main bundle are global, so the fixtures that
 * replace them put them back in TearDown. The resource loaders run against the real bundle and
 * then against a temporary folder with missing or damaged files. The last part builds legacy layer
 * resources byte by byte and reads them back through ReadLegacyLayerInfo.
 */
#include "engine/dimensions/Units.h"
#include "engine/document/CDocObjectInfo.h"
#include "engine/document/CDocument.h"
#include "engine/document/CGradientPattern.h"
#include "engine/document/CPixelPattern.h"
#include "engine/document/DocSettings.h"
#include "engine/document/DocumentDefaults.h"
#include "engine/document/DrawingAttributes.h"
#include "engine/document/Layer.h"
#include "engine/document/PatternList.h"
#include "engine/stream/PenModel.h"
#include "engine/stream/QLMemoryStream.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/PropertyList.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstring>
#include <memory>

namespace {

// Fixed answers for SetMeasurementSystemQuery, so that each test chooses the system itself.
bool Metric()
{
    return true;
}
bool English()
{
    return false;
}

// Undoes both pieces of global state the tests set: the measurement query and the screen values
// from InitScreenResolutionUnits. Without this, later tests would inherit them.
class DefaultsUnits : public ::testing::Test {
protected:
    void TearDown() override
    {
        SetMeasurementSystemQuery(nullptr);
        ResetLaunchScreenValues();
    }
};

TEST_F(DefaultsUnits, FollowTheMeasurementSystem)
{
    // The 96 given here comes back unchanged as the English resolution below; the metric one is
    // 40.
    InitScreenResolutionUnits(96);
    DocUnits units;
    SetMeasurementSystemQuery(Metric);
    EXPECT_TRUE(InitDefaultDocUnits(units));
    EXPECT_EQ(units.fDefUnits, 0);
    EXPECT_EQ(units.fDefScaleIndex, 6);
    EXPECT_EQ(units.fDefSnapIndex, 4);
    EXPECT_EQ(units.fDefResolution.h, 40);
    EXPECT_EQ(units.fDefResolution.v, 40);
    EXPECT_EQ(units.fDefPlaces, 2);
    EXPECT_EQ(units.fDefAngleUnits, 1);
    EXPECT_EQ(units.fDefAnglePlaces, 1);

    SetMeasurementSystemQuery(English);
    // The struct still holds the metric values, so this call also shows that they are overwritten.
    // The return value tells whether the system is metric.
    EXPECT_FALSE(InitDefaultDocUnits(units));
    EXPECT_EQ(units.fDefUnits, 1028);
    EXPECT_EQ(units.fDefScaleIndex, 4);
    EXPECT_EQ(units.fDefSnapIndex, 2);
    EXPECT_EQ(units.fDefResolution.h, 96);
}

TEST_F(DefaultsUnits, SettingsWithoutASourceTakeTheFactoryDefaults)
{
    SetMeasurementSystemQuery(Metric);
    DocSettings metric;
    // A null source asks for factory defaults: one layer whose scale index comes from the default
    // units, 6 for metric and 4 for English.
    InitDocumentSettings(metric, nullptr);
    ASSERT_EQ(metric.fLayers.size(), 1u);
    EXPECT_EQ(metric.fLayers[0].fName, "Layer-1");
    EXPECT_EQ(metric.fLayers[0].fScaleIndex, 6);
    EXPECT_EQ(metric.fUnits.fDefUnits, 0);
    // Both standards are filled whichever system is in force, so switching units later finds
    // usable values.
    EXPECT_EQ(metric.fDimensionSettings.fMetricStd.dsWitnessExt, 3);
    EXPECT_EQ(metric.fDimensionSettings.fEnglishStd.dsWitnessExt, 0.125);
    EXPECT_EQ(metric.fDimensionSettings.fEnglishFormats[1].fLeaderType, 1);
    EXPECT_EQ(metric.fDimensionSettings.fMetricFormats[0].fTextDisplayType, 2);
    // The default names are numbered from 2: index 0 is Field 2 and index 3 is Field 5.
    EXPECT_EQ(metric.fFieldNames[0], "Name For Field 2");
    EXPECT_EQ(metric.fFieldNames[3], "Name For Field 5");

    SetMeasurementSystemQuery(English);
    DocSettings english;
    InitDocumentSettings(english, nullptr);
    ASSERT_EQ(english.fLayers.size(), 1u);
    EXPECT_EQ(english.fLayers[0].fScaleIndex, 4);

    // From a file header: its units and dimension settings, the default names.
    DocSettings header;
    header.fUnits.fDefUnits = 3;
    header.fDimensionSettings.fMetricStd.dsLeaderLen = 9;
    DocSettings fromFile;
    InitDocumentSettings(fromFile, &header);
    EXPECT_EQ(fromFile.fUnits.fDefUnits, 3);
    EXPECT_EQ(fromFile.fDimensionSettings.fMetricStd.dsLeaderLen, 9);
    // No default layer is made when a source is given, so the list stays empty.
    EXPECT_TRUE(fromFile.fLayers.empty());
    EXPECT_EQ(fromFile.fFieldNames[1], "Name For Field 3");
}

TEST(DefaultsLayers, OneLayerNamedLayer1)
{
    // Starts with three records to show that the list is replaced and not added to.
    LayerRecordList records(3);
    InitDefaultLayerList(records);
    ASSERT_EQ(records.size(), 1u);
    const LayerStruct& r = records[0];
    EXPECT_EQ(r.fName, "Layer-1");
    EXPECT_EQ(r.fFlags, 0x3F);
    EXPECT_EQ(r.fScaleIndex, 4);
    EXPECT_EQ(r.fScale.fN, 1);
    EXPECT_EQ(r.fScale.fD, 1);
    EXPECT_EQ(r.fSnapIndex, 2);
    EXPECT_EQ(r.fActive, 0);
    EXPECT_EQ(r.fTextHidden, 0);
}

TEST(DefaultsDrawingAttributes, FactoryValues)
{
    DrawingAttributes a;
    DocUnits units;
    // Fixes the scale for the carried lengths checked below.
    units.fDefResolution.h = 72;
    InitDrawingAttributes(a, &units);
    // Type 1 is a colour fill with a 1-based palette index. The default palette starts with white
    // and black, so fill index 1 is white and the pen's index 2 is black.
    EXPECT_EQ(a.fFillModel, FillModel(1, 1, 1.0f, 1.0f));
    EXPECT_EQ(a.fPenModel.fFillType, 1);
    EXPECT_EQ(a.fPenModel.fFillIndex, 2);
    EXPECT_EQ(a.fPenModel.fRed, 0);
    EXPECT_EQ(a.fPenModel.GetWidth(), 1);
    EXPECT_EQ(a.fPenModel.fAlignment, 2);
    EXPECT_EQ(a.fPenModel.GetEndCap1(), 0);
    EXPECT_EQ(a.fTextParams.fFontName, "Lucida Grande");
    EXPECT_EQ(a.fTextParams.fSize, 12);
    EXPECT_EQ(a.fTextParams.fLineSpacing, -3);
    EXPECT_EQ(a.fParallelAttr.fFillModel, FillModel(1, 1, 1.0f, 1.0f));
    // An eighth of an inch, at the 254 units per inch that make a quarter inch 63.5.
    EXPECT_EQ(a.fParallelAttr.fWidth, 31.75);
    EXPECT_EQ(a.fParallelAttr.fAlignment, 2);
    EXPECT_EQ(a.fParallelAttr.fEndCaps, 3);
    EXPECT_EQ(a.fShowGridLines, 1);
    EXPECT_EQ(a.fHideText, 0);
    EXPECT_EQ(a.fShowRulers, 0);
    EXPECT_EQ(a.fSnapToObject, 1);
    EXPECT_EQ(a.fStandardRulers, 1);
    EXPECT_EQ(a.fHidePageBreaks, 0);
    EXPECT_EQ(a.fInterfaceColorFlags, 0);
    EXPECT_EQ(a.fDimEndCapRatio1, 100);
    EXPECT_EQ(a.fHideMetricUnits, 1);
    EXPECT_EQ(a.fShowGuideLines, 1);
    EXPECT_EQ(a.fSmartSnap, 1);
    EXPECT_EQ(a.fSnapToGuides, 1);
    EXPECT_EQ(a.fDimEndMark1, 6);
    EXPECT_EQ(a.fDimEndMark2, 6);
    EXPECT_EQ(a.fHideClippedTextBounds, 0);
    EXPECT_EQ(a.fCarried16, 1);
    EXPECT_EQ(a.fCarriedByte1, 1);
    EXPECT_EQ(a.fCarriedValue2, 2);
    EXPECT_EQ(a.fCarriedValue3, 1);
    EXPECT_EQ(a.fCarriedValue4, 2);
    EXPECT_FLOAT_EQ(a.fCarriedLength1, 63.5f); // a quarter inch at 72 per inch
    EXPECT_FLOAT_EQ(a.fCarriedLength3, 63.5f);

    DrawingAttributes noUnits;
    noUnits.fCarriedLength2 = 5;
    // Without units there is no resolution to derive the lengths from, so they keep what they
    // held.
    InitDrawingAttributes(noUnits, nullptr);
    EXPECT_EQ(noUnits.fCarriedLength2, 5);
}

TEST(DefaultsPens, PenFromTheDocumentTakesTheCurrentDash)
{
    PenModel pen;
    // A null document gives the factory pen: colour index 2 and width 1.
    InitPenModelFromDocument(pen, nullptr, true);
    EXPECT_EQ(pen.fFillIndex, 2);
    EXPECT_EQ(pen.GetWidth(), 1);

    CDocument document;
    document.GetPenModel()->SetWidth(3);
    document.GetPenModel()->SetEndCaps(4, 5);
    // The last argument decides about end caps: true copies the document's, false leaves both at
    // 0, as the next call shows.
    InitPenModelFromDocument(pen, &document, true);
    EXPECT_EQ(pen.GetWidth(), 3);
    EXPECT_EQ(pen.GetEndCap2(), 5);
    // With no dash table the pen gets the solid pattern: a count of 0, then 0xFF in the unused
    // places.
    EXPECT_EQ(pen.fDash.seg[0], 0);
    EXPECT_EQ(pen.fDash.seg[1], 0xFF);

    document.fDashTable = new DashStyle[16];
    document.fDashTable[3].seg[0] = 2;
    document.fDashTable[3].seg[1] = 7;
    // The index selects a table entry directly, counted from 0.
    document.fAttributes.fDashIndex = 3;
    InitPenModelFromDocument(pen, &document, false);
    EXPECT_EQ(pen.fDash.seg[0], 2);
    EXPECT_EQ(pen.fDash.seg[1], 7);
    EXPECT_EQ(pen.GetEndCap1(), 0);
    EXPECT_EQ(pen.GetEndCap2(), 0);

    document.fAttributes.fDashIndex = 16; // beyond the table: solid
    InitPenModelFromDocument(pen, &document, false);
    EXPECT_EQ(pen.fDash.seg[0], 0);
    document.Close();
}

TEST(DefaultsDimensions, TheDocumentsUnitSystemPicksTheSet)
{
    // A null document or layer gives default-constructed dimension values, and for the fill the
    // factory model.
    EXPECT_EQ(GetDocumentDimStd(nullptr), DimStd {});
    EXPECT_EQ(GetDocumentDimFormat(nullptr, 1).fToolType, 0);
    EXPECT_EQ(GetLayerDimStd(nullptr), DimStd {});
    EXPECT_EQ(GetDocumentFillModel(nullptr), FillModel(1, 1, 1.0f, 1.0f));

    CDocument document;
    InitDimensionSettings(document.fDimensionSettings);
    document.fDimensionSettings.fMetricFormats[2].fUseDimensionLabel = 1;
    document.fDimensionSettings.fMetricFormats[2].fLabel = "A";
    // 2 is a metric unit, so the metric standard and formats are used; 0x4002 below selects the
    // English ones.
    document.fUnits.fDefUnits = 2;
    EXPECT_EQ(GetDocumentDimStd(&document).dsType, 1);
    // The result is a copy marked with the requested tool type. For type 2 the label switch reads
    // 0 although the document stores 1, while the label text is kept.
    const DDimFormat angular = GetDocumentDimFormat(&document, 2);
    EXPECT_EQ(angular.fToolType, 2);
    EXPECT_EQ(angular.fUseDimensionLabel, 0);
    EXPECT_EQ(angular.fLabel, "A");
    EXPECT_EQ(GetDocumentDimFormat(&document, 3).fTolerance1, 0);

    document.fUnits.fDefUnits = 0x4002;
    EXPECT_EQ(GetDocumentDimStd(&document).dsType, 0);
    EXPECT_EQ(GetDocumentDimFormat(&document, 1).fLeaderType, 1);

    Layer* layer = document.AddNewLayer("A", false);
    EXPECT_EQ(GetLayerDimStd(layer).dsType, 0);
    // The layer's standard is looked up through its document on each call, so changing the
    // document's units changes the result without touching the layer.
    document.fUnits.fDefUnits = 1;
    EXPECT_EQ(GetLayerDimStd(layer).dsType, 1);
    document.Close();
}

TEST(DefaultsObjectInfo, NamesByIndex)
{
    CDocObjectInfo info;
    EXPECT_EQ(info.GetFieldName(0), "Name For Field 2");
    info.SetFieldName(2, "Cost");
    // There are four names, at 0 to 3. A write to index 4 is dropped and disturbs no other name.
    info.SetFieldName(4, "ignored");
    EXPECT_EQ(info.GetFieldName(2), "Cost");
    EXPECT_EQ(info.GetFieldName(4), "");
    const std::string names[4] = {"a", "b", "c", "d"};
    info.SetFieldNames(names);
    EXPECT_EQ(info.GetFieldName(3), "d");
}

// --- The bundle's resources

TEST(DefaultsResources, DashTableHasSixteenEntriesAndASolidFirst)
{
    // The loader hands over an array that the caller must free with delete[], hence the array form
    // of unique_ptr.
    std::unique_ptr<DashStyle[]> table(LoadDefaultDashStyles());
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table[0].seg[0], 0);
    for (int i = 1; i < 16; ++i) {
        SCOPED_TRACE(i);
        // The first byte counts the lengths that follow. The count is even and the lengths are not
        // zero, and the rest of the 16 bytes is 0xFF. An entry with lengths 4 and 3 reads 02 04
        // 03, then thirteen times FF.
        const int n = table[i].seg[0];
        EXPECT_GE(n, 2);
        EXPECT_EQ(n % 2, 0);
        for (int k = 1; k <= n; ++k)
            EXPECT_GT(table[i].seg[k], 0);
        for (int k = n + 1; k < 16; ++k)
            EXPECT_EQ(table[i].seg[k], 0xFF);
    }
}

TEST(DefaultsResources, PatternsReadAndWriteBackAsTheResource)
{
    TDynamicArray<CGenericPattern*> patterns;
    ASSERT_TRUE(LoadDefaultPatterns(patterns));
    int pixels = 0;
    int gradients = 0;
    for (CGenericPattern* p : patterns) {
        pixels += dynamic_cast<CPixelPattern*>(p) != nullptr;
        gradients += dynamic_cast<CGradientPattern*>(p) != nullptr;
    }
    EXPECT_GE(pixels, 8);
    EXPECT_GE(gradients, 2);
    // The two kinds together account for the whole list, so no pattern of another class was
    // loaded.
    EXPECT_EQ(pixels + gradients, int(patterns.GetCount()));

    QLMemoryStream out;
    WritePatternListToStream(out, patterns);
    const std::optional<QByteArray> resource
        = Bundle::mainBundle().dataForResource(QStringLiteral("gpat"), QStringLiteral("data"));
    ASSERT_TRUE(resource);
    // Byte equality means that reading loses nothing and that the writer reproduces the header,
    // the sizes and the order of the patterns.
    EXPECT_EQ(QByteArray(out.GetData(), out.GetLength()), *resource);
    DeletePatterns(patterns);
}

TEST(DefaultsResources, PaletteStartsWithWhiteThenBlack)
{
    std::vector<ColorInfo> palette;
    ASSERT_TRUE(LoadDefaultPalette(palette));
    ASSERT_GE(palette.size(), 16u);
    // The factory fill and pen refer to these two entries by the 1-based indexes 1 and 2, so their
    // order matters.
    EXPECT_TRUE(palette[0].IsEqual(ColorInfo(1, 1, 1)));
    EXPECT_TRUE(palette[1].IsEqual(ColorInfo(0, 0, 0)));
}

TEST(DefaultsResources, FontNumbersAreADictionaryOfNames)
{
    const std::optional<QByteArray> data = Bundle::mainBundle().dataForResource(
        QStringLiteral("TEFontIDs"), QStringLiteral("plist"));
    ASSERT_TRUE(data);
    const QVariantMap fonts = PropertyList::fromData(*data).toMap();
    EXPECT_EQ(fonts.value(QStringLiteral("22")).toString(), QStringLiteral("Courier"));
    EXPECT_EQ(fonts.value(QStringLiteral("21")).toString(), QStringLiteral("Helvetica"));
    // The keys are font numbers written as text; a key that does not parse as an integer could not
    // be looked up by number.
    for (auto it = fonts.cbegin(); it != fonts.cend(); ++it) {
        bool number = false;
        it.key().toInt(&number);
        EXPECT_TRUE(number) << it.key().toStdString();
        EXPECT_FALSE(it.value().toString().isEmpty());
    }
}

// Makes an empty temporary folder the main bundle. TearDown removes that bundle before the folder
// member is destroyed, so the global never points at a deleted directory.
class DefaultsOtherBundle : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        Bundle::setMainBundle(std::make_unique<Bundle>(folder.path(), QString()));
    }
    void TearDown() override { Bundle::setMainBundle(nullptr); }
    // The QFile closes when the function returns, which flushes the bytes before a loader opens
    // the file.
    void Write(const char* name, const QByteArray& bytes)
    {
        QFile f(QDir(folder.path()).filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QTemporaryDir folder;
};

TEST_F(DefaultsOtherBundle, MissingResourcesLeaveTheDefaultsEmpty)
{
    // A missing dash resource gives a null pointer; the list loaders return false and leave their
    // output empty.
    EXPECT_EQ(LoadDefaultDashStyles(), nullptr);
    TDynamicArray<CGenericPattern*> patterns;
    EXPECT_FALSE(LoadDefaultPatterns(patterns));
    EXPECT_EQ(patterns.GetCount(), 0u);
    std::vector<ColorInfo> palette;
    EXPECT_FALSE(LoadDefaultPalette(palette));
    EXPECT_TRUE(palette.empty());
}

TEST_F(DefaultsOtherBundle, ShortOrDamagedResourcesKeepWhatTheyHold)
{
    // Seventeen bytes: the whole of entry 0 and the first byte of entry 1.
    Write("gdash.data", QByteArray::fromHex("0204030000000000000000000000000002"));
    std::unique_ptr<DashStyle[]> table(LoadDefaultDashStyles());
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table[0].seg[1], 4);
    EXPECT_EQ(table[1].seg[0], 2);
    // Places the data does not reach are filled with 0xFF, and entries it does not reach have a
    // count of 0, so they are solid lines.
    EXPECT_EQ(table[1].seg[1], 0xFF);
    EXPECT_EQ(table[15].seg[0], 0);
    EXPECT_EQ(table[15].seg[15], 0xFF);

    // Two patterns announced, one there.
    Write("gpat.data",
        QByteArray::fromHex("0000000000000002"
                            "0000000000000024 0000000001000011 00000008 00000001"
                            "00000001 00000000 7F7F7FFF"));
    TDynamicArray<CGenericPattern*> patterns;
    // False reports the shortfall, but the pattern that was read stays in the list and the caller
    // still has to delete it.
    EXPECT_FALSE(LoadDefaultPatterns(patterns));
    EXPECT_EQ(patterns.GetCount(), 1u);
    DeletePatterns(patterns);
}

// --- Legacy layer records

QByteArray LayerResource(
    int16_t count, uint32_t recordLength, const std::vector<QByteArray>& records)
{
    // A 30-byte header with the record count at 6 and the record length at 8, both high byte
    // first, followed by the records. Count and length are written as given, whatever the records
    // really are, so that a test can make them disagree.
    QByteArray r(30, '\0');
    r[6] = char(uint16_t(count) >> 8);
    r[7] = char(count & 0xFF);
    for (int i = 0; i < 4; ++i)
        r[8 + i] = char(recordLength >> (24 - 8 * i));
    for (const QByteArray& record : records)
        r += record;
    return r;
}

// Builds a 34-byte record: a 16-byte name, then flags at 16, scale at 18, snap at 20 and three
// 32-bit values from 22. The result is then cut or padded with zeros to the requested length.
QByteArray LayerRecord(
    const char* name, uint16_t flags, int16_t scale, int16_t snap, size_t length = 34)
{
    QByteArray r(34, '\0');
    // At most 16 bytes are copied, so a longer name fills the field and leaves no terminator in
    // it.
    std::memcpy(r.data(), name, std::min<size_t>(std::strlen(name), 16));
    const uint16_t fields[3] = {flags, uint16_t(scale), uint16_t(snap)};
    for (int i = 0; i < 3; ++i) {
        r[16 + 2 * i] = char(fields[i] >> 8);
        r[17 + 2 * i] = char(fields[i] & 0xFF);
    }
    // File values: -2 at 22, 0xFFFFFFFF at 26, 5 at 30.
    const char values[]
        = {'\xFF', '\xFF', '\xFF', '\xFE', '\xFF', '\xFF', '\xFF', '\xFF', 0, 0, 0, 5};
    std::memcpy(r.data() + 22, values, sizeof values);
    r.resize(qsizetype(length), '\0');
    return r;
}

// Runs the reader with a default header, for the tests that look at nothing but the layers.
std::vector<LayerStruct> ReadLayers(const QByteArray& resource)
{
    DocSettings settings;
    DocSettings header;
    ReadLegacyLayerInfo(settings, header, reinterpret_cast<const uint8_t*>(resource.constData()),
        size_t(resource.size()));
    return settings.fLayers;
}

// Returns the error code of the exception, or 0 when the resource was read without one.
int ThrownCode(const QByteArray& resource)
{
    try {
        ReadLayers(resource);
    } catch (const LException& e) {
        return e.GetErrorCode();
    }
    return 0;
}

TEST(DefaultsLegacyLayers, RecordsBecomeLayerRecords)
{
    // The records are 40 bytes long, six more than their known fields. The reader has to step by
    // the length in the header; steps of 34 would put the second name in the wrong place.
    const QByteArray resource = LayerResource(3, 40,
        {LayerRecord("Walls", 0x03, -1, 7, 40), LayerRecord("", 0x01, 2, 3, 40),
            LayerRecord("\xC3", 0x10, 0, 0, 40)});
    const std::vector<LayerStruct> layers = ReadLayers(resource);
    ASSERT_EQ(layers.size(), 3u);
    EXPECT_EQ(layers[0].fName, "Walls");
    EXPECT_EQ(layers[0].fFlags, 0x03);
    EXPECT_EQ(layers[0].fScaleIndex, -1);
    EXPECT_EQ(layers[0].fSnapIndex, 7);
    // The scale index is taken from the record as it stands, even -1, while the ratio stays at 0
    // to 1.
    EXPECT_EQ(layers[0].fScale.fN, 0);
    EXPECT_EQ(layers[0].fScale.fD, 1);
    EXPECT_EQ(layers[0].fFileOffsets[0], -2);
    EXPECT_EQ(layers[0].fFileOffsets[1], 0xFFFFFFFF);
    EXPECT_EQ(layers[0].fFileOffsets[2], 5);
    EXPECT_EQ(layers[1].fName, "Recovered  1");
    // 0x01 has neither 0x02 nor 0x10 set, so 0x10 is added and gives 0x11. The other two records
    // already have one of these bits and keep their flags.
    EXPECT_EQ(layers[1].fFlags, 0x11); // neither visible nor drawn normally: drawn normally
    EXPECT_EQ(layers[2].fName, "Recovered  2"); // not UTF-8
    EXPECT_EQ(layers[2].fFlags, 0x10);
}

TEST(DefaultsLegacyLayers, TheHeaderGivesUnitsAndDimensionSettings)
{
    DocSettings settings;
    // One record is already in the list, and the size is still 1 after reading: the reader
    // replaces what was there.
    AppendLayerRecord(settings.fLayers, LayerStruct {});
    DocSettings header;
    header.fUnits.fDefUnits = 1027;
    header.fDimensionSettings.fEnglishStd.dsCenterExt = 4;
    const QByteArray resource = LayerResource(1, 34, {LayerRecord("A", 2, 0, 0)});
    ReadLegacyLayerInfo(settings, header, reinterpret_cast<const uint8_t*>(resource.constData()),
        size_t(resource.size()));
    EXPECT_EQ(settings.fLayers.size(), 1u);
    // Units and dimension settings come from the header argument; the resource supplies the
    // layers.
    EXPECT_EQ(settings.fUnits.fDefUnits, 1027);
    EXPECT_EQ(settings.fDimensionSettings.fEnglishStd.dsCenterExt, 4);

    ReadLegacyLayerInfo(settings, header, nullptr, 0); // no resource: no layers
    EXPECT_TRUE(settings.fLayers.empty());
}

TEST(DefaultsLegacyLayers, DamagedResourcesStayInsideTheirBytes)
{
    // A name of sixteen letters without a terminator stops at sixteen.
    const std::vector<LayerStruct> longName
        = ReadLayers(LayerResource(1, 34, {LayerRecord("ABCDEFGHIJKLMNOPQ", 2, 0, 0)}));
    ASSERT_EQ(longName.size(), 1u);
    EXPECT_EQ(longName[0].fName, "ABCDEFGHIJKLMNOP");

    // Short records carry only their own bytes.
    QByteArray two = LayerRecord("A", 2, 0, 0, 18) + LayerRecord("B", 2, 0, 0, 18);
    // Eighteen bytes cover the name and the flags. The later fields must read as 0 and not be
    // taken from the next record.
    std::vector<LayerStruct> shortRecords = ReadLayers(LayerResource(2, 18, {two}));
    ASSERT_EQ(shortRecords.size(), 2u);
    EXPECT_EQ(shortRecords[1].fName, "B");
    EXPECT_EQ(shortRecords[1].fScaleIndex, 0);
    EXPECT_EQ(shortRecords[1].fFileOffsets[0], 0);

    // More records announced than the resource holds; the last one cut short.
    QByteArray cut = LayerResource(5, 34, {LayerRecord("A", 2, 0, 0), LayerRecord("B", 2, 3, 0)});
    // Leaves 20 of the last record's 34 bytes: name, flags and scale survive, and the fields from
    // offset 20 on read as 0.
    cut.chop(14);
    std::vector<LayerStruct> partial = ReadLayers(cut);
    // Five were announced, but reading stops where the bytes end.
    ASSERT_EQ(partial.size(), 2u);
    EXPECT_EQ(partial[1].fScaleIndex, 3);
    EXPECT_EQ(partial[1].fFileOffsets[1], 0);

    // A negative count gives an empty list, whereas a count of 0, a record length of 0 or a
    // resource too short for its header throws -192.
    EXPECT_TRUE(ReadLayers(LayerResource(-5, 34, {LayerRecord("A", 2, 0, 0)})).empty());
    EXPECT_EQ(ThrownCode(LayerResource(0, 34, {LayerRecord("A", 2, 0, 0)})), -192);
    EXPECT_EQ(ThrownCode(LayerResource(1, 0, {LayerRecord("A", 2, 0, 0)})), -192);
    EXPECT_EQ(ThrownCode(QByteArray(4, '\0')), -192);
}

} // namespace
