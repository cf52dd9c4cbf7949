/*
 * Connects a document window to the tools framework. The installed factory makes one
 * WindowToolsController per owner; it forwards the window's requests to the QLToolsController it
 * holds and, as that controller's delegate, sends pointer positions back to the owner. Tool
 * variants come from the shared drafting data source.
 */
#include "app/tools/ToolsControllerFactory.h"

#include "app/tools/QLPToolsDraftingDataSource.h"
#include "app/view/QLPDocumentViewController.h"

std::unique_ptr<QLToolsController> MakeToolsController(
    QLDocumentScreenView* toolsView, QLToolsControllerDelegate* delegate)
{
    auto controller = std::make_unique<QLToolsController>(&QLPToolsDraftingDataSource::sharedInstance());
    controller->setDelegate(delegate);
    controller->setToolsView(toolsView);
    return controller;
}

// The controller is made before m_owner is initialised, because members follow declaration order.
// Nothing in MakeToolsController may therefore call back into this delegate. The view starts as
// null and arrives later through setToolsView.
WindowToolsController::WindowToolsController(QLPDocumentViewController* owner)
    : m_controller(MakeToolsController(nullptr, this))
    , m_owner(owner)
{
}

bool WindowToolsController::runOriginDraggingTool(const ToolEvent& event)
{
    // Runs a separate tool from start to end without asking for a change of the current tool.
    // finish() is called whether or not the drag succeeded, so the result is saved first.
    std::shared_ptr<QLTool> tool = m_controller->newOriginDraggingTool();
    if (!tool)
        return false;
    tool->activate();
    const bool done = tool->doItsStuff(event);
    tool->finish();
    return done;
}

void WindowToolsController::changeToolWithParameters(int toolId, const QVariantMap& parameters)
{
    // An empty map is passed as null, the same as having no parameters.
    m_controller->changeTool(int64_t(toolId), parameters.isEmpty() ? nullptr : &parameters);
}

void WindowToolsController::toolDidChangeMouseLPoint(QPointF point)
{
    // m_owner is a QPointer and turns null when the owner is destroyed, so late reports are
    // dropped.
    if (m_owner)
        m_owner->toolDidChangeMouseLPoint(point);
}

void WindowToolsController::setToolsView(QLDocumentScreenView* view)
{
    m_controller->setToolsView(view);
}

void WindowToolsController::setupDefaultTool()
{
    m_controller->setupDefaultTool();
}

void WindowToolsController::recreateCurrentTool()
{
    m_controller->recreateCurrentTool();
}

void WindowToolsController::finishCurrentTool()
{
    m_controller->finishCurrentTool();
}

void WindowToolsController::changeTool(int toolId)
{
    m_controller->changeTool(int64_t(toolId));
}

void WindowToolsController::changeToolForKeyCode(uint16_t keyCode)
{
    m_controller->changeToolForKeyCode(QChar(keyCode));
}

void InstallWindowToolsController()
{
    DocumentToolsController::setFactory(
        [](QLPDocumentViewController* owner) { return std::make_unique<WindowToolsController>(owner); });
}
