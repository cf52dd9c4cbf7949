/*
 * Switches a line edit between a plain label that ignores the mouse and a live editor.
 * beginEditing opens a session; Return, loss of focus and Escape all close it through
 * finishEditing. m_editing marks the session, so the first ending wins and the delegate is told at
 * most once. The delegate is passed the row, not the text.
 */
#include "ui/panels/QLPLayerNameRowView.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>

QLPLayerNameRowView::QLPLayerNameRowView(QObject* delegate, QWidget* parent)
    : QWidget(parent)
    , m_delegate(delegate)
{
    m_layerNameTextField = new QLineEdit(this);
    m_layerNameTextField->setObjectName(QStringLiteral("layerNameTextField"));
    m_layerNameTextField->setFrame(false);
    m_layerNameTextField->setReadOnly(true);
    m_layerNameTextField->setFocusPolicy(Qt::NoFocus);
    m_layerNameTextField->setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_layerNameTextField->setAutoFillBackground(false);
    m_layerNameTextField->installEventFilter(this);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 0, 2, 0);
    layout->addWidget(m_layerNameTextField);
    connect(m_layerNameTextField, &QLineEdit::returnPressed, this,
        [this] { controlTextDidEndEditing(); });
}

QLPLayerNameRowView::~QLPLayerNameRowView()
{
    // The field loses the focus as it goes: that ends no editing.
    m_layerNameTextField->removeEventFilter(this);
}

QLPLayerNameRowViewDelegate* QLPLayerNameRowView::delegate() const
{
    return dynamic_cast<QLPLayerNameRowViewDelegate*>(m_delegate.data());
}

void QLPLayerNameRowView::beginEditing()
{
    if (m_editing)
        return;
    m_editing = true;
    // Kept for Escape: with "Walls" stored here and "Doors" typed, finishEditing(false) puts
    // "Walls" back and the delegate hears nothing.
    m_textBeforeEditing = m_layerNameTextField->text();
    // The cell must take the mouse as well, because a transparent parent keeps it from its
    // children too.
    setAttribute(Qt::WA_TransparentForMouseEvents, false);
    m_layerNameTextField->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    m_layerNameTextField->setReadOnly(false);
    m_layerNameTextField->setFocusPolicy(Qt::StrongFocus);
    m_layerNameTextField->setFrame(true);
    m_layerNameTextField->setFocus(Qt::OtherFocusReason);
    m_layerNameTextField->selectAll();
}

void QLPLayerNameRowView::controlTextDidEndEditing()
{
    finishEditing(true);
}

void QLPLayerNameRowView::finishEditing(bool tellDelegate)
{
    if (!m_editing)
        return;
    // Cleared before the focus goes: clearFocus sends a FocusOut through eventFilter, which would
    // otherwise end the same session a second time.
    m_editing = false;
    m_layerNameTextField->setReadOnly(true);
    m_layerNameTextField->setFrame(false);
    m_layerNameTextField->setFocusPolicy(Qt::NoFocus);
    m_layerNameTextField->setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_layerNameTextField->deselect();
    if (m_layerNameTextField->hasFocus())
        m_layerNameTextField->clearFocus();
    if (!tellDelegate) {
        m_layerNameTextField->setText(m_textBeforeEditing);
        return;
    }
    // Comes last, when the row is already back at rest. The delegate is told even if the text did
    // not change.
    if (QLPLayerNameRowViewDelegate* d = delegate())
        d->rowDidEndEditingName(this);
}

bool QLPLayerNameRowView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_layerNameTextField && m_editing) {
        if (event->type() == QEvent::FocusOut) {
            finishEditing(true);
        } else if (event->type() == QEvent::KeyPress
            && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            finishEditing(false);
            // Swallowed, so that the field and the widgets around it do not act on Escape too.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
