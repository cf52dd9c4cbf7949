/*
 * Puts together small documents of the foreign layout in memory and reads them with
 * ReadForeignDocument. A file is a header of 506 bytes, the shapes, the object-info names and a
 * resource block, which is found through a trailer at the very end; ForeignFile joins these parts
 * in that order. The resource map, the legacy shape reader, the font table and the turning of
 * stored corners are also tested on their own.
 */
#include "engine/document/CDocObjectInfo.h"
#include "engine/document/CDocument.h"
#include "engine/document/Layer.h"
#include "engine/document/StdFrame.h"
#include "engine/fileio/ForeignDocument.h"
#include "engine/fileio/ResourceMap.h"
#include "engine/shapes/CQLShape.h"
#include "engine/shapes/HashTable.h"
#include "engine/stream/PenModel.h"
#include "engine/stream/QLMemoryStream.h"

#include "engine/fileio/FileioTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

using fileio_test::Bytes;

namespace {

// One resource before packing. The type is copied as text up to its closing zero, so it must have
// exactly four characters or the entry's fields shift.
struct Resource {
    const char* fType;
    int16_t fId;
    QByteArray fData;
};

QByteArray ResourceBlock(const std::vector<Resource>& resources, const char* blockType = "RSRC")
{
    QByteArray entries;
    for (const Resource& r : resources) {
        Bytes head;
        // An entry has a 16-byte head: its whole length, the data length, the type, the id and two
        // zero bytes. One byte of data thus gives the lengths 17 and 1.
        head.I32(16 + int32_t(r.fData.size())).I32(int32_t(r.fData.size())).Raw(r.fType);
        head.I16(r.fId).U8(0).U8(0);
        entries += head.Data() + r.fData;
    }
    const int32_t entryBytes = int32_t(entries.size());
    Bytes trailer;
    // The trailer takes 28 bytes and starts with the size of entries and trailer together, then
    // that of the entries alone. A single entry of 17 bytes gives 45 and 17. The second zero is
    // the distance back to an earlier block, here none.
    trailer.I32(entryBytes + 28).I32(entryBytes).Raw(blockType).I32(0).I32(0).Raw("RBAL").Raw("RPH ");
    return entries + trailer.Data();
}

// A layer table of one drawn layer.
QByteArray LayerTable()
{
    Bytes b;
    // The table's head takes 30 bytes and holds the number of records, 1, and the size of each,
    // 34.
    b.Repeat(0, 6).I16(1).I32(34).Repeat(0, 18);
    // Name field (16), three words (6) and twelve more bytes add up to the 34 announced in the
    // head; the two must change together.
    b.Raw("Plan").Repeat(0, 12).I16(0x11).I16(0).I16(0).Repeat(0, 12);
    return b.Data();
}

// Header and attributes up to offset 506.
QByteArray Header(int16_t version)
{
    Bytes b;
    b.Raw("PWK6").Raw("20").I16(version).Repeat(0, 120);
    b.I16(0).I16(0).I16(400).I16(600); // window
    b.I16(1); // zoom code: x2
    b.I16(0).I16(0).I16(1).I16(1); // scroll, pages
    // The dimension standards take 42 and the formats 28 bytes each in this older layout. The
    // parts must add up to 506 bytes, since the shapes are expected there.
    b.Repeat(0, 16 + 2 * 42 + 6 * 28 + 8); // units, dimension settings, ruler origin
    b.Repeat(0, 83); // drawing attributes
    b.U8(0); // up to 506
    return b.Data();
}

// A line record of the older layout with its stored identity.
QByteArray LineRecord(int32_t identity)
{
    Bytes b;
    // The first word counts the bytes after itself: the record has 64 bytes, so it says 62. The
    // type word lies at offsets 6 and 7, which is why tests change byte 7 to get another type.
    b.I16(62).I32(identity).I16(1).I32(0).I32(0).I32(0); // identity, type, owner, angle, links
    b.I16(1).U8(2).U8(0).I16(0).I16(0); // width, border, kind, style, colour
    b.I32(0).I32(0).I16(0).I32(0); // datum, flags, object info
    b.I16(0); // angle step
    // Coordinates are 16.16 fixed-point numbers, so 10 << 16 stands for 10.
    b.U8(0).U8(0).I32(10 << 16).I32(20 << 16).U8(0).U8(0).I32(30 << 16).I32(40 << 16);
    return b.Data();
}

// Its defaults describe a readable version 6 file with one layer and no shapes; a test changes
// just the part it is about. Assigning fResources drops the layer table, while push_back keeps it.
struct ForeignFile {
    int16_t fVersion = 6;
    QByteArray fShapes; // after 506
    QByteArray fNames; // after the shapes
    std::vector<Resource> fResources {{"LAYI", 128, LayerTable()}};

    QByteArray Build() const
    {
        QByteArray shapes = fShapes;
        // Even a file without shapes needs its count, so empty shape bytes are replaced by a zero
        // count.
        if (shapes.isEmpty())
            shapes = Bytes().I32(0).Data();
        return Header(fVersion) + shapes + fNames + ResourceBlock(fResources);
    }
};

// Each name takes 32 bytes: a length byte and 31 characters, padded with zeros. A name of 40 still
// writes 40 into the length byte but stores 31 characters, so the reader has to limit the length
// itself.
QByteArray ObjectInfoNames(const std::vector<std::string>& names)
{
    Bytes b;
    for (const std::string& name : names) {
        b.U8(uint8_t(name.size()));
        for (size_t i = 0; i < 31; ++i)
            b.U8(i < name.size() ? uint8_t(name[i]) : 0);
    }
    return b.Data();
}

struct ReadResult {
    // The deleter closes a document before deleting it. It also runs when a test assigns a new
    // result to the same variable, so pointers into the earlier document end there.
    std::unique_ptr<CDocument, void (*)(CDocument*)> fDoc {nullptr, [](CDocument* d) {
                                                                if (d) {
                                                                    d->Close();
                                                                    delete d;
                                                                }
                                                            }};
    short fCode = 0;
};

// Takes the bytes by value because the stream works directly on their memory and needs a writable
// copy. Copy and stream end with this call, while the document lives on in the result.
ReadResult Read(QByteArray data)
{
    QLMemoryStream stream(data.data(), int32_t(data.size()), false);
    ReadResult r;
    r.fDoc.reset(ReadForeignDocument(&stream, false, &r.fCode));
    return r;
}

// The map is returned after the bytes and the stream are gone, so what it hands out later must not
// point into them.
ResourceMap MapOf(QByteArray data)
{
    QLMemoryStream stream(data.data(), int32_t(data.size()), false);
    ResourceMap map;
    ReadResourceMap(&stream, &map);
    return map;
}

} // namespace

TEST(ResourceMapTest, FindsTheBlockOnlyThroughAValidTrailer)
{
    // One byte less than a trailer needs.
    QByteArray small(27, 'x');
    QLMemoryStream tiny(small.data(), int32_t(small.size()), false);
    EXPECT_FALSE(HasResourceFork(&tiny));

    // An earlier resource block, then a later block of another type pointing back to it.
    QByteArray first = ResourceBlock({{"PATL", 128, QByteArray("a")}});
    Bytes later;
    // An empty block of another type, whose back distance of 28 leads past this trailer to the end
    // of the first block.
    later.I32(28).I32(0).Raw("DATA").I32(0).I32(int32_t(28)).Raw("RBAL").Raw("RPH ");
    QByteArray chain = first + later.Data();
    QLMemoryStream stream(chain.data(), int32_t(chain.size()), false);
    EXPECT_TRUE(HasResourceFork(&stream));
    // HasResourceFork follows the distance to the earlier block, yet reading the map yields no
    // PATL. A true answer from the first is therefore no promise of a filled map.
    EXPECT_EQ(MapOf(chain).CountResources(ResourceType("PATL")), 0u);

    // A back distance that does not step backwards ends the search.
    Bytes loop;
    loop.I32(28).I32(0).Raw("DATA").I32(0).I32(0).Raw("RBAL").Raw("RPH ");
    QByteArray looping = loop.Data();
    QLMemoryStream loopStream(looping.data(), int32_t(looping.size()), false);
    EXPECT_FALSE(HasResourceFork(&loopStream));
}

TEST(ResourceMapTest, LaterDuplicatesWinAndIndexesCountInIdOrder)
{
    // BITL is stored as 130, 128, 129 on purpose: in id order 130 is the third, while by position
    // in the file it would be the first.
    ResourceMap map = MapOf(ResourceBlock({{"PATL", 128, QByteArray("old")},
        {"PATL", 128, QByteArray("new")}, {"BITL", 130, QByteArray("c")},
        {"BITL", 128, QByteArray("a")}, {"BITL", 129, QByteArray("b")}}));
    std::unique_ptr<ResourceHandle> pattern = map.GetResource(ResourceType("PATL"), 128);
    ASSERT_TRUE(pattern);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(pattern->GetData()), pattern->GetSize()), "new");
    std::unique_ptr<ResourceHandle> third = map.GetIndResource(ResourceType("BITL"), 3);
    ASSERT_TRUE(third);
    EXPECT_EQ(third->GetId(), 130);
    // Indexes start at 1, so 0 and 4 are both outside a set of three and give null.
    EXPECT_FALSE(map.GetIndResource(ResourceType("BITL"), 0));
    EXPECT_FALSE(map.GetIndResource(ResourceType("BITL"), 4));
    EXPECT_FALSE(map.GetResource(ResourceType("BITL"), 131));
}

TEST(ResourceMapTest, NumbersThatDoNotFitStopTheLoading)
{
    QByteArray good = ResourceBlock({{"vers", 1, QByteArray("12")}, {"pltt", 128, QByteArray("xy")}});
    // The trailer's distance beyond the data: nothing.
    QByteArray far = good;
    // The trailer's first byte is the high byte of its block size, so 0x7F makes the size far
    // larger than the data.
    far[far.size() - 28] = char(0x7F);
    EXPECT_EQ(MapOf(far).CountResources(ResourceType("vers")), 0u);
    // The second entry's data length beyond the block: the first entry stays.
    QByteArray broken = good;
    // The first entry takes its 16-byte head and 2 data bytes, so the second starts at 18; its
    // data length lies 4 bytes further on.
    const int second = 16 + 2;
    broken[second + 4] = char(0x7F);
    ResourceMap map = MapOf(broken);
    EXPECT_EQ(map.CountResources(ResourceType("vers")), 1u);
    EXPECT_EQ(map.CountResources(ResourceType("pltt")), 0u);
    // An entry length of 0 cannot loop.
    QByteArray zero = good;
    zero[0] = zero[1] = zero[2] = zero[3] = 0;
    EXPECT_EQ(MapOf(zero).CountResources(ResourceType("vers")), 0u);
}

TEST(ForeignDocumentTest, ReadsHeaderLayersAndObjectInfoNames)
{
    ForeignFile file;
    // 0x8E is é in Mac Roman and has to come out as the UTF-8 pair C3 A9. The name of 40 letters
    // tests the limit of 31.
    file.fNames = ObjectInfoNames({"Name", "Cost", "Caf\x8E", std::string(40, 'L')});
    ReadResult r = Read(file.Build());
    ASSERT_TRUE(r.fDoc) << r.fCode;
    EXPECT_EQ(r.fCode, 0);
    EXPECT_EQ(r.fDoc->GetLayerCount(), 1);
    EXPECT_EQ(r.fDoc->GetFirstLayer()->GetName(), "Plan");
    EXPECT_EQ(r.fDoc->fWindowFrame[3], 600);
    // The frame works at this screen's resolution of the drawing's units, as a new one does.
    ASSERT_TRUE(r.fDoc->GetFrame());
    EXPECT_EQ(r.fDoc->GetFrame()->GetUnitResolution(), GetUnitResolution(r.fDoc->GetUnits(), false));
    ASSERT_TRUE(r.fDoc->GetObjectInfo());
    EXPECT_EQ(r.fDoc->GetObjectInfo()->GetFieldName(0), "Name");
    EXPECT_EQ(r.fDoc->GetObjectInfo()->GetFieldName(2), "Caf\xC3\xA9");
    EXPECT_EQ(r.fDoc->GetObjectInfo()->GetFieldName(3), std::string(31, 'L'));
    // No palette resource: an empty colour list.
    EXPECT_TRUE(r.fDoc->fColors.empty());
}

TEST(ForeignDocumentTest, RefusedAndBrokenFilesFailWithTheirCodes)
{
    // No resource block: refused with the text that goes with -999.
    QByteArray bare = Header(6) + Bytes().I32(0).Data();
    EXPECT_EQ(Read(bare).fCode, kErrRefusedForeignFile);
    ASSERT_TRUE(FileReadErrorForCode(kErrRefusedForeignFile));
    EXPECT_EQ(FileReadErrorForCode(kErrRefusedForeignFile)->fRecoverySuggestion,
        "It may be corrupted or the file format is incompatible with this version.");

    QByteArray refused = ForeignFile().Build();
    refused[0] = char(0x28);
    refused[1] = char(0x13);
    refused[2] = char(0x82);
    refused[3] = char(0xF1);
    EXPECT_EQ(Read(refused).fCode, kErrRefusedForeignFile);
    QByteArray letters = ForeignFile().Build();
    // Offset 4 is the first character after PWK6, so the 20 there becomes 10 and the file is
    // refused.
    letters[4] = '1';
    EXPECT_EQ(Read(letters).fCode, kErrRefusedForeignFile);

    // A layer table without records fails in the middle: no document.
    ForeignFile noLayers;
    // Thirty zero bytes are a complete table head with a record count of 0, so the failure comes
    // from the missing layers and not from a short resource.
    noLayers.fResources = {{"LAYI", 128, Bytes().Repeat(0, 30).Data()}};
    ReadResult r = Read(noLayers.Build());
    EXPECT_FALSE(r.fDoc);
    EXPECT_EQ(r.fCode, kErrNoLegacyLayers);
}

TEST(ForeignDocumentTest, EveryCutOfAFileFailsCleanly)
{
    ForeignFile file;
    file.fShapes = Bytes().I32(1).Data() + LineRecord(7);
    const QByteArray whole = file.Build();
    // The whole file must read first; otherwise the failures below would prove nothing about the
    // cuts.
    ASSERT_TRUE(Read(whole).fDoc);
    // The file has 506 + 68 + 108 = 682 bytes, so n runs from 0 to 681. Every cut takes away at
    // least part of the trailer at the end.
    for (qsizetype n = 0; n < whole.size(); ++n) {
        ReadResult r = Read(whole.left(n));
        EXPECT_FALSE(r.fDoc) << n;
        EXPECT_NE(r.fCode, 0) << n;
    }
}

TEST(ForeignDocumentTest, ShapesOfVersionSixOnly)
{
    ForeignFile six;
    six.fShapes = Bytes().I32(1).Data() + LineRecord(7);
    ReadResult r = Read(six.Build());
    ASSERT_TRUE(r.fDoc) << r.fCode;
    EXPECT_EQ(Layer::CountShapes(r.fDoc->GetFirstLayer()), 1u);

    // Version 5 reads the count and no record, and no object-info names.
    ForeignFile five = six;
    // The record of the copied file is still present, so a count of 0 shapes shows that version 5
    // skipped it and not that none was there.
    five.fVersion = 5;
    five.fNames = ObjectInfoNames({"Name", "", "", ""});
    r = Read(five.Build());
    ASSERT_TRUE(r.fDoc) << r.fCode;
    EXPECT_EQ(Layer::CountShapes(r.fDoc->GetFirstLayer()), 0u);
    EXPECT_NE(r.fDoc->GetObjectInfo()->GetFieldName(0), "Name");

    // A class this build cannot read yet fails the read.
    QByteArray rect = LineRecord(8);
    rect[7] = 11; // type 11, a rounded rectangle
    ForeignFile unbuilt;
    unbuilt.fShapes = Bytes().I32(1).Data() + rect;
    EXPECT_EQ(Read(unbuilt.Build()).fCode, -108);
    // A type without a class is passed over.
    QByteArray unknown = LineRecord(8);
    unknown[7] = 77;
    ForeignFile skipped;
    // The line behind the unknown record is still found, so the reader has to step over exactly
    // the bytes of the first.
    skipped.fShapes = Bytes().I32(2).Data() + unknown + LineRecord(9);
    r = Read(skipped.Build());
    ASSERT_TRUE(r.fDoc) << r.fCode;
    EXPECT_EQ(Layer::CountShapes(r.fDoc->GetFirstLayer()), 1u);
}

TEST(ForeignDocumentTest, AShapeMarkedDeletedIsNotKept)
{
    QByteArray data = LineRecord(7);
    QLMemoryStream stream(data.data(), int32_t(data.size()), false);
    HashTable table(4);
    // The value -2 in place of a shape pointer marks this identity as deleted. It is not an
    // address, so code that looks up identities must test for it before using the pointer.
    table.Insert(7, reinterpret_cast<CQLShape*>(intptr_t(-2)));
    ForeignReadContext context;
    context.fStream = &stream;
    context.fIdentities = &table;
    std::vector<CQLShape*> all;
    EXPECT_EQ(ReadLegacyShapeFromStream(context, &all), nullptr);
    EXPECT_TRUE(all.empty());
    // The record is read to its end although no shape comes of it, so the next one starts in the
    // right place.
    EXPECT_EQ(stream.GetMarker(), data.size());
}

TEST(ForeignDocumentTest, ResourcesBeyondTheirBuffersAreCut)
{
    ForeignFile file;
    // Sixteen patterns of sixteen bytes use 256 of the 300 bytes; the other 44 must not run into
    // what lies behind the table. Byte 255 is the last one checked below.
    QByteArray dash(300, char(3));
    // The head announces three records of 14 bytes, matching the entries built next; two patterns
    // come out of them.
    QByteArray patterns = Bytes().Repeat(0, 6).I16(3).I32(14).Repeat(0, 18).Data();
    Bytes entries;
    entries.I16(0).I16(0).Repeat(0xAA, 8).I16(0x7777); // kind 0, two bytes beyond 12
    entries.I16(1).I16(0).Repeat(0x55, 8).I16(0);
    entries.I16(1).I16(-1).Repeat(0x55, 8).I16(0);
    file.fResources.push_back({"DASH", 128, dash});
    file.fResources.push_back({"PATL", 128, patterns});
    file.fResources.push_back({"PLDT", 128, entries.Data()});
    ReadResult r = Read(file.Build());
    ASSERT_TRUE(r.fDoc) << r.fCode;
    EXPECT_EQ(r.fDoc->fDashTable[15].seg[15], 3);
    EXPECT_EQ(r.fDoc->fPatterns.GetCount(), 2u);
}

TEST(ForeignDocumentTest, FontTableResourceStopsAtItsEnd)
{
    ResourceMap map;
    // The first entry is complete: number 21, length 3, ABC. The second claims 9 characters with
    // one left, so it is dropped and the first is kept.
    map.Add({0, 21, 3, 'A', 'B', 'C', 0, 22, 9, 'x'}, ResourceType("FNUS"), 1);
    std::unique_ptr<FontNumberTable> table = ReadFontTableResource(map);
    ASSERT_TRUE(table);
    ASSERT_EQ(table->size(), 1u);
    EXPECT_EQ((*table)[0].fNumber, 21);
    EXPECT_EQ((*table)[0].fName, "ABC");
    // A map without the resource gives null and not an empty table, so callers can tell the two
    // apart.
    EXPECT_FALSE(ReadFontTableResource(ResourceMap()));
}

TEST(ForeignDocumentTest, LegacyFontNamesPreferTheInstalledTable)
{
    // The installed table is shared by the whole program. It answers before the built-in names,
    // and number 21 is Helvetica again once it has been released.
    SetDocumentFontTable(std::make_unique<FontNumberTable>(FontNumberTable {{21, "Own"}}));
    EXPECT_EQ(LegacyFontNameForID(21), "Own");
    ReleaseDocumentFontTable();
    EXPECT_EQ(LegacyFontNameForID(21), "Helvetica");
    EXPECT_EQ(LegacyFontNameForID(31000), "Lucida Grande");
}

namespace {
// Four corners and an angle, as a rounded rectangle stores them.
class CornerShape : public CQLShape {
public:
    CoordPoint fCorners[4];
    long GetNumShapePoints() override { return 4; }
    CoordPoint GetShapePoint(long i) override { return fCorners[i]; }
    void SetShapePoint(long i, const CoordPoint& p) override { fCorners[i] = p; }
    // The extents are fixed and do not follow the corners; the centre is (5, 10).
    CoordRect ComputeExtents() override { return CoordRect(0, 0, 10, 20); }
};
} // namespace

TEST(ForeignDocumentTest, StoredCornersTurnAboutTheCentre)
{
    CornerShape shape;
    shape.fCorners[0] = CoordPoint(0, 0);
    shape.fCorners[1] = CoordPoint(0, 20);
    shape.fCorners[2] = CoordPoint(10, 20);
    shape.fCorners[3] = CoordPoint(10, 0);
    shape.fAngle = 90;
    TurnStoredCorners(&shape);
    // The 10 x 20 box about (5, 10) stands upright: 20 x 10.
    for (const CoordPoint& p : shape.fCorners) {
        // Before the turn the corners lie 5 and 10 from the centre, afterwards 10 and 5. Absolute
        // values leave the direction of the turn open, and the tolerance covers rounding in the
        // rotation.
        EXPECT_NEAR(std::abs(p.v - 5), 10, 1e-4);
        EXPECT_NEAR(std::abs(p.h - 10), 5, 1e-4);
    }
    // Turning changes the corners and leaves the angle as it was, so a second call would turn them
    // again.
    EXPECT_EQ(shape.fAngle, 90);
}
