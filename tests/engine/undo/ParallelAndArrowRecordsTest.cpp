/*
 * Performs undo records for arrow ends, wall bands, parallel attributes and star settings on a
 * document, then checks the values after undo and, in places, redo. The fixture sets a
 * CUndoManager over a RecordingUndoManager on the document. Perform hands a newly allocated record
 * to the document's manager, while the tests call undo and redo straight on the recording manager.
 * Shapes go onto one active layer, and notification logs count what a swap posts, or show that it
 * posts nothing.
 */
#include "engine/document/DocumentTestSupport.h"
#include "engine/shapes/ShapeTestSupport.h"

#include "engine/document/CDocument.h"
#include "engine/shapes/CQLWall.h"
#include "engine/shapes/TidyUpTask.h"
#include "engine/undo/CUndoManager.h"
#include "engine/undo/ChangeArrowTypeUndoInfo.h"
#include "engine/undo/DimensionArrowCommands.h"
#include "engine/undo/ParallelAttributesUndoInfo.h"
#include "engine/undo/ParallelLineFillModelUndoInfo.h"
#include "engine/undo/ParallelLineOpacityUndoInfo.h"
#include "engine/undo/StarToolPropertiesUndoInfo.h"
#include "platform/foundation/RecordingUndoManager.h"

#include <memory>

using shape_test::NotificationLog;
using document_test::TestShape;

namespace {

// fUndo is declared before fDoc, so it exists when the constructor body wires it to the document,
// and it is destroyed after the document.
class ParallelAndArrowRecords : public ::testing::Test {
protected:
    ParallelAndArrowRecords()
    {
        // With grouping by event off, the tests can count on one undo() taking back one Perform,
        // although everything runs in a single pass.
        fUndo->setGroupsByEvent(false);
        fDoc.SetUndoManager(new CUndoManager(fUndo));
        fLayer = fDoc.AddNewLayer("Layer", false);
        fDoc.SetActiveLayer(fLayer);
    }
    ~ParallelAndArrowRecords() override
    {
        DiscardTidyUpTasks();
        fDoc.Close();
    }
    template <typename Shape> Shape* Add(Shape* shape)
    {
        fLayer->AddShape(shape, nullptr, Layer::kAddInFront | Layer::kAddKeepSelection, true);
        return shape;
    }
    // Builds a wall with segments + 1 points, each 100 further along the second coordinate.
    // AddWall(3) gives 0, 100, 200 and 300, so the segment indexes run from 0 to 2. The width of
    // 10, fill index of 1 and opacity of 1.0 set here are the values that the tests expect undo to
    // bring back.
    CQLWall* AddWall(int segments)
    {
        auto* wall = new CQLWall;
        wall->fParallelAttr.fWidth = 10;
        wall->fParallelAttr.fFillModel = FillModel(1, 1, 1.0f, 1.0f);
        std::vector<CoordPoint> points;
        for (int i = 0; i <= segments; ++i)
            points.emplace_back(0.0f, float(100 * i));
        wall->AppendFromSketch(points, false, 10, nullptr);
        wall->Rebuild(true);
        wall->RecalcExtents();
        return Add(wall);
    }
    void Perform(BaseUndoInfo* record) { DocumentUndoManager(&fDoc)->PerformUndoInfo(record); }

    std::shared_ptr<RecordingUndoManager> fUndo = std::make_shared<RecordingUndoManager>();
    CDocument fDoc;
    Layer* fLayer = nullptr;
};

TEST_F(ParallelAndArrowRecords, ArrowChangePostsNothingAndSwaps)
{
    auto* dimension = Add(new TestShape(65));
    dimension->fPenModel.SetEndCaps(1, 2);
    NotificationLog log(dimension);
    log.Watch({"PenEndCap1DidChange", "PenEndCap2DidChange", "ShapeExtentsDidChange"});
    ShapeArray shapes;
    shapes.Append(dimension);
    // The last argument picks the end: 1 changes cap 1, and the later record with 0 changes cap 2.
    // Of 0x105 just 0x05 is stored, so cap 1 becomes 5.
    auto* record = new ChangeArrowTypeUndoInfo(fLayer, shapes, 0x105, 1);
    EXPECT_EQ(record->GetTitle(), nullptr);
    Perform(record);
    EXPECT_EQ(dimension->fPenModel.GetEndCap1(), 5); // the low byte
    EXPECT_EQ(dimension->fPenModel.GetEndCap2(), 2);
    fUndo->undo();
    EXPECT_EQ(dimension->fPenModel.GetEndCap1(), 1);
    Perform(new ChangeArrowTypeUndoInfo(fLayer, shapes, 7, 0));
    EXPECT_EQ(dimension->fPenModel.GetEndCap2(), 7);
    // Two performs and one undo have changed the caps by now, and none of the three watched names
    // was posted.
    EXPECT_TRUE(log.fNames.empty());
}

TEST_F(ParallelAndArrowRecords, ArrowCommandsByWhatIsSelected)
{
    // The state is 1 with nothing selected, 0 after the type 9 shape is selected, 3 after the
    // locked type 72 shape and 2 after the unlocked type 69 shape. In state 1 the commands write
    // the document's own end marks and register no undo step.
    EXPECT_EQ(GetArrowDimensionSelectionState(fLayer), 1);
    SetDimensionStartArrow(fLayer, 4);
    SetDimensionEndArrow(fLayer, 3);
    EXPECT_EQ(fDoc.fAttributes.fDimEndMark1, 4);
    EXPECT_EQ(fDoc.fAttributes.fDimEndMark2, 3);
    EXPECT_FALSE(fUndo->canUndo());

    auto* rectangle = Add(new TestShape(9));
    fLayer->SelectShape(rectangle, false);
    EXPECT_EQ(GetArrowDimensionSelectionState(fLayer), 0);
    SetDimensionStartArrow(fLayer, 2);
    ASSERT_EQ(fUndo->undoCount(), 1); // registered over no shapes
    // Once a shape is selected the document's mark is no longer the target: it keeps the 4 from
    // above and does not take the 2.
    EXPECT_EQ(fDoc.fAttributes.fDimEndMark1, 4);

    auto* locked = Add(new TestShape(72));
    locked->fFlags |= CQLShape::kLockedFlag;
    fLayer->SelectShape(locked, false);
    EXPECT_EQ(GetArrowDimensionSelectionState(fLayer), 3);
    auto* radius = Add(new TestShape(69));
    fLayer->SelectShape(radius, false);
    EXPECT_EQ(GetArrowDimensionSelectionState(fLayer), 2);
    SetDimensionEndArrow(fLayer, 6);
    EXPECT_EQ(radius->fPenModel.GetEndCap2(), 6);
    EXPECT_EQ(locked->fPenModel.GetEndCap2(), 0);
    fUndo->undo();
    EXPECT_EQ(radius->fPenModel.GetEndCap2(), 0);
}

TEST_F(ParallelAndArrowRecords, WallBandFillAndOpacitySwap)
{
    CQLWall* a = AddWall(1);
    CQLWall* b = AddWall(1);
    // The second wall starts with another fill index and opacity, so undo passes only if the
    // record keeps an old value for each wall.
    b->fParallelAttr.fFillModel = FillModel(1, 2, 0.0f, 0.5f);
    ShapeArray walls;
    walls.Append(a);
    walls.Append(b);
    NotificationLog log(a);
    log.Watch({"WallFillModelDidChange", "WallOpacityDidChange"});
    Perform(new ParallelLineFillModelUndoInfo(fLayer, walls, FillModel(1, 3, 0.2f, 0.7f)));
    EXPECT_EQ(a->GetWallFillModel().fFillIndex, 3);
    EXPECT_FLOAT_EQ(b->GetWallOpacity(), 0.7f); // stored unchanged, opacity included
    fUndo->undo();
    EXPECT_EQ(a->GetWallFillModel().fFillIndex, 1);
    EXPECT_FLOAT_EQ(b->GetWallOpacity(), 0.5f);
    Perform(new ParallelLineOpacityUndoInfo(fLayer, walls, 0.25f));
    EXPECT_FLOAT_EQ(a->GetWallOpacity(), 0.25f);
    fUndo->undo();
    EXPECT_FLOAT_EQ(a->GetWallOpacity(), 1.0f);
    EXPECT_EQ(log.Count("WallFillModelDidChange"), 2);
    // One perform and one undo of the opacity record make 2. The fill record also took this wall's
    // opacity from 1.0 to 0.7 and back, but it posts only the fill notification.
    EXPECT_EQ(log.Count("WallOpacityDidChange"), 2);
}

TEST_F(ParallelAndArrowRecords, WallsFormResetClearsSegmentsAndUndoBringsThemBack)
{
    CQLWall* wall = AddWall(3);
    wall->SetSegmentThickness({1}, 20);
    ASSERT_EQ(wall->GetSegmentThicknessOverrides().size(), 1u);
    ParallelAttr thicker = wall->fParallelAttr;
    thicker.fWidth = 30;
    NotificationLog log(&fDoc);
    log.Watch({"ParallelAttributesDidChangedNotification"});
    // The walls and their new attributes are parallel lists. The final true also clears the
    // per-segment thicknesses, so undo has to restore both the width and the override of 20 on
    // segment 1.
    Perform(new ParallelAttributesUndoInfo(&fDoc, {wall}, {thicker}, true));
    EXPECT_EQ(wall->fParallelAttr.fWidth, 30);
    EXPECT_TRUE(wall->GetSegmentThicknessOverrides().empty());
    fUndo->undo();
    EXPECT_EQ(wall->fParallelAttr.fWidth, 10);
    EXPECT_EQ(wall->GetSegmentThicknessOverrides(), (std::map<int32_t, float> {{1, 20.0f}}));
    fUndo->redo();
    EXPECT_TRUE(wall->GetSegmentThicknessOverrides().empty());
    EXPECT_EQ(log.Count("ParallelAttributesDidChangedNotification"), 3);
}

TEST_F(ParallelAndArrowRecords, SegmentFormAndDocumentForm)
{
    CQLWall* wall = AddWall(3);
    wall->SetSegmentThickness({0}, 15);
    Perform(new ParallelAttributesUndoInfo(wall, {0, 2}, 25));
    EXPECT_EQ(
        wall->GetSegmentThicknessOverrides(), (std::map<int32_t, float> {{0, 25.0f}, {2, 25.0f}}));
    // Undo must put segment 0 back to 15 and also remove the entry for segment 2, which had no
    // override before.
    fUndo->undo();
    EXPECT_EQ(wall->GetSegmentThicknessOverrides(), (std::map<int32_t, float> {{0, 15.0f}}));

    ParallelAttr attributes = fDoc.GetParallelAttr();
    const double width = attributes.fWidth;
    attributes.fWidth = width + 5;
    Perform(new ParallelAttributesUndoInfo(&fDoc, attributes));
    EXPECT_EQ(fDoc.GetParallelAttr().fWidth, width + 5);
    fUndo->undo();
    EXPECT_EQ(fDoc.GetParallelAttr().fWidth, width);
    fUndo->redo();
    EXPECT_EQ(fDoc.GetParallelAttr().fWidth, width + 5);
}

TEST_F(ParallelAndArrowRecords, StarSidesUndoLeavesTheThickness)
{
    // The settings are shared and held by reference, so the test first writes its own starting
    // values, and later reads through the reference see what the record wrote.
    StarToolSettings& settings = SharedStarToolSettings();
    settings = StarToolSettings {5, 50};
    Perform(new StarToolPropertiesUndoInfo(8, 50));
    EXPECT_EQ(settings.fNumberOfSides, 8);
    fUndo->undo();
    EXPECT_EQ(settings.fNumberOfSides, 5);
    EXPECT_EQ(settings.fThickness, 50);
}

} // namespace
