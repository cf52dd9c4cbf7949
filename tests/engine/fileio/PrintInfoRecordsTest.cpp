/*
 * Checks that page format and print settings survive being written as chunks and read back, and
 * that absent or bad chunks fall back to defaults. The tests build chunk bytes by hand or with the
 * writers, then pass them through one shared helper that parses them and sets up a PrintInfo.
 * Results are compared both as the integer page rectangle and as the full layout, since the
 * rectangle alone does not show how a margin total is split between opposite sides.
 */
#include "engine/document/PrintInfoRecords.h"
#include "engine/document/PrintInfo.h"
#include "engine/fileio/DocumentRecords.h"
#include "engine/fileio/PrintInfoStream.h"
#include "platform/foundation/PropertyList.h"
#include "tests/engine/fileio/FileioTestSupport.h"

#include <gtest/gtest.h>

#include <QPageSize>
#include <QSizeF>

using namespace fileio_test;

namespace {

// The page format and print settings read back from a chunk's bytes, as the file reader
// hands them to the document.
std::unique_ptr<PrintInfo> FromChunks(const QByteArray* pageChunk, const QByteArray* settingsChunk)
{
    QByteArray page, settings;
    bool hasPage = false, hasSettings = false;
    if (pageChunk) {
        ByteStream in(*pageChunk);
        hasPage = ReadCFDataFromStream(in, &page);
    }
    if (settingsChunk) {
        ByteStream in(*settingsChunk);
        hasSettings = ReadCFDataFromStream(in, &settings);
    }
    // A chunk that is absent or fails to read becomes a null pointer here, so both cases take the
    // same path.
    auto info
        = std::make_unique<PrintInfo>(hasPage ? &page : nullptr, hasSettings ? &settings : nullptr);
    SetUpPrintInfo(*info);
    return info;
}

} // namespace

TEST(PrintInfoRecords, MissingOrUnreadableChunksGiveTheDefaults)
{
    const QPageLayout defaults = DefaultPageLayout();
    EXPECT_EQ(defaults.pageSize().id(), QPageSize::Letter); // the tests' locale is en_US
    const CRect defaultRect = AdjustedPageRect(defaults);
    // CRect takes the height before the width: portrait Letter is 612 x 792 points, less 18 on
    // each side, giving 756 high and 576 wide.
    EXPECT_EQ(defaultRect, CRect(0, 0, 792 - 36, 612 - 36));

    // Each sample breaks at a different point: a zero first length, a zero second length, and
    // lengths of 500 with only five bytes following.
    const QByteArray zero = Bytes().I32(0).Data();
    const QByteArray secondZero = Bytes().I32(8).I32(0).Data();
    const QByteArray oversize = Bytes().I32(500).I32(500).Raw("<?xml").Data();
    QVariantMap foreign;
    foreign.insert(QStringLiteral("com.example.PageFormat"), qint64(3));
    const QByteArray foreignXml = PropertyList::toXml(foreign);
    // Both length words match the XML, so only its unrelated key makes this chunk unusable.
    const QByteArray foreignChunk
        = Bytes().I32(int32_t(foreignXml.size())).I32(int32_t(foreignXml.size())).Data()
        + foreignXml;
    const QByteArray junk = Bytes().I32(3).I32(3).Raw("abc").Data();
    // The cast lets the list deduce one element type; a bare nullptr beside the addresses would
    // not compile.
    for (const QByteArray* chunk : {static_cast<const QByteArray*>(nullptr), &zero, &secondZero,
             &oversize, &foreignChunk, &junk}) {
        const auto info = FromChunks(chunk, chunk);
        EXPECT_EQ(info->GetAdjustedPageRect(), defaultRect);
        EXPECT_TRUE(GetPageLayout(*info).isEquivalentTo(defaults));
        EXPECT_EQ(GetPrintSettings(*info), DefaultPrintSettings());
    }
}

TEST(PrintInfoRecords, WrittenChunksReadBackToTheSamePage)
{
    PrintInfo info(nullptr, nullptr);
    SetUpPrintInfo(info);
    // Four different margins make a swapped side or axis show up in the comparisons below.
    const QPageLayout landscape(QPageSize(QPageSize::A4), QPageLayout::Landscape,
        QMarginsF(10, 20, 30, 40), QPageLayout::Point);
    SetPageLayout(info, landscape);
    QVariantMap settings = DefaultPrintSettings();
    settings.insert(QStringLiteral("PrintActiveLayer"), true);
    settings.insert(QStringLiteral("Copies"), qint64(3));
    SetPrintSettings(info, settings);

    QLMemoryStream page, print;
    WritePageFormat(page, info);
    WritePrintSettings(print, info);
    const QByteArray pageBytes = Written(page);
    // The chunk starts with two 4-byte words, each holding the payload length that follows them.
    const int32_t n = int32_t(pageBytes.size()) - 8;
    EXPECT_EQ(pageBytes.left(8), Bytes().I32(n).I32(n).Data());

    const QByteArray printBytes = Written(print);
    const auto back = FromChunks(&pageBytes, &printBytes);
    EXPECT_EQ(back->GetAdjustedPageRect(), info.GetAdjustedPageRect());
    // A4 is 595 x 842 points; landscape with margins left 10, top 20, right 30, bottom 40.
    EXPECT_EQ(back->GetAdjustedPageRect(), CRect(0, 0, 595 - 20 - 40, 842 - 10 - 30));
    EXPECT_TRUE(GetPageLayout(*back).isEquivalentTo(landscape));
    EXPECT_EQ(GetPrintSettings(*back).value(QStringLiteral("Copies")).toLongLong(), 3);
    EXPECT_TRUE(GetPrintSettings(*back).value(QStringLiteral("PrintActiveLayer")).toBool());
}

TEST(PrintInfoRecords, PageRectangleIsTruncated)
{
    const QPageLayout layout(
        QPageSize(QSizeF(595.7, 800.9), QPageSize::Point, QString(), QPageSize::ExactMatch),
        QPageLayout::Portrait, QMarginsF(18, 18, 18, 18), QPageLayout::Point);
    // The height is 800.9 - 36 = 764.9 and the width 595.7 - 36 = 559.7; rounding would give 765
    // and 560 instead.
    EXPECT_EQ(AdjustedPageRect(layout), CRect(0, 0, 764, 559));
    PrintInfo info(nullptr, nullptr);
    SetPageLayout(info, layout);
    QLMemoryStream page;
    WritePageFormat(page, info);
    const QByteArray bytes = Written(page);
    EXPECT_EQ(FromChunks(&bytes, nullptr)->GetAdjustedPageRect(), CRect(0, 0, 764, 559));
}
