// The PDF picture a saved drawing carries: written directly for paths in plain colours, through
// the full PDF writer for anything else, and the same to look at either way.
#include "tests/ui/print/PrintExportSupport.h"

#include "engine/fileio/DocumentExport.h"
#include "engine/shapes/CQLGroupShape.h"
#include "engine/shapes/CQLLineShape.h"
#include "engine/stream/QLMemoryStream.h"
#include "engine/text/CQLText.h"
#include "platform/services/PdfPreviewRenderer.h"
#include "platform/text/TextStorage.h"

#include <algorithm>
#include <random>

using namespace print_test;

namespace {

PenModel Pen(float r, float g, float b, float width, float opacity = 1)
{
    PenModel pen(1, 0, 0.0f, opacity);
    pen.fRed = r;
    pen.fGreen = g;
    pen.fBlue = b;
    pen.SetWidth(width);
    pen.fAlignment = 2;
    return pen;
}

PenModel Dashed(PenModel pen)
{
    DashStyle dash;
    dash.seg[0] = 2;
    dash.seg[1] = 6;
    dash.seg[2] = 3;
    pen.SetDash(dash);
    return pen;
}

QByteArray SavedPicture(CDocument* document)
{
    QLMemoryStream stream;
    EXPECT_TRUE(WritePDFRenderingToStream(stream, document));
    return QByteArray(stream.GetData(), stream.GetLength());
}

// Pixels more than a quarter of the range apart in some channel.
int DifferingPixels(const QImage& a, const QImage& b)
{
    int n = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            n += std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                     std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))})
                > 64;
        }
    }
    return n;
}

class SavedPictureTest : public PrintExportFixture {
protected:
    CQLShape* AddLine(Layer* layer, CoordPoint a, CoordPoint b, const PenModel& pen, int style = 0)
    {
        auto* line = new CQLLineShape(&a, &b, &pen, 0);
        if (style)
            line->SetPenStyle(style);
        layer->AddShape(line, layer->GetLastShape(), Layer::kAddInFront, true);
        return line;
    }

    CQLShape* AddRect(Layer* layer, const CoordRect& r, const PenModel& pen, FillModel fill,
        float fillOpacity = 1)
    {
        auto* rect = new CQLRectangle(10);
        for (int i = 0; i < 4; ++i)
            rect->SetShapePoint(i, GetRectCorner(r, i));
        rect->SetPenModel(pen);
        fill.fOpacity = fillOpacity;
        rect->SetFillModel(fill);
        layer->AddShape(rect, layer->GetLastShape(), Layer::kAddInFront, true);
        rect->SetExtents(r);
        return rect;
    }

    // Lines of several pens, dashes, opacities, caps and end marks, fills, a group, a layer at
    // half scale and a run of lines of one pen.
    void DrawPaths()
    {
        AddLine(fLayer, {10, 10}, {10, 150}, Pen(0, 0, 0, 1));
        AddLine(fLayer, {20, 10}, {20, 150}, Pen(1, 0, 0, 3));
        AddLine(fLayer, {32, 10}, {60, 150}, Dashed(Pen(0, 0, 1, 2)));
        AddLine(fLayer, {44, 10}, {70, 140}, Pen(0, 0.5f, 0, 6, 0.5f), 2);
        AddLine(fLayer, {50, 10}, {50, 150}, Pen(0, 0.5f, 0, 6), 3);
        AddLine(fLayer, {56, 10}, {56, 150}, Dashed(Pen(0, 0, 0, 1, 0.6f)));
        PenModel arrow = Pen(0.5f, 0, 0.5f, 2);
        arrow.SetEndCaps(0, 2);
        AddLine(fLayer, {62, 20}, {62, 140}, arrow);
        AddRect(fLayer, CoordRect(10, 70, 40, 110), Pen(0, 0, 0, 2), FillModel(1, 0, 0.5f, 1));
        AddRect(fLayer, CoordRect(30, 90, 70, 130), Pen(1, 0, 0, 1),
            FillModel(1, 0, RGBAColor {0, 0, 1, 1}), 0.5f);
        CQLShape* a = AddLine(fLayer, {80, 80}, {110, 150}, Pen(0, 0, 0, 2));
        CQLShape* b = AddLine(fLayer, {110, 80}, {80, 150}, Dashed(Pen(0, 0, 0, 2)));
        auto* group = new CQLGroupShape();
        fLayer->AddShape(group, a, Layer::kAddBehind, true);
        for (CQLShape* member : {a, b})
            group->AddShape(member);
        group->RecalcExtents();
        Layer* half = fDoc.AddNewLayer("Half", false);
        half->SetScale(LongRatio {1, 2});
        half->fUnitRatio = LongRatio {1, 2};
        AddLine(half, {20, 180}, {200, 300}, Pen(0, 0, 0, 1));
        AddRect(half, CoordRect(120, 200, 200, 280), Pen(0, 0, 1, 2),
            FillModel(1, 0, RGBAColor {0, 1, 0, 1}));
        std::mt19937 random(5);
        std::uniform_real_distribution<float> v(160, 300), h(10, 150);
        for (int i = 0; i < 200; ++i)
            AddLine(fLayer, {v(random), h(random)}, {v(random), h(random)}, Pen(0, 0, 0, 0.5f));
    }
};

TEST_F(SavedPictureTest, APictureOfPathsIsWrittenDirectlyAndLooksTheSame)
{
    DrawPaths();
    SetBackground(1, 1, 0.8f);
    const QByteArray full = MakeDocumentPicture(&fDoc, PictureWriter::Full);
    const QByteArray saved = SavedPicture(&fDoc);
    ASSERT_TRUE(saved.startsWith("%PDF"));
    EXPECT_NE(saved, full);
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
    EXPECT_GT(DifferingPixels(want, paper), 10000);
    EXPECT_LE(DifferingPixels(want, actual.convertToFormat(QImage::Format_ARGB32)), 40);
}

TEST_F(SavedPictureTest, APictureWithTextIsTheFullWritersToTheByte)
{
    DrawPaths();
    TextParams params;
    params.fSize = 18;
    auto* text = new CQLText(CoordRect(200, 20, 240, 200), params, 1);
    text->GetTextStorage()->Replace(
        {0, 0}, AttributedString(QStringLiteral("Note"), TextAttributes()));
    fLayer->AddShape(text, nullptr, Layer::kAddInFront, true);
    EXPECT_EQ(SavedPicture(&fDoc), MakeDocumentPicture(&fDoc, PictureWriter::Full));
}

TEST_F(SavedPictureTest, AnEmptyDrawingIsItsBackgroundWithItsMargin)
{
    SetBackground(0, 0, 1);
    const QByteArray saved = SavedPicture(&fDoc);
    ASSERT_TRUE(saved.startsWith("%PDF"));
    EXPECT_TRUE(saved.contains("/MediaBox [0 0 12 12]"));
    if (!PdfPreviewRenderer::isAvailable())
        GTEST_SKIP() << "QtPdf is not available";
    const QImage page = PdfPreviewRenderer::renderFirstPage(saved, 12);
    ASSERT_EQ(page.size(), QSize(12, 12));
    EXPECT_EQ(page.pixel(6, 6) | 0xFF000000u, qRgb(0, 0, 255));
    EXPECT_EQ(page,
        PdfPreviewRenderer::renderFirstPage(MakeDocumentPicture(&fDoc, PictureWriter::Full), 12));
}

} // namespace
