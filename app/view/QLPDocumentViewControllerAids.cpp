/*
 * Connects the rulers and the cursor position read-out to the document view controller and
 * registers their commands. The ruler callbacks read the origin offset from the engine screen view
 * or write it back, then ask for a redraw and mark the document edited. The read-out is a child
 * view controller that exists only while a flag on the DocumentFrame is set:
 * syncCursorPositionView compares the two and creates or deletes it. Mouse points reported by the
 * tool are shifted by the ruler origin before they are shown.
 */
#include "app/view/DocumentFrame.h"
#include "app/view/DocumentWindowServices.h"
#include "app/view/QLCDocumentScreenView.h"
#include "app/view/QLCursorPositionViewController.h"
#include "app/view/QLDocument.h"
#include "app/view/QLDocumentScreenView.h"
#include "app/view/QLDocumentScrollView.h"
#include "app/view/QLPDocumentViewController.h"
#include "app/view/QLTool.h"
#include "engine/document/CDocument.h"
#include "platform/appkit/ActionSender.h"
#include "platform/appkit/ModifierFlags.h"
#include "platform/appkit/PlatformDocument.h"

void QLPDocumentViewController::markEdited()
{
    if (QLDocument* doc = document())
        doc->updateChangeCount(ChangeDone);
}

// --- Rulers

double QLPDocumentViewController::originOffsetFor(QLRulerView* ruler)
{
    QLCDocumentScreenView* engine = engineView();
    if (!engine || !ruler)
        return 0;
    // One point holds both offsets: x belongs to the horizontal ruler and y to the vertical one.
    const QPointF origin = engine->rulerOriginOffset();
    return ruler->orientation() == RulerOrientation::Vertical ? origin.y() : origin.x();
}

double QLPDocumentViewController::rulerViewAllowedOffsetFor(QLRulerView*, double proposed)
{
    QLCDocumentScreenView* engine = engineView();
    return engine ? engine->allowedRulerOffsetFor(proposed) : proposed;
}

void QLPDocumentViewController::rulerViewDidChangeOriginOffset(QLRulerView* ruler, double offset)
{
    QLCDocumentScreenView* engine = engineView();
    if (!engine || !ruler)
        return;
    // Only the moved ruler's coordinate is replaced. With a current offset of (10, 20), a vertical
    // ruler reporting 35 gives (10, 35) and a horizontal one gives (35, 20).
    const QPointF current = engine->rulerOriginOffset();
    const QPointF moved = ruler->orientation() == RulerOrientation::Vertical
        ? QPointF(current.x(), offset)
        : QPointF(offset, current.y());
    // An unchanged offset stops here, so it neither redraws nor marks the document edited.
    if (moved == current)
        return;
    engine->setRulerOriginOffset(moved);
    if (m_documentView)
        m_documentView->SetNeedsDisplay();
    markEdited();
}

bool QLPDocumentViewController::rulerViewDidReceiveTrackingEvent(
    QLRulerView* ruler, const ToolEvent& event)
{
    if (!ruler || !m_scrollView)
        return false;
    const bool vertical = ruler->orientation() == RulerOrientation::Vertical;
    // A Command press on a ruler pulls out a new guide. The event counts as handled even when
    // there is no guide manager.
    if (event.modifierFlags() & ModifierFlag::Command) {
        if (QLPGuideManager* guides = guideManager())
            guides->dragNewGuide(event, vertical);
        return true;
    }
    // The thickness of the ruler gives the side of the square at the scroll view's origin. With t
    // = 16, a press at (5, 9) starts an origin drag, while one at (40, 9) is left to the caller.
    const double t = vertical ? ruler->width() : ruler->height();
    const QPointF inScroll = event.locationInView(m_scrollView);
    if (!QRectF(0, 0, t, t).contains(inScroll))
        return false;
    DocumentToolsController* tools = toolsController();
    if (tools) {
        // The current tool is finished before the origin drag runs and recreated at the end,
        // whether or not the drag reported a change.
        tools->finishCurrentTool();
        if (tools->runOriginDraggingTool(event))
            markEdited();
    }
    if (m_documentView)
        m_documentView->SetNeedsDisplay();
    if (QLRulerView* r = m_scrollView->verticalRulerView())
        r->update();
    if (QLRulerView* r = m_scrollView->horizontalRulerView())
        r->update();
    if (tools)
        tools->recreateCurrentTool();
    return true;
}

void QLPDocumentViewController::onRulers()
{
    QLCDocumentScreenView* engine = engineView();
    if (!engine || !m_scrollView)
        return;
    // The scroll view's state decides the new value, and the engine is given the same one so the
    // two stay in step.
    const bool visible = !m_scrollView->rulersVisible();
    m_scrollView->setRulersVisible(visible);
    engine->setShowRulers(visible);
    markEdited();
    rebuildGuides();
}

void QLPDocumentViewController::setStandardRulers(bool standard)
{
    QLCDocumentScreenView* engine = engineView();
    if (!engine || engine->isStandardRulers() == standard)
        return;
    engine->setStandardRulers(standard);
    if (m_documentView)
        m_documentView->SetNeedsDisplay();
    markEdited();
}

// --- Cursor read-out

void QLPDocumentViewController::showHideCursorPosition()
{
    auto* documentFrame = dynamic_cast<DocumentFrame*>(frame());
    if (!documentFrame)
        return;
    documentFrame->SetShowCursorPosition(!documentFrame->GetShowCursorPosition());
    syncCursorPositionView();
}

void QLPDocumentViewController::syncCursorPositionView()
{
    auto* documentFrame = dynamic_cast<DocumentFrame*>(frame());
    const bool show = documentFrame && documentFrame->GetShowCursorPosition();
    if (!show && m_cursorPosition) {
        // The member is cleared before the teardown, so placeCursorPositionView and
        // toolDidChangeMouseLPoint find no read-out while this one is being taken apart.
        QLCursorPositionViewController* readout = m_cursorPosition.data();
        m_cursorPosition.clear();
        readout->setParent(nullptr);
        if (QWidget* v = readout->view())
            v->setParent(nullptr);
        delete readout;
        return;
    }
    // A read-out that already exists ends the call here, so repeated syncing never creates a
    // second one.
    if (!show || m_cursorPosition || !view() || !m_scrollView)
        return;
    CDocument* doc = engineDocument();
    auto* readout = new QLCursorPositionViewController(doc ? doc->GetDimUnitDS() : DimUnitDS());
    addChildViewController(readout);
    QWidget* readoutView = readout->view();
    readoutView->setParent(view());
    readoutView->adjustSize();
    // The member must be set before placing, because placeCursorPositionView reads it. The size
    // was adjusted earlier because placing uses the height.
    m_cursorPosition = readout;
    placeCursorPositionView();
    readoutView->show();
    readoutView->raise();
    // Fills the read-out at once from the tool's last point instead of waiting for the next mouse
    // move.
    QLTool* tool = m_documentView ? m_documentView->currentTool() : nullptr;
    if (tool)
        toolDidChangeMouseLPoint(tool->currentMouseLPoint());
}

void QLPDocumentViewController::placeCursorPositionView()
{
    QWidget* readoutView = m_cursorPosition ? m_cursorPosition->view() : nullptr;
    if (!readoutView || !m_scrollView || !view())
        return;
    // 25 points in from the scroll view's lower left corner.
    const QPoint corner = m_scrollView->mapTo(view(), QPoint(0, m_scrollView->height()));
    // Widget y grows downwards, so the read-out's height is subtracted as well. A corner at (0,
    // 600) and a height of 20 put its top left at (25, 555).
    readoutView->move(corner.x() + 25, corner.y() - 25 - readoutView->height());
}

void QLPDocumentViewController::toolDidChangeMouseLPoint(QPointF point)
{
    if (!m_cursorPosition)
        return;
    // Positions are relative to the ruler origin: point (120, 80) with an origin of h 100 and v 50
    // reads (20, 30).
    StdFrame* f = frame();
    const CoordPoint origin = f ? f->GetRulerOrigin() : CoordPoint();
    m_cursorPosition->updateWithPosition(QPointF(point.x() - origin.h, point.y() - origin.v));
}

// --- Commands

void QLPDocumentViewController::addWindowAidCommands()
{
    const auto add = [this](const char* selector, ActionHandler handler) {
        addAction(QString::fromLatin1(selector), std::move(handler));
    };
    add("onRulers:", [this](const ActionSender&) { onRulers(); });
    // connectRulers runs even when setStandardRulers returned early because the style was already
    // in force.
    add("onScaleRulers:", [this](const ActionSender&) {
        setStandardRulers(false);
        connectRulers();
    });
    add("onStandardRulers:", [this](const ActionSender&) {
        setStandardRulers(true);
        connectRulers();
    });
    add("showHideCursorPosition:", [this](const ActionSender&) { showHideCursorPosition(); });
}
