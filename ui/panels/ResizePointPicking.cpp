/*
 * Starts and stops the point-picking tool for a panel's button and keeps the button's check mark
 * in step with the current tool. toggle switches tools through the document's tools controller;
 * the change comes back as a kToolDidChange notification to toolDidChange, which sets the button
 * and the delegate. m_observing ties the two together, so that one observation at a time is held.
 * HandleAt stands apart and uses no instance state.
 */
#include "ui/panels/ResizePointPicking.h"

#include "app/tools/editing/QLSelectResizePtTool.h"
#include "app/tools/framework/QLToolsController.h"
#include "app/view/DocumentWindowServices.h"
#include "app/view/QLDocumentScreenView.h"
#include "app/view/QLPDocumentGlobalContextDataSource.h"
#include "app/view/QLTool.h"
#include "engine/document/Layer.h"
#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/Beeper.h"
#include "platform/appkit/PlatformNotificationCenter.h"

#include <QPushButton>

namespace {

QLTool* CurrentTool(QLPDocumentGlobalContextDataSource* context)
{
    QLDocumentScreenView* toolsView = context ? context->defaultFirstResponder() : nullptr;
    return toolsView ? toolsView->currentTool() : nullptr;
}

} // namespace

ResizePointPicking::ResizePointPicking(QObject* owner,
    QLSelectResizePtToolSelectionDelegate* delegate,
    std::function<QLPDocumentGlobalContextDataSource*()> context,
    std::function<QPushButton*()> button)
    : m_owner(owner)
    , m_delegate(delegate)
    , m_context(std::move(context))
    , m_button(std::move(button))
{
}

void ResizePointPicking::toggle()
{
    QLPDocumentGlobalContextDataSource* context = m_context();
    if (!context)
        return;
    QLTool* tool = CurrentTool(context);
    if (tool && tool->toolType() == kResizePointToolId) {
        if (auto* picking = dynamic_cast<QLSelectResizePtTool*>(tool))
            picking->stop();
        // The button isn't touched on this path: toolDidChange unchecks it when it finds another
        // tool current.
        return;
    }
    DocumentToolsController* tools = context->toolsController();
    if (!tools) {
        if (QPushButton* button = m_button())
            button->setChecked(false);
        return;
    }
    // Observing before changeTool lets toolDidChange hear of this very change; the flag keeps a
    // repeated toggle from adding a second observer.
    if (!m_observing) {
        m_observing = true;
        AppKitServices::notificationCenter().addObserver(m_owner, QLToolsController::kToolDidChange,
            nullptr, [this](const PlatformNotification&) { toolDidChange(); });
    }
    tools->changeTool(kResizePointToolId);
}

void ResizePointPicking::toolDidChange()
{
    QLTool* tool = CurrentTool(m_context());
    QPushButton* button = m_button();
    if (tool && tool->toolType() == kResizePointToolId) {
        if (button)
            button->setChecked(true);
        if (auto* picking = dynamic_cast<QLSelectResizePtTool*>(tool))
            picking->setSelectionDelegate(m_delegate);
        return;
    }
    if (button)
        button->setChecked(false);
    AppKitServices::notificationCenter().removeObserver(
        m_owner, QLToolsController::kToolDidChange, nullptr);
    // Cleared together with the observer: left true, the next toggle would skip addObserver and
    // the button would no longer follow the tool.
    m_observing = false;
}

std::optional<HandleHitQuery> ResizePointPicking::HandleAt(Layer* layer, const CoordPoint& point)
{
    if (!layer)
        return std::nullopt;
    HandleHitQuery query;
    query.fPoint = point;
    TestPtInHandleAction hit(layer, &query, 0, 16);
    // ApplyToSelection answers true for a miss and a hit fills in query.fShape, so both are tested
    // before the query is handed out.
    const bool missed = hit.ApplyToSelection();
    if (missed || !query.fShape) {
        AppKitServices::beeper().beep();
        return std::nullopt;
    }
    return query;
}
