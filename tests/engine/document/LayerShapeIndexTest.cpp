/*
 * Holds the layer's shape index to the answers of a plain walk over the shape list. A layer is
 * filled with random and odd rectangles, then edited by changing extents, restacking, removing,
 * inserting and clearing. After each phase the index is fetched again and queried with random
 * bands and rectangles. Index and walk must agree on count, order and positions, so an index left
 * stale by an edit shows up in the phase of that edit.
 */
#include "DocumentTestSupport.h"

#include "engine/document/LayerShapeIndex.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>
#include <vector>

using namespace document_test;

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

class LayerShapeIndexTest : public DocumentFixture {
protected:
    void SetUp() override
    {
        DocumentFixture::SetUp();
        fLayer = AddLayer("Index");
    }
    // CoordRect takes top, left, bottom, right. The extents are set once the line is in the list,
    // so the shape ends up with exactly this rectangle, whatever adding does to extents.
    CQLShape* Add(const CoordRect& extents)
    {
        CQLLineShape* line = NewLine(0, 0, 1, 1);
        fLayer->AddShape(line, nullptr, Layer::kAddInFront, true);
        line->SetExtents(extents);
        return line;
    }
    // The answers of a walk over the list, positions counted from the first shape.
    std::vector<uint32_t> Walk(bool horizontal, float lo, float hi, const CoordRect* meeting)
    {
        std::vector<uint32_t> out;
        uint32_t at = 0;
        for (CQLShape* s = fLayer->GetFirstShape(); s; s = s->fNext, ++at) {
            const CoordRect& e = s->GetExtents();
            // Both ends are closed, so touching edges count. An edge that is not a number makes
            // its comparison false and the shape is not found. The inverted shape with left 320
            // and right 310 is found by the band 305 to 325 but not by 312 to 315.
            const bool across = horizontal ? e.left <= hi && e.right >= lo
                                           : e.top <= hi && e.bottom >= lo;
            const bool down = !meeting || (e.top <= meeting->bottom && e.bottom >= meeting->top);
            if (across && down)
                out.push_back(at);
        }
        return out;
    }
    // A failed ASSERT leaves only this helper; the test goes on to its next phase.
    void ExpectSameAsWalk(std::mt19937& random, const char* phase)
    {
        SCOPED_TRACE(phase);
        const LayerShapeIndex& index = fLayer->GetShapeIndex();
        ASSERT_EQ(index.GetCount(), Layer::CountShapes(fLayer));
        uint32_t at = 0;
        for (CQLShape* s = fLayer->GetFirstShape(); s; s = s->fNext, ++at)
            ASSERT_EQ(index.GetShape(at), s) << at;
        std::uniform_real_distribution<float> place(-50, 1050);
        std::uniform_real_distribution<float> size(0, 30);
        // Reused by both queries in all rounds, so each query has to replace what the vector
        // holds.
        std::vector<uint32_t> got;
        for (int i = 0; i < 400; ++i) {
            const float lo = place(random);
            // Every seventh band has no width, which still meets the shapes that contain or touch
            // that coordinate.
            const float hi = lo + (i % 7 == 0 ? 0 : size(random));
            const bool horizontal = i % 2;
            index.CollectSpanning(horizontal, lo, hi, &got);
            ASSERT_EQ(got, Walk(horizontal, lo, hi, nullptr)) << lo << " " << hi;
            const float top = place(random);
            const CoordRect r(top, lo, top + size(random), hi);
            index.CollectMeeting(r, &got);
            ASSERT_EQ(got, Walk(true, r.left, r.right, &r)) << lo << " " << top;
        }
    }

    Layer* fLayer = nullptr;
};

TEST_F(LayerShapeIndexTest, FindsWhatAWalkFindsThroughEditsOfTheList)
{
    std::mt19937 random(26);
    std::uniform_real_distribution<float> place(0, 1000);
    std::uniform_real_distribution<float> size(0, 20);
    std::vector<CQLShape*> shapes;
    for (int i = 0; i < 600; ++i) {
        const float top = place(random);
        const float left = place(random);
        shapes.push_back(Add(CoordRect(top, left, top + size(random), left + size(random))));
    }
    // Shapes wider than the rest, inverted, empty, unbounded and not a number.
    shapes.push_back(Add(CoordRect(400, -100, 420, 1100)));
    shapes.push_back(Add(CoordRect(-100, 500, 1100, 510)));
    shapes.push_back(Add(CoordRect(300, 320, 290, 310)));
    shapes.push_back(Add(kEmptyBounds));
    shapes.push_back(Add(CoordRect(-kInf, 200, kInf, 200)));
    shapes.push_back(Add(CoordRect(std::nanf(""), 100, 120, std::nanf(""))));
    ExpectSameAsWalk(random, "built");

    // The strides of 13, 17 and 19 stay below index 600 (here 39 * 13 = 507), so the odd
    // rectangles added last are not edited themselves.
    for (int i = 0; i < 40; ++i) {
        const float top = place(random);
        shapes[size_t(i * 13)]->SetExtents(CoordRect(top, top, top + 5, top + 80));
    }
    ExpectSameAsWalk(random, "extents changed");

    for (int i = 0; i < 30; ++i)
        fLayer->MoveShape(shapes[size_t(i * 17 + 3)], nullptr, i % 2 ? Layer::kAddAtBack : Layer::kAddInFront);
    ExpectSameAsWalk(random, "restacked");

    ShapeArray gone;
    for (int i = 0; i < 30; ++i)
        gone.Append(shapes[size_t(i * 19 + 5)]);
    ShapePositionMap positions;
    fLayer->RemoveShapes(&gone, &positions, false);
    for (int i = 0; i < 20; ++i)
        Add(CoordRect(500, 500 + float(i), 520, 540));
    ExpectSameAsWalk(random, "removed and added");

    fLayer->InsertShapes(&gone, &positions, false);
    ExpectSameAsWalk(random, "put back");

    Layer::Clear(fLayer, true, true);
    ExpectSameAsWalk(random, "cleared");
}

TEST_F(LayerShapeIndexTest, ANumberlessBandFindsNothing)
{
    Add(CoordRect(0, 0, 10, 10));
    Add(CoordRect(-kInf, -kInf, kInf, kInf));
    // The leftover 7 shows that a query empties the vector even when it finds nothing.
    std::vector<uint32_t> got {7};
    fLayer->GetShapeIndex().CollectSpanning(true, std::nanf(""), 5, &got);
    EXPECT_TRUE(got.empty());
    fLayer->GetShapeIndex().CollectSpanning(true, -kInf, kInf, &got);
    EXPECT_EQ(got, (std::vector<uint32_t> {0, 1}));
}

} // namespace
