/*
 * Checks how single comment records, in the classic layout and in version 6, become pens, fills,
 * shapes and dimensions. A record is built byte by byte and then either read through a
 * PictRecordView, sent to InterpretPictureComment, or wrapped in a Picture and converted. Size
 * assertions pin the offsets on which the layouts depend. Some records act on the shape before
 * them and others wait in the shared PictImportState for a later one, so several tests turn on the
 * order of the comments. The last tests send cut, noisy and extreme records.
 */
#include "engine/dimensions/CQLAngularDim.h"
#include "engine/dimensions/CQLArea.h"
#include "engine/dimensions/CQLCenterDim.h"
#include "engine/dimensions/CQLLineDim.h"
#include "engine/document/CGradientPattern.h"
#include "engine/document/ColorInfo.h"
#include "engine/picture/PictImportState.h"
#include "engine/picture/PictRecordSwaps.h"
#include "engine/picture/PictureComments.h"
#include "engine/picture/PictureDimensions.h"
#include "engine/picture/PictureObjectRecords.h"
#include "engine/shapes/CQLCircle.h"
#include "engine/shapes/CQLEArcShape.h"
#include "engine/shapes/CQLLineShape.h"
#include "engine/shapes/CQLParallelLine.h"
#include "engine/shapes/CQLRectangle.h"
#include "engine/shapes/CQLSpecificBezierShape.h"
#include "engine/shapes/CQLWall.h"

#include "engine/picture/PictureTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

using namespace picture_test;

namespace {

// The view points into b and copies nothing, so b must outlive it. A temporary passed straight
// into a call lasts until that full expression ends, which is long enough.
PictRecordView View(const Bytes& b, bool classic)
{
    return PictRecordView {
        reinterpret_cast<const uint8_t*>(b.Data().constData()), size_t(b.Size()), classic};
}

void Send(int16_t kind, const Bytes& b)
{
    // A heap copy of exactly the record's bytes, so that a read past it is caught.
    std::vector<uint8_t> copy(b.Data().begin(), b.Data().end());
    // The size travels as a 16-bit number, so a record may have at most 32767 bytes. An empty one
    // goes out as null with size 0.
    InterpretPictureComment(kind, int16_t(copy.size()), copy.empty() ? nullptr : copy.data());
}

// Taken by value, so the caller's head stays as it was. Point i is (i, 2i), which lets a check
// tell from the value alone which point it got: point 6 is (6, 12).
Bytes V6Points(Bytes b, int count)
{
    for (int i = 0; i < count; ++i)
        b.F32(float(i)).F32(float(2 * i));
    return b;
}

} // namespace

TEST_F(PictureImportTest, ClassicPensConvertWidthStyleAndColour)
{
    fDocument.InsertColor(ColorInfo(1, 0, 0), fDocument.GetColors().size());
    // The colour was inserted at the end, so the size of the list is its position counted from 1,
    // as pens count.
    const int16_t red = int16_t(fDocument.GetColors().size());
    struct Case {
        int16_t fWidth;
        uint8_t fKind;
        uint16_t fStyle;
        int16_t fIndex;
        float fExpectedWidth;
        int fFillType;
        float fRed, fGreen;
    };
    // With kind 2 the index is a percentage of black: 25 gives 0.75, 100 gives 0. A style with its
    // top bit set replaces the width of 5 by steps of 0.24, eight for 0xF000 and one for 0x8000,
    // and a plain width of 0 becomes 0.24. With kind 1 the index names a colour, 0 meaning no
    // fill, and kind 3 gives fill type 2.
    const Case cases[] = {
        {5, 2, 0xF000, 25, 1.92f, 1, 0.75f, 0.75f},
        {5, 2, 0x8000, 0, 0.24f, 1, 1, 1},
        {0, 2, 0x0000, 100, 0.24f, 1, 0, 0},
        {3, 1, 0x0000, 0, 3, 0, 0, 0},
        {3, 1, 0x0000, red, 3, 1, 1, 0},
        {3, 1, 0x0000, 999, 3, 1, 0, 0}, // beyond the colour list: black
        {3, 3, 0x0000, 4, 3, 2, 0, 0},
    };
    for (const Case& c : cases) {
        Bytes b;
        ClassicPen(b, c.fWidth, c.fKind, c.fStyle, c.fIndex);
        const PenModel pen
            = ConvertPicturePen(reinterpret_cast<const uint8_t*>(b.Data().constData()), &fDocument);
        SCOPED_TRACE(testing::Message() << "style " << c.fStyle << " index " << c.fIndex);
        EXPECT_FLOAT_EQ(pen.GetWidth(), c.fExpectedWidth);
        EXPECT_EQ(pen.fFillType, c.fFillType);
        // Colours count for type 1 alone; in the other rows the two numbers are fillers.
        if (c.fFillType == 1) {
            EXPECT_NEAR(pen.fRed, c.fRed, 1e-6);
            EXPECT_NEAR(pen.fGreen, c.fGreen, 1e-6);
        }
    }
    Bytes ends;
    ClassicPen(ends, 1, 2, 0x0021, 0);
    const PenModel marked
        = ConvertPicturePen(reinterpret_cast<const uint8_t*>(ends.Data().constData()), &fDocument);
    // Of the style 0x0021 the lowest four bits give the first end cap, 1, and the next four the
    // second, 2.
    EXPECT_EQ(marked.GetEndCap1(), 1);
    EXPECT_EQ(marked.GetEndCap2(), 2);
}

TEST_F(PictureImportTest, ClassicFillsTakeTheColourListAndBlackBeyondIt)
{
    fDocument.InsertColor(ColorInfo(0.25f, 0.5f, 0.75f), 0);
    // Fills count colours from 0, unlike pens: index 0 is the colour just inserted at the front,
    // not the absence of one.
    const FillModel first = ConvertPictureFill(1, 0, &fDocument);
    EXPECT_EQ(first.fFillType, 1);
    EXPECT_EQ(first.fFillIndex, 0);
    EXPECT_FLOAT_EQ(first.fBlue, 0.75f);
    const FillModel beyond = ConvertPictureFill(1, 30000, &fDocument);
    EXPECT_FLOAT_EQ(beyond.fRed, 0);
    EXPECT_FLOAT_EQ(beyond.fBlue, 0);
    // For type 2 the index is passed on as it is, without a look at the colour list.
    EXPECT_EQ(ConvertPictureFill(2, 3, &fDocument).fFillIndex, 3);
}

TEST_F(PictureImportTest, ClassicPointsTakeTheImportScaleAndVersion6PointsDoNot)
{
    Direct(2);
    // A ratio of 1 to 1 takes the layer's units out of the sum, leaving the import scale of 2 as
    // the one factor.
    fLayer->fUnitRatio = LongRatio {1, 1};
    Bytes b;
    // The same two numbers twice, first as fixed point at offset 0 and then as floats at offset 8.
    b.Fixed(1.5).Fixed(2.25).F32(1.5f).F32(2.25f);
    const DBPoint classic = ReadClassicPoint(View(b, true), 0);
    // Scaled by 2, 1.5 becomes 3 and 2.25 becomes 4.5, while the version 6 pair comes back
    // unchanged.
    EXPECT_EQ(classic.fPoint, CoordPoint(3, 4.5f));
    EXPECT_EQ(classic.fType, 0x81);
    EXPECT_EQ(ReadVersion6Point(View(b, false), 8).fPoint, CoordPoint(1.5f, 2.25f));
    Bytes frame;
    frame.Fixed(10.75);
    EXPECT_EQ(Fix2Long(View(frame, true).I32(0)), 11);
    // This is -1.5 in 16.16 fixed point, and it rounds to -2, not to -1.
    EXPECT_EQ(Fix2Long(-0x18000), -2);
}

TEST(PictureLegacyTypes, MapToTheCurrentTypes)
{
    // Both 85 and 86 become 69, so the mapping cannot be undone. A type without an entry, such as
    // 5, is returned unchanged.
    const std::pair<int, int> cases[] = {{13, 12}, {30, 32}, {40, 41}, {81, 65}, {82, 66}, {83, 67},
        {84, 68}, {85, 69}, {86, 69}, {87, 71}, {88, 72}, {94, 74}, {99, 79}, {5, 5}};
    for (const auto& [legacy, current] : cases)
        EXPECT_EQ(MapLegacyShapeType(legacy), current) << legacy;
}

TEST_F(PictureImportTest, RectangleSubKindsGiveTheirTypesAndCornersInOrder)
{
    auto rect = [](int16_t subKind) {
        Bytes b = V6Head(subKind);
        for (float p : {1.f, 2.f, 1.f, 12.f, 11.f, 12.f, 11.f, 2.f})
            b.F32(p);
        return b;
    };
    Convert(Picture().Comment(100, rect(924)).Comment(100, rect(907)).End());
    const std::vector<CQLShape*> shapes = Shapes();
    ASSERT_EQ(shapes.size(), 2u);
    // Sub-kind 924 gives shape type 9 and 907 gives 10, from records that are otherwise the same.
    EXPECT_EQ(shapes[0]->fShapeType, 9);
    EXPECT_EQ(shapes[1]->fShapeType, 10);
    EXPECT_EQ(shapes[1]->GetShapePoint(0), CoordPoint(1, 2));
    EXPECT_EQ(shapes[1]->GetShapePoint(2), CoordPoint(11, 12));
}

TEST_F(PictureImportTest, ASpecificBezierBecomesAMoveAndItsCurves)
{
    Bytes curve = V6Head(904);
    // One byte and three of padding follow the head; the points start after them, at offset 120.
    curve.U8(0).Zeros(3);
    Convert(
        Picture().Comment(100, V6Points(curve, 7)).Comment(100, V6Head(923).U8(0).Zeros(3)).End());
    const std::vector<CQLShape*> shapes = Shapes();
    ASSERT_EQ(shapes.size(), 2u);
    auto* bezier = dynamic_cast<CQLSpecificBezierShape*>(shapes[0]);
    ASSERT_TRUE(bezier);
    // Seven points make one move and two curves, 1 + 2 * 3, so there are fewer kinds than points.
    ASSERT_EQ(bezier->fKinds.GetCount(), 3u);
    EXPECT_EQ(bezier->fKinds[0], CQLSpecificBezierShape::kMoveTo);
    EXPECT_EQ(bezier->fKinds[1], CQLSpecificBezierShape::kCurveTo);
    EXPECT_EQ(bezier->fKinds[2], CQLSpecificBezierShape::kCurveTo);
    EXPECT_EQ(bezier->GetNumShapePoints(), 7);
    EXPECT_EQ(bezier->GetShapePoint(6), CoordPoint(6, 12));
    // A record of 120 bytes carries no points.
    EXPECT_EQ(shapes[1]->GetNumShapePoints(), 0);
}

TEST_F(PictureImportTest, ClassicVertexListsStopAtTheRecordsEnd)
{
    Direct();
    // Two points that end the record: no third point is read past it.
    Bytes polygon = ClassicHead(920);
    // After the two single bytes 16 bytes remain, which is room for exactly two points of 8 bytes.
    polygon.U8(1).U8(0).Fixed(0).Fixed(0).Fixed(5).Fixed(5);
    ImportPicturePolygon(View(polygon, true), 920);
    ASSERT_TRUE(fLayer->GetLastShape());
    EXPECT_EQ(fLayer->GetLastShape()->GetNumShapePoints(), 2);
    EXPECT_EQ(fLayer->GetLastShape()->fAngle, 0);
}

TEST_F(PictureImportTest, ParallelRecordsTypeTheirPointsAndBecomeWalls)
{
    Direct();
    Bytes line = V6Head(926);
    line.Zeros(4);
    // This fill of 28 bytes, the width as a double and the 12 bytes after it form the 48 bytes
    // that ReadParallelPen consumes.
    V6Fill(line, 1, 0, 0.2f);
    line.F64(6).U8(3).U8(0).U8(0).U8(0).I32(0).Zeros(4).U8(0).U8(0).Zeros(2);
    ASSERT_EQ(line.Size(), 172);
    // Three points add 24 bytes and the trailing zeros 4, which takes the record from 172 to 200.
    line = V6Points(line, 3).Zeros(4);
    ASSERT_EQ(line.Size(), 200);
    // The built shape is not yet in a layer and belongs to the caller, hence the unique_ptr.
    std::unique_ptr<CQLShape> band(BuildPictureParallelShape(View(line, false), 926));
    ASSERT_TRUE(band);
    // The first point of the run has its own type, 0x81; the points after it are 0x90.
    EXPECT_EQ(band->GetShapeDBPoint(0)->fType, 0x81);
    EXPECT_EQ(band->GetShapeDBPoint(1)->fType, 0x90);
    EXPECT_EQ(band->GetShapeDBPoint(2)->fType, 0x90);
    EXPECT_EQ(band->GetShapeDBPoint(2)->fPoint, CoordPoint(2, 4));
    EXPECT_EQ(dynamic_cast<CQLParallelLine*>(band.get())->fParallelAttr.fWidth, 6);

    band.reset();
    // The same record sent through the import ends up as a wall in the layer, and the state
    // remembers it as the last shape for records that follow.
    ImportPictureParallel(View(line, false), 926);
    ASSERT_TRUE(fLayer->GetLastShape());
    EXPECT_EQ(fLayer->GetLastShape()->fShapeType, CQLWall::kTypeId);
    EXPECT_EQ(GetPictImportState().fLastShape, fLayer->GetLastShape());
}

TEST_F(PictureImportTest, DimensionRecordsMapTheirTypesAndBuildTheKindsThereAre)
{
    auto classic = [](int16_t type, const std::string& text, uint8_t length) {
        Bytes b = ClassicHead(930);
        // The text is a length byte and its characters in a field that ends at 150. The zeros
        // after it bring the record to 206 bytes.
        b.I16(type).I16(0).I16(9).Zeros(48).Zeros(42);
        b.U8(length).Text(text.data(), text.size()).PadTo(126 + 24);
        b.Zeros(24).Zeros(32);
        return b;
    };
    Direct();
    struct Case {
        int16_t fType;
        int fMapped;
    };
    // 0x8051 is 81 with the top bit set; that bit must be dropped before the type is mapped, or 65
    // could not come out.
    for (const Case& c :
        {Case {81, 65}, Case {int16_t(0x8051), 65}, Case {88, 72}, Case {86, 69}}) {
        PictDimensionRecord record;
        ASSERT_TRUE(
            ReadPictureDimensionRecord(View(classic(c.fType, "1", 1), true), false, record));
        EXPECT_EQ(record.fType, c.fMapped) << c.fType;
        EXPECT_EQ(record.fTextSize, 9);
    }
    PictDimensionRecord angular;
    ReadPictureDimensionRecord(View(classic(88, "45x", 3), true), false, angular);
    EXPECT_TRUE(angular.fHasValue);
    // The number is read up to the first character that does not belong to it, so "45x" gives 45.
    EXPECT_EQ(angular.fValue, 45);
    PictDimensionRecord overlong;
    // A length of 30 does not fit the 24-byte field, so the text is left empty instead of being
    // read from the fields behind it.
    ReadPictureDimensionRecord(View(classic(81, "12", 30), true), false, overlong);
    EXPECT_EQ(overlong.fText, "");
    Bytes shortRecord = classic(81, "1", 1);
    PictDimensionRecord ignored;
    // The view admits to 200 of the 206 bytes, and a record short of its full layout is refused as
    // a whole.
    EXPECT_FALSE(ReadPictureDimensionRecord(
        PictRecordView {View(shortRecord, true).fData, 200, true}, false, ignored));

    // A linear record becomes a horizontal dimension, an angular one an angular dimension
    // holding the value of its text.
    Convert(Picture().Comment(100, classic(81, "1", 1)).Comment(100, classic(88, "45x", 3)).End());
    const std::vector<CQLShape*> shapes = Shapes();
    ASSERT_EQ(shapes.size(), 2u);
    EXPECT_EQ(shapes[0]->fShapeType, 65);
    EXPECT_NE(dynamic_cast<CQLLineDim*>(shapes[0]), nullptr);
    auto* angle = dynamic_cast<CQLAngularDim*>(shapes[1]);
    ASSERT_NE(angle, nullptr);
    EXPECT_EQ(angle->fShapeType, 72);
    EXPECT_EQ(angle->fVertex.GetType(), 0x91);

    // A classic centre-mark record: the centre at 116 and the size pair, kept reversed.
    Bytes centre = ClassicHead(931);
    centre.PadTo(116).Fixed(10).Fixed(20).PadTo(124).Fixed(3).Fixed(4);
    ASSERT_EQ(centre.Size(), 132);
    Convert(Picture().Comment(100, centre).End());
    auto* mark = dynamic_cast<CQLCenterDim*>(Shapes().back());
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->fShapeType, 71);
    // The pair is stored as 3 and 4. A larger v shows that the second number became v and the
    // first h.
    EXPECT_GT(mark->fRadii.v, mark->fRadii.h);
    EXPECT_GT(mark->fRadii.h, 0);
}

TEST_F(PictureImportTest, TextFramesRoundClassicSidesAndMarkMissingPenAndFill)
{
    PictImportState& s = Direct();
    fLayer->fUnitRatio = LongRatio {1, 1};
    Bytes classic;
    // Any signature but "QL60" here means the classic layout. The numbers after the sub-kind are
    // the angle, top, left, bottom and right.
    classic.Text("QLxx", 4).I16(925).Fixed(30).Fixed(10.75).Fixed(0).Fixed(20.25).Fixed(40);
    classic.U8(0).U8(0).Zeros(4).I16(1).I16(0).Zeros(4);
    ClassicPen(classic, 1, 2, 0, 0);
    ASSERT_EQ(classic.Size(), 56);
    ReadPictureTextFrame(View(classic.PadTo(140), true));
    ASSERT_TRUE(s.fTextFrame);
    // The sides are rounded to whole numbers, 10.75 up to 11 and 20.25 down to 20.
    EXPECT_EQ(s.fTextFrame->fTop, 11);
    EXPECT_EQ(s.fTextFrame->fBottom, 20);
    EXPECT_EQ(s.fTextFrame->fAngle, 30);
    // An opacity of -1 marks a fill or pen that the frame does not have, which differs from a
    // transparent one at 0.
    EXPECT_EQ(s.fTextFrame->fFill.fOpacity, -1);
    EXPECT_EQ(s.fTextFrame->fPen.fOpacity, -1);
    // Cleared so that the check after the next call shows whether that call stored a frame.
    s.fTextFrame.reset();
    ReadPictureTextFrame(View(V6Head(925), false));
    EXPECT_FALSE(s.fTextFrame); // version 6 under 144 bytes
}

TEST_F(PictureImportTest, GradientRecordsAddTheirGradientOnce)
{
    auto gradient = [](int stops) {
        Bytes b;
        // A head of 16 bytes and then 20 for each stop: three stops make 76.
        b.F32(1).I32(0).F32(45).F32(0);
        for (int i = 0; i < stops; ++i)
            b.F32(1).F32(0).F32(0).F32(1).F32(float(i) / 2);
        return b;
    };
    const Bytes three = gradient(3);
    ASSERT_EQ(three.Size(), 76);
    const uint64_t before = fDocument.GetPatternList()->GetCount();
    Bytes rect = V6Head(907);
    rect.Zeros(32);
    // Gradient comments act on the shape before them, 224 on its fill and 225 on its pen. The
    // second 224 repeats the first gradient, so of three gradient comments two add an entry.
    Convert(Picture()
                .Comment(100, rect)
                .Comment(224, three)
                .Comment(100, rect)
                .Comment(224, three)
                .Comment(225, gradient(0))
                .End());
    TDynamicArray<CGenericPattern*>* list = fDocument.GetPatternList();
    ASSERT_EQ(list->GetCount(), before + 2);
    auto* added = dynamic_cast<CGradientPattern*>((*list)[before]);
    ASSERT_TRUE(added);
    EXPECT_EQ(added->fStops.GetCount(), 3u);
    // A gradient without stops is kept as an entry of its own, with an empty stop list.
    EXPECT_EQ(dynamic_cast<CGradientPattern*>((*list)[before + 1])->fStops.GetCount(), 0u);
    const std::vector<CQLShape*> shapes = Shapes();
    ASSERT_EQ(shapes.size(), 2u);
    // The list position before is named before + 1, as fill indexes into the pattern list count
    // from 1. Both rectangles share that entry.
    EXPECT_EQ(shapes[0]->GetFillModel().fFillIndex, int(before + 1));
    EXPECT_EQ(shapes[1]->GetFillModel().fFillIndex, int(before + 1));
    EXPECT_EQ(shapes[1]->GetPenModel().fFillIndex, int(before + 2));
    EXPECT_EQ(shapes[1]->GetPenModel().fFillType, 2);
}

TEST_F(PictureImportTest, AttributeRecordsWaitForTheShapesThatTakeThem)
{
    Bytes rect = V6Head(907);
    rect.Zeros(32);
    Bytes circle = V6Head(911);
    circle.Zeros(36);
    Bytes line = V6Head(906, 0, false);
    line.Zeros(20);
    Bytes penStyle;
    penStyle.Text("QL60", 4).I16(945).Zeros(2).I32(3);
    Bytes opacities;
    // The middle number is the fill opacity. A -1 leaves the shape's value alone, so the pen stays
    // at 1.
    opacities.F32(-1).F32(0.5f).F32(-1);
    Bytes datum;
    datum.Text("QL60", 4).I16(941).Zeros(2).F32(4).F32(6).I32(2).U8(1);
    // The pen style and the datum come before their shapes and wait; the opacities follow theirs
    // and apply at once.
    Convert(Picture()
                .Comment(100, penStyle)
                .Comment(100, circle)
                .Comment(100, datum)
                .Comment(100, line)
                .Comment(100, rect)
                .Comment(221, opacities)
                .End());
    const std::vector<CQLShape*> shapes = Shapes();
    ASSERT_EQ(shapes.size(), 3u);
    EXPECT_EQ(shapes[0]->fShapeType, CQLCircle::kTypeId);
    // The circle does not take the pen style and does not use it up either: it passes on to the
    // line.
    EXPECT_NE(shapes[0]->GetPenStyle(), 3);
    EXPECT_EQ(shapes[1]->GetPenStyle(), 3);
    EXPECT_EQ(shapes[1]->GetDatum(), CoordPoint(4, 6));
    EXPECT_TRUE(shapes[1]->IsLocked());
    // The datum record also locked the line. Once taken it is gone, so the rectangle after it is
    // not locked.
    EXPECT_FALSE(shapes[2]->IsLocked());
    EXPECT_FLOAT_EQ(shapes[2]->GetFillOpacity(), 0.5f);
    EXPECT_FLOAT_EQ(shapes[2]->GetPenOpacity(), 1);
}

TEST_F(PictureImportTest, AValueLabelRecordBecomesAnAreaLabelOfTheNextShape)
{
    Bytes label;
    label.Text("QL60", 4).I16(946).Zeros(10);
    V6Pen(label, 2);
    V6Fill(label, 1, 0, 0.25f);
    // A head of 16 bytes, the pen of 72 and the fill of 28 put these last 20 bytes at offset 116.
    label.I32(0x00010103).I32(0).I32(9).F32(30).F32(40);
    ASSERT_EQ(label.Size(), 136);
    Bytes rect = V6Head(907);
    for (float p : {0.f, 0.f, 0.f, 20.f, 10.f, 20.f, 10.f, 0.f})
        rect.F32(p);
    Convert(Picture().Comment(100, label).Comment(100, rect).Comment(100, rect).End());

    const std::vector<CQLShape*> shapes = Shapes();
    ASSERT_EQ(shapes.size(), 3u);
    // The label is added straight after the shape it measures, ahead of the second rectangle, and
    // the two point at each other.
    auto* area = dynamic_cast<CQLArea*>(shapes[1]);
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->GetMeasuredShape(), shapes[0]);
    EXPECT_EQ(shapes[0]->GetAttachedArea(), area);
    // Of the stored 0x00010103 the label's flags keep 0x0103.
    EXPECT_EQ(area->GetLabelFlags(), 0x0103);
    EXPECT_FLOAT_EQ(area->fFontSize, 9);
    EXPECT_FLOAT_EQ(area->GetPenModel().fWidth, 2);
    // The record is used once: the second rectangle has no label.
    EXPECT_EQ(shapes[2]->GetAttachedArea(), nullptr);
}

TEST_F(PictureImportTest, LayerScaleRecordsTakeOnlyRatiosWithBothTerms)
{
    // The index names one of the entries, counting from 1; each entry is a pair of 16-bit terms.
    // With one entry, an index of 0 or 2 names nothing.
    auto scale = [](int16_t index, std::vector<std::pair<uint16_t, uint16_t>> entries) {
        Bytes b;
        b.Text("QL60", 4).I16(942).I16(1027).Zeros(14).I16(index).I16(0).I16(
            int16_t(entries.size()));
        for (const auto& [first, second] : entries)
            b.I16(int16_t(first)).I16(int16_t(second));
        return b;
    };
    PictImportState& s = Direct();
    Send(100, scale(1, {{1, 48}}));
    EXPECT_EQ(fLayer->GetScaleRatio().fN, 1);
    EXPECT_EQ(fLayer->GetScaleRatio().fD, 48);
    // Without a valid entry the fallback 1 : 1000000000 is asked for, which the layer may
    // refuse; a term of 0 never reaches it, and the text divisor stays 1.
    for (const Bytes& refused :
        {scale(0, {{1, 48}}), scale(2, {{1, 48}}), scale(1, {{0, 48}}), scale(1, {{1, 0}})}) {
        // Set again before each case, so that a refusal can be told from a scale the case before
        // it left behind.
        fLayer->SetScale(LongRatio {1, 48});
        Send(100, refused);
        const LongRatio now = fLayer->GetScaleRatio();
        EXPECT_TRUE(now.fD == 48 || now.fD == 1000000000);
        EXPECT_EQ(now.fN, 1);
        EXPECT_EQ(s.fTextScaleDivisor, 1);
    }
    // Entries that run past the record: ignored.
    fLayer->SetScale(LongRatio {1, 2});
    Bytes truncated = scale(1, {{1, 48}, {1, 96}});
    // Cutting two bytes takes away the second term of the second entry. The record is dropped as a
    // whole, although the entry its index names is complete, so 1 to 2 stays.
    std::vector<uint8_t> cut(truncated.Data().begin(), truncated.Data().end() - 2);
    InterpretPictureComment(100, int16_t(cut.size()), cut.data());
    EXPECT_EQ(fLayer->GetScaleRatio().fD, 2);
}

TEST_F(PictureImportTest, ShortAndDamagedCommentsAreIgnoredWithoutReadingPastThem)
{
    Direct();
    // Every kind and every own sub-kind, cut at every length up to its layout and beyond.
    const int16_t kinds[] = {43, 140, 141, 142, 143, 144, 145, 146, 150, 151, 160, 161, 163, 165,
        200, 201, 202, 214, 215, 220, 221, 222, 223, 224, 225, 226};
    // The noise is fixed, so a failure repeats. As 37 is odd, the first 256 bytes run through
    // every byte value once.
    std::vector<uint8_t> noise(400);
    for (size_t i = 0; i < noise.size(); ++i)
        noise[i] = uint8_t(i * 37 + 11);
    for (int16_t kind : kinds) {
        // The length 217 is one byte short of the 218 that the bitmap record takes up to the end
        // of its pixel map.
        for (size_t n : {size_t(1), size_t(3), size_t(17), size_t(88), size_t(217), size_t(400)}) {
            // Each call gets a buffer of exactly n bytes, so a memory checker can catch a read
            // past the end. These loops have no expectation of their own; getting through them is
            // the test.
            std::vector<uint8_t> data(noise.begin(), noise.begin() + ptrdiff_t(n));
            InterpretPictureComment(kind, int16_t(n), data.data());
        }
    }
    for (int16_t subKind = 900; subKind <= 946; ++subKind) {
        // Both signatures are tried, so each sub-kind goes through the version 6 layout and the
        // classic one.
        for (const char* signature : {"QL60", "QLxx"}) {
            for (size_t n = 3; n <= 340; n += 7) {
                std::vector<uint8_t> data(noise.begin(), noise.begin() + ptrdiff_t(n));
                // At n = 3 there is no room for the whole signature, so the copy is limited to the
                // bytes there are.
                std::memcpy(data.data(), signature, std::min<size_t>(n, 4));
                // The sub-kind is the big-endian word at offset 4 and needs six bytes; of the
                // lengths used, just 3 is too short for it.
                if (n >= 6) {
                    data[4] = uint8_t(subKind >> 8);
                    data[5] = uint8_t(subKind);
                }
                InterpretPictureComment(100, int16_t(n), data.data());
            }
        }
    }
    // A kind-100 comment of three bytes.
    const std::vector<uint8_t> three {'Q', 'L', '6'};
    const size_t before = Shapes().size();
    InterpretPictureComment(100, 3, three.data());
    EXPECT_EQ(Shapes().size(), before);
    // A link block shorter than its head is left alone.
    uint8_t head[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    EXPECT_FALSE(SwapLinkData(head, sizeof head));
    // Still 1, so the refusal came before any bytes were swapped.
    EXPECT_EQ(head[0], 1);
}

TEST_F(PictureImportTest, OutlandishVersion6NumbersAreTamedBeforeTheShapesSeeThem)
{
    // An elliptical arc with angles and radii no drawing has, then a gradient that redraws it.
    const float inf = std::numeric_limits<float>::infinity();
    Bytes arc = V6Head(916, 1e30f);
    for (float p : {0.f, 0.f, 0.f, 0.f, 0.f, 0.f, 0.f, 0.f})
        arc.F32(p);
    // The four corners are all zero, and the arc's own numbers follow at offset 148: not a number,
    // almost zero, enormous and infinite.
    arc.F32(std::nanf("")).F32(-5e-9f).F32(1e30f).F32(inf);
    ASSERT_EQ(arc.Size(), 164);
    arc.F32(-1e30f);
    Bytes gradient;
    // A gradient with no stops, sent after the arc so that the shape is used again with the
    // numbers it was given.
    gradient.F32(1).I32(1).F32(0).F32(0);
    Convert(Picture().Comment(100, arc).Comment(224, gradient).End());
    const std::vector<CQLShape*> shapes = Shapes();
    ASSERT_EQ(shapes.size(), 1u);
    auto* made = dynamic_cast<CQLEArcShape*>(shapes[0]);
    ASSERT_TRUE(made);
    EXPECT_TRUE(std::isfinite(made->fAngle) && std::fabs(made->fAngle) <= 720);
    // A comparison with not-a-number is false, so this bound of two full turns rejects that value
    // too and needs no separate test.
    EXPECT_TRUE(std::fabs(made->fStartAngle) <= 720 && std::fabs(made->fEndAngle) <= 720);
    EXPECT_TRUE(std::isfinite(made->GetRadii().v) && std::isfinite(made->GetRadii().h));
}
