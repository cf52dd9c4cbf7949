#include "engine/shapes/ShapeTestSupport.h"

#include "engine/fileio/ShapeStream.h"
#include "engine/fileio/TextCallback.h"
#include "engine/shapes/CQLLineShape.h"
#include "engine/stream/QLMemoryStream.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define QUILLON_FOOTPRINT_HOOKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUILLON_FOOTPRINT_HOOKS 1
#endif
#endif

#if defined(QUILLON_FOOTPRINT_HOOKS)
#include <pthread.h>
// The sanitizer runtime's hook call; not every compiler ships its header.
extern "C" int __sanitizer_install_malloc_and_free_hooks(
    void (*mallocHook)(const volatile void*, size_t), void (*freeHook)(const volatile void*));
#elif defined(__GLIBC__)
#include <malloc.h>
#endif

// What a line costs in memory once read: its own block and every block it keeps, each
// counted as the C library's allocator lays it out on 64-bit Linux (an 8-byte header, 16-byte
// granules, 32 bytes at least), so that the figure is the resident one of a release build.

namespace {

constexpr size_t kLineBudget = 350;

size_t ChunkBytes(size_t request)
{
    const size_t chunk = (request + 8 + 15) & ~size_t(15);
    return chunk < 32 ? 32 : chunk;
}

#if defined(QUILLON_FOOTPRINT_HOOKS)
// The blocks allocated on the counting thread while counting, less those freed since.
struct Block {
    const volatile void* fPointer;
    size_t fSize;
};
constexpr size_t kMaxBlocks = 4096;
Block gBlocks[kMaxBlocks];
size_t gBlockCount = 0;
bool gOverflow = false;
bool gCounting = false;
pthread_t gCountingThread;

bool OnCountingThread()
{
    return gCounting && pthread_equal(pthread_self(), gCountingThread);
}

void OnMalloc(const volatile void* pointer, size_t size)
{
    if (!OnCountingThread())
        return;
    if (gBlockCount == kMaxBlocks) {
        gOverflow = true;
        return;
    }
    gBlocks[gBlockCount++] = Block {pointer, size};
}

void OnFree(const volatile void* pointer)
{
    if (!OnCountingThread())
        return;
    for (size_t i = gBlockCount; i-- > 0;) {
        if (gBlocks[i].fPointer == pointer) {
            gBlocks[i] = Block {nullptr, 0};
            return;
        }
    }
}
#endif

constexpr size_t kUnknown = size_t(-1);

// The bytes still held, as chunks, of what work allocated, and how many blocks (kUnknown when
// this build cannot count them); false when this build cannot tell.
bool ResidentBytesOf(const std::function<void()>& work, size_t* bytes, size_t* blocks = nullptr)
{
#if defined(QUILLON_FOOTPRINT_HOOKS)
    static const bool installed = __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree) != 0;
    if (!installed)
        return false;
    gBlockCount = 0;
    gOverflow = false;
    gCountingThread = pthread_self();
    gCounting = true;
    work();
    gCounting = false;
    *bytes = 0;
    size_t live = 0;
    for (size_t i = 0; i < gBlockCount; ++i) {
        if (gBlocks[i].fPointer) {
            *bytes += ChunkBytes(gBlocks[i].fSize);
            ++live;
        }
    }
    if (blocks)
        *blocks = live;
    return !gOverflow;
#elif defined(__GLIBC__)
    const size_t before = mallinfo2().uordblks;
    work();
    *bytes = mallinfo2().uordblks - before;
    if (blocks)
        *blocks = kUnknown;
    return true;
#else
    (void)work;
    (void)bytes;
    return false;
#endif
}

std::unique_ptr<CQLLineShape> PlainLine(int n)
{
    const CoordPoint a(float(n), float(2 * n)), b(float(n + 5), float(2 * n + 3));
    return std::make_unique<CQLLineShape>(&a, &b, nullptr, 1);
}

struct LineCase {
    const char* fName;
    std::function<void(CQLLineShape&)> fPrepare;
};

} // namespace

TEST(LineFootprintTest, LinesReadFromAStreamStayWithinTheirBudget)
{
    const LineCase cases[] = {
        {"plain", [](CQLLineShape&) {}},
        // The record asks for object information but every text is empty: nothing is kept.
        {"empty object information", [](CQLLineShape& line) { line.SetObjectInfoPresent(true); }},
        {"end marks and a dash",
            [](CQLLineShape& line) {
                line.SetPenEndCap1(3);
                line.SetPenEndCap2Ratio(1.5);
                DashStyle dash;
                dash.seg[0] = 2;
                dash.seg[1] = 4;
                dash.seg[2] = 2;
                line.SetPenDash(dash);
            }},
    };
    constexpr int kLines = 16;
    {
        // Whatever the reader sets up once is not the lines' cost.
        auto line = PlainLine(0);
        QLMemoryStream warm;
        line->WriteToStream(&warm);
        warm.SetMarker(0, kFromStart);
        delete ReadShapeFromStream(&warm, nullptr, nullptr, nullptr, nullptr, NoTextCallback());
    }
    size_t plainPerLine = 0;
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.fName);
        std::vector<std::unique_ptr<CQLLineShape>> written;
        TDynamicArray<CQLShape*> list;
        for (int n = 0; n < kLines; ++n) {
            written.push_back(PlainLine(n));
            c.fPrepare(*written.back());
            list.Append(written.back().get());
        }
        QLMemoryStream stream;
        WriteShapeArray(&stream, list, nullptr);
        stream.SetMarker(0, kFromStart);
        uint64_t count = 0;
        stream >> count;
        ASSERT_EQ(count, uint64_t(kLines));

        std::vector<std::unique_ptr<CQLShape>> read;
        read.reserve(kLines);
        size_t bytes = 0, blocks = 0;
        const bool measured = ResidentBytesOf(
            [&] {
                for (int n = 0; n < kLines; ++n)
                    read.emplace_back(ReadShapeFromStream(
                        &stream, nullptr, nullptr, nullptr, nullptr, NoTextCallback()));
            },
            &bytes, &blocks);
        if (!measured)
            GTEST_SKIP() << "this build cannot count its allocations";
        ASSERT_EQ(read.size(), size_t(kLines));
        for (const auto& shape : read) {
            ASSERT_NE(dynamic_cast<CQLLineShape*>(shape.get()), nullptr);
            EXPECT_FALSE(shape->HasObjectInfo());
        }
        const size_t perLine = bytes / kLines;
        EXPECT_LE(perLine, kLineBudget) << "sizeof " << sizeof(CQLLineShape);
        // Each line keeps its own block and nothing else.
        if (blocks != kUnknown) {
            EXPECT_EQ(blocks, size_t(kLines));
        }
        EXPECT_GE(perLine, ChunkBytes(sizeof(CQLLineShape)));
        if (plainPerLine == 0)
            plainPerLine = perLine;
        // Neither the pen's settings nor an empty information record costs a block of its own.
        EXPECT_EQ(perLine, plainPerLine);
    }
}

TEST(LineFootprintTest, ACopyHoldsNoMoreThanTheLine)
{
    auto line = PlainLine(1);
    std::unique_ptr<CQLLineShape> copy;
    size_t bytes = 0;
    if (!ResidentBytesOf([&] { copy = std::make_unique<CQLLineShape>(*line); }, &bytes))
        GTEST_SKIP() << "this build cannot count its allocations";
    EXPECT_EQ(bytes, ChunkBytes(sizeof(CQLLineShape)));

    // Object information is kept out of line, by the copy too, and only while there is some.
    line->SetObjectInfoField("Pipe", 1);
    std::unique_ptr<CQLLineShape> informed;
    ASSERT_TRUE(ResidentBytesOf([&] { informed = std::make_unique<CQLLineShape>(*line); }, &bytes));
    EXPECT_GT(bytes, ChunkBytes(sizeof(CQLLineShape)));
    EXPECT_EQ(informed->GetObjectInfoField(1), "Pipe");
    informed->StoreObjectInfoField(1, "");
    informed->SetObjectInfoPresent(false);
    EXPECT_FALSE(informed->HasObjectInfo());
    EXPECT_EQ(informed->fObjectInfo, nullptr);
    EXPECT_EQ(line->GetObjectInfoField(1), "Pipe");
}
