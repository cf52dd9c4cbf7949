/*
 * Checks that page layout and print settings survive the way from a PrintInfo to a QPrinter and
 * back, with changes made on the printer in between.
 */
#include "ui/print/PrintInfoPrinter.h"
#include "engine/document/PrintInfo.h"
#include "engine/document/PrintInfoRecords.h"

#include <gtest/gtest.h>

#include <QPageSize>
#include <QPrinter>

TEST(PrintInfoPrinter, PageLayoutAndSettingsGoBothWays)
{
    PrintInfo info(nullptr, nullptr);
    SetUpPrintInfo(info);
    const QPageLayout layout(QPageSize(QPageSize::A5), QPageLayout::Landscape,
        QMarginsF(12, 12, 12, 12), QPageLayout::Point);
    SetPageLayout(info, layout);
    // The existing settings are read, extended and written back, so entries already there are
    // kept.
    QVariantMap settings = GetPrintSettings(info);
    settings.insert(QStringLiteral("Copies"), qint64(2));
    settings.insert(QStringLiteral("PrintActiveLayer"), true);
    SetPrintSettings(info, settings);

    QPrinter printer;
    // PDF output is chosen before the copy, so the A5 page does not depend on an installed
    // printer.
    printer.setOutputFormat(QPrinter::PdfFormat);
    CopyPrintInfoToPrinter(info, printer);
    EXPECT_EQ(printer.pageLayout().pageSize().id(), QPageSize::A5);
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape);
    EXPECT_EQ(printer.copyCount(), 2);

    // Page set-up changes the printer; the document takes it back.
    printer.setPageOrientation(QPageLayout::Portrait);
    printer.setCopyCount(4);
    CopyPrinterToPrintInfo(printer, info);
    EXPECT_EQ(GetPageLayout(info).orientation(), QPageLayout::Portrait);
    EXPECT_EQ(info.GetAdjustedPageRect(), AdjustedPageRect(printer.pageLayout()));
    const QVariantMap back = GetPrintSettings(info);
    EXPECT_EQ(back.value(QStringLiteral("Copies")).toLongLong(), 4);
    // QPrinter has no such setting, so the copy back has to merge into the stored settings;
    // replacing them would lose this entry.
    EXPECT_TRUE(back.value(QStringLiteral("PrintActiveLayer")).toBool());
}
