#include "app/tools/ToolsControllerFactory.h"

#include "app/tools/QLPToolsDraftingDataSource.h"

std::unique_ptr<QLToolsController> MakeToolsController(
    QLDocumentScreenView* toolsView, QLToolsControllerDelegate* delegate)
{
    auto controller = std::make_unique<QLToolsController>(&QLPToolsDraftingDataSource::sharedInstance());
    controller->setDelegate(delegate);
    controller->setToolsView(toolsView);
    return controller;
}

WindowToolsController::WindowToolsController()
    : m_controller(MakeToolsController(nullptr, this))
{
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
        [](QLPDocumentViewController*) { return std::make_unique<WindowToolsController>(); });
}
