/*
 * Keeps delayed calls in a map by id and leaves the timing to subclasses. perform() stores a
 * request and arms it, the subclass hands the id back to fire() when it is due, and cancelling
 * disarms and erases it.
 */
#include "platform/appkit/DelayedCalls.h"

#include <QObject>

#include <vector>

DelayedCalls::~DelayedCalls()
{
    for (const QMetaObject::Connection& connection : std::as_const(m_guards))
        QObject::disconnect(connection);
}

void DelayedCalls::perform(const void* target, const QString& selector, const void* object,
    double delay, std::function<void()> call)
{
    const quint64 id = m_nextId++;
    // Stored before it is armed, so that schedule() already finds the request under its id.
    m_requests.emplace(id, Request {target, selector, object, delay, std::move(call)});
    schedule(id, delay < 0 ? 0 : delay);
}

void DelayedCalls::perform(QObject* target, const QString& selector, const void* object,
    double delay, std::function<void()> call)
{
    // One guard serves all of a target's requests and stays until the target is destroyed.
    if (target && !m_guards.contains(target)) {
        m_guards.insert(target, QObject::connect(target, &QObject::destroyed, [this, target] {
            m_guards.remove(target);
            cancelPreviousPerformRequests(static_cast<const void*>(target));
        }));
    }
    // The cast picks the other overload; without it this one would call itself.
    perform(static_cast<const void*>(target), selector, object, delay, std::move(call));
}

template <typename Predicate> void DelayedCalls::cancelWhere(Predicate predicate)
{
    for (auto it = m_requests.begin(); it != m_requests.end();) {
        if (predicate(it->second)) {
            // unschedule() must leave m_requests alone, since the iterator is still in use.
            unschedule(it->first);
            it = m_requests.erase(it);
        } else {
            ++it;
        }
    }
}

void DelayedCalls::cancelPreviousPerformRequests(
    const void* target, const QString& selector, const void* object)
{
    cancelWhere([&](const Request& request) {
        return request.target == target && request.selector == selector && request.object == object;
    });
}

void DelayedCalls::cancelPreviousPerformRequests(const void* target)
{
    cancelWhere([&](const Request& request) { return request.target == target; });
}

bool DelayedCalls::isPending(const void* target, const QString& selector, const void* object) const
{
    for (const auto& entry : m_requests) {
        const Request& request = entry.second;
        if (request.target == target && request.selector == selector && request.object == object)
            return true;
    }
    return false;
}

bool DelayedCalls::fire(quint64 id)
{
    auto found = m_requests.find(id);
    if (found == m_requests.end())
        return false;
    // The call is moved out and its entry erased before it runs. It may therefore request itself
    // again or cancel its target's requests without touching the function being executed, and
    // isPending() no longer counts it.
    std::function<void()> call = std::move(found->second.call);
    m_requests.erase(found);
    // An empty function would throw when called; its request still counts as fired.
    if (call)
        call();
    return true;
}
