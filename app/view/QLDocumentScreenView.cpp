/*
 * Turns input on the drawing widget into calls on the current tool and the engine view. Mouse and
 * key events are rewritten as ToolEvents, then pass to methods that choose between tool and
 * engine. Named actions take a second path: the constructor registers each under its selector, and
 * the handler looks up the engine view when the action runs. An engine view may therefore be
 * attached or replaced after construction; without one these actions do nothing and the queries
 * answer false. Changing the tool also relinks the responder chain, so both have to change
 * together.
 */
#include "app/view/QLDocumentScreenView.h"

#include "app/view/QLCDocumentScreenView.h"
#include "app/view/QLTool.h"
#include "platform/appkit/ActionDispatcher.h"
#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/KeyCodes.h"
#include "platform/appkit/KeyboardMap.h"
#include "platform/appkit/Pasteboard.h"
#include "platform/appkit/PasteboardImage.h"
#include "platform/appkit/PasteboardRichText.h"
#include "platform/appkit/PasteboardTypes.h"
#include "platform/appkit/UserInterfaceItem.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

QLDocumentScreenView::QLDocumentScreenView(QWidget* parent)
    : QLDocumentView(parent)
    , m_dropTarget(this, this)
{
    setObjectName(QStringLiteral("documentView"));
    // Key events need focus, which the view accepts by click as well as by Tab.
    setFocusPolicy(Qt::StrongFocus);
    // Qt no longer clears the background before a paint, so painting has to cover each exposed
    // pixel or old content shows through.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setResponderWidget(this);
    // isAcceptableDrag tests against the same list, so a type added to registeredDraggedTypes
    // takes effect in both places.
    m_dropTarget.registerForDraggedTypes(registeredDraggedTypes());

    using V = QLCDocumentScreenView;
    forward("copy:", &V::copy);
    forward("cut:", &V::cut);
    // Registered by hand because the engine's paste takes a second argument. It is true for an
    // alternate menu item and false when the sender has no item, so the alternate form of Paste
    // ends in the same call as pasteUnscaled:.
    Responder::addAction(QStringLiteral("paste:"), [this](const ActionSender& sender) {
        if (QLCDocumentScreenView* engine = engineView())
            engine->paste(sender, sender.item() && sender.item()->isAlternate());
    });
    Responder::addAction(QStringLiteral("pasteUnscaled:"), [this](const ActionSender& sender) {
        if (QLCDocumentScreenView* engine = engineView())
            engine->paste(sender, true);
    });
    // The three delete names share one command, so the direction of the delete makes no
    // difference.
    forward("delete:", &V::deleteSelection);
    forward("deleteForward:", &V::deleteSelection);
    forward("deleteBackward:", &V::deleteSelection);
    forward("duplicate:", &V::duplicate);
    forward("duplicateWithoutOffset:", &V::duplicateWithoutOffset);
    forward("duplicateUnlocked:", &V::duplicateUnlocked);
    forward("duplicateUnlockedWithoutOffset:", &V::duplicateUnlockedWithoutOffset);
    forward("selectAll:", &V::selectAll);
    forward("selectNone:", &V::selectNone);
    // keyDown performs these four names for the arrow keys, so the spelling here has to match the
    // strings there.
    forward("moveUp:", &V::moveUp);
    forward("moveDown:", &V::moveDown);
    forward("moveLeft:", &V::moveLeft);
    forward("moveRight:", &V::moveRight);
    forward("zoomIn:", &V::zoomIn);
    forward("zoomOut:", &V::zoomOut);
    forward("zoom1To1:", &V::zoom1To1);
    forward("restorePreviousZoom:", &V::restorePreviousZoom);
    forward("onHomeView:", &V::onHomeView);
    forward("showHideGuideLines:", &V::showHideGuideLines);
    forward("smooth:", &V::smooth);
    forward("unsmooth:", &V::unsmooth);
    forward("showArea:", &V::showArea);
    forward("hideArea:", &V::hideArea);
    forward("showPerimeter:", &V::showPerimeter);
    forward("hidePerimeter:", &V::hidePerimeter);
}

QLDocumentScreenView::~QLDocumentScreenView() = default;

// Binds an action name to an engine command through a pointer to member. The engine view is
// fetched inside the handler, not captured here, so no stale pointer is kept when the hosted view
// changes.
void QLDocumentScreenView::forward(
    const char* selector, void (QLCDocumentScreenView::*command)(const ActionSender&))
{
    Responder::addAction(
        QString::fromLatin1(selector), [this, command](const ActionSender& sender) {
            if (QLCDocumentScreenView* engine = engineView())
                (engine->*command)(sender);
        });
}

QLCDocumentScreenView* QLDocumentScreenView::engineView() const
{
    // Gives null both when nothing is hosted and when the hosted view is of another type, so
    // callers test the result before use.
    return dynamic_cast<QLCDocumentScreenView*>(cDocumentView());
}

StdFrame* QLDocumentScreenView::frameContext() const
{
    QLCDocumentScreenView* engine = engineView();
    return engine ? engine->frame() : nullptr;
}

// Relinks the chain as well as storing the tool. With view -> A -> window, setting B gives view ->
// B -> window, and setting null gives view -> window. Passing the current tool again leaves the
// chain as it was.
void QLDocumentScreenView::setCurrentTool(std::shared_ptr<QLTool> tool)
{
    // Holds the outgoing tool until the end of the method, because its next responder is still
    // needed below.
    std::shared_ptr<QLTool> old = std::move(m_currentTool);
    m_currentTool = std::move(tool);
    if (m_currentTool) {
        // Read before the view's own link is overwritten. With an old tool in place the view's
        // next responder is that tool, so taking it from the view would leave the old tool in the
        // chain.
        Responder* next = old ? old->nextResponder() : nextResponder();
        setNextResponder(m_currentTool.get());
        m_currentTool->setNextResponder(next);
    } else if (old) {
        setNextResponder(old->nextResponder());
    }
}

// --- Queries

#define QL_ENGINE_QUERY(name)                                                                      \
    bool QLDocumentScreenView::name() const                                                        \
    {                                                                                              \
        QLCDocumentScreenView* engine = engineView();                                              \
        return engine && engine->name();                                                           \
    }
// The code is handed to the engine unchanged; its range is not checked here.
#define QL_ENGINE_CODE_QUERY(name)                                                                 \
    bool QLDocumentScreenView::name(int16_t code) const                                            \
    {                                                                                              \
        QLCDocumentScreenView* engine = engineView();                                              \
        return engine && engine->name(code);                                                       \
    }

// Each name has to exist on the engine view under the same spelling, since the macro uses it for
// both the method and the call.
QL_ENGINE_QUERY(isExpandContractAvailable)
QL_ENGINE_QUERY(isMoveAvailable)
QL_ENGINE_QUERY(isRotateFlipAvailable)
QL_ENGINE_QUERY(isEditDatumAvailable)
QL_ENGINE_QUERY(isStandardRulers)
QL_ENGINE_QUERY(gridLinesVisible)
QL_ENGINE_QUERY(pageBreaksVisible)
QL_ENGINE_QUERY(isCrossCursorActive)
QL_ENGINE_QUERY(isSnapToObjectsActive)
QL_ENGINE_QUERY(isSmartSnapActive)
QL_ENGINE_QUERY(isSnapToGuidesActive)
QL_ENGINE_CODE_QUERY(isAngleSnapActive)
QL_ENGINE_CODE_QUERY(isGridSnapActive)
QL_ENGINE_CODE_QUERY(isBorderPositionActive)
QL_ENGINE_CODE_QUERY(isGridTypeActive)

#undef QL_ENGINE_QUERY
#undef QL_ENGINE_CODE_QUERY

std::optional<bool> QLDocumentScreenView::validateMenuItem(UserInterfaceItem& item)
{
    QLCDocumentScreenView* engine = engineView();
    // With no engine view the answer is a definite false, not an empty optional.
    return engine ? engine->validateMenuItem(item) : false;
}

std::optional<bool> QLDocumentScreenView::validateToolbarItem(UserInterfaceItem& item)
{
    QLCDocumentScreenView* engine = engineView();
    return engine ? engine->validateToolbarItem(item) : false;
}

// --- Mouse and keys

void QLDocumentScreenView::mouseDown(const ToolEvent& event)
{
    QLCDocumentScreenView* engine = engineView();
    const bool control = event.hasControlModifier();
    QLTool* tool = m_currentTool.get();
    // A Control-click goes to the tool only if the tool says it can handle it; otherwise it falls
    // through to the engine's controlLeftMouseDown. A plain click with a tool set always goes to
    // the tool.
    if (tool && (!control || tool->canDoItsStuff(event))) {
        // The tool may be replaced while its interaction runs: keep it alive until it returns.
        const std::shared_ptr<QLTool> keep = m_currentTool;
        keep->doItsStuff(event);
        // The engine view is looked up again because it may have changed while the tool ran. It
        // gets the press after the tool has finished, not before.
        if ((engine = engineView()))
            engine->mouseDown(event);
        return;
    }
    if (!engine)
        return;
    if (control)
        engine->controlLeftMouseDown(event);
    else
        engine->mouseDown(event);
}

void QLDocumentScreenView::mouseMoved(const ToolEvent& event)
{
    if (m_currentTool)
        m_currentTool->processMouseMoveEvent(event);
}

void QLDocumentScreenView::mouseEntered(const ToolEvent& event)
{
    if (m_currentTool)
        m_currentTool->mouseEntered(event);
}

void QLDocumentScreenView::mouseExited(const ToolEvent& event)
{
    if (m_currentTool)
        m_currentTool->mouseExited(event);
}

void QLDocumentScreenView::flagsChanged(const ToolEvent& event)
{
    if (m_currentTool)
        m_currentTool->flagsChanged(event);
}

void QLDocumentScreenView::rightMouseUp(const ToolEvent& event)
{
    // Goes straight to the engine; the current tool is not asked.
    if (QLCDocumentScreenView* engine = engineView())
        engine->rightMouseUp(event);
}

void QLDocumentScreenView::keyDown(const ToolEvent& event)
{
    const QString chars = event.charactersIgnoringModifiers();
    // Counted in code points, so a character stored as a surrogate pair is still one entry. Empty
    // or longer text skips the arrow test and goes to the key bindings.
    const QList<uint> scalars = chars.toUcs4();
    if (scalars.size() == 1) {
        const char* selector = nullptr;
        switch (scalars.first()) {
        case FunctionKey::UpArrow:
            selector = "moveUp:";
            break;
        case FunctionKey::DownArrow:
            selector = "moveDown:";
            break;
        case FunctionKey::LeftArrow:
            selector = "moveLeft:";
            break;
        case FunctionKey::RightArrow:
            selector = "moveRight:";
            break;
        default:
            break;
        }
        if (selector) {
            // Runs through the action table filled by the constructor, so an arrow key takes the
            // same route to the engine as the named action. The sender is empty because no menu
            // item or control is involved.
            performAction(QString::fromLatin1(selector), ActionSender());
            return;
        }
    }
    AppKitServices::actionDispatcher().interpretKeyEvent(event, this);
}

ToolEvent QLDocumentScreenView::mouseEventFrom(EventType type, const QMouseEvent& event) const
{
    QWidget* top = window();
    // The location is given relative to the top-level window, not this widget: with the view at
    // (200, 50) in the window, a pointer at (10, 5) becomes (210, 55).
    ToolEvent e = ToolEvent::mouse(
        type, mapTo(top, event.position()), modifierFlagsFromQt(event.modifiers()), 0, top);
    e.setScreenLocation(event.globalPosition());
    // Right is 1 and anything else is 0, including a move, for which Qt reports no button.
    e.setButtonNumber(event.button() == Qt::RightButton ? 1 : 0);
    return e;
}

void QLDocumentScreenView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        mouseDown(mouseEventFrom(EventType::LeftMouseDown, *event));
    // Accepted for each button, so Qt does not pass the press on to the parent widget. A right
    // press does nothing more here; the right button acts on release.
    event->accept();
}

void QLDocumentScreenView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton)
        rightMouseUp(mouseEventFrom(EventType::RightMouseUp, *event));
    event->accept();
}

void QLDocumentScreenView::mouseMoveEvent(QMouseEvent* event)
{
    // Moves with a button held are not passed on.
    if (event->buttons() == Qt::NoButton)
        mouseMoved(mouseEventFrom(EventType::MouseMoved, *event));
}

void QLDocumentScreenView::enterEvent(QEnterEvent* event)
{
    QWidget* top = window();
    mouseEntered(
        ToolEvent::mouse(EventType::MouseEntered, mapTo(top, event->position()), 0, 0, top));
}

void QLDocumentScreenView::leaveEvent(QEvent*)
{
    // Qt's leave event carries no position, so the tool gets a null point and should not read a
    // location from it.
    mouseExited(ToolEvent::mouse(EventType::MouseExited, QPointF(), 0, 0, window()));
}

void QLDocumentScreenView::keyPressEvent(QKeyEvent* event)
{
    const ToolEvent e = toolEventFromQtKeyEvent(*event);
    // A modifier key pressed on its own arrives as FlagsChanged and goes to the tool; other keys
    // go to keyDown.
    if (e.type() == EventType::FlagsChanged)
        flagsChanged(e);
    else
        keyDown(e);
    event->accept();
}

void QLDocumentScreenView::keyReleaseEvent(QKeyEvent* event)
{
    const ToolEvent e = toolEventFromQtKeyEvent(*event);
    // Only modifier changes matter on release; other key releases are swallowed by the accept
    // below.
    if (e.type() == EventType::FlagsChanged)
        flagsChanged(e);
    event->accept();
}

void QLDocumentScreenView::wheelEvent(QWheelEvent* event)
{
    const int delta = event->angleDelta().y();
    QLCDocumentScreenView* engine = engineView();
    // A purely horizontal wheel movement has a zero y delta and gives no zoom direction, so it is
    // left to the base class, as is any wheel event without Ctrl or without an engine view.
    if (!(event->modifiers() & Qt::ControlModifier) || delta == 0 || !engine) {
        QLDocumentView::wheelEvent(event);
        return;
    }
    // Only the sign of the delta counts: 120 and 240 both make one zoom-in call, -120 one zoom-out
    // call.
    engine->zoomAtPoint(convertFromWidget(event->position()), delta > 0);
    event->accept();
}

// --- Dropping

QStringList QLDocumentScreenView::registeredDraggedTypes() const
{
    QStringList types {PasteboardTypes::shapes(), PasteboardTypes::string(), PasteboardTypes::rtf(), PasteboardTypes::html(),
        PasteboardTypes::png(), PasteboardTypes::tiff(), PasteboardTypes::jpeg(),
        PasteboardTypes::gif(), PasteboardTypes::bmp(), PasteboardTypes::fileURL(),
        PasteboardTypes::libraryItem(), PasteboardTypes::legacyLibraryItem()};
    // Keeps the first of any type names that coincide, so no type is registered twice.
    types.removeDuplicates();
    return types;
}

// Accepts on the first of three tests that succeeds: a registered type name, a readable image, or
// data conforming to a rich text type. The last two let in drags whose exact type name is not in
// the registered list.
bool QLDocumentScreenView::isAcceptableDrag(DraggingInfo& info) const
{
    Pasteboard& pasteboard = info.draggingPasteboard();
    const QStringList registered = registeredDraggedTypes();
    for (const QString& type : pasteboard.types())
        if (registered.contains(type))
            return true;
    if (pasteboard.canReadObjectForClasses({PasteboardImage::readingClass()}))
        return true;
    return pasteboard.canReadItemWithDataConformingToTypes(
        PasteboardRichText::readableTypesForPasteboard(&pasteboard));
}

unsigned QLDocumentScreenView::draggingEntered(DraggingInfo& info)
{
    // Both conditions are needed: the content must be usable and the source must allow copying. A
    // source that offers only a move gets the base class's answer instead.
    if (isAcceptableDrag(info) && (info.draggingSourceOperationMask() & DragOperationCopy))
        return DragOperationCopy;
    return DraggingDestination::draggingEntered(info);
}

bool QLDocumentScreenView::prepareForDragOperation(DraggingInfo& info)
{
    return isAcceptableDrag(info);
}

bool QLDocumentScreenView::performDragOperation(DraggingInfo& info)
{
    QLCDocumentScreenView* engine = engineView();
    // The engine decides whether the drop succeeds. Window and focus are left alone on failure, so
    // a refused drop does not pull the user away from where they were working.
    if (!engine || !engine->performDragOperation(
            info.draggingPasteboard(), convertFromWidget(info.draggingLocation())))
        return false;
    // A drag may come from another application, which leaves this window inactive; activating it
    // lets the focus set next receive keys.
    window()->activateWindow();
    setFocus();
    return true;
}
