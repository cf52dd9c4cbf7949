#include "ShapeTestSupport.h"

using namespace shape_test;

namespace {

int MarkedVertex(PointsShape& shape)
{
    int marked = -1, count = 0;
    for (size_t i = 0; i < shape.fPoints.size(); ++i) {
        if (shape.fPoints[i].IsDatumVertex()) {
            marked = int(i);
            ++count;
        }
    }
    return count > 1 ? -2 : marked;
}

TEST(DatumTest, SetDatumByKind)
{
    // Kind 0 on a container becomes a free datum.
    TestContainer group;
    NotificationLog groupLog(&group);
    groupLog.Watch({"ShapeDatumDidChange"});
    int kind = 0;
    group.SetDatum(CoordPoint(3, 3), &kind);
    EXPECT_EQ(group.GetDatumKind(), 2);
    EXPECT_EQ(groupLog.Count("ShapeDatumDidChange"), 1); // point and kind changed: once

    // Kind 0 on a shape with vertices marks the vertex at the point.
    PointsShape line({{0, 0}, {10, 10}});
    NotificationLog log(&line);
    log.Watch({"ShapeDatumDidChange"});
    line.SetDatum(CoordPoint(10, 10), &kind);
    EXPECT_EQ(line.GetDatumKind(), 0);
    EXPECT_EQ(MarkedVertex(line), 1);
    EXPECT_EQ(log.Count("ShapeDatumDidChange"), 1);
    line.SetDatum(CoordPoint(10, 10), &kind);
    EXPECT_EQ(log.Count("ShapeDatumDidChange"), 1); // nothing changed
    line.SetDatum(CoordPoint(0, 0), &kind);
    EXPECT_EQ(MarkedVertex(line), 0); // the old mark is cleared first
    EXPECT_EQ(log.Count("ShapeDatumDidChange"), 2);

    // A new kind posts once even when the point stays.
    kind = 1;
    line.SetDatum(CoordPoint(0, 0), &kind);
    EXPECT_EQ(line.GetDatumKind(), 1);
    EXPECT_EQ(log.Count("ShapeDatumDidChange"), 3);
    // Without a kind only the point changes.
    line.SetDatum(CoordPoint(4, 4));
    EXPECT_EQ(line.GetDatumKind(), 1);
    EXPECT_EQ(log.Count("ShapeDatumDidChange"), 4);
}

TEST(DatumTest, SetDatumKindDerivesThePointSilently)
{
    PointsShape line({{2, 2}, {10, 10}});
    line.RecalcExtents();
    line.fPoints[1].SetDatumVertex(true);
    NotificationLog log(&line);
    log.Watch({"ShapeDatumDidChange"});
    line.SetDatumKind(0);
    EXPECT_EQ(line.GetDatum(), CoordPoint(2, 2)); // the datum vertex is vertex 0
    EXPECT_EQ(MarkedVertex(line), 0);
    line.SetDatumKind(1);
    EXPECT_EQ(line.GetDatumKind(), 1);
    EXPECT_EQ(MarkedVertex(line), -1);
    EXPECT_EQ(line.GetDatum(), CoordPoint(6, 6));
    line.SetDatumKind(3); // not a kind these operations store
    EXPECT_EQ(line.GetDatumKind(), 1);
    EXPECT_TRUE(log.fNames.empty());

    // A shape without vertices asked for kind 0 takes the centre.
    TestContainer group;
    group.fExtent = CoordRect(0, 0, 4, 8);
    group.SetDatumKind(0);
    EXPECT_EQ(group.GetDatumKind(), 1);
    EXPECT_EQ(group.GetDatum(), CoordPoint(2, 4));
}

TEST(DatumTest, UpdateDatumFollowsItsKind)
{
    PointsShape line({{0, 0}, {10, 10}});
    line.RecalcExtents();
    line.SetDatumKind(0);
    NotificationLog log(&line);
    log.Watch({"ShapeDatumDidChange"});

    // Kind 0: the marked vertex moved, the datum follows and says so.
    line.SetShapePoint(0, CoordPoint(1, 2));
    line.UpdateDatum();
    EXPECT_EQ(line.GetDatum(), CoordPoint(1, 2));
    EXPECT_EQ(log.Count("ShapeDatumDidChange"), 1);
    line.UpdateDatum();
    EXPECT_EQ(log.Count("ShapeDatumDidChange"), 1);

    // Kind 2: a free datum inside the extents grown by 1 stays, also exactly 1 outside.
    line.RecalcExtents();
    const CoordRect e = line.GetExtents();
    line.SetDatumKind(2);
    line.fDatum = CoordPoint(e.bottom + 1, e.left);
    line.UpdateDatum();
    EXPECT_EQ(line.GetDatumKind(), 2);
    // Farther out it becomes the vertex datum again.
    line.fDatum = CoordPoint(e.bottom + 1.5f, e.left);
    line.UpdateDatum();
    EXPECT_EQ(line.GetDatumKind(), 0);
    EXPECT_EQ(line.GetDatum(), CoordPoint(1, 2));

    // Without a datum vertex it becomes the centre.
    TestContainer group;
    group.fExtent = CoordRect(0, 0, 10, 10);
    group.SetDatumKind(2);
    group.fDatum = CoordPoint(50, 50);
    group.UpdateDatum();
    EXPECT_EQ(group.GetDatumKind(), 1);
    EXPECT_EQ(group.GetDatum(), CoordPoint(5, 5));
}

TEST(DatumTest, FindDatumVertexAndDefaults)
{
    PointsShape none;
    CoordPoint p(9, 9);
    int kind = -1;
    EXPECT_FALSE(none.FindDatumVertex(&p, &kind));
    EXPECT_EQ(kind, 0);
    EXPECT_EQ(p, CoordPoint(9, 9));

    PointsShape line({{0, 0}, {4, 6}});
    line.RecalcExtents();
    EXPECT_FALSE(line.FindDatumVertex(&p, &kind));
    line.fPoints[1].SetDatumVertex(true);
    EXPECT_TRUE(line.FindDatumVertex(&p, &kind));
    EXPECT_EQ(p, CoordPoint(4, 6));

    EXPECT_EQ(GetDefaultDatumPoint(nullptr, true), CoordPoint(0, 0));
    EXPECT_EQ(GetDefaultDatumPoint(&line, false), CoordPoint(0, 0));
    EXPECT_EQ(GetDefaultDatumPoint(&line, true), CoordPoint(2, 3));
    // The marked vertex is not the default one: the reader would update the datum.
    line.fFlags = uint16_t(line.fFlags & ~CQLShape::kDatumKindMask);
    EXPECT_TRUE(line.DatumNeedsUpdate());
    line.SetDatumKind(0);
    EXPECT_FALSE(line.DatumNeedsUpdate());
    line.fFlags |= 3 << CQLShape::kDatumKindShift;
    EXPECT_FALSE(line.DatumNeedsUpdate());
    const CoordPoint before = line.GetDatum();
    line.UpdateDatum(); // kind 3: nothing
    EXPECT_EQ(line.GetDatum(), before);
}

} // namespace
