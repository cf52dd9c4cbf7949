/*
 * Runs the line, perpendicular, radius, diameter, centre-mark and angular dimension tools through
 * complete click sequences and checks the dimensions they leave in the layer. Make builds and
 * activates a tool for an id; Clicks or ClicksThenEscape then queue a gesture and run it through
 * Run, which also delivers posted events so that each gesture ends as its own undo step. Tools
 * keep their picking state between gestures, and chained and baseline modes depend on that.
 * Services and the linking preference are global, so the fixture saves and restores them.
 */
#include "tests/app/tools/GestureSupport.h"

#include "app/tools/creation/CreationToolSupport.h"
#include "app/tools/creation/QLAngularDimensionTool.h"
#include "app/tools/creation/QLCircleMarkDimensionTool.h"
#include "app/tools/creation/QLLineDimensionTool.h"
#include "app/tools/creation/QLRadiusDimensionTool.h"
#include "engine/dimensions/ArcDimPoint.h"
#include "engine/dimensions/CQLAngularDim.h"
#include "engine/dimensions/CQLCenterDim.h"
#include "engine/dimensions/CQLLineDim.h"
#include "engine/dimensions/DimensionLayerServices.h"
#include "engine/document/CDocument.h"
#include "engine/fileio/PreferencesStorage.h"
#include "engine/fileio/ShapeFactory.h"
#include "engine/shapes/CQLCircle.h"
#include "engine/shapes/CQLEllipse.h"
#include "engine/shapes/CQLLineShape.h"
#include "engine/shapes/EllipticalBlocks.h"
#include "engine/shapes/PerpDimPoint.h"
#include "engine/undo/DeleteSelectionUndoInfo.h"
#include "platform/appkit/KeyCodes.h"
#include "platform/appkit/ModifierFlags.h"
#include "platform/graphics/RecordingGraphicsContext.h"

#include <QCoreApplication>

#include <cmath>

using namespace tool_test;

namespace {

// Dimension tools over a drawing view with the dimension side installed as the program does.
class DimensionToolTest : public GestureFixture {
protected:
    void SetUp() override
    {
        GestureFixture::SetUp();
        // Must come before the install below, which replaces the services that TearDown has to put
        // back.
        fSavedServices = GetDimensionLayerServices();
        InstallDimensionLayerServices();
        fSavedLinking = GetPreferences().fNotLinking;
        // Unlinked unless a test links.
        GetPreferences().fNotLinking = 1;
        SetDimMode(0);
    }
    void TearDown() override
    {
        // The tool goes first, while the services it was working with are still installed and the
        // view still exists.
        fTool.reset();
        GetPreferences().fNotLinking = fSavedLinking;
        SetDimensionLayerServices(fSavedServices);
        GestureFixture::TearDown();
    }
    // Sets the id before activating, so activation already sees the right kind of dimension. The
    // tool is also stored in fTool, where Run finds it; a second Make in a test replaces the first
    // tool there.
    template <typename Tool> std::shared_ptr<Tool> Make(int64_t id)
    {
        auto tool = std::make_shared<Tool>(fView, fFrame);
        tool->setToolId(id);
        tool->setDelegate(&fDelegate);
        tool->activate();
        fTool = tool;
        return tool;
    }
    // As the series cases below show, 0 makes single dimensions, 1 chains each one to the last,
    // and 2 measures all from the first point.
    void SetDimMode(int16_t mode) { fLayer->GetDocument()->fAttributes.fDimensionMode = mode; }
    // A layer point near the middle of the view, on whole pixels.
    CoordPoint P(float v, float h) const
    {
        // Takes v before h, and v grows downward: P(-40, 30) is 40 up and 30 to the right.
        return LayerPointOf(ViewPointOf(Origin() + CoordPoint(v, h)));
    }
    // A press handed to the tool, then for each further point a move there and a click.
    bool Clicks(std::vector<CoordPoint> points, quint64 flags = 0, quint64 laterFlags = 0)
    {
        // Needs at least one point. The first click carries flags and the later ones laterFlags,
        // so a test can hold a modifier for just one part of the gesture. The pause of 1.0
        // separates the press from the previous gesture's last click.
        Then(EventType::LeftMouseDown, ViewPointOf(points[0]), 1.0, flags);
        Then(EventType::LeftMouseUp, ViewPointOf(points[0]), 0.02, flags);
        for (size_t i = 1; i < points.size(); ++i) {
            Then(EventType::MouseMoved, ViewPointOf(points[i]), 0.05, laterFlags);
            Then(EventType::LeftMouseDown, ViewPointOf(points[i]), 0.05, laterFlags);
            Then(EventType::LeftMouseUp, ViewPointOf(points[i]), 0.02, laterFlags);
        }
        return Run();
    }
    // Hands the press to the tool; the gesture's edits close their undo group.
    bool Run()
    {
        const bool result = RunPress(*fTool);
        // No event loop runs between gestures in a test, so posted events are delivered by hand.
        // Otherwise the group could still be open when a test reads the undo title, undoes or
        // starts the next gesture.
        QCoreApplication::sendPostedEvents();
        return result;
    }
    // A press, then a move to each point and Escape.
    bool ClicksThenEscape(std::vector<CoordPoint> clicks, CoordPoint last)
    {
        Then(EventType::LeftMouseDown, ViewPointOf(clicks[0]), 1.0);
        Then(EventType::LeftMouseUp, ViewPointOf(clicks[0]), 0.02);
        for (size_t i = 1; i < clicks.size(); ++i) {
            Then(EventType::MouseMoved, ViewPointOf(clicks[i]), 0.05);
            Then(EventType::LeftMouseDown, ViewPointOf(clicks[i]), 0.05);
            Then(EventType::LeftMouseUp, ViewPointOf(clicks[i]), 0.02);
        }
        // The pointer moves once more without clicking, so a tool that places its dimension on
        // Escape has a position to use.
        Then(EventType::MouseMoved, ViewPointOf(last), 0.05);
        fEvents.postAfter(ToolEvent::key(EventType::KeyDown, KeyCode::Escape, {}, {}, 0), 0.05);
        return Run();
    }
    CQLLineShape* AddLine(const CoordPoint& a, const CoordPoint& b)
    {
        PenModel pen;
        auto* line = new CQLLineShape(&a, &b, &pen, 0);
        fLayer->AddShape(line, nullptr, Layer::kAddInFront, true);
        return line;
    }
    CQLCircle* AddCircle(const CoordPoint& centre, float radius)
    {
        LongCircleInfo info {};
        info.fCenter = centre;
        info.fFirstPoint = CoordPoint(centre.v, centre.h + radius);
        InitDefaultPenModel(&info.fPenModel);
        auto* circle = new CQLCircle(&info);
        fLayer->AddShape(circle, nullptr, Layer::kAddInFront, true);
        return circle;
    }
    // Collects the shapes of one dimension class in layer order, so the newest comes last. The
    // list is a snapshot and must be fetched again after an undo, a deletion or another gesture.
    template <typename Dim> std::vector<Dim*> Dimensions() const
    {
        std::vector<Dim*> found;
        for (CQLShape* s : Shapes())
            if (auto* d = dynamic_cast<Dim*>(s))
                found.push_back(d);
        return found;
    }
    QString UndoTitle() { return Undo().undoActionName(); }
    // Expects a drawing with no shapes and no earlier beeps or alerts. Misses one to three beep,
    // so the count runs 1, 2, 3; the fourth shows the message instead of beeping and finishes the
    // tool.
    void ExpectFourMissesFinish(const char* message, const CoordPoint& empty)
    {
        for (int i = 1; i <= 4; ++i) {
            SCOPED_TRACE(i);
            Clicks({empty});
            EXPECT_EQ(fBeeper.count(), std::min(i, 3));
            EXPECT_EQ(fDelegate.finished, i == 4 ? 1 : 0);
        }
        ASSERT_EQ(fAlerts.alerts().size(), 1u);
        EXPECT_EQ(fAlerts.alerts()[0].alert.messageText, message);
        EXPECT_TRUE(Shapes().empty());
    }

    std::shared_ptr<QLTool> fTool;
    RecordingToolDelegate fDelegate;
    DimensionLayerServices fSavedServices;
    uint8_t fSavedLinking = 0;
};

// The tolerance absorbs float rounding from the conversions between view and layer.
void ExpectPoint(const CoordPoint& actual, const CoordPoint& expected, float tolerance = 0.01f)
{
    EXPECT_NEAR(actual.v, expected.v, tolerance);
    EXPECT_NEAR(actual.h, expected.h, tolerance);
}

// --- Line dimensions

struct SeriesCase {
    const char* name;
    int16_t mode;
    // Which clicks the three dimensions measure from.
    int firsts[3];
    // How many shapes are selected after the third dimension: 1 when each replaces the selection,
    // 3 when each joins it.
    size_t selected;
};

class LineDimensionSeries : public DimensionToolTest,
                            public ::testing::WithParamInterface<SeriesCase> { };

TEST_P(LineDimensionSeries, SingleChainedAndBaseline)
{
    const SeriesCase& c = GetParam();
    SetDimMode(c.mode);
    auto tool = Make<QLLineDimensionTool>(540);
    // Four points in a row, 60 apart, so that every pairing has a different start or end.
    const CoordPoint pts[] = {P(0, 0), P(0, 60), P(0, 120), P(0, 180)};
    const CoordPoint anchor = P(-40, 30);
    if (c.mode == 0) {
        // Each dimension takes its own two points.
        Clicks({pts[0], pts[1], anchor});
        Clicks({pts[2], pts[3], anchor});
        Clicks({pts[3], P(0, 240), anchor});
    } else {
        // Only the first gesture supplies two points. The tool then waits in state 2 with a start
        // already known, so each later gesture needs just the next point and an anchor.
        Clicks({pts[0], pts[1], anchor});
        EXPECT_EQ(tool->pickingState(), 2);
        EXPECT_EQ(tool->cursorStringForState(tool->pickingState()), "Next Point");
        Clicks({pts[2], anchor});
        Clicks({pts[3], anchor});
    }
    const std::vector<CQLLineDim*> dims = Dimensions<CQLLineDim>();
    ASSERT_EQ(dims.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // For chained mode the starts are points 0, 1 and 2, giving 0 to 60, 60 to 120 and 120 to
        // 180. Baseline starts from point 0 three times.
        EXPECT_EQ(dims[i]->fShapeType, 65);
        ExpectPoint(dims[i]->fPoints[0].GetCoordPoint(), pts[c.firsts[i]]);
    }
    if (c.mode == 1)
        ExpectPoint(dims[2]->fPoints[1].GetCoordPoint(), pts[3]);
    // 153 leaves only the new one selected; 157 adds it to the selection.
    EXPECT_EQ(Selection().size(), c.selected);
    EXPECT_TRUE(fLayer->IsInSelection(dims[2]));
    EXPECT_EQ(UndoTitle(), "Create");
    // Each gesture is its own undo step, so one undo takes away the third dimension and leaves
    // two.
    Undo().undo();
    EXPECT_EQ(Dimensions<CQLLineDim>().size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Modes, LineDimensionSeries,
    ::testing::Values(SeriesCase {"single", 0, {0, 2, 3}, 1},
        SeriesCase {"chained", 1, {0, 1, 2}, 3}, SeriesCase {"baseline", 2, {0, 0, 0}, 3}),
    [](const ::testing::TestParamInfo<SeriesCase>& info) { return std::string(info.param.name); });

TEST_F(DimensionToolTest, EscapeStartsTheDimensionOver)
{
    // Chained mode matters here, as it is the one that could carry the cancelled point over as the
    // next start.
    SetDimMode(1);
    auto tool = Make<QLLineDimensionTool>(540);
    ClicksThenEscape({P(0, 0), P(0, 60)}, P(-40, 30));
    EXPECT_TRUE(Shapes().empty());
    EXPECT_EQ(tool->pickingState(), 1);
    // A new first point, not a chain from the cancelled one.
    Clicks({P(10, 0), P(10, 50), P(-40, 30)});
    ASSERT_EQ(Dimensions<CQLLineDim>().size(), 1u);
    ExpectPoint(Dimensions<CQLLineDim>()[0]->fPoints[0].GetCoordPoint(), P(10, 0));
}

TEST_F(DimensionToolTest, VerticalTextAngleFollowsTheDisplayType)
{
    auto tool = Make<QLLineDimensionTool>(541);
    DimensionSettings& settings = fLayer->GetDocument()->fDimensionSettings;
    for (int16_t display : {0, 1, 2}) {
        SCOPED_TRACE(display);
        // Both unit systems get the same setting, so the result does not depend on which of them
        // the document uses.
        settings.fEnglishFormats[0].fTextDisplayType = display;
        settings.fMetricFormats[0].fTextDisplayType = display;
        Clicks({P(0, 0), P(80, 0), P(40, -40)});
        ASSERT_NE(tool->pb(), nullptr);
        // Only display type 0 keeps the text level along a vertical dimension; types 1 and 2 turn
        // it by 90 degrees.
        EXPECT_EQ(tool->pb()->fTextAngle, display == 0 ? 0 : 90);
    }
    EXPECT_EQ(Dimensions<CQLLineDim>().size(), 3u);
}

TEST_F(DimensionToolTest, OptionInvertsArrowsInsideForThatClickOnly)
{
    auto tool = Make<QLLineDimensionTool>(542);
    Clicks({P(0, 0), P(60, 60), P(-20, 60)});
    // Option goes with the first click only, as laterFlags stays 0, and that is enough to invert
    // the whole dimension. The third gesture shows that the change does not stick.
    Clicks({P(0, 100), P(60, 160), P(-20, 160)}, ModifierFlag::Option);
    Clicks({P(0, 200), P(60, 260), P(-20, 260)});
    const std::vector<CQLLineDim*> dims = Dimensions<CQLLineDim>();
    ASSERT_EQ(dims.size(), 3u);
    // Compared with the tool's own starting value instead of a fixed one: if it starts at 1, the
    // three dimensions must read 1, 0, 1.
    const uint8_t initial = tool->initialArrowsInside() ? 1 : 0;
    EXPECT_EQ(dims[0]->fFormat.fArrowsInside, initial);
    EXPECT_EQ(dims[1]->fFormat.fArrowsInside, 1 - initial);
    EXPECT_EQ(dims[2]->fFormat.fArrowsInside, initial);
}

// While anchoring, the read-out measures the two points picked, as the dimension will; a
// perpendicular dimension's gives its offsets from the edge.
TEST_F(DimensionToolTest, WhileAnchoringThePaletteMeasuresThePickedPoints)
{
    Make<QLLineDimensionTool>(541);
    Clicks({P(0, 0), P(80, 0), P(40, -40)});
    ASSERT_FALSE(fPalette.dimensions.empty());
    EXPECT_EQ(fPalette.dimensions.front().type, 66);
    EXPECT_EQ(fPalette.dimensions.back().type, 66);
    // The pointer was last at the anchor P(40, -40), so these checks fail if the read-out follows
    // the pointer instead of the picked points.
    EXPECT_EQ(fPalette.dimensions.back().first, P(0, 0));
    EXPECT_EQ(fPalette.dimensions.back().second, P(80, 0));
}

TEST_F(DimensionToolTest, PerpendicularFoldsTheEdgeNormal)
{
    auto tool = Make<QLLineDimensionTool>(543);
    // The angle is the edge's normal, folded so that it lies from 270 up to but not including 90.
    // Adding 270 to direction 45 gives 315, which stays. Direction 180 gives 450, or 90, and folds
    // to 270; direction 315 gives 225 and folds to 45. An edge drawn backwards thus gets the same
    // angle.
    struct Case {
        CoordPoint a, b; // edge ends, relative
        float angle;
    };
    // Edge directions 0, 90, 180, 45 and 315 degrees (counter-clockwise, v down).
    const Case cases[] = {
        {CoordPoint(0, 0), CoordPoint(0, 100), 270},
        {CoordPoint(0, 0), CoordPoint(-100, 0), 0},
        {CoordPoint(0, 100), CoordPoint(0, 0), 270},
        {CoordPoint(0, 0), CoordPoint(-100, 100), 315},
        {CoordPoint(0, 0), CoordPoint(100, 100), 45},
    };
    // Moves each edge 200 to the right of the last one, so no probe point can land on an earlier
    // edge.
    float offset = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        CQLLineShape* line = AddLine(P(c.a.v, c.a.h + offset), P(c.b.v, c.b.h + offset));
        offset += 200;
        // The edge check is called without a gesture, so the block that receives the angle and the
        // edge has to be prepared here first, once per case.
        tool->setupLineDimSketcherBlock();
        // Taken from the line's stored points and not from the table, so the probe lies on the
        // edge even after P has rounded its ends.
        const CoordPoint mid((line->GetShapePoint(0).v + line->GetShapePoint(1).v) / 2,
            (line->GetShapePoint(0).h + line->GetShapePoint(1).h) / 2);
        ASSERT_TRUE(tool->checkEdgePoint(mid));
        EXPECT_NEAR(tool->pb()->fAngle, c.angle, 0.01);
        EXPECT_EQ(tool->pb()->fRefShape, line);
    }
}

TEST_F(DimensionToolTest, PerpendicularDimensionOfAnEdge)
{
    AddLine(P(0, 0), P(0, 200));
    Make<QLLineDimensionTool>(543);
    // The first click picks the edge, the second the point whose distance from it is measured, and
    // the third places the dimension.
    Clicks({P(0, 50), P(-80, 120), P(-40, 160)});
    const std::vector<CQLLineDim*> dims = Dimensions<CQLLineDim>();
    ASSERT_EQ(dims.size(), 1u);
    EXPECT_EQ(dims[0]->fShapeType, 68);
    EXPECT_EQ(UndoTitle(), "Create");
}

TEST_F(DimensionToolTest, AChainedPerpendicularDoesNotLinkToADeletedEdge)
{
    GetPreferences().fNotLinking = 0;
    // In chained mode the second dimension carries on from the first, including the edge it was
    // measured from, which is gone by then.
    SetDimMode(1);
    CQLLineShape* edge = AddLine(P(0, 0), P(0, 200));
    Make<QLLineDimensionTool>(543);
    Clicks({P(0, 50), P(-80, 120), P(-40, 160)});
    ASSERT_EQ(Dimensions<CQLLineDim>().size(), 1u);
    // Confirms that the first dimension really is linked; without that, the null expected at the
    // end would prove nothing.
    EXPECT_NE(dynamic_cast<PerpDimPoint*>(Dimensions<CQLLineDim>()[0]->fPoints[0].GetLinkedPoint()),
        nullptr);
    fLayer->DeselectAll();
    fLayer->SelectShape(edge, true);
    PerformCreationUndo(fLayer, new DeleteSelectionUndoInfo(fLayer));
    // Delivers the events posted by the deletion, which did not go through Run, before the next
    // gesture begins.
    QCoreApplication::sendPostedEvents();
    // Counted after the deletion, so the test holds whether or not the linked dimension went away
    // with its edge.
    const size_t before = Dimensions<CQLLineDim>().size();
    // Two clicks suffice, for the next point and the anchor, because the chain goes on from the
    // first dimension. The new one must be made, but without a link to the deleted edge.
    Clicks({P(-160, 150), P(-40, 200)});
    const std::vector<CQLLineDim*> dims = Dimensions<CQLLineDim>();
    ASSERT_EQ(dims.size(), before + 1);
    EXPECT_EQ(dynamic_cast<PerpDimPoint*>(dims.back()->fPoints[0].GetLinkedPoint()), nullptr);
}

TEST_F(DimensionToolTest, PerpendicularMissesEndTheToolAtTheFourth)
{
    Make<QLLineDimensionTool>(543);
    ExpectFourMissesFinish("You must select the edge of a shape.", P(0, 0));
}

TEST_F(DimensionToolTest, PickedPointsAreMarkedWhileTheSecondPointIsPicked)
{
    auto tool = Make<QLLineDimensionTool>(540);
    tool->setupLineDimSketcherBlock();
    // The state is set by hand to test the drawing alone, with no gesture and no real view behind
    // it.
    tool->setPickingState(2);
    RecordingGraphicsContext context;
    tool->overlayViewDrawRect(nullptr, QRectF(), context);
    // The dashed circle and the cross.
    EXPECT_EQ(context.Count("StrokePath"), 2u);
    tool->setPickingState(6);
    // Without clearing, the two strokes of the first drawing would still be counted and hide that
    // state 6 draws none.
    context.ClearLog();
    tool->overlayViewDrawRect(nullptr, QRectF(), context);
    EXPECT_EQ(context.Count("StrokePath"), 0u);
}

// --- Radius, diameter and centre mark

class RadialKinds : public DimensionToolTest,
                    public ::testing::WithParamInterface<std::pair<int64_t, int>> { };

TEST_P(RadialKinds, ToolIdGivesTheKind)
{
    const auto [id, kind] = GetParam();
    const CoordPoint c = P(0, 0);
    AddCircle(c, 50);
    Make<QLRadiusDimensionTool>(id);
    // The first click lands on the circle's outline, straight right of the centre; the second
    // places the text.
    Clicks({CoordPoint(c.v, c.h + 50), P(-80, 80)});
    const std::vector<CQLLineDim*> dims = Dimensions<CQLLineDim>();
    ASSERT_EQ(dims.size(), 1u);
    EXPECT_EQ(dims[0]->fShapeType, kind);
    // The circle's radius is 50, so kind 70 must read the diameter, 100, and kind 69 the radius,
    // 50.
    EXPECT_NEAR(dims[0]->fValue, kind == 70 ? 100 : 50, 0.5);
    EXPECT_EQ(UndoTitle(), "Create");
}

INSTANTIATE_TEST_SUITE_P(Ids, RadialKinds,
    ::testing::Values(std::pair<int64_t, int> {544, 70}, std::pair<int64_t, int> {545, 69}));

TEST_F(DimensionToolTest, EscapeWhilePlacingStillCreatesTheRadius)
{
    const CoordPoint c = P(0, 0);
    AddCircle(c, 50);
    auto tool = Make<QLRadiusDimensionTool>(545);
    // The circle is already picked when Escape arrives, so the dimension is complete apart from
    // its place and is kept. A line dimension cancelled while anchoring is dropped instead.
    ClicksThenEscape({CoordPoint(c.v, c.h + 50)}, P(-90, 90));
    const std::vector<CQLLineDim*> dims = Dimensions<CQLLineDim>();
    ASSERT_EQ(dims.size(), 1u);
    EXPECT_EQ(dims[0]->fShapeType, 69);
    EXPECT_EQ(tool->pickingState(), 1);
}

TEST_F(DimensionToolTest, LinkedRadiusFollowsItsCircle)
{
    // The fixture turns linking off, so it has to be turned on before the gesture that creates the
    // dimension.
    GetPreferences().fNotLinking = 0;
    const CoordPoint c = P(0, 0);
    CQLCircle* circle = AddCircle(c, 50);
    Make<QLRadiusDimensionTool>(545);
    Clicks({CoordPoint(c.v, c.h + 50), P(-80, 80)});
    ASSERT_EQ(Dimensions<CQLLineDim>().size(), 1u);
    CQLLineDim* d = Dimensions<CQLLineDim>()[0];
    // The link must follow the very circle that was clicked, not merely sit at the same position.
    auto* link = dynamic_cast<ArcDimPoint*>(d->fPoints[0].GetLinkedPoint());
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->GetFollowedShape(), circle);
}

TEST_F(DimensionToolTest, RadiusMissesEndTheToolAtTheFourth)
{
    Make<QLRadiusDimensionTool>(544);
    ExpectFourMissesFinish("You must click on a circle, ellipse, or circular arc.", P(0, 0));
}

TEST_F(DimensionToolTest, CentreMarkTakesTheEllipseRotation)
{
    auto* ellipse = new CQLEllipse();
    const CoordPoint c = P(0, 0);
    ellipse->fPoints[0].SetCoordPoint(c);
    ellipse->SetRadii(60, 30);
    ellipse->fAngle = 30;
    // The centre and the angle were written straight into the fields, so the extents are brought
    // up to date before the shape joins the layer.
    ellipse->RecalcExtents();
    fLayer->AddShape(ellipse, nullptr, Layer::kAddInFront, true);
    const CoordPoint c2 = P(0, 200);
    AddCircle(c2, 40);
    Make<QLCircleMarkDimensionTool>(546);
    // On the major axis, turned 30 degrees counter-clockwise.
    const float t = float(30 * 3.14159265358979 / 180);
    // The end of the 60-long half axis at 30 degrees lies 30 up and about 52 to the right of the
    // centre. Since v grows downward, going up means subtracting the sine.
    Clicks({CoordPoint(c.v - 60 * std::sin(t), c.h + 60 * std::cos(t))});
    Clicks({CoordPoint(c2.v, c2.h + 40)});
    const std::vector<CQLCenterDim*> marks = Dimensions<CQLCenterDim>();
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_EQ(marks[0]->fShapeType, 71);
    EXPECT_EQ(marks[0]->fAngle, 30);
    ExpectPoint(marks[0]->fCenterPoint.GetCoordPoint(), c);
    EXPECT_EQ(marks[0]->fRadii.h, 60);
    // A circle has no rotation to pass on, so its mark stays at 0 and does not keep the 30 of the
    // ellipse marked just before.
    EXPECT_EQ(marks[1]->fAngle, 0);
    ExpectPoint(marks[1]->fCenterPoint.GetCoordPoint(), c2);
    EXPECT_EQ(UndoTitle(), "Create");
}

TEST_F(DimensionToolTest, CentreMarkMissesEndTheToolAtTheFourth)
{
    Make<QLCircleMarkDimensionTool>(546);
    ExpectFourMissesFinish("You must click on a circle, ellipse, or circular arc.", P(0, 0));
}

// --- Angular

TEST_F(DimensionToolTest, AngularMeasuresARightAngle)
{
    AddLine(P(0, 0), P(0, 100));
    AddLine(P(0, 0), P(-100, 0));
    auto tool = Make<QLAngularDimensionTool>(547);
    // The edges run right and up from P(0, 0). One click falls on each, and the third places the
    // dimension between them, so it measures their 90 degrees.
    Clicks({P(0, 60), P(-60, 0), P(-40, 40)});
    const std::vector<CQLAngularDim*> dims = Dimensions<CQLAngularDim>();
    ASSERT_EQ(dims.size(), 1u);
    EXPECT_NEAR(dims[0]->GetValue(), 90, 1e-3);
    ExpectPoint(dims[0]->fVertex.GetCoordPoint(), P(0, 0));
    EXPECT_EQ(UndoTitle(), "Create");
    // The tool is back to waiting for a first edge, ready for the next angle.
    EXPECT_EQ(tool->pickingState(), 1);
    EXPECT_EQ(tool->pb(), nullptr);
}

TEST_F(DimensionToolTest, ParallelEdgesPutTheVertexMidwayAndEscapeStillPlaces)
{
    // Two horizontal edges 50 apart never meet, so the vertex cannot come from an intersection.
    // Both are picked before Escape arrives, and the dimension is placed at the last pointer
    // position.
    AddLine(P(0, 0), P(0, 100));
    AddLine(P(50, 0), P(50, 100));
    Make<QLAngularDimensionTool>(547);
    ClicksThenEscape({P(0, 40), P(50, 60)}, P(25, 80));
    const std::vector<CQLAngularDim*> dims = Dimensions<CQLAngularDim>();
    ASSERT_EQ(dims.size(), 1u);
    // The first line's end farther from the second's first end, then the second's end
    // farther from that one.
    const CoordPoint end1 = P(0, 100), end2 = P(50, 0);
    // From the second line's first end (50, 0), the first line's farther end is (0, 100); from
    // there the second line's farther end is (50, 0). The vertex lies halfway, at (25, 50).
    ExpectPoint(
        dims[0]->fVertex.GetCoordPoint(), CoordPoint((end1.v + end2.v) / 2, (end1.h + end2.h) / 2));
}

TEST_F(DimensionToolTest, ShiftTakesTheSecondEdgesMidpoint)
{
    // The second line runs through the vertex: its midpoint lies above it, the click below.
    AddLine(P(0, 0), P(0, 100));
    // Runs from 50 below the vertex to 150 above it, so its midpoint is 50 above, while the click
    // at P(30, 0) is 30 below. The side of the vertex on which the point ends up shows which of
    // the two was used.
    AddLine(P(50, 0), P(-150, 0));
    const CoordPoint vertex = P(0, 0);
    for (quint64 flags : {quint64(0), quint64(ModifierFlag::Shift)}) {
        SCOPED_TRACE(flags);
        Make<QLAngularDimensionTool>(547);
        // The flags go with the later clicks only, so Shift is not held while the first edge is
        // picked.
        Clicks({P(0, 60), P(30, 0), P(-40, 40)}, 0, flags);
        ASSERT_FALSE(Dimensions<CQLAngularDim>().empty());
        // The dimension from the first pass is still in the layer, so the newest one is taken from
        // the end of the list.
        CQLAngularDim* d = Dimensions<CQLAngularDim>().back();
        // The edges stay perpendicular whichever side is used, so the angle alone would not reveal
        // the effect of Shift.
        EXPECT_NEAR(d->GetValue(), 90, 1e-3);
        const float side = d->fLinePoint2.GetCoordPoint().v - vertex.v;
        if (flags)
            EXPECT_LT(side, 0);
        else
            EXPECT_GT(side, 0);
    }
}

TEST_F(DimensionToolTest, AngularSecondEdgeMissesFinishTheTool)
{
    AddLine(P(0, 0), P(0, 100));
    Make<QLAngularDimensionTool>(547);
    // Far from the only line, so each click here misses. All of them belong to one gesture,
    // because the tool keeps asking for the second edge until it gives up.
    const CoordPoint empty = P(-80, -80);
    // The first edge again is ignored silently, then four misses.
    EXPECT_FALSE(Clicks({P(0, 40), P(0, 60), empty, empty, empty, empty}));
    // The repeated first edge does not beep, and the fourth miss raises the alert in place of a
    // beep, so six clicks make three beeps.
    EXPECT_EQ(fBeeper.count(), 3);
    ASSERT_EQ(fAlerts.alerts().size(), 1u);
    EXPECT_EQ(fAlerts.alerts()[0].alert.messageText, "You must select the edge of a shape.");
    EXPECT_EQ(fDelegate.finished, 1);
    EXPECT_TRUE(Dimensions<CQLAngularDim>().empty());
}

TEST_F(DimensionToolTest, AngularEscapeOnTheSecondEdgeCancels)
{
    AddLine(P(0, 0), P(0, 100));
    auto tool = Make<QLAngularDimensionTool>(547);
    // With only one edge picked there is no angle to place, so Escape discards the pick. The tool
    // goes back to its first state but stays current, as finished remains 0.
    ClicksThenEscape({P(0, 40)}, P(-60, 0));
    EXPECT_TRUE(Dimensions<CQLAngularDim>().empty());
    EXPECT_EQ(tool->pickingState(), 1);
    EXPECT_EQ(fDelegate.finished, 0);
}

} // namespace
