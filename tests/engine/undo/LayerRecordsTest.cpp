/*
 * Checks the undo records that work on a document's layers: add, remove, rename, move, merge,
 * scale and grid. The fixture builds the chain A, B, C, D from bottom to top with A active, and
 * the tests perform records through the document's undo manager. After do, undo and redo they
 * compare the order of layers, the active layer, the shapes in each layer and the notices posted.
 * Some also drop a record in a known state to see which layers and shapes it deletes.
 */
#include "engine/document/DocumentTestSupport.h"

#include "engine/actions/EditingSupport.h"
#include "engine/shapes/ShapeTestSupport.h"
#include "engine/undo/CUndoManager.h"
#include "engine/undo/ChangeScaleLayerUndoInfo.h"
#include "engine/undo/CreateNewLayerUndoInfo.h"
#include "engine/undo/MergeLayersUndoInfo.h"
#include "engine/undo/MoveLayerUndoInfo.h"
#include "engine/undo/RemoveLayersUndoInfo.h"
#include "engine/undo/RenameLayerUndoInfo.h"
#include "engine/undo/SetGridUndoInfo.h"
#include "platform/foundation/RecordingUndoManager.h"

#include <memory>
#include <vector>

using namespace document_test;

namespace {

class LayerRecords : public DocumentFixture {
protected:
    void SetUp() override
    {
        DocumentFixture::SetUp();
        fUndo->setGroupsByEvent(false);
        fDoc.SetUndoManager(new CUndoManager(fUndo));
        fA = AddLayer("A");
        fB = AddLayer("B");
        fC = AddLayer("C");
        fD = AddLayer("D");
        // A is active at the start, so a test can tell whether undo restores the active layer.
        fDoc.SetActiveLayer(fA);
    }
    void Perform(BaseUndoInfo* record) { DocumentUndoManager(&fDoc)->PerformUndoInfo(record); }
    // Walks the chain forwards and backwards and compares both with the layer count, so each test
    // that reads the order also checks the links.
    std::vector<Layer*> Chain()
    {
        std::vector<Layer*> out;
        for (Layer* l = fDoc.GetFirstLayer(); l; l = l->GetNext())
            out.push_back(l);
        std::vector<Layer*> back;
        for (Layer* l = fDoc.GetLastLayer(); l; l = l->GetPrev())
            back.insert(back.begin(), l);
        EXPECT_EQ(out, back) << "the chain's links disagree";
        EXPECT_EQ(fDoc.GetLayerCount(), int64_t(out.size()));
        return out;
    }
    // When deaths is given, it counts the shape's deletion, so the counter must outlive the layer
    // that holds the shape.
    CQLShape* AddShape(Layer* layer, int* deaths = nullptr)
    {
        auto* shape = new TestShape(20, {}, deaths);
        layer->AddShape(shape, nullptr, Layer::kAddInFront | Layer::kAddKeepSelection, true);
        return shape;
    }

    std::shared_ptr<RecordingUndoManager> fUndo = std::make_shared<RecordingUndoManager>();
    Layer* fA = nullptr;
    Layer* fB = nullptr;
    Layer* fC = nullptr;
    Layer* fD = nullptr;
};

TEST_F(LayerRecords, AddUndoRedoBringsBackTheSameActiveLayer)
{
    Perform(new CreateNewLayerUndoInfo(&fDoc, "Layer-1"));
    Layer* added = fDoc.GetLastLayer();
    EXPECT_EQ(added->GetName(), "Layer-1");
    EXPECT_EQ(fDoc.GetActiveLayer(), added);
    EXPECT_EQ(fUndo->undoActionName().toStdString(), "Add Layer");
    fUndo->undo();
    EXPECT_EQ(Chain(), (std::vector<Layer*> {fA, fB, fC, fD}));
    EXPECT_EQ(fDoc.GetActiveLayer(), fA);
    fUndo->redo();
    // Redo must bring back the same Layer object, not a new one of the same name, since later
    // records may point to it.
    EXPECT_EQ(Chain(), (std::vector<Layer*> {fA, fB, fC, fD, added}));
    EXPECT_EQ(fDoc.GetActiveLayer(), added);
}

TEST_F(LayerRecords, AnUndoneAddRecordDeletesItsLayerADoneOneKeepsIt)
{
    int deaths = 0;
    {
        // A record on the stack, run without the undo manager, is destroyed at the closing brace
        // in a state the test chose.
        CreateNewLayerUndoInfo done(&fDoc, "kept");
        done.Do();
        AddShape(fDoc.GetLastLayer(), &deaths);
    }
    EXPECT_EQ(fDoc.GetLastLayer()->GetName(), "kept");
    EXPECT_EQ(deaths, 0);
    {
        CreateNewLayerUndoInfo undone(&fDoc, "gone");
        undone.Do();
        AddShape(fDoc.GetLastLayer(), &deaths);
        // Undoing takes the layer out of the document, so the record is then its owner and deletes
        // it with its shape.
        undone.UndoRedo();
        EXPECT_EQ(fDoc.GetLastLayer()->GetName(), "kept");
    }
    EXPECT_EQ(deaths, 1); // the layer went with its shape (no leak under the sanitizer)
    // The kept layer's shape goes with the drawing, while the count it reports to is alive.
    fDoc.Close();
    EXPECT_EQ(deaths, 2);
}

TEST_F(LayerRecords, RemovingAdjacentLayersWithTheActiveOneAndUndo)
{
    fDoc.SetActiveLayer(fC);
    // The array is allocated for the record and handed over with it; the test does not delete it.
    auto* layers = new TDynamicArray<Layer*>;
    layers->Append(fB);
    layers->Append(fC);
    // B and C are neighbours and both go, so on undo neither can be placed just by the layer that
    // stood next to it; one has to be back first.
    Perform(new RemoveLayersUndoInfo(&fDoc, layers));
    EXPECT_EQ(Chain(), (std::vector<Layer*> {fA, fD}));
    EXPECT_NE(fDoc.GetActiveLayer(), fC);
    fUndo->undo();
    EXPECT_EQ(Chain(), (std::vector<Layer*> {fA, fB, fC, fD}));
    EXPECT_EQ(fDoc.GetActiveLayer(), fC);
    fUndo->redo();
    EXPECT_EQ(Chain(), (std::vector<Layer*> {fA, fD}));
    // Dropping the record while the removal is in effect deletes the layers and shapes.
    fUndo->removeAllActions();
    EXPECT_EQ(Chain(), (std::vector<Layer*> {fA, fD}));
}

TEST_F(LayerRecords, RemovingInactiveLayersLeavesTheActiveOneAlone)
{
    fDoc.SetActiveLayer(fD);
    auto* layers = new TDynamicArray<Layer*>;
    layers->Append(fA);
    Perform(new RemoveLayersUndoInfo(&fDoc, layers));
    EXPECT_EQ(fDoc.GetActiveLayer(), fD);
    // The active layer changes between the removal and the undo. As the removal did not touch the
    // active layer, undo must leave B active and not go back to D.
    fDoc.SetActiveLayer(fB);
    fUndo->undo();
    EXPECT_EQ(Chain(), (std::vector<Layer*> {fA, fB, fC, fD}));
    EXPECT_EQ(fDoc.GetActiveLayer(), fB);
}

TEST_F(LayerRecords, RenameSwapsAndTheSameNamePostsNothing)
{
    PostLog log;
    Perform(new RenameLayerUndoInfo(fB, "Walls"));
    EXPECT_EQ(fB->GetName(), "Walls");
    fUndo->undo();
    EXPECT_EQ(fB->GetName(), "B");
    fUndo->redo();
    EXPECT_EQ(fB->GetName(), "Walls");
    // One notice each for do, undo and redo.
    EXPECT_EQ(log.Count(kLayerDidChangeName), 3);
    log.Clear();
    Perform(new RenameLayerUndoInfo(fB, "Walls"));
    EXPECT_EQ(log.Count(kLayerDidChangeName), 0);
}

TEST_F(LayerRecords, MoveToTheBottomAndBack)
{
    AddShape(fA);
    AddShape(fC);
    PostLog log;
    // A null layer to follow means the bottom, so C becomes the first in the chain.
    Perform(new MoveLayerUndoInfo(&fDoc, fC, nullptr));
    EXPECT_EQ(Chain(), (std::vector<Layer*> {fC, fA, fB, fD}));
    fUndo->undo();
    EXPECT_EQ(Chain(), (std::vector<Layer*> {fA, fB, fC, fD}));
    std::vector<Post> moves;
    for (const Post& p : log.fPosts) {
        if (p.name == kDBDocumentDidMoveLayer)
            moves.push_back(p);
    }
    ASSERT_EQ(moves.size(), 2u);
    EXPECT_TRUE(moves[0].hasPrevious);
    // The notice names the layer below before the move, not after it: C stood on B.
    EXPECT_EQ(moves[0].previousLayerKey, fB);
    EXPECT_FALSE(moves[1].hasPrevious); // it was at the bottom
    fUndo->redo();
    EXPECT_EQ(Chain(), (std::vector<Layer*> {fC, fA, fB, fD}));
}

TEST_F(LayerRecords, MergeThreeIntoAFourthAndUndo)
{
    CQLShape* own = AddShape(fD);
    CQLShape* a1 = AddShape(fA);
    CQLShape* a2 = AddShape(fA);
    CQLShape* b1 = AddShape(fB);
    CQLShape* c1 = AddShape(fC);
    TDynamicArray<Layer*> sources;
    for (Layer* l : {fA, fB, fC})
        sources.Append(l);
    // Source shapes go above the target's own, in the order of the source list and of each layer:
    // own, then a1, a2, b1, c1.
    Perform(new MergeLayersUndoInfo(&fDoc, fD, sources, "Merged Layer-1"));
    EXPECT_EQ(Chain(), (std::vector<Layer*> {fD}));
    EXPECT_EQ(fD->GetName(), "Merged Layer-1");
    EXPECT_EQ(fDoc.GetActiveLayer(), fD);
    EXPECT_EQ(Order(*fD), (std::vector<CQLShape*> {own, a1, a2, b1, c1}));
    // The shapes are moved and not copied, so each one's surface manager has to change with the
    // merge and change back on undo.
    EXPECT_EQ(a1->GetSurfaceManager(), fD);
    fUndo->undo();
    EXPECT_EQ(Chain(), (std::vector<Layer*> {fA, fB, fC, fD}));
    EXPECT_EQ(fD->GetName(), "D");
    // A was active and was merged away, so undo has to restore it as the active layer too.
    EXPECT_EQ(fDoc.GetActiveLayer(), fA);
    EXPECT_EQ(Order(*fD), (std::vector<CQLShape*> {own}));
    EXPECT_EQ(Order(*fA), (std::vector<CQLShape*> {a1, a2}));
    EXPECT_EQ(Order(*fB), (std::vector<CQLShape*> {b1}));
    EXPECT_EQ(Order(*fC), (std::vector<CQLShape*> {c1}));
    EXPECT_EQ(c1->GetSurfaceManager(), fC);
    fUndo->redo();
    EXPECT_EQ(Order(*fD), (std::vector<CQLShape*> {own, a1, a2, b1, c1}));
    // The record goes with the merge in effect: the emptied layers go, the shapes stay.
    fUndo->removeAllActions();
    EXPECT_EQ(Order(*fD).size(), 5u);
}

// Kept at namespace scope so that the hook below can add to it without capturing.
std::vector<double> gFactors;

TEST_F(LayerRecords, ScaleOneToFourSetsSnapTwoAndScalesShapes)
{
    // The hooks are shared by the whole program, so the old set is saved here and put back at the
    // end of the test.
    EditingHooks saved = GetEditingHooks();
    EditingHooks hooks = saved;
    hooks.fChangeScale = [](CQLShape*, Layer*, double factor) { gFactors.push_back(factor); };
    SetEditingHooks(hooks);
    gFactors.clear();
    fB->SetScale(LongRatio {1, 1});
    // Differs from the 2 that the new scale sets, so undo has a separate value to restore.
    fB->SetSnapIndex(5);
    auto* text = new TestShape(41);
    fB->AddShape(text, nullptr, Layer::kAddInFront, true);

    Perform(new ChangeScaleLayerUndoInfo(fB, LongRatio {1, 4}));
    EXPECT_EQ(fB->GetScaleRatio().fD, 4);
    EXPECT_EQ(fB->GetSnapIndex(), 2);
    fUndo->undo();
    EXPECT_EQ(fB->GetScaleRatio().fD, 1);
    EXPECT_EQ(fB->GetSnapIndex(), 5);
    fUndo->redo();
    EXPECT_EQ(fB->GetSnapIndex(), 2);
    // The layer has one shape, so there is one call per step. Going from 1:1 to 1:4 scales by 1/4
    // = 0.25, undo by the inverse 4, and redo by 0.25 again.
    EXPECT_EQ(gFactors, (std::vector<double> {0.25, 4, 0.25}));
    SetEditingHooks(saved);
}

TEST_F(LayerRecords, GridSwapsTheSnapIndex)
{
    fB->SetSnapIndex(1);
    // The record swaps its stored index with the layer's: 3 goes in and 1 is kept for undo, then
    // the other way round.
    Perform(new SetGridUndoInfo(fB, 3));
    EXPECT_EQ(fB->GetSnapIndex(), 3);
    fUndo->undo();
    EXPECT_EQ(fB->GetSnapIndex(), 1);
    fUndo->redo();
    EXPECT_EQ(fB->GetSnapIndex(), 3);
}

} // namespace
