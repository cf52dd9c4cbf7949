/*
 * Builds the form for a line's length and angle, reads both back, and registers a factory for the
 * dialog. Lengths go through the distance formatter and angles through a separate one, and both
 * must be set up before windowDidLoad writes the starting texts with them.
 */
#include "ui/dialogs/QLPCreateLineWindowController.h"

#include "platform/appkit/ControllerRegistry.h"

#include <QCoreApplication>
#include <QLineEdit>

QLPCreateLineWindowController::QLPCreateLineWindowController(
    const DimUnitDS& units, int16_t angleUnit, int16_t anglePlaces)
{
    initWithDimUnitDS(units, angleUnit, anglePlaces);
}

void QLPCreateLineWindowController::initWithDimUnitDS(
    const DimUnitDS& units, int16_t angleUnit, int16_t anglePlaces)
{
    m_units = units;
    m_distanceFormatter.setDimUnitDS(units);
    m_angleFormatter.setAngleUnit(angleUnit);
    m_angleFormatter.setAnglePlaces(anglePlaces);
}

void QLPCreateLineWindowController::windowDidLoad()
{
    QLPCreateShapeWindowController::windowDidLoad();
    window()->setWindowTitle(QCoreApplication::translate("QLPCreateLine", "Line"));
    m_lengthField = addField(QCoreApplication::translate("QLPCreateLine", "Length:"), QStringLiteral("lengthField"));
    m_angleField = addField(QCoreApplication::translate("QLPCreateLine", "Angle:"), QStringLiteral("angleField"));
    m_lengthField->setText(m_distanceFormatter.stringForObjectValue(300));
    m_angleField->setText(m_angleFormatter.stringForObjectValue(60));
    addButtons();
}

float QLPCreateLineWindowController::getLength() const
{
    // An unreadable or missing field gives m_length, here 300.
    return float(distanceValue(m_lengthField.data(), m_length));
}

float QLPCreateLineWindowController::getAngle() const
{
    // Parsing works on a copy, so a failed attempt cannot disturb the fallback: unreadable text
    // gives 60, whatever was written to the copy.
    float angle = m_angle;
    if (m_angleField && m_angleFormatter.getObjectValue(&angle, m_angleField->text()))
        return angle;
    return m_angle;
}

void RegisterCreateShapeDialogs()
{
    // The dialog is made without units, so initWithDimUnitDS has to follow before its window is
    // built. With two base classes, the cast also selects the part of the object that the
    // interface pointer must point to.
    ControllerRegistry::shared().registerFactory(QLCreateLineDialog::kIdentifier,
        [] { return static_cast<QLCreateLineDialog*>(new QLPCreateLineWindowController()); });
}
