#pragma once

#include "app/view/QLPDocumentGlobalContextDataSource.h"
#include "engine/core/QLPCocoaNotificationObserver.h"
#include "platform/appkit/ViewController.h"

#include <memory>

class CDocument;
class QLPObjCNotificationObserver;

// The engine document of a window context: its document's wrapper's; none when a link is
// missing.
CDocument* EngineDocumentOf(const QLPDocumentGlobalContextDataSource* context);

// A panel that follows the engine's notifications while it has a window context and its view
// is shown: it subscribes when a context arrives while the view is visible or when the view
// appears with a context, and unsubscribes when the view disappears, the context is replaced
// or the panel goes. Subclasses register their names in subscribeToNotifications (after this
// version) through notificationsObserver() and refresh in processNotification.
class QLModelNotificationsObservingViewController : public ViewController,
                                                    public QLPGlobalContextDataSourceHolder,
                                                    public QLPCocoaNotificationObserver {
    Q_OBJECT

public:
    explicit QLModelNotificationsObservingViewController(QObject* parent = nullptr);
    ~QLModelNotificationsObservingViewController() override;

    QLPDocumentGlobalContextDataSource* globalContextDataSource() const { return m_context; }
    // The same context again does nothing.
    void setGlobalContextDataSource(QLPDocumentGlobalContextDataSource* dataSource) override;

    bool isSubscribed() const { return m_subscribed; }
    virtual void subscribeToNotifications();
    // This version only clears the flag; subclasses remove their registrations too.
    virtual void unsubscribeFromNotifications();
    void processNotification(
        const QString& name, void* fromObject, const QVariantMap* userInfo) override;

    // The engine document of the context; none when any link is missing.
    virtual CDocument* document() const;
    // Made on first use, with no registration.
    QLPObjCNotificationObserver& notificationsObserver();
    bool isViewInWindow() const;

    void viewWillAppear() override;
    void viewWillDisappear() override;

private:
    QLPDocumentGlobalContextDataSource* m_context = nullptr;
    std::unique_ptr<QLPObjCNotificationObserver> m_observer;
    bool m_subscribed = false;
};
