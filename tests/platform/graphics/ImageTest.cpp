// Images: layouts described exactly, raw pixel data in the layouts the engine makes, crops
// and encodings.
#include <gtest/gtest.h>

#include "platform/graphics/Image.h"

#include <QColor>

// The cases hold one row of two pixels, four bytes each. The loop checks the first pixel, and the
// second is read separately for the layout with a skipped byte.
TEST(Image, RawLayoutsAreReadAsTheyAreDescribed)
{
    // The second pixel is half transparent: alpha 0x80 with red 0x40 already multiplied by it, so
    // its plain red is about 0x7F.
    const uint8_t argb[] = {0xFF, 0x10, 0x20, 0x30, 0x80, 0x40, 0x00, 0x00};
    const uint8_t rgbx[] = {0x10, 0x20, 0x30, 0x00, 0x40, 0x50, 0x60, 0x00};
    // The same two pixels as argb with the four bytes of each in reverse order, which is what the
    // 32-bit little-endian flag describes.
    const uint8_t bgra[] = {0x30, 0x20, 0x10, 0xFF, 0x00, 0x00, 0x40, 0x80};
    const ColorSpace rgb = ColorSpace::CreateDeviceRGB();
    // info is the layout handed to Create and reported the one the image must name afterwards.
    // They differ only where the bytes are reordered.
    struct Case {
        const char* name;
        const uint8_t* data;
        BitmapInfo info;
        QColor first;
        BitmapInfo reported;
    };
    const Case cases[] = {
        // Alpha first in memory order (A R G B), premultiplied: reordered into the native word.
        {"argb", argb, MakeBitmapInfo(ImageAlphaInfo::PremultipliedFirst), QColor(0x10, 0x20, 0x30),
            MakeBitmapInfo(ImageAlphaInfo::PremultipliedFirst, kBitmapByteOrder32Little)},
        // R G B and a skipped byte that is 0: opaque all the same.
        {"rgbx", rgbx, MakeBitmapInfo(ImageAlphaInfo::NoneSkipLast), QColor(0x10, 0x20, 0x30),
            MakeBitmapInfo(ImageAlphaInfo::NoneSkipLast)},
        {"bgra", bgra, MakeBitmapInfo(ImageAlphaInfo::PremultipliedFirst, kBitmapByteOrder32Little),
            QColor(0x10, 0x20, 0x30),
            MakeBitmapInfo(ImageAlphaInfo::PremultipliedFirst, kBitmapByteOrder32Little)},
    };
    for (const Case& c : cases) {
        // Two pixels of 32 bits make a row of 8 bytes, and with one row the data is 8 bytes as
        // well.
        const Image image = Image::Create(2, 1, 8, 32, 8, rgb, c.info, c.data, 8);
        ASSERT_FALSE(image.IsNull()) << c.name;
        EXPECT_EQ(image.GetBitmapInfo(), c.reported) << c.name;
        EXPECT_EQ(image.ToQImage().pixelColor(0, 0), c.first) << c.name;
        EXPECT_EQ(image.GetBitsPerPixel(), 32u);
        // For rgbx the fourth byte is 0, so an alpha of 255 shows that the byte was skipped and
        // not read as transparency.
        EXPECT_EQ(image.ToQImage().pixelColor(0, 0).alpha(), 255) << c.name;
    }
    const Image rgbxImage
        = Image::Create(2, 1, 8, 32, 8, rgb, MakeBitmapInfo(ImageAlphaInfo::NoneSkipLast), rgbx, 8);
    EXPECT_EQ(rgbxImage.ToQImage().pixelColor(1, 0), QColor(0x40, 0x50, 0x60));
    EXPECT_EQ(rgbxImage.GetAlphaInfo(), ImageAlphaInfo::NoneSkipLast);
}

// Three pixels need 12 bytes a row. The padded image has 20, so 8 bytes at the end of each row
// belong to no pixel.
TEST(Image, BytesPerRowIsKept)
{
    // Equal pixels, different row bytes: the layouts differ, the pixels do not.
    std::vector<uint8_t> tight(3 * 2 * 4, 0x7F), padded(20 * 2, 0x7F);
    const ColorSpace rgb = ColorSpace::CreateDeviceRGB();
    const BitmapInfo info = MakeBitmapInfo(ImageAlphaInfo::NoneSkipLast);
    const Image a = Image::Create(3, 2, 8, 32, 12, rgb, info, tight.data(), tight.size());
    const Image b = Image::Create(3, 2, 8, 32, 20, rgb, info, padded.data(), padded.size());
    ASSERT_FALSE(a.IsNull());
    ASSERT_FALSE(b.IsNull());
    EXPECT_EQ(a.GetBytesPerRow(), 12u);
    EXPECT_EQ(b.GetBytesPerRow(), 20u);
    // The copy keeps the padding: 2 rows of 20 bytes, not the 24 that the pixels fill.
    EXPECT_EQ(b.CopyData().size(), 40);
    EXPECT_EQ(a.ToQImage().pixelColor(2, 1), b.ToQImage().pixelColor(2, 1));
}

TEST(Image, IndexedAndOneBitImages)
{
    // 8-bit indexed grey ramp: entry k is 255 - k.
    std::vector<uint8_t> table(256 * 3);
    // The table has three bytes an entry, so entry 0 is white and entry 255 black.
    for (int k = 0; k < 256; ++k)
        table[k * 3] = table[k * 3 + 1] = table[k * 3 + 2] = uint8_t(255 - k);
    // The number given is the highest index, not the count of entries: 255 goes with a table of
    // 256.
    const ColorSpace indexed
        = ColorSpace::CreateIndexed(ColorSpace::CreateDeviceRGB(), 255, table.data());
    const uint8_t pixels[] = {0, 255, 128};
    const Image grey = Image::Create(3, 1, 8, 8, 3, indexed, 0, pixels, 3);
    ASSERT_FALSE(grey.IsNull());
    EXPECT_EQ(grey.GetColorSpace().GetModel(), ColorSpace::Model::Indexed);
    EXPECT_EQ(grey.ToQImage().pixelColor(0, 0), QColor(255, 255, 255));
    EXPECT_EQ(grey.ToQImage().pixelColor(1, 0), QColor(0, 0, 0));

    // One bit, two entries, the first pixel in the high bit; values past a short table take
    // its last entry.
    const uint8_t two[] = {255, 255, 255, 0, 0, 0};
    const ColorSpace mono = ColorSpace::CreateIndexed(ColorSpace::CreateDeviceRGB(), 1, two);
    // Each row takes two bytes although three bits would fit in one; the second byte is padding.
    // The first row's bits 1, 0, 1 are black, white, black, and the second row begins at the third
    // byte.
    const uint8_t bits[] = {0b10100000, 0, 0b01000000, 0};
    const Image oneBit = Image::Create(3, 2, 1, 1, 2, mono, 0, bits, 4);
    ASSERT_FALSE(oneBit.IsNull());
    EXPECT_EQ(oneBit.GetBitsPerPixel(), 1u);
    EXPECT_EQ(oneBit.ToQImage().pixelColor(0, 0), QColor(0, 0, 0));
    EXPECT_EQ(oneBit.ToQImage().pixelColor(1, 0), QColor(255, 255, 255));
    EXPECT_EQ(oneBit.ToQImage().pixelColor(1, 1), QColor(0, 0, 0));

    // Starting three bytes in passes over the white entry and leaves a table of black alone, with
    // highest index 0.
    const ColorSpace small = ColorSpace::CreateIndexed(ColorSpace::CreateDeviceRGB(), 0, two + 3);
    const uint8_t high[] = {200};
    const Image clamped = Image::Create(1, 1, 8, 8, 1, small, 0, high, 1);
    EXPECT_EQ(clamped.ToQImage().pixelColor(0, 0), QColor(0, 0, 0));
}

// The refusals mostly vary one good layout: 4 by 4 pixels of 4 bytes, which needs 16 bytes a row
// and 64 in all.
TEST(Image, BadLayoutsGiveNoImage)
{
    const std::vector<uint8_t> data(64, 0);
    const ColorSpace rgb = ColorSpace::CreateDeviceRGB();
    const BitmapInfo skip = MakeBitmapInfo(ImageAlphaInfo::NoneSkipLast);
    EXPECT_TRUE(Image::Create(0, 1, 8, 32, 4, rgb, skip, data.data(), 64).IsNull());
    EXPECT_TRUE(
        Image::Create(4, 4, 8, 32, 15, rgb, skip, data.data(), 64).IsNull()); // rows too short
    EXPECT_TRUE(
        Image::Create(4, 4, 8, 32, 16, rgb, skip, data.data(), 63).IsNull()); // data too short
    EXPECT_TRUE(Image::Create(4, 4, 16, 64, 32, rgb, skip, data.data(), 64).IsNull()); // 16 bits
    EXPECT_TRUE(
        Image::Create(4, 4, 8, 32, 16, rgb, MakeBitmapInfo(ImageAlphaInfo::None), data.data(), 64)
            .IsNull());
    EXPECT_TRUE(Image::Create(4, 4, 8, 32, 16, rgb, skip, nullptr, 64).IsNull());
    // A row of 2^30 pixels needs 2^32 bytes, which wraps to 0 in 32 bits. The row size must be
    // worked out in a wider type for the 2^31 given to be found too short.
    EXPECT_TRUE(
        Image::Create(1u << 30, 1u << 30, 8, 32, 1u << 31, rgb, skip, data.data(), 64).IsNull());
    EXPECT_TRUE(Image::FromEncodedData(QByteArray("not an image")).IsNull());
    EXPECT_TRUE(Image::FromEncodedData(QByteArray()).IsNull());
}

TEST(Image, CropsToAnIntegralRectInsideTheImage)
{
    QImage source(10, 8, QImage::Format_ARGB32);
    source.fill(Qt::white);
    // The one red pixel shows where the crop's origin falls.
    source.setPixelColor(3, 2, Qt::red);
    const Image image(source);
    const Image part = image.CreateWithImageInRect({2.5, 1.2, 3, 3});
    ASSERT_FALSE(part.IsNull());
    EXPECT_EQ(part.GetWidth(), 4u); // 2 ... 6
    EXPECT_EQ(part.GetHeight(), 4u); // 1 ... 5
    // The crop begins at (2, 1), so the source's pixel (3, 2) becomes (1, 1).
    EXPECT_EQ(part.ToQImage().pixelColor(1, 1), QColor(Qt::red));
    // The rectangle runs to 18 but the image ends at 10, which leaves columns 8 and 9.
    EXPECT_EQ(image.CreateWithImageInRect({8, 6, 10, 10}).GetWidth(), 2u);
    EXPECT_TRUE(image.CreateWithImageInRect({20, 20, 5, 5}).IsNull());
    EXPECT_TRUE(image.CreateWithImageInRect({1, 1, 0, 5}).IsNull());
}

TEST(Image, EncodingsRoundTrip)
{
    QImage source(5, 4, QImage::Format_ARGB32);
    source.fill(QColor(10, 200, 30, 128));
    const Image image(source);
    // Format_ARGB32 holds colours not multiplied by alpha, hence First and not PremultipliedFirst.
    EXPECT_EQ(image.GetAlphaInfo(), ImageAlphaInfo::First);

    const QByteArray png = image.PNGRepresentation();
    ASSERT_TRUE(png.startsWith("\x89PNG"));
    const Image back = Image::FromEncodedData(png);
    ASSERT_FALSE(back.IsNull());
    EXPECT_EQ(back.GetWidth(), 5u);
    // PNG is lossless and stores plain alpha, so the colour is compared exactly.
    EXPECT_EQ(back.ToQImage().pixelColor(4, 3), QColor(10, 200, 30, 128));

    // JPEG loses detail and has no alpha, so only the signature, the height and the layout are
    // checked, not the colours.
    const QByteArray jpeg = image.JPEGRepresentation(95);
    ASSERT_TRUE(jpeg.startsWith("\xFF\xD8"));
    const Image decoded = Image::FromEncodedData(jpeg);
    ASSERT_FALSE(decoded.IsNull());
    EXPECT_EQ(decoded.GetHeight(), 4u);
    EXPECT_EQ(decoded.GetAlphaInfo(), ImageAlphaInfo::NoneSkipFirst);
}

TEST(Image, QtFormatsAreBroughtIntoAKnownLayout)
{
    QImage rgb16(3, 3, QImage::Format_RGB16);
    rgb16.fill(Qt::blue);
    const Image a(rgb16);
    EXPECT_EQ(a.GetBitsPerPixel(), 32u);
    EXPECT_EQ(a.GetAlphaInfo(), ImageAlphaInfo::NoneSkipFirst);
    QImage grey(3, 3, QImage::Format_Grayscale8);
    grey.fill(7);
    const Image b(grey);
    EXPECT_EQ(b.GetBitsPerPixel(), 8u);
    EXPECT_EQ(b.GetColorSpace().GetModel(), ColorSpace::Model::Monochrome);
    // QImage aligns rows to four bytes, so a row of three grey pixels may take more than three;
    // the size is therefore checked against the image's own row bytes.
    EXPECT_EQ(b.CopyData().size(), qsizetype(b.GetBytesPerRow() * 3));
    EXPECT_TRUE(Image(QImage()).IsNull());
}
