/*
 * Checks area and perimeter labels on real rectangles and groups: showing, hiding, removing,
 * pinning, dragging, copying and the text of their values. SetUp saves four global hook tables
 * before installing the label hooks, and TearDown puts them back once the shapes are gone. A label
 * and its shape refer to each other, and a label that is not pinned follows when the shape's
 * RecalcExtents runs after a change. Labels taken out of the layer are handed to fKept so that
 * they still get deleted.
 */
#include "engine/actions/ValueLabelActions.h"
#include "engine/actions/DragAction.h"
#include "engine/actions/DuplicateAction.h"
#include "engine/actions/EditingSupport.h"
#include "engine/dimensions/CQLArea.h"
#include "engine/dimensions/CQLPerimeter.h"
#include "engine/dimensions/DimensionLayerServices.h"
#include "engine/dimensions/ValueFormatting.h"
#include "engine/document/ValueShapeQueries.h"
#include "engine/shapes/CQLGroupShape.h"
#include "engine/shapes/CQLRectangle.h"

#include "engine/shapes/ShapeTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

CoordPoint Centre(const CoordRect& r)
{
    // CoordPoint takes v before h, so the vertical middle comes first.
    return CoordPoint((r.top + r.bottom) / 2, (r.left + r.right) / 2);
}

class ValueLabels : public testing::Test {
protected:
    void SetUp() override
    {
        fSavedValues = GetValueShapeHooks();
        fSavedQueries = GetValueShapeQueries();
        fSavedEditing = GetEditingHooks();
        fSavedServices = GetDimensionLayerServices();
        InstallValueLabelHooks();
    }
    void TearDown() override
    {
        // Labels go first: they name their shapes.
        std::vector<CQLShape*> all(fKept);
        // Unlinking makes the next shape the first one, so the loop ends when the layer is empty.
        while (CQLShape* s = fLayer.GetFirstShape()) {
            fLayer.UnlinkShape(s);
            all.push_back(s);
        }
        // Label returns null for anything but a label, and the pointer serves as the yes or no of
        // the partition.
        std::stable_partition(all.begin(), all.end(), [](CQLShape* s) { return Label(s); });
        for (CQLShape* s : all) {
            // The members are in the list as well and are deleted by this loop, so the group is
            // emptied before it goes.
            if (s->IsContainer())
                s->SetShapeCount(0);
            s->PrepareForDelete(&fLayer);
            delete s;
        }
        // Restored only after the deletions, so the shapes are torn down under the same hooks they
        // lived with.
        SetValueShapeHooks(fSavedValues);
        SetValueShapeQueries(fSavedQueries);
        SetEditingHooks(fSavedEditing);
        SetDimensionLayerServices(fSavedServices);
    }

    // A rectangle in the layer, top-left (v, h), w wide and h high.
    CQLRectangle* Rect(float v, float h, float w, float ht)
    {
        auto* rect = new CQLRectangle(10);
        // The rectangle is given as top, left, bottom, right. The extents are stale until
        // RecalcExtents runs after the four points are set.
        for (int i = 0; i < 4; ++i)
            rect->SetShapePoint(i, GetRectCorner(CoordRect(v, h, v + ht, h + w), i));
        rect->SetSurfaceManager(&fLayer);
        rect->RecalcExtents();
        fLayer.AddShape(rect, nullptr, Layer::kAddInFront, true);
        return rect;
    }

    static CQLDependentValueShape* Label(CQLShape* shape)
    {
        return dynamic_cast<CQLDependentValueShape*>(shape);
    }

    shape_test::RecordingLayer fLayer;
    // Labels outside the layer that TearDown must delete. One that returns to the layer has to
    // leave this list, or it would be deleted twice.
    std::vector<CQLShape*> fKept;
    ValueShapeHooks fSavedValues;
    ValueShapeQueries fSavedQueries;
    EditingHooks fSavedEditing;
    DimensionLayerServices fSavedServices;
};

TEST_F(ValueLabels, FollowingPinnedAndFollowingAgain)
{
    CQLRectangle* rect = Rect(0, 0, 100, 50);
    auto* label = Label(ShowArea(&fLayer, rect));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(rect->GetAttachedArea(), label);
    EXPECT_EQ(label->fShapeType, 74);
    EXPECT_EQ(label->GetLabelFlags() & 0x1FF, 0x7);
    // The centre of a shape 50 high and 100 wide at the origin: v 25, h 50.
    EXPECT_EQ(label->GetLabelPosition(), CoordPoint(25, 50));
    EXPECT_EQ(QueryMeasuredShape(label), rect);
    EXPECT_EQ(fLayer.GetFirstShape(), rect);
    EXPECT_EQ(rect->fNext, label); // just in front of its shape

    rect->Offset(CoordPoint(10, 20));
    rect->RecalcExtents();
    EXPECT_EQ(label->GetLabelPosition(), CoordPoint(35, 70));

    label->SetPinned(true);
    EXPECT_EQ(label->GetLabelPosition(), CoordPoint(35, 70));
    // The rectangle's centre moves on to (45, 90), but the pinned label stays at (35, 70).
    rect->Offset(CoordPoint(10, 20));
    rect->RecalcExtents();
    EXPECT_EQ(label->GetLabelPosition(), CoordPoint(35, 70));

    // From here the label keeps its distance of (-10, -20) from the centre (45, 90). Moving the
    // shape by -5 puts the centre at (40, 90) and the label at (30, 70).
    label->SetPinned(false);
    EXPECT_EQ(label->GetLabelPosition(), CoordPoint(35, 70)); // no jump
    rect->Offset(CoordPoint(-5, 0));
    rect->RecalcExtents();
    EXPECT_EQ(label->GetLabelPosition(), CoordPoint(30, 70));
}

TEST_F(ValueLabels, ShowingTwiceLeavesOneAndASecondLabelSitsBelow)
{
    CQLRectangle* rect = Rect(0, 0, 100, 50);
    CQLShape* area = ShowArea(&fLayer, rect);
    ASSERT_NE(area, nullptr);
    EXPECT_TRUE(CannotShowArea(rect));
    EXPECT_TRUE(CannotShowArea(area)); // labels get no labels
    // The second request returns null and adds nothing, so the count stays at the rectangle and
    // one label.
    EXPECT_EQ(ShowArea(&fLayer, rect), nullptr);
    EXPECT_EQ(Layer::CountShapes(&fLayer), 2u);

    EXPECT_FALSE(CannotShowPerimeter(rect));
    auto* perimeter = Label(ShowPerimeter(&fLayer, rect));
    ASSERT_NE(perimeter, nullptr);
    EXPECT_EQ(perimeter->fShapeType, 75);
    const CoordRect bounds = area->GetRedrawBounds();
    CoordPoint below = Centre(area->GetExtents());
    // The second label takes the centre of the first one's extents, moved down by the height of
    // its redraw bounds.
    below.v += bounds.bottom - bounds.top;
    EXPECT_NEAR(perimeter->GetLabelPosition().v, below.v, 1e-3);
    EXPECT_NEAR(perimeter->GetLabelPosition().h, below.h, 1e-3);
    // Shows that the shift is a real one: with bounds of no height, both labels would sit at 25
    // and the comparison above would still hold.
    EXPECT_GT(below.v, 25);
    // The perimeter is 2 * (100 + 50) = 300 and the area 100 * 50 = 5000.
    EXPECT_NEAR(perimeter->fValue, 300, 1e-6);
    EXPECT_NEAR(Label(area)->fValue, 5000, 1e-6);
}

TEST_F(ValueLabels, GroupsLabelTheirMembersNotThemselves)
{
    CQLRectangle* a = Rect(0, 0, 10, 10);
    CQLRectangle* b = Rect(20, 20, 10, 10);
    auto* inner = new CQLGroupShape();
    inner->AddShape(b);
    auto* outer = new CQLGroupShape();
    outer->AddShape(a);
    outer->AddShape(inner);
    // The rectangles went into the layer when they were made. The groups are added too, so members
    // and groups all stand in the layer's list.
    fLayer.AddShape(inner, nullptr, Layer::kAddInFront, true);
    fLayer.AddShape(outer, nullptr, Layer::kAddInFront, true);

    ShowAreaForShapes(&fLayer, outer);
    ASSERT_NE(a->GetAttachedArea(), nullptr);
    ASSERT_NE(b->GetAttachedArea(), nullptr);
    EXPECT_EQ(outer->GetAttachedArea(), nullptr);
    EXPECT_EQ(inner->GetAttachedArea(), nullptr);
    // Each label joins its shape's group.
    EXPECT_EQ(a->GetAttachedArea()->GetOwner(), outer);
    EXPECT_EQ(b->GetAttachedArea()->GetOwner(), inner);
    // Counts a, inner and the label of a. The label of b counts only in inner.
    EXPECT_EQ(outer->GetShapeCount(), 3);
    EXPECT_EQ(inner->GetShapeCount(), 2);

    // Removing through the group takes them out again.
    ShapePositionMap positions;
    // Fetched before the removal, which clears the links that lead to the labels.
    CQLShape* labelA = a->GetAttachedArea();
    CQLShape* labelB = b->GetAttachedArea();
    RemoveAreaForShapes(&fLayer, outer, &positions);
    // Removal does not delete the labels, so the test takes charge of them.
    fKept = {labelA, labelB};
    EXPECT_EQ(a->GetAttachedArea(), nullptr);
    EXPECT_EQ(b->GetAttachedArea(), nullptr);
    EXPECT_EQ(outer->GetShapeCount(), 2);
    EXPECT_EQ(inner->GetShapeCount(), 1);
}

TEST_F(ValueLabels, HiddenLabelGoesStaleAndShowsTheNewValue)
{
    CQLRectangle* rect = Rect(0, 0, 10, 10);
    CQLShape* shown = ShowArea(&fLayer, rect);
    ShapePositionMap positions;
    // Hiding hands back the same label, unlinked from the rectangle and out of the layer, and
    // positions keeps what RestoreArea needs to put it back.
    auto* label = Label(HideArea(&fLayer, rect, &positions));
    ASSERT_EQ(label, shown);
    fKept = {label};
    EXPECT_FALSE(label->IsShown());
    EXPECT_EQ(rect->GetAttachedArea(), nullptr);
    EXPECT_EQ(Layer::CountShapes(&fLayer), 1u);
    EXPECT_TRUE(CannotHideArea(rect));

    // Now 20 high and 10 wide, so the area goes from 100 to 200.
    for (int i = 0; i < 4; ++i)
        rect->SetShapePoint(i, GetRectCorner(CoordRect(0, 0, 20, 10), i));
    rect->RecalcExtents();
    // On a hidden label this only sets the stale flag; the old value of 100 stays until the label
    // is shown.
    label->RefreshValue();
    EXPECT_TRUE(label->GetLabelFlags() & CQLDependentValueShape::kStaleFlag);
    EXPECT_DOUBLE_EQ(label->fValue, 100);

    RestoreArea(&fLayer, rect, label, &positions);
    // The label is in the layer again, where TearDown will find it.
    fKept.clear();
    EXPECT_TRUE(label->IsShown());
    EXPECT_FALSE(label->GetLabelFlags() & CQLDependentValueShape::kStaleFlag);
    EXPECT_DOUBLE_EQ(label->fValue, 200);
    EXPECT_EQ(rect->GetAttachedArea(), label);
    EXPECT_EQ(rect->fNext, label);
    // Shown again where it was, and following from there.
    EXPECT_EQ(label->GetLabelPosition(), CoordPoint(5, 5));
    EXPECT_TRUE(label->IsRelative());
}

TEST_F(ValueLabels, DraggingMovesTheLabelUnlessItsShapeMovesToo)
{
    CQLRectangle* rect = Rect(0, 0, 10, 10);
    auto* label = Label(ShowArea(&fLayer, rect));
    DragAction drag(&fLayer, CoordPoint(3, 4));
    GetEditingHooks().fDragAnnotation(&drag, label, CoordPoint(3, 4));
    // From the centre (5, 5) by (3, 4).
    EXPECT_EQ(label->GetLabelPosition(), CoordPoint(8, 9));
    // A selected shape moves in the same drag and takes its label along, so the hook leaves the
    // label alone; otherwise it would move twice.
    rect->SetSelected(true);
    GetEditingHooks().fDragAnnotation(&drag, label, CoordPoint(3, 4));
    EXPECT_EQ(label->GetLabelPosition(), CoordPoint(8, 9));

    // Detached, it is a free label where it stands.
    GetEditingHooks().fDetachValue(label);
    EXPECT_EQ(rect->GetAttachedArea(), nullptr);
    EXPECT_EQ(label->GetMeasuredShape(), nullptr);
    EXPECT_EQ(label->GetLabelPosition(), CoordPoint(8, 9));
}

TEST_F(ValueLabels, ALabelIsCopiedOnlyWithItsShape)
{
    CQLRectangle* rect = Rect(0, 0, 10, 10);
    auto* label = Label(ShowArea(&fLayer, rect));
    DuplicateParams params;
    params.fOffset = CoordPoint(100, 0);
    DuplicateAction alone(&fLayer, &fLayer, params);
    // No copy of the rectangle is mapped in these parameters, so there is nothing for a copied
    // label to measure and Clone gives null.
    EXPECT_EQ(label->Clone(&alone), nullptr);

    auto copy = std::make_unique<CQLRectangle>(*rect);
    copy->Offset(CoordPoint(100, 0));
    copy->RecalcExtents();
    copy->SetSelected(true);
    // Entered before the second action is built from the parameters. The label looks up its
    // rectangle here to find the copy to attach to.
    AddShapeMapping(params, rect, copy.get());
    DuplicateAction both(&fLayer, &fLayer, params);
    std::unique_ptr<CQLShape> made(label->Clone(&both));
    auto* copied = Label(made.get());
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->GetMeasuredShape(), copy.get());
    EXPECT_EQ(copy->GetAttachedArea(), copied);
    // The original sits at (5, 5) and the copied rectangle is 100 further down, so the new label
    // stands at its centre.
    EXPECT_EQ(copied->GetLabelPosition(), CoordPoint(105, 5));
    // The label is destroyed before the rectangle copy, so the link is cut first and copy is not
    // left pointing at a deleted label.
    copied->DetachFromShape();
}

TEST_F(ValueLabels, FormatsByDisplayCode)
{
    struct Case {
        int32_t display;
        bool area;
        double value;
        const char* text;
    };
    // An inch is 254 units and a square inch 254 * 254 = 64516. Code 8 changes to feet from 12
    // inches: 3022.6 / 254 = 11.90 in, but 3048 / 254 = 12 gives 1.00 ft. For areas the change
    // comes at 144 square inches. Code 6 stays in feet, so 6 inches read 0.50 ft. In metric, 10000
    // units make a metre, so 25000 reads 2.50 m and an area of 3e8 is 3.00 m. Codes 0, 1 and 11
    // give empty text.
    const Case cases[] = {
        {8, false, 3022.6, "11.90 in"},
        {8, false, 3048, "1.00 ft"},
        {9, true, 143 * 64516.0, "143.00 in"},
        {8, true, 144 * 64516.0, "1.00 ft"},
        {7, false, 254, "1.00 in"},
        {10, true, 64516, "1.00 in"},
        {6, false, 254 * 6, "0.50 ft"},
        {2, false, 25000, "2.50 m"},
        {2, true, 3e8, "3.00 m"},
        {3, false, 1500, "1.50 dm"},
        {4, true, 20000, "2.00 cm"},
        {5, false, 25, "2.50 mm"},
        {0, false, 100, ""},
        {1, true, 100, ""},
        {11, false, 100, ""},
    };
    for (const Case& c : cases) {
        const DimUnitDS units {c.display, 10, 1, 2};
        EXPECT_EQ(
            c.area ? FormatAreaValue(units, c.value) : FormatLengthValue(units, c.value), c.text)
            << c.display << " " << c.value;
    }
}

} // namespace
