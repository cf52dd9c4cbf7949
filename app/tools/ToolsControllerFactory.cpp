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
