/*
 * Runs a session as a real QDrag. run() only schedules exec(), which blocks until the drag is over
 * and then reports the outcome through the session's endAt(). Without a view, run() ends the
 * session at once.
 */
#include "platform/appkit/DragSessionRunner.h"

#include "platform/appkit/DraggingSession.h"

#include <QCursor>
#include <QDrag>
#include <QPixmap>
#include <QTimer>

namespace {

class QtDragSessionRunner : public DragSessionRunner {
public:
    void run(const std::shared_ptr<DraggingSession>& session) override
    {
        QWidget* view = session->view();
        if (!view) {
            session->endAt(QCursor::pos(), DragOperationNone);
            return;
        }
        // The drag runs its own event loop; start it once the caller's event is done.
        QTimer::singleShot(0, view, [session] { exec(*session); });
    }

private:
    static void exec(DraggingSession& session)
    {
        QWidget* view = session.view();
        // The session may have been ended between run() and this call.
        if (!view || session.hasEnded())
            return;
        auto* drag = new QDrag(view);
        // The drag takes ownership of the mime data, and Qt deletes the drag itself.
        drag->setMimeData(session.createMimeData());
        const auto& items = session.draggingItems();
        if (!items.empty() && !items.front().image.isNull()) {
            const DraggingItem& item = items.front();
            drag->setPixmap(QPixmap::fromImage(item.image));
            // Both points are in view coordinates: a start at (50, 40) in a frame at (30, 30) puts
            // the hot spot at (20, 10) of the image.
            drag->setHotSpot((session.startPoint() - item.draggingFrame.topLeft()).toPoint());
        }
        const Qt::DropActions actions = DragOperations::toDropActions(
            session.sourceOperationMask(DraggingContextOutsideApplication));
        const Qt::DropAction result
            = drag->exec(actions, actions & Qt::CopyAction ? Qt::CopyAction : Qt::IgnoreAction);
        session.endAt(QCursor::pos(), DragOperations::fromDropAction(result));
    }
};

} // namespace

DragSessionRunner::~DragSessionRunner() = default;

std::shared_ptr<DragSessionRunner> DragSessionRunner::qtRunner()
{
    return std::make_shared<QtDragSessionRunner>();
}
