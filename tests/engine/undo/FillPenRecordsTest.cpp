/*
 * Checks the records that change fill and pen attributes on an array of shapes, and how the
 * repaints they cause are gathered. A record opens groups into their members, keeps one value per
 * shape and swaps these values with the shapes on undo and redo, so shapes that differed before
 * get their own values back. The fixture drives the records through a bridge of its own without a
 * document. The last tests use a layer that logs repaint requests, to compare a few shapes, many
 * shapes and nested gatherings.
 */
#include "engine/actions/EditTestSupport.h"

#include "engine/shapes/CQLFillShape.h"
#include "engine/undo/CUndoManager.h"
#include "engine/undo/ChangeFillPenUndoInfo.h"
#include "platform/foundation/RecordingUndoManager.h"

#include <algorithm>
#include <memory>
#include <vector>

using namespace edit_test;

namespace {

// A shape that has a fill of its own.
CQLShape* NewFilled()
{
    auto* shape = new CQLFillShape;
    shape->fShapeType = 20;
    return shape;
}

class FillPenRecords : public ::testing::Test {
protected:
    FillPenRecords() { fUndo->setGroupsByEvent(false); }
    void Perform(BaseUndoInfo* record) { fBridge->PerformUndoInfo(record); }

    // Members are destroyed in reverse order, so the bridge and the undo manager go before the
    // layer that deletes the shapes the records point to.
    EditLayer fLayer;
    std::shared_ptr<RecordingUndoManager> fUndo = std::make_shared<RecordingUndoManager>();
    std::unique_ptr<CUndoManager> fBridge = std::make_unique<CUndoManager>(fUndo);
};

TEST_F(FillPenRecords, TitlesAreTheMenuKeys)
{
    // The titles do not depend on the shapes, so an empty array will do and no record is
    // performed.
    const ShapeArray none;
    EXPECT_STREQ(ChangeFillModelUndoInfo(none, FillModel()).GetTitle(), "Fill Change");
    EXPECT_STREQ(ChangeFillOpacityUndoInfo(none, 1).GetTitle(), "Fill Change");
    EXPECT_STREQ(ChangePenFillModelUndoInfo(none, FillModel()).GetTitle(), "Pen Change");
    EXPECT_STREQ(ChangePenOpacityUndoInfo(none, 1).GetTitle(), "Pen Change");
    EXPECT_STREQ(ChangePenWidthUndoInfo(none, 1).GetTitle(), "Pen Change");
    EXPECT_STREQ(ChangePenDashUndoInfo(none, DashStyle()).GetTitle(), "Pen Change");
    EXPECT_STREQ(ChangePenBorderPositionUndoInfo(none, 1).GetTitle(), "Pen Change");
    EXPECT_STREQ(ChangePenEndCapUndoInfo(none, 1, 1).GetTitle(), "Endmark");
    EXPECT_STREQ(ChangePenEndCapRatioUndoInfo(none, 1, 1).GetTitle(), "Endmark Ratio");
}

TEST_F(FillPenRecords, GroupsOpenWithMembersBeforeTheirGroup)
{
    CQLShape* a = NewLine(0, 0, 1, 1);
    CQLShape* b = NewLine(0, 0, 2, 2);
    CQLShape* c = NewLine(0, 0, 3, 3);
    auto* inner = new TestGroup;
    inner->fMembers = {b};
    auto* outer = new TestGroup;
    outer->fMembers = {a, inner};
    // The casts give the list a single element type; mixed CQLShape and TestGroup pointers would
    // not compile here.
    for (CQLShape* s : {a, b, static_cast<CQLShape*>(inner), static_cast<CQLShape*>(outer), c})
        fLayer.Add(s); // the layer deletes them
    // The record is only built, not performed, since its constructor already gathers the shapes.
    // Opening outer gives a, then inner's member b, inner, and outer itself; c follows as the next
    // entry of the array.
    ChangePenWidthUndoInfo record(ArrayOf({outer, c}), 4);
    const std::vector<CQLShape*> order(record.fShapes.begin(), record.fShapes.end());
    EXPECT_EQ(order, (std::vector<CQLShape*> {a, b, inner, outer, c}));
    ASSERT_EQ(record.fValues.GetCount(), 5u);
}

TEST_F(FillPenRecords, WidthOfANestedGroupIsUndoneForEveryShape)
{
    CQLShape* a = NewLine(0, 0, 1, 1);
    CQLShape* b = NewLine(0, 0, 2, 2);
    auto* inner = new TestGroup;
    inner->fMembers = {b};
    auto* outer = new TestGroup;
    outer->fMembers = {a, inner};
    for (CQLShape* s : {a, b, static_cast<CQLShape*>(inner), static_cast<CQLShape*>(outer)})
        fLayer.Add(s);
    // The inner group starts at width 2 and the rest at 1, so undo passes only if each shape's old
    // width was kept separately.
    inner->SetPenWidth(2);
    Perform(new ChangePenWidthUndoInfo(ArrayOf({outer}), 5));
    for (CQLShape* s : {a, b, static_cast<CQLShape*>(inner), static_cast<CQLShape*>(outer)})
        EXPECT_EQ(s->GetPenWidth(), 5);
    fUndo->undo();
    EXPECT_EQ(a->GetPenWidth(), 1);
    EXPECT_EQ(inner->GetPenWidth(), 2);
    fUndo->redo();
    EXPECT_EQ(b->GetPenWidth(), 5);
}

TEST_F(FillPenRecords, FillColourKeepsEachShapesOpacity)
{
    CQLShape* a = fLayer.Add(NewFilled());
    CQLShape* b = fLayer.Add(NewFilled());
    FillModel oldA(1, 1, RGBAColor {1, 0, 0, 0.5f});
    FillModel oldB(1, 1, RGBAColor {1, 0, 0, 1.0f});
    a->AssignFillModel(oldA);
    b->AssignFillModel(oldB);
    // The new model's opacity of 0.3 must not reach the shapes: a keeps 0.5 and b keeps 1.0, and
    // only the colour and its index change.
    Perform(new ChangeFillModelUndoInfo(ArrayOf({a, b}), FillModel(1, 2, RGBAColor {0, 1, 0, 0.3f})));
    EXPECT_EQ(a->GetFillModel().fFillIndex, 2);
    EXPECT_FLOAT_EQ(a->GetFillOpacity(), 0.5f);
    EXPECT_FLOAT_EQ(b->GetFillOpacity(), 1.0f);
    fUndo->undo();
    EXPECT_EQ(a->GetFillModel(), oldA);
    EXPECT_EQ(b->GetFillModel(), oldB);
}

TEST_F(FillPenRecords, PenColourKeepsPenOpacityAndSwapsBack)
{
    CQLShape* a = fLayer.Add(NewLine(0, 0, 1, 1));
    a->SetPenOpacity(0.25f);
    Perform(new ChangePenFillModelUndoInfo(ArrayOf({a}), FillModel(1, 3, RGBAColor {0, 0, 1, 1})));
    EXPECT_EQ(a->GetPenModel().fFillIndex, 3);
    EXPECT_FLOAT_EQ(a->GetPenOpacity(), 0.25f);
    fUndo->undo();
    // Index 2 is the one a line from NewLine starts with.
    EXPECT_EQ(a->GetPenModel().fFillIndex, 2);
    fUndo->redo();
    EXPECT_EQ(a->GetPenModel().fFillIndex, 3);
}

TEST_F(FillPenRecords, EndRecordsTouchOnlyTheirEnd)
{
    CQLShape* a = fLayer.Add(NewLine(0, 0, 1, 1));
    // The last argument picks the end: 1 is the first end, and 0, used below, is the second.
    Perform(new ChangePenEndCapUndoInfo(ArrayOf({a}), 3, 1));
    EXPECT_EQ(a->GetPenEndCap1(), 3);
    EXPECT_EQ(a->GetPenEndCap2(), 0);
    Perform(new ChangePenEndCapUndoInfo(ArrayOf({a}), 4, 0));
    EXPECT_EQ(a->GetPenEndCap1(), 3);
    EXPECT_EQ(a->GetPenEndCap2(), 4);
    // The arguments are the other way round from the end cap record: first the end, then the
    // ratio.
    Perform(new ChangePenEndCapRatioUndoInfo(ArrayOf({a}), 0, 2.5f));
    EXPECT_FLOAT_EQ(a->GetPenEndCap2Ratio(), 2.5f);
    EXPECT_FLOAT_EQ(a->GetPenEndCap1Ratio(), 1.0f);
    // Two undos take back the ratio and the second end's cap. The first record stays in effect, so
    // the first end still has cap 3.
    fUndo->undo();
    fUndo->undo();
    EXPECT_EQ(a->GetPenEndCap2(), 0);
    EXPECT_FLOAT_EQ(a->GetPenEndCap2Ratio(), 1.0f);
    EXPECT_EQ(a->GetPenEndCap1(), 3);
}

TEST_F(FillPenRecords, OpacityDashAndBorderSwap)
{
    CQLShape* a = fLayer.Add(NewLine(0, 0, 1, 1));
    DashStyle dash;
    dash.seg[0] = 2;
    dash.seg[1] = 4;
    Perform(new ChangePenDashUndoInfo(ArrayOf({a}), dash));
    Perform(new ChangePenBorderPositionUndoInfo(ArrayOf({a}), 3));
    Perform(new ChangePenOpacityUndoInfo(ArrayOf({a}), 0.4f));
    EXPECT_EQ(a->GetPenDash().seg[1], 4);
    EXPECT_EQ(a->GetBorderPosition(), 3);
    EXPECT_FLOAT_EQ(a->GetPenOpacity(), 0.4f);
    // Steps come back in reverse order: opacity, border position, then dash.
    fUndo->undo();
    fUndo->undo();
    fUndo->undo();
    EXPECT_FALSE(a->GetPenModel().IsDashed());
    EXPECT_FLOAT_EQ(a->GetPenOpacity(), 1.0f);
}

// A layer that remembers the repaints it is asked for.
class RepaintLayer : public EditLayer {
public:
    // Both overrides only log the request and do not pass it on, so the lists hold exactly what
    // was asked for.
    void InvalidateRect(const CRect& r) override { fRects.push_back(r); }
    void InvalidateSelectionRect(const CRect& r) override { fMarks.push_back(r); }
    std::vector<CRect> fRects;
    // Repaints of the selection's marks alone.
    std::vector<CRect> fMarks;
};

CRect Union(const std::vector<CRect>& rects)
{
    // Needs at least one rectangle, because front() on an empty vector is undefined.
    CRect u = rects.front();
    for (const CRect& r : rects)
        u = CRect(std::min(u.top, r.top), std::min(u.left, r.left), std::max(u.bottom, r.bottom),
            std::max(u.right, r.right));
    return u;
}

TEST_F(FillPenRecords, ManyShapesAskOneRepaintOfTheirUnionAFewTheirOwn)
{
    // Two shapes are few enough to repaint one by one, and forty are enough to be gathered into
    // one request.
    for (const int count : {2, 40}) {
        RepaintLayer layer;
        ShapeArray lines;
        for (int i = 0; i < count; ++i)
            lines.Append(layer.Add(NewLine(float(i * 30), float(i * 20), float(i * 30 + 5), 300)));
        // What each shape asks for on its own, before and after the change.
        std::vector<CRect> own;
        // Appends one rectangle per shape on each call. After both calls the first count entries
        // are at the old width and the rest at the new one.
        const auto ownRepaints = [&] {
            for (CQLShape* s : lines) {
                // Cleared for each shape, so that front() is the request this shape has just made.
                layer.fRects.clear();
                s->Invalidate();
                own.push_back(layer.fRects.front());
            }
        };
        ownRepaints();
        for (CQLShape* s : lines)
            s->SetPenWidth(6);
        ownRepaints();
        for (CQLShape* s : lines)
            s->SetPenWidth(1);

        layer.fRects.clear();
        Perform(new ChangePenWidthUndoInfo(lines, 6));
        for (CQLShape* s : lines)
            EXPECT_EQ(s->GetPenWidth(), 6);
        if (count == 2) {
            // Before and after, each shape its own, as without the gathering.
            ASSERT_EQ(layer.fRects.size(), 4u);
            // Each shape asks with its old and then its new extent before the next one starts.
            // With two shapes, own[0] and own[2] are the first shape's pair.
            EXPECT_EQ(layer.fRects[0], own[0]);
            EXPECT_EQ(layer.fRects[1], own[2]);
        } else {
            ASSERT_EQ(layer.fRects.size(), 1u);
            // The union covers the extents from before and after, so a wide line that becomes thin
            // again leaves nothing behind.
            EXPECT_EQ(layer.fRects[0], Union(own));
        }
        layer.fRects.clear();
        fUndo->undo();
        EXPECT_EQ(layer.fRects.size(), count == 2 ? 4u : 1u);
        for (CQLShape* s : lines)
            EXPECT_EQ(s->GetPenWidth(), 1);

        // Selecting them is one repaint too; of their marks alone when nothing else changes.
        layer.fRects.clear();
        layer.SelectShapes(&lines, true);
        // Selecting asks once per shape, with no before and after, so two shapes make 2 requests
        // here and not 4.
        EXPECT_EQ(layer.fRects.size(), count == 2 ? 2u : 1u);
        EXPECT_TRUE(layer.fMarks.empty());
        layer.DeselectAll();
        layer.fRects.clear();
        {
            // While this object lives, selecting asks for the marks only, through
            // InvalidateSelectionRect.
            SelectionOnlyChange only;
            layer.SelectShapes(&lines, true);
        }
        EXPECT_TRUE(layer.fRects.empty());
        EXPECT_EQ(layer.fMarks.size(), count == 2 ? 2u : 1u);
        layer.DeselectAll();
    }
}

TEST_F(FillPenRecords, NestedGatheringsAskOnceWhenTheOutermostEnds)
{
    RepaintLayer layer;
    CQLShape* a = layer.Add(NewLine(0, 0, 5, 5));
    {
        ShapeInvalidationBatch outer;
        {
            ShapeInvalidationBatch inner;
            a->Invalidate();
        }
        // The inner gathering has ended, but its request waits for the outer one.
        EXPECT_TRUE(layer.fRects.empty());
    }
    EXPECT_EQ(layer.fRects.size(), 1u);
    // With the last gathering closed there must be no current one left, or later repaints would be
    // held back.
    EXPECT_EQ(ShapeInvalidationBatch::Current(), nullptr);
}

} // namespace
