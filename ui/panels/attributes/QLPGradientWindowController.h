/*
 * Declares a gradient editor whose window is built on demand, and the delegate it reports to while
 * it runs. A caller sets the gradient, delegate and apply flag, calls runModal, and then reads
 * gradient() for the result or initialGradient() for the starting point. The widget accessors give
 * null until window() or runModal has built the dialog.
 */
#pragma once

#include "ui/controls/QLAngleFormatter.h"
#include "ui/panels/attributes/QLPGradientEditView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QObject>
#include <QPointer>
#include <QPushButton>

#include <memory>
#include <optional>

class QLPGradientWindowController;

class QLPGradientWindowControllerDelegate {
public:
    // True: show the controller's gradient in the drawing; false: its initial gradient.
    virtual void gradientWindowControllerPreview(QLPGradientWindowController* c, bool edited) = 0;
    // Called before the modal run ends, so the controller and its gradient can still be read.
    virtual void gradientWindowControllerApplyToSelected(QLPGradientWindowController* c) = 0;

protected:
    // Protected and not virtual: a delegate cannot be deleted through this interface.
    ~QLPGradientWindowControllerDelegate() = default;
};

// The modal gradient editor: kind, angle, stops and, for a radial gradient, its centre.
// OK and Apply to Selected end the run with 1, Cancel and closing with 0.
class QLPGradientWindowController : public QObject, public QLPGradientEditViewDelegate {
    Q_OBJECT

public:
    QLPGradientWindowController(int16_t angleUnit, int16_t anglePlaces, QObject* parent = nullptr);
    ~QLPGradientWindowController() override;

    // Builds the dialog on the first call; the controller keeps ownership.
    QDialog* window();
    QComboBox* gradientTypeButton() const { return m_type; }
    QLabel* gradientRotateDescriptionLabel() const { return m_angleLabel; }
    QLineEdit* gradientRotateField() const { return m_angle; }
    QLPGradientDraggablePreviewView* gradientPreview() const { return m_preview; }
    QLPGradientEditView* gradientEditView() const { return m_editView; }
    QPushButton* gradientApplyToSelected() const { return m_apply; }
    QCheckBox* previewCheckButton() const { return m_previewCheck; }

    QLPGradientWindowControllerDelegate* delegate() const { return m_delegate; }
    void setDelegate(QLPGradientWindowControllerDelegate* d) { m_delegate = d; }
    const std::optional<QLPGradient>& gradient() const { return m_gradient; }
    void setGradient(const std::optional<QLPGradient>& gradient);
    const std::optional<QLPGradient>& initialGradient() const { return m_initial; }
    bool canApplyToSelected() const { return m_canApply; }
    void setCanApplyToSelected(bool can);
    const QLAngleFormatter& angleFormatter() const { return m_formatter; }

    int runModal();

    // The controls trigger these, and they can be called directly. The type, preview and angle
    // actions read their widgets, so window() must have run first.
    void gradientTypeAction();
    void previewAction();
    void applySelectedAction();
    void OKAction();
    void cancelAction();
    void controlTextDidEndEditing();
    void gradientEditViewDidChangeGradient(QLPGradientEditView* view) override;

private:
    void load();
    void refresh();
    void updateTypeControls();
    void previewIfOn();

    QLAngleFormatter m_formatter;
    std::unique_ptr<QDialog> m_window;
    // The dialog owns the widgets; a QPointer turns null when its widget is destroyed.
    QPointer<QComboBox> m_type;
    QPointer<QLabel> m_angleLabel;
    QPointer<QLineEdit> m_angle;
    QPointer<QLPGradientDraggablePreviewView> m_preview;
    QPointer<QLPGradientEditView> m_editView;
    QPointer<QPushButton> m_apply;
    QPointer<QCheckBox> m_previewCheck;
    QLPGradientWindowControllerDelegate* m_delegate = nullptr; // not owned
    // The edit view holds a pointer to the value in here, renewed by refresh.
    std::optional<QLPGradient> m_gradient;
    // The first gradient set, kept for undoing a preview.
    std::optional<QLPGradient> m_initial;
    bool m_canApply = false;
};
