#pragma once

#include <QPointer>
#include <QRectF>
#include <QWidget>

class GraphicsContext;
class QLDocumentScrollView;
class QLOverlayView;

// Draws an overlay view's content.
class QLOverlayViewRenderingDelegate {
public:
    virtual ~QLOverlayViewRenderingDelegate();
    virtual void overlayViewDrawRect(QLOverlayView* view, const QRectF& rect, GraphicsContext& context)
        = 0;
};

// A transparent view laid over the drawing, in which a tool draws its live feedback. It takes
// no mouse events.
class QLOverlayView : public QWidget {
    Q_OBJECT

public:
    explicit QLOverlayView(const QRect& frame, QWidget* parent = nullptr);

    QLOverlayViewRenderingDelegate* renderingDelegate() const { return m_delegate; }
    void setRenderingDelegate(QLOverlayViewRenderingDelegate* delegate) { m_delegate = delegate; }
    // Marks a rectangle of the view (its own coordinates) for redisplay.
    void setNeedsDisplayInRect(const QRectF& rect);
    // Lays the view over the scroll view's visible part of its drawing, and keeps it there as
    // the scroll view lays out again: its header strip shown or hidden, its rulers, a resize.
    void followVisibleArea(QLDocumentScrollView* scroll);
    ~QLOverlayView() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void placeOverVisibleArea();

    QLOverlayViewRenderingDelegate* m_delegate = nullptr;
    QPointer<QLDocumentScrollView> m_scroll;
};
