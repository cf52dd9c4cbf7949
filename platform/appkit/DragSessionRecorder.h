#pragma once

#include "platform/appkit/DragSessionRunner.h"

#include <memory>
#include <vector>

// A session runner for tests: it keeps each session, unstarted, for the test to drop or end.
class DragSessionRecorder : public DragSessionRunner {
public:
    void run(const std::shared_ptr<DraggingSession>& session) override;

    const std::vector<std::shared_ptr<DraggingSession>>& sessions() const { return sessions_; }
    std::shared_ptr<DraggingSession> last() const;

private:
    std::vector<std::shared_ptr<DraggingSession>> sessions_;
};
