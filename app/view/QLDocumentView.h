#pragma once

#include "app/view/FrameViewHost.h"

#include <QImage>
#include <QPointF>
#include <QRegion>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <vector>

class QLCDocumentView;
class QLDocumentScrollView;
class ToolEvent;

// The view that shows a document through its engine view. Its canvas is virtual: the frame
// sets a canvas of up to millions of units a side, a bounds origin and a scroll position, and
// the widget itself is never larger than the part of the canvas on screen. Coordinates are
// flipped doubles; view coordinates are the canvas's bounds coordinates.
class QLDocumentView : public QWidget, public FrameViewHost {
    Q_OBJECT

public:
    explicit QLDocumentView(QWidget* parent = nullptr);
    ~QLDocumentView() override;

    QLCDocumentView* cDocumentView() const { return m_cDocumentView.get(); }
    // Hands the engine view this view as its owner.
    void setCDocumentView(std::shared_ptr<QLCDocumentView> view);

    bool isFlipped() const { return true; }

    // --- The canvas

    CRect GetBounds() const override;
    void SetNeedsDisplay() override;
    void SetNeedsDisplayInRect(const CRect& r) override;
    void SetSelectionNeedsDisplayInRect(const CRect& r) override;
    void SetSelectionNeedsDisplay() override;
    HostRect GetFrame() const override { return m_frame; }
    void SetFrame(const HostRect& frame) override;
    void SetBoundsOrigin(double x, double y) override;
    void ScrollPoint(double x, double y) override;
    CRect GetVisibleRect() const override;
    HostRect GetWindowFrame() const override;

    QPointF boundsOrigin() const { return m_boundsOrigin; }
    // The view coordinates of the widget's top-left pixel.
    QPointF viewOrigin() const;
    QPointF convertFromWidget(QPointF widgetPoint) const { return widgetPoint + viewOrigin(); }
    QPointF convertPointFromEvent(const ToolEvent& event) const;
    // The scroll view whose document view this is, or none.
    QLDocumentScrollView* enclosingScrollView() const;
    void setEnclosingScrollView(QLDocumentScrollView* scrollView);

    // What the view shows but the selection's marks is kept as a picture, drawn anew wherever
    // the view is painted but where only the marks changed; the marks are drawn over it at
    // every paint. While a tool's feedback lies over the view, the view is repainted from it
    // under the feedback, and drawn anew only where the drawing itself marks it for display,
    // where a scroll uncovers it, or after it changes size.
    void setKeepsBackdrop(bool keeps);
    bool keepsBackdrop() const { return m_keepsBackdrop; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The rectangles a region is drawn by.
    static std::vector<QRect> paintParts(const QRegion& region);
    // The drawing under the selection's marks, or the marks alone, in a part of the widget.
    void render(QPainter& painter, const QRect& part, bool marks);
    void markStale(const QRect& rect);
    // r on the widget, clipped to it; empty when outside.
    QRect widgetRect(const CRect& r) const;

    bool m_keepsBackdrop = false;
    // What the view shows, and the same without the selection's marks.
    QImage m_backdrop;
    QImage m_underMarks;
    QPointF m_backdropOrigin;
    // What the picture does not show as the drawing is now.
    QRegion m_backdropStale;
    // Asked for a repaint only because the selection's marks changed there.
    QRegion m_marksOnly;

    std::shared_ptr<QLCDocumentView> m_cDocumentView;
    HostRect m_frame;
    QPointF m_boundsOrigin;
    // The visible origin in view coordinates outside a scroll view.
    QPointF m_ownScroll;
    QPointer<QLDocumentScrollView> m_scrollView;
};
