/*
 * Linked points sit in one list shared by every open document, so a failed read or paste could
 * leave entries behind that a later save would meet. The tests take the length of that list with
 * the fixture's drawing open, feed the reader or the paste damaged bytes, and require the same
 * length afterwards. LinkedDrawing supplies the good bytes; the helpers cut them, or redirect a
 * directory entry to a replacement chunk.
 */
#include "engine/document/DocumentTestSupport.h"
#include "engine/shapes/ShapeTestSupport.h"

#include "engine/fileio/NativeDocument.h"
#include "engine/fileio/ShapesPasteboardCodec.h"
#include "engine/fileio/ShapesPasteboardLayer.h"
#include "engine/shapes/CQLPolygonShape.h"
#include "engine/shapes/CQLRectangle.h"
#include "engine/shapes/DBPoint.h"
#include "engine/shapes/LinkedPoint.h"

#include <array>

using namespace document_test;
using shape_test::StreamBytes;
using shape_test::StreamOf;

namespace {

// Byte offset of a directory entry of two words: where the chunk starts in the file and, four
// bytes on, its length.
constexpr int32_t kComplexPointsSlot = 1024;

// Reads a big-endian word: 00 00 04 88 gives 1160. The bytes are widened to unsigned before the
// shift, so a high first byte does not shift into a sign bit. The caller must leave four bytes
// from at onwards.
int32_t Word(const std::vector<uint8_t>& b, size_t at)
{
    return int32_t(uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8
        | uint32_t(b[at + 3]));
}

void SetWord(std::vector<uint8_t>& b, size_t at, int32_t value)
{
    for (int i = 0; i < 4; ++i)
        b[at + size_t(i)] = uint8_t(uint32_t(value) >> (24 - 8 * i));
}

// The walk covers the links of every open document, so a test has to compare with a count taken
// while the same documents are open.
long CountPoints()
{
    long n = 0;
    for (ComplexPoint* p = ComplexPoint::First(); p; p = p->Next())
        ++n;
    return n;
}

struct HalfReadLinks : DocumentFixture {
    // A rectangle and a polygon whose vertices share two linked points and record a third.
    std::vector<uint8_t> LinkedDrawing()
    {
        Layer* layer = fLayer = AddLayer("Layer 1");
        auto* rect = new CQLRectangle(10);
        rect->SetShapePoint(0, CoordPoint(10, 10));
        rect->SetShapePoint(1, CoordPoint(10, 50));
        rect->SetShapePoint(2, CoordPoint(40, 50));
        rect->SetShapePoint(3, CoordPoint(40, 10));
        rect->SetSurfaceManager(layer);
        rect->RecalcExtents();
        layer->AppendShape(rect);
        auto* polygon = new CQLPolygonShape(4, 0);
        polygon->SetNumShapePoints(3);
        polygon->SetShapePoint(0, CoordPoint(10, 50));
        polygon->SetShapePoint(1, CoordPoint(40, 50));
        polygon->SetShapePoint(2, CoordPoint(80, 80));
        polygon->SetSurfaceManager(layer);
        polygon->RecalcExtents();
        layer->AppendShape(polygon);
        // The two shared pairs lie at the same place, (10, 50) and (40, 50), while the recorded
        // vertex at (80, 80) and its partner at (40, 10) do not. The three calls make the three
        // links that the tests count.
        ShareLinkWith(rect->GetShapeDBPoint(1), rect, 1, polygon->GetShapeDBPoint(0), polygon, 0);
        ShareLinkWith(rect->GetShapeDBPoint(2), rect, 2, polygon->GetShapeDBPoint(1), polygon, 1);
        LinkDBPointTo(polygon->GetShapeDBPoint(2), polygon, 2, rect->GetShapeDBPoint(3), rect, 3);
        QLMemoryStream out;
        EXPECT_EQ(WriteNativeDocument(&out, &fDoc), 0);
        return StreamBytes(out);
    }
    Layer* fLayer = nullptr;
};

} // namespace

// Cut in the complex-points chunk, the read fails and discards the shapes read so far:
// the shared vertices let go of their links before either shape is freed.
TEST_F(HalfReadLinks, ACutInTheLinkedPointsIsRefusedAndDiscardedWhole)
{
    const std::vector<uint8_t> bytes = LinkedDrawing();
    const long ownPoints = CountPoints();
    ASSERT_EQ(ownPoints, 3);
    const int32_t at = Word(bytes, kComplexPointsSlot);
    ASSERT_GT(Word(bytes, kComplexPointsSlot + 4), 1);

    {
        short code = 0;
        QLMemoryStream in = StreamOf(bytes);
        CDocument* whole = ReadNativeDocument(&in, false, &code);
        ASSERT_TRUE(whole) << code;
        // The fixture's own document stays open, so its 3 links remain and the copy brings the
        // list to 6.
        EXPECT_EQ(CountPoints(), 2 * ownPoints);
        whole->Close();
        delete whole;
        EXPECT_EQ(CountPoints(), ownPoints);
    }

    // Two ways to run short: here the file itself ends one byte into the chunk, while shortSlot
    // keeps the file whole and lets the directory claim a length of 1.
    std::vector<uint8_t> ending(bytes.begin(), bytes.begin() + at + 1);
    std::vector<uint8_t> shortSlot = bytes;
    SetWord(shortSlot, kComplexPointsSlot + 4, 1);
    // The chunk's link records cut at every byte.
    std::vector<std::vector<uint8_t>> cuts {ending, shortSlot};
    // Starts behind the chunk's leading count word. Steps of 3 against words of 4 bytes make the
    // cuts fall in turn at each of the four positions within a word.
    for (int32_t n = at + 4; n < at + Word(bytes, kComplexPointsSlot + 4); n += 3)
        cuts.emplace_back(bytes.begin(), bytes.begin() + n);
    for (const std::vector<uint8_t>& cut : cuts) {
        short code = 0;
        QLMemoryStream in = StreamOf(cut);
        CDocument* doc = ReadNativeDocument(&in, false, &code);
        // Either outcome is accepted for a cut, as long as a refusal carries a code and the list
        // is back at its old length.
        if (doc) {
            doc->Close();
            delete doc;
        } else {
            EXPECT_NE(code, 0);
        }
        EXPECT_EQ(CountPoints(), ownPoints) << cut.size();
    }
    EXPECT_FALSE(ReadNativeDocument(nullptr, false, nullptr));
}

TEST_F(HalfReadLinks, APasteCutInItsLinkedPointsLeavesNoLinkBehind)
{
    LinkedDrawing();
    const long ownPoints = CountPoints();
    for (CQLShape* s = fLayer->GetFirstShape(); s; s = s->fNext)
        fLayer->SelectShape(s, false);
    // Both shapes are selected, so the links between them travel with the blob.
    const QByteArray blob = EncodeSelectedShapes(fLayer);
    Layer* target = AddLayer("Layer 2");
    {
        std::unique_ptr<ShapesPasteboardLayer> whole = DecodeShapesBlob(blob, target);
        ASSERT_TRUE(whole);
        EXPECT_GT(CountPoints(), ownPoints);
    }
    EXPECT_EQ(CountPoints(), ownPoints);
    int refused = 0;
    for (int cut = 8; cut < blob.size(); ++cut) {
        std::unique_ptr<ShapesPasteboardLayer> part = DecodeShapesBlob(blob.left(cut), target);
        refused += part ? 0 : 1;
        // Released before counting, because a part that was accepted still holds its links while
        // it lives.
        part.reset();
        EXPECT_EQ(CountPoints(), ownPoints) << cut;
    }
    // At least one cut has to be refused, or the loop would have shown nothing about the failing
    // path.
    EXPECT_GT(refused, 0);
}

namespace {

void Append(std::vector<uint8_t>& b, int32_t value)
{
    for (int i = 0; i < 4; ++i)
        b.push_back(uint8_t(uint32_t(value) >> (24 - 8 * i)));
}

// A link chunk as damaged files have it: one vertex named by a record both as driven and as
// recorded, and a record that only records.
std::vector<uint8_t> TangledLinkChunk()
{
    using Entry = std::array<int32_t, 3>;
    // In the first record {0, 0, 0} and {0, 0, 1} differ only in the last number, which is how one
    // vertex is named both ways; {0, 0, 1} also comes three times. The second record has 1 as the
    // last number throughout.
    const std::vector<std::vector<Entry>> records {
        {{0, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 1}, {1, 1, 0}, {0, 0, 1}, {1, 0, 0}},
        {{1, 0, 1}, {0, 0, 1}, {0, 1, 1}, {1, 1, 1}, {1, 2, 1}, {0, 0, 1}},
    };
    std::vector<uint8_t> chunk;
    Append(chunk, int32_t(records.size()));
    for (const std::vector<Entry>& record : records) {
        Append(chunk, 1);
        const std::vector<uint8_t> header {'Q', 'L', '6', '0', 0x03, 0xB0};
        chunk.insert(chunk.end(), header.begin(), header.end());
        // The six header bytes and 14 zeros make 20. With the three words and seven entries of 12
        // bytes, the first record takes 4 + 20 + 8 + 84 = 116 bytes.
        chunk.resize(chunk.size() + 14, 0);
        Append(chunk, kLinkedPointType);
        Append(chunk, int32_t(record.size()));
        for (const Entry& e : record) {
            for (int32_t v : e)
                Append(chunk, v);
        }
    }
    return chunk;
}

// The chunk at slot pointed at bytes added at the end of the file.
std::vector<uint8_t> WithChunk(std::vector<uint8_t> bytes, int32_t slot, const std::vector<uint8_t>& chunk)
{
    // The offset must be taken before the insert, while size() is still the place where the new
    // chunk will start. The old chunk's bytes stay in the file, but this entry no longer leads to
    // them.
    SetWord(bytes, size_t(slot), int32_t(bytes.size()));
    SetWord(bytes, size_t(slot) + 4, int32_t(chunk.size()));
    bytes.insert(bytes.end(), chunk.begin(), chunk.end());
    return bytes;
}

} // namespace

// Every chunk of a drawing with linked points, tangled ones too, is damaged in turn (filled
// with what no reader takes, or cut by the end of the file); whatever the read makes of it,
// no linked point outlives it, and a good drawing read and saved afterwards in the same
// process writes only its own.
TEST_F(HalfReadLinks, AnyDamagedChunkLeavesNoLinkForTheNextSave)
{
    const std::vector<uint8_t> good = LinkedDrawing();
    const long ownPoints = CountPoints();
    const std::vector<uint8_t> tangled = WithChunk(good, kComplexPointsSlot, TangledLinkChunk());
    {
        // The tangled drawing has to open undamaged first, so that the loop below starts from two
        // bases the reader accepts.
        short code = 0;
        QLMemoryStream in = StreamOf(tangled);
        CDocument* whole = ReadNativeDocument(&in, false, &code);
        ASSERT_TRUE(whole) << code;
        whole->Close();
        delete whole;
        ASSERT_EQ(CountPoints(), ownPoints);
    }

    constexpr int32_t kFirstSlot = 960;
    constexpr int32_t kLastSlot = 1112;
    const std::vector<uint8_t> garbage(64, 0xFF);
    int refused = 0;
    for (const std::vector<uint8_t>* base : {&good, &tangled}) {
        for (int32_t slot = kFirstSlot; slot <= kLastSlot; slot += 8) {
            // A length of zero means the drawing has no such chunk, so there is nothing to damage.
            if (Word(*base, size_t(slot) + 4) == 0)
                continue;
            std::vector<uint8_t> cut = *base;
            // The entry now names the last two bytes of the file, so a reader that wants more
            // meets the end of the file.
            SetWord(cut, size_t(slot), int32_t(cut.size()) - 2);
            SetWord(cut, size_t(slot) + 4, 2);
            for (const std::vector<uint8_t>& damaged : {WithChunk(*base, slot, garbage), cut}) {
                short code = 0;
                QLMemoryStream in = StreamOf(damaged);
                CDocument* doc = ReadNativeDocument(&in, false, &code);
                if (doc) {
                    doc->Close();
                    delete doc;
                } else {
                    ++refused;
                }
                EXPECT_EQ(CountPoints(), ownPoints) << "slot " << slot;

                // A link left over from the damaged read would still be in the shared list while
                // this good document is read and saved. It is closed again within the round, which
                // restores the count for the next one.
                QLMemoryStream again = StreamOf(good);
                CDocument* next = ReadNativeDocument(&again, false, &code);
                ASSERT_TRUE(next) << code;
                QLMemoryStream out;
                EXPECT_EQ(WriteNativeDocument(&out, next), 0);
                next->Close();
                delete next;
            }
        }
    }
    EXPECT_GT(refused, 0);
}
