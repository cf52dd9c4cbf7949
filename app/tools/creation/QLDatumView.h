#pragma once

#include <QWidget>

class QGraphicsOpacityEffect;

// The mark of a shape's datum over the drawing view while the datum tool is current: a small
// circle with a cross, centred on the datum.
class QLDatumView : public QWidget {
    Q_OBJECT

public:
    explicit QLDatumView(QWidget* parent = nullptr);

    // Blinks the mark: seven steps that leave it hidden, shown, hidden … and shown at the
    // end. Each call runs its own sequence.
    void animate();
    int animationCount() const { return m_animations; }
    // Sequences still running.
    int runningBlinks() const { return m_running; }
    double opacity() const;
    // The point of the parent view the mark is centred on.
    QPoint centre() const { return geometry().center(); }

    // The length of one blink step in milliseconds (200; tests use 0).
    static void setStepDuration(int milliseconds);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void blinkStep(int counter);

    QGraphicsOpacityEffect* m_opacity = nullptr;
    int m_animations = 0;
    int m_running = 0;
};
