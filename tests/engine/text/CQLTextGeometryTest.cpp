/*
 * Checks how a text's frame, angle and font sizes respond to resizing, flipping, mapping, rotating
 * and scaling, and which handles it offers. An action carries its parameters and also receives
 * what is needed to go back, so applying the same resize again undoes it and a third time redoes
 * it. The two frame modes behave differently throughout: a fixed frame (mode 1) changes its box
 * and keeps its fonts, while an auto-size text (mode 0) scales its fonts and lets the frame
 * follow. Points and rectangles are given with the vertical coordinate first.
 */
#include "engine/text/TextTestSupport.h"

#include "engine/actions/ChangeScaleAction.h"
#include "engine/actions/EditingSupport.h"
#include "engine/actions/FlipAction.h"
#include "engine/actions/MapAction.h"
#include "engine/actions/ResizeAction.h"
#include "engine/actions/RotateAction.h"
#include "engine/fileio/ShapeFactory.h"
#include "engine/imaging/ScaledQuartzIS.h"
#include "engine/shapes/ShapeSupport.h"
#include "engine/shapes/SketcherBlocks.h"
#include "platform/graphics/RecordingGraphicsContext.h"

#include <cmath>

using namespace text_test;

namespace {

class TextGeometry : public ::testing::Test {
protected:
    // The body runs after the members are built, so the test services exist before the text
    // services are installed.
    TextGeometry() { InstallTextLayerServices(); }
    TestServices fServices;
    TestLayer fLayer;
};

// Works from the computed extents, so it also gives the centre of a frame that is turned.
CoordPoint Centre(CQLText* t)
{
    const CoordRect r = t->ComputeExtents();
    return CoordPoint((r.top + r.bottom) / 2, (r.left + r.right) / 2);
}

TEST_F(TextGeometry, AutoSizeCornerDragScalesFontsAndUndoesByTheInverse)
{
    // The font size equals the denominator of the ratio expected below, so scaling gives the
    // numerator exactly: 101 * 232 / 101 = 232.
    auto text
        = MakeText(CoordRect(0, 0, 50, 100), 0, QStringLiteral("Ab"), &fLayer, Attributes(101));
    ResizeAction action(nullptr);
    // Handle 4 is the bottom right corner, which is shape point 2. The offset moves it from 50,
    // 100 to 100, 200.
    action.fParams.fHandle = 4;
    action.fParams.fOffset = CoordPoint(50, 100);
    EXPECT_TRUE(text->Resize(&action));
    EXPECT_EQ(action.fParams.fMapState.fN, 232);
    EXPECT_EQ(action.fParams.fMapState.fD, 101);
    EXPECT_EQ(text->GetFontSizes(), (std::vector<float> {232}));
    EXPECT_EQ(text->GetShapePoint(0), CoordPoint(0, 0));
    const CoordPoint grown = text->GetShapePoint(2);
    EXPECT_GT(grown.h, 100);

    // The same parameters again undo the resize.
    EXPECT_TRUE(text->Resize(&action));
    EXPECT_EQ(text->GetFontSizes(), (std::vector<float> {101}));
    const CoordPoint corners[4] = {{0, 0}, {0, 100}, {50, 100}, {50, 0}};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(text->GetShapePoint(i), corners[i]) << i;
    // And again redo it.
    EXPECT_TRUE(text->Resize(&action));
    EXPECT_EQ(text->GetFontSizes(), (std::vector<float> {232}));
    // Redoing must reach the same corner as the first run, so repeated undo and redo do not let
    // the frame drift.
    EXPECT_EQ(text->GetShapePoint(2), grown);
}

TEST_F(TextGeometry, SmallAutoSizeFramesAndEdgeHandlesAreSafe)
{
    // A diagonal of at most 10 gets no margin correction (no division by zero).
    auto tiny = MakeText(CoordRect(0, 0, 3, 4), 0, QStringLiteral("A"), &fLayer, Attributes(10));
    ResizeAction action(nullptr);
    action.fParams.fHandle = 4;
    action.fParams.fOffset = CoordPoint(3, 4);
    EXPECT_TRUE(tiny->Resize(&action));
    // The diagonal of the 3 x 4 frame is 5 and the drag makes it 10. The ratio is kept in lowest
    // terms as 2/1, and the font grows from 10 to 20.
    EXPECT_EQ(action.fParams.fMapState.fN, 2);
    EXPECT_EQ(action.fParams.fMapState.fD, 1);
    EXPECT_EQ(tiny->GetFontSizes(), (std::vector<float> {20}));

    // An edge handle leaves an auto-size text alone.
    auto text = MakeText(CoordRect(0, 0, 50, 100), 0, QStringLiteral("A"), &fLayer, Attributes(12));
    ResizeAction edge(nullptr);
    edge.fParams.fHandle = 3;
    edge.fParams.fOffset = CoordPoint(0, 40);
    EXPECT_TRUE(text->Resize(&edge));
    // The call reports success, but no box was saved because nothing changed.
    EXPECT_EQ(edge.fParams.fSavedBox.fShape, nullptr);
    EXPECT_EQ(text->GetShapePoint(2), CoordPoint(50, 100));
}

TEST_F(TextGeometry, FixedFrameEdgeDragStretchesTheFrame)
{
    auto text = MakeText(CoordRect(0, 0, 50, 100), 1, QStringLiteral("A"), &fLayer);
    ResizeAction action(nullptr);
    // Handle 3 is the middle of the right edge, so just the horizontal offset matters: the right
    // side goes from 100 to 140, and the font keeps its size of 12.
    action.fParams.fHandle = 3;
    action.fParams.fOffset = CoordPoint(0, 40);
    EXPECT_TRUE(text->Resize(&action));
    EXPECT_EQ(text->GetShapePoint(2), CoordPoint(50, 140));
    EXPECT_EQ(text->GetFontSizes(), (std::vector<float> {12}));
    EXPECT_TRUE(text->Resize(&action));
    EXPECT_EQ(text->GetShapePoint(2), CoordPoint(50, 100));
}

TEST_F(TextGeometry, ALoneTextFlipKeepsItsCentreAndMirrorsItsAngle)
{
    auto text = MakeText(CoordRect(0, 0, 50, 100), 1, QStringLiteral("A"), &fLayer);
    text->fAngle = 30;
    const CoordPoint centre = Centre(text.get());
    // The flip centre is far away on purpose: if it were used, the text's centre at h = 50 would
    // land at h = 1950.
    FlipAction flip(nullptr, FlipAction::kHorizontal, CoordPoint(1000, 1000));
    EXPECT_TRUE(text->Flip(&flip));
    // A horizontal flip negates the angle, so 30 becomes -30, kept as 330. The text itself is not
    // marked as mirrored.
    EXPECT_NEAR(text->fAngle, 330, 1e-3);
    EXPECT_NEAR(Centre(text.get()).v, centre.v, 1e-3);
    EXPECT_NEAR(Centre(text.get()).h, centre.h, 1e-3);
    EXPECT_FALSE(text->IsMirrored());

    FlipAction vertical(nullptr, FlipAction::kVertical, CoordPoint());
    auto level = MakeText(CoordRect(0, 0, 50, 100), 1, QStringLiteral("A"), &fLayer);
    EXPECT_TRUE(level->Flip(&vertical));
    // A vertical flip turns a level text upside down.
    EXPECT_NEAR(level->fAngle, 180, 1e-3);
}

TEST_F(TextGeometry, MirrorAcrossALineMovesTheCentreOnly)
{
    auto text = MakeText(CoordRect(0, 0, 50, 100), 1, QStringLiteral("A"), &fLayer);
    // The vertical line h = 200.
    text->MirrorAcrossLine(CoordPoint(0, 200), CoordPoint(100, 200));
    // The centre moves from h = 50 to h = 350, and the frame follows without being reversed. A
    // true reflection would have put corner 0 at h = 400.
    EXPECT_EQ(text->GetShapePoint(0), CoordPoint(0, 300));
    EXPECT_EQ(text->GetShapePoint(2), CoordPoint(50, 400));
    EXPECT_EQ(text->fAngle, 0);
}

// Accepts the handle offered at the given position of the walk (0 the first offered).
struct Offers {
    // With -1 no handle is accepted, so the walk goes through all the handles on offer.
    int accept = -1;
    int seen = 0;
    std::vector<int> types;
};

// Returning true ends the walk at this handle. The counter goes up on refused handles as well, so
// it tells afterwards how many were offered.
bool AcceptNth(const CoordPoint&, int type, void* context, long)
{
    auto* o = static_cast<Offers*>(context);
    o->types.push_back(type);
    return o->seen++ == o->accept;
}

TEST_F(TextGeometry, HandlesOfFixedAndAutoSizeFrames)
{
    struct Case {
        uint8_t mode;
        int accept;
        int16_t code;
        int16_t second;
        CoordPoint at;
    };
    // Frame 0,0 - 50,100: a fixed frame offers the edge 3-0 midpoint before corner 0.
    const Case cases[] = {
        {1, 0, 7, 10, CoordPoint(25, 0)},
        {1, 1, 8, 3, CoordPoint(0, 0)},
        {1, 2, 1, 4, CoordPoint(0, 50)},
        {1, 7, 6, 9, CoordPoint(50, 0)},
        {0, 0, 8, 3, CoordPoint(0, 0)},
        {0, 2, 4, 7, CoordPoint(50, 100)},
    };
    // Codes 1 to 8 run clockwise from the middle of the top edge to corner 0. A fixed frame starts
    // its walk at code 7, so the position in the walk is not the code.
    for (const Case& c : cases) {
        auto text = MakeText(CoordRect(0, 0, 50, 100), c.mode, QStringLiteral("A"), &fLayer);
        Offers offers;
        offers.accept = c.accept;
        EnumeratedHandle out;
        ASSERT_TRUE(text->EnumerateHandles(AcceptNth, &offers, &out, 0)) << c.accept;
        EXPECT_EQ(out.fHandle, c.code);
        // In these cases the second number is the code modulo 8, plus 3: code 7 gives 10 and code
        // 8 gives 3.
        EXPECT_EQ(out.fSecondNumber, c.second);
        EXPECT_EQ(out.fPoint, c.at);
        // Even codes are corners and odd codes are the middles of edges.
        EXPECT_EQ(out.fIsVertex, c.code % 2 == 0 ? 1 : 0);
        EXPECT_EQ(out.fCornerCount, 4);
    }
    // An auto-size text offers four corners only; an edited one offers nothing.
    auto text = MakeText(CoordRect(0, 0, 50, 100), 0, QStringLiteral("A"), &fLayer);
    Offers none;
    // No handle gets accepted, so the result pointer can be null.
    EXPECT_FALSE(text->EnumerateHandles(AcceptNth, &none, nullptr, 0));
    EXPECT_EQ(none.seen, 4);
    text->fEditing = 1;
    Offers editing;
    EXPECT_FALSE(text->EnumerateHandles(AcceptNth, &editing, nullptr, 0));
    EXPECT_EQ(editing.seen, 0);
}

TEST_F(TextGeometry, FindHandleTestsCornersOnlyWithTheFlagClear)
{
    auto text = MakeText(CoordRect(0, 0, 50, 100), 1, QStringLiteral("A"), &fLayer);
    HandleHitRecord hit;
    EXPECT_TRUE(text->FindHandle(&hit, CoordRect(48, 98, 52, 102), 0));
    // The index counts corners from 0, so the corner with handle code 4 is reported as 2.
    EXPECT_EQ(hit.fIndex, 2);
    EXPECT_EQ(hit.fShape, text.get());
    EXPECT_FALSE(text->FindHandle(&hit, CoordRect(48, 98, 52, 102), 1));
    EXPECT_FALSE(text->FindHandle(&hit, CoordRect(20, 40, 30, 60), 0));
}

// Replaces the earlier contents, so the vector holds the values of the latest report.
void KeepReport(void* data, const ResizeFeedbackReport& report)
{
    *static_cast<std::vector<double>*>(data) = {report.fValues[0], report.fValues[1]};
}

TEST_F(TextGeometry, ResizeFeedbackReportsOrStrokesTheNewFrame)
{
    auto text = MakeText(CoordRect(0, 0, 50, 100), 1, QStringLiteral("A"), &fLayer);
    ResizeFeedbackParams feedback;
    feedback.fShape = text.get();
    feedback.fHandle = 4;
    feedback.fOffset = CoordPoint(10, 20);
    std::vector<double> sizes;
    feedback.fCallbackMode = 1;
    feedback.fCallback = KeepReport;
    feedback.fUserData = &sizes;
    text->DrawResizeFeedback(&feedback);
    // The frame becomes 100 + 20 wide and 50 + 10 high, and the width is reported first. No
    // imaging system has been set at this point, so reporting has to work without one.
    EXPECT_EQ(sizes, (std::vector<double> {120, 60}));

    RecordingGraphicsContext context;
    ScaledQuartzIS is(context, 1);
    feedback.fCallbackMode = 0;
    feedback.fImagingSystem = &is;
    text->DrawResizeFeedback(&feedback);
    const RecordedCall* stroke = context.Last("StrokePath");
    ASSERT_NE(stroke, nullptr);
    EXPECT_DOUBLE_EQ(stroke->state.lineWidth, 0.5);
    EXPECT_NEAR(stroke->state.stroke.color[0], 0.25, 1e-6);
    EXPECT_NEAR(stroke->state.stroke.color[3], 0.6, 1e-6);
    EXPECT_EQ(feedback.fDrawn, 1);

    // An auto-size text dragged by an edge shows nothing, not even its size.
    auto autoSize = MakeText(CoordRect(0, 0, 50, 100), 0, QStringLiteral("A"), &fLayer);
    // The sizes from the first report are still in the vector and would hide a missing or an
    // unwanted call.
    sizes.clear();
    feedback.fCallbackMode = 1;
    feedback.fHandle = 3;
    autoSize->DrawResizeFeedback(&feedback);
    EXPECT_TRUE(sizes.empty());
}

TEST_F(TextGeometry, MappingKeepsFixedFramesAndScalesAutoSizeFonts)
{
    const CoordRect src(0, 0, 200, 200);
    const CoordRect dst(0, 0, 400, 600);
    // A fixed frame without linked corners moves with its centre and keeps its size.
    auto fixed = MakeText(CoordRect(0, 0, 50, 100), 1, QStringLiteral("A"), &fLayer);
    MapAction map(nullptr, src, dst, 0);
    fixed->Map(&map);
    // The map doubles v and triples h. The centre goes from 25, 50 to 50, 150, and the unchanged
    // 50 x 100 frame is laid around it.
    EXPECT_EQ(fixed->GetShapePoint(0), CoordPoint(25, 100));
    EXPECT_EQ(fixed->GetShapePoint(2), CoordPoint(75, 200));

    // An auto-size text scales its fonts by the smaller axis ratio and keeps it for undo.
    auto text = MakeText(CoordRect(0, 0, 50, 100), 0, QStringLiteral("A"), &fLayer, Attributes(10));
    MapAction scale(nullptr, src, dst, 0);
    text->Map(&scale);
    // The ratios are 400/200 down and 600/200 across. The smaller one, 2, takes the font from 10
    // to 20, and it is stored without being reduced.
    EXPECT_EQ(text->GetFontSizes(), (std::vector<float> {20}));
    EXPECT_EQ(scale.fTextRatio.fN, 400);
    EXPECT_EQ(scale.fTextRatio.fD, 200);

    // A layer-scale change carries its ratio: fonts by n/d, the frame fitted to them.
    auto other = MakeText(CoordRect(0, 0, 50, 100), 0, QStringLiteral("A"), &fLayer, Attributes(10));
    // Source and destination are the same, so the rectangles ask for no scaling and the preset
    // ratio alone halves the font.
    MapAction layerScale(nullptr, src, src, 0);
    layerScale.fTextRatio = LongRatio {1, 2};
    other->Map(&layerScale);
    EXPECT_EQ(other->GetFontSizes(), (std::vector<float> {5}));

    // Mapped upside down, the text turns by 180 degrees.
    auto flipped = MakeText(CoordRect(0, 0, 50, 100), 1, QStringLiteral("A"), &fLayer);
    // The destination has its top below its bottom, which is what turns the picture over.
    MapAction upside(nullptr, src, CoordRect(200, 0, 0, 200), 1);
    flipped->Map(&upside);
    EXPECT_NEAR(flipped->fAngle, 180, 1e-3);
}

TEST_F(TextGeometry, TidyUpSquaresATurnedFrameAfterOneCornerMoved)
{
    auto text = MakeText(CoordRect(0, 0, 50, 100), 1, QStringLiteral("A"), &fLayer);
    RotateAction turn(RotateAction::kRotate, nullptr, 1, CoordPoint(), 30);
    turn.ApplyToShape(text.get());
    EXPECT_NEAR(text->fAngle, 30, 1e-4);
    const CoordPoint c0 = text->GetShapePoint(0);
    CoordPoint c2 = text->GetShapePoint(2);
    c2.v += 12;
    c2.h += 7;
    // Moves one corner alone, which leaves the frame skewed until TidyUp is called. That call
    // keeps this corner and the opposite one, and works out the other two.
    text->GetShapeDBPoint(2)->SetCoordPoint(c2);
    text->TidyUp(text->GetShapeDBPoint(2), nullptr, -1);
    EXPECT_EQ(text->GetShapePoint(0), c0);
    EXPECT_EQ(text->GetShapePoint(2), c2);
    // Right angles at every corner.
    for (int i = 0; i < 4; ++i) {
        const CoordPoint a = text->GetShapePoint((i + 3) & 3);
        const CoordPoint b = text->GetShapePoint(i);
        const CoordPoint c = text->GetShapePoint((i + 1) & 3);
        // The two edges that meet at a corner are at right angles when this product is zero. The
        // small tolerance allows for coordinates kept in single precision.
        const double dot = double(a.v - b.v) * (c.v - b.v) + double(a.h - b.h) * (c.h - b.h);
        EXPECT_NEAR(dot, 0, 0.05) << i;
    }
    // Edge 0-1 still runs at 30 degrees (towards -v).
    const CoordPoint c1 = text->GetShapePoint(1);
    // The vertical coordinate grows downwards, so it is negated to get the usual counter-clockwise
    // angle.
    EXPECT_NEAR(std::atan2(-(c1.v - c0.v), c1.h - c0.h) * 180 / M_PI, 30, 0.01);
}

TEST_F(TextGeometry, ScaleChangeScalesTextFontsAndLeavesOtherShapesToTheHookBefore)
{
    static int otherCalls = 0;
    // A static keeps its value when the test is repeated in one process, so it has to be reset
    // here.
    otherCalls = 0;
    // The hooks are shared by the whole process. They are put back at the end, or later tests
    // would still call the counting function.
    const EditingHooks saved = GetEditingHooks();
    EditingHooks hooks = saved;
    hooks.fChangeScale = [](CQLShape*, Layer*, double) { ++otherCalls; };
    SetEditingHooks(hooks);
    // The counting hook has to be in place first, because installing keeps the hook it finds for
    // the shapes that are not texts.
    InstallTextLayerServices();
    InstallTextLayerServices(); // installing again does not chain to itself
    auto text = MakeText(CoordRect(0, 0, 50, 100), 0, QStringLiteral("A"), &fLayer, Attributes(10));
    ChangeScaleAction action(nullptr, 1.5);
    action.ApplyToShape(text.get());
    EXPECT_EQ(text->GetFontSizes(), (std::vector<float> {15}));
    // The text is handled completely by the text services and is not passed on to the earlier
    // hook.
    EXPECT_EQ(otherCalls, 0);
    CQLShape dimension;
    dimension.fShapeType = 72;
    action.ApplyToShape(&dimension);
    // A shape that is not a text reaches the earlier hook exactly once, even though the services
    // were installed twice.
    EXPECT_EQ(otherCalls, 1);
    SetEditingHooks(saved);
}

} // namespace
