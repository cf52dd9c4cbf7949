#pragma once

#include <QString>
#include <QVariantMap>

// What a user-interface object implements to receive engine notifications through a
// CQLPCocoaObserver. Each user-information value is a QVariant holding a void*; userInfo
// is null when the notification carries none.
class QLPCocoaNotificationObserver {
public:
    virtual void processNotification(
        const QString& name, void* fromObject, const QVariantMap* userInfo)
        = 0;

protected:
    ~QLPCocoaNotificationObserver() = default;
};
