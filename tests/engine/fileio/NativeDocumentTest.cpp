/*
 * Exercises the native file reader and writer on files assembled byte by byte and on documents
 * saved by the writer itself. A file is a header padded to byte 960, a directory of 25 entries of
 * 8 bytes up to 1160, and then the chunks those entries point at. MinimalHeader and WithChunks
 * assemble such files, while Read and Write wrap the two directions. The hand-built files pin the
 * layout, defaults and repairs of bad values; the round trips check that a filled document comes
 * back equal and that cut files are refused or name what they lack.
 */
#include "engine/document/DocumentTestSupport.h"
#include "engine/shapes/ShapeTestSupport.h"

#include "engine/document/CPixelPattern.h"
#include "engine/document/LayerStruct.h"
#include "engine/fileio/DocumentRecords.h"
#include "engine/fileio/NativeDocument.h"
#include "engine/document/PrintInfoRecords.h"
#include "engine/fileio/ShapeStream.h"
#include "engine/fileio/StreamChunk.h"
#include "engine/text/CQLText.h"
#include "platform/text/TextStorage.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace document_test;
using shape_test::Bytes;
using shape_test::StreamBytes;
using shape_test::StreamOf;

namespace {

// Takes a plain function pointer, so a lambda passed in cannot capture anything. That is why
// MinimalHeader writes its attributes, which depend on an argument, through a stream of its own.
std::vector<uint8_t> Tail(void (*write)(QLMemoryStream&))
{
    QLMemoryStream s;
    write(s);
    return StreamBytes(s);
}

struct DocCloser {
    void operator()(CDocument* d) const
    {
        d->Close();
        delete d;
    }
};
using DocPtr = std::unique_ptr<CDocument, DocCloser>;

// The stream lives only for this call, while the document returned has to stand without it. A null
// result is a refused file; code may be null, and unread receives the names of parts that were
// left out.
DocPtr Read(
    const std::vector<uint8_t>& bytes, short* code, std::vector<std::string>* unread = nullptr)
{
    QLMemoryStream in = StreamOf(bytes);
    return DocPtr(ReadNativeDocument(&in, false, code, unread));
}

// The check is an EXPECT because a function that returns a value cannot use ASSERT; after a
// failure the caller still gets the bytes written so far.
std::vector<uint8_t> Write(CDocument* doc)
{
    QLMemoryStream out;
    EXPECT_EQ(WriteNativeDocument(&out, doc), 0);
    return StreamBytes(out);
}

// The header of a version-8 file with default records (or the attributes given), zoom 2.
Bytes MinimalHeader(double zoom = 2.0, int32_t kind = 800, int32_t top = 0, int32_t left = 0,
    const DrawingAttributes* attributes = nullptr)
{
    Bytes b;
    b.U8('Q').U8('L').U8('7').U8('0').U8('2').U8('0').I16(8).I32(kind);
    // The window rectangle is 640 - 40 = 600 by 830 - 30 = 800; the scroll limits in
    // HeaderKindAndScrollClamping are worked out from these two lengths.
    b.I16(40).I16(30).I16(640).I16(830).I16(1).I16(1);
    b.Raw(Tail([](QLMemoryStream& s) {
        DocUnits units;
        WriteDataToStream(units, s);
        DimensionSettings dims;
        InitDimensionSettings(dims);
        WriteDataToStream(dims, s);
    }));
    // The first two numbers come back as the frame's ruler origin, (3, 4).
    b.F64(3).F64(4).F64(0);
    DrawingAttributes a;
    ResetDrawingAttributes(&a);
    if (attributes)
        a = *attributes;
    QLMemoryStream attributeBytes;
    WriteDataToStream(a, attributeBytes);
    b.Raw(StreamBytes(attributeBytes));
    b.F64(0).I32(top).I32(left).F64(zoom);
    return b;
}

// A file of the header and the chunks given, each at its directory slot.
std::vector<uint8_t> WithChunks(Bytes file, const std::map<int32_t, std::vector<uint8_t>>& chunks)
{
    while (file.Size() < 960)
        file.U8(0);
    // Offsets run on from the end of the directory. Chunks of 10 bytes in slot 960 and 20 in slot
    // 984 give the entries 1160/10 and 1170/20; a slot without a chunk gets 0/0.
    int32_t at = 1160;
    for (int32_t slot = 960; slot < 1160; slot += 8) {
        const auto chunk = chunks.find(slot);
        const int32_t length = chunk == chunks.end() ? 0 : int32_t(chunk->second.size());
        file.I32(length ? at : 0).I32(length);
        at += length;
    }
    // The map is walked in rising slot order, the same order in which the offsets were handed out,
    // so the bytes land where the entries say. A key that is not a directory slot would be
    // appended without an entry.
    for (const auto& [slot, bytes] : chunks)
        file.Raw(bytes);
    return file.Data();
}

struct NativeDocumentFile : DocumentFixture {
};

} // namespace

TEST_F(NativeDocumentFile, HandBuiltFileWithOneLayerAndOneLine)
{
    Bytes file = MinimalHeader();
    // Apart from the default font name the header has a fixed size, so its length is 796 plus the
    // name's.
    EXPECT_EQ(file.Size(), 796u + std::string("Lucida Grande").size());
    while (file.Size() < 960)
        file.U8(0);
    // Directory: layer records at 1160 (74 + 4 bytes), the shape list right after.
    std::unique_ptr<CQLLineShape> line(NewLine(1, 2, 30, 40));
    QLMemoryStream record;
    WriteShapeRecord(&record, line.get(), 0, nullptr);
    // Count word 4, fixed part of the layer record 74, and 8 for the name (a length word and the
    // four letters of Plan): the list starts at 1246.
    const int32_t listAt = 1160 + 4 + 74 + 8;
    // A 64-bit count comes before the shape record, hence the 8.
    const int32_t listLength = 8 + record.GetLength();
    for (int32_t slot = 960; slot < 1160; slot += 8) {
        if (slot == 968)
            file.I32(1160).I32(listAt - 1160);
        else if (slot == 984)
            file.I32(listAt).I32(listLength);
        else
            file.I32(0).I32(0);
    }
    file.I32(1); // one layer record
    // The layer record repeats the position and length of its shape list as 64-bit numbers, next
    // to the directory entry in slot 984; both must agree with listAt.
    file.I64(1).I64(listAt).I64(listLength);
    for (int i = 0; i < 6; ++i)
        file.I32(0);
    file.I16(0).U8(0).U8(0).I32(1).I32(0).I32(1).I32(1).I32(0).I16(0x12);
    file.I32(4).U8('P').U8('l').U8('a').U8('n');
    // Confirms that the fields written by hand add up to the size assumed in listAt. If one had
    // the wrong width, the directory would point beside the shape list.
    ASSERT_EQ(file.Size(), size_t(listAt));
    file.I64(1).Raw(StreamBytes(record));

    // Starts at a value no success would leave, so the 0 below must have been stored by the read.
    short code = 99;
    DocPtr doc = Read(file.Data(), &code);
    ASSERT_TRUE(doc) << code;
    EXPECT_EQ(code, 0);
    ASSERT_EQ(doc->GetLayerCount(), 1);
    Layer* plan = doc->GetFirstLayer();
    EXPECT_EQ(plan->GetName(), "Plan");
    EXPECT_EQ(doc->GetActiveLayer(), plan);
    EXPECT_EQ(plan->GetScaleRatio().fN, 1);
    ASSERT_EQ(Layer::CountShapes(plan), 1u);
    CQLShape* read = plan->GetFirstShape();
    EXPECT_EQ(read->fShapeType, 1);
    EXPECT_EQ(read->GetShapePoint(0), CoordPoint(1, 2));
    EXPECT_EQ(read->GetShapePoint(1), CoordPoint(30, 40));
    EXPECT_EQ(read->fOwner, nullptr);
    EXPECT_EQ(doc->GetFrame()->GetZoom(), 2.0f);
    EXPECT_EQ(doc->GetFrame()->fRulerOrigin, CoordPoint(3, 4));
    EXPECT_EQ(doc->fWindowFrame[3], 830);
    // No interface-colour chunk: the built-in colours.
    EXPECT_EQ(doc->fInterfaceColors[2].fRed, 1);
    EXPECT_EQ(doc->fInterfaceColors[2].fGreen, 0);
    EXPECT_EQ(doc->fInterfaceColors[3].fGreen, 1);
    EXPECT_EQ(doc->fInterfaceColors[3].fRed, 0);

    // A whole directory of absent chunks: an empty document with one layer to draw in, no
    // error. Cut inside that directory, the same file is refused.
    const std::vector<uint8_t> noChunks = WithChunks(MinimalHeader(), {});
    ASSERT_EQ(noChunks.size(), 1160u);
    DocPtr empty = Read(noChunks, &code);
    ASSERT_TRUE(empty);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(empty->GetLayerCount(), 1);
    EXPECT_EQ(empty->GetActiveLayer(), empty->GetFirstLayer());
    // The cuts leave no directory at all, half of its first entry, most of it, and all but its
    // last byte. A partial directory is an error even though the missing entries would have been
    // zero.
    for (size_t cut : {size_t(960), size_t(964), size_t(1100), size_t(1159)}) {
        code = 0;
        EXPECT_FALSE(
            Read(std::vector<uint8_t>(noChunks.begin(), noChunks.begin() + long(cut)), &code))
            << cut;
        EXPECT_EQ(code, kErrReadError) << cut;
    }
}

TEST_F(NativeDocumentFile, RefusedFilesAndCutHeaders)
{
    const size_t header = MinimalHeader().Size();
    const std::vector<uint8_t> good = WithChunks(MinimalHeader(), {});
    struct Case {
        std::vector<uint8_t> first6;
        short code;
    };
    // The first two cases are refused for their first four bytes, although a good '2', '0'
    // follows; the third is refused for its last digit alone.
    const Case cases[] = {
        {{0x28, 0x13, 0x82, 0xF1, '2', '0'}, -50},
        {{0x28, 0x24, 0x22, 0x53, '2', '0'}, -50},
        {{'Q', 'L', '7', '0', '2', '1'}, -50},
        {{'X', 'Y', 'Z', 'W', '2', '0'}, 0}, // the magic itself is not compared
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = good;
        std::copy(c.first6.begin(), c.first6.end(), bytes.begin());
        short code = 1;
        DocPtr doc = Read(bytes, &code);
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(doc != nullptr, c.code == 0);
    }
    // An empty file and cuts at several depths of the header, down to one missing byte at its end,
    // give the same read error.
    for (size_t cut : {size_t(0), size_t(3), size_t(5), size_t(40), header - 1}) {
        short code = 0;
        DocPtr doc = Read(std::vector<uint8_t>(good.begin(), good.begin() + long(cut)), &code);
        EXPECT_FALSE(doc);
        EXPECT_EQ(code, -19) << cut;
    }
    // The error pointer may be null.
    QLMemoryStream in = StreamOf({1, 2});
    EXPECT_EQ(ReadNativeDocument(&in, false, nullptr), nullptr);
}

TEST_F(NativeDocumentFile, DamagedZoomsOpenAtOne)
{
    // Ordinary zooms are kept, while NaN, negative, zero and huge ones become 1. 1e300 is a finite
    // double but too large for the float that the frame returns.
    const double cases[][2] = {{0.5, 0.5}, {1.0, 1.0}, {std::nan(""), 1.0}, {-2.0, 1.0},
        {0.0, 1.0}, {1e300, 1.0}, {HUGE_VAL, 1.0}};
    for (const auto& c : cases) {
        std::vector<uint8_t> bytes = WithChunks(MinimalHeader(c[0]), {});
        short code = 1;
        DocPtr doc = Read(bytes, &code);
        ASSERT_TRUE(doc) << c[0];
        EXPECT_EQ(doc->GetFrame()->GetZoom(), float(c[1])) << c[0];
    }
}

TEST_F(NativeDocumentFile, PrintChunksWithAnUnreadablePropertyListGiveTheDefaults)
{
    // A binary list whose one key is UTF-16 "a", U+0000, "b": libplist aborts on it.
    Bytes list;
    for (char c : std::string("bplist00"))
        list.U8(uint8_t(c));
    list.U8(0xD1).U8(1).U8(2); // 8: {1: 2}
    // The key takes a marker byte and three 16-bit units, 7 bytes in all, which puts the value at
    // 11 + 7 = 18 and the offset table at 20.
    list.U8(0x63).I16('a').I16(0).I16('b'); // 11
    list.U8(0x51).U8('v'); // 18
    list.U8(8).U8(11).U8(18); // the offsets at 20
    // The trailer has to be well formed, with 3 objects, the top one being number 0, and the table
    // at 20. That way a parser gets as far as the key instead of giving up on the frame around it.
    list.I32(0).I16(0).U8(1).U8(1).I64(3).I64(0).I64(20);
    const std::vector<uint8_t> record
        = Bytes().I32(int32_t(list.Size())).I32(int32_t(list.Size())).Raw(list.Data()).Data();

    short code = 1;
    // The same bad record goes into both print slots. The document must still open with code 0,
    // and page layout and print settings must each fall back to their defaults.
    DocPtr doc = Read(WithChunks(MinimalHeader(), {{1040, record}, {1048, record}}), &code);
    ASSERT_TRUE(doc) << code;
    EXPECT_EQ(code, 0);
    ASSERT_TRUE(doc->GetPrintInfo());
    EXPECT_EQ(doc->GetAdjustedPageRect(), AdjustedPageRect(DefaultPageLayout()));
    EXPECT_EQ(GetPrintSettings(*doc->GetPrintInfo()), DefaultPrintSettings());
}

TEST_F(NativeDocumentFile, PatternWithoutPixelsIsSkippedAndSavesLikeNone)
{
    // The placeholder, then width 0 and 2^32 - 1 rows in a 32-byte record.
    const std::vector<uint8_t> patterns = Bytes()
                                              .I64(2)
                                              .I64(24)
                                              .I64(0x1000030)
                                              .I64(0x0006000000000000)
                                              .I64(32)
                                              .I64(0x1000011)
                                              .I32(8)
                                              .I32(0)
                                              .I32(-1)
                                              .I32(0)
                                              .Data();
    short code = 1;
    DocPtr doc = Read(WithChunks(MinimalHeader(), {{960, patterns}}), &code);
    ASSERT_TRUE(doc) << code;
    // A width of 0 makes the pixel total 0 whatever the row count, so the huge number of rows must
    // not lead to a pattern or to a failed read.
    EXPECT_EQ(doc->GetPatternList()->GetCount(), 0u);
    DocPtr none = Read(WithChunks(MinimalHeader(), {}), &code);
    ASSERT_TRUE(none) << code;
    // Comparing complete saves also shows any trace of the skipped pattern that the list's count
    // would not.
    EXPECT_EQ(Write(doc.get()), Write(none.get()));
}

TEST_F(NativeDocumentFile, ViewStateRoundTripsThroughSaveAndOpen)
{
    short code = 1;
    // Scroll values of 120 and 40 lie inside the limits of 624 and 424 for this window, so the
    // reader keeps them.
    DocPtr doc = Read(WithChunks(MinimalHeader(2.0, 800, 120, 40), {}), &code);
    ASSERT_TRUE(doc) << code;
    StdFrame* frame = doc->GetFrame();
    EXPECT_EQ(frame->GetZoom(), 2.0f);
    EXPECT_EQ(frame->GetHomeZoom(), 2.0f);
    EXPECT_EQ(frame->GetSavedScrollPosition(), CPoint(120, 40));

    const std::vector<uint8_t> saved = Write(doc.get());
    QLMemoryStream in = StreamOf(saved);
    // The saved header is read on its own first, which separates a value written wrongly from one
    // lost on the way into the document.
    std::unique_ptr<DocumentHeader> header(ReadDocumentHeader(&in, 7, &code));
    ASSERT_TRUE(header);
    EXPECT_EQ(header->fZoom, 2.0);
    EXPECT_EQ(header->fScrollTop, 120);
    EXPECT_EQ(header->fScrollLeft, 40);
    DocPtr reopened = Read(saved, &code);
    ASSERT_TRUE(reopened) << code;
    EXPECT_EQ(reopened->GetFrame()->GetZoom(), 2.0f);
    EXPECT_EQ(reopened->GetFrame()->GetSavedScrollPosition(), CPoint(120, 40));
}

TEST_F(NativeDocumentFile, HeaderFillsNamingMissingPatternsStayRepaired)
{
    DrawingAttributes a;
    ResetDrawingAttributes(&a);
    // The file carries no pattern chunk, so indexes 3 and 5 lead nowhere; both fills are expected
    // to turn into the white one below.
    a.fFillModel = FillModel(2, 3, 0.5f, 0.25f);
    a.fParallelAttr.fFillModel = FillModel(2, 5, 0.5f, 0.25f);
    short code = 1;
    DocPtr doc = Read(WithChunks(MinimalHeader(1.0, 800, 0, 0, &a), {}), &code);
    ASSERT_TRUE(doc) << code;
    const FillModel white(1, 1, 1.0f, 1.0f);
    EXPECT_TRUE(doc->fAttributes.fFillModel == white);
    EXPECT_TRUE(doc->fAttributes.fParallelAttr.fFillModel == white);

    // The repair is made in the document, so the next save writes the white fills and not the
    // dangling indexes.
    QLMemoryStream in = StreamOf(Write(doc.get()));
    std::unique_ptr<DocumentHeader> header(ReadDocumentHeader(&in, 7, &code));
    ASSERT_TRUE(header);
    EXPECT_TRUE(header->fAttributes.fFillModel == white);
    EXPECT_TRUE(header->fAttributes.fParallelAttr.fFillModel == white);
}

TEST_F(NativeDocumentFile, HeaderKindAndScrollClamping)
{
    struct Case {
        int32_t kind, top, left;
        int16_t rectBottom;
        int32_t wantTop, wantLeft;
    };
    // The window rectangle is {40, 30, 640, 830}: the limits are -600 + 1224 and -800 + 1224.
    const Case cases[] = {
        {800, 624, 424, 640, 624, 424},
        {800, 625, 425, 640, 0, 0},
        {700, 1224, 1000, 0, 1224, 1000}, // a zero rectangle: both limits 1224
        {700, 1225, -5, 0, 0, -5},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = MinimalHeader(1.0, c.kind, c.top, c.left).Data();
        QLMemoryStream in = StreamOf(bytes);
        short code = 1;
        std::unique_ptr<DocumentHeader> header(ReadDocumentHeader(&in, 7, &code));
        ASSERT_TRUE(header);
        EXPECT_EQ(header->fWindowRect[2], c.rectBottom);
        EXPECT_EQ(header->fScrollTop, c.wantTop) << c.kind << " " << c.top;
        EXPECT_EQ(header->fScrollLeft, c.wantLeft) << c.kind << " " << c.left;
        // The reader must stop exactly at the header's end for both kinds, even where it does not
        // keep the rectangle it passed over.
        EXPECT_EQ(in.GetMarker(), int32_t(bytes.size()));
    }
    QLMemoryStream in = StreamOf(MinimalHeader().Data());
    short code = 5;
    // With 3 as the second argument the call returns null and leaves the code alone, so null here
    // does not imply that an error was stored.
    EXPECT_EQ(ReadDocumentHeader(&in, 3, &code), nullptr);
    EXPECT_EQ(code, 5);
}

TEST(NativeDocumentErrors, EveryFailureCodeGivesAnError)
{
    // Code 0 means success and yields no error object, so a caller can pass on whatever code the
    // read left.
    EXPECT_FALSE(FileReadErrorForCode(0));
    for (short code : {short(-19), short(-50), short(-108), short(-999), short(-20)}) {
        auto e = FileReadErrorForCode(code);
        ASSERT_TRUE(e) << code;
        // One of the two texts is enough; the nesting error below has a reason but no suggestion.
        EXPECT_FALSE(e->fFailureReason.empty() && e->fRecoverySuggestion.empty());
    }
    // Some codes are translated, such as -19 to 256 and the nesting error to 259, while -999 and
    // -50 keep their own number.
    EXPECT_EQ(FileReadErrorForCode(-19)->fCode, 256);
    EXPECT_EQ(FileReadErrorForCode(-999)->fCode, -999);
    EXPECT_EQ(FileReadErrorForCode(-999)->fRecoverySuggestion,
        "It may be corrupted or the file format is incompatible with this version.");
    EXPECT_EQ(FileReadErrorForCode(-50)->fCode, -50);
    // Groups nested too deep are named as the reason, not taken for general damage.
    const auto nested = FileReadErrorForCode(kErrNestedTooDeep);
    ASSERT_TRUE(nested);
    EXPECT_EQ(nested->fCode, 259);
    EXPECT_EQ(nested->fFailureReason, "Its groups are nested too deep (more than 256 levels).");
    EXPECT_TRUE(nested->fRecoverySuggestion.empty());
}

namespace {

// Fills the fixture's document with values that differ from the defaults, so that a field the file
// loses shows up after reading. It holds three layers of different scales with one, two and three
// lines, plus colours, a pattern, attributes, a frame state and a field name.
struct NativeDocumentRoundTrip : DocumentFixture {
    void SetUp() override
    {
        DocumentFixture::SetUp();
        // As a new document is set up: the scale list follows the units.
        DocSettings settings;
        InitDocumentSettings(settings, nullptr);
        CDocument::ApplySettings(&fDoc, settings);
        const LongRatio scales[] = {{1, 1}, {1, 4}, {1, 10}};
        for (int i = 0; i < 3; ++i) {
            Layer* l = AddLayer("Layer " + std::to_string(i + 1));
            l->SetScale(scales[i]);
            for (int k = 0; k <= i; ++k) {
                CQLLineShape* line = NewLine(float(k), float(i), float(k * 10 + 5), 7.5f);
                PenModel pen = line->GetPenModel();
                // Widths of 0.5, 1.5 and 2.5 tell the lines of a layer apart if their order
                // changes.
                pen.fWidth = 0.5 + k;
                pen.fFillType = 1;
                pen.fFillIndex = 3;
                pen.fRed = 0.25f;
                line->SetPenModel(pen);
                l->AppendShape(line);
            }
        }
        for (Layer* l = fDoc.GetFirstLayer(); l; l = l->GetNext())
            l->SetFlags(0xBE);
        fDoc.SetActiveLayer(nullptr);
        // The second layer is made active, because a reader that simply chose the first would
        // otherwise pass.
        fDoc.SetActiveLayer(fDoc.GetFirstLayer()->GetNext());
        fDoc.InsertColor(ColorInfo(1, 1, 1), 0);
        fDoc.InsertColor(ColorInfo(0, 0, 0), 1);
        fDoc.InsertColor(ColorInfo(0.25f, 0.5f, 0.75f), 2);
        // Two by two pixels of four bytes each, 16 bytes in all.
        const uint8_t pixels[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 9, 9, 9, 255};
        fDoc.InsertPattern(new CPixelPattern(8, 2, 2, 0.0f, pixels), 0);
        // Names the one pattern inserted above, so this fill survives the reading; an index with
        // no pattern behind it would be replaced by white.
        fDoc.fAttributes.fFillModel = FillModel(2, 1, 0.5f, 1);
        fDoc.fAttributes.fAngleSnap = 15;
        fDoc.fWindowFrame[0] = 50;
        fDoc.fWindowFrame[2] = 700;
        fDoc.GetFrame()->SetZoom(1.5f);
        fDoc.GetFrame()->fRulerOrigin = CoordPoint(12, -8);
        fDoc.GetObjectInfo()->SetFieldName(1, "Cost");
    }
};

} // namespace

TEST_F(NativeDocumentRoundTrip, SavedAndReopenedEqual)
{
    const std::vector<uint8_t> bytes = Write(&fDoc);
    ASSERT_GE(bytes.size(), 1160u);
    // Every written slot has its entry; the reserved ones stay zero.
    for (int32_t slot : {1032, 1056, 1072, 1120, 1128, 1136, 1144, 1152})
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(bytes[size_t(slot + i)], 0) << slot;

    short code = 1;
    DocPtr doc = Read(bytes, &code);
    ASSERT_TRUE(doc) << code;
    ASSERT_EQ(doc->GetLayerCount(), 3);
    Layer* a = fDoc.GetFirstLayer();
    Layer* b = doc->GetFirstLayer();
    // The loop ends with the shorter list, which is enough because the layer counts were compared
    // before. In the same way the shape count is asserted before the inner walk, which tests only
    // s and would otherwise run t past its end.
    for (; a && b; a = a->GetNext(), b = b->GetNext()) {
        EXPECT_EQ(b->GetName(), a->GetName());
        EXPECT_EQ(b->GetFlags(), a->GetFlags());
        EXPECT_EQ(b->GetScaleRatio().fN, a->GetScaleRatio().fN);
        EXPECT_EQ(b->GetScaleRatio().fD, a->GetScaleRatio().fD);
        ASSERT_EQ(Layer::CountShapes(b), Layer::CountShapes(a));
        for (CQLShape *s = a->GetFirstShape(), *t = b->GetFirstShape(); s; s = s->fNext, t = t->fNext) {
            EXPECT_EQ(t->fShapeType, s->fShapeType);
            EXPECT_EQ(t->GetShapePoint(0), s->GetShapePoint(0));
            EXPECT_EQ(t->GetShapePoint(1), s->GetShapePoint(1));
            EXPECT_TRUE(t->GetPenModel() == s->GetPenModel());
            // A shape that was read must refer to the layer of its own document, not just to an
            // equal one.
            EXPECT_EQ(t->GetSurfaceManager(), b);
        }
    }
    EXPECT_EQ(doc->GetActiveLayer()->GetName(), "Layer 2");
    ASSERT_EQ(doc->GetColors().size(), 3u);
    EXPECT_TRUE(doc->GetColors()[2].IsEqual(fDoc.GetColors()[2]));
    ASSERT_EQ(doc->GetPatternList()->GetCount(), 1u);
    EXPECT_TRUE(doc->fAttributes.fFillModel == fDoc.fAttributes.fFillModel);
    EXPECT_EQ(doc->fAttributes.fAngleSnap, 15);
    EXPECT_EQ(doc->fAttributes.fTextParams.fFontName, fDoc.fAttributes.fTextParams.fFontName);
    EXPECT_EQ(doc->GetFrame()->GetZoom(), 1.5f);
    EXPECT_EQ(doc->GetFrame()->fRulerOrigin, CoordPoint(12, -8));
    EXPECT_EQ(doc->fWindowFrame[2], 700);
    ASSERT_TRUE(doc->GetObjectInfo());
    EXPECT_EQ(doc->GetObjectInfo()->GetFieldName(1), "Cost");
    EXPECT_EQ(doc->GetObjectInfo()->GetFieldName(0), fDoc.GetObjectInfo()->GetFieldName(0));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(doc->fInterfaceColors[i].fBlue, fDoc.fInterfaceColors[i].fBlue);

    // The document read has the default print data and its custom scale as the default
    // scale; from then on a save gives the same bytes.
    const std::vector<uint8_t> second = Write(doc.get());
    DocPtr reread = Read(second, &code);
    ASSERT_TRUE(reread);
    const std::vector<uint8_t> again = Write(reread.get());
    EXPECT_EQ(reread->fUnits.fDefScaleIndex, doc->fUnits.fDefScaleIndex);
    EXPECT_GT(second.size(), bytes.size());
    const std::vector<uint8_t>& bytesRef = second;
    ASSERT_EQ(again.size(), bytesRef.size());
    // Finds the first differing byte, so a failure prints its offset and not two whole files.
    size_t differ = 0;
    while (differ < bytesRef.size() && again[differ] == bytesRef[differ])
        ++differ;
    EXPECT_EQ(differ, bytesRef.size());
}

TEST_F(NativeDocumentRoundTrip, DocumentEntriesAreKeptAcrossSaves)
{
    DocEntry entry;
    entry.fValue = 2.5;
    // The values overflow narrower fields: -70000 and 123456 need more than 16 bits, and 200 does
    // not fit a signed byte.
    entry.fFirst = -70000;
    entry.fSecond = 9;
    entry.fName = "Sheet";
    entry.fByte1 = 1;
    entry.fByte2 = 200;
    entry.fLast = 123456;
    // The second, default entry shows that the reader finds the next record after one with a name
    // of variable length.
    fDoc.fDocEntries = {entry, DocEntry()};
    DocPtr doc = Read(Write(&fDoc), nullptr);
    ASSERT_TRUE(doc);
    ASSERT_EQ(doc->fDocEntries.size(), 2u);
    const DocEntry& back = doc->fDocEntries[0];
    EXPECT_EQ(back.fValue, 2.5);
    EXPECT_EQ(back.fFirst, -70000);
    EXPECT_EQ(back.fSecond, 9);
    EXPECT_EQ(back.fName, "Sheet");
    EXPECT_EQ(back.fByte1, 1);
    EXPECT_EQ(back.fByte2, 200);
    EXPECT_EQ(back.fLast, 123456);
    // A second save writes the same list again.
    DocPtr again = Read(Write(doc.get()), nullptr);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->fDocEntries.size(), 2u);
    EXPECT_EQ(again->fDocEntries[0].fName, "Sheet");
}

// A cut file is never taken as whole: past its chunk directory it opens only without parts
// that are not the drawing's own, and names them; a cut in the directory, the layers or the
// shapes refuses it.
TEST_F(NativeDocumentRoundTrip, CutAnywhereFailsCleanlyOrNamesWhatIsMissing)
{
    const std::vector<uint8_t> bytes = Write(&fDoc);
    const auto word = [&bytes](size_t at) {
        return int32_t(uint32_t(bytes[at]) << 24 | uint32_t(bytes[at + 1]) << 16
            | uint32_t(bytes[at + 2]) << 8 | uint32_t(bytes[at + 3]));
    };
    // Offset plus length gives the end of a chunk. A cut before the end of the shapes or of the
    // layers must not produce a document.
    const size_t shapesEnd = size_t(word(984) + word(988));
    const size_t layersEnd = size_t(word(968) + word(972));
    const int32_t picture = word(1068);
    // The picture must be the last chunk, because the count of opened files below rests on it.
    EXPECT_EQ(size_t(word(1064) + picture), bytes.size());
    int opened = 0;
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        short code = 0;
        // The old entry proves that the read empties the list before it adds names.
        std::vector<std::string> unread {"stale"};
        DocPtr doc = Read(std::vector<uint8_t>(bytes.begin(), bytes.begin() + long(cut)), &code,
            &unread);
        if (cut < 1160) {
            EXPECT_FALSE(doc) << cut;
            EXPECT_EQ(code, kErrReadError) << cut;
        } else if (doc) {
            EXPECT_EQ(code, 0);
            EXPECT_FALSE(unread.empty()) << cut;
            EXPECT_GE(cut, std::max(shapesEnd, layersEnd)) << "opened without its drawing";
            ++opened;
        } else {
            EXPECT_NE(code, 0) << cut;
        }
    }
    // Every cut inside the picture, the last chunk, leaves the drawing whole.
    EXPECT_GE(opened, picture);
    short code = 1;
    std::vector<std::string> unread {"stale"};
    EXPECT_TRUE(Read(bytes, &code, &unread));
    EXPECT_TRUE(unread.empty());
    // One byte short, the file loses the picture and nothing else, so it is the single name
    // reported.
    Read(std::vector<uint8_t>(bytes.begin(), bytes.end() - 1), &code, &unread);
    EXPECT_EQ(unread, std::vector<std::string> {"the preview picture"});
}

TEST_F(NativeDocumentRoundTrip, LongFontNamesAreCutToFitTheHeader)
{
    std::string name;
    while (name.size() < 300)
        name += "\xC3\xA9"; // two bytes each
    // After the x the characters start at the odd offsets 1, 3, ... 163. A cut at 164 bytes would
    // keep half of the one at 163, so 163 bytes remain: the x and 81 whole characters.
    name.insert(0, "x"); // the 164th byte falls inside a character
    fDoc.fAttributes.fTextParams.fFontName = name;
    const std::vector<uint8_t> bytes = Write(&fDoc);
    EXPECT_EQ(fDoc.fAttributes.fTextParams.fFontName, name); // the document keeps its own
    short code = 1;
    DocPtr doc = Read(bytes, &code);
    ASSERT_TRUE(doc) << code;
    const std::string& read = doc->fAttributes.fTextParams.fFontName;
    EXPECT_EQ(read, name.substr(0, 163));
    // The layers still being found shows that the long name did not push the directory away from
    // byte 960.
    EXPECT_EQ(doc->GetLayerCount(), 3);
}

TEST_F(NativeDocumentFile, ASavedTextChainReopensWhole)
{
    short code = 1;
    DocPtr doc = Read(WithChunks(MinimalHeader(), {}), &code);
    ASSERT_TRUE(doc) << code;
    Layer* layer = doc->AddNewLayer("Text", false);
    doc->SetActiveLayer(layer);
    auto* a = new CQLText(CoordRect(0, 0, 30, 200), TextParams(), 1);
    auto* b = new CQLText(CoordRect(100, 0, 300, 200), TextParams(), 1);
    // The text goes into the first box alone; linking makes the second box share that storage, as
    // the chain check at the end confirms.
    a->GetTextStorage()->Replace(
        {0, 0}, AttributedString(QStringLiteral("one\ntwo\nthree\nfour"), TextAttributes()));
    layer->AddShape(a, nullptr, Layer::kAddInFront, true);
    layer->AddShape(b, nullptr, Layer::kAddInFront, true);
    CQLText::LinkText(a, b, false);

    DocPtr reopened = Read(Write(doc.get()), &code);
    ASSERT_TRUE(reopened) << code;
    // A document read without chunks already has a layer of its own, so the text layer is looked
    // up by name and not taken as the first.
    Layer* text = reopened->GetFirstLayer();
    while (text && text->GetName() != "Text")
        text = text->GetNext();
    ASSERT_TRUE(text);
    CQLShape* first = text->GetFirstShape();
    auto* ra = dynamic_cast<CQLText*>(first);
    ASSERT_TRUE(ra);
    auto* rb = dynamic_cast<CQLText*>(first->fNext);
    ASSERT_TRUE(rb);
    EXPECT_EQ(ra->GetNextLinkedText(), rb);
    EXPECT_EQ(rb->GetPreviousLinkedText(), ra);
    EXPECT_EQ(ra->GetTextStorage()->String(), QStringLiteral("one\ntwo\nthree\nfour"));
    EXPECT_EQ(rb->GetChainTextStorage(), ra->GetTextStorage());
    // The second box must show the same stretch of the text as before the save, so the text has to
    // break between the boxes at the same character.
    EXPECT_EQ(rb->GetContainerCharRange(), b->GetContainerCharRange());
}

TEST_F(NativeDocumentRoundTrip, GuidesOfTheFrameAreSavedAndReadBack)
{
    TDynamicArray<FrameGuide>& guides = fDoc.GetFrame()->GetGuides();
    guides.Append(FrameGuide {1, 12.5f});
    guides.Append(FrameGuide {0, -4});
    const std::vector<uint8_t> bytes = Write(&fDoc);
    // The expected chunk is a count and then a flag word and a float for each guide, 4 + 2 * 8 =
    // 20 bytes. The search starts at 1160 so that header and directory bytes cannot match by
    // chance.
    const std::vector<uint8_t> chunk = Bytes().I32(2).I32(1).F32(12.5f).I32(0).F32(-4).Data();
    EXPECT_NE(
        std::search(bytes.begin() + 1160, bytes.end(), chunk.begin(), chunk.end()), bytes.end());

    short code = 1;
    DocPtr reopened = Read(bytes, &code);
    ASSERT_TRUE(reopened) << code;
    const TDynamicArray<FrameGuide>& read = reopened->GetFrame()->GetGuides();
    ASSERT_EQ(read.GetCount(), 2u);
    EXPECT_EQ(read[0].fFlags, 1);
    // Both positions have an exact float form, so they can be compared without a tolerance.
    EXPECT_EQ(read[0].fPosition, 12.5f);
    EXPECT_EQ(read[1].fFlags, 0);
    EXPECT_EQ(read[1].fPosition, -4.0f);
}
