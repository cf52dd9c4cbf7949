/*
 * Checks the state, notifications and geometry of a single shape: its defaults, the setters and
 * the messages they post, extents and redraw bounds, copying, the sorted link table, attached
 * values, attribute transfer and the reach of line-end marks. Most tests build a shape from a few
 * (v, h) points, change it through a setter, then read it back or look at what a NotificationLog
 * or RecordingLayer gathered. The logs keep entries until cleared, so counts depend on where a
 * test clears them. The hooks for attached values are global, and the test that installs them puts
 * the defaults back at its end.
 */
#include "ShapeTestSupport.h"

#include "engine/shapes/LineEnds.h"
#include "engine/shapes/ShapeAttributes.h"
#include "engine/stream/DataBlock.h"

#include <cmath>
#include <limits>

using namespace shape_test;

namespace {

TEST(CQLShapeTest, NewShapeDefaults)
{
    // The default fill has type 0 and opacity 0, while the pen starts at width 1, opacity 1 and
    // alignment 2. Later tests rely on these pen values when they set the same value and expect no
    // post.
    PointsShape shape;
    EXPECT_EQ(shape.fShapeType, 0);
    EXPECT_EQ(shape.fFlags, 0);
    EXPECT_EQ(shape.fExtent, CoordRect(0, 0, 0, 0));
    const PenModel pen = shape.GetPenModel();
    EXPECT_EQ(pen.fRed, 0.0f);
    EXPECT_EQ(pen.fOpacity, 1.0f);
    EXPECT_EQ(pen.fFillType, 1);
    EXPECT_EQ(pen.fFillIndex, 2);
    EXPECT_EQ(pen.GetWidth(), 1.0f);
    EXPECT_EQ(pen.fAlignment, 2);
    EXPECT_FALSE(pen.IsDashed());
    EXPECT_EQ(pen.fEndCapRatio[0], 100);
    const FillModel fill = shape.GetFillModel();
    EXPECT_EQ(fill.fFillType, 0);
    EXPECT_EQ(fill.fRed, 1.0f);
    EXPECT_EQ(shape.GetFillOpacity(), 0.0f);
    EXPECT_TRUE(shape.IsClosed());
    EXPECT_FALSE(shape.SupportsAttribute(CQLShape::kPenColorAttribute));
}

TEST(CQLShapeTest, PenStyleBits)
{
    struct Case {
        int style;
        uint16_t bits;
        int readBack;
    };
    // Style 1 is stored as two bits, 0x0800 and 0x0400, so a reader that tested 0x0400 first would
    // take it for style 2. Values outside the known styles, here 5 and -1, clear the field and
    // read back as 0.
    const Case cases[]
        = {{0, 0, 0}, {1, 0x0C00, 1}, {2, 0x0400, 2}, {3, 0x1000, 3}, {5, 0, 0}, {-1, 0, 0}};
    for (const Case& c : cases) {
        PointsShape shape;
        // All three style bits are on beforehand, so a setter that only added bits would fail for
        // styles 0, 1 and 2. The 0x0009 bits lie outside the mask.
        shape.fFlags = 0x1C00 | 0x0009;
        shape.SetPenStyle(c.style);
        EXPECT_EQ(shape.fFlags & CQLShape::kPenStyleMask, c.bits) << c.style;
        EXPECT_EQ(shape.fFlags & 0x0009, 0x0009); // the other bits stay
        EXPECT_EQ(shape.GetPenStyle(), c.readBack) << c.style;
    }
    // Reading: bit 12 wins over bit 11, which wins over bit 10.
    PointsShape shape;
    shape.fFlags = 0x1C00;
    EXPECT_EQ(shape.GetPenStyle(), 3);
    // The setter stores style 1 as 0x0C00, but 0x0800 alone has to read as 1 too; the copy test
    // further down starts from such a word.
    shape.fFlags = 0x0800;
    EXPECT_EQ(shape.GetPenStyle(), 1);
}

TEST(CQLShapeTest, SettersPostOnceAndOnlyOnChange)
{
    PointsShape shape({{0, 0}, {10, 20}});
    NotificationLog log(&shape);
    // Extents, width and dash changes have no row in the table below. They are watched so that a
    // setter posting one of them as a side effect is noticed by the size check.
    log.Watch({"ShapeLockStatusDidChange", "ShapeExtentsDidChange", "PenModelDidChange",
        "PenFillModelDidChange", "PenStyleDidChange", "PenOpacityDidChange", "PenWidthDidChange",
        "PenDashDidChange", "PenEndCap1DidChange", "PenEndCap2DidChange",
        "PenEndCap1RatioDidChange", "PenEndCap2RatioDidChange", "BorderPositionDidChange"});

    struct Case {
        const char* name;
        std::function<void()> sameValue; // posts only when always is set
        std::function<void()> newValue;
        bool always;
    };
    // The rows run in order on one shape, so each same value has to match what the earlier rows
    // left. The pen model row therefore reads the current model back instead of using a fixed one.
    const Case cases[] = {
        {"PenFillModelDidChange", [&] { shape.SetPenFillModel(FillModel(1, 2, 0.0f, 1.0f)); },
            [&] { shape.SetPenFillModel(FillModel(1, 3, 0.0f, 1.0f)); }, false},
        {"ShapeLockStatusDidChange", [&] { shape.SetLocked(false); },
            [&] { shape.SetLocked(true); }, false},
        {"PenOpacityDidChange", [&] { shape.SetPenOpacity(1); }, [&] { shape.SetPenOpacity(0.5f); },
            false},
        {"BorderPositionDidChange", [&] { shape.SetBorderPosition(2); },
            [&] { shape.SetBorderPosition(3); }, false},
        {"PenModelDidChange", [&] { shape.SetPenModel(shape.GetPenModel()); },
            [&] {
                PenModel pen = shape.GetPenModel();
                // The default alignment is 2 and the row before sets the border position to 3, so
                // 1 is a real change either way.
                pen.fAlignment = 1;
                shape.SetPenModel(pen);
            },
            false},
        {"PenStyleDidChange", [&] { shape.SetPenStyle(0); }, [&] { shape.SetPenStyle(2); }, true},
        {"PenEndCap1DidChange", [&] { shape.SetPenEndCap1(0); }, [&] { shape.SetPenEndCap1(3); },
            true},
        {"PenEndCap2DidChange", [&] { shape.SetPenEndCap2(0); }, [&] { shape.SetPenEndCap2(3); },
            true},
        {"PenEndCap1RatioDidChange", [&] { shape.SetPenEndCap1Ratio(1); },
            [&] { shape.SetPenEndCap1Ratio(2); }, true},
        {"PenEndCap2RatioDidChange", [&] { shape.SetPenEndCap2Ratio(1); },
            [&] { shape.SetPenEndCap2Ratio(2); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing before each call keeps the count to that one setter, without posts from the row
        // before.
        log.fNames.clear();
        c.sameValue();
        EXPECT_EQ(log.Count(c.name), c.always ? 1 : 0);
        log.fNames.clear();
        c.newValue();
        EXPECT_EQ(log.Count(c.name), 1);
        // Exactly one entry in total means that no other watched name came along with the expected
        // one, not even an extents change from a new end cap.
        EXPECT_EQ(log.fNames.size(), 1u);
    }
}

TEST(CQLShapeTest, PenWidthRecalculatesExtentsBeforePosting)
{
    PointsShape shape({{0, 0}, {10, 20}});
    // The stored extents are brought up to date first, so that the comparison after the unchanged
    // width has a settled value to match.
    shape.RecalcExtents();
    const CoordRect before = shape.GetExtents();
    NotificationLog log(&shape);
    log.Watch({"PenWidthDidChange", "ShapeExtentsDidChange"});
    // 1 is the default width, so this call must neither post nor alter the extents.
    shape.SetPenWidth(1);
    EXPECT_TRUE(log.fNames.empty());
    EXPECT_EQ(shape.GetExtents(), before);

    CoordRect seen;
    // The callback reads the extents while the width post is being delivered. An observer that
    // redraws on this post would use stale bounds if the recalculation came later.
    log.fOnPost = [&](const std::string& name) {
        if (name == "PenWidthDidChange")
            seen = shape.GetExtents();
    };
    shape.SetPenWidth(4);
    EXPECT_EQ(log.fNames, std::vector<std::string>({"ShapeExtentsDidChange", "PenWidthDidChange"}));
    EXPECT_EQ(seen, shape.GetExtents());
    // Half of width 4 lies outside the point at v = 0, giving -2. The 1/65536 is the small inset
    // which the extents of points carry on each side.
    EXPECT_FLOAT_EQ(shape.GetExtents().top, -2 + 1.0f / 65536);
}

TEST(CQLShapeTest, PenDashComparesTheCountedBytesOnly)
{
    PointsShape shape;
    NotificationLog log(&shape);
    log.Watch({"PenDashDidChange"});
    DashStyle dash;
    dash.seg[5] = 1; // beyond the segments of a solid pen
    shape.SetPenDash(dash);
    EXPECT_TRUE(log.fNames.empty());
    // The old byte is still there, so an equal dash is dropped as a whole and not stored silently.
    EXPECT_EQ(shape.GetPenDash().seg[5], 0xFF);

    // A count of 255 from a file compares the 16 bytes there are, no more.
    DashStyle wild;
    // Byte 0 holds the count of segments. The first set posts because the count differs from the
    // default, the second is equal and stays quiet.
    wild.seg[0] = 255;
    shape.SetPenDash(wild);
    EXPECT_EQ(log.Count("PenDashDidChange"), 1);
    shape.SetPenDash(wild);
    EXPECT_EQ(log.Count("PenDashDidChange"), 1);
    DashStyle other = wild;
    // Byte 15 is the last of the array, and with a count of 255 it still takes part in the
    // comparison.
    other.seg[15] = 3;
    shape.SetPenDash(other);
    EXPECT_EQ(log.Count("PenDashDidChange"), 2);
}

TEST(CQLShapeTest, ObjectInfoFields)
{
    PointsShape shape;
    NotificationLog log(&shape);
    log.Watch({"ShapeObjectInfoFieldDidChange"});
    // Index 7 is outside the five fields: the info record is created and the post carries 7, but
    // no text is stored anywhere.
    shape.SetObjectInfoField("ignored", 7);
    EXPECT_TRUE(shape.HasObjectInfo());
    EXPECT_EQ(log.fIndex, 7);
    for (int field = 0; field < 5; ++field)
        EXPECT_TRUE(shape.GetObjectInfoField(field).empty());
    shape.SetObjectInfoField("Name", 0);
    EXPECT_EQ(log.fIndex, 0);
    EXPECT_EQ(log.Count("ShapeObjectInfoFieldDidChange"), 2);

    PointsShape other, empty;
    other.SetObjectInfoField("keep", 2);
    // A source without object info leaves the target's fields alone. A source that has it replaces
    // the whole set, which is why "keep" is gone from field 2 after the next copy.
    empty.CopyObjectInfoTo(&other);
    EXPECT_EQ(other.GetObjectInfoField(2), "keep");
    shape.CopyObjectInfoTo(&other);
    EXPECT_EQ(other.GetObjectInfoField(0), "Name");
    EXPECT_EQ(other.GetObjectInfoField(2), "");
}

TEST(CQLShapeTest, ExtentsOfShapesWithAndWithoutPoints)
{
    PointsShape none;
    EXPECT_EQ(none.ComputeExtents(), kEmptyBounds);
    none.RecalcExtents();
    EXPECT_EQ(none.GetExtents(), kEmptyBounds);
    PathLog is;
    // Without points the rotated bounds are a zero rectangle, not the kEmptyBounds value that the
    // extents use.
    EXPECT_EQ(none.GetRotatedBounds(&is, 30), CRect(0, 0, 0, 0));

    PointsShape shape({{0, 0}, {10, 20}});
    shape.SetPenWidth(3); // truncated to 3, half of it 1.5
    shape.SetPenEndCap1(1); // arrowhead: reach 5 at weight 3? no: 7 by 4, so 7
    shape.RecalcExtents();
    // The growth is the reach of the mark plus half the pen, 7 + 1.5 = 8.5, and is applied on each
    // side: the top goes from 0 to about -8.5, the right from 20 to about 28.5.
    const float grow = 7 + 1.5f;
    EXPECT_FLOAT_EQ(shape.GetExtents().top, 1.0f / 65536 - grow);
    EXPECT_FLOAT_EQ(shape.GetExtents().right, 20 - 1.0f / 65536 + grow);
    EXPECT_FLOAT_EQ(GetEndMarksExtent(shape.fPenModel), 7);
}

TEST(CQLShapeTest, RotatedBoundsOfPoints)
{
    PointsShape shape({{0, 0}, {10, 20}});
    PathLog is; // scale 1, output factor 1
    EXPECT_EQ(shape.GetRotatedBounds(&is, 0), CRect(0, 0, 10, 20));
    // A quarter turn against the shape's own angle swaps the axes.
    shape.fAngle = 90;
    // The points span 10 in v and 20 in h; after the quarter turn the height is 20 and the width
    // 10.
    const CRect r = shape.GetRotatedBounds(&is, 0);
    EXPECT_EQ(r.bottom - r.top, 20);
    EXPECT_EQ(r.right - r.left, 10);
}

TEST(CQLShapeTest, RedrawBoundsAndInvalidation)
{
    PointsShape shape({{0, 0}, {10, 20}});
    // The extent is set by hand to the bare box, so the margins below are those of GetRedrawBounds
    // alone.
    shape.fExtent = CoordRect(0, 0, 10, 20);
    EXPECT_EQ(shape.GetRedrawBounds(), CoordRect(-4.5f, -4.5f, 14.5f, 24.5f));
    shape.Invalidate(); // no surface manager: nothing happens

    RecordingLayer layer;
    shape.SetSurfaceManager(&layer);
    shape.Invalidate();
    ASSERT_EQ(layer.fInvalidated.size(), 1u);
    // The redraw bounds are rounded first, -4.5 to -4, 14.5 to 15 and 24.5 to 25, and then widened
    // by 16 on each side.
    EXPECT_EQ(layer.fInvalidated[0], CRect(-4 - 16, -4 - 16, 15 + 16, 25 + 16));
    layer.fZoomLineWeights = true;
    // With zoomed line weights the 16 is multiplied by the zoom: 16 * 2.5 = 40.
    layer.fZoom = 2.5f;
    shape.Invalidate();
    EXPECT_EQ(layer.fInvalidated[1], CRect(-4 - 40, -4 - 40, 15 + 40, 25 + 40));

    TestContainer group;
    group.fExtent = CoordRect(0, 0, 10, 20);
    // A container gets a wider margin than a plain shape: 24 on each side with no surface manager,
    // 17 with this one at scale 2.
    EXPECT_EQ(group.GetRedrawBounds(), CoordRect(-24, -24, 34, 44));
    layer.fScale = 2;
    layer.fZoomLineWeights = false;
    group.SetSurfaceManager(&layer);
    EXPECT_EQ(group.GetRedrawBounds(), CoordRect(-17, -17, 27, 37));
}

TEST(CQLShapeTest, OffsetMovesPointsNotTheDatum)
{
    PointsShape shape({{0, 0}, {10, 20}});
    shape.fDatum = CoordPoint(1, 1);
    shape.Offset(CoordPoint(5, -5));
    EXPECT_EQ(shape.GetShapePoint(1), CoordPoint(15, 15));
    EXPECT_EQ(shape.GetDatum(), CoordPoint(1, 1));
    // The extents follow the move: the lower point is now at v = 15, and half of the default pen
    // width adds 0.5.
    EXPECT_FLOAT_EQ(shape.GetExtents().bottom, 15.5f - 1.0f / 65536);
}

TEST(CQLShapeTest, OwnersAndCopies)
{
    TestContainer outer, inner;
    PointsShape member;
    inner.SetOwner(&outer);
    member.SetOwner(&inner);
    // The search climbs from member through inner to outer. A shape without an owner is its own
    // top owner.
    EXPECT_EQ(member.GetTopOwner(), &outer);
    EXPECT_EQ(outer.GetTopOwner(), &outer);

    // Texts and bitmaps keep the copied flag word and post no pen style.
    PointsShape source({{1, 2}});
    source.fShapeType = 41;
    source.fFlags = 0x1C00;
    source.fFlags2 = 7;
    source.fAngle = 30;
    source.SetOwner(&inner);
    PropListElem link;
    link.fKey = 5;
    link.fDataSize = 3;
    // The link carries a data block, so the copy can be checked for duplicating the bytes and not
    // just the pointer.
    link.fData = NewDataBlock("abc", 3);
    source.InsertLink(link);
    // The copy posts while it is being constructed, before there is an object to name, so the log
    // is given no shape.
    NotificationLog log(nullptr);
    log.Watch({"PenStyleDidChange"});
    PointsShape text(source);
    EXPECT_EQ(log.Count("PenStyleDidChange"), 0);
    EXPECT_EQ(text.fFlags, 0x1C00);
    EXPECT_EQ(text.fFlags2, 7);
    EXPECT_EQ(text.GetOwner(), &inner);
    EXPECT_EQ(text.fAngle, 30);
    ASSERT_EQ(text.fLinks.GetCount(), 1u);
    EXPECT_NE(text.fLinks[0].fData, source.fLinks[0].fData); // each owns its block
    EXPECT_EQ(std::memcmp(text.fLinks[0].fData, "abc", 3), 0);

    source.fShapeType = 9;
    source.fFlags = 0x0800;
    // For type 9 the copy sets its style through the setter: 0x0800 reads as style 1 and is
    // written back as 0x0C00, with one post.
    PointsShape line(source);
    EXPECT_EQ(log.Count("PenStyleDidChange"), 1);
    EXPECT_EQ(line.GetPenStyle(), 1);
    EXPECT_EQ(line.fFlags & CQLShape::kPenStyleMask, 0x0C00);
}

TEST(CQLShapeTest, CopyFromMovesObjectInfoAndKeepsSecondFlags)
{
    RecordingLayer layer;
    PointsShape source({{1, 2}});
    source.fShapeType = 3;
    source.fFlags = 0x0008;
    source.fFlags2 = 4;
    source.SetObjectInfoField("Name", 0);
    source.SetSurfaceManager(&layer);
    PointsShape target;
    // A different value on each side shows whose flags survive. CopyFrom keeps the target's 9,
    // whereas the copy constructor in the test above takes the source's.
    target.fFlags2 = 9;
    target.CopyFrom(&source);
    EXPECT_EQ(target.fShapeType, 3);
    EXPECT_TRUE(target.IsLocked());
    EXPECT_EQ(target.fFlags2, 9);
    EXPECT_EQ(target.GetObjectInfoField(0), "Name");
    // The object info changes hands instead of being duplicated, so the source is left without it.
    EXPECT_TRUE(source.GetObjectInfoField(0).empty());
    EXPECT_EQ(target.GetSurfaceManager(), &layer);
}

TEST(CQLShapeTest, LinkTableStaysSortedWithOneEntryPerKey)
{
    PointsShape shape;
    for (int32_t key : {50, 10, 30, 10, 40}) {
        PropListElem e;
        e.fKey = key;
        // Key 10 is inserted twice, with 20 the first time and 21 the second, so the final value
        // tells that the later insert replaced the entry.
        e.fValue1 = key * 2 + (key == 10 && shape.FindLink(10) ? 1 : 0);
        shape.InsertLink(e);
    }
    std::vector<int32_t> keys;
    for (const PropListElem& e : shape.fLinks)
        keys.push_back(e.fKey);
    EXPECT_EQ(keys, std::vector<int32_t>({10, 30, 40, 50}));
    EXPECT_EQ(shape.FindLink(10)->fValue1, 21);
    shape.RemoveLink(30);
    // Key 31 is not in the table, and removing it has to leave the count at 3.
    shape.RemoveLink(31);
    EXPECT_EQ(shape.fLinks.GetCount(), 3u);
    EXPECT_EQ(shape.fLinks.fHandle[3].fKey, 0); // the freed slot is cleared
    EXPECT_EQ(shape.FindLink(40)->fValue1, 80);
    shape.ClearLinkTable();
    EXPECT_EQ(shape.fLinks.GetCount(), 0u);
    EXPECT_EQ(shape.fLinks.fAllocated, 0u);
}

TEST(CQLShapeTest, AttachedValues)
{
    PointsShape shape, area, perimeter;
    EXPECT_EQ(shape.GetAttachedArea(), nullptr);
    PropListElem a;
    a.fKey = CQLShape::kAreaLinkKey;
    // The two attached shapes are stored as addresses in the link itself, the area in fValue1 and
    // the perimeter in fValue2. Mixing up the fields would lose the shape.
    a.fValue1 = int64_t(reinterpret_cast<intptr_t>(&area));
    PropListElem p;
    p.fKey = CQLShape::kPerimeterLinkKey;
    p.fValue2 = int64_t(reinterpret_cast<intptr_t>(&perimeter));
    shape.InsertLink(a);
    shape.InsertLink(p);
    EXPECT_EQ(shape.GetAttachedArea(), &area);
    EXPECT_EQ(shape.GetAttachedPerimeter(), &perimeter);
    EXPECT_FALSE(shape.IsAttachedValueLocked());
    // One locked value is enough for the pair to count as locked.
    perimeter.SetLocked(true);
    EXPECT_TRUE(shape.IsAttachedValueLocked());

    std::vector<std::pair<CQLShape*, CQLShape*>> retargeted;
    // The hooks are lambdas without captures, so they reach the test's vectors through static
    // pointers, which are set anew on each run.
    static std::vector<std::pair<CQLShape*, CQLShape*>>* sRetargeted;
    static std::vector<CQLShape*>* sRefreshed;
    std::vector<CQLShape*> refreshed;
    sRetargeted = &retargeted;
    sRefreshed = &refreshed;
    ValueShapeHooks hooks;
    hooks.fRefresh = [](CQLShape* v) -> TidyUpTask* {
        sRefreshed->push_back(v);
        return nullptr;
    };
    hooks.fRetarget = [](CQLShape* v, CQLShape* m) { sRetargeted->emplace_back(v, m); };
    SetValueShapeHooks(hooks);

    PointsShape heir;
    // Both links move to the heir. Each value shape is then retargeted to its new owner and
    // refreshed, area before perimeter.
    heir.TakeAttachedValues(&shape);
    EXPECT_EQ(shape.fLinks.GetCount(), 0u);
    EXPECT_EQ(heir.GetAttachedArea(), &area);
    EXPECT_EQ(retargeted,
        (std::vector<std::pair<CQLShape*, CQLShape*>>({{&area, &heir}, {&perimeter, &heir}})));
    EXPECT_EQ(refreshed, (std::vector<CQLShape*>({&area, &perimeter})));

    refreshed.clear();
    // The refresh hook returns null for both values, so there is no task to hand back, yet both
    // must have been refreshed.
    EXPECT_EQ(heir.CreateTidyUpTask(nullptr, nullptr, 0), nullptr);
    EXPECT_EQ(refreshed, (std::vector<CQLShape*>({&area, &perimeter})));
    // The hooks in place write to vectors local to this test, so they must not outlive it.
    SetValueShapeHooks(ValueShapeHooks());
}

TEST(CQLShapeTest, AttributesRoundTrip)
{
    PointsShape shape({{0, 0}, {4, 4}});
    ShapeAttributes attributes;
    // A fresh attribute block starts at width 0 and opacity 0, unlike the pen of a new shape, so
    // the values read below must come from GetAttributes.
    EXPECT_EQ(attributes.fPenModel.GetWidth(), 0.0f);
    EXPECT_EQ(attributes.fFillModel.fOpacity, 0.0f);
    attributes.fMixed = 1;
    shape.SetPenStyle(2);
    shape.GetAttributes(&attributes);
    EXPECT_EQ(attributes.fMixed, 0);
    EXPECT_EQ(attributes.fPenStyle, 2);
    EXPECT_EQ(attributes.fPenModel.fFillIndex, 2);
    shape.GetAttributes(nullptr);

    RecordingLayer layer;
    shape.SetSurfaceManager(&layer);
    attributes.fPenModel.SetWidth(5);
    attributes.fPenStyle = 3;
    shape.SetAttributes(attributes, &layer);
    EXPECT_EQ(shape.GetPenWidth(), 5.0f);
    EXPECT_EQ(shape.GetPenStyle(), 3);
    EXPECT_FLOAT_EQ(shape.GetExtents().top, -2.5f + 1.0f / 65536); // recalculated
    // Width and style change together but the layer is invalidated once for the whole set.
    EXPECT_EQ(layer.fInvalidated.size(), 1u);
}

TEST(LineEndsTest, ReachOfEndMarks)
{
    PenModel pen;
    pen.SetWidth(1);
    EXPECT_EQ(GetEndMarksExtent(pen), 0);
    pen.SetEndCaps(1, 0);
    EXPECT_EQ(GetEndMarksExtent(pen), 5); // length 5 beats width 3
    pen.SetEndCaps(1, 12);
    // The ratio scales only the second mark: 9 * 0.5 = 4.5, which is less than the 5 of the first,
    // and the larger reach wins.
    pen.SetEndCap2Ratio(0.5f);
    EXPECT_EQ(GetEndMarksExtent(pen), 5); // tick 9 at half size
    pen.SetWidth(16);
    EXPECT_EQ(GetEndMarksExtent(pen), 34);
    pen.SetWidth(14.5f); // no group for weight 14: weight 1
    EXPECT_EQ(GetEndMarksExtent(pen), 5);
    pen.SetEndCaps(-3, 99); // codes no table holds
    EXPECT_EQ(GetEndMarksExtent(pen), 0);
    EXPECT_EQ(LookupEndCapStyle(14, 7).fVariant, 8);
    EXPECT_EQ(LookupEndCapStyle(3, 13).fInset, 10);
}

} // namespace
