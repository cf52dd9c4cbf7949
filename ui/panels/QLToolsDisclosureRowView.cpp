/*
 * Builds a fixed-height row whose button appears and disappears as the pointer enters and leaves.
 * A click is only passed on as disclosureClicked; the arrow does not turn until setExpanded is
 * called, so the receiver has to do that.
 */
#include "ui/panels/QLToolsDisclosureRowView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

QLToolsDisclosureRowView::QLToolsDisclosureRowView(const QString& title, QWidget* parent)
    : QWidget(parent)
    , m_header(new QLabel(title))
    , m_disclosure(new QToolButton())
{
    setAttribute(Qt::WA_Hover);
    m_header->setObjectName(kHeaderIdentifier);
    m_disclosure->setObjectName(kDisclosureIdentifier);
    m_disclosure->setAutoRaise(true);
    m_disclosure->setFocusPolicy(Qt::NoFocus);
    m_disclosure->setFixedSize(16, 16);
    // Hidden from the start, since the enter event is what shows it.
    m_disclosure->hide();
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(15, 2, 8, 2);
    layout->setSpacing(4);
    // The stretch of 1 gives the title all the spare width and pushes the button to the far end.
    layout->addWidget(m_header, 1, Qt::AlignVCenter);
    layout->addWidget(m_disclosure, 0, Qt::AlignVCenter);
    setFixedHeight(22);
    setExpanded(true);
    connect(m_disclosure, &QToolButton::clicked, this, &QLToolsDisclosureRowView::disclosureClicked);
}

void QLToolsDisclosureRowView::setExpanded(bool expanded)
{
    m_disclosure->setArrowType(expanded ? Qt::DownArrow : Qt::RightArrow);
}

void QLToolsDisclosureRowView::enterEvent(QEnterEvent* event)
{
    m_disclosure->show();
    QWidget::enterEvent(event);
}

void QLToolsDisclosureRowView::leaveEvent(QEvent* event)
{
    m_disclosure->hide();
    QWidget::leaveEvent(event);
}
