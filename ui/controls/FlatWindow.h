#pragma once

#include <QPoint>
#include <QWidget>

// A borderless, transparent, shadowless window that the user moves by dragging its
// background.
class FlatWindow : public QWidget {
    Q_OBJECT

public:
    explicit FlatWindow(const QRect& contentRect = QRect(), QWidget* parent = nullptr);

    bool isMovableByWindowBackground() const { return true; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool m_dragging = false;
    QPoint m_grab;
};
