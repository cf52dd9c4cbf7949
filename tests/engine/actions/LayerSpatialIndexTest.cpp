#include "ActionTestSupport.h"

#include "engine/document/LayerSpatialIndex.h"
#include "engine/shapes/LineEnds.h"
#include "engine/text/CQLText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <vector>

namespace {

using action_test::BoxShape;

// A list of shapes kept by hand beside an index of it, with the answers a walk of the list
// gives to compare the index's with.
class SpatialIndexTest : public ::testing::Test {
protected:
    ~SpatialIndexTest() override
    {
        for (CQLShape* s = fFirst; s; s = s->fNext)
            s->fPrev = nullptr;
    }

    BoxShape* Make(const CoordRect& box)
    {
        fOwned.push_back(std::make_unique<BoxShape>(box));
        return fOwned.back().get();
    }
    // Links shapes as a run after at (at the back when null); answers the run's first.
    void LinkAfter(CQLShape* at, const std::vector<CQLShape*>& run)
    {
        CQLShape* next = at ? at->fNext : fFirst;
        CQLShape* prev = at;
        for (CQLShape* s : run) {
            s->fPrev = prev;
            if (prev)
                prev->fNext = s;
            else
                fFirst = s;
            prev = s;
        }
        prev->fNext = next;
        if (next)
            next->fPrev = prev;
    }
    void Unlink(CQLShape* s)
    {
        if (s->fPrev)
            s->fPrev->fNext = s->fNext;
        else
            fFirst = s->fNext;
        if (s->fNext)
            s->fNext->fPrev = s->fPrev;
        s->fPrev = s->fNext = nullptr;
    }
    std::vector<CQLShape*> Listed() const
    {
        std::vector<CQLShape*> out;
        for (CQLShape* s = fFirst; s; s = s->fNext)
            out.push_back(s);
        return out;
    }
    static bool Answered(CQLShape* s, const CoordRect& r)
    {
        if (s->fShapeType == CQLText::kTypeId)
            return true;
        CoordRect e = s->GetExtents();
        const float reach = GetEndMarksExtent(s->fPenModel);
        if (reach > 0)
            e = InsetCoordRect(e, -reach);
        const bool placeable = std::isfinite(e.left) && std::isfinite(e.right)
            && std::isfinite(e.top) && std::isfinite(e.bottom) && e.left <= e.right
            && e.top <= e.bottom;
        return !placeable
            || (e.left <= r.right && e.right >= r.left && e.top <= r.bottom && e.bottom >= r.top);
    }
    std::vector<CQLShape*> Walk(const CoordRect& r, bool frontToBack) const
    {
        std::vector<CQLShape*> out;
        for (CQLShape* s : Listed()) {
            if (Answered(s, r))
                out.push_back(s);
        }
        if (frontToBack)
            std::reverse(out.begin(), out.end());
        return out;
    }

    // Searches whose edges often fall on a shape's edge, or just beside it.
    CoordRect RandomSearch(std::mt19937& random)
    {
        const std::vector<CQLShape*> listed = Listed();
        std::uniform_real_distribution<float> place(-100, 2100);
        std::uniform_real_distribution<float> size(0, 300);
        float top = place(random), left = place(random);
        float bottom = top + size(random), right = left + size(random);
        if (!listed.empty() && random() % 3 != 0) {
            const CoordRect e = listed[random() % listed.size()]->GetExtents();
            if (std::isfinite(e.left) && std::isfinite(e.top)) {
                auto beside = [&](float v) {
                    switch (random() % 3) {
                    case 0:
                        return v;
                    case 1:
                        return std::nextafter(v, -INFINITY);
                    default:
                        return std::nextafter(v, INFINITY);
                    }
                };
                // The search ends where the shape begins, or begins where it ends.
                switch (random() % 4) {
                case 0:
                    right = beside(e.left), left = right - size(random);
                    break;
                case 1:
                    left = beside(e.right), right = left + size(random);
                    break;
                case 2:
                    bottom = beside(e.top), top = bottom - size(random);
                    break;
                default:
                    top = beside(e.bottom), bottom = top + size(random);
                    break;
                }
                if (random() % 2) {
                    top = std::min(top, e.top);
                    bottom = std::max(bottom, e.bottom);
                } else {
                    left = std::min(left, e.left);
                    right = std::max(right, e.right);
                }
            }
        }
        if (random() % 10 == 0)
            return CoordRect(top, left, top, left); // a point
        return CoordRect(top, left, bottom, right);
    }
    CoordRect RandomBox(std::mt19937& random)
    {
        std::uniform_real_distribution<float> place(0, 2000);
        std::uniform_real_distribution<float> unit(0, 1);
        const float top = place(random), left = place(random), roll = unit(random);
        if (roll < 0.01f)
            return kEmptyBounds;
        if (roll < 0.02f)
            return CoordRect(top, std::numeric_limits<float>::quiet_NaN(), top + 5, left);
        if (roll < 0.03f)
            return CoordRect(-1e30f, left, 1e30f, left + 3);
        if (roll < 0.08f)
            return CoordRect(top, left, top, left + 20 * unit(random)); // no height
        if (roll < 0.1f)
            return CoordRect(top, left, top, left); // a point
        const float extent = roll < 0.9f ? 1 + 20 * unit(random) : 200 + 1500 * unit(random);
        return CoordRect(top, left, top + extent * unit(random), left + extent * unit(random));
    }

    void ExpectSameAsWalk(std::mt19937& random)
    {
        ASSERT_EQ(fIndex.GetCount(), Listed().size());
        // The last search takes in every shape: thousands of orders to be sorted.
        for (int i = 0; i < 9; ++i) {
            const CoordRect r = i < 8 ? RandomSearch(random) : CoordRect(-1e6f, -1e6f, 1e6f, 1e6f);
            SCOPED_TRACE(testing::Message() << r.top << " " << r.left << " " << r.bottom << " "
                                            << r.right);
            for (const bool frontToBack : {false, true}) {
                const std::vector<CQLShape*> expected = Walk(r, frontToBack);
                std::vector<CQLShape*> found;
                fIndex.Collect(r, frontToBack, &found);
                ASSERT_EQ(found, expected);
                const CQLShape* start = expected.empty() ? nullptr : expected[random() % expected.size()];
                std::vector<CQLShape*> visited;
                fIndex.Visit(r, frontToBack, [&](CQLShape* s) {
                    visited.push_back(s);
                    return true;
                }, start);
                const auto at = std::find(expected.begin(), expected.end(), start);
                ASSERT_EQ(visited,
                    std::vector<CQLShape*>(at == expected.end() ? expected.begin() : at, expected.end()));
            }
        }
        // The orders follow the list.
        uint64_t last = 0;
        for (CQLShape* s : Listed()) {
            uint64_t order = 0;
            ASSERT_TRUE(fIndex.GetOrder(s, &order));
            ASSERT_GT(order, last);
            last = order;
        }
    }

    std::vector<std::unique_ptr<BoxShape>> fOwned;
    CQLShape* fFirst = nullptr;
    LayerSpatialIndex fIndex;
};

// Moves small and far, removals, runs put in anywhere and many at one place, and builds again,
// each followed by searches compared with a walk; enough of them that the packed shapes are
// packed again several times over.
TEST_F(SpatialIndexTest, AnswersWhatAWalkAnswersThroughRandomEdits)
{
    for (const unsigned seed : {3u, 19u}) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        fOwned.clear();
        fFirst = nullptr;
        std::vector<CQLShape*> initial;
        for (int i = 0; i < 3000; ++i)
            initial.push_back(Make(RandomBox(random)));
        for (int i = 0; i < 3000; i += 7)
            static_cast<BoxShape*>(initial[size_t(i)])->fPenModel.SetEndCaps(1, 2);
        initial[5]->fShapeType = CQLText::kTypeId;
        LinkAfter(nullptr, initial);
        fIndex.Build(fFirst);
        ExpectSameAsWalk(random);
        if (HasFatalFailure())
            return;
        for (int step = 0; step < 300; ++step) {
            SCOPED_TRACE(step);
            std::vector<CQLShape*> listed = Listed();
            auto some = [&] { return listed[random() % listed.size()]; };
            for (int edit = 0; edit < 12; ++edit) {
                switch (random() % 6) {
                case 0: { // a nudge, mostly within its leaf
                    CQLShape* s = some();
                    CoordRect e = s->GetExtents();
                    if (std::isfinite(e.left) && std::isfinite(e.top)) {
                        e.Offset(float(int(random() % 5) - 2) * 0.5f, float(int(random() % 5) - 2) * 0.5f);
                        s->SetExtents(e);
                        fIndex.Update(s);
                    }
                    break;
                }
                case 1: { // anywhere, now and then very far away or out of any box
                    CQLShape* s = some();
                    CoordRect r = RandomBox(random);
                    if (random() % 5 == 0)
                        r.Offset(1e6f, -3e5f);
                    s->SetExtents(r);
                    fIndex.Update(s);
                    break;
                }
                case 2: { // removed
                    CQLShape* s = some();
                    if (listed.size() < 100)
                        break;
                    fIndex.Remove(s);
                    Unlink(s);
                    listed.erase(std::find(listed.begin(), listed.end(), s));
                    break;
                }
                case 3: { // a run put in after a shape, or at either end
                    std::vector<CQLShape*> run;
                    const int count = 1 + int(random() % 4);
                    for (int i = 0; i < count; ++i)
                        run.push_back(Make(RandomBox(random)));
                    CQLShape* at = random() % 8 == 0 ? nullptr : some();
                    if (random() % 8 == 0) {
                        at = fFirst;
                        while (at->fNext)
                            at = at->fNext;
                    }
                    if (at == nullptr) {
                        // At the back: before the first shape.
                        CQLShape* first = fFirst;
                        LinkAfter(nullptr, run);
                        run.back()->fNext = first;
                        first->fPrev = run.back();
                    } else {
                        LinkAfter(at, run);
                    }
                    ASSERT_TRUE(fIndex.InsertRun(run.front(), run.back()));
                    listed = Listed();
                    break;
                }
                case 4: { // one at a time at the same place, until the orders are spread again
                    if (random() % 6 != 0)
                        break;
                    CQLShape* at = some();
                    for (int i = 0; i < 70; ++i) {
                        CQLShape* s = Make(RandomBox(random));
                        LinkAfter(at, {s});
                        ASSERT_TRUE(fIndex.InsertRun(s, s));
                    }
                    listed = Listed();
                    break;
                }
                default: // the same box read again
                    fIndex.Update(some());
                    break;
                }
            }
            ExpectSameAsWalk(random);
            if (HasFatalFailure())
                return;
            if (step % 100 == 99) {
                fIndex.Build(fFirst);
                ExpectSameAsWalk(random);
                if (HasFatalFailure())
                    return;
            }
        }
    }
}

// Shapes far from the origin and shapes that all lie on one line: their leaves' grids are
// at their finest and at their coarsest.
TEST_F(SpatialIndexTest, FindsShapesOnEdgesFarOutAndInFlatLeaves)
{
    std::vector<CQLShape*> shapes;
    for (int i = 0; i < 200; ++i) {
        const float v = 3e7f + float(i) * 2;
        shapes.push_back(Make(CoordRect(v, -5e6f, v + 1, -5e6f + 0.5f)));
    }
    for (int i = 0; i < 200; ++i)
        shapes.push_back(Make(CoordRect(10, float(i), 10, float(i) + 0.25f)));
    shapes.push_back(Make(CoordRect(-1e30f, -1e30f, 1e30f, 1e30f)));
    LinkAfter(nullptr, shapes);
    fIndex.Build(fFirst);
    std::mt19937 random(5);
    for (CQLShape* s : shapes) {
        const CoordRect e = s->GetExtents();
        for (const CoordRect& r : {CoordRect(e.bottom, e.right, e.bottom, e.right),
                 CoordRect(e.top, e.left, e.top, e.left),
                 CoordRect(std::nextafter(e.bottom, INFINITY), e.left, e.bottom + 1, e.right),
                 CoordRect(e.top, std::nextafter(e.right, INFINITY), e.bottom, e.right + 1)}) {
            std::vector<CQLShape*> found;
            fIndex.Collect(r, false, &found);
            ASSERT_EQ(found, Walk(r, false)) << e.top << " " << e.left;
        }
    }
    ExpectSameAsWalk(random);
}

// Long lines at every slant among many short ones, hundreds of them of one width and height,
// and a few far wider than the rest: the long ones are packed apart by their widths and
// heights. Searches at random and at points on the shapes answer what a walk answers.
TEST_F(SpatialIndexTest, FindsLongShapesPackedApartByWidthAndHeight)
{
    std::mt19937 random(11);
    std::uniform_real_distribution<float> place(0, 2000), unit(0, 1);
    std::vector<CQLShape*> shapes;
    for (int i = 0; i < 4001; ++i) {
        const float top = place(random), left = place(random);
        float w = 2 + 8 * unit(random), h = 2 + 8 * unit(random);
        if (i % 10 == 7) { // a long line at any slant
            const float length = 200 + 1400 * unit(random), angle = 6.2831853f * unit(random);
            w = length * std::fabs(std::cos(angle));
            h = length * std::fabs(std::sin(angle));
        } else if (i % 10 >= 8) { // of one width and height
            w = 320;
            h = 105;
        } else if (i % 500 == 0) {
            w = 1e7f * unit(random);
        }
        shapes.push_back(Make(CoordRect(top, left, top + h, left + w)));
    }
    LinkAfter(nullptr, shapes);
    fIndex.Build(fFirst);
    for (int i = 0; i < 4; ++i) {
        ExpectSameAsWalk(random);
        if (HasFatalFailure())
            return;
    }
    for (size_t i = 0; i < shapes.size(); i += 37) {
        const CoordRect e = shapes[i]->GetExtents();
        const float v = (e.top + e.bottom) / 2, h = (e.left + e.right) / 2;
        const CoordRect r(v, h, v, h);
        for (const bool frontToBack : {false, true}) {
            std::vector<CQLShape*> found;
            fIndex.Collect(r, frontToBack, &found);
            const std::vector<CQLShape*> expected = Walk(r, frontToBack);
            ASSERT_EQ(found, expected) << i;
            ASSERT_FALSE(expected.empty()) << i; // the shape itself holds the point
            // A walk that stops at the first shape sees that one alone.
            std::vector<CQLShape*> visited;
            fIndex.Visit(r, frontToBack, [&](CQLShape* s) {
                visited.push_back(s);
                return false;
            });
            ASSERT_EQ(visited, std::vector<CQLShape*>(expected.begin(), expected.begin() + 1)) << i;
        }
    }
}

// The index's own heap stays within a few dozen bytes a shape.
TEST_F(SpatialIndexTest, HoldsFewBytesAShape)
{
    std::mt19937 random(8);
    std::vector<CQLShape*> shapes;
    for (int i = 0; i < 20000; ++i)
        shapes.push_back(Make(RandomBox(random)));
    LinkAfter(nullptr, shapes);
    fIndex.Build(fFirst);
    EXPECT_LE(double(fIndex.GetBytes()) / 20000, 30.0);
}

} // namespace
