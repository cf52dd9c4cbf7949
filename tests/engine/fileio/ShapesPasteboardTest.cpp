/*
 * Encodes selected shapes into a clipboard blob, decodes it against the same or a second document,
 * and compares sections, shapes and document lists. A blob starts with a directory of slots that
 * give the offset and length of its sections. Decoding returns a separate layer and merges the
 * colours and images its shapes need into the target layer's document, renumbering the references.
 * Other tests damage the blob and expect a refusal that leaves that document unchanged. Write
 * indices are shared state, so the fixture clears them after each test.
 */
#include "engine/document/DocumentTestSupport.h"
#include "engine/fileio/FileioTestSupport.h"

#include "engine/actions/GroupCommands.h"
#include "engine/document/CRetainCollection.h"
#include "engine/fileio/FillEntities.h"
#include "engine/fileio/GatherShapeAction.h"
#include "engine/fileio/ShapesPasteboardCodec.h"
#include "engine/shapes/BitmapImage.h"
#include "engine/shapes/BitmapListElem.h"
#include "engine/shapes/CQLBitmap.h"
#include "engine/shapes/CQLLineShape.h"
#include "engine/shapes/CQLRectangle.h"
#include "engine/shapes/LinkedPoint.h"

#include <QImage>

using namespace document_test;
using fileio_test::Bytes;

namespace {

// One directory entry: where a section starts, counted from the beginning of the blob, and how
// many bytes it has.
struct Slot {
    int32_t offset;
    int32_t length;
};

// Bytes are gathered high to low in an unsigned value, so shifting into the top bit is well
// defined. The cast to uint8_t stops a byte of 0x80 or more from being sign-extended over the bits
// already gathered. Bytes 0, 0, 1, 0 give 256.
int32_t BigInt32(const QByteArray& data, int at)
{
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v = (v << 8) | uint8_t(data[at + i]);
    return int32_t(v);
}

// The slot is a byte position in the directory and not an index: slot 8 has its offset at byte 8
// and its length at byte 12.
Slot SlotOf(const QByteArray& blob, int32_t slot)
{
    return Slot {BigInt32(blob, slot), BigInt32(blob, slot + 4)};
}

QByteArray Section(const QByteArray& blob, int32_t slot)
{
    const Slot s = SlotOf(blob, slot);
    return blob.mid(s.offset, s.length);
}

// Appends the 22 bytes of a colour: three floats and five zero 16-bit values. The key in front of
// it is left to the caller, and the returned reference lets the next key be chained on.
Bytes& Colour(Bytes& bytes, float r, float g, float b)
{
    bytes.F32(r).F32(g).F32(b);
    for (int i = 0; i < 5; ++i)
        bytes.I16(0);
    return bytes;
}

// A second document beside the fixture's, for pastes across documents.
struct ShapesPasteboard : DocumentFixture {
    void SetUp() override
    {
        DocumentFixture::SetUp();
        fLayer = AddLayer("Source");
        fOther.CreateFrame(DrawingSize {0x00010001, 28}, false, false);
        fOtherLayer = fOther.AddNewLayer("Target", false);
        // Only the first component varies, from 0 to 0.5 in steps of 0.1, so a colour read back
        // reveals its position. Fill indices count from 1, which makes index 5 the colour 0.4.
        fDoc.fColors.clear();
        for (int i = 0; i < 6; ++i)
            fDoc.fColors.emplace_back(float(i) / 10, 0.5f, 0.25f);
        fOther.fColors.clear();
        // White matches none of the source colours, so whatever a paste adds to this document can
        // be counted from 1.
        fOther.fColors.emplace_back(1.f, 1.f, 1.f);
    }
    void TearDown() override
    {
        fOther.Close();
        // The indices belong to no single document, so they would carry over into the next test.
        ClearShapeWriteIndices();
        DocumentFixture::TearDown();
    }
    // Both arguments are colour indices counted from 1, and 0 means no fill or no pen colour.
    CQLRectangle* Rectangle(int fill, int pen)
    {
        auto* r = new CQLRectangle(CQLRectangle::kTypeId);
        // The bit tests walk round the corners: i = 0 to 3 gives (0, 0), (0, 10), (10, 10) and
        // (10, 0).
        for (int i = 0; i < 4; ++i)
            r->SetShapePoint(i, CoordPoint(float(i & 2) * 5, float((i + 1) & 2) * 5));
        r->SetFillModel(FillModel(fill ? 1 : 0, fill, 0.f, 1.f));
        FillModel penFill(pen ? 1 : 0, pen, 0.f, 1.f);
        r->SetPenFillModel(penFill);
        fLayer->AppendShape(r);
        r->RecalcExtents();
        return r;
    }
    CQLBitmap* Bitmap(uint32_t id)
    {
        auto* b = new CQLBitmap();
        b->SetBitmapID(int32_t(id));
        fLayer->AppendShape(b);
        // Resolving comes last, when the shape has its id and is in a layer, and ties it to the
        // image entry. The use counts checked later rest on this.
        b->ResolveBitmapListElem();
        return b;
    }
    // A plain image of one colour, so that a single pixel is enough to tell which image a bitmap
    // ended up with. The id returned is valid in the given document alone.
    uint32_t AddImage(CDocument& doc, QRgb colour)
    {
        QImage image(4, 3, QImage::Format_ARGB32);
        image.fill(colour);
        return doc.fBitmaps.Add(new BitmapListElem(new BitmapImage(image), 0));
    }
    void SelectAll()
    {
        fLayer->DeselectAll();
        for (CQLShape* s = fLayer->GetFirstShape(); s; s = s->fNext) {
            // Shapes with an owner are passed over, because the encoder is expected to bring in
            // group members through their group.
            if (!s->GetOwner())
                fLayer->SelectShape(s, false);
        }
    }
    std::vector<CQLShape*> Shapes(Layer& layer)
    {
        std::vector<CQLShape*> shapes;
        for (CQLShape* s = layer.GetFirstShape(); s; s = s->fNext)
            shapes.push_back(s);
        return shapes;
    }

    Layer* fLayer = nullptr;
    CDocument fOther;
    Layer* fOtherLayer = nullptr;
};

} // namespace

TEST(GatherActions, GroupMembersFollowTheirGroupAndFillTypesAreFiltered)
{
    TestShape group(51), a(20), b(20), plain(20);
    group.fContainer = true;
    group.fMembers = {&a, &b};
    TDynamicArray<CQLShape*> array;
    array.Append(&group);
    array.Append(&plain);
    std::vector<CQLShape*> visited;
    GatherGroupMembersAction all([&](CQLShape* s) { visited.push_back(s); });
    all.GatherFromArray(array);
    // Members come directly after their group and before the next array element, which is the
    // order the encoder's records are expected to have.
    EXPECT_EQ(visited, (std::vector<CQLShape*> {&group, &a, &b, &plain}));
    // Locals are destroyed in reverse order, members before the group, so the group has to let go
    // of them first.
    group.fMembers.clear();

    CQLRectangle filled, empty;
    // Type 2 is the pattern fill that the filter looks for, while type 0 is no fill. A null shape
    // must be skipped without a visit.
    filled.SetFillModel(FillModel(2, 1, 0.f, 1.f));
    empty.SetFillModel(FillModel(0, 0, 0.f, 1.f));
    visited.clear();
    GatherFillTypeShapesAction patterns(
        [&](CQLShape* s) { visited.push_back(s); }, kPatternFillType);
    patterns.GatherFromShape(&filled);
    patterns.GatherFromShape(&empty);
    patterns.GatherFromShape(nullptr);
    EXPECT_EQ(visited, (std::vector<CQLShape*> {&filled}));
}

TEST_F(ShapesPasteboard, RectangleOnOneToFiftyLayerWritesScaleAndTwoColours)
{
    ASSERT_TRUE(fLayer->SetScale(LongRatio {1, 50}));
    Rectangle(5, 2);
    SelectAll();
    const QByteArray blob = EncodeSelectedShapes(fLayer);
    ASSERT_GE(blob.size(), kBlobDirectorySize);

    EXPECT_EQ(Section(blob, kBlobScaleSlot), Bytes().I32(1).I32(50).Data());
    Bytes colours;
    // Two entries, sorted by key. Keys count from 0 while the shapes count from 1, so pen colour 2
    // is stored under key 1 and fill colour 5 under key 4.
    colours.I32(2).I32(1);
    Colour(colours, 0.1f, 0.5f, 0.25f).I32(4);
    Colour(colours, 0.4f, 0.5f, 0.25f);
    // The count takes 4 bytes and an entry 26, a 4-byte key and the 22 bytes of the colour: 4 + 2
    // * 26 = 56.
    EXPECT_EQ(colours.Data().size(), 56);
    EXPECT_EQ(Section(blob, kBlobColorsSlot), colours.Data());
    EXPECT_EQ(Section(blob, kBlobPatternsSlot), Bytes().I32(0).Data());
    EXPECT_EQ(Section(blob, kBlobTokenSlot), Bytes().I64(int64_t(DocumentToken(&fDoc))).Data());
    // An empty section still has a real offset. Being the last one, it points at the end of the
    // blob.
    EXPECT_EQ(SlotOf(blob, kBlobTextLinksSlot).length, 0);
    EXPECT_EQ(SlotOf(blob, kBlobTextLinksSlot).offset, blob.size());
    EXPECT_EQ(Section(blob, kBlobBitmapsSlot), Bytes().I32(0).Data());
    EXPECT_EQ(Section(blob, kBlobLinkedPointsSlot), Bytes().I32(0).Data());
    // Reserved slots stay zero, and the sections follow one another in the physical order.
    for (int32_t reserved : {48, 56, 80, 88})
        EXPECT_EQ(SlotOf(blob, reserved).offset | SlotOf(blob, reserved).length, 0) << reserved;
    int32_t end = kBlobDirectorySize;
    // The slots are listed in the order in which their sections lie in the blob. A section has to
    // begin where the one before ended, so gaps and overlaps both fail. With the four reserved
    // slots they make twelve of 8 bytes, covering bytes 0 to 95.
    for (int32_t slot : {8, 0, 16, 40, 32, 64, 24, 72}) {
        const Slot s = SlotOf(blob, slot);
        EXPECT_EQ(s.offset, end) << slot;
        end = s.offset + s.length;
    }
    EXPECT_EQ(end, blob.size());
}

TEST_F(ShapesPasteboard, GroupOfThreeIsFourRecordsInPreOrder)
{
    CQLShape* a = Rectangle(0, 0);
    CQLShape* b = Rectangle(0, 0);
    CQLShape* c = Rectangle(0, 0);
    for (CQLShape* s : {a, b, c})
        fLayer->SelectShape(s, false);
    int cannot = -1;
    CQLShape* group = GroupSelectedShapes(fLayer, false, &cannot);
    ASSERT_NE(group, nullptr);
    // Now that the three have an owner, this selects just the group, yet the blob has to contain
    // its members too.
    SelectAll();
    const QByteArray blob = EncodeSelectedShapes(fLayer);
    EXPECT_EQ(Section(blob, kBlobShapesSlot).left(8), Bytes().I64(4).Data());
    // The group is numbered before its members, so it gets 0 and the last member gets 3.
    EXPECT_EQ(GetShapeWriteIndex(group), 0);
    EXPECT_EQ(GetShapeWriteIndex(c), 3);

    std::unique_ptr<ShapesPasteboardLayer> pasted = DecodeShapesBlob(blob, fOtherLayer);
    ASSERT_NE(pasted, nullptr);
    const std::vector<CQLShape*> shapes = Shapes(*pasted);
    ASSERT_EQ(shapes.size(), 4u);
    EXPECT_TRUE(shapes[0]->IsContainer());
    // Member list and owner links are checked separately, since both have to lead to the pasted
    // objects and not to the source shapes.
    EXPECT_EQ(shapes[0]->GetShapeCount(), 3);
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(shapes[size_t(i)]->GetOwner(), shapes[0]);
}

TEST_F(ShapesPasteboard, ColoursMergeOnlyWhereTheDocumentLacksThem)
{
    ASSERT_TRUE(fLayer->SetScale(LongRatio {1, 50}));
    Rectangle(5, 2);
    // Repeats fill 5, so that a colour used by two shapes has to be merged once and applied to
    // both.
    Rectangle(5, 0);
    SelectAll();
    const QByteArray blob = EncodeSelectedShapes(fLayer);

    // Into its own document: every colour is found where it was.
    {
        std::unique_ptr<ShapesPasteboardLayer> same = DecodeShapesBlob(blob, fLayer);
        ASSERT_NE(same, nullptr);
        // The size stays at 6, as a colour that is already present must not be appended a second
        // time.
        EXPECT_EQ(fDoc.GetColors().size(), 6u);
        EXPECT_EQ(same->GetFirstShape()->GetFillModel().fFillIndex, 5);
        EXPECT_EQ(same->GetFirstShape()->GetPenModel().fFillIndex, 2);
        EXPECT_EQ(same->GetScaleRatio().fD, 50);
    }
    // Into another: the fill colour is found at another index, the pen colour is appended
    // once.
    fOther.fColors.emplace_back(0.4f, 0.5f, 0.25f);
    std::unique_ptr<ShapesPasteboardLayer> other = DecodeShapesBlob(blob, fOtherLayer);
    ASSERT_NE(other, nullptr);
    // One colour from SetUp, one added just above and the missing pen colour make three. A second
    // copy of either would make four.
    ASSERT_EQ(fOther.GetColors().size(), 3u);
    EXPECT_FALSE(fOther.GetColors()[2].IsDifferent(ColorInfo(0.1f, 0.5f, 0.25f)));
    const std::vector<CQLShape*> shapes = Shapes(*other);
    ASSERT_EQ(shapes.size(), 2u);
    // Source index 5 becomes 2, where this document holds the same colour. The pen's index 2
    // becomes 3, the place of the appended one, so the numbers are translated and not copied.
    EXPECT_EQ(shapes[0]->GetFillModel().fFillIndex, 2);
    EXPECT_EQ(shapes[1]->GetFillModel().fFillIndex, 2);
    EXPECT_EQ(shapes[0]->GetPenModel().fFillIndex, 3);
}

TEST_F(ShapesPasteboard, BitmapsShareOneEntryAndKeepTheirOwnImages)
{
    // Red is added first and has the lower id, while the shapes use blue first. Order by id and
    // order by use therefore differ.
    const uint32_t red = AddImage(fDoc, qRgb(255, 0, 0));
    const uint32_t blue = AddImage(fDoc, qRgb(0, 0, 255));
    Bitmap(blue);
    Bitmap(blue);
    Bitmap(red);
    SelectAll();
    const QByteArray blob = EncodeSelectedShapes(fLayer);
    // Two entries, in id order: red used once, blue twice.
    const QByteArray list = Section(blob, kBlobBitmapsSlot);
    ASSERT_GE(list.size(), 4 + 24);
    EXPECT_EQ(list.left(4), Bytes().I32(2).Data());

    {
        std::unique_ptr<ShapesPasteboardLayer> same = DecodeShapesBlob(blob, fLayer);
        ASSERT_NE(same, nullptr);
        // Pasting into the source document finds both images there, so no entry is added and the
        // ids stay as they were.
        EXPECT_EQ(fDoc.fBitmaps.Count(), 2u);
        const std::vector<CQLShape*> shapes = Shapes(*same);
        ASSERT_EQ(shapes.size(), 3u);
        EXPECT_EQ(static_cast<CQLBitmap*>(shapes[0])->GetBitmapID(), int32_t(blue));
        EXPECT_EQ(static_cast<CQLBitmap*>(shapes[2])->GetBitmapID(), int32_t(red));
    }
    // The pasted layer went away with the block above. The count has to be back at 2, one for each
    // blue shape in the source layer, or uses would pile up with repeated pastes.
    const int64_t blueUses = fDoc.fBitmaps.Get(blue)->GetUseCount();
    EXPECT_EQ(blueUses, 2);

    std::unique_ptr<ShapesPasteboardLayer> other = DecodeShapesBlob(blob, fOtherLayer);
    ASSERT_NE(other, nullptr);
    ASSERT_EQ(fOther.fBitmaps.Count(), 2u);
    const std::vector<CQLShape*> shapes = Shapes(*other);
    auto* first = static_cast<CQLBitmap*>(shapes[0]);
    EXPECT_EQ(first->GetBitmapID(), static_cast<CQLBitmap*>(shapes[1])->GetBitmapID());
    EXPECT_EQ(fOther.fBitmaps.Get(uint32_t(first->GetBitmapID()))->GetUseCount(), 2);
    // The ids may differ between documents, so the pixel proves that the shape got the right image
    // and not merely a valid one.
    EXPECT_EQ(first->GetBitmapElem()->GetImageData()->GetImage().pixel(0, 0), qRgb(0, 0, 255));
}

TEST_F(ShapesPasteboard, LinkedPointsOnlyWhenEveryFollowerIsCopied)
{
    CQLLineShape* a = NewLine(0, 0, 0, 10);
    CQLLineShape* b = NewLine(0, 10, 20, 10);
    CQLLineShape* c = NewLine(30, 0, 30, 10);
    CQLLineShape* d = NewLine(30, 10, 40, 10);
    for (CQLShape* s : {a, b, c, d})
        fLayer->AppendShape(s);
    // The end of a at (0, 10) is the start of b, and the end of c at (30, 10) is the start of d,
    // which gives two joins between four lines.
    ShareLinkWith(&a->fPoints[1], a, 1, &b->fPoints[0], b, 0);
    ShareLinkWith(&c->fPoints[1], c, 1, &d->fPoints[0], d, 0);
    // Line d is missing from the list, so the join of c and d has a follower that would not be
    // copied, and only the join of a and b qualifies.
    EXPECT_EQ(ChooseLinkedPoints({a, b, c}),
        (std::vector<ComplexPoint*> {a->fPoints[1].GetLinkedPoint()}));

    // a and b arrive joined; the half-copied join of c is left behind.
    fLayer->DeselectAll();
    for (CQLShape* s : {a, b, c})
        fLayer->SelectShape(s, false);
    const QByteArray blob = EncodeSelectedShapes(fLayer);
    std::unique_ptr<ShapesPasteboardLayer> pasted = DecodeShapesBlob(blob, fOtherLayer);
    ASSERT_NE(pasted, nullptr);
    const std::vector<CQLShape*> shapes = Shapes(*pasted);
    ASSERT_EQ(shapes.size(), 3u);
    auto* pa = static_cast<CQLLineShape*>(shapes[0]);
    auto* pb = static_cast<CQLLineShape*>(shapes[1]);
    auto* pc = static_cast<CQLLineShape*>(shapes[2]);
    ASSERT_NE(pa->fPoints[1].GetLinkedPoint(), nullptr);
    // Equal pointers mean one shared link. Two separate links at the same place would let the
    // lines come apart when one is moved.
    EXPECT_EQ(pa->fPoints[1].GetLinkedPoint(), pb->fPoints[0].GetLinkedPoint());
    EXPECT_EQ(pc->fPoints[1].GetLinkedPoint(), nullptr);
}

TEST_F(ShapesPasteboard, BlobCutAtEveryByteIsRefusedWithoutChangingTheDocument)
{
    const uint32_t blue = AddImage(fDoc, qRgb(0, 0, 255));
    Bitmap(blue);
    Rectangle(5, 2);
    SelectAll();
    const QByteArray blob = EncodeSelectedShapes(fLayer);
    for (int cut = 0; cut < blob.size(); ++cut) {
        const QByteArray part = blob.left(cut);
        std::unique_ptr<ShapesPasteboardLayer> layer = DecodeShapesBlob(part, fOtherLayer);
        // A cut may only drop whole trailing sections; what the directory names must be there.
        if (layer) {
            // The text links come last. If that section is empty, its offset equals the blob's
            // size, and then no shortened blob may be accepted.
            EXPECT_GE(cut, SlotOf(blob, kBlobTextLinksSlot).offset) << cut;
            continue;
        }
        // The target still has its one white colour and no image, so a refused blob may not have
        // merged anything before the fault was found.
        EXPECT_EQ(fOther.GetColors().size(), 1u) << cut;
        EXPECT_EQ(fOther.fBitmaps.Count(), 0u) << cut;
    }
    // Offsets into the directory, negative lengths and lengths past the end are refused.
    for (auto [slot, offset, length] : std::vector<std::tuple<int, int32_t, int32_t>> {
             {0, 0, 8}, {0, 96, -1}, {40, 96, 1 << 30}, {64, INT32_MAX, 8}}) {
        // A fresh copy per case, so that one bad entry is the sole reason for the refusal. The
        // cases are an offset inside the directory, a negative length, a length beyond the end,
        // and an offset of INT32_MAX whose sum with 8 no longer fits in 32 bits.
        QByteArray bad = blob;
        QByteArray entry = Bytes().I32(offset).I32(length).Data();
        bad.replace(slot, 8, entry);
        EXPECT_EQ(DecodeShapesBlob(bad, fOtherLayer), nullptr) << slot << " " << offset;
    }
    EXPECT_EQ(fOther.GetColors().size(), 1u);
    EXPECT_EQ(fOther.fBitmaps.Count(), 0u);
}

TEST_F(ShapesPasteboard, RepeatedOrNegativeKeysAndMissingEntriesAreSafe)
{
    Bytes repeated;
    repeated.I32(2).I32(3);
    Colour(repeated, 0, 0, 0).I32(3);
    Colour(repeated, 0, 0, 0);
    fileio_test::ByteStream stream(repeated.Data());
    ColorEntries entries;
    // Key 3 occurs twice, and since a key has to name one colour, the section counts as
    // unreadable.
    EXPECT_EQ(fileio_test::Thrown([&] { ReadColorEntries(stream, entries); }), kErrReadError);

    // The count is followed by no entries at all, so it has to be held against the bytes that are
    // left.
    fileio_test::ByteStream huge(Bytes().I32(INT32_MAX).Data());
    EXPECT_EQ(fileio_test::Thrown([&] { ReadColorEntries(huge, entries); }), kErrReadError);

    // A fill whose key the section lacks keeps an index the document has and otherwise loses
    // its fill.
    CQLRectangle* kept = Rectangle(1, 0);
    CQLRectangle* lost = Rectangle(9, 0);
    // With no entries, index 1 is kept because the document has six colours, while index 9 lies
    // beyond them and its fill is set to type 0.
    MergeColorEntries(fLayer, {});
    EXPECT_EQ(kept->GetFillModel().fFillIndex, 1);
    EXPECT_EQ(lost->GetFillModel().fFillType, 0);
    EXPECT_EQ(fDoc.GetColors().size(), 6u);
}
