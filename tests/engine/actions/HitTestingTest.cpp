/*
 * Checks which shape or handle a point hits, and how a click then changes the selection. The Hit
 * and Click helpers fill a query, run the shape test over the layer and return the query with its
 * answers. A walk that returns false was stopped by a hit; true means that it ran to the end.
 * Shapes made later stand in front, so the order of the Make calls decides the expected winner.
 * Handle tests walk the selection instead, or are given one shape directly.
 */
#include "ActionTestSupport.h"

#include "engine/actions/PointSelectionAction.h"
#include "engine/actions/TestPtInAuxiliaryHandleAction.h"
#include "engine/actions/TestPtInHandleAction.h"
#include "engine/actions/TestPtOnShapeAction.h"
#include "engine/imaging/IS.h"

#include <gtest/gtest.h>

namespace {

using namespace action_test;

class HitTestingTest : public ::testing::Test {
protected:
    // The click of the selection tool: the front-most hit, then the point selection of its
    // top owner when that is not selected.
    TestOnShapeQuery Click(float v, float h)
    {
        TestOnShapeQuery q;
        q.fPoint = CoordPoint(v, h);
        TestPtOnShapeAction test(&layer, &q);
        test.ApplyToLayer(false);
        // The null test comes first, as a click on empty space leaves no hit shape. The selection
        // goes to the outermost owner, and one that is already selected is left alone.
        if (q.fHitShape && !q.fHitShape->GetTopOwner()->IsSelected()) {
            PointSelectionAction select(PointSelectionAction::kClickCommand, &layer, &q);
            select.FilterAndApply(q.fHitShape->GetTopOwner());
        }
        return q;
    }
    TestOnShapeQuery Hit(float v, float h, std::vector<int16_t> types = {})
    {
        TestOnShapeQuery q;
        q.fPoint = CoordPoint(v, h);
        // An empty list means no type filter.
        q.fTypes = types.data();
        q.fTypeCount = int64_t(types.size());
        TestPtOnShapeAction test(&layer, &q);
        const bool walked = test.ApplyToLayer(false);
        EXPECT_EQ(walked, q.fHitShape == nullptr); // a hit stops the walk
        // The array belongs to the by-value parameter and dies with this call, so the returned
        // query must not keep pointing to it.
        q.fTypes = nullptr;
        return q;
    }

    AnnotationAnswers answers;
    // Declared before the layer, so it is destroyed later and outlives the shapes that were given
    // its address.
    DrawLog log;
    TestLayer layer;
};

TEST_F(HitTestingTest, TheFrontMostShapeWinsAndTheOneBehindIsNamed)
{
    BoxShape* back = layer.Make<BoxShape>(CoordRect(0, 0, 100, 100), &log);
    BoxShape* front = layer.Make<BoxShape>(CoordRect(0, 0, 50, 50), &log);
    front->fFilled = true;
    back->fFilled = true;
    TestOnShapeQuery q = Hit(10, 10);
    EXPECT_EQ(q.fHitShape, front);
    EXPECT_EQ(q.fShapeBehind, back);

    // A shape behind whose owner is selected does not count.
    layer.SelectShape(back, false);
    // With the back box out of the running, the answer falls back to the hit shape itself.
    EXPECT_EQ(Hit(10, 10).fShapeBehind, front);

    // Behind nothing: the shape itself.
    EXPECT_EQ(Hit(80, 80).fHitShape, back);
    EXPECT_EQ(Hit(80, 80).fShapeBehind, back);
}

TEST_F(HitTestingTest, TheMarginOnlyAdmitsTheOutline)
{
    BoxShape* back = layer.Make<BoxShape>(CoordRect(0, 0, 100, 100), &log);
    // This box spans v 10 to 20 and h 3 to 20. Point (8, 0) is 2 above it and 3 to its left,
    // inside the margin but off the outline, so the walk has to go on to the back box, whose left
    // edge is at h = 0.
    BoxShape* front = layer.Make<BoxShape>(CoordRect(10, 3, 20, 20), &log);
    // Within 4 units of the front box but off its outline, on the back box's outline.
    EXPECT_EQ(Hit(8, 0).fHitShape, back);
    // Within the margin of the front box, inside the back one, on neither outline.
    EXPECT_EQ(Hit(8, 15).fHitShape, nullptr);
    EXPECT_EQ(Hit(10, 15).fHitShape, front);
}

TEST_F(HitTestingTest, GroupsTypeFiltersAndHiddenShapes)
{
    BoxGroup* group = layer.Make<BoxGroup>(&log);
    BoxShape* member = layer.MakeMember(group, CoordRect(0, 0, 10, 10), &log);
    member->fFilled = true;
    TestOnShapeQuery q = Click(5, 5);
    EXPECT_EQ(q.fHitShape, group);
    EXPECT_EQ(Selection(layer), (std::vector<CQLShape*> {group})); // the group, not the member

    EXPECT_EQ(Hit(5, 5, {20, 24}).fHitShape, nullptr); // no listed type under the point
    EXPECT_NE(Hit(5, 5, {9}).fHitShape, nullptr);

    BoxShape* text = layer.Make<BoxShape>(CoordRect(50, 50, 60, 60), &log, kDimensionTextKind);
    text->fFilled = true;
    text->fLabelFlags = 0; // hidden label
    EXPECT_EQ(Hit(55, 55).fHitShape, nullptr);
    text->fLabelFlags = 2;
    EXPECT_EQ(Hit(55, 55).fHitShape, text);

    BoxShape* skipped = layer.Make<BoxShape>(CoordRect(80, 80, 90, 90), &log);
    skipped->fFilled = true;
    // The member flag makes the layer walk pass the box over, although it was put into no group.
    skipped->SetFlags(CQLShape::kMemberFlag);
    EXPECT_EQ(Hit(85, 85).fHitShape, nullptr);
}

TEST_F(HitTestingTest, MetaPolygonsAreHitInsideOnlyWhenFilled)
{
    // A filled meta-polygon answers from its region; the box adds no outline, so an unfilled
    // one is hit nowhere inside.
    struct Meta : BoxShape {
        Meta()
            : BoxShape(CoordRect(0, 0, 10, 10), nullptr, kMetaPolyKind)
        {
        }
        FillModel GetFillModel() override
        {
            FillModel f;
            f.fFillType = fFillType;
            return f;
        }
        void AddOutlineToRegion(IS* is, BezierPathOptions*) override
        {
            is->BeginPath();
            is->MoveTo(0, 0);
            is->LineTo(10, 0);
            is->LineTo(10, 10);
            is->LineTo(0, 10);
            is->ClosePath();
        }
        // As the outline does not answer, a hit can come from the filled region alone.
        bool HitTestOutline(const CoordPoint&, ApplyParams*) override { return false; }
        int fFillType = 1;
    };
    Meta* meta = layer.Make<Meta>();
    EXPECT_EQ(Hit(5, 5).fHitShape, meta);
    meta->fFillType = 0;
    EXPECT_EQ(Hit(5, 5).fHitShape, nullptr);
}

TEST_F(HitTestingTest, PointSelectionTogglesWithLinkedPartners)
{
    BoxShape* dimension = layer.Make<BoxShape>(CoordRect(0, 0, 10, 100), &log, 65);
    BoxShape* text = layer.Make<BoxShape>(CoordRect(20, 40, 30, 60), &log, kDimensionTextKind);
    text->fPartner = dimension;
    text->fLabelFlags = 2 | 1; // shown, selected with its partner
    TestOnShapeQuery q;
    q.fPoint = CoordPoint(20, 50);
    // FilterAndApply returns false once it has changed the selection and true when it did nothing.
    // Point (20, 50) lies on the text's top edge, so text and dimension are selected together,
    // then deselected together.
    PointSelectionAction select(0, &layer, &q); // not a click: hit-tests itself
    EXPECT_FALSE(select.FilterAndApply(text));
    EXPECT_EQ(Selection(layer), (std::vector<CQLShape*> {text, dimension}));
    EXPECT_FALSE(select.FilterAndApply(text));
    EXPECT_TRUE(Selection(layer).empty());

    // Off the text's outline nothing happens unless the caller hit-tested (110).
    q.fPoint = CoordPoint(25, 50);
    // The action holds the query's address, so the changed point reaches it. (25, 50) is inside
    // the unfilled text box and touches no edge.
    EXPECT_TRUE(select.FilterAndApply(text));
    EXPECT_TRUE(Selection(layer).empty());
    PointSelectionAction click(PointSelectionAction::kClickCommand, &layer, &q);
    EXPECT_FALSE(click.FilterAndApply(text));
    EXPECT_EQ(Selection(layer).size(), 2u);
}

TEST_F(HitTestingTest, HandleBoxes)
{
    // Offsets in h from the handle at 150, on both sides of each limit: kind 0 hits at -3 and 3
    // but misses at -4 and 4, while kind 2 hits from -5 to 4.
    struct Case {
        int kind;
        float dh;
        bool hit;
    };
    // Ordinary handles: -3 to +4 (half open); kinds with bit 2: -5 to +5.
    const Case cases[] = {
        {0, -3, true},
        {0, -4, false},
        {0, 3, true},
        {0, 4, false},
        {2, -5, true},
        {2, -6, false},
        {2, 4, true},
        {2, 5, false},
    };
    for (const Case& c : cases) {
        // A new layer for each row keeps earlier boxes out of the selection walk.
        TestLayer l;
        BoxShape* box = l.Make<BoxShape>(CoordRect(100, 100, 200, 200), nullptr);
        box->fHandleKind = c.kind;
        box->fHandles = {CoordPoint(150, 150)};
        l.SelectShape(box, false);
        HandleHitQuery q;
        q.fPoint = CoordPoint(150, 150 + c.dh);
        TestPtInHandleAction test(&l, &q, 0, 0x10);
        EXPECT_EQ(!test.ApplyToSelection(), c.hit) << c.kind << " " << c.dh;
        if (c.hit) {
            EXPECT_EQ(q.fShape, box);
            // Handles are numbered from 1.
            EXPECT_EQ(q.fHandle, 1);
            EXPECT_EQ(q.fPosition, CoordPoint(150, 150));
            EXPECT_EQ(q.fSecondValue, 7);
        }
    }
    // The box is measured on the surface: at scale 2 a model unit is two surface units.
    TestLayer zoomed;
    zoomed.fScale = 2;
    BoxShape* box = zoomed.Make<BoxShape>(CoordRect(100, 100, 200, 200), nullptr);
    box->fHandles = {CoordPoint(150, 150)};
    HandleHitQuery q;
    // 148.5 is 1.5 units from the handle, which is 3 on the surface and still hits. 148 is 4 away
    // there and misses.
    q.fPoint = CoordPoint(150, 148.5f);
    EXPECT_FALSE(TestPtInHandleAction(&zoomed, &q, 0, 0).FilterAndApply(box));
    q.fPoint = CoordPoint(150, 148);
    // The query keeps its last answer, so it is cleared to show that a miss writes nothing.
    q.fShape = nullptr;
    EXPECT_TRUE(TestPtInHandleAction(&zoomed, &q, 0, 0).FilterAndApply(box));
    EXPECT_EQ(q.fShape, nullptr);
}

TEST_F(HitTestingTest, HandleKindMasks)
{
    const CPoint at(10, 10);
    // The last two arguments are masks on the handle's kind: bits that must be set, then bits that
    // must be clear. So 0x81 passes when 0x80 is required, and 0x11 fails when 0x10 is excluded.
    EXPECT_TRUE(TestPtInHandle(at, 0x81, CoordPoint(10, 10), &layer, 0x80, 0));
    EXPECT_FALSE(TestPtInHandle(at, 0x01, CoordPoint(10, 10), &layer, 0x80, 0));
    EXPECT_FALSE(TestPtInHandle(at, 0x11, CoordPoint(10, 10), &layer, 0, 0x10));
    EXPECT_TRUE(TestPtInHandle(at, 0x01, CoordPoint(10, 10), &layer, 0, 0x10));
}

TEST_F(HitTestingTest, AnArcEndHandleLetsAnotherShapeWin)
{
    BoxShape* arc = layer.Make<BoxShape>(CoordRect(0, 0, 10, 10), nullptr, 21);
    BoxShape* other = layer.Make<BoxShape>(CoordRect(0, 0, 20, 20), nullptr);
    // The type 21 box is selected first and shares the corner (0, 0) with the other box, yet the
    // other one has to be the answer.
    layer.SelectShape(arc, false);
    layer.SelectShape(other, false);
    HandleHitQuery q;
    q.fPoint = CoordPoint(0, 0);
    TestPtInHandleAction test(&layer, &q, 0, 0);
    EXPECT_FALSE(test.ApplyToSelection());
    EXPECT_EQ(q.fShape, other);
}

TEST_F(HitTestingTest, AuxiliaryHandlesOfLockedShapesAreNotOffered)
{
    // Claims a hit on handle 3 for whatever point it is given, so the lock state alone decides the
    // result.
    struct Aux : BoxShape {
        Aux()
            : BoxShape(CoordRect(0, 0, 10, 10))
        {
        }
        bool HitAuxiliaryHandle(AuxiliaryHandleQueryParams*, long* index) override
        {
            *index = 3;
            return true;
        }
    };
    Aux* aux = layer.Make<Aux>();
    layer.SelectShape(aux, false);
    AuxiliaryHandleQueryParams q;
    EXPECT_EQ(q.fHandleIndex, -1);
    aux->SetLocked(true);
    // A locked shape does not stop the walk, and the query stays empty.
    EXPECT_TRUE(TestPtInAuxiliaryHandleAction(&layer, &q).ApplyToSelection());
    EXPECT_EQ(q.fShape, nullptr);
    aux->SetLocked(false);
    EXPECT_FALSE(TestPtInAuxiliaryHandleAction(&layer, &q).ApplyToSelection());
    EXPECT_EQ(q.fShape, aux);
    EXPECT_EQ(q.fHandleIndex, 3);
}

} // namespace
