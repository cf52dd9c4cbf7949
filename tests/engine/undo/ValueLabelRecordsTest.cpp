/*
 * Tests the records that show and hide area and perimeter labels, with real rectangles and the
 * real label hooks. Performing a record attaches or detaches labels, and undo and redo must hand
 * the same label objects back and forth instead of making new ones. While a label is off the
 * layer, the record holds it and deletes it when dropped. The hooks are global, so the fixture
 * saves them before each test and puts them back afterwards.
 */
#include "engine/actions/EditingSupport.h"
#include "engine/actions/ValueLabelActions.h"
#include "engine/dimensions/CQLDependentValueShape.h"
#include "engine/dimensions/DimensionLayerServices.h"
#include "engine/document/ValueShapeQueries.h"
#include "engine/shapes/CQLRectangle.h"
#include "engine/undo/CUndoManager.h"
#include "engine/undo/HideAreaUndoInfo.h"
#include "engine/undo/HidePerimeterUndoInfo.h"
#include "engine/undo/ShowAreaUndoInfo.h"
#include "engine/undo/ShowPerimeterUndoInfo.h"
#include "platform/foundation/RecordingUndoManager.h"

#include "engine/shapes/ShapeTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Gives null for a shape that is not a value label, which lets teardown use it as a yes or no
// test.
CQLDependentValueShape* Label(CQLShape* shape)
{
    return dynamic_cast<CQLDependentValueShape*>(shape);
}

class ValueLabelRecords : public testing::Test {
protected:
    void SetUp() override
    {
        fUndo->setGroupsByEvent(false);
        // The four sets of hooks must be copied before the install call below replaces them.
        fSavedValues = GetValueShapeHooks();
        fSavedQueries = GetValueShapeQueries();
        fSavedEditing = GetEditingHooks();
        fSavedServices = GetDimensionLayerServices();
        InstallValueLabelHooks();
    }
    void TearDown() override
    {
        // The records go first with the labels they hold, then the layer's labels, then the
        // shapes they name.
        fBridge.reset();
        std::vector<CQLShape*> all;
        fLayer.DeselectAll();
        // Empties the layer before anything is deleted, so no shape is freed while the layer still
        // lists it.
        while (CQLShape* s = fLayer.GetFirstShape()) {
            fLayer.UnlinkShape(s);
            all.push_back(s);
        }
        // Labels move to the front because they refer to the shapes they measure; a rectangle
        // deleted first would leave its label pointing at freed memory.
        std::stable_partition(all.begin(), all.end(), [](CQLShape* s) { return Label(s); });
        for (CQLShape* s : all) {
            s->PrepareForDelete(&fLayer);
            delete s;
        }
        // The hooks go back only now, so they are still installed while the labels and shapes are
        // being deleted.
        SetValueShapeHooks(fSavedValues);
        SetValueShapeQueries(fSavedQueries);
        SetEditingHooks(fSavedEditing);
        SetDimensionLayerServices(fSavedServices);
    }
    // Adds a rectangle 50 high and 100 wide with its top at v. The tests place them at 0, 100 and
    // 200, so they never overlap. The layer holds it from then on and teardown deletes it.
    CQLRectangle* Rect(float v)
    {
        auto* rect = new CQLRectangle(10);
        for (int i = 0; i < 4; ++i)
            rect->SetShapePoint(i, GetRectCorner(CoordRect(v, 0, v + 50, 100), i));
        rect->SetSurfaceManager(&fLayer);
        rect->RecalcExtents();
        fLayer.AddShape(rect, nullptr, Layer::kAddInFront, true);
        return rect;
    }
    void Perform(BaseUndoInfo* record) { fBridge->PerformUndoInfo(record); }
    // Returns a copy, so the result stays the same when a later undo or redo changes the
    // selection.
    std::vector<CQLShape*> Selected()
    {
        return std::vector<CQLShape*>(fLayer.GetSelection().begin(), fLayer.GetSelection().end());
    }
    static bool Has(const std::vector<CQLShape*>& shapes, CQLShape* shape)
    {
        return std::find(shapes.begin(), shapes.end(), shape) != shapes.end();
    }

    shape_test::RecordingLayer fLayer;
    std::shared_ptr<RecordingUndoManager> fUndo = std::make_shared<RecordingUndoManager>();
    std::unique_ptr<CUndoManager> fBridge = std::make_unique<CUndoManager>(fUndo);
    ValueShapeHooks fSavedValues;
    ValueShapeQueries fSavedQueries;
    EditingHooks fSavedEditing;
    DimensionLayerServices fSavedServices;
};

TEST_F(ValueLabelRecords, ShowAreaUndoRedoKeepsTheLabelObjects)
{
    CQLRectangle* shown = Rect(0);
    CQLRectangle* a = Rect(100);
    CQLRectangle* b = Rect(200);
    // This label exists before the record and its rectangle is not in the record's list, so no
    // undo, redo or drop may touch it.
    CQLShape* existing = ShowArea(&fLayer, shown);
    ASSERT_NE(existing, nullptr);
    ShapeArray shapes;
    shapes.Append(a);
    shapes.Append(b);
    Perform(new ShowAreaUndoInfo(&fLayer, shapes));
    EXPECT_EQ(fUndo->undoActionName().toStdString(), "Show Area");
    // Kept to compare pointers after the redo: equal pointers prove that the labels were put back
    // and not created afresh.
    CQLShape* labelA = a->GetAttachedArea();
    CQLShape* labelB = b->GetAttachedArea();
    ASSERT_NE(labelA, nullptr);
    ASSERT_NE(labelB, nullptr);

    fUndo->undo();
    EXPECT_EQ(a->GetAttachedArea(), nullptr);
    EXPECT_EQ(b->GetAttachedArea(), nullptr);
    EXPECT_EQ(shown->GetAttachedArea(), existing);
    // After an undo the shapes are selected; after a redo the labels are selected along with them.
    EXPECT_TRUE(Has(Selected(), a));
    EXPECT_TRUE(Has(Selected(), b));

    fUndo->redo();
    EXPECT_EQ(a->GetAttachedArea(), labelA);
    EXPECT_EQ(b->GetAttachedArea(), labelB);
    EXPECT_TRUE(Has(Selected(), a));
    EXPECT_TRUE(Has(Selected(), labelA));
    // Undone again and dropped: the record deletes the two labels it holds.
    fUndo->undo();
    fUndo->removeAllActions();
    EXPECT_EQ(shown->GetAttachedArea(), existing);
}

TEST_F(ValueLabelRecords, HidePerimeterAndBack)
{
    CQLRectangle* rect = Rect(0);
    CQLShape* label = ShowPerimeter(&fLayer, rect);
    ASSERT_NE(label, nullptr);
    ShapeArray shapes;
    shapes.Append(rect);
    Perform(new HidePerimeterUndoInfo(&fLayer, shapes));
    EXPECT_EQ(rect->GetAttachedPerimeter(), nullptr);
    fUndo->undo();
    // The very label made before the record returns, so the record must have kept it while it was
    // hidden.
    EXPECT_EQ(rect->GetAttachedPerimeter(), label);
    fUndo->redo();
    EXPECT_EQ(rect->GetAttachedPerimeter(), nullptr);
    fUndo->removeAllActions(); // the hidden label goes with the record
}

TEST_F(ValueLabelRecords, TitlesAndShapesWithoutLabels)
{
    ShapeArray none;
    // The title comes from the kind of record alone, so an empty shape list is enough here.
    EXPECT_STREQ(HideAreaUndoInfo(&fLayer, none).GetTitle(), "Hide Area");
    EXPECT_STREQ(ShowPerimeterUndoInfo(&fLayer, none).GetTitle(), "Show Perimeter");
    CQLRectangle* rect = Rect(0);
    ShapeArray shapes;
    shapes.Append(rect);
    Perform(new HideAreaUndoInfo(&fLayer, shapes)); // nothing to hide: only the selection moves
    fUndo->undo();
    EXPECT_EQ(rect->GetAttachedArea(), nullptr);
    // The undo has no label to bring back, and it does not select the rectangle either.
    EXPECT_TRUE(Selected().empty());
}

} // namespace
