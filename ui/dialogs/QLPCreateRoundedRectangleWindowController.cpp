/*
 * Builds a three-field form for a rectangle's sides and a single corner radius, and reads each
 * field back separately. One formatter writes the starting texts and parses the typed ones, so the
 * units have to be set before the window is first built.
 */
#include "ui/dialogs/QLPCreateRoundedRectangleWindowController.h"

#include <QCoreApplication>
#include <QFormLayout>

QLPCreateRoundedRectangleWindowController::QLPCreateRoundedRectangleWindowController(
    const DimUnitDS& units)
{
    initWithDimUnitDS(units);
}

void QLPCreateRoundedRectangleWindowController::initWithDimUnitDS(const DimUnitDS& units)
{
    m_units = units;
    m_distanceFormatter.setDimUnitDS(units);
}

void QLPCreateRoundedRectangleWindowController::windowDidLoad()
{
    QLPCreateShapeWindowController::windowDidLoad();
    window()->setWindowTitle(QCoreApplication::translate("QLPCreateShape", "Rounded Rectangle"));
    m_widthField = addField(
        QCoreApplication::translate("QLPCreateShape", "Width:"), QStringLiteral("widthField"));
    m_heightField = addField(
        QCoreApplication::translate("QLPCreateShape", "Height:"), QStringLiteral("heightField"));
    m_radiusField = addField(
        QCoreApplication::translate("QLPCreateShape", "Radius:"), QStringLiteral("radiusField"));
    // The cast relies on window() having given the form a QFormLayout. Calling window() here is
    // fine, because the window already exists while windowDidLoad runs.
    auto* form = static_cast<QFormLayout*>(window()->layout());
    m_radiusLabel = qobject_cast<QLabel*>(form->labelForField(m_radiusField.data()));
    // The label is found through its field and named only if the layout has one.
    if (m_radiusLabel)
        m_radiusLabel->setObjectName(QStringLiteral("radiusLabel"));
    m_widthField->setText(m_distanceFormatter.stringForObjectValue(300));
    m_heightField->setText(m_distanceFormatter.stringForObjectValue(300));
    m_radiusField->setText(m_distanceFormatter.stringForObjectValue(60));
    // Adds the button row below the fields, so it has to follow the last addField.
    addButtons();
}

float QLPCreateRoundedRectangleWindowController::getWidth() const
{
    return float(distanceValue(m_widthField.data(), 300));
}

float QLPCreateRoundedRectangleWindowController::getHeight() const
{
    return float(distanceValue(m_heightField.data(), 300));
}

float QLPCreateRoundedRectangleWindowController::getRadius() const
{
    // The fallback equals the starting value of 60, so change both together. An unreadable radius
    // leaves the width and height as typed.
    return float(distanceValue(m_radiusField.data(), 60));
}
