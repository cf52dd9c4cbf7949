/*
 * Draws a horizontal line across a clear image through the engine's own drawing code, then lets
 * DrawLineEnd add the mark at the line's second end. Line and mark share the same two points, and
 * a null image comes back when the size is empty or the image cannot be allocated.
 */
#include "ui/controls/QLEndMarkImage.h"

#include "engine/geometry/CoordPoint.h"
#include "engine/imaging/QuartzIS.h"
#include "engine/shapes/LineEnds.h"
#include "engine/stream/PenModel.h"
#include "platform/graphics/QtGraphicsContext.h"

#include <cmath>

QImage EndMarkImage(int code, const QSizeF& size)
{
    const QSize pixels(int(std::ceil(size.width())), int(std::ceil(size.height())));
    if (pixels.isEmpty())
        return {};
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return {};
    image.fill(Qt::transparent);

    PenModel pen;
    pen.SetFillModel(FillModel(1, 1, RGBAColor {0, 0, 0, 1}));
    pen.SetWidth(1.0f);
    const float y = float(size.height() * 0.5);
    const float margin = 3;
    // The vertical coordinate comes first: at size 40 by 20 the line runs from (3, 10) to (37,
    // 10).
    const CoordPoint a(y, margin);
    const CoordPoint b(y, float(size.width()) - margin);

    QtGraphicsContext context(image, false);
    QuartzIS is(context);
    is.BeginDrawing();
    pen.SetEndCap2(code);
    is.BeginPath();
    is.MoveTo(a.h, a.v);
    is.LineTo(b.h, b.v);
    is.SetStrokeColor(0, 0, 0, 1);
    is.SetLineWidth(1);
    is.StrokePath();
    DrawLineEnd(a, b, code, kSecondEnd, pen, false, 1.0f, 0, false, &is, nullptr, nullptr);
    is.EndDrawing();
    return image;
}
