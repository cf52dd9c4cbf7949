/*
 * Tests the drawing of line style samples, their cache and the image helpers beside them. Dash
 * patterns are written into a document's dash table, an image is drawn for a tag, and one pixel
 * row is reduced to runs of covered pixels that can be compared with the pattern. Tag n selects
 * table entry n - 1, and a tag without an entry gives a solid line. The cache is shared by all
 * documents, so the fixture drops its own document's images when a test ends.
 */
#include "ui/controls/QLLineStyleImage.h"

#include "engine/document/CDocument.h"
#include "engine/stream/PenModel.h"

#include <QBuffer>
#include <QImageReader>

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>
#include <vector>

namespace {

using Runs = std::vector<std::pair<int, int>>; // start, length

// The runs of pixels of one row covered to at least threshold.
Runs CoveredRuns(const QImage& image, int row, int threshold = 1)
{
    // The loop goes one step past the last column, where on is false, so a run that touches the
    // right edge is closed too. A start of -1 means that no run is open. For example, coverage in
    // columns 0 to 61 of a 62 pixel row gives the single run {0, 62}.
    Runs runs;
    int start = -1;
    for (int x = 0; x <= image.width(); ++x) {
        const bool on = x < image.width() && qAlpha(image.pixel(x, row)) >= threshold;
        if (on && start < 0)
            start = x;
        if (!on && start >= 0) {
            runs.emplace_back(start, x - start);
            start = -1;
        }
    }
    return runs;
}

// The rows with any coverage.
std::vector<int> CoveredRows(const QImage& image)
{
    std::vector<int> rows;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0) {
                rows.push_back(y);
                // One covered pixel is enough; leaving the inner loop keeps a row from being
                // listed twice.
                break;
            }
    return rows;
}

DashStyle Dash(std::initializer_list<int> segments)
{
    // The first entry of seg holds the count and the lengths follow, so Dash({10, 10}) stores 2,
    // 10, 10. The values are narrowed to a byte, and the list has to fit into seg together with
    // its count.
    DashStyle dash;
    dash.seg[0] = uint8_t(segments.size());
    int i = 1;
    for (int s : segments)
        dash.seg[i++] = uint8_t(s);
    return dash;
}

// Gives each test a document with a table of 16 entries, which makes 1 to 16 the tags that can
// select a dash.
class LineStyleImage : public ::testing::Test {
protected:
    LineStyleImage() { fDoc.fDashTable = new DashStyle[16]; }
    ~LineStyleImage() override
    {
        // Comes before Close so that no cached image stays filed under a document that is going
        // away; cachedCount in a later test would include it.
        QLLineStyleImage::forgetDocument(&fDoc);
        fDoc.Close();
    }
    CDocument fDoc;
};

const QSizeF kMenuSize(62, 13);

} // namespace

TEST_F(LineStyleImage, SampleIsAWhiteLineOnOneRowAcrossTheImage)
{
    const QImage image = QLLineStyleImage::initWithSize(kMenuSize, 1, &fDoc, 0);
    ASSERT_EQ(image.size(), QSize(62, 13));
    // y = 13 * 0.5 - 1 in a y-up image, snapped and offset by half a point: row 6 from the top.
    EXPECT_EQ(CoveredRows(image), std::vector<int>({6}));
    EXPECT_EQ(CoveredRuns(image, 6), Runs({{0, 62}}));
    const QRgb pixel = image.pixel(30, 6);
    EXPECT_EQ(qRed(pixel), 255);
    EXPECT_EQ(qGreen(pixel), 255);
    EXPECT_EQ(qBlue(pixel), 255);
    EXPECT_EQ(qAlpha(pixel), 255);
}

TEST_F(LineStyleImage, DashCountsBelowTwoAreSolidAndAboveElevenAreCut)
{
    // Count 1 draws solid.
    fDoc.fDashTable[1] = Dash({4});
    EXPECT_EQ(
        CoveredRuns(QLLineStyleImage::initWithSize(kMenuSize, 2, &fDoc, 0), 6), Runs({{0, 62}}));

    // Count 14: only the first 11 segments, completed by a gap of 0, so the pattern starts
    // again at 55.5 right after the sixth dash; uncut, the 12th segment would leave the rest
    // of the line empty. The line starts at 0.5 (the half-point offset).
    fDoc.fDashTable[2] = Dash({5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 20, 5, 5});
    // The kept segments add up to 55. From 0.5 the dashes cover 0.5 to 5.5, 10.5 to 15.5 and so on
    // up to 50.5 to 55.5, and the repeat covers 55.5 to 60.5. The threshold of 128 leaves out
    // thinly covered end pixels; counting any coverage would join the last two dashes at pixel 55.
    const QImage cut = QLLineStyleImage::initWithSize(kMenuSize, 3, &fDoc, 0);
    EXPECT_EQ(CoveredRuns(cut, 6, 128),
        Runs({{1, 4}, {10, 5}, {20, 5}, {30, 5}, {40, 5}, {50, 5}, {56, 5}}));

    // The same first 11 segments with count 11 draw the same.
    fDoc.fDashTable[3] = Dash({5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5});
    EXPECT_EQ(QLLineStyleImage::initWithSize(kMenuSize, 4, &fDoc, 0), cut);
}

TEST_F(LineStyleImage, PhaseShiftsThePattern)
{
    fDoc.fDashTable[0] = Dash({10, 10});
    const Runs plain = CoveredRuns(QLLineStyleImage::initWithSize(kMenuSize, 1, &fDoc, 0), 6);
    const Runs shifted = CoveredRuns(QLLineStyleImage::initWithSize(kMenuSize, 1, &fDoc, 3), 6);
    ASSERT_GE(plain.size(), 2u);
    ASSERT_GE(shifted.size(), 2u);
    // The second run is compared because the first is cut off by the start of the line and begins
    // there with either phase. A phase of 3 shortens the first dash from 10 to 7, so the second
    // starts at 17.5 instead of 20.5.
    EXPECT_EQ(shifted[1].first, plain[1].first - 3);
}

TEST_F(LineStyleImage, TagsOutsideTheTableAndMissingTablesDrawSolid)
{
    // Every entry is dashed, so a solid line proves that the tag reached none of them.
    for (int i = 0; i < 16; ++i)
        fDoc.fDashTable[i] = Dash({2, 2});
    // Tag 17 is the first one past the table. INT64_MIN is included because subtracting 1 from it
    // would overflow, so the range has to be checked before an index is computed.
    for (int64_t tag : {int64_t(0), int64_t(-1), int64_t(17), int64_t(1000), INT64_MIN}) {
        SCOPED_TRACE(tag);
        EXPECT_EQ(CoveredRuns(QLLineStyleImage::initWithSize(kMenuSize, tag, &fDoc, 0), 6),
            Runs({{0, 62}}));
    }
    // This document is never given a table, so even tag 5, valid for the fixture's document, draws
    // solid.
    CDocument bare;
    EXPECT_EQ(
        CoveredRuns(QLLineStyleImage::initWithSize(kMenuSize, 5, &bare, 0), 6), Runs({{0, 62}}));
    // This overload takes the dash itself and needs no document. A 3 on, 3 off pattern repeats
    // about ten times over 62 points, well above the 5 runs asked for.
    const DashStyle dash = Dash({3, 3});
    EXPECT_GT(CoveredRuns(QLLineStyleImage::initWithSize(kMenuSize, &dash), 6).size(), 5u);
    EXPECT_TRUE(QLLineStyleImage::initWithSize(QSizeF(0, 13), 1, &fDoc, 0).isNull());
}

TEST_F(LineStyleImage, CacheIsPerDocumentAndTagAndFollowsTheTable)
{
    fDoc.fDashTable[0] = Dash({4, 4});
    const QImage first = QLLineStyleImage::cachedImage(kMenuSize, 1, &fDoc);
    // Equal cache keys mean that both QImages share the same pixel data, so the second call did
    // not draw again. Comparing the images would not show that.
    EXPECT_EQ(QLLineStyleImage::cachedImage(kMenuSize, 1, &fDoc).cacheKey(), first.cacheKey());
    QLLineStyleImage::cachedImage(kMenuSize, 2, &fDoc);
    EXPECT_EQ(QLLineStyleImage::cachedCount(), 2);

    // A changed entry is drawn again.
    fDoc.fDashTable[0] = Dash({8, 8});
    const QImage changed = QLLineStyleImage::cachedImage(kMenuSize, 1, &fDoc);
    EXPECT_NE(changed, first);
    // Comparing with an uncached drawing shows that the new image matches the changed entry, not
    // just that it differs from the old one.
    EXPECT_EQ(changed, QLLineStyleImage::initWithSize(kMenuSize, 1, &fDoc, 0));

    QLLineStyleImage::forgetDocument(&fDoc);
    EXPECT_EQ(QLLineStyleImage::cachedCount(), 0);
}

TEST(ImageUtilities, PngAndJpegDataDecodeToTheImage)
{
    EXPECT_TRUE(QLLineStyleImage::pngRepresentation(QImage()).isNull());
    EXPECT_TRUE(QLLineStyleImage::jpegRepresentation(QImage()).isNull());

    // The pixels are either fully transparent or fully opaque, so premultiplication loses nothing
    // and the PNG round trip can be compared exactly.
    QImage image(8, 4, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    image.setPixel(2, 1, qRgba(255, 0, 0, 255));
    const QByteArray png = QLLineStyleImage::pngRepresentation(image);
    ASSERT_FALSE(png.isEmpty());
    EXPECT_TRUE(png.startsWith("\x89PNG"));
    QImage decoded = QImage::fromData(png, "png");
    EXPECT_EQ(decoded.convertToFormat(image.format()), image);

    const QByteArray jpeg = QLLineStyleImage::jpegRepresentation(image);
    ASSERT_FALSE(jpeg.isEmpty());
    EXPECT_TRUE(jpeg.startsWith("\xFF\xD8"));
    // JPEG is lossy and has no alpha channel, so just the size is compared.
    EXPECT_EQ(QImage::fromData(jpeg, "jpeg").size(), image.size());
}

TEST(ImageUtilities, TintedKeepsCoverageAndTakesTheColour)
{
    EXPECT_TRUE(QLLineStyleImage::tinted(QImage(), Qt::black).isNull());
    QImage image(3, 1, QImage::Format_ARGB32);
    image.setPixel(0, 0, qRgba(255, 255, 255, 255));
    image.setPixel(1, 0, qRgba(0, 255, 0, 128));
    image.setPixel(2, 0, qRgba(0, 0, 0, 0));
    // Converted to a format without premultiplication; otherwise the half-covered pixel would hold
    // its blue scaled by its alpha, about 128 instead of 255.
    const QImage tinted
        = QLLineStyleImage::tinted(image, QColor(0, 0, 255)).convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(tinted.pixel(0, 0), qRgba(0, 0, 255, 255));
    EXPECT_EQ(qAlpha(tinted.pixel(1, 0)), 128);
    EXPECT_EQ(qBlue(tinted.pixel(1, 0)), 255);
    EXPECT_EQ(qGreen(tinted.pixel(1, 0)), 0);
    EXPECT_EQ(qAlpha(tinted.pixel(2, 0)), 0);
}
