#include "app/view/QLToolsPropertiesContainerViewController.h"

#include "app/view/QLDocumentScreenView.h"
#include "app/view/QLTool.h"
#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/ControllerRegistry.h"
#include "platform/appkit/PlatformNotificationCenter.h"

#include <QHBoxLayout>

namespace {

const QString kToolDidChange = QStringLiteral("DocumentToolDidChange");

} // namespace

QLToolsPropertiesContainerViewController::QLToolsPropertiesContainerViewController(
    QWidget* view, QObject* parent)
    : ViewController(parent)
{
    setView(view);
    if (view && !view->layout()) {
        auto* layout = new QHBoxLayout(view);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
    }
}

QLToolsPropertiesContainerViewController::~QLToolsPropertiesContainerViewController()
{
    AppKitServices::notificationCenter().removeObserver(this);
}

std::optional<QString> QLToolsPropertiesContainerViewController::segueIdentifierForToolType(
    int64_t toolType)
{
    switch (toolType) {
    case 43:
        return QStringLiteral("parallelTool");
    case 44:
        return QStringLiteral("regularPolygon");
    case 46:
        return QStringLiteral("starTool");
    default:
        return std::nullopt;
    }
}

void QLToolsPropertiesContainerViewController::setGlobalContextDataSource(
    QLPDocumentGlobalContextDataSource* dataSource)
{
    if (dataSource == m_context)
        return;
    PlatformNotificationCenter& center = AppKitServices::notificationCenter();
    if (m_context)
        center.removeObserver(this, kToolDidChange, nullptr);
    m_context = dataSource;
    if (auto* holder = dynamic_cast<QLPGlobalContextDataSourceHolder*>(m_presented.data()))
        holder->setGlobalContextDataSource(dataSource);
    if (!m_context)
        return;
    // The tools controller posts as itself, not as the window's wrapper of it: every change
    // re-decides from this window's own tool, which is idempotent.
    center.addObserver(this, kToolDidChange, nullptr,
        [this](const PlatformNotification&) { updateContainerIfNeeded(); });
}

void QLToolsPropertiesContainerViewController::updateContainerIfNeeded()
{
    if (!m_context)
        return;
    QLDocumentScreenView* view = m_context->defaultFirstResponder();
    QLTool* tool = view ? view->currentTool() : nullptr;
    if (!tool)
        return;
    showPanelWithSegueIdentifier(segueIdentifierForToolType(tool->toolType()));
}

void QLToolsPropertiesContainerViewController::dismissPresented()
{
    ViewController* presented = m_presented.data();
    m_presented = nullptr;
    if (!presented)
        return;
    if (QWidget* v = presented->view())
        v->setParent(nullptr);
    presented->setParent(nullptr);
    delete presented;
}

void QLToolsPropertiesContainerViewController::showPanelWithSegueIdentifier(
    const std::optional<QString>& identifier)
{
    if (identifier == m_lastPresentedSegueId)
        return;
    dismissPresented();
    m_lastPresentedSegueId = identifier;
    std::unique_ptr<ViewController> panel
        = identifier ? ControllerRegistry::shared().make<ViewController>(*identifier) : nullptr;
    if (!panel) {
        // No options, or a panel the program does not have: the bar goes away.
        if (m_delegate)
            m_delegate->setTopToolOptionsVisible(nullptr);
        return;
    }
    ViewController* kept = panel.release();
    addChildViewController(kept);
    if (QWidget* container = view(); container && kept->view())
        container->layout()->addWidget(kept->view());
    m_presented = kept;
    if (auto* holder = dynamic_cast<QLPGlobalContextDataSourceHolder*>(kept))
        holder->setGlobalContextDataSource(m_context);
    if (m_delegate)
        m_delegate->setTopToolOptionsVisible(kept);
}
