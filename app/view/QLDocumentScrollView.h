#pragma once

#include <QAbstractScrollArea>
#include <QMarginsF>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QScrollBar>
#include <QWidget>

class QLDocumentView;
class QLRulerView;

// The strip that slides in above the horizontal ruler to make room for the tool-options bar;
// it paints the ruler background.
class QLScrollViewHeader : public QWidget {
    Q_OBJECT

public:
    explicit QLScrollViewHeader(QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The scroll view's content area: paints the canvas background and keeps a document smaller
// than the visible area centred, and otherwise keeps scrolling inside the padded document.
class QLDocumentCenteringClipView : public QWidget {
    Q_OBJECT

public:
    explicit QLDocumentCenteringClipView(QWidget* parent);

    QMarginsF contentInsets() const { return m_insets; }
    void setContentInsets(const QMarginsF& insets) { m_insets = insets; }

    // The proposed bounds (in the clip view's coordinates) moved so that a narrower document
    // is centred and a wider one is not scrolled past its padded edges, each edge on the
    // nearest device pixel.
    static QRectF constrainBoundsRect(const QRectF& proposed, const QRectF& documentFrame,
        const QMarginsF& insets, double devicePixelRatio);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QMarginsF m_insets;
};

// The scroller of the document scroll view.
class QLDocumentViewScroller : public QScrollBar {
    Q_OBJECT

public:
    QLDocumentViewScroller(Qt::Orientation orientation, QWidget* parent);
    static bool isCompatibleWithOverlayScrollers() { return true; }
};

// The scroll view around the drawing view: two rulers, the header strip above the horizontal
// ruler, the centring clip view and the scrollers. The drawing view is a child of the clip
// view of at most the clip view's size, placed over the part of its virtual canvas that shows.
class QLDocumentScrollView : public QAbstractScrollArea {
    Q_OBJECT

public:
    static constexpr const char* kHeaderDidUpdatePosition = "QLScrollViewHeaderDidUpdatePosition";

    explicit QLDocumentScrollView(QWidget* parent = nullptr);
    ~QLDocumentScrollView() override;

    QLDocumentView* documentView() const;
    void setDocumentView(QLDocumentView* view);
    QLDocumentCenteringClipView* clipView() const { return m_clipView; }

    // --- Rulers

    void setHasHorizontalRuler(bool has);
    void setHasVerticalRuler(bool has);
    QLRulerView* horizontalRulerView() const { return m_horizontalRuler; }
    QLRulerView* verticalRulerView() const { return m_verticalRuler; }
    bool rulersVisible() const { return m_rulersVisible; }
    void setRulersVisible(bool visible);
    static constexpr int kRulerThickness = 16;

    // --- Header strip

    double headerHeight() const { return m_headerHeight; }
    void setHeaderHeight(double height) { m_headerHeight = height; }
    bool headerVisible() const { return m_headerVisible; }
    QLScrollViewHeader* headerView() const { return m_headerView.data(); }
    void setHeaderVisible(bool visible, double duration);
    void setFinalHeaderHeight();
    // Places rulers, scroller and strip, then announces the strip's position.
    void tile();

    // --- Scrolling

    // The clip view's visible part of the document, in the document view's coordinates.
    QRectF visibleDocumentRect() const;
    // The same less the header strip while it is wanted.
    QRectF documentVisibleRect() const;
    // The document view's coordinates at the top left of the drawing view widget.
    QPointF documentViewOrigin() const;
    // Scrolls so that the document point is at the top left of the visible area, within the
    // constraints of the clip view.
    void scrollDocumentPointToTopLeft(QPointF point);
    // The document view's canvas changed: scroll ranges and position follow.
    void documentFrameDidChange();
    QPointF clipOrigin() const { return m_clipOrigin; }

Q_SIGNALS:
    // The visible part of the document moved, or (frameChanged) the clip view was resized.
    void visibleAreaDidChange(bool frameChanged);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool viewportEvent(QEvent* event) override;

private:
    QRectF documentFrameInClip() const;
    void setClipOrigin(QPointF proposed);
    void layoutDocumentView();
    void updateScrollBars();
    void updateMargins();

    QLDocumentCenteringClipView* m_clipView;
    QPointer<QLDocumentView> m_documentView;
    QLRulerView* m_horizontalRuler = nullptr;
    QLRulerView* m_verticalRuler = nullptr;
    bool m_rulersVisible = false;
    double m_headerHeight = 0;
    bool m_headerVisible = false;
    QPointer<QLScrollViewHeader> m_headerView;
    QWidget* m_customCornerView = nullptr;
    QPointF m_clipOrigin;
    bool m_updatingScrollBars = false;
};
