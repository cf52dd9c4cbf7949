// A drawing of mixed pens, fills, a group and a scaled layer comes out the same whether the
// contexts keep what they gave the painter or give it everything again for every call.
#include "engine/actions/LayerActions.h"
#include "engine/actions/RedrawAction.h"
#include "engine/actions/RedrawParams.h"
#include "engine/document/CDocument.h"
#include "engine/document/Layer.h"
#include "engine/imaging/ImageIS.h"
#include "engine/shapes/CQLGroupShape.h"
#include "engine/shapes/CQLLineShape.h"
#include "engine/shapes/CQLRectangle.h"

#include "platform/graphics/BitmapGraphicsContext.h"

#include <QImage>
#include <QPainter>
#include <QPicture>

#include <functional>

#include <gtest/gtest.h>

namespace {

constexpr int kWidth = 160;
constexpr int kHeight = 120;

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

class KeptStateDrawing : public ::testing::Test {
protected:
    KeptStateDrawing()
    {
        fPlan = fDoc.AddNewLayer("Plan", false);
        fDoc.SetActiveLayer(fPlan);
        // Lines of several pens, dashes, opacities, caps and end marks.
        AddLine(fPlan, {10, 10}, {10, 150}, Pen(0, 0, 0, 1));
        AddLine(fPlan, {14, 10}, {40, 150}, Pen(0, 0, 0, 1));
        AddLine(fPlan, {20, 10}, {20, 150}, Pen(1, 0, 0, 3));
        AddLine(fPlan, {26, 10}, {26, 150}, Pen(0, 0, 0, 1));
        AddLine(fPlan, {32, 10}, {60, 150}, Dashed(Pen(0, 0, 1, 2)));
        AddLine(fPlan, {38, 10}, {38, 150}, Pen(0, 0, 1, 2));
        AddLine(fPlan, {44, 10}, {70, 140}, Pen(0, 0.5f, 0, 6, 0.5f), 2);
        AddLine(fPlan, {50, 10}, {50, 150}, Pen(0, 0.5f, 0, 6), 3);
        AddLine(fPlan, {56, 10}, {56, 150}, Dashed(Pen(0, 0, 0, 1, 0.6f)));
        PenModel arrow = Pen(0.5f, 0, 0.5f, 2);
        arrow.SetEndCaps(0, 2);
        AddLine(fPlan, {62, 20}, {62, 140}, arrow);
        // Fills, one half transparent over the lines.
        AddRect(fPlan, CoordRect(10, 70, 40, 110), Pen(0, 0, 0, 2), FillModel(1, 0, 0.5f, 1));
        AddRect(fPlan, CoordRect(30, 90, 70, 130), Pen(1, 0, 0, 1),
            FillModel(1, 0, RGBAColor {0, 0, 1, 1}), 0.5f);
        // A group of a filled box and two lines.
        CQLShape* a = AddLine(fPlan, {80, 80}, {110, 150}, Pen(0, 0, 0, 2));
        CQLShape* b = AddLine(fPlan, {110, 80}, {80, 150}, Dashed(Pen(0, 0, 0, 2)));
        CQLShape* c = AddRect(fPlan, CoordRect(85, 100, 105, 130), Pen(0, 0, 0, 1),
            FillModel(1, 0, RGBAColor {1, 1, 0, 1}));
        auto* group = new CQLGroupShape();
        fPlan->AddShape(group, a, Layer::kAddBehind, true);
        for (CQLShape* member : {a, b, c})
            group->AddShape(member);
        group->RecalcExtents();
        // A layer at half scale: its shapes are drawn through a scaled transform.
        Layer* half = fDoc.AddNewLayer("Half", false);
        half->SetScale(LongRatio {1, 2});
        half->fUnitRatio = LongRatio {1, 2};
        AddLine(half, {20, 180}, {200, 300}, Pen(0, 0, 0, 1));
        AddLine(half, {20, 300}, {200, 180}, Dashed(Pen(1, 0, 0, 3)));
        AddRect(half, CoordRect(120, 200, 200, 280), Pen(0, 0, 1, 2),
            FillModel(1, 0, RGBAColor {0, 1, 0, 1}));
        AddLine(half, {130, 190}, {190, 290}, Pen(0, 0, 0, 4, 0.4f), 2);
    }
    ~KeptStateDrawing() override { fDoc.Close(); }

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

    // The drawing as an image export draws it, y down from the top left.
    void Draw(GraphicsContext& ctx)
    {
        ImageIS is(ctx, GRect {0, 0, kWidth, kHeight}, 1);
        is.SetOption(true);
        ctx.TranslateCTM(0, kHeight);
        ctx.ScaleCTM(1, -1);
        RedrawParams params;
        params.fUpdateRect = CoordRect(0, 0, 1000, 1000);
        params.fDocUpdateRect = params.fUpdateRect;
        RedrawAction redraw(nullptr, &params, &is, true);
        EXPECT_TRUE(
            ApplyActionToLayers(fDoc.GetFirstLayer(), Layer::kVisibleFlag, &redraw, &fDoc, true));
    }

    QImage OnBitmap(bool caching)
    {
        auto bitmap = BitmapGraphicsContext::Create(nullptr, kWidth, kHeight, 8, 0,
            ColorSpace::CreateDeviceRGB(),
            MakeBitmapInfo(ImageAlphaInfo::PremultipliedFirst, kBitmapByteOrder32Little));
        if (!bitmap)
            return {};
        bitmap->SetStateCaching(caching);
        bitmap->SetRGBFillColor(1, 1, 1, 1);
        bitmap->FillRect({0, 0, kWidth, kHeight});
        Draw(*bitmap);
        return bitmap->GetQImage().copy();
    }

    // Through a picture, whose engine keeps its own pen and brush as the PDF one does.
    QImage ThroughPicture(bool caching)
    {
        QPicture picture;
        {
            QPainter painter(&picture);
            QtGraphicsContext ctx(painter, {kWidth, kHeight}, false);
            ctx.SetStateCaching(caching);
            Draw(ctx);
        }
        QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.drawPicture(0, 0, picture);
        return image;
    }

    CDocument fDoc;
    Layer* fPlan = nullptr;
};

int Count(const QImage& image, const std::function<bool(QRgb)>& which)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += which(image.pixel(x, y));
    return n;
}

int InkedPixels(const QImage& image)
{
    return Count(image, [](QRgb p) { return p != qRgb(255, 255, 255); });
}

int PixelsOf(const QImage& image, QRgb colour)
{
    return Count(image, [colour](QRgb p) { return p == colour; });
}

TEST_F(KeptStateDrawing, SamePixelsWithAndWithoutKeptState)
{
    const QImage kept = OnBitmap(true);
    ASSERT_FALSE(kept.isNull());
    EXPECT_EQ(kept, OnBitmap(false));
    // The group's yellow box and the half layer's green one were drawn too.
    EXPECT_GT(InkedPixels(kept), kWidth * kHeight / 10);
    EXPECT_GT(PixelsOf(kept, qRgb(255, 255, 0)), 20);
    EXPECT_GT(PixelsOf(kept, qRgb(0, 255, 0)), 20);

    const QImage replayed = ThroughPicture(true);
    EXPECT_EQ(replayed, ThroughPicture(false));
    EXPECT_GT(InkedPixels(replayed), kWidth * kHeight / 10);
}

} // namespace
