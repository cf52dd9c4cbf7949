/*
 * Writes shapes to memory streams and reads them back, checking that list order, owners, links,
 * group members and object info survive, and that damaged or shortened streams are repaired or
 * refused. Owners and links name other shapes, so after a read they must lead to the new objects.
 * The table from identity to shape and the mapping from type id to class are therefore tested
 * first by themselves. The fixture holds the layer that receives the shapes, while write indices
 * are shared between tests and have to be cleared. The last test covers chunks reached through
 * slots of offset and length.
 */
#include "engine/shapes/ShapeTestSupport.h"

#include "engine/dimensions/CQLDimStr.h"
#include "engine/document/Layer.h"
#include "engine/fileio/ShapeFactory.h"
#include "engine/fileio/ShapeStream.h"
#include "engine/fileio/StreamChunk.h"
#include "engine/geometry/LException.h"
#include "engine/shapes/CQLGroupShape.h"
#include "engine/shapes/CQLLineShape.h"
#include "engine/shapes/HashTable.h"
#include "engine/shapes/LinkedPoint.h"

#include <memory>

using namespace shape_test;

namespace {

// The result is a bare number in pointer form, which the tests only compare. It must not be
// dereferenced, but it lets thousands of table entries be told apart without building a shape for
// each.
CQLShape* Fake(uintptr_t v)
{
    return reinterpret_cast<CQLShape*>(v);
}

// The caller gets a raw pointer and has to give it an owner: a layer it is appended to, or a
// unique_ptr where the line stays outside any layer.
CQLLineShape* NewLine(float v0, float h0, float v1, float h1)
{
    CoordPoint p(v0, h0), q(v1, h1);
    PenModel pen;
    return new CQLLineShape(&p, &q, &pen, 0);
}

struct ShapeStreamLayer : ::testing::Test {
    ~ShapeStreamLayer() override { Layer::Clear(&layer, true, true); }

    // Empties the layer written, then reads what was written into this fixture's layer.
    TDynamicArray<CQLShape*> ReadBack(Layer& written, QLMemoryStream& out)
    {
        // The source goes first, so a link that still matches a shape in the result must have been
        // resolved to a new object and cannot be a leftover address.
        Layer::Clear(&written, true, true);
        ClearShapeWriteIndices();
        TDynamicArray<CQLShape*> all;
        // Writing left the marker at the end of the stream, so it has to go back to the start
        // before the read.
        out.SetMarker(0, kFromStart);
        // The 8 is the format version. The fill test further down passes 7 in the same place to
        // get the older behaviour.
        ReadFromStream_AllShapes(&out, &layer, &all, 8, nullptr, NoTextCallback());
        return all;
    }

    Layer layer;
};

} // namespace

TEST(ShapeStreamHashTable, CapacityFollowsTheShapeCount)
{
    // The table gets more entries than shapes, which leaves gaps for keys that collide. A count of
    // 0 still yields one entry, so an empty list has a valid table.
    EXPECT_EQ(HashTable(17).GetCapacity(), 22u);
    EXPECT_EQ(HashTable(0).GetCapacity(), 1u);
    EXPECT_EQ(HashTable(100).GetCapacity(), 124u);
}

TEST(ShapeStreamHashTable, NegativeAndReservedKeysNeverReachTheHeader)
{
    // Keys are unsigned, so -1 arrives as the largest 64-bit value. Insert reports refusal with 0,
    // Find reports a missing key with -1, and FindShape reports it with null.
    HashTable table(4);
    // -1 and 0 are not identities: never stored, never found (the header entry holds -1).
    EXPECT_EQ(table.Insert(uint64_t(-1), Fake(0x10)), 0);
    EXPECT_EQ(table.Insert(0, Fake(0x10)), 0);
    EXPECT_EQ(table.FindShape(uint64_t(-1)), nullptr);
    EXPECT_EQ(table.Find(uint64_t(-1)), -1);
    EXPECT_EQ(table.FindShape(0), nullptr);
    // Negative identities take real entries.
    for (int64_t k : {int64_t(-2), int64_t(-5), int64_t(-6), int64_t(-7), INT64_MIN})
        EXPECT_NE(table.Insert(uint64_t(k), Fake(uintptr_t(-k) * 16)), 0) << k;
    // The shape is derived from the key, so a mix-up between entries shows: -2 gives 32 and -7
    // gives 112.
    for (int64_t k : {-2, -5, -6, -7})
        EXPECT_EQ(table.FindShape(uint64_t(k)), Fake(uintptr_t(-k) * 16)) << k;
    EXPECT_EQ(table.FindShape(uint64_t(INT64_MIN)), Fake(uintptr_t(INT64_MIN) * 16));
}

TEST(ShapeStreamHashTable, FillsEveryEntryThenRefuses)
{
    HashTable table(17); // 22 entries
    // With 22 entries, multiples of 22 share a starting entry, so from the second key on each
    // insert has to probe past the ones before it.
    for (uint64_t k = 1; k <= 22; ++k)
        ASSERT_NE(table.Insert(k * 22, Fake(k * 8)), 0) << k; // all start at the same entry
    // The 23rd distinct key finds no free entry, and the insert has to end with 0 instead of
    // probing on forever.
    EXPECT_EQ(table.Insert(23 * 22, Fake(8)), 0);
    for (uint64_t k = 1; k <= 22; ++k)
        EXPECT_EQ(table.FindShape(k * 22), Fake(k * 8));
    EXPECT_EQ(table.FindShape(23 * 22), nullptr); // full table: b probes, then not found
    // A key already present keeps its first shape.
    EXPECT_NE(table.Insert(22, Fake(0x1000)), 0);
    // Key 22 was stored with k = 1 and so with Fake(8). The repeated insert succeeds even though
    // the table is full, because it needs no new entry, and 0x1000 is dropped.
    EXPECT_EQ(table.FindShape(22), Fake(8));
}

TEST(ShapeStreamHashTable, ManyAddressLikeKeys)
{
    const uint64_t n = 5000;
    HashTable table(n);
    // The keys lie 48 apart, like objects allocated one after another, so a poor spread over the
    // entries would show up here.
    for (uint64_t i = 0; i < n; ++i)
        ASSERT_NE(table.Insert(0x00007F0000001000 + i * 48, Fake(i * 8 + 8)), 0);
    // Looking up starts only when all keys are in, so an insert that disturbed an earlier entry is
    // caught.
    for (uint64_t i = 0; i < n; ++i)
        ASSERT_EQ(table.FindShape(0x00007F0000001000 + i * 48), Fake(i * 8 + 8));
    // An offset of 7 falls between the first key and the next one at 48, so this key was not
    // inserted.
    EXPECT_EQ(table.FindShape(0x00007F0000001000 + 7), nullptr);
    table.Dispose();
    // A disposed table has to answer like an empty one and refuse new keys, not reach for storage
    // it has given up.
    EXPECT_EQ(table.FindShape(0x00007F0000001000), nullptr);
    EXPECT_EQ(table.Insert(5, Fake(8)), 0);
}

TEST(ShapeFactoryTest, EveryStoredTypeIdHasItsClass)
{
    // One row lists the type ids that share a class, since several stored kinds can be read by the
    // same one.
    struct Row {
        std::vector<int> ids;
        const char* name;
    };
    const Row rows[] = {
        {{1, 257}, "CQLLineShape"},
        {{3, 4}, "CQLPolygonShape"},
        {{9, 10}, "CQLRectangle"},
        {{11}, "CQLRndRectangle"},
        {{12, 13}, "CQLFreeSplineShape"},
        {{14}, "CQLPolySplineShape"},
        {{20}, "CQLCircle"},
        {{21, 22, 23}, "CQLEArcShape"},
        {{24}, "CQLEllipse"},
        {{30, 32}, "CQLSpecificBezierShape"},
        {{31}, "CQLCubicShape"},
        {{40, 41}, "CQLText"},
        {{48}, "CQLBitmap"},
        {{51}, "CQLGroupShape"},
        {{53}, "CQLMetaPolyShape"},
        {{60}, "CQLViewPort"},
        {{61}, "CQLHatch"},
        {{65, 66, 67, 68, 69, 70, 81, 82, 83, 84, 85, 86}, "CQLLineDim"},
        {{71, 87}, "CQLCenterDim"},
        {{72, 88}, "CQLAngularDim"},
        {{74, 94}, "CQLArea"},
        {{75}, "CQLPerimeter"},
        {{79, 99}, "CQLDimStr"},
        {{90}, "CQLDimShape"},
        {{100, 101, 103}, "CQLWall"},
        {{102}, "CQLMultiLineShape"},
    };
    // Counts the ids in the table above, 51 in all, for comparison with the sweep below.
    int mapped = 0;
    for (const Row& row : rows) {
        for (int id : row.ids) {
            EXPECT_STREQ(StoredShapeClassName(StoredShapeClassForTypeId(id)), row.name) << id;
            ++mapped;
        }
    }
    int all = 0;
    // The sweep finds ids that have a class but no row. If id 2 were given a class, for example,
    // all would be 52 against 51 mapped, and the test would fail although each row still matched.
    for (int id = -5; id < 600; ++id)
        all += StoredShapeClassForTypeId(id) != StoredShapeClass::kNone;
    EXPECT_EQ(all, mapped);
    // These lie next to or between mapped ids, such as 256 and 258 around 257, so a range check
    // that is one too wide is noticed.
    for (int id : {0, 2, 5, 50, 73, 76, 80, 89, 104, 256, 258})
        EXPECT_EQ(StoredShapeClassForTypeId(id), StoredShapeClass::kNone) << id;
}

TEST_F(ShapeStreamLayer, TypeLineRecordReadsAsALine)
{
    // The line joins no layer, so the unique_ptr has to free it.
    std::unique_ptr<CQLLineShape> line(NewLine(1, 2, 3, 4));
    // Id 257 shares its class with id 1, and the reader is expected to turn it into 1, so later
    // code meets a single id for lines.
    line->fShapeType = 257;
    QLMemoryStream out;
    WriteShapeArray(
        &out,
        [&] {
            TDynamicArray<CQLShape*> a;
            a.Append(line.get());
            return a;
        }(),
        nullptr);
    out.SetMarker(0, kFromStart);
    ReadFromStream_AllShapes(&out, &layer, nullptr, 8, nullptr, NoTextCallback());
    ASSERT_NE(layer.GetFirstShape(), nullptr);
    EXPECT_EQ(layer.GetFirstShape()->fShapeType, 1);
    EXPECT_NE(dynamic_cast<CQLLineShape*>(layer.GetFirstShape()), nullptr);
    EXPECT_EQ(layer.GetFirstShape()->GetShapePoint(1), CoordPoint(3, 4));
    // The marker at the end shows that the record was consumed to its last byte. A reader that
    // stopped early would misplace whatever follows.
    EXPECT_EQ(out.GetMarker(), out.GetLength());
}

TEST_F(ShapeStreamLayer, RoundTripKeepsOwnersLinksAndInfo)
{
    Layer source;
    CQLLineShape* a = NewLine(0, 0, 10, 10);
    CQLLineShape* b = NewLine(5, 5, 20, 0);
    CQLLineShape* c = NewLine(1, 1, 2, 2);
    source.AppendShape(a);
    source.AppendShape(b);
    source.AppendShape(c);
    // The owner here is a plain line and not a group, so ownership has to be restored without help
    // from a member list.
    b->fOwner = a;
    a->SetObjectInfoField("north wall", 0);
    a->SetObjectInfoField("R-30", 3);
    PropListElem area;
    area.fKey = CQLShape::kAreaLinkKey;
    // The link carries the address of c as a number. That address means nothing after the read, so
    // the value must be replaced by the new shape's.
    area.fValue1 = int64_t(reinterpret_cast<uintptr_t>(c));
    a->InsertLink(area);

    QLMemoryStream out;
    LayerRecordList records;
    int32_t serial = 4;
    WriteLayerShapes(&out, &source, &records, nullptr, &serial);
    // Numbering starts at the serial passed in: a gets 4, b 5 and c 6, and the counter is left at
    // 7 for whatever is written next.
    EXPECT_EQ(serial, 7);
    EXPECT_EQ(GetShapeWriteIndex(c), 6);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].fFileOffsets[0], 3);
    EXPECT_EQ(records[0].fFileOffsets[1], 0);
    EXPECT_EQ(records[0].fFileOffsets[2], out.GetLength());
    // The owner link is cut before the layer is emptied, so that b does not refer to a while the
    // shapes are being removed.
    b->fOwner = nullptr;
    Layer::Clear(&source, true, true);
    ClearShapeWriteIndices();

    std::vector<std::string> reported;
    TDynamicArray<CQLShape*> all;
    out.SetMarker(0, kFromStart);
    ReadFromStream_AllShapes(
        &out, &layer, &all, 8, nullptr, [&](const std::string& text) { reported.push_back(text); });
    ASSERT_EQ(all.GetCount(), 3u);
    CQLShape* ra = all[0];
    CQLShape* rb = all[1];
    CQLShape* rc = all[2];
    EXPECT_EQ(layer.GetFirstShape(), ra);
    EXPECT_EQ(ra->fNext, rb);
    EXPECT_EQ(rb->fNext, rc);
    EXPECT_EQ(rb->fOwner, ra);
    EXPECT_EQ(ra->fOwner, nullptr);
    EXPECT_EQ(ra->GetAttachedArea(), rc);
    EXPECT_EQ(ra->GetObjectInfoField(0), "north wall");
    EXPECT_EQ(ra->GetObjectInfoField(3), "R-30");
    EXPECT_TRUE(ra->HasObjectInfo());
    // Object info is reported as five fields, with empty ones included: field 0, two blanks, field
    // 3 and a last blank. The lines without info report nothing, so the list ends there.
    EXPECT_EQ(reported, (std::vector<std::string> {"north wall", "", "", "R-30", ""}));
    EXPECT_EQ(rc->GetShapePoint(0), CoordPoint(1, 1));
    EXPECT_EQ(rb->GetSurfaceManager(), &layer);
    rb->fOwner = nullptr;
}

TEST_F(ShapeStreamLayer, MembershipAndOwnerLoopsOfADamagedStreamAreBroken)
{
    // Two groups naming each other and the first itself as members, owners in a ring.
    Layer source;
    auto* first = new CQLGroupShape();
    auto* second = new CQLGroupShape();
    CQLLineShape* line = NewLine(0, 0, 10, 10);
    source.AppendShape(first);
    source.AppendShape(second);
    source.AppendShape(line);
    // This gives the first group the members second, first and line, and the second group the
    // member first. The loops are thus one of length one and one of length two.
    first->AddShape(second);
    first->AddShape(first);
    first->AddShape(line);
    second->AddShape(first);
    QLMemoryStream out;
    WriteShapeArray(
        &out,
        [&] {
            TDynamicArray<CQLShape*> a;
            a.Append(first);
            a.Append(second);
            a.Append(line);
            return a;
        }(),
        nullptr);
    // The member lists are emptied before ReadBack clears the source, because clearing groups that
    // contain each other could follow the loop.
    for (CQLShape* s : {static_cast<CQLShape*>(first), static_cast<CQLShape*>(second)})
        s->SetShapeCount(0);
    first->fOwner = second->fOwner = line->fOwner = nullptr;
    const TDynamicArray<CQLShape*> all = ReadBack(source, out);
    ASSERT_EQ(all.GetCount(), 3u);
    CQLShape* ra = all[0];
    CQLShape* rb = all[1];
    // Of the three members written, the group itself is dropped and the other two keep their
    // order. The second group then loses its only member, since keeping the first there would
    // close the loop again.
    ASSERT_EQ(ra->GetShapeCount(), 2);
    EXPECT_EQ(ra->GetShape(0), rb);
    EXPECT_EQ(ra->GetShape(1), all[2]);
    EXPECT_EQ(rb->GetShapeCount(), 0);
    for (uint64_t i = 0; i < all.GetCount(); ++i) {
        // Three shapes without a ring allow at most two owner steps. The limit of 10 makes a
        // remaining ring fail the check instead of hanging the test.
        int steps = 0;
        for (CQLShape* o = all[i]->GetOwner(); o && steps < 10; o = o->GetOwner())
            ++steps;
        EXPECT_LT(steps, 3) << i;
    }
    // Walks over the groups end.
    ra->RecalcExtents();
    for (CQLShape* s : {ra, rb, all[2]})
        s->fOwner = nullptr;
}

TEST_F(ShapeStreamLayer, AnOwnerRingOfPlainLinesIsBroken)
{
    // Lines that name each other as owners, after a free line, with no group among them.
    Layer source;
    CQLLineShape* free = NewLine(0, 0, 5, 5);
    CQLLineShape* a = NewLine(0, 0, 10, 10);
    CQLLineShape* b = NewLine(10, 10, 20, 0);
    for (CQLLineShape* line : {free, a, b})
        source.AppendShape(line);
    // Each line now owns the other, a state that no member list hints at, so the reader has to
    // follow the owner links themselves to find it.
    a->fOwner = b;
    b->fOwner = a;
    QLMemoryStream out;
    int32_t serial = 0;
    WriteLayerShapes(&out, &source, nullptr, nullptr, &serial);
    // The ring is opened in the source as soon as it is in the stream, before ReadBack empties
    // that layer.
    a->fOwner = b->fOwner = nullptr;
    const TDynamicArray<CQLShape*> all = ReadBack(source, out);
    ASSERT_EQ(all.GetCount(), 3u);
    EXPECT_EQ(all[0]->GetOwner(), nullptr);
    // The walk from the first of the ring drops the link that closes it, the second's.
    EXPECT_EQ(all[1]->GetOwner(), all[2]);
    EXPECT_EQ(all[2]->GetOwner(), nullptr);
    // One owner link survived the repair and is cut here, before the fixture clears the layer.
    all[1]->fOwner = nullptr;
}

TEST_F(ShapeStreamLayer, ADimensionStringFindsItsTargetAgain)
{
    Layer source;
    CQLLineShape* line = NewLine(0, 0, 10, 10);
    auto* string = new CQLDimStr;
    string->fTarget = line;
    source.AppendShape(line);
    source.AppendShape(string);
    QLMemoryStream out;
    LayerRecordList records;
    int32_t serial = 0;
    WriteLayerShapes(&out, &source, &records, nullptr, &serial);
    // The source line is gone once this returns, so the target can equal the first shape read only
    // if the reader has translated it.
    const TDynamicArray<CQLShape*> all = ReadBack(source, out);
    ASSERT_EQ(all.GetCount(), 2u);
    auto* read = dynamic_cast<CQLDimStr*>(all[1]);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->fTarget, all[0]);
}

TEST_F(ShapeStreamLayer, ListsOfNoShapesReadNothing)
{
    Bytes b;
    b.I64(0);
    QLMemoryStream in = StreamOf(b.Data());
    ReadFromStream_AllShapes(&in, &layer, nullptr, 8, nullptr, NoTextCallback());
    EXPECT_FALSE(layer.HasShapes());
    // The count alone takes 8 bytes, and with a count of 0 nothing after it may be touched.
    EXPECT_EQ(in.GetMarker(), 8);
}

TEST_F(ShapeStreamLayer, RefusesWhatItCannotRead)
{
    // A record of a kind without a class fails the read instead of leaving a gap.
    std::unique_ptr<CQLLineShape> line(NewLine(1, 2, 3, 4));
    QLMemoryStream one;
    WriteShapeRecord(&one, line.get(), 0, nullptr);
    std::vector<uint8_t> record = StreamBytes(one);
    std::vector<uint8_t> unknown = record;
    // Byte 3 is the low byte of the big-endian id, so this one change turns a readable line into a
    // kind that the factory maps to kNone.
    unknown[3] = 2; // type id 2
    Bytes list;
    // The readable record comes first, so the failure strikes when one shape is already in the
    // layer.
    list.I64(2).Raw(record).Raw(unknown);
    QLMemoryStream in = StreamOf(list.Data());
    try {
        ReadFromStream_AllShapes(&in, &layer, nullptr, 8, nullptr, NoTextCallback());
        FAIL() << "no failure";
    } catch (const LException& e) {
        EXPECT_EQ(e.GetErrorCode(), kErrMemFull);
    }
    // The line before it stays in the layer, with no stored identity left behind.
    ASSERT_TRUE(layer.HasShapes());
    // First and last being the same shape means that exactly one was kept and nothing was added
    // for the failed record.
    EXPECT_EQ(layer.GetFirstShape(), layer.GetLastShape());
    EXPECT_EQ(layer.GetFirstShape()->fOwner, nullptr);

    // A count that cannot fit in the bytes left is refused before anything is allocated.
    Bytes huge;
    // The count claims far more records than the single one that follows, so it has to be checked
    // against the stream's length.
    huge.I64(INT64_MAX).Raw(record);
    QLMemoryStream in2 = StreamOf(huge.Data());
    EXPECT_THROW(
        ReadFromStream_AllShapes(&in2, &layer, nullptr, 8, nullptr, NoTextCallback()), LException);
}

TEST_F(ShapeStreamLayer, CutAnywhereFailsCleanly)
{
    Layer source;
    for (int i = 0; i < 3; ++i)
        source.AppendShape(NewLine(float(i), 0, 0, float(i)));
    // Text on the last shape puts some of the cuts inside object info and not just inside line
    // records.
    source.GetLastShape()->SetObjectInfoField("x", 1);
    QLMemoryStream out;
    WriteLayerShapes(&out, &source, nullptr, nullptr, nullptr);
    Layer::Clear(&source, true, true);
    const std::vector<uint8_t> bytes = StreamBytes(out);
    // The loop stops one short of the full size, because the complete stream is readable. Cut 0
    // leaves not even a count and must throw as well.
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        QLMemoryStream in
            = StreamOf(std::vector<uint8_t>(bytes.begin(), bytes.begin() + long(cut)));
        // A new layer per cut is needed since shapes read before the failure stay in it and would
        // mix with those of the next pass.
        Layer target;
        EXPECT_THROW(ReadFromStream_AllShapes(&in, &target, nullptr, 8, nullptr, NoTextCallback()),
            LException)
            << cut;
        Layer::Clear(&target, true, true);
    }
}

TEST_F(ShapeStreamLayer, OlderFillsNamingMissingPatternsBecomeColours)
{
    std::unique_ptr<CQLLineShape> line(NewLine(0, 0, 1, 1));
    PenModel pen = line->GetPenModel();
    // Type 2 is a pattern fill, and the read below is given no patterns in which index 5 could be
    // found.
    pen.fFillType = 2;
    pen.fFillIndex = 5;
    pen.fRed = pen.fGreen = pen.fBlue = 0.5f;
    line->SetPenModel(pen);
    QLMemoryStream out;
    TDynamicArray<CQLShape*> a;
    a.Append(line.get());
    WriteShapeArray(&out, a, nullptr);
    for (int16_t version : {7, 8}) {
        // The same bytes are read twice, so the version passed in is the only thing that differs
        // between the passes.
        out.SetMarker(0, kFromStart);
        Layer target;
        ReadFromStream_AllShapes(&out, &target, nullptr, version, nullptr, NoTextCallback());
        const PenModel f = target.GetFirstShape()->GetPenModel();
        // Version 7 replaces the fill with colour 2 at full opacity, and the red of 0.5 becomes 0.
        // Version 8 leaves type 2 and index 5 as they were stored.
        if (version == 7) {
            EXPECT_EQ(f.fFillType, 1);
            EXPECT_EQ(f.fFillIndex, 2);
            EXPECT_EQ(f.fRed, 0);
            EXPECT_EQ(f.fOpacity, 1);
        } else {
            EXPECT_EQ(f.fFillType, 2);
            EXPECT_EQ(f.fFillIndex, 5);
        }
        Layer::Clear(&target, true, true);
    }
}

TEST(NativeDocumentChunk, SlotsOffsetsAndAbsence)
{
    QLMemoryStream s;
    // The slots at 984 and 1008 lie inside these first 1160 bytes, so they exist before a writer
    // fills them in. Chunk data begins behind them.
    s.SetLength(1160);
    s.SetMarker(1160, kFromStart);
    {
        ChunkWriter w(&s, 1008);
        s << int32_t(0x11223344);
        w.Close();
    }
    {
        ChunkWriter w(&s, 984); // wrote nothing: offset kept, length 0
        w.Close();
    }
    // The stream ends at 1164 here, after 4 bytes of data. Padding is added in whole units, so it
    // passes the 1170 asked for and stops at 1172.
    PadWithZeroPairs(1170, &s);
    EXPECT_EQ(s.GetLength(), 1172);
    std::vector<uint8_t> bytes = StreamBytes(s);
    // A slot is a big-endian offset followed by a length: 0x0488 is 1160, where the data started,
    // and the length is 4. The empty chunk's offset 0x048C is 1164, the end of that data.
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 1008, bytes.begin() + 1016),
        (std::vector<uint8_t> {0, 0, 4, 0x88, 0, 0, 0, 4}));
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 984, bytes.begin() + 992),
        (std::vector<uint8_t> {0, 0, 4, 0x8C, 0, 0, 0, 0}));

    // An arbitrary position, used to show that the chunk puts the marker back when it goes out of
    // scope.
    s.SetMarker(7, kFromStart);
    {
        StreamChunk chunk(&s, 1008);
        EXPECT_TRUE(chunk.IsPresent());
        EXPECT_EQ(chunk.GetLength(), 4);
        int32_t v = 0;
        s >> v;
        EXPECT_EQ(v, 0x11223344);
    }
    EXPECT_EQ(s.GetMarker(), 7);
    {
        StreamChunk chunk(&s, 984);
        // A length of 0 counts as absent even though the slot holds an offset.
        EXPECT_FALSE(chunk.IsPresent());
    }
    // A slot whose entry is cut by the end of the stream is absent.
    QLMemoryStream shortStream
        = StreamOf(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 1014));
    // The slot at 1008 needs bytes up to 1016, but this stream ends at 1014, in the middle of the
    // length. The marker must stay at 3 even while the chunk exists.
    shortStream.SetMarker(3, kFromStart);
    {
        StreamChunk chunk(&shortStream, 1008);
        EXPECT_FALSE(chunk.IsPresent());
        EXPECT_EQ(shortStream.GetMarker(), 3);
    }
}
