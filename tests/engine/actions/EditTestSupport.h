/*
 * Supplies the building blocks of the edit tests: short ways to make points, lines and arrays, a
 * group class, hooks that group and ungroup, and a layer that deletes its contents. Group members
 * stand in the layer's list as well as in their group's member vector, so both the group and the
 * layer could delete them. Code that deletes a group must therefore empty it first if its members
 * are to live on.
 */
#pragma once

#include "engine/actions/EditingSupport.h"
#include "engine/actions/FlipAction.h"
#include "engine/document/Layer.h"
#include "engine/shapes/CQLLineShape.h"
#include "engine/shapes/CQLShape.h"
#include "engine/shapes/DBPoint.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace edit_test {

// The caller owns the line until a layer takes it. Its extents are calculated at once, so that a
// group can form the union of its members' extents.
inline CQLLineShape* NewLine(float v1, float h1, float v2, float h2)
{
    CoordPoint p(v1, h1), q(v2, h2);
    PenModel pen(1, 2, 0.0f, 1.0f);
    pen.SetWidth(1);
    auto* line = new CQLLineShape(&p, &q, &pen, 0);
    line->RecalcExtents();
    return line;
}

inline CoordPoint P(float v, float h)
{
    return CoordPoint(v, h);
}

// A group as the structure edits see one: it owns its members (and deletes them with it
// unless emptied first), and mirrors them about its own centre.
class TestGroup : public CQLShape {
public:
    TestGroup() { fShapeType = 51; }
    ~TestGroup() override
    {
        for (CQLShape* m : fMembers)
            delete m;
        ++sDeleted;
    }
    bool IsContainer() override { return true; }
    long GetShapeCount() override { return long(fMembers.size()); }
    // Shrinking drops pointers without deleting the members; a negative count empties the group.
    void SetShapeCount(long n) override { fMembers.resize(size_t(std::max(0L, n))); }
    CQLShape* GetShape(long i) override { return fMembers.at(size_t(i)); }
    CoordRect ComputeExtents() override
    {
        CoordRect r = kEmptyBounds;
        for (CQLShape* m : fMembers)
            r.Union(m->GetExtents());
        return r;
    }
    void RecalcExtents() override { fExtent = ComputeExtents(); }
    bool Flip(FlipAction* action) override
    {
        // The sums need fresh extents, and the extents are out of date again once the members have
        // moved. Subtracting from the sum of two edges mirrors a coordinate: edges 0 and 10 send h
        // = 1 to 9. A group with an owner leaves the sums alone, so nested groups mirror about the
        // outermost centre.
        RecalcExtents();
        if (!GetOwner())
            action->fMirrorSums
                = CoordPoint(fExtent.top + fExtent.bottom, fExtent.left + fExtent.right);
        action->ApplyToGroupMembers(this, true);
        RecalcExtents();
        return true;
    }
    std::vector<CQLShape*> fMembers;
    // Counts on across tests in the same process, so compare it with a value taken beforehand.
    static inline int sDeleted = 0;
};

// Groups the selection into a TestGroup placed where its back-most member stood, and
// dissolves it again; installed as the editing hooks for the time of a test.
class GroupHooks {
public:
    GroupHooks()
    {
        EditingHooks hooks = GetEditingHooks();
        fSaved = hooks;
        hooks.fGroupSelection = &Group;
        hooks.fUngroupSelection = &Ungroup;
        SetEditingHooks(hooks);
    }
    ~GroupHooks() { SetEditingHooks(fSaved); }

    static CQLShape* Group(Layer* layer)
    {
        ShapeArray selected;
        Layer::GetSelectedShapes(layer, &selected);
        if (selected.GetCount() < 2)
            return nullptr;
        auto* group = new TestGroup;
        layer->AddShape(group, selected[0], Layer::kAddBehind | Layer::kAddKeepSelection, true);
        // Each member is placed after the previous one, so they follow the group in the order of
        // the array.
        CQLShape* after = group;
        for (CQLShape* s : selected) {
            group->fMembers.push_back(s);
            s->SetOwner(group);
            layer->MoveShape(s, after, 3);
            after = s;
        }
        group->RecalcExtents();
        layer->DeselectAll();
        layer->SelectShape(group, false);
        return group;
    }
    static void Ungroup(Layer* layer)
    {
        // Collected before deselecting, which would leave nothing to find.
        ShapeArray selected;
        Layer::GetSelectedShapes(layer, &selected);
        layer->DeselectAll();
        for (CQLShape* s : selected) {
            auto* group = dynamic_cast<TestGroup*>(s);
            if (!group)
                continue;
            ShapeArray members;
            for (CQLShape* m : group->fMembers) {
                m->SetOwner(nullptr);
                members.Append(m);
            }
            // Without this the group's destructor would delete the members just released.
            group->fMembers.clear();
            layer->UnlinkShape(group);
            delete group;
            layer->SelectShapes(&members, false);
        }
    }

private:
    EditingHooks fSaved;
};

// The layer's list from back to front.
inline std::vector<CQLShape*> ListOf(Layer& layer)
{
    std::vector<CQLShape*> out;
    for (CQLShape* s = layer.GetFirstShape(); s; s = s->fNext)
        out.push_back(s);
    return out;
}

inline ShapeArray ArrayOf(std::initializer_list<CQLShape*> shapes)
{
    ShapeArray a;
    for (CQLShape* s : shapes)
        a.Append(s);
    return a;
}

// A layer that deletes what is still in it.
class EditLayer : public Layer {
public:
    ~EditLayer() override
    {
        DeselectAll();
        // Starts from the first shape each time, as the one just handled is gone. A container is
        // emptied before it is deleted because its members are in this list too and get their own
        // turn.
        while (CQLShape* s = GetFirstShape()) {
            UnlinkShape(s);
            if (s->IsContainer())
                s->SetShapeCount(0);
            delete s;
        }
    }
    CQLShape* Add(CQLShape* s)
    {
        AddShape(s, nullptr, kAddInFront | kAddKeepSelection, true);
        return s;
    }
};

} // namespace edit_test
