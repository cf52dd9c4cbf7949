#pragma once

#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <vector>

#include <QHash>

// A notification of the window side: a name, the object that posted it (or none) and a
// dictionary of user information.
struct PlatformNotification {
    QString name;
    const void* object = nullptr;
    QVariantMap userInfo;
};

// The notification centre of the window side (its default one for the whole program):
// observers subscribe to a name (or to every name), optionally from one sender only, and are
// called at once, in the order they subscribed, on the poster's stack. Delivery runs over the
// subscriptions as they were when the post began; one removed meanwhile (also by an earlier
// handler of the same post) is not called. Main thread only.
class PlatformNotificationCenter {
public:
    using Handler = std::function<void(const PlatformNotification&)>;

    PlatformNotificationCenter();
    ~PlatformNotificationCenter();
    PlatformNotificationCenter(const PlatformNotificationCenter&) = delete;
    PlatformNotificationCenter& operator=(const PlatformNotificationCenter&) = delete;

    static PlatformNotificationCenter& defaultCenter();

    // Subscribes `observer` (any pointer that names the observer) to `name` (every name when
    // empty) from `object` (any sender when null).
    void addObserver(
        const void* observer, const QString& name, const void* object, Handler handler);
    // Removes every subscription of the observer.
    void removeObserver(const void* observer);
    // Removes the observer's subscriptions to a name (any name when empty) from an object (any
    // object when null).
    void removeObserver(const void* observer, const QString& name, const void* object);

    void post(const QString& name, const void* object = nullptr, const QVariantMap& userInfo = {});
    void post(const PlatformNotification& notification);

    int subscriptionCount() const { return int(m_all.size()); }

private:
    struct Subscription;
    using SubscriptionPtr = std::shared_ptr<Subscription>;

    void remove(const std::vector<SubscriptionPtr>& doomed);

    std::vector<SubscriptionPtr> m_all;
    QHash<QString, std::vector<SubscriptionPtr>> m_byName;
    std::vector<SubscriptionPtr> m_anyName;
    quint64 m_nextOrder = 0;
};
