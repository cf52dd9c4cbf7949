/*
 * Runs three click tools told apart by tool id: doItsStuff sends the press to the datum, paste or
 * marker routine, and after a handled datum or marker click passes the drags on until the button
 * is up. Datum and marker changes go through an undo record, while pasting is left to a handler
 * set from outside. For the datum id, activate also puts up a small view at the selected shape's
 * datum together with an observer. Notifications rebuild that view from the current state, and
 * finish or the destructor takes both down.
 */
#include "app/tools/creation/QLMarkersTool.h"

#include "app/tools/creation/CreationToolSupport.h"
#include "app/tools/creation/QLDatumView.h"
#include "app/tools/framework/QLCursors.h"
#include "app/tools/framework/QLToolsController.h"
#include "app/view/FrameNotifications.h"
#include "app/view/QLPObjCNotificationObserver.h"
#include "engine/actions/TestPtInHandleAction.h"
#include "engine/core/QLPCocoaNotificationObserver.h"
#include "engine/document/CDocument.h"
#include "engine/document/DocumentNotifications.h"
#include "engine/document/Layer.h"
#include "engine/shapes/CQLCircle.h"
#include "engine/shapes/CQLGroupShape.h"
#include "engine/shapes/CQLLineShape.h"
#include "engine/shapes/EllipticalBlocks.h"
#include "engine/undo/EditDatumUndoInfo.h"
#include "engine/undo/ObjectCreateUndoInfo.h"
#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/EventSource.h"
#include "platform/appkit/UserInterfaceItem.h"

#include <QObject>

#include <cmath>

namespace {

// Marker members join the layer after the group: in front, datum reset, not selected, the
// selection kept.
constexpr int kMarkerMemberFlags = 165;

// One handler serves all instances. As a function-local static it is built on first use, so it can
// be set from other start-up code whatever the order of initialisation.
QLMarkersTool::PasteHandler& PasteHandlerSlot()
{
    static QLMarkersTool::PasteHandler handler;
    return handler;
}

// Hands engine notifications to the tool.
class DatumNotificationReceiver : public QObject, public QLPCocoaNotificationObserver {
public:
    // The tool is held by plain pointer. That works because the tool owns this receiver through
    // m_receiver and destroys it in dropObserver.
    explicit DatumNotificationReceiver(QLMarkersTool* tool)
        : m_tool(tool)
    {
    }
    void processNotification(const QString& name, void* fromObject, const QVariantMap*) override
    {
        m_tool->processNotification(name, fromObject);
    }

private:
    QLMarkersTool* m_tool;
};

} // namespace

// Replaces the handler for all instances; an empty one turns pasting off, since doPaste then
// answers false.
void QLMarkersTool::setPasteFromGeneralPasteboard(PasteHandler handler)
{
    PasteHandlerSlot() = std::move(handler);
}

QLMarkersTool::QLMarkersTool(QLDocumentScreenView* view, StdFrame* frame)
    : QLModalMouseSketcherTool(view, frame)
{
    // validateMenuItem compares against the same action name, so the two strings must change
    // together.
    addAction(QStringLiteral("onDatum:"), [this](const ActionSender&) { onDatum(); });
}

QLMarkersTool::~QLMarkersTool()
{
    // The observer goes first, so that no notification can call setupDatumView while the tool is
    // being taken apart.
    dropObserver();
    // The QPointer is null when a parent widget has already deleted the view, and deleting null
    // does nothing.
    delete m_datumView.data();
}

unsigned QLMarkersTool::cursorMode() const
{
    return toolId() == -452 ? 0 : QLModalMouseSketcherTool::cursorMode();
}

Cursor QLMarkersTool::currentCursorForFlagModifiers(quint64)
{
    return QLCursors::repeatedPaste();
}

CQLShape* QLMarkersTool::singleSelectedShape() const
{
    Layer* layer = activeLayer();
    // Several selected shapes count as none, so the datum code works on exactly one shape or not
    // at all.
    if (!layer || layer->GetSelectionCount() != 1)
        return nullptr;
    return layer->GetSelection()[0];
}

bool QLMarkersTool::doItsStuff(const ToolEvent& event)
{
    // Keeps the tool alive to the end of the call, because the delegate told by doMarker that the
    // tool is finished may let go of it.
    const std::shared_ptr<QLTool> keep = weak_from_this().lock();
    // The base class handles the event first for each id, but its answer is returned only for ids
    // outside the three.
    const bool inherited = QLModalMouseSketcherTool::doItsStuff(event);
    bool result = false;
    switch (toolId()) {
    case -453:
        result = doDatum(event);
        break;
    case -452:
        // Paste returns here and skips the wait for the release below.
        return doPaste(event);
    case -451:
        result = doMarker(event);
        break;
    default:
        return inherited;
    }
    EventSource& source = AppKitServices::eventSource();
    if (result) {
        // Bit 0 is the left button. It is tested again after each drag, so the loop also ends when
        // the button is up but no release event was delivered.
        while (source.pressedMouseButtons() & 1) {
            const std::optional<ToolEvent> e = source.next(
                EventMasks::LeftMouseUp | EventMasks::LeftMouseDragged, EventSource::Forever);
            // No event is treated like a release, so the loop does not go on without input.
            if (!e || e->type() == EventType::LeftMouseUp)
                break;
            processMouseMoveEvent(*e);
        }
    }
    return result;
}

// Answers false only when there is no single selected shape. A click off the shape beeps but still
// answers true, so doItsStuff goes on to handle the rest of that click.
bool QLMarkersTool::doDatum(const ToolEvent& event)
{
    Layer* layer = activeLayer();
    CQLShape* shape = singleSelectedShape();
    if (!shape)
        return false;
    const CoordPoint point = initialLPointForEvent(event);
    bool hitHandle = false;
    if (!editDatum(layer, shape, point, false, &hitHandle))
        Beep();
    else if (hitHandle && m_datumView)
        m_datumView->animate();
    return true;
}

// hitHandle may be null and is only ever set to true, so the caller has to start it at false.
bool QLMarkersTool::editDatum(
    Layer* layer, CQLShape* shape, const CoordPoint& point, bool centreMode, bool* hitHandle)
{
    if (!layer || !shape)
        return false;
    // The datum is a reference point, not geometry: locked shapes take it too.
    CoordPoint datum;
    // Goes into the undo record: 0 for a handle, 1 for the centre, 2 for a free point.
    int32_t kind = 0;
    if (centreMode) {
        int k = 1;
        datum = shape->GetDatumCenter(&k);
        kind = 1;
    } else {
        HandleHitQuery hit;
        hit.fPoint = point;
        TestPtInHandleAction test(layer, &hit, 0, 0);
        test.ApplyToShape(shape);
        // Members of a container are tested only when the container itself gave no hit.
        if (!hit.fShape && shape->IsContainer())
            test.ApplyToGroupMembers(shape, true);
        if (hit.fShape) {
            datum = hit.fPosition;
            kind = 0;
            if (hitHandle)
                *hitHandle = true;
        } else {
            // The inset of -1 widens the box by one unit on each side: with extents from 10 to 50,
            // a click at 9 or 51 still counts. The box decides and not the outline, so an empty
            // corner beside a circle is accepted too.
            const CoordRect grown = InsetCoordRect(shape->GetExtents(), -1);
            if (point.v < grown.top || point.v > grown.bottom || point.h < grown.left
                || point.h > grown.right)
                return false;
            datum = point;
            kind = 2;
        }
    }
    // The record takes the move, not the new position: from (10, 20) to (15, 18) it gets (5, -2).
    PerformCreationUndo(layer, new EditDatumUndoInfo(shape, kind, datum - shape->GetDatum()));
    return true;
}

bool QLMarkersTool::doPaste(const ToolEvent& event)
{
    Layer* layer = activeLayer();
    PasteHandler& paste = PasteHandlerSlot();
    // Calling an empty std::function throws, so a handler that was not set is answered with false.
    if (!layer || !paste)
        return false;
    return paste(layer, initialLPointForEvent(event));
}

CQLLineShape* QLMarkersTool::lLineNewCreation(LongLineSkPBlock* block)
{
    CQLLineShape* line = CreateLineShapeFromSketchBlock(block);
    // The line may be null, so callers must test the result, as doMarker does before it fills the
    // group.
    if (line)
        line->SetSurfaceManager(activeLayer());
    return line;
}

bool QLMarkersTool::doMarker(const ToolEvent& event)
{
    // A click with Command ends the tool instead of placing a marker. Nothing may use the tool
    // after the delegate call except under the reference held in doItsStuff.
    if (initialEventHasCommandModifier()) {
        if (QLToolDelegate* d = delegate())
            d->toolDidFinish(this);
        return false;
    }
    Layer* layer = activeLayer();
    if (!layer)
        return false;
    const float ratio = layer->GetDrawingScale();
    // The negated comparison also turns away NaN, and isfinite turns away infinity, which would
    // shrink the marker to nothing.
    if (!(ratio > 0) || !std::isfinite(ratio))
        return false;
    const CoordPoint c = initialLPointForEvent(event);
    // Dividing by the drawing scale keeps the marker's size the same once scaled: at scale 2 the
    // radius is 4.5 and the arm 9, which come out as 9 and 18 again.
    const float radius = 9 / ratio;
    const float arm = 18 / ratio;

    PenModel pen(1, 2, 0, 1);
    pen.SetWidth(2);
    pen.fAlignment = 2;
    pen.fEndCap[0] = pen.fEndCap[1] = 0;
    LongCircleInfo info {};
    info.fMethod = 0;
    info.fCenter = c;
    // Points take the vertical coordinate first, so this one lies level with the centre at one
    // radius along h. It must agree with fRadius and fExtent, which describe the same circle.
    info.fFirstPoint = CoordPoint(c.v, c.h + radius);
    info.fRadius = radius;
    info.fExtent = CoordRect(c.v - radius, c.h - radius, c.v + radius, c.h + radius);
    info.fPenModel = pen;
    info.fFillModel.fFillType = 0;
    auto* circle = new CQLCircle(&info);
    circle->SetSurfaceManager(layer);

    // The circle's info already holds its own copy of the pen at width 2, so this reaches only the
    // cross lines.
    pen.SetWidth(1);
    const auto line = [&](const CoordPoint& a, const CoordPoint& b) {
        LongLineSkPBlock block;
        block.fStart = a;
        block.fEnd = b;
        block.fExtent = SpanRect(a, b);
        block.fLineFlag = 0;
        block.fAngleStep = 0;
        block.fPenModel = pen;
        block.fPenShape = 0;
        return lLineNewCreation(&block);
    };
    CQLLineShape* horizontal = line(CoordPoint(c.v, c.h - arm), CoordPoint(c.v, c.h + arm));
    CQLLineShape* vertical = line(CoordPoint(c.v - arm, c.h), CoordPoint(c.v + arm, c.h));

    auto* group = new CQLGroupShape();
    group->SetSurfaceManager(layer);
    for (CQLShape* member : {static_cast<CQLShape*>(circle), static_cast<CQLShape*>(horizontal),
             static_cast<CQLShape*>(vertical)})
        if (member)
            group->AddShape(member);
    group->RecalcExtents();
    layer->AddShape(group, nullptr, kCreateAddFlags, true);
    // Runs over the group's own list, so a line that could not be made is left out of the layer
    // too.
    for (long i = 0; i < group->GetShapeCount(); ++i)
        layer->AddShape(group->GetShape(i), nullptr, kMarkerMemberFlags, true);
    // One record after all shapes are in, so the whole marker is a single undo step.
    PerformCreationUndo(layer, new ObjectCreateUndoInfo(layer, nullptr, kCreateAddFlags));
    return true;
}

// --- The datum view

void QLMarkersTool::setDatumView(QLDatumView* view)
{
    // The tool owns the view it is given: the previous one is deleted unless it is the same, and
    // null just removes it.
    if (m_datumView && m_datumView != view)
        delete m_datumView.data();
    m_datumView = view;
}

// Builds the view anew instead of moving it, so one routine serves activation, zoom, scale and
// selection changes. Without a single selected shape the old view simply goes away.
void QLMarkersTool::setupDatumView()
{
    // Taking the parent away also hides the widget before it is deleted.
    if (m_datumView)
        m_datumView->setParent(nullptr);
    setDatumView(nullptr);
    CQLShape* shape = singleSelectedShape();
    Layer* layer = activeLayer();
    if (!shape || !layer || !view())
        return;
    shape->UpdateDatum();
    auto* datumView = new QLDatumView(view());
    setDatumView(datumView);
    const CPoint p = layer->ModelToSurfacePoint(shape->GetDatum());
    QRect frame = datumView->geometry();
    // The view keeps its own size and is centred on the datum; QPoint takes the horizontal value
    // first, unlike the engine's points.
    frame.moveCenter(QPoint(p.h, p.v));
    datumView->setGeometry(frame);
    datumView->show();
}

void QLMarkersTool::subscribeToDatumRelatedNotifications()
{
    Layer* layer = activeLayer();
    CDocument* document = layer ? layer->GetDocument() : nullptr;
    // activate has to create m_observer before this is called, or nothing is subscribed.
    if (!m_observer || !layer || !document)
        return;
    m_observer->subscribeToNotification(kDBDocumentActiveLayerDidChange, document);
    m_observer->subscribeToNotification(kDocumentZoomDidChange, document->GetFrame());
    m_observer->subscribeToNotification(kLayerDidChangeScale, layer);
    if (CQLShape* shape = singleSelectedShape())
        m_observer->subscribeToNotification(kShapeDatumDidChange, shape);
    m_observer->subscribeToNotification(kObjectCountDidChange, layer);
    m_observer->subscribeToNotification(kLayerSelectionDidChange, layer);
}

void QLMarkersTool::activate()
{
    QLModalMouseSketcherTool::activate();
    if (toolId() != -453 || !singleSelectedShape())
        return;
    // Drops an observer left from an earlier activation, so that notifications do not arrive
    // twice.
    dropObserver();
    m_receiver = std::make_unique<DatumNotificationReceiver>(this);
    m_observer = std::make_unique<QLPObjCNotificationObserver>(m_receiver.get());
    setupDatumView();
    subscribeToDatumRelatedNotifications();
}

void QLMarkersTool::processNotification(const QString& name, void*)
{
    if (toolId() != -453)
        return;
    if (name == QLatin1String(kShapeDatumDidChange) && m_observer) {
        // Follow the shape selected now.
        m_observer->unsubscribeFromNotification(kShapeDatumDidChange, nullptr);
        if (CQLShape* shape = singleSelectedShape())
            m_observer->subscribeToNotification(kShapeDatumDidChange, shape);
    }
    // The name does not matter here, as the view is rebuilt from the current layer and selection.
    setupDatumView();
}

// The observer is destroyed before the receiver it was given a pointer to. Both are null
// afterwards, so a second call does nothing.
void QLMarkersTool::dropObserver()
{
    if (m_observer)
        m_observer->unsubscribe();
    m_observer.reset();
    m_receiver.reset();
}

void QLMarkersTool::finish()
{
    QLModalMouseSketcherTool::finish();
    if (toolId() != -453)
        return;
    setDatumView(nullptr);
    dropObserver();
}

// --- The datum menu command

std::optional<bool> QLMarkersTool::validateMenuItem(UserInterfaceItem& item)
{
    if (item.action() != QLatin1String("onDatum:"))
        return false;
    CQLShape* shape = singleSelectedShape();
    // The lock is tested only for the menu; editDatum accepts locked shapes.
    const bool enabled = shape && !shape->IsLocked();
    item.setTitle(ToolString(enabled ? "Center Datum" : "Edit Datum"));
    return enabled;
}

void QLMarkersTool::onDatum()
{
    CQLShape* shape = singleSelectedShape();
    if (!shape)
        return;
    // Centre mode does not read the point, so an empty one will do.
    editDatum(activeLayer(), shape, CoordPoint(), true, nullptr);
    setupDatumView();
}

void RegisterMarkersTool()
{
    QLToolsController::registerToolClass(QStringLiteral("QLMarkersTool"),
        [](QLDocumentScreenView* view, StdFrame* frame) -> std::shared_ptr<QLTool> {
            // The tool must be made as a shared pointer, since doItsStuff takes a reference to
            // itself through weak_from_this.
            return std::make_shared<QLMarkersTool>(view, frame);
        });
}
