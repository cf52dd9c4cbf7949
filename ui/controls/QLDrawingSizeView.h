#pragma once

#include <QWidget>

class QLCDrawingSizeView;

// The widget that shows the page grid; without a grid object it draws nothing and ignores
// the mouse.
class QLDrawingSizeView : public QWidget {
public:
    explicit QLDrawingSizeView(QWidget* parent = nullptr);

    QLCDrawingSizeView* cDrawingView() const { return m_grid; }
    void setCDrawingView(QLCDrawingSizeView* grid);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QLCDrawingSizeView* m_grid = nullptr; // owned by the dialog
};
