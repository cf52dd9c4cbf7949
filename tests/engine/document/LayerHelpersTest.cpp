/*
 * Runs the layer helpers on small documents: unique names, actions over masked layers, removal and
 * clearing, layers made from records, filtering of locked or unmovable shapes, link following and
 * duplication. Most tests put hand-made shapes in a layer, tie vertices together with Link, call
 * one helper and compare the selection, the list order or a count of deleted shapes. Value shapes
 * are described to the engine by query callbacks that are set globally, so the fixture resets them
 * after each test. DuplicateTest extends the same fixture with two joined lines.
 */
#include "DocumentTestSupport.h"

#include "engine/actions/ApplyParams.h"
#include "engine/actions/LayerActions.h"
#include "engine/document/LayerHelpers.h"
#include "engine/document/ValueShapeQueries.h"
#include "engine/shapes/LineEnds.h"

#include <gtest/gtest.h>

#include <map>

using namespace document_test;

namespace {

class LayerHelpersTest : public DocumentFixture {
protected:
    void TearDown() override
    {
        // The installed callbacks read static pointers to shapes of the finished test, so they are
        // removed before the document is closed.
        SetValueShapeQueries(ValueShapeQueries());
        DocumentFixture::TearDown();
    }
};

// Records the layers it is run on.
class LayerVisitor : public NonDestructiveAction {
public:
    LayerVisitor()
        : NonDestructiveAction(0, nullptr, nullptr)
    {
    }
    // A layer is recorded before the stop check, so the layer that ends the walk is in fVisited as
    // well. Returning false is what stops the walk.
    bool ApplyToLayer(bool) override
    {
        fVisited.push_back(fSrcLayer);
        return fSrcLayer != fStopAt;
    }
    std::vector<Layer*> fVisited;
    Layer* fStopAt = nullptr;
};

// Makes vertex i of a and vertex j of b follow one linked point.
void Link(CQLShape* a, long i, CQLShape* b, long j)
{
    ShareLinkWith(a->GetShapeDBPoint(i), a, int(i), b->GetShapeDBPoint(j), b, int(j));
}

TEST_F(LayerHelpersTest, UniqueLayerNames)
{
    EXPECT_EQ(MakeUniqueLayerName("Layer-%d", &fDoc), "Layer-1");
    Layer* two = AddLayer("Layer-2");
    // The lowest free number is used, not the one after the highest: Layer-2 exists, but 1 is
    // still free.
    EXPECT_EQ(MakeUniqueLayerName("Layer-%d", &fDoc), "Layer-1");
    AddLayer("Layer-1");
    EXPECT_EQ(MakeUniqueLayerName("Layer-%d", &fDoc), "Layer-3");
    two->SetName("layer-3"); // names compare exactly
    // The rename leaves Layer-1 and layer-3 in the document, so number 2 is free again and is
    // reached first.
    EXPECT_EQ(MakeUniqueLayerName("Layer-%d", &fDoc), "Layer-2");
    EXPECT_EQ(MakeUniqueLayerName("Merged Layer-%d", &fDoc), "Merged Layer-1");
    // The number replaces %d only; nothing else in the text is a format.
    EXPECT_EQ(MakeUniqueLayerName("%s %x 100% Layer-%d", &fDoc), "%s %x 100% Layer-1");
    // Without %d there is no place for a number, and the result is empty even though no layer is
    // called Layer.
    EXPECT_EQ(MakeUniqueLayerName("Layer", &fDoc), "");
    // Without a document no name is taken, so numbering starts at 1.
    EXPECT_EQ(MakeUniqueLayerName("Layer-%d", nullptr), "Layer-1");
}

TEST_F(LayerHelpersTest, ActionsReachTheLayersOfTheirMask)
{
    Layer* active = AddLayer("Active");
    Layer* shown = AddLayer("Shown");
    Layer* bare = AddLayer("Bare");
    fDoc.SetActiveLayer(active);
    // 0x12 is matched by both the draw and the close mask but not by mask 1. Flags of 0 match none
    // of the three, so bare is not visited in any round.
    shown->fFlags = 0x12;
    bare->fFlags = 0;
    for (uint16_t mask : {uint16_t(1), Layer::kDrawMask, Layer::kCloseMask}) {
        LayerVisitor visitor;
        EXPECT_TRUE(ApplyActionToLayers(fDoc.GetFirstLayer(), mask, &visitor, &fDoc, true));
        const std::vector<Layer*> expected
            = mask == 1 ? std::vector<Layer*> {active} : std::vector<Layer*> {active, shown};
        EXPECT_EQ(visitor.fVisited, expected) << mask;
    }
    LayerVisitor stopping;
    stopping.fStopAt = active;
    // The visitor's false becomes the result of the whole call. The active layer is first in the
    // chain, so the walk ends after one visit.
    EXPECT_FALSE(
        ApplyActionToLayers(fDoc.GetFirstLayer(), Layer::kDrawMask, &stopping, &fDoc, true));
    EXPECT_EQ(stopping.fVisited.size(), 1u);
}

TEST_F(LayerHelpersTest, LayerCommandsRemoveAndDeselect)
{
    int deaths = 0;
    Layer* keep = AddLayer("Keep");
    Layer* drop = AddLayer("Drop");
    fDoc.SetActiveLayer(keep);
    keep->AddShape(new TestShape(20, {}, &deaths), nullptr, Layer::kCreationFlags, true);
    drop->AddShape(new TestShape(20, {}, &deaths), nullptr, Layer::kAddInFront, true);
    drop->fFlags = 0x02;

    NonDestructiveAction deselect(kDeselectLayerCommand, nullptr, nullptr);
    ApplyActionToLayers(fDoc.GetFirstLayer(), Layer::kActiveMask, &deselect, &fDoc, true);
    EXPECT_FALSE(keep->HasSelection());

    NonDestructiveAction remove(int16_t(kDeleteLayerCommand), nullptr, nullptr);
    // Created only now, so the posts from adding and deselecting are not in it; the removal itself
    // is expected to post nothing.
    PostLog log;
    // Mask 0x02 takes in the active layer as well as drop, which is why no layer remains. Both are
    // deleted during the walk, so the next layer has to be known before the action runs.
    ApplyActionToLayers(fDoc.GetFirstLayer(), 0x02, &remove, &fDoc, true);
    EXPECT_EQ(fDoc.GetLayerCount(), 0);
    EXPECT_EQ(deaths, 2);
    EXPECT_TRUE(log.fPosts.empty());
}

TEST_F(LayerHelpersTest, DeletingALayerDeletesGroupedShapesOnce)
{
    int deaths = 0;
    Layer* layer = AddLayer("Plan");
    auto* group = new TestShape(51, {}, &deaths);
    group->fContainer = true;
    auto* inner = new TestShape(51, {}, &deaths);
    inner->fContainer = true;
    auto* a = new TestShape(20, {}, &deaths);
    auto* b = new TestShape(20, {}, &deaths);
    // b belongs to inner, and a and inner belong to group, yet all four also go into the layer's
    // list below. TestShape deletes its members, so deleting by list and by container would free
    // a, inner and b twice.
    inner->fMembers = {b};
    group->fMembers = {a, inner};
    for (CQLShape* s : std::vector<CQLShape*> {group, a, inner, b})
        layer->AddShape(s, nullptr, Layer::kAddInFront | Layer::kAddKeepSelection, true);
    // The count of 4 below includes this locked shape: deleting a layer does not spare locked
    // shapes, unlike Clear with false as its last argument.
    a->SetLocked(true);
    RemoveAndDeleteLayer(&fDoc, layer, true);
    EXPECT_EQ(deaths, 4);
    EXPECT_EQ(fDoc.GetLayerCount(), 0);

    // Without deleting shapes, a layer not in the chain stays.
    Layer loose;
    loose.AppendShape(new TestShape(20, {}, &deaths));
    RemoveAndDeleteLayer(&fDoc, &loose, false);
    EXPECT_EQ(Layer::CountShapes(&loose), 1u);
    // The shape outlived the call above, so clearing the layer is what takes the count from 4 to
    // 5.
    Layer::Clear(&loose, true, false);
    EXPECT_EQ(deaths, 5);
    EXPECT_EQ(Layer::CountShapes(&loose), 0u);
}

TEST_F(LayerHelpersTest, ClearingLeavesLockedShapesUnlessAsked)
{
    int deaths = 0;
    Layer layer;
    auto* locked = new TestShape(20, {}, &deaths);
    auto* plain = new TestShape(20, {}, &deaths);
    layer.AppendShape(locked);
    layer.AppendShape(plain);
    locked->SetLocked(true);
    layer.SelectShape(plain, false);
    Layer::Clear(&layer, true, false);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(layer.GetFirstShape(), locked);
    // plain was selected when it was deleted; left in the selection, it would be a dangling
    // pointer.
    EXPECT_FALSE(layer.HasSelection());
    // With true as the last argument locked shapes are deleted too.
    Layer::Clear(&layer, true, true);
    EXPECT_EQ(deaths, 2);
}

TEST_F(LayerHelpersTest, LayersFromRecords)
{
    // Each record tests another scale: A is valid, B has a zero numerator and a usable table
    // index, C has a zero denominator and an index beyond the table, and D is valid as numbers but
    // far too small.
    LayerRecordList records(4);
    records[0].fName = "A";
    records[0].fScale = LongRatio {1, 2};
    records[0].fFlags = 0x12;
    records[1].fName = "B";
    records[1].fActive = 1;
    records[1].fFlags = 0x02;
    records[1].fScale = LongRatio {0, 1};
    records[1].fScaleIndex = 12; // 1:48 in the English list
    records[2].fName = "C";
    records[2].fActive = 1;
    records[2].fFlags = 0x10;
    records[2].fScale = LongRatio {3, 0}; // damaged: the table entry at its index, or 1:1
    records[2].fScaleIndex = 99;
    records[2].fSnapIndex = 2;
    records[3].fName = "D";
    records[3].fFlags = 0;
    records[3].fScale = LongRatio {1, 2000000000};
    // A document-wide setting that new layers take over, as the fTextHidden check on A shows.
    fDoc.fAttributes.fHideText = 1;

    CDocument::CreateLayersFromRecords(records, &fDoc, true);
    ASSERT_EQ(fDoc.GetLayerCount(), 4);
    Layer* a = fDoc.GetFirstLayer();
    Layer* b = a->GetNext();
    Layer* c = b->GetNext();
    Layer* d = c->GetNext();
    EXPECT_EQ(fDoc.GetActiveLayer(), c); // the later active record wins
    EXPECT_EQ(a->GetScaleRatio().fD, 2);
    EXPECT_EQ(b->GetScaleRatio().fN, 1);
    EXPECT_EQ(b->GetScaleRatio().fD, 48);
    EXPECT_EQ(c->GetScaleRatio().fN, 1);
    EXPECT_EQ(c->GetScaleRatio().fD, 1);
    EXPECT_EQ(d->GetScaleRatio().fD, 1); // too small a scale to show
    EXPECT_EQ(c->GetSnapIndex(), 2);
    EXPECT_EQ(a->fTextHidden, 1);
    // B was active in its record and is no longer: its saved flags came back.
    EXPECT_EQ(b->fFlags, 0x02);
    // The saved copy is cleared once it has been put back, so 0 here goes with a layer that is not
    // active.
    EXPECT_EQ(b->fSavedFlags, 0);
    EXPECT_FALSE(b->IsActive());
    // C keeps its record's flags for when another layer becomes active.
    EXPECT_EQ(c->fFlags, 0x13);
    // Becoming active turned 0x10 into 0x13 and kept the 0x10 aside. Making A active below puts
    // the 0x10 back, so the added bits do not stay on C.
    EXPECT_EQ(c->fSavedFlags, 0x10);
    EXPECT_EQ(a->fFlags, 0x12);
    fDoc.SetActiveLayer(a);
    EXPECT_EQ(c->fFlags, 0x10);
}

TEST_F(LayerHelpersTest, LayersFromRecordsWithoutActiveOne)
{
    LayerRecordList records(2);
    records[0].fName = "A";
    records[0].fScale = LongRatio {1, 1};
    records[1].fName = "B";
    records[1].fScale = LongRatio {1, 1};
    CDocument::CreateLayersFromRecords(records, &fDoc, false);
    // Neither record is marked active, and the first layer is chosen so that the document has an
    // active one.
    EXPECT_EQ(fDoc.GetActiveLayer(), fDoc.GetFirstLayer());
    EXPECT_EQ(fDoc.GetActiveLayer()->GetName(), "A");
}

TEST_F(LayerHelpersTest, LockedShapesAreDeselected)
{
    Layer* layer = AddLayer("Plan");
    fDoc.SetActiveLayer(layer);
    CQLShape* locked = NewLine(0, 0, 10, 0);
    CQLShape* held = NewLine(10, 0, 20, 0);
    CQLShape* alsoHeld = NewLine(10, 0, 10, 20);
    CQLShape* free = NewLine(50, 50, 60, 60);
    for (CQLShape* s : {locked, held, alsoHeld, free})
        layer->AddShape(s, nullptr, Layer::kAddInFront | Layer::kAddKeepSelection, true);
    // Vertex 0 of held and of alsoHeld lies at v 10, h 0, exactly where locked ends, so the links
    // join points that already coincide.
    Link(held, 0, locked, 1);
    Link(alsoHeld, 0, locked, 1);
    locked->SetLocked(true);

    // One shape held by a link to a locked one stays selected.
    layer->SelectShape(held, false);
    EXPECT_FALSE(Layer::DeselectLockedShapes(layer));
    EXPECT_EQ(Selection(*layer), (std::vector<CQLShape*> {held}));

    // Two such shapes are both dropped, with the locked one; the free one stays.
    layer->SelectShape(alsoHeld, false);
    layer->SelectShape(locked, false);
    layer->SelectShape(free, false);
    EXPECT_FALSE(Layer::DeselectLockedShapes(layer));
    EXPECT_EQ(Selection(*layer), (std::vector<CQLShape*> {free}));

    layer->DeselectAll();
    EXPECT_FALSE(Layer::DeselectLockedShapes(layer)); // nothing selected
    layer->SelectShape(locked, false);
    // True means that this call emptied the selection. The calls above returned false because a
    // shape stayed selected or because nothing was selected to begin with.
    EXPECT_TRUE(Layer::DeselectLockedShapes(layer));

    ShapeArray shapes;
    for (CQLShape* s : {locked, held, free})
        shapes.Append(s);
    // held goes too, although it is not locked itself, because it is linked to the locked line and
    // is not alone in the array.
    RemoveLockedShapes(&shapes, false);
    EXPECT_EQ(
        std::vector<CQLShape*>(shapes.begin(), shapes.end()), (std::vector<CQLShape*> {free}));
    ShapeArray single;
    single.Append(held);
    // The array follows the same rule as the selection: a held shape that is the only entry stays.
    // RemoveUnmovableShapes makes no such exception and empties the array.
    RemoveLockedShapes(&single, false);
    EXPECT_EQ(single.GetCount(), 1u);
    RemoveUnmovableShapes(&single);
    EXPECT_EQ(single.GetCount(), 0u);
}

TEST_F(LayerHelpersTest, AreaValuesOfLockedShapesAreDeselected)
{
    Layer* layer = AddLayer("Plan");
    auto* measured = new TestShape(20);
    auto* area = new TestShape(kAreaValueTypeId);
    auto* free = new TestShape(20);
    for (CQLShape* s : std::vector<CQLShape*> {measured, area, free})
        layer->AddShape(s, nullptr, Layer::kAddInFront | Layer::kAddKeepSelection, true);
    // Static, so that the lambda below can read it without a capture.
    static CQLShape* gMeasured;
    gMeasured = measured;
    ValueShapeQueries queries;
    queries.fMeasuredShape
        = [](CQLShape* s) { return s->fShapeType == kAreaValueTypeId ? gMeasured : nullptr; };
    SetValueShapeQueries(queries);
    measured->SetLocked(true);
    layer->SelectShape(area, false);
    layer->SelectShape(free, false);
    // area is not locked, but the query names measured as its shape, and that one is; area is
    // dropped for this reason.
    Layer::DeselectLockedShapes(layer);
    EXPECT_EQ(Selection(*layer), (std::vector<CQLShape*> {free}));

    ShapeArray shapes;
    shapes.Append(area);
    // True as the second argument keeps a value shape whose measured shape is locked; false
    // removes it, as the next call shows.
    RemoveLockedShapes(&shapes, true);
    EXPECT_EQ(shapes.GetCount(), 1u);
    RemoveLockedShapes(&shapes, false);
    EXPECT_EQ(shapes.GetCount(), 0u);
}

TEST_F(LayerHelpersTest, UnmovableShapesBeforeArrowMoves)
{
    Layer* layer = AddLayer("Plan");
    fDoc.SetActiveLayer(layer);
    auto* angular = new TestShape(72, {CoordPoint(0, 0)});
    auto* line = NewLine(0, 0, 10, 10);
    auto* other = NewLine(10, 10, 20, 20);
    auto* dimLine = new TestShape(kDimensionLineTypeId, {CoordPoint(10, 10), CoordPoint(30, 30)});
    for (CQLShape* s : std::vector<CQLShape*> {angular, line, other, dimLine})
        layer->AddShape(s, nullptr, Layer::kAddInFront | Layer::kAddKeepSelection, true);
    // Ties the start of the dimension line to the start of other at 10, 10, so the dimension line
    // can move only together with other.
    Link(dimLine, 0, other, 0);

    layer->SelectShape(angular, false);
    layer->SelectShape(line, false);
    layer->SelectShape(dimLine, false); // held by an unselected line
    // The result has the opposite sense to that of DeselectLockedShapes: true when something is
    // still selected, here line, and false at the end of this test, where angular was alone and
    // was dropped.
    EXPECT_TRUE(Layer::DeselectUnmovableShapes(layer));
    EXPECT_EQ(Selection(*layer), (std::vector<CQLShape*> {line}));

    // line is still selected from the first round, which is why it comes first in the expected
    // selection.
    layer->SelectShape(other, false);
    layer->SelectShape(dimLine, false); // its partner moves with it
    layer->SelectShape(angular, false); // always dropped
    Layer::DeselectUnmovableShapes(layer);
    EXPECT_EQ(Selection(*layer), (std::vector<CQLShape*> {line, other, dimLine}));

    layer->DeselectAll();
    layer->SelectShape(angular, false);
    EXPECT_FALSE(Layer::DeselectUnmovableShapes(layer));
}

TEST_F(LayerHelpersTest, LinkedShapesFollowTheSelection)
{
    Layer* layer = AddLayer("Plan");
    // A rectangle linked to the selected line follows it at once; a line linked to both
    // follows only once the rectangle is selected, though it lies behind it in the list.
    CQLShape* a = NewLine(0, 0, 10, 0);
    // Vertex 0 coincides with the end of a and vertex 2 with the end of x, which gives the points
    // for the links below.
    auto* rect = new TestShape(
        9, {CoordPoint(10, 0), CoordPoint(10, 5), CoordPoint(15, 5), CoordPoint(15, 0)});
    CQLShape* x = NewLine(0, 0, 15, 5);
    CQLShape* single = NewLine(100, 0, 110, 0);
    for (CQLShape* s : std::vector<CQLShape*> {x, rect, a, single})
        layer->AddShape(s, nullptr, Layer::kAddInFront | Layer::kAddKeepSelection, true);
    Link(rect, 0, a, 1);
    Link(x, 0, a, 0);
    Link(x, 1, rect, 2);
    Link(single, 0, x, 1); // one point of two: not more than half
    layer->SelectShape(a, false);
    // Only a is selected, so no link has both of its ends inside the selection.
    EXPECT_FALSE(Layer::CountLinksWithinSelection(layer));

    // x comes before rect in the list. While only a is selected, x has one of its two points
    // linked to the selection, which is not more than half; once rect joins, it has two of two.
    // One pass from the first shape would therefore miss x. single stays at one of two even after
    // x is selected.
    Layer::SelectLinkedShapes(layer);
    EXPECT_EQ(Selection(*layer), (std::vector<CQLShape*> {a, rect, x}));
    EXPECT_FALSE(single->IsSelected());
    EXPECT_TRUE(Layer::CountLinksWithinSelection(layer)); // both of x's points link inside
}

TEST_F(LayerHelpersTest, ShapeArrays)
{
    auto* a = new TestShape(20);
    auto* b = new TestShape(20);
    auto* c = new TestShape(kAreaValueTypeId);
    // Read as pairs of key and value: a maps to b, and b maps to c. The b at index 1 is a value
    // and is passed over, and c stands only at index 3, so it has no mapping.
    ShapeArray pairs;
    for (CQLShape* s : std::vector<CQLShape*> {a, b, b, c})
        pairs.Append(s);
    EXPECT_EQ(LookupShapeMapping(&pairs, a), b);
    EXPECT_EQ(LookupShapeMapping(&pairs, b), c); // the first even position holding b
    EXPECT_EQ(LookupShapeMapping(&pairs, c), nullptr);
    EXPECT_EQ(LookupShapeMapping(nullptr, a), nullptr);

    ShapeArray copy;
    AppendShapeArray(&pairs, &copy);
    EXPECT_EQ(copy.GetCount(), 4u);
    // Removes one occurrence, not all of them: a, b, b, c becomes a, b, c.
    EXPECT_TRUE(RemoveShapeFromArray(&copy, b));
    EXPECT_EQ(std::vector<CQLShape*>(copy.begin(), copy.end()), (std::vector<CQLShape*> {a, b, c}));
    EXPECT_FALSE(RemoveShapeFromArray(nullptr, b));
    // False because a and c remain; the call below returns true because it leaves the array empty.
    EXPECT_FALSE(RemoveShapesIf(&copy, [&](CQLShape* s) { return s == b; }));
    EXPECT_EQ(std::vector<CQLShape*>(copy.begin(), copy.end()), (std::vector<CQLShape*> {a, c}));
    EXPECT_TRUE(RemoveShapesIf(&copy, [](CQLShape*) { return true; }));

    auto* label = new TestShape(kDimensionStringTypeId);
    auto* dimLine = new TestShape(kDimensionLineTypeId);
    // The callback reads this variable at each call, so changing it later switches the label's
    // target without installing new queries.
    static CQLShape* gTarget;
    gTarget = dimLine;
    ValueShapeQueries queries;
    queries.fStringTarget = [](CQLShape*) { return gTarget; };
    SetValueShapeQueries(queries);
    EXPECT_TRUE(IsAttachedValueShape(c));
    EXPECT_FALSE(IsAttachedValueShape(label)); // it labels a dimension line
    gTarget = a;
    EXPECT_TRUE(IsAttachedValueShape(label));
    EXPECT_FALSE(IsAttachedValueShape(a));
    // No layer owns these shapes, so the test deletes each of them once.
    for (CQLShape* s : std::vector<CQLShape*> {a, b, c, label, dimLine})
        delete s;
}

TEST_F(LayerHelpersTest, DeselectIfAndSelectedShapesInListOrder)
{
    Layer* layer = AddLayer("Plan");
    CQLShape* a = NewLine(0, 0, 1, 1);
    CQLShape* b = NewLine(0, 0, 2, 2);
    CQLShape* c = NewLine(0, 0, 3, 3);
    for (CQLShape* s : {a, b, c})
        layer->AddShape(s, nullptr, Layer::kAddInFront | Layer::kAddKeepSelection, true);
    layer->SelectShape(c, false);
    layer->SelectShape(a, false);
    ShapeArray selected;
    selected.Append(b); // emptied first
    Layer::GetSelectedShapes(layer, &selected);
    // c was selected before a, yet a comes first: the result follows the layer's list and not the
    // order of selecting.
    EXPECT_EQ(
        std::vector<CQLShape*>(selected.begin(), selected.end()), (std::vector<CQLShape*> {a, c}));
    EXPECT_FALSE(Layer::DeselectShapesIf(layer, &selected, [&](CQLShape* s) { return s == c; }));
    EXPECT_EQ(Selection(*layer), (std::vector<CQLShape*> {a}));
}

} // namespace

namespace {

// Gives each test an active layer with two lines joined at v 10, h 0, where fA ends and fB starts.
// The tests select what they need themselves.
class DuplicateTest : public LayerHelpersTest {
protected:
    void SetUp() override
    {
        LayerHelpersTest::SetUp();
        fLayer = AddLayer("Plan");
        fDoc.SetActiveLayer(fLayer);
        fA = NewLine(0, 0, 10, 0);
        fB = NewLine(10, 0, 10, 10);
        fLayer->AddShape(fA, nullptr, Layer::kAddInFront | Layer::kAddKeepSelection, true);
        fLayer->AddShape(fB, nullptr, Layer::kAddInFront | Layer::kAddKeepSelection, true);
        Link(fB, 0, fA, 1);
    }
    Layer* fLayer = nullptr;
    CQLShape* fA = nullptr;
    CQLShape* fB = nullptr;
};

TEST_F(DuplicateTest, CopiesMoveLinkAndAreRemembered)
{
    fLayer->SelectShape(fA, false);
    fLayer->SelectShape(fB, false);
    StdFrame* frame = fDoc.GetFrame();
    // The offset is vertical 10, horizontal 10, so the shared corner at v 10, h 0 should come out
    // at v 20, h 10 in both copies.
    duplicateSelection(fLayer, frame, false, CoordPoint(10, 10), nullptr, false);

    const std::vector<CQLShape*> order = Order(*fLayer);
    ASSERT_EQ(order.size(), 4u);
    // The copies come after both originals and keep their relative order.
    CQLShape* copyA = order[2];
    CQLShape* copyB = order[3];
    // The copies replace the originals in the selection, so a following command works on the new
    // shapes.
    EXPECT_EQ(Selection(*fLayer), (std::vector<CQLShape*> {copyA, copyB}));
    EXPECT_FALSE(fA->IsSelected());
    EXPECT_EQ(copyA->GetShapePoint(1).v, 20);
    EXPECT_EQ(copyA->GetShapePoint(1).h, 10);
    EXPECT_EQ(copyB->GetDatum().v, 20); // the start vertex, moved
    EXPECT_EQ(copyB->GetDatum().h, 10);
    // The copies are linked to each other, not to their sources.
    const DBPoint* end = copyA->GetShapeDBPointConst(1);
    const DBPoint* start = copyB->GetShapeDBPointConst(0);
    ASSERT_TRUE(end->IsLinked());
    EXPECT_EQ(end->GetLinkedPoint(), start->GetLinkedPoint());
    EXPECT_NE(end->GetLinkedPoint(), fA->GetShapeDBPointConst(1)->GetLinkedPoint());

    EXPECT_TRUE(frame->IsLastDuplicateValid());
    EXPECT_EQ(frame->GetLastDuplicateOffset().h, 10);
}

TEST_F(DuplicateTest, OffsetsStayInsideTheView)
{
    fLayer->SelectShape(fA, false);
    StdFrame* frame = fDoc.GetFrame();
    // Asks for a move far beyond the bottom and the left edge, so both directions have to be
    // limited.
    duplicateSelection(fLayer, frame, false, CoordPoint(100000, -100000), nullptr, false);
    // The view is 600 by 800 pixels; the copy's extents may not leave it.
    const CoordRect view = fLayer->SurfaceToModelRect(fView.fBounds);
    CQLShape* copy = Order(*fLayer).back();
    // The margin of 0.01 allows for float rounding in the conversion from pixels to model units.
    EXPECT_LE(copy->GetExtents().bottom, view.bottom + 0.01f);
    EXPECT_GE(copy->GetExtents().left, view.left - 0.01f);
    // The frame remembers the limited offset and not the -100000 that was asked for: the move that
    // takes the left edge of fA to h 0, less the extent of its end marks.
    EXPECT_EQ(frame->GetLastDuplicateOffset().h,
        -fA->GetExtents().left - GetEndMarksExtent(fA->fPenModel));
}

TEST_F(DuplicateTest, LockedSelectionIsCopiedOnlyWhenForced)
{
    fLayer->SelectShape(fA, false);
    fA->SetLocked(true);
    // Without force a locked selection yields no copy: the layer keeps its two lines, and no
    // duplicate offset becomes valid.
    duplicateSelection(fLayer, fDoc.GetFrame(), false, CoordPoint(10, 10), nullptr, false);
    EXPECT_EQ(Order(*fLayer).size(), 2u);
    EXPECT_FALSE(fDoc.GetFrame()->IsLastDuplicateValid());

    fLayer->SelectShape(fA, false);
    Layer* other = AddLayer("Other");
    // Forced, the copy goes to the other layer, so the source layer still has two shapes. The last
    // argument keeps the selection on the originals.
    duplicateSelection(fLayer, fDoc.GetFrame(), true, CoordPoint(10, 10), other, true);
    EXPECT_EQ(Order(*fLayer).size(), 2u);
    ASSERT_EQ(Order(*other).size(), 1u);
    EXPECT_FALSE(other->HasSelection()); // the originals' selection was asked for
    // The lock is not carried over; otherwise the new shape could not be edited without unlocking
    // it first.
    EXPECT_FALSE(Order(*other)[0]->IsLocked());
}

TEST_F(DuplicateTest, OffsetRangeOfNoShapesIsZero)
{
    ShapeArray none;
    CoordRect extents(1, 2, 3, 4);
    CoordRect range(5, 6, 7, 8);
    // With no shapes to measure, the old 5, 6, 7, 8 is overwritten with zeros, so no stale range
    // is left to limit an offset. The extents stay as the caller passed them.
    CalcDuplicateOffset(&none, &extents, &range, false, nullptr, fDoc.GetFrame());
    EXPECT_EQ(range, CoordRect());
    EXPECT_EQ(extents, CoordRect(1, 2, 3, 4));
}

} // namespace
