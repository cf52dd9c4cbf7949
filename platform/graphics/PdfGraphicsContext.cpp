/*
 * Turns drawing calls into a PDF by running one QPainter over a QPdfWriter on a file or a caller's
 * device. Create only prepares the output; the first BeginPage makes the writer and starts the
 * painter, and later ones add a page and reset the drawing state. EndPage suspends drawing until
 * the next page. Close, which the destructor also calls, ends the painter before the writer and
 * file go.
 */
#include "platform/graphics/PdfGraphicsContext.h"

#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>

#include <cmath>

namespace {

GRect UsableBox(const GRect& box)
{
    GRect r = box.Standardized();
    if (!std::isfinite(r.x) || !std::isfinite(r.y))
        r.x = r.y = 0;
    // Written as a negated test so that NaN fails it too: NaN, infinity and 0.4 all become 1.
    if (!(r.width >= 1) || !std::isfinite(r.width))
        r.width = 1;
    if (!(r.height >= 1) || !std::isfinite(r.height))
        r.height = 1;
    return r;
}

// The smallest valid PDF: a catalogue and an empty page tree.
QByteArray EmptyDocument()
{
    QByteArray out = "%PDF-1.4\n";
    // Each offset is taken just before its object is appended, because the xref table lists byte
    // positions, padded to ten digits.
    const qsizetype catalog = out.size();
    out += "1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\nendobj\n";
    const qsizetype pages = out.size();
    out += "2 0 obj\n<< /Type /Pages /Kids [] /Count 0 >>\nendobj\n";
    const qsizetype xref = out.size();
    out += "xref\n0 3\n0000000000 65535 f \n";
    out += QByteArray::number(catalog).rightJustified(10, '0') + " 00000 n \n";
    out += QByteArray::number(pages).rightJustified(10, '0') + " 00000 n \n";
    out += "trailer\n<< /Size 3 /Root 1 0 R >>\nstartxref\n" + QByteArray::number(xref)
        + "\n%%EOF\n";
    return out;
}

} // namespace

GRect PdfGraphicsContext::PageBox(const GRect& mediaBox)
{
    const GRect box = UsableBox(mediaBox);
    // The size is at least 1 here, so rounding cannot give 0; 612.4 becomes 612, while the origin
    // keeps its fraction.
    return {box.x, box.y, std::round(box.width), std::round(box.height)};
}

std::unique_ptr<PdfGraphicsContext> PdfGraphicsContext::Create(
    const QString& path, const GRect& mediaBox)
{
    auto file = std::make_unique<QFile>(path);
    if (!file->open(QIODevice::WriteOnly | QIODevice::Truncate))
        return nullptr;
    std::unique_ptr<PdfGraphicsContext> context(new PdfGraphicsContext());
    // Taken before the move below, which leaves file null.
    context->fDevice = file.get();
    context->fFile = std::move(file);
    context->fMediaBox = UsableBox(mediaBox);
    return context;
}

std::unique_ptr<PdfGraphicsContext> PdfGraphicsContext::Create(
    QIODevice* device, const GRect& mediaBox)
{
    if (!device)
        return nullptr;
    if (!device->isOpen() && !device->open(QIODevice::WriteOnly))
        return nullptr;
    if (!device->isWritable())
        return nullptr;
    std::unique_ptr<PdfGraphicsContext> context(new PdfGraphicsContext());
    context->fDevice = device;
    context->fMediaBox = UsableBox(mediaBox);
    return context;
}

PdfGraphicsContext::~PdfGraphicsContext()
{
    Close();
}

void PdfGraphicsContext::BeginPage(const GRect* mediaBox)
{
    if (fClosed || fFailed)
        return;
    if (fInPage)
        EndPage();
    const GRect box = PageBox(mediaBox ? *mediaBox : fMediaBox);
    // For a box at (10, 20) sized 612 by 792, device point (10, 20) maps to (0, 792), the bottom
    // left corner with y down.
    const double width = box.width, height = box.height;
    const QPageLayout layout(
        QPageSize(QSizeF(width, height), QPageSize::Point, QString(), QPageSize::ExactMatch),
        QPageLayout::Portrait, QMarginsF(), QPageLayout::Point);
    // Device (px, py) lands on the page at (px - x, height - (py - y)), y down.
    const QTransform deviceToPage(1, 0, 0, -1, -box.x, height + box.y);
    const GRect bounds {box.x, box.y, width, height};
    if (!fWriter) {
        fWriter = std::make_unique<QPdfWriter>(fDevice);
        // At 72 dots an inch a painter unit is one point, so deviceToPage needs no scaling.
        fWriter->setResolution(72);
        fWriter->setCreator(QStringLiteral("Quillon"));
        fWriter->setPageLayout(layout);
        if (!fPdfPainter.begin(fWriter.get())) {
            fFailed = true;
            return;
        }
        Attach(&fPdfPainter, deviceToPage, bounds, AffineTransform {});
    } else {
        // Set before newPage, so that the new page takes this size.
        fWriter->setPageLayout(layout);
        fWriter->newPage();
        Reattach(deviceToPage, bounds, AffineTransform {});
    }
    SetSuspended(false);
    fInPage = true;
    ++fPageCount;
}

void PdfGraphicsContext::EndPage()
{
    if (!fInPage)
        return;
    fInPage = false;
    SetSuspended(true);
}

void PdfGraphicsContext::Close()
{
    if (fClosed)
        return;
    EndPage();
    fClosed = true;
    SetSuspended(true);
    if (fPageCount > 0 && fPdfPainter.isActive()) {
        // Detach may still draw held lines and restores the painter, so it needs the painter
        // active. It also leaves the base destructor nothing to do once fPdfPainter is gone.
        Detach();
        fPdfPainter.end();
    } else if (fPageCount == 0 && fDevice && fDevice->isWritable()) {
        fDevice->write(EmptyDocument());
    }
    fWriter.reset();
    if (fFile)
        fFile->close();
}
