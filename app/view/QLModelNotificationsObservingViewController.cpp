#include "app/view/QLModelNotificationsObservingViewController.h"

#include "app/view/QLCDocument.h"
#include "app/view/QLDocument.h"
#include "app/view/QLPObjCNotificationObserver.h"
#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/PlatformNotificationCenter.h"

QLModelNotificationsObservingViewController::QLModelNotificationsObservingViewController(
    QObject* parent)
    : ViewController(parent)
{
}

QLModelNotificationsObservingViewController::~QLModelNotificationsObservingViewController()
{
    if (m_observer && m_subscribed)
        QLModelNotificationsObservingViewController::unsubscribeFromNotifications();
    // Dropping the observer unregisters it from every name.
    m_observer.reset();
    AppKitServices::notificationCenter().removeObserver(this);
}

void QLModelNotificationsObservingViewController::setGlobalContextDataSource(
    QLPDocumentGlobalContextDataSource* dataSource)
{
    if (dataSource == m_context)
        return;
    if (m_context && m_subscribed)
        unsubscribeFromNotifications();
    m_context = dataSource;
    if (m_context && isViewInWindow() && !m_subscribed)
        subscribeToNotifications();
}

void QLModelNotificationsObservingViewController::subscribeToNotifications()
{
    m_subscribed = true;
}

void QLModelNotificationsObservingViewController::unsubscribeFromNotifications()
{
    m_subscribed = false;
}

void QLModelNotificationsObservingViewController::processNotification(
    const QString&, void*, const QVariantMap*)
{
}

CDocument* EngineDocumentOf(const QLPDocumentGlobalContextDataSource* context)
{
    QLDocument* document = context ? context->document() : nullptr;
    QLCDocument* wrapper = document ? document->cDocument() : nullptr;
    return wrapper ? wrapper->document() : nullptr;
}

CDocument* QLModelNotificationsObservingViewController::document() const
{
    return EngineDocumentOf(m_context);
}

QLPObjCNotificationObserver& QLModelNotificationsObservingViewController::notificationsObserver()
{
    if (!m_observer)
        m_observer = std::make_unique<QLPObjCNotificationObserver>(this);
    return *m_observer;
}

bool QLModelNotificationsObservingViewController::isViewInWindow() const
{
    QWidget* v = view();
    return v && v->isVisible();
}

void QLModelNotificationsObservingViewController::viewWillAppear()
{
    ViewController::viewWillAppear();
    if (m_context && !m_subscribed)
        subscribeToNotifications();
}

void QLModelNotificationsObservingViewController::viewWillDisappear()
{
    ViewController::viewWillDisappear();
    if (m_context && m_subscribed)
        unsubscribeFromNotifications();
}
