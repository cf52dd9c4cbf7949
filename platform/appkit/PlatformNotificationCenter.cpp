/*
 * Delivers notifications to handlers picked by name and object, directly inside post. A
 * subscription is listed in m_all, which removal searches, and in either m_byName or m_anyName,
 * which posting reads. Its `removed` flag is shared with any post under way, so a removal takes
 * effect even in the middle of a delivery.
 */
#include "platform/appkit/PlatformNotificationCenter.h"

#include <QVarLengthArray>

#include <algorithm>

struct PlatformNotificationCenter::Subscription {
    // Rises with each subscription; post merges its two lists by it.
    quint64 order = 0;
    // Only compared, not dereferenced.
    const void* observer = nullptr;
    // Empty for a subscription to every name.
    QString name;
    // Null accepts notifications about any object.
    const void* object = nullptr;
    Handler handler;
    bool removed = false;
};

namespace {

template <typename List, typename Ptr> void eraseFrom(List& list, const Ptr& item)
{
    auto found = std::find(list.begin(), list.end(), item);
    if (found != list.end())
        list.erase(found);
}

} // namespace

PlatformNotificationCenter::PlatformNotificationCenter() = default;

PlatformNotificationCenter::~PlatformNotificationCenter()
{
    // Keeps a post that is still running, should a handler destroy the center, from calling the
    // rest.
    for (const SubscriptionPtr& subscription : m_all)
        subscription->removed = true;
}

PlatformNotificationCenter& PlatformNotificationCenter::defaultCenter()
{
    static PlatformNotificationCenter center;
    return center;
}

void PlatformNotificationCenter::addObserver(
    const void* observer, const QString& name, const void* object, Handler handler)
{
    // Calling an empty std::function would throw during post.
    if (!handler)
        return;
    auto subscription = std::make_shared<Subscription>();
    subscription->order = m_nextOrder++;
    subscription->observer = observer;
    subscription->name = name;
    subscription->object = object;
    subscription->handler = std::move(handler);
    m_all.push_back(subscription);
    if (name.isEmpty())
        m_anyName.push_back(subscription);
    else
        m_byName[name].push_back(std::move(subscription));
}

void PlatformNotificationCenter::removeObserver(const void* observer)
{
    removeObserver(observer, QString(), nullptr);
}

// An empty name and a null object match everything. Removing by a name leaves the observer's
// subscription to every name in place.
void PlatformNotificationCenter::removeObserver(
    const void* observer, const QString& name, const void* object)
{
    // Collected first, because remove() alters the list being walked here.
    std::vector<SubscriptionPtr> doomed;
    for (const SubscriptionPtr& subscription : m_all) {
        if (subscription->observer != observer)
            continue;
        if (!name.isEmpty() && subscription->name != name)
            continue;
        if (object && subscription->object != object)
            continue;
        doomed.push_back(subscription);
    }
    remove(doomed);
}

void PlatformNotificationCenter::remove(const std::vector<SubscriptionPtr>& doomed)
{
    if (doomed.empty())
        return;
    for (const SubscriptionPtr& subscription : doomed) {
        subscription->removed = true;
        if (subscription->name.isEmpty()) {
            eraseFrom(m_anyName, subscription);
        } else {
            auto bucket = m_byName.find(subscription->name);
            if (bucket != m_byName.end()) {
                eraseFrom(bucket.value(), subscription);
                // Names without subscribers don't stay behind in the hash.
                if (bucket.value().empty())
                    m_byName.erase(bucket);
            }
        }
    }
    // Relies on the flags set in the loop above.
    m_all.erase(std::remove_if(m_all.begin(), m_all.end(),
                    [](const SubscriptionPtr& subscription) { return subscription->removed; }),
        m_all.end());
}

void PlatformNotificationCenter::post(
    const QString& name, const void* object, const QVariantMap& userInfo)
{
    post(PlatformNotification {name, object, userInfo});
}

void PlatformNotificationCenter::post(const PlatformNotification& notification)
{
    // The subscriptions that match now, in subscription order: the name's own and those to
    // every name, merged.
    QVarLengthArray<SubscriptionPtr, 16> targets;
    const auto accepts = [&notification](const SubscriptionPtr& subscription) {
        return !subscription->object || subscription->object == notification.object;
    };
    const std::vector<SubscriptionPtr>* named = nullptr;
    auto bucket = m_byName.constFind(notification.name);
    if (bucket != m_byName.constEnd())
        named = &bucket.value();
    size_t i = 0;
    size_t j = 0;
    const size_t namedCount = named ? named->size() : 0;
    while (i < namedCount || j < m_anyName.size()) {
        // Takes the older of the two heads: named orders 1 and 4 with any-name order 2 give 1, 2,
        // 4.
        const bool takeNamed
            = j >= m_anyName.size() || (i < namedCount && (*named)[i]->order < m_anyName[j]->order);
        const SubscriptionPtr& next = takeNamed ? (*named)[i++] : m_anyName[j++];
        if (accepts(next))
            targets.append(next);
    }
    // Handlers may subscribe or unsubscribe here, since `targets` holds its own references and
    // `named` is no longer used. New subscriptions miss this notification; removed ones are
    // skipped.
    for (const SubscriptionPtr& subscription : targets) {
        if (!subscription->removed)
            subscription->handler(notification);
    }
}
