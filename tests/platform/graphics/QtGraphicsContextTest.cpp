// Contexts over a painter that someone else owns: the flipped window context and the
// painter's own state.
#include <gtest/gtest.h>

#include "platform/graphics/WindowGraphicsContext.h"

#include <QImage>
#include <QPainter>

#include <numbers>

TEST(WindowGraphicsContext, UserSpaceRunsDownFromTheTopLeft)
{
    QImage image(50, 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        WindowGraphicsContext ctx(painter, {50, 40});
        EXPECT_EQ(ctx.GetCTM(), (AffineTransform {1, 0, 0, -1, 0, 40}));
        ctx.SetRGBFillColor(0, 0, 0, 1);
        ctx.FillRect({0, 0, 10, 5});
        // A quarter arc from 0 to π/2 sweeps towards +y, which is down here.
        ctx.SetRGBStrokeColor(1, 0, 0, 1);
        ctx.SetLineWidth(2);
        ctx.AddArc(25, 20, 10, 0, std::numbers::pi / 2, 0);
        ctx.StrokePath();
    }
    EXPECT_EQ(image.pixelColor(2, 2), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(2, 37), QColor(Qt::white));
    EXPECT_GT(image.pixelColor(25, 30).red(), 200); // the arc's end, below the centre
    EXPECT_EQ(image.pixelColor(25, 10), QColor(Qt::white));
}

TEST(QtGraphicsContext, LeavesThePaintersStateAsItFoundIt)
{
    QImage image(40, 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.translate(10, 10);
    painter.setClipRect(QRect(0, 0, 20, 20));
    painter.setOpacity(0.75);
    {
        // The area starts at the painter's own origin (10, 10) and is clipped by its clip.
        QtGraphicsContext ctx(painter, {30, 30}, false);
        ctx.SetBlendMode(BlendMode::Multiply);
        ctx.SetAlpha(1);
        ctx.ClipToRect({0, 0, 30, 30});
        ctx.SaveGState();
        ctx.ClipToRect({0, 0, 5, 5});
        ctx.RestoreGState(); // back to the painter's clip and ours
        ctx.SetRGBFillColor(0, 0, 0, 1);
        ctx.FillRect({0, 0, 30, 30});
    }
    EXPECT_EQ(painter.transform(), QTransform::fromTranslate(10, 10));
    EXPECT_EQ(painter.opacity(), 0.75);
    EXPECT_EQ(painter.compositionMode(), QPainter::CompositionMode_SourceOver);
    EXPECT_TRUE(painter.hasClipping());
    painter.end();
    EXPECT_EQ(image.pixelColor(15, 15), QColor(Qt::black)); // inside both clips
    EXPECT_EQ(image.pixelColor(35, 35), QColor(Qt::white)); // outside the painter's clip
    EXPECT_EQ(image.pixelColor(5, 5), QColor(Qt::white)); // before the painter's origin
}

TEST(QtGraphicsContext, PaintsOnADeviceWithItsOwnPainter)
{
    QImage image(20, 20, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        QtGraphicsContext ctx(image, false);
        ASSERT_NE(ctx.GetPainter(), nullptr);
        ctx.SetRGBFillColor(0, 0, 1, 1);
        ctx.FillRect({0, 0, 20, 5}); // the bottom rows
    }
    EXPECT_EQ(image.pixelColor(10, 18), QColor(Qt::blue));
    EXPECT_EQ(image.pixelColor(10, 2), QColor(Qt::white));
}
