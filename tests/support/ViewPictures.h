#pragma once

#include "app/view/QLCDocumentView.h"
#include "app/view/QLDocumentView.h"
#include "platform/graphics/WindowGraphicsContext.h"

#include <QImage>
#include <QPainter>
#include <QScreen>

namespace view_pictures {

// What a full repaint of the drawing as it is now shows in the view.
inline QImage FullRepaint(QLDocumentView* view)
{
    QImage image(view->size(), QImage::Format_RGB32);
    image.fill(Qt::magenta);
    QPainter painter(&image);
    WindowGraphicsContext context(painter, GSize {double(image.width()), double(image.height())});
    const QPointF o = view->viewOrigin();
    context.TranslateCTM(-o.x(), -o.y());
    const QRectF all = QRectF(QPointF(0, 0), QSizeF(image.size())).translated(o);
    context.ClipToRect(GRect {all.x(), all.y(), all.width(), all.height()});
    view->cDocumentView()->drawRect(all, context);
    return image;
}

// What the window shows over the view, whatever lies on it.
inline QImage ShownOver(QWidget* view)
{
    QWidget* top = view->window();
    const QPoint at = view->mapTo(top, QPoint());
    return view->screen()
        ->grabWindow(top->winId(), at.x(), at.y(), view->width(), view->height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

} // namespace view_pictures
