#pragma once

#include "platform/appkit/ViewController.h"

#include <QFrame>
#include <QPointer>

// A transient popover showing a controller's view below an anchor; it goes away on a click
// outside or dismiss(), and deletes the controller with itself.
class QLPPopover : public QFrame {
    Q_OBJECT

public:
    explicit QLPPopover(ViewController* content, QWidget* parent = nullptr);
    ~QLPPopover() override;

    ViewController* contentViewController() const { return m_content; }
    // A kept controller goes back to its owner with its view when the popover goes.
    void setKeepsContent(bool keeps) { m_keepsContent = keeps; }
    void showRelativeTo(QWidget* anchor);
    void dismiss();

signals:
    void didClose();

protected:
    void hideEvent(QHideEvent* event) override;

private:
    QPointer<ViewController> m_content;
    QPointer<QObject> m_contentOwner;
    bool m_keepsContent = false;
};
