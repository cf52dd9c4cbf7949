/*
 * Checks grouping, ungrouping and a flip that relies on both. GroupSelectedShapes works on the
 * layer's selection, returns the new group or null, and gives the reason for a refusal through an
 * optional output. UngroupSelectedShapes hands the removed groups back to the caller in an array.
 * The fixture saves and restores the editing hooks, because some tests install others.
 */
#include "engine/actions/EditTestSupport.h"

#include "engine/actions/GroupCommands.h"
#include "engine/shapes/CQLGroupShape.h"
#include "engine/undo/FlipUndoInfo.h"

using namespace edit_test;

namespace {

class GroupCommands : public ::testing::Test {
protected:
    GroupCommands() { fSavedHooks = GetEditingHooks(); }
    ~GroupCommands() override { SetEditingHooks(fSavedHooks); }
    CQLShape* Line(float h = 0) { return fLayer.Add(NewLine(0, h, 1, h + 1)); }
    void Select(std::initializer_list<CQLShape*> shapes)
    {
        fLayer.DeselectAll();
        for (CQLShape* s : shapes)
            fLayer.SelectShape(s, false);
    }

    EditingHooks fSavedHooks;
    EditLayer fLayer;
};

TEST_F(GroupCommands, OnePlainShapeGroupsButOneGroupOrOneTextDoesNot)
{
    CQLShape* line = Line();
    CQLShape* text = Line(5);
    text->fShapeType = 41;
    Select({line});
    // The -1 shows whether the output is written: success leaves it alone, a lone group or lone
    // type 41 shape sets 0, and a selection of locked shapes sets 1.
    int cannot = -1;
    CQLShape* group = GroupSelectedShapes(&fLayer, false, &cannot);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(cannot, -1);
    EXPECT_EQ(group->GetShapeCount(), 1);
    EXPECT_EQ(line->GetOwner(), group);
    EXPECT_EQ(ListOf(fLayer).front(), group);
    EXPECT_EQ(fLayer.GetSelectionCount(), 1u);
    EXPECT_TRUE(group->IsSelected());

    for (CQLShape* alone : {group, text}) {
        Select({alone});
        cannot = -1;
        EXPECT_EQ(GroupSelectedShapes(&fLayer, false, &cannot), nullptr);
        EXPECT_EQ(cannot, 0);
    }
    line->SetLocked(true);
    text->SetLocked(true);
    group->SetLocked(true);
    Select({group, text});
    EXPECT_EQ(GroupSelectedShapes(&fLayer, false, &cannot), nullptr);
    EXPECT_EQ(cannot, 1);
}

TEST_F(GroupCommands, GroupStandsBeforeItsFirstMemberAndUngroupFreesTheMembers)
{
    CQLShape* back = Line(0);
    CQLShape* a = Line(2);
    CQLShape* b = Line(4);
    // Selected as b, a, yet the members come out as a, b: the layer's order decides, not the order
    // of selection.
    Select({b, a});
    CQLShape* group = GroupSelectedShapes(&fLayer, false, nullptr);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(ListOf(fLayer), (std::vector<CQLShape*> {back, group, a, b}));
    EXPECT_EQ(group->GetShape(0), a);
    EXPECT_EQ(group->GetShape(1), b);

    ShapeArray removed;
    ShapePositionMap positions;
    UngroupSelectedShapes(&fLayer, &removed, &positions);
    ASSERT_EQ(removed.GetCount(), 1u);
    EXPECT_EQ(removed[0], group);
    EXPECT_EQ(ListOf(fLayer), (std::vector<CQLShape*> {back, a, b}));
    EXPECT_EQ(a->GetOwner(), nullptr);
    EXPECT_TRUE(a->IsSelected() && b->IsSelected());
    // The group has left the layer and now belongs to the test. It is emptied first because its
    // members live on in the layer, which deletes them itself.
    group->SetShapeCount(0);
    delete group;
}

CQLShape* gFreed = nullptr;

TEST_F(GroupCommands, UngroupingAGroupAndAnAreaLabelOnlyFreesTheLabel)
{
    CQLShape* a = Line(0);
    Select({a});
    CQLShape* group = GroupSelectedShapes(&fLayer, false, nullptr);
    CQLShape* label = Line(8);
    label->fShapeType = 74;
    EditingHooks hooks = GetEditingHooks();
    // The lambda captures nothing and reports through this global, so any earlier value is cleared
    // first.
    gFreed = nullptr;
    hooks.fDetachValue = [](CQLShape* value) { gFreed = value; };
    SetEditingHooks(hooks);
    Select({group, label});
    ShapeArray removed;
    // With a type 74 label in the selection, the label alone is released. The group keeps its
    // member and its place, and nothing is reported as removed.
    UngroupSelectedShapes(&fLayer, &removed, nullptr);
    EXPECT_EQ(gFreed, label);
    EXPECT_EQ(removed.GetCount(), 0u);
    EXPECT_EQ(a->GetOwner(), group);
    EXPECT_EQ(ListOf(fLayer).front(), group);
}

TEST_F(GroupCommands, FlippingSeveralShapesRunsThroughATemporaryGroup)
{
    // Supplies the hooks for grouping and ungrouping around the flip; the fixture's destructor
    // takes them out again.
    InstallGroupEditingHooks();
    CQLShape* a = Line(0); // h 0 to 1
    CQLShape* b = Line(9); // h 9 to 10
    Select({a, b});
    FlipUndoInfo flip(&fLayer, FlipAction::kHorizontal);
    flip.Do();
    // The temporary group must be gone from the list and the order unchanged.
    EXPECT_EQ(ListOf(fLayer), (std::vector<CQLShape*> {a, b}));
    // Mirrored about the joint centre, h = 5.
    EXPECT_FLOAT_EQ(a->GetShapePoint(0).h, 10);
    // The lines span h 0 to 10, so h maps to 10 - h and b's end goes from 10 to 0.
    EXPECT_FLOAT_EQ(b->GetShapePoint(1).h, 0);
    EXPECT_EQ(a->GetOwner(), nullptr);
    flip.UndoRedo();
    EXPECT_FLOAT_EQ(a->GetShapePoint(0).h, 0);
    EXPECT_EQ(ListOf(fLayer).size(), 2u);
}

} // namespace
