/*
 * Implements a floating palette window around one content controller's view. The window shows
 * without taking activation, and signals tell its listeners when it is about to close and when its
 * frame moves or changes size. Escape does not close it: the key becomes a cancel action for the
 * document window, which is found through the actions delegate's context and made key first.
 */
#include "ui/panels/QLPPanel.h"

#include "app/view/QLDocument.h"
#include "app/view/QLPDocumentGlobalContextDataSource.h"
#include "platform/appkit/ActionDispatcher.h"
#include "platform/appkit/ActionSender.h"
#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/ViewController.h"
#include "platform/appkit/WindowTracker.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QVBoxLayout>

QLPPanelActionsDelegate::~QLPPanelActionsDelegate() = default;
QLPPreparingToCloseController::~QLPPreparingToCloseController() = default;

QLPPanel::QLPPanel(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

void QLPPanel::setContentViewController(ViewController* controller)
{
    m_content = controller;
    if (!controller)
        return;
    // Parenting makes the panel the controller's owner, so the controller is destroyed with it.
    controller->setParent(this);
    if (QWidget* v = controller->view())
        layout()->addWidget(v);
}

void QLPPanel::setResizable(bool resizable)
{
    m_resizable = resizable;
    // SetFixedSize holds the panel at its layout's size hint, so its edges cannot be dragged.
    if (!resizable)
        layout()->setSizeConstraint(QLayout::SetFixedSize);
    else
        layout()->setSizeConstraint(QLayout::SetDefaultConstraint);
}

void QLPPanel::cancelOperation()
{
    QLPDocumentGlobalContextDataSource* context
        = m_actionsDelegate ? m_actionsDelegate->panelGlobalContext() : nullptr;
    QLDocument* document = context ? context->document() : nullptr;
    QWidget* window = document ? document->windowForSheet() : nullptr;
    if (!window)
        return;
    WindowTracker& tracker = AppKitServices::windowTracker();
    if (!tracker.traits(window).canBecomeKey)
        return;
    tracker.makeKeyWindow(window);
    // makeKeyWindow() may not take effect; without this check the cancel action could be sent
    // while another window is key.
    if (tracker.keyWindow() == window)
        AppKitServices::actionDispatcher().sendAction(
            QStringLiteral("cancelOperation:"), nullptr, ActionSender());
}

void QLPPanel::closeEvent(QCloseEvent* event)
{
    // Listeners hear this before the base class handles the event, while the palette is still
    // open.
    Q_EMIT willClose();
    QWidget::closeEvent(event);
}

void QLPPanel::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    Q_EMIT frameDidChange();
}

void QLPPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Q_EMIT frameDidChange();
}

void QLPPanel::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        cancelOperation();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}
