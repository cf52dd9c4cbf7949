/*
 * Creates the two buttons as children of the given parent, names them so they can be looked up,
 * and appends them to the row, Cancel first.
 */
#include "ui/controls/DialogButtons.h"

#include <QHBoxLayout>
#include <QPushButton>

DialogButtons AddCancelAndOk(
    QHBoxLayout* row, QWidget* parent, const QString& cancelTitle, const QString& okTitle)
{
    DialogButtons buttons;
    buttons.cancel = new QPushButton(cancelTitle, parent);
    buttons.cancel->setObjectName(QStringLiteral("cancelButton"));
    buttons.ok = new QPushButton(okTitle, parent);
    buttons.ok->setObjectName(QStringLiteral("okButton"));
    buttons.ok->setDefault(true);
    row->addWidget(buttons.cancel);
    row->addWidget(buttons.ok);
    return buttons;
}
