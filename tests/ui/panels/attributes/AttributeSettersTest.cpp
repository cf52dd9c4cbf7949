/*
 * Checks the free functions that write fill, pen, parallel-line, width, dash and end-mark
 * attributes through a layer. With nothing selected a setter changes the document's defaults and
 * leaves the undo count alone; over a selection it changes the shapes and adds a titled undo
 * record. The fixture gives the document three colours, one pattern and sixteen dashes, so the
 * expected indices are positions in those short lists. The tests read the count and the last title
 * from a recording undo manager placed under the document's own.
 */
#include "engine/actions/EditTestSupport.h"

#include "engine/document/CDocument.h"
#include "engine/document/CGradientPattern.h"
#include "engine/document/CPixelPattern.h"
#include "engine/shapes/CQLFillShape.h"
#include "engine/shapes/CQLWall.h"
#include "engine/undo/CUndoManager.h"
#include "platform/foundation/RecordingUndoManager.h"
#include "platform/foundation/UndoManager.h"
#include "ui/panels/attributes/AttributeSetters.h"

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

class AttributeSetters : public ::testing::Test {
protected:
    AttributeSetters()
    {
        // Grouping by event would let several changes in one test body share a group; without it
        // the count can be compared after each setter.
        fUndo->setGroupsByEvent(false);
        fDoc.SetUndoManager(new CUndoManager(fUndo));
        fLayer = fDoc.AddNewLayer("Layer", false);
        fDoc.SetActiveLayer(fLayer);
        fDoc.fDashTable = new DashStyle[16];
        // Entry i carries i in its first byte, so seg[0] alone tells which entry a setter copied.
        for (int i = 0; i < 16; ++i)
            fDoc.fDashTable[i].seg[0] = uint8_t(i);
        // Insert positions count from 0, while stored fill indices count from 1: green goes in at
        // 1 and is later found as index 2.
        fDoc.InsertColor(Colour(1, 0, 0), 0);
        fDoc.InsertColor(Colour(0, 1, 0), 1);
        fDoc.InsertColor(Colour(0, 0, 1), 2);
        const uint8_t pixel[4] = {0, 0, 0, 255};
        fDoc.InsertPattern(new CPixelPattern(8, 1, 1, 0.0f, pixel), 0);
    }
    ~AttributeSetters() override { fDoc.Close(); }

    // The height places only a line. A filled shape takes the line's place and ignores it.
    CQLShape* AddSelected(float h, bool filled = false)
    {
        CQLShape* s = NewLine(0, h, 10, h + 10);
        if (filled) {
            delete s;
            auto* shape = new CQLFillShape;
            shape->fShapeType = 20;
            s = shape;
        }
        fLayer->AddShape(s, nullptr, Layer::kAddInFront | Layer::kAddKeepSelection, true);
        // Shapes selected earlier stay selected, so three calls give a selection of three.
        fLayer->SelectShape(s, false);
        return s;
    }
    int UndoCount() { return fUndo->undoCount(); }

    // Declared before the document, so it is destroyed after it. The tests keep this pointer to
    // read what the document's manager recorded.
    std::shared_ptr<RecordingUndoManager> fUndo = std::make_shared<RecordingUndoManager>();
    CDocument fDoc;
    Layer* fLayer = nullptr;
};

TEST_F(AttributeSetters, IndexConventionsOfFillPenAndParallel)
{
    // The fill setter is 1-based; the pen and parallel-line ones are 0-based.
    ApplyFillIndex(fLayer, 1, 2);
    EXPECT_EQ(fDoc.GetFillModel()->fFillIndex, 2);
    EXPECT_EQ(fDoc.GetFillModel()->fGreen, 1);
    // Index 2 is stored as 3 and names the third colour, blue; the same 2 given to the fill setter
    // above names green.
    ApplyPenFillIndex(fLayer, 1, 2);
    EXPECT_EQ(fDoc.GetPenModel()->fFillIndex, 3);
    EXPECT_EQ(fDoc.GetPenModel()->fBlue, 1);
    ApplyParallelLineFillIndex(fLayer, 1, 0);
    EXPECT_EQ(fDoc.GetParallelAttr().fFillModel.fFillIndex, 1);

    // Kind 0 stores 0 for a fill and 1 for a pen or parallel-line fill.
    ApplyFillIndex(fLayer, 0, 0);
    ApplyPenFillIndex(fLayer, 0, 0);
    ApplyParallelLineFillIndex(fLayer, 0, 0);
    EXPECT_EQ(fDoc.GetFillModel()->fFillType, 0);
    EXPECT_EQ(fDoc.GetFillModel()->fFillIndex, 0);
    EXPECT_EQ(fDoc.GetPenModel()->fFillIndex, 1);
    EXPECT_EQ(fDoc.GetParallelAttr().fFillModel.fFillIndex, 1);
    // Nothing is selected, so all six calls changed defaults, and defaults make no undo record.
    EXPECT_EQ(UndoCount(), 0);
}

TEST_F(AttributeSetters, DefaultsKeepTheirOpacityButParallelStaysOpaque)
{
    // The opacities are set first, so that an index setter which wrote a whole new model would be
    // seen to lose them. Only the parallel-line one goes back to 1.
    fDoc.SetFillOpacity(0.4f);
    fDoc.SetPenOpacity(0.3f);
    fDoc.SetParallelLineOpacity(0.2f);
    ApplyFillIndex(fLayer, 2, 1);
    ApplyPenFillIndex(fLayer, 1, 0);
    ApplyParallelLineFillIndex(fLayer, 1, 0);
    EXPECT_EQ(fDoc.GetFillModel()->fFillType, 2);
    EXPECT_FLOAT_EQ(fDoc.GetFillOpacity(), 0.4f);
    EXPECT_FLOAT_EQ(fDoc.GetPenOpacity(), 0.3f);
    EXPECT_FLOAT_EQ(fDoc.GetParallelLineOpacity(), 1.0f);
}

TEST_F(AttributeSetters, IndicesOutsideTheListsChangeNothing)
{
    // Copies rather than pointers: a pointer would show a wrong change on both sides of the
    // comparison.
    const FillModel fill = *fDoc.GetFillModel();
    const PenModel pen = *fDoc.GetPenModel();
    const FillModel parallel = fDoc.GetParallelAttr().fFillModel;
    struct Case {
        int kind, index;
    } fillCases[] = {{1, 0}, {1, 4}, {1, -1}, {2, 0}, {2, 2}, {2, -5}, {3, 1}, {-1, 1}};
    // The one taken off for the pen and parallel-line calls aims all three setters at the same
    // slot: {1, 4} becomes 4 and 3, each just past the three colours. Kinds 3 and -1 have no list
    // at all.
    for (const Case& c : fillCases) {
        ApplyFillIndex(fLayer, c.kind, c.index);
        ApplyPenFillIndex(fLayer, c.kind, c.index - 1);
        ApplyParallelLineFillIndex(fLayer, c.kind, c.index - 1);
    }
    EXPECT_EQ(*fDoc.GetFillModel(), fill);
    EXPECT_EQ(fDoc.GetPenModel()->fFillIndex, pen.fFillIndex);
    EXPECT_EQ(fDoc.GetPenModel()->fFillType, pen.fFillType);
    EXPECT_EQ(fDoc.GetParallelAttr().fFillModel, parallel);
    for (int index : {0, 17, -3})
        ApplyLineStyleIndex(fLayer, index);
    EXPECT_EQ(fDoc.GetPenModel()->fDash.seg[0], pen.fDash.seg[0]);

    // Over a selection no record is made either.
    AddSelected(0);
    // Index 9 is past the three colours and 40 past the sixteen dashes; both must be turned down
    // before a record is opened.
    ApplyFillIndex(fLayer, 1, 9);
    ApplyLineStyleIndex(fLayer, 40);
    EXPECT_EQ(UndoCount(), 0);
}

// Index 12 stands for a width that matches no entry, such as 4. A small difference is allowed, so
// 0.2405 still gives entry 0, but 1.0005 is already too far from 1 and gives 12.
TEST_F(AttributeSetters, LineWidthTable)
{
    struct Case {
        float width;
        int index;
    } cases[] = {{0.24f, 0}, {0.2405f, 0}, {0.4795f, 1}, {0.72f, 2}, {0.25f, 12}, {1, 3},
        {2, 4}, {3, 5}, {4, 12}, {5, 6}, {13, 10}, {1.0005f, 12}, {12, 12}};
    for (const Case& c : cases)
        EXPECT_EQ(LineWidthIndexForWidth(c.width), c.index) << c.width;
    ApplyLineWidthIndex(fLayer, 6);
    EXPECT_EQ(fDoc.GetPenModel()->GetWidth(), 5);
    // The width was 5 just before, so the 1 is written by this call.
    ApplyLineWidthIndex(fLayer, 11);
    EXPECT_EQ(fDoc.GetPenModel()->GetWidth(), 1);
}

TEST_F(AttributeSetters, LineStyleTakesTheEntryBefore)
{
    // Index 4 copies entry 3, and the document also keeps that 0-based position in fDashIndex.
    ApplyLineStyleIndex(fLayer, 4);
    EXPECT_EQ(fDoc.GetPenModel()->fDash.seg[0], 3);
    EXPECT_EQ(fDoc.fAttributes.fDashIndex, 3);
    CQLShape* a = AddSelected(0);
    ApplyLineStyleIndex(fLayer, 6);
    EXPECT_EQ(a->GetPenDash().seg[0], 5);
    EXPECT_EQ(fUndo->undoActionName(), "Pen Change");
}

TEST_F(AttributeSetters, AllLockedStopsTheIndexButNotTheOpacity)
{
    CQLShape* a = AddSelected(0, true);
    CQLShape* b = AddSelected(20, true);
    a->SetLocked(true);
    b->SetLocked(true);
    ApplyFillOpacity(fLayer, 40);
    EXPECT_EQ(UndoCount(), 1);
    EXPECT_EQ(fUndo->undoActionName(), "Fill Change");
    EXPECT_FLOAT_EQ(a->GetFillOpacity(), 0.4f);
    EXPECT_FLOAT_EQ(b->GetFillOpacity(), 0.4f);
    // Taken after the opacity call, so the comparison below covers the index setter alone.
    const FillModel documentFill = *fDoc.GetFillModel();

    ApplyFillIndex(fLayer, 1, 2);
    // The index setter drops locked shapes from the selection, which empties it here. It must stop
    // then, and not go on as if nothing had been selected and change the default.
    EXPECT_EQ(fLayer->GetSelectionCount(), 0u);
    EXPECT_EQ(UndoCount(), 1);
    EXPECT_NE(a->GetFillModel().fFillIndex, 2);
    EXPECT_EQ(*fDoc.GetFillModel(), documentFill); // not the default either
}

TEST_F(AttributeSetters, LockedShapeIsDeselectedAndOneRecordCoversTheRest)
{
    CQLShape* locked = AddSelected(0);
    CQLShape* a = AddSelected(20);
    CQLShape* b = AddSelected(40);
    locked->SetLocked(true);
    ApplyPenWidth(fLayer, 7);
    EXPECT_EQ(fLayer->GetSelectionCount(), 2u);
    EXPECT_FALSE(fLayer->IsInSelection(locked));
    EXPECT_EQ(UndoCount(), 1);
    EXPECT_EQ(fUndo->undoActionName(), "Pen Change");
    EXPECT_EQ(a->GetPenWidth(), 7);
    EXPECT_EQ(b->GetPenWidth(), 7);
    EXPECT_EQ(locked->GetPenWidth(), 1);
    // One undo must restore both shapes, as they share the record.
    fUndo->undo();
    EXPECT_EQ(a->GetPenWidth(), 1);
}

TEST_F(AttributeSetters, EverySetterReachesTheSelectionUnderItsTitle)
{
    CQLShape* a = AddSelected(0);
    // Lambdas without captures convert to plain function pointers, which lets setters with
    // different arguments share one table.
    struct Case {
        void (*apply)(Layer*);
        const char* title;
    } cases[] = {
        {[](Layer* l) { ApplyFillIndex(l, 1, 1); }, "Fill Change"},
        {[](Layer* l) { ApplyPenFillIndex(l, 1, 0); }, "Pen Change"},
        {[](Layer* l) { ApplyPenOpacity(l, 50); }, "Pen Change"},
        {[](Layer* l) { SetPenBorderPosition(l, 3); }, "Pen Change"},
        {[](Layer* l) { ApplyPenEndCap1(l, 2); }, "Endmark"},
        {[](Layer* l) { ApplyPenEndCap2(l, 5); }, "Endmark"},
        {[](Layer* l) { ApplyPenEndCap1Ratio(l, 2); }, "Endmark Ratio"},
        {[](Layer* l) { ApplyPenEndCap2Ratio(l, 3); }, "Endmark Ratio"},
    };
    int expected = 0;
    for (const Case& c : cases) {
        c.apply(fLayer);
        // Each row must add exactly one record, even the fill row, whose only target is a line.
        EXPECT_EQ(UndoCount(), ++expected) << c.title;
        EXPECT_EQ(fUndo->undoActionName(), c.title);
    }
    EXPECT_EQ(a->GetPenModel().fFillIndex, 1);
    EXPECT_FLOAT_EQ(a->GetPenOpacity(), 0.5f);
    EXPECT_EQ(a->GetBorderPosition(), 3);
    EXPECT_EQ(a->GetPenEndCap1(), 2);
    EXPECT_EQ(a->GetPenEndCap2(), 5);
    EXPECT_FLOAT_EQ(a->GetPenEndCap1Ratio(), 2);
    EXPECT_FLOAT_EQ(a->GetPenEndCap2Ratio(), 3);

    // The parallel-line setters change the default: a selection holds no walls.
    ApplyParallelLineOpacity(fLayer, 30);
    EXPECT_FLOAT_EQ(fDoc.GetParallelLineOpacity(), 0.3f);
    EXPECT_EQ(UndoCount(), expected);
}

TEST_F(AttributeSetters, NullLayerDoesNothing)
{
    ApplyFillIndex(nullptr, 1, 1);
    ApplyPenWidth(nullptr, 3);
    ApplyFillOpacity(nullptr, 3);
    ApplyLineStyleIndex(nullptr, 2);
    ApplyParallelLineOpacity(nullptr, 2);
    EXPECT_EQ(UndoCount(), 0);
}

TEST_F(AttributeSetters, SelectedWallsTakeTheBandFillAndOpacityUndoably)
{
    auto* wall = new CQLWall;
    // The starting index 1 and opacity 0.5 differ from what is applied below, so the undos at the
    // end have something to restore.
    wall->fParallelAttr.fFillModel = FillModel(1, 1, 1.0f, 0.5f);
    fLayer->AddShape(wall, nullptr, Layer::kAddInFront | Layer::kAddKeepSelection, true);
    fLayer->SelectShape(wall, false);
    const FillModel documentBand = fDoc.GetParallelAttr().fFillModel;
    ApplyParallelLineFillIndex(fLayer, 1, 2);
    EXPECT_EQ(wall->GetWallFillModel().fFillIndex, 3);
    EXPECT_EQ(wall->GetWallFillModel().fBlue, 1);
    ApplyParallelLineOpacity(fLayer, 40);
    EXPECT_FLOAT_EQ(wall->GetWallOpacity(), 0.4f);
    // With a wall selected the change goes to the wall, and the document's default band stays as
    // it was.
    EXPECT_EQ(fDoc.GetParallelAttr().fFillModel, documentBand);
    EXPECT_EQ(UndoCount(), 2);
    // Two records were made, so the first undo takes back the opacity and the second the fill.
    fUndo->undo();
    fUndo->undo();
    EXPECT_EQ(wall->GetWallFillModel().fFillIndex, 1);
    EXPECT_FLOAT_EQ(wall->GetWallOpacity(), 0.5f);
}

} // namespace
