/*
 * Ties one engine observer to one user-interface object and passes its subscriptions on to the
 * engine's notification centre. The QString forms convert the name and call the char forms, which
 * ignore a null name or a missing observer.
 */
#include "app/view/QLPObjCNotificationObserver.h"

#include "engine/core/CQLPCocoaObserver.h"
#include "engine/core/CQLPNotificationCenter.h"

QLPObjCNotificationObserver::QLPObjCNotificationObserver(QObject* observer)
    : m_observer(CreateCocoaObserver(observer, nullptr, nullptr))
{
}

QLPObjCNotificationObserver::~QLPObjCNotificationObserver()
{
    CQLPCocoaObserver::Release(m_observer);
}

void QLPObjCNotificationObserver::subscribeToNotification(const char* name, void* object)
{
    if (m_observer && name)
        CQLPNotificationCenter::GetInstance()->AddObserver(m_observer, name, object);
}

void QLPObjCNotificationObserver::unsubscribeFromNotification(const char* name, void* object)
{
    // IsAlive is asked first so that an unsubscribe late in shutdown does not go through
    // GetInstance once the centre is gone.
    if (m_observer && name && CQLPNotificationCenter::IsAlive())
        CQLPNotificationCenter::GetInstance()->RemoveObserver(m_observer, name, object);
}

void QLPObjCNotificationObserver::subscribeToNotification(const QString& name, void* object)
{
    // The temporary Latin-1 bytes live until the call returns, so the pointer is valid during it
    // and no longer.
    if (!name.isEmpty())
        subscribeToNotification(name.toLatin1().constData(), object);
}

void QLPObjCNotificationObserver::unsubscribeFromNotification(const QString& name, void* object)
{
    if (!name.isEmpty())
        unsubscribeFromNotification(name.toLatin1().constData(), object);
}

void QLPObjCNotificationObserver::unsubscribe()
{
    if (m_observer && CQLPNotificationCenter::IsAlive())
        CQLPNotificationCenter::GetInstance()->RemoveObserver(m_observer, nullptr, nullptr);
}
