/*
 * Compares whole shapes byte by byte to prove that undoing a resize or a flip restores them. Each
 * shape is written to a memory stream before the change and again after the undo, so any streamed
 * field that is not restored makes the test fail. There is no document here: records go straight
 * to a CUndoManager that sits on the recording manager.
 */
#include "engine/actions/EditTestSupport.h"

#include "engine/shapes/CQLHatch.h"
#include "engine/shapes/CQLPolygonShape.h"
#include "engine/shapes/CQLRectangle.h"
#include "engine/shapes/CQLRndRectangle.h"
#include "engine/shapes/CQLViewPort.h"
#include "engine/shapes/TidyUpTask.h"
#include "engine/stream/QLMemoryStream.h"
#include "engine/undo/CUndoManager.h"
#include "engine/undo/FlipUndoInfo.h"
#include "engine/undo/ResizeUndoInfo.h"
#include "platform/foundation/RecordingUndoManager.h"

#include <memory>

using namespace edit_test;

namespace {

// The bytes are copied into a vector because the stream, and the data it holds, ends with this
// function.
std::vector<uint8_t> RecordBytes(CQLShape* shape)
{
    QLMemoryStream out;
    shape->WriteToStream(&out);
    const auto* p = reinterpret_cast<const uint8_t*>(out.GetData());
    return std::vector<uint8_t>(p, p + out.GetLength());
}

// The number of points is set before the points are written by index, and the extents are
// recalculated last because they depend on them.
template <typename Shape> CQLShape* Points(Shape* shape, std::initializer_list<CoordPoint> points)
{
    shape->SetNumShapePoints(long(points.size()));
    long i = 0;
    for (const CoordPoint& p : points)
        shape->SetShapePoint(i++, p);
    shape->RecalcExtents();
    return shape;
}

class ShapeUndoBytes : public ::testing::Test {
protected:
    ShapeUndoBytes() { fUndo->setGroupsByEvent(false); }
    ~ShapeUndoBytes() override { DiscardTidyUpTasks(); }
    void Perform(BaseUndoInfo* record) { fBridge->PerformUndoInfo(record); }

    EditLayer fLayer;
    std::shared_ptr<RecordingUndoManager> fUndo = std::make_shared<RecordingUndoManager>();
    // Built from fUndo, so it has to be declared after it: members are initialised in the order of
    // declaration.
    std::unique_ptr<CUndoManager> fBridge = std::make_unique<CUndoManager>(fUndo);
};

// Each shape starts from a settled datum (as any edit leaves it: the first datum update marks a
// vertex or places a free datum), so that the record compares whole. The line is the control.
TEST_F(ShapeUndoBytes, ResizeAndFlipUndoRestoreTheRecord)
{
    GroupHooks hooks;
    auto* polygon = new CQLPolygonShape(4, 0);
    polygon->SetClosed(true);
    auto* rect = new CQLRectangle(10);
    for (int i = 0; i < 4; ++i)
        rect->SetShapePoint(i, GetRectCorner(CoordRect(0, 0, 40, 60), i));
    rect->fAngle = 0;
    rect->RecalcExtents();
    auto* round = new CQLRndRectangle();
    for (int i = 0; i < 4; ++i)
        round->SetShapePoint(i, GetRectCorner(CoordRect(0, 0, 40, 60), i));
    round->fCornerKind = 3;
    round->fCornerSize = DBPoint(CoordPoint(8, 12), 4, 0);
    round->RecalcExtents();
    // A free datum inside the box: one that a resize leaves outside is put back on corner 0,
    // and the saved box state that undo restores does not hold the datum.
    int free = 2;
    round->SetDatum(P(30, 20), &free);
    auto* port = new CQLViewPort();
    port->fClipMode = 1;
    port->fSourceLength = 100;
    std::vector<CQLShape*> shapes {
        NewLine(0, 0, 30, 40),
        Points(polygon, {P(0, 0), P(0, 30), P(20, 45)}),
        rect,
        round,
        Points(new CQLHatch(), {P(0, 0), P(10, 10), P(0, 20), P(10, 30), P(5, 5)}),
        Points(port, {P(0, 0), P(0, 50), P(50, 50), P(50, 0)}),
    };
    for (CQLShape* shape : shapes) {
        fLayer.Add(shape);
        fLayer.DeselectAll();
        fLayer.SelectShape(shape, false);
        shape->UpdateDatum();
        const std::vector<uint8_t> before = RecordBytes(shape);
        for (int16_t handle : {int16_t(2), int16_t(9)}) {
            // Handle 9 is tried on the rounded rectangle alone. The other shapes are resized by
            // handle 2 only.
            if (handle == 9 && shape != round)
                continue;
            Perform(new ResizeUndoInfo(&fLayer, shape, handle, P(3, 4), 0, 1, 1, 0, nullptr));
            // The record must differ at this point. If the resize had changed nothing, the
            // equality after undo would prove nothing.
            EXPECT_NE(RecordBytes(shape), before) << shape->fShapeType << " " << handle;
            fUndo->undo();
            EXPECT_EQ(RecordBytes(shape), before) << shape->fShapeType << " " << handle;
            // A second round shows that the record can be redone and undone again from the state
            // it saved, not just once.
            fUndo->redo();
            fUndo->undo();
            EXPECT_EQ(RecordBytes(shape), before) << shape->fShapeType << " " << handle;
        }
        // This record receives the layer and no shape, which is why the shape under test was made
        // the only selected one above.
        Perform(new FlipUndoInfo(&fLayer, -702));
        EXPECT_NE(RecordBytes(shape), before) << shape->fShapeType;
        fUndo->undo();
        EXPECT_EQ(RecordBytes(shape), before) << shape->fShapeType;
    }
}

} // namespace
