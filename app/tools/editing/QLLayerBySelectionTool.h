#pragma once

#include "app/view/QLTool.h"

// Makes the layer of a shape clicked on another visible layer the active one and selects the
// shape there.
class QLLayerBySelectionTool : public QLTool {
public:
    QLLayerBySelectionTool(QLDocumentScreenView* view = nullptr, StdFrame* frame = nullptr);

    int64_t toolType() const override { return 2; }
    bool supportsToolId(int64_t id) const override { return id == 2; }
    Cursor currentCursorForFlagModifiers(quint64 flags) override;
    void cancelOperation();
    void activate() override;
    void finish() override;
    void processMouseMoveEvent(const ToolEvent& event) override;
    bool doItsStuff(const ToolEvent& event) override;
};
