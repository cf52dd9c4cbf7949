/*
 * Presents one of two resize panels: the image one when an installed test accepts the active
 * layer, otherwise the default one. The choice is made when the view is about to appear, and when
 * a context arrives while nothing is presented. The container is also the presented panel's data
 * source and passes its reports up to its own.
 */
#include "ui/panels/QLResizePanelContainerViewController.h"

#include "app/view/QLModelNotificationsObservingViewController.h"
#include "app/view/QLNotifications.h"
#include "app/view/QLPObjCNotificationObserver.h"
#include "engine/document/CDocument.h"

namespace {

// One test shared by all containers. As a function-local static it is built on first use, so it
// can be set during static initialisation.
std::function<bool(Layer*)>& ImageResizeTest()
{
    static std::function<bool(Layer*)> test;
    return test;
}

} // namespace

QLResizePanelContainerViewController::QLResizePanelContainerViewController(QObject* parent)
    : QLPanelContainerViewController(new QWidget(), parent)
{
    view()->setObjectName(QStringLiteral("resizePanelContainer"));
}

bool QLResizePanelContainerViewController::canPresentImageResizeForActiveLayer(Layer* layer)
{
    const std::function<bool(Layer*)>& test = ImageResizeTest();
    // With no test installed the answer is no, which leads to the default panel.
    return test && test(layer);
}

void QLResizePanelContainerViewController::setImageResizeTest(std::function<bool(Layer*)> test)
{
    ImageResizeTest() = std::move(test);
}

void QLResizePanelContainerViewController::controllerHasActiveOptionsWithController(
    ViewController*, bool value)
{
    // Reports itself in place of the inner panel, because the properties palette finds the section
    // by the reporter's class.
    if (m_propertiesDataSource)
        m_propertiesDataSource->controllerHasActiveOptionsWithController(this, value);
}

void QLResizePanelContainerViewController::setGlobalContextDataSource(
    QLPDocumentGlobalContextDataSource* dataSource)
{
    // The base hands a changed context on to the presented panel.
    QLPanelContainerViewController::setGlobalContextDataSource(dataSource);
    // A panel already presented is kept here; a choice is made only when there is none.
    if (!presentedViewController() && globalContextDataSource())
        updateContainerIfNeeded();
}

void QLResizePanelContainerViewController::updateContainerIfNeeded()
{
    QLPDocumentGlobalContextDataSource* context = globalContextDataSource();
    if (!context || !view() || !view()->isVisible())
        return;
    CDocument* engine = EngineDocumentOf(context);
    // Without a document the layer is null and is still passed on, so an installed test must cope
    // with null.
    Layer* layer = engine ? engine->GetActiveLayer() : nullptr;
    showPanelWithSegueIdentifier(
        canPresentImageResizeForActiveLayer(layer) ? kImageResizeSegue : kDefaultResizeSegue);
}

void QLResizePanelContainerViewController::subscribeToContainerNotifications()
{
    QLPanelContainerViewController::subscribeToContainerNotifications();
    cocoaObserver().subscribeToNotification(
        QLNotifications::shapesLockStatusDidChangeNotificationName(), nullptr);
}

void QLResizePanelContainerViewController::viewWillAppear()
{
    QLPanelContainerViewController::viewWillAppear();
    updateContainerIfNeeded();
}

void QLResizePanelContainerViewController::prepareForSegue(
    const QString& identifier, ViewController* destination)
{
    QLPanelContainerViewController::prepareForSegue(identifier, destination);
    // Hands over this container, not the outer data source, so that the panel's reports go through
    // the forwarding method above.
    if (auto* holder = dynamic_cast<QLPPropertiesDataSourceHolder*>(destination))
        holder->setPropertiesDataSource(this);
}
