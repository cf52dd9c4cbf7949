/*
 * Shows the engine's ruler guides as thin views laid over the scrolled drawing, and turns commands
 * and mouse drags into changes to them. The engine's list is the source: rebuildGuideViews makes
 * the views from it in order, so a view's index in the list here serves as its guide's index in
 * the engine. Scrolling and header moves arrive through one pair of subscriptions and only
 * reposition the views. A drag runs its own event loop in trackGuideDrag, and its callers change
 * the lists only once it has ended with the button released.
 */
#include "app/view/QLPGuideManager.h"

#include "app/view/DocumentDialogs.h"
#include "app/view/QLDocument.h"
#include "app/view/QLDocumentScrollView.h"
#include "app/view/QLDocumentView.h"
#include "app/view/QLRulerView.h"
#include "engine/document/StdFrame.h"
#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/CursorService.h"
#include "platform/appkit/EventSource.h"
#include "platform/appkit/ModalRunner.h"
#include "platform/appkit/PlatformDocument.h"
#include "platform/appkit/PlatformNotificationCenter.h"

#include <cmath>

namespace {

// An odd number of pixels leaves a middle one, which placeGuideView puts on the guide's location.
constexpr int kGuideThickness = 3;

// Halves away from zero.
double RoundHalfAway(double v)
{
    return std::round(v);
}

// A vertical guide is fixed by its x and a horizontal one by its y, so this picks the coordinate
// that a drag changes.
double Along(QPointF p, bool vertical)
{
    return vertical ? p.x() : p.y();
}

} // namespace

QLGuideManagerDelegate::~QLGuideManagerDelegate() = default;

QLPGuideManager::QLPGuideManager(QLDocumentScrollView* scrollView, StdFrame* frame)
    : m_scrollView(scrollView)
    , m_cGuideManager(std::make_unique<QLCGuideManager>(frame))
    , m_frameContext(frame)
{
    // Only the subscriptions start here; the views themselves come from rebuildGuideViews.
    if (guidesShown())
        startObservingVisibleArea();
}

QLPGuideManager::~QLPGuideManager()
{
    stopObservingVisibleArea();
    // The clip view is the parent of these views and may have deleted them already; the QPointer
    // is then null and the delete does nothing.
    for (const QPointer<QLGuideView>& view : m_guideViews)
        delete view.data();
}

void QLPGuideManager::setFrame(StdFrame* frame)
{
    // The engine's manager is bound to its frame when it is made, so a new frame needs a new
    // manager. Existing views are left as they are until rebuildGuideViews runs.
    m_frameContext = frame;
    m_cGuideManager = std::make_unique<QLCGuideManager>(frame);
}

QLDocumentView* QLPGuideManager::documentView() const
{
    return m_scrollView ? m_scrollView->documentView() : nullptr;
}

// --- Geometry

double QLPGuideManager::rulerThickness(bool vertical) const
{
    // Hidden rulers take up no room, and trackGuideDrag reads this 0 as permission to scroll
    // without first waiting for the pointer to clear a ruler.
    if (!m_scrollView || !m_scrollView->rulersVisible())
        return 0;
    if (vertical) {
        QLRulerView* ruler = m_scrollView->verticalRulerView();
        return ruler ? ruler->width() : 0;
    }
    QLRulerView* ruler = m_scrollView->horizontalRulerView();
    return ruler ? ruler->height() : 0;
}

double QLPGuideManager::drawingExtent(bool vertical) const
{
    QLDocumentView* view = documentView();
    if (!view)
        return 0;
    // The sum comes to left + right, or top + bottom, which takes an equal margin off both ends.
    // Bounds from -20 to 620 give 2 * -20 + 640 = 600, so the drawing runs from 0 to 600.
    const CRect b = view->GetBounds();
    return vertical ? 2.0 * b.left + (double(b.right) - b.left)
                    : 2.0 * b.top + (double(b.bottom) - b.top);
}

bool QLPGuideManager::isInsideDrawing(double location, bool vertical) const
{
    // Both edges are excluded: with an extent of 600, a guide at 599 is inside, while one at 0 or
    // 600 is outside.
    return location > 0 && location < drawingExtent(vertical);
}

bool QLPGuideManager::canAddGuide(bool vertical) const
{
    const QRectF visible
        = m_scrollView && documentView() ? m_scrollView->visibleDocumentRect() : QRectF();
    const double vo = vertical ? visible.left() : visible.top();
    const double vw = vertical ? visible.width() : visible.height();
    const double e = drawingExtent(vertical);
    // True when the visible span overlaps the drawing, from 0 to its extent, by more than a shared
    // edge. Without a scroll view or document view the span is empty and the answer is false.
    return vo < e && vo + vw > 0;
}

double QLPGuideManager::visibleDrawingCentre(bool vertical) const
{
    const QRectF visible = m_scrollView ? m_scrollView->visibleDocumentRect() : QRectF();
    const double vo = vertical ? visible.left() : visible.top();
    const double vw = vertical ? visible.width() : visible.height();
    const double e = drawingExtent(vertical);
    double start = 0;
    double length = 0;
    if (vo < 0) {
        length = (e - vo < vw || vw - vo < e) ? e : vw + vo;
    } else {
        start = vo;
        length = vw;
        // A view running past the far edge counts only up to that edge. With an extent of 600, a
        // start of 400 and a visible width of 400, the length is 200 and the centre 500.
        if (vo + vw > e)
            length = e - vo;
    }
    return start + length / 2;
}

// --- Views

QLGuideView* QLPGuideManager::makeGuideView(bool vertical, double location)
{
    // The new view isn't in m_guideViews yet: the caller has to append it or delete it.
    QWidget* parent = m_scrollView ? static_cast<QWidget*>(m_scrollView->clipView()) : nullptr;
    auto* view = new QLGuideView(vertical, m_cGuideManager->guidesColor(), this, parent);
    view->setLocation(location);
    view->setPassThroughTarget(documentView());
    // Passing true gives a horizontal guide its width, which placeGuideView otherwise leaves as it
    // was.
    if (m_scrollView)
        placeGuideView(view, m_scrollView->visibleDocumentRect(), true);
    view->show();
    return view;
}

void QLPGuideManager::placeGuideView(QLGuideView* view, const QRectF& visible, bool frameChanged)
{
    // The view's centre line lies on the guide's location.
    const double b = view->isVertical() ? visible.left() : visible.top();
    // One pixel back from the location puts the middle of the three pixels on it. A guide at 100
    // with the visible area starting at 40 is placed at 59 and covers 59 to 61, centred on 60.
    const int v = int(std::floor(view->location() - b)) - 1;
    if (view->isVertical()) {
        view->setGeometry(v, 0, kGuideThickness, int(std::ceil(visible.height())));
    } else {
        const int width = frameChanged ? int(std::ceil(visible.width())) : view->width();
        view->setGeometry(0, v, width, kGuideThickness);
    }
}

void QLPGuideManager::appendGuideView(QLGuideView* view)
{
    m_guideViews.append(view);
}

void QLPGuideManager::rebuildGuideViews()
{
    // Counts live views only, so a list whose views have all been destroyed still reads as empty.
    bool wasEmpty = true;
    for (const QPointer<QLGuideView>& view : m_guideViews) {
        if (view) {
            wasEmpty = false;
            delete view.data();
        }
    }
    m_guideViews.clear();
    // The old views are gone by now, so calling this while guides are hidden simply clears them
    // from the screen.
    if (!guidesShown() || !m_scrollView)
        return;
    // Views are appended in the order the engine lists its guides; dragExistingGuide needs this to
    // address a guide by its view's index.
    m_cGuideManager->enumerateGuides([this](bool vertical, double location, int64_t) {
        appendGuideView(makeGuideView(vertical, location));
        return true;
    });
    if (wasEmpty && !m_guideViews.isEmpty())
        startObservingVisibleArea();
}

void QLPGuideManager::startObservingVisibleArea()
{
    // The connection doubles as the flag that observation is on, so repeated calls don't subscribe
    // twice.
    if (!m_scrollView || m_boundsConnection)
        return;
    m_boundsConnection = connect(m_scrollView, &QLDocumentScrollView::visibleAreaDidChange, this,
        &QLPGuideManager::documentVisibleAreaDidChange);
    // A header move shifts the visible area without resizing it, so false is passed and horizontal
    // guides keep their width.
    AppKitServices::notificationCenter().addObserver(this,
        QString::fromLatin1(QLDocumentScrollView::kHeaderDidUpdatePosition), m_scrollView.data(),
        [this](const PlatformNotification&) { documentVisibleAreaDidChange(false); });
}

void QLPGuideManager::stopObservingVisibleArea()
{
    if (!m_boundsConnection)
        return;
    disconnect(m_boundsConnection);
    // Clearing the connection lets startObservingVisibleArea subscribe again later.
    m_boundsConnection = {};
    AppKitServices::notificationCenter().removeObserver(this);
}

void QLPGuideManager::documentVisibleAreaDidChange(bool frameChanged)
{
    if (!m_scrollView)
        return;
    const QRectF visible = m_scrollView->visibleDocumentRect();
    for (const QPointer<QLGuideView>& view : m_guideViews) {
        if (view)
            placeGuideView(view, visible, frameChanged);
    }
}

// --- Commands

void QLPGuideManager::markDocumentEdited()
{
    if (QLDocument* document = m_delegate ? m_delegate->guideManagerDocument() : nullptr)
        document->updateChangeCount(ChangeDone);
}

void QLPGuideManager::addGuideAtVisibleCentre(bool vertical)
{
    // The engine gets the guide first, because the rebuild below makes its views from the engine's
    // list.
    m_cGuideManager->appendGuideAt(visibleDrawingCentre(vertical), vertical);
    if (guidesShown()) {
        rebuildGuideViews();
    } else {
        // Guides have to be switched on before the rebuild, which makes no views while they are
        // hidden.
        setShowGuides(true);
        rebuildGuideViews();
        startObservingVisibleArea();
    }
    markDocumentEdited();
}

void QLPGuideManager::showAddGuideSheet()
{
    QWidget* window = m_scrollView ? m_scrollView->window() : nullptr;
    if (!window)
        return;
    std::unique_ptr<QLFrameDialog> dialog
        = QLFrameDialog::make(QLFrameDialog::kAddGuideIdentifier, m_frameContext);
    QWidget* sheet = dialog ? dialog->window() : nullptr;
    if (!sheet)
        return;
    // The member keeps the dialog alive after this method returns, until addGuideSheetDidEnd lets
    // it go.
    m_addGuideSheet = std::move(dialog);
    // The sheet can end after this manager is gone; the guarded pointer then makes the callback do
    // nothing.
    QPointer<QLPGuideManager> self(this);
    AppKitServices::modalRunner().beginSheet(sheet, window, [self](int response) {
        if (self)
            self->addGuideSheetDidEnd(response);
    });
}

void QLPGuideManager::addGuideSheetDidEnd(int response)
{
    if (response == ModalResponse::OK) {
        if (!guidesShown()) {
            setShowGuides(true);
            rebuildGuideViews();
            startObservingVisibleArea();
        }
        rebuildGuideViews();
        // The file keeps the guides: the new one is a change to save.
        markDocumentEdited();
    }
    // This runs from the sheet's own ending callback, so deletion is put off until control is back
    // in the event loop. Any response, cancel included, comes through here.
    if (m_addGuideSheet)
        m_addGuideSheet.release()->deleteLater();
}

// --- Dragging

void QLPGuideManager::moveRulerLines(QPointF point)
{
    QLDocumentView* view = documentView();
    if (!m_scrollView || !view)
        return;
    QWidget* top = view->window();
    // Taking off the view's origin turns document coordinates into widget ones. The window then
    // serves as common ground, from which each ruler maps the point into its own coordinates.
    const QPointF inWindow = view->mapTo(top, point - view->viewOrigin());
    if (QLRulerView* ruler = m_scrollView->horizontalRulerView())
        ruler->moveRulerlineFromLocation(0, ruler->mapFrom(top, inWindow).x());
    if (QLRulerView* ruler = m_scrollView->verticalRulerView())
        ruler->moveRulerlineFromLocation(0, ruler->mapFrom(top, inWindow).y());
}

bool QLPGuideManager::trackGuideDrag(QLGuideView* guide, const ToolEvent& start)
{
    QLDocumentView* view = documentView();
    if (!view || !m_scrollView)
        return false;
    const bool vertical = guide->isVertical();
    const double startLocation = guide->location();
    // The loop below delivers events, during which the window, the views or the guide may be
    // destroyed. These guarded pointers are checked after each wait, before anything is used
    // again.
    QPointer<QLGuideView> guard(guide);
    QPointer<QLDocumentScrollView> scroll(m_scrollView);
    QPointer<QWidget> window(view->window());
    QPointer<QLDocumentView> documentView(view);

    CursorService& cursors = AppKitServices::cursors();
    const Cursor savedCurrent = cursors.current();
    const Cursor savedDocumentCursor = cursors.viewCursor(view);
    const Cursor resize = vertical ? Cursor::resizeLeftRight() : Cursor::resizeUpDown();
    cursors.setViewCursor(view, resize);
    cursors.set(resize);

    m_cGuideManager->prepareForGuideDraggingInView(view);
    const auto readOut = [&](const ToolEvent& event) {
        const QPointF mouse = documentView->convertPointFromEvent(event);
        m_cGuideManager->dragGuideWithMouseAt(mouse + QPointF(20, 20), guide->location(), vertical);
    };
    readOut(start);

    EventSource& source = AppKitServices::eventSource();
    const EventMask mask = EventMasks::LeftMouseUp | EventMasks::LeftMouseDragged;
    bool autoscrolling = false;
    bool firstDrag = true;
    bool completed = false;
    for (;;) {
        std::optional<ToolEvent> event = source.next(mask, source.deadlineAfter(kDragPollInterval));
        if (!window || !scroll || !documentView || !guard)
            break;
        // The timed wait notices a release whose event never arrives: the loop then ends with
        // completed still false and the guide goes back to its start.
        if (!event) {
            // No event in time: the drag goes on only while the button is still held.
            if (source.pressedMouseButtons() & 1)
                continue;
            break;
        }
        // The mask admits only left drags and left releases, so anything but a drag is the release
        // that completes the move.
        if (event->type() != EventType::LeftMouseDragged) {
            completed = true;
            break;
        }
        const QPointF point = documentView->convertPointFromEvent(*event);
        // Guides land on whole units: a pointer at 100.5 puts the guide at 101.
        const double across = RoundHalfAway(Along(point, vertical));
        moveRulerLines(point);
        // The location is set first because both the placement and the read-out take it from the
        // guide.
        guide->setLocation(across);
        placeGuideView(guide, scroll->visibleDocumentRect(), false);
        readOut(*event);
        // A new guide is pulled out of a ruler, so its drag starts outside the drawing area and
        // would scroll at once. Scrolling waits for a later drag event that has passed the ruler's
        // thickness, then stays on until the drag ends.
        if (!firstDrag && !autoscrolling) {
            const QPointF inScroll = event->locationInView(scroll);
            const double t = rulerThickness(vertical);
            autoscrolling = t == 0 || Along(inScroll, vertical) > t;
        }
        firstDrag = false;
        if (autoscrolling) {
            const QRectF visible = scroll->documentVisibleRect();
            // The scroll distance is how far the pointer lies outside the visible area: 15 units
            // left of it gives -15 in x. Inside, both parts stay 0 and nothing scrolls.
            QPointF delta;
            if (point.x() < visible.left())
                delta.setX(point.x() - visible.left());
            else if (point.x() > visible.right())
                delta.setX(point.x() - visible.right());
            if (point.y() < visible.top())
                delta.setY(point.y() - visible.top());
            else if (point.y() > visible.bottom())
                delta.setY(point.y() - visible.bottom());
            if (!delta.isNull())
                scroll->scrollDocumentPointToTopLeft(
                    scroll->visibleDocumentRect().topLeft() + delta);
        }
    }

    m_cGuideManager->finishGuideDragging();
    if (documentView)
        cursors.setViewCursor(documentView, savedDocumentCursor);
    cursors.set(savedCurrent);
    // An interrupted drag puts the guide back where it began, as far as the views still exist.
    if (!completed && guard) {
        guard->setLocation(startLocation);
        if (scroll)
            placeGuideView(guard, scroll->visibleDocumentRect(), false);
    }
    return completed && guard;
}

void QLPGuideManager::dragNewGuide(const ToolEvent& event, bool vertical)
{
    QLDocumentView* view = documentView();
    if (!view || !m_scrollView)
        return;
    const double e = Along(view->convertPointFromEvent(event), vertical);
    QPointer<QLGuideView> guide = makeGuideView(vertical, RoundHalfAway(e));
    const bool completed = trackGuideDrag(guide, event);
    if (!guide)
        return;
    const double p = guide->location();
    // Releasing outside the drawing, for instance back over the ruler, discards the new guide
    // before either list knows of it.
    if (completed && isInsideDrawing(p, vertical)) {
        if (m_guideViews.isEmpty())
            startObservingVisibleArea();
        appendGuideView(guide);
        m_cGuideManager->appendGuideAt(p, vertical);
        // While guides were hidden the engine may have held more of them than there are views. The
        // rebuild makes views for them all and deletes the one just dragged, so guide is null
        // afterwards.
        if (!guidesShown()) {
            setShowGuides(true);
            rebuildGuideViews();
            startObservingVisibleArea();
        }
        markDocumentEdited();
    } else {
        delete guide.data();
    }
}

void QLPGuideManager::dragExistingGuide(QLGuideView* view, const ToolEvent& event)
{
    // The index is looked up while the view is known to be listed; it later addresses the same
    // guide in the engine.
    const qsizetype index = m_guideViews.indexOf(view);
    if (index < 0)
        return;
    QPointer<QLGuideView> guide(view);
    const bool completed = trackGuideDrag(view, event);
    if (!completed || !guide)
        return;
    const double p = guide->location();
    if (isInsideDrawing(p, guide->isVertical())) {
        m_cGuideManager->moveGuideAt(index, p);
        return;
    }
    // Dropping a guide outside the drawing removes it. Both lists lose the same index, which keeps
    // the later guides matched to their views.
    m_guideViews.removeAt(index);
    m_cGuideManager->removeGuideAt(index);
    // Deferred deletion keeps the view valid for a caller that is still inside one of its methods,
    // while hide takes it off the screen at once.
    guide->deleteLater();
    guide->hide();
    markDocumentEdited();
    // With no views left there is nothing to reposition; the next guide added starts observation
    // again.
    if (m_guideViews.isEmpty())
        stopObservingVisibleArea();
}
