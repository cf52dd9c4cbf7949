#pragma once

#include "app/tools/framework/QLToolsController.h"
#include "app/view/DocumentWindowServices.h"

#include <memory>

class QLDocumentScreenView;

// The tools controller of a document view controller: reads the tool variants from
// "DraftingTools", answers to the delegate, and installs the default tool in the view.
std::unique_ptr<QLToolsController> MakeToolsController(
    QLDocumentScreenView* toolsView, QLToolsControllerDelegate* delegate);

// The document window's tools controller: the framework's controller behind the window's
// interface, with the window as its delegate.
class WindowToolsController : public DocumentToolsController, public QLToolsControllerDelegate {
public:
    WindowToolsController();

    QLToolsController& controller() { return *m_controller; }

    void setToolsView(QLDocumentScreenView* view) override;
    void setupDefaultTool() override;
    void recreateCurrentTool() override;
    void finishCurrentTool() override;
    void changeTool(int toolId) override;
    void changeToolForKeyCode(uint16_t keyCode) override;

    // The cursor read-out that shows the position comes with the window's working aids.
    void toolDidChangeMouseLPoint(QPointF) override { }

private:
    std::unique_ptr<QLToolsController> m_controller;
};

// Gives every document window from now on a WindowToolsController.
void InstallWindowToolsController();
