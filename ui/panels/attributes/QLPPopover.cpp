/*
 * Hosts a controller's view in a popup frame and makes the controller its child, so both go
 * together unless the content is kept. Hiding is the event that informs the content, emits
 * didClose and leads to deletion.
 */
#include "ui/panels/attributes/QLPPopover.h"

#include <QTimer>
#include <QVBoxLayout>

QLPPopover::QLPPopover(ViewController* content, QWidget* parent)
    : QFrame(parent, Qt::Popup)
    , m_content(content)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    if (content) {
        // Read before setParent() replaces it; the destructor hands a kept controller back to this
        // parent.
        m_contentOwner = content->parent();
        content->setParent(this);
        if (QWidget* v = content->view())
            layout->addWidget(v);
    }
}

QLPPopover::~QLPPopover()
{
    if (!m_keepsContent || !m_content)
        return;
    if (QWidget* v = m_content->view()) {
        // Detached here because the frame would otherwise delete the view along with its other
        // child widgets.
        v->hide();
        v->setParent(nullptr);
    }
    m_content->setParent(m_contentOwner);
}

void QLPPopover::showRelativeTo(QWidget* anchor)
{
    adjustSize();
    if (anchor)
        move(anchor->mapToGlobal(QPoint(0, anchor->height())));
    if (m_content)
        m_content->viewWillAppear();
    show();
}

void QLPPopover::dismiss()
{
    close();
}

void QLPPopover::hideEvent(QHideEvent* event)
{
    QFrame::hideEvent(event);
    if (m_content)
        m_content->viewWillDisappear();
    emit didClose();
    if (!testAttribute(Qt::WA_DeleteOnClose))
        return;
    // A popup closed by a click outside is hidden, not closed.
    QTimer::singleShot(0, this, [this] { deleteLater(); });
}
