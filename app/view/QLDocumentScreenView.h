#pragma once

#include "app/view/QLDocumentView.h"
#include "platform/appkit/DragDropTarget.h"
#include "platform/appkit/Responder.h"
#include "platform/appkit/ToolEvent.h"

#include <memory>

class DocumentFrame;
class QLCDocumentScreenView;
class QLTool;
class StdFrame;
class UserInterfaceItem;

// The drawing view in the document window: hosts the engine screen view, routes mouse-downs
// to the current tool and the engine, turns arrow keys into move actions and other keys into
// key bindings, forwards the Edit and View actions and their validation to the engine, and
// accepts drops (copy only). The current tool follows the view in the responder chain.
class QLDocumentScreenView : public QLDocumentView, public Responder, public DraggingDestination {
    Q_OBJECT

public:
    explicit QLDocumentScreenView(QWidget* parent = nullptr);
    ~QLDocumentScreenView() override;

    QLCDocumentScreenView* engineView() const;

    QLTool* currentTool() const { return m_currentTool.get(); }
    // Splices the tool into the chain right after the view; none takes the old one out.
    void setCurrentTool(std::shared_ptr<QLTool> tool);
    // The hosted engine view's frame; the engine view must be attached.
    StdFrame* frameContext() const;

    // --- Queries answered by the engine view

    bool isExpandContractAvailable() const;
    bool isMoveAvailable() const;
    bool isRotateFlipAvailable() const;
    bool isEditDatumAvailable() const;
    bool isStandardRulers() const;
    bool gridLinesVisible() const;
    bool pageBreaksVisible() const;
    bool isCrossCursorActive() const;
    bool isSnapToObjectsActive() const;
    bool isSmartSnapActive() const;
    bool isSnapToGuidesActive() const;
    bool isAngleSnapActive(int16_t code) const;
    bool isGridSnapActive(int16_t code) const;
    bool isBorderPositionActive(int16_t code) const;
    bool isGridTypeActive(int16_t code) const;

    // --- Events as tool events

    void mouseDown(const ToolEvent& event);
    void mouseMoved(const ToolEvent& event);
    void mouseEntered(const ToolEvent& event);
    void mouseExited(const ToolEvent& event);
    void flagsChanged(const ToolEvent& event);
    void keyDown(const ToolEvent& event);
    void rightMouseUp(const ToolEvent& event);

    std::optional<bool> validateMenuItem(UserInterfaceItem& item) override;
    std::optional<bool> validateToolbarItem(UserInterfaceItem& item) override;

    // --- Dropping

    // Whether the drag carries something the view takes.
    bool isAcceptableDrag(DraggingInfo& info) const;
    unsigned draggingEntered(DraggingInfo& info) override;
    bool prepareForDragOperation(DraggingInfo& info) override;
    bool performDragOperation(DraggingInfo& info) override;
    QStringList registeredDraggedTypes() const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    // Ctrl with the wheel zooms about the pointer; the wheel alone scrolls.
    void wheelEvent(QWheelEvent* event) override;

private:
    void forward(const char* selector, void (QLCDocumentScreenView::*command)(const ActionSender&));
    ToolEvent mouseEventFrom(EventType type, const QMouseEvent& event) const;

    std::shared_ptr<QLTool> m_currentTool;
    DragDropTarget m_dropTarget;
};
