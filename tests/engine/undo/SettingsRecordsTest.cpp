/*
 * Checks undo records for document settings: angle snap, snap switches, object info text, units,
 * scale and drawing size. Most tests change a value through Perform, undo it and compare the
 * document with its earlier state, and some count the notifications on the way. Larger changes
 * travel in a ControlPB that holds old and new values side by side, and a test edits only the
 * fields it wants changed. The last test applies the settings of a new document, which leaves
 * nothing to undo.
 */
#include "engine/document/DocumentTestSupport.h"

#include "engine/dimensions/DimStd.h"
#include "engine/shapes/ShapeTestSupport.h"
#include "engine/undo/CUndoManager.h"
#include "engine/undo/DocConfigUndoInfo.h"
#include "engine/undo/DocEditObjectFieldUndoInfo.h"
#include "engine/undo/NewDocumentSetup.h"
#include "engine/undo/SetAngleSnapUndoInfo.h"
#include "engine/undo/ToggleSnapAttributesUndoInfo.h"
#include "platform/foundation/RecordingUndoManager.h"

#include <memory>

using namespace document_test;

namespace {

class SettingsRecords : public DocumentFixture {
protected:
    void SetUp() override
    {
        DocumentFixture::SetUp();
        fUndo->setGroupsByEvent(false);
        fDoc.SetUndoManager(new CUndoManager(fUndo));
        fLayer = AddLayer("A");
        fDoc.SetActiveLayer(fLayer);
    }
    void Perform(BaseUndoInfo* record) { DocumentUndoManager(&fDoc)->PerformUndoInfo(record); }

    // A set-up block that changes nothing: both sides hold the document's inch values.
    ControlPB Unchanged()
    {
        ControlPB pb;
        // Old and new values are assigned together, so they start out equal. A test that then
        // writes one new field gets a record with that one difference.
        pb.oldUnitVal = pb.unitVal = 1028;
        pb.oldPlacesVal = pb.placesVal = 2;
        pb.oldGridVal = pb.gridVal = 72;
        pb.oldScaleRatio = pb.currentScale = LongRatio {1, 1};
        InitDimStd(pb.initialEnglishStd, false);
        pb.curEnglishStd = pb.initialEnglishStd;
        InitDimStd(pb.initialMetricStd, true);
        pb.curMetricStd = pb.initialMetricStd;
        return pb;
    }

    std::shared_ptr<RecordingUndoManager> fUndo = std::make_shared<RecordingUndoManager>();
    Layer* fLayer = nullptr;
};

TEST_F(SettingsRecords, AngleSnapSwapsAndTheSameValuePostsNothing)
{
    fDoc.SetAngleSnap(15);
    PostLog log;
    Perform(new SetAngleSnapUndoInfo(&fDoc, 15));
    EXPECT_EQ(log.Count(kDocumentAngleSnapDidChange), 0);
    Perform(new SetAngleSnapUndoInfo(&fDoc, 45));
    EXPECT_EQ(fDoc.GetAngleSnap(), 45);
    fUndo->undo();
    EXPECT_EQ(fDoc.GetAngleSnap(), 15);
    // The first record set 15 over 15 and posted nothing. The two posts come from 15 to 45 and
    // from the undo back to 15.
    EXPECT_EQ(log.Count(kDocumentAngleSnapDidChange), 2);
}

TEST_F(SettingsRecords, SnapTogglesFlipBackAndForth)
{
    // The starting values are read from the document, so the test holds whichever way the switches
    // are set by default.
    const bool guides = fDoc.IsSnapToGuides();
    const bool smart = fDoc.IsSmartSnap();
    PostLog log;
    Perform(new ToggleSnapAttributesUndoInfo(&fDoc, ToggleSnapAttributesUndoInfo::kSnapToGuides));
    EXPECT_EQ(fDoc.IsSnapToGuides(), !guides);
    fUndo->undo();
    fUndo->redo();
    fUndo->undo();
    EXPECT_EQ(fDoc.IsSnapToGuides(), guides);
    // Perform, undo, redo and undo make four flips with one post each. An even number of flips
    // ends at the starting value.
    EXPECT_EQ(log.Count(kDocumentSnapToGuidesDidChange), 4);
    Perform(new ToggleSnapAttributesUndoInfo(&fDoc, 7)); // no such switch
    EXPECT_EQ(fDoc.IsSmartSnap(), smart);
    EXPECT_EQ(fDoc.IsSnapToGuides(), guides);
}

TEST_F(SettingsRecords, ObjectFieldGivesEachShapeItsOwnTextBack)
{
    CQLShape* a = NewLine(0, 0, 1, 1);
    CQLShape* b = NewLine(0, 0, 2, 2);
    fLayer->AddShape(a, nullptr, Layer::kAddInFront, true);
    fLayer->AddShape(b, nullptr, Layer::kAddInFront, true);
    // The two texts differ, so undo passes only if the record remembers one for each shape. The
    // logs are created after these calls, which leaves two posts per shape: one from performing
    // and one from undoing.
    a->SetObjectInfoField("one", 3);
    b->SetObjectInfoField("two", 3);
    shape_test::NotificationLog postsA(a), postsB(b);
    postsA.Watch({"ShapeObjectInfoFieldDidChange"});
    postsB.Watch({"ShapeObjectInfoFieldDidChange"});
    ShapeArray shapes;
    shapes.Append(a);
    shapes.Append(b);
    Perform(new DocEditObjectFieldUndoInfo(shapes, "new", 3));
    EXPECT_EQ(a->GetObjectInfoField(3), "new");
    EXPECT_EQ(b->GetObjectInfoField(3), "new");
    fUndo->undo();
    EXPECT_EQ(a->GetObjectInfoField(3), "one");
    EXPECT_EQ(b->GetObjectInfoField(3), "two");
    EXPECT_EQ(postsA.fNames.size(), 2u);
    EXPECT_EQ(postsB.fNames.size(), 2u);
}

TEST_F(SettingsRecords, InchesToCentimetresScalesTheParallelWidth)
{
    // The document is given the same unit code as the old side of the block, so that the record
    // starts from a matching state.
    fDoc.fUnits.fDefUnits = 1028;
    fDoc.fAttributes.fParallelAttr.fWidth = 100;
    ControlPB pb = Unchanged();
    pb.isMetricUnit = 1;
    pb.unitVal = 1;
    pb.gridVal = 28;
    PostLog log;
    Perform(new DocConfigUndoInfo(fDoc.GetFrame(), pb));
    EXPECT_EQ(fDoc.GetUnits(), 1);
    // The factor is the old grid of 72 over the new grid of 28 times 2.54, which is 72 / 71.12. A
    // width of 100 becomes about 101.24.
    EXPECT_DOUBLE_EQ(fDoc.fAttributes.fParallelAttr.fWidth, 100 * 72 / (28 * 2.54));
    EXPECT_EQ(fDoc.GetFrame()->GetUnitResolution(), 28);
    EXPECT_EQ(log.Count(kDBDocumentDefUnitsDidChange), 1);
    fUndo->undo();
    EXPECT_EQ(fDoc.GetUnits(), 1028);
    // Scaling there and back in floating point need not return exactly 100, hence the tolerance.
    EXPECT_NEAR(fDoc.fAttributes.fParallelAttr.fWidth, 100, 1e-9);
    EXPECT_EQ(fDoc.GetFrame()->GetUnitResolution(), 72);

    // The same unit code on both sides leaves the width alone.
    ControlPB places = Unchanged();
    places.placesVal = 3;
    Perform(new DocConfigUndoInfo(fDoc.GetFrame(), places));
    EXPECT_NEAR(fDoc.fAttributes.fParallelAttr.fWidth, 100, 1e-9);
    EXPECT_EQ(fDoc.fUnits.fDefPlaces, 3);
}

TEST_F(SettingsRecords, FourHundredDivisionsClearsTheAngleSnap)
{
    fDoc.fUnits.fDefUnits = 1028;
    fDoc.SetAngleUnits(0);
    fDoc.SetAngleSnap(15);
    ControlPB pb = Unchanged();
    // Only the angle units are changed in the block. Going to 400 also sets the angle snap from 15
    // to 0.
    pb.newAngleUnitVal = 400;
    Perform(new DocConfigUndoInfo(fDoc.GetFrame(), pb));
    EXPECT_EQ(fDoc.GetAngleSnap(), 0);
    EXPECT_EQ(fDoc.GetAngleUnits(), 400);
    fUndo->undo();
    EXPECT_EQ(fDoc.GetAngleUnits(), 0);
}

TEST_F(SettingsRecords, ScaleChangeMovesLayersOnTheDocumentScaleAndResetsSnaps)
{
    fDoc.fUnits.fDefUnits = 1028;
    Layer* own = AddLayer("B");
    // This layer is on the document's old scale of 1:1 and so follows it to 1:4. The other layer
    // has its own 1:2 and keeps it. The snap indexes 5 and 3 both become 2, and undo gives each
    // layer its own back.
    fLayer->SetScale(LongRatio {1, 1});
    fLayer->SetSnapIndex(5);
    own->SetScale(LongRatio {1, 2});
    own->SetSnapIndex(3);
    // The size is packed with the pages down in the low half and the pages across in the high
    // half. The point {1, 2} is 0x00020001, and the new {2, 1} becomes 0x00010002.
    fDoc.GetFrame()->SetDrawingSizeInPages(0x00020001);
    ControlPB pb = Unchanged();
    pb.currentScale = LongRatio {1, 4};
    pb.oldDrawSizePoint = {1, 2};
    pb.curDrawSizePoint = {2, 1}; // more pages down, fewer across
    Perform(new DocConfigUndoInfo(fDoc.GetFrame(), pb));
    EXPECT_EQ(fLayer->GetScaleRatio().fD, 4);
    EXPECT_EQ(own->GetScaleRatio().fD, 2); // the new list has it
    EXPECT_EQ(fLayer->GetSnapIndex(), 2);
    EXPECT_EQ(own->GetSnapIndex(), 2);
    EXPECT_EQ(fDoc.GetFrame()->GetDrawingSizeInPages(), 0x00010002);
    fUndo->undo();
    EXPECT_EQ(fLayer->GetScaleRatio().fD, 1);
    EXPECT_EQ(fLayer->GetSnapIndex(), 5);
    EXPECT_EQ(own->GetSnapIndex(), 3);
    EXPECT_EQ(fDoc.GetFrame()->GetDrawingSizeInPages(), 0x00020001);
    fUndo->redo();
    EXPECT_EQ(fLayer->GetSnapIndex(), 2);

    // Without a change of scale a larger size is not taken.
    fUndo->undo();
    ControlPB same = Unchanged();
    same.oldDrawSizePoint = {1, 2};
    // Here both scales stay at 1:1, so the extra page down is ignored and the packed size keeps
    // its value.
    same.curDrawSizePoint = {2, 2};
    same.placesVal = 3;
    Perform(new DocConfigUndoInfo(fDoc.GetFrame(), same));
    EXPECT_EQ(fDoc.GetFrame()->GetDrawingSizeInPages(), 0x00020001);
}

TEST_F(SettingsRecords, NewDocumentSettingsLeaveTheUndoMenuEmpty)
{
    fDoc.fUnits.fDefUnits = 1028;
    // Puts a step on the undo stack first. The empty stack after applying the settings then shows
    // that earlier steps are dropped too, not just that no new one is added.
    Perform(new SetAngleSnapUndoInfo(&fDoc, 30));
    ASSERT_TRUE(fUndo->canUndo());
    NewDocumentChoices choices;
    choices.fMetric = true;
    choices.fUnitCode = 0;
    choices.fPlaces = 1;
    choices.fResolution = 28;
    choices.fInterfaceColorFlags = 3;
    choices.fInterfaceColors[1] = InterfaceColor {0.5f, 0.5f, 0.5f};
    ApplyNewDocumentSettings(choices, &fDoc);
    EXPECT_FALSE(fUndo->canUndo());
    EXPECT_EQ(fDoc.GetUnits(), 0);
    EXPECT_EQ(fDoc.fUnits.fDefPlaces, 1);
    EXPECT_EQ(fDoc.GetInterfaceColorFlags(), 3);
    EXPECT_EQ(fDoc.fInterfaceColors[1].fRed, 0.5f);
}

} // namespace
