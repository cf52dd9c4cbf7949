#pragma once

#include <QString>

class CQLPCocoaObserver;
class QObject;

// One user-interface object's subscriptions on the engine's notification centre: every
// notification it subscribes to reaches the object (a QObject implementing
// QLPCocoaNotificationObserver) as processNotification, until it unsubscribes or the observer
// goes.
class QLPObjCNotificationObserver {
public:
    explicit QLPObjCNotificationObserver(QObject* observer);
    ~QLPObjCNotificationObserver();
    QLPObjCNotificationObserver(const QLPObjCNotificationObserver&) = delete;
    QLPObjCNotificationObserver& operator=(const QLPObjCNotificationObserver&) = delete;

    // A null object: from any sender.
    void subscribeToNotification(const char* name, void* object);
    // A null object: every registration under the name.
    void unsubscribeFromNotification(const char* name, void* object);
    // The same with the name's ASCII text.
    void subscribeToNotification(const QString& name, void* object);
    void unsubscribeFromNotification(const QString& name, void* object);
    // Every subscription.
    void unsubscribe();

private:
    CQLPCocoaObserver* m_observer;
};
