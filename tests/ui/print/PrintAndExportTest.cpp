/*
 * Checks which parts of a drawing print, in what order and at what size, and what its PDF export,
 * its saved picture and its image contain. The tests build content through the fixture, then
 * compare page lists and bounds as numbers, or draw into a recording context or a PDF and read
 * back glyph runs or pixels. PDF checks go through RenderPdf, which yields no pages without QtPdf,
 * so a test that renders has to skip itself first. CoordRect takes the vertical coordinate first,
 * Qt points the horizontal one. The printing test builds its own document and installs a global
 * print operation maker that it removes at the end.
 */
#include "tests/ui/print/PrintExportSupport.h"

#include "app/view/QLDocument.h"
#include "engine/actions/ValueLabelActions.h"
#include "engine/dimensions/CQLDependentValueShape.h"
#include "engine/document/PrintInfo.h"
#include "engine/document/PrintPages.h"
#include "engine/fileio/DocumentExport.h"
#include "engine/fileio/NativeDocument.h"
#include "engine/stream/QLMemoryStream.h"
#include "engine/undo/CUndoManager.h"
#include "engine/undo/PrintBackgroundUndoInfo.h"
#include "platform/foundation/UndoManager.h"
#include "platform/graphics/PdfGraphicsContext.h"
#include "platform/graphics/RecordingGraphicsContext.h"
#include "ui/print/QLCDocumentPrintView.h"
#include "ui/print/QLDocumentPrintOperation.h"
#include "ui/print/QLDocumentPrintView.h"
#include "ui/print/QLPrintAccessoryController.h"

#include <QBuffer>
#include <QDateTime>
#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>
#include <QtEndian>

#ifdef QUILLON_HAVE_QT6_PDF
#include <QPdfDocument>
#endif

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

using namespace print_test;

namespace {

// A failed load, or a build without QtPdf, leaves pages at 0 and first null, so the tests assert
// the page count before they read pixels.
struct RenderedPdf {
    int pages = 0;
    QImage first;
    std::vector<QImage> all;
};

// Renders every page at scale pixels a point.
RenderedPdf RenderPdf(const QString& path, double scale = 1)
{
    RenderedPdf out;
#ifdef QUILLON_HAVE_QT6_PDF
    QPdfDocument pdf;
    if (pdf.load(path) != QPdfDocument::Error::None)
        return out;
    out.pages = pdf.pageCount();
    // The point size times scale is the pixel size: at scale 1 a page of 212 by 112 points becomes
    // 212 by 112 pixels, and pixel positions read as points from the top left. ARGB32 keeps the
    // alpha that the transparent background case looks at.
    for (int i = 0; i < out.pages; ++i)
        out.all.push_back(pdf.render(i, (pdf.pagePointSize(i) * scale).toSize())
                              .convertToFormat(QImage::Format_ARGB32));
    if (out.pages > 0)
        out.first = out.all.front();
#else
    (void)path;
    (void)scale;
#endif
    return out;
}

// Goes through a file because RenderPdf loads by path. The name is fixed, so a second call with
// the same folder replaces the earlier file.
RenderedPdf RenderPdfBytes(const QByteArray& bytes, const QTemporaryDir& dir, double scale = 1)
{
    const QString path = dir.filePath(QStringLiteral("bytes.pdf"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(bytes);
    // Closing writes out what QFile still buffers; the load opens the path anew and could
    // otherwise find a PDF that is cut short.
    file.close();
    return RenderPdf(path, scale);
}

#ifdef QUILLON_HAVE_QT6_PDF
#define REQUIRE_PDF_RENDERING()
#else
// GTEST_SKIP returns from the function it stands in, so the macro belongs in the test body itself,
// ahead of the rendering.
#define REQUIRE_PDF_RENDERING() GTEST_SKIP() << "QtPdf is not available"
#endif

// Page numbers count row by row from 0: in a layout 3 down and 2 across, page 1 lies to the right
// of page 0 and page 2 below it.
class PrintExportTest : public PrintExportFixture {
protected:
    // Pages of 200 × 150 points, laid out down × across, one rectangle in the middle of each.
    void LayOutPagesWithContent(int down, int across)
    {
        fDoc.GetPrintInfo()->fAdjustedPageRect = CRect(0, 0, 200, 150);
        // The count across goes in the high 16 bits and the count down in the low ones: 3 down and
        // 2 across give 0x00020003.
        fFrame->SetDrawingSizeInPages(int32_t((uint32_t(across) << 16) | uint32_t(down)));
        for (int p = 0; p < down * across; ++p) {
            const CRect r = fFrame->GetPageRect(p, false);
            const float v = float(r.top + r.bottom) / 2, h = float(r.left + r.right) / 2;
            // The square is 20 by 20 around the centre, well clear of the page's edges, so it
            // makes content for this page and not for a neighbour.
            AddBlackRect(CoordRect(v - 10, h - 10, v + 10, h + 10));
        }
    }

    // The page numbers of the rectangles, in their order.
    std::vector<int> PageNumbers(const std::vector<CoordRect>& rects)
    {
        std::vector<int> numbers;
        const int count = fFrame->GetPagesDown() * fFrame->GetPagesAcross();
        for (const CoordRect& r : rects) {
            // Stays -1 for a rectangle that matches no page, so a wrong one shows up in the
            // comparison instead of dropping out.
            int found = -1;
            for (int p = 0; p < count; ++p)
                if (CoordRect(fFrame->GetPageRect(p, false)) == r)
                    found = p;
            numbers.push_back(found);
        }
        return numbers;
    }

    std::vector<int> CollectedPages(bool horizontal, bool lastFirst)
    {
        TDynamicArray<CoordRect> out;
        CollectPrintPageRects(&fDoc, horizontal, lastFirst, out);
        return PageNumbers(std::vector<CoordRect>(out.begin(), out.end()));
    }

    // Deleted with its files when the test object goes, so fixed names such as out.pdf cannot meet
    // those of another test.
    QTemporaryDir fDir;
};

TEST_F(PrintExportTest, PagesFollowTheOrderAndSkipEmptyOnes)
{
    EXPECT_EQ(GetUnitsPerPoint(fDoc.GetUnits()), 1.0);
    EXPECT_TRUE(CollectedPages(true, false).empty()); // an empty drawing prints nothing

    LayOutPagesWithContent(3, 2);
    ASSERT_EQ(fFrame->GetPagesDown(), 3);
    ASSERT_EQ(fFrame->GetPagesAcross(), 2);
    EXPECT_EQ(CollectedPages(true, false), (std::vector<int> {0, 1, 2, 3, 4, 5}));
    // Down the columns: 0, 2, 4 are the left one and 1, 3, 5 the right. Last page first reverses
    // the whole list, not each column by itself.
    EXPECT_EQ(CollectedPages(false, false), (std::vector<int> {0, 2, 4, 1, 3, 5}));
    EXPECT_EQ(CollectedPages(false, true), (std::vector<int> {5, 3, 1, 4, 2, 0}));
    EXPECT_EQ(CollectedPages(true, true), (std::vector<int> {5, 4, 3, 2, 1, 0}));

    // A page left empty is skipped.
    Layer* layer = fLayer;
    // This is the square on page 5, added last, so the column order 0, 2, 4, 1, 3, 5 loses its
    // final entry. Once out of the layer it is deleted by the test.
    CQLShape* last = layer->GetLastShape();
    layer->RemoveShape(last, nullptr, false);
    delete last;
    EXPECT_EQ(CollectedPages(false, false), (std::vector<int> {0, 2, 4, 1, 3}));
}

TEST_F(PrintExportTest, PageCountsOutsideWhatTheFrameAllowsAreCapped)
{
    LayOutPagesWithContent(3, 2);
    // Counts as a damaged file may bring them, set past the frame's own limits.
    fFrame->fPagesDown = 30000;
    fFrame->fPagesAcross = -5;
    const PrintPageLayout layout = GetPrintPageLayout(&fDoc);
    EXPECT_EQ(layout.fPagesDown, 7); // ceil(1224 / 200)
    EXPECT_EQ(layout.fPagesAcross, 1);
    // The cap leaves 7 rows to look at; the time limit is there to catch a walk that follows the
    // count of 30000 instead.
    const auto start = std::chrono::steady_clock::now();
    TDynamicArray<CoordRect> out;
    CollectPrintPageRects(&fDoc, true, false, out);
    EXPECT_EQ(out.GetCount(), 3u); // the first column's pages with content
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

TEST_F(PrintExportTest, PrintViewPagesSettingsAndScaling)
{
    QLCDocumentPrintView empty(fFrame);
    // Starts at -1 so that the 0 below proves the length is written even when the answer is false.
    int length = -1;
    EXPECT_FALSE(empty.knowsPageRange(&length));
    EXPECT_EQ(length, 0);
    EXPECT_EQ(empty.contentSize(), QSizeF(0, 0));

    LayOutPagesWithContent(3, 2);
    fDoc.fAttributes.fPrintOptions = 1 | 2 | 4; // column order, marks, last page first
    fDoc.fAttributes.fPrintBackground = 1;
    QLDocumentPrintView view;
    auto wrapper = std::make_shared<QLCDocumentPrintView>(fFrame);
    view.setCDocumentView(wrapper);
    const QLPrintSettings& s = wrapper->printSettings();
    // The flag bit 1 asks for column order, so the setting, which is phrased the other way round,
    // comes out false.
    EXPECT_FALSE(s.horisontalOrder);
    EXPECT_TRUE(s.printRegistrationMarks);
    EXPECT_TRUE(s.lastPageFirst);
    EXPECT_TRUE(s.printBackground);
    EXPECT_FALSE(s.printGrid);
    ASSERT_TRUE(view.knowsPageRange(&length));
    EXPECT_EQ(length, 6);
    const auto page = [this](int p) {
        const CRect r = fFrame->GetPageRect(p, false);
        return QRectF(r.left, r.top, r.right - r.left, r.bottom - r.top);
    };
    // Pages 0 and 5 are opposite corners of the grid, so their union spans all six pages.
    EXPECT_EQ(wrapper->contentSize(), page(0).united(page(5)).size());
    // Print pages count from 1, drawing pages from 0. Both order flags together give 5, 3, 1, 4,
    // 2, 0, so print page 1 is drawing page 5.
    EXPECT_EQ(view.rectForPage(1), page(5)); // last page first
    wrapper->setPrintScalingFactor(0.5);
    // The factor shrinks the size but leaves the corner in place: a page 150 wide and 200 high
    // becomes 75 by 100 at the same top left.
    EXPECT_EQ(view.rectForPage(1), QRectF(page(5).topLeft(), page(5).size() * 0.5));
    // With six pages, 7 and 0 lie just outside the range 1 to 6 and give an empty rectangle rather
    // than a neighbouring page.
    EXPECT_EQ(view.rectForPage(7), QRectF());
    EXPECT_EQ(view.rectForPage(0), QRectF());
    wrapper->setPrintScalingFactor(1);

    // The panel's options replace the wrapper's and the order is built again.
    QLPrintAccessoryController accessory;
    // The panel takes over the current settings before it gets its delegate, so changing one
    // option keeps the others: column order still holds after last page first is switched off.
    accessory.setSettings(s);
    accessory.setDelegate(&view);
    accessory.setLastPageFirst(false);
    EXPECT_EQ(view.rectForPage(1), page(0));
    EXPECT_EQ(view.rectForPage(2), page(2)); // down the column
    accessory.setHorisontalOrder(true);
    EXPECT_EQ(view.rectForPage(2), page(1));
    // The document's own flags stay as they were.
    EXPECT_EQ(fDoc.fAttributes.fPrintOptions, 7);
}

TEST_F(PrintExportTest, BackgroundCommandTogglesWithUndo)
{
    auto undo = std::make_shared<UndoManager>();
    // Without grouping by event the two toggles stay separate steps. The value goes 0, 1, 0, and a
    // single undo takes back just the second toggle, which leaves 1.
    undo->setGroupsByEvent(false);
    fDoc.SetUndoManager(new CUndoManager(undo));
    ASSERT_EQ(fDoc.fAttributes.fPrintBackground, 0);
    TogglePrintBackgroundWithUndo(&fDoc);
    TogglePrintBackgroundWithUndo(&fDoc);
    EXPECT_EQ(undo->undoActionName(), QStringLiteral("Include Background Color when Printing"));
    undo->undo();
    EXPECT_EQ(fDoc.fAttributes.fPrintBackground, 1);
    int state = -1;
    EXPECT_TRUE(UpdatePrintBackgroundMenuItem(&fDoc, &state));
    EXPECT_EQ(state, 1);
    TogglePrintBackgroundWithUndo(nullptr); // no document: nothing happens
}

TEST_F(PrintExportTest, ContentBoundsAndTheirLimits)
{
    ExportBounds empty = CalcExportContentBounds(&fDoc, 1);
    // With no content the box is the margin alone, 6 on each side, so an empty drawing still has a
    // page with an area.
    EXPECT_EQ(empty.fMediaBox.width, 12);
    EXPECT_EQ(empty.fMediaBox.height, 12);

    AddBlackRect(CoordRect(10, 20, 110, 220));
    ExportBounds b = CalcExportContentBounds(&fDoc, 1);
    // The rectangle 10, 20, 110, 220 grown by 6 on each side. The box runs from x 14 to 226, so it
    // is 212 wide, and it is 116 - 4 = 112 high; its y is the top edge, 4, negated.
    EXPECT_EQ(b.fExtent, CoordRect(4, 14, 116, 226));
    EXPECT_EQ(b.fMediaBox.x, 14);
    EXPECT_EQ(b.fMediaBox.y, -4);
    EXPECT_EQ(b.fMediaBox.width, 212);
    EXPECT_EQ(b.fMediaBox.height, 112);
    EXPECT_EQ(b.fContentScale, 1);

    // A right edge of 65534 after the output factor: the box shrinks to x + width 32747 and
    // the drawing with it.
    const double f = 65534.0 / 226;
    b = CalcExportContentBounds(&fDoc, f);
    EXPECT_NEAR(b.fMediaBox.x + b.fMediaBox.width, 32747, 0.01);
    // 226 times f is 65534, and about 0.4997 of that is 32747. The scale has to be used together
    // with the box: drawing at the full factor into the shrunk box would cut off roughly the right
    // half.
    EXPECT_NEAR(b.fContentScale, 32747.0 / 65534, 1e-6);
    EXPECT_LE(b.fMediaBox.y + b.fMediaBox.height, 32767);

    // The whole drawing area grown by 6.
    const ExportBounds d = CalcExportDrawingBounds(&fDoc, 1);
    const CRect area = fDoc.GetPageSize();
    EXPECT_EQ(d.fMediaBox.width, area.right - area.left + 12);
    EXPECT_EQ(d.fMediaBox.height, area.bottom - area.top + 12);
}

// The point size a glyph run was drawn at: its font's size through the transform.
double DrawnPointSize(const RecordedCall& run)
{
    // The square root of the determinant is the transform's mean scale: a uniform 0.5 has
    // determinant 0.25, so a font of 24 counts as 12. The absolute value covers transforms that
    // flip an axis, whose determinant is negative.
    const AffineTransform& t = run.state.ctm;
    return run.args.at(1) * std::sqrt(std::fabs(t.a * t.d - t.b * t.c));
}

// Area and perimeter labels print and export at their own point size, as a text does,
// whatever the screen's resolution and the view's zoom: at 98 dots an inch a 1:1 decimal-inch
// layer has 100 units an inch. Zoomed in or out, the page is the page at 100 %.
TEST_F(PrintExportTest, ValueLabelsPrintAtTheirPointSizeAtEveryZoom)
{
    // Has to come before the units are read: an inch now holds 100 units, so one unit is 72 / 100
    // = 0.72 of a point instead of 1. TearDown puts the launch values back for the tests that
    // follow.
    InitScreenResolutionUnits(98);
    const double f = GetUnitsPerPoint(fDoc.GetUnits());
    ASSERT_DOUBLE_EQ(f, 0.72);
    // The fixture's ratio of 1:1 belongs to 72 units an inch, so the layer's ratio is worked out
    // again; the conversion then comes to 1 / 0.72, about 1.389.
    ASSERT_TRUE(ComputeScaleUnitRatio(LongRatio {1, 1}, 100, fDoc.GetUnits(), &fLayer->fUnitRatio));
    ASSERT_NEAR(fLayer->GetUnitConversion(0), 1 / f, 1e-9);
    CQLShape* rect = AddBlackRect(CoordRect(20, 20, 120, 220));
    rect->SetFillModel(FillModel(0, 0, 0.0f, 1.0f));
    auto* label = dynamic_cast<CQLDependentValueShape*>(ShowArea(fLayer, rect));
    ASSERT_NE(label, nullptr);
    ASSERT_NE(ShowPerimeter(fLayer, rect), nullptr);
    const double points = label->fFontSize;

    struct Run {
        std::string text;
        double size, x, y;
    };
    // The glyph runs of a page exported to PDF and of a printed page.
    const auto pages = [&] {
        RecordingGraphicsContext exported;
        DrawExportPage(exported, &fDoc, CalcExportDrawingBounds(&fDoc, f), 0, f);
        RecordingGraphicsContext printed;
        // The view is made anew in each call, so nothing it holds from one zoom can reach the
        // pages of the next.
        QLCDocumentPrintView print(fFrame);
        EXPECT_TRUE(print.knowsPageRange(nullptr));
        print.setCurrentPage(1);
        print.drawRect(print.rectForPage(1), printed);
        std::vector<std::vector<Run>> runs;
        for (const RecordingGraphicsContext* context : {&exported, &printed}) {
            runs.emplace_back();
            for (const RecordedCall& call : context->Calls())
                if (call.name == "DrawGlyphRun")
                    runs.back().push_back(
                        {call.text, DrawnPointSize(call), call.state.ctm.tx, call.state.ctm.ty});
        }
        return runs;
    };

    const std::vector<std::vector<Run>> atOne = pages();
    for (const std::vector<Run>& runs : atOne) {
        ASSERT_EQ(runs.size(), 3u); // the area, its raised "2" and the perimeter
        EXPECT_EQ(
            std::count_if(runs.begin(), runs.end(), [](const Run& r) { return r.text == "2"; }), 1);
        // Here sizes are held against the label's font size within half a point. The zoom checks
        // below compare with these recorded pages instead and allow 0.01.
        for (const Run& run : runs)
            EXPECT_NEAR(run.size, run.text == "2" ? points / 2 : points, 0.5) << run.text;
    }
    for (float zoom : {2.0f, 0.5f}) {
        SCOPED_TRACE(zoom);
        fFrame->SetZoom(zoom);
        // Makes sure the zoom has reached the layer; otherwise equal pages would prove nothing.
        ASSERT_EQ(fLayer->GetZoom(), zoom);
        const std::vector<std::vector<Run>> zoomed = pages();
        for (size_t page = 0; page < atOne.size(); ++page) {
            ASSERT_EQ(zoomed[page].size(), atOne[page].size());
            for (size_t i = 0; i < atOne[page].size(); ++i) {
                const Run& a = atOne[page][i];
                const Run& z = zoomed[page][i];
                SCOPED_TRACE(a.text);
                EXPECT_EQ(z.text, a.text);
                EXPECT_NEAR(z.size, a.size, 0.01);
                EXPECT_NEAR(z.x, a.x, 0.01);
                EXPECT_NEAR(z.y, a.y, 0.01);
            }
        }
    }
    fFrame->SetZoom(1);
}

TEST_F(PrintExportTest, PdfExportModesAndBackgrounds)
{
    REQUIRE_PDF_RENDERING();
    AddBlackRect(CoordRect(10, 20, 110, 220));
    SetBackground(1, 0, 0);
    struct Case {
        int option;
        int background;
        QRgb corner; // the page's top left pixel
    };
    const Case cases[] = {
        {kExportContentOnly, kExportBackgroundDocument, qRgb(255, 0, 0)},
        {kExportContentOnly, kExportBackgroundWhite, qRgb(255, 255, 255)},
        {kExportContentOnly, kExportBackgroundTransparent, 0},
        {kExportContentOnly, 7, qRgb(255, 0, 0)}, // unknown backgrounds are the document's
        {kExportWholeDocument, kExportBackgroundWhite, qRgb(255, 255, 255)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.option << "/" << c.background);
        const QString path = fDir.filePath(QStringLiteral("out.pdf"));
        ASSERT_TRUE(ExportDocumentToPDF(path.toStdString(), &fDoc, c.background, c.option));
        const RenderedPdf pdf = RenderPdf(path);
        ASSERT_EQ(pdf.pages, 1);
        const QImage& img = pdf.first;
        // Content only: the rectangle from (6, 6) on; whole document: at its own place + 6.
        const QPoint inside = c.option == kExportContentOnly ? QPoint(100, 50) : QPoint(120, 60);
        // Content only puts the rectangle at x 6 to 206 and y 6 to 106, so (3, 3) is in the
        // margin. In the whole document it spans x 26 to 226 and y 16 to 116, which leaves (240,
        // 140) clear.
        const QPoint outside = c.option == kExportContentOnly ? QPoint(3, 3) : QPoint(240, 140);
        EXPECT_TRUE(IsDark(img.pixel(inside)));
        // 0 marks the transparent case, where the alpha is what counts. In the other cases the
        // alpha bits are forced on, so just the colours are compared.
        if (c.corner == 0) {
            EXPECT_EQ(qAlpha(img.pixel(outside)), 0);
        } else {
            EXPECT_EQ(img.pixel(outside) | 0xFF000000u, c.corner);
        }
        if (c.option == kExportContentOnly) {
            EXPECT_EQ(img.size(), QSize(212, 112));
        }
    }
    // A mode of 3 is refused, and the refusal leaves no file behind.
    EXPECT_FALSE(ExportDocumentToPDF(fDir.filePath("x.pdf").toStdString(), &fDoc, 0, 3));
    EXPECT_FALSE(QFile::exists(fDir.filePath("x.pdf")));
}

TEST_F(PrintExportTest, OversizedContentIsShrunkToFitNotCropped)
{
    REQUIRE_PDF_RENDERING();
    // Two squares at the corners of a big drawing.
    fDoc.GetPrintInfo()->fAdjustedPageRect = CRect(0, 0, 600, 600);
    // Two by two pages of 600 points give a drawing of 1200 each way, enough for the second
    // square's edge at 1100.
    fFrame->SetDrawingSizeInPages(0x00020002);
    AddBlackRect(CoordRect(0, 0, 100, 100));
    AddBlackRect(CoordRect(1000, 1000, 1100, 1100));
    const double f = 40; // a right edge of 44240
    // (1100 + 6) * 40 = 44240 is past the limit, so the scale should be 32747 / 44240, about 0.74.
    const ExportBounds b = CalcExportContentBounds(&fDoc, f);
    ASSERT_LT(b.fContentScale, 1);
    QByteArray bytes;
    {
        // The context writes into the buffer and the buffer into bytes, so the PDF is closed while
        // both exist, and the block ends before bytes is read.
        QBuffer buffer(&bytes);
        auto pdf = PdfGraphicsContext::Create(&buffer, b.fMediaBox);
        ASSERT_TRUE(pdf);
        DrawExportPage(*pdf, &fDoc, b, kExportBackgroundWhite, f);
        pdf->Close();
    }
    // Both squares show, in the top left and the bottom right corners.
    const double scale = 1.0 / 32;
    // At 1/32 the page is about 1030 pixels a side; at full size it would be over 32000.
    const RenderedPdf pdf = RenderPdfBytes(bytes, fDir, scale);
    ASSERT_EQ(pdf.pages, 1);
    const QImage& full = pdf.first;
    // Pixels per drawing unit, here 0.74 * 40 / 32, about 0.925. With the margin of 6 added, 50
    // lands near pixel 52 and 1050 near pixel 977.
    const double k = b.fContentScale * f * scale;
    const auto at
        = [&](double v, double h) { return full.pixel(int((h + 6) * k), int((v + 6) * k)); };
    EXPECT_TRUE(IsDark(at(50, 50)));
    EXPECT_TRUE(IsDark(at(1050, 1050)));
    // A page filled with black would pass the two checks above; the gap between the squares rules
    // that out.
    EXPECT_FALSE(IsDark(at(500, 500)));
}

TEST_F(PrintExportTest, UnwritablePathWritesNothing)
{
    // Gives the export something to draw, so the failure comes from the missing folders, which the
    // export does not create.
    AddBlackRect(CoordRect(10, 20, 110, 220));
    const QString missing = fDir.filePath(QStringLiteral("no/such/folder/out.pdf"));
    EXPECT_FALSE(ExportDocumentToPDF(missing.toStdString(), &fDoc, 0, kExportContentOnly));
    EXPECT_FALSE(QFile::exists(missing));
}

TEST_F(PrintExportTest, SavedFileEndsWithThePdfPictureOfItsContent)
{
    REQUIRE_PDF_RENDERING();
    AddBlackRect(CoordRect(10, 20, 110, 220));
    SetBackground(1, 0, 0);
    QLMemoryStream stream;
    ASSERT_EQ(WriteNativeDocument(&stream, &fDoc), 0);
    const int32_t length = stream.GetLength();
    QByteArray file(static_cast<const char*>(stream.GetData()), length);
    // Reads a big-endian header word: the picture's offset stands at 1064 and its length at 1068.
    const auto word = [&](int at) {
        return int32_t(
            qFromBigEndian<quint32>(reinterpret_cast<const uchar*>(file.constData()) + at));
    };
    const int32_t offset = word(1064), size = word(1068);
    ASSERT_GT(size, 0);
    EXPECT_EQ(offset + size, length); // the last chunk
    const QByteArray picture = file.mid(offset, size);
    EXPECT_TRUE(picture.startsWith("%PDF"));
    const RenderedPdf pdf = RenderPdfBytes(picture, fDir);
    ASSERT_EQ(pdf.pages, 1);
    EXPECT_EQ(pdf.first.size(), QSize(212, 112));
    EXPECT_TRUE(IsDark(pdf.first.pixel(100, 50)));
    // (3, 3) lies in the margin around the content, so the saved picture carries the document's
    // red background too.
    EXPECT_EQ(pdf.first.pixel(3, 3) | 0xFF000000u, qRgb(255, 0, 0));
}

TEST_F(PrintExportTest, SavingTwiceAcrossASecondGivesTheSameBytes)
{
    AddBlackRect(CoordRect(10, 20, 110, 220));
    const auto save = [&] {
        QLMemoryStream stream;
        EXPECT_EQ(WriteNativeDocument(&stream, &fDoc), 0);
        // This constructor copies the bytes, which is needed because the stream and its data end
        // with the lambda.
        return QByteArray(static_cast<const char*>(stream.GetData()), stream.GetLength());
    };
    const QByteArray first = save();
    // The PDF writer stamps its creation time to the second: the second save comes in a later
    // one than all of the first.
    const qint64 saved = QDateTime::currentSecsSinceEpoch();
    // Waits until the clock shows a later second, about one second at most, and sleeps between
    // looks so as not to spin.
    while (QDateTime::currentSecsSinceEpoch() <= saved)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const QByteArray second = save();
    // The date in the file is a fixed one. Finding it also shows that a picture was written: two
    // saves without one could be equal as well.
    EXPECT_TRUE(first.contains("/CreationDate (D:20010101000000"));
    EXPECT_EQ(first, second);
}

TEST_F(PrintExportTest, DocumentImageIsTheContentWithItsMargin)
{
    QImage empty = MakeDocumentImage(&fDoc);
    SetBackground(0, 0, 1);
    empty = MakeDocumentImage(&fDoc);
    ASSERT_EQ(empty.size(), QSize(12, 12));
    EXPECT_EQ(empty.pixel(6, 6) | 0xFF000000u, qRgb(0, 0, 255));

    SetBackground(1, 1, 1);
    AddBlackRect(CoordRect(10, 20, 110, 220));
    const QImage image = MakeDocumentImage(&fDoc);
    // The rectangle covers x 6 to 206 and y 6 to 106, so the first two probes hit it and the last
    // two fall in the margin on opposite sides.
    ASSERT_EQ(image.size(), QSize(212, 112));
    EXPECT_TRUE(IsDark(image.pixel(100, 50)));
    EXPECT_TRUE(IsDark(image.pixel(10, 10))); // the top left corner is at the top left
    EXPECT_FALSE(IsDark(image.pixel(3, 3)));
    EXPECT_FALSE(IsDark(image.pixel(208, 108)));
}

TEST_F(PrintExportTest, PrintsOnePrinterPagePerPageAndTheActiveLayerOnlyWhenAsked)
{
    REQUIRE_PDF_RENDERING();
    DocumentFrame::InstallFactory();
    // Installed before the document is asked for its print operation; the cast to
    // QLDocumentPrintOperation below relies on it.
    QLDocumentPrintOperation::install();
    auto document = QLDocument::make();
    document->initWithType(QStringLiteral("Quillon Document"), nullptr);
    CDocument* engine = document->cDocument()->document();
    ASSERT_TRUE(engine && engine->GetFrame());
    // This document does not come from the fixture, so units, page size and layer ratios are set
    // here in the same way. One unit is then one point, which the pixel positions below count on.
    engine->fUnits.fDefUnits = 16384;
    engine->GetPrintInfo()->fAdjustedPageRect = CRect(0, 0, 200, 150);
    engine->GetFrame()->SetDrawingSizeInPages(int32_t((2u << 16) | 1u)); // 1 down, 2 across
    Layer* active = engine->GetActiveLayer();
    active->SetScale(LongRatio {1, 1});
    active->fUnitRatio = LongRatio {1, 1};
    Layer* other = engine->AddNewLayer("Other", false);
    other->SetScale(LongRatio {1, 1});
    other->fUnitRatio = LongRatio {1, 1};
    // With the flag left on, this layer could count as active too, and page 1 would not come out
    // blank in the second round.
    other->SetFlags(uint16_t(other->GetFlags() & ~Layer::kActiveFlag));
    ASSERT_EQ(engine->GetActiveLayer(), active);
    // Near the top left of page 2 on the active layer, of page 1 on the other.
    for (int p : {0, 1}) {
        const CRect r = engine->GetFrame()->GetPageRect(p, false);
        const float v = float(r.top), h = float(r.left);
        AddBlackRect(CoordRect(v + 40, h + 40, v + 60, h + 60), p == 1 ? active : other);
    }

    for (bool activeOnly : {false, true}) {
        SCOPED_TRACE(activeOnly);
        const QString path = fDir.filePath(QStringLiteral("print.pdf"));
        auto op = document->printOperationWithSettings(
            {{QStringLiteral("PrintActiveLayer"), activeOnly}}, nullptr);
        ASSERT_TRUE(op);
        auto* print = dynamic_cast<QLDocumentPrintOperation*>(op.get());
        ASSERT_TRUE(print);
        // Without this, run could wait for someone to answer the print panel.
        op->setShowsPrintPanel(false);
        print->printer().setOutputFormat(QPrinter::PdfFormat);
        print->printer().setOutputFileName(path);
        // Page content starts at the corner of the printable area, not of the paper, so the probes
        // are moved by the margins. The layout is read once the printer is set to PDF.
        const QPointF origin = print->printer().pageLayout().paintRectPoints().topLeft();
        ASSERT_TRUE(op->run());
        const RenderedPdf pdf = RenderPdf(path);
        // Both rounds give two pages: when the active layer alone is printed, the page whose
        // content is on the other layer still comes out, but blank.
        ASSERT_EQ(pdf.pages, 2);
        // Each rectangle's centre, at (50, 50) of its page.
        const QPoint centre = (origin + QPointF(50, 50)).toPoint();
        EXPECT_EQ(IsDark(pdf.all[0].pixel(centre)), !activeOnly);
        EXPECT_TRUE(IsDark(pdf.all[1].pixel(centre)));
        EXPECT_FALSE(IsDark(pdf.all[1].pixel((origin + QPointF(20, 20)).toPoint())));
    }
    document->close();
    // The maker is shared by the whole process; clearing it keeps this one from reaching later
    // tests.
    QLDocument::setPrintOperationMaker(nullptr);
}

} // namespace
