/*
 * Carries notifications from the centre to a Qt object. CreateCocoaObserver looks up the target's
 * receiver interface once and subscribes, ProcessNotification converts the name and user
 * information to Qt types and calls that interface, and the last Release deletes the observer,
 * whose destructor withdraws its registrations.
 */
#include "engine/core/CQLPCocoaObserver.h"

#include "engine/core/CQLPNotificationCenter.h"
#include "engine/core/QLPCocoaNotificationObserver.h"

#include <new>

CQLPCocoaObserver::~CQLPCocoaObserver()
{
    // At exit the centre may be destroyed before this observer, and GetInstance would then return
    // a dead object.
    if (CQLPNotificationCenter::IsAlive())
        CQLPNotificationCenter::GetInstance()->RemoveObserver(this, nullptr, nullptr);
    fUIObject.clear();
    fReceiver = nullptr;
}

void CQLPCocoaObserver::ProcessNotification(
    const char* name, void* object, NotificationUserInfo* userInfo)
{
    // fReceiver is a raw pointer into the target and does not change when the target dies; only
    // the QPointer turns null, so it is tested before fReceiver is used.
    if (fUIObject.isNull() || !fReceiver)
        return;
    const QString nameString = QString::fromLatin1(name);
    if (!userInfo) {
        fReceiver->processNotification(nameString, object, nullptr);
        return;
    }
    QVariantMap info;
    for (const auto& [key, value] : *userInfo)
        info.insert(
            QString::fromLatin1(key.data(), qsizetype(key.size())), QVariant::fromValue(value));
    fReceiver->processNotification(nameString, object, &info);
}

void CQLPCocoaObserver::Release(CQLPCocoaObserver* observer)
{
    if (observer && --observer->fRefCount == 0)
        delete observer;
}

CQLPCocoaObserver* CreateCocoaObserver(QObject* target, const char* name, void* object)
{
    auto* observer = new (std::nothrow) CQLPCocoaObserver();
    if (!observer)
        return nullptr;
    observer->fUIObject = target;
    // Null when the target does not implement the interface; ProcessNotification then returns
    // without delivering.
    observer->fReceiver = dynamic_cast<QLPCocoaNotificationObserver*>(target);
    observer->fRefCount = 1;
    if (name)
        CQLPNotificationCenter::GetInstance()->AddObserver(observer, name, object);
    return observer;
}
