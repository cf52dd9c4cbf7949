#pragma once

#include "app/tools/framework/QLToolsController.h"
#include "app/view/DocumentWindowServices.h"

#include <QPointer>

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
    explicit WindowToolsController(QLPDocumentViewController* owner = nullptr);

    QLToolsController& controller() { return *m_controller; }

    void setToolsView(QLDocumentScreenView* view) override;
    void setupDefaultTool() override;
    void recreateCurrentTool() override;
    void finishCurrentTool() override;
    void changeTool(int toolId) override;
    void changeToolForKeyCode(uint16_t keyCode) override;
    bool runOriginDraggingTool(const ToolEvent& event) override;
    void changeToolWithParameters(int toolId, const QVariantMap& parameters) override;

    // The window's cursor read-out shows the position.
    void toolDidChangeMouseLPoint(QPointF point) override;

private:
    std::unique_ptr<QLToolsController> m_controller;
    QPointer<QLPDocumentViewController> m_owner;
};

// Gives every document window from now on a WindowToolsController.
void InstallWindowToolsController();
