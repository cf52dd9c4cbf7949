/*
 * Checks how text shapes are stored, by building records byte by byte, reading them and comparing
 * the resulting shape field by field. Three layouts are covered: type 41, with corners and RTF;
 * type 40, with plain bytes followed by style runs, which becomes a type 41 text in memory; and
 * the other platform's layout, whose characters and runs arrive in a second step through
 * ReadExtraData. Damaged lengths and counts must end in error -19. The last two tests cover the
 * layer services and the font number table, both of them global state that has to be put back or
 * released.
 */
#include "engine/shapes/ShapeTestSupport.h"
#include "engine/text/TextTestSupport.h"

#include "engine/document/Layer.h"
#include "engine/fileio/ForeignDocument.h"
#include "engine/fileio/ShapeFactory.h"
#include "engine/geometry/LException.h"
#include "engine/shapes/ShapeReaderContext.h"
#include "platform/text/RtfWriter.h"

#include <gtest/gtest.h>

#include <functional>

using namespace text_test;
using shape_test::Bytes;

namespace {

constexpr int kPrefix = 12; // type id and two words, read by the file's shape reader

// The services are declared first, so they are installed before the layer exists and restored
// after it is gone. Their destructor also releases the document font table, which is why a test
// here can set one without cleaning up.
class TextRecords : public ::testing::Test {
protected:
    TestServices fServices;
    TestLayer fLayer;
};

// Turns a throw into a number that can be compared: the error code of an LException, or 0 when f
// returns normally. An exception of another type is not caught and fails the test itself.
int Thrown(const std::function<void()>& f)
{
    try {
        f();
    } catch (const LException& e) {
        return e.GetErrorCode();
    }
    return 0;
}

// Appends one corner as both the type 41 and the type 40 records hold it, 32 bytes: three doubles
// (24), a 32-bit word (4), the type and flag bytes (2) and a 16-bit word (2). The vertical
// coordinate comes before the horizontal one.
Bytes& Corner(Bytes& b, double v, double h, uint8_t type = 0, uint8_t flags = 0)
{
    return b.F64(v).F64(h).F64(0).I32(0).U8(type).U8(flags).I16(0);
}

// The filled-shape header of a text, the reader's prefix first.
std::vector<uint8_t> FillHeader(CQLText& text)
{
    QLMemoryStream s;
    // The qualified call bypasses any override in CQLText, so the stream gets the filled-shape
    // part and none of the text fields that WriteData adds after it.
    text.CQLFillShape::WriteHeader(&s);
    std::vector<uint8_t> bytes = shape_test::StreamBytes(s);
    return bytes;
}

// The CQLText constructor and the shape factory both expect the type to have been read already, so
// a stream still standing at byte 0 would shift each later field by 12 bytes.
QLMemoryStream AfterPrefix(const std::vector<uint8_t>& bytes)
{
    QLMemoryStream s = shape_test::StreamOf(bytes);
    s.SetMarker(kPrefix, kFromStart);
    return s;
}

TEST_F(TextRecords, Type41WritesCornersAndRtfAndReadsBack)
{
    auto text = MakeText(CoordRect(10, 20, 110, 220), 1, QStringLiteral("Hello\nworld"), &fLayer);
    text->SetHorizontalAlignment(-1);
    // Gives one corner a type other than 0, so that the test notices if the type byte is lost or
    // lands on another corner. The corners run top left, top right, bottom right, bottom left,
    // which makes index 2 the point (110, 220).
    text->fCorners[2] = DBPoint(CoordPoint(110, 220), 129, 0);
    QLMemoryStream out;
    text->WriteData(&out);

    // The expected RTF comes from the same writer and the same storage, so the test pins where the
    // RTF lies and how its length is stored, not its wording.
    const QByteArray rtf = RtfWriter::Write(text->GetTextStorage()->Attributed());
    Bytes expected;
    expected.U8(1).I16(-1);
    Corner(expected, 10, 20);
    Corner(expected, 10, 220);
    Corner(expected, 110, 220, 129);
    Corner(expected, 110, 20);
    expected.I64(rtf.size()).Raw(std::vector<uint8_t>(rtf.begin(), rtf.end()));
    // After the filled-shape header (whose identity words differ from write to write).
    const std::vector<uint8_t> written = shape_test::StreamBytes(out);
    const size_t header = FillHeader(*text).size();
    // Must stop the test on a mismatch, because the next line forms a range that starts header
    // bytes into the record.
    ASSERT_EQ(written.size(), header + expected.Size());
    EXPECT_EQ(std::vector<uint8_t>(written.begin() + long(header), written.end()), expected.Data());
    // The type id is a 32-bit word with its high byte first, so the value 41 shows up in byte 3.
    EXPECT_EQ(written[3], 41);

    QLMemoryStream in = AfterPrefix(shape_test::StreamBytes(out));
    CQLText read(&in, 41);
    // Ending exactly at the end of the stream shows that the reader took in the whole record, RTF
    // included, and no field was skipped or read twice.
    EXPECT_EQ(in.GetMarker(), in.GetLength());
    EXPECT_EQ(read.fShapeType, 41);
    EXPECT_EQ(read.fFrameMode, 1);
    EXPECT_EQ(read.fHAlignCode, -1);
    EXPECT_EQ(read.fEditing, 0);
    EXPECT_EQ(read.fDefaultParams, nullptr);
    EXPECT_EQ(read.GetShapeDBPoint(2)->GetType(), 129);
    EXPECT_EQ(read.GetShapePoint(3), CoordPoint(110, 20));
    EXPECT_EQ(read.GetTextStorage()->Attributed(), text->GetTextStorage()->Attributed());
    // The constructor has no layer to work with, so the code from the record is checked first and
    // the alignment the text reports is checked once it stands on a layer.
    read.SetSurfaceManager(&fLayer);
    EXPECT_EQ(read.GetHorizontalAlignment(), -1);
}

// The characters of a chain are written with its first text. A follower writes a length of 0 in
// their place, so reading it alone gives an empty text.
TEST_F(TextRecords, AFollowerWritesNoCharactersAndTheFactoryReadsBothIds)
{
    auto first = MakeText(CoordRect(0, 0, 30, 100), 1, QStringLiteral("chain text"), &fLayer);
    auto second = MakeText(CoordRect(40, 0, 70, 100), 1, {}, &fLayer);
    Chain(first.get(), second.get());
    QLMemoryStream out;
    second->WriteData(&out);
    const std::vector<uint8_t> bytes = shape_test::StreamBytes(out);
    // Guards the step back of 8 bytes from the end on the next line. Those bytes are the 64-bit
    // RTF length, the last field of a record without characters.
    ASSERT_GE(bytes.size(), 8u);
    EXPECT_EQ(std::vector<uint8_t>(bytes.end() - 8, bytes.end()), std::vector<uint8_t>(8, 0));

    QLMemoryStream in = AfterPrefix(bytes);
    std::unique_ptr<CQLShape> shape(CreateShapeObjectFromStream(&in, 41, NoTextCallback()));
    auto* read = dynamic_cast<CQLText*>(shape.get());
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(read->IsEmpty());
}

// The base record is sound up to the RTF length, so the outcome of each case depends on the length
// and data appended to it.
TEST_F(TextRecords, DamagedType41LengthsAreReadErrors)
{
    auto text = MakeText(CoordRect(0, 0, 30, 100), 0, QStringLiteral("x"), &fLayer);
    Bytes base;
    base.Raw(FillHeader(*text)).U8(0).I16(0);
    for (int i = 0; i < 4; ++i)
        Corner(base, 0, 0);
    struct Case {
        int64_t length;
        std::vector<uint8_t> data;
        int code;
    };
    // A length fails when it is negative or larger than the bytes that follow, as with 100 for 3
    // bytes. A length of 0, or data that fits but is not RTF, gives an empty text and no error.
    const Case cases[] = {
        {-1, {}, -19}, {int64_t(1) << 32 | 3, {'a', 'b', 'c'}, -19}, // 3 as 32 bits, but not as 64
        {100, {'{', '\\', 'r'}, -19}, {0, {}, 0},
        {5, {'h', 'e', 'l', 'l', 'o'}, 0}, // not RTF: an empty text
    };
    for (const Case& c : cases) {
        Bytes b = base;
        b.I64(c.length).Raw(c.data);
        QLMemoryStream in = AfterPrefix(b.Data());
        std::unique_ptr<CQLText> read;
        EXPECT_EQ(Thrown([&] { read = std::make_unique<CQLText>(&in, 41); }), c.code) << c.length;
        // The pointer stays null when the constructor threw, so emptiness is checked for the cases
        // that read through.
        if (read) {
            EXPECT_TRUE(read->IsEmpty());
        }
    }
}

// The fields of a style run that the tests vary. Both record builders write a run as 20 bytes,
// adding fixed values for the fields left out here; first is the index of the character at which
// the run starts.
struct StyleRunBytes {
    int32_t first;
    int16_t font;
    uint8_t style;
    int16_t size;
    uint16_t red, green, blue;
};

// A type 40 record around the text and runs; spacing -2 and centred.
std::vector<uint8_t> OlderRecord(CQLText& header, const std::string& text, int64_t runCount,
    const std::vector<StyleRunBytes>& runs, int64_t textLength = -2)
{
    Bytes b;
    b.Raw(FillHeader(header));
    b.I32(0x7A7A7A7A);
    for (int i = 0; i < 4; ++i)
        b.F64(9);
    // The 9s and 0xEE fill fields that the tests do not look at. If the reader took one of the 9s
    // for a corner, the later check for the point (50, 100) would fail.
    b.U8(1).U8(0xEE).F64(9).I32(-2).I16(1);
    for (int i = 0; i < 8; ++i)
        b.F64(9);
    // -2 means that the true size is to be written. It is used as the default rather than -1
    // because a test passes -1 as a damaged length.
    b.I64(textLength == -2 ? int64_t(text.size()) : textLength);
    Corner(b, 0, 0);
    Corner(b, 0, 100);
    Corner(b, 50, 100);
    Corner(b, 50, 0);
    b.Raw(std::vector<uint8_t>(text.begin(), text.end()));
    b.I64(runCount);
    for (const StyleRunBytes& r : runs)
        b.I32(r.first)
            .I16(12)
            .I16(9)
            .I16(r.font)
            .U8(r.style)
            .U8(0)
            .I16(r.size)
            .I16(r.red)
            .I16(r.green)
            .I16(r.blue);
    b.I64(0).I16(0);
    return b.Data();
}

// The text has 5 characters. The run at 0 covers 0 to 2 and the run at 3 covers 3 and 4, since the
// runs at 7 and -4 lie outside the text and must neither change a character nor cut another run
// short.
TEST_F(TextRecords, Type40RunsCoverTheirCharactersUpToTheNextRun)
{
    auto table = std::make_unique<FontNumberTable>();
    table->push_back({21, "Liberation Serif"});
    SetDocumentFontTable(std::move(table));
    CQLText header(CoordRect(), TextParams(), 0);
    const std::vector<StyleRunBytes> runs = {
        {0, 21, 1, 10, 65535, 0, 0}, // bold, red
        {3, 99, 4, 14, 0, 0, 65535}, // a number without a name: the system font; underlined
        {7, 21, 0, 30, 0, 0, 0}, // past the end: nothing
        {-4, 21, 0, 30, 0, 0, 0}, // before the start: nothing
    };
    // The text bytes are Mac Roman, where 0x8E is é, so the five bytes become the five characters
    // of "Café!". Colour parts are 16 bits wide, with 65535 read as 1.0.
    const std::vector<uint8_t> bytes = OlderRecord(header, "Caf\x8E!", 4, runs);
    QLMemoryStream in = AfterPrefix(bytes);
    std::unique_ptr<CQLShape> shape(CreateShapeObjectFromStream(&in, 40, NoTextCallback()));
    auto* text = dynamic_cast<CQLText*>(shape.get());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(in.GetMarker(), in.GetLength());
    // The older record is turned into the current type while it is read, so a later write would
    // use the type 41 layout.
    EXPECT_EQ(text->fShapeType, 41);
    EXPECT_EQ(text->fFrameMode, 1);
    EXPECT_EQ(text->fLegacySpacing, -2);
    EXPECT_EQ(text->fHAlignCode, 1);
    EXPECT_EQ(text->GetShapePoint(2), CoordPoint(50, 100));
    const AttributedString& s = text->GetTextStorage()->Attributed();
    EXPECT_EQ(s.String(), QStringLiteral("Café!"));
    EXPECT_EQ(s.AttributesAt(0).font, Font(QStringLiteral("Liberation Serif"), 10, true));
    EXPECT_EQ(s.AttributesAt(2).foregroundColor, (TextColor {1, 0, 0, 1}));
    EXPECT_EQ(s.AttributesAt(3).font, Font::SystemFont(14));
    EXPECT_EQ(s.AttributesAt(4).underlineStyle, 1);
    EXPECT_EQ(s.AttributesAt(4).foregroundColor, (TextColor {0, 0, 1, 1}));
    EXPECT_EQ(s.AttributesAt(0).underlineStyle, 0);
    for (qsizetype i = 0; i < s.Length(); ++i) {
        // Alignment and spacing belong to the record and not to a run, so they must reach each
        // character: code 1 gives centred and spacing -2 gives a multiple of 1.5.
        EXPECT_EQ(s.AttributesAt(i).EffectiveParagraphStyle().alignment, TextAlignment::Center);
        EXPECT_EQ(s.AttributesAt(i).EffectiveParagraphStyle().lineHeightMultiple, 1.5);
    }
}

// Without a run that applies, the characters keep no font and no colour of their own, but the
// paragraph style from the record is still set.
TEST_F(TextRecords, Type40WithoutUsableRunsKeepsPlainTextAndItsParagraph)
{
    CQLText header(CoordRect(), TextParams(), 0);
    const StyleRunBytes late {5, 21, 1, 20, 65535, 0, 0};
    struct Case {
        const char* what;
        int64_t count;
        std::vector<StyleRunBytes> runs;
    };
    // The count 0x1FFFF has 0xFFFF in its low 16 bits, which is -1 as a signed number, and is
    // expected to act as no runs. Taken in full it would ask for 131071 runs that the record does
    // not hold.
    const Case cases[] = {
        {"no runs", 0, {}},
        {"negative low bits", int64_t(0x10000) | 0xFFFF, {}},
        {"a run at 5 of 3 characters", 1, {late}},
    };
    for (const Case& c : cases) {
        QLMemoryStream in = AfterPrefix(OlderRecord(header, "abc", c.count, c.runs));
        CQLText text(&in, 40);
        const AttributedString& s = text.GetTextStorage()->Attributed();
        EXPECT_EQ(s.String(), QStringLiteral("abc")) << c.what;
        EXPECT_FALSE(s.AttributesAt(1).font.has_value()) << c.what;
        EXPECT_FALSE(s.AttributesAt(1).foregroundColor.has_value()) << c.what;
        EXPECT_EQ(s.AttributesAt(1).EffectiveParagraphStyle().alignment, TextAlignment::Center);
        EXPECT_EQ(in.GetMarker(), in.GetLength()) << c.what;
    }
}

// Each case promises more than the record holds, or less than nothing: -1 characters, 2^30
// characters with 3 present, and 300 runs with one present.
TEST_F(TextRecords, DamagedType40CountsAreReadErrors)
{
    CQLText header(CoordRect(), TextParams(), 0);
    const StyleRunBytes run {0, 0, 0, 12, 0, 0, 0};
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {"negative text length", OlderRecord(header, "abc", 0, {}, -1)},
        {"text beyond the record", OlderRecord(header, "abc", 0, {}, 1 << 30)},
        {"runs beyond the record", OlderRecord(header, "abc", 300, {run})},
    };
    for (const Case& c : cases) {
        QLMemoryStream in = AfterPrefix(c.bytes);
        EXPECT_EQ(Thrown([&] { CQLText text(&in, 40); }), -19) << c.what;
    }
}

// The other platform's text: shape header, fill, the text fields, then the payload.
std::vector<uint8_t> ForeignRecord(uint8_t flag, uint8_t spacing)
{
    Bytes b;
    b.I32(7).I16(40).I32(0).I32(0).I32(0); // identity, type, owner, angle, no links
    b.I16(1).U8(1).U8(0).I16(0).I16(0); // pen
    b.I32(0).I32(0).I16(0).I32(0); // datum, flags, no object info
    b.I16(0).I16(0); // no fill
    // Holds the frame mode, the flag, the spacing byte and the alignment -1 that the tests look
    // for again in the shape.
    b.U8(1).U8(flag).I32(0).I32(0).I16(0).U8(spacing).U8(0).I16(-1);
    for (int i = 0; i < 4; ++i)
        b.U8(0).U8(0).I32(i * 0x10000).I32(0);
    return b.Data();
}

// Builds the payload in the form that carries characters: 22 bytes ahead of them, of which the
// 16-bit length is at offset 16, then the characters, a 16-bit run count and 20 bytes for each
// run.
std::vector<uint8_t> ForeignPayload(const std::string& text, const std::vector<StyleRunBytes>& runs)
{
    Bytes b;
    b.I64(0).I64(0).I16(int16_t(text.size())).I32(0);
    b.Raw(std::vector<uint8_t>(text.begin(), text.end()));
    b.I16(int16_t(runs.size()));
    for (const StyleRunBytes& r : runs)
        b.I32(r.first)
            .I16(12)
            .I16(9)
            .I16(r.font)
            .U8(r.style)
            .U8(0)
            .I16(r.size)
            .I16(r.red)
            .I16(r.green)
            .I16(r.blue);
    return b.Data();
}

TEST_F(TextRecords, ForeignTextsReadSpacingAlignmentAndNeverEditing)
{
    // The spacing is a single byte here: 255 and 254 both become code -2, while 2 becomes -3,
    // which sets no line height multiple.
    for (const auto& [spacing, code] : {std::pair {255, -2}, {254, -2}, {2, -3}}) {
        Bytes record;
        record.Raw(ForeignRecord(1, uint8_t(spacing)));
        const std::vector<uint8_t> payload
            = ForeignPayload("Hi\rthere", {{0, 0, 2, 11, 0, 65535, 0}});
        // The extra byte after the payload shows that ReadExtraData reports what belongs to the
        // text and not all that is left. For the 8 characters and one run this is 22 + 8 + 2 + 20
        // = 52.
        record.Raw(payload).U8(0xAB);
        QLMemoryStream in = shape_test::StreamOf(record.Data());
        CQLText text(40, &in, nullptr, 0, nullptr, 0);
        EXPECT_EQ(text.fShapeType, 41);
        EXPECT_EQ(text.fLegacySpacing, code) << spacing;
        EXPECT_EQ(text.fEditing, 0);
        EXPECT_EQ(text.GetForeignFlag(), 1);
        EXPECT_EQ(text.fHAlignCode, -1);
        // The constructor reads the shape fields alone. The characters come with ReadExtraData,
        // which goes on from where the constructor left the same stream.
        EXPECT_TRUE(text.IsEmpty());

        ShapeReaderContext context {&in, 6, nullptr};
        EXPECT_EQ(text.ReadExtraData(&context), int(payload.size()));
        EXPECT_EQ(text.fEditing, 0);
        const AttributedString& s = text.GetTextStorage()->Attributed();
        EXPECT_EQ(s.String(), QStringLiteral("Hi\rthere"));
        EXPECT_TRUE(s.AttributesAt(7).EffectiveFont().IsItalic());
        EXPECT_EQ(s.AttributesAt(7).foregroundColor, (TextColor {0, 1, 0, 1}));
        EXPECT_EQ(s.AttributesAt(7).EffectiveParagraphStyle().alignment, TextAlignment::Right);
        EXPECT_EQ(
            s.AttributesAt(0).EffectiveParagraphStyle().lineHeightMultiple, code == -2 ? 1.5 : 0);
    }
}

// With version 7 in the context the payload is a run count and the runs, with no characters, so
// the run has nothing to apply to and the text stays empty.
TEST_F(TextRecords, ForeignPayloadsOfLaterVersionsHoldRunsOnlyAndDamagedOnesFail)
{
    Bytes later;
    later.Raw(ForeignRecord(0, 0)).I16(1);
    later.I32(0).I16(12).I16(9).I16(0).U8(1).U8(0).I16(12).I16(0).I16(0).I16(0);
    QLMemoryStream in = shape_test::StreamOf(later.Data());
    CQLText text(40, &in, nullptr, 0, nullptr, 0);
    ShapeReaderContext context {&in, 7, nullptr};
    EXPECT_EQ(text.ReadExtraData(&context), 2 + 20);
    EXPECT_TRUE(text.IsEmpty());

    // -5 is below zero, and 400 is far more than the 6 bytes that follow the length, so both must
    // fail before characters are taken from the stream.
    for (const int16_t length : {int16_t(-5), int16_t(400)}) {
        Bytes damaged;
        damaged.Raw(ForeignRecord(0, 0)).I64(0).I64(0).I16(length).I32(0).I16(0);
        QLMemoryStream d = shape_test::StreamOf(damaged.Data());
        CQLText t(40, &d, nullptr, 0, nullptr, 0);
        ShapeReaderContext c {&d, 6, nullptr};
        EXPECT_EQ(Thrown([&] { t.ReadExtraData(&c); }), -19) << length;
    }
}

TEST_F(TextRecords, TheForeignReaderBuildsATextWithItsPayload)
{
    const std::vector<uint8_t> record = ForeignRecord(1, 255);
    Bytes file;
    // The file form puts the record's size, as a 16-bit word, ahead of the record. The payload
    // follows the record and is not counted in that size.
    file.I16(int16_t(record.size())).Raw(record);
    file.Raw(ForeignPayload("Text", {{0, 0, 0, 10, 0, 0, 0}}));
    QByteArray data(reinterpret_cast<const char*>(file.Data().data()), qsizetype(file.Size()));
    QLMemoryStream stream(data.data(), int32_t(data.size()), false);
    ForeignReadContext context;
    context.fStream = &stream;
    std::vector<CQLShape*> all;
    std::unique_ptr<CQLShape> shape(ReadLegacyShapeFromStream(context, &all));
    auto* text = dynamic_cast<CQLText*>(shape.get());
    ASSERT_NE(text, nullptr);
    // One call has to read both the record and its payload, or the next shape in a file would
    // start in the middle of this one.
    EXPECT_EQ(stream.GetMarker(), data.size());
    EXPECT_EQ(text->fEditing, 0);
    EXPECT_EQ(text->fShapeType, 41);
    EXPECT_EQ(text->GetTextStorage()->String(), QStringLiteral("Text"));
    EXPECT_EQ(text->fLegacySpacing, -2);
}

TEST(TextLayerServicesTest, TheInstalledServicesAnswerFromTheLayer)
{
    // The services are global and this test has no fixture, so they are saved and restored by
    // hand. The checks in between are EXPECTs, which let the test run on to the restore when one
    // fails.
    const TextLayerServices saved = GetTextLayerServices();
    InstallTextLayerServices();
    Layer layer;
    auto text = MakeText(CoordRect(0, 0, 50, 100), 1, QStringLiteral("abc"), &layer);
    EXPECT_FALSE(text->SelectsByExtents());
    layer.SetTextHidden(true);
    EXPECT_TRUE(text->SelectsByExtents());
    EXPECT_TRUE(TextLayerDrawsFills(&layer));
    EXPECT_GT(TextUnitsPerPoint(&layer), 0);
    RedrawParams params;
    params.fMode = 4;
    EXPECT_EQ(TextRedrawMode(&params), 4);
    SetTextLayerServices(saved);
}

// A number without a usable name gives an empty string: with no table, with a number the table
// lacks, or with a name of 128 characters.
TEST(TextFontServices, NumbersMapThroughTheTableAndTheResource)
{
    ReleaseDocumentFontTable();
    EXPECT_EQ(FontNameForNumber(3), "");
    auto table = std::make_unique<FontNumberTable>();
    table->push_back({3, "Geneva"});
    table->push_back({4, std::string(128, 'x')});
    SetDocumentFontTable(std::move(table));
    EXPECT_EQ(FontNameForNumber(3), "Geneva");
    EXPECT_EQ(FontNameForNumber(4), "");
    EXPECT_EQ(FontNameForNumber(5), "");
    ReleaseDocumentFontTable();
    // This lookup does not need the document's table, which has just been released.
    EXPECT_EQ(LegacyFontNameForID(31999), "Lucida Grande");
}

} // namespace
