/*
 * Checks what happens to a shape's fill when it is carried from one document to another. A fill of
 * type 2 names a pattern by its 1-based place in the document's list, so the same number can mean
 * another pattern in the target. Remapping looks for an equal pattern there, appends a copy if
 * there is none, and writes the new index into the receiving shape. Fills of type 1 keep their
 * index. The shape's fill and band go through RemapShapeFills, the pen through RemapPenFill.
 */
#include "engine/document/CDocument.h"
#include "engine/document/CGradientPattern.h"
#include "engine/document/CPixelPattern.h"
#include "engine/document/FillRemapping.h"
#include "engine/shapes/CParallelMixIn.h"
#include "engine/shapes/CQLFillShape.h"

#include <gtest/gtest.h>

namespace {

// Returns a heap object for the caller to own. The tests hand it to a document's pattern list,
// which deletes it on Close, or hold it in a unique_ptr.
CPixelPattern* Grey(uint8_t level)
{
    const uint8_t pixel[4] = {level, level, level, 0xFF};
    return new CPixelPattern(8, 1, 1, 0.0f, pixel);
}

CGradientPattern* Gradient(float angle)
{
    TDynamicArray<GradientStop> stops;
    stops.Append(GradientStop {0, 0, 0, 1, 0});
    stops.Append(GradientStop {1, 1, 1, 1, 1});
    return new CGradientPattern(1, stops, angle, 0.5, 0.5);
}

// Has a band fill besides its own fill and its pen, so one remapping has two pattern references to
// resolve.
class BandShape : public CQLFillShape, public CParallelMixIn { };

class DefaultsFillRemapping : public ::testing::Test {
protected:
    // Close deletes the patterns the tests appended; it runs here, before the two document members
    // are destroyed.
    ~DefaultsFillRemapping() override
    {
        source.Close();
        target.Close();
    }
    FillRemapContext Context(CQLShape* from, CQLShape* to)
    {
        return FillRemapContext {&source, &target, from, to};
    }
    CDocument source;
    CDocument target;
};

TEST_F(DefaultsFillRemapping, FindIndexesSearchFromTheSecondEntry)
{
    TDynamicArray<CGenericPattern*>& list = *source.GetPatternList();
    list.Append(Grey(1));
    list.Append(Grey(2));
    list.Append(Grey(1));
    const std::unique_ptr<CPixelPattern> probe(Grey(1));
    // The result is 1-based, and 0 means not found. The equal pattern in first place is passed
    // over: the list 1, 2, 1 gives 3.
    EXPECT_EQ(FindPatternIndex(*probe, list), 3u);
    const std::unique_ptr<CPixelPattern> missing(Grey(9));
    EXPECT_EQ(FindPatternIndex(*missing, list), 0u);

    const std::vector<ColorInfo> palette {
        ColorInfo(1, 1, 1), ColorInfo(0, 0, 0), ColorInfo(1, 1, 1)};
    EXPECT_EQ(FindColorIndex(ColorInfo(1, 1, 1), palette), 3u);
    EXPECT_EQ(FindColorIndex(ColorInfo(0, 0, 0), palette), 2u);
    EXPECT_EQ(FindColorIndex(ColorInfo(0, 1, 0), palette), 0u);
}

TEST_F(DefaultsFillRemapping, PatternsAreFoundByKindAndEquality)
{
    source.GetPatternList()->Append(Grey(5));
    source.GetPatternList()->Append(Gradient(30));
    target.GetPatternList()->Append(Gradient(30));
    target.GetPatternList()->Append(Grey(5));
    int32_t index = 0;
    EXPECT_TRUE(FindPatternInDocument(&source, 1, &target, &index));
    EXPECT_EQ(index, 2);
    // Unlike FindPatternIndex, this lookup does accept the target's first pattern.
    EXPECT_TRUE(FindPatternInDocument(&source, 2, &target, &index));
    EXPECT_EQ(index, 1);
    // Source indexes are 1-based too, so with two patterns both 3 and 0 name nothing.
    EXPECT_FALSE(FindPatternInDocument(&source, 3, &target, &index));
    EXPECT_FALSE(FindPatternInDocument(&source, 0, &target, &index));

    CQLFillShape a;
    CQLFillShape b;
    FillModel out;
    EXPECT_TRUE(RemapFillModel(Context(&a, &b), FillModel(1, 4, 0.5f, 1.0f), &out));
    EXPECT_EQ(out, FillModel(1, 4, 0.5f, 1.0f));
    EXPECT_TRUE(RemapFillModel(Context(&a, &b), FillModel(2, 2, 1.0f, 1.0f), &out));
    EXPECT_EQ(out.fFillIndex, 1);
}

TEST_F(DefaultsFillRemapping, AnIndexBeyondTheSourceListIsClampedToTheTargets)
{
    source.GetPatternList()->Append(Grey(1));
    source.GetPatternList()->Append(Grey(2));
    target.GetPatternList()->Append(Grey(3));
    target.GetPatternList()->Append(Grey(4));
    CQLFillShape from;
    // Index 3 lies past the source's two patterns, so there is nothing to compare or copy. It
    // becomes min(3, 2) = 2, and the target list does not grow.
    from.AssignFillModel(FillModel(2, 3, 1.0f, 1.0f));
    CQLFillShape to;
    RemapShapeFills(Context(&from, &to));
    EXPECT_EQ(to.GetFillModel().fFillType, 2);
    EXPECT_EQ(to.GetFillModel().fFillIndex, 2);
    EXPECT_EQ(target.GetPatternList()->GetCount(), 2u);
}

TEST_F(DefaultsFillRemapping, MissingPatternsAreCopiedIntoTheTarget)
{
    source.GetPatternList()->Append(Gradient(45));
    source.GetPatternList()->Append(Grey(7));
    target.GetPatternList()->Append(Grey(1));
    BandShape from;
    from.AssignFillModel(FillModel(2, 2, 1.0f, 0.5f));
    from.fParallelAttr.fFillModel = FillModel(2, 1, 1.0f, 1.0f);
    from.fPenModel.SetFillModel(FillModel(2, 2, 1.0f, 1.0f));
    BandShape to;
    RemapShapeFills(Context(&from, &to));
    // The band first: the gradient goes in as pattern 2, then the grey as pattern 3.
    EXPECT_EQ(to.fParallelAttr.fFillModel.fFillIndex, 2);
    EXPECT_EQ(to.GetFillModel().fFillIndex, 3);
    EXPECT_EQ(to.GetFillModel().fOpacity, 0.5f);
    ASSERT_EQ(target.GetPatternList()->GetCount(), 3u);
    EXPECT_NE(dynamic_cast<CGradientPattern*>((*target.GetPatternList())[1]), nullptr);
    EXPECT_TRUE((*target.GetPatternList())[2]->IsEqual(*(*source.GetPatternList())[1]));
    // Equal but a separate object, since each document deletes its own patterns on Close.
    EXPECT_NE((*target.GetPatternList())[2], (*source.GetPatternList())[1]);

    // The pen's grey is now in the target as pattern 3.
    RemapPenFill(Context(&from, &to));
    EXPECT_EQ(to.fPenModel.fFillType, 2);
    EXPECT_EQ(to.fPenModel.fFillIndex, 3);
    // The pen finds the copy that the shape fill added, so no second one is made.
    EXPECT_EQ(target.GetPatternList()->GetCount(), 3u);

    from.fPenModel.SetFillModel(FillModel(1, 2, 0.0f, 1.0f));
    RemapPenFill(Context(&from, &to));
    EXPECT_EQ(to.fPenModel.fFillType, 1);
    EXPECT_EQ(to.fPenModel.fFillIndex, 2);
}

TEST_F(DefaultsFillRemapping, NothingWithinOneDocument)
{
    source.GetPatternList()->Append(Grey(1));
    CQLFillShape from;
    from.AssignFillModel(FillModel(2, 5, 1.0f, 1.0f));
    CQLFillShape to;
    // With the same document on both sides the call returns without even copying the fill: the
    // receiver keeps its initial model, not type 2 index 5.
    RemapShapeFills(FillRemapContext {&source, &source, &from, &to});
    EXPECT_EQ(to.GetFillModel(), FillModel(1, 1, 1.0f, 1.0f));
}

} // namespace
