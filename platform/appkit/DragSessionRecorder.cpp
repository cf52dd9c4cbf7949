/*
 * Collects the sessions handed to it in order, without running them; last() is null before the
 * first.
 */
#include "platform/appkit/DragSessionRecorder.h"

#include "platform/appkit/DraggingSession.h"

void DragSessionRecorder::run(const std::shared_ptr<DraggingSession>& session)
{
    sessions_.push_back(session);
}

std::shared_ptr<DraggingSession> DragSessionRecorder::last() const
{
    return sessions_.empty() ? nullptr : sessions_.back();
}
