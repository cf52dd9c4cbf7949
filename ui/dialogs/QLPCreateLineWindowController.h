/*
 * Combines the line dialog's interface with the shared form window and adds an angle formatter,
 * which the shared base does not supply to this class. The base runs the dialog, and the getters
 * here read the fields afterwards.
 */
#pragma once

#include "app/tools/QLCreateLineDialog.h"
#include "ui/controls/QLAngleFormatter.h"
#include "ui/dialogs/QLPCreateShapeWindowController.h"

#include <QLineEdit>
#include <QPointer>


// Asks for the length and the angle of a new line.
class QLPCreateLineWindowController : public QLCreateLineDialog, public QLPCreateShapeWindowController {
public:
    QLPCreateLineWindowController() = default;
    QLPCreateLineWindowController(const DimUnitDS& units, int16_t angleUnit, int16_t anglePlaces);

    void initWithDimUnitDS(const DimUnitDS& units, int16_t angleUnit, int16_t anglePlaces) override;
    QString windowNibName() const override { return QStringLiteral("QLPCreateLineWindowController"); }
    // Qualified so that the call goes to the form window's version and not back to this one.
    int runModal() override { return QLPCreateShapeWindowController::runModal(); }
    float getLength() const override;
    float getAngle() const override;

    QLAngleFormatter& angleFormatter() { return m_angleFormatter; }
    QLineEdit* lengthField() const { return m_lengthField.data(); }
    QLineEdit* angleField() const { return m_angleField.data(); }

protected:
    void windowDidLoad() override;

private:
    QLAngleFormatter m_angleFormatter;
    // Both fields belong to the window and are null until it is built.
    QPointer<QLineEdit> m_lengthField;
    QPointer<QLineEdit> m_angleField;
    // Fallbacks for getLength and getAngle. They equal the starting values in windowDidLoad, so
    // change them together.
    double m_length = 300;
    float m_angle = 60;
};

// Registers the create-shape dialogs with the shared controller registry.
void RegisterCreateShapeDialogs();
