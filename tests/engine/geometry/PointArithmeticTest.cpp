/*
 * Pins down the point and rectangle helpers by comparing their results with values worked out by
 * hand. Points are written (v, h), vertical first, and rectangles (top, left, bottom, right), so
 * swapped axes show up as wrong numbers. The tests do not depend on each other, but within a test
 * one point, rectangle or output variable is often carried through several calls, so those steps
 * must keep their order.
 */
#include "engine/geometry/PointArithmetic.h"
#include "engine/geometry/CRect.h"
#include "engine/geometry/CoordRect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace {

TEST(PointArithmeticTest, VectorOperations)
{
    CoordPoint p(1, 2);
    p += CoordPoint(3, 4);
    EXPECT_EQ(p, CoordPoint(4, 6));
    p -= CoordPoint(1, 1);
    EXPECT_EQ(p, CoordPoint(3, 5));
    EXPECT_EQ(CoordPoint(1, 2) + CoordPoint(3, 4), CoordPoint(4, 6));
    EXPECT_EQ(CoordPoint(1, 2) - CoordPoint(3, 4), CoordPoint(-2, -2));
    // Negating 0 must give -0, which == cannot tell from +0, so the sign bit is read directly.
    // Computing 0 - x instead would yield +0 here.
    const CoordPoint negated = -CoordPoint(0, 2);
    EXPECT_TRUE(std::signbit(negated.v));
    EXPECT_EQ(negated.h, -2);
    EXPECT_EQ(CoordPoint(CPoint(7, -8)), CoordPoint(7, -8));
    p.SetFromInts(5, 6);
    EXPECT_EQ(p, CoordPoint(5, 6));
    p.Clear();
    EXPECT_EQ(p, kZeroPoint);

    // The comparator orders by v first and by h on equal v, so (1, 3) comes before (1, 5), and the
    // repeated (1, 3) is dropped.
    std::set<CoordPoint, CoordPointLess> ordered {{2, 1}, {1, 5}, {1, 3}, {1, 3}};
    EXPECT_EQ(ordered.size(), 3u);
    EXPECT_EQ(*ordered.begin(), CoordPoint(1, 3));
    EXPECT_EQ(*ordered.rbegin(), CoordPoint(2, 1));

    const CoordPoint segment[2] = {{1, 1}, {4, 6}};
    EXPECT_EQ(SegmentVector(segment), CoordPoint(3, 5));

    // Values beyond 16 bits saturate instead of wrapping: 40000 becomes 32767 and -40000 becomes
    // -32768.
    const Point clamped = CoordPointToPoint(CoordPoint(40000, -40000));
    EXPECT_EQ(clamped.v, 32767);
    EXPECT_EQ(clamped.h, -32768);
    // Fractions are cut towards zero, so -2.7 gives -2, where rounding down would give -3.
    const Point truncated = CoordPointToPoint(CoordPoint(-2.7f, 3.9f));
    EXPECT_EQ(truncated.v, -2);
    EXPECT_EQ(truncated.h, 3);
}

TEST(PointArithmeticTest, IntegerPointsAndRects)
{
    EXPECT_EQ(CPoint(3, 4) - CPoint(1, 6), CPoint(2, -2));
    // Integer subtraction wraps around in 32 bits: INT32_MIN - 1 comes out as INT32_MAX.
    EXPECT_EQ(CPoint(INT32_MIN, 0) - CPoint(1, 0), CPoint(INT32_MAX, 0));
    EXPECT_TRUE(CPoint().IsZero());
    EXPECT_FALSE(CPoint(0, 1).IsZero());
    const CPoint p(1, 2);
    // v fills the low 32 bits of the packed value and h the high 32.
    EXPECT_EQ(p.Get(), uint64_t(1) | (uint64_t(2) << 32));

    CRect r(0, 0, 10, 20);
    r.Offset(CPoint(1, 2));
    EXPECT_EQ(r, CRect(1, 2, 11, 22));
    EXPECT_TRUE(r != CRect(1, 2, 11, 23));
    EXPECT_TRUE(CRect(5, 0, 5, 10).IsEmpty());
    EXPECT_EQ(SectCRect(CRect(0, 0, 10, 10), CRect(5, 5, 20, 20)), CRect(5, 5, 10, 10));
    // Rectangles sharing only an edge keep that edge as a zero-height result; a gap of one unit,
    // as in the next check, gives the default rectangle.
    EXPECT_EQ(SectCRect(CRect(0, 0, 10, 10), CRect(10, 0, 20, 10)), CRect(10, 0, 10, 10));
    EXPECT_EQ(SectCRect(CRect(0, 0, 10, 10), CRect(11, 0, 20, 10)), CRect());

    // The float test includes the bottom-right edge, the integer one does not.
    EXPECT_TRUE(PtInCoordRect(CoordPoint(10, 20), CoordRect(0, 0, 10, 20)));
    EXPECT_FALSE(PtInCRect(CPoint(10, 20), CRect(0, 0, 10, 20)));
    EXPECT_TRUE(PtInCRect(CPoint(0, 0), CRect(0, 0, 10, 20)));
}

TEST(PointArithmeticTest, LengthsScaleDownBeyondTheGuard)
{
    EXPECT_EQ(PointLength(CoordPoint(3, 4)), 5.0f);
    EXPECT_EQ(PointLength(CoordPoint(65530, 0)), 65530.0f);
    EXPECT_EQ(PointLength(CoordPoint(65531, 0)), 65531.0f);
    // Squaring 1e20 in float would overflow to infinity (1e40 against a maximum near 3.4e38), so
    // an exact result shows that the length is not formed from plain float squares.
    EXPECT_EQ(PointLength(CoordPoint(0, -1e20f)), 1e20f);
    EXPECT_FLOAT_EQ(PointLength(CoordPoint(3e20f, 4e20f)), 5e20f);
    EXPECT_EQ(PointLengthDouble(CoordPoint(3, 4)), 5.0);
    EXPECT_EQ(PointDistance(CoordPoint(1, 1), CoordPoint(4, 5)), 5.0f);
    EXPECT_EQ(CoordPointDistance(CoordPoint(1, 1), CoordPoint(4, 5)), 5.0);
    EXPECT_EQ(SafeHypot(3, 4), 5.0);
    EXPECT_DOUBLE_EQ(SafeHypot(3e150, 4e150), 5e150);
    EXPECT_EQ(DPointDistance(DPoint {0, 0}, DPoint {-6, 8}), 10.0);
    EXPECT_EQ(DPointDistance(DPoint {0, 0}, DPoint {70000, 0}), 70000.0);
}

TEST(PointArithmeticTest, RectConstructionAndInPlaceOperations)
{
    // Any two opposite corners will do: the smaller v and h become top and left, the larger ones
    // bottom and right.
    EXPECT_EQ(CoordRect(CoordPoint(5, 1), CoordPoint(2, 8)), CoordRect(2, 1, 5, 8));
    EXPECT_EQ(PointsToCoordRect(CoordPoint(5, 1), CoordPoint(2, 8)), CoordRect(2, 1, 5, 8));
    EXPECT_EQ(CoordRect(CRect(1, 2, 3, 4)), CoordRect(1, 2, 3, 4));
    // Halves round upwards, not away from zero: 0.5 gives 1 but -0.5 gives 0. Huge values saturate
    // at the 32-bit limits, as the next check shows.
    EXPECT_EQ(CoordRectToCRect(CoordRect(0.5f, -0.5f, 1.49f, -1.51f)), CRect(1, 0, 1, -2));
    EXPECT_EQ(CoordRectToCRect(CoordRect(-1e20f, 0, 1e20f, 0)), CRect(INT32_MIN, 0, INT32_MAX, 0));

    CoordRect r(0, 0, 10, 20);
    EXPECT_EQ(r.Width(), 20);
    EXPECT_EQ(r.Height(), 10);
    EXPECT_EQ(InsetCoordRect(r, 1), CoordRect(1, 1, 9, 19));
    EXPECT_EQ(InsetCoordRect(r, -1), CoordRect(-1, -1, 11, 21));
    r.Inset(2);
    EXPECT_EQ(r, CoordRect(2, 2, 8, 18));
    // With dh = 1 and dv = 2, top and bottom move by 2 and left and right by 1: (2, 2, 8, 18)
    // becomes (4, 3, 6, 17).
    r.Inset(1, 2); // (dh, dv)
    EXPECT_EQ(r, CoordRect(4, 3, 6, 17));
    r.Offset(10, 100); // (dh, dv)
    EXPECT_EQ(r, CoordRect(104, 13, 106, 27));
    // The point overload takes v first, the reverse of the two-number form above: top grows by 1
    // and left by 2.
    r.Offset(CoordPoint(1, 2));
    EXPECT_EQ(r, CoordRect(105, 15, 107, 29));
    r -= CoordPoint(105, 15);
    EXPECT_EQ(r, CoordRect(0, 0, 2, 14));

    CoordRect s(1, 2, 3, 4);
    ScaleCoordRect(s, 2);
    EXPECT_EQ(s, CoordRect(2, 4, 6, 8));
    UnscaleCoordRect(s, 4);
    EXPECT_EQ(s, CoordRect(0.5f, 1, 1.5f, 2));

    CoordRect n(10, 20, 0, 5);
    n.Normalize();
    EXPECT_EQ(n, CoordRect(0, 5, 10, 20));

    // kEmptyBounds acts as the neutral start for collecting bounds: the first point added becomes
    // the whole rectangle, with no trace of the origin.
    CoordRect u = kEmptyBounds;
    u.Union(CoordPoint(3, 4));
    EXPECT_EQ(u, CoordRect(3, 4, 3, 4));
    u.Union(CoordRect(-1, 10, 0, 12));
    EXPECT_EQ(u, CoordRect(-1, 4, 3, 12));
}

TEST(PointArithmeticTest, RectTests)
{
    const CoordRect box(0, 0, 10, 10);
    const CoordRect vertical(-5, 5, 15, 5); // bounds of a vertical segment crossing the box
    const CoordRect dot(5, 5, 5, 5);
    const CoordRect inverted(10, 0, 0, 10);

    // Validity allows one side to be zero but not both, and rejects reversed edges. A rectangle
    // can therefore be valid and empty at once, as vertical is.
    EXPECT_TRUE(IsValidCoordRect(box));
    EXPECT_TRUE(IsValidCoordRect(vertical));
    EXPECT_FALSE(IsValidCoordRect(dot));
    EXPECT_FALSE(IsValidCoordRect(inverted));

    EXPECT_TRUE(CoordRectIsEmpty(vertical));
    EXPECT_TRUE(vertical.IsEmpty());
    EXPECT_FALSE(box.IsEmpty());

    EXPECT_TRUE(CoordRectsIntersect(box, vertical));
    // The dot lies inside the box, yet the answer is false because a rectangle of zero width and
    // height is not valid.
    EXPECT_FALSE(CoordRectsIntersect(box, dot));
    EXPECT_TRUE(CoordRectsIntersect(box, CoordRect(10, 10, 20, 20))); // touching corner
    EXPECT_FALSE(CoordRectsIntersect(box, CoordRect(10.5f, 0, 20, 10)));
    EXPECT_TRUE(DRectsIntersect(DCoordRect {0, 0, 10, 10}, DCoordRect {-5, 5, 15, 5}));
    EXPECT_FALSE(DRectsIntersect(DCoordRect {0, 0, 10, 10}, DCoordRect {5, 5, 5, 5}));

    EXPECT_TRUE(CoordRectContains(box, CoordRect(0, 2, 10, 3)));
    EXPECT_FALSE(CoordRectContains(box, CoordRect(0, 2, 11, 3)));
    EXPECT_TRUE(CoordRectInside(CoordRect(0, 2, 10, 3), box));

    // The upper limit includes 2147483648, one more than INT32_MAX; a float cannot represent
    // INT32_MAX exactly, and 2147483648 is its nearest value.
    EXPECT_TRUE(CoordRectFitsInt32(CoordRect(-2147483648.0f, 0, 2147483648.0f, 0)));
    EXPECT_FALSE(CoordRectFitsInt32(CoordRect(0, 0, 0, 4294967296.0f)));
}

TEST(PointArithmeticTest, IntersectionAndUnionOfRects)
{
    CoordRect edge(0, 0, 10, 10);
    SectCoordRect(edge, CoordRect(10, 0, 20, 10));
    EXPECT_EQ(edge, CoordRect(10, 0, 10, 10)); // zero height stays
    CoordRect apart(0, 0, 10, 10);
    SectCoordRect(apart, CoordRect(20, 20, 30, 30));
    EXPECT_EQ(apart, CoordRect());

    const CoordRect a(0, 0, 10, 10);
    const CoordRect b(5, 5, 20, 20);
    const CoordRect bad(5, 5, 5, 5);
    CoordRect out;
    EXPECT_TRUE(SectValidCoordRects(a, b, out));
    EXPECT_EQ(out, CoordRect(5, 5, 10, 10));
    EXPECT_TRUE(SectValidCoordRects(a, CoordRect(10, 10, 20, 20), out)); // touching counts
    EXPECT_FALSE(SectValidCoordRects(a, CoordRect(11, 0, 20, 10), out));
    // With one invalid operand the call returns false but still writes the valid one to out,
    // whichever side it is on. Callers must look at the return value to tell this from a real
    // intersection.
    EXPECT_FALSE(SectValidCoordRects(a, bad, out));
    EXPECT_EQ(out, a);
    EXPECT_FALSE(SectValidCoordRects(bad, a, out));
    EXPECT_EQ(out, a);

    UnionValidCoordRects(a, b, out);
    EXPECT_EQ(out, CoordRect(0, 0, 20, 20));
    UnionValidCoordRects(a, bad, out);
    EXPECT_EQ(out, a);
    UnionValidCoordRects(bad, b, out);
    EXPECT_EQ(out, b);
    // With no valid operand, the union is kEmptyBounds, so it can still be fed into further
    // unions.
    UnionValidCoordRects(bad, kEmptyBounds, out);
    EXPECT_EQ(out, kEmptyBounds);
}

TEST(PointArithmeticTest, PinsCornersAndSegmentBounds)
{
    const CoordRect r(0, 0, 10, 20);
    // Each coordinate is clamped on its own: v = -5 rises to 0 and h = 30 drops to 20.
    EXPECT_EQ(PinPointInRect(CoordPoint(-5, 30), r), CoordPoint(0, 20));
    EXPECT_EQ(PinPointInRect(CoordPoint(15, -1), r), CoordPoint(10, 0));
    EXPECT_EQ(PinPointInRect(CoordPoint(5, 5), r), CoordPoint(5, 5));

    // Corners run clockwise on the page from the top left; an index outside 0 to 3 gives the zero
    // point.
    EXPECT_EQ(GetRectCorner(r, 0), CoordPoint(0, 0));
    EXPECT_EQ(GetRectCorner(r, 1), CoordPoint(0, 20));
    EXPECT_EQ(GetRectCorner(r, 2), CoordPoint(10, 20));
    EXPECT_EQ(GetRectCorner(r, 3), CoordPoint(10, 0));
    EXPECT_EQ(GetRectCorner(r, 4), kZeroPoint);
    EXPECT_EQ(GetRectCorner(r, -1), kZeroPoint);

    // A vertical segment is widened horizontally, a horizontal one vertically.
    EXPECT_TRUE(PointInSegmentBounds(CoordPoint(0, 5), CoordPoint(10, 5), CoordPoint(3, 5.00001f)));
    EXPECT_FALSE(PointInSegmentBounds(CoordPoint(0, 5), CoordPoint(10, 5), CoordPoint(3, 5.001f)));
    EXPECT_TRUE(PointInSegmentBounds(CoordPoint(5, 0), CoordPoint(5, 10), CoordPoint(4.99999f, 3)));
    EXPECT_FALSE(PointInSegmentBounds(CoordPoint(5, 0), CoordPoint(5, 10), CoordPoint(4.999f, 3)));
    // Only the bounding box counts: (10, 0) is far from the diagonal but is a corner of its
    // bounds.
    EXPECT_TRUE(PointInSegmentBounds(CoordPoint(0, 0), CoordPoint(10, 10), CoordPoint(10, 0)));
}

TEST(PointArithmeticTest, MapsPointsBetweenRects)
{
    const CoordRect src(0, 0, 10, 20);
    CoordPoint p(5, 5);
    // Each axis is scaled and shifted separately: v = 100 + 5 * 20 / 10 = 110 and h = 100 + 5 * 10
    // / 20 = 102.5.
    MapPointBetweenRects(p, src, CoordRect(100, 100, 120, 110));
    EXPECT_EQ(p, CoordPoint(110, 102.5f));

    CoordPoint unchanged(5, 5);
    // A source without height has no vertical ratio, so the point is left as it was.
    MapPointBetweenRects(unchanged, CoordRect(0, 3, 10, 3), CoordRect(0, 0, 10, 10));
    EXPECT_EQ(unchanged, CoordPoint(5, 5));
    EXPECT_FALSE(ScalePointByRectRatio(unchanged, src, CoordRect(0, 0, 0, 10)));

    // The source flipped left to right mirrors the point.
    CoordPoint mirrored(5, 4);
    // The destination runs from left 20 to right 0, so h = 20 + 4 * (0 - 20) / 20 = 16.
    MapPointBetweenRects(mirrored, src, CoordRect(0, 20, 10, 0));
    EXPECT_EQ(mirrored, CoordPoint(5, 16));

    // Signed factors: rh = 1 and rv = -2 scale by 2 horizontally and -2 vertically.
    CoordPoint d(1, 1);
    EXPECT_TRUE(ScalePointByRectRatioSigned(d, src, CoordRect(0, 0, -20, 20)));
    EXPECT_EQ(d, CoordPoint(-2, 2));
    // Both axes use the larger magnitude, while each keeps the sign of its own ratio, so the point
    // is not stretched out of proportion.
    CoordPoint e(1, 1); // rv = 1, rh = -3: vertical factor |-3|
    EXPECT_TRUE(ScalePointByRectRatioSigned(e, src, CoordRect(0, 0, 10, -60)));
    EXPECT_EQ(e, CoordPoint(3, -3));
    CoordPoint f(2, 2);
    // Both ratios are 2, so each coordinate becomes 10 + 2 * 2 = 14.
    MapPointBetweenRectsSigned(f, src, CoordRect(10, 10, 30, 50));
    EXPECT_EQ(f, CoordPoint(14, 14));
}

TEST(PointArithmeticTest, NumericConversions)
{
    EXPECT_EQ(ScaleAndRound(3, 1.5f), 5);
    EXPECT_EQ(ScaleAndRound(-3, 1.5f), -4); // -4.5 + 0.5 truncates to -4
    EXPECT_EQ(ScaleAndRound(7, 0.1f), 1);

    EXPECT_FLOAT_EQ(float(SixSignificantDigits(123.4567891f)), 123.457f);
    // With six digits before the decimal point the fraction is dropped, not rounded; a seven-digit
    // integer, two lines down, keeps all its digits.
    EXPECT_EQ(SixSignificantDigits(123456.7f), 123456.0);
    EXPECT_FLOAT_EQ(float(SixSignificantDigits(0.12345678f)), 0.123457f);
    EXPECT_EQ(SixSignificantDigits(1234567.0f), 1234567.0);
    EXPECT_FLOAT_EQ(float(SixSignificantDigits(1.23456789f)), 1.23457f);

    // The last argument works as a number of decimals: a difference of 0.04 vanishes at one
    // decimal but counts at two, and 0.06 already counts at one.
    EXPECT_TRUE(PointsNearlyEqual(CoordPoint(0, 0), CoordPoint(0.04f, -0.04f), 1));
    EXPECT_FALSE(PointsNearlyEqual(CoordPoint(0, 0), CoordPoint(0.04f, 0.01f), 2));
    EXPECT_FALSE(PointsNearlyEqual(CoordPoint(0, 0), CoordPoint(0.06f, 0), 1));
}

TEST(PointArithmeticTest, ExtendedFormatIsPackedByHand)
{
    struct Case {
        double value;
        uint16_t exp;
        uint64_t mantissa;
    };
    // The exponent is biased by 0x3FFF and the top mantissa bit is the explicit leading one. So
    // 3.0 = 1.5 * 2 has exponent 0x4000 and mantissa 0xC000000000000000, while 2^-1074 becomes a
    // normal number with exponent 0x3FFF - 1074 = 0x3BCD.
    const Case cases[] = {
        {1.0, 0x3FFF, 0x8000000000000000}, {-2.0, 0xC000, 0x8000000000000000}, {0.0, 0x0000, 0},
        {-0.0, 0x8000, 0}, {3.0, 0x4000, 0xC000000000000000}, {0.1, 0x3FFB, 0xCCCCCCCCCCCCD000},
        {INFINITY, 0x7FFF, 0x8000000000000000},
        {4.9406564584124654e-324, 0x3BCD, 0x8000000000000000}, // the smallest subnormal
    };
    for (const Case& c : cases) {
        const Extended80 x = DoubleToExtended80(c.value);
        // man[0] holds the most significant 16 bits.
        const uint64_t mantissa = (uint64_t(x.man[0]) << 48) | (uint64_t(x.man[1]) << 32)
            | (uint64_t(x.man[2]) << 16) | x.man[3];
        EXPECT_EQ(x.exp, c.exp) << c.value;
        EXPECT_EQ(mantissa, c.mantissa) << c.value;
    }
    const Extended80 nan = DoubleToExtended80(NAN);
    // The sign bit is masked off, so either sign of NaN passes.
    EXPECT_EQ(nan.exp & 0x7FFF, 0x7FFF);
    EXPECT_EQ(nan.man[0], 0xC000); // a quiet NaN stays one
}

TEST(PointArithmeticTest, Constraints)
{
    CoordPoint v(3, -4);
    ConstrainToDominantAxis(v);
    EXPECT_EQ(v, CoordPoint(0, -4));
    // On a tie v is kept and h cleared.
    CoordPoint tie(5, -5);
    ConstrainToDominantAxis(tie);
    EXPECT_EQ(tie, CoordPoint(5, 0));

    struct Case {
        CoordPoint p;
        CoordPoint expected;
    };
    const CoordPoint anchor(0, 0);
    // The coordinate with the larger magnitude stays. The other becomes 0 when it is small (3
    // against 10) or takes the larger magnitude with its own sign when it is close (8 against 10).
    const Case cases[] = {
        {{-10, 9}, {-10, 10}},
        {{10, 3}, {10, 0}},
        {{3, 10}, {0, 10}},
        {{10, 8}, {10, 10}},
        {{-8, -10}, {-10, -10}},
        {{9, -10}, {10, -10}},
        {{-3, -10}, {0, -10}},
    };
    for (const Case& c : cases) {
        CoordPoint p = c.p;
        ConstrainToAxisOrDiagonal(p, anchor);
        EXPECT_EQ(p, c.expected) << c.p.v << "," << c.p.h;
    }
    // The offset from the anchor is (3, 2), which snaps to the diagonal (3, 3); the anchor is then
    // added back.
    CoordPoint moved(13, 12); // relative to an anchor away from the origin
    ConstrainToAxisOrDiagonal(moved, CoordPoint(10, 10));
    EXPECT_EQ(moved, CoordPoint(13, 13));
}

} // namespace
