/*
 * Renders a document to a PDF file, to PDF bytes for a saved drawing, or to a bitmap. Each path
 * first computes bounds, a media box plus the matching extent and content scale, and then draws
 * the frame through an imaging system set up with them. Single pages can be tried with a light PDF
 * writer first and repeated with the full writer if that one cannot express the drawing. Extents
 * have y running downwards while media boxes have it running upwards, so the two must be derived
 * together.
 */
#include "engine/fileio/DocumentExport.h"

#include "engine/dimensions/Units.h"
#include "engine/document/CDocument.h"
#include "engine/document/Layer.h"
#include "engine/document/PrintPages.h"
#include "engine/document/StdFrame.h"
#include "engine/geometry/LException.h"
#include "engine/imaging/ImageIS.h"
#include "engine/imaging/PDFIS.h"
#include "engine/shapes/CQLShape.h"
#include "engine/stream/LStream.h"
#include "platform/graphics/BitmapGraphicsContext.h"
#include "platform/graphics/ColorSpace.h"
#include "platform/graphics/PdfContentGraphicsContext.h"
#include "platform/graphics/PdfGraphicsContext.h"

#include <QBuffer>
#include <QDateTime>
#include <QFile>
#include <QString>

#include <climits>
#include <cmath>
#include <new>

namespace {

// Shapes flagged so are left out of the drawing's extent.
constexpr uint16_t kSkipExtentFlag = 0x4000;
// An edge beyond the first value triggers scaling down to the second; the gap of 20 leaves room
// for rounding, so a scaled edge does not land above the limit again.
constexpr double kLargestPdfCoordinate = 32767;
constexpr double kPdfFitCoordinate = 32747;

float DrawingScale(CDocument* document)
{
    Layer* layer = document ? document->GetActiveLayer() : nullptr;
    return layer ? layer->GetDrawingScale() : 1.0f;
}

CoordRect DrawingArea(CDocument* document)
{
    return document ? CoordRect(document->GetPageSize()) : CoordRect();
}

// The union of the shapes' extents in document units that meet the area.
CoordRect ShapesExtentWithin(CDocument* document, const CoordRect& area)
{
    // Starts from the empty bounds so that the first shape's extent alone sets the result.
    CoordRect r = kEmptyBounds;
    for (Layer* layer = document ? document->GetFirstLayer() : nullptr; layer;
         layer = layer->GetNext()) {
        const LongRatio ratio = layer->GetUnitRatio();
        const float k = ratio.fD ? float(ratio.fN) / float(ratio.fD) : 1.0f;
        for (CQLShape* shape = layer->GetFirstShape(); shape; shape = shape->fNext) {
            if (shape->fFlags & kSkipExtentFlag)
                continue;
            CoordRect e = shape->GetExtents();
            if (!IsValidCoordRect(e))
                continue;
            // Extents are in the layer's units while the area is in document units, so scaling has
            // to come before the intersection test. A zero denominator counts as a ratio of 1.
            ScaleCoordRect(e, k);
            if (CoordRectsIntersect(e, area))
                r.Union(e);
        }
    }
    // May reach beyond the area, because a shape that merely touches it is added whole;
    // CalcExportContentBounds does the clipping.
    return r;
}

CoordRect Multiplied(const CoordRect& r, double f)
{
    return CoordRect(float(r.top * f), float(r.left * f), float(r.bottom * f), float(r.right * f));
}

// Maps any unknown option to the document's own background.
int NormalBackground(int option)
{
    return option == kExportBackgroundWhite || option == kExportBackgroundTransparent
        ? option
        : kExportBackgroundDocument;
}

// Draws the extent (already in the imaging system's space, divided by the content scale)
// for one page that has begun.
void DrawExtent(ImageIS& is, StdFrame* frame, const CoordRect& extent, double contentScale,
    float scale, int backgroundMode)
{
    // Undoes the scalings in the reverse of the order in which they were applied, ending in model
    // units. With a content scale of 0.5, an extent edge at 32747 goes back to 65494, and the
    // halved context draws it at 32747 again. The last argument of Draw asks for all layers, not
    // just the active one.
    CoordRect e = extent;
    if (contentScale != 1) {
        is.GetContext().ScaleCTM(contentScale, contentScale);
        e = Multiplied(e, 1 / contentScale);
    }
    if (scale != 0)
        UnscaleCoordRect(e, scale);
    frame->Draw(&is, is.ModelToSurfaceRect(e), backgroundMode, false);
}

} // namespace

// Flips the vertical axis: an extent with top 10, left 20, bottom 110 and right 220 becomes x 20,
// y -10, width 200 and height 100.
GRect ExportMediaBox(const CoordRect& extent)
{
    return GRect {double(extent.left), -double(extent.top), double(extent.right) - extent.left,
        double(extent.bottom) - extent.top};
}

ExportBounds CalcExportContentBounds(CDocument* document, double outputFactor)
{
    const CoordRect area = DrawingArea(document);
    CoordRect extent = ShapesExtentWithin(document, area);
    // Clipping comes before the margin of 6 is added, so the margin survives even where the
    // content touches the edge of the drawing area.
    SectCoordRect(extent, area);
    extent = Multiplied(InsetCoordRect(extent, -6), outputFactor);
    ExportBounds bounds;
    bounds.fMediaBox = ExportMediaBox(extent);
    // Each round corrects one axis, x first, so a box too large both ways needs at least two
    // rounds. A right edge at 65494 gives d = 2, which moves it to 32747 and halves the content
    // scale. The round limit guarantees an end.
    for (int round = 0; round < 16; ++round) {
        const GRect& box = bounds.fMediaBox;
        double d;
        if (box.x + box.width > kLargestPdfCoordinate)
            d = (box.x + box.width) / kPdfFitCoordinate;
        else if (box.y + box.height > kLargestPdfCoordinate)
            d = (box.y + box.height) / kPdfFitCoordinate;
        else
            break;
        // An infinite edge would give an infinite d and wipe out the extent; the bounds are then
        // left as they are.
        if (d == 1 || !std::isfinite(d))
            break;
        extent = Multiplied(extent, 1 / d);
        bounds.fContentScale /= d;
        bounds.fMediaBox = ExportMediaBox(extent);
    }
    bounds.fExtent = extent;
    return bounds;
}

// Takes the whole drawing area plus the margin, whatever the shapes cover. No fitting to the
// coordinate limit is done, so fContentScale keeps its initial value.
ExportBounds CalcExportDrawingBounds(CDocument* document, double outputFactor)
{
    ExportBounds bounds;
    bounds.fExtent = Multiplied(InsetCoordRect(DrawingArea(document), -6), outputFactor);
    bounds.fMediaBox = ExportMediaBox(bounds.fExtent);
    return bounds;
}

// Without a frame the page is still begun and ended, which yields a blank page of the right size.
void DrawExportPage(GraphicsContext& pdf, CDocument* document, const ExportBounds& bounds,
    int backgroundMode, double outputFactor)
{
    StdFrame* frame = document ? document->GetFrame() : nullptr;
    const float s = DrawingScale(document);
    PDFIS is(pdf, bounds.fMediaBox, s, outputFactor);
    is.BeginPage(bounds.fMediaBox);
    if (frame)
        DrawExtent(is, frame, bounds.fExtent, bounds.fContentScale, s, backgroundMode);
    is.EndPage();
}

// boxes[i] must be the media box of pages[i]; ExportDocumentToPDF builds them in the same order.
// One imaging system serves all pages, and the pages are drawn at content scale 1. An empty list
// draws nothing.
void DrawExportPages(GraphicsContext& pdf, CDocument* document, const std::vector<GRect>& boxes,
    const TDynamicArray<CoordRect>& pages, int backgroundMode, double outputFactor)
{
    StdFrame* frame = document ? document->GetFrame() : nullptr;
    if (boxes.empty() || !frame)
        return;
    const float s = DrawingScale(document);
    PDFIS is(pdf, boxes.front(), s, outputFactor);
    for (uint64_t i = 0; i < pages.GetCount() && i < boxes.size(); ++i) {
        is.BeginPage(boxes[i]);
        DrawExtent(is, frame, pages[i], 1, s, backgroundMode);
        is.EndPage();
    }
}

namespace {

// The page's own writer dates its documents at the reference date; an export is dated now.
void StampCreationDate(QByteArray& pdf)
{
    // The full default date is searched for, so a document dated in any other way is left
    // unchanged.
    static const QByteArray key("/CreationDate (D:20010101000000Z)");
    const qsizetype at = pdf.indexOf(key);
    if (at < 0)
        return;
    const QByteArray now
        = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1();
    // The last 16 characters of the key are the 14 digits, Z and the closing bracket, so the
    // replacement starts at the first digit. Equal lengths matter because a PDF's cross-reference
    // table holds byte offsets. The time is taken in UTC to agree with the Z.
    if (now.size() == 14)
        pdf.replace(at + key.size() - 16, 14, now);
}

// kNeedsFullWriter means no file was touched and the other writer should be tried; kFailed means
// the file itself could not be written, and ends the export.
enum class DirectExport { kWritten, kNeedsFullWriter, kFailed };

// One page through the page's own writer, which writes paths in plain colours: what the
// drawing needs and no more, with the look of the full writer's page.
DirectExport ExportPageDirectly(const QString& file, CDocument* document,
    const ExportBounds& bounds, int backgroundMode, double outputFactor)
{
    QByteArray bytes;
    // The page is built in memory before the file is opened, so an exception or an unsupported
    // drawing falls back without leaving anything on disk.
    try {
        // Compressed as the full writer compresses: a file to keep, not a picture to save fast.
        PdfContentGraphicsContext page(bounds.fMediaBox, 6);
        DrawExportPage(page, document, bounds, backgroundMode, outputFactor);
        // Can be asked only after drawing, since the answer depends on what was drawn.
        if (page.NeedsFullWriter())
            return DirectExport::kNeedsFullWriter;
        bytes = page.Finish();
    } catch (const LException&) {
        return DirectExport::kNeedsFullWriter;
    } catch (const std::bad_alloc&) {
        return DirectExport::kNeedsFullWriter;
    }
    if (!bytes.startsWith("%PDF"))
        return DirectExport::kNeedsFullWriter;
    StampCreationDate(bytes);
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return DirectExport::kFailed;
    // A short write or a failed flush counts as failure, and the incomplete file is then removed.
    const bool written = out.write(bytes) == bytes.size() && out.flush();
    out.close();
    if (!written)
        out.remove();
    return written ? DirectExport::kWritten : DirectExport::kFailed;
}

} // namespace

bool ExportDocumentToPDF(
    const std::string& path, CDocument* document, int backgroundOption, int exportOption)
{
    if (!document || exportOption < kExportContentOnly || exportOption > kExportPageByPage)
        return false;
    const double f = GetUnitsPerPoint(document->GetUnits());
    const int background = NormalBackground(backgroundOption);
    const QString file = QString::fromUtf8(path.data(), qsizetype(path.size()));
    if (exportOption == kExportPageByPage) {
        const ExportBounds drawing = CalcExportDrawingBounds(document, f);
        TDynamicArray<CoordRect> pages;
        const int16_t flags = document->fAttributes.fPrintOptions;
        // Bit 0 set selects column order and bit 2 starts with the last page, so a value of 5 runs
        // down the columns backwards.
        CollectPrintPageRects(document, !(flags & 1), (flags & 4) != 0, pages);
        std::vector<GRect> boxes;
        boxes.reserve(size_t(pages.GetCount()));
        for (const CoordRect& page : pages)
            boxes.push_back(ExportMediaBox(page));
        // The context is created with the whole drawing's box, but each page is begun with a box
        // of its own.
        auto pdf = PdfGraphicsContext::Create(file, drawing.fMediaBox);
        if (!pdf)
            return false;
        DrawExportPages(*pdf, document, boxes, pages, background, f);
        pdf->Close();
        return true;
    }
    // The range check above leaves content-only as the remaining case.
    const ExportBounds bounds = exportOption == kExportWholeDocument
        ? CalcExportDrawingBounds(document, f)
        : CalcExportContentBounds(document, f);
    switch (ExportPageDirectly(file, document, bounds, background, f)) {
    case DirectExport::kWritten:
        return true;
    case DirectExport::kFailed:
        return false;
    case DirectExport::kNeedsFullWriter:
        break;
    }
    auto pdf = PdfGraphicsContext::Create(file, bounds.fMediaBox);
    if (!pdf)
        return false;
    DrawExportPage(*pdf, document, bounds, background, f);
    pdf->Close();
    return true;
}

namespace {

// The picture in a saved drawing carries no time of its own, so saving the same drawing twice
// writes the same bytes: the writer's creation date becomes the reference date, in place.
void FixPictureCreationDate(QByteArray& pdf)
{
    // Ends just before the digits, because here the date written is not known in advance, unlike
    // in StampCreationDate.
    static const QByteArray key("/CreationDate (D:");
    static const QByteArray fixed("20010101000000");
    const qsizetype at = pdf.indexOf(key);
    if (at < 0)
        return;
    const qsizetype digits = at + key.size();
    if (digits + fixed.size() > pdf.size())
        return;
    // All 14 characters must be digits before any is replaced, so a date in a shorter form is left
    // alone. The replacement has the same length and shifts no byte offset.
    for (qsizetype i = 0; i < fixed.size(); ++i)
        if (pdf[digits + i] < '0' || pdf[digits + i] > '9')
            return;
    pdf.replace(digits, fixed.size(), fixed);
}

} // namespace

namespace {

// The picture through the page's own writer, which writes paths in plain colours; false, with
// nothing in bytes, when the drawing holds anything else.
bool RenderPictureDirectly(QByteArray& bytes, CDocument* document, const ExportBounds& bounds)
{
    try {
        PdfContentGraphicsContext page(bounds.fMediaBox);
        DrawExportPage(page, document, bounds, kExportBackgroundDocument, 1);
        // bytes must be empty on entry: when the full writer is needed it is not assigned, and the
        // test at the end then returns false.
        if (!page.NeedsFullWriter())
            bytes = page.Finish();
    } catch (const LException&) {
        bytes.clear();
    } catch (const std::bad_alloc&) {
        bytes.clear();
    }
    return bytes.startsWith("%PDF");
}

// The picture through the full PDF writer.
bool RenderPicture(QByteArray& bytes, CDocument* document, const ExportBounds& bounds)
{
    // Drops anything left by an earlier attempt, as the buffer below writes into this array.
    bytes.clear();
    try {
        QBuffer buffer(&bytes);
        if (auto pdf = PdfGraphicsContext::Create(&buffer, bounds.fMediaBox)) {
            DrawExportPage(*pdf, document, bounds, kExportBackgroundDocument, 1);
            pdf->Close();
            // Checked after Close, when the output is finished. Exactly one page is required, so a
            // document whose page was not produced counts as a failure.
            return pdf->GetPageCount() == 1 && bytes.startsWith("%PDF");
        }
    } catch (const LException&) {
    } catch (const std::bad_alloc&) {
    }
    return false;
}

} // namespace

// Draws with an output factor of 1, so the picture is measured in document units. The light writer
// is tried just for Fastest, and the full writer runs if that attempt fails or was not asked for.
// An empty array means that neither succeeded.
QByteArray MakeDocumentPicture(CDocument* document, PictureWriter writer)
{
    const ExportBounds bounds = CalcExportContentBounds(document, 1);
    QByteArray bytes;
    const bool rendered
        = (writer == PictureWriter::Fastest && RenderPictureDirectly(bytes, document, bounds))
        || RenderPicture(bytes, document, bounds);
    if (!rendered)
        return {};
    FixPictureCreationDate(bytes);
    return bytes;
}

// A block is written even when rendering fails, so the stream keeps its layout; the return value
// tells whether it holds the real picture.
bool WritePDFRenderingToStream(LStream& stream, CDocument* document)
{
    QByteArray bytes = MakeDocumentPicture(document);
    // The block's length is a 32-bit count.
    const bool rendered = !bytes.isEmpty() && bytes.size() <= INT32_MAX;
    // The substitute is a PDF closed without any page being drawn. If no context can be created
    // either, the block has length 0.
    if (!rendered) {
        bytes.clear();
        QBuffer empty(&bytes);
        if (auto pdf
            = PdfGraphicsContext::Create(&empty, CalcExportContentBounds(document, 1).fMediaBox))
            pdf->Close();
    }
    stream.WriteBlock(bytes.constData(), int32_t(bytes.size()));
    return rendered;
}

QImage MakeDocumentImage(CDocument* document)
{
    StdFrame* frame = document ? document->GetFrame() : nullptr;
    if (!frame)
        return QImage();
    const ExportBounds bounds = CalcExportContentBounds(document, 1);
    const GRect& box = bounds.fMediaBox;
    // The small allowance absorbs rounding noise: a width of 200.0005 gives 200 pixels, while
    // 200.5 gives 201.
    const double w = std::ceil(box.width - 1e-3), h = std::ceil(box.height - 1e-3);
    // Phrased as a negation so that NaN sizes are refused along with empty and oversized ones,
    // before the conversion to size_t.
    if (!(w >= 1 && h >= 1 && w <= 32767 && h <= 32767))
        return QImage();
    auto bitmap = BitmapGraphicsContext::Create(nullptr, size_t(w), size_t(h), 8, 0,
        ColorSpace::CreateDeviceRGB(),
        MakeBitmapInfo(ImageAlphaInfo::PremultipliedFirst, kBitmapByteOrder32Little));
    if (!bitmap)
        return QImage();
    try {
        const float s = DrawingScale(document);
        ImageIS is(*bitmap, box, s);
        is.SetOption(true);
        // The bitmap's y runs upwards: turn it over, then put the extent's corner at the origin.
        bitmap->TranslateCTM(0, h);
        bitmap->ScaleCTM(1, -1);
        // The transform added last acts first on a point. With top 10 and height 100, y = 10 goes
        // to 0 and then to 100, the upper edge, while y = 110 goes to 100, -100 and then 0.
        bitmap->TranslateCTM(-bounds.fExtent.left, -bounds.fExtent.top);
        is.BeginPage(box);
        DrawExtent(is, frame, bounds.fExtent, bounds.fContentScale, s, kExportBackgroundDocument);
        is.EndPage();
    } catch (const LException&) {
        return QImage();
    } catch (const std::bad_alloc&) {
        return QImage();
    }
    // The deep copy gives the caller an image with its own pixels, independent of the bitmap
    // context held here.
    return bitmap->GetQImage().copy();
}
