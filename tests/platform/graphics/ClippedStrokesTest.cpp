// Lines under a rectangular clip drawn as one run through the context give the pixels of each
// drawn on its own under the same clip as a path, whichever shortcuts the run takes.
#include <gtest/gtest.h>

#include "platform/graphics/WindowGraphicsContext.h"

#include <QImage>
#include <QPainter>

#include <random>
#include <vector>

namespace {

constexpr int kSide = 120;

QImage Blank()
{
    QImage image(kSide, kSide, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    return image;
}

struct Stroke {
    double width;
    Qt::PenCapStyle cap;
};

LineCap CapOf(Qt::PenCapStyle cap)
{
    return cap == Qt::SquareCap ? LineCap::Square : LineCap::Butt;
}

// Random segments over and around the clip, many of them passing just outside it.
std::vector<QLineF> Segments()
{
    std::mt19937 random(5);
    std::uniform_real_distribution<double> at(-20, kSide + 20);
    std::vector<QLineF> lines;
    for (int i = 0; i < 400; ++i)
        lines.emplace_back(at(random), at(random), at(random), at(random));
    // Lines along the clip's edges, a fraction of a pixel to a few pixels outside.
    for (double d : {0.2, 0.7, 0.95, 1.05, 1.3, 1.6, 2.1, 3.5})
        lines.emplace_back(10, 30 - d, 110, 30 - d - 0.4);
    // Lines at 45 degrees ending short of the top edge, where a square cap's corner reaches
    // furthest across it.
    for (double d : {0.5, 1.5, 2.5, 3.0, 3.4, 4.5})
        lines.emplace_back(45, 15 - d, 60, 30 - d);
    return lines;
}

void SetPen(WindowGraphicsContext& ctx, const Stroke& stroke)
{
    ctx.SetRGBStrokeColor(0, 0, 0, 1);
    ctx.SetLineWidth(stroke.width);
    ctx.SetLineCap(CapOf(stroke.cap));
}

void StrokeOne(WindowGraphicsContext& ctx, const QLineF& l)
{
    ctx.MoveToPoint(l.x1(), l.y1());
    ctx.AddLineToPoint(l.x2(), l.y2());
    ctx.StrokePath();
}

// The lines as one stroke and the rest handed on as that stroke again, clipped to the
// rectangle.
QImage AsOneRun(const QRectF& clip, const Stroke& stroke, const std::vector<QLineF>& lines)
{
    QImage image = Blank();
    QPainter painter(&image);
    WindowGraphicsContext ctx(painter, {double(kSide), double(kSide)});
    ctx.ClipToRect({clip.x(), clip.y(), clip.width(), clip.height()});
    SetPen(ctx, stroke);
    StrokeOne(ctx, lines[0]);
    const uint64_t since = ctx.ChangeCount();
    std::vector<GPoint> ends;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        ends.push_back({lines[i].x1(), lines[i].y1()});
        ends.push_back({lines[i].x2(), lines[i].y2()});
    }
    const int count = int(lines.size()) - 1;
    EXPECT_EQ(ctx.StrokeSegmentsAgain(since, ends.data(), count), count);
    return image;
}

// Each line a stroke of its own, clipped to the same rectangle drawn as a path of six points.
QImage OneByOne(const QRectF& clip, const Stroke& stroke, const std::vector<QLineF>& lines)
{
    QImage image = Blank();
    QPainter painter(&image);
    WindowGraphicsContext ctx(painter, {double(kSide), double(kSide)});
    ctx.MoveToPoint(clip.left(), clip.top());
    ctx.AddLineToPoint(clip.center().x(), clip.top());
    ctx.AddLineToPoint(clip.right(), clip.top());
    ctx.AddLineToPoint(clip.right(), clip.bottom());
    ctx.AddLineToPoint(clip.left(), clip.bottom());
    ctx.ClosePath();
    ctx.Clip();
    SetPen(ctx, stroke);
    for (const QLineF& l : lines)
        StrokeOne(ctx, l);
    return image;
}

} // namespace

TEST(ClippedStrokes, AsOneRunGiveThePixelsOfEachUnderAPathClip)
{
    const std::vector<QLineF> lines = Segments();
    // Whole-pixel clips and clips that cut pixels; thin, wide and square-capped pens.
    const QRectF clips[]
        = {{30, 30, 60, 50}, {0, 0, kSide, kSide}, {30.5, 29.25, 59.5, 40.3}, {55, 10, 1, 90}};
    const Stroke strokes[]
        = {{1, Qt::FlatCap}, {1.39, Qt::FlatCap}, {6, Qt::FlatCap}, {5, Qt::SquareCap}};
    for (const QRectF& clip : clips) {
        for (const Stroke& stroke : strokes) {
            SCOPED_TRACE(testing::Message()
                << "clip " << clip.x() << "," << clip.y() << " " << clip.width() << "x"
                << clip.height() << " width " << stroke.width << " cap " << int(stroke.cap));
            EXPECT_EQ(AsOneRun(clip, stroke, lines), OneByOne(clip, stroke, lines));
        }
    }
}
