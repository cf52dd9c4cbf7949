/*
 * Passes a choice in the combo box on to the delegate with the row as argument; the items come
 * from whoever uses scalePopupButton.
 */
#include "ui/panels/QLPLayerScaleRowView.h"

#include <QHBoxLayout>

QLPLayerScaleRowView::QLPLayerScaleRowView(QObject* delegate, QWidget* parent)
    : QWidget(parent)
    , m_delegate(delegate)
{
    m_scalePopupButton = new QComboBox(this);
    m_scalePopupButton->setObjectName(QStringLiteral("scalePopupButton"));
    // The width follows the minimum length of 7 characters, not the longest item.
    m_scalePopupButton->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_scalePopupButton->setMinimumContentsLength(7);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scalePopupButton);
    // activated comes from the user's choice only, so setting the index in code does not call the
    // delegate.
    connect(m_scalePopupButton, &QComboBox::activated, this, [this](int) { layerScaleChanged(); });
}

QLPLayerScaleRowViewDelegate* QLPLayerScaleRowView::delegate() const
{
    return dynamic_cast<QLPLayerScaleRowViewDelegate*>(m_delegate.data());
}

void QLPLayerScaleRowView::layerScaleChanged()
{
    if (QLPLayerScaleRowViewDelegate* d = delegate())
        d->rowDidChangeScale(this);
}
