#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

// A height constraint on one view: while active the view is held at `constant` points high;
// while inactive it takes the height its layout gives it. The constant animates as the
// "constant" property.
class LayoutConstraint : public QObject {
    Q_OBJECT
    Q_PROPERTY(double constant READ constant WRITE setConstant)

public:
    explicit LayoutConstraint(QWidget* firstItem, double constant = 0, QObject* parent = nullptr);

    QWidget* firstItem() const { return m_item.data(); }
    double constant() const { return m_constant; }
    void setConstant(double constant);
    bool isActive() const { return m_active; }
    void setActive(bool active);

private:
    void apply();

    QPointer<QWidget> m_item;
    double m_constant = 0;
    bool m_active = true;
    int m_freeMinimumHeight = 0;
    int m_freeMaximumHeight = QWIDGETSIZE_MAX;
};
