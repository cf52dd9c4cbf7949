/*
 * Chooses the options panel that matches the current tool of one window. A new context source
 * registers an observer for tool changes; each notification leads to updateContainerIfNeeded,
 * which reads the tool through the context, maps its type to a segue identifier and hands that to
 * the base class to show. No tool is cached here, so repeated notifications do no harm.
 */
#include "app/view/QLToolsPropertiesContainerViewController.h"

#include "app/view/QLDocumentScreenView.h"
#include "app/view/QLTool.h"
#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/PlatformNotificationCenter.h"

#include <QHBoxLayout>

namespace {

const QString kToolDidChange = QStringLiteral("DocumentToolDidChange");

} // namespace

QLToolsPropertiesContainerViewController::QLToolsPropertiesContainerViewController(
    QWidget* view, QObject* parent)
    : QLPanelContainerViewController(nullptr, parent)
{
    setView(view);
    // A QWidget holds one layout at a time, so a view that arrives with its own keeps it.
    if (view && !view->layout()) {
        auto* layout = new QHBoxLayout(view);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
    }
}

// Types sharing a panel share an identifier: 541 gives "lineDimensionTool", 547 gives
// "dimensionTool", while 546 is not listed and gives nullopt.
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
    // The linear dimension tool's options have the mode; the centre mark has none.
    case 540:
    case 541:
    case 542:
    case 543:
        return QStringLiteral("lineDimensionTool");
    case 544:
    case 545:
    case 547:
        return QStringLiteral("dimensionTool");
    default:
        return std::nullopt;
    }
}

void QLToolsPropertiesContainerViewController::setGlobalContextDataSource(
    QLPDocumentGlobalContextDataSource* dataSource)
{
    if (dataSource == globalContextDataSource())
        return;
    PlatformNotificationCenter& center = AppKitServices::notificationCenter();
    // The stored source doubles as the sign that an observer is registered, so it is tested before
    // the base class replaces it. Going from one source to another removes one registration and
    // adds one; going to null only removes.
    if (globalContextDataSource())
        center.removeObserver(this, kToolDidChange, nullptr);
    QLPanelContainerViewController::setGlobalContextDataSource(dataSource);
    if (!dataSource)
        return;
    // The tools controller posts as itself, not as the window's wrapper of it: every change
    // re-decides from this window's own tool, which is idempotent.
    center.addObserver(this, kToolDidChange, nullptr,
        [this](const PlatformNotification&) { updateContainerIfNeeded(); });
}

void QLToolsPropertiesContainerViewController::updateContainerIfNeeded()
{
    QLPDocumentGlobalContextDataSource* context = globalContextDataSource();
    if (!context)
        return;
    QLDocumentScreenView* view = context->defaultFirstResponder();
    QLTool* tool = view ? view->currentTool() : nullptr;
    // Without a tool the panel stays as it is; a tool without options goes on and passes nullopt
    // instead.
    if (!tool)
        return;
    showPanelWithSegueIdentifier(segueIdentifierForToolType(tool->toolType()));
}
