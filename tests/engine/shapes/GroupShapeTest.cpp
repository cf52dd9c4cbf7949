/*
 * Checks how a group answers for its members: the pen they share, the handles of its box,
 * flipping, its centre, and reading and writing its member list. GroupOf fills a group with shapes
 * that the test's own unique_ptrs keep. Those pointers are declared first and so outlive the
 * group, which is why the tests empty it with SetShapeCount(0) before it is destroyed. The stream
 * tests write records to memory and parse them again, in one case with altered bytes.
 */
#include "engine/actions/EditTestSupport.h"
#include "engine/shapes/ShapeTestSupport.h"

#include "engine/actions/FlipAction.h"
#include "engine/fileio/ShapeStream.h"
#include "engine/geometry/LException.h"
#include "engine/shapes/CQLGroupShape.h"
#include "engine/shapes/ShapeHelpers.h"
#include "engine/shapes/ShapeIdentities.h"
#include "engine/stream/QLMemoryStream.h"

#include <cmath>

using namespace edit_test;

namespace {

// A group on no layer, holding the shapes.
std::unique_ptr<CQLGroupShape> GroupOf(std::initializer_list<CQLShape*> members)
{
    auto g = std::make_unique<CQLGroupShape>();
    for (CQLShape* m : members)
        g->AddShape(m);
    g->RecalcExtents();
    return g;
}

TEST(GroupShape, CommonPenKeepsSharedPartsAndDefaultsTheRest)
{
    std::unique_ptr<CQLShape> a(NewLine(0, 0, 1, 1)), b(NewLine(2, 2, 3, 3));
    a->fPenModel.SetWidth(3);
    b->fPenModel.SetWidth(5);
    a->fPenModel.SetEndCap1Ratio(2.5f);
    b->fPenModel.SetEndCap1Ratio(2.5f);
    a->fPenModel.fAlignment = b->fPenModel.fAlignment = 3;
    auto group = GroupOf({a.get(), b.get()});
    const PenModel pen = group->GetPenModel();
    const PenModel defaults;
    EXPECT_EQ(pen.fWidth, defaults.fWidth);
    EXPECT_EQ(pen.fAlignment, 3);
    EXPECT_EQ(pen.fRed, a->fPenModel.fRed);
    EXPECT_EQ(pen.fFillType, a->fPenModel.fFillType);
    // Both members have the ratio 2.5, yet the group is expected to report the default, so
    // agreement alone does not carry this value over.
    EXPECT_FLOAT_EQ(group->GetPenEndCap1Ratio(), defaults.GetEndCap1Ratio());
    group->SetShapeCount(0);
}

// Refusing each handle keeps the enumeration going, so the counter ends up with the number
// offered.
bool CountOffer(const CoordPoint&, int, void* context, long)
{
    ++*static_cast<int*>(context);
    return false;
}

TEST(GroupShape, AMetaPolygonAtAnyDepthLeavesOnlyTheCorners)
{
    std::unique_ptr<CQLShape> line(NewLine(0, 0, 10, 10)), meta(NewLine(2, 2, 4, 4));
    auto inner = GroupOf({line.get()});
    auto outer = GroupOf({inner.get()});
    int offered = 0;
    EXPECT_FALSE(outer->EnumerateHandles(&CountOffer, &offered, nullptr, 0));
    EXPECT_EQ(offered, 8);
    // The marked shape sits in the inner group while the handles are requested from the outer one,
    // so the check has to go through nested groups. The offer drops from 8 to 4.
    meta->fShapeType = 53;
    inner->AddShape(meta.get());
    offered = 0;
    outer->EnumerateHandles(&CountOffer, &offered, nullptr, 0);
    EXPECT_EQ(offered, 4);
    inner->SetShapeCount(0);
    outer->SetShapeCount(0);
}

bool AcceptAt(const CoordPoint& point, int, void* context, long)
{
    return point == *static_cast<const CoordPoint*>(context);
}

TEST(GroupShape, AnAcceptedHandleReportsTheBoxCorners)
{
    std::unique_ptr<CQLShape> a(NewLine(0, 0, 10, 20)), b(NewLine(30, 5, 40, 8));
    auto group = GroupOf({a.get(), b.get()});
    const CoordRect e = group->GetExtents();
    // Clockwise from the top left. Handles 3 and 6 below fit a clockwise count from 0 at that
    // corner, with corners and side midpoints alternating.
    const CoordPoint expected[4]
        = {P(e.top, e.left), P(e.top, e.right), P(e.bottom, e.right), P(e.bottom, e.left)};
    // The right side's midpoint (handle 3) and the bottom-left corner (handle 6).
    const struct {
        CoordPoint at;
        int16_t handle;
    } cases[] = {{MidPoint(expected[1], expected[2]), 3}, {expected[3], 6}};
    for (const auto& c : cases) {
        EnumeratedHandle out;
        ASSERT_TRUE(group->EnumerateHandles(&AcceptAt, const_cast<CoordPoint*>(&c.at), &out, 0));
        EXPECT_EQ(out.fHandle, c.handle);
        EXPECT_EQ(out.fPoint, c.at);
        ASSERT_EQ(out.fCornerCount, 4);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(out.fCorners[i], expected[i]) << c.handle << " corner " << i;
    }
    group->SetShapeCount(0);
}

TEST(GroupShape, ANestedGroupFlipsAboutTheOuterCentre)
{
    std::unique_ptr<CQLShape> a(NewLine(0, 0, 0, 2)), b(NewLine(0, 8, 0, 10));
    auto inner = GroupOf({a.get()});
    auto outer = GroupOf({inner.get(), b.get()});
    FlipAction flip(nullptr, FlipAction::kHorizontal);
    // The outer group spans h = 0 to 10, so h becomes 10 - h; turning the inner group about its
    // own centre would give 2 and 0.
    flip.ApplyToShape(outer.get());
    // Mirrored about h = 5, the centre of the outer group, not about h = 1.
    EXPECT_FLOAT_EQ(a->GetShapePoint(0).h, 10);
    EXPECT_FLOAT_EQ(a->GetShapePoint(1).h, 8);
    inner->SetShapeCount(0);
    outer->SetShapeCount(0);
}

TEST(GroupShape, RotationCentreOfAnEmptyGroupIsItsExtentsCentre)
{
    CQLGroupShape group;
    const CoordPoint none = group.GetRotationCenter();
    EXPECT_EQ(none, CoordPoint(0, 0));
    group.SetExtents(CoordRect(2, 4, 6, 8));
    EXPECT_EQ(group.GetRotationCenter(), CoordPoint(4, 6));
}

TEST(GroupShape, ReadingDropsMembersThatWereNotReadAndKeepsTheOrder)
{
    EditLayer source;
    CQLShape* a = source.Add(NewLine(0, 0, 1, 1));
    CQLShape* b = source.Add(NewLine(5, 5, 6, 6));
    std::unique_ptr<CQLShape> unread(NewLine(9, 9, 9, 9));
    auto* group = new CQLGroupShape;
    source.AddShape(group, a, Layer::kAddBehind, true);
    group->AddShape(a);
    group->AddShape(unread.get());
    group->AddShape(b);
    QLMemoryStream stream;
    {
        ShapeIdentityScope scope;
        ShapeIdentityScope::IdentityOf(unread.get()); // numbered but never written
        WriteLayerShapes(&stream, &source, nullptr, nullptr, nullptr);
    }
    // The unread shape is declared after the source layer and so destroyed before it; the group
    // must let go of its pointer here.
    group->RemoveShape(unread.get());
    stream.SetMarker(0, kFromStart);
    EditLayer read;
    ReadFromStream_AllShapes(&stream, &read, nullptr, 8, &read, NoTextCallback());
    std::vector<CQLShape*> list = ListOf(read);
    ASSERT_EQ(list.size(), 3u);
    CQLShape* g = list[0];
    ASSERT_EQ(g->fShapeType, CQLGroupShape::kTypeId);
    ASSERT_EQ(g->GetShapeCount(), 2);
    EXPECT_EQ(g->GetShape(0), list[1]);
    EXPECT_EQ(g->GetShape(1), list[2]);
    EXPECT_EQ(list[2]->GetShapePoint(0), CoordPoint(5, 5));
    EXPECT_EQ(list[1]->GetOwner(), g);
}

TEST(GroupShape, AMemberCountTheRecordCannotHoldIsRefused)
{
    CQLGroupShape empty;
    QLMemoryStream written;
    {
        ShapeIdentityScope scope;
        empty.WriteData(&written);
    }
    const std::vector<uint8_t> base = shape_test::StreamBytes(written);
    // For a group without members, the count occupies the eight bytes that begin 16 before the
    // end.
    const size_t countAt = base.size() - 16;
    // -1 is no valid count, 1000 asks for more members than the few bytes left could hold, and
    // INT64_MAX / 4 would overflow int64_t if multiplied by 8.
    for (int64_t count : {int64_t(-1), int64_t(1000), INT64_MAX / 4}) {
        std::vector<uint8_t> bytes = base;
        // Most significant byte first: 1000 puts 0x03 and 0xE8 in the last two places.
        for (int i = 0; i < 8; ++i)
            bytes[countAt + size_t(i)] = uint8_t(uint64_t(count) >> (56 - 8 * i));
        QLMemoryStream stream = shape_test::StreamOf(bytes);
        // The constructor is handed the stream with the first 12 bytes already passed over.
        stream.SetMarker(12, kFromStart);
        try {
            CQLGroupShape read(&stream, 51);
            ADD_FAILURE() << "count " << count << " was accepted";
        } catch (const LException& e) {
            EXPECT_EQ(e.GetErrorCode(), kErrReadError);
        }
    }
}

} // namespace
