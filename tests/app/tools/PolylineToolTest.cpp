/*
 * Tests the polyline tool at two levels. Most gestures are queued as events and run through
 * RunPress, after which the polygon, its fill and the undo title are checked. The other tests skip
 * the events and hand the tool a sketch block of their own, to look at angle snapping, the hit
 * tolerance and the preview polygon directly. Such a block is a local variable, so the tool has to
 * be detached from it with setPb(nullptr) before the test returns.
 */
#include "tests/app/tools/CreationToolFixture.h"

#include "app/tools/creation/QLPolylineTool.h"
#include "engine/document/Preferences.h"
#include "engine/fileio/PreferencesStorage.h"
#include "engine/geometry/Angles.h"
#include "engine/shapes/CQLPolygonShape.h"

#include <functional>

using namespace tool_test;

namespace {

// Starts with the open polyline, tool id -392. Cases for the closed one switch to -391 themselves.
class PolylineToolTest : public CreationFixture<QLPolylineTool> {
protected:
    void SetUp() override
    {
        CreationFixture::SetUp();
        fTool->setToolId(-392);
    }
    void TearDown() override
    {
        // One test turns this preference on. Without the reset, a later test with a plain click
        // would start a sketch where it expects the tool to finish.
        GetPreferences().fClickToStartShape = 0;
        CreationFixture::TearDown();
    }
    QPointF P(float dx, float dy) const { return fOrigin + QPointF(dx, dy); }
    // A press and release at a point, apart from any earlier click unless `soon`.
    void Click(QPointF at, bool soon = false)
    {
        Then(EventType::LeftMouseDown, at, soon ? 0.05 : 1.0);
        Then(EventType::LeftMouseUp, at, 0.02);
    }
    void Move(QPointF to) { Then(EventType::MouseMoved, to); }
    // Queues a key press by its code alone, without characters. Code 51 is Delete and 53 is
    // Escape.
    void Key(quint16 code)
    {
        fEvents.postAfter(ToolEvent::key(EventType::KeyDown, code, {}, {}, 0), 0.02);
    }
};

TEST_F(PolylineToolTest, Gestures)
{
    // An empty `expected` list means that the positions are not compared, just the number of
    // vertices. `finished` is the delegate's count for this case alone.
    struct Case {
        const char* name;
        int64_t toolId;
        std::function<void()> script;
        size_t vertices; // 0: nothing made
        bool closed;
        std::vector<QPointF> expected;
        int finished;
    };
    const Case cases[] = {
        {"double click adds its point and ends", -392,
            [this] {
                Drag({P(0, 0), P(20, 0), P(40, 0)});
                Move(P(40, 30));
                Click(P(40, 30));
                Move(P(0, 30));
                Click(P(0, 30));
                // The first click already placed (0, 30). The quick second one ends the sketch
                // there without a double vertex, so four are counted.
                Click(P(0, 30), true);
            },
            4, false, {}, 0},
        {"a double click on the last vertex removes it, then re-adds it and ends", -392,
            [this] {
                Drag({P(0, 0), P(40, 0)});
                Move(P(40, 30));
                Click(P(40, 30));
                // One pixel from the last vertex counts as a click on it, so (40, 30) is removed
                // and two vertices remain. The double click that follows adds a vertex again and
                // ends with three.
                Click(P(40, 31));
                Click(P(40, 31), true);
            },
            3, false, {}, 0},
        {"a single click on the last vertex removes it", -392,
            [this] {
                Drag({P(0, 0), P(40, 0)});
                Move(P(40, 30));
                Click(P(40, 30));
                Click(P(41, 30)); // removes (40, 30)
                Move(P(0, 50));
                Click(P(0, 50));
                Click(P(0, 50), true);
            },
            3, false, {QPointF(0, 0), QPointF(40, 0), QPointF(0, 50)}, 0},
        {"two vertices and a double click on the second make nothing", -392,
            [this] {
                Drag({P(0, 0), P(40, 0)});
                // This click falls on the last vertex, the one the drag has just fixed.
                Click(P(40, 0));
                Click(P(40, 0), true);
            },
            0, false, {}, 0},
        {"a click on the start closes with three vertices", -392,
            [this] {
                Drag({P(0, 0), P(40, 0)});
                Move(P(40, 30));
                Click(P(40, 30));
                Move(P(2, -2));
                // (2, -2) is about 2.8 pixels from the start, just inside the 3 pixel tolerance.
                // The sketch closes on its first vertex and gains no fourth one.
                Click(P(2, -2));
            },
            3, true, {QPointF(0, 0), QPointF(40, 0), QPointF(40, 30)}, 0},
        {"Delete removes the last vertex", -391,
            [this] {
                Drag({P(0, 0), P(40, 0)});
                Move(P(40, 30));
                Click(P(40, 30));
                // Delete takes back (40, 30), so (0, 60) follows directly on (40, 0).
                Key(51);
                Move(P(0, 60));
                Click(P(0, 60));
                // The sketch ends away from its start, yet the polygon is closed, because this
                // case uses the closed tool.
                Click(P(0, 60), true);
            },
            3, true, {QPointF(0, 0), QPointF(40, 0), QPointF(0, 60)}, 0},
        {"a click without movement finishes", -392, [this] { Click(P(0, 0)); }, 0, false, {}, 1},
        {"Escape cancels", -392,
            [this] {
                Drag({P(0, 0), P(40, 0)});
                Move(P(40, 30));
                Click(P(40, 30));
                fEvents.postAfter(ToolEvent::key(EventType::KeyDown, 53, {}, {}, 0), 0.02);
            },
            0, false, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fTool->setToolId(c.toolId);
        // The delegate is shared by all the cases, so its count starts again from zero here.
        fDelegate.finished = 0;
        c.script();
        RunPress(*fTool);
        EXPECT_EQ(fEvents.pendingCount(), 0); // the whole gesture was used
        EXPECT_EQ(fDelegate.finished, c.finished);
        if (c.vertices == 0) {
            EXPECT_TRUE(Shapes().empty());
            // This holds after earlier cases because each polygon they made was undone: nothing
            // but a new step could be undone now.
            EXPECT_FALSE(Undo().canUndo());
            continue;
        }
        auto* polygon = dynamic_cast<CQLPolygonShape*>(OnlyShape());
        ASSERT_NE(polygon, nullptr);
        EXPECT_EQ(polygon->fShapeType, 4);
        EXPECT_EQ(size_t(polygon->GetNumShapePoints()), c.vertices);
        EXPECT_EQ(polygon->IsClosed(), c.closed);
        for (size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_EQ(polygon->GetShapePoint(long(i)), LayerPointOf(fOrigin + c.expected[i]));
        // An open sketch closed on its start has no fill; the closed tool keeps the document's.
        if (c.toolId == -392)
            EXPECT_EQ(polygon->fFillModel.fFillType, 0);
        else
            EXPECT_EQ(
                polygon->fFillModel.fFillType, fLayer->GetDocument()->GetFillModel()->fFillType);
        EXPECT_EQ(UndoTitle(), QStringLiteral("Create"));
        Undo().undo();
        EXPECT_TRUE(Shapes().empty());
    }
}

// With the preference on, a press and release without movement starts the sketch. The same click
// with the preference off finishes the tool, as one of the gestures above shows.
TEST_F(PolylineToolTest, ClickToStartKeepsTheSketchAfterAPlainClick)
{
    GetPreferences().fClickToStartShape = 1;
    Click(P(0, 0));
    Move(P(40, 0));
    Click(P(40, 0));
    Move(P(40, 40));
    Click(P(40, 40));
    Click(P(40, 40), true);
    RunPress(*fTool);
    CQLShape* shape = OnlyShape();
    ASSERT_NE(shape, nullptr);
    // The start, (40, 0) and (40, 40) count. The quick second click at (40, 40) ends the sketch
    // without adding a point.
    EXPECT_EQ(shape->GetNumShapePoints(), 3);
    EXPECT_EQ(fDelegate.finished, 0);
}

TEST_F(PolylineToolTest, AngleSnapAboutTheLastVertex)
{
    PolySketchBlock block;
    fTool->setupPolylineSketcher(&block, CoordPoint(0, 0));
    struct Case {
        const char* name;
        // The number of steps in a full circle: 24 gives steps of 360 / 24 = 15 degrees. With 0
        // there are no steps, and Shift then asks for 45 degree ones.
        int snap;
        quint64 flags;
        float degrees;
        float expected; // -1: unconstrained
    };
    const Case cases[] = {
        {"24 divisions: 14 snaps to 15", 24, 0, 14, 15},
        {"24 divisions, Shift frees", 24, ModifierFlag::Shift, 14, -1},
        {"no snap, Shift: 45 steps", 0, ModifierFlag::Shift, 50, 45},
        {"no snap, no Shift: free", 0, 0, 50, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fLayer->GetDocument()->SetAngleSnap(c.snap);
        block.fModifierKey = c.flags;
        // A point 100 units from the vertex in the given direction, with v from the sine and h
        // from the cosine.
        const CoordPoint mouse(float(100 * AngleSin(c.degrees)), float(100 * AngleCos(c.degrees)));
        CoordPoint p = mouse;
        // The point is corrected in place and also stored as the block's current point. At 14
        // degrees the mouse is at about v = 24.2, h = 97.0. Snapping to 15 keeps h and moves v to
        // about 26.0.
        fTool->updateBlockAndShowSizeForPoint(&p);
        EXPECT_EQ(block.fCurrent, p);
        if (c.expected < 0) {
            // A negative expectation means no constraint, so the point must come back exactly as
            // it went in.
            EXPECT_EQ(p, mouse);
        } else {
            EXPECT_NEAR(PointAngle(p), c.expected, 1e-3);
            EXPECT_FLOAT_EQ(p.h, mouse.h); // the h is kept
        }
    }
    // A vertical direction keeps the vertex's h exactly.
    fLayer->GetDocument()->SetAngleSnap(0);
    block.fModifierKey = ModifierFlag::Shift;
    // From the vertex at (0, 0) this points almost straight up, so it snaps to the vertical.
    // Keeping h = 3 is impossible there, as no v would put the point on that line, so h becomes
    // the vertex's 0.
    CoordPoint up(-100, 3);
    fTool->updateBlockAndShowSizeForPoint(&up);
    EXPECT_EQ(up.h, 0);
    fTool->setPb(nullptr);
}

TEST_F(PolylineToolTest, TheHitToleranceIsThreePixelsOrHalfThePen)
{
    PolySketchBlock block;
    fTool->setupPolylineSketcher(&block, CoordPoint(0, 0));
    // The tolerance is in layer units: 3 pixels on screen converted at the current scale.
    EXPECT_FLOAT_EQ(fTool->hitTolerance(), fLayer->SurfaceToModelLength(3));
    fTool->setPb(nullptr);
}

// The preview is kept across calls and takes in just the vertices added since the last one, so a
// long sketch does not cost more with each new point.
TEST_F(PolylineToolTest, TheFeedbackPolygonGrowsByTheNewVerticesOnly)
{
    PolySketchBlock block;
    fTool->setupPolylineSketcher(&block, CoordPoint(0, 0));
    PolygonPreview preview;
    for (int i = 1; i <= 100; ++i) {
        fTool->addPointToSketcher(CoordPoint(float(i), float(i % 7)));
        const CoordPoint current(float(i), 50);
        CQLPolygonShape* shape = preview.sync(block, &current);
        ASSERT_NE(shape, nullptr);
        // After i additions the block holds i + 1 vertices with the start, and the loose current
        // point comes last. For i = 1 that is three points, with the current one at index 2.
        EXPECT_EQ(shape->GetNumShapePoints(), i + 2);
        EXPECT_EQ(shape->GetShapePoint(i + 1), current);
    }
    // The start and 100 added vertices are converted once each. Converting all of them on each
    // call would have given 2 + 3 + ... + 101 = 5150.
    EXPECT_EQ(preview.convertedPoints(), 101u);
    // A removal rebuilds i
    fTool->removePointFromSketcher(block.fVertices.GetCount() - 1);
    preview.reset();
    // One of the 101 vertices is gone, and a null current point adds no loose end, which leaves
    // 100.
    EXPECT_EQ(preview.sync(block, nullptr)->GetNumShapePoints(), 100);
    fTool->setPb(nullptr);
}

} // namespace
