/*
 * Replays scripted mouse and key gestures through the parallel line tool and checks the walls or
 * polygons they leave in the layer. Click and Move put timed events in a queue, and RunPress then
 * lets the tool read them, so a gesture has to be scripted before it is run. The tool id picks the
 * behaviour: walls drawn freely, or strips extruded from the side of an existing shape. The
 * derived fixtures add a rectangle or a wall to extrude from and set a band 20 layer units wide.
 * Undo is used both as a check and to clear the layer between gestures.
 */
#include "tests/app/tools/CreationToolFixture.h"

#include "app/tools/creation/QLParallelLineTool.h"
#include "engine/actions/ValueLabelActions.h"
#include "engine/dimensions/Units.h"
#include "engine/document/Preferences.h"
#include "engine/fileio/PreferencesStorage.h"
#include "engine/fileio/ShapeStream.h"
#include "engine/shapes/CQLLineShape.h"
#include "engine/shapes/CQLPolygonShape.h"
#include "engine/shapes/CQLRectangle.h"
#include "engine/shapes/CQLWall.h"
#include "engine/shapes/CQLWallSegment.h"
#include "engine/shapes/SketcherBlocks.h"
#include "engine/stream/QLMemoryStream.h"

#include <algorithm>

using namespace tool_test;

namespace {

class ParallelLineToolTest : public CreationFixture<QLParallelLineTool> {
protected:
    void SetUp() override
    {
        CreationFixture::SetUp();
        // 254 is one inch in the unit of this attribute, which comes out as 72 layer units at a
        // drawing scale of 1.
        fLayer->GetDocument()->fAttributes.fParallelAttr.fWidth = 254;
    }
    void TearDown() override
    {
        // The preferences are reached through a free function and not through the fixture, so a
        // value left set here could carry over into the next test.
        GetPreferences().fClickToStartShape = 0;
        CreationFixture::TearDown();
    }
    // Offsets are in view coordinates, x first and y growing downward. CoordPoint takes its
    // arguments the other way round, v before h.
    QPointF P(float dx, float dy) const { return fOrigin + QPointF(dx, dy); }
    CoordPoint L(float dx, float dy) const { return LayerPointOf(P(dx, dy)); }
    // Queues a press and a release without running the tool. The long wait of 1.0 keeps the press
    // apart from the click before it, while `soon` shortens it to 0.05 so that the two count as a
    // double click.
    void Click(QPointF at, bool soon = false)
    {
        Then(EventType::LeftMouseDown, at, soon ? 0.05 : 1.0);
        Then(EventType::LeftMouseUp, at, 0.02);
    }
    void Move(QPointF to) { Then(EventType::MouseMoved, to); }
    // Gives null when the shape is not a wall, so callers assert on the result before they use it.
    CQLWall* OnlyWall() { return dynamic_cast<CQLWall*>(OnlyShape()); }
};

TEST_F(ParallelLineToolTest, TheWidthComesFromTheDocumentInOne254thInch)
{
    CDocument* document = fLayer->GetDocument();
    ResetLaunchScreenValues();
    const float scale = fLayer->GetDrawingScale();
    struct Case {
        double stored;
        double pixels;
    };
    // The layer width is stored / 254 * 72 / scale, so 127 gives 36 / scale. The values 5000 and
    // -3 stand for widths out of range, which are expected to give 0 and not a clamped width.
    for (const Case& c : {Case {254, 72}, Case {5000, 0}, Case {-3, 0}, Case {127, 36}}) {
        SCOPED_TRACE(c.stored);
        document->fAttributes.fParallelAttr.fWidth = c.stored;
        EXPECT_NEAR(ParallelWidthInLayerUnits(document, fLayer), c.pixels / scale, 1e-6);
    }
}

TEST_F(ParallelLineToolTest, ASingleSegmentIsPressedAndDragged)
{
    fTool->setToolId(-431);
    Drag({P(0, 0), P(30, 0), P(60, 0)});
    EXPECT_TRUE(RunPress(*fTool));
    CQLWall* wall = OnlyWall();
    ASSERT_NE(wall, nullptr);
    EXPECT_EQ(wall->fShapeType, 103);
    EXPECT_EQ(UndoTitle(), QStringLiteral("Create"));
    // A wall that was made does not end the tool: the delegate hears nothing, and the next gesture
    // can follow at once.
    EXPECT_EQ(fDelegate.finished, 0);

    // A press and release without moving makes nothing and finishes.
    Undo().undo();
    // The first wall was undone just before, so the empty layer checked below says something about
    // this click alone.
    Click(P(0, 0));
    EXPECT_FALSE(RunPress(*fTool));
    EXPECT_TRUE(Shapes().empty());
    EXPECT_EQ(fDelegate.finished, 1);
}

// Runs a table of gestures through one tool instance. A case has to leave the layer and the event
// queue empty for the next one, which is why the loop drains the queue and undoes what was made.
TEST_F(ParallelLineToolTest, PolylineGestures)
{
    // The corners are view offsets from fOrigin in the order of the wall's nodes. They are not
    // looked at when `made` is false.
    struct Case {
        const char* name;
        int64_t toolId;
        std::function<void()> script;
        bool made;
        bool closed;
        std::vector<QPointF> corners;
    };
    const Case cases[] = {
        {"clicks and a double click", -432,
            [this] {
                // The drag fixes the first two nodes, (0, 0) at the press and (40, 0) at the
                // release. The clicks after it add one node at a time.
                Drag({P(0, 0), P(40, 0)});
                Move(P(40, 40));
                Click(P(40, 40));
                Move(P(80, 40));
                Click(P(80, 40));
                // The second press of the double click ends the sketch without a node of its own,
                // so four corners are expected and not five.
                Click(P(80, 40), true);
            },
            true, false, {QPointF(0, 0), QPointF(40, 0), QPointF(40, 40), QPointF(80, 40)}},
        {"Delete removes the last fixed point", -432,
            [this] {
                Drag({P(0, 0), P(40, 0)});
                Move(P(40, 40));
                Click(P(40, 40));
                // Key code 51 is Delete. It takes back (40, 40), so the click at (80, 0) continues
                // from (40, 0) and three nodes remain.
                fEvents.postAfter(ToolEvent::key(EventType::KeyDown, 51, {}, {}, 0), 0.02);
                Move(P(80, 0));
                Click(P(80, 0));
                Click(P(80, 0), true);
            },
            true, false, {QPointF(0, 0), QPointF(40, 0), QPointF(80, 0)}},
        {"two slow clicks within 3 pixels end it", -432,
            [this] {
                Drag({P(0, 0), P(40, 0)});
                Move(P(40, 40));
                Click(P(40, 40));
                // (41, 41) lies about 1.4 pixels from the last node, inside the 3 pixel limit. The
                // click ends the sketch although it is too late for a double click, and adds no
                // node.
                Click(P(41, 41));
            },
            true, false, {QPointF(0, 0), QPointF(40, 0), QPointF(40, 40)}},
        {"a release on the start closes", -432,
            [this] {
                Drag({P(0, 0), P(40, 0)});
                Move(P(40, 40));
                Click(P(40, 40));
                Move(P(1, 1));
                // (1, 1) is about 1.4 pixels from the start, so the release closes the wall on its
                // first node. No fourth node is added.
                Click(P(1, 1));
            },
            true, true, {QPointF(0, 0), QPointF(40, 0), QPointF(40, 40)}},
        {"the closed tool ends on the double-clicked corner", -433,
            [this] {
                Drag({P(0, 0), P(40, 0)});
                Move(P(40, 40));
                Click(P(40, 40));
                // The pointer never returns to the start here: with this tool id the wall closes
                // from wherever the double click ends it.
                Click(P(40, 40), true);
            },
            true, true, {QPointF(0, 0), QPointF(40, 0), QPointF(40, 40)}},
        {"Escape cancels", -432,
            [this] {
                Drag({P(0, 0), P(40, 0)});
                Move(P(40, 40));
                // Key code 53 is Escape. It arrives after a move and before a click, while the
                // second segment is still loose.
                fEvents.postAfter(ToolEvent::key(EventType::KeyDown, 53, {}, {}, 0), 0.02);
            },
            false, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fTool->setToolId(c.toolId);
        c.script();
        // The result is not compared, because the table mixes gestures that make a wall with one
        // that is cancelled.
        RunPress(*fTool);
        // The release of an ending press goes to the view, not to the next gesture.
        while (fEvents.pendingCount() > 0)
            fEvents.next(EventMasks::Any, EventSource::Forever);
        // A cancelled sketch left nothing to undo, so the undo at the end of the loop has to be
        // skipped.
        if (!c.made) {
            EXPECT_TRUE(Shapes().empty());
            continue;
        }
        CQLWall* wall = OnlyWall();
        ASSERT_NE(wall, nullptr);
        EXPECT_EQ(wall->IsClosed(), c.closed);
        // Asserting the count first keeps the loop below from indexing past the end of fNodes.
        ASSERT_EQ(size_t(wall->GetNodeCount()), c.corners.size());
        for (size_t i = 0; i < c.corners.size(); ++i)
            EXPECT_EQ(
                wall->fNodes[i]->fVertex.GetCoordPoint(), LayerPointOf(fOrigin + c.corners[i]));
        EXPECT_EQ(UndoTitle(), QStringLiteral("Create"));
        // OnlyWall expects a single shape in the layer, so this wall has to go before the next
        // case draws its own.
        Undo().undo();
    }
}

} // namespace

namespace {

// Adds a filled rectangle whose sides can be extruded, and a band that is centred on the dragged
// line.
class ExtrusionTest : public ParallelLineToolTest {
protected:
    void SetUp() override
    {
        ParallelLineToolTest::SetUp();
        ParallelAttr& band = fLayer->GetDocument()->fAttributes.fParallelAttr;
        // This inverts the width conversion: the stored value / 254 * 72 / scale gives back 20,
        // whatever the drawing scale is.
        band.fWidth = 254 * 20 / 72.0 * fLayer->GetDrawingScale(); // 20 layer units
        band.fAlignment = 2;
        // A rectangle 200 wide and 100 high; its bottom side runs from (100, 200) to (100, 0).
        LongEllipSketchBlock block;
        block.fID = 10;
        // The bounds go in as top, left, bottom, right, that is v before h.
        block.fExtent = CoordRect(Origin().v, Origin().h, Origin().v + 100, Origin().h + 200);
        // The fill is set so that the tests can see whether it passes to the polygon that replaces
        // the rectangle.
        block.fFillModel.fFillType = 1;
        fRect = new CQLRectangle(block);
        fLayer->AddShape(fRect, nullptr, Layer::kAddInFront, false);
    }
    CQLRectangle* fRect = nullptr;
};

// The strip adds four points to the rectangle's four corners: two where it leaves the side and two
// at its far end. The end cap setting decides whether the outline is closed.
TEST_F(ExtrusionTest, ARectangleSideBecomesOneEightPointPolygon)
{
    // The uncapped pass comes last, so it is the one that the redo after the loop brings back.
    for (bool cap : {true, false}) {
        SCOPED_TRACE(cap);
        fLayer->GetDocument()->fAttributes.fParallelAttr.fEndCaps = cap ? 2 : 0;
        fTool->setToolId(-434);
        // Half way along the bottom side, at v = 100 and h = 100. The strip is 20 wide and so
        // stays well clear of both corners.
        const QPointF side = ViewPointOf(Origin() + CoordPoint(100, 100));
        Drag({side, side + QPointF(0, 20), side + QPointF(0, 60)});
        EXPECT_TRUE(RunPress(*fTool));
        while (fEvents.pendingCount() > 0)
            fEvents.next(EventMasks::Any, EventSource::Forever);
        auto* polygon = dynamic_cast<CQLPolygonShape*>(OnlyShape());
        ASSERT_NE(polygon, nullptr);
        EXPECT_EQ(polygon->fShapeType, 4);
        EXPECT_EQ(polygon->GetNumShapePoints(), 8);
        EXPECT_EQ(polygon->IsClosed(), cap);
        // The closed result keeps the rectangle's fill type 1, while the open one is left without
        // a fill.
        EXPECT_EQ(polygon->fFillModel.fFillType, cap ? 1 : 0);
        // The strip's far corners, 20 wide about the dragged centre line.
        CoordRect box(polygon->GetShapePoint(0), polygon->GetShapePoint(0));
        // The box starts as the first point alone, so it covers the polygon's own points and
        // nothing else.
        for (long i = 1; i < 8; ++i)
            box.Union(polygon->GetShapePoint(i));
        EXPECT_NEAR(box.bottom, LayerPointOf(side + QPointF(0, 60)).v, 1e-3);
        EXPECT_EQ(UndoTitle(), QStringLiteral("Extrude"));

        if (cap) {
            // It survives writing and reading.
            TDynamicArray<CQLShape*> array;
            array.Append(polygon);
            QLMemoryStream stream;
            WriteShapeArray(&stream, array, nullptr);
            // Writing leaves the marker behind the data, so it is moved back to the start before
            // reading.
            stream.SetMarker(0, kFromStart);
            Layer layer;
            TDynamicArray<CQLShape*> read;
            ReadFromStream_AllShapes(&stream, &layer, &read, 8, nullptr, NoTextCallback());
            ASSERT_EQ(read.GetCount(), 1u);
            EXPECT_EQ(read[0]->fShapeType, 4);
            EXPECT_EQ(read[0]->GetNumShapePoints(), 8);
            EXPECT_TRUE(read[0]->IsClosed());
            Layer::Clear(&layer, true, true);
        }
        Undo().undo();
        // Comparing pointers shows that undo puts the original rectangle back and not a copy of
        // it.
        EXPECT_EQ(Shapes(), (std::vector<CQLShape*> {fRect}));
    }
    Undo().redo();
    EXPECT_EQ(OnlyShape()->GetNumShapePoints(), 8);
}

TEST_F(ExtrusionTest, TheReplacedShapesLabelsAreCarriedOver)
{
    InstallValueLabelHooks();
    // The labels are shapes of the layer in their own right, which is why three shapes are counted
    // after the extrusion: the polygon and its two labels.
    CQLShape* area = ShowArea(fLayer, fRect);
    CQLShape* perimeter = ShowPerimeter(fLayer, fRect);
    ASSERT_NE(area, nullptr);
    ASSERT_NE(perimeter, nullptr);
    fLayer->GetDocument()->fAttributes.fParallelAttr.fEndCaps = 2;
    fTool->setToolId(-434);
    // The top side, clear of the labels, which lie in front.
    const QPointF side = ViewPointOf(Origin() + CoordPoint(0, 100));
    Drag({side, side + QPointF(0, -20), side + QPointF(0, -60)});
    EXPECT_TRUE(RunPress(*fTool));
    const std::vector<CQLShape*> shapes = Shapes();
    ASSERT_EQ(shapes.size(), 3u);
    CQLShape* polygon = nullptr;
    // The polygon is found by its type because its place among the labels is not part of what is
    // tested.
    for (CQLShape* shape : shapes)
        if (shape->fShapeType == 4)
            polygon = shape;
    ASSERT_NE(polygon, nullptr);
    CQLShape* newArea = polygon->GetAttachedArea();
    CQLShape* newPerimeter = polygon->GetAttachedPerimeter();
    ASSERT_NE(newArea, nullptr);
    ASSERT_NE(newPerimeter, nullptr);
    EXPECT_NE(newArea, area);
    // Being attached to the polygon is not enough: the new labels must also be in the layer's own
    // list.
    for (CQLShape* label : {newArea, newPerimeter})
        EXPECT_NE(std::find(shapes.begin(), shapes.end(), label), shapes.end());
    EXPECT_EQ(UndoTitle(), QStringLiteral("Extrude"));

    Undo().undo();
    const std::vector<CQLShape*> back = Shapes();
    EXPECT_EQ(back.size(), 3u);
    // The rectangle must point at its old labels again, and not at the ones made for the polygon.
    EXPECT_EQ(fRect->GetAttachedArea(), area);
    EXPECT_EQ(fRect->GetAttachedPerimeter(), perimeter);
    EXPECT_NE(std::find(back.begin(), back.end(), area), back.end());
}

TEST_F(ExtrusionTest, PressesBesideAnyEdgeBeepAndCreateNothing)
{
    fTool->setToolId(-434);
    // v = 300 is 200 below the bottom side and h = 300 is 100 beyond the right one, far from any
    // edge.
    Click(ViewPointOf(Origin() + CoordPoint(300, 300)));
    EXPECT_TRUE(RunPress(*fTool));
    EXPECT_EQ(Shapes().size(), 1u);
    // A missed press leaves the tool active, so the user can try again.
    EXPECT_EQ(fDelegate.finished, 0);
}

} // namespace

namespace {

// A line encloses nothing, so a strip without end caps cannot become one outline. The result falls
// into two open shapes, which together replace the line.
TEST_F(ParallelLineToolTest, ExtrudingALinePolylineSplitsTheOpenResult)
{
    ParallelAttr& band = fLayer->GetDocument()->fAttributes.fParallelAttr;
    band.fWidth = 254 * 20 / 72.0 * fLayer->GetDrawingScale();
    band.fAlignment = 2;
    band.fEndCaps = 0;
    const CoordPoint a = Origin();
    const CoordPoint b = Origin() + CoordPoint(0, 200);
    CQLLineShape* line = view_test::AddLine(fLayer, a.v, a.h, b.v, b.h);
    fTool->setToolId(-435);
    const QPointF middle = ViewPointOf(Origin() + CoordPoint(0, 100));
    Drag({middle, middle + QPointF(0, 30), middle + QPointF(0, 60)});
    // The sketch turns a corner here: 60 down from the middle of the line, then 60 to the right,
    // ended by the double click.
    Move(middle + QPointF(60, 60));
    Click(middle + QPointF(60, 60));
    Click(middle + QPointF(60, 60), true);
    EXPECT_TRUE(RunPress(*fTool));
    const std::vector<CQLShape*> shapes = Shapes();
    ASSERT_EQ(shapes.size(), 2u); // the walk out and the walk back
    for (CQLShape* shape : shapes) {
        EXPECT_NE(shape, line);
        EXPECT_FALSE(shape->IsClosed());
    }
    EXPECT_EQ(UndoTitle(), QStringLiteral("Extrude"));
    // One undo has to take away both pieces and bring back the line itself.
    Undo().undo();
    EXPECT_EQ(Shapes(), (std::vector<CQLShape*> {line}));
}

} // namespace

namespace {

// Adds a wall to extrude from, for the case where the result is again a wall with more segments
// and not a polygon.
class WallExtrusionTest : public ParallelLineToolTest {
protected:
    void SetUp() override
    {
        ParallelLineToolTest::SetUp();
        ParallelAttr& band = fLayer->GetDocument()->fAttributes.fParallelAttr;
        band.fWidth = 254 * 20 / 72.0 * fLayer->GetDrawingScale(); // 20 layer units
        band.fAlignment = 2;
        // A wall along v = 100 from h = 0 to 200; its sides run at v = 90 and v = 110.
        fWall = AddWall(Origin() + CoordPoint(100, 0), Origin() + CoordPoint(100, 200));
    }
    CQLWall* AddWall(const CoordPoint& a, const CoordPoint& b, double width = 20)
    {
        ParallelLineSketchBlock sketch;
        sketch.fParallelAttr = fLayer->GetDocument()->fAttributes.fParallelAttr;
        // The wall's own width is in layer units, unlike the document's, which counts 254 to the
        // inch. The copied value therefore has to be replaced: a width of 20 about v = 100 puts
        // the sides at 90 and 110.
        sketch.fParallelAttr.fWidth = width;
        sketch.fCentreLine.Append(a);
        sketch.fCentreLine.Append(b);
        auto* wall = new CQLWall(sketch);
        wall->SetSurfaceManager(fLayer);
        wall->RecalcExtents();
        fLayer->AddShape(wall, nullptr, Layer::kAddInFront, false);
        return wall;
    }
    // Takes v first and then h, relative to the layer origin, so it reads like CoordPoint and not
    // like P.
    QPointF V(float v, float h) const { return ViewPointOf(Origin() + CoordPoint(v, h)); }
    CQLWall* fWall = nullptr;
};

TEST_F(WallExtrusionTest, ExtrudingAWallSideAppendsTheSegments)
{
    for (int64_t id : {-434, -435}) {
        SCOPED_TRACE(id);
        fTool->setToolId(id);
        Drag({V(110, 100), V(130, 100), V(160, 100)});
        // The single segment tool ends at the release of the drag. The polyline tool goes on and
        // needs further clicks to end.
        if (id == -435) {
            Click(V(160, 100));
            Click(V(160, 100), true);
        }
        EXPECT_TRUE(RunPress(*fTool));
        // Whatever the ending press left in the queue is dropped, so that the second pass starts
        // with its own drag.
        while (fEvents.pendingCount() > 0)
            fEvents.next(EventMasks::Any, EventSource::Forever);
        CQLWall* wall = OnlyWall();
        ASSERT_NE(wall, nullptr);
        EXPECT_NE(wall, fWall);
        // The old segment split where the sketch left it, and one new segment out of it.
        EXPECT_EQ(wall->fSegments.size(), 3u);
        // Two old ends, the junction at h = 100 and the new far end make four nodes.
        EXPECT_EQ(wall->GetNodeCount(), 4);
        CoordRect box = wall->GetExtents();
        EXPECT_GE(box.bottom, LayerPointOf(V(160, 100)).v - 1e-3);
        EXPECT_EQ(UndoTitle(), QStringLiteral("Extrude"));
        Undo().undo();
        EXPECT_EQ(Shapes(), (std::vector<CQLShape*> {fWall}));
        // The extrusion works on a new wall, so the old one comes back with its single segment
        // unsplit.
        EXPECT_EQ(fWall->fSegments.size(), 1u);
    }
}

TEST_F(WallExtrusionTest, EndingOnASecondWallJoinsThem)
{
    // A second wall along v = 200; the sketch ends on its near side.
    CQLWall* other = AddWall(Origin() + CoordPoint(200, 0), Origin() + CoordPoint(200, 200));
    fTool->setToolId(-434);
    // The second wall is 20 wide about v = 200, so its near side is at 190, exactly where the drag
    // ends.
    Drag({V(110, 100), V(150, 100), V(190, 100)});
    EXPECT_TRUE(RunPress(*fTool));
    CQLWall* wall = OnlyWall();
    ASSERT_NE(wall, nullptr);
    EXPECT_NE(wall, fWall);
    EXPECT_NE(wall, other);
    // Both walls split at the sketch's ends, joined by the new segment at a shared node.
    EXPECT_EQ(wall->fSegments.size(), 5u);
    // The two walls bring four ends, and each gains one junction where the new segment meets it.
    // That makes six nodes, and 2 + 2 + 1 segments.
    EXPECT_EQ(wall->GetNodeCount(), 6);
    EXPECT_EQ(UndoTitle(), QStringLiteral("Extrude"));
    Undo().undo();
    EXPECT_EQ(Shapes(), (std::vector<CQLShape*> {fWall, other}));
    Undo().redo();
    // Redo must bring back the same wall object that the extrusion made, not build another.
    EXPECT_EQ(OnlyWall(), wall);
}

TEST_F(WallExtrusionTest, AnEndWallWiderThanTheSketchIsNotJoined)
{
    // A wall 60 wide along v = 150: its near side at v = 120 is only 10 from the start.
    CQLWall* other = AddWall(Origin() + CoordPoint(150, 0), Origin() + CoordPoint(150, 200), 60);
    fTool->setToolId(-435);
    Drag({V(110, 100), V(115, 100), V(120, 100)});
    // The release on it ends the sketch: these clicks are never read.
    Click(V(100, 300));
    EXPECT_TRUE(RunPress(*fTool));
    const std::vector<CQLShape*> shapes = Shapes();
    ASSERT_EQ(shapes.size(), 2u);
    // The order of the two shapes in the layer is not assumed, so the untouched wall is looked for
    // first.
    const bool otherFirst = shapes[0] == other;
    EXPECT_EQ(shapes[otherFirst ? 0 : 1], other);
    // The end wall keeps its one segment: it stopped the sketch but was not split by it.
    EXPECT_EQ(other->fSegments.size(), 1u);
    auto* wall = dynamic_cast<CQLWall*>(shapes[otherFirst ? 1 : 0]);
    ASSERT_NE(wall, nullptr);
    EXPECT_EQ(wall->fSegments.size(), 3u);
    // The press and the release of the extra click are still waiting, which proves that the sketch
    // ended at the drag's release although the polyline tool was chosen.
    EXPECT_EQ(fEvents.pendingCount(), 2);
    EXPECT_EQ(UndoTitle(), QStringLiteral("Extrude"));
}

} // namespace
