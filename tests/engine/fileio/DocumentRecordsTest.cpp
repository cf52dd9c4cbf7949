/*
 * Checks document records from both sides: a writer's output is compared with bytes built by hand,
 * and a reader is run over good, older or damaged bytes. Stream markers are checked after many
 * reads, since a reader that stops at the wrong byte would spoil whatever follows its record.
 * SampleAttributes and SampleAttributeBytes describe one value twice, as an object and as bytes,
 * so a change to one needs the matching change in the other. Tests that set shared state, such as
 * the preferences or the launch screen values, put it back before they end.
 */
#include "engine/fileio/DocumentRecords.h"
#include "engine/dimensions/DDimFormat.h"
#include "engine/dimensions/DimStd.h"
#include "engine/dimensions/DimensionSettings.h"
#include "engine/dimensions/Units.h"
#include "engine/document/DocumentPreferences.h"
#include "engine/document/DrawingAttributes.h"
#include "engine/text/TextParams.h"
#include "tests/engine/fileio/FileioTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace fileio_test;

namespace {

// Preferences with custom colours switched on. The attributes writer consults the installed
// preferences, so this changes the stored interface flags without touching the attributes
// themselves.
class CustomColorPreferences : public DocumentPreferences {
public:
    bool GetUseCustomColors() override { return true; }
};

// The characters of a CStr255 start at index 1 of fData, so the copy skips the first byte and
// relies on Length() instead of a closing zero.
std::string Str(const CStr255& s)
{
    return std::string(reinterpret_cast<const char*>(s.fData + 1), s.Length());
}

// Fields not set here keep the defaults of DrawingAttributes, and SampleAttributeBytes has to
// spell those out too: the -3 in its text part is one, as are the fifteen 0xFF dash bytes after
// the first.
DrawingAttributes SampleAttributes()
{
    DrawingAttributes a;
    a.fFillModel = FillModel(1, 3, RGBAColor {1, 0.5f, 0.25f, 1});
    a.fPenModel = PenModel(1, 2, 0, 1);
    a.fPenModel.SetWidth(2);
    a.fPenModel.SetEndCaps(3, 4);
    a.fPenModel.fAlignment = 2;
    a.fPenModel.fDash.seg[0] = 0xFF;
    // Entry 0 keeps its default of 100, so the two ratios are stored as 100 and 50 and a swap
    // would show.
    a.fPenModel.fEndCapRatio[1] = 50;
    a.fTextParams.fFontName = "Helvetica";
    a.fTextParams.fSize = 12;
    a.fTextParams.fUnderline = 1;
    a.fTextParams.fHorizontalAlignment = 1;
    a.fTextParams.fVerticalAlignment = 2;
    a.fParallelAttr.fFillModel = FillModel(1, 1, RGBAColor {1, 1, 1, 1});
    a.fParallelAttr.fWidth = 31.75;
    a.fParallelAttr.fAlignment = 2;
    a.fParallelAttr.fEndCaps = 3;
    a.fPrintOptions = 3;
    a.fAngleSnap = 15;
    a.fCarried16 = 1;
    a.fCarriedByte1 = 1;
    a.fShowGridLines = 1;
    a.fShowRulers = 1;
    a.fSnapToObject = 1;
    a.fStandardRulers = 1;
    a.fPenStyle = 2;
    a.fDashIndex = 5;
    a.fCarriedLength1 = 0.25f;
    a.fCarriedValue2 = 2;
    a.fCarriedValue3 = 1;
    a.fCarriedLength2 = 7.5f;
    a.fCarriedLength3 = 8.5f;
    a.fCarriedValue4 = 2;
    a.fInterfaceColorFlags = 3;
    a.fDimEndCapRatio1 = 100;
    a.fDimEndCapRatio2 = 100;
    a.fHideMetricUnits = 1;
    a.fShowGuideLines = 1;
    a.fSmartSnap = 1;
    a.fSnapToGuides = 1;
    a.fDimEndMark1 = 6;
    a.fDimEndMark2 = 6;
    a.fGridType = 1;
    return a;
}

// Lays out the current record in stream order. The interface flags are a parameter because the
// writer's result for them depends on the preferences, while the other bytes stay the same.
Bytes SampleAttributeBytes(int16_t interfaceFlags)
{
    Bytes b;
    b.F32(1).F32(0.5f).F32(0.25f).F32(1).I32(1).I32(3).I32(0);
    // The pen starts with 28 bytes shaped like the fill's. Width (8), two end-cap bytes and the
    // alignment (4) follow, which puts the first dash byte at offset 28 + 28 + 8 + 2 + 4 = 70.
    b.F32(0).F32(0).F32(0).F32(1).I32(1).I32(2).I32(0).F64(2).U8(3).U8(4).I32(2);
    b.U8(0).Repeat(0xFF, 15).I16(100).I16(50);
    // The font name is the one part of variable length, here 4 + 9 bytes. Offsets behind it move
    // with the name, so tests that patch later fields count back from the end.
    b.Text("Helvetica").I32(12).I32(1).I16(1).I32(2).I32(0).I32(-3).I32(1).U8(0).I16(0);
    b.F32(0).F32(0).F32(0).F32(1).I16(0);
    b.F32(1).F32(1).F32(1).F32(1).I32(1).I32(1).I32(0).F64(31.75).U8(2).U8(3).U8(0).U8(0).I32(0);
    // These sixteen bytes, and the 7 that ends the row of flag bytes below, come from
    // DrawingAttributesExtras and not from the attributes.
    b.I32(10).I32(20).F32(1.5f).F32(2.5f);
    b.I16(3).I16(15).I16(1);
    b.U8(1).U8(1).U8(0).U8(1).U8(1).U8(1).U8(0).U8(0).U8(7);
    b.I32(2).I16(5);
    b.F32(0.25f).I32(2).U8(1).F32(7.5f).F32(8.5f).I32(2);
    b.I16(interfaceFlags).I16(100).I16(100).I16(1);
    b.U8(0).U8(1).U8(1).U8(1).U8(6).U8(6).I16(0).U8(1);
    return b;
}

} // namespace

// Writes one object, compares it, reads it and writes it once more. The second writing compares
// the whole record, so a field that the reader lost shows up even without a check of its own.
TEST(DrawingAttributesRecord, WritesTheHandBuiltLayoutAndReadsItBack)
{
    DrawingAttributes a = SampleAttributes();
    DrawingAttributesExtras extras;
    extras.fPreviousZoomOrigin = CPoint(10, 20);
    extras.fPoint = CoordPoint {1.5f, 2.5f};
    extras.fLastSwitch = 7;
    QLMemoryStream out;
    WriteDataToStream(a, out, &extras);
    const QByteArray expected = SampleAttributeBytes(3).Data();
    EXPECT_EQ(Written(out).toHex(), expected.toHex());
    // The 260 fixed bytes include the name's 4-byte count; the 9 are the letters of Helvetica.
    EXPECT_EQ(expected.size(), 260 + 9);
    // The dash byte 0xFF became 0 in the document's own pen too.
    EXPECT_EQ(a.fPenModel.fDash.seg[0], 0);

    CustomColorPreferences custom;
    // The installed preferences point to a local object, so they are set back to null before that
    // object goes out of scope. While they are installed, the flags 3 are stored as 15, which is 3
    // plus the two bits worth 4 and 8.
    SetDocumentPreferences(&custom);
    QLMemoryStream withCustom;
    WriteDataToStream(a, withCustom, &extras);
    SetDocumentPreferences(nullptr);
    EXPECT_EQ(Written(withCustom), SampleAttributeBytes(15).Data());

    ByteStream in(expected);
    DrawingAttributes back;
    DrawingAttributesExtras backExtras;
    // Version 8 selects the layout with a font name and a grid type; the next test passes 7 to get
    // the older one.
    ReadDataFromStream(in, back, 8, &backExtras);
    EXPECT_EQ(in.GetMarker(), expected.size());
    QLMemoryStream again;
    WriteDataToStream(back, again, &backExtras);
    EXPECT_EQ(Written(again), expected);
    EXPECT_EQ(backExtras.fPreviousZoomOrigin, CPoint(10, 20));
    EXPECT_EQ(back.fTextParams.fFontName, "Helvetica");
    EXPECT_EQ(back.fGridType, 1);
}

TEST(DrawingAttributesRecord, ReadingMendsDashRatiosAndOlderFields)
{
    // A stored first dash byte 0xFF and end-cap ratios 0.
    Bytes b = SampleAttributeBytes(0);
    QByteArray bytes = b.Data();
    const int dashAt = 28 + 28 + 8 + 2 + 4;
    bytes[dashAt] = char(0xFF);
    // Counting back skips the grid type (1), a word (2), six flag bytes, the hide-metric word (2)
    // and both ratios (4): 269 - 15 = 254, the high byte of the first ratio.
    const int ratiosAt = bytes.size() - 1 - 2 - 6 - 2 - 4;
    bytes[ratiosAt] = bytes[ratiosAt + 1] = bytes[ratiosAt + 2] = bytes[ratiosAt + 3] = 0;
    // Words are big-endian, so this is the low byte of the hide-metric word, which was 1; its high
    // byte is 0 already.
    bytes[ratiosAt + 5] = 0; // hide metric units 0
    ByteStream in(bytes);
    DrawingAttributes a;
    ReadDataFromStream(in, a, 8);
    EXPECT_EQ(a.fPenModel.fDash.seg[0], 0);
    EXPECT_EQ(a.fDimEndCapRatio1, 100);
    EXPECT_EQ(a.fDimEndCapRatio2, 100);
    // A stored 0 is a real value here and is kept, unlike the ratios, where 0 is replaced by 100.
    EXPECT_EQ(a.fHideMetricUnits, 0);

    // The older layout: 256 bytes, text by font number, no grid type, metric units hidden.
    Bytes old;
    old.F32(1).F32(1).F32(1).F32(1).I32(1).I32(1).I32(0);
    old.F32(0).F32(0).F32(0).F32(1).I32(1).I32(2).I32(0).F64(1).U8(0).U8(0).I32(2);
    old.U8(0xFF).Repeat(0xFF, 15).I16(0).I16(0);
    // The font is number 21, looked up in the table handed to the reader, and the size is 9. The
    // style byte 0x04 comes out as underline 1.
    old.I16(21).I16(9).U8(0x04).U8(0).I16(-1).I32(1).I32(0).I32(-2).I32(1).U8(0).U8(5).I16(6);
    // Colour parts are unsigned 16-bit values. The subtraction gives -32768, whose bits are
    // 0x8000; read as 32768 and divided by 65535 they make a green of about 0.5.
    old.I16(0).I16(int16_t(32768 - 65536)).I16(-1).I16(7).Repeat(0, 16);
    // The zoom origin takes two 16-bit words here, against two 32-bit ones in the current layout.
    old.Repeat(0, 44).I16(-5).I16(6).F32(0).F32(0).I16(0).I16(0).I16(0).Repeat(1, 9);
    old.I32(1).I16(0).F32(0).I32(0).U8(0).F32(0).F32(0).I32(0);
    old.I16(0).I16(0).I16(0).I16(0).Repeat(0, 6).I16(0);
    ASSERT_EQ(old.Data().size(), 256);
    const FontNumberTable fonts {{21, "Courier"}};
    ByteStream oldIn(old.Data());
    DrawingAttributes o;
    // Preset so that a reader which touched the grid type would be noticed: this layout stores
    // none, and the 3 has to survive.
    o.fGridType = 3;
    DrawingAttributesExtras extras;
    ReadDataFromStream(oldIn, o, 7, &extras, &fonts);
    EXPECT_EQ(oldIn.GetMarker(), 256);
    EXPECT_EQ(o.fPenModel.fDash.seg[0], 0);
    EXPECT_EQ(o.fPenModel.fEndCapRatio[0], 100);
    EXPECT_EQ(o.fTextParams.fFontName, "Courier");
    EXPECT_EQ(o.fTextParams.fSize, 9);
    EXPECT_EQ(o.fTextParams.fUnderline, 1);
    EXPECT_EQ(o.fTextParams.fHorizontalAlignment, -1);
    EXPECT_EQ(o.fTextParams.fLineSpacing, -2);
    EXPECT_FLOAT_EQ(o.fTextParams.fColor.green, 32768 / 65535.0f);
    EXPECT_EQ(o.fTextParams.fColor.alpha, 1.0f);
    EXPECT_EQ(extras.fPreviousZoomOrigin, CPoint(-5, 6));
    // The record holds zeros in its last words, so this 1 is supplied by the reader for the older
    // version.
    EXPECT_EQ(o.fHideMetricUnits, 1);
    EXPECT_EQ(o.fDimEndCapRatio1, 100);
    EXPECT_EQ(o.fGridType, 3);
}

// The resolution is the one pair of fields that does not survive a round trip: the writer puts 72
// whatever the object holds, and the reader takes the launch screen's value whatever the stream
// holds.
TEST(DocUnitsRecord, StoresTheFixedResolutionAndReadsTheCurrentOne)
{
    GetLaunchScreenValues().DecimalInchResolution = 110;
    DocUnits units;
    units.fDefUnits = 0x4000;
    units.fDefPlaces = 2;
    units.fDefAngleUnits = -1;
    units.fDefAnglePlaces = 1;
    units.fDefResolution.v = 300;
    units.fDefResolution.h = 300;
    units.fDefScaleIndex = 5;
    units.fDefSnapIndex = 3;
    QLMemoryStream out;
    WriteDataToStream(units, out);
    const QByteArray expected
        = Bytes().I16(0x4000).I16(2).I16(-1).I16(1).I16(72).I16(72).I16(5).I16(3).Data();
    EXPECT_EQ(Written(out), expected);

    // The stored 300 differs from both 72 and 110, so the 110 found afterwards can only come from
    // the screen values.
    ByteStream in(Bytes().I16(0x4000).I16(2).I16(-1).I16(1).I16(300).I16(300).I16(5).I16(3).Data());
    DocUnits back;
    ReadDataFromStream(in, back);
    EXPECT_EQ(back.fDefResolution.v, 110);
    EXPECT_EQ(back.fDefResolution.h, 110);
    EXPECT_EQ(back.fDefScaleIndex, 5);
    EXPECT_EQ(back.fDefAngleUnits, -1);
    // The screen values are shared by the whole program; left at 110 they would leak into later
    // tests.
    ResetLaunchScreenValues();
}

TEST(ShortStringRecord, UTF8RoundTripAndItsLimits)
{
    CStr255 name("Ebene \xC3\xA4");
    QLMemoryStream out;
    WriteStringToStream(&out, name);
    EXPECT_EQ(Written(out), Bytes().Text("Ebene \xC3\xA4").Data());
    // Writing leaves the marker at the end, so it has to go back before the same stream can be
    // read.
    out.SetMarker(0, kFromStart);
    CStr255 back;
    ReadStringFromStream(&back, &out);
    EXPECT_EQ(Str(back), "Ebene \xC3\xA4");

    // Nothing or no UTF-8 writes 0.
    for (const char* text : {"", "\xFF\xFE"}) {
        QLMemoryStream s;
        WriteStringToStream(&s, CStr255(text));
        EXPECT_EQ(Written(s), Bytes().I32(0).Data()) << text;
    }

    // 300 bytes do not fit: the first 255 are kept; a character is never cut.
    const std::string ascii(300, 'x');
    ByteStream longIn(Bytes().Text(ascii).Data());
    ReadStringFromStream(&back, &longIn);
    EXPECT_EQ(Str(back), std::string(255, 'x'));
    // The count and all 300 bytes are consumed (4 + 300) although 255 are kept, so the next record
    // is still found.
    EXPECT_EQ(longIn.GetMarker(), 304);
    // 254 letters and two characters of two bytes each make 258 bytes. Keeping 255 would split the
    // first of the two, so the result ends at 254.
    std::string wide(254, 'y');
    wide += "\xC3\xA4\xC3\xA4";
    ByteStream wideIn(Bytes().Text(wide).Data());
    ReadStringFromStream(&back, &wideIn);
    EXPECT_EQ(Str(back), std::string(254, 'y'));

    // 0xC3 announces a two-byte character, but an opening bracket cannot continue it; the whole
    // text is dropped and the result is empty.
    ByteStream invalid(Bytes().Text("\xC3(").Data());
    ReadStringFromStream(&back, &invalid);
    EXPECT_EQ(back.Length(), 0);

    // A negative count and a count of 9 with a single byte left both throw a read error, unlike
    // too long a text, which is shortened.
    for (int32_t count : {-1, 9}) {
        ByteStream bad(Bytes().I32(count).U8('a').Data());
        EXPECT_EQ(Thrown([&] { ReadStringFromStream(&back, &bad); }), kErrReadError) << count;
    }
}

// Filled data is stored as its length twice and then the bytes. Null and empty data both become a
// single zero length, so the reader cannot tell them apart.
TEST(CFDataRecord, LengthsDecideWhatIsRead)
{
    const QByteArray data("plist");
    QLMemoryStream out;
    WriteCFDataToStream(&out, &data);
    WriteCFDataToStream(&out, nullptr);
    const QByteArray empty;
    WriteCFDataToStream(&out, &empty);
    EXPECT_EQ(Written(out), Bytes().I32(5).I32(5).Data() + data + Bytes().I32(0).I32(0).Data());

    out.SetMarker(0, kFromStart);
    QByteArray back;
    EXPECT_TRUE(ReadCFDataFromStream(out, &back));
    EXPECT_EQ(back, data);
    EXPECT_FALSE(ReadCFDataFromStream(out, &back));
    EXPECT_TRUE(back.isNull() || back.isEmpty());
    // 4 + 4 + 5 bytes for the first record and 4 for the null one; the last zero is still unread.
    EXPECT_EQ(out.GetMarker(), 17);

    struct Case {
        QByteArray bytes;
        int32_t end;
    };
    // Each end shows how far the reader goes before giving up: 4 when the first length is 0, 8
    // when the second is unusable. The 99 behind it must stay unread.
    const Case cases[] = {
        {Bytes().I32(5).I32(0).I32(99).Data(), 8}, // second length 0
        {Bytes().I32(5).I32(-3).I32(99).Data(), 8}, // negative
        {Bytes().I32(5).I32(1000).I32(99).Data(), 8}, // more than the chunk holds: left unread
        {Bytes().I32(0).I32(5).Data(), 4},
    };
    for (const Case& c : cases) {
        ByteStream in(c.bytes);
        // Old content in the destination proves that a failed read empties it.
        back = "x";
        EXPECT_FALSE(ReadCFDataFromStream(in, &back));
        EXPECT_TRUE(back.isEmpty());
        EXPECT_EQ(in.GetMarker(), c.end);
    }
    ByteStream noDestination(Bytes().I32(5).I32(5).Data() + data);
    EXPECT_FALSE(ReadCFDataFromStream(noDestination, nullptr));
    // Without a destination the reader stops after the first length, so the caller finds the
    // marker at 4 and not behind the data.
    EXPECT_EQ(noDestination.GetMarker(), 4);
}

TEST(DimensionRecords, StandardsAndFormatsInBothLayouts)
{
    DimensionSettings settings;
    InitDimensionSettings(settings);
    settings.fEnglishStd.dsReserved2 = 77;
    settings.fMetricFormats[2].fLabel = "dropped";
    settings.fMetricFormats[2].fReserved = 9;
    settings.fEnglishFormats[1].fTolerance2 = 0.125;
    QLMemoryStream out;
    WriteDataToStream(settings, out);
    // Two standards of 80 bytes and six formats of 48 make 448.
    EXPECT_EQ(out.GetLength(), 2 * 80 + 6 * 48);
    out.SetMarker(0, kFromStart);
    DimensionSettings back;
    // The label is not stored, so the reader has to clear what was there; without this preset an
    // untouched label would pass as well.
    back.fMetricFormats[2].fLabel = "old";
    ReadDataFromStream(out, back);
    EXPECT_EQ(back.fEnglishStd, settings.fEnglishStd);
    EXPECT_EQ(back.fMetricStd, settings.fMetricStd);
    EXPECT_EQ(back.fEnglishFormats[1].fTolerance2, 0.125);
    EXPECT_EQ(back.fMetricFormats[2].fToolType, settings.fMetricFormats[2].fToolType);
    EXPECT_EQ(back.fMetricFormats[2].fLabel, "");
    EXPECT_EQ(back.fMetricFormats[2].fReserved, 0);

    // One format byte for byte: the label's two words are zero.
    DDimFormat f;
    f.fToolType = 1;
    f.fTextFramed = 1;
    f.fRDSymbolType = 2;
    f.fTolerance1 = 0.5;
    f.fLabel = "R";
    QLMemoryStream one;
    WriteDataToStream(f, one);
    EXPECT_EQ(Written(one),
        Bytes()
            .I16(1)
            .U8(0)
            .U8(1)
            .Repeat(0, 4)
            .I16(0)
            .I16(0)
            .I16(2)
            .I16(0)
            .F64(0.5)
            .F64(0)
            .I64(0)
            .I64(0)
            .Data());

    // The older standard keeps lengths as 16.16 fixed-point numbers: 0x18000 / 65536 = 1.5 and
    // 0x1000 / 65536 = 1/16. The scales 70 and 50 are plain integers. One word and ten 32-bit
    // values make 42 bytes.
    ByteStream legacyStd(Bytes()
                             .I16(1)
                             .I32(0x18000)
                             .I32(0x10000)
                             .I32(0x8000)
                             .I32(0x20000)
                             .I32(0x30000)
                             .I32(70)
                             .I32(50)
                             .I32(0x4000)
                             .I32(0x2000)
                             .I32(0x1000)
                             .Data());
    DimStd s;
    // The older layout has no place for this field, so the reader must set it to 0 and not leave
    // the 5.
    s.dsReserved2 = 5;
    ReadLegacyDataFromStream(legacyStd, s);
    EXPECT_EQ(legacyStd.GetMarker(), 42);
    EXPECT_EQ(s.dsType, 1);
    EXPECT_EQ(s.dsWitnessExt, 1.5);
    EXPECT_EQ(s.dsOutsideLineLen, 3.0);
    EXPECT_EQ(s.dsToleranceSpaceScale, 50);
    EXPECT_EQ(s.dsCenterExt, 1.0 / 16);
    EXPECT_EQ(s.dsReserved2, 0);

    // The tolerances are signed 16.16 numbers, so -0x10000 reads as -1.0. The record takes 28
    // bytes against 48 in the current layout.
    ByteStream legacyFormat(Bytes()
                                .I16(2)
                                .U8(1)
                                .Repeat(0, 5)
                                .I16(1)
                                .I16(2)
                                .I16(3)
                                .I16(4)
                                .I32(0x8000)
                                .I32(-0x10000)
                                .I32(0)
                                .Data());
    DDimFormat lf;
    ReadLegacyDataFromStream(legacyFormat, lf);
    EXPECT_EQ(legacyFormat.GetMarker(), 28);
    EXPECT_EQ(lf.fToolType, 2);
    EXPECT_EQ(lf.fToleranceType, 4);
    EXPECT_EQ(lf.fTolerance1, 0.5);
    EXPECT_EQ(lf.fTolerance2, -1.0);
}

TEST(TextParamsRecord, CurrentLayoutRoundTripAndUnderlineRule)
{
    TextParams p;
    InitDefaultTextParams(p);
    p.fFontName = "DejaVu Sans";
    p.fColor = RGBAColor {0.25f, 0.5f, 0.75f, 0.5f};
    p.fKept3 = -7;
    QLMemoryStream out;
    WriteDataToStream(p, out);
    // 51 fixed bytes, the name's count among them, and the 11 characters of the font name.
    EXPECT_EQ(out.GetLength(), 51 + 11);
    out.SetMarker(0, kFromStart);
    TextParams back;
    ReadDataFromStream(out, back, 8);
    EXPECT_EQ(back.fFontName, "DejaVu Sans");
    EXPECT_EQ(back.fSize, 12);
    EXPECT_EQ(back.fKept3, -7);
    EXPECT_EQ(back.fColor.blue, 0.75f);
    QLMemoryStream again;
    WriteDataToStream(back, again);
    EXPECT_EQ(Written(again), Written(out));

    QByteArray bytes = Written(out);
    // Offset 22 is the low byte of the underline word, behind the name (4 + 11) and the size (4).
    // Any later change of the font name here moves it.
    bytes[4 + 11 + 4 + 3] = 5; // underline word 5
    ByteStream in(bytes);
    ReadDataFromStream(in, back, 8);
    // The reader turns the stored 5 into 1, so the field can be used as a plain flag.
    EXPECT_EQ(back.fUnderline, 1);
}
