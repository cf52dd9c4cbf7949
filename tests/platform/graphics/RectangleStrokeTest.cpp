// Rectangles along the axes, filled and stroked with mitred corners, come out as they do through
// the general path stroker (the context without its kept state takes no shortcut), to within
// a few steps of grey at the edges of their pixels.
#include <gtest/gtest.h>

#include "platform/graphics/WindowGraphicsContext.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

constexpr int kSide = 96;

struct Frame {
    double x, y, w, h;
};

struct Case {
    const char* name;
    double pen;
    AffineTransform ctm;
    std::vector<Frame> frames;
    bool filled;
    LineJoin join = LineJoin::Miter;
};

// Rectangles at pixel centres (as the screen snaps them), on whole pixels, between them, too
// small for the pen to leave a hole, of no width, and overlapping their neighbours.
std::vector<Frame> Frames()
{
    std::vector<Frame> frames;
    for (int i = 0; i < 12; ++i) {
        const double at = 4 + 7 * i;
        frames.push_back({at + 0.5, 4.5, double(i % 4), double(i % 3 + 1)});
        frames.push_back({at, 14, 5, 3});
        frames.push_back({at + 0.3, 24.7, 4.2 + 0.1 * i, 2.9});
        frames.push_back({at + 0.5, 34.5, 0, 4});
    }
    // A grid denser than its pen, each covering part of the one before.
    for (int i = 0; i < 30; ++i)
        frames.push_back({50 + 1.5 * (i % 10) + 0.5, 50 + 1.5 * (i / 10) + 0.5, 1, 1});
    frames.push_back({-5.5, 70.5, 30, 20}); // past the image's edge
    return frames;
}

QImage Blank()
{
    QImage image(kSide, kSide, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    return image;
}

QImage Draw(const Case& c, bool shortcuts)
{
    QImage image = Blank();
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    WindowGraphicsContext ctx(painter, {double(kSide), double(kSide)});
    ctx.SetStateCaching(shortcuts);
    ctx.ConcatCTM(c.ctm);
    ctx.SetLineWidth(c.pen);
    ctx.SetLineJoin(c.join);
    ctx.SetRGBStrokeColor(0.1, 0.2, 0.6, 1);
    ctx.SetRGBFillColor(0.9, 0.85, 0.3, 1);
    for (const Frame& f : c.frames) {
        const auto path = [&] {
            ctx.MoveToPoint(f.x, f.y);
            ctx.AddLineToPoint(f.x + f.w, f.y);
            ctx.AddLineToPoint(f.x + f.w, f.y + f.h);
            ctx.AddLineToPoint(f.x, f.y + f.h);
            ctx.ClosePath();
        };
        if (c.filled) {
            path();
            ctx.FillPath();
        }
        path();
        ctx.StrokePath();
    }
    return image;
}

// The largest difference of a channel between the pictures, and how many pixels differ.
struct Difference {
    int most = 0;
    int pixels = 0;
};

Difference Compare(const QImage& a, const QImage& b)
{
    Difference d;
    for (int y = 0; y < a.height(); ++y) {
        const auto* p = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* q = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            const int step = std::max({std::abs(qRed(p[x]) - qRed(q[x])),
                std::abs(qGreen(p[x]) - qGreen(q[x])), std::abs(qBlue(p[x]) - qBlue(q[x]))});
            d.most = std::max(d.most, step);
            d.pixels += step > 0;
        }
    }
    return d;
}

} // namespace

TEST(RectangleStroke, GivesThePixelsOfTheGeneralStroker)
{
    const AffineTransform flat {1, 0, 0, 1, 0, 0};
    const Case cases[] = {
        {"a pen of a pixel, taken by the thin-line stroker", 1, flat, Frames(), false},
        {"the screen's pen, filled", 1.42857, flat, Frames(), true},
        {"a wide pen, filled", 3.3, flat, Frames(), true},
        {"scaled up", 0.7, AffineTransform {2, 0, 0, 2, 0.25, 0}, Frames(), true},
        {"mirrored", 1.5, AffineTransform {1, 0, 0, -1, 0, kSide}, Frames(), true},
        {"bevelled corners", 2, flat, Frames(), true, LineJoin::Bevel},
        {"turned", 1.5, AffineTransform {0.9, 0.3, -0.3, 0.9, 20, 0}, Frames(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage general = Draw(c, false);
        const Difference d = Compare(Draw(c, true), general);
        // Edge pixels may round a few steps apart; none comes out another colour.
        EXPECT_LE(d.most, 12);
        // The pictures are not blank.
        EXPECT_GT(Compare(general, Blank()).pixels, 500);
    }
}
