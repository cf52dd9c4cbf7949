/*
 * Swaps itself in as the installed presenter on construction, logs each request and takes the next
 * queued answer in RunModal, and undoes the swap on destruction.
 */
#include "engine/core/CScriptedAlertPresenter.h"

CScriptedAlertPresenter::CScriptedAlertPresenter()
    : fPrevious(GetPresenter())
{
    SetPresenter(this);
}

CScriptedAlertPresenter::~CScriptedAlertPresenter()
{
    // A presenter installed later is left in place.
    if (GetPresenter() == this)
        SetPresenter(fPrevious);
}

CAlertResult CScriptedAlertPresenter::RunModal(const CAlertRequest& request)
{
    fShown.push_back(request);
    if (fQueued.empty())
        return {};
    const CAlertResult result = fQueued.front();
    fQueued.pop_front();
    return result;
}

void CScriptedAlertPresenter::QueueResult(int button, bool suppressed)
{
    fQueued.push_back(CAlertResult {button, suppressed});
}
