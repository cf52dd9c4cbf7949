/*
 * Exercises the shape that joins separate lines into one outline. The tests append members, call
 * ChainMembers to sort them end to end, then OrientMembers to give each a direction; areas,
 * perimeters and joints are read only after both. The fixture owns the lines, and each
 * meta-polygon is a local of its test, so it goes away before the lines it points at. Points are
 * written vertical coordinate first, as (v, h). The last test does no chaining and feeds
 * hand-built records to the stream constructor and the shape factory.
 */
#include "engine/actions/DuplicateAction.h"
#include "engine/actions/FlipAction.h"
#include "engine/fileio/ShapeFactory.h"
#include "engine/geometry/LException.h"
#include "engine/shapes/CQLLineShape.h"
#include "engine/shapes/CQLMetaPolyShape.h"
#include "engine/shapes/CQLPolygonShape.h"
#include "engine/shapes/TidyUpTask.h"

#include "engine/shapes/ShapeTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace {

using shape_test::Bytes;
using shape_test::StreamBytes;
using shape_test::StreamOf;

// Lines owned by the test, handed to a meta-polygon as its members.
class MetaPolyShapes : public testing::Test {
protected:
    // TearDown runs before the fixture's members are destroyed, so pending tasks are dropped while
    // the shapes in fShapes still exist, and none is left for the next test.
    void TearDown() override { DiscardTidyUpTasks(); }

    CQLShape* Line(const CoordPoint& a, const CoordPoint& b)
    {
        PenModel pen(1, 2, 0.0f, 1.0f);
        pen.SetWidth(1);
        // The vector holds owners, not shapes, so when it grows only the owners move and raw
        // pointers handed out earlier stay valid.
        fShapes.push_back(std::make_unique<CQLLineShape>(&a, &b, &pen, 0));
        return fShapes.back().get();
    }
    CQLShape* Polygon(std::initializer_list<CoordPoint> points, bool closed)
    {
        auto polygon = std::make_unique<CQLPolygonShape>(4, long(points.size()));
        polygon->SetClosed(closed);
        long i = 0;
        for (const CoordPoint& p : points)
            polygon->SetShapeDBPoint(i++, DBPoint(p, 129, 0));
        // The extents depend on the vertices, so they are worked out once all points are in place.
        polygon->RecalcExtents();
        fShapes.push_back(std::move(polygon));
        return fShapes.back().get();
    }
    void Fill(CQLMetaPolyShape& meta, std::initializer_list<CQLShape*> members)
    {
        for (CQLShape* s : members)
            meta.AppendMember(s);
    }
    std::vector<std::unique_ptr<CQLShape>> fShapes;
};

TEST_F(MetaPolyShapes, MembersChainFromBothEndsAndTakeTheirDirections)
{
    // The lines cover h 0 to 10, 20 to 10 and 20 to 30. The chain comes out as c, b, a from h = 30
    // down to 0: b already runs 20 to 10, while c and a were drawn upwards and must be marked
    // reversed.
    CQLMetaPolyShape meta;
    CQLShape* a = Line(CoordPoint(0, 0), CoordPoint(0, 10));
    CQLShape* b = Line(CoordPoint(0, 20), CoordPoint(0, 10));
    CQLShape* c = Line(CoordPoint(0, 20), CoordPoint(0, 30));
    Fill(meta, {a, b, c});
    ASSERT_TRUE(meta.ChainMembers());
    ASSERT_EQ(meta.GetShapeCount(), 3);
    EXPECT_EQ(meta.GetShape(0), c);
    EXPECT_EQ(meta.GetShape(1), b);
    EXPECT_EQ(meta.GetShape(2), a);
    EXPECT_EQ(meta.fChainCount, 3);
    EXPECT_FALSE(meta.IsClosed());
    EXPECT_EQ(meta.GetChainStartPoint(), CoordPoint(0, 30));
    meta.OrientMembers();
    EXPECT_TRUE(c->IsReversed());
    EXPECT_FALSE(b->IsReversed());
    EXPECT_TRUE(a->IsReversed());
}

TEST_F(MetaPolyShapes, LinesThatDoNotMeetLeaveNoMembers)
{
    CQLMetaPolyShape meta;
    CQLShape* first = Line(CoordPoint(0, 0), CoordPoint(0, 10));
    // Setting the flag by hand lets the test see that a failed ChainMembers clears it, along with
    // the owner.
    first->SetFlags(CQLShape::kMemberFlag);
    Fill(meta, {first, Line(CoordPoint(50, 0), CoordPoint(50, 10))});
    EXPECT_FALSE(meta.ChainMembers());
    // The lines are the layer's own shapes again.
    EXPECT_EQ(first->GetOwner(), nullptr);
    EXPECT_FALSE(first->TestFlags(CQLShape::kMemberFlag));
    EXPECT_EQ(meta.GetShapeCount(), 0);
    EXPECT_EQ(meta.fChainCount, 0);
    EXPECT_EQ(meta.GetChainStartPoint(), CoordPoint(0, 0));
    // No members: the rotation centre falls back to the extents, or the origin.
    meta.SetExtents(CoordRect(0, 0, 10, 10));
    EXPECT_EQ(meta.GetRotationCenter(), CoordPoint(5, 5));
    meta.SetExtents(kEmptyBounds);
    EXPECT_EQ(meta.GetRotationCenter(), CoordPoint(0, 0));
}

TEST_F(MetaPolyShapes, ATriangleClosesAndConvertsToAPolygon)
{
    CQLMetaPolyShape meta;
    Fill(meta,
        {Line(CoordPoint(0, 0), CoordPoint(0, 30)), Line(CoordPoint(40, 0), CoordPoint(0, 0)),
            Line(CoordPoint(0, 30), CoordPoint(40, 0))});
    ASSERT_TRUE(meta.ChainMembers());
    EXPECT_TRUE(meta.IsClosed());
    meta.OrientMembers();
    // The legs are 30 and 40 and the slanted side is 50, so the area is 30 * 40 / 2 = 600 and the
    // perimeter 120.
    EXPECT_NEAR(meta.GetArea(), 600, 1e-3);
    EXPECT_NEAR(meta.GetPerimeter(), 120, 1e-3);
    std::unique_ptr<CQLPolygonShape> polygon(meta.ConvertToPolygon());
    ASSERT_TRUE(polygon);
    EXPECT_EQ(polygon->fShapeType, 4);
    EXPECT_TRUE(polygon->IsClosed());
    ASSERT_EQ(polygon->GetNumShapePoints(), 3);
    EXPECT_NEAR(polygon->GetArea(), 600, 1e-3);
    EXPECT_EQ(meta.GetShapeCount(), 3); // the meta-polygon is unchanged
}

TEST_F(MetaPolyShapes, OpenChainsMeasureWithTheClosingSegment)
{
    CQLMetaPolyShape meta;
    Fill(meta,
        {Line(CoordPoint(0, 0), CoordPoint(0, 10)), Line(CoordPoint(0, 10), CoordPoint(10, 10))});
    ASSERT_TRUE(meta.ChainMembers());
    EXPECT_FALSE(meta.IsClosed());
    meta.OrientMembers();
    // Two sides of 10 plus the missing side from (10, 10) back to (0, 0), which is sqrt(200),
    // about 14.14. The area of 50 is that of the triangle this side completes.
    EXPECT_NEAR(meta.GetPerimeter(), 20 + std::sqrt(200.0), 1e-3);
    EXPECT_NEAR(meta.GetArea(), 50, 1e-3);
    std::unique_ptr<CQLPolygonShape> polygon(meta.ConvertToPolygon());
    ASSERT_TRUE(polygon);
    EXPECT_FALSE(polygon->IsClosed());
    // Two lines that share a corner give three points; the shared one is not repeated.
    EXPECT_EQ(polygon->GetNumShapePoints(), 3);
}

TEST_F(MetaPolyShapes, ExtraMembersAndCurvedMembersBlockConversion)
{
    CQLMetaPolyShape meta;
    CQLShape* square = Polygon({CoordPoint(1, 1), CoordPoint(1, 2), CoordPoint(2, 2)}, true);
    Fill(meta,
        {Line(CoordPoint(0, 0), CoordPoint(0, 30)), square,
            Line(CoordPoint(40, 0), CoordPoint(0, 0)), Line(CoordPoint(0, 30), CoordPoint(40, 0))});
    ASSERT_TRUE(meta.ChainMembers());
    EXPECT_EQ(meta.fChainCount, 3);
    EXPECT_EQ(meta.GetExtraCount(), 1);
    // The three lines close among themselves, so the already closed polygon finds no place in the
    // chain. It was appended second but ends up behind the chain, at index 3, and this one extra
    // is enough to make the conversion return null.
    EXPECT_EQ(meta.GetShape(3), square);
    EXPECT_EQ(meta.ConvertToPolygon(), nullptr);
}

TEST_F(MetaPolyShapes, ALongShuffledOutlineChainsInOnePass)
{
    // The sides of a regular polygon of many vertices, in random order and directions.
    constexpr int kSides = 4000;
    std::vector<CoordPoint> corners;
    for (int i = 0; i < kSides; ++i) {
        // A circle of radius 100000 cut into 4000 sides gives sides of about 157 units, so
        // rounding to whole numbers cannot make neighbouring corners coincide. Both sides at a
        // corner use the same rounded value, so their ends match exactly.
        const double a = 2 * 3.14159265358979 * i / kSides;
        corners.emplace_back(
            float(std::round(100000 * std::sin(a))), float(std::round(100000 * std::cos(a))));
    }
    std::vector<CQLShape*> sides;
    std::mt19937 random(53);
    for (int i = 0; i < kSides; ++i) {
        // The modulo joins the last side, 3999, back to corner 0; without it the outline would
        // stay open.
        const CoordPoint a = corners[size_t(i)], b = corners[size_t((i + 1) % kSides)];
        sides.push_back(random() % 2 ? Line(a, b) : Line(b, a));
    }
    std::shuffle(sides.begin(), sides.end(), random);
    CQLMetaPolyShape meta;
    for (CQLShape* s : sides)
        meta.AppendMember(s);
    ASSERT_TRUE(meta.ChainMembers());
    EXPECT_EQ(meta.fChainCount, kSides);
    EXPECT_TRUE(meta.IsClosed());
    meta.OrientMembers();
    // Each member's end is the next one's start.
    for (long i = 0; i + 1 < kSides; ++i) {
        CQLShape* s = meta.GetShape(i);
        CQLShape* t = meta.GetShape(i + 1);
        // A reversed member is walked from its last point to its first, so its end is its first
        // point.
        const CoordPoint end = s->IsReversed() ? s->GetFirstShapePoint() : s->GetLastShapePoint();
        const CoordPoint start = t->IsReversed() ? t->GetLastShapePoint() : t->GetFirstShapePoint();
        ASSERT_EQ(end, start) << i;
    }
    std::unique_ptr<CQLPolygonShape> polygon(meta.ConvertToPolygon());
    ASSERT_TRUE(polygon);
    EXPECT_EQ(polygon->GetNumShapePoints(), kSides);
}

TEST_F(MetaPolyShapes, ClonesCopyTheirMembersAndFlipsTurnThemAboutTheirCentre)
{
    CQLMetaPolyShape meta;
    Fill(meta,
        {Line(CoordPoint(0, 0), CoordPoint(0, 30)), Line(CoordPoint(40, 0), CoordPoint(0, 0)),
            Line(CoordPoint(0, 30), CoordPoint(40, 0))});
    ASSERT_TRUE(meta.ChainMembers());
    meta.OrientMembers();
    // The extents are brought up to date here because the flip below is checked against their left
    // and right edges.
    meta.RecalcExtents();
    DuplicateParams params;
    params.fOffset = CoordPoint(5, 5);
    DuplicateAction duplicate(nullptr, nullptr, params);
    std::unique_ptr<CQLShape> copy(meta.Clone(&duplicate));
    ASSERT_EQ(copy->GetShapeCount(), 3);
    for (long i = 0; i < 3; ++i) {
        // Takes ownership of the cloned member, which is therefore deleted at the end of each
        // pass.
        std::unique_ptr<CQLShape> member(copy->GetShape(i));
        EXPECT_NE(member.get(), meta.GetShape(i));
        EXPECT_EQ(member->GetOwner(), copy.get());
        EXPECT_EQ(member->GetShapePoint(0), meta.GetShape(i)->GetShapePoint(0) + CoordPoint(5, 5));
    }
    // The copy still lists the members deleted in the loop; emptying the list keeps its destructor
    // from meeting those pointers.
    copy->SetShapeCount(0);

    const double area = meta.GetArea();
    const CoordRect before = meta.GetExtents();
    FlipAction flip(nullptr, FlipAction::kHorizontal);
    ASSERT_TRUE(meta.Flip(&flip));
    EXPECT_EQ(flip.fMirrorSums.h, before.left + before.right);
    // Mirroring turns each h into left + right - h. The first member in the chain starts at h =
    // 30, hence the 30 subtracted here.
    EXPECT_EQ(meta.GetShape(0)->GetShapePoint(0).h, before.left + before.right - 30);
    EXPECT_NEAR(meta.GetArea(), area, 1e-3);
    // Still a chain: each member's end is the next one's start.
    for (long i = 0; i < 3; ++i) {
        CQLShape* s = meta.GetShape(i);
        // The modulo also checks the joint from the last member back to the first, as the outline
        // is closed.
        CQLShape* t = meta.GetShape((i + 1) % 3);
        const CoordPoint end = s->IsReversed() ? s->GetFirstShapePoint() : s->GetLastShapePoint();
        const CoordPoint start = t->IsReversed() ? t->GetLastShapePoint() : t->GetFirstShapePoint();
        EXPECT_EQ(end, start) << i;
    }
}

TEST_F(MetaPolyShapes, RecordKeepsMemberIdentitiesLastFirst)
{
    CQLMetaPolyShape meta;
    meta.fRefPoint = CoordPoint(3, 4);
    meta.fClosed = 1;
    meta.fChainCount = 2;
    meta.fExtraCount = 1;
    QLMemoryStream header;
    meta.WriteHeader(&header);
    Bytes data;
    // The body is laid out by hand: the reference point 3, 4, one more double, the closed flag,
    // the chain and extra counts, then the member count 3 and the identities 30, 20, 10. Reading
    // fills the list from the back, so 10 lands at index 0.
    data.F64(3).F64(4).F64(9).U8(1).I32(2).I32(1).I64(3).I64(30).I64(20).I64(10);
    data.I64(5).U8(6).I16(7);
    Bytes record;
    record.Raw(StreamBytes(header)).Raw(data.Data());
    {
        QLMemoryStream in = StreamOf(record.Data());
        // The three header words must be consumed first, because the constructor reads on from the
        // body.
        int32_t type, length, info;
        in >> type >> length >> info;
        CQLMetaPolyShape read(&in, 53);
        ASSERT_EQ(read.GetShapeCount(), 3);
        // The pointers are only stored numbers at this stage and may be compared but not followed.
        EXPECT_EQ(reinterpret_cast<uintptr_t>(read.GetShape(0)), 10u);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(read.GetShape(2)), 30u);
        EXPECT_EQ(read.fRefPoint, CoordPoint(3, 4));
        EXPECT_EQ(read.fChainCount, 2);
        EXPECT_EQ(read.GetExtraCount(), 1);
        EXPECT_TRUE(read.IsClosed());
        // No number in the hand-written body is zero, so a zero here shows that the field is not
        // filled from it.
        EXPECT_EQ(read.fReserved, 0);
        EXPECT_EQ(read.fReservedShort, 0);
        read.SetShapeCount(0); // the stored identities are no shapes
    }
    // A negative count, one more than the three identities present, and a count whose size at
    // eight bytes each is 2^63, too large for int64_t. With 4, the identities take 32 of the 35
    // bytes left, and 3 remain for trailing fields of 11.
    for (int64_t count : {int64_t(-1), int64_t(4), int64_t(1) << 60}) {
        Bytes bad;
        bad.Raw(StreamBytes(header)).F64(0).F64(0).F64(0).U8(0).I32(0).I32(0).I64(count);
        bad.I64(1).I64(2).I64(3).I64(0).U8(0).I16(0);
        QLMemoryStream in = StreamOf(bad.Data());
        int32_t type, length, info;
        in >> type >> length >> info;
        try {
            std::unique_ptr<CQLShape> read(CreateShapeObjectFromStream(&in, 53, NoTextCallback()));
            ADD_FAILURE() << count;
        } catch (const LException& e) {
            EXPECT_EQ(e.GetErrorCode(), kErrReadError) << count;
        }
    }
}

} // namespace
