#pragma once

#include <QWidget>

// The mark of a shape's datum over the drawing view while the datum tool is current: a small
// circle with a cross, centred on the datum.
class QLDatumView : public QWidget {
    Q_OBJECT

public:
    explicit QLDatumView(QWidget* parent = nullptr);

    // Draws attention to the mark after the datum moved onto a handle.
    void animate();
    int animationCount() const { return m_animations; }
    // The point of the parent view the mark is centred on.
    QPoint centre() const { return geometry().center(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_animations = 0;
};
