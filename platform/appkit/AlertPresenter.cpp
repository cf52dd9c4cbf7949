/*
 * Supplies the translated default texts an alert falls back on when its own are empty, and builds
 * the plain two-text alert.
 */
#include "platform/appkit/AlertPresenter.h"

#include <QCoreApplication>

QStringList Alert::buttonTitles() const
{
    if (!buttons.isEmpty())
        return buttons;
    return {QCoreApplication::translate("Alert", "OK")};
}

QString Alert::suppressionTitle() const
{
    if (!suppressionButtonTitle.isEmpty())
        return suppressionButtonTitle;
    return QCoreApplication::translate("Alert", "Do not show this message again");
}

AlertResult AlertPresenter::runModal(const QString& message, const QString& informative)
{
    Alert alert;
    alert.messageText = message;
    alert.informativeText = informative;
    // Resolves to the virtual overload taking an Alert, so each presenter handles plain alerts
    // through its one implementation.
    return runModal(alert);
}
