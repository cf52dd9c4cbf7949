#pragma once

#include <QPointF>

// Counts consecutive clicks of one button: a press of the same button within the
// double-click interval and distance of the previous press continues the count, any other
// press starts again at 1. Qt reports no count above 2, so the event sources keep their own.
class ClickCounter {
public:
    explicit ClickCounter(double interval = 0.4, double maxDistance = 4);

    // Counts a press and answers its click count, at least `least` (a press the window
    // system already reported as the second of a double-click).
    int press(int buttonNumber, QPointF screenLocation, double time, int least = 1);
    // The count of the last press (the count that its release and drags carry).
    int currentCount() const { return m_count; }
    void reset();

    void setInterval(double seconds) { m_interval = seconds; }
    void setMaxDistance(double distance) { m_maxDistance = distance; }

private:
    double m_interval;
    double m_maxDistance;
    int m_count = 0;
    int m_button = -1;
    QPointF m_location;
    double m_time = 0;
};
