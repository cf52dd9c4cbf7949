/*
 * Checks the base undo record: what it takes from a layer when it is built, how its done flag
 * flips, and who owns shapes that an edit has taken out. A small record that removes the selected
 * shapes stands in for a real edit, and shapes that count their own deletion show when the record
 * frees them. The flag links the two: it tells the record both which way to go next and whether it
 * must delete its shapes.
 */
#include "engine/undo/UndoInfo.h"
#include "engine/document/Layer.h"
#include "engine/shapes/CQLShape.h"
#include "engine/undo/CUndoManager.h"
#include "platform/foundation/UndoManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

struct CountedShape : CQLShape {
    explicit CountedShape(int* deaths)
        : fDeaths(deaths)
    {
    }
    ~CountedShape() override { ++*fDeaths; }
    // Points to a counter in the test, which must outlive the shape because the destructor writes
    // to it.
    int* fDeaths;
};

// Takes the selected shapes out of their layer; while they are out the record owns them.
class RemoveRecord : public UndoInfo {
public:
    using UndoInfo::UndoInfo;
    // A set flag means the edit stands and the shapes are out of the layer, so nobody else would
    // delete them. The flag is already 1 after construction, so a record has to be performed
    // before it is dropped.
    ~RemoveRecord() override
    {
        if (fDone) {
            for (CQLShape* s : fShapes)
                delete s;
        }
    }
    void Do() override
    {
        for (CQLShape* s : fShapes)
            fLayer->UnlinkShape(s);
    }
    // Undo and redo share this method, and the flag picks the direction. The base call flips the
    // flag and must come last, as the loop still reads the old value. Shapes return at the end of
    // the layer.
    void UndoRedo() override
    {
        for (CQLShape* s : fShapes) {
            if (fDone)
                fLayer->AppendShape(s);
            else
                fLayer->UnlinkShape(s);
        }
        UndoInfo::UndoRedo();
    }
    const char* GetTitle() override { return "Delete"; }
};

TEST(UndoInfoTest, StartsFromTheLayersSelection)
{
    Layer layer;
    int deaths = 0;
    CountedShape a(&deaths), b(&deaths), c(&deaths);
    for (CQLShape* s : {&a, &b, &c})
        layer.AppendShape(s);
    UndoInfo none(&layer);
    EXPECT_EQ(none.fShapes.GetCount(), 0u);
    EXPECT_EQ(none.fDone, 1);
    EXPECT_EQ(none.fFlag, 1);
    EXPECT_EQ(none.GetTitle(), nullptr);
    EXPECT_TRUE(none.AlwaysTrue());
    EXPECT_EQ(none.GetFlag(), 1);

    // Selected in an order that differs from the layer's, to show that the record keeps the order
    // of selection: c, a, b.
    layer.SelectShape(&c, false);
    layer.SelectShape(&a, false);
    layer.SelectShape(&b, false);
    UndoInfo three(&layer);
    ASSERT_EQ(three.fShapes.GetCount(), 3u);
    EXPECT_EQ(three.fShapes[0], &c);
    EXPECT_EQ(three.fShapes[1], &a);
    EXPECT_EQ(three.fShapes[2], &b);
    three.UndoRedo();
    EXPECT_EQ(three.fDone, 0);
    three.UndoRedo();
    EXPECT_EQ(three.fDone, 1);
    UndoInfo noLayer(nullptr);
    EXPECT_EQ(noLayer.fShapes.GetCount(), 0u);
    layer.DeselectAll();
    // The shapes are local variables and are destroyed before the layer, so they have to leave it
    // first.
    for (CQLShape* s : {&a, &b, &c})
        layer.UnlinkShape(s);
}

TEST(UndoInfoTest, ARecordDeletesTheShapesItHoldsOutOnlyWhenItGoes)
{
    auto undo = std::make_shared<UndoManager>();
    undo->setGroupsByEvent(false);
    CUndoManager bridge(undo);
    Layer layer;
    int deaths = 0;
    auto* kept = new CountedShape(&deaths);
    auto* removed = new CountedShape(&deaths);
    layer.AppendShape(kept);
    layer.AppendShape(removed);
    layer.SelectShape(removed, false);

    bridge.PerformUndoInfo(new RemoveRecord(&layer));
    EXPECT_EQ(layer.GetLastShape(), kept);
    undo->undo();
    EXPECT_EQ(layer.GetLastShape(), removed);
    undo->redo();
    EXPECT_EQ(layer.GetLastShape(), kept);
    EXPECT_EQ(deaths, 0);
    // Dropping the record while its edit stands raises the count from 0 to 1.
    undo->removeAllActions(); // the shape is out: the record deletes it
    EXPECT_EQ(deaths, 1);

    // Undone, then dropped by a new edit: the shape is back in the layer and stays.
    layer.SelectShape(kept, false);
    bridge.PerformUndoInfo(new RemoveRecord(&layer));
    undo->undo();
    layer.DeselectAll();
    // A new edit discards the undone record, whose flag is now 0, so it leaves its shape alone and
    // the count stays at 1.
    bridge.PerformUndoInfo(new RemoveRecord(&layer)); // nothing selected: removes nothing
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(layer.GetFirstShape(), kept);
    layer.UnlinkShape(kept);
    delete kept;
}

} // namespace
