#pragma once

#include "platform/appkit/Responder.h"
#include "platform/appkit/ToolEvent.h"

#include <QPointF>

// The base of every tool as the drawing view sees it: a responder that the view splices into
// the chain after itself, and the receiver of the view's mouse-downs, moves, enter and exit
// events and modifier changes.
class QLTool : public Responder {
public:
    ~QLTool() override;

    virtual int toolId() const = 0;
    virtual void activate() { }
    virtual void finish() { }

    // Whether the tool wants this mouse-down: never with Control held.
    virtual bool canDoItsStuff(const ToolEvent& event);
    // Runs the tool's whole interaction for a mouse-down, its modal loop included; answers
    // whether the drawing changed. The base records the event as the initial event.
    virtual bool doItsStuff(const ToolEvent& event);
    virtual void processMouseMoveEvent(const ToolEvent&) { }
    // Marks the mouse inside and calls mouseDidEnter once until the next exit.
    virtual void mouseEntered(const ToolEvent& event);
    // Only after an enter: clears the mark and calls mouseDidExit.
    virtual void mouseExited(const ToolEvent& event);
    virtual void flagsChanged(const ToolEvent&) { }

    // The last mouse position in the drawing view's coordinates.
    QPointF currentMouseLPoint() const { return m_currentMouseLPoint; }
    const ToolEvent& initialEvent() const { return m_initialEvent; }
    bool isMouseInside() const { return m_mouseInside; }

protected:
    virtual void mouseDidEnter(const ToolEvent&) { }
    virtual void mouseDidExit(const ToolEvent&) { }
    void setCurrentMouseLPoint(QPointF p) { m_currentMouseLPoint = p; }

private:
    ToolEvent m_initialEvent;
    QPointF m_currentMouseLPoint;
    bool m_mouseInside = false;
};
