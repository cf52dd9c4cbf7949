#pragma once

#include <QWidget>

// The close indicator of the Bezier sketch: a small circle in the middle of a 20 x 20 view,
// without background.
class QLEndPointView : public QWidget {
public:
    explicit QLEndPointView(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
