#pragma once

#include <QHash>
#include <QMetaObject>
#include <QString>

#include <functional>
#include <map>

class QObject;

// Work performed after a delay on the main loop, named like a delayed message: by a target,
// a selector and an object, so that a later request can cancel the pending ones (cancelling
// and re-issuing coalesces a burst into one call after the last). While a modal event loop
// runs, calls that come due wait until it has ended. Two implementations: QtDelayedCalls
// (timers) and ManualDelayedCalls (a fake clock that tests advance).
class DelayedCalls {
public:
    virtual ~DelayedCalls();

    // Runs `call` once after `delay` seconds.
    void perform(const void* target, const QString& selector, const void* object, double delay,
        std::function<void()> call);
    // The same for a target that is a QObject: its destruction cancels its requests.
    void perform(QObject* target, const QString& selector, const void* object, double delay,
        std::function<void()> call);
    // Cancels the target's pending requests with that selector and object.
    void cancelPreviousPerformRequests(
        const void* target, const QString& selector, const void* object);
    // Cancels every pending request of the target.
    void cancelPreviousPerformRequests(const void* target);

    int pendingCount() const { return int(m_requests.size()); }
    bool isPending(const void* target, const QString& selector, const void* object) const;

protected:
    struct Request {
        const void* target = nullptr;
        QString selector;
        const void* object = nullptr;
        double delay = 0;
        std::function<void()> call;
    };

    // Arms and disarms the request with the given id.
    virtual void schedule(quint64 id, double delay) = 0;
    virtual void unschedule(quint64 id) = 0;
    // Runs the request and forgets it; false when it is no longer pending.
    bool fire(quint64 id);
    const std::map<quint64, Request>& requests() const { return m_requests; }

private:
    template <typename Predicate> void cancelWhere(Predicate predicate);

    std::map<quint64, Request> m_requests;
    quint64 m_nextId = 1;
    QHash<const QObject*, QMetaObject::Connection> m_guards;
};
