#pragma once

#include <QColor>
#include <QPointF>
#include <QPointer>
#include <QWidget>

#include <cstdint>

class QLGuideView;
class ToolEvent;

// Told of a mouse-down that starts moving a guide.
class QLGuideViewDelegate {
public:
    virtual ~QLGuideViewDelegate();
    virtual void dragExistingGuide(QLGuideView* view, const ToolEvent& event) = 0;
};

// The three-point strip of one guide over the scroll view's clip view. With Command and
// Option held over it, it shows the resize cursor and a mouse-down moves the guide.
class QLGuideView : public QWidget {
    Q_OBJECT

public:
    // Made only by the guide manager.
    QLGuideView(bool isVertical, const QColor& color, QLGuideViewDelegate* delegate,
        QWidget* parent = nullptr);
    ~QLGuideView() override;

    bool isVertical() const { return m_vertical; }
    QColor color() const { return m_color; }
    bool didPushCursor() const { return m_didPushCursor; }
    bool hasFlagsChangedMonitor() const { return m_flagsChangedEventHandler != 0; }
    // Along the guide's axis, in the document view's coordinates.
    double location() const { return m_location; }
    void setLocation(double location) { m_location = location; }
    // Where a click without the move gesture goes (the drawing view below).
    void setPassThroughTarget(QWidget* target) { m_passThrough = target; }

    // Both Command and Option held with the point (in this view) over the view.
    bool isGuideMoveEvent(QPointF point, quint64 modifierFlags) const;

    // The platform's entry points, also driven by tests.
    void mouseEntered(quint64 modifierFlags);
    void mouseExited();
    void flagsChanged(quint64 modifierFlags);
    void mouseDown(const ToolEvent& event);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void installFlagsChangedMonitor();
    void removeFlagsChangedMonitor();
    void pushCursor();
    void popCursor();

    bool m_vertical;
    QColor m_color;
    QLGuideViewDelegate* m_delegate;
    bool m_didPushCursor = false;
    int m_flagsChangedEventHandler = 0;
    double m_location = 0;
    bool m_mouseInside = false;
    QPointer<QWidget> m_passThrough;
};
