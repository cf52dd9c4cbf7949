#pragma once

#include "app/view/QLTool.h"

// Aligns the selection to one clicked reference shape or, when Control was held as the tool
// was chosen, to a clicked point, and ends.
class QLAlignmentTool : public QLTool {
public:
    using QLTool::QLTool;

    bool supportsToolId(int64_t id) const override { return id >= 1000 && id <= 1005; }
    // The alignment flags of a tool id; 0 for an id that names none.
    static int32_t flagsForToolId(int64_t id);

    void activate() override;
    void finish() override;
    bool doItsStuff(const ToolEvent& event) override;
    void processMouseMoveEvent(const ToolEvent& event) override;
    void handleMouseEntered(const ToolEvent& event) override;
    void handleMouseExited(const ToolEvent& event) override;
    void enableMouseMovementsProcessing() override;
    void disableMouseMovementsProcessing() override;

    bool alignmentUseRefPoint() const { return m_useRefPoint; }
    void setAlignmentUseRefPoint(bool use) { m_useRefPoint = use; }

private:
    void finishTool();

    bool m_useRefPoint = false;
};

// Makes the tools controller build the alignment and distribute-on-line tools.
void RegisterAlignmentTools();
