#pragma once

#include "app/tools/framework/QLToolsController.h"

#include <memory>

class QLDocumentScreenView;

// The tools controller of a document view controller: reads the tool variants from
// "DraftingTools", answers to the delegate, and installs the default tool in the view.
std::unique_ptr<QLToolsController> MakeToolsController(
    QLDocumentScreenView* toolsView, QLToolsControllerDelegate* delegate);
