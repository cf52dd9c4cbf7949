/*
 * Ties a view's lifetime and its show and hide events to a controller. setView() installs the
 * controller as event filter on the view, and eventFilter() turns Show and Hide into the two
 * virtual calls. A view with a parent widget is left to that parent; one without is deleted by the
 * controller.
 */
#include "platform/appkit/ViewController.h"

#include <QEvent>

ViewController::ViewController(QObject* parent)
    : QObject(parent)
{
}

ViewController::~ViewController()
{
    if (m_view)
        m_view->removeEventFilter(this);
    if (m_view && !m_view->parentWidget()) {
        // Controls still signal as they go (a field with the keyboard ends its editing), and
        // what they would reach of the controller is gone already.
        for (QObject* control : m_view->findChildren<QObject*>())
            QObject::disconnect(control, nullptr, this, nullptr);
        // findChildren() does not include the view itself, so it is disconnected separately.
        QObject::disconnect(m_view.data(), nullptr, this, nullptr);
        delete m_view.data();
    }
}

void ViewController::setView(QWidget* view)
{
    if (view == m_view)
        return;
    if (m_view) {
        // An old view that lives on under its parent must stop reporting to this controller.
        m_view->removeEventFilter(this);
        if (!m_view->parentWidget())
            delete m_view.data();
    }
    m_view = view;
    if (m_view)
        m_view->installEventFilter(this);
}

bool ViewController::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_view.data()) {
        if (event->type() == QEvent::Show)
            viewWillAppear();
        else if (event->type() == QEvent::Hide)
            viewWillDisappear();
    }
    return QObject::eventFilter(watched, event);
}

ViewController* ViewController::parentViewController() const
{
    return qobject_cast<ViewController*>(parent());
}

QList<ViewController*> ViewController::childViewControllers() const
{
    return findChildren<ViewController*>(Qt::FindDirectChildrenOnly);
}

void ViewController::addChildViewController(ViewController* child)
{
    if (child)
        child->setParent(this);
}
