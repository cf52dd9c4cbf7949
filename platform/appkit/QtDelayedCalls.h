#pragma once

#include "platform/appkit/DelayedCalls.h"

#include <QObject>

#include <vector>

// Delayed calls on Qt timers of the main loop.
class QtDelayedCalls final : public QObject, public DelayedCalls {
    Q_OBJECT

public:
    explicit QtDelayedCalls(QObject* parent = nullptr);
    ~QtDelayedCalls() override;

protected:
    void schedule(quint64 id, double delay) override;
    void unschedule(quint64 id) override;
    void timerEvent(QTimerEvent* event) override;

private:
    void runHeld();

    QHash<int, quint64> m_timers; // timer id → request id
    QHash<quint64, int> m_timerOf; // request id → timer id
    std::vector<quint64> m_held; // came due during a modal loop
    int m_trackingObserver = 0;
};
