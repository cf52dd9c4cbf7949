#pragma once

#include "app/view/QLPanelContainerViewController.h"

#include <QString>

#include <cstdint>
#include <optional>

// The tool-options bar above the drawing: it presents the options panel of the window's
// current tool and empties itself for a tool without options. It follows every
// "DocumentToolDidChange".
class QLToolsPropertiesContainerViewController : public QLPanelContainerViewController {
    Q_OBJECT

public:
    explicit QLToolsPropertiesContainerViewController(QWidget* view, QObject* parent = nullptr);

    // "parallelTool" (43), "regularPolygon" (44), "starTool" (46), else none.
    static std::optional<QString> segueIdentifierForToolType(int64_t toolType);

    void setGlobalContextDataSource(QLPDocumentGlobalContextDataSource* dataSource) override;
    // Re-decides the panel from the current tool; nothing without a context or a tool.
    void updateContainerIfNeeded() override;
};
