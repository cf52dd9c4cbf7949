#include "ui/panels/QLToolOptionsPanelBackgroundView.h"

#include <QMouseEvent>

void QLToolOptionsPanelBackgroundView::mousePressEvent(QMouseEvent* event)
{
    event->accept();
}
