/*
 * Draws one guide line and offers it for dragging while Command and Option are held. When the
 * pointer enters, a monitor for modifier changes is installed, and it pushes or pops the resize
 * cursor as the keys change; leaving removes both. A left press with both keys down goes to the
 * delegate, and other left presses are forwarded to the widget set to receive them. A flag keeps
 * cursor pushes and pops in balance.
 */
#include "app/view/QLGuideView.h"

#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/CursorService.h"
#include "platform/appkit/EventSource.h"
#include "platform/appkit/KeyboardMap.h"
#include "platform/appkit/ModifierKeysProvider.h"
#include "platform/appkit/ToolEvent.h"

#include <QCoreApplication>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>

QLGuideViewDelegate::~QLGuideViewDelegate() = default;

QLGuideView::QLGuideView(
    bool isVertical, const QColor& color, QLGuideViewDelegate* delegate, QWidget* parent)
    : QWidget(parent)
    , m_vertical(isVertical)
    , m_color(color)
    , m_delegate(delegate)
{
    setObjectName(isVertical ? QStringLiteral("verticalGuide") : QStringLiteral("horizontalGuide"));
    setAttribute(Qt::WA_NoSystemBackground);
}

QLGuideView::~QLGuideView()
{
    // The monitor's callback captures this object, so it must not outlive it.
    removeFlagsChangedMonitor();
    if (m_didPushCursor)
        AppKitServices::cursors().pop();
}

bool QLGuideView::isGuideMoveEvent(QPointF point, quint64 modifierFlags) const
{
    const quint64 both = ModifierFlag::Command | ModifierFlag::Option;
    // Both bits must be set: Command alone fails, while Shift held in addition makes no
    // difference.
    return QRectF(rect()).contains(point) && (modifierFlags & both) == both;
}

void QLGuideView::pushCursor()
{
    // Flag changes can arrive repeatedly during one gesture; a second push would need a second
    // pop.
    if (m_didPushCursor)
        return;
    AppKitServices::cursors().push(m_vertical ? Cursor::resizeLeftRight() : Cursor::resizeUpDown());
    m_didPushCursor = true;
}

void QLGuideView::popCursor()
{
    if (!m_didPushCursor)
        return;
    AppKitServices::cursors().pop();
    m_didPushCursor = false;
}

void QLGuideView::mouseEntered(quint64 modifierFlags)
{
    m_mouseInside = true;
    installFlagsChangedMonitor();
    // Zero is also what an event without modifier information carries, so the current key state is
    // asked for instead.
    if (modifierFlags == 0)
        modifierFlags = AppKitServices::modifierKeys().currentModifierFlags();
    // The centre stands in for the pointer, which is known to be inside, so the modifiers decide.
    if (isGuideMoveEvent(QPointF(width() / 2.0, height() / 2.0), modifierFlags))
        pushCursor();
}

void QLGuideView::mouseExited()
{
    m_mouseInside = false;
    removeFlagsChangedMonitor();
    popCursor();
}

void QLGuideView::flagsChanged(quint64 modifierFlags)
{
    const bool gesture
        = m_mouseInside && isGuideMoveEvent(QPointF(width() / 2.0, height() / 2.0), modifierFlags);
    if (gesture)
        pushCursor();
    else
        popCursor();
}

void QLGuideView::mouseDown(const ToolEvent& event)
{
    const QPointF point = event.locationInView(this);
    if (m_delegate && isGuideMoveEvent(point, event.modifierFlags()))
        m_delegate->dragExistingGuide(this, event);
    // The cursor is taken back whether or not a drag was started.
    popCursor();
}

void QLGuideView::installFlagsChangedMonitor()
{
    if (m_flagsChangedEventHandler)
        return;
    m_flagsChangedEventHandler
        = AppKitServices::eventSource().addLocalMonitor(EventMasks::FlagsChanged,
            [this](const ToolEvent& event) { flagsChanged(event.modifierFlags()); });
}

void QLGuideView::removeFlagsChangedMonitor()
{
    // A handler of 0 means that no monitor is installed, which makes repeated calls harmless.
    if (!m_flagsChangedEventHandler)
        return;
    AppKitServices::eventSource().removeLocalMonitor(m_flagsChangedEventHandler);
    m_flagsChangedEventHandler = 0;
}

void QLGuideView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(QPen(m_color, 1));
    if (m_vertical) {
        const double x = width() / 2.0;
        painter.drawLine(QPointF(x, 0), QPointF(x, height()));
    } else {
        const double y = height() / 2.0;
        painter.drawLine(QPointF(0, y), QPointF(width(), y));
    }
}

void QLGuideView::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    mouseEntered(modifierFlagsFromQt(event->modifiers()));
}

void QLGuideView::leaveEvent(QEvent* event)
{
    mouseExited();
    QWidget::leaveEvent(event);
}

void QLGuideView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    QWidget* top = window();
    // The position is given relative to the top-level window; mouseDown converts it back with
    // locationInView.
    ToolEvent e = ToolEvent::mouse(EventType::LeftMouseDown, mapTo(top, event->position()),
        modifierFlagsFromQt(event->modifiers()), 0, top);
    e.setScreenLocation(event->globalPosition());
    const QPointF point = event->position();
    if (isGuideMoveEvent(point, e.modifierFlags())) {
        event->accept();
        mouseDown(e);
    } else {
        // The drawing below takes the click.
        popCursor();
        if (m_passThrough) {
            // Converted through global coordinates, so the two widgets need no common parent.
            const QPointF at = m_passThrough->mapFromGlobal(mapToGlobal(event->position()));
            QMouseEvent forwarded(event->type(), at, event->globalPosition(), event->button(),
                event->buttons(), event->modifiers());
            // sendEvent delivers before it returns, so the event can live on the stack.
            QCoreApplication::sendEvent(m_passThrough, &forwarded);
        }
        // Accepted even when forwarded; otherwise Qt would offer the press to the parent widget as
        // well.
        event->accept();
    }
}
