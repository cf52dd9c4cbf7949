/*
 * Swaps a single child panel in and out of a host view and keeps engine subscriptions in step with
 * the document context. Setting a context subscribes to the document and its active layer; each
 * notification then ends in updateContainerIfNeeded, where a subclass can pick an identifier and
 * call showPanelWithSegueIdentifier. That call retires the old panel before it makes, prepares and
 * places the new one.
 */
#include "app/view/QLPanelContainerViewController.h"

#include "app/view/QLModelNotificationsObservingViewController.h"
#include "app/view/QLNotifications.h"
#include "app/view/QLPObjCNotificationObserver.h"
#include "engine/document/CDocument.h"
#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/ControllerRegistry.h"
#include "platform/appkit/PlatformNotificationCenter.h"

#include <QBoxLayout>
#include <QVBoxLayout>

QLPanelContainerViewController::QLPanelContainerViewController(QWidget* view, QObject* parent)
    : ViewController(parent)
    , m_dismissed(new QObject(this))
{
    if (view) {
        setView(view);
        // A view that comes with its own layout keeps it; otherwise panels fill the view edge to
        // edge.
        if (!view->layout()) {
            auto* layout = new QVBoxLayout(view);
            layout->setContentsMargins(0, 0, 0, 0);
            layout->setSpacing(0);
        }
    }
}

QLPanelContainerViewController::~QLPanelContainerViewController()
{
    AppKitServices::notificationCenter().removeObserver(this);
}

QLPObjCNotificationObserver& QLPanelContainerViewController::cocoaObserver()
{
    if (!m_cocoaObserver)
        m_cocoaObserver = std::make_unique<QLPObjCNotificationObserver>(this);
    return *m_cocoaObserver;
}

void QLPanelContainerViewController::setGlobalContextDataSource(
    QLPDocumentGlobalContextDataSource* dataSource)
{
    if (dataSource == m_context)
        return;
    // This drops everything registered through cocoaObserver(), including what a subclass added,
    // so such extras belong in an override of subscribeToContainerNotifications, which runs again
    // for the new context.
    if (m_context)
        cocoaObserver().unsubscribe();
    m_context = dataSource;
    if (auto* holder = dynamic_cast<QLPGlobalContextDataSourceHolder*>(m_presented.data()))
        holder->setGlobalContextDataSource(dataSource);
    if (m_context)
        subscribeToContainerNotifications();
}

void QLPanelContainerViewController::subscribeToContainerNotifications()
{
    CDocument* engine = EngineDocumentOf(m_context);
    // Without an engine document or active layer the sender is null, which subscribes to the name
    // from any sender.
    Layer* layer = engine ? engine->GetActiveLayer() : nullptr;
    QLPObjCNotificationObserver& observer = cocoaObserver();
    observer.subscribeToNotification(QLNotifications::shapesCountDidChangeNotificationName(), layer);
    observer.subscribeToNotification(
        QLNotifications::documentActiveLayerDidChangeNotificationName(), engine);
    observer.subscribeToNotification(
        QLNotifications::layerSelectionDidChangeNotificationName(), layer);
}

void QLPanelContainerViewController::processNotification(
    const QString& name, void*, const QVariantMap*)
{
    if (name == QLNotifications::documentActiveLayerDidChangeNotificationName()) {
        CDocument* engine = EngineDocumentOf(m_context);
        Layer* layer = engine ? engine->GetActiveLayer() : nullptr;
        QLPObjCNotificationObserver& observer = cocoaObserver();
        const QString count = QLNotifications::shapesCountDidChangeNotificationName();
        const QString selection = QLNotifications::layerSelectionDidChangeNotificationName();
        // The previous layer is not remembered, so the two layer names are cleared for every
        // sender before they are tied to the new layer. The subscription to the document itself
        // stays.
        observer.unsubscribeFromNotification(count, nullptr);
        observer.unsubscribeFromNotification(selection, nullptr);
        observer.subscribeToNotification(count, layer);
        observer.subscribeToNotification(selection, layer);
    }
    updateContainerIfNeeded();
}

void QLPanelContainerViewController::updateContainerIfNeeded() { }

void QLPanelContainerViewController::prepareForSegue(const QString&, ViewController* destination)
{
    if (auto* holder = dynamic_cast<QLPGlobalContextDataSourceHolder*>(destination))
        holder->setGlobalContextDataSource(m_context);
}

void QLPanelContainerViewController::dismissPresented()
{
    ViewController* presented = m_presented.data();
    // Cleared before the panel is taken apart, so presentedViewController() no longer returns it
    // while its view is being hidden.
    m_presented = nullptr;
    if (!presented)
        return;
    // The panel may be on the stack of the notification that dismissed it: it is hidden (and
    // so stops observing) now and deleted later.
    if (QWidget* v = presented->view()) {
        v->hide();
        v->setParent(nullptr);
    }
    // The new parent takes the panel out of the container's own children, yet still deletes it if
    // the container goes before the deferred deletion runs.
    presented->setParent(m_dismissed);
    presented->deleteLater();
}

void QLPanelContainerViewController::showPanelWithSegueIdentifier(
    const std::optional<QString>& identifier)
{
    // The stored identifier starts empty, so a first call with none returns here and the delegate
    // hears nothing.
    if (identifier == m_lastPresentedSegueId)
        return;
    dismissPresented();
    // Recorded even if no panel can be made, so asking again for an unregistered identifier does
    // not repeat the attempt.
    m_lastPresentedSegueId = identifier;
    std::unique_ptr<ViewController> panel
        = identifier ? ControllerRegistry::shared().make<ViewController>(*identifier) : nullptr;
    if (!panel) {
        if (m_delegate)
            m_delegate->setTopToolOptionsVisible(nullptr);
        return;
    }
    ViewController* kept = panel.release();
    // The context is handed over before the panel is added and its view is asked for, so code that
    // runs from then on can already use it.
    prepareForSegue(*identifier, kept);
    addChildViewController(kept);
    m_presented = kept;
    QWidget* host = panelHostView();
    if (QWidget* v = kept->view(); host && v) {
        if (!host->layout()) {
            auto* layout = new QVBoxLayout(host);
            layout->setContentsMargins(0, 0, 0, 0);
            layout->setSpacing(0);
        }
        host->layout()->addWidget(v);
        v->show();
    }
    // m_presented is a QPointer and turns null if the panel was deleted while being placed; the
    // delegate is then not given a dangling pointer.
    if (m_delegate && m_presented)
        m_delegate->setTopToolOptionsVisible(kept);
}
