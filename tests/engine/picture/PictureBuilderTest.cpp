/*
 * Converts small pictures built in memory and checks the shapes, patterns and bitmaps that appear
 * in the fixture's document. Most tests chain opcodes and comments in a Picture, pass it to
 * Convert and look at Shapes(); others call a single import function after Direct(). Both ways
 * share the one PictImportState, through which an earlier opcode or comment affects a later shape,
 * so the order within a picture matters as much as its content. Pixel map images are tested
 * without a document.
 */
#include "engine/document/CPixelPattern.h"
#include "engine/picture/PictImportState.h"
#include "engine/picture/PictPixMapImage.h"
#include "engine/picture/PictureComments.h"
#include "engine/picture/PictureGroups.h"
#include "engine/picture/PictureText.h"
#include "engine/shapes/BitmapImage.h"
#include "engine/shapes/CQLBitmap.h"
#include "engine/shapes/CQLGroupShape.h"
#include "engine/shapes/CQLLineShape.h"
#include "engine/shapes/CQLMetaPolyShape.h"
#include "engine/shapes/CQLPolygonShape.h"
#include "engine/shapes/CQLRectangle.h"
#include "engine/stream/PixMap.h"
#include "engine/text/CQLText.h"

#include "engine/picture/PictureTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

using namespace picture_test;

namespace {

// A version-6 rectangle (sub-kind 907) whose corners are (0, 0) to (10, 20).
Bytes V6Rectangle(int16_t subKind = 907)
{
    Bytes b = V6Head(subKind);
    // The corners run round the rectangle, (0, 0), (0, 20), (10, 20), (10, 0), so points 0 and 2
    // are opposite each other.
    b.F32(0).F32(0).F32(0).F32(20).F32(10).F32(20).F32(10).F32(0);
    return b;
}

// A classic polygon record: size word, box, then the (v, h) pairs.
std::vector<uint8_t> PolygonRecord(const std::vector<std::pair<int16_t, int16_t>>& points)
{
    Bytes b;
    // The size word counts itself, the 8 bytes of the box and 4 bytes a point: three points give
    // 22. The box stays the same whatever the points are.
    b.I16(int16_t(10 + 4 * points.size())).I16(0).I16(0).I16(100).I16(100);
    for (const auto& [v, h] : points)
        b.I16(v).I16(h);
    const QByteArray& d = b.Data();
    return std::vector<uint8_t>(d.begin(), d.end());
}

} // namespace

TEST_F(PictureImportTest, FillVerbsGiveTheNextShapeItsFill)
{
    // A uniform black pattern fills with the foreground colour; a diagonal one is added to
    // the pattern list once and named by its 1-based position.
    const QByteArray black(8, char(0xFF));
    // One bit in each of the eight rows, moving a column to the right each time, so the pattern is
    // not uniform and cannot be reduced to a plain colour.
    const QByteArray diagonal = Bytes().I32(int32_t(0x80402010)).I32(0x08040201).Data();
    const QByteArray red = Bytes().I16(int16_t(0xFFFF)).I16(0).I16(0).Data();
    const QByteArray rect = Bytes().Zeros(8).Data();
    // Counted beforehand because the checks must hold whatever patterns the document starts with.
    const uint64_t patternsBefore = fDocument.GetPatternList()->GetCount();
    // Each fill verb comes before the shape comment it serves. The third pair sends no new
    // pattern, so the diagonal one must still be current and must be found in the list instead of
    // added again.
    Convert(Picture()
                .Op(0x001A, red)
                .Op(0x000A, black)
                .Op(0x0034, rect)
                .Comment(100, V6Rectangle())
                .Op(0x000A, diagonal)
                .Op(0x0034, rect)
                .Comment(100, V6Rectangle())
                .Op(0x0034, rect)
                .Comment(100, V6Rectangle())
                .End());
    const std::vector<CQLShape*> shapes = Shapes();
    ASSERT_EQ(shapes.size(), 3u);
    const FillModel solid = shapes[0]->GetFillModel();
    EXPECT_EQ(solid.fFillType, 1);
    EXPECT_FLOAT_EQ(solid.fRed, 1);
    EXPECT_FLOAT_EQ(solid.fGreen, 0);
    const FillModel patterned = shapes[1]->GetFillModel();
    EXPECT_EQ(patterned.fFillType, 2);
    // The list counts from 0 and the fill index from 1, so the entry added at position
    // patternsBefore is named patternsBefore + 1.
    EXPECT_EQ(uint64_t(patterned.fFillIndex), patternsBefore + 1);
    EXPECT_EQ(fDocument.GetPatternList()->GetCount(), patternsBefore + 1);
    EXPECT_EQ(shapes[2]->GetFillModel().fFillIndex, patterned.fFillIndex);
}

TEST_F(PictureImportTest, ConversionRestoresTheStateItSavedAndRefusesToNest)
{
    // A reference to the shared state, so what is set here is what Convert finds and what it has
    // to put back at the end.
    PictImportState& s = GetPictImportState();
    s.fFlags = 0x0020;
    s.fTextPending = 2;
    s.fImportScale = 3;
    Convert(Picture().Short(214).Short(146).Comment(100, V6Rectangle()).End());
    EXPECT_EQ(s.fFlags, 0x0020);
    EXPECT_EQ(s.fTextPending, 2);
    EXPECT_EQ(s.fImportScale, 3);

    const size_t before = Shapes().size();
    // Set by hand to look like a conversion already under way; Convert must then return without
    // adding a shape.
    s.fRunning = true;
    Convert(Picture().Comment(100, V6Rectangle()).End());
    EXPECT_EQ(Shapes().size(), before);
    // While this stays true no conversion runs, so it is cleared before the last Convert, which
    // shows that the refusal left nothing blocked.
    s.fRunning = false;
    Convert(Picture().Comment(100, V6Rectangle()).End());
    EXPECT_EQ(Shapes().size(), before + 1);
}

TEST_F(PictureImportTest, FillListKeepsAtMostTwoAndRepeatsTheFirst)
{
    const FillModel f(1, 1, 0.1f, 1.0f), g(1, 2, 0.2f, 1.0f), h(1, 3, 0.3f, 1.0f);
    std::vector<FillModel> repeated;
    // An equal fill still takes a place: after f and f the list is full and g is dropped.
    for (const FillModel& x : {f, f, g})
        AddToPictureFillList(repeated, x);
    EXPECT_EQ(repeated, (std::vector<FillModel> {f, f}));
    std::vector<FillModel> distinct;
    // The third of three different fills is dropped as well, so the last fill of the list is g and
    // not h.
    for (const FillModel& x : {f, g, h})
        AddToPictureFillList(distinct, x);
    EXPECT_EQ(distinct, (std::vector<FillModel> {f, g}));
    EXPECT_EQ(LastPictureFill(distinct), g);
    // An empty list is no error here: it gives a fill of type 0. An index past the end, 2 in a
    // list of two, throws an int instead.
    EXPECT_EQ(FirstPictureFill({}).fFillType, 0);
    EXPECT_THROW(PictureFillAt(distinct, 2), int);
}

TEST_F(PictureImportTest, PolygonRecordsCountFourBytesAPoint)
{
    Direct();
    struct Case {
        std::vector<std::pair<int16_t, int16_t>> fPoints;
        int32_t fType;
        long fCount;
        bool fClosed;
    };
    // Two points make a line and three an open polygon. When the last point repeats the first, it
    // is dropped and the shape closed, so four pairs leave three points.
    const Case cases[] = {
        {{{0, 0}, {10, 10}}, CQLLineShape::kTypeId, 2, false},
        {{{0, 0}, {10, 0}, {10, 10}}, CQLPolygonShape::kTypeId, 3, false},
        {{{0, 0}, {10, 0}, {10, 10}, {0, 0}}, CQLPolygonShape::kTypeId, 3, true},
    };
    for (const Case& c : cases) {
        const std::vector<uint8_t> record = PolygonRecord(c.fPoints);
        MakePicturePolygon(record.data(), record.size(), 1);
        CQLShape* shape = fLayer->GetLastShape();
        ASSERT_TRUE(shape);
        EXPECT_EQ(shape->fShapeType, c.fType);
        EXPECT_EQ(shape->GetNumShapePoints(), c.fCount);
        EXPECT_EQ(shape->IsClosed(), c.fClosed);
        // The record holds surface coordinates and the shape model coordinates, so the expected
        // point goes through the layer's own mapping.
        EXPECT_EQ(shape->GetShapePoint(1),
            fLayer->SurfaceToModelPoint(CPoint(c.fPoints[1].first, c.fPoints[1].second)));
    }
    // A size word beyond the buffer takes no more than its 32 points.
    std::vector<std::pair<int16_t, int16_t>> many;
    // Every point differs from the others, so none is taken for a closing point and the count
    // shows the limit alone.
    for (int16_t i = 0; i < 40; ++i)
        many.push_back({i, int16_t(i * 2 + 1)});
    const std::vector<uint8_t> record = PolygonRecord(many);
    MakePicturePolygon(record.data(), record.size(), 1);
    EXPECT_EQ(fLayer->GetLastShape()->GetNumShapePoints(), 32);
}

TEST_F(PictureImportTest, ClassicShapesTakeTheMetricCorrection)
{
    auto classicRect = [] {
        Bytes b = ClassicHead(907);
        for (double p : {0.0, 0.0, 0.0, 72.0, 72.0, 72.0, 72.0, 0.0})
            b.Fixed(p);
        return b;
    };
    Convert(Picture().Comment(100, classicRect()).End());
    // Point 2 is the corner at (72, 72). Its v is not 0, so the quotient below is defined, and
    // whatever scaling both runs share cancels out.
    const float english = Shapes().back()->GetShapePoint(2).v;
    fDocument.SetDefaultUnits(kUnitMillimetres);
    Convert(Picture().Comment(100, classicRect()).End());
    const float metric = Shapes().back()->GetShapePoint(2).v;
    // The same record comes out larger by 72 / 71.12, about 1.0124, once the document is in
    // millimetres.
    EXPECT_NEAR(metric / english, 72 / 71.12, 1e-4);
}

TEST_F(PictureImportTest, GroupsNestAndAnEmptyGroupLeavesItsOwnerCurrent)
{
    PictImportState& s = Direct();
    // These comments are sent without a conversion around them, so the test supplies the layer
    // itself.
    s.fLayer = fLayer;
    InterpretPictureComment(140, 0, nullptr);
    CQLShape* outer = s.fGroup;
    InterpretPictureComment(140, 0, nullptr);
    // Closes the inner group while it is still empty. It is removed, the depth falls from 2 to 1,
    // and the outer group becomes the one that receives shapes.
    InterpretPictureComment(141, 0, nullptr);
    EXPECT_EQ(s.fGroupDepth, 1);
    EXPECT_TRUE(s.fFlags & PictImportState::kGroupOpen);
    EXPECT_EQ(s.fGroup, outer);
    EXPECT_EQ(outer->GetShapeCount(), 0);
    const QByteArray rect = V6Rectangle().Data();
    InterpretPictureComment(
        100, int16_t(rect.size()), reinterpret_cast<const uint8_t*>(rect.data()));
    EXPECT_EQ(outer->GetShapeCount(), 1);
    InterpretPictureComment(141, 0, nullptr);
    EXPECT_EQ(s.fGroupDepth, 0);
    EXPECT_FALSE(s.fFlags & PictImportState::kGroupOpen);
    // A close with no group open must leave the depth at 0, not take it to -1.
    InterpretPictureComment(141, 0, nullptr);
    EXPECT_EQ(s.fGroupDepth, 0);
    // The outer group and its rectangle; the empty group is gone.
    const std::vector<CQLShape*> shapes = Shapes();
    ASSERT_EQ(shapes.size(), 2u);
    EXPECT_EQ(shapes[0], outer);
    EXPECT_EQ(shapes[1]->GetOwner(), outer);
}

TEST_F(PictureImportTest, MetaPolygonMembersFollowTheReverseMarkAndLendTheirPen)
{
    // A red pen of width 3 with a dash.
    Bytes dashedRed;
    dashedRed.Text("QL60", 4).I16(906).Zeros(2).F32(0).Zeros(4);
    // From here to the last zeros before the end points the pen takes 72 bytes, the amount
    // ReadPenModel consumes. The width is the double at its offset 32 and the two cap ratios are
    // the words of 100 at 64 and 66.
    dashedRed.F32(1)
        .F32(0)
        .F32(0)
        .F32(1)
        .I32(1)
        .I32(0)
        .I32(0)
        .Zeros(4)
        .F64(3)
        .U8(0)
        .U8(0)
        .Zeros(2)
        .I32(2);
    dashedRed.U8(2).U8(4).U8(4).Zeros(13).I16(100).I16(100).Zeros(4);
    dashedRed.I16(0).Zeros(2).F32(0).F32(0).F32(0).F32(10);
    Bytes plain = V6Head(906, 0, false);
    plain.I16(0).Zeros(2).F32(0).F32(10).F32(10).F32(10);
    // Comment 144 opens the meta polygon and 145 closes it. The 146 before the first line marks
    // that line alone as reversed.
    Convert(Picture()
                .Short(144)
                .Short(146)
                .Comment(100, dashedRed)
                .Comment(100, plain)
                .Short(145)
                .End());
    // The meta polygon is listed before its members, so three shapes stand for two lines and their
    // owner.
    const std::vector<CQLShape*> shapes = Shapes();
    ASSERT_EQ(shapes.size(), 3u);
    CQLShape* meta = shapes[0];
    EXPECT_EQ(meta->fShapeType, CQLMetaPolyShape::kTypeId);
    EXPECT_TRUE(shapes[1]->IsReversed());
    EXPECT_FALSE(shapes[2]->IsReversed());
    EXPECT_TRUE(shapes[1]->TestFlags(CQLShape::kMemberFlag));
    // The pen comes from the first member, the dashed red one, although a line with another pen
    // follows it.
    const PenModel pen = meta->GetPenModel();
    EXPECT_FLOAT_EQ(pen.fRed, 1);
    EXPECT_EQ(pen.GetWidth(), 3);
    EXPECT_TRUE(pen.IsDashed());
}

TEST(PictPixMapImageTest, RowsComeFromRowBytesAndShortDataMakesNoImage)
{
    auto image = [](int16_t pixelSize, int16_t w, int16_t h, int16_t rowBytes,
                     const std::vector<uint8_t>& data) {
        PixMap map;
        map.bounds = ShortRect {0, 0, h, w};
        map.rowBytes = rowBytes;
        map.pixelSize = pixelSize;
        // The function returns an image object even when it can make no image, so the tests ask
        // HasImage instead of comparing with null. The unique_ptr frees it.
        return std::unique_ptr<BitmapImage>(
            MakePictureImageFromPixMap(map, data.data(), data.size(), false));
    };
    // 8 bits, two rows of 3 pixels at a stride of 4: the padding byte is not a pixel.
    const std::unique_ptr<BitmapImage> grey = image(8, 3, 2, 4, {0, 255, 0, 9, 255, 0, 255});
    ASSERT_TRUE(grey->HasImage());
    EXPECT_EQ(grey->GetImage().pixel(0, 1), qRgb(0, 0, 0));
    EXPECT_EQ(grey->GetImage().pixel(1, 1), qRgb(255, 255, 255));
    // 1 bit, width 20: rows of 4 bytes at a stride of 4.
    const std::unique_ptr<BitmapImage> mono = image(1, 20, 2, 4, {0x80, 0, 0, 0, 0x01, 0, 0, 0});
    ASSERT_TRUE(mono->HasImage());
    EXPECT_EQ(mono->GetImage().pixel(0, 0), qRgb(0, 0, 0));
    EXPECT_EQ(mono->GetImage().pixel(7, 1), qRgb(0, 0, 0));
    EXPECT_EQ(mono->GetImage().pixel(0, 1), qRgb(255, 255, 255));
    // 32 bits, one row.
    const std::unique_ptr<BitmapImage> argb = image(32, 2, 1, 8, {255, 10, 20, 30, 255, 1, 2, 3});
    ASSERT_TRUE(argb->HasImage());
    EXPECT_EQ(argb->GetImage().pixel(1, 0), qRgba(1, 2, 3, 255));
    // No rows, no width, too little data, another pixel size.
    EXPECT_FALSE(image(8, 3, 0, 4, {1, 2, 3})->HasImage());
    EXPECT_FALSE(image(8, 0, 2, 4, {1, 2, 3})->HasImage());
    EXPECT_FALSE(image(8, 3, 2, 4, {1, 2, 3, 4, 5})->HasImage());
    // Two rows of 8 bytes need 16 and only 8 are given, so one complete row is not enough for a
    // partial image.
    EXPECT_FALSE(image(32, 2, 2, 8, {1, 2, 3, 4, 5, 6, 7, 8})->HasImage());
    EXPECT_FALSE(image(16, 2, 1, 4, {1, 2, 3, 4})->HasImage());
}

TEST_F(PictureImportTest, TwoEqualBitmapsShareOneListEntry)
{
    Bytes pixels;
    // Four pixels of four bytes each with alpha first; red rises by 60 so that the pixels differ.
    for (int i = 0; i < 4; ++i)
        pixels.U8(255).U8(uint8_t(i * 60)).U8(0).U8(0);
    Bytes record;
    record.I16(10550).Zeros(2).I32(0);
    record.F32(0).F32(0).F32(2).F32(2);
    for (float p : {0.f, 0.f, 0.f, 2.f, 2.f, 2.f, 2.f, 0.f})
        record.F32(p);
    record.I32(0).I16(0).I16(0).I16(2).I16(2);
    V6Fill(record, 0, 0);
    V6Pen(record);
    // The pixel map: 2 x 2 at 32 bits, 8 bytes a row.
    record.I32(0).I16(8).I16(0).I16(0).I16(2).I16(2).I16(0).I16(0).I32(0).I32(0).I32(0);
    record.I16(16).I16(32).I16(3).I16(8).I32(0).I32(0).I32(0);
    // The layout up to and including the 50-byte pixel map takes 218 bytes; a helper that wrote
    // another length would shift every field after it.
    ASSERT_EQ(record.Size(), 218);
    record.I32(0).I16(0).I16(-1).U8(0);
    // The pixels in comment 223 must come before the record in 220 that uses them.
    const Picture bitmap = Picture().Comment(223, pixels).Comment(220, record);
    Picture twice = bitmap;
    twice.Comment(223, pixels).Comment(220, record);
    const size_t listBefore = fDocument.GetBitmapList()->Count();
    Convert(twice.End());
    const std::vector<CQLShape*> shapes = Shapes();
    ASSERT_EQ(shapes.size(), 2u);
    auto* a = dynamic_cast<CQLBitmap*>(shapes[0]);
    auto* b = dynamic_cast<CQLBitmap*>(shapes[1]);
    ASSERT_TRUE(a && b);
    // Both shapes are made, but their equal images take one entry, so the count rises by 1 and the
    // IDs agree.
    EXPECT_EQ(fDocument.GetBitmapList()->Count(), listBefore + 1);
    EXPECT_EQ(a->GetBitmapID(), b->GetBitmapID());
    EXPECT_EQ(a->GetImageWidth(), 2);
    // Without its data blocks the record makes nothing.
    Convert(Picture().Comment(220, record).End());
    EXPECT_EQ(Shapes().size(), 2u);
}

TEST_F(PictureImportTest, StyledTextBlocksKeepOnlyWhatTheyHold)
{
    // The text length stands at offset 88, the length of the style part at 92 and the text at 96.
    // The style part is a count word and runs of 20 bytes, so two runs make 2 + 40. The count and
    // the runs are separate arguments so that they can disagree.
    auto block = [](const std::string& text, int16_t count, int runs, int32_t declaredStyles) {
        Bytes b;
        b.Zeros(88).I16(int16_t(text.size())).Zeros(2).I32(declaredStyles);
        b.Text(text.data(), text.size()).I16(count);
        for (int i = 0; i < runs; ++i)
            b.I32(i * 5)
                .I16(16)
                .I16(12)
                .I16(0)
                .U8(4)
                .U8(0)
                .I16(14)
                .I16(int16_t(0xFFFF))
                .I16(0)
                .I16(0x7FFF);
        return b;
    };
    PictImportState& s = Direct();
    // Two complete runs, colours included.
    Bytes two = block("Hello world", 2, 2, 2 + 40);
    ReadStyledTextBlock(reinterpret_cast<const uint8_t*>(two.Data().data()), size_t(two.Size()));
    ASSERT_TRUE(s.fTextStyleRuns);
    // The stored table has a head of 4 bytes and then 20 bytes a run: 4 + 2 * 20 = 44.
    ASSERT_EQ(s.fTextStyleRuns->size(), 44u);
    const std::vector<uint8_t>& table = *s.fTextStyleRuns;
    int16_t count, size;
    uint16_t blue;
    int32_t first;
    // The table is copied out in the machine's own byte order. Run 1 starts at 4 + 20 = 24, with
    // its size 12 bytes in and its blue 18 bytes in; memcpy avoids unaligned reads.
    std::memcpy(&count, table.data(), 2);
    std::memcpy(&first, table.data() + 24, 4);
    std::memcpy(&size, table.data() + 24 + 12, 2);
    std::memcpy(&blue, table.data() + 24 + 18, 2);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(first, 5);
    EXPECT_EQ(size, 14);
    EXPECT_EQ(blue, 0x7FFF);
    // A count beyond the runs given keeps the runs given.
    Bytes boasting = block("Hi", 50, 1, 2 + 20);
    ReadStyledTextBlock(
        reinterpret_cast<const uint8_t*>(boasting.Data().data()), size_t(boasting.Size()));
    std::memcpy(&count, s.fTextStyleRuns->data(), 2);
    // The stored count must match the runs really held, as whoever walks the table relies on it:
    // 50 is cut to 1 and the size to 4 + 20.
    EXPECT_EQ(count, 1);
    EXPECT_EQ(s.fTextStyleRuns->size(), 24u);
    // Lengths beyond the block: ignored, the earlier text stays.
    s.fTextChars.reset();
    Bytes overlong = block("Hi", 1, 1, 5000);
    ReadStyledTextBlock(
        reinterpret_cast<const uint8_t*>(overlong.Data().data()), size_t(overlong.Size()));
    EXPECT_FALSE(s.fTextChars);
}

TEST_F(PictureImportTest, TextCommentsMakeOneStyledText)
{
    Bytes styled;
    styled.Zeros(88).I16(5).Zeros(2).I32(2 + 20).Text("Hello", 5).I16(1);
    styled.I32(0).I16(16).I16(12).I16(0).U8(0).U8(0).I16(18).I16(0).I16(0).I16(0);
    Bytes centred;
    centred.U8(2).U8(0).I16(0).U8(3).Zeros(3);
    // Comment 150 opens the text and 151 closes it. The characters arrive twice, in 222 with their
    // styles and in 43, yet must be kept once: the length is 5, not 10.
    Convert(Picture()
                .Comment(150, centred)
                .Comment(222, styled)
                .Comment(43, Bytes().Text("Hello", 5))
                .Short(151)
                .End());
    const std::vector<CQLShape*> shapes = Shapes();
    ASSERT_EQ(shapes.size(), 1u);
    auto* text = dynamic_cast<CQLText*>(shapes[0]);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->GetTextLength(), 5);
    EXPECT_EQ(text->GetLineSpacing(), -2);
    EXPECT_EQ(text->GetHorizontalAlignment(), 1);
    // After the closing comment the state must no longer point at a shape that now belongs to the
    // document.
    EXPECT_EQ(GetPictImportState().fTextShape, nullptr);
}
