/*
 * Gives document-window tools their common behaviour: tracking whether the mouse is inside the
 * view, setting the scroll view's cursor, converting the mouse position to view and layer
 * coordinates, and watching the window gain or lose key status. Enter and exit events pass through
 * one shared flag, which activation also sets from the mouse's actual place. The view is held by a
 * weak pointer, so the methods that use it check for null first. A subclass changes its cursor by
 * overriding currentCursorForFlagModifiers, which both the enter handler and updateCursorWithEvent
 * consult.
 */
#include "app/view/QLTool.h"

#include "app/view/QLDocumentScreenView.h"
#include "app/view/QLDocumentScrollView.h"
#include "engine/document/CDocument.h"
#include "engine/document/Layer.h"
#include "engine/document/StdFrame.h"
#include "engine/geometry/CSurfaceManager.h"
#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/CursorService.h"
#include "platform/appkit/EventSource.h"
#include "platform/appkit/ModifierKeysProvider.h"
#include "platform/appkit/PlatformNotificationCenter.h"
#include "platform/appkit/WindowNotifications.h"
#include "platform/appkit/WindowTracker.h"

QLToolDelegate::~QLToolDelegate() = default;
QLParametrizedTool::~QLParametrizedTool() = default;

QLTool::QLTool(QLDocumentScreenView* view, StdFrame* frame)
    : m_view(view)
    , m_frame(frame)
{
}

QLTool::~QLTool()
{
    // The registered callbacks capture this, so a registration that outlived the tool would call
    // into a destroyed object.
    if (m_observingWindow)
        AppKitServices::notificationCenter().removeObserver(this);
}

bool QLTool::canDoItsStuff(const ToolEvent& event)
{
    return !event.hasControlModifier();
}

bool QLTool::doItsStuff(const ToolEvent& event)
{
    // The initialEventHas... queries read this copy. An override that neither calls the base nor
    // setInitialEvent leaves them answering for an earlier mouse-down.
    m_initialEvent = event;
    return false;
}

void QLTool::activate()
{
    QLDocumentScreenView* v = view();
    if (!v)
        return;
    v->setFocus(Qt::OtherFocusReason);
    // The bounds test alone would count the mouse as inside even where another window covers the
    // view. The flag is set directly here, so handleMouseEntered and handleMouseExited do not run
    // on activation.
    if (mouseIsOverOtherWindow())
        m_mouseEntered = false;
    else
        m_mouseEntered = QRectF(v->boundsOrigin(), v->size()).contains(currentMousePoint());
    if (m_mouseEntered)
        updateCursorWithEvent(nullptr);
}

void QLTool::mouseEntered(const ToolEvent& event)
{
    // If activate() already found the mouse inside, the enter event that follows stops here and
    // handleMouseEntered is not called.
    if (m_mouseEntered)
        return;
    m_mouseEntered = true;
    handleMouseEntered(event);
}

void QLTool::mouseExited(const ToolEvent& event)
{
    if (!m_mouseEntered)
        return;
    m_mouseEntered = false;
    handleMouseExited(event);
}

void QLTool::handleMouseEntered(const ToolEvent& event)
{
    setupViewCursor(currentCursorForFlagModifiers(event.modifierFlags()));
}

void QLTool::handleMouseExited(const ToolEvent&)
{
    setupViewCursor(Cursor());
}

Cursor QLTool::currentCursorForFlagModifiers(quint64)
{
    return Cursor();
}

void QLTool::setupViewCursor(const Cursor& cursor)
{
    QLDocumentScrollView* scroll = enclosingScrollView();
    if (!scroll)
        return;
    CursorService& cursors = AppKitServices::cursors();
    if (cursors.viewCursor(scroll) != cursor)
        cursors.setViewCursor(scroll, cursor);
}

void QLTool::updateCursorWithEvent(const ToolEvent* event)
{
    QLDocumentScreenView* v = view();
    if (!v)
        return;
    QPointF location;
    quint64 flags = 0;
    if (event) {
        location = v->convertPointFromEvent(*event);
        flags = event->modifierFlags();
    } else {
        location = currentMousePoint();
        flags = AppKitServices::modifierKeys().currentModifierFlags();
    }
    // The rectangle starts at boundsOrigin rather than zero because the location is in the view's
    // own coordinates. Outside it, the cursor goes back to the default.
    if (QRectF(v->boundsOrigin(), v->size()).contains(location))
        setupViewCursor(currentCursorForFlagModifiers(flags));
    else
        setupViewCursor(Cursor());
}

bool QLTool::mouseIsOverOtherWindow() const
{
    QLDocumentScreenView* v = view();
    if (!v)
        return false;
    return AppKitServices::windowTracker().isMouseOverOtherWindow(
        v->window(), AppKitServices::eventSource().mouseLocation());
}

QLDocumentScrollView* QLTool::enclosingScrollView() const
{
    QLDocumentScreenView* v = view();
    return v ? v->enclosingScrollView() : nullptr;
}

QPointF QLTool::scrollOffset() const
{
    QLDocumentScrollView* scroll = enclosingScrollView();
    return scroll ? scroll->documentVisibleRect().topLeft() : QPointF();
}

QPointF QLTool::currentMousePoint() const
{
    QLDocumentScreenView* v = view();
    if (!v)
        return {};
    return v->convertFromWidget(v->mapFromGlobal(AppKitServices::eventSource().mouseLocation()));
}

QPointF QLTool::currentMouseLPoint() const
{
    const QPointF p = currentMousePoint();
    // CPoint takes the vertical value first: a mouse at x = 10, y = 20 becomes v = 20, h = 10, and
    // is returned as (10, 20) when there is no active layer to convert it.
    const CPoint pixel(RoundToSurface(float(p.y())), RoundToSurface(float(p.x())));
    Layer* layer = activeLayer();
    if (!layer)
        return QPointF(pixel.h, pixel.v);
    const CoordPoint model = layer->SurfaceToModelPoint(pixel);
    return QPointF(model.h, model.v);
}

Layer* QLTool::activeLayer() const
{
    if (!m_frame || !m_frame->GetDocument())
        return nullptr;
    return m_frame->GetDocument()->GetActiveLayer();
}

void QLTool::enableMouseMovementsProcessing()
{
    QLDocumentScreenView* v = view();
    if (!v)
        return;
    v->setMouseTracking(true);
    PlatformNotificationCenter& center = AppKitServices::notificationCenter();
    // Dropping earlier registrations first keeps a repeated call from delivering each notification
    // twice.
    center.removeObserver(this);
    // The window is read once, so a view moved to another window needs this method called again.
    const QWidget* window = v->window();
    center.addObserver(this, WindowNotification::DidBecomeKey, window,
        [this](const PlatformNotification&) { windowDidBecomeKey(); });
    center.addObserver(this, WindowNotification::DidResignKey, window,
        [this](const PlatformNotification&) { windowDidResignKey(); });
    m_observingWindow = true;
}

void QLTool::disableMouseMovementsProcessing()
{
    // Unregistering does not depend on the view, so it still happens after the view is gone.
    if (m_observingWindow)
        AppKitServices::notificationCenter().removeObserver(this);
    m_observingWindow = false;
    if (QLDocumentScreenView* v = view())
        v->setMouseTracking(false);
}
