/*
 * Turns layer flags into one of three states and shows the image of that state on a button. A
 * click does not change the state here: it goes to the delegate, and the new state comes back
 * through setVisibilityState.
 */
#include "ui/panels/QLPLayerVisibilityRowView.h"

#include "engine/document/Layer.h"
#include "ui/controls/QLTemplateImageButton.h"

#include <QHBoxLayout>

QLPLayerVisibilityRowView::VisibilityState QLPLayerVisibilityRowView::stateForLayerFlags(
    uint16_t flags)
{
    // The active flag wins even if the visible flag is clear. Otherwise every bit of kShownFlags
    // has to be set; a layer with kVisibleFlag but not the whole mask falls through to Grayed.
    if ((flags & Layer::kActiveFlag) || (flags & Layer::kShownFlags) == Layer::kShownFlags)
        return VisibilityState::Visible;
    if (flags & Layer::kVisibleFlag)
        return VisibilityState::Grayed;
    return VisibilityState::Hidden;
}

QImage QLPLayerVisibilityRowView::imageForState(VisibilityState state)
{
    // Loaded at the first call and shared by all rows from then on.
    static const QImage visible = QLPLayerButton::imageNamed(QStringLiteral("layer_visible"));
    static const QImage greyed = QLPLayerButton::imageNamed(QStringLiteral("layer_greyed"));
    static const QImage hidden = QLPLayerButton::imageNamed(QStringLiteral("layer_hidden"));
    switch (state) {
    case VisibilityState::Visible:
        return visible;
    case VisibilityState::Grayed:
        return greyed;
    case VisibilityState::Hidden:
        return hidden;
    case VisibilityState::NotSet:
        break;
    }
    return {};
}

QLPLayerVisibilityRowView::QLPLayerVisibilityRowView(QObject* delegate, QWidget* parent)
    : QWidget(parent)
    , m_delegate(delegate)
{
    auto* button = new QLTemplateImageButton(this);
    button->setObjectName(QStringLiteral("layerVisibilityButton"));
    button->setFixedSize(20, 18);
    m_layerVisibilityButton = button;
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(button, 0, Qt::AlignCenter);
    connect(button, &QAbstractButton::clicked, this, [this] { layerVisibilityStateChanged(); });
}

void QLPLayerVisibilityRowView::setVisibilityState(VisibilityState state)
{
    // The value starts as NotSet, so the first real state always gets past this test and sets the
    // image.
    if (state == m_visibilityStateValue)
        return;
    m_visibilityStateValue = state;
    m_layerVisibilityButton->setImage(imageForState(state));
}

QLPLayerVisibilityRowViewDelegate* QLPLayerVisibilityRowView::delegate() const
{
    return dynamic_cast<QLPLayerVisibilityRowViewDelegate*>(m_delegate.data());
}

void QLPLayerVisibilityRowView::layerVisibilityStateChanged()
{
    if (QLPLayerVisibilityRowViewDelegate* d = delegate())
        d->rowDidChangeVisibilityState(this);
}
