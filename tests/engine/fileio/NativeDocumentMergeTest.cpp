/*
 * Checks how MergeSurplusLayers brings a document down towards five layers by moving the shapes of
 * one layer into a later layer of equal scale. MakeLayers gives the layers different numbers of
 * lines, so the totals and the layer names together show which layer went where and that no shape
 * was lost.
 */
#include "engine/document/DocumentTestSupport.h"

#include "engine/fileio/SurplusLayers.h"

using namespace document_test;

namespace {

struct NativeDocumentMerge : DocumentFixture {
    // Layers named A, B, ... with the given scales; layer i holds i + 1 lines.
    void MakeLayers(const std::vector<LongRatio>& scales)
    {
        for (size_t i = 0; i < scales.size(); ++i) {
            Layer* l = AddLayer(std::string(1, char('A' + i)));
            // A failed ASSERT leaves this helper only; the test that called it goes on with the
            // layers made so far.
            ASSERT_TRUE(l->SetScale(scales[i]));
            for (size_t k = 0; k <= i; ++k)
                l->AppendShape(NewLine(float(i), float(k), 0, 0));
        }
    }
    std::vector<std::string> Names()
    {
        std::vector<std::string> names;
        for (Layer* l = fDoc.GetFirstLayer(); l; l = l->GetNext())
            names.push_back(l->GetName());
        return names;
    }
    // Seven layers hold 1 + 2 + ... + 7 = 28 lines and six hold 21; a merge must not change the
    // sum.
    uint64_t AllShapes()
    {
        uint64_t n = 0;
        for (Layer* l = fDoc.GetFirstLayer(); l; l = l->GetNext())
            n += Layer::CountShapes(l);
        return n;
    }
};

} // namespace

TEST_F(NativeDocumentMerge, SevenLayersOfThreeScalesBecomeFive)
{
    const LongRatio a {1, 1}, b {1, 2}, c {1, 4};
    MakeLayers({a, b, a, c, b, a, c});
    ASSERT_EQ(fDoc.GetLayerCount(), 7);
    Layer* firstA = fDoc.GetFirstLayer();
    // The order is noted before the merge, since the first layer is gone afterwards. Its shapes
    // are expected behind those the target already had.
    std::vector<CQLShape*> moved = Order(*firstA);
    Layer* thirdLayer = firstA->GetNext()->GetNext();
    std::vector<CQLShape*> expected = Order(*thirdLayer);
    expected.insert(expected.end(), moved.begin(), moved.end());

    Layer* target = MergeSurplusLayers(&fDoc);
    EXPECT_EQ(fDoc.GetLayerCount(), 5);
    EXPECT_EQ(AllShapes(), 28u);
    // A went into C (the first later layer of its scale), B into E; the walk then stops.
    ASSERT_EQ(target, fDoc.GetFirstLayer()->GetNext()->GetNext());
    EXPECT_EQ(Names(), (std::vector<std::string> {"C", "D", "Merged Layer-1", "F", "G"}));
    Layer* c3 = fDoc.GetFirstLayer();
    EXPECT_EQ(Order(*c3), expected);
    for (CQLShape* s : Order(*c3))
        EXPECT_EQ(s->GetSurfaceManager(), c3);
    // E had five lines of its own and received the two of B.
    EXPECT_EQ(Layer::CountShapes(target), 5u + 2u);
}

TEST_F(NativeDocumentMerge, EndsWithoutLosingShapesWhenNothingMatches)
{
    // Six layers of six scales: nothing can merge, nothing is renamed.
    MakeLayers({{1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}, {1, 6}});
    EXPECT_EQ(MergeSurplusLayers(&fDoc), nullptr);
    EXPECT_EQ(fDoc.GetLayerCount(), 6);
    EXPECT_EQ(AllShapes(), 21u);
    EXPECT_EQ(Names(), (std::vector<std::string> {"A", "B", "C", "D", "E", "F"}));
}

TEST_F(NativeDocumentMerge, EqualScalesInOtherTermsAndUndrawnLayers)
{
    // The first three ratios all reduce to 1:2. A is passed over because of its flags, so B's two
    // lines join C's three, and at five layers the merging ends.
    MakeLayers({{1, 2}, {2, 4}, {3, 6}, {1, 1}, {1, 3}, {1, 5}});
    fDoc.GetFirstLayer()->SetFlags(0x40); // not drawn: stays
    Layer* merged = MergeSurplusLayers(&fDoc);
    EXPECT_EQ(fDoc.GetLayerCount(), 5);
    EXPECT_EQ(Names(), (std::vector<std::string> {"A", "Merged Layer-1", "D", "E", "F"}));
    EXPECT_EQ(Layer::CountShapes(merged), 5u);
    EXPECT_EQ(AllShapes(), 21u);
}
