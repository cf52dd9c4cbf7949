/*
 * Follows bitmap shapes through a document: drawing, cropping, flipping, duplicating, deleting
 * with undo, and saving and reopening. A shape holds an image id and a source rectangle in pixels,
 * and the document's bitmap list turns the id into a shared element that counts its users. The
 * fixture puts one image in the list and places shapes on it, while a recording drawing target
 * captures the calls for comparison. Later tests build PNG files byte by byte, so that very large,
 * cut or falsely labelled pictures can be checked for keeping their exact bytes through a save.
 */
#include "engine/document/DocumentTestSupport.h"
#include "engine/shapes/EllipticalTestSupport.h"
#include "engine/shapes/ShapeTestSupport.h"

#include "engine/actions/DuplicateAction.h"
#include "engine/actions/FlipAction.h"
#include "engine/actions/RedrawParams.h"
#include "engine/actions/ResizeAction.h"
#include "engine/fileio/NativeDocument.h"
#include "engine/fileio/ShapeStream.h"
#include "engine/geometry/Angles.h"
#include "engine/shapes/BitmapImage.h"
#include "engine/shapes/BitmapListElem.h"
#include "engine/shapes/CQLBitmap.h"
#include "engine/shapes/SketcherBlocks.h"
#include "engine/undo/DeleteSelectionUndoInfo.h"

#include <QImage>

#include <cmath>

using namespace document_test;

namespace {

// Also logs clipping and images, with the image rectangle.
class ImageRecordingIS : public elliptical_test::TransformRecordingIS {
public:
    void ClipToRect(const GRect& r) override { fCalls.push_back({"clip", {r.x, r.y, r.width, r.height}}); }
    void DrawImage(const GRect& r, const Image&) override
    {
        fCalls.push_back({"image", {r.x, r.y, r.width, r.height}});
    }
};

// Gives each test a document with one layer and one 40 by 20 image in the list. The element starts
// with a use count of 0, so the counts in the tests come from the placed shapes alone.
class BitmapShape : public DocumentFixture {
protected:
    void SetUp() override
    {
        // The base has to set up first, because the layer and the bitmap list belong to its
        // document.
        DocumentFixture::SetUp();
        fLayer = AddLayer("Images");
        QImage pixels(40, 20, QImage::Format_ARGB32);
        pixels.fill(qRgba(10, 200, 30, 255));
        fId = fDoc.GetBitmapList()->Add(new BitmapListElem(new BitmapImage(pixels), 0));
    }
    // A 40 by 20 box at the origin showing the whole image, in the layer.
    CQLBitmap* Place(float h = 0)
    {
        // The id must be set before AddShape, since adding the shape is what links it to the list
        // element and raises the use count. Rectangles and points here take the vertical value
        // first, so CRect(0, 0, 20, 40) is 20 high and 40 wide.
        auto* b = new CQLBitmap;
        const CoordRect box(0, h, 20, h + 40);
        for (int i = 0; i < 4; ++i)
            b->SetShapeDBPoint(i, DBPoint(GetRectCorner(box, i), 129, 0));
        b->SetBitmapID(int32_t(fId));
        b->fSourceRect = CRect(0, 0, 20, 40);
        fLayer->AddShape(b, nullptr, Layer::kAddInFront | Layer::kAddKeepSelection, true);
        return b;
    }
    BitmapListElem* Element() { return fDoc.GetBitmapList()->Get(fId); }
    // Draws into a fresh recorder and returns x, y, width and height of the image. The result is
    // empty unless exactly one image was drawn, so a missing or doubled image fails a comparison.
    std::vector<double> ImageRect(CQLBitmap* b)
    {
        ImageRecordingIS is;
        RedrawParams params;
        b->Redraw(&is, nullptr, &params);
        const auto images = is.Find("image");
        return images.size() == 1 ? images[0]->fArgs : std::vector<double> {};
    }

    Layer* fLayer = nullptr;
    uint32_t fId = 0;
};

TEST_F(BitmapShape, WholeSourceDrawsUnclippedAndACropDrawsClippedAndEnlarged)
{
    CQLBitmap* b = Place();
    EXPECT_EQ(b->GetBitmapElem(), Element());
    EXPECT_EQ(Element()->GetUseCount(), 1);
    ImageRecordingIS whole;
    RedrawParams params;
    b->Redraw(&whole, nullptr, &params);
    // The whole image needs no clipping. Its rectangle is measured from the centre of the box and
    // reaches one unit past each side: -20 - 1, -10 - 1, 40 + 2 and 20 + 2.
    EXPECT_EQ(whole.Count("clip"), 0);
    EXPECT_EQ(ImageRect(b), (std::vector<double> {-21, -11, 42, 22}));

    // 20 of the 40 pixel columns now fill the 42 units, so the full image is 42 x 40 / 20 = 84
    // wide. The 10 hidden columns on the left take 21 units, which moves its left edge from -21 to
    // -42.
    b->fSourceRect = CRect(0, 10, 20, 30); // the middle half across
    ImageRecordingIS cropped;
    b->Redraw(&cropped, nullptr, &params);
    EXPECT_EQ(cropped.Count("clip"), 1);
    // Twice as wide as the drawing rectangle, its left quarter outside.
    EXPECT_EQ(ImageRect(b), (std::vector<double> {-42, -11, 84, 22}));
}

TEST_F(BitmapShape, SourceFromAFileIsClampedToTheImageAndAMissingImageDrawsTheBoxOnly)
{
    CQLBitmap* wide = new CQLBitmap;
    wide->SetBitmapID(int32_t(fId));
    // Top -5 becomes 0, bottom 90 becomes 20 and right 300 becomes 40; left 10 is inside the image
    // and stays.
    wide->fSourceRect = CRect(-5, 10, 90, 300);
    fLayer->AddShape(wide, nullptr, Layer::kAddInFront, true);
    EXPECT_EQ(wide->fSourceRect, CRect(0, 10, 20, 40));
    // An empty source rectangle is replaced by the whole image when the shape is added. No corners
    // are set either, and the drawing must still not pass on infinite or undefined numbers.
    CQLBitmap* empty = new CQLBitmap;
    empty->SetBitmapID(int32_t(fId));
    fLayer->AddShape(empty, nullptr, Layer::kAddInFront, true);
    EXPECT_EQ(empty->fSourceRect, CRect(0, 0, 20, 40));
    for (const double v : ImageRect(empty))
        EXPECT_TRUE(std::isfinite(v));

    CQLBitmap* orphan = Place();
    // No element has the id 77. The old link is cleared first, so the null checked below is the
    // outcome of the failed lookup, which must not add an element to the list either.
    orphan->SetBitmapID(77);
    orphan->fBitmapElem = nullptr;
    orphan->ResolveBitmapListElem();
    EXPECT_EQ(orphan->GetBitmapElem(), nullptr);
    EXPECT_EQ(fDoc.GetBitmapList()->Count(), 1u);
    ImageRecordingIS is;
    RedrawParams params;
    orphan->Redraw(&is, nullptr, &params);
    EXPECT_EQ(is.Count("image"), 0);
    EXPECT_EQ(is.Count("fill"), 1);
    // Saved without a reference to any image of the list.
    QLMemoryStream out;
    // The map does offer a number for 77, yet -1 is written, because the shape has no element.
    // Only the record changes; the shape keeps its 77.
    const BitmapIdMap ids {{fId, 0}, {77, 5}};
    WriteShapeRecord(&out, orphan, 0, &ids);
    // The constructor reads from behind the first 12 bytes of the record, so the marker must stand
    // there.
    out.SetMarker(12, kFromStart);
    CQLBitmap read(&out, CQLBitmap::kTypeId);
    EXPECT_EQ(read.GetBitmapID(), -1);
    EXPECT_EQ(orphan->GetBitmapID(), 77);
}

TEST_F(BitmapShape, FlippingOutsideAGroupOnlyMirrorsTheImage)
{
    CQLBitmap* b = Place();
    FlipAction flip(fLayer, FlipAction::kHorizontal);
    // The corners stay where they are and only the mirror flags record the flip.
    flip.ApplyToShape(b);
    EXPECT_EQ(b->GetShapePoint(0), CoordPoint(0, 0));
    EXPECT_EQ(b->fMirrorFlags, CQLBitmap::kMirroredHorizontally);
    // The flags add up: the second flip keeps the horizontal bit, which makes 3.
    FlipAction(fLayer, FlipAction::kVertical).ApplyToShape(b);
    EXPECT_EQ(b->fMirrorFlags, 3);
}

TEST_F(BitmapShape, SharedImageLeavesTheListWithItsLastUserAndComesBackOnUndo)
{
    CQLBitmap* first = Place();
    // The copy shares the element instead of duplicating the pixels, so the count goes from 1 to
    // 2.
    DuplicateAction copy(fLayer, fLayer);
    copy.ApplyToShape(first);
    auto* second = dynamic_cast<CQLBitmap*>(fLayer->GetLastShape());
    ASSERT_NE(second, first);
    ASSERT_EQ(second->GetBitmapElem(), Element());
    // The pointer is kept to prove that undo brings back the same element and not a new one with
    // equal content.
    BitmapListElem* element = Element();
    EXPECT_EQ(element->GetUseCount(), 2);

    // The deletion acts on the selection, so only the first shape may be selected here.
    fLayer->DeselectAll();
    fLayer->SelectShape(first, false);
    auto* one = new DeleteSelectionUndoInfo(fLayer);
    one->Do();
    EXPECT_EQ(Element(), element);
    EXPECT_EQ(element->GetUseCount(), 1);

    fLayer->SelectShape(second, false);
    // With its last user gone the element leaves the list but is not freed, since undo puts the
    // same one back. The deletions are undone in reverse order, taking the count from 0 to 1 and
    // then to 2.
    DeleteSelectionUndoInfo both(fLayer);
    both.Do();
    EXPECT_EQ(fDoc.GetBitmapList()->Count(), 0u);
    both.UndoRedo();
    EXPECT_EQ(Element(), element);
    EXPECT_EQ(element->GetUseCount(), 1);
    one->UndoRedo();
    EXPECT_EQ(element->GetUseCount(), 2);
    delete one;
}

// Feedback callback: user must point to a double, which receives the first reported value, the
// width in the test below.
void Report(void* user, const ResizeFeedbackReport& report)
{
    *static_cast<double*>(user) = report.fValues[0];
}

TEST_F(BitmapShape, CroppingPastTheImageIsRefusedByResizeAndClampedByTheFeedback)
{
    CQLBitmap* b = Place();
    // The scale is 30 / 40 = 0.75 pixels per unit, and only 10 pixels are hidden on the left.
    // These two numbers decide each case below.
    b->fSourceRect = CRect(0, 10, 20, 40); // 30 pixels shown in 40 units
    ResizeAction crop(fLayer);
    crop.fParams.fHandle = kHandleLeft;
    crop.fParams.fOffset = CoordPoint(0, -20); // 15 pixels left: 5 past the image
    crop.fParams.fConstrain = 1;
    crop.fParams.fCrop = 1;
    // Resize also returns true when it refuses the crop, so the refusal shows only in the
    // unchanged source and corner.
    EXPECT_TRUE(b->Resize(&crop));
    EXPECT_EQ(b->fSourceRect, CRect(0, 10, 20, 40));
    EXPECT_EQ(b->GetShapePoint(0), CoordPoint(0, 0));

    ResizeFeedbackParams feedback;
    feedback.fHandle = kHandleLeft;
    feedback.fOffset = CoordPoint(0, -20);
    feedback.fConstrain = 1;
    feedback.fCrop = 1;
    double width = 0;
    feedback.fCallbackMode = 1;
    feedback.fCallback = &Report;
    feedback.fUserData = &width;
    b->DrawResizeFeedback(&feedback);
    EXPECT_NEAR(width, 40 + 10 * 40.0 / 30.0, 1e-3); // the 10 pixels that are left

    // 8 units x 0.75 are 6 pixels, which fit: the source's left edge goes from 10 to 4 and the
    // box's left edge to -8. The action then holds the former state, so the same call again undoes
    // the crop.
    crop.fParams.fOffset = CoordPoint(0, -8); // 6 pixels
    EXPECT_TRUE(b->Resize(&crop));
    EXPECT_EQ(b->fSourceRect, CRect(0, 4, 20, 40));
    EXPECT_FLOAT_EQ(b->GetShapePoint(0).h, -8);
    EXPECT_TRUE(b->Resize(&crop)); // undo swaps back
    EXPECT_EQ(b->fSourceRect, CRect(0, 10, 20, 40));
}

TEST_F(BitmapShape, CroppingABoxWithoutWidthKeepsTheSource)
{
    CQLBitmap* b = Place();
    // Corners 1 and 2 are the right-hand ones. Moving them to 0 leaves a box without width, for
    // which there is no ratio of pixels to units, so the crop must leave the source alone.
    for (int i : {1, 2})
        b->SetShapePoint(i, CoordPoint(b->GetShapePoint(i).v, 0));
    ResizeAction crop(fLayer);
    crop.fParams.fHandle = kHandleRight;
    crop.fParams.fOffset = CoordPoint(0, 5);
    crop.fParams.fConstrain = 1;
    crop.fParams.fCrop = 1;
    EXPECT_TRUE(b->Resize(&crop));
    EXPECT_EQ(b->fSourceRect, CRect(0, 0, 20, 40));
}

// Deleter for documents that the tests reopen and own: Close has to run before the delete.
struct DocCloser {
    void operator()(CDocument* d) const
    {
        d->Close();
        delete d;
    }
};

TEST_F(BitmapShape, TwoShapesSharingAnImageSaveOnePayloadAndReopenSharingIt)
{
    CQLBitmap* first = Place();
    DuplicateAction copy(fLayer, fLayer);
    copy.ApplyToShape(first);
    QLMemoryStream saved;
    ASSERT_EQ(WriteNativeDocument(&saved, &fDoc), 0);
    const std::vector<uint8_t> bytes = shape_test::StreamBytes(saved);
    // The first four bytes of a PNG file mark each stored picture, so counting them in the saved
    // bytes counts the payloads.
    const QByteArray png("\x89PNG", 4);
    const QByteArray all(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
    EXPECT_EQ(all.count(png), 1);

    QLMemoryStream in = shape_test::StreamOf(bytes);
    short code = 0;
    std::unique_ptr<CDocument, DocCloser> reopened(ReadNativeDocument(&in, false, &code));
    ASSERT_TRUE(reopened) << code;
    ASSERT_EQ(reopened->GetBitmapList()->Count(), 1u);
    // The count is not taken from the first document: two shapes found their way to this element
    // while reading, and the loop below confirms it by comparing pointers.
    BitmapListElem* element = reopened->GetBitmapList()->Elements().begin()->second;
    EXPECT_EQ(element->GetUseCount(), 2);
    int users = 0;
    for (Layer* l = reopened->GetFirstLayer(); l; l = l->GetNext())
        for (CQLShape* s = l->GetFirstShape(); s; s = s->fNext)
            if (auto* b = dynamic_cast<CQLBitmap*>(s))
                users += b->GetBitmapElem() == element;
    EXPECT_EQ(users, 2);
    // A reopened drawing saves as it was read (the first save also carries what only a new
    // document holds).
    QLMemoryStream second;
    // The second and third saves are compared byte for byte, which catches values that drift a
    // little on each reopening.
    ASSERT_EQ(WriteNativeDocument(&second, reopened.get()), 0);
    QLMemoryStream in2 = shape_test::StreamOf(shape_test::StreamBytes(second));
    std::unique_ptr<CDocument, DocCloser> again(ReadNativeDocument(&in2, false, &code));
    ASSERT_TRUE(again);
    EXPECT_EQ(again->GetBitmapList()->Elements().begin()->second->GetUseCount(), 2);
    QLMemoryStream third;
    ASSERT_EQ(WriteNativeDocument(&third, again.get()), 0);
    EXPECT_EQ(shape_test::StreamBytes(third), shape_test::StreamBytes(second));
}

} // namespace

TEST_F(BitmapShape, TypedResizeOnlyChangesSignsForTheHandle)
{
    // Corners (0, 0) to (40, 100); typed change x 6, y 4 (or a size of 106 by 44).
    CQLBitmap* b = Place();
    const CoordRect box(0, 0, 40, 100);
    for (int i = 0; i < 4; ++i)
        b->SetShapeDBPoint(i, DBPoint(GetRectCorner(box, i), 129, 0));
    struct Case {
        int16_t handle;
        CoordPoint offset;
    };
    // The offsets hold the vertical value first, so the typed x 6 and y 4 appear as {4, 6}.
    // Handles 1, 2 and 8 negate the vertical part, and 6, 7 and 8 the horizontal one. Without a
    // handle (-1) the result is that of handle 4, which is also written back to the record.
    const Case cases[] = {{1, {-4, 6}}, {2, {-4, 6}}, {3, {4, 6}}, {4, {4, 6}}, {-1, {4, 6}},
        {5, {4, 6}}, {6, {4, -6}}, {7, {4, -6}}, {8, {-4, -6}}};
    for (bool absolute : {false, true}) {
        for (const Case& c : cases) {
            ResizeParams record;
            record.fHandle = c.handle;
            TypedResizeValues values;
            values.fAbsolute = absolute;
            // Both forms must give the same offset: a typed size is turned into a change by
            // subtracting the current one, 106 - 100 = 6 and 44 - 40 = 4.
            values.fPoint = absolute ? DoublePoint {106, 44} : DoublePoint {6, 4};
            EXPECT_TRUE(b->ApplyResizeParams(&record, DoublePoint {100, 40}, values));
            EXPECT_EQ(record.fOffset, c.offset) << c.handle << " absolute " << absolute;
            EXPECT_EQ(record.fHandle, c.handle == -1 ? 4 : c.handle);
        }
    }
    // The offset turns with the box.
    b->fAngle = 90;
    ResizeParams record;
    record.fHandle = 1;
    TypedResizeValues values;
    // The change is relative, so the size passed below can be zero. Handle 1 gives (-4, 6) as
    // before, and this is then turned by the angle of the box.
    values.fPoint = DoublePoint {6, 4};
    EXPECT_TRUE(b->ApplyResizeParams(&record, DoublePoint {}, values));
    CoordPoint turned;
    RotateVectorByAngle(90, turned, CoordPoint(-4, 6));
    EXPECT_EQ(record.fOffset, turned);
}

namespace {

// The CRC-32 that PNG puts at the end of every chunk, worked out bit by bit without a table. It
// starts with all bits set and is inverted at the end, as the format requires.
uint32_t Crc32(const char* data, qsizetype n)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (qsizetype i = 0; i < n; ++i) {
        crc ^= uint8_t(data[i]);
        // 0 - (crc & 1) is a mask: all ones when the low bit is set, otherwise zero. The
        // polynomial is thus applied only when a 1 is shifted out.
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

QByteArray BigEndian(uint32_t v)
{
    QByteArray bytes(4, '\0');
    // Shifts of 24, 16, 8 and 0 put the highest byte first whatever the machine's own order:
    // 0x12345678 becomes 12 34 56 78.
    for (int i = 0; i < 4; ++i)
        bytes[i] = char(uint8_t(v >> (24 - 8 * i)));
    return bytes;
}

// Builds one PNG chunk. The type must have four characters. The length counts the data alone,
// while the checksum covers type and data.
QByteArray Chunk(const char* type, const QByteArray& data)
{
    const QByteArray body = QByteArray(type, 4) + data;
    return BigEndian(uint32_t(data.size())) + body
        + BigEndian(Crc32(body.constData(), body.size()));
}

// A PNG of 8-bit RGBA pixels, every one the colour given (its rows after the first say "as the
// row above", so that it is small and quick to make); the header may claim another size.
QByteArray SolidPng(uint32_t width, uint32_t height, QRgb colour, uint32_t claimedWidth = 0,
    uint32_t claimedHeight = 0)
{
    // Each row is a filter byte followed by 4 bytes per pixel, so a width of 3 takes 13 bytes.
    const qsizetype row = 1 + 4 * qsizetype(width);
    QByteArray pixels(row * qsizetype(height), '\0');
    // Only the first row gets the colour. Its filter byte stays 0, meaning that the bytes are
    // stored as they are.
    for (uint32_t x = 0; x < width; ++x) {
        char* p = pixels.data() + 1 + 4 * qsizetype(x);
        p[0] = char(qRed(colour));
        p[1] = char(qGreen(colour));
        p[2] = char(qBlue(colour));
        p[3] = char(qAlpha(colour));
    }
    // Filter 2 adds the row above to each byte. The rest of the row is zero, so the colour is
    // repeated all the way down.
    for (uint32_t y = 1; y < height; ++y)
        pixels[row * qsizetype(y)] = 2;
    // A claimed size of 0 stands for the real one. The checksum is made from the claimed values,
    // so a false size still arrives in a chunk that is intact.
    QByteArray header = BigEndian(claimedWidth ? claimedWidth : width)
        + BigEndian(claimedHeight ? claimedHeight : height);
    // The explicit lengths here and below are needed because the bytes include zeros, at which a
    // plain string would end.
    header += QByteArray("\x08\x06\x00\x00\x00", 5);
    // qCompress puts the uncompressed size in 4 bytes before the zlib data. PNG wants only the
    // zlib data, hence mid(4).
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + Chunk("IHDR", header)
        + Chunk("IDAT", qCompress(pixels, 1).mid(4)) + Chunk("IEND", {});
}

// Wraps arbitrary bytes the way WriteToStream stores an image, length first, so that data which is
// no picture can be fed to the reader too.
QByteArray Payload(const QByteArray& bytes)
{
    QLMemoryStream out;
    out << int32_t(bytes.size());
    out.WriteBlock(bytes.constData(), int32_t(bytes.size()));
    return QByteArray(out.GetData(), out.GetLength());
}

// The caller owns the returned image. The marker check makes every use confirm that the payload
// was consumed to its last byte, even when it could not be decoded.
BitmapImage* ReadPayload(const QByteArray& payload)
{
    QLMemoryStream in(const_cast<char*>(payload.constData()), int32_t(payload.size()), false);
    auto* image = new BitmapImage;
    image->ReadFromStream(in);
    EXPECT_EQ(in.GetMarker(), in.GetLength());
    return image;
}

QByteArray WrittenPayload(const BitmapImage& image)
{
    QLMemoryStream out;
    image.WriteToStream(out);
    return QByteArray(out.GetData(), out.GetLength());
}

} // namespace

TEST_F(BitmapShape, PicturesPastTheReadersDefaultLimitOpenShowAndSaveByteForByte)
{
    // 6000 x 6000 x 4 bytes are 144,000,000, or about 137 MB, just above the 128 MB that Qt's
    // image reader allows by default.
    const QByteArray bytes = SolidPng(6000, 6000, qRgba(30, 60, 90, 200));
    const QByteArray payload = Payload(bytes);
    BitmapImage* image = ReadPayload(payload);
    ASSERT_TRUE(image->HasImage());
    EXPECT_FALSE(image->IsUndecodable());
    EXPECT_EQ(image->GetImage().size(), QSize(6000, 6000));
    EXPECT_EQ(image->GetImage().pixel(5999, 5999), qRgba(30, 60, 90, 200));
    // Encoding the pixels again would hardly give the same bytes, so equality here shows that the
    // bytes read were kept and written back.
    EXPECT_EQ(WrittenPayload(*image), payload);
    EXPECT_EQ(image->GetStreamSize(), payload.size());

    // Placed in a drawing, it shows, and the drawing saves the bytes as they were read.
    const uint32_t id = fDoc.GetBitmapList()->Add(new BitmapListElem(image, 0));
    CQLBitmap* b = Place();
    // Place linked the shape to the small image, so the new id takes effect only after the element
    // is looked up again.
    b->SetBitmapID(int32_t(id));
    b->ResolveBitmapListElem();
    // The source is emptied after the lookup, so the drawing itself has to cope with it. Four
    // numbers mean that exactly one image was drawn.
    b->fSourceRect = CRect();
    EXPECT_EQ(ImageRect(b).size(), 4u);
    QLMemoryStream saved;
    ASSERT_EQ(WriteNativeDocument(&saved, &fDoc), 0);
    const QByteArray file(saved.GetData(), saved.GetLength());
    // The payload begins with its length, so one match confirms the length and the picture bytes
    // together.
    EXPECT_EQ(file.count(payload), 1);
    QLMemoryStream in(const_cast<char*>(file.constData()), int32_t(file.size()), false);
    short code = 0;
    std::unique_ptr<CDocument, DocCloser> reopened(ReadNativeDocument(&in, false, &code));
    ASSERT_TRUE(reopened) << code;
    BitmapListElem* element = reopened->GetBitmapList()->Get(id);
    ASSERT_TRUE(element && element->GetImageData());
    EXPECT_EQ(element->GetImageData()->GetImage().width(), 6000);
    EXPECT_EQ(WrittenPayload(*element->GetImageData()), payload);
}

TEST_F(BitmapShape, UndecodablePicturesKeepTheirBytesAndDrawAPlaceholder)
{
    // None of these can be decoded. The cut file still has its 33 bytes of signature and header.
    // The last two hold a real 2 by 2 picture under a false size: 32000 x 32000 x 4 would be
    // 4,096,000,000 bytes.
    const QByteArray cases[] = {
        QByteArray("not a picture at all"), SolidPng(3, 2, qRgba(200, 10, 10, 255)).left(60), // cut
        SolidPng(2, 2, qRgba(1, 2, 3, 4), 100000, 100000), // beyond any side
        SolidPng(2, 2, qRgba(1, 2, 3, 4), 32000, 32000), // beyond the memory bound
    };
    for (const QByteArray& bytes : cases) {
        SCOPED_TRACE(bytes.left(8).toHex().toStdString());
        const QByteArray payload = Payload(bytes);
        std::unique_ptr<BitmapImage> image(ReadPayload(payload));
        EXPECT_FALSE(image->HasImage());
        EXPECT_TRUE(image->IsUndecodable());
        // What cannot be shown must not be lost: saving gives back exactly the bytes that were
        // read, and the stream size counts them with their length.
        EXPECT_EQ(WrittenPayload(*image), payload);
        EXPECT_EQ(image->GetStreamSize(), payload.size());
        EXPECT_EQ(image->CreateCropped(CRect(0, 0, 1, 1), CRect(0, 0, 1, 1)), nullptr);
    }
    // Two different undecodable pictures are not the same image; equal bytes are.
    std::unique_ptr<BitmapImage> a(ReadPayload(Payload(cases[0])));
    std::unique_ptr<BitmapImage> b(ReadPayload(Payload(cases[1])));
    std::unique_ptr<BitmapImage> c(ReadPayload(Payload(cases[0])));
    // There are no pixels to compare, so the kept bytes decide. An undecodable picture also
    // differs from an empty image, although neither has pixels.
    EXPECT_FALSE(a->IsSameImage(*b));
    EXPECT_TRUE(a->IsSameImage(*c));
    EXPECT_FALSE(a->IsSameImage(BitmapImage()));
    EXPECT_TRUE(BitmapImage().IsSameImage(BitmapImage()));

    // Placed, it draws no image but a frame with its diagonals, which a bitmap whose image is
    // missing does not draw.
    const uint32_t id = fDoc.GetBitmapList()->Add(new BitmapListElem(a.release(), 0));
    CQLBitmap* placed = Place();
    placed->SetBitmapID(int32_t(id));
    placed->ResolveBitmapListElem();
    CQLBitmap* missing = Place();
    // No element has this id, so the shape stays without one and serves as the baseline for the
    // line count.
    missing->SetBitmapID(int32_t(id + 100));
    missing->ResolveBitmapListElem();
    for (bool outline : {false, true}) {
        const auto lines = [&](CQLBitmap* bitmap) {
            ImageRecordingIS is;
            RedrawParams params;
            if (outline)
                params.fMode |= RedrawParams::kOutlineMode;
            bitmap->Redraw(&is, nullptr, &params);
            EXPECT_EQ(is.Count("image"), 0) << outline;
            return is.Count("line");
        };
        // Subtracting the baseline removes the lines that both shapes draw. What is left is 4
        // sides and 2 diagonals, in normal and in outline mode.
        EXPECT_EQ(lines(placed) - lines(missing), 6) << outline;
    }
}
