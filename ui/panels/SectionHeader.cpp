/*
 * Builds a collapsible section's header row and ties the button's arrow to its checked state,
 * leaving whatever else a switch needs to the caller's callback.
 */
#include "ui/panels/SectionHeader.h"

#include <QBoxLayout>
#include <QLabel>
#include <QToolButton>

QToolButton* AddSectionHeader(QWidget* view, QBoxLayout* outer, const QString& title,
    std::function<void(QToolButton*)> toggled)
{
    auto* header = new QHBoxLayout();
    auto* disclosure = new QToolButton(view);
    disclosure->setObjectName(QStringLiteral("disclosureButton"));
    disclosure->setCheckable(true);
    disclosure->setChecked(true);
    disclosure->setArrowType(Qt::DownArrow);
    disclosure->setAutoRaise(true);
    header->addWidget(disclosure);
    header->addWidget(new QLabel(title, view), 1);
    outer->addLayout(header);
    // Connected after setChecked(true), so the initial state doesn't call toggled; with the button
    // as context, the connection ends with it.
    QObject::connect(disclosure, &QToolButton::toggled, disclosure,
        [disclosure, toggled = std::move(toggled)](bool on) {
            disclosure->setArrowType(on ? Qt::DownArrow : Qt::RightArrow);
            if (toggled)
                toggled(disclosure);
        });
    return disclosure;
}
