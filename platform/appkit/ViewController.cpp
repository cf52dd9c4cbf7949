#include "platform/appkit/ViewController.h"

ViewController::ViewController(QObject* parent)
    : QObject(parent)
{
}

ViewController::~ViewController()
{
    if (m_view && !m_view->parentWidget())
        delete m_view.data();
}

void ViewController::setView(QWidget* view)
{
    if (view == m_view)
        return;
    if (m_view && !m_view->parentWidget())
        delete m_view.data();
    m_view = view;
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
