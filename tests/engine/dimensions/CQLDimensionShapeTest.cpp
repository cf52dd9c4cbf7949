/*
 * Exercises a dimension's text, font and record handling by driving a CQLDimensionShape and
 * comparing its fields, its posted notifications or its bytes. The record tests build bytes in
 * memory, either by writing a whole shape or by putting hand-written fields after a real fill
 * header. AfterPrefix then moves past the leading bytes before the reading constructor runs,
 * because that constructor is handed the type id as an argument and starts at the data behind it.
 */
#include "engine/dimensions/DimensionTestSupport.h"

#include "engine/dimensions/CQLDimFontDataWrapper.h"
#include "engine/dimensions/CQLDimensionShape.h"
#include "engine/geometry/LException.h"
#include "engine/shapes/ShapeIdentities.h"
#include "engine/shapes/ShapeTestSupport.h"
#include "engine/stream/QLMemoryStream.h"

#include <gtest/gtest.h>

using namespace dim_test;
using shape_test::Bytes;

namespace {

constexpr int kPrefix = 12; // type id and two words, read by the file's shape reader

// The qualified call runs the base class's WriteHeader without virtual dispatch, so the bytes end
// where the dimension's own fields begin. The type is set first so that it is in place when the
// header is written, which lets callers make records of old type ids as well.
std::vector<uint8_t> FillHeaderOfType(int type)
{
    CQLDimensionShape shape;
    shape.fShapeType = type;
    QLMemoryStream s;
    shape.CQLFillShape::WriteHeader(&s);
    return shape_test::StreamBytes(s);
}

QLMemoryStream AfterPrefix(const std::vector<uint8_t>& bytes)
{
    QLMemoryStream s = shape_test::StreamOf(bytes);
    s.SetMarker(kPrefix, kFromStart);
    return s;
}

TEST(DimensionShape, TextAndInterfaces)
{
    CQLDimensionShape shape;
    EXPECT_EQ(shape.fFontName, "Lucida Grande");
    EXPECT_EQ(shape.fFontSize, 12);
    // An empty text is ignored: the second call leaves the first text in place.
    shape.SetDimText("12.50 mm");
    shape.SetDimText("");
    EXPECT_EQ(shape.GetDimText(), "12.50 mm");
    // A long text is cut before the plus-minus sign that would not fit whole.
    shape.SetDimText(std::string(254, '1') + "\xC2\xB1");
    // 254 digits and the two-byte sign make 256 bytes. A cut at 255 would keep half of the sign,
    // so 254 bytes remain.
    EXPECT_EQ(shape.GetDimText(), std::string(254, '1'));
    // The cast matters: a base class part of an object can have another address than the object
    // itself.
    EXPECT_EQ(shape.QueryInterface(1), static_cast<CQLFontInterface*>(&shape));
    EXPECT_EQ(shape.QueryInterface(2), nullptr);
    EXPECT_EQ(shape.QueryInterface(21573), nullptr);
    EXPECT_TRUE(shape.SupportsAttribute(5));
    EXPECT_FALSE(shape.SupportsAttribute(2));
    EXPECT_FALSE(shape.SupportsAttribute(4));
    EXPECT_GT(shape.GetLineHeight(), shape.GetDescent());
    EXPECT_GT(shape.GetDescent(), 0);
}

TEST(DimensionShape, FontOperationsPostOnlyOnChange)
{
    CQLDimensionShape shape;
    FontNotes notes(&shape);
    // Size 12 and Lucida Grande are the defaults, so setting them changes nothing, and empty lists
    // have no entry to apply. None of the four calls may post.
    shape.SetFontSizes({12});
    shape.SetFontSizes({});
    shape.SetFontFaces({FontRun {"Lucida Grande", 0, 0}});
    shape.SetFontFaces({});
    EXPECT_TRUE(notes.names.empty());
    // Only the first entry counts: 14 is taken and 20 is dropped, since the shape has a single
    // size for its whole text.
    shape.SetFontSizes({14, 20});
    shape.SetFontFaces({FontRun {"DejaVu Sans", 0, 0}});
    EXPECT_EQ(
        notes.names, (std::vector<std::string> {"TextFontSizeDidChange", "TextFontNameDidChange"}));
    EXPECT_EQ(shape.fFontSize, 14);
    std::vector<float> sizes;
    const std::vector<FontRun> runs = shape.GetFontRuns(&sizes);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0], (FontRun {"DejaVu Sans", 0, 0}));
    EXPECT_EQ(sizes, std::vector<float> {14});
    EXPECT_EQ(shape.GetFontSizes(), std::vector<float> {14});

    // The font wrapper carries name and size to another dimension, which posts without
    // comparing.
    std::unique_ptr<DataWrapper> font = shape.CopyStyledText();
    EXPECT_EQ(font->CopyDataOfType(0, nullptr), nullptr);
    CQLDimensionShape other;
    FontNotes otherNotes(&other);
    other.ReplaceStyledText(font.get(), false);
    other.ReplaceStyledText(font.get(), false);
    EXPECT_EQ(other.fFontName, "DejaVu Sans");
    EXPECT_EQ(other.fFontSize, 14);
    // Two calls give two notifications: one for each call, even though the first changes both name
    // and size and the second changes neither.
    EXPECT_EQ(otherNotes.names.size(), 2u);
    // A null wrapper is accepted and posts nothing, so the count stays at 2.
    other.ReplaceStyledText(nullptr, false);
    EXPECT_EQ(otherNotes.names.size(), 2u);
}

TEST(DimensionShape, RecordRoundTripKeepsFlagsNameAndFloatSize)
{
    CQLDimensionShape shape;
    shape.fShapeType = 79;
    shape.fDimFlags = 0x0312;
    shape.fFontName = "DejaVu Sans";
    shape.fFontSize = 10.5f;
    ShapeIdentityScope scope;
    QLMemoryStream header;
    shape.CQLFillShape::WriteHeader(&header);
    QLMemoryStream out;
    shape.WriteData(&out);
    const std::vector<uint8_t> bytes = shape_test::StreamBytes(out);
    Bytes expected;
    // After the header come 2 bytes of flags, a 4-byte name length, the name without a terminator
    // and a 4-byte float size. For the 11 letters here that is 2 + 4 + 11 + 4 = 21 bytes.
    expected.Raw(shape_test::StreamBytes(header)).I16(0x0312).I32(11);
    for (char c : std::string("DejaVu Sans"))
        expected.U8(uint8_t(c));
    expected.F32(10.5f);
    EXPECT_EQ(bytes, expected.Data());

    QLMemoryStream in = AfterPrefix(bytes);
    CQLDimensionShape read(&in, 79);
    EXPECT_EQ(read.fShapeType, 79);
    EXPECT_EQ(read.fDimFlags, 0x0312);
    EXPECT_EQ(read.fFontName, "DejaVu Sans");
    EXPECT_EQ(read.fFontSize, 10.5f);
    // The marker at the end shows that the reader took exactly what the writer put out; stopping
    // short would misplace whatever is read next from the same stream.
    EXPECT_EQ(in.GetMarker(), in.GetLength());
}

TEST(DimensionShape, LegacyRecordsMapTheirTypeAndFontNumber)
{
    DimServices services;
    struct Row {
        int type;
        int number;
        int mappedType;
        const char* name;
    };
    const Row rows[] = {
        {81, 22, 65, "DejaVu Sans"},
        {88, 5, 72, "Lucida Grande"}, // a font that is not installed
        {99, 22, 79, "DejaVu Sans"},
    };
    for (const Row& r : rows) {
        Bytes b;
        // Legacy records hold a font number and an integer size where native ones hold a counted
        // name and a float. The type id passed to the constructor is what tells the two layouts
        // apart.
        b.Raw(FillHeaderOfType(r.type)).I16(2).I32(r.number).I32(14);
        QLMemoryStream in = AfterPrefix(b.Data());
        CQLDimensionShape read(&in, r.type);
        EXPECT_EQ(read.fShapeType, r.mappedType) << r.type;
        EXPECT_EQ(read.fFontName, r.name) << r.type;
        EXPECT_EQ(read.fFontSize, 14) << r.type;
        EXPECT_EQ(read.fDimFlags, 2);
    }
    // A native record naming a missing font falls back too.
    Bytes b;
    b.Raw(FillHeaderOfType(79)).I16(0).I32(3).U8('Z').U8('z').U8('z').F32(9);
    QLMemoryStream in = AfterPrefix(b.Data());
    CQLDimensionShape read(&in, 79);
    EXPECT_EQ(read.fFontName, "Lucida Grande");
}

TEST(DimensionShape, ATruncatedRecordThrows)
{
    Bytes b;
    // The length promises 500 name bytes, but the stream ends right after it, so the read has to
    // fail with an exception and not yield a short name.
    b.Raw(FillHeaderOfType(79)).I16(0).I32(500);
    QLMemoryStream in = AfterPrefix(b.Data());
    EXPECT_THROW(CQLDimensionShape(&in, 79), LException);
}

} // namespace
