/*
 * Resizes pairs of equal three-point arcs through ResizeUndoInfo, one record without angles and
 * one with 33 and 77, and expects the same points and angles from both.
 */
#include "engine/shapes/CQLEArcShape.h"
#include "engine/shapes/EllipticalBlocks.h"
#include "engine/undo/ResizeUndoInfo.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

std::unique_ptr<CQLEArcShape> ThreePointArc()
{
    // The points lie on a circle of radius 10 about the origin, the third midway between the
    // others, as 10 / sqrt(2) is about 7.0711.
    LongArcSketcherBlock block;
    block.fID = 23;
    block.fFirstPoint = CoordPoint(0, 10);
    block.fSecondPoint = CoordPoint(-10, 0);
    block.fThirdPoint = CoordPoint(-7.0711f, 7.0711f);
    auto arc = std::make_unique<CQLEArcShape>(block);
    EXPECT_TRUE(arc->FitThreePoints());
    return arc;
}

// The arrow tool hands a three-point arc's resize no angles (0 and 0); the arc refits from its
// three points alone, so any angles give the same arc.
TEST(ThreePointArcResizeTest, TheAnglesOfTheRecordDoNotMatter)
{
    for (int handle : {2, 3, 4}) {
        SCOPED_TRACE(handle);
        auto plain = ThreePointArc();
        auto angled = ThreePointArc();
        const CoordPoint offset(-1.5f, 2);
        // Both records live on the stack with no layer, and Do() is called directly, so no undo
        // manager takes part or owns them.
        ResizeUndoInfo none(nullptr, plain.get(), int16_t(handle), offset, 0, 0, 0, 0, nullptr);
        ResizeUndoInfo some(nullptr, angled.get(), int16_t(handle), offset, 0, 33, 77, 0, nullptr);
        some.fAction.fArcState.fArcAngles[0] = 33;
        some.fAction.fArcState.fArcAngles[1] = 77;
        some.fAction.fArcState.fHasArcAngles = true;
        none.Do();
        some.Do();
        for (long i = 0; i < 4; ++i) {
            EXPECT_NEAR(plain->GetShapePoint(i).v, angled->GetShapePoint(i).v, 1e-4);
            EXPECT_NEAR(plain->GetShapePoint(i).h, angled->GetShapePoint(i).h, 1e-4);
        }
        EXPECT_FLOAT_EQ(plain->fStartAngle, angled->fStartAngle);
        EXPECT_FLOAT_EQ(plain->fEndAngle, angled->fEndAngle);
    }
}

} // namespace
