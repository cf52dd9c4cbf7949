#include "app/view/QLTool.h"

QLTool::~QLTool() = default;

bool QLTool::canDoItsStuff(const ToolEvent& event)
{
    return !event.hasControlModifier();
}

bool QLTool::doItsStuff(const ToolEvent& event)
{
    m_initialEvent = event;
    return false;
}

void QLTool::mouseEntered(const ToolEvent& event)
{
    if (m_mouseInside)
        return;
    m_mouseInside = true;
    mouseDidEnter(event);
}

void QLTool::mouseExited(const ToolEvent& event)
{
    if (!m_mouseInside)
        return;
    m_mouseInside = false;
    mouseDidExit(event);
}
