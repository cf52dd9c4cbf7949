/*
 * Builds a right-aligned label for a count; both label and cell ignore the mouse, so clicks land
 * on the widget beneath.
 */
#include "ui/panels/QLPLayerCountRowView.h"

#include <QHBoxLayout>

QLPLayerCountRowView::QLPLayerCountRowView(QWidget* parent)
    : QWidget(parent)
{
    auto* field = new QLabel(this);
    field->setObjectName(QStringLiteral("objectCountTextField"));
    field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    field->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_objectCountTextField = field;
    setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 0, 4, 0);
    layout->addWidget(field);
}
