#pragma once

#include "ui/controls/QLPDimmableLabel.h"
#include "ui/controls/QLPNoClippingView.h"
#include "ui/panels/attributes/QLPGradient.h"
#include "ui/panels/attributes/QLPGradientPreviewView.h"
#include "ui/panels/attributes/QLPOpacityViewController.h"
#include "ui/panels/attributes/QLPPopover.h"

#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

class QLPGradientEditView;

class QLPGradientEditViewDelegate {
public:
    virtual void gradientEditViewDidChangeGradient(QLPGradientEditView* view) = 0;

protected:
    ~QLPGradientEditViewDelegate() = default;
};

// One stop's mark under the bar: a 9-point pentagon in the stop's colour, outlined white and
// underlined while selected.
class QLPGradientColorMarkView : public QWidget {
    Q_OBJECT

public:
    static constexpr int kWidth = 9;

    explicit QLPGradientColorMarkView(QWidget* parent = nullptr);
    bool selected() const { return m_selected; }
    void setSelected(bool selected);
    QColor fillColor() const { return m_fill; }
    void setFillColor(const QColor& colour);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_selected = false;
    QColor m_fill;
};

// The stop editor: a left-to-right bar over a strip of marks. Click the strip to add a stop,
// click a mark to select it, drag to move it, Option-click to duplicate it.
class QLPGradientEditView : public QWidget, public QLPOpacityViewControllerDelegate {
    Q_OBJECT

public:
    explicit QLPGradientEditView(QWidget* parent = nullptr);
    ~QLPGradientEditView() override;

    QPushButton* removeButton() const { return m_remove; }
    QLPGradientPreviewView* gradientLinearPreview() const { return m_bar; }
    QLPNoClippingView* colorHolderView() const { return m_strip; }
    QLPDimmableLabel* opacityTitle() const { return m_opacityTitle; }
    QLineEdit* opacityField() const { return m_opacityField; }
    QPushButton* opacityButton() const { return m_opacityButton; }

    QLPGradientEditViewDelegate* delegate() const { return m_delegate; }
    void setDelegate(QLPGradientEditViewDelegate* d) { m_delegate = d; }
    QLPGradient* gradient() const { return m_gradient; }
    // Not owned; edited in place.
    void setGradient(QLPGradient* gradient);
    const QList<QLPGradientColorMarkView*>& colorViews() const { return m_marks; }
    int selectedIndex() const { return m_selectedIndex; }

    void removeColorMarkAction();
    void opacityAction();
    // The colour panel's colour for the selected stop; heard while the view is in a window.
    void colorAction(const QColor& colour);
    void controlTextDidChange();
    void controlTextDidEndEditing();
    void opacityViewControllerDidChange(QLPOpacityViewController* controller, double value) override;
    // Where a new stop at t goes: after the stops at or before it.
    static int insertionIndex(const std::vector<QLPGradientElement>& elements, double t);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void mouseDown(QMouseEvent* event);
    void mouseDragged(QMouseEvent* event);
    void mouseUp(QMouseEvent* event);
    void rebuildMarks();
    void makeMark(int i, const QLPGradientElement& stop);
    void previewAndNotify();
    void updateControls();
    void updateOpacityText();
    void endOpacityEdit();
    void select(int i);
    void editSelectedColor();

    QPointer<QPushButton> m_remove;
    QPointer<QLPGradientPreviewView> m_bar;
    QPointer<QLPNoClippingView> m_strip;
    QPointer<QLPDimmableLabel> m_opacityTitle;
    QPointer<QLineEdit> m_opacityField;
    QPointer<QPushButton> m_opacityButton;
    QLPGradientEditViewDelegate* m_delegate = nullptr; // not owned
    QLPGradient* m_gradient = nullptr; // not owned
    QList<QLPGradientColorMarkView*> m_marks;
    int m_selectedIndex = -1;
    bool m_dragging = false;
    bool m_doubleClick = false;
    QPointer<QLPGradientColorMarkView> m_hitView;
    double m_hitViewInitialPointX = 0;
    QPointF m_draggingInitialPoint;
    QPointer<QLPPopover> m_popover;
};
