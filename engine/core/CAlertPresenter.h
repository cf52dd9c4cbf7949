#pragma once

#include <QString>
#include <QStringList>

// What an engine alert shows: a message, an informative text, its buttons in order (none
// gives the presenter's single default button) and, when asked, a suppression check box.
// The texts come localised.
struct CAlertRequest {
    QString fMessageText;
    QString fInformativeText;
    QStringList fButtons;
    bool fShowsSuppressionButton = false;
    QString fSuppressionButtonTitle;
};

// How an alert ended: the index of the button chosen (0 the first) and whether the
// suppression check box was on.
struct CAlertResult {
    int fButton = 0;
    bool fSuppressed = false;
};

// The engine shows its few modal alerts through this; the application installs a presenter
// over its alert panels, tests a scripted one. Without a presenter an alert ends at once as
// if its first button had been chosen.
class CAlertPresenter {
public:
    virtual ~CAlertPresenter() = default;
    virtual CAlertResult RunModal(const CAlertRequest& request) = 0;

    // The process-wide presenter (not owned; null for none).
    static CAlertPresenter* GetPresenter();
    static void SetPresenter(CAlertPresenter* presenter);
    // Runs the request on the installed presenter.
    static CAlertResult Run(const CAlertRequest& request);
};
