/*
 * Checks the fill that a shape carries: its defaults, its setters, how it is copied, and the
 * outline the shape hands to a region. A log attached to the shape shows which setters announce a
 * change and which stay silent. The last test records path operations as text and compares them
 * for several combinations of options.
 */
#include "ShapeTestSupport.h"

using namespace shape_test;

namespace {

TEST(CQLFillShapeTest, NewFillIsOpaqueWhite)
{
    PointsFillShape shape;
    const FillModel fill = shape.GetFillModel();
    EXPECT_EQ(fill.fFillType, 1);
    EXPECT_EQ(fill.fFillIndex, 1);
    EXPECT_TRUE(fill.IsWhite());
    EXPECT_EQ(fill.fOpacity, 1.0f);
    EXPECT_EQ(shape.GetFillOpacity(), 1.0f);
}

TEST(CQLFillShapeTest, FillSettersAndNotifications)
{
    PointsFillShape shape;
    NotificationLog log(&shape);
    log.Watch({"FillModelDidChange", "FillOpacityDidChange"});
    shape.SetFillModel(shape.GetFillModel());
    EXPECT_EQ(log.Count("FillModelDidChange"), 1); // always
    // The opacity is 1 already, and unlike SetFillModel this setter stays silent when nothing
    // changes.
    shape.SetFillOpacity(1);
    EXPECT_EQ(log.Count("FillOpacityDidChange"), 0);
    shape.SetFillOpacity(0.25f);
    EXPECT_EQ(log.Count("FillOpacityDidChange"), 1);
    // These three setters change the fill without either notification, so the log stays at the two
    // entries made above.
    shape.AssignFillModel(FillModel(2, 4, 0.5f, 1.0f));
    shape.SetFillIndex(5);
    shape.SetFillType(1);
    EXPECT_EQ(log.fNames.size(), 2u);
    EXPECT_EQ(shape.GetFillModel().fFillIndex, 5);
    EXPECT_EQ(shape.GetFillModel().fFillType, 1);

    FillModel withReserved(1, 1, 0.0f, 1.0f);
    withReserved.fFillReserved = 9;
    shape.SetFillModel(withReserved);
    EXPECT_EQ(shape.fFillModel.fFillReserved, 9); // assigned whole
    // The getter's copy has the reserved value cleared, while the 9 remains in the shape's own
    // field.
    EXPECT_EQ(shape.GetFillModel().fFillReserved, 0); // handed out as a copy
}

TEST(CQLFillShapeTest, EnumeratesPenThenFill)
{
    PointsFillShape shape;
    std::vector<int> kinds;
    // Kind 0 is the pen and kind 1 the fill. The callback receives pointers to the shape's own
    // models, so what it writes takes effect at once.
    shape.EnumerateFillModels([&](FillModel* fill, int* kind) {
        kinds.push_back(*kind);
        fill->fOpacity = 0.5f;
    });
    EXPECT_EQ(kinds, std::vector<int>({0, 1}));
    EXPECT_EQ(shape.GetPenOpacity(), 0.5f); // changes stay in the shape
    EXPECT_EQ(shape.GetFillOpacity(), 0.5f);
}

TEST(CQLFillShapeTest, SupportedAttributesAndCopies)
{
    PointsFillShape shape;
    // Of the kinds 0 to 7 this leaves 0, 1, 3, 6 and 7 as supported.
    for (int kind = 0; kind < 8; ++kind)
        EXPECT_EQ(shape.SupportsAttribute(kind), kind != 2 && kind != 4 && kind != 5) << kind;

    PointsFillShape source;
    source.AssignFillModel(FillModel(1, 3, 0.25f, 0.5f));
    PointsFillShape target;
    // The fill has to come across both ways, by CopyFrom into an existing shape and by the copy
    // constructor.
    target.CopyFrom(&source);
    EXPECT_EQ(target.GetFillModel(), source.GetFillModel());
    PointsFillShape copy(source);
    EXPECT_EQ(copy.GetFillModel(), source.GetFillModel());
    EXPECT_EQ(copy.fHeaderMark, 0);
}

TEST(CQLFillShapeTest, OutlineForRegions)
{
    PointsFillShape shape({{0, 1}, {2, 3}, {4, 5}});
    struct Case {
        bool continuePath, newSubpath, reverse;
        std::vector<std::string> ops;
    };
    // Points are given vertical first but logged horizontal first, so {0, 1} reads "1,0". A
    // continued path has no begin or close, and it leaves out the first point unless a new subpath
    // is asked for, which moves there. Reverse runs from the last point to the first.
    const Case cases[] = {
        {false, false, false, {"begin", "move 1,0", "line 3,2", "line 5,4", "close"}},
        {false, false, true, {"begin", "move 5,4", "line 3,2", "line 1,0", "close"}},
        {true, false, false, {"line 3,2", "line 5,4"}},
        {true, true, true, {"move 5,4", "line 3,2", "line 1,0"}},
    };
    for (const Case& c : cases) {
        PathLog is;
        BezierPathOptions options;
        options.fContinuePath = c.continuePath;
        options.fNewSubpath = c.newSubpath;
        options.fReverse = c.reverse;
        shape.AddOutlineToRegion(&is, &options);
        EXPECT_EQ(is.fOps, c.ops);
    }
}

} // namespace
