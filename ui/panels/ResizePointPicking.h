#pragma once

#include "engine/actions/TestPtInHandleAction.h"
#include "engine/geometry/CoordPoint.h"

#include <functional>
#include <optional>

class Layer;
class QPushButton;
class QLPDocumentGlobalContextDataSource;
class QLSelectResizePtToolSelectionDelegate;
class QObject;

// The resize-point tool run from a panel's reference-point button: the button starts the tool
// (or stops it while it runs), follows whether it runs, and the tool reports its click to the
// panel.
class ResizePointPicking {
public:
    static constexpr int kResizePointToolId = 7;

    // owner keys the panel's observation of tool changes; the functions answer the panel's
    // context and button when asked.
    ResizePointPicking(QObject* owner, QLSelectResizePtToolSelectionDelegate* delegate,
        std::function<QLPDocumentGlobalContextDataSource*()> context,
        std::function<QPushButton*()> button);

    // The button was pressed.
    void toggle();
    // Checks the button while the tool runs and hands the tool the delegate; stops following
    // the tools once it has ended.
    void toolDidChange();
    // The panel stopped observing: tool changes are followed again on the next toggle.
    void forgetObservation() { m_observing = false; }

    // The handle of a selected shape at the point; none, with a beep, when there is none.
    static std::optional<HandleHitQuery> HandleAt(Layer* layer, const CoordPoint& point);

private:
    QObject* m_owner;
    QLSelectResizePtToolSelectionDelegate* m_delegate;
    std::function<QLPDocumentGlobalContextDataSource*()> m_context;
    std::function<QPushButton*()> m_button;
    bool m_observing = false;
};
