/*
 * Checks that print information rebuilds a usable page from flattened layout data and writes the
 * same records through its members as through the free functions. Absent or unreadable data falls
 * back to the default layout and settings. A document built from stored print data must report the
 * same page rectangle as the print information does.
 */
#include "engine/document/PrintInfo.h"
#include "engine/document/CDocument.h"
#include "engine/document/PrintInfoRecords.h"
#include "engine/fileio/PrintInfoStream.h"
#include "engine/stream/QLMemoryStream.h"

#include <gtest/gtest.h>

#include <QPageSize>

namespace {

QByteArray Written(const QLMemoryStream& stream)
{
    return QByteArray(stream.GetData(), stream.GetLength());
}

} // namespace

TEST(PrintInfo, ConstructionGivesThePageRectangle)
{
    // Letter, 18-point margins, in the tests' en_US locale.
    const CRect defaults(0, 0, 792 - 36, 612 - 36);
    const QByteArray junk("not a page format");
    // Null and unreadable data take the same path: neither may leave an invalid layout behind.
    for (const QByteArray* data : {static_cast<const QByteArray*>(nullptr), &junk}) {
        PrintInfo info(data, data);
        EXPECT_EQ(info.GetAdjustedPageRect(), defaults);
        EXPECT_TRUE(info.GetPageFormat().isEquivalentTo(DefaultPageLayout()));
        EXPECT_EQ(info.GetPrintSettings(), DefaultPrintSettings());
    }

    const QPageLayout a4(QPageSize(QPageSize::A4), QPageLayout::Landscape,
        QMarginsF(10, 20, 30, 40), QPageLayout::Point);
    const QByteArray stored = FlattenPageLayout(a4);
    PrintInfo info(&stored, nullptr);
    EXPECT_EQ(info.fPageFormatData, stored);
    // The rectangle is top, left, bottom, right with its origin at the margins. A4 on its side is
    // 595 high and 842 wide; top and bottom margins take 60 and left and right take 40, leaving
    // 535 by 802.
    EXPECT_EQ(info.GetAdjustedPageRect(), CRect(0, 0, 595 - 20 - 40, 842 - 10 - 30));

    // The document's page is the stored one, not the 730 x 552 stand-in.
    const StoredPrintData data {&stored, nullptr};
    CDocument doc(&data);
    EXPECT_EQ(doc.GetAdjustedPageRect(), CRect(0, 0, 535, 802));
    doc.Close();
}

TEST(PrintInfo, MembersWriteTheFileRecords)
{
    PrintInfo info(nullptr, nullptr);
    QVariantMap settings = DefaultPrintSettings();
    // A value set here shows that the settings passed in are really kept, as the last check reads
    // it back.
    settings.insert(QStringLiteral("Copies"), qint64(2));
    SetPrintSettings(info, settings);

    QLMemoryStream member, free;
    info.WritePageFormat(member);
    WritePageFormat(free, info);
    EXPECT_EQ(Written(member), Written(free));
    // Two empty streams would also compare equal, so the length is checked too.
    EXPECT_GT(member.GetLength(), 8);

    QLMemoryStream memberSettings, freeSettings;
    info.WritePrintSettings(memberSettings);
    WritePrintSettings(freeSettings, info);
    EXPECT_EQ(Written(memberSettings), Written(freeSettings));
    EXPECT_EQ(info.GetPrintSettings().value(QStringLiteral("Copies")).toLongLong(), 2);
}
