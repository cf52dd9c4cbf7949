/*
 * Sends a click on the toggle button through layerActivateStateChanged to the delegate, with the
 * row itself as the argument; the row changes no layer on its own.
 */
#include "ui/panels/QLPLayerActivateRowView.h"

#include "ui/controls/QLPToggleButton.h"

#include <QHBoxLayout>

QLPLayerActivateRowView::QLPLayerActivateRowView(QObject* delegate, QWidget* parent)
    : QWidget(parent)
    , m_delegate(delegate)
{
    auto* button = new QLPToggleSelectedImageButton(this);
    button->setObjectName(QStringLiteral("layerActivateButton"));
    button->setImageName(QStringLiteral("layer_inactive"));
    button->setToggledImageName(QStringLiteral("layer_active"));
    button->setToggled(false);
    button->setFixedSize(18, 18);
    m_layerActivateButton = button;
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(button, 0, Qt::AlignCenter);
    connect(button, &QAbstractButton::clicked, this, [this] { layerActivateStateChanged(); });
}

// Null when the QObject has been destroyed, since the QPointer clears itself, and also when it
// does not implement the interface; a click then does nothing.
QLPLayerActivateRowViewDelegate* QLPLayerActivateRowView::delegate() const
{
    return dynamic_cast<QLPLayerActivateRowViewDelegate*>(m_delegate.data());
}

void QLPLayerActivateRowView::layerActivateStateChanged()
{
    if (QLPLayerActivateRowViewDelegate* d = delegate())
        d->rowDidChangeActivateState(this);
}
