/*
 * Pins the byte layouts of document-wide lists by comparing what the writers produce with bytes
 * spelled out by hand, and by feeding such bytes to the readers. A round trip goes through a
 * QLMemoryStream, whose marker must be moved back to the start before the reader can see the data.
 * The number 7 or 8 passed to several readers picks the older or the newer layout. A list count
 * that the remaining data cannot satisfy must raise kErrReadError. The interface colour test also
 * installs shared document preferences and has to clear them again.
 */
#include "engine/fileio/DocumentListChunks.h"
#include "engine/document/CDocObjectInfo.h"
#include "engine/document/CDocument.h"
#include "engine/document/CGradientPattern.h"
#include "engine/document/CPixelPattern.h"
#include "engine/document/CRetainCollection.h"
#include "engine/document/ColorInfo.h"
#include "engine/document/ColorList.h"
#include "engine/document/DocumentPreferences.h"
#include "engine/document/PatternList.h"
#include "engine/shapes/BitmapImage.h"
#include "engine/shapes/BitmapListElem.h"
#include "engine/shapes/CQLLineShape.h"
#include "engine/stream/PenModel.h"
#include "tests/engine/fileio/FileioTestSupport.h"

#include <gtest/gtest.h>

#include <QImage>

#include <memory>

using namespace fileio_test;

TEST(ColorListChunk, HandBuiltLayoutBothVersionsAndDamagedCounts)
{
    std::vector<ColorInfo> colors {ColorInfo(1, 1, 1), ColorInfo(0, 0.5f, 1)};
    // Index 4 is the last of five reserved words, so it shows up as eight zero bytes followed by
    // the 9.
    colors[1].fReserved[4] = 9;
    QLMemoryStream out;
    WriteColorList(out, colors);
    // After the presence word and the 16-bit count, a colour takes 22 bytes: three floats and ten
    // reserved bytes. Two colours make 8 + 2 + 44 = 54 bytes.
    const QByteArray expected = Bytes()
                                    .I64(1)
                                    .I16(2)
                                    .F32(1)
                                    .F32(1)
                                    .F32(1)
                                    .Repeat(0, 10)
                                    .F32(0)
                                    .F32(0.5f)
                                    .F32(1)
                                    .Repeat(0, 8)
                                    .I16(9)
                                    .Data();
    EXPECT_EQ(Written(out), expected);
    ByteStream in(expected);
    std::vector<ColorInfo> back;
    ReadColorListFromStream(in, back, 8, true);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_TRUE(back[1].IsEqual(colors[1]));
    EXPECT_EQ(back[1].fReserved[4], 9);

    QLMemoryStream empty;
    WriteColorList(empty, {});
    // An empty list still has presence word 1 and a zero count; presence word 0 is a separate
    // case, tested further down.
    EXPECT_EQ(Written(empty), Bytes().I64(1).I16(0).Data());
    empty.SetMarker(0, kFromStart);
    back.clear();
    ReadColorListFromStream(empty, back, 8, true);
    EXPECT_TRUE(back.empty());

    // Version 7: seven skipped words, count - 4 entries of uint16 components.
    Bytes old;
    // The stored 5 means 5 - 4 = 1 entry. Its components 0, 0xFFFF and 0 are scaled so that 0xFFFF
    // becomes exactly 1.0, and ten reserved bytes follow as in version 8.
    old.I64(1).I16(5).Repeat(0, 14).I16(0).I16(int16_t(0xFFFF)).I16(0).Repeat(0, 10);
    ByteStream oldIn(old.Data());
    ReadColorListFromStream(oldIn, back, 7, true);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].fGreen, 1.0f);
    // The lower edge of the subtraction: 4 - 4 gives no entries, though the seven skipped words
    // are still present.
    ByteStream four(Bytes().I64(1).I16(4).Repeat(0, 14).Data());
    back.clear();
    ReadColorListFromStream(four, back, 7, true);
    EXPECT_TRUE(back.empty());

    // Without the presence word, as the palette preference stores it; a zero word stops.
    ByteStream bare(Bytes().I16(1).F32(0).F32(0).F32(0).Repeat(0, 10).Data());
    ReadColorListFromStream(bare, back, 8, false);
    EXPECT_EQ(back.size(), 1u);
    // The zero word ends the read before the count, so the list keeps the one colour from the
    // previous read.
    ByteStream absent(Bytes().I64(0).I16(1).Data());
    ReadColorListFromStream(absent, back, 8, true);
    EXPECT_EQ(back.size(), 1u);

    // The 22 bytes after the count hold a single colour, so 30000 has to be refused.
    ByteStream tooMany(Bytes().I64(1).I16(30000).Repeat(0, 22).Data());
    EXPECT_EQ(Thrown([&] { ReadColorListFromStream(tooMany, back, 8, true); }), kErrReadError);
}

TEST(PatternListChunk, MarkerBytesAndEmptyList)
{
    TDynamicArray<CGenericPattern*> patterns;
    QLMemoryStream out;
    WritePatternList(out, patterns);
    // Even without patterns the writer emits a 32-byte block, which the reader must accept and
    // turn into zero patterns.
    EXPECT_EQ(Written(out), Bytes().I64(1).I64(24).I64(0x1000030).U8(0).U8(6).Repeat(0, 6).Data());
    out.SetMarker(0, kFromStart);
    ReadPatternListFromStream(patterns, out);
    EXPECT_EQ(patterns.GetCount(), 0u);

    const uint8_t pixels[4] = {1, 2, 3, 4};
    patterns.Append(new CPixelPattern(8, 1, 1, 0.5f, pixels));
    QLMemoryStream two;
    WritePatternList(two, patterns);
    two.SetMarker(0, kFromStart);
    // The reader fills this list with new objects that equal the originals only in content. Both
    // lists hold raw pointers, so each needs its own DeletePatterns call.
    TDynamicArray<CGenericPattern*> back;
    ReadPatternListFromStream(back, two);
    ASSERT_EQ(back.GetCount(), 1u);
    EXPECT_TRUE(back[0]->IsEqual(*patterns[0]));
    DeletePatterns(back);
    DeletePatterns(patterns);
}

TEST(DashTableChunk, BlankEntriesUnderTheStoredOnes)
{
    QLMemoryStream out;
    // A null table still yields the full size, 16 entries of 16 bytes. A blank entry is a zero
    // followed by fifteen 0xFF bytes.
    WriteDashTable(out, nullptr);
    ASSERT_EQ(out.GetLength(), 256);
    EXPECT_EQ(Written(out).left(16), Bytes().U8(0).Repeat(0xFF, 15).Data());
    QByteArray bytes = Written(out);
    // Offset 32 is 2 * 16, so these two bytes are the first segments of entry 2, while the other
    // entries stay blank.
    bytes[32] = 2;
    bytes[33] = 4;
    ByteStream in(bytes);
    DashStyle* table = nullptr;
    // The reader allocates the array and passes it back through the pointer reference; the caller
    // owns it and must release it with delete[].
    ReadDashTable(in, table);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table[2].seg[0], 2);
    EXPECT_EQ(table[2].seg[1], 4);
    EXPECT_EQ(table[15].seg[15], 0xFF);
    delete[] table;
}

TEST(ObjectInfoNamesChunk, FourCountedStrings)
{
    const std::string names[4] = {"Part", "", "Maker", "Cost"};
    QLMemoryStream out;
    WriteObjectInfoNames(out, names);
    // An empty name keeps its slot as a bare zero count, because the names are told apart by
    // position alone.
    EXPECT_EQ(Written(out), Bytes().Text("Part").I32(0).Text("Maker").Text("Cost").Data());
    out.SetMarker(0, kFromStart);
    std::string back[4];
    ReadFromStream_CDocObjectInfo(out, back);
    EXPECT_EQ(back[0], "Part");
    EXPECT_EQ(back[1], "");
    EXPECT_EQ(back[3], "Cost");

    // The overload taking the object must produce the same bytes as the one taking four strings.
    CDocObjectInfo info(names);
    QLMemoryStream fromInfo;
    WriteObjectInfoNames(fromInfo, info);
    EXPECT_EQ(Written(fromInfo), Written(out));
    fromInfo.SetMarker(0, kFromStart);
    CDocObjectInfo read;
    // Name 1 is empty in the stream. The preset value shows that an empty stored name leaves the
    // object's current name alone.
    read.SetFieldName(1, "Kept");
    ReadFromStream_CDocObjectInfo(fromInfo, read, NoTextCallback());
    EXPECT_EQ(read.GetFieldName(0), "Part");
    EXPECT_EQ(read.GetFieldName(1), "Kept");
}

TEST(LayerRecordsChunk, LayoutFlagsRuleAndDamagedCount)
{
    LayerStruct r;
    r.fFileOffsets[0] = 3;
    r.fFileOffsets[1] = 1200;
    r.fFileOffsets[2] = 90;
    r.fTextHidden = 1;
    r.fActive = 1;
    r.fScaleIndex = 4;
    r.fScale = LongRatio {1, 48};
    r.fSnapIndex = 2;
    r.fFlags = 0x03;
    r.fName = "Walls";
    LayerRecordList records {r};
    // The second record has no flags set, to exercise the rule the reader applies to zero flags.
    r.fFlags = 0;
    r.fName = "Zero";
    records.push_back(r);
    QLMemoryStream out;
    WriteLayerRecords(out, records);
    Bytes expected;
    expected.I32(2);
    for (const auto& [flags, name] : {std::pair {0x03, "Walls"}, std::pair {0, "Zero"}}) {
        expected.I64(3)
            .I64(1200)
            .I64(90)
            .Repeat(0, 24)
            .I16(0)
            .U8(0)
            .U8(1)
            .I32(1)
            .I32(4)
            .I32(1)
            .I32(48)
            .I32(2)
            .I16(int16_t(flags))
            .Text(name);
    }
    EXPECT_EQ(Written(out), expected.Data());

    out.SetMarker(0, kFromStart);
    // Starting with one stale record proves that reading replaces the list: the size must be 2,
    // not 3.
    LayerRecordList back {LayerStruct()};
    std::vector<std::string> reported;
    ReadFromStream_LayerStruct(
        out, back, 8, [&](const std::string& text) { reported.push_back(text); });
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].fFlags, 0x03);
    // Zero flags are written as 0 but read as 0x10, whereas 0x03 comes back as stored. Writing and
    // rereading such a record therefore changes it.
    EXPECT_EQ(back[1].fFlags, 0x10);
    EXPECT_EQ(back[0].fScale.fD, 48);
    EXPECT_EQ(back[0].fFileOffsets[1], 1200);
    EXPECT_EQ(reported, (std::vector<std::string> {"Walls", "Zero"}));

    // A record with an empty name takes 78 bytes, 74 fixed and 4 for the name's count. The 80
    // bytes hold one record, so 2 is refused, as is a negative count.
    for (int32_t count : {-1, 2}) {
        ByteStream bad(Bytes().I32(count).Repeat(0, 80).Data());
        EXPECT_EQ(Thrown([&] { ReadFromStream_LayerStruct(bad, back, 8, NoTextCallback()); }),
            kErrReadError);
    }
}

TEST(SmallListChunks, CustomScalesGuidesAndDocumentEntries)
{
    CustomScaleList scales {CustomScale {"Site", LongRatio {1, 250}}};
    QLMemoryStream out;
    WriteCustomScales(out, scales);
    EXPECT_EQ(Written(out), Bytes().I32(1).Text("Site").I32(1).I32(250).Data());
    out.SetMarker(0, kFromStart);
    CustomScaleList back;
    ReadCustomScales(out, back);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].fName, "Site");
    EXPECT_EQ(back[0].fRatio.fD, 250);
    ByteStream badScales(Bytes().I32(100000).Data());
    EXPECT_EQ(Thrown([&] { ReadCustomScales(badScales, back); }), kErrReadError);

    QLMemoryStream noGuides;
    WriteGuides(noGuides, {});
    EXPECT_EQ(Written(noGuides), Bytes().I32(0).Data());
    QLMemoryStream guides;
    // The first field is stored as yes or no: 3 is written as 1, and the 8 read below also comes
    // back as 1.
    WriteGuides(guides, {GuideRecord {3, 12.5f}, GuideRecord {0, -4}});
    EXPECT_EQ(Written(guides), Bytes().I32(2).I32(1).F32(12.5f).I32(0).F32(-4).Data());
    ByteStream guideIn(Bytes().I32(1).I32(8).F32(2).Data());
    std::vector<GuideRecord> readGuides;
    ReadGuides(guideIn, readGuides);
    EXPECT_EQ(readGuides, (std::vector<GuideRecord> {GuideRecord {1, 2}}));
    ByteStream badGuides(Bytes().I32(-2).Data());
    EXPECT_EQ(Thrown([&] { ReadGuides(badGuides, readGuides); }), kErrReadError);

    const std::vector<DocEntry> entries {DocEntry {2.5, -1, 7, "Entry", 1, 2, 99}};
    QLMemoryStream entryOut;
    WriteDocEntryList(entryOut, entries);
    EXPECT_EQ(Written(entryOut),
        Bytes().I32(1).F64(2.5).I32(-1).I32(7).Text("Entry").U8(1).U8(2).I32(99).Data());
    entryOut.SetMarker(0, kFromStart);
    std::vector<DocEntry> entriesBack;
    ReadDocEntryList(entryOut, entriesBack, 8);
    ASSERT_EQ(entriesBack.size(), 1u);
    EXPECT_EQ(entriesBack[0].fName, "Entry");
    EXPECT_EQ(entriesBack[0].fLast, 99);
    // Version 7 keeps the two integers after the double in 16 bits instead of 32. The value -2
    // must be sign-extended, or it would arrive as 65534.
    ByteStream oldEntries(Bytes().I32(1).F64(1).I16(-2).I16(3).I32(0).U8(0).U8(0).I32(5).Data());
    ReadDocEntryList(oldEntries, entriesBack, 7);
    ASSERT_EQ(entriesBack.size(), 1u);
    EXPECT_EQ(entriesBack[0].fFirst, -2);
    EXPECT_EQ(entriesBack[0].fLast, 5);
}

TEST(InterfaceColorsChunk, FlaggedColoursAndTheOlderLayout)
{
    InterfaceColor colors[4] = {{1, 1, 1}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    QLMemoryStream out;
    // Mask 0x05 has bits 0 and 2 set, so colours 0 and 2 are written, 24 bytes in total. The bytes
    // do not say which colours they are, so reading needs the same mask.
    WriteInterfaceColors(out, colors, 0x05);
    EXPECT_EQ(Written(out), Bytes().F32(1).F32(1).F32(1).F32(1).F32(0).F32(0).Data());
    // With custom colours switched on, the mask no longer limits the output: mask 0 still writes 4
    // * 12 = 48 bytes.
    struct CustomColors : DocumentPreferences {
        bool GetUseCustomColors() override { return true; }
    } custom;
    SetDocumentPreferences(&custom);
    QLMemoryStream all;
    WriteInterfaceColors(all, colors, 0);
    // The preferences object is a local variable, so the shared pointer must be cleared before it
    // goes out of scope.
    SetDocumentPreferences(nullptr);
    EXPECT_EQ(all.GetLength(), 48);

    InterfaceColor back[4];
    ByteStream in(Bytes().F32(0.5f).F32(0.25f).F32(0).Data());
    // Mask 0x02 sends the first three floats to colour 1; colour 0 keeps its initial value.
    ReadInterfaceColors(in, back, 0x02, 8);
    EXPECT_EQ(back[1].fRed, 0.5f);
    EXPECT_EQ(back[0].fRed, 1.0f);
    // Version 7 holds three colours of three 16-bit components, 18 bytes, and reads them although
    // the mask is 0. The final -1 is 0xFFFF, the blue of colour 2. Colour 3 is not in the data, so
    // the reader supplies its green itself.
    ByteStream old(Bytes().Repeat(0xFF, 6).I16(0).Repeat(0, 4).I16(0).I16(0).I16(-1).Data());
    ReadInterfaceColors(old, back, 0, 7);
    EXPECT_EQ(back[0].fBlue, 1.0f);
    EXPECT_EQ(back[2].fBlue, 1.0f);
    EXPECT_EQ(back[3].fGreen, 1.0f);
    EXPECT_EQ(back[3].fRed, 0.0f);
}

TEST(TextLinksChunk, PairsNameTheFirstPlaceOfWhatIsListed)
{
    std::vector<std::unique_ptr<CQLLineShape>> owned;
    for (int i = 0; i < 5; ++i) {
        owned.push_back(std::make_unique<CQLLineShape>());
        owned.back()->fShapeType = 41;
    }
    CQLShape* a = owned[0].get();
    CQLShape* b = owned[1].get();
    CQLShape* c = owned[2].get();
    CQLShape* d = owned[3].get();
    CQLShape* unlisted = owned[4].get();
    // d is listed twice; b goes on in a text that is not written; c goes back to a.
    const std::vector<CQLShape*> shapes {a, b, nullptr, d, c, d};
    const auto next = [&](CQLShape* s) -> CQLShape* {
        return s == a ? d : s == b ? unlisted : s == c ? a : nullptr;
    };
    // The places are a 0, b 1, null 2, d 3 and 5, c 4. So a to d gives {0, 3}, using d's first
    // place, and c to a gives {4, 0}. The link from b is dropped because its target has no place;
    // the null entry is skipped but still counts as a place.
    EXPECT_EQ(CollectTextLinks(shapes, next), (std::vector<TextLinkPair> {{0, 3}, {4, 0}}));
}

TEST(TextLinksChunk, PairsBySerialNumber)
{
    std::vector<std::unique_ptr<CQLLineShape>> owned;
    std::vector<CQLShape*> shapes;
    for (int i = 0; i < 5; ++i) {
        owned.push_back(std::make_unique<CQLLineShape>());
        // Shape 2 gets a different type, so its link to shape 4 must be left out although the
        // callback reports one.
        owned.back()->fShapeType = i == 2 ? 1 : 41;
        shapes.push_back(owned.back().get());
    }
    const auto next = [&](CQLShape* s) -> CQLShape* {
        return s == shapes[0] ? shapes[3] : s == shapes[2] ? shapes[4] : nullptr;
    };
    const std::vector<TextLinkPair> pairs = CollectTextLinks(shapes, next);
    EXPECT_EQ(pairs, (std::vector<TextLinkPair> {{0, 3}}));
    QLMemoryStream out;
    WriteTextLinkPairs(out, pairs);
    EXPECT_EQ(Written(out), Bytes().I32(1).I32(0).I32(3).Data());
    // Without pairs nothing is written, not even a zero count, unlike the guide and bitmap lists.
    QLMemoryStream none;
    WriteTextLinkPairs(none, {});
    EXPECT_EQ(none.GetLength(), 0);

    // Serial 10 of five shapes, a negative serial and a non-text shape link nothing.
    ByteStream in(Bytes()
                      .I32(5)
                      .I32(0)
                      .I32(3)
                      .I32(1)
                      .I32(10)
                      .I32(-1)
                      .I32(4)
                      .I32(2)
                      .I32(4)
                      .I32(1)
                      .I32(4)
                      .Data());
    // Pairs (0, 3) and (1, 4) link. The second and third pairs hold a serial outside 0 to 4, and
    // (2, 4) starts at the shape of type 1. A rejected pair does not end the read, since the last
    // one still links.
    std::vector<std::pair<CQLShape*, CQLShape*>> linked;
    ReadTextLinkPairs(in, shapes, [&](CQLShape* a, CQLShape* b) { linked.emplace_back(a, b); });
    EXPECT_EQ(linked,
        (std::vector<std::pair<CQLShape*, CQLShape*>> {
            {shapes[0], shapes[3]}, {shapes[1], shapes[4]}}));
    // An empty callback is enough here, because the count is refused before there is a pair to
    // report.
    ByteStream bad(Bytes().I32(1000).Data());
    EXPECT_EQ(Thrown([&] { ReadTextLinkPairs(bad, shapes, {}); }), kErrReadError);
}

TEST(FontTableChunk, NumbersAndNames)
{
    // An entry is a 16-bit number, a length byte and the name without terminator, hence 6 before
    // Geneva.
    ByteStream in(Bytes().I32(2).I16(3).U8(6).Raw("Geneva").I16(22).U8(7).Raw("Courier").Data());
    const std::unique_ptr<FontNumberTable> table = ReadFontTable(in);
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->size(), 2u);
    EXPECT_EQ(FontNameForNumber(table.get(), 22), "Courier");
    // A number missing from the table yields a fallback name instead of an error.
    EXPECT_EQ(FontNameForNumber(table.get(), 4), "Lucida Grande");
    ByteStream empty(Bytes().I32(0).Data());
    // A zero count gives a null pointer, not an empty table, so callers must be ready for null.
    EXPECT_EQ(ReadFontTable(empty), nullptr);
    ByteStream bad(Bytes().I32(50).I16(1).Data());
    EXPECT_EQ(Thrown([&] { ReadFontTable(bad); }), kErrReadError);
}

namespace {
// Returns a heap object that the receiver takes over. The two pixels are opaque, since qRgb sets
// alpha to 255.
BitmapImage* SolidImage(QRgb color)
{
    QImage image(2, 1, QImage::Format_ARGB32);
    image.fill(color);
    return new BitmapImage(image);
}
} // namespace

TEST(BitmapListChunk, IdsRenumberedInOrderAndReadBack)
{
    CRetainCollection bitmaps;
    // The ids have gaps and the use counts differ, so the checks can tell which element ended up
    // under which new id.
    bitmaps.Set(4, new BitmapListElem(SolidImage(qRgb(255, 0, 0)), 1));
    bitmaps.Set(9, new BitmapListElem(SolidImage(qRgb(0, 255, 0)), 2));
    bitmaps.Set(12, new BitmapListElem(SolidImage(qRgb(0, 0, 255)), 3));
    std::map<uint32_t, uint32_t> idMap;
    QLMemoryStream out;
    WriteBitmapListToStream(out, bitmaps, idMap);
    EXPECT_EQ(idMap, (std::map<uint32_t, uint32_t> {{4, 0}, {9, 1}, {12, 2}}));
    // The first 40 bytes are the count and three 12-byte entries, whose use counts 1, 2 and 3
    // follow ascending old ids.
    EXPECT_EQ(Written(out).left(4 + 36),
        Bytes()
            .I32(3)
            .I32(0)
            .I32(0)
            .I16(1)
            .I16(0)
            .I32(0)
            .I32(0)
            .I16(2)
            .I16(0)
            .I32(0)
            .I32(0)
            .I16(3)
            .I16(0)
            .Data());

    out.SetMarker(0, kFromStart);
    CRetainCollection back;
    ReadBitmapList(out, back, 8);
    EXPECT_EQ(out.GetMarker(), out.GetLength());
    ASSERT_EQ(back.Count(), 3u);
    for (uint32_t id = 0; id < 3; ++id) {
        ASSERT_NE(back.Get(id), nullptr);
        EXPECT_EQ(back.Get(id)->GetUseCount(), id + 1);
    }
    EXPECT_EQ(back.Get(1)->GetImageData()->GetImage().pixel(1, 0), qRgb(0, 255, 0));
    // Ids 0 to 2 are taken after reading, so the next one handed out must be 3.
    EXPECT_EQ(back.Add(new BitmapListElem(nullptr, 0)), 3u);

    QLMemoryStream empty;
    CRetainCollection none;
    // The map still holds three entries from the first write; the writer must empty it even when
    // there is nothing to store.
    WriteBitmapListToStream(empty, none, idMap);
    EXPECT_EQ(Written(empty), Bytes().I32(0).Data());
    EXPECT_TRUE(idMap.empty());

    // Twelve bytes are one table entry, so a count of 2 runs past the data.
    for (int32_t count : {-1, 2}) {
        ByteStream bad(Bytes().I32(count).Repeat(0, 12).Data());
        EXPECT_EQ(Thrown([&] { ReadBitmapList(bad, back, 8); }), kErrReadError);
    }
}

TEST(BitmapListChunk, OlderPixelMapRecords)
{
    // Entry 0 names a record at 40, entry 1 has none, entry 2 points past the end.
    Bytes b;
    // The table ends at 4 + 3 * 12 = 40, exactly where entry 0 says its record begins.
    b.I32(3).I32(40).I32(0).I16(1).I16(0).I32(0).I32(0).I16(1).I16(0).I32(5000).I32(0).I16(1).I16(
        0);
    b.Repeat(0, 40 - 40);
    // The 50-byte header: pixel byte count 4, then the other fields.
    b.I32(4).I16(4).I16(0).I16(0).I16(1).I16(1).Repeat(0, 36);
    b.U8(9).U8(8).U8(7).U8(6);
    b.I32(0).I16(0).I16(0).Repeat(0, 8);
    int calls = 0;
    // Counting calls shows that the entries with offsets 0 and 5000 do not reach the converter.
    const LegacyPixMapConverter converter
        = [&](const PixMap& header, const uint8_t* pixels, size_t size) -> BitmapImage* {
        ++calls;
        EXPECT_EQ(header.rowBytes, 4);
        EXPECT_EQ(size, 4u);
        EXPECT_EQ(pixels[0], 9);
        return SolidImage(qRgb(1, 2, 3));
    };
    ByteStream in(b.Data());
    CRetainCollection bitmaps;
    ReadBitmapList(in, bitmaps, 7, converter);
    EXPECT_EQ(calls, 1);
    ASSERT_EQ(bitmaps.Count(), 1u);
    EXPECT_NE(bitmaps.Get(0), nullptr);

    // A record whose pixel count runs past the data gives no element and stops nothing.
    QByteArray damaged = b.Data();
    // Byte 40 is the first byte of the pixel count. In either byte order the new count exceeds the
    // 20 bytes left after the header, so the converter must not be called again.
    damaged[40] = char(0x7F);
    ByteStream damagedIn(damaged);
    CRetainCollection none;
    ReadBitmapList(damagedIn, none, 7, converter);
    EXPECT_EQ(none.Count(), 0u);
    EXPECT_EQ(calls, 1);
    // The stream ends up right behind the entry table, not somewhere inside the damaged record.
    EXPECT_EQ(damagedIn.GetMarker(), 40);
}
