/*
 * Fixes the conventions that drawing code relies on: which of two joined transforms acts first,
 * which way a positive angle turns, and what inverting a singular transform gives.
 */
#include <gtest/gtest.h>

#include "platform/graphics/AffineTransform.h"

#include <QTransform>

#include <numbers>

// With the scale first, (1, 1) goes to (2, 3) and then (12, 23); with the move first, it goes to
// (11, 21) and then (22, 63).
TEST(AffineTransform, ConcatAppliesTheFirstOneFirst)
{
    const AffineTransform scale = AffineTransform::Scaling(2, 3);
    const AffineTransform move = AffineTransform::Translation(10, 20);
    const GPoint p = scale.Concat(move).Map({1, 1});
    EXPECT_EQ(p, (GPoint {12, 23}));
    EXPECT_EQ(move.Concat(scale).Map({1, 1}), (GPoint {22, 63}));
    // Translated() puts the translation before the transform, as the context's calls do.
    EXPECT_EQ(scale.Translated(10, 20).Map({0, 0}), (GPoint {20, 60}));
}

TEST(AffineTransform, RotationIsCounterClockwiseInYUp)
{
    const GPoint p = AffineTransform::Rotation(std::numbers::pi / 2).Map({1, 0});
    EXPECT_NEAR(p.x, 0, 1e-15);
    EXPECT_NEAR(p.y, 1, 1e-15);
}

TEST(AffineTransform, InvertRoundTripsAndLeavesSingularOnesAlone)
{
    const AffineTransform t {2, 1, -1, 3, 5, -7};
    const AffineTransform round = t.Concat(t.Inverted());
    EXPECT_NEAR(round.a, 1, 1e-12);
    EXPECT_NEAR(round.b, 0, 1e-12);
    EXPECT_NEAR(round.c, 0, 1e-12);
    EXPECT_NEAR(round.d, 1, 1e-12);
    EXPECT_NEAR(round.tx, 0, 1e-12);
    EXPECT_NEAR(round.ty, 0, 1e-12);
    // The determinant is 1 * 4 - 2 * 2 = 0. Inverted() then returns the transform unchanged, so a
    // caller that needs a true inverse must ask IsInvertible() first.
    const AffineTransform singular {1, 2, 2, 4, 1, 1};
    EXPECT_FALSE(singular.IsInvertible());
    EXPECT_EQ(singular.Inverted(), singular);
}

// Qt's product applies the left operand first, as Concat() does. Small whole numbers keep the
// arithmetic exact, so plain equality works.
TEST(AffineTransform, MatchesQtsOrderOfComposition)
{
    const AffineTransform a {1, 2, 3, 4, 5, 6}, b {0, 1, -1, 0, 2, 2};
    const QTransform q = a.ToQTransform() * b.ToQTransform();
    EXPECT_EQ(AffineTransform::FromQTransform(q), a.Concat(b));
    const QPointF p = a.ToQTransform().map(QPointF(7, 8));
    EXPECT_EQ(a.Map({7, 8}), (GPoint {p.x(), p.y()}));
}
