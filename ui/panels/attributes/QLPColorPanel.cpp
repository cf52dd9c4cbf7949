/*
 * Keeps a single colour dialog for the program and lends it to whichever modal window asks for it.
 * ShowSharedColorPanel makes the dialog a child of that window, and a PanelLender attached to the
 * window detaches it again when the window hides or is destroyed.
 */
#include "ui/panels/attributes/QLPColorPanel.h"

#include <QApplication>
#include <QColorDialog>
#include <QEvent>
#include <QPointer>

namespace {

QPointer<QColorDialog>& Panel()
{
    // A guarded pointer: if a parent window deletes the dialog after all, this turns null and
    // SharedColorPanel makes a new one.
    static QPointer<QColorDialog> panel;
    return panel;
}

// Gives the panel back to no window when the window it was lent to hides or goes away.
class PanelLender : public QObject {
public:
    explicit PanelLender(QWidget* owner)
        : QObject(owner)
        , m_owner(owner)
    {
        owner->installEventFilter(this);
    }
    // Runs while the owner deletes its children. A QPointer to a widget is cleared only after
    // that, so m_owner still compares equal in giveBack.
    ~PanelLender() override { giveBack(); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_owner && event->type() == QEvent::Hide) {
            giveBack();
            deleteLater();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void giveBack()
    {
        QColorDialog* panel = Panel();
        if (panel && m_owner && panel->parentWidget() == m_owner) {
            panel->hide();
            panel->setParent(nullptr, panel->windowFlags());
        }
    }
    QPointer<QWidget> m_owner;
};

} // namespace

QColorDialog& SharedColorPanel()
{
    QPointer<QColorDialog>& panel = Panel();
    if (!panel) {
        panel = new QColorDialog();
        panel->setObjectName(QStringLiteral("sharedColorPanel"));
        panel->setOptions(QColorDialog::NoButtons | QColorDialog::DontUseNativeDialog);
        panel->setModal(false);
    }
    return *panel;
}

void ShowSharedColorPanel(QWidget* from)
{
    QColorDialog& panel = SharedColorPanel();
    QWidget* owner = from ? from->window() : nullptr;
    // Skipped when the panel already belongs to this window, so a second call adds no second
    // lender.
    if (owner && owner->windowModality() != Qt::NonModal && panel.parentWidget() != owner) {
        // Made first, so that it goes first when the window is destroyed unhidden.
        new PanelLender(owner);
        panel.hide();
        panel.setParent(owner, panel.windowFlags());
    }
    panel.show();
    panel.raise();
}
