#pragma once

#include "ui/controls/QLPDropDownItemView.h"

#include <QList>
#include <QPointF>
#include <QPointer>
#include <QWidget>

// What the list tells the button that owns it.
class QLPDropDownContainerViewDelegate {
public:
    virtual ~QLPDropDownContainerViewDelegate() = default;
    virtual void didSelectDropDownItem(QLPDropDownItemView* item) = 0;
};

// The floating list of a tool drop-down button: a rounded, bordered panel of rows stacked from
// the top. While the mouse button that opened it is still down, the list follows the pointer
// (trackMouseMoved / trackMouseReleased, in screen coordinates) and reports the row under a
// release; afterwards its rows react to hovering and clicks themselves.
class QLPDropDownContainerView : public QWidget, public QLPDropDownItemViewDelegate {
    Q_OBJECT

public:
    explicit QLPDropDownContainerView(const QRect& frame = {}, QWidget* parent = nullptr);

    QLPDropDownContainerViewDelegate* delegate() const { return m_delegate; }
    void setDelegate(QLPDropDownContainerViewDelegate* delegate) { m_delegate = delegate; }

    // The rows, top first.
    QList<QLPDropDownItemView*> items() const;
    void addItem(QLPDropDownItemView* item);

    QLPDropDownItemView* selectedItem() const { return m_selectedItem; }
    QLPDropDownItemView* currentItem() const { return m_currentItem; }

    // Moves the checkmark to the row with the tag; an unknown tag changes nothing.
    void selectItem(int tag);

    // Mouse tracking after the opening press, until the button goes up.
    void beginTracking();
    bool isTracking() const { return m_tracking; }
    void trackMouseMoved(const QPointF& globalPos);
    void trackMouseReleased(const QPointF& globalPos);

    void dropDownItemClicked(QLPDropDownItemView* item) override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool containsGlobal(const QPointF& globalPos) const;
    QLPDropDownItemView* itemAt(const QPointF& globalPos) const;

    QLPDropDownContainerViewDelegate* m_delegate = nullptr;
    QList<QLPDropDownItemView*> m_items;
    QPointer<QLPDropDownItemView> m_selectedItem;
    QPointer<QLPDropDownItemView> m_currentItem;
    bool m_tracking = false;
};
