// The PDF picture a saved drawing carries, and a drawing exported to PDF: written directly for
// paths in plain colours, through the full PDF writer for anything else, and the same to look
// at either way.
#include "tests/ui/print/PrintExportSupport.h"

#include "engine/dimensions/Units.h"
#include "engine/fileio/DocumentExport.h"
#include "engine/shapes/CQLGroupShape.h"
#include "engine/shapes/CQLLineShape.h"
#include "engine/stream/QLMemoryStream.h"
#include "engine/text/CQLText.h"
#include "platform/graphics/PdfGraphicsContext.h"
#include "platform/services/PdfPreviewRenderer.h"
#include "platform/text/TextStorage.h"

#include <QBuffer>
#include <QDate>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <random>

using namespace print_test;

namespace {

// A line's pen: colour, width, opacity, dashed or not, end mark at its second end, and the
// line's pen style (its caps).
struct LineOf {
    // The initialisers let a brace list stop early: {{80, 80}, {110, 150}, black, 2} gives an
    // opaque, solid line with no end mark and no change of pen style.
    CoordPoint a, b;
    RGBAColor colour;
    float width;
    float opacity = 1;
    bool dashed = false;
    int mark = 0;
    int style = 0;
};

QByteArray SavedPicture(CDocument* document)
{
    // The bytes are copied out, so the result outlives the local stream. A failed write is
    // recorded as a failure, but the test runs on with whatever the stream holds.
    QLMemoryStream stream;
    EXPECT_TRUE(WritePDFRenderingToStream(stream, document));
    return QByteArray(stream.GetData(), stream.GetLength());
}

// Pixels more than a quarter of the range apart in some channel.
int DifferingPixels(const QImage& a, const QImage& b)
{
    // The loops run over the size of a only, so b must be at least as large; the callers assert
    // equal sizes first.
    int n = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            // The widest channel gap decides, and a pixel counts once however many channels are
            // off: (200, 200, 200) against (100, 100, 200) has a gap of 100 and adds 1. The test
            // is strict, so a gap of 64 adds nothing and 65 adds 1.
            n += std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                     std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))})
                > 64;
        }
    }
    return n;
}

class SavedPictureTest : public PrintExportFixture {
protected:
    // Copies three channels only. The alpha of the colour is dropped, so a see-through line has to
    // be asked for through LineOf's opacity, which AddLine hands to the pen's constructor.
    static void SetColour(PenModel& pen, const RGBAColor& c)
    {
        pen.fRed = c.red;
        pen.fGreen = c.green;
        pen.fBlue = c.blue;
    }

    CQLShape* AddLine(Layer* layer, const LineOf& l)
    {
        PenModel pen(1, 0, 0.0f, l.opacity);
        SetColour(pen, l.colour);
        pen.SetWidth(l.width);
        pen.fAlignment = 2;
        if (l.dashed) {
            DashStyle dash;
            dash.seg[0] = 2;
            dash.seg[1] = 6;
            dash.seg[2] = 3;
            pen.SetDash(dash);
        }
        pen.SetEndCaps(0, l.mark);
        CoordPoint a = l.a, b = l.b;
        auto* line = new CQLLineShape(&a, &b, &pen, 0);
        // Zero leaves the line with the style it was built with.
        if (l.style)
            line->SetPenStyle(l.style);
        // Each shape goes in front of the layer's last one, so lines stack in the order of the
        // calls. The pointer is returned so that DrawPaths can put two of the lines into a group.
        layer->AddShape(line, layer->GetLastShape(), Layer::kAddInFront, true);
        return line;
    }

    // A rectangle of a pen of the width and colour, filled with the colour at the opacity.
    void AddFilledRect(Layer* layer, const CoordRect& r, float width, const RGBAColor& pen,
        const RGBAColor& fill, float opacity = 1)
    {
        // The opacity goes to the fill alone; the outline is always built opaque. A rectangle at
        // 0.5 therefore has a solid edge around a see-through inside.
        CQLRectangle* rect = AddBlackRect(r, layer);
        PenModel outline(1, 0, 0.0f, 1.0f);
        SetColour(outline, pen);
        outline.SetWidth(width);
        rect->SetPenModel(outline);
        FillModel paint(1, 0, fill);
        paint.fOpacity = opacity;
        rect->SetFillModel(paint);
    }

    // Lines of several pens, dashes, opacities, caps and end marks, fills, a group, a layer at
    // half scale and a run of lines of one pen.
    void DrawPaths()
    {
        const RGBAColor black {0, 0, 0, 1}, red {1, 0, 0, 1}, green {0, 0.5f, 0, 1},
            blue {0, 0, 1, 1};
        const LineOf lines[] = {
            {{10, 10}, {10, 150}, black, 1},
            {{20, 10}, {20, 150}, red, 3},
            {{32, 10}, {60, 150}, blue, 2, 1, true},
            {{44, 10}, {70, 140}, green, 6, 0.5f, false, 0, 2},
            {{50, 10}, {50, 150}, green, 6, 1, false, 0, 3},
            {{56, 10}, {56, 150}, black, 1, 0.6f, true},
            {{62, 20}, {62, 140}, RGBAColor {0.5f, 0, 0.5f, 1}, 2, 1, false, 2},
        };
        for (const LineOf& l : lines)
            AddLine(fLayer, l);
        AddFilledRect(
            fLayer, CoordRect(10, 70, 40, 110), 2, black, RGBAColor {0.5f, 0.5f, 0.5f, 1});
        // This half-opaque blue overlaps the grey rectangle added before it, so the blending of
        // one fill over another is compared as well.
        AddFilledRect(fLayer, CoordRect(30, 90, 70, 130), 1, red, blue, 0.5f);
        CQLShape* a = AddLine(fLayer, {{80, 80}, {110, 150}, black, 2});
        CQLShape* b = AddLine(fLayer, {{110, 80}, {80, 150}, black, 2, 1, true});
        auto* group = new CQLGroupShape();
        // The group takes its place relative to a, so it joins the layer before a is handed to it.
        // The extents are worked out last, once both members are in.
        fLayer->AddShape(group, a, Layer::kAddBehind, true);
        for (CQLShape* member : {a, b})
            group->AddShape(member);
        group->RecalcExtents();
        Layer* half = fDoc.AddNewLayer("Half", false);
        half->SetScale(LongRatio {1, 2});
        half->fUnitRatio = LongRatio {1, 2};
        AddLine(half, {{20, 180}, {200, 300}, black, 1});
        AddFilledRect(half, CoordRect(120, 200, 200, 280), 2, blue, RGBAColor {0, 1, 0, 1});
        // A fixed seed keeps the random sequence the same from run to run, so a pixel count that
        // passes once does not drift with the drawing.
        std::mt19937 random(5);
        std::uniform_real_distribution<float> v(160, 300), h(10, 150);
        // The four numbers stand in a braced list, which is evaluated from left to right, so the
        // order of the draws is fixed too. All 200 lines share one pen, which makes the run of
        // equal strokes.
        for (int i = 0; i < 200; ++i)
            AddLine(fLayer, {{v(random), h(random)}, {v(random), h(random)}, black, 0.5f});
    }

    QByteArray Exported(int background, int option)
    {
        // Each call uses the same path, so the bytes are read back before another export can
        // replace them. A file that cannot be opened gives an empty array, which fails the "%PDF"
        // check of the comparison.
        const QString path = fDir.filePath(QStringLiteral("out.pdf"));
        EXPECT_TRUE(ExportDocumentToPDF(path.toStdString(), &fDoc, background, option));
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // The export's page drawn through the full PDF writer.
    QByteArray FullWriterExport(int background, int option)
    {
        const double f = GetUnitsPerPoint(fDoc.GetUnits());
        // The bounds must be chosen by the same option as the export under test, or the two pages
        // would differ in size before a single pixel is compared.
        const ExportBounds bounds = option == kExportWholeDocument
            ? CalcExportDrawingBounds(&fDoc, f)
            : CalcExportContentBounds(&fDoc, f);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        auto pdf = PdfGraphicsContext::Create(&buffer, bounds.fMediaBox);
        EXPECT_TRUE(pdf);
        // EXPECT_TRUE does not stop the function, so a null context still has to be kept away from
        // the drawing; the result is then empty.
        if (pdf) {
            DrawExportPage(*pdf, &fDoc, bounds, background, f);
            // The document is closed before bytes is returned, because pdf itself is destroyed
            // only on leaving the function.
            pdf->Close();
        }
        return bytes;
    }
    void ExpectExportLooksAsTheFullWriters(int background, int option)
    {
        // Names the combination in failure messages, as one test calls this six times. A failed
        // ASSERT below leaves only this method, and the caller's loop goes on with the next
        // combination.
        SCOPED_TRACE(testing::Message() << "background " << background << ", option " << option);
        const QByteArray exported = Exported(background, option);
        ASSERT_TRUE(exported.startsWith("%PDF"));
        // A plain return instead of a skip, so that a caller can go on to its checks of the bytes,
        // which need no renderer.
        if (!PdfPreviewRenderer::isAvailable())
            return;
        // Premultiplied, so that a faint edge on a clear page counts as faint.
        auto render = [](const QByteArray& pdf) {
            return PdfPreviewRenderer::renderFirstPage(pdf, 600)
                .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        };
        const QImage want = render(FullWriterExport(background, option));
        const QImage got = render(exported);
        ASSERT_FALSE(want.isNull());
        ASSERT_EQ(got.size(), want.size());
        // A blank page in the colour of a pixel near the top middle. The wanted page must differ
        // from it in more than 1000 pixels; otherwise two empty pages would pass as looking the
        // same.
        QImage paper(want.size(), want.format());
        paper.fill(want.pixel(want.width() / 2, 2));
        EXPECT_GT(DifferingPixels(want, paper), 1000);
        EXPECT_LE(DifferingPixels(want, got), 40);
    }

    // Each test has its own fixture and so its own directory, which is deleted with its contents
    // when the fixture goes.
    QTemporaryDir fDir;
};

TEST_F(SavedPictureTest, APictureOfPathsIsWrittenDirectlyAndLooksTheSame)
{
    DrawPaths();
    SetBackground(1, 1, 0.8f);
    const QByteArray full = MakeDocumentPicture(&fDoc, PictureWriter::Full);
    const QByteArray saved = SavedPicture(&fDoc);
    ASSERT_TRUE(saved.startsWith("%PDF"));
    // Different bytes show that the picture did not come from the full writer; the pixel
    // comparison below then shows that it looks alike.
    EXPECT_NE(saved, full);
    // Saving the same drawing twice must give the same bytes, so nothing that changes between
    // calls, such as the time, may get into the picture.
    EXPECT_EQ(saved, SavedPicture(&fDoc));
    if (!PdfPreviewRenderer::isAvailable())
        GTEST_SKIP() << "QtPdf is not available";
    const QImage expected = PdfPreviewRenderer::renderFirstPage(full, 600);
    const QImage actual = PdfPreviewRenderer::renderFirstPage(saved, 600);
    ASSERT_FALSE(expected.isNull());
    ASSERT_EQ(actual.size(), expected.size());
    const QImage want = expected.convertToFormat(QImage::Format_ARGB32);
    QImage paper(want.size(), QImage::Format_ARGB32);
    paper.fill(want.pixel(0, 0));
    // Guards the next check: the drawing must stand out from a page filled with its corner colour,
    // so that agreement within 40 pixels means something.
    EXPECT_GT(DifferingPixels(want, paper), 10000);
    EXPECT_LE(DifferingPixels(want, actual.convertToFormat(QImage::Format_ARGB32)), 40);
}

TEST_F(SavedPictureTest, APictureWithTextIsTheFullWritersToTheByte)
{
    // The paths are those of the test above, so the added text alone accounts for the change of
    // writer.
    DrawPaths();
    TextParams params;
    params.fSize = 18;
    auto* text = new CQLText(CoordRect(200, 20, 240, 200), params, 1);
    // The empty range at the start replaces nothing, so this inserts the word.
    text->GetTextStorage()->Replace(
        {0, 0}, AttributedString(QStringLiteral("Note"), TextAttributes()));
    fLayer->AddShape(text, nullptr, Layer::kAddInFront, true);
    EXPECT_EQ(SavedPicture(&fDoc), MakeDocumentPicture(&fDoc, PictureWriter::Full));
}

// An export of paths goes through the page's own writer, dated now, and looks as the full
// writer's page of every background and extent.
TEST_F(SavedPictureTest, AnExportOfPathsIsWrittenDirectlyAndLooksTheSame)
{
    DrawPaths();
    SetBackground(1, 1, 0.5f);
    for (const int option : {kExportContentOnly, kExportWholeDocument}) {
        for (const int background :
            {kExportBackgroundDocument, kExportBackgroundWhite, kExportBackgroundTransparent})
            ExpectExportLooksAsTheFullWriters(background, option);
    }
    // The producer entry is the sign of the direct writer; the test of an export with text expects
    // it to be absent.
    const QByteArray exported = Exported(kExportBackgroundDocument, kExportContentOnly);
    EXPECT_TRUE(exported.contains("/Producer (Quillon)"));
    // Only the year is compared, as the rest of the date depends on when the test runs.
    EXPECT_TRUE(exported.contains(
        "/CreationDate (D:" + QByteArray::number(QDate::currentDate().year())));
}

// Text needs the full writer: the export is its page.
TEST_F(SavedPictureTest, AnExportWithTextGoesThroughTheFullWriter)
{
    DrawPaths();
    TextParams params;
    params.fSize = 18;
    auto* text = new CQLText(CoordRect(200, 20, 240, 200), params, 1);
    text->GetTextStorage()->Replace(
        {0, 0}, AttributedString(QStringLiteral("Note"), TextAttributes()));
    fLayer->AddShape(text, nullptr, Layer::kAddInFront, true);
    // Checks the look with one background, while the check of the producer entry uses another.
    ExpectExportLooksAsTheFullWriters(kExportBackgroundDocument, kExportContentOnly);
    EXPECT_FALSE(Exported(kExportBackgroundWhite, kExportContentOnly).contains("/Producer (Quillon)"));
}

TEST_F(SavedPictureTest, AnEmptyDrawingIsItsBackgroundWithItsMargin)
{
    SetBackground(0, 0, 1);
    const QByteArray saved = SavedPicture(&fDoc);
    ASSERT_TRUE(saved.startsWith("%PDF"));
    // With no shapes the page is nothing but margin, 12 by 12 points.
    EXPECT_TRUE(saved.contains("/MediaBox [0 0 12 12]"));
    if (!PdfPreviewRenderer::isAvailable())
        GTEST_SKIP() << "QtPdf is not available";
    // Rendered at 12, the page gets one pixel to the point, so (6, 6) lies at its centre.
    const QImage page = PdfPreviewRenderer::renderFirstPage(saved, 12);
    ASSERT_EQ(page.size(), QSize(12, 12));
    // Setting the alpha bits leaves only the colour to compare, since qRgb gives an opaque value.
    EXPECT_EQ(page.pixel(6, 6) | 0xFF000000u, qRgb(0, 0, 255));
    // A plain fill has no smoothed edges to allow for, so the two images must be equal exactly.
    EXPECT_EQ(page,
        PdfPreviewRenderer::renderFirstPage(MakeDocumentPicture(&fDoc, PictureWriter::Full), 12));
}

} // namespace
