/*
 * Carries page layout and print settings between a document's print information and a QPrinter, in
 * either direction. The settings travel as a map under the keys below, which both functions share,
 * so a value written by one can be read by the other.
 */
#include "ui/print/PrintInfoPrinter.h"

#include "engine/document/PrintInfo.h"
#include "engine/document/PrintInfoRecords.h"
#include "platform/foundation/PropertyList.h"

#include <QPrinter>
#include <QPrinterInfo>

namespace {

const QString kCopies = QStringLiteral("Copies");
const QString kCollate = QStringLiteral("Collate");
const QString kColorMode = QStringLiteral("ColorMode");
const QString kDuplex = QStringLiteral("Duplex");
const QString kPrinterName = QStringLiteral("PrinterName");

} // namespace

void CopyPrintInfoToPrinter(const PrintInfo& info, QPrinter& printer)
{
    printer.setPageLayout(GetPageLayout(info));
    const QVariantMap settings = GetPrintSettings(info);
    const qint64 copies = PropertyList::integerValue(settings.value(kCopies));
    // A count outside 1 to 999 leaves the printer's own count in place.
    if (copies >= 1 && copies <= 999)
        printer.setCopyCount(int(copies));
    if (settings.contains(kCollate))
        printer.setCollateCopies(PropertyList::boolValue(settings.value(kCollate)));
    // 0 means greyscale and any other number colour; the way back writes 0 or 1. A missing key
    // leaves the printer's mode alone.
    if (settings.contains(kColorMode))
        printer.setColorMode(PropertyList::integerValue(settings.value(kColorMode)) == 0
                ? QPrinter::GrayScale
                : QPrinter::Color);
    if (settings.contains(kDuplex)) {
        const qint64 duplex = PropertyList::integerValue(settings.value(kDuplex));
        // The range is checked before the cast, so an unknown number never becomes an enum value.
        if (duplex >= QPrinter::DuplexNone && duplex <= QPrinter::DuplexShortSide)
            printer.setDuplex(QPrinter::DuplexMode(duplex));
    }
    const QString name = settings.value(kPrinterName).toString();
    // In Qt, setting a valid printer name switches the output format to native, which would turn a
    // PDF job into a paper one.
    if (printer.outputFormat() == QPrinter::NativeFormat && !name.isEmpty()
        && !QPrinterInfo::printerInfo(name).isNull())
        printer.setPrinterName(name);
}

void CopyPrinterToPrintInfo(const QPrinter& printer, PrintInfo& info)
{
    SetPageLayout(info, printer.pageLayout());
    QVariantMap settings = GetPrintSettings(info);
    settings.insert(kCopies, qint64(printer.copyCount()));
    settings.insert(kCollate, printer.collateCopies());
    settings.insert(kColorMode, qint64(printer.colorMode() == QPrinter::GrayScale ? 0 : 1));
    settings.insert(kDuplex, qint64(printer.duplex()));
    // A printer without a name, as with PDF output, leaves the stored name as it was.
    if (!printer.printerName().isEmpty())
        settings.insert(kPrinterName, printer.printerName());
    SetPrintSettings(info, settings);
}
