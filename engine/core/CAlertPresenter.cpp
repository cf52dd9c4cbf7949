/*
 * Keeps the process-wide presenter in a plain, unowned pointer that Run reads afresh for each
 * request, so a swap takes effect at the next alert.
 */
#include "engine/core/CAlertPresenter.h"

namespace {
CAlertPresenter* gPresenter = nullptr;
} // namespace

CAlertPresenter* CAlertPresenter::GetPresenter()
{
    return gPresenter;
}

void CAlertPresenter::SetPresenter(CAlertPresenter* presenter)
{
    gPresenter = presenter;
}

CAlertResult CAlertPresenter::Run(const CAlertRequest& request)
{
    if (!gPresenter)
        return {};
    return gPresenter->RunModal(request);
}
