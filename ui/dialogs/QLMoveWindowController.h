/*
 * Declares the move dialog's controller, which can be driven through its action methods as well as
 * through its widgets. Either initWith() or the three-argument constructor supplies units, layer
 * and position.
 */
#pragma once

#include "app/view/DocumentDialogs.h"
#include "engine/dimensions/DimUnitDS.h"
#include "ui/controls/QLDistanceFormatter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointF>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

#include <memory>

// The modal window that moves the active layer's selection to a position from the ruler origin
// or by an offset, again and again until Done or Close; it moves through the source layer's
// frame. The mode lasts for the program's run.
class QLMoveWindowController : public QLMoveDialog {
public:
    QLMoveWindowController();
    QLMoveWindowController(const DimUnitDS& units, Layer* layer, QPointF position);
    ~QLMoveWindowController() override;

    void initWith(CoordPoint datumPosition, const DimUnitDS& units, Layer* layer) override;
    QWidget* window() override;
    static QString windowNibName() { return QStringLiteral("QLMoveWindowController"); }

    // Any sender other than the absolute button selects relative mode.
    void moveModeAction(QRadioButton* sender);
    void controlTextDidEndEditing(QLineEdit* field);
    void moveACopyAction();
    // Does nothing, since the dialog has no layer pop-up.
    void layersPopUpButtonAction() { }
    void applyAction();
    void reverseAction();
    void doneAction();
    void closeAction();

    QPointF position() const { return m_position; }
    QPointF delta() const { return m_delta; }
    bool copying() const { return m_copying; }
    static bool relativeMode();
    // Changes the shared flag alone; a dialog that is already open keeps its old labels and
    // numbers until its next showMode().
    static void setRelativeMode(bool relative);

    // This accessor and those below return null until window() has built the controls.
    QRadioButton* absoluteRadioButton() const { return m_absolute; }
    QRadioButton* relativeRadioButton() const { return m_relative; }
    QLabel* xDeltaXLabel() const { return m_xLabel; }
    QLabel* yDeltaYLabel() const { return m_yLabel; }
    QLineEdit* xDeltaXTextField() const { return m_xField; }
    QLineEdit* yDeltaYTextField() const { return m_yField; }
    QCheckBox* moveACopyCheckButton() const { return m_copyCheck; }
    QPushButton* reverseButton() const { return m_reverse; }
    QPushButton* applyButton() const { return m_apply; }
    QPushButton* closeButton() const { return m_close; }
    QPushButton* doneButton() const { return m_done; }

private:
    void showMode();
    void endEditing();
    // False when the move was refused (the alert has been shown).
    bool move(bool reverse);
    StdFrame* frame() const;

    // Position and offset are separate members, so switching the mode back and forth loses
    // neither.
    QPointF m_position;
    QPointF m_delta;
    bool m_copying = false;
    DimUnitDS m_units;
    // Not owned: the layer has to outlive its use here, and null makes move() return false.
    Layer* m_layer = nullptr;
    QLDistanceFormatter m_xFormatter;
    QLDistanceFormatter m_yFormatter;
    // Owns the dialog and, through it, the widgets below, whose guarded pointers turn null when
    // they are destroyed.
    std::unique_ptr<QWidget> m_window;
    QPointer<QRadioButton> m_absolute;
    QPointer<QRadioButton> m_relative;
    QPointer<QLabel> m_xLabel;
    QPointer<QLabel> m_yLabel;
    QPointer<QLineEdit> m_xField;
    QPointer<QLineEdit> m_yField;
    QPointer<QCheckBox> m_copyCheck;
    QPointer<QPushButton> m_reverse;
    QPointer<QPushButton> m_apply;
    QPointer<QPushButton> m_close;
    QPointer<QPushButton> m_done;
};

void RegisterMoveDialog();
