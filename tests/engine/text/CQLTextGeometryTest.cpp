#include "engine/text/TextTestSupport.h"

#include "engine/actions/FlipAction.h"
#include "engine/actions/ResizeAction.h"
#include "engine/fileio/ShapeFactory.h"

using namespace text_test;

namespace {

class TextGeometry : public ::testing::Test {
protected:
    TextGeometry() { InstallTextLayerServices(); }
    TestServices fServices;
    TestLayer fLayer;
};

CoordPoint Centre(CQLText* t)
{
    const CoordRect r = t->ComputeExtents();
    return CoordPoint((r.top + r.bottom) / 2, (r.left + r.right) / 2);
}

TEST_F(TextGeometry, AutoSizeCornerDragScalesFontsAndUndoesByTheInverse)
{
    auto text
        = MakeText(CoordRect(0, 0, 50, 100), 0, QStringLiteral("Ab"), &fLayer, Attributes(101));
    ResizeAction action(nullptr);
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
    EXPECT_EQ(action.fParams.fMapState.fN, 2);
    EXPECT_EQ(action.fParams.fMapState.fD, 1);
    EXPECT_EQ(tiny->GetFontSizes(), (std::vector<float> {20}));

    // An edge handle leaves an auto-size text alone.
    auto text = MakeText(CoordRect(0, 0, 50, 100), 0, QStringLiteral("A"), &fLayer, Attributes(12));
    ResizeAction edge(nullptr);
    edge.fParams.fHandle = 3;
    edge.fParams.fOffset = CoordPoint(0, 40);
    EXPECT_TRUE(text->Resize(&edge));
    EXPECT_EQ(edge.fParams.fSavedBox.fShape, nullptr);
    EXPECT_EQ(text->GetShapePoint(2), CoordPoint(50, 100));
}

TEST_F(TextGeometry, FixedFrameEdgeDragStretchesTheFrame)
{
    auto text = MakeText(CoordRect(0, 0, 50, 100), 1, QStringLiteral("A"), &fLayer);
    ResizeAction action(nullptr);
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
    FlipAction flip(nullptr, FlipAction::kHorizontal, CoordPoint(1000, 1000));
    EXPECT_TRUE(text->Flip(&flip));
    EXPECT_NEAR(text->fAngle, 330, 1e-3);
    EXPECT_NEAR(Centre(text.get()).v, centre.v, 1e-3);
    EXPECT_NEAR(Centre(text.get()).h, centre.h, 1e-3);
    EXPECT_FALSE(text->IsMirrored());

    FlipAction vertical(nullptr, FlipAction::kVertical, CoordPoint());
    auto level = MakeText(CoordRect(0, 0, 50, 100), 1, QStringLiteral("A"), &fLayer);
    EXPECT_TRUE(level->Flip(&vertical));
    EXPECT_NEAR(level->fAngle, 180, 1e-3);
}

TEST_F(TextGeometry, MirrorAcrossALineMovesTheCentreOnly)
{
    auto text = MakeText(CoordRect(0, 0, 50, 100), 1, QStringLiteral("A"), &fLayer);
    // The vertical line h = 200.
    text->MirrorAcrossLine(CoordPoint(0, 200), CoordPoint(100, 200));
    EXPECT_EQ(text->GetShapePoint(0), CoordPoint(0, 300));
    EXPECT_EQ(text->GetShapePoint(2), CoordPoint(50, 400));
    EXPECT_EQ(text->fAngle, 0);
}

} // namespace
