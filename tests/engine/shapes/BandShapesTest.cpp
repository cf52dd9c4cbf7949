/*
 * Checks the band shapes, which are a reference path with parallel edges beside it: edge geometry,
 * hit testing, drawing, flipping, vertex editing and their stream records. Records are put
 * together by hand from Bytes, loaded through ReadRecord, and compared with what the shape writes
 * once AfterHeader has cut off the common header. The polygon and multi-line shapes number their
 * points row after row, with the reference path as row 0, while the parallel line groups three
 * points at each end. Alignment 2 centres the band on the reference; 1 and 3 put it on one side
 * and swap when the shape is flipped.
 */
#include "engine/actions/FlipAction.h"
#include "engine/actions/MapAction.h"
#include "engine/geometry/FixedPoint.h"
#include "engine/geometry/LException.h"
#include "engine/shapes/CQLMultiLineShape.h"
#include "engine/shapes/CQLParallelLine.h"
#include "engine/shapes/CQLParallelPolygon.h"
#include "engine/shapes/TidyUpTask.h"
#include "engine/stream/LStream.h"

#include "engine/shapes/ShapeTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <set>
#include <vector>

namespace {

using shape_test::Bytes;
using shape_test::StreamBytes;
using shape_test::StreamOf;

// Drawing steps, with the strokes and fills between them.
class BandLog : public shape_test::PathLog {
public:
    // Both fill rules are logged with the same word, so Count("fill") does not tell them apart.
    // Count matches whole entries: a move is found only with its coordinates.
    void StrokePath() override { fOps.push_back("stroke"); }
    void FillPath() override { fOps.push_back("fill"); }
    void EOFillPath() override { fOps.push_back("fill"); }
    long Count(const std::string& op) const { return long(std::count(fOps.begin(), fOps.end(), op)); }
};

// Editing shapes can leave tidy-up tasks queued outside the test's own objects; they are dropped
// after each test so that none reaches the next one.
class BandShapes : public testing::Test {
protected:
    void TearDown() override { DiscardTidyUpTasks(); }
};

// The class data of a record after the shape's own header.
std::vector<uint8_t> AfterHeader(CQLShape& shape)
{
    // WriteData puts out the header as well, so the header is written separately just to learn how
    // many bytes to skip.
    QLMemoryStream header, all;
    shape.WriteHeader(&header);
    shape.WriteData(&all);
    const auto bytes = StreamBytes(all);
    return std::vector<uint8_t>(bytes.begin() + long(StreamBytes(header).size()), bytes.end());
}

// Appends the 44-byte attribute block: 28 bytes of fill, 8 of width, four single bytes and the
// 4-byte reserved word.
Bytes& Attributes(Bytes& b, double width, int8_t alignment, int8_t caps, int8_t corner,
    int8_t extra = 0, int32_t reserved = 0)
{
    return b.Fill(1, 1, 1, 1, 1, 1).F64(width).U8(uint8_t(alignment)).U8(uint8_t(caps))
        .U8(uint8_t(corner)).U8(uint8_t(extra)).I32(reserved);
}

// Appends one 32-byte vertex, v before h: three doubles (24), a 32-bit zero (4), two single bytes
// and a 16-bit zero (4).
Bytes& Vertex(Bytes& b, const CoordPoint& p, uint8_t type = 129)
{
    return b.F64(p.v).F64(p.h).F64(0).I32(0).U8(type).U8(0).I16(0);
}

// Builds a shape from a whole record. The type is passed by the caller and is not checked against
// the one in the bytes.
template <typename Shape>
std::unique_ptr<Shape> ReadRecord(const std::vector<uint8_t>& bytes, int type)
{
    QLMemoryStream in = StreamOf(bytes);
    // The reading constructor expects the marker behind these three words, so they have to be
    // taken off first.
    int32_t t, length, info;
    in >> t >> length >> info;
    return std::make_unique<Shape>(&in, type);
}

// Returns the error code raised by reading the record, or 0 when it loads. Types other than the
// multi-line one are read as a parallel polygon, and exceptions other than LException pass through
// to the test.
int ReadErrorOf(const std::vector<uint8_t>& bytes, int type)
{
    try {
        if (type == CQLMultiLineShape::kTypeId)
            ReadRecord<CQLMultiLineShape>(bytes, type);
        else
            ReadRecord<CQLParallelPolygon>(bytes, type);
    } catch (const LException& e) {
        return e.GetErrorCode();
    }
    return 0;
}

TEST_F(BandShapes, AttributesCopyWithoutTheReservedWordAndReadThePackedForm)
{
    ParallelAttr a;
    a.fFillModel = FillModel(1, 3, 0.5f, 0.25f);
    a.fWidth = 7;
    a.fAlignment = 3;
    a.fEndCaps = 2;
    a.fCorner = 1;
    a.fExtraFlags = 1;
    a.fReserved = 99;
    const ParallelAttr copy(a);
    ParallelAttr assigned;
    // Starts nonzero so that the check for 0 also proves that assignment clears the word, rather
    // than leaving the target's old value.
    assigned.fReserved = 5;
    assigned = a;
    for (const ParallelAttr* c : {&copy, static_cast<const ParallelAttr*>(&assigned)}) {
        EXPECT_EQ(c->fReserved, 0);
        EXPECT_EQ(c->fFillModel, a.fFillModel);
        EXPECT_EQ(c->fWidth, 7);
        EXPECT_EQ(c->fAlignment, 3);
        EXPECT_EQ(c->fEndCaps, 2);
        EXPECT_EQ(c->fCorner, 1);
        EXPECT_EQ(c->fExtraFlags, 1);
    }
    // The stream keeps the reserved word as it is.
    QLMemoryStream out;
    out << a;
    EXPECT_EQ(out.GetLength(), 44);
    out.SetMarker(0, kFromStart);
    ParallelAttr read;
    out >> read;
    EXPECT_EQ(read.fReserved, 99);

    // The packed width is 16.16 fixed point: 98304 / 65536 = 1.5. In bit pairs 0xC6 reads 11 00 01
    // 10, which agrees with corner 3, end caps 1 and alignment 2.
    const ParallelAttr legacy(LegacyParallelAttr {0, 98304, 0x00C6}, nullptr, 0);
    EXPECT_EQ(legacy.fWidth, 1.5);
    EXPECT_EQ(legacy.fAlignment, 2);
    EXPECT_EQ(legacy.fEndCaps, 1);
    EXPECT_EQ(legacy.fCorner, 3);
    EXPECT_EQ(legacy.fExtraFlags, 0);
}

TEST_F(BandShapes, ParallelLineEdgesFollowAlignmentAndFlip)
{
    CQLParallelLine line;
    line.fParallelAttr.fWidth = 10;
    line.fPoints[0].SetCoordPoint(CoordPoint(0, 0));
    line.fPoints[3].SetCoordPoint(CoordPoint(0, 100));
    // Only points 0 and 3, the two ends of the reference line, are set by hand. The edges follow
    // from them: 1 and 2 beside point 0, 4 and 5 beside point 3, each half the width (10 / 2 = 5)
    // away.
    RecomputeEdges(line.fPoints, line.fParallelAttr);
    EXPECT_EQ(line.GetShapePoint(1), CoordPoint(-5, 0));
    EXPECT_EQ(line.GetShapePoint(4), CoordPoint(-5, 100));
    EXPECT_EQ(line.GetShapePoint(2), CoordPoint(5, 0));
    EXPECT_EQ(line.GetShapePoint(5), CoordPoint(5, 100));

    // One-sided: edge 1 falls on the reference and edge 2 lies the full width of 10 away.
    line.fParallelAttr.fAlignment = 3;
    RecomputeEdges(line.fPoints, line.fParallelAttr);
    EXPECT_EQ(line.GetShapePoint(1), CoordPoint(0, 0));
    EXPECT_EQ(line.GetShapePoint(2), CoordPoint(10, 0));
    FlipAction flip(nullptr, FlipAction::kVertical);
    ASSERT_TRUE(line.Flip(&flip));
    EXPECT_EQ(line.fParallelAttr.fAlignment, 1);
    // Mirrored about its own centre: the band keeps its place, the reference now on its far
    // side, which is the left of its direction.
    EXPECT_EQ(line.GetShapePoint(0).v, 10);
    // The band covered v 0 to 10 and still does, but the reference has moved from 0 to 10, so it
    // now coincides with edge 2 instead of edge 1.
    EXPECT_EQ(line.GetShapePoint(1).v, 0);
    EXPECT_EQ(line.GetShapePoint(2).v, 10);
    ASSERT_TRUE(line.Flip(&flip));
    EXPECT_EQ(line.fParallelAttr.fAlignment, 3);

    // Indices outside 0 to 5 read vertex 0 and write nothing.
    EXPECT_EQ(line.GetShapeDBPoint(6), &line.fPoints[0]);
    EXPECT_EQ(line.GetShapeDBPoint(-1), &line.fPoints[0]);
    line.SetShapeDBPoint(6, DBPoint(CoordPoint(7, 7), 129, 0));
    for (const DBPoint& v : line.fPoints)
        EXPECT_NE(v.GetCoordPoint(), CoordPoint(7, 7));
}

TEST_F(BandShapes, ParallelLineHitsItsEdgesAndOnlyTheClosedEnds)
{
    CQLParallelLine line;
    line.fParallelAttr.fWidth = 10;
    line.fParallelAttr.fAlignment = 2;
    // With fill type 0 only the outline counts. The point (0, 50) lies on the reference line but 5
    // from either edge, so it misses.
    line.fParallelAttr.fFillModel.fFillType = 0;
    // This value closes just the end at point 3, which is why (0, 100) hits and (0, 0) does not.
    line.fParallelAttr.fEndCaps = 2;
    line.fPoints[0].SetCoordPoint(CoordPoint(0, 0));
    line.fPoints[3].SetCoordPoint(CoordPoint(0, 100));
    RecomputeEdges(line.fPoints, line.fParallelAttr);
    EXPECT_TRUE(line.HitTest(CoordPoint(-5, 50), nullptr));
    EXPECT_TRUE(line.HitTest(CoordPoint(5, 50), nullptr));
    EXPECT_FALSE(line.HitTest(CoordPoint(0, 50), nullptr));
    EXPECT_TRUE(line.HitTest(CoordPoint(0, 100), nullptr));
    EXPECT_FALSE(line.HitTest(CoordPoint(0, 0), nullptr));
    // A filled band hits everywhere inside.
    line.fParallelAttr.fFillModel.fFillType = 1;
    EXPECT_TRUE(line.HitTest(CoordPoint(0, 50), nullptr));
}

TEST_F(BandShapes, ParallelLineRecordZeroesItsTrailingReservedValues)
{
    CQLParallelLine line;
    for (int i = 0; i < 6; ++i)
        line.fPoints[i] = DBPoint(CoordPoint(float(i), float(2 * i)), 129, 0);
    line.fAngleStep = 15;
    line.fReserved64 = 4;
    QLMemoryStream header;
    line.WriteHeader(&header);
    Bytes record;
    record.Raw(StreamBytes(header));
    // These are the values a newly made line starts with, followed by fReserved64 and the angle
    // step. In this record the attributes come before the vertices; in the multi-line record they
    // come after.
    Attributes(record, 31.75, 2, 3, 0).I64(4).I16(15);
    for (int i = 0; i < 6; ++i)
        Vertex(record, CoordPoint(float(i), float(2 * i)));
    record.I32(0).I16(0);
    EXPECT_EQ(AfterHeader(line),
        std::vector<uint8_t>(record.Data().begin() + long(StreamBytes(header).size()),
            record.Data().end()));

    Bytes dirty;
    // The last six bytes, a 32-bit and a 16-bit zero, are replaced by 7 and 8. Reading must drop
    // them, so that the shape writes the same bytes as the line that never had them.
    dirty.Raw(std::vector<uint8_t>(record.Data().begin(), record.Data().end() - 6)).I32(7).I16(8);
    auto read = ReadRecord<CQLParallelLine>(dirty.Data(), 100);
    EXPECT_EQ(read->fReserved32, 0);
    EXPECT_EQ(read->fReserved16, 0);
    EXPECT_EQ(read->fAngleStep, 15);
    EXPECT_EQ(read->GetShapePoint(5), CoordPoint(5, 10));
    EXPECT_EQ(AfterHeader(*read), AfterHeader(line));
}

// A multi-line record of rows x n points, the points numbered by index.
Bytes MultiLineRecord(int64_t n, int32_t rows, int32_t colorFlag, int32_t colorCount)
{
    // An empty shape serves only to supply the header bytes.
    CQLMultiLineShape shape;
    QLMemoryStream header;
    shape.WriteHeader(&header);
    Bytes b;
    b.Raw(StreamBytes(header)).U8(0).I64(n).I32(rows);
    // Impossible counts get no vertices at all. The test also guards the product below: 2^61
    // points in 8 rows would overflow it.
    const bool listed = n >= 0 && n <= 100 && rows >= 0 && rows <= 10;
    // The record stores vertices from the last index down to the first. For 4 points in 3 rows,
    // index 11 at (11, 3) comes first and index 0 last; h is the index modulo 4 whatever n is.
    for (int64_t i = listed ? n * rows - 1 : -1; i >= 0; --i)
        Vertex(b, CoordPoint(float(i), float(i % 4)));
    Attributes(b, 6, 3, 3, 0).I64(0).I32(colorFlag);
    // Each row colour is three 16-bit values, the first being red, so row 2 has red 2000. The
    // count is separate from the rows so that a list can be made too short.
    for (int32_t r = 0; r < colorCount; ++r)
        b.I16(int16_t(1000 * r)).I16(int16_t(2000 + r)).I16(3);
    return b;
}

TEST_F(BandShapes, MultiLineRecordRoundTripsAndKeepsRowsWithoutColours)
{
    const Bytes record = MultiLineRecord(4, 3, 1, 3);
    auto read = ReadRecord<CQLMultiLineShape>(record.Data(), 102);
    EXPECT_EQ(read->GetRowCount(), 3);
    EXPECT_EQ(read->GetPrincipalVertexCount(), 4);
    EXPECT_EQ(read->GetNumShapePoints(), 12);
    EXPECT_EQ(read->GetShapePoint(11), CoordPoint(11, 3));
    EXPECT_EQ(read->GetRowColor(2).red, 2000);
    QLMemoryStream header;
    read->WriteHeader(&header);
    // Writing again must give the same bytes, reversed vertex order included.
    EXPECT_EQ(AfterHeader(*read),
        std::vector<uint8_t>(record.Data().begin() + long(StreamBytes(header).size()),
            record.Data().end()));

    // Without colours the rows stay, drawn in the pen's colour.
    auto plain = ReadRecord<CQLMultiLineShape>(MultiLineRecord(4, 3, 0, 0).Data(), 102);
    EXPECT_EQ(plain->GetRowCount(), 3);
    EXPECT_EQ(plain->GetPrincipalVertexCount(), 4);
    EXPECT_EQ(plain->GetRowColor(1).red, 0);
    // The copy has to take its row count from the shape itself, as there is no colour list to
    // count.
    CQLMultiLineShape copy(*plain);
    EXPECT_EQ(copy.GetRowCount(), 3);
    EXPECT_EQ(copy.GetArea(), plain->GetArea());

    // No rows, negative counts and counts past the data are refused.
    EXPECT_EQ(ReadErrorOf(MultiLineRecord(4, 0, 0, 0).Data(), 102), kErrReadError);
    EXPECT_EQ(ReadErrorOf(MultiLineRecord(4, -1, 0, 0).Data(), 102), kErrReadError);
    EXPECT_EQ(ReadErrorOf(MultiLineRecord(-1, 3, 0, 0).Data(), 102), kErrReadError);
    // 2^61 × 8 is 2^64, which wraps to 0 in 64 bits, so a reader that looked only at the product
    // would take this for an empty shape.
    EXPECT_EQ(ReadErrorOf(MultiLineRecord(int64_t(1) << 61, 8, 0, 0).Data(), 102), kErrReadError);
    // The flag announces colours for three rows but only two follow, so the data runs out.
    EXPECT_EQ(ReadErrorOf(MultiLineRecord(4, 3, 1, 2).Data(), 102), kErrReadError);
}

TEST_F(BandShapes, MultiLineDrawsRowsOutAndBackAndEditsDownToAParallelLine)
{
    auto shape = ReadRecord<CQLMultiLineShape>(MultiLineRecord(3, 3, 1, 3).Data(), 102);
    // Both fills are turned off, which leaves one stroked path per row in the log.
    shape->fFillModel.fFillType = 0;
    shape->fParallelAttr.fFillModel.fFillType = 0;
    BandLog log;
    shape->Redraw(&log, nullptr, nullptr);
    // A row is an open line, yet its path gets closed. Going out through its points and back again
    // over the same ones makes the closing segment fall on the start, so no stray line joins the
    // two ends.
    const std::vector<std::string> row0 {"begin", "move 0,0", "line 1,1", "line 2,2", "line 1,1",
        "line 0,0", "close", "stroke"};
    ASSERT_GE(log.fOps.size(), row0.size());
    EXPECT_EQ(std::vector<std::string>(log.fOps.begin(), log.fOps.begin() + long(row0.size())), row0);
    EXPECT_EQ(log.Count("stroke"), 3);
    EXPECT_EQ(log.Count("close"), 3);

    FlipAction flip(nullptr, FlipAction::kHorizontal);
    ASSERT_TRUE(shape->Flip(&flip));
    EXPECT_EQ(shape->fParallelAttr.fAlignment, 1);

    MapAction map(nullptr, CoordRect(0, 0, 10, 10), CoordRect(0, 0, 10, 20), 0);
    shape->Map(&map);
    // Mapping stretches one dimension from 10 to 20 but leaves the band width as it was.
    EXPECT_EQ(shape->fParallelAttr.fWidth, 6);

    // Deleting a point of three leaves a straight band.
    std::vector<CQLShape*> result;
    shape->DeleteVertex(result, shape->GetShapePoint(1));
    ASSERT_EQ(result.size(), 1u);
    // The edit hands its result over as a new shape, which the test owns and has to delete.
    std::unique_ptr<CQLShape> made(result[0]);
    EXPECT_EQ(made->fShapeType, CQLParallelLine::kTypeId);
    ASSERT_TRUE(dynamic_cast<CQLParallelLine*>(made.get()));
}

// Builds a polygon band from its reference path alone; the two edge rows are computed.
std::unique_ptr<CQLParallelPolygon> Band(const std::vector<CoordPoint>& row, bool closed,
    double width, int8_t alignment)
{
    auto band = std::make_unique<CQLParallelPolygon>(long(row.size()));
    band->SetClosed(closed);
    band->fParallelAttr.fWidth = width;
    band->fParallelAttr.fAlignment = alignment;
    for (size_t i = 0; i < row.size(); ++i)
        band->SetShapeDBPoint(long(i), DBPoint(row[i], 129, 0));
    // Edges depend on the closed flag, width, alignment and reference points, so they come after
    // all of these, and the extents come after the edges. Three reference points fill indices 0 to
    // 2, and the edges take 3 to 8.
    band->RecomputePolygonEdges();
    band->RecalcExtents();
    return band;
}

// Collects one row as a set, so neither the starting corner nor the direction matters. With four
// points a row, row 1 is indices 4 to 7.
std::set<std::pair<float, float>> RowOf(CQLParallelPolygon& band, long row)
{
    std::set<std::pair<float, float>> out;
    const long n = band.GetPrincipalVertexCount();
    for (long i = 0; i < n; ++i) {
        const CoordPoint p = band.GetShapePoint(row * n + i);
        out.insert({p.v, p.h});
    }
    return out;
}

TEST_F(BandShapes, ParallelPolygonMitresItsEdges)
{
    auto square = Band(
        {CoordPoint(0, 0), CoordPoint(0, 10), CoordPoint(10, 10), CoordPoint(10, 0)}, true, 2, 2);
    // Width 2 centred puts the edges 1 to either side, and mitring carries both offsets into the
    // corner: (0, 0) gives (-1, -1) outside and (1, 1) inside. Either row may be the outer one.
    const std::set<std::pair<float, float>> outer {{-1, -1}, {-1, 11}, {11, 11}, {11, -1}};
    const std::set<std::pair<float, float>> inner {{1, 1}, {1, 9}, {9, 9}, {9, 1}};
    const auto a = RowOf(*square, 1), b = RowOf(*square, 2);
    EXPECT_TRUE((a == outer && b == inner) || (a == inner && b == outer));
    // The area is that of the 10 by 10 reference path, not of the outer edge, which would give
    // 144.
    EXPECT_EQ(square->GetArea(), 100);

    // Collinear segments keep the joint on the offset line.
    auto straight
        = Band({CoordPoint(0, 0), CoordPoint(0, 10), CoordPoint(0, 20)}, false, 4, 3);
    EXPECT_EQ(straight->GetShapePoint(3), CoordPoint(0, 0));
    EXPECT_EQ(straight->GetShapePoint(7), CoordPoint(4, 10));
    EXPECT_EQ(straight->GetShapePoint(8), CoordPoint(4, 20));

    FlipAction flip(nullptr, FlipAction::kVertical);
    ASSERT_TRUE(straight->Flip(&flip));
    EXPECT_EQ(straight->fParallelAttr.fAlignment, 1);
    ASSERT_TRUE(square->Flip(&flip));
    // A centred band is its own mirror image, so its alignment stays.
    EXPECT_EQ(square->fParallelAttr.fAlignment, 2);
}

TEST_F(BandShapes, ParallelPolygonRecordRoundTripsAndRefusesImpossibleCounts)
{
    auto band = Band({CoordPoint(0, 0), CoordPoint(0, 10), CoordPoint(5, 10)}, false, 2, 2);
    QLMemoryStream out;
    band->WriteData(&out);
    const auto bytes = StreamBytes(out);
    QLMemoryStream header;
    band->WriteHeader(&header);
    // Behind the header come one byte, a 64-bit count, nine 32-byte vertices, the 44-byte
    // attributes and 8 closing bytes: 349 in all.
    EXPECT_EQ(bytes.size(), StreamBytes(header).size() + 1 + 8 + 9 * 32 + 44 + 8);
    auto read = ReadRecord<CQLParallelPolygon>(bytes, 101);
    EXPECT_EQ(read->GetNumShapePoints(), 9);
    EXPECT_EQ(AfterHeader(*read), AfterHeader(*band));

    const size_t countAt = StreamBytes(header).size() + 1;
    // The count 4 disagrees with the nine vertices stored, and 2^60 vertices of 32 bytes make 2^65
    // bytes, which wraps to 0 in 64 bits.
    for (int64_t n : {int64_t(-1), int64_t(4), int64_t(1) << 60}) {
        std::vector<uint8_t> bad = bytes;
        // The count is overwritten high byte first, as the stream is big-endian: 4 becomes seven
        // zero bytes and then 04.
        for (int i = 0; i < 8; ++i)
            bad[countAt + size_t(i)] = uint8_t(uint64_t(n) >> (56 - 8 * i));
        EXPECT_EQ(ReadErrorOf(bad, 101), kErrReadError) << n;
    }
}

} // namespace

namespace {

TEST_F(BandShapes, MultiLineInsertsAPointInEveryRow)
{
    auto shape = ReadRecord<CQLMultiLineShape>(MultiLineRecord(3, 3, 1, 3).Data(), 102);
    // Rows 1 and 2 as straight edges around row 0.
    for (long i = 0; i < 3; ++i) {
        // With three points a row, index i is in row 0, 3 + i in row 1 and 6 + i in row 2.
        shape->SetShapePoint(i, CoordPoint(0, float(50 * i)));
        shape->SetShapePoint(3 + i, CoordPoint(-5, float(50 * i)));
        shape->SetShapePoint(6 + i, CoordPoint(5, float(50 * i)));
    }
    shape->fParallelAttr.fFillModel.fFillType = 1;
    std::vector<CQLShape*> result;
    shape->InsertVertex(result, CoordPoint(0, 75), true);
    ASSERT_EQ(result.size(), 1u);
    std::unique_ptr<CQLShape> made(result[0]);
    auto* longer = dynamic_cast<CQLMultiLineShape*>(made.get());
    ASSERT_TRUE(longer);
    EXPECT_EQ(longer->GetPrincipalVertexCount(), 4);
    EXPECT_EQ(longer->GetShapePoint(2), CoordPoint(0, 75));
    EXPECT_EQ(longer->GetShapePoint(3), CoordPoint(0, 100));
    // Rows now have four points, so row 1 starts at 4 and row 2 at 8. Index 6 is the third point
    // of row 1 and index 11 the last of row 2.
    EXPECT_EQ(longer->GetShapePoint(6), CoordPoint(-5, 50));
    EXPECT_EQ(longer->GetShapePoint(11), CoordPoint(5, 100));
    // The edit works on a new shape and leaves the source with its three points.
    EXPECT_EQ(shape->GetPrincipalVertexCount(), 3);
}

TEST_F(BandShapes, DamagedMultiLineRecordsNeverCrash)
{
    const std::vector<uint8_t> source = MultiLineRecord(4, 3, 1, 3).Data();
    CQLMultiLineShape empty;
    QLMemoryStream header;
    empty.WriteHeader(&header);
    // A fixed seed repeats the same damage on every run with the same standard library, so a
    // failing round can be reproduced.
    std::mt19937 random(102);
    // Both bounds are inclusive. Starting behind the header keeps the damage within the class
    // data.
    std::uniform_int_distribution<size_t> at(StreamBytes(header).size(), source.size() - 1);
    for (int round = 0; round < 300; ++round) {
        std::vector<uint8_t> bytes = source;
        for (int k = 0; k < 3; ++k)
            bytes[at(random)] = uint8_t(random());
        std::unique_ptr<CQLMultiLineShape> read;
        try {
            read = ReadRecord<CQLMultiLineShape>(bytes, 102);
        } catch (const LException& e) {
            // Two outcomes are accepted: the record is refused with this code, or it loads and the
            // shape can be drawn and hit.
            EXPECT_EQ(e.GetErrorCode(), kErrReadError);
            continue;
        }
        // Damage may have changed the fill types, so both are set to 1 to send every surviving
        // shape through the filled case.
        read->fFillModel.fFillType = read->fParallelAttr.fFillModel.fFillType = 1;
        BandLog log;
        read->Redraw(&log, nullptr, nullptr);
        read->HitTest(CoordPoint(1, 1), nullptr);
        EXPECT_GE(read->GetRowCount(), 1);
    }
}

} // namespace
