/*
 * Exercises the attribute dropper through posted clicks and checks what ends up in the shapes and
 * in the one record returned by SharedCopiedAttributes(). An Option-click fills that record from
 * the shape under the pointer, and a plain click pours it onto the shape hit, taking the
 * document's defaults when nothing has been picked up yet. Because the record lives outside the
 * tool, the fixture empties it on both sides of a test. One test skips the gestures and calls the
 * index validation directly.
 */
#include "tests/app/tools/CreationToolFixture.h"

#include "app/tools/editing/QLAttributesDropperTool.h"
#include "app/tools/framework/QLCursors.h"
#include "engine/actions/GroupCommands.h"
#include "engine/document/CDocument.h"
#include "platform/appkit/ModifierFlags.h"

using namespace tool_test;
using view_test::AddLine;

namespace {

class DropperTest : public CreationFixture<QLAttributesDropperTool> {
protected:
    void SetUp() override
    {
        CreationFixture<QLAttributesDropperTool>::SetUp();
        // Without this reset the first test's check that fFilled is still false would depend on
        // which test ran before it.
        SharedCopiedAttributes() = CopiedAttributes();
    }
    void TearDown() override
    {
        SharedCopiedAttributes() = CopiedAttributes();
        CreationFixture<QLAttributesDropperTool>::TearDown();
    }
    // Adds a horizontal line v below the origin and 80 long. The pen is read into a local copy, so
    // the width takes effect only once SetPenModel hands it back.
    CQLLineShape* LineWithWidth(float v, float width)
    {
        const CoordPoint o = Origin();
        CQLLineShape* line = AddLine(fLayer, o.v + v, o.h, o.v + v, o.h + 80);
        PenModel pen = line->GetPenModel();
        pen.SetWidth(width);
        line->SetPenModel(pen, fLayer);
        return line;
    }
    // Aims at the middle of the 80-long line, well away from its ends.
    QPointF OnLine(float v) const { return At(Origin().v + v, Origin().h + 40); }
};

TEST_F(DropperTest, APlainClickBeforeAnyPickAppliesTheDefaults)
{
    CQLLineShape* line = LineWithWidth(0, 1);
    // The line already has width 1, so a 7 found on it after the click can only have come from the
    // document's pen.
    fLayer->GetDocument()->GetPenModel()->SetWidth(7);
    EXPECT_FALSE(SharedCopiedAttributes().fFilled);
    RunClick(OnLine(0), 1);
    EXPECT_FLOAT_EQ(line->GetPenModel().GetWidth(), 7);
    EXPECT_TRUE(SharedCopiedAttributes().fFilled);
    EXPECT_EQ(UndoTitle(), "Apply Attributes");
    Undo().undo();
    EXPECT_FLOAT_EQ(line->GetPenModel().GetWidth(), 1);
    // A click on empty space does nothing; Command-click leaves the tool.
    RunClick(fOrigin + QPointF(200, 200), 1);
    EXPECT_FLOAT_EQ(line->GetPenModel().GetWidth(), 1);
    RunClick(OnLine(0), 1, ModifierFlag::Command);
    EXPECT_EQ(fDelegate.finished, 1);
    EXPECT_FLOAT_EQ(line->GetPenModel().GetWidth(), 1);
}

TEST_F(DropperTest, PickUpThenPourOntoAGroupSkippingLockedMembers)
{
    LineWithWidth(0, 3);
    CQLLineShape* a = LineWithWidth(60, 1);
    CQLLineShape* b = LineWithWidth(120, 1);
    fLayer->SelectShape(a, false);
    fLayer->SelectShape(b, false);
    int cannot = 0;
    CQLShape* group = GroupSelectedShapes(fLayer, false, &cannot);
    ASSERT_NE(group, nullptr);
    fLayer->DeselectAll();
    // Only b is locked, not the group, so pouring must still reach a (1 becomes 3) while b stays
    // at 1.
    b->SetLocked(true);

    RunClick(OnLine(0), 1, ModifierFlag::Option);
    EXPECT_FLOAT_EQ(SharedCopiedAttributes().fAttributes.fPenModel.GetWidth(), 3);
    // Picking up from a group only beeps.
    RunClick(OnLine(60), 1, ModifierFlag::Option);
    EXPECT_EQ(fBeeper.count(), 1);
    EXPECT_FLOAT_EQ(SharedCopiedAttributes().fAttributes.fPenModel.GetWidth(), 3);

    RunClick(OnLine(60), 1);
    EXPECT_FLOAT_EQ(a->GetPenModel().GetWidth(), 3);
    EXPECT_FLOAT_EQ(b->GetPenModel().GetWidth(), 1);
    EXPECT_EQ(UndoTitle(), "Apply Attributes");

    // A locked group takes nothing.
    group->SetLocked(true);
    RunClick(OnLine(60), 1);
    EXPECT_EQ(fBeeper.count(), 2);
}

TEST_F(DropperTest, PatternIndicesPastTheTargetListBecomeNoFill)
{
    const int32_t count = int32_t(fLayer->GetPatternList()->GetCount());
    for (int32_t index : {count, count + 1}) {
        ShapeAttributes attributes;
        attributes.fPenModel.fFillType = 2;
        attributes.fPenModel.fFillIndex = index;
        attributes.fFillModel.fFillType = 2;
        attributes.fFillModel.fFillIndex = index;
        attributes.fParallelAttr.fFillModel.fFillType = 2;
        attributes.fParallelAttr.fFillModel.fFillIndex = index;
        ValidateCopiedAttributeIndices(&attributes, fLayer);
        // The limit is inclusive: with 5 patterns, index 5 keeps fill type 2 and index 6 turns it
        // into 0. Pen, fill and parallel fill must agree.
        const int32_t expected = index > count ? 0 : 2;
        EXPECT_EQ(attributes.fPenModel.fFillType, expected) << index;
        EXPECT_EQ(attributes.fFillModel.fFillType, expected) << index;
        EXPECT_EQ(attributes.fParallelAttr.fFillModel.fFillType, expected) << index;
    }
}

TEST_F(DropperTest, TheCursorFollowsOption)
{
    EXPECT_EQ(fTool->currentCursorForFlagModifiers(ModifierFlag::Option).name(),
        QLCursors::dropperEmpty().name());
    EXPECT_EQ(fTool->currentCursorForFlagModifiers(0).name(), QLCursors::dropperFull().name());
}

} // namespace
