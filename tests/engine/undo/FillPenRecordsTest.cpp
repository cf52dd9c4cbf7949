#include "engine/actions/EditTestSupport.h"

#include "engine/shapes/CQLFillShape.h"
#include "engine/undo/CUndoManager.h"
#include "engine/undo/ChangeFillPenUndoInfo.h"
#include "platform/foundation/RecordingUndoManager.h"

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

    EditLayer fLayer;
    std::shared_ptr<RecordingUndoManager> fUndo = std::make_shared<RecordingUndoManager>();
    std::unique_ptr<CUndoManager> fBridge = std::make_unique<CUndoManager>(fUndo);
};

TEST_F(FillPenRecords, TitlesAreTheMenuKeys)
{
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
    for (CQLShape* s : {a, b, static_cast<CQLShape*>(inner), static_cast<CQLShape*>(outer), c})
        fLayer.Add(s); // the layer deletes them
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
    EXPECT_EQ(a->GetPenModel().fFillIndex, 2);
    fUndo->redo();
    EXPECT_EQ(a->GetPenModel().fFillIndex, 3);
}

TEST_F(FillPenRecords, EndRecordsTouchOnlyTheirEnd)
{
    CQLShape* a = fLayer.Add(NewLine(0, 0, 1, 1));
    Perform(new ChangePenEndCapUndoInfo(ArrayOf({a}), 3, 1));
    EXPECT_EQ(a->GetPenEndCap1(), 3);
    EXPECT_EQ(a->GetPenEndCap2(), 0);
    Perform(new ChangePenEndCapUndoInfo(ArrayOf({a}), 4, 0));
    EXPECT_EQ(a->GetPenEndCap1(), 3);
    EXPECT_EQ(a->GetPenEndCap2(), 4);
    Perform(new ChangePenEndCapRatioUndoInfo(ArrayOf({a}), 0, 2.5f));
    EXPECT_FLOAT_EQ(a->GetPenEndCap2Ratio(), 2.5f);
    EXPECT_FLOAT_EQ(a->GetPenEndCap1Ratio(), 1.0f);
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
    fUndo->undo();
    fUndo->undo();
    fUndo->undo();
    EXPECT_FALSE(a->GetPenModel().IsDashed());
    EXPECT_FLOAT_EQ(a->GetPenOpacity(), 1.0f);
}

} // namespace
