/*
 * Creates the layer and turns on unclipped painting in awakeFromNib; until then layer() is null.
 */
#include "ui/controls/QLPNoClippingView.h"

QLPNoClippingView::QLPNoClippingView(QWidget* parent)
    : QWidget(parent)
{
}

void QLPNoClippingView::awakeFromNib()
{
    setAttribute(Qt::WA_PaintUnclipped);
    m_layer = std::make_unique<QLPNoClippingLayer>();
}
