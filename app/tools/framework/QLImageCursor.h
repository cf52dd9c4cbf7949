#pragma once

#include <QImage>
#include <QLabel>
#include <QPointF>
#include <QPointer>

#include "app/view/QLDocumentScrollView.h"

// The shared image that stands in for the cursor over the visible part of the drawing.
class QLImageCursor {
public:
    static QLImageCursor& shared();

    bool active() const { return m_active; }
    void setActive(bool active) { m_active = active; }
    QPointF imagePoint() const { return m_imagePoint; }
    void setImagePoint(QPointF point) { m_imagePoint = point; }
    QLDocumentScrollView* scrollView() const { return m_scrollView.data(); }
    void setScrollView(QLDocumentScrollView* scrollView);
    QImage image() const { return m_image; }
    // Also resizes the image view to the image.
    void setImage(const QImage& image);
    void activate() { m_active = true; }
    void deactivate();
    bool visible() const { return m_visible; }
    // A point in the document view's coordinates.
    void updateWithPoint(QPointF point);
    QLabel* cursorView() const { return m_view.data(); }

private:
    QLImageCursor();
    void hide();

    bool m_active = false;
    bool m_visible = false;
    QPointer<QLabel> m_view;
    QPointer<QLDocumentScrollView> m_scrollView;
    QPointF m_imagePoint;
    QImage m_image;
};
