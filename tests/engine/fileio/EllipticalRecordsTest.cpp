/*
 * Writes circles, ellipses and elliptical arcs with WriteShapeArray and reads them back into a
 * layer with ReadFromStream_AllShapes. Comparing the bytes of a second writing with the first
 * catches fields that no single check names. The shapes read are reached through raw pointers, so
 * each test clears its layer after the last use of them, also when the read has failed.
 */
#include "engine/shapes/ShapeTestSupport.h"

#include "engine/actions/MapAction.h"
#include "engine/document/Layer.h"
#include "engine/fileio/ShapeStream.h"
#include "engine/shapes/CQLCircle.h"
#include "engine/shapes/CQLEArcShape.h"
#include "engine/shapes/CQLEllipse.h"
#include "engine/shapes/EllipticalBlocks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

// Collects the shapes into the array type the writer takes and returns the stream as plain bytes,
// which can be compared or cut. The shapes stay with the caller.
std::vector<uint8_t> Written(const std::vector<CQLShape*>& shapes)
{
    TDynamicArray<CQLShape*> array;
    for (CQLShape* s : shapes)
        array.Append(s);
    QLMemoryStream out;
    WriteShapeArray(&out, array, nullptr);
    return shape_test::StreamBytes(out);
}

TEST(EllipticalRecordsTest, CirclesEllipsesAndArcsRoundTrip)
{
    // A circle through three points: (0, 10), (10, 0) and (0, -10) all lie 10 from the origin,
    // which gives the radius checked below.
    LongCircleInfo three;
    three.fMethod = 2;
    three.fCenter = CoordPoint(0, 0);
    three.fFirstPoint = CoordPoint(0, 10);
    three.fSecondPoint = CoordPoint(10, 0);
    three.fThirdPoint = CoordPoint(0, -10);
    auto circle = std::make_unique<CQLCircle>(&three);
    auto ellipse = std::make_unique<CQLEllipse>();
    ellipse->SetShapePoint(0, CoordPoint(3, 4));
    ellipse->SetRadii(CoordPoint(5, 6));
    ellipse->fAngle = 30;
    std::vector<std::unique_ptr<CQLEArcShape>> arcs;
    // The block's fID becomes the shape type of the arc. Type 22 gets unequal radii, 10 and 20, so
    // the arcs are not all circular.
    for (int type : {21, 22, 23}) {
        LongArcSketcherBlock block;
        block.fID = type;
        block.fRadii = CoordPoint(10, type == 22 ? 20 : 10);
        block.fStartAngle = 90;
        block.fFirstPoint = CoordPoint(0, 10);
        block.fSecondPoint = CoordPoint(-10, 0);
        block.fThirdPoint = CoordPoint(-7, 7);
        auto arc = std::make_unique<CQLEArcShape>(block);
        // Bytes the arcs keep without reading them.
        for (int i = 0; i < 8; ++i)
            arc->fReserved[i] = uint8_t(0xA0 + i);
        // A negative and a large value show that sign and full width survive, which zeros would
        // not.
        arc->fReservedShort = -3;
        arc->fReservedLong = 123456;
        arc->fArcFlag = 1;
        arcs.push_back(std::move(arc));
    }
    std::vector<CQLShape*> shapes {circle.get(), ellipse.get()};
    for (auto& arc : arcs)
        shapes.push_back(arc.get());
    const std::vector<uint8_t> bytes = Written(shapes);

    Layer layer;
    TDynamicArray<CQLShape*> read;
    QLMemoryStream in = shape_test::StreamOf(bytes);
    ReadFromStream_AllShapes(&in, &layer, &read, 8, nullptr, NoTextCallback());
    ASSERT_EQ(read.GetCount(), 5u);
    // The marker has to reach the very end: five shapes could also come out of a reader that
    // leaves bytes behind.
    EXPECT_EQ(in.GetMarker(), in.GetLength());
    auto* c = dynamic_cast<CQLCircle*>(read[0]);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->fMethod, 2);
    EXPECT_EQ(c->GetShapePoint(3), CoordPoint(0, -10));
    EXPECT_EQ(c->GetRadius(), 10);
    auto* e = dynamic_cast<CQLEllipse*>(read[1]);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->fShapeType, 24);
    EXPECT_EQ(e->GetRadii(), CoordPoint(5, 6));
    EXPECT_EQ(e->fAngle, 30);
    for (int i = 0; i < 3; ++i) {
        auto* arc = dynamic_cast<CQLEArcShape*>(read[2 + i]);
        ASSERT_NE(arc, nullptr);
        EXPECT_EQ(arc->fShapeType, 21 + i);
        // Index 7 holds 0xA0 + 7 = 0xA7, so the last reserved byte is in its own place and not
        // merely filled.
        EXPECT_EQ(arc->fReserved[7], 0xA7);
        EXPECT_EQ(arc->fReservedShort, -3);
        EXPECT_EQ(arc->fReservedLong, 123456);
        EXPECT_EQ(arc->fArcFlag, 1);
    }
    // Written again, the records are the same bytes.
    std::vector<CQLShape*> again;
    for (CQLShape* s : read)
        again.push_back(s);
    EXPECT_EQ(Written(again), bytes);
    Layer::Clear(&layer, true, true);
}

// Mapping the square onto a rectangle twice as wide doubles one radius: (10, 10) becomes (10, 20).
// The object in memory is still a CQLCircle, so the writer has to decide by the geometry and not
// by the class.
TEST(EllipticalRecordsTest, ACircleTurnedEllipseIsWrittenAsAnEllipse)
{
    LongCircleInfo info;
    info.fFirstPoint = CoordPoint(0, 10);
    CQLCircle circle(&info);
    MapAction map(nullptr, CoordRect(-10, -10, 10, 10), CoordRect(-10, -20, 10, 20), 0);
    circle.Map(&map);
    Layer layer;
    TDynamicArray<CQLShape*> read;
    QLMemoryStream in = shape_test::StreamOf(Written({&circle}));
    ReadFromStream_AllShapes(&in, &layer, &read, 8, nullptr, NoTextCallback());
    ASSERT_EQ(read.GetCount(), 1u);
    auto* e = dynamic_cast<CQLEllipse*>(read[0]);
    ASSERT_NE(e, nullptr);
    // The cast to an ellipse might succeed for a circle too, so the circle is ruled out
    // separately.
    EXPECT_EQ(dynamic_cast<CQLCircle*>(read[0]), nullptr);
    EXPECT_EQ(e->GetRadii(), CoordPoint(10, 20));
    EXPECT_EQ(e->fMethod, 1);
    Layer::Clear(&layer, true, true);
}

TEST(EllipticalRecordsTest, CutRecordsFailWithoutLeaks)
{
    LongArcSketcherBlock block;
    block.fID = 21;
    block.fRadii = CoordPoint(10, 10);
    CQLEArcShape arc(block);
    auto circle = std::make_unique<CQLCircle>();
    std::vector<uint8_t> bytes = Written({&arc, circle.get()});
    // The cuts fall one byte before the end, in the middle and near the start, so reading fails at
    // different depths.
    for (size_t cut : {bytes.size() - 1, bytes.size() / 2, size_t(40)}) {
        std::vector<uint8_t> part(bytes.begin(), bytes.begin() + long(cut));
        Layer layer;
        QLMemoryStream in = shape_test::StreamOf(part);
        // No list of read shapes is passed; whatever was read before the failure can be reached
        // through the layer alone, which is cleared in each round.
        EXPECT_ANY_THROW(
            ReadFromStream_AllShapes(&in, &layer, nullptr, 8, nullptr, NoTextCallback()))
            << cut;
        Layer::Clear(&layer, true, true);
    }
}

} // namespace
