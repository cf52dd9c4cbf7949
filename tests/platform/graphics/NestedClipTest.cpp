// A dirty rectangle inside a page: the pixels drawn under both clips are those of the page
// drawn whole under its own clip, over the dirty rectangle, and nothing outside it.
#include <gtest/gtest.h>

#include "platform/graphics/WindowGraphicsContext.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <random>

namespace {

constexpr int kSide = 160;
// The page cuts pixels on every side.
const GRect kPage {6.4, 5.3, 140.35, 147.6};

QImage Blank()
{
    QImage image(kSide, kSide, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    return image;
}

using Drawing = std::function<void(WindowGraphicsContext&)>;

// Thin and thick lines, dashed ones, rectangles stroked and filled, at the scale given.
void DrawScene(WindowGraphicsContext& ctx, double scale)
{
    ctx.ScaleCTM(scale, scale);
    std::mt19937 random(11);
    std::uniform_real_distribution<double> at(0, kSide / scale);
    const double dashes[] = {4, 2.5};
    for (int i = 0; i < 240; ++i) {
        ctx.SaveGState();
        ctx.SetRGBStrokeColor(0, 0, 0, 1);
        ctx.SetLineWidth(i % 4 == 0 ? 4.5 : 1.39 / scale);
        ctx.SetLineCap(i % 3 == 0 ? LineCap::Square : LineCap::Butt);
        if (i % 5 == 0)
            ctx.SetLineDash(0.5, dashes, 2);
        if (i % 7 == 0) {
            const double x = at(random), y = at(random);
            ctx.AddRect({x, y, 13.3, 9.7});
            ctx.SetRGBFillColor(0.2, 0.5, 0.8, 0.6);
            ctx.DrawPath(PathDrawingMode::FillStroke);
        } else {
            ctx.MoveToPoint(at(random), at(random));
            ctx.AddLineToPoint(at(random), at(random));
            ctx.StrokePath();
        }
        ctx.RestoreGState();
    }
}

QImage Painted(const std::function<void(WindowGraphicsContext&)>& clip, double scale)
{
    QImage image = Blank();
    QPainter painter(&image);
    WindowGraphicsContext ctx(painter, {double(kSide), double(kSide)});
    clip(ctx);
    DrawScene(ctx, scale);
    return image;
}

// Pixels of a inside r that differ from b by more than the rounding of antialiasing under
// another clip (up to 8 steps of 255), and pixels outside r that are not white.
int Mismatches(const QImage& a, const QImage& b, const QRect& r)
{
    int bad = 0;
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            const QRgb p = a.pixel(x, y);
            if (!r.contains(x, y)) {
                bad += p != qRgb(255, 255, 255);
                continue;
            }
            const QRgb q = b.pixel(x, y);
            const int step = std::max({std::abs(qRed(p) - qRed(q)),
                std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
            bad += step > 8;
        }
    }
    return bad;
}

} // namespace

TEST(NestedClip, ADirtyRectangleUnderThePageGivesThePixelsOfTheWholePage)
{
    for (double scale : {1.0, 1.7}) {
        const QImage whole = Painted([](WindowGraphicsContext& ctx) { ctx.ClipToRect(kPage); },
            scale);
        // Inside the page, and reaching past its edge on two sides.
        for (const QRect dirty : {QRect(40, 30, 50, 60), QRect(100, 110, 60, 50)}) {
            SCOPED_TRACE(testing::Message() << "scale " << scale << " dirty " << dirty.x()
                                            << "," << dirty.y());
            const QImage part = Painted(
                [&](WindowGraphicsContext& ctx) {
                    ctx.ClipToRect(
                        {double(dirty.x()), double(dirty.y()), double(dirty.width()),
                            double(dirty.height())});
                    ctx.ClipToRect(kPage);
                },
                scale);
            EXPECT_EQ(Mismatches(part, whole, dirty), 0);
        }
    }
}

TEST(NestedClip, AClipThatChangesNothingIsLetGoOfAndOneThatDoesIsPutBack)
{
    const QRect dirty(20, 20, 80, 80), small(30, 30, 20, 20);
    const auto rect = [](const QRect& r) {
        return GRect {double(r.x()), double(r.y()), double(r.width()), double(r.height())};
    };
    QImage image = Blank();
    {
        QPainter painter(&image);
        WindowGraphicsContext ctx(painter, {double(kSide), double(kSide)});
        ctx.ClipToRect(rect(dirty));
        // The page around the dirty rectangle, taken and given back.
        ctx.SaveGState();
        ctx.ClipToRect(kPage);
        ctx.RestoreGState();
        ctx.SetRGBFillColor(0, 1, 0, 1);
        ctx.FillRect({0, 0, 25, double(kSide)});
        // A smaller clip, then the page inside it and given back: still the smaller one.
        ctx.SaveGState();
        ctx.ClipToRect(rect(small));
        ctx.SaveGState();
        ctx.ClipToRect(kPage);
        ctx.RestoreGState();
        ctx.SetRGBFillColor(1, 0, 0, 1);
        ctx.FillRect({0, 0, double(kSide), double(kSide)});
        ctx.RestoreGState();
        // The smaller one given back: the dirty rectangle again.
        ctx.SetRGBFillColor(0, 0, 1, 1);
        ctx.FillRect({60, 60, 60, 60});
    }
    int bad = 0;
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            const QPoint at(x, y);
            QRgb expected = qRgb(255, 255, 255);
            if (dirty.contains(x, y)) {
                if (small.contains(x, y))
                    expected = qRgb(255, 0, 0);
                else if (x >= 60 && y >= 60)
                    expected = qRgb(0, 0, 255);
                else if (x < 25)
                    expected = qRgb(0, 255, 0);
            }
            bad += image.pixel(at) != expected;
        }
    }
    EXPECT_EQ(bad, 0);
}
