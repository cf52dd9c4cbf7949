#pragma once

#include <memory>

class DraggingSession;

// Runs dragging sessions. The Qt runner starts a QDrag from the session's view once the event
// that began it has been handled; tests put a recorder in its place.
class DragSessionRunner {
public:
    virtual ~DragSessionRunner();
    virtual void run(const std::shared_ptr<DraggingSession>& session) = 0;

    static std::shared_ptr<DragSessionRunner> qtRunner();
};
