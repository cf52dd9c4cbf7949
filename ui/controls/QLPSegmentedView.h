#pragma once

#include <QList>
#include <QWidget>

#include <functional>

class QAbstractButton;

// One choice out of a few buttons placed side by side: exactly the button at `selectedIndex`
// is on, like radio buttons, and a click on any of them sends the view's action.
class QLPSegmentedView : public QWidget {
    Q_OBJECT

public:
    explicit QLPSegmentedView(QWidget* parent = nullptr);

    // Collects the button children, in child order, and applies the selection. Buttons added
    // later are not part of the choice.
    virtual void awakeFromNib();

    int selectedIndex() const { return m_selectedIndex; }
    // Turns the buttons over; sends no action. An index without a button leaves all off.
    void setSelectedIndex(int index);

    const QList<QAbstractButton*>& buttons() const { return m_buttons; }

    void setAction(std::function<void(QLPSegmentedView*)> action) { m_action = std::move(action); }

    // What a click on one of the buttons does.
    void buttonAction(QAbstractButton* sender);

private:
    void applySelection();

    QList<QAbstractButton*> m_buttons;
    std::function<void(QLPSegmentedView*)> m_action;
    int m_selectedIndex = 0;
};
