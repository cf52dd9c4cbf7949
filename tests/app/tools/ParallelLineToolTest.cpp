#include "tests/app/tools/CreationToolFixture.h"

#include "app/tools/creation/QLParallelLineTool.h"
#include "engine/dimensions/Units.h"
#include "engine/document/Preferences.h"
#include "engine/fileio/PreferencesStorage.h"
#include "engine/shapes/CQLWall.h"
#include "engine/shapes/CQLWallSegment.h"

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
