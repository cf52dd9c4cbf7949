/*
 * Accepts mouse presses, which keeps Qt from passing them on to the parent widget, and registers a
 * factory for the view.
 */
#include "ui/panels/QLToolOptionsPanelBackgroundView.h"

#include "platform/appkit/ControllerRegistry.h"

#include <QMouseEvent>

void QLToolOptionsPanelBackgroundView::mousePressEvent(QMouseEvent* event)
{
    event->accept();
}

void RegisterToolOptionsBackground()
{
    ControllerRegistry::shared().registerFactory(QLToolOptionsPanelBackgroundView::kIdentifier,
        [] { return static_cast<QObject*>(new QLToolOptionsPanelBackgroundView()); });
}
