/*
 * Compares two ways of finding snap targets, a walk over the shapes and a shape index, and demands
 * identical answers. SetUp builds a crowded random drawing on three layers. ExpectSameAnswers then
 * snaps many points and dragged bounds both ways, and the test repeats it after shapes are moved,
 * restacked, added and deleted, so that an index left stale by a change shows up. The choice
 * between the two ways is a global switch, set anew before each snap.
 */
#include "tests/app/tools/ToolTestSupport.h"

#include "app/tools/framework/Snapping.h"

#include <cstring>
#include <random>
#include <vector>

using namespace tool_test;

namespace {

// One snap's whole answer: whether it moved, where to, and the smart-snap segments.
struct Answer {
    bool moved = false;
    CoordPoint point;
    std::vector<CoordRect> across;
    std::vector<CoordRect> down;

    bool operator==(const Answer& o) const
    {
        // The point is compared byte by byte, so even a difference in the last bit, or 0 against
        // -0, counts as a mismatch.
        return moved == o.moved && std::memcmp(&point, &o.point, sizeof point) == 0
            && across == o.across && down == o.down;
    }
};

std::vector<CoordRect> Segments(const GuideBoundsList* list)
{
    std::vector<CoordRect> out;
    if (list)
        for (const CoordRect& r : *list)
            out.push_back(r);
    return out;
}

class SnappingIndexTest : public ToolFixture {
protected:
    void SetUp() override
    {
        ToolFixture::SetUp();
        fDoc = fDocument->document();
        fDoc->SetSnapToObject(true);
        fDoc->SetSmartSnap(true);
        // One pixel in model units. Distances below are multiples of it, so they keep their size
        // on the surface whatever the layer's scale.
        fPx = fLayer->SurfaceToModelLength(1);
        // A second layer at half the scale and a hidden third.
        fLayers = {fLayer, fDoc->AddNewLayer("Half", false), fDoc->AddNewLayer("Hidden", false)};
        // Doubling the denominator halves the scale, so the same pixel distance is a different
        // model length on this layer.
        fLayers[1]->SetScale(LongRatio {fLayer->GetScaleRatio().fN, fLayer->GetScaleRatio().fD * 2});
        fLayers[2]->SetFlags(fLayers[2]->GetFlags() & ~Layer::kVisibleFlag);
        fDoc->SetActiveLayer(fLayer);
        std::uniform_real_distribution<float> place(0, 400 * fPx);
        for (int i = 0; i < 30; ++i)
            fCentres.emplace_back(place(fRandom), place(fRandom));
        for (int i = 0; i < 500; ++i)
            AddNearCentre(fLayers[size_t(i % 3)]);
        // Lines lined up on a centre's edges: equal offsets, whose segments are joined.
        for (int i = 0; i < 24; ++i) {
            const CoordPoint& c = fCentres[size_t(i % 4)];
            const float v = place(fRandom);
            // For each of four centres, six lines start at exactly c.h, and their far ends lie 0,
            // 10 or 20 pixels to the side.
            fShapes.push_back(view_test::AddLine(
                fLayers[size_t(i % 3)], v, c.h, v + 30 * fPx, c.h + float(i % 3) * 10 * fPx));
        }
        // Long lines across most of the drawing.
        for (int i = 0; i < 6; ++i)
            fShapes.push_back(view_test::AddLine(
                fLayers[size_t(i % 3)], place(fRandom), 0, place(fRandom), 400 * fPx));
    }
    void TearDown() override
    {
        // The switch outlives the fixture, so it goes back to the index for later tests.
        SetSnappingUsesShapeIndex(true);
        ToolFixture::TearDown();
    }
    // A line from within 6 pixels of a centre, so that shapes crowd and the list order
    // decides which of them snaps.
    void AddNearCentre(Layer* layer)
    {
        std::uniform_real_distribution<float> jitter(-6 * fPx, 6 * fPx);
        std::uniform_real_distribution<float> reach(-60 * fPx, 60 * fPx);
        const CoordPoint& c = fCentres[fRandom() % fCentres.size()];
        const float v = c.v + jitter(fRandom);
        const float h = c.h + jitter(fRandom);
        fShapes.push_back(view_test::AddLine(layer, v, h, v + reach(fRandom), h + reach(fRandom)));
    }
    static Layer* LayerOf(CQLShape* shape)
    {
        return dynamic_cast<Layer*>(shape->GetSurfaceManager());
    }
    Answer Snap(CoordPoint at, uint16_t control, bool controlKey, uint16_t type, bool indexed)
    {
        SetSnappingUsesShapeIndex(indexed);
        Answer a;
        // at is a copy that the call changes in place, so the walk and the index both start from
        // the caller's point.
        a.moved = PerformSnapRoutines(&at, control, controlKey, type, fFrame, &fGuides);
        a.point = at;
        // The guides belong to a shared manager and the next snap may replace them, so they are
        // copied out now.
        a.across = Segments(fGuides.horizontalSnappingGuidesBounds());
        a.down = Segments(fGuides.verticalSnappingGuidesBounds());
        return a;
    }
    // A dragged selection's bounds snapped to the shapes' edges and centres.
    Answer SnapRect(CoordPoint at, const MovingRectSnap& drag, bool allLayers, bool indexed,
        RectSnapTable* table = nullptr)
    {
        SetSnappingUsesShapeIndex(indexed);
        Answer a;
        GuideBoundsList across, down;
        SnapAxisFlags axes;
        a.moved = SmartSnapRect(at, &at, drag, fDoc, &across, &down, allLayers, &axes, table);
        a.point = at;
        a.across = Segments(&across);
        a.down = Segments(&down);
        return a;
    }
    // Every kind of snap at points near the centres and anywhere, with and without the index.
    void ExpectSameAnswers(const char* phase)
    {
        SCOPED_TRACE(phase);
        // 63 sets the six lowest control bits together; the rows after it try single snaps and
        // pairs.
        struct Kind {
            uint16_t control;
            uint16_t type;
        } kinds[] = {{63, 0}, {kSnapObjectsBit, 0}, {kSmartSnapBit, 0},
            {kSnapObjectsBit | kSmartSnapBit, 0}, {kSnapKeysBit | kSnapObjectsBit, kSnapToEndPoints},
            {kSnapKeysBit | kSnapObjectsBit, kSnapToMiddlePoints},
            {kSnapKeysBit | kSnapObjectsBit, kSnapToCenters}};
        std::uniform_real_distribution<float> jitter(-8 * fPx, 8 * fPx);
        std::uniform_real_distribution<float> place(-10 * fPx, 410 * fPx);
        int moved = 0;
        for (int i = 0; i < 120; ++i) {
            CoordPoint at(place(fRandom), place(fRandom));
            // Three points in four fall within 8 pixels of a centre, where shapes compete; the
            // fourth may fall anywhere, even just outside the area the centres are drawn from.
            if (i % 4) {
                const CoordPoint& c = fCentres[fRandom() % fCentres.size()];
                at = CoordPoint(c.v + jitter(fRandom), c.h + jitter(fRandom));
            }
            for (const Kind& k : kinds) {
                for (bool controlKey : {false, true}) {
                    const Answer walked = Snap(at, k.control, controlKey, k.type, false);
                    const Answer indexed = Snap(at, k.control, controlKey, k.type, true);
                    ASSERT_TRUE(walked == indexed) << i << " control " << k.control << " type "
                                                   << k.type << " key " << controlKey;
                    moved += walked.moved;
                }
            }
        }
        // 120 points, 7 kinds and 2 key states make 1680 snaps. The floor of 600 shows that the
        // two ways do not agree merely by finding nothing.
        EXPECT_GT(moved, 600) << "most snaps should find something";
        // Bounds of a few sizes dragged about, one axis locked or neither; the table is kept
        // from one snap to the next, as over a drag.
        int rects = 0;
        // The table lives for one phase only, so no shape changes during its life. It serves both
        // layer choices in turn, and its answers must match those found without a table.
        RectSnapTable table;
        std::uniform_real_distribution<float> size(0, 80 * fPx);
        for (int i = 0; i < 120; ++i) {
            const CoordPoint& c = fCentres[fRandom() % fCentres.size()];
            MovingRectSnap drag;
            drag.fAnchor = CoordPoint(place(fRandom), place(fRandom));
            drag.fBounds = CoordRect(c.v, c.h, c.v + size(fRandom), c.h + size(fRandom));
            // Cycles through -1, 0 and 1.
            drag.fAxisLock = i % 3 - 1;
            const CoordPoint at(drag.fAnchor.v + jitter(fRandom), drag.fAnchor.h + jitter(fRandom));
            for (bool allLayers : {false, true}) {
                const Answer walked = SnapRect(at, drag, allLayers, false);
                const Answer kept = SnapRect(at, drag, allLayers, true, &table);
                const Answer once = SnapRect(at, drag, allLayers, true);
                ASSERT_TRUE(walked == kept) << i << " lock " << drag.fAxisLock;
                ASSERT_TRUE(walked == once) << i << " lock " << drag.fAxisLock;
                rects += walked.moved;
            }
        }
        EXPECT_GT(rects, 120) << "most dragged bounds should line up with something";
    }

    CDocument* fDoc = nullptr;
    float fPx = 1;
    // The fixed seed repeats the same drawing and the same points with a given standard library.
    // All draws share one generator, so an added or removed draw shifts the ones after it.
    std::mt19937 fRandom {2611};
    std::vector<Layer*> fLayers;
    std::vector<CoordPoint> fCentres;
    std::vector<CQLShape*> fShapes;
    QLSmartSnapGuidesManager& fGuides = QLSmartSnapGuidesManager::sharedManager();
};

TEST_F(SnappingIndexTest, TheIndexAnswersAsTheWalkAsShapesMoveComeAndGo)
{
    ExpectSameAnswers("built");

    std::uniform_real_distribution<float> shift(-20 * fPx, 20 * fPx);
    for (size_t i = 0; i < fShapes.size(); i += 9)
        fShapes[i]->Offset(CoordPoint(shift(fRandom), shift(fRandom)));
    ExpectSameAnswers("moved");

    // Sending shapes to the back changes no position, only the list order, which decides between
    // competing targets.
    for (size_t i = 0; i < fShapes.size(); i += 11)
        LayerOf(fShapes[i])->MoveShape(fShapes[i], nullptr, Layer::kAddAtBack);
    ExpectSameAnswers("restacked");

    for (int i = 0; i < 60; ++i)
        AddNearCentre(fLayers[size_t(i % 3)]);
    ExpectSameAnswers("added");

    for (size_t i = 0; i < fShapes.size(); i += 7) {
        // The shape leaves its layer before it is deleted. Its pointer stays in fShapes, which is
        // not read after this loop.
        LayerOf(fShapes[i])->RemoveShape(fShapes[i], nullptr, false);
        delete fShapes[i];
    }
    ExpectSameAnswers("deleted");
}

} // namespace
