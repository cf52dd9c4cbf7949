#pragma once

#include "app/view/QLPDocumentGlobalContextDataSource.h"
#include "engine/core/QLPCocoaNotificationObserver.h"
#include "platform/appkit/ViewController.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <memory>
#include <optional>

class QLPObjCNotificationObserver;

// Told which panel a container now presents, or none when it shows nothing.
class QLPanelContainerDelegate {
public:
    virtual void setTopToolOptionsVisible(ViewController* presented) = 0;

protected:
    ~QLPanelContainerDelegate() = default;
};

// Shows one child panel at a time inside its view, chosen by a segue identifier: the panel is
// made from the controller registry under the identifier of the same text. It follows the
// active layer's shape count and selection and the document's active layer from the moment
// it has a context, and re-decides its panel (updateContainerIfNeeded) after each of them.
class QLPanelContainerViewController : public ViewController,
                                       public QLPGlobalContextDataSourceHolder,
                                       public QLPCocoaNotificationObserver {
    Q_OBJECT

public:
    explicit QLPanelContainerViewController(QWidget* view = nullptr, QObject* parent = nullptr);
    ~QLPanelContainerViewController() override;

    QLPanelContainerDelegate* delegate() const { return m_delegate; }
    void setDelegate(QLPanelContainerDelegate* delegate) { m_delegate = delegate; }

    virtual QLPDocumentGlobalContextDataSource* globalContextDataSource() const
    {
        return m_context;
    }
    // Renews the engine subscriptions and hands the context to the presented panel.
    void setGlobalContextDataSource(QLPDocumentGlobalContextDataSource* dataSource) override;

    // Decides which panel to show; nothing here.
    virtual void updateContainerIfNeeded();
    // The identifier shown already changes nothing; none empties the container and tells the
    // delegate. An identifier nothing is registered under shows nothing as well.
    virtual void showPanelWithSegueIdentifier(const std::optional<QString>& identifier);
    std::optional<QString> lastPresentedSegueId() const { return m_lastPresentedSegueId; }
    ViewController* presentedViewController() const { return m_presented.data(); }

    QLPObjCNotificationObserver& cocoaObserver();
    virtual void subscribeToContainerNotifications();
    void processNotification(
        const QString& name, void* fromObject, const QVariantMap* userInfo) override;

protected:
    // The presented panel before it is placed: it gets the container's context.
    virtual void prepareForSegue(const QString& identifier, ViewController* destination);
    // Where presented panels go: the container's own view.
    virtual QWidget* panelHostView() const { return view(); }

private:
    void dismissPresented();

    QLPDocumentGlobalContextDataSource* m_context = nullptr;
    QLPanelContainerDelegate* m_delegate = nullptr;
    std::optional<QString> m_lastPresentedSegueId;
    QPointer<ViewController> m_presented;
    std::unique_ptr<QLPObjCNotificationObserver> m_cocoaObserver;
    // Dismissed panels wait here for their deferred deletion.
    QObject* m_dismissed = nullptr;
};
