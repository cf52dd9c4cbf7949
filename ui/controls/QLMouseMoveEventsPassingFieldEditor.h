#pragma once

#include <QPointer>
#include <QTextEdit>

// A field editor that hands every mouse movement on to a delegate (the drawing view), so the
// delegate keeps following the mouse while a field is edited.
class QLMouseMoveEventsPassingFieldEditor : public QTextEdit {
public:
    explicit QLMouseMoveEventsPassingFieldEditor(QWidget* parent = nullptr);

    QWidget* mouseEventsDelegate() const { return m_mouseEventsDelegate; }
    void setMouseEventsDelegate(QWidget* delegate) { m_mouseEventsDelegate = delegate; }

protected:
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QPointer<QWidget> m_mouseEventsDelegate;
};
