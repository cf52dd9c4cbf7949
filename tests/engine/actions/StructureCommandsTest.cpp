/*
 * Runs the z-order commands and the delete action on an EditLayer and compares the layer's shape
 * list, which runs from back to front, with the expected order. The fixture swaps in a
 * measured-shape query that looks shapes up in gMeasured, so a plain line can play the part of an
 * area value. The helpers add shapes in list order, Select sets the selection, and then one
 * command runs. The query table and the map are global, so the fixture's destructor puts both
 * back.
 */
#include "engine/actions/EditTestSupport.h"

#include "engine/actions/DeleteAction.h"
#include "engine/actions/ZOrderCommands.h"
#include "engine/document/ValueShapeQueries.h"

#include <map>

using namespace edit_test;

namespace {

std::map<CQLShape*, CQLShape*> gMeasured;
CQLShape* MeasuredShape(CQLShape* value)
{
    auto it = gMeasured.find(value);
    return it == gMeasured.end() ? nullptr : it->second;
}

class StructureCommands : public ::testing::Test {
protected:
    StructureCommands()
    {
        // The whole table is copied and one entry replaced, so the other queries keep their
        // behaviour.
        fSavedQueries = GetValueShapeQueries();
        ValueShapeQueries q = fSavedQueries;
        q.fMeasuredShape = &MeasuredShape;
        SetValueShapeQueries(q);
    }
    ~StructureCommands() override
    {
        SetValueShapeQueries(fSavedQueries);
        // The map outlives the test, and a later shape could get the same address as a stale key.
        gMeasured.clear();
    }
    CQLShape* Line() { return fLayer.Add(NewLine(0, 0, 1, 1)); }
    // An area value of the shape, just after it.
    CQLShape* ValueOf(CQLShape* measured)
    {
        CQLShape* v = NewLine(0, 0, 1, 1);
        v->fShapeType = 74;
        // The value goes directly in front of its measured shape, so the list reads measured,
        // value.
        fLayer.AddShape(v, measured, Layer::kAddInFrontOf | Layer::kAddKeepSelection, true);
        gMeasured[v] = measured;
        return v;
    }
    TestGroup* GroupOf(std::initializer_list<CQLShape*> members)
    {
        auto* g = new TestGroup;
        // The group goes just behind its first member, giving g, m1, m2. The members must already
        // be in the layer and the list must not be empty, because its first element is read here.
        fLayer.AddShape(g, *members.begin(), Layer::kAddBehind | Layer::kAddKeepSelection, true);
        for (CQLShape* m : members) {
            g->fMembers.push_back(m);
            m->SetOwner(g);
        }
        g->RecalcExtents();
        return g;
    }
    void Select(std::initializer_list<CQLShape*> shapes)
    {
        fLayer.DeselectAll();
        for (CQLShape* s : shapes)
            fLayer.SelectShape(s, false);
    }
    using List = std::vector<CQLShape*>;

    EditLayer fLayer;
    ValueShapeQueries fSavedQueries;
};

TEST_F(StructureCommands, BringToFrontKeepsRelativeOrderAndTheLogPutsShapesBack)
{
    CQLShape *a = Line(), *b = Line(), *c = Line(), *d = Line(), *e = Line();
    // Selected in the order d, b, yet b ends up behind d: the layer's order counts, not the order
    // of selecting.
    Select({d, b});
    ZOrderLog log;
    BringSelectionToFront(&fLayer, &log);
    EXPECT_EQ(ListOf(fLayer), (List {a, c, e, b, d}));
    // Replayed from the last entry to the first, because a recorded neighbour is back in its place
    // only once the later moves are undone.
    for (uint64_t k = log.GetCount(); k-- > 0;)
        fLayer.MoveShape(log[k].fShape, log[k].fNeighbour, log[k].fMode);
    EXPECT_EQ(ListOf(fLayer), (List {a, b, c, d, e}));
}

TEST_F(StructureCommands, GroupsTakeTheirMembersAlong)
{
    CQLShape *m1 = Line(), *m2 = Line(), *x = Line();
    TestGroup* g = GroupOf({m1, m2});
    Select({g});
    BringSelectionToFront(&fLayer, nullptr);
    EXPECT_EQ(ListOf(fLayer), (List {x, g, m1, m2}));
    SendSelectionToBack(&fLayer, nullptr);
    EXPECT_EQ(ListOf(fLayer), (List {g, m1, m2, x}));
    // Moving back past a group lands before the group, not among its members.
    Select({x});
    MoveSelectionBack(&fLayer, nullptr);
    EXPECT_EQ(ListOf(fLayer), (List {x, g, m1, m2}));
    Select({x});
    MoveSelectionForward(&fLayer, nullptr);
    EXPECT_EQ(ListOf(fLayer), (List {g, m1, m2, x}));
}

TEST_F(StructureCommands, MoveForwardStopsAtSelectedShapesAndPassesValues)
{
    CQLShape *c = Line(), *a = Line(), *b = Line();
    Select({a, b});
    MoveSelectionForward(&fLayer, nullptr); // b is front-most, a has b in front
    EXPECT_EQ(ListOf(fLayer), (List {c, a, b}));

    CQLShape* t = Line();
    CQLShape* v = ValueOf(t);
    CQLShape* u = Line();
    Select({b});
    // The list is c, a, b, t, v, u. One step forward takes b past t and its value v together, not
    // between them.
    MoveSelectionForward(&fLayer, nullptr);
    EXPECT_EQ(ListOf(fLayer), (List {c, a, t, v, b, u}));
}

TEST_F(StructureCommands, AValueMovesOnlyWithItsMeasuredShape)
{
    CQLShape* t = Line();
    CQLShape* v = ValueOf(t);
    CQLShape* x = Line();
    Select({v});
    BringSelectionToFront(&fLayer, nullptr);
    EXPECT_EQ(ListOf(fLayer), (List {t, v, x}));
    EXPECT_FALSE(CanChangeZOrder(&fLayer, v));
    Select({t, v});
    EXPECT_TRUE(CanChangeZOrder(&fLayer, v));
    BringSelectionToFront(&fLayer, nullptr);
    EXPECT_EQ(ListOf(fLayer), (List {x, t, v}));
}

TEST_F(StructureCommands, LockedSelectionsDoNothing)
{
    CQLShape *a = Line(), *b = Line();
    a->SetLocked(true);
    Select({a});
    ZOrderLog log;
    BringSelectionToFront(&fLayer, &log);
    EXPECT_EQ(ListOf(fLayer), (List {a, b}));
    EXPECT_EQ(log.GetCount(), 0u);
}

TEST_F(StructureCommands, DeletingALayerDeletesEveryMemberOnce)
{
    CQLShape *m1 = Line(), *m2 = Line();
    GroupOf({m1, m2});
    Line();
    // The counter is static and shared by the tests, so only the difference counts.
    const int groups = TestGroup::sDeleted;
    fLayer.DeselectAll();
    DeleteAction(&fLayer).ApplyToLayer(true);
    EXPECT_EQ(fLayer.GetFirstShape(), nullptr);
    EXPECT_EQ(TestGroup::sDeleted, groups + 1); // a member deleted twice shows under ASan
}

CQLShape* gDetached = nullptr;

TEST_F(StructureCommands, DeletingAMeasuredShapeDetachesItsValue)
{
    const EditingHooks saved = GetEditingHooks();
    EditingHooks hooks = saved;
    hooks.fDetachValue = [](CQLShape* value) { gDetached = value; };
    SetEditingHooks(hooks);
    CQLShape* measured = Line();
    CQLShape* value = ValueOf(measured);
    PropListElem link;
    link.fKey = CQLShape::kAreaLinkKey;
    // The link holds the value's address as an integer, which GetAttachedArea turns back into a
    // pointer.
    link.fValue1 = int64_t(reinterpret_cast<intptr_t>(value));
    measured->InsertLink(link);
    ASSERT_EQ(measured->GetAttachedArea(), value);
    DeleteAction(&fLayer).ApplyToShape(measured);
    EXPECT_EQ(gDetached, value);
    // Only the measured shape is deleted; its value stays in the layer and is handed to the hook.
    EXPECT_EQ(ListOf(fLayer), (List {value}));
    SetEditingHooks(saved);
}

} // namespace
