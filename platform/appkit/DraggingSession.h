#pragma once

#include "platform/appkit/DraggingInfo.h"
#include "platform/appkit/PasteboardWriting.h"

#include <QImage>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QWidget>

#include <memory>
#include <vector>

class DraggingSession;
class DragSessionRunner;
class Pasteboard;
class QMimeData;

enum DraggingContext {
    DraggingContextOutsideApplication = 0,
    DraggingContextWithinApplication = 1,
};

// The object a drag starts from: it says what the drag may do and learns how it ended.
class DraggingSource {
public:
    virtual ~DraggingSource();
    virtual unsigned draggingSessionSourceOperationMaskForDraggingContext(
        DraggingSession& session, DraggingContext context)
        = 0;
    virtual void draggingSessionEndedAtPointOperation(
        DraggingSession& session, QPointF screenPoint, unsigned operation);
};

// One thing dragged: what it writes to the drag pasteboard, and its image with the frame the
// image takes in the view's coordinates.
struct DraggingItem {
    std::shared_ptr<PasteboardWriting> writer;
    QRectF draggingFrame;
    QImage image;
};

// One drag from a view. Beginning writes the items to the drag pasteboard and hands the session
// to the runner, which runs it after the caller has returned (a real Qt drag, or a recorder in
// tests, where a drag session cannot run); the end is reported to the source once.
class DraggingSession : public std::enable_shared_from_this<DraggingSession> {
    struct Private { };

public:
    DraggingSession(Private, QWidget* view, std::vector<DraggingItem> items, QPointF startPoint,
        DraggingSource* source);
    ~DraggingSession();

    static std::shared_ptr<DraggingSession> beginDraggingSessionWithItems(
        QWidget* view, std::vector<DraggingItem> items, QPointF startPoint, DraggingSource* source);

    // The runner that new sessions go to; none restores the Qt one.
    static void setRunner(std::shared_ptr<DragSessionRunner> runner);
    static DragSessionRunner& runner();

    QWidget* view() const { return view_; }
    const std::vector<DraggingItem>& draggingItems() const { return items_; }
    std::shared_ptr<Pasteboard> draggingPasteboard() const { return pasteboard_; }
    DraggingSource* source() const { return source_; }
    QPointF startPoint() const { return startPoint_; }

    bool animatesToStartingPositionsOnCancelOrFail() const { return animatesBack_; }
    void setAnimatesToStartingPositionsOnCancelOrFail(bool animates) { animatesBack_ = animates; }

    // What the source allows in a context (copying when there is no source).
    unsigned sourceOperationMask(DraggingContext context);

    // A new QMimeData over the drag pasteboard, carrying the source; the caller owns it.
    QMimeData* createMimeData();

    // Ends the drag and tells the source; later calls do nothing.
    void endAt(QPointF screenPoint, unsigned operation);
    bool hasEnded() const { return ended_; }

    // Drops the drag on a widget of this program with synthetic drag events, then ends the
    // session with the operation the widget took (none when it refused). For tests.
    unsigned simulateDrop(QWidget* target, QPointF position);

private:
    QPointer<QWidget> view_;
    std::vector<DraggingItem> items_;
    QPointF startPoint_;
    DraggingSource* source_;
    std::shared_ptr<Pasteboard> pasteboard_;
    bool animatesBack_ = false;
    bool ended_ = false;
};
