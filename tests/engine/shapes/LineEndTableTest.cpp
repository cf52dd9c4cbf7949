/*
 * Holds the expected size of each end mark at the listed pen weights and compares
 * LookupEndCapStyle against it. Further tests cover the fallback for other weights and codes, and
 * GetEndMarksExtent, which takes the larger side of each mark times its ratio and returns the
 * greater of the two ends. The cells in a row and the entries of kWeights run in parallel, so they
 * must be changed together.
 */
#include "engine/shapes/LineEnds.h"
#include "engine/stream/PenModel.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

// The marks as length/width/inset for the pen weights 1 to 13 and 16.
struct TableRow {
    int code, kind, variant;
    const char* sizes;
};
// Adjacent string pieces join into one, so the space at the end of a piece keeps two cells apart.
// Code 11 does not grow steadily, with 7 at weight 7 but 5 at weight 8 and 6 at weight 12, and the
// test holds the lookup to exactly these numbers.
const TableRow kRows[] = {
    {1, 1, 1,
        "5/3/0 6/4/0 7/4/0 9/6/0 11/7/0 13/8/0 15/10/0 17/11/0 19/12/0 21/13/0 24/15/0 26/17/0 "
        "27/18/0 34/23/0"},
    {2, 1, 2,
        "5/3/0 6/4/0 7/4/0 9/6/0 11/7/0 13/8/0 15/10/0 17/11/0 19/12/0 21/13/0 24/15/0 26/17/0 "
        "27/18/0 34/23/0"},
    {3, 1, 1,
        "9/3/2 10/3/2 13/4/3 18/5/3 22/6/4 27/7/4 31/8/5 36/9/6 40/11/7 44/12/8 49/13/9 53/14/9 "
        "58/15/10 71/18/12"},
    {4, 1, 2,
        "9/3/2 10/3/2 13/4/3 18/5/3 22/6/4 27/7/4 31/8/5 36/9/6 40/11/7 44/12/8 49/13/9 53/14/9 "
        "58/15/10 71/18/12"},
    {5, 1, 1,
        "9/3/0 10/3/0 13/4/0 18/5/0 22/6/0 27/7/0 31/8/0 36/9/0 40/11/0 44/12/0 49/13/0 53/14/0 "
        "58/15/0 71/18/0"},
    {6, 1, 2,
        "9/3/0 10/3/0 13/4/0 18/5/0 22/6/0 27/7/0 31/8/0 36/9/0 40/11/0 44/12/0 49/13/0 53/14/0 "
        "58/15/0 71/18/0"},
    {7, 3, 1,
        "2/2/2 2/2/2 2/2/2 3/3/3 4/4/4 4/4/4 5/5/5 5/5/5 6/6/6 6/6/6 7/7/7 8/8/8 8/8/8 10/10/10"},
    {8, 3, 2,
        "2/2/2 2/2/2 2/2/2 3/3/3 4/4/4 4/4/4 5/5/5 5/5/5 6/6/6 6/6/6 7/7/7 8/8/8 8/8/8 10/10/10"},
    {9, 3, 1,
        "4/4/4 4/4/4 5/5/5 6/6/6 8/8/8 9/9/9 10/10/10 11/11/11 12/12/12 13/13/13 15/15/15 16/16/16 "
        "17/17/17 21/21/21"},
    {10, 3, 2,
        "4/4/4 4/4/4 5/5/5 6/6/6 8/8/8 9/9/9 10/10/10 11/11/11 12/12/12 13/13/13 15/15/15 16/16/16 "
        "17/17/17 21/21/21"},
    {11, 4, 0,
        "3/3/3 3/3/3 3/3/3 3/3/3 4/4/4 4/4/4 7/7/7 5/5/5 9/9/9 10/10/10 11/11/11 6/6/6 13/13/13 "
        "8/8/8"},
    {12, 4, 0,
        "9/9/9 9/9/9 9/9/9 10/10/10 11/11/11 12/12/12 13/13/13 14/14/14 16/16/16 17/17/17 18/18/18 "
        "19/19/19 20/20/20 25/25/25"},
    {13, 5, 0,
        "9/9/9 9/9/9 9/9/9 10/10/10 11/11/11 12/12/12 13/13/13 14/14/14 16/16/16 17/17/17 18/18/18 "
        "19/19/19 20/20/20 25/25/25"},
    {14, 6, 8,
        "9/3/0 10/3/0 13/4/0 18/5/0 22/6/0 27/7/0 31/8/0 36/9/0 40/11/0 44/12/0 49/13/0 53/14/0 "
        "58/15/0 71/18/0"},
    {15, 6, 4,
        "9/3/0 10/3/0 13/4/0 18/5/0 22/6/0 27/7/0 31/8/0 36/9/0 40/11/0 44/12/0 49/13/0 53/14/0 "
        "58/15/0 71/18/0"},
};
const int kWeights[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 16};

TEST(LineEndTableTest, EveryRowAsTabled)
{
    for (const TableRow& row : kRows) {
        std::istringstream sizes(row.sizes);
        for (int weight : kWeights) {
            std::string cell;
            sizes >> cell;
            int length = 0, width = 0, inset = 0;
            // A row with too few cells leaves the text empty, so the result is not 3 and the test
            // stops here rather than comparing zeros.
            ASSERT_EQ(std::sscanf(cell.c_str(), "%d/%d/%d", &length, &width, &inset), 3);
            const EndCapStyle& s = LookupEndCapStyle(row.code, weight);
            SCOPED_TRACE(testing::Message() << "code " << row.code << " weight " << weight);
            // A lookup that fell back to the weight-1 rows would show here even where the sizes
            // agree, as for code 7 at weights 1 and 2.
            EXPECT_EQ(s.fWeight, weight);
            EXPECT_EQ(s.fKind, row.kind);
            EXPECT_EQ(s.fVariant, row.variant);
            EXPECT_EQ(s.fLength, length);
            EXPECT_EQ(s.fWidth, width);
            EXPECT_EQ(s.fInset, inset);
            EXPECT_EQ(s.fZero1, 0);
            EXPECT_EQ(s.fZero2, 0);
        }
    }
}

TEST(LineEndTableTest, Lookups)
{
    const EndCapStyle& big = LookupEndCapStyle(3, 16);
    EXPECT_EQ(big.fLength, 71);
    EXPECT_EQ(big.fWidth, 18);
    EXPECT_EQ(big.fInset, 12);

    // Weights without a group of their own use the weight-1 rows.
    for (int weight : {0, 14, 15, 17, -3}) {
        // Weight 14 does not borrow from its neighbour 13, which would give a length of 58.
        const EndCapStyle& s = LookupEndCapStyle(3, weight);
        EXPECT_EQ(s.fWeight, 1) << weight;
        EXPECT_EQ(s.fLength, 9) << weight;
    }

    // Code 0 and codes outside 1 to 15 have no mark.
    for (int code : {0, -1, -128, 16, 127, 1000}) {
        const EndCapStyle& s = LookupEndCapStyle(code, 4);
        EXPECT_EQ(s.fKind, 0) << code;
        EXPECT_EQ(s.fLength, 0) << code;
        EXPECT_EQ(s.fWidth, 0) << code;
    }
}

TEST(LineEndTableTest, ReachOfTheMarks)
{
    PenModel pen;
    pen.SetWidth(1);
    EXPECT_EQ(GetEndMarksExtent(pen), 0);

    pen.SetEndCaps(1, 0);
    pen.SetEndCap1Ratio(2.0f);
    EXPECT_FLOAT_EQ(GetEndMarksExtent(pen), 10); // max(5, 3) x 2

    // The first end still has ratio 2 and reaches 10, so the 9 of the second end does not count
    // until its ratio makes it 13.5.
    pen.SetEndCaps(1, 3); // code 3 at ratio 1: max(9, 3)
    EXPECT_FLOAT_EQ(GetEndMarksExtent(pen), 10);
    pen.SetEndCap2Ratio(1.5f);
    EXPECT_FLOAT_EQ(GetEndMarksExtent(pen), 13.5f);

    // Rounding 16.7 up to 17 would land on a weight without rows and give 9 rather than 71.
    pen.SetWidth(16.7f); // the weight is the width truncated
    pen.SetEndCaps(0, 3);
    pen.SetEndCap2Ratio(1);
    EXPECT_FLOAT_EQ(GetEndMarksExtent(pen), 71);

    // Codes out of range get a style of length and width 0, so neither end adds any reach.
    pen.SetEndCaps(-5, 20); // codes from damaged files
    EXPECT_EQ(GetEndMarksExtent(pen), 0);
}

} // namespace
