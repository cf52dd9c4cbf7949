#include "shell/AlertPresenterBridge.h"

#include "engine/core/CAlertPresenter.h"
#include "platform/appkit/AlertPresenter.h"
#include "platform/appkit/AppKitServices.h"

#include <algorithm>

namespace {

class AppKitAlertPresenter final : public CAlertPresenter {
public:
    CAlertResult RunModal(const CAlertRequest& request) override
    {
        Alert alert;
        alert.messageText = request.fMessageText;
        alert.informativeText = request.fInformativeText;
        alert.buttons = request.fButtons;
        alert.showsSuppressionButton = request.fShowsSuppressionButton;
        alert.suppressionButtonTitle = request.fSuppressionButtonTitle;
        const AlertResult shown = AppKitServices::alerts().runModal(alert);
        CAlertResult result;
        // A response that names no button of the alert (a closed box) counts as the last one,
        // the safe answer of a two-button alert.
        const int buttons = int(alert.buttonTitles().size());
        const int index = shown.response - AlertResponse::FirstButton;
        result.fButton = index >= 0 && index < buttons ? index : std::max(buttons - 1, 0);
        result.fSuppressed = request.fShowsSuppressionButton && shown.suppressed;
        return result;
    }
};

} // namespace

void InstallAlertPresenterBridge()
{
    static AppKitAlertPresenter presenter;
    CAlertPresenter::SetPresenter(&presenter);
}
