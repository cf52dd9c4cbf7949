/*
 * Carries one drag from its start to the report of its end. Beginning a session fills the drag
 * pasteboard and passes the session to the current runner. The runner, or simulateDrop(), then
 * takes mime data from the session and finishes with endAt(), which tells the source.
 */
#include "platform/appkit/DraggingSession.h"

#include "platform/appkit/DragSessionRunner.h"
#include "platform/appkit/DragSimulation.h"
#include "platform/appkit/Pasteboard.h"

#include <QMimeData>

namespace {

std::shared_ptr<DragSessionRunner>& currentRunner()
{
    // Created on first use and returned by reference, so that setRunner() can replace it.
    static std::shared_ptr<DragSessionRunner> runner = DragSessionRunner::qtRunner();
    return runner;
}

} // namespace

DraggingSource::~DraggingSource() = default;

void DraggingSource::draggingSessionEndedAtPointOperation(DraggingSession&, QPointF, unsigned) { }

// Only the class itself can name Private, so although make_shared needs this constructor public,
// sessions come from beginDraggingSessionWithItems(). They are thus owned by a shared_ptr, as
// shared_from_this() in endAt() requires.
DraggingSession::DraggingSession(Private, QWidget* view, std::vector<DraggingItem> items,
    QPointF startPoint, DraggingSource* source)
    : view_(view)
    , items_(std::move(items))
    , startPoint_(startPoint)
    , source_(source)
    , pasteboard_(Pasteboard::withName(Pasteboard::dragName()))
{
}

DraggingSession::~DraggingSession() = default;

std::shared_ptr<DraggingSession> DraggingSession::beginDraggingSessionWithItems(
    QWidget* view, std::vector<DraggingItem> items, QPointF startPoint, DraggingSource* source)
{
    auto session
        = std::make_shared<DraggingSession>(Private {}, view, std::move(items), startPoint, source);
    std::vector<std::shared_ptr<PasteboardWriting>> writers;
    for (const DraggingItem& item : session->items_)
        writers.push_back(item.writer);
    // The pasteboard is looked up by a fixed name, so it can still hold the items of an earlier
    // drag.
    session->pasteboard_->clearContents();
    session->pasteboard_->writeObjects(writers);
    runner().run(session);
    return session;
}

void DraggingSession::setRunner(std::shared_ptr<DragSessionRunner> runner)
{
    // The stored runner is never left null, because runner() dereferences it unchecked.
    currentRunner() = runner ? std::move(runner) : DragSessionRunner::qtRunner();
}

DragSessionRunner& DraggingSession::runner()
{
    return *currentRunner();
}

unsigned DraggingSession::sourceOperationMask(DraggingContext context)
{
    if (!source_)
        return DragOperationCopy;
    return source_->draggingSessionSourceOperationMaskForDraggingContext(*this, context);
}

QMimeData* DraggingSession::createMimeData()
{
    return pasteboard_->createMimeData(source_);
}

void DraggingSession::endAt(QPointF screenPoint, unsigned operation)
{
    if (ended_)
        return;
    // Set before the source is told, so that a call to endAt() from its handler returns at once.
    ended_ = true;
    // The source may let go of the session while it is told.
    auto keep = shared_from_this();
    if (source_)
        source_->draggingSessionEndedAtPointOperation(*this, screenPoint, operation);
}

unsigned DraggingSession::simulateDrop(QWidget* target, QPointF position)
{
    if (ended_)
        return DragOperationNone;
    std::unique_ptr<QMimeData> mimeData(createMimeData());
    // Asks for the mask within the application, whereas the Qt runner asks for the one outside it;
    // a source may answer the two differently.
    const Qt::DropActions possible
        = DragOperations::toDropActions(sourceOperationMask(DraggingContextWithinApplication));
    const DropSimulation result
        = DragSimulation::simulateDrop(target, mimeData.get(), position, possible);
    const unsigned operation
        = result.dropped ? DragOperations::fromDropAction(result.action) : DragOperationNone;
    // Without a target there is nothing to map from, and the position is passed on as it is.
    const QPointF screenPoint = target ? QPointF(target->mapToGlobal(position)) : position;
    endAt(screenPoint, operation);
    return operation;
}
