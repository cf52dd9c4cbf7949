#pragma once

#include <QPointF>
#include <QPointer>
#include <QWidget>

#include "app/view/QLDocumentScrollView.h"

// The target drawn in place of the system cursor: a light circle with four ticks and a
// centre cross.
class QLTargetCursorView : public QWidget {
    Q_OBJECT

public:
    explicit QLTargetCursorView(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A target of 51 x 51 that follows the mouse over the visible drawing of one scroll view and
// hides the system cursor while it shows.
class QLTargetCursor {
public:
    explicit QLTargetCursor(QLDocumentScrollView* scrollView);
    ~QLTargetCursor();
    QLTargetCursor(const QLTargetCursor&) = delete;
    QLTargetCursor& operator=(const QLTargetCursor&) = delete;

    bool active() const { return m_active; }
    void setActive(bool active) { m_active = active; }
    QLDocumentScrollView* scrollView() const { return m_scrollView.data(); }
    void setScrollView(QLDocumentScrollView* scrollView);
    void activate() { m_active = true; }
    void deactivate();
    bool visible() const { return m_visible; }
    // A point in the document view's coordinates.
    void updateWithPoint(QPointF point);
    QLTargetCursorView* overlayView() const { return m_view.data(); }

private:
    void hide();

    bool m_active = false;
    bool m_visible = false;
    QPointer<QLTargetCursorView> m_view;
    QPointer<QLDocumentScrollView> m_scrollView;
};
