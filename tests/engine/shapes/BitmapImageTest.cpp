/*
 * Checks how a bitmap image is stored, compared, cropped and counted, without any document around
 * it. Images go through a memory stream as a big-endian length followed by PNG data, and each read
 * starts by setting the marker back to the beginning. The later tests compare images down to their
 * row layout, cut a column out of one, and follow the use count and the image held by a list
 * element. A 3 by 2 sample with one opaque and one half-transparent pixel serves throughout, so
 * lost alpha or swapped columns show up.
 */
#include "engine/geometry/LException.h"
#include "engine/shapes/BitmapImage.h"
#include "engine/shapes/BitmapListElem.h"
#include "engine/stream/QLMemoryStream.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cstring>
#include <vector>

namespace {

QImage Sample(QImage::Format format = QImage::Format_ARGB32)
{
    QImage image(3, 2, format);
    image.fill(Qt::transparent);
    image.setPixel(0, 0, qRgba(255, 0, 0, 255));
    image.setPixel(2, 1, qRgba(0, 0, 255, 128));
    return image;
}

// Turns a refused read into its error code. 0 means no LException was thrown; an exception of
// another type passes through and fails the test.
int ThrownBy(QLMemoryStream& stream)
{
    BitmapImage image;
    try {
        image.ReadFromStream(stream);
    } catch (const LException& e) {
        return e.GetErrorCode();
    }
    return 0;
}

void PutInt32(QLMemoryStream& stream, int32_t value)
{
    stream << value;
}

} // namespace

TEST(BitmapImagePayload, PNGRoundTripWithItsLength)
{
    BitmapImage image(Sample());
    QLMemoryStream out;
    image.WriteToStream(out);
    // The bytes are assembled by hand so that the stored order is tested and not just the stream's
    // own reading of it. The length does not count its own 4 bytes, hence length + 4 below.
    const char* data = out.GetData();
    const int32_t length = int32_t(uint8_t(data[0]) << 24 | uint8_t(data[1]) << 16
        | uint8_t(data[2]) << 8 | uint8_t(data[3]));
    EXPECT_EQ(length + 4, out.GetLength());
    EXPECT_EQ(std::memcmp(data + 4, "\x89PNG", 4), 0);
    EXPECT_EQ(image.GetStreamSize(), out.GetLength());
    EXPECT_EQ(image.fStreamSize, out.GetLength());

    out.SetMarker(0, kFromStart);
    BitmapImage back;
    // A stale size such as 99 must not survive a read, so the field starts out wrong on purpose.
    back.fStreamSize = 99;
    back.ReadFromStream(out);
    EXPECT_EQ(back.fStreamSize, 0);
    ASSERT_TRUE(back.HasImage());
    EXPECT_EQ(back.GetImage().convertToFormat(QImage::Format_ARGB32), Sample());
}

TEST(BitmapImagePayload, EmptyDamagedAndUnreadableData)
{
    BitmapImage none;
    QLMemoryStream out;
    none.WriteToStream(out);
    EXPECT_EQ(out.GetLength(), 4);
    EXPECT_EQ(std::memcmp(out.GetData(), "\0\0\0\0", 4), 0);
    out.SetMarker(0, kFromStart);
    // Starts with an image, so the zero length has to clear it rather than just leave an empty
    // object empty.
    BitmapImage back(Sample());
    back.ReadFromStream(out);
    EXPECT_FALSE(back.HasImage());

    // A length below 0 or beyond the bytes left is refused before anything is allocated.
    for (int32_t length : {-1, 5, 0x7FFFFFFF}) {
        // Only 4 bytes follow the length, so 5 is the smallest length that asks for too much.
        QLMemoryStream bad;
        PutInt32(bad, length);
        PutInt32(bad, 0);
        bad.SetMarker(0, kFromStart);
        EXPECT_EQ(ThrownBy(bad), kErrReadError) << length;
    }

    // Here the length is valid but the 4 bytes are no picture. That is not an error: the read ends
    // without an image and with the marker at 4 + 4 = 8, so whatever follows in the stream can
    // still be read.
    QLMemoryStream garbage;
    PutInt32(garbage, 4);
    PutInt32(garbage, 0x12345678);
    garbage.SetMarker(0, kFromStart);
    BitmapImage unreadable;
    unreadable.ReadFromStream(garbage);
    EXPECT_FALSE(unreadable.HasImage());
    EXPECT_EQ(garbage.GetMarker(), 8);
}

TEST(BitmapImagePayload, SameImageComparesLayoutAndPixels)
{
    const BitmapImage a(Sample());
    EXPECT_TRUE(a.IsSameImage(BitmapImage(Sample())));
    QImage changed = Sample();
    changed.setPixel(1, 1, qRgba(1, 1, 1, 255));
    EXPECT_FALSE(a.IsSameImage(BitmapImage(changed)));
    // The same colours stored in another pixel format do not count as the same image.
    EXPECT_FALSE(a.IsSameImage(BitmapImage(Sample(QImage::Format_RGBA8888))));

    // Equal pixels, rows of 12 and of 16 bytes.
    std::vector<uchar> padded(16 * 2, 0);
    const QImage sample = Sample();
    for (int y = 0; y < 2; ++y)
        std::memcpy(padded.data() + 16 * y, sample.constScanLine(y), 12);
    // This QImage uses the buffer without copying it, so padded must outlive it. QImage's own
    // comparison ignores the 4 spare bytes in each row, while IsSameImage tells the two row
    // lengths apart.
    const QImage wide(padded.data(), 3, 2, 16, QImage::Format_ARGB32);
    EXPECT_EQ(wide, sample);
    EXPECT_FALSE(a.IsSameImage(BitmapImage(wide)));
}

TEST(BitmapImagePayload, CroppedCopy)
{
    const BitmapImage a(Sample());
    // A crop that covers the whole image yields null instead of a needless copy.
    EXPECT_EQ(a.CreateCropped(CRect(0, 0, 2, 3), CRect(0, 0, 2, 3)), nullptr);

    // The right column of the image: the placement moves the image two pixels to the left.
    BitmapImage* cropped = a.CreateCropped(CRect(0, 0, 2, 1), CRect(0, -2, 2, 1));
    ASSERT_NE(cropped, nullptr);
    // The caller owns the cropped image, and c refers into it, so the delete has to come after the
    // last use of c.
    const QImage& c = cropped->GetImage();
    EXPECT_EQ(c.size(), QSize(1, 2));
    EXPECT_EQ(c.format(), QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(qAlpha(c.pixel(0, 1)), 128);
    EXPECT_EQ(qBlue(c.pixel(0, 1)), 128); // premultiplied: 255 x 128 / 255
    EXPECT_EQ(qAlpha(c.pixel(0, 0)), 0);
    EXPECT_EQ(cropped->fStreamSize, 0);
    delete cropped;

    // A rectangle without height has nothing to copy, which also gives null.
    EXPECT_EQ(a.CreateCropped(CRect(0, 0, 0, 5), CRect(0, 0, 0, 5)), nullptr);
}

TEST(BitmapListElement, UseCountAndRelease)
{
    // The count starts at the value passed in: 2, two up and one down makes 3.
    BitmapListElem element(new BitmapImage(Sample()), 2);
    EXPECT_EQ(element.GetUseCount(), 2);
    element.IncrementUseCount();
    element.IncrementUseCount();
    element.DecrementUseCount();
    EXPECT_EQ(element.GetUseCount(), 3);
    ASSERT_NE(element.GetImageData(), nullptr);
    element.Release();
    EXPECT_EQ(element.GetImageData(), nullptr);
    // Deleting an element that still holds its image frees it too (checked by the sanitizer).
    auto* held = new BitmapListElem(new BitmapImage(Sample()), 0);
    delete held;
}
