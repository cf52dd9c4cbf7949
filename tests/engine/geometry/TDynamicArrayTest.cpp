/*
 * Checks the capacity, count and zero-filling of TDynamicArray, and how it behaves when memory
 * runs out. Slots between fCount and fAllocated must read as zero after every operation checked
 * for it. Out-of-memory cases replace the global dynamic_array::gRealloc with an allocator that
 * refuses requests above a limit, and the fixture puts the saved function back after each test. A
 * failed operation must throw and leave the array as it was.
 */
#include "engine/geometry/TDynamicArray.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// Fails every allocation above a byte limit, counting the attempts.
struct FailingAllocator {
    static inline size_t limit = SIZE_MAX;
    static inline int attempts = 0;
    static inline std::vector<size_t> sizes;
    static void* Realloc(void* block, size_t bytes)
    {
        ++attempts;
        sizes.push_back(bytes);
        // Returning null without calling realloc leaves the old block intact, just as a real
        // realloc failure does.
        return bytes > limit ? nullptr : std::realloc(block, bytes);
    }
};

class TDynamicArrayTest : public ::testing::Test {
protected:
    // gRealloc is global, so without this the limit would carry over into later tests.
    void TearDown() override { dynamic_array::gRealloc = saved; }
    // The counters are static and outlive a test, so they are reset together with the limit.
    // Arrays that need normal memory must be filled before this call.
    void FailAbove(size_t bytes)
    {
        FailingAllocator::limit = bytes;
        FailingAllocator::attempts = 0;
        FailingAllocator::sizes.clear();
        dynamic_array::gRealloc = FailingAllocator::Realloc;
    }
    dynamic_array::ReallocFunction saved = dynamic_array::gRealloc;
};

// Looks past fCount up to the capacity, reading fHandle directly because the slots there are not
// elements yet.
bool AllZeroFrom(const TDynamicArray<int>& a, uint64_t from)
{
    for (uint64_t i = from; i < a.fAllocated; ++i)
        if (a.fHandle[i] != 0)
            return false;
    return true;
}

TEST_F(TDynamicArrayTest, AppendGrowsByHalfPlusFour)
{
    TDynamicArray<int> a;
    // Even an empty array has a non-null handle.
    EXPECT_NE(a.fHandle, nullptr);
    EXPECT_EQ(a.fCount, 0u);
    EXPECT_EQ(a.fAllocated, 0u);

    std::vector<uint64_t> capacities;
    for (int i = 0; i < 14; ++i) {
        int* stored = a.Append(i + 1);
        EXPECT_EQ(*stored, i + 1);
        capacities.push_back(a.fAllocated);
    }
    // First append: 1 * 3 / 2 + 4 = 5; sixth: 6 * 3 / 2 + 4 = 13; fourteenth: 14 * 3 / 2 + 4 = 25.
    EXPECT_EQ(capacities[0], 5u);
    EXPECT_EQ(capacities[4], 5u);
    EXPECT_EQ(capacities[5], 13u);
    EXPECT_EQ(capacities[12], 13u);
    EXPECT_EQ(capacities[13], 25u);
    EXPECT_EQ(a.fCount, 14u);
    EXPECT_TRUE(AllZeroFrom(a, a.fCount));
}

TEST_F(TDynamicArrayTest, SetCountExposesZeroedSlotsAndKeepsBuffer)
{
    TDynamicArray<int> a;
    a.SetCount(10);
    for (uint64_t i = 0; i < 10; ++i)
        a[i] = int(i + 100);
    a.SetCount(3);
    EXPECT_EQ(a.fCount, 3u);
    // Shrinking clears the abandoned slots, so growing again below shows 0 and not the old values
    // 103 to 109.
    EXPECT_TRUE(AllZeroFrom(a, 3));
    a.SetCount(10);
    EXPECT_EQ(a[2], 102);
    for (uint64_t i = 3; i < 10; ++i)
        EXPECT_EQ(a[i], 0) << i;

    const uint64_t capacity = a.fAllocated;
    a.SetCount(0);
    EXPECT_EQ(a.fCount, 0u);
    EXPECT_EQ(a.fAllocated, capacity);
    EXPECT_TRUE(AllZeroFrom(a, 0));
}

TEST_F(TDynamicArrayTest, GrowReserveAndShrink)
{
    TDynamicArray<double> a;
    // The argument is an index that must become valid, not a number to add: the count becomes 7 +
    // 1 and the capacity 7 * 3 / 2 + 4 = 14.
    a.Grow(7);
    EXPECT_EQ(a.fCount, 8u);
    EXPECT_EQ(a.fAllocated, 14u);
    a.Grow(2); // within the capacity: only the count moves
    EXPECT_EQ(a.fCount, 3u);
    EXPECT_EQ(a.fAllocated, 14u);

    a.Reserve(13);
    EXPECT_EQ(a.fAllocated, 14u);
    // Reserve also needs room beyond its argument: 13 fits in 14 slots, but 14 does not and grows
    // to 14 * 3 / 2 + 4 = 25.
    a.Reserve(14);
    EXPECT_EQ(a.fAllocated, 25u);
    EXPECT_EQ(a.fCount, 3u);

    a.ShrinkToFit();
    EXPECT_EQ(a.fAllocated, 3u);
    a.SetCount(0);
    a.ShrinkToFit();
    EXPECT_EQ(a.fAllocated, 0u);
    EXPECT_NE(a.fHandle, nullptr);
}

TEST_F(TDynamicArrayTest, AtThrowsPlainIntegerBeyondCount)
{
    TDynamicArray<int> a;
    a.Append(4);
    a.Append(5);
    EXPECT_EQ(a.At(1), 5);
    try {
        a.At(2);
        FAIL() << "no exception";
    } catch (int code) {
        EXPECT_EQ(code, -50);
    }
}

TEST_F(TDynamicArrayTest, CopyAndAssignmentTakeTheWholeCapacity)
{
    TDynamicArray<int> a;
    for (int i = 0; i < 6; ++i)
        a.Append(i + 1);
    TDynamicArray<int> copy(a);
    EXPECT_EQ(copy.fCount, 6u);
    EXPECT_EQ(copy.fAllocated, 13u);
    EXPECT_NE(copy.fHandle, a.fHandle);
    EXPECT_EQ(copy[5], 6);
    EXPECT_TRUE(AllZeroFrom(copy, 6));

    TDynamicArray<int> assigned;
    // The target starts out larger than the source, so this also shows that assignment reduces the
    // capacity to 13.
    assigned.SetCount(40);
    assigned[39] = 9;
    assigned = a;
    EXPECT_EQ(assigned.fCount, 6u);
    EXPECT_EQ(assigned.fAllocated, 13u);
    EXPECT_EQ(assigned[0], 1);
    EXPECT_TRUE(AllZeroFrom(assigned, 6));

    TDynamicArray<int> empty;
    assigned = empty;
    EXPECT_EQ(assigned.fCount, 0u);
    EXPECT_EQ(assigned.fAllocated, 0u);
    assigned = assigned;
    EXPECT_EQ(assigned.fAllocated, 0u);
}

TEST_F(TDynamicArrayTest, AppendOfItsOwnElementSurvivesTheMove)
{
    struct Record {
        float a, b, c, d;
        int32_t e, f, g;
    };
    TDynamicArray<Record> a;
    for (int i = 0; i < 5; ++i)
        a.Append(Record {float(i), 0, 0, 0, i, 0, 0});
    // The array must be exactly full, so that the append has to reallocate while its argument
    // still refers to an element in the old block.
    ASSERT_EQ(a.fCount, a.fAllocated);
    const Record* stored = a.Append(a[3]);
    EXPECT_EQ(stored->e, 3);
    EXPECT_EQ(stored->a, 3.0f);
}

TEST_F(TDynamicArrayTest, FailedGrowthRetriesHalfwayThenThrows108)
{
    TDynamicArray<int> a;
    a.SetCount(2); // capacity 7
    a[0] = 11;

    // 100 * 3 / 2 + 4 = 154 slots fails; retries at 127, 113, 106, 103, 101 slots.
    FailAbove(110 * sizeof(int));
    a.SetCount(100);
    EXPECT_EQ(a.fAllocated, 106u);
    EXPECT_EQ(a.fCount, 100u);
    EXPECT_EQ(FailingAllocator::sizes,
        (std::vector<size_t> {
            154 * sizeof(int), 127 * sizeof(int), 113 * sizeof(int), 106 * sizeof(int)}));
    EXPECT_EQ(a[0], 11);
    EXPECT_TRUE(AllZeroFrom(a, 1));

    // Nothing fits: every retry fails down to n + 1 slots, then -108 with the array unchanged.
    const int* handle = a.fHandle;
    // For 200 the requests shrink from 304 slots to 201, and the last of them is checked below.
    FailAbove(0);
    try {
        a.SetCount(200);
        FAIL() << "no exception";
    } catch (const LException& e) {
        EXPECT_EQ(e.GetErrorCode(), -108);
    }
    EXPECT_EQ(FailingAllocator::sizes.back(), 201 * sizeof(int));
    EXPECT_EQ(a.fHandle, handle);
    EXPECT_EQ(a.fCount, 100u);
    EXPECT_EQ(a.fAllocated, 106u);
}

TEST_F(TDynamicArrayTest, SingleAttemptOperationsThrow108AndLeaveTheArray)
{
    TDynamicArray<int> a;
    a.Append(1);
    TDynamicArray<int> big;
    big.SetCount(1000);
    // 64 bytes are 16 ints, enough for the five slots of a but not for any request below.
    FailAbove(64);

    // Another exception type is not caught here and fails the test by escaping.
    auto expect108 = [](auto&& operation) {
        try {
            operation();
            ADD_FAILURE() << "no exception";
        } catch (const LException& e) {
            EXPECT_EQ(e.GetErrorCode(), -108);
        }
    };
    expect108([&] { a.Reserve(100); });
    expect108([&] { a.Grow(100); });
    expect108([&] { a = big; });
    expect108([&] { TDynamicArray<int> copy(big); });
    EXPECT_EQ(a.fCount, 1u);
    EXPECT_EQ(a.fAllocated, 5u);
    EXPECT_EQ(a[0], 1);

    // A capacity that cannot even be addressed fails the same way, without allocating.
    dynamic_array::gRealloc = saved;
    expect108([&] { a.SetCount(UINT64_MAX / 2); });
    expect108([&] { a.Grow(UINT64_MAX - 1); });
    EXPECT_EQ(a.fAllocated, 5u);
}

} // namespace
