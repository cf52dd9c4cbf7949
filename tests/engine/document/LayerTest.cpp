/*
 * Exercises a layer's shape list, its selection and what it tells the outside when either changes.
 * Most tests start from one active layer holding fA behind fB, perform an edit, then compare the
 * list order and the selection with the expected shapes. PostLog counts the notifications sent
 * while it exists, and fView collects the repaint requests, so tests clear these records before
 * the step they measure. Later tests cover scale and snap settings, layers outside a document, the
 * saved layer record, the count map behind selection membership and a pasteboard layer that
 * deletes its shapes.
 */
#include "DocumentTestSupport.h"

#include "engine/document/LayerStruct.h"
#include "engine/document/PasteboardLayer.h"
#include "engine/document/ShapeCountMap.h"

#include <gtest/gtest.h>

#include <random>
#include <unordered_map>

using namespace document_test;

namespace {

class LayerTest : public DocumentFixture {
protected:
    void SetUp() override
    {
        DocumentFixture::SetUp();
        fLayer = AddLayer("Plan");
        fDoc.SetActiveLayer(fLayer);
        fA = NewLine(0, 0, 10, 10);
        fB = NewLine(20, 20, 30, 30);
        // The list runs from back to front: fA is added first and stays first, and fB lands after
        // it. Expected orders throughout the tests are written in that direction.
        fLayer->AddShape(fA, nullptr, Layer::kAddInFront, true);
        fLayer->AddShape(fB, nullptr, Layer::kAddInFront, true);
    }
    Layer* fLayer = nullptr;
    CQLShape* fA = nullptr;
    CQLShape* fB = nullptr;
};

// A line that draws otherwise while selected, as a text frame does.
class StateLine : public CQLLineShape {
public:
    StateLine()
        : CQLLineShape(&kFrom, &kTo, nullptr, 1)
    {
    }
    bool DrawsSelectedState() override { return true; }

private:
    // Static, because the base constructor receives their addresses before any ordinary member of
    // this class would be initialized.
    static constexpr CoordPoint kFrom {40, 40};
    static constexpr CoordPoint kTo {50, 60};
};

// A change of nothing but the selection asks for the repaint of its marks alone, shape by
// shape or, past a few hundred shapes, of the whole view's at once; a shape that draws
// otherwise while selected is drawn again. Any other change of selection repaints the shapes.
TEST_F(LayerTest, AChangeOfSelectionAloneAsksForItsMarks)
{
    size_t stateLines = 0;
    // The first round adds no plain lines and tests 3 shapes: fA, fB and one StateLine. The second
    // adds 698 lines and another StateLine to the same layer, giving 702 shapes, which is past the
    // limit for marking shape by shape.
    for (const int lines : {2, 700}) {
        SCOPED_TRACE(lines);
        for (int i = 2; i < lines; ++i)
            fLayer->AddShape(NewLine(float(i % 50), 0, float(i % 50) + 5, 30), nullptr,
                Layer::kAddInFront | Layer::kAddKeepSelection, true);
        fLayer->AddShape(new StateLine(), nullptr, Layer::kAddInFront, true);
        ++stateLines;
        ShapeArray all;
        for (CQLShape* s = fLayer->GetFirstShape(); s; s = s->fNext)
            all.Append(s);
        const bool many = lines > 2;
        for (const bool select : {true, false}) {
            SCOPED_TRACE(select);
            fView.fRects.clear();
            fView.fMarks.clear();
            fView.fWholeViewMarks = 0;
            {
                // The inner braces bound this object's life: it has to exist while the selection
                // changes and be gone before the later SelectShapes, which expects ordinary
                // repaints.
                SelectionOnlyChange only;
                if (select)
                    fLayer->SelectShapes(&all, true);
                else
                    fLayer->DeselectAll();
            }
            EXPECT_EQ(fView.fRects.size(), stateLines) << "the lines that draw their selected state";
            EXPECT_EQ(fView.fWholeViewMarks, many ? 1 : 0);
            EXPECT_EQ(fView.fMarks.empty(), many);
        }
        fView.fRects.clear();
        fView.fMarks.clear();
        // The same selection without the SelectionOnlyChange: now the shapes are repainted and no
        // marks are requested.
        fLayer->SelectShapes(&all, true);
        EXPECT_FALSE(fView.fRects.empty());
        EXPECT_TRUE(fView.fMarks.empty());
        // Leaves nothing selected, so the next round starts from the same state as the first.
        fLayer->DeselectAll();
    }
}

TEST_F(LayerTest, AddShapeFlagTable)
{
    struct Case {
        int flags;
        int order; // where the new shape C lands: 0 behind A, 1 between A and B, 2 in front
        bool keepsSelection;
        bool selected;
        bool invalidated;
        bool datumReset;
    };
    // In these cases the low two bits of the flags choose the place, with the same codes as in the
    // MoveShape test: 153 & 3 is 1, in front of everything; 39 & 3 and 147 & 3 are 3, just in
    // front of A; 0 is the back. Flags of 0 still drop the old selection, which is why A ends up
    // deselected there.
    for (const Case& c :
        {Case {0, 0, false, false, false, false}, Case {153, 2, false, true, true, true},
            Case {39, 1, true, false, false, false}, Case {147, 1, false, false, true, true}}) {
        SCOPED_TRACE(c.flags);
        fLayer->DeselectAll();
        fLayer->SelectShape(fA, false);
        CQLLineShape* shape = NewLine(5, 5, 6, 6);
        // Both values differ from what adding may leave, so a reset is visible. The lock is
        // cleared in every case, the datum kind only where the table says so.
        shape->SetDatumKind(2);
        shape->SetLocked(true);
        fView.fRects.clear();
        PostLog log;

        fLayer->AddShape(shape, fA, c.flags, true);

        const std::vector<std::vector<CQLShape*>> orders {
            {shape, fA, fB}, {fA, shape, fB}, {fA, fB, shape}};
        EXPECT_EQ(Order(*fLayer), orders[size_t(c.order)]);
        std::vector<CQLShape*> selection;
        if (c.keepsSelection)
            selection.push_back(fA);
        if (c.selected)
            selection.push_back(shape);
        EXPECT_EQ(Selection(*fLayer), selection);
        EXPECT_EQ(fA->IsSelected(), c.keepsSelection);
        const CRect own = fLayer->ModelToSurfaceRect(shape->GetRedrawBounds());
        // Other repaints may be recorded too, such as A's when it is deselected, so the test looks
        // for one rectangle that matches the new shape's on all four edges.
        const bool invalidated
            = std::any_of(fView.fRects.begin(), fView.fRects.end(), [&](const CRect& r) {
                  return r.top == own.top && r.left == own.left && r.bottom == own.bottom
                      && r.right == own.right;
              });
        EXPECT_EQ(invalidated, c.invalidated);
        EXPECT_EQ(shape->GetDatumKind(), c.datumReset ? 0 : 2);
        EXPECT_FALSE(shape->IsLocked());
        EXPECT_EQ(shape->GetSurfaceManager(), fLayer);
        EXPECT_EQ(log.Count(kObjectCountDidChange), 1);
        EXPECT_EQ(log.Count("ShapeLockStatusDidChange"), 1);

        // Works because adding unlocked the shape; a locked one would stay in the list. Once
        // removed it belongs to the test, which deletes it so that the next case starts with A and
        // B alone.
        fLayer->RemoveShape(shape, nullptr, false);
        delete shape;
    }
}

TEST_F(LayerTest, AddShapeDropsBothLineEndsOfClosedShapesWithASecondEnd)
{
    struct Case {
        bool closed;
        int end1;
        int end2;
        int expected1;
        int expected2;
    };
    // A closed shape with only a first end keeps it (3, 0 stays 3, 0). A second end makes it lose
    // both (3, 4 becomes 0, 0), while an open shape keeps 3, 4.
    for (const Case& c :
        {Case {true, 3, 0, 3, 0}, Case {true, 3, 4, 0, 0}, Case {false, 3, 4, 3, 4}}) {
        auto* shape = new TestShape(20);
        shape->fClosed = c.closed;
        shape->fPenModel.SetEndCaps(c.end1, c.end2);
        fLayer->AddShape(shape, nullptr, Layer::kAddInFront, true);
        EXPECT_EQ(shape->fPenModel.GetEndCap1(), c.expected1);
        EXPECT_EQ(shape->fPenModel.GetEndCap2(), c.expected2);
    }
}

TEST_F(LayerTest, AddShapeGrowsOtherShapesForTheirPen)
{
    auto* shape = new TestShape(20);
    shape->fPenModel.SetWidth(4);
    shape->fPenModel.fAlignment = 2;
    fLayer->AddShape(shape, nullptr, Layer::kAddInFront, true);
    // Half the width at the layer's drawing scale (28 / 100 for millimetres at 1:1).
    const float grow = 2 / (28.0f / 100.0f);
    // The pen is 4 wide, so half is 2 and grow is 2 / 0.28, about 7.14: the top goes from 0 to
    // -7.14 and the right from 10 to 17.14.
    EXPECT_FLOAT_EQ(shape->GetExtents().top, -grow);
    EXPECT_FLOAT_EQ(shape->GetExtents().right, 10 + grow);

    // Already linked into a list: the extents are left alone.
    auto* linked = new TestShape(20);
    linked->fPenModel.SetWidth(4);
    fLayer->LinkBefore(linked, nullptr);
    fLayer->UnlinkShape(linked);
    // A non-null fNext is what marks the shape as linked here, although it is no longer in the
    // list. AddShape then skips the growth but still has to place it.
    linked->fNext = fA; // as a reader may leave it
    fLayer->AddShape(linked, fB, Layer::kAddInFrontOf, true);
    EXPECT_FLOAT_EQ(linked->GetExtents().top, 0);
}

TEST_F(LayerTest, RemovedAdjacentShapesComeBackInEitherOrder)
{
    CQLShape* c = NewLine(40, 40, 50, 50);
    CQLShape* d = NewLine(60, 60, 70, 70);
    fLayer->AddShape(c, nullptr, Layer::kAddInFront, true);
    fLayer->AddShape(d, nullptr, Layer::kAddInFront, true);
    const std::vector<CQLShape*> before = Order(*fLayer);

    // fB and c are neighbours, so each one's recorded place involves a shape that is also gone. In
    // reversed order c returns first, between fA and d, and fB must then go between fA and c. Each
    // round takes a fresh position map and ends with the starting order, on which the next round
    // relies.
    for (bool reversed : {false, true}) {
        for (bool asArray : {false, true}) {
            SCOPED_TRACE(testing::Message() << "reversed " << reversed << " array " << asArray);
            ShapePositionMap positions;
            ShapeArray taken;
            taken.Append(fB);
            taken.Append(c);
            fLayer->RemoveShapes(&taken, &positions, true);
            EXPECT_EQ(Order(*fLayer), (std::vector<CQLShape*> {fA, d}));
            ShapeArray back;
            back.Append(reversed ? c : fB);
            back.Append(reversed ? fB : c);
            if (asArray) {
                fLayer->InsertShapes(&back, &positions, true);
            } else {
                fLayer->InsertShape(back[0], &positions, true);
                fLayer->InsertShape(back[1], &positions, true);
            }
            EXPECT_EQ(Order(*fLayer), before);
        }
    }

    // At both ends of the list.
    ShapePositionMap positions;
    ShapeArray ends;
    ends.Append(d);
    ends.Append(fA);
    fLayer->RemoveShapes(&ends, &positions, false);
    EXPECT_EQ(Order(*fLayer), (std::vector<CQLShape*> {fB, c}));
    fLayer->InsertShapes(&ends, &positions, false);
    EXPECT_EQ(Order(*fLayer), before);
}

TEST_F(LayerTest, RemovingLeavesLockedShapesAndPostsOnlyForRemovals)
{
    fB->SetLocked(true);
    PostLog log;
    ShapePositionMap positions;
    // A locked shape is passed over completely: it keeps its place, no position is recorded and
    // nothing is posted.
    fLayer->RemoveShape(fB, &positions, false);
    EXPECT_EQ(Order(*fLayer), (std::vector<CQLShape*> {fA, fB}));
    EXPECT_TRUE(positions.empty());
    EXPECT_EQ(log.Count(kObjectCountDidChange), 0);

    // Inserting a shape that is skipped still posts.
    fLayer->InsertShape(fB, &positions, false);
    EXPECT_EQ(log.Count(kObjectCountDidChange), 1);
    ShapeArray none;
    // An empty array returns without posting, unlike the single insert above, so the count stays
    // at 1.
    fLayer->InsertShapes(&none, &positions, false);
    EXPECT_EQ(log.Count(kObjectCountDidChange), 1);
}

TEST_F(LayerTest, RemovingAContainerTakesItsMembersAlong)
{
    auto* group = new TestShape(51);
    group->fContainer = true;
    auto* m1 = new TestShape(20);
    auto* m2 = new TestShape(20);
    // The membership is set in both directions, from the group to its members and from each member
    // to its owner. The members are also separate entries in the layer's list, which makes the
    // order fA, group, m1, m2, fB.
    group->fMembers = {m1, m2};
    m1->SetOwner(group);
    m2->SetOwner(group);
    fLayer->AddShape(group, fA, Layer::kAddInFrontOf | Layer::kAddKeepSelection, true);
    fLayer->AddShape(m1, group, Layer::kAddInFrontOf | Layer::kAddKeepSelection, true);
    fLayer->AddShape(m2, m1, Layer::kAddInFrontOf | Layer::kAddKeepSelection, true);
    fLayer->SelectShape(group, false);
    // Selecting a member as well as the group checks that removing the group clears both entries
    // from the selection.
    fLayer->SelectShape(m2, false);
    const std::vector<CQLShape*> before = Order(*fLayer);

    ShapePositionMap positions;
    fLayer->RemoveShape(group, &positions, true);
    EXPECT_EQ(Order(*fLayer), (std::vector<CQLShape*> {fA, fB}));
    // One position for the group and one for each of its two members. They let the insert below
    // restore all three although only the group is passed.
    EXPECT_EQ(positions.size(), 3u);
    EXPECT_FALSE(fLayer->HasSelection());
    // Taken out of the selection, not deselected.
    EXPECT_TRUE(group->IsSelected());
    fLayer->InsertShape(group, &positions, true);
    EXPECT_EQ(Order(*fLayer), before);
}

TEST_F(LayerTest, MoveShapeAndLinks)
{
    CQLShape* c = NewLine(1, 1, 2, 2);
    // LinkAfter with no reference shape links at the back, before the first shape.
    fLayer->LinkAfter(c, nullptr);
    EXPECT_EQ(Order(*fLayer), (std::vector<CQLShape*> {c, fA, fB}));
    // The last argument selects the place: 1 is the front of the list, 2 just behind the reference
    // shape, 3 just in front of it and 0 the back. The reference is null for 0 and 1 in these
    // calls.
    fLayer->MoveShape(c, nullptr, 1);
    EXPECT_EQ(Order(*fLayer), (std::vector<CQLShape*> {fA, fB, c}));
    fLayer->MoveShape(c, fA, 2);
    EXPECT_EQ(Order(*fLayer), (std::vector<CQLShape*> {c, fA, fB}));
    fLayer->MoveShape(c, fA, 3);
    EXPECT_EQ(Order(*fLayer), (std::vector<CQLShape*> {fA, c, fB}));
    // fA is already at the back, so the move has to leave the list intact.
    fLayer->MoveShape(fA, nullptr, 0);
    EXPECT_EQ(Order(*fLayer), (std::vector<CQLShape*> {fA, c, fB}));
    fLayer->SelectShape(c, false);
    // Moving a selected shape keeps it selected, with a single entry.
    fLayer->MoveShape(c, fB, 3);
    EXPECT_EQ(Order(*fLayer), (std::vector<CQLShape*> {fA, fB, c}));
    EXPECT_EQ(Selection(*fLayer), (std::vector<CQLShape*> {c}));
}

TEST_F(LayerTest, MergedShapesGoBack)
{
    Layer* other = AddLayer("Other");
    CQLShape* c = NewLine(1, 1, 2, 2);
    CQLShape* d = NewLine(3, 3, 4, 4);
    other->AddShape(c, nullptr, Layer::kAddInFront, true);
    other->AddShape(d, nullptr, Layer::kAddInFront, true);
    Layer* empty = AddLayer("Empty");
    PostLog log;

    fLayer->MergeShapesFromLayers({other, empty});
    EXPECT_EQ(Order(*fLayer), (std::vector<CQLShape*> {fA, fB, c, d}));
    EXPECT_EQ(c->GetSurfaceManager(), fLayer);
    // While merged, the other layer still names c as its first shape although c now belongs to
    // fLayer and is linked in its list. Until the shapes are returned, both layers lead to the
    // same shapes.
    EXPECT_EQ(other->GetFirstShape(), c);
    EXPECT_EQ(log.Count(kObjectCountDidChange), 1);

    // Called with the same layers as the merge. It ends fLayer's list at fB again and makes the
    // other layer the owner of c and d.
    fLayer->ReturnMergedShapes({other, empty});
    EXPECT_EQ(Order(*fLayer), (std::vector<CQLShape*> {fA, fB}));
    EXPECT_EQ(Order(*other), (std::vector<CQLShape*> {c, d}));
    EXPECT_EQ(d->GetSurfaceManager(), other);
    EXPECT_EQ(log.Count(kObjectCountDidChange), 2);
    // Merging only empty layers moves nothing and posts nothing, so the count stays at 2.
    fLayer->MergeShapesFromLayers({empty});
    EXPECT_EQ(log.Count(kObjectCountDidChange), 2);
}

TEST_F(LayerTest, SelectionNotificationsAndDuplicates)
{
    PostLog log;
    ShapeArray none;
    // Selecting an empty array still posts, while DeselectAll on an empty selection does not.
    fLayer->SelectShapes(&none, false);
    EXPECT_EQ(log.Count(kLayerSelectionDidChange), 1);
    fLayer->DeselectAll();
    EXPECT_EQ(log.Count(kLayerSelectionDidChange), 1);

    fLayer->SelectShape(fA, false);
    fLayer->SelectShape(fB, false);
    fLayer->SelectShape(fA, false); // no check for duplicates
    EXPECT_EQ(Selection(*fLayer), (std::vector<CQLShape*> {fA, fB, fA}));
    // Removes only the first entry for fA, turning fA, fB, fA into fB, fA, yet clears the shape's
    // flag. From here IsInSelection and IsSelected disagree about fA, so one cannot stand in for
    // the other.
    fLayer->DeselectShape(fA, false);
    EXPECT_EQ(Selection(*fLayer), (std::vector<CQLShape*> {fB, fA}));
    EXPECT_TRUE(fLayer->IsInSelection(fA));
    EXPECT_FALSE(fA->IsSelected());

    fView.fRects.clear();
    log.Clear();
    ShapeArray both;
    both.Append(fA);
    both.Append(fB);
    both.Append(fB); // listed twice, present once
    // Removes both remaining entries in one call with one notification. fA is repainted although
    // its flag was already clear, and the second mention of fB adds nothing, hence 2 rectangles.
    fLayer->DeselectShapes(&both);
    EXPECT_TRUE(Selection(*fLayer).empty());
    EXPECT_FALSE(fLayer->IsInSelection(fA));
    EXPECT_EQ(log.Count(kLayerSelectionDidChange), 1);
    EXPECT_EQ(fView.fRects.size(), 2u); // each shape found, once

    // Passing true asks for a repaint of the shape, which takes the count from 2 to 3.
    fLayer->SelectShape(fB, true);
    EXPECT_EQ(fView.fRects.size(), 3u);
    fView.fRects.clear();
    fLayer->DeselectAll();
    EXPECT_FALSE(fB->IsSelected());
    EXPECT_EQ(fView.fRects.size(), 1u); // the highlight taken away
}

TEST_F(LayerTest, DeselectingResetsTheDuplicateOffset)
{
    StdFrame* frame = fDoc.GetFrame();
    frame->SetLastDuplicateOffset(CoordPoint(33, 44));
    frame->SetLastDuplicateValid(true);
    fLayer->SelectShape(fA, false);
    fLayer->DeselectShape(fA, false);
    EXPECT_FALSE(frame->IsLastDuplicateValid());
    // The first deselection cleared the mark, so it is set again to test DeselectAll by itself.
    // The shape is selected again for the same reason: DeselectAll needs something to deselect.
    frame->SetLastDuplicateValid(true);
    fLayer->SelectShape(fA, false);
    fLayer->DeselectAll();
    EXPECT_FALSE(frame->IsLastDuplicateValid());
}

TEST_F(LayerTest, UnlinkKeepsTheFlagAndAppendRestoresTheSelection)
{
    fLayer->SelectShape(fB, false);
    // Unlinking takes the shape out of the list and the selection but leaves its own flag set.
    // AppendShape goes by that flag and selects the shape again.
    fLayer->UnlinkShape(fB);
    EXPECT_TRUE(fB->IsSelected());
    EXPECT_FALSE(fLayer->HasSelection());
    EXPECT_EQ(Order(*fLayer), (std::vector<CQLShape*> {fA}));
    PostLog log;
    fLayer->AppendShape(fB);
    EXPECT_EQ(Order(*fLayer), (std::vector<CQLShape*> {fA, fB}));
    EXPECT_EQ(Selection(*fLayer), (std::vector<CQLShape*> {fB}));
    EXPECT_EQ(log.Count(kObjectCountDidChange), 1);
}

TEST_F(LayerTest, NameAndScaleChangesPostOnlyOnChange)
{
    PostLog log;
    fLayer->SetName("Plan");
    EXPECT_EQ(log.Count(kLayerDidChangeName), 0);
    fLayer->SetName("Site");
    EXPECT_EQ(log.Count(kLayerDidChangeName), 1);

    ASSERT_TRUE(fLayer->SetScale(LongRatio {1, 2}));
    EXPECT_EQ(log.Count(kLayerDidChangeScale), 1);
    // 2:4 is the same scale as 1:2, so the call succeeds without a notification and the stored
    // ratio still reads 1:2.
    EXPECT_TRUE(fLayer->SetScale(LongRatio {2, 4}));
    EXPECT_EQ(log.Count(kLayerDidChangeScale), 1);
    EXPECT_EQ(fLayer->GetScaleRatio().fD, 2);
    // 28 pixels per centimetre at 1:2: 28 / 200.
    EXPECT_EQ(fLayer->GetUnitRatio().fN, 7);
    EXPECT_EQ(fLayer->GetUnitRatio().fD, 50);
    // SetScaleAndNotify posts even when the scale stays the same.
    EXPECT_TRUE(fLayer->SetScaleAndNotify(LongRatio {1, 2}));
    EXPECT_EQ(log.Count(kLayerDidChangeScale), 2);
}

TEST_F(LayerTest, ScalesThatCannotWorkAreRefused)
{
    PostLog log;
    for (LongRatio bad :
        {LongRatio {0, 1}, LongRatio {1, 0}, LongRatio {0, 0}, LongRatio {1, 1000000000}}) {
        EXPECT_FALSE(fLayer->SetScale(bad));
        EXPECT_FALSE(fLayer->SetScaleAndNotify(bad));
    }
    EXPECT_EQ(log.Count(kLayerDidChangeScale), 0);
    EXPECT_EQ(fLayer->GetScaleRatio().fN, 1);
    EXPECT_EQ(fLayer->GetScaleRatio().fD, 1);
    // Lengths are divided by the drawing scale, as in the pen growth test, so it has to stay above
    // zero.
    EXPECT_GT(fLayer->GetDrawingScale(), 0);
}

TEST_F(LayerTest, SnapIndexAlwaysRebuildsTheGrid)
{
    PostLog log;
    const int16_t index = fLayer->GetSnapIndex();
    // Setting the index the layer already has still posts, so there is no early return for an
    // equal value.
    fLayer->SetSnapIndex(index);
    EXPECT_EQ(log.Count(kLayerSnapDidChange), 1);
    fLayer->SetSnapIndex(0);
    EXPECT_EQ(log.Count(kLayerSnapDidChange), 2);

    // A layer that belongs to no document keeps the index it is given but posts nothing.
    Layer loose;
    EXPECT_EQ(loose.GetScaleIndex(true), 0);
    log.Clear();
    loose.SetSnapIndex(3);
    EXPECT_EQ(loose.GetSnapIndex(), 3);
    EXPECT_EQ(log.Count(kLayerSnapDidChange), 0);
}

TEST_F(LayerTest, SurfaceQueriesReachTheDocument)
{
    fDoc.GetFrame()->SetZoom(2);
    EXPECT_FLOAT_EQ(fLayer->GetZoom(), 2);
    EXPECT_FLOAT_EQ(fLayer->GetDrawingScale(), 0.28f);
    // The full scale is zoom times drawing scale: 2 * 0.28 = 0.56.
    EXPECT_FLOAT_EQ(fLayer->GetScale(), 0.56f);
    EXPECT_EQ(fLayer->GetPatternList(), fDoc.GetPatternList());
    EXPECT_TRUE(fLayer->IsHideMetricUnits());
    fDoc.SetAngleUnits(-2);
    EXPECT_EQ(fLayer->GetAngleUnits(), -2);
    // Millimetres: 28 pixels per centimetre at 28 per centimetre is 1.
    EXPECT_DOUBLE_EQ(fLayer->GetUnitConversion(0), 1.0);
    EXPECT_EQ(fLayer->GetActiveLayerScale().fD, 1);

    // Without a document the layer answers with defaults: zoom 1, conversion 1 and a pattern list
    // that is empty but not null. The color list is null, so callers have to check it.
    Layer loose;
    EXPECT_FLOAT_EQ(loose.GetZoom(), 1);
    EXPECT_EQ(loose.GetPatternList()->GetCount(), 0u);
    EXPECT_EQ(loose.GetColorList(), nullptr);
    EXPECT_DOUBLE_EQ(loose.GetUnitConversion(0), 1.0);
    EXPECT_TRUE(loose.GetDrawFlag());
}

TEST_F(LayerTest, RecordOfALayer)
{
    fLayer->SetScale(LongRatio {1, 12});
    fLayer->fTextHidden = 1;
    // Active, with the flags it had before.
    fLayer->fSavedFlags = 0x2A;
    LayerStruct active(*fLayer);
    EXPECT_EQ(active.fName, "Plan");
    EXPECT_EQ(active.fActive, 1);
    EXPECT_EQ(active.fFlags, 0x2A);
    EXPECT_EQ(active.fScaleIndex, 8); // 1:12 in the English list
    EXPECT_EQ(active.fTextHidden, 1);
    fLayer->fSavedFlags = 0;
    EXPECT_EQ(LayerStruct(*fLayer).fFlags, uint16_t(fLayer->fFlags & ~1));

    Layer loose;
    // The layer is not active, so its own flags go into the record unchanged.
    loose.fFlags = 0x12;
    LayerStruct plain(loose);
    EXPECT_EQ(plain.fActive, 0);
    EXPECT_EQ(plain.fFlags, 0x12);
    EXPECT_EQ(plain.fScaleIndex, 0);
    const LayerStruct empty;
    EXPECT_EQ(empty.fScale.fN, 0);
    EXPECT_EQ(empty.fScale.fD, 1);
}

// The membership table against a plain map, through many random changes.
TEST(LayerSelectionIndex, AgreesWithAPlainMap)
{
    std::vector<CQLShape*> keys;
    // Made-up addresses, 64 apart and starting above null. They are never dereferenced, so the map
    // may use only the pointer's value.
    for (uintptr_t i = 1; i <= 300; ++i)
        keys.push_back(reinterpret_cast<CQLShape*>(i * 64));
    std::mt19937 random(7);
    ShapeCountMap map;
    std::unordered_map<CQLShape*, uint32_t> expected;
    for (int step = 0; step < 20000; ++step) {
        CQLShape* key = keys[random() % keys.size()];
        // About one step in three adds and the others remove, so counts stay low and keys keep
        // entering and leaving the map. Many removals hit an absent key, which must return false
        // and change nothing.
        if (random() % 3 == 0) {
            map.Add(key);
            ++expected[key];
        } else {
            const bool had = expected[key] > 0;
            EXPECT_EQ(map.Remove(key), had);
            if (had)
                --expected[key];
        }
        // Compares every key after steps 4999, 9999, 14999 and 19999, then reserves room for 1000,
        // 2000, 3000 and 4000 more keys. The last reservation is covered only by the size check
        // below.
        if (step % 5000 == 4999) {
            for (CQLShape* k : keys)
                ASSERT_EQ(map.Count(k), expected[k]);
            // Making room part way keeps every count.
            map.Reserve(map.Size() + 1000 * uint64_t(step / 5000 + 1));
        }
    }
    // Size counts distinct keys, not the sum of their counts. The plain map keeps entries whose
    // count fell to 0, so its own size would be too large.
    uint64_t present = 0;
    for (auto& [k, n] : expected)
        present += n > 0;
    EXPECT_EQ(map.Size(), present);
    map.Clear();
    EXPECT_EQ(map.Size(), 0u);
    EXPECT_FALSE(map.Contains(keys[0]));
}

} // namespace

namespace {

TEST(LayerPasteboard, AnswersItsOwnUnitsAndOwnsItsShapes)
{
    // Declared outside the inner scope because the shapes count their deaths here while the layer
    // is being destroyed.
    int deaths = 0;
    {
        PasteboardLayer layer(0x4002);
        EXPECT_EQ(layer.GetUnits(), 0x4002);
        auto* group = new TestShape(51, {}, &deaths);
        group->fContainer = true;
        auto* member = new TestShape(20, {}, &deaths);
        group->fMembers = {member};
        member->SetOwner(group);
        layer.AppendShape(group);
        // The member is reachable both from the list and through its group, but must be deleted
        // once: group, member and the last shape make 3 deaths.
        layer.AppendShape(member);
        layer.AppendShape(new TestShape(20, {}, &deaths));
    }
    EXPECT_EQ(deaths, 3);
}

} // namespace
