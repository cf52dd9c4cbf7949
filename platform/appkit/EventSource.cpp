/*
 * Keeps two lists of callbacks: process-wide observers called when the outermost tracking scope
 * ends, and monitors of tool events held by each EventSource. Adding to either list gives a token
 * that removes the entry again. Callbacks may change the list while it is being run, since the
 * loops work from a copy of the tokens.
 */
#include "platform/appkit/EventSource.h"

#include <QVarLengthArray>

#include <utility>

namespace {

struct TrackingState {
    int depth = 0;
    // Tokens count up and are not handed out again after a removal, so an old token cannot remove
    // a newer observer.
    int nextToken = 1;
    std::vector<std::pair<int, std::function<void()>>> observers;
};

TrackingState& trackingState()
{
    static TrackingState state;
    return state;
}

} // namespace

int EventTracking::depth()
{
    return trackingState().depth;
}

int EventTracking::addEndObserver(std::function<void()> observer)
{
    TrackingState& state = trackingState();
    const int token = state.nextToken++;
    state.observers.emplace_back(token, std::move(observer));
    return token;
}

void EventTracking::removeEndObserver(int token)
{
    auto& observers = trackingState().observers;
    for (auto it = observers.begin(); it != observers.end(); ++it) {
        if (it->first == token) {
            observers.erase(it);
            return;
        }
    }
}

EventTracking::Scope::Scope()
{
    ++trackingState().depth;
}

EventTracking::Scope::~Scope()
{
    TrackingState& state = trackingState();
    // With two nested scopes the inner one takes the depth from 2 to 1 and returns; only the outer
    // one, reaching 0, calls the observers.
    if (--state.depth > 0)
        return;
    // An observer may remove itself or others: call the ones still registered.
    QVarLengthArray<int, 8> tokens;
    for (const auto& entry : state.observers)
        tokens.append(entry.first);
    for (int token : tokens) {
        for (const auto& entry : state.observers) {
            if (entry.first == token) {
                // Called through a copy, because an observer that removes itself destroys the
                // stored function while it runs. The break is needed too: the call may have
                // invalidated the iterators of this loop.
                auto observer = entry.second;
                observer();
                break;
            }
        }
    }
}

int EventSource::addLocalMonitor(EventMask mask, Monitor monitor)
{
    const int token = m_nextMonitor++;
    m_monitors.push_back({token, mask, std::move(monitor)});
    return token;
}

void EventSource::removeLocalMonitor(int token)
{
    for (auto it = m_monitors.begin(); it != m_monitors.end(); ++it) {
        if (it->token == token) {
            m_monitors.erase(it);
            return;
        }
    }
}

void EventSource::runLocalMonitors(const ToolEvent& event)
{
    if (m_monitors.empty())
        return;
    // A monitor may remove itself or another: run the ones still installed.
    QVarLengthArray<int, 8> tokens;
    // Masks are checked here, before any monitor runs; a monitor added during the run first sees
    // the next event.
    for (const LocalMonitor& monitor : m_monitors)
        if (event.matches(monitor.mask))
            tokens.append(monitor.token);
    for (int token : tokens) {
        for (const LocalMonitor& monitor : m_monitors) {
            if (monitor.token == token) {
                // Copied for the same reason as the end observers: removal during the call would
                // destroy the running function.
                Monitor call = monitor.monitor;
                call(event);
                break;
            }
        }
    }
}
