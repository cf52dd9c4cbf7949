#include "tests/app/tools/CreationToolFixture.h"

#include "app/tools/creation/QLParallelLineTool.h"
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

using namespace tool_test;

namespace {

class ParallelLineToolTest : public CreationFixture<QLParallelLineTool> {
protected:
    void SetUp() override
    {
        CreationFixture::SetUp();
        fLayer->GetDocument()->fAttributes.fParallelAttr.fWidth = 254;
    }
    void TearDown() override
    {
        GetPreferences().fClickToStartShape = 0;
        CreationFixture::TearDown();
    }
    QPointF P(float dx, float dy) const { return fOrigin + QPointF(dx, dy); }
    CoordPoint L(float dx, float dy) const { return LayerPointOf(P(dx, dy)); }
    void Click(QPointF at, bool soon = false)
    {
        Then(EventType::LeftMouseDown, at, soon ? 0.05 : 1.0);
        Then(EventType::LeftMouseUp, at, 0.02);
    }
    void Move(QPointF to) { Then(EventType::MouseMoved, to); }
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
    EXPECT_EQ(fDelegate.finished, 0);

    // A press and release without moving makes nothing and finishes.
    Undo().undo();
    Click(P(0, 0));
    EXPECT_FALSE(RunPress(*fTool));
    EXPECT_TRUE(Shapes().empty());
    EXPECT_EQ(fDelegate.finished, 1);
}

TEST_F(ParallelLineToolTest, PolylineGestures)
{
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
                Drag({P(0, 0), P(40, 0)});
                Move(P(40, 40));
                Click(P(40, 40));
                Move(P(80, 40));
                Click(P(80, 40));
                Click(P(80, 40), true);
            },
            true, false, {QPointF(0, 0), QPointF(40, 0), QPointF(40, 40), QPointF(80, 40)}},
        {"Delete removes the last fixed point", -432,
            [this] {
                Drag({P(0, 0), P(40, 0)});
                Move(P(40, 40));
                Click(P(40, 40));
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
                Click(P(41, 41));
            },
            true, false, {QPointF(0, 0), QPointF(40, 0), QPointF(40, 40)}},
        {"a release on the start closes", -432,
            [this] {
                Drag({P(0, 0), P(40, 0)});
                Move(P(40, 40));
                Click(P(40, 40));
                Move(P(1, 1));
                Click(P(1, 1));
            },
            true, true, {QPointF(0, 0), QPointF(40, 0), QPointF(40, 40)}},
        {"the closed tool ends on the double-clicked corner", -433,
            [this] {
                Drag({P(0, 0), P(40, 0)});
                Move(P(40, 40));
                Click(P(40, 40));
                Click(P(40, 40), true);
            },
            true, true, {QPointF(0, 0), QPointF(40, 0), QPointF(40, 40)}},
        {"Escape cancels", -432,
            [this] {
                Drag({P(0, 0), P(40, 0)});
                Move(P(40, 40));
                fEvents.postAfter(ToolEvent::key(EventType::KeyDown, 53, {}, {}, 0), 0.02);
            },
            false, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fTool->setToolId(c.toolId);
        c.script();
        RunPress(*fTool);
        // The release of an ending press goes to the view, not to the next gesture.
        while (fEvents.pendingCount() > 0)
            fEvents.next(EventMasks::Any, EventSource::Forever);
        if (!c.made) {
            EXPECT_TRUE(Shapes().empty());
            continue;
        }
        CQLWall* wall = OnlyWall();
        ASSERT_NE(wall, nullptr);
        EXPECT_EQ(wall->IsClosed(), c.closed);
        ASSERT_EQ(size_t(wall->GetNodeCount()), c.corners.size());
        for (size_t i = 0; i < c.corners.size(); ++i)
            EXPECT_EQ(
                wall->fNodes[i]->fVertex.GetCoordPoint(), LayerPointOf(fOrigin + c.corners[i]));
        EXPECT_EQ(UndoTitle(), QStringLiteral("Create"));
        Undo().undo();
    }
}

} // namespace

namespace {

class ExtrusionTest : public ParallelLineToolTest {
protected:
    void SetUp() override
    {
        ParallelLineToolTest::SetUp();
        ParallelAttr& band = fLayer->GetDocument()->fAttributes.fParallelAttr;
        band.fWidth = 254 * 20 / 72.0 * fLayer->GetDrawingScale(); // 20 layer units
        band.fAlignment = 2;
        // A rectangle 200 wide and 100 high; its bottom side runs from (100, 200) to (100, 0).
        LongEllipSketchBlock block;
        block.fID = 10;
        block.fExtent = CoordRect(Origin().v, Origin().h, Origin().v + 100, Origin().h + 200);
        block.fFillModel.fFillType = 1;
        fRect = new CQLRectangle(block);
        fLayer->AddShape(fRect, nullptr, Layer::kAddInFront, false);
    }
    CQLRectangle* fRect = nullptr;
};

TEST_F(ExtrusionTest, ARectangleSideBecomesOneEightPointPolygon)
{
    for (bool cap : {true, false}) {
        SCOPED_TRACE(cap);
        fLayer->GetDocument()->fAttributes.fParallelAttr.fEndCaps = cap ? 2 : 0;
        fTool->setToolId(-434);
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
        EXPECT_EQ(polygon->fFillModel.fFillType, cap ? 1 : 0);
        // The strip's far corners, 20 wide about the dragged centre line.
        CoordRect box(polygon->GetShapePoint(0), polygon->GetShapePoint(0));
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
        EXPECT_EQ(Shapes(), (std::vector<CQLShape*> {fRect}));
    }
    Undo().redo();
    EXPECT_EQ(OnlyShape()->GetNumShapePoints(), 8);
}

TEST_F(ExtrusionTest, PressesBesideAnyEdgeBeepAndCreateNothing)
{
    fTool->setToolId(-434);
    Click(ViewPointOf(Origin() + CoordPoint(300, 300)));
    EXPECT_TRUE(RunPress(*fTool));
    EXPECT_EQ(Shapes().size(), 1u);
    EXPECT_EQ(fDelegate.finished, 0);
}

} // namespace

namespace {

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
    Undo().undo();
    EXPECT_EQ(Shapes(), (std::vector<CQLShape*> {line}));
}

} // namespace
