/*
 * Runs the selection and extent actions over small layers of boxes and compares the resulting
 * selection, or the rectangle gathered in an action's fRect, with exact values. The fixture gives
 * each test its own layer, and Frame applies one of the two frame actions to it. The selection
 * stays in place between calls, so later steps of a test build on earlier ones until DeselectAll.
 * Selections are compared as ordered lists, so the order in which shapes were selected counts too.
 */
#include "ActionTestSupport.h"

#include "engine/actions/CalcSelExtentsExactGroupExtentAction.h"
#include "engine/actions/CalcSelExtentsMatchAllAction.h"
#include "engine/actions/CalcSelExtentsMatchIncludeAction.h"
#include "engine/actions/CalcSelExtentsMatchIntersectAction.h"
#include "engine/actions/CollectObjectsPositionsAction.h"
#include "engine/actions/FrameSelector.h"
#include "engine/actions/OptRectSelectionAction.h"
#include "engine/actions/RecalcExtentAction.h"
#include "engine/actions/RectSelectionAction.h"
#include "engine/actions/SelectAnnotationAction.h"
#include "engine/actions/SelectCommonAction.h"
#include "engine/actions/SelectDepShapeAction.h"
#include "engine/actions/SelectDimObjAction.h"
#include "engine/document/CDocument.h"
#include "engine/shapes/LineEnds.h"

#include <gtest/gtest.h>

namespace {

using namespace action_test;

class SelectionAndExtentsTest : public ::testing::Test {
protected:
    // The frame of the selection tool: inside (104) over all the layer's shapes, or touching
    // (107) one shape at a time from the back.
    void Frame(const CoordRect& r, bool touching = false)
    {
        if (touching) {
            OptRectSelectionAction frame(&layer, r);
            EXPECT_TRUE(frame.ApplyToLayer(true));
            return;
        }
        ShapeArray all;
        // There is no owner check here, so members listed after their group enter the array as
        // well. The action has to keep them out: the test of hidden text expects just the groups
        // in the selection.
        for (CQLShape* s = layer.GetFirstShape(); s; s = s->fNext)
            all.Append(s);
        RectSelectionAction frame(&layer, r);
        EXPECT_TRUE(frame.ApplyToArray(&all));
    }

    AnnotationAnswers answers;
    TestLayer layer;
};

TEST_F(SelectionAndExtentsTest, AFrameSelectsWhatLiesInsideOrToggledWhatItTouches)
{
    BoxShape* inside = layer.Make<BoxShape>(CoordRect(10, 10, 20, 20));
    // Spans 40 to 60 both ways and so crosses the frame's side at 50: the inside frame rejects it
    // and the touching frame takes it.
    BoxShape* touching = layer.Make<BoxShape>(CoordRect(40, 40, 60, 60));
    BoxShape* outside = layer.Make<BoxShape>(CoordRect(80, 80, 90, 90));
    // Rectangles read top, left, bottom, right. Top 0 and right 50 lie exactly on the frame's
    // sides, so a strict comparison would lose this shape.
    BoxShape* edge = layer.Make<BoxShape>(CoordRect(0, 30, 10, 50)); // edges may touch
    const CoordRect frame(0, 0, 50, 50);
    Frame(frame);
    EXPECT_EQ(Selection(layer), (std::vector<CQLShape*> {inside, edge}));

    layer.DeselectAll();
    Frame(frame, true);
    EXPECT_EQ(Selection(layer), (std::vector<CQLShape*> {inside, touching, edge}));
    // This frame ends at 15 and meets just the box that starts at 10, so that box is deselected.
    // The other two start at 40 and 30 across, are not met, and keep their selection.
    Frame(CoordRect(0, 0, 15, 15), true); // touching again toggles
    EXPECT_EQ(Selection(layer), (std::vector<CQLShape*> {touching, edge}));
    EXPECT_FALSE(outside->IsSelected());
}

TEST_F(SelectionAndExtentsTest, ALinkedTextPullsInItsPartner)
{
    // Its bottom is 10 while the first frame starts at 15, so that frame can select it only
    // through the text's fPartner.
    BoxShape* dimension = layer.Make<BoxShape>(CoordRect(0, 0, 10, 300), nullptr, 65);
    BoxShape* text = layer.Make<BoxShape>(CoordRect(20, 40, 30, 60), nullptr, kDimensionTextKind);
    text->fPartner = dimension;
    text->fLabelFlags = 3;
    Frame(CoordRect(15, 30, 35, 70));
    EXPECT_EQ(Selection(layer), (std::vector<CQLShape*> {text, dimension}));

    // When the partner lies inside too it is selected once.
    layer.DeselectAll();
    // Now the walk meets the dimension first, in list order, which is why the expected order is
    // reversed. The text's link then finds its partner already selected and must not add it again.
    Frame(CoordRect(-5, -5, 400, 400));
    EXPECT_EQ(Selection(layer), (std::vector<CQLShape*> {dimension, text}));

    // A hidden label takes no part.
    layer.DeselectAll();
    // Going from 3 to 1 clears just the bit worth 2, so that bit decides whether the label, and
    // with it the partner, is selected.
    text->fLabelFlags = 1;
    Frame(CoordRect(15, 30, 35, 70));
    EXPECT_TRUE(Selection(layer).empty());
}

TEST_F(SelectionAndExtentsTest, GroupsOfHiddenTextAreNotFrameSelected)
{
    BoxGroup* texts = layer.Make<BoxGroup>(nullptr);
    layer.MakeMember(texts, CoordRect(0, 0, 10, 10), nullptr, kTextKind);
    BoxGroup* mixed = layer.Make<BoxGroup>(nullptr);
    layer.MakeMember(mixed, CoordRect(20, 0, 30, 10), nullptr, kTextKind);
    layer.MakeMember(mixed, CoordRect(40, 0, 50, 10), nullptr);
    // With text hidden, the first group has no member left that shows, while the second still has
    // its plain box and stays selectable as a whole.
    layer.fHideText = true;
    Frame(CoordRect(-1, -1, 100, 100));
    EXPECT_EQ(Selection(layer), (std::vector<CQLShape*> {mixed}));
    layer.DeselectAll();
    layer.fHideText = false;
    Frame(CoordRect(-1, -1, 100, 100));
    EXPECT_EQ(Selection(layer), (std::vector<CQLShape*> {texts, mixed})); // members follow
}

TEST_F(SelectionAndExtentsTest, SelectCommonSelectsAndDeselectsOnlyWhatTakesPart)
{
    BoxShape* a = layer.Make<BoxShape>(CoordRect(0, 0, 1, 1));
    BoxShape* b = layer.Make<BoxShape>(CoordRect(0, 2, 1, 3));
    BoxShape* skipped = layer.Make<BoxShape>(CoordRect(0, 4, 1, 5));
    skipped->SetFlags(CQLShape::kSkipFlag);
    // One shape is selected beforehand, so the walk meets it again and must leave it in the list
    // once, at its old place.
    layer.SelectShape(a, false);
    // The empty bounds do not limit the command: both unflagged shapes are expected in the
    // selection wherever they lie.
    SelectCommonAction select(kFrameSelectCommand, &layer, kEmptyBounds);
    EXPECT_TRUE(select.ApplyToLayer(true));
    EXPECT_EQ(Selection(layer), (std::vector<CQLShape*> {a, b}));
    SelectCommonAction deselect(kFrameDeselectCommand, &layer, kEmptyBounds);
    EXPECT_TRUE(deselect.FilterAndApply(b));
    EXPECT_EQ(Selection(layer), (std::vector<CQLShape*> {a}));
}

TEST_F(SelectionAndExtentsTest, DependentShapesFollowTheSelection)
{
    BoxShape* dimension = layer.Make<BoxShape>(CoordRect(0, 0, 10, 100), nullptr, 65);
    BoxShape* text = layer.Make<BoxShape>(CoordRect(20, 40, 30, 60), nullptr, kDimensionTextKind);
    BoxShape* line = layer.Make<BoxShape>(CoordRect(50, 0, 60, 100), nullptr, kDimensionLineKind);
    BoxShape* lineText
        = layer.Make<BoxShape>(CoordRect(60, 40, 70, 60), nullptr, kDimensionTextKind);
    text->fPartner = dimension;
    // The links run in opposite directions: the first text points to its dimension, while this
    // line points to its text. The action has to follow both.
    line->fPartner = lineText;
    text->fLabelFlags = lineText->fLabelFlags = 2;
    layer.SelectShape(text, false);
    layer.SelectShape(line, false);
    SelectDimObjAction follow(&layer);
    EXPECT_TRUE(follow.ApplyToSelection());
    // Partners are added behind the two shapes selected at the start, in the order in which those
    // were visited.
    EXPECT_EQ(Selection(layer), (std::vector<CQLShape*> {text, line, dimension, lineText}));

    layer.DeselectAll();
    layer.SelectShape(text, false);
    EXPECT_TRUE(SelectDepShapeAction(&layer).ApplyToSelection());
    EXPECT_EQ(Selection(layer), (std::vector<CQLShape*> {text, dimension}));
}

TEST_F(SelectionAndExtentsTest, SelectionExtentsFourWays)
{
    BoxShape* arrow = layer.Make<BoxShape>(CoordRect(0, 0, 100, 100), nullptr, kLineKind);
    arrow->fPenModel.fEndCap[0] = 1;
    arrow->fPenModel.fWidth = 4;
    const float marks = GetEndMarksExtent(arrow->fPenModel);
    // With an extent of zero the reduced and the full rectangles would be equal, and the checks
    // below could not tell them apart.
    ASSERT_GT(marks, 0);
    BoxShape* box = layer.Make<BoxShape>(CoordRect(200, 200, 300, 300));
    BoxShape* dimension = layer.Make<BoxShape>(CoordRect(400, 400, 410, 500), nullptr, 65);
    dimension->fPenModel = arrow->fPenModel; // dimensions keep their marks in their extents

    CalcSelExtentsMatchAllAction all(&layer);
    EXPECT_TRUE(all.ApplyToLayer(true));
    // The arrow's rectangle is drawn in by the marks on each side, so its top and left become
    // marks instead of 0. The dimension has the same pen but still gives its full 410 and 500.
    EXPECT_EQ(all.fRect, CoordRect(marks, marks, 410, 500));

    // The frame starts one unit outside the arrow's reduced corner, so the arrow is judged without
    // its marks. The dimension reaches 500 and falls outside 350.
    CalcSelExtentsMatchIncludeAction include(&layer, CoordRect(marks - 1, marks - 1, 350, 350));
    EXPECT_TRUE(include.ApplyToLayer(true));
    EXPECT_EQ(include.fRect, CoordRect(0, 0, 300, 300)); // full extents of what is inside

    // The box ends at 300 and the dimension starts at 400, so both meet the frame at a single
    // corner point, which is enough. The arrow ends at 100 and stays out.
    CalcSelExtentsMatchIntersectAction touch(&layer, CoordRect(300, 300, 400, 400), 1);
    EXPECT_TRUE(touch.ApplyToLayer(true));
    EXPECT_EQ(touch.fRect, CoordRect(200, 200, 410, 500));

    CalcSelExtentsMatchIncludeAction nothing(&layer, CoordRect(1000, 1000, 1001, 1001));
    EXPECT_TRUE(nothing.ApplyToLayer(true));
    // A search that matches nothing still reports success, so callers learn of it from the default
    // rectangle and not from the return value.
    EXPECT_EQ(nothing.fRect, CoordRect());
    (void)box;
}

TEST_F(SelectionAndExtentsTest, TheExactExtentOfAGroup)
{
    BoxGroup* group = layer.Make<BoxGroup>(nullptr);
    BoxShape* line = layer.MakeMember(group, CoordRect(-2, -2, 12, 52), nullptr, kLineKind);
    BoxGroup* inner = new BoxGroup(nullptr);
    // The layer's fOwned takes over the new shape, so the test never deletes it.
    layer.fOwned.emplace_back(inner);
    BoxShape* box = new BoxShape(CoordRect(90, 90, 110, 110));
    layer.fOwned.emplace_back(box);
    box->fPenModel.fWidth = 10;
    box->fPenModel.fAlignment = 2; // centred: 5 outside
    inner->Add(box);
    // Adding to fMembers fills just the group's side of the link; SetOwner below sets the other
    // side.
    group->fMembers.push_back(inner);
    inner->SetOwner(group);
    (void)line;
    CalcSelExtentsExactGroupExtentAction exact(&layer, group);
    EXPECT_TRUE(exact.ApplyToGroupMembers(group, true));
    // The line by its end points, the nested box without the outside half of its pen.
    EXPECT_EQ(exact.fRect, CoordRect(-2, -2, 105, 105));
}

TEST_F(SelectionAndExtentsTest, RecalculationMeasuresOnTheShapesOwnLayer)
{
    CDocument document;
    TestLayer other;
    layer.SetDocument(&document);
    other.SetDocument(&document);
    // Another layer is active on purpose: the action must switch to the shape's layer while it
    // measures and switch back afterwards.
    document.fActiveLayer = &other;
    struct Probe : BoxShape {
        explicit Probe(CDocument* d)
            : BoxShape(CoordRect(), nullptr, kLineKind)
            , fDocument(d)
        {
        }
        void RecalcExtents() override
        {
            // The base call keeps the shape's ordinary recalculation; the probe then notes which
            // layer was active during it.
            BoxShape::RecalcExtents();
            fSeen = fDocument->GetActiveLayer();
        }
        CDocument* fDocument;
        Layer* fSeen = nullptr;
    };
    Probe* line = layer.Make<Probe>(&document);
    BoxShape* skipped = layer.Make<BoxShape>(CoordRect());
    skipped->SetFlags(CQLShape::kSkipFlag);
    BoxGroup* group = layer.Make<BoxGroup>(nullptr);
    RecalcExtentAction recalc(&layer);
    EXPECT_TRUE(recalc.ApplyToLayer(true));
    EXPECT_EQ(line->fSeen, &layer);
    EXPECT_EQ(document.GetActiveLayer(), &other);
    EXPECT_EQ(skipped->fRecalcs, 1); // exempt from the flag filter
    EXPECT_EQ(group->fRecalcs, 0); // follows from its members
    EXPECT_EQ(recalc.ApplyToShape(skipped), 1);
    // The fixture's layer outlives this local document, so the link is cut before the document is
    // destroyed.
    layer.SetDocument(nullptr);
    other.SetDocument(nullptr);
}

TEST_F(SelectionAndExtentsTest, PositionsAreRecordedForContainersAndTheirMembers)
{
    BoxShape* first = layer.Make<BoxShape>(CoordRect());
    BoxGroup* group = layer.Make<BoxGroup>(nullptr);
    BoxShape* member = layer.MakeMember(group, CoordRect(), nullptr);
    // The lock must not keep the member from being recorded.
    member->SetLocked(true);
    ShapePositionMap positions;
    CollectObjectsPositionsAction collect(&layer, &positions);
    // Applied to the group alone, the action records the member too. The first box appears just as
    // a neighbour and gets no entry.
    collect.FilterAndApply(group);
    ASSERT_EQ(positions.size(), 2u);
    EXPECT_EQ(positions[group].fPrev, first);
    EXPECT_EQ(positions[group].fNext, member);
    EXPECT_EQ(positions[member].fPrev, group);
    EXPECT_EQ(positions[member].fNext, nullptr);
}

} // namespace
