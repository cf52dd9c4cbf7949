/*
 * Pins down PenModel as a value: its constructors, copying, the number conversions in its setters,
 * the dash bytes and two kinds of equality. Many checks set a value through a setter and read the
 * public field, so the stored form is tested along with what the getters return. operator== and
 * IsDifferent pass over the fill's reserved value and the dash bytes beyond the count, while
 * HasSameBytes takes those in and passes over just the bytes after the last field.
 */
#include "engine/stream/PenModel.h"

#include <cstddef>
#include <cstring>

#include <gtest/gtest.h>

namespace {

TEST(PenModel, Defaults)
{
    const PenModel p;
    EXPECT_EQ(p.fRed, 1);
    EXPECT_EQ(p.fOpacity, 1);
    EXPECT_EQ(p.fFillType, 0);
    EXPECT_EQ(p.fWidth, 0);
    EXPECT_EQ(p.fAlignment, 1);
    EXPECT_EQ(p.GetEndCap1(), 0);
    EXPECT_EQ(p.GetEndCap2(), 0);
    EXPECT_FALSE(p.IsDashed());
    EXPECT_EQ(p.fDash.seg[15], 0xFF);
    // The ratio is kept as a whole percentage, so a stored 100 reads back as 1.0.
    EXPECT_EQ(p.GetEndCap1Ratio(), 1.0f);
    EXPECT_EQ(p.GetEndCap2Ratio(), 1.0f);

    const PenModel g(1, 2, 0.0f, 0.5f);
    EXPECT_EQ(g.fRed, 0);
    EXPECT_EQ(g.fOpacity, 0.5f);
    EXPECT_EQ(g.fFillType, 1);
    EXPECT_EQ(g.fFillIndex, 2);
    EXPECT_EQ(g.fEndCapRatio[0], 100);
}

TEST(PenModel, CopyClearsReservedAndKeepsTheRest)
{
    PenModel p(1, 2, 0.0f, 1.0f);
    p.fFillReserved = 3;
    p.SetWidth(2.5f);
    p.SetEndCaps(4, 5);
    p.fAlignment = 3;
    p.fDash.seg[0] = 2;
    p.fDash.seg[1] = 6;
    p.fEndCapRatio[1] = 150;
    const PenModel copy(p);
    EXPECT_EQ(copy.fFillReserved, 0);
    EXPECT_EQ(copy.GetWidth(), 2.5f);
    EXPECT_EQ(copy.GetEndCap2(), 5);
    EXPECT_EQ(copy.fAlignment, 3);
    EXPECT_EQ(copy.fDash.seg[1], 6);
    EXPECT_EQ(copy.fEndCapRatio[1], 150);
    // Equal although p still holds 3 in fFillReserved and the copy 0: equality must not look at
    // that value.
    EXPECT_TRUE(copy == p);

    FillModel fill(2, 9, 0.5f, 0.25f);
    fill.fFillReserved = 8;
    PenModel q;
    q.SetFillModel(fill);
    EXPECT_EQ(q.fFillType, 2);
    EXPECT_EQ(q.fFillIndex, 9);
    EXPECT_EQ(q.fOpacity, 0.25f);
    // Unlike the copy constructor, SetFillModel takes the reserved value over.
    EXPECT_EQ(q.fFillReserved, 8);
}

TEST(PenModel, WidthsPassThroughSinglePrecision)
{
    PenModel p;
    p.SetWidth(0.1f);
    EXPECT_EQ(p.fWidth, double(0.1f));
    p.SetWidth(0.25f);
    // A width below 1 is raised to 1, and the whole part is cut, not rounded: 2.7 gives 2. The
    // start value of -1 would show a call that does not write it.
    int16_t whole = -1;
    EXPECT_EQ(p.GetEffectiveWidth(&whole), 1.0f);
    EXPECT_EQ(whole, 1);
    p.SetWidth(2.7f);
    EXPECT_EQ(p.GetEffectiveWidth(&whole), 2.7f);
    EXPECT_EQ(whole, 2);
}

TEST(PenModel, EndCapRatiosRoundHalfAwayFromZero)
{
    PenModel p;
    // Ratios are stored as percentages: 0.375 becomes 37.5 and then 38, and 1e9 stops at 32767.
    // For 1.255f the product has to be rounded to single precision, where it is exactly 125.5; in
    // double it stays just below and would give 125.
    const std::pair<float, int> cases[]
        = {{1.255f, 126}, {0.375f, 38}, {-0.5f, -50}, {1.0f, 100}, {0.004f, 0}, {1e9f, 32767}};
    for (const auto& [ratio, stored] : cases) {
        p.SetEndCap1Ratio(ratio);
        p.SetEndCap2Ratio(ratio);
        EXPECT_EQ(p.fEndCapRatio[0], stored) << ratio;
        EXPECT_EQ(p.fEndCapRatio[1], stored) << ratio;
    }
    p.SetEndCap2Ratio(1.5f);
    EXPECT_EQ(p.GetEndCap2Ratio(), 1.5f);
    // HasEndCap2 goes by the cap number, not by the ratio.
    EXPECT_TRUE(p.HasEndCap2() == false);
    p.SetEndCap2(3);
    EXPECT_TRUE(p.HasEndCap2());
}

TEST(PenModel, SetDashed)
{
    PenModel p;
    p.fDash.seg[0] = 2;
    p.fDash.seg[1] = 4;
    p.fDash.seg[2] = 2;
    EXPECT_TRUE(p.IsDashed());
    p.SetDashed(true);
    EXPECT_EQ(p.GetDash().seg[1], 4);
    p.SetDashed(false);
    EXPECT_FALSE(p.IsDashed());
    for (int i = 1; i < 16; ++i)
        EXPECT_EQ(p.fDash.seg[i], 0xFF);
    // Switching dashes off wiped the pattern, so switching them on finds none to restore.
    p.SetDashed(true);
    EXPECT_FALSE(p.IsDashed());
}

TEST(PenModel, EqualityComparesTheCountedDashBytes)
{
    PenModel a(1, 2, 0.0f, 1.0f);
    a.SetWidth(1);
    PenModel b = a;
    for (int i = 1; i < 16; ++i)
        b.fDash.seg[i] = uint8_t(i); // solid pens: only byte 0 counts
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a.IsDifferent(b));

    a.fDash.seg[0] = b.fDash.seg[0] = 2;
    a.fDash.seg[1] = b.fDash.seg[1] = 5;
    a.fDash.seg[2] = b.fDash.seg[2] = 3;
    a.fDash.seg[3] = 10;
    b.fDash.seg[3] = 11;
    // With a count of 2, bytes 1 and 2 take part and byte 3 does not, so 10 against 11 is still
    // equal.
    EXPECT_TRUE(a == b);
    b.fDash.seg[2] = 4;
    EXPECT_TRUE(a.IsDifferent(b));

    // A dash count beyond 15 from a file compares the 16 bytes and no further.
    PenModel c = a;
    c.fDash.seg[0] = 255;
    PenModel d = c;
    EXPECT_TRUE(c == d);

    const auto differs = [&](auto change) {
        PenModel x = a;
        PenModel y = a;
        change(y);
        return x != y;
    };
    EXPECT_TRUE(differs([](PenModel& p) { p.SetWidth(2); }));
    EXPECT_TRUE(differs([](PenModel& p) { p.fAlignment = 2; }));
    EXPECT_TRUE(differs([](PenModel& p) { p.SetEndCap1(1); }));
    EXPECT_TRUE(differs([](PenModel& p) { p.fEndCapRatio[1] = 99; }));
    EXPECT_TRUE(differs([](PenModel& p) { p.fGreen = 0.5f; }));
    EXPECT_TRUE(differs([](PenModel& p) { p.fFillIndex = 7; }));
    EXPECT_FALSE(differs([](PenModel& p) { p.fFillReserved = 7; }));
}

// Every field counts, from the first byte to the last of the last field; the padding after it
// does not.
TEST(PenModel, SameBytesCoverEveryField)
{
    PenModel a(1, 2, 0.25f, 1.0f);
    a.SetWidth(1.5f);
    a.SetEndCaps(1, 2);
    a.fDash.seg[0] = 15;
    // b starts as a raw copy, so that the padding matches as well and the one change made is the
    // only difference.
    const auto sameAfter = [&](auto change) {
        PenModel b;
        std::memcpy(static_cast<void*>(&b), &a, sizeof a);
        change(b);
        return a.HasSameBytes(b);
    };
    EXPECT_TRUE(sameAfter([](PenModel&) {}));
    EXPECT_FALSE(sameAfter([](PenModel& p) { p.fRed = 0.5f; }));
    EXPECT_FALSE(sameAfter([](PenModel& p) { p.fFillReserved = 1; }));
    EXPECT_FALSE(sameAfter([](PenModel& p) { p.fAlignment = 3; }));
    EXPECT_FALSE(sameAfter([](PenModel& p) { p.SetWidth(2); }));
    EXPECT_FALSE(sameAfter([](PenModel& p) { p.fDash.seg[15] = 1; }));
    EXPECT_FALSE(sameAfter([](PenModel& p) { p.SetEndCap2(3); }));
    EXPECT_FALSE(sameAfter([](PenModel& p) { p.fEndCapRatio[1] = 99; }));
    const std::size_t end = offsetof(PenModel, fEndCapRatio) + sizeof a.fEndCapRatio;
    for (std::size_t at = end; at < sizeof(PenModel); ++at) {
        EXPECT_TRUE(sameAfter([at](PenModel& p) {
            reinterpret_cast<unsigned char*>(&p)[at] ^= 0xFF;
        })) << at;
    }
}

} // namespace
