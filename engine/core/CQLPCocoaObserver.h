#pragma once

#include "engine/core/CQLPObserver.h"

#include <QObject>
#include <QPointer>

#include <cstdint>

class QLPCocoaNotificationObserver;

// Forwards every notification it receives to a user-interface object, held weakly: once the
// object is gone nothing is sent. One owner creates it (CreateCocoaObserver) and releases it
// once; releasing unregisters it everywhere.
class CQLPCocoaObserver : public CQLPObserver {
public:
    void ProcessNotification(
        const char* name, void* object, NotificationUserInfo* userInfo) override;

    static void Release(CQLPCocoaObserver* observer);

    QObject* UIObject() const { return fUIObject.data(); }

    QPointer<QObject> fUIObject;
    QLPCocoaNotificationObserver* fReceiver = nullptr;
    int32_t fRefCount = 1;

private:
    friend CQLPCocoaObserver* CreateCocoaObserver(QObject*, const char*, void*);
    CQLPCocoaObserver() = default;
    ~CQLPCocoaObserver() override;
};

// target must be a QObject that implements QLPCocoaNotificationObserver. Subscribes the new
// observer to name (for object only, when given) when name is not null. Null when the
// allocation fails.
CQLPCocoaObserver* CreateCocoaObserver(QObject* target, const char* name, void* object);
