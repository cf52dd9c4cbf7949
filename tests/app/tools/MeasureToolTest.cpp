/*
 * Checks QLMeasureTool and the two free functions that place its floating window and cut its text.
 * The fixture registers a scripted window, so each drag makes the tool create one that writes its
 * calls to WindowLog, while PointLog collects the mouse points sent to the delegate. After the
 * press the tests compare the last entries of both logs with distances and positions worked out
 * here.
 */
#include "tests/app/tools/CreationToolFixture.h"

#include "app/tools/editing/QLMeasureTool.h"
#include "engine/dimensions/DimensionFormatting.h"
#include "engine/document/CDocument.h"
#include "engine/geometry/PointArithmetic.h"
#include "platform/appkit/ModifierFlags.h"
#include "platform/graphics/RecordingGraphicsContext.h"

#include <functional>

using namespace tool_test;
using view_test::AddLine;

namespace {

// Static because the tool creates the window itself through the registry and has dropped it by the
// end of the press, so a test can't ask the window.
struct WindowLog {
    static inline int made = 0;
    static inline int shown = 0;
    static inline int hidden = 0;
    static inline std::vector<QString> texts;
    static inline std::vector<QPointF> positions;
    static inline std::function<void()> onDistance;
    // Leaves onDistance as it is; the test that sets the hook also clears it.
    static void Reset()
    {
        made = shown = hidden = 0;
        texts.clear();
        positions.clear();
    }
};

class ScriptedMeasureWindow : public QLMeasureWindow {
public:
    ScriptedMeasureWindow() { ++WindowLog::made; }
    void show() override
    {
        ++WindowLog::shown;
        m_visible = true;
    }
    void hide() override
    {
        ++WindowLog::hidden;
        m_visible = false;
    }
    bool isVisible() const override { return m_visible; }
    // Runs in the middle of the drag, so the hook lets a test look at the tool while its loop is
    // still going.
    void setDistance(const QString& text) override
    {
        WindowLog::texts.push_back(text);
        if (WindowLog::onDistance)
            WindowLog::onDistance();
    }
    // A fixed size makes the expected positions computable: half the height of 20 is the 10 in the
    // placement checks.
    QSizeF size() const override { return QSizeF(80, 20); }
    void setPosition(QPointF point) override { WindowLog::positions.push_back(point); }

private:
    bool m_visible = false;
};

class PointLog : public RecordingToolDelegate {
public:
    // The reported point has h as x and v as y.
    void toolDidChangeMouseLPoint(QLTool*, QPointF p) override { points.push_back(p); }
    std::vector<QPointF> points;
};

class MeasureToolTest : public CreationFixture<QLMeasureTool> {
protected:
    void SetUp() override
    {
        CreationFixture<QLMeasureTool>::SetUp();
        WindowLog::Reset();
        fRegistry.registerFactory(
            QLMeasureWindow::kIdentifier, [] { return new ScriptedMeasureWindow(); });
        fTool->setDelegate(&fPoints);
    }
    QString TextFor(const CoordPoint& a, const CoordPoint& b)
    {
        return MeasureDistanceText(FormatDimValue(0, fLayer->IsHideMetricUnits(), 0, fLayer,
            CoordPointDistance(a, b), fLayer->GetDocument()->GetDimUnitDS()));
    }
    PointLog fPoints;
};

TEST(MeasureWindowPlacement, FollowsTheMainDirectionOfTheDrag)
{
    const QPointF p(100, 200);
    const QSizeF size(80, 20);
    // The gap to the pointer is 5. Beside it, y is 200 - 20 / 2 = 190, and x is 100 + 5 = 105 or,
    // to the left, 100 - 5 - 80 = 15. Below or above it, x is 100 - 80 / 2 = 60, and y is 205 or
    // 200 - 5 - 20 = 175. Equal dh and dv count as sideways.
    struct Case {
        float dh;
        float dv;
        QPointF origin;
    } cases[] = {
        {30, 30, {105, 190}}, // 45 degrees: beside
        {30, -30, {105, 190}}, {-40, 10, {15, 190}},
        {5, 40, {60, 205}}, // downwards: below the pointer
        {5, -40, {60, 175}}, // upwards: above it
    };
    for (const Case& c : cases)
        EXPECT_EQ(MeasureWindowOrigin(p, c.dh, c.dv, size), c.origin) << c.dh << " " << c.dv;
}

TEST(MeasureWindowPlacement, TheTextIsCutTo31Characters)
{
    EXPECT_EQ(MeasureDistanceText(std::string(40, '7')), QString(31, QChar('7')));
    EXPECT_EQ(MeasureDistanceText("12.5 mm"), "12.5 mm");
}

TEST_F(MeasureToolTest, CommandStopsSnappingButTheFirstPointStillSnaps)
{
    const CoordPoint o = Origin();
    AddLine(fLayer, o.v, o.h, o.v, o.h + 100);
    AddLine(fLayer, o.v + 100, o.h + 100, o.v + 100, o.h + 200);
    fLayer->GetDocument()->SetSnapToObject(true);
    // Three units off the second line's start in both directions, near enough to snap when
    // snapping is on.
    const QPointF nearEnd = At(o.v + 103, o.h + 97);

    ScriptDrag(
        {fOrigin + QPointF(3, 2), fOrigin + QPointF(40, 40), nearEnd}, ModifierFlag::Command);
    EXPECT_TRUE(RunPress(*fTool));
    const CoordPoint raw = LayerPointOf(nearEnd);
    ASSERT_FALSE(fPoints.points.empty());
    EXPECT_EQ(fPoints.points.back(), QPointF(raw.h, raw.v));
    ASSERT_FALSE(WindowLog::texts.empty());
    // Measured from o and not from the pressed point a few units away, which shows that the start
    // snapped with Command held.
    EXPECT_EQ(WindowLog::texts.back(), TextFor(o, raw));

    fPoints.points.clear();
    ScriptDrag({fOrigin + QPointF(3, 2), fOrigin + QPointF(40, 40), nearEnd});
    RunPress(*fTool);
    EXPECT_EQ(fPoints.points.back(), QPointF(o.h + 100, o.v + 100));
    EXPECT_EQ(WindowLog::texts.back(), TextFor(o, CoordPoint(o.v + 100, o.h + 100)));
}

TEST_F(MeasureToolTest, TheWindowLivesForTheDragAndAClickShowsNothing)
{
    Then(EventType::LeftMouseDown, fOrigin, 0.01);
    Then(EventType::LeftMouseUp, fOrigin);
    EXPECT_FALSE(RunPress(*fTool));
    EXPECT_EQ(WindowLog::made, 0);

    ScriptDrag({fOrigin, fOrigin + QPointF(30, 30), fOrigin + QPointF(60, 60)});
    EXPECT_TRUE(RunPress(*fTool));
    EXPECT_EQ(WindowLog::made, 1);
    EXPECT_EQ(WindowLog::shown, 1);
    EXPECT_EQ(WindowLog::hidden, 1);
    // One position for each of the two points after the press.
    EXPECT_EQ(WindowLog::positions.size(), 2u);
    EXPECT_EQ(fTool->floatingMeasure(), nullptr);
    EXPECT_EQ(fTool->overlayView(), nullptr);
    // At 45 degrees down and right the window sits to the right of the pointer.
    const QPointF last = WindowLog::positions.back();
    const QPointF pointer = fView->mapToGlobal(fOrigin + QPointF(60, 60) - fView->viewOrigin());
    EXPECT_EQ(last, QPointF(pointer.x() + 5, pointer.y() - 10));
}

TEST_F(MeasureToolTest, TheMeasuringLineIsRedWhileTheDragRuns)
{
    RecordingGraphicsContext context;
    fTool->overlayViewDrawRect(nullptr, QRectF(), context);
    EXPECT_EQ(context.Count("StrokePath"), 0u); // nothing between measurements
    WindowLog::onDistance = [&] { fTool->overlayViewDrawRect(nullptr, QRectF(), context); };
    ScriptDrag({fOrigin, fOrigin + QPointF(30, 0)});
    RunPress(*fTool);
    // The hook refers to locals of this test and must not outlast them.
    WindowLog::onDistance = nullptr;
    // The measure line draws with the block's red pen (end marks may add strokes).
    ASSERT_GE(context.Count("StrokePath"), 1u);
    const RecordedCall* colour = context.Last("SetRGBStrokeColor");
    ASSERT_NE(colour, nullptr);
    EXPECT_EQ(colour->args, (std::vector<double> {1, 0, 0, 1}));
}

} // namespace
