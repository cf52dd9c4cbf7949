#pragma once

#include "engine/core/CAlertPresenter.h"

#include <deque>
#include <vector>

// Records every alert it is asked to show and answers with the results queued by the test,
// in order; with none queued it answers the first button without suppression. While it
// lives it is the process-wide presenter, and the previous one is put back when it ends.
class CScriptedAlertPresenter : public CAlertPresenter {
public:
    CScriptedAlertPresenter();
    ~CScriptedAlertPresenter() override;
    CScriptedAlertPresenter(const CScriptedAlertPresenter&) = delete;
    CScriptedAlertPresenter& operator=(const CScriptedAlertPresenter&) = delete;

    CAlertResult RunModal(const CAlertRequest& request) override;

    void QueueResult(int button, bool suppressed = false);
    const std::vector<CAlertRequest>& Shown() const { return fShown; }

private:
    CAlertPresenter* fPrevious;
    std::deque<CAlertResult> fQueued;
    std::vector<CAlertRequest> fShown;
};
