/*
 * Exercises the model side of a text shape: how it is built from parameters, copied, queried for
 * interfaces and vertices, coloured, hit-tested and exported. Some tests get a text from MakeText
 * on the fixture's layer, while others construct CQLText directly. Expectations are read back
 * through the shape's getters, its public fields and the text storage behind it. Chained texts
 * share the storage of the first one, which is why copying treats a first text and a follower
 * differently.
 */
#include "engine/text/TextTestSupport.h"

#include "engine/shapes/CQLBitmap.h"
#include "engine/shapes/CQLEllipse.h"
#include "engine/shapes/CQLFontInterface.h"
#include "engine/shapes/CQLLineShape.h"
#include "engine/shapes/CQLRectangle.h"
#include "engine/text/CQLParagraphInterface.h"
#include "engine/text/CQLTextEditingInterface.h"
#include "engine/text/ObjcObjectWrapper.h"
#include "engine/text/TextMappings.h"
#include "platform/text/FontMetrics.h"

#include <gtest/gtest.h>

using namespace text_test;

namespace {

class TextModel : public ::testing::Test {
protected:
    TestServices fServices;
    TestLayer fLayer;
};

// Rectangles are given as top, left, bottom, right and points with the vertical coordinate first,
// so this frame is 100 high and 200 wide and its corner 0 is (10, 20).
const CoordRect kFrame {10, 20, 110, 220};

TEST_F(TextModel, NewTextTakesItsFrameParametersAndFlip)
{
    TextParams params;
    params.fSize = 24;
    params.fFontName = "Courier";
    params.fHorizontalAlignment = 1;
    params.fVerticalAlignment = 2;
    params.fFlip = 5; // two low bits: 1
    CQLText text(kFrame, params, 1);
    EXPECT_EQ(text.fShapeType, 41);
    EXPECT_EQ(text.fHAlignCode, 1);
    EXPECT_EQ(text.GetVerticalAlignment(), 2);
    EXPECT_TRUE(text.IsMirrored());
    // The flip sits from bit 12 of the flags: 5 & 3 leaves 1, and 1 << 12 is 0x1000.
    EXPECT_EQ(text.fFlags & CQLText::kFlipMask, 0x1000);
    EXPECT_EQ(text.GetShapePoint(0), CoordPoint(10, 20));
    EXPECT_EQ(text.GetShapePoint(2), CoordPoint(110, 220));
    EXPECT_EQ(text.GetShapeDBPoint(3)->GetType(), 0);
    // An empty text has no characters to carry a font, so the parameters stay with the shape. A
    // copy that has characters leaves this pointer null, as the next test checks.
    ASSERT_NE(text.fDefaultParams, nullptr);
    EXPECT_EQ(text.fDefaultParams->fFontName, "Courier");
    EXPECT_EQ(text.fDefaultParams->fSize, 24);
    EXPECT_TRUE(text.IsEmpty());
    EXPECT_EQ(text.GetTextContainer()->LineFragmentPadding(), 0);
}

TEST_F(TextModel, CopiesKeepCharactersOrGetPlainParametersAndAFollowerCopiesEmpty)
{
    TextParams params;
    params.fSize = 24;
    CQLText empty(kFrame, params, 1);
    CQLText emptyCopy(empty);
    ASSERT_NE(emptyCopy.fDefaultParams, nullptr);
    EXPECT_EQ(emptyCopy.fDefaultParams->fSize, 0); // TextParams(), not the source's
    EXPECT_EQ(emptyCopy.fDefaultParams->fFontName, "Lucida Grande");

    auto first = MakeText(kFrame, 1, QStringLiteral("Hello chain"), &fLayer);
    auto second = MakeText(kFrame, 1, {}, &fLayer);
    Chain(first.get(), second.get());
    // A non-zero angle here lets the check on the copy show that the value is reset, not merely
    // zero in both.
    first->fSavedAngle = 12;
    CQLText full(*first);
    EXPECT_EQ(full.fDefaultParams, nullptr);
    EXPECT_EQ(full.GetTextStorage()->String(), QStringLiteral("Hello chain"));
    EXPECT_EQ(full.fNextText, nullptr);
    EXPECT_EQ(full.fSavedAngle, 0);
    // The copy has its own storage.
    EXPECT_NE(full.GetChainTextStorage(), first->GetTextStorage());

    // Copying a follower does not bring over the chain's characters: the copy is empty and
    // unlinked with default parameters of its own, while the source stays attached to the first
    // text's storage.
    CQLText follower(*second);
    EXPECT_TRUE(follower.IsEmpty());
    EXPECT_EQ(follower.fPrevText, nullptr);
    ASSERT_NE(follower.fDefaultParams, nullptr);
    EXPECT_EQ(second->GetChainTextStorage(), first->GetTextStorage());
}

TEST_F(TextModel, InterfacesByKindForwardToTheText)
{
    auto text = MakeText(kFrame, 1, QStringLiteral("abc"), &fLayer);
    auto* fonts = static_cast<CQLFontInterface*>(text->QueryInterface(1));
    auto* paragraphs = static_cast<CQLParagraphInterface*>(text->QueryInterface(2));
    // static_cast checks nothing at run time, so the kind number and the pointer type must be kept
    // in step.
    auto* editing = static_cast<CQLTextEditingInterface*>(text->QueryInterface(21573));
    ASSERT_NE(fonts, nullptr);
    ASSERT_NE(paragraphs, nullptr);
    ASSERT_NE(editing, nullptr);
    EXPECT_EQ(text->QueryInterface(3), nullptr);
    EXPECT_EQ(text->QueryInterface(0), nullptr);

    paragraphs->SetHorizontalAlignment(-1);
    EXPECT_EQ(text->GetHorizontalAlignment(), -1);
    std::vector<float> sizes;
    const std::vector<FontRun> runs = fonts->GetFontRuns(&sizes);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0], (FontRun {"DejaVu Sans", 0, 3}));
    EXPECT_EQ(sizes, std::vector<float> {12});
    EXPECT_EQ(editing->GetTextView(), nullptr);
}

TEST_F(TextModel, VertexAndAttributeQueries)
{
    CQLText text(kFrame, TextParams(), 0);
    // The qualified call asks the base class directly, so the next check shows that an index past
    // the four corners gets the base answer.
    const CoordPoint fallback = text.CQLRectangularShape::GetShapePoint(7);
    EXPECT_EQ(text.GetShapePoint(7), fallback);
    // One write goes above the range 0 to 3 and one below it; the loop then proves that no corner
    // took the value.
    text.SetShapePoint(7, CoordPoint(1, 1));
    text.SetShapeDBPoint(-1, DBPoint(CoordPoint(1, 1), 0, 0));
    for (int i = 0; i < 4; ++i)
        EXPECT_NE(text.GetShapePoint(i), CoordPoint(1, 1));
    EXPECT_EQ(text.GetShapeDBPoint(9), text.GetShapeDBPoint(0));
    EXPECT_FALSE(text.IsEditableVertex(0));
    text.fFrameMode = 2;
    EXPECT_TRUE(text.IsEditableVertex(3));

    // Indexed by attribute kind: 0, 1 and 5 are supported, the other kinds up to 7 are not.
    const bool expected[8] = {true, true, false, false, false, true, false, false};
    for (int kind = 0; kind < 8; ++kind)
        EXPECT_EQ(text.SupportsAttribute(kind), expected[kind]) << kind;
    EXPECT_EQ(text.GetPenStyle(), 4);
    text.SetPenStyle(1);
    EXPECT_EQ(text.GetPenStyle(), 4);
    // The centre is the middle of the frame: (10 + 110) / 2 = 60 and (20 + 220) / 2 = 120.
    EXPECT_EQ(text.GetDatumCenter(nullptr), CoordPoint(60, 120));
}

TEST_F(TextModel, OnlyTheTextAnswersContentKindFour)
{
    CQLText text(kFrame, TextParams(), 0);
    CQLRectangle rectangle(CQLRectangle::kTypeId);
    const CoordPoint a(0, 0), b(5, 5);
    CQLLineShape line(&a, &b, nullptr, 1);
    CQLBitmap bitmap;
    CQLEllipse ellipse;
    const std::pair<CQLShape*, int> kinds[]
        = {{&text, 4}, {&rectangle, 0}, {&line, 0}, {&bitmap, 0}, {&ellipse, 0}};
    for (const auto& [shape, kind] : kinds)
        EXPECT_EQ(shape->GetContentKind(), kind) << shape->fShapeType;
}

TEST_F(TextModel, PenColourColoursTheCharactersUnlessEdited)
{
    auto text = MakeText(kFrame, 1, QStringLiteral("abc"), &fLayer);
    FillModel blue(1, 3, RGBAColor {0, 0, 1, 1});
    blue.fOpacity = 0.5f;
    // While fEditing is set, a new pen fill leaves the characters alone. The colour attribute is
    // optional, so has_value tells "nothing written" apart from black.
    text->fEditing = 1;
    text->SetPenFillModel(blue);
    EXPECT_FALSE(text->GetTextStorage()->Attributed().AttributesAt(1).foregroundColor.has_value());
    text->fEditing = 0;
    FillModel red(1, 4, RGBAColor {1, 0, 0, 1});
    text->SetPenFillModel(red);
    const auto color = text->GetTextStorage()->Attributed().AttributesAt(1).foregroundColor;
    ASSERT_TRUE(color.has_value());
    EXPECT_EQ(*color, (TextColor {1, 0, 0, 1}));
}

TEST_F(TextModel, SelectsByExtentsAndHitTestFollowTheLayerAndTheTurnedFrame)
{
    auto text = MakeText(kFrame, 1, QStringLiteral("abc"), &fLayer);
    text->RecalcExtents();
    EXPECT_FALSE(text->SelectsByExtents());
    // Hiding text on the layer is enough to switch the answer; the shape itself is not touched.
    fLayer.fTextHidden = true;
    EXPECT_TRUE(text->SelectsByExtents());
    EXPECT_TRUE(text->HitTest(CoordPoint(12, 22), nullptr));
    EXPECT_FALSE(text->HitTest(CoordPoint(5, 22), nullptr));
    // A diamond: the extents' corner is outside it.
    const CoordPoint diamond[4]
        = {CoordPoint(0, 50), CoordPoint(50, 100), CoordPoint(100, 50), CoordPoint(50, 0)};
    for (int i = 0; i < 4; ++i)
        text->fCorners[i].SetCoordPoint(diamond[i]);
    text->fAngle = 45;
    // The corners were written directly, so the extents are recomputed before the next hit tests.
    // The point (5, 5) lies within the extents of 0 to 100, but |5 - 50| + |5 - 50| = 90 exceeds
    // the diamond's reach of 50.
    text->RecalcExtents();
    EXPECT_TRUE(text->HitTest(CoordPoint(50, 50), nullptr));
    EXPECT_FALSE(text->HitTest(CoordPoint(5, 5), nullptr));
}

TEST_F(TextModel, ObjcObjectWrapperExportsTheStringAsRtfHtmlAndPlainText)
{
    auto text = MakeText(kFrame, 1, QStringLiteral("Grüße"), &fLayer);
    std::unique_ptr<DataWrapper> copy = text->CopyStyledText();
    // The odd start value exposes a call that forgets to set the length; the unsupported type 3
    // must bring it to 0.
    uint64_t length = 99;
    std::unique_ptr<uint8_t[]> plain = copy->CopyDataOfType(2, &length);
    ASSERT_NE(plain, nullptr);
    // The length counts UTF-8 bytes, 7 for these five letters because ü and ß take two each. It is
    // passed on explicitly, so the data needs no terminator.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(plain.get()), length), "Grüße");
    std::unique_ptr<uint8_t[]> rtf = copy->CopyDataOfType(0, &length);
    ASSERT_NE(rtf, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(rtf.get()), 5), "{\\rtf");
    EXPECT_NE(copy->CopyDataOfType(1, &length), nullptr);
    EXPECT_GT(length, 0u);
    EXPECT_EQ(copy->CopyDataOfType(3, &length), nullptr);
    EXPECT_EQ(length, 0u);
    auto* string = static_cast<AttributedString*>(copy->GetData());
    ASSERT_NE(string, nullptr);
    EXPECT_EQ(string->String(), QStringLiteral("Grüße"));
}

} // namespace
