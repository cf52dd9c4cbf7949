/*
 * Checks the undo records that insert, remove and modify a document's colours and patterns, and
 * above all how references to them are renumbered. List positions count from 0, but a fill model
 * refers to an entry by a number from 1, with 0 for no entry; its type is 1 for a colour and 2 for
 * a pattern. The fixture gives the document red, green and blue. Each test sends records through
 * the document's undo manager, then undoes or redoes them on the recording manager and checks that
 * shapes, groups, defaults and copied attributes follow.
 */
#include "engine/actions/EditTestSupport.h"

#include "engine/document/CDocument.h"
#include "engine/document/CPixelPattern.h"
#include "engine/shapes/CQLWall.h"
#include "engine/shapes/ShapeAttributes.h"
#include "engine/undo/CUndoManager.h"
#include "engine/undo/ColorPatternUndoInfo.h"
#include "platform/foundation/RecordingUndoManager.h"

#include <memory>

using namespace edit_test;

namespace {

ColorInfo Colour(float r, float g, float b)
{
    ColorInfo c;
    c.fRed = r;
    c.fGreen = g;
    c.fBlue = b;
    return c;
}

// Returns a new pattern of one pixel, which the caller hands straight to the document or to a
// record. Tests tell patterns apart by pointer, not by grey value.
CPixelPattern* Pixel(uint8_t grey)
{
    const uint8_t pixel[4] = {grey, grey, grey, 255};
    return new CPixelPattern(8, 1, 1, 0.0f, pixel);
}

class ColorPatternRecords : public ::testing::Test {
protected:
    ColorPatternRecords()
    {
        // With grouping by event off, each Perform is a step of its own, so one undo() takes back
        // exactly one record.
        fUndo->setGroupsByEvent(false);
        fDoc.SetUndoManager(new CUndoManager(fUndo));
        fLayer = fDoc.AddNewLayer("Layer", false);
        // Positions 0, 1 and 2 now hold red, green and blue, which fill models call 1, 2 and 3.
        fDoc.InsertColor(Colour(1, 0, 0), 0);
        fDoc.InsertColor(Colour(0, 1, 0), 1);
        fDoc.InsertColor(Colour(0, 0, 1), 2);
    }
    // Closing happens in the destructor's body, while the document and the undo manager are both
    // still alive.
    ~ColorPatternRecords() override { fDoc.Close(); }

    CQLShape* AddLine(int type, int index, float r, float g, float b)
    {
        CQLShape* s = NewLine(0, 0, 10, 10);
        // The model holds the colour itself beside the index, so a shape can lose its link and
        // still keep its look.
        s->SetPenFillModel(FillModel(type, index, RGBAColor {r, g, b, 1}));
        fLayer->AddShape(s, nullptr, Layer::kAddInFront, true);
        return s;
    }
    void Perform(BaseUndoInfo* record) { DocumentUndoManager(&fDoc)->PerformUndoInfo(record); }

    std::shared_ptr<RecordingUndoManager> fUndo = std::make_shared<RecordingUndoManager>();
    CDocument fDoc;
    Layer* fLayer = nullptr;
};

TEST_F(ColorPatternRecords, RemovingAColourUnlinksItsUsersAndUndoRelinks)
{
    CQLShape* green = AddLine(1, 2, 0, 1, 0);
    CQLShape* blue = AddLine(1, 3, 0, 0, 1);
    // Position 1 is green, index 2. Its user drops to 0, while blue closes the gap from 3 to 2.
    Perform(new RemoveColorUndoInfo(&fDoc, 1));
    EXPECT_EQ(fDoc.GetColors().size(), 2u);
    EXPECT_EQ(green->GetPenModel().fFillIndex, 0);
    EXPECT_EQ(green->GetPenModel().fGreen, 1); // it still looks green
    EXPECT_EQ(blue->GetPenModel().fFillIndex, 2);
    fUndo->undo();
    EXPECT_EQ(fDoc.GetColors()[1].fGreen, 1);
    // An index of 0 does not say which colour was lost, so undo depends on the record having noted
    // which models it unlinked.
    EXPECT_EQ(green->GetPenModel().fFillIndex, 2);
    EXPECT_EQ(blue->GetPenModel().fFillIndex, 3);
    fUndo->redo();
    EXPECT_EQ(green->GetPenModel().fFillIndex, 0);
    EXPECT_EQ(blue->GetPenModel().fFillIndex, 2);
}

TEST_F(ColorPatternRecords, InsertingMovesReferencesUpAndUndoMovesThemBack)
{
    CQLShape* first = AddLine(1, 1, 1, 0, 0);
    // Index 0 refers to nothing, so an insertion in front must leave it at 0 and not lift it to 1.
    CQLShape* none = AddLine(0, 0, 1, 1, 1);
    fDoc.GetFillModel()->fFillType = 1;
    // The document's default fill is a reference too and moves with the shapes: blue goes from 3
    // to 4.
    fDoc.GetFillModel()->fFillIndex = 3;
    Perform(new InsertColorUndoInfo(&fDoc, Colour(0.5f, 0.5f, 0.5f), 0));
    EXPECT_EQ(first->GetPenModel().fFillIndex, 2);
    EXPECT_EQ(none->GetPenModel().fFillIndex, 0);
    EXPECT_EQ(fDoc.GetFillModel()->fFillIndex, 4);
    EXPECT_EQ(fUndo->undoActionName(), ""); // no title of its own
    fUndo->undo();
    EXPECT_EQ(fDoc.GetColors().size(), 3u);
    EXPECT_EQ(first->GetPenModel().fFillIndex, 1);
    EXPECT_EQ(fDoc.GetFillModel()->fFillIndex, 3);
}

TEST_F(ColorPatternRecords, DefaultOnTheLastColourFollowsTheNewLast)
{
    // The default fill starts on blue, the last of three colours. When blue goes, it does not fall
    // to 0 as a shape would, but takes index 2 and the green stored there.
    FillModel* fill = fDoc.GetFillModel();
    *fill = FillModel(1, 3, RGBAColor {0, 0, 1, 1});
    Perform(new RemoveColorUndoInfo(&fDoc, 2));
    EXPECT_EQ(fill->fFillIndex, 2);
    EXPECT_EQ(fill->fGreen, 1);
    EXPECT_EQ(fill->fBlue, 0);
    fUndo->undo();
    EXPECT_EQ(fill->fFillIndex, 3);
    EXPECT_EQ(fill->fBlue, 1);
}

TEST_F(ColorPatternRecords, ModifyingRecoloursUsersAndUndoSwapsBack)
{
    CQLShape* user = AddLine(1, 2, 0, 1, 0);
    // The last argument is a list position, so 1 here is the colour the shape calls 2.
    Perform(new ModifyColorUndoInfo(&fDoc, 0.2f, 0.3f, 0.4f, 1));
    EXPECT_FLOAT_EQ(user->GetPenModel().fRed, 0.2f);
    EXPECT_FLOAT_EQ(fDoc.GetColors()[1].fBlue, 0.4f);
    fUndo->undo();
    EXPECT_EQ(user->GetPenModel().fGreen, 1);
    EXPECT_EQ(fDoc.GetColors()[1].fGreen, 1);
}

TEST_F(ColorPatternRecords, PatternRemovalAndInsertionRenumberAndRestore)
{
    // These two go into the document directly and not through a record, so the first undo below
    // reverses the removal.
    fDoc.InsertPattern(Pixel(0), 0);
    fDoc.InsertPattern(Pixel(1), 1);
    CQLShape* onFirst = AddLine(2, 1, 0, 0, 0);
    CQLShape* onSecond = AddLine(2, 2, 0, 0, 0);
    Perform(new RemovePatternUndoInfo(&fDoc, 0));
    EXPECT_EQ(fDoc.GetPatternList()->GetCount(), 1u);
    // A shape whose pattern is removed loses the pattern type as well, going from 2 to 0; the
    // other one moves from index 2 to 1.
    EXPECT_EQ(onFirst->GetPenModel().fFillType, 0);
    EXPECT_EQ(onSecond->GetPenModel().fFillIndex, 1);
    fUndo->undo();
    EXPECT_EQ(onFirst->GetPenModel().fFillType, 2);
    EXPECT_EQ(onFirst->GetPenModel().fFillIndex, 1);
    EXPECT_EQ(onSecond->GetPenModel().fFillIndex, 2);

    // An append renumbers nothing; an insertion in front moves both.
    Perform(new InsertPatternUndoInfo(&fDoc, Pixel(2), 2));
    EXPECT_EQ(onSecond->GetPenModel().fFillIndex, 2);
    Perform(new InsertPatternUndoInfo(&fDoc, Pixel(3), 0));
    EXPECT_EQ(onFirst->GetPenModel().fFillIndex, 2);
    EXPECT_EQ(onSecond->GetPenModel().fFillIndex, 3);
    fUndo->undo(); // the record owns the pattern again and frees it
    EXPECT_EQ(onFirst->GetPenModel().fFillIndex, 1);

    auto* replacement = Pixel(9);
    // The undo above left three patterns, so position 1 is the middle one. The list must hold the
    // very object passed in, and undo must take it out again.
    Perform(new ModifyPatternUndoInfo(&fDoc, replacement, 1));
    EXPECT_EQ((*fDoc.GetPatternList())[1], replacement);
    fUndo->undo();
    EXPECT_NE((*fDoc.GetPatternList())[1], replacement);
}

TEST_F(ColorPatternRecords, GroupMembersAreRenumberedOnce)
{
    // One group holds its member only itself, another also has it in the layer's list.
    auto* heldOnly = new TestGroup;
    // This member is never added to the layer, so renumbering can reach it only by going through
    // the group.
    heldOnly->fMembers = {NewLine(0, 0, 1, 1)};
    heldOnly->fMembers[0]->SetPenFillModel(FillModel(1, 3, RGBAColor {0, 0, 1, 1}));
    fLayer->AddShape(heldOnly, nullptr, Layer::kAddInFront, true);
    auto* listed = new TestGroup;
    fLayer->AddShape(listed, nullptr, Layer::kAddInFront, true);
    CQLShape* member = AddLine(1, 3, 0, 0, 1);
    // The member can now be reached both from the layer and from the group. Removing position 1
    // must take it from 3 to 2; a second visit would lower it again.
    listed->fMembers = {member};
    Perform(new RemoveColorUndoInfo(&fDoc, 1));
    EXPECT_EQ(heldOnly->fMembers[0]->GetPenModel().fFillIndex, 2);
    EXPECT_EQ(member->GetPenModel().fFillIndex, 2);
    fUndo->undo();
    EXPECT_EQ(heldOnly->fMembers[0]->GetPenModel().fFillIndex, 3);
    EXPECT_EQ(member->GetPenModel().fFillIndex, 3);
    listed->fMembers.clear(); // the layer deletes the member itself
    // No layer owns this member, so the test deletes it, then empties the list so that the group
    // keeps no dangling pointer.
    delete heldOnly->fMembers[0];
    heldOnly->fMembers.clear();
}

TEST_F(ColorPatternRecords, RemovingTheOnlyColourLeavesDefaultsOnNone)
{
    // Removing from the end keeps the smaller positions valid: 2, then 1, and red at position 0 is
    // left.
    Perform(new RemoveColorUndoInfo(&fDoc, 2));
    Perform(new RemoveColorUndoInfo(&fDoc, 1));
    FillModel* fill = fDoc.GetFillModel();
    *fill = FillModel(1, 1, RGBAColor {1, 0, 0, 1});
    Perform(new RemoveColorUndoInfo(&fDoc, 0));
    EXPECT_TRUE(fDoc.GetColors().empty());
    // There is no new last colour to follow, so the index becomes 0 and the colour values stay.
    EXPECT_EQ(fill->fFillIndex, 0);
    EXPECT_EQ(fill->fRed, 1); // it keeps looking red
    fUndo->undo();
    EXPECT_EQ(fill->fFillIndex, 1);
    EXPECT_EQ(fill->fRed, 1);
}

// Kept at namespace scope so that the lambda given to SetCopiedAttributesSource can return its
// address without capturing anything.
ShapeAttributes gCopied;

TEST_F(ColorPatternRecords, PatternRemovalFromAWallAndTheDefaultsIsUndone)
{
    fDoc.InsertPattern(Pixel(0), 0);
    fDoc.InsertPattern(Pixel(1), 1);
    auto* wall = new CQLWall;
    wall->AppendFromSketch({CoordPoint(0, 0), CoordPoint(0, 100)}, false, 10, nullptr);
    wall->Rebuild(true);
    wall->RecalcExtents();
    // A wall carries three models, its fill, its pen and its wall fill. All three start on pattern
    // 2, so missing one would show.
    wall->SetFillModel(FillModel(2, 2, RGBAColor {1, 1, 1, 1}));
    wall->SetPenFillModel(FillModel(2, 2, RGBAColor {0, 0, 0, 1}));
    wall->SetWallFillModel(FillModel(2, 2, RGBAColor {1, 1, 1, 1}));
    fLayer->AddShape(wall, nullptr, Layer::kAddInFront, true);
    *fDoc.GetFillModel() = FillModel(2, 2, RGBAColor {1, 1, 1, 1});
    fDoc.fAttributes.fParallelAttr.fFillModel = FillModel(2, 2, RGBAColor {1, 1, 1, 1});
    gCopied = ShapeAttributes();
    gCopied.fFillModel = FillModel(2, 2, RGBAColor {1, 1, 1, 1});
    gCopied.fPenModel.fFillType = 2;
    // The copied pen uses pattern 1 while the copied fill uses 2, so removing position 1 must
    // change the fill and leave the pen alone.
    gCopied.fPenModel.fFillIndex = 1;
    SetCopiedAttributesSource([] { return &gCopied; });

    Perform(new RemovePatternUndoInfo(&fDoc, 1));
    EXPECT_EQ(wall->GetFillModel().fFillType, 0);
    EXPECT_EQ(wall->GetPenModel().fFillType, 0);
    EXPECT_EQ(wall->GetWallFillModel().fFillType, 0);
    EXPECT_EQ(fDoc.GetFillModel()->fFillType, 0);
    EXPECT_EQ(fDoc.fAttributes.fParallelAttr.fFillModel.fFillType, 0);
    EXPECT_EQ(gCopied.fFillModel.fFillType, 0);
    EXPECT_EQ(gCopied.fPenModel.fFillIndex, 1);
    fUndo->undo();
    for (const FillModel& f : {wall->GetFillModel(), wall->GetWallFillModel(), *fDoc.GetFillModel(),
             fDoc.fAttributes.fParallelAttr.fFillModel}) {
        EXPECT_EQ(f.fFillType, 2);
        EXPECT_EQ(f.fFillIndex, 2);
    }
    EXPECT_EQ(wall->GetPenModel().fFillType, 2);
    EXPECT_EQ(wall->GetPenModel().fFillIndex, 2);

    // An insertion in front moves the wall's band and the copied attributes up.
    Perform(new InsertPatternUndoInfo(&fDoc, Pixel(5), 0));
    EXPECT_EQ(wall->GetWallFillModel().fFillIndex, 3);
    // With the removal undone, an insertion at position 0 lifts each pattern index by one: the
    // wall fill from 2 to 3, the copied pen from 1 to 2.
    EXPECT_EQ(gCopied.fPenModel.fFillIndex, 2);
    // The source outlives this test's document, so it is unset to keep later tests from reaching
    // these attributes.
    SetCopiedAttributesSource(nullptr);
}

} // namespace
