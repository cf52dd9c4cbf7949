/*
 * Reads CQLAssocDim records in several layouts and checks the fields that come back, then tests
 * the helpers for distances, shape lookup, tolerance texts and text box drawing. A record is
 * either written by the shape itself or composed field by field, and is then handed to a reading
 * constructor as a stream. The tests compare the final stream position as well as the fields,
 * since a wrong field size leaves the marker off the end. Neighbouring fields often get different
 * values so that a shifted read shows.
 */
#include "engine/dimensions/DimensionTestSupport.h"

#include "engine/dimensions/CQLAssocDim.h"
#include "engine/geometry/LException.h"
#include "engine/imaging/ScaledQuartzIS.h"
#include "engine/shapes/ShapeIdentities.h"
#include "engine/shapes/ShapeReaderContext.h"
#include "engine/shapes/ShapeTestSupport.h"
#include "engine/stream/QLMemoryStream.h"
#include "platform/graphics/RecordingGraphicsContext.h"

#include <gtest/gtest.h>

using namespace dim_test;
using shape_test::Bytes;

namespace {

// Bytes at the front of a record that are already consumed when the stream constructor for native
// and legacy records is called; AfterPrefix skips them.
constexpr int kPrefix = 12;

std::vector<uint8_t> FillHeaderOfType(int type)
{
    CQLAssocDim shape;
    shape.fShapeType = type;
    QLMemoryStream s;
    // The qualified call bypasses virtual dispatch and writes the header of CQLFillShape alone, so
    // that a body in another layout can be appended.
    shape.CQLFillShape::WriteHeader(&s);
    return shape_test::StreamBytes(s);
}

// Writes a 32-bit byte count and then the characters without a terminator, so an empty text is
// just a zero count.
Bytes& Str(Bytes& b, const std::string& text)
{
    b.I32(int32_t(text.size()));
    for (char c : text)
        b.U8(uint8_t(c));
    return b;
}

// A legacy record of type 87 (a centre mark) up to its trailing word.
Bytes LegacyRecord()
{
    Bytes b;
    b.Raw(FillHeaderOfType(87)).I16(2).I32(22).I32(12);
    b.F64(254);
    // The 48-byte format: tool type, six flags, four shorts, two tolerances, 16 reserved.
    b.I16(1).U8(0).U8(1).U8(0).U8(0).U8(1).U8(0).I16(1).I16(0).I16(2).I16(2);
    // These 32 bytes follow the 2 + 6 + 8 written above and complete the 48.
    b.F64(0.1).F64(0.2).I64(0).I64(0);
    // The 80-byte standard.
    b.I16(1).I16(0).I32(0);
    // The 8 bytes above, then 40, 8 and 24 make up the 80. The doubles run from 1 to 8 over both
    // loops, so the last one, 8, is what the test expects in dsCenterExt.
    for (int i = 0; i < 5; ++i)
        b.F64(i + 1);
    b.I32(75).I32(100);
    for (int i = 0; i < 3; ++i)
        b.F64(i + 6);
    // Four rectangles as the floats 0 to 15; the fourth is therefore {12, 13, 14, 15}.
    for (int i = 0; i < 16; ++i)
        b.F32(float(i));
    Str(b, "1.00 \"");
    Str(b, "+0.1");
    Str(b, "-0.20");
    b.I64(99);
    return b;
}

QLMemoryStream AfterPrefix(const std::vector<uint8_t>& bytes)
{
    QLMemoryStream s = shape_test::StreamOf(bytes);
    s.SetMarker(kPrefix, kFromStart);
    return s;
}

// Fields written in one order and read in another would show up here as wrong values or leftover
// bytes. A tolerance text keeps at most 11 characters, so the long one comes back as
// "+0.12345678", while the short one is unchanged. The reserved word is not carried over: 5 goes
// in and 0 comes out.
TEST(AssocDim, NativeRecordRoundTripCutsToleranceTexts)
{
    CQLAssocDim dim;
    dim.fShapeType = 67;
    dim.fFontName = "DejaVu Sans";
    dim.fFontSize = 9;
    dim.fValue = 1234.5;
    dim.fFormat.fToleranceType = 2;
    dim.fFormat.fTextFramed = 1;
    dim.fFormat.fTolerance1 = 0.25;
    dim.fFormat.fLabel = "Bore";
    dim.fStandard.dsDimDimTextGap = 0.05;
    dim.fStandard.dsToleranceTextScale = 75;
    dim.fTextRect = CoordRect {1, 2, 3, 4};
    dim.fValueRect = CoordRect {5, 6, 7, 8};
    dim.fTolerance1Rect = CoordRect {9, 10, 11, 12};
    dim.fTolerance2Rect = CoordRect {13, 14, 15, 16};
    dim.fText = "123.45 mm";
    dim.fTolerance1Text = "+0.123456789AB"; // 15 bytes, as a damaged file may hold
    dim.fTolerance2Text = "-0.1";
    dim.fReserved = 5;
    ShapeIdentityScope scope;
    QLMemoryStream out;
    dim.WriteData(&out);
    QLMemoryStream in = AfterPrefix(shape_test::StreamBytes(out));
    CQLAssocDim read(&in, 67);
    EXPECT_EQ(in.GetMarker(), in.GetLength());
    EXPECT_EQ(read.fValue, 1234.5);
    EXPECT_EQ(read.fFormat.fToleranceType, 2);
    EXPECT_EQ(read.fFormat.fTextFramed, 1);
    EXPECT_EQ(read.fFormat.fTolerance1, 0.25);
    EXPECT_EQ(read.fFormat.fLabel, "Bore");
    EXPECT_EQ(read.fStandard, dim.fStandard);
    EXPECT_EQ(read.fTextRect, dim.fTextRect);
    EXPECT_EQ(read.fValueRect, dim.fValueRect);
    EXPECT_EQ(read.fTolerance2Rect, dim.fTolerance2Rect);
    EXPECT_EQ(read.fText, "123.45 mm");
    EXPECT_EQ(read.fTolerance1Text, "+0.12345678");
    EXPECT_EQ(read.fTolerance2Text, "-0.1");
    EXPECT_EQ(read.fReserved, 0);
    EXPECT_EQ(read.fFontName, "DejaVu Sans");

    // A copy keeps label, texts and value, not the reserved word.
    CQLAssocDim copy(dim);
    EXPECT_EQ(copy.fFormat.fLabel, "Bore");
    EXPECT_EQ(copy.fTolerance2Text, "-0.1");
    EXPECT_EQ(copy.fValue, 1234.5);
    EXPECT_EQ(copy.fText, "123.45 mm");
    EXPECT_EQ(copy.fReserved, 0);
}

TEST(AssocDim, LegacyTrailingWordDecidesAboutTheLabel)
{
    DimServices services;
    struct Row {
        uint32_t marker;
        bool label;
    };
    // Of these three words only 0x7F000001 makes the reader go on to the label. The cast to
    // int32_t below keeps the bits, so 0x80000001 is passed as a negative number.
    for (const Row& r : {Row {0x7F000001u, true}, Row {0x80000001u, false}, Row {0, false}}) {
        // Built anew for each row, because the marker and the label are appended to it.
        Bytes b = LegacyRecord();
        b.I32(int32_t(r.marker));
        Str(b, "Hole A");
        QLMemoryStream in = AfterPrefix(b.Data());
        CQLAssocDim read(&in, 87);
        // Reading turns type 87 into 71, so the type given to the constructor is not the one the
        // shape ends up with.
        EXPECT_EQ(read.fShapeType, 71);
        EXPECT_EQ(read.fFontName, "DejaVu Sans");
        EXPECT_EQ(read.fValue, 254);
        EXPECT_EQ(read.fFormat.fToleranceType, 2);
        EXPECT_EQ(read.fFormat.fTolerance2, 0.2);
        EXPECT_EQ(read.fStandard.dsToleranceTextScale, 75);
        EXPECT_EQ(read.fStandard.dsCenterExt, 8);
        EXPECT_EQ(read.fTolerance2Rect, (CoordRect {12, 13, 14, 15}));
        EXPECT_EQ(read.fText, "1.00 \"");
        EXPECT_EQ(read.fTolerance1Text, "+0.1");
        EXPECT_EQ(read.fFormat.fLabel, r.label ? "Hole A" : "") << std::hex << r.marker;
        // The label takes 4 + 6 = 10 bytes. Where it is not read, the marker must stop short of
        // the end.
        EXPECT_EQ(in.GetMarker() == in.GetLength(), r.label);
    }
}

TEST(AssocDim, ExtraLabelDataIsCheckedAgainstTheBytesLeft)
{
    struct Row {
        std::vector<uint8_t> bytes;
        int consumed; // -1: a read error
        const char* label;
    };
    // The first two bytes are the length, high byte first: {0, 3} announces three characters, and
    // 2 + 3 = 5 bytes are reported as consumed. {0, 10} announces ten characters where three are
    // left, and 0xFFFF cannot fit the single byte that follows it, so both must throw.
    const Row rows[] = {
        {{0, 3, 'a', 'b', 'c'}, 5, "abc"},
        {{0, 0}, 2, ""},
        {{0xFF, 0xFF, 'a'}, -1, ""},
        {{0, 10, 'a', 'b', 'c'}, -1, ""},
    };
    for (const Row& r : rows) {
        CQLAssocDim dim;
        dim.fShapeType = 67;
        dim.fFormat.fUseDimensionLabel = 1;
        QLMemoryStream s = shape_test::StreamOf(r.bytes);
        ShapeReaderContext context;
        context.fStream = &s;
        // The label is not compared after a throw, so its column is a filler in these rows.
        if (r.consumed < 0) {
            EXPECT_THROW(dim.ReadExtraData(&context), LException);
            continue;
        }
        EXPECT_EQ(dim.ReadExtraData(&context), r.consumed);
        EXPECT_EQ(dim.fFormat.fLabel, r.label);
    }
    // Without the label flag the label is emptied and nothing is read.
    CQLAssocDim dim;
    dim.fShapeType = 67;
    dim.fFormat.fLabel = "old";
    QLMemoryStream s = shape_test::StreamOf({0, 3});
    ShapeReaderContext context;
    context.fStream = &s;
    // The bytes {0, 3} would announce a label; a result of 0 and a marker still at 0 show that
    // they were not touched.
    EXPECT_EQ(dim.ReadExtraData(&context), 0);
    EXPECT_EQ(dim.fFormat.fLabel, "");
    EXPECT_EQ(s.GetMarker(), 0);
}

TEST(AssocDim, MeasuresAndDistances)
{
    const CoordPoint a {0, 0}, b {30, 40}; // (v, h)
    // Type 65 takes the h difference, 40, type 66 the v difference, 30, and type 67 the straight
    // distance, the root of 900 + 1600, which is 50.
    EXPECT_EQ(MeasureDimensionDistance(65, a, b), 40);
    EXPECT_EQ(MeasureDimensionDistance(66, a, b), 30);
    EXPECT_EQ(MeasureDimensionDistance(67, a, b), 50);
    // A vertical line: the horizontal difference; nearly vertical counts as vertical.
    EXPECT_EQ(PerpendicularDistance(CoordPoint {0, 5}, CoordPoint {10, 5}, CoordPoint {3, 12}), 7);
    // The distance is taken from the middle of the leaning line: (5 + 5.3) / 2 = 5.15 and 12 -
    // 5.15 = 6.85. The exact perpendicular would be about 6.91, which the tolerance of 1e-5 tells
    // apart.
    EXPECT_NEAR(PerpendicularDistance(CoordPoint {0, 5}, CoordPoint {10, 5.3f}, CoordPoint {3, 12}),
        6.85, 1e-5);
    EXPECT_FLOAT_EQ(
        PerpendicularDistance(CoordPoint {0, 0}, CoordPoint {0, 10}, CoordPoint {4, 3}), 4);
    // The order is top, left, bottom, right, so the box is 10 high and 20 wide. A half turn about
    // v 5, h 0 takes h from 0..20 to -20..0 and maps v 0..10 onto itself. The edges must be put
    // back in order afterwards, or left would be 0 and top 10.
    CoordRect r {0, 0, 10, 20};
    TurnRectAboutPoint(r, CoordPoint {5, 0}, 180);
    EXPECT_NEAR(r.left, -20, 1e-4);
    EXPECT_NEAR(r.top, 0, 1e-4);
}

// The lookup lambda below captures nothing and reaches its shape through this global. It points at
// a local of the test that sets it, so it has a meaning only while that test runs.
CQLShape* gHit = nullptr;

TEST(AssocDim, FindShapeAtPointFiltersThroughTheService)
{
    DimServices services;
    // Changing one entry in a copy of the current table keeps the other services as they were.
    DimensionLayerServices s = GetDimensionLayerServices();
    CQLAssocDim hit;
    hit.fShapeType = 1;
    gHit = &hit;
    s.fShapeAtPoint = [](CSurfaceManager*, const CoordPoint&, int64_t count,
                          const int16_t* types) -> CQLShape* {
        // A null list means no filter, whereas a list with count 0 matches nothing. The first and
        // last calls below differ only in that pointer, so null must not be treated as an empty
        // list.
        if (!types)
            return gHit;
        for (int64_t i = 0; i < count; ++i) {
            if (types[i] == gHit->fShapeType)
                return gHit;
        }
        return nullptr;
    };
    SetDimensionLayerServices(s);
    DimLayer layer;
    const int16_t lines[] = {1};
    const int16_t circles[] = {20};
    EXPECT_EQ(FindShapeAtPoint(&layer, CoordPoint(), 0, nullptr), &hit);
    EXPECT_EQ(FindShapeAtPoint(&layer, CoordPoint(), 1, lines), &hit);
    EXPECT_EQ(FindShapeAtPoint(&layer, CoordPoint(), 1, circles), nullptr);
    EXPECT_EQ(FindShapeAtPoint(&layer, CoordPoint(), 0, lines), nullptr);
}

// Tolerance type 3 shows the two limits: 45.5 + 1 = 46.5 appears as 46 and 45.5 - 1 = 44.5 as 44,
// so neither half is rounded up. The bytes C2 B0 are the degree sign in UTF-8.
TEST(AssocDim, ToleranceTextsFollowTheFormat)
{
    DimServices services;
    DimLayer layer;
    CQLAssocDim dim;
    dim.fShapeType = 72;
    dim.fValue = 45.5;
    dim.fFormat.fToleranceType = 3;
    dim.fFormat.fTolerance1 = 1;
    dim.fFormat.fTolerance2 = 1;
    dim.UpdateToleranceTexts(&layer);
    EXPECT_EQ(dim.GetToleranceText1(), " 46\xC2\xB0");
    EXPECT_EQ(dim.GetToleranceText2(), " 44\xC2\xB0");
    dim.SetToleranceText1("+0.1234567890");
    // The setter cuts 13 characters to 11, the same limit as in a record.
    EXPECT_EQ(dim.GetToleranceText1().size(), 11u);
}

} // namespace

namespace {

// The other platform's shape header (40 bytes) and fill (kind, index) for a type.
Bytes& ForeignHeader(Bytes& b, int16_t type)
{
    // The three rows take 18, 8 and 14 bytes, which make the 40; the two shorts of the fill come
    // after them.
    b.I32(7).I16(type).I32(0).I32(0).I32(0); // identity, type, owner, angle, link flag
    b.I16(1).U8(1).U8(0).I16(0).I16(0); // pen width, border, kind, style, colour
    b.I32(0).I32(0).I16(0).I32(0); // datum, flags, info flag
    return b.I16(1).I16(1);
}

// One length byte and field - 1 characters. The length is written as given even if it exceeds the
// field, while the field's size in the stream stays the same.
Bytes& FixedString(Bytes& b, int field, int length, char fill)
{
    b.U8(uint8_t(length));
    for (int i = 1; i < field; ++i)
        b.U8(uint8_t(fill));
    return b;
}

TEST(AssocDim, ForeignRecordCutsItsTextsToTheirFields)
{
    Bytes b;
    ForeignHeader(b, 67);
    b.I16(2).I16(0).I16(10); // dimension flags, skipped word, font size
    // The exponent 0x3FFF equals the bias, giving 2 to the power 0, and the top two mantissa bits
    // give 1 + 0.5. The zero short between them pads the ten bytes to twelve.
    b.I16(0x3FFF).I16(0).I64(int64_t(0xC000000000000000ull)); // 1.5 as a 12-byte extended
    // The 28-byte format: head, two 16.16 tolerances, a skipped word.
    b.I16(0).U8(0).U8(0).U8(0).U8(0).U8(0).U8(0).I16(0).I16(0).I16(0).I16(1);
    // A 16.16 number is the value times 65536, so 0x8000 is 0.5 and 0x4000 is 0.25. With the 16
    // bytes of the head these twelve make 28.
    b.I32(0x8000).I32(0x4000).I32(0);
    // The 42-byte standard.
    b.I16(0);
    // The standard takes 2 + 20 + 8 + 12 = 42 bytes. 0x10000 reads as 1 and 0x20000 as 2, which
    // tells the first five lengths from the last three.
    for (int i = 0; i < 5; ++i)
        b.I32(0x10000);
    b.I32(75).I32(100);
    for (int i = 0; i < 3; ++i)
        b.I32(0x20000);
    // The numbers 0 to 15 in 16.16 form; the second group of four, 4 to 7, is fValueRect.
    for (int i = 0; i < 16; ++i)
        b.I32(int32_t(i) << 16);
    FixedString(b, 24, 30, '7'); // a length beyond its field
    FixedString(b, 12, 15, '1');
    FixedString(b, 12, 3, '2');
    QLMemoryStream in = shape_test::StreamOf(b.Data());
    // This constructor reads from the very start of the stream, so no prefix is skipped as with
    // the other one.
    CQLAssocDim read(67, &in, nullptr, 0, nullptr, 0);
    EXPECT_EQ(in.GetMarker(), in.GetLength());
    EXPECT_EQ(read.fShapeType, 67);
    EXPECT_EQ(read.fFontName, "Lucida Grande");
    EXPECT_EQ(read.fFontSize, 10);
    EXPECT_EQ(read.fDimFlags, 2);
    EXPECT_EQ(read.fValue, 1.5);
    EXPECT_EQ(read.fFormat.fToleranceType, 1);
    EXPECT_EQ(read.fFormat.fTolerance1, 0.5);
    EXPECT_EQ(read.fStandard.dsWitnessExt, 1);
    EXPECT_EQ(read.fStandard.dsCenterExt, 2);
    EXPECT_EQ(read.fValueRect, (CoordRect {4, 5, 6, 7}));
    // One byte of each field holds the length, so 30 is cut to 23 and 15 to 11, while 3 fits. The
    // claimed length must not decide how far the reader advances, or the marker would miss the
    // end.
    EXPECT_EQ(read.fText, std::string(23, '7'));
    EXPECT_EQ(read.fTolerance1Text, std::string(11, '1'));
    EXPECT_EQ(read.fTolerance2Text, "222");
}

TEST(AssocDim, TextBoxFillsAndFramesAsAsked)
{
    DimLayer layer;
    CQLAssocDim dim;
    dim.SetSurfaceManager(&layer);
    dim.fValueRect = CoordRect {0, 0, 20, 60};
    RecordingGraphicsContext context;
    ScaledQuartzIS is(context, 1);
    dim.DrawTextBox(&is, nullptr, nullptr, 0);
    // Either fill rule is accepted, so both calls are counted together.
    EXPECT_GE(context.Count("FillPath") + context.Count("EOFillPath"), 1u);
    EXPECT_EQ(context.Count("StrokePath"), 0u);
    // Without this the counts below would include the first drawing.
    context.ClearLog();
    dim.fFormat.fTextFramed = 1;
    dim.fFillModel.fFillType = 0;
    dim.DrawTextBox(&is, nullptr, nullptr, 30);
    EXPECT_GE(context.Count("StrokePath"), 1u);
    // The angle of 30 must reach the context as a single rotation.
    EXPECT_EQ(context.Count("RotateCTM"), 1u);
}

} // namespace
