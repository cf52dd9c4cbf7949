#pragma once

#include "platform/appkit/Cursor.h"
#include "platform/appkit/Responder.h"
#include "platform/appkit/ToolEvent.h"

#include <QPointF>
#include <QPointer>
#include <QVariantMap>

#include <cstdint>
#include <memory>

class Layer;
#include "app/view/QLDocumentScreenView.h"
class QLDocumentScrollView;
class QLTool;
class StdFrame;

// What a tool tells the tools controller.
class QLToolDelegate {
public:
    virtual ~QLToolDelegate();
    // The new mouse point in active-layer coordinates (x = h, y = v).
    virtual void toolDidChangeMouseLPoint(QLTool* tool, QPointF point) = 0;
    virtual void toolDidFinish(QLTool* tool) = 0;
};

// A tool that takes a creation dictionary from the tools controller.
class QLParametrizedTool {
public:
    virtual ~QLParametrizedTool();
    virtual QVariantMap parameters() const = 0;
    virtual void setParameters(const QVariantMap& parameters) = 0;
};

// The base of every tool of a document window: a responder that the drawing view splices into
// the chain after itself, and the receiver of the view's mouse-downs, moves, enter and exit
// events and modifier changes. It works on the document of the window's frame.
class QLTool : public Responder, public std::enable_shared_from_this<QLTool> {
public:
    explicit QLTool(QLDocumentScreenView* view = nullptr, StdFrame* frame = nullptr);
    ~QLTool() override;

    QLDocumentScreenView* view() const { return m_view.data(); }
    StdFrame* frame() const { return m_frame; }
    int64_t toolId() const { return m_toolId; }
    virtual void setToolId(int64_t id) { m_toolId = id; }
    // The id that stands for the tool's family; the id itself here.
    virtual int64_t toolType() const { return m_toolId; }
    virtual bool supportsToolId(int64_t id) const { return id == m_toolId; }
    QLToolDelegate* delegate() const { return m_delegate; }
    void setDelegate(QLToolDelegate* delegate) { m_delegate = delegate; }
    const ToolEvent& initialEvent() const { return m_initialEvent; }
    void setInitialEvent(const ToolEvent& event) { m_initialEvent = event; }
    bool mouseEntered() const { return m_mouseEntered; }
    void setMouseEntered(bool entered) { m_mouseEntered = entered; }
    // Whether the tool is using held keys itself (the letter keys then change no tool).
    virtual bool isKeyEventProcessingActive() const { return false; }

    // Whether the tool wants this mouse-down: never with Control held.
    virtual bool canDoItsStuff(const ToolEvent& event);
    // Runs the tool's whole interaction for a mouse-down, its modal loop included; answers
    // whether the drawing changed. The base records the event as the initial event.
    virtual bool doItsStuff(const ToolEvent& event);
    // Gives the view the keyboard and takes the mouse's place afresh.
    virtual void activate();
    virtual void finish() { }
    virtual void processMouseMoveEvent(const ToolEvent&) { }
    virtual void flagsChanged(const ToolEvent&) { }
    // Calls handleMouseEntered once until the next exit.
    void mouseEntered(const ToolEvent& event);
    // Only after an enter: clears the mark and calls handleMouseExited.
    void mouseExited(const ToolEvent& event);
    virtual void handleMouseEntered(const ToolEvent& event);
    virtual void handleMouseExited(const ToolEvent& event);

    // The tool's cursor for the modifiers; none here.
    virtual Cursor currentCursorForFlagModifiers(quint64 flags);
    // Sets the scroll view's document cursor when it differs from the one set.
    void setupViewCursor(const Cursor& cursor);
    // With no event: the mouse now and the modifiers held now.
    virtual void updateCursorWithEvent(const ToolEvent* event);
    // Whether another window in front of the view's covers the mouse.
    bool mouseIsOverOtherWindow() const;

    bool initialEventHasShiftModifier() const { return m_initialEvent.hasShiftModifier(); }
    bool initialEventHasOptionModifier() const { return m_initialEvent.hasOptionModifier(); }
    bool initialEventHasControlModifier() const { return m_initialEvent.hasControlModifier(); }
    bool initialEventHasCommandModifier() const { return m_initialEvent.hasCommandModifier(); }

    QLDocumentScrollView* enclosingScrollView() const;
    // The origin of the scroll view's visible part; zero without a scroll view.
    QPointF scrollOffset() const;
    // The mouse on the screen in the view's coordinates.
    QPointF currentMousePoint() const;
    // currentMousePoint on whole pixels, in the active layer's coordinates (x = h, y = v).
    QPointF currentMouseLPoint() const;
    // The active layer of the frame's document, asked each time; none without one.
    Layer* activeLayer() const;

    // Follows the keyboard window's changes; mouse moves reach the tool through the view.
    virtual void enableMouseMovementsProcessing();
    virtual void disableMouseMovementsProcessing();
    virtual void windowDidBecomeKey() { }
    virtual void windowDidResignKey() { }

private:
    QPointer<QLDocumentScreenView> m_view;
    StdFrame* m_frame;
    int64_t m_toolId = 0;
    QLToolDelegate* m_delegate = nullptr;
    ToolEvent m_initialEvent;
    bool m_mouseEntered = false;
    bool m_observingWindow = false;
};
