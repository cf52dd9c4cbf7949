/*
 * Builds a four-field form for a rectangle's sides and its two corner radii, and reads each field
 * back on its own. The distance formatter both writes the starting texts and parses what was
 * typed, so the units have to be in place before the window is first built.
 */
#include "ui/dialogs/QLPCreateRoundedRectangleEllipticalWindowController.h"

#include <QCoreApplication>

QLPCreateRoundedRectangleEllipticalWindowController::
    QLPCreateRoundedRectangleEllipticalWindowController(const DimUnitDS& units)
{
    initWithDimUnitDS(units);
}

void QLPCreateRoundedRectangleEllipticalWindowController::initWithDimUnitDS(const DimUnitDS& units)
{
    // A later call changes how the fields are parsed but does not rewrite the text already in
    // them.
    m_units = units;
    m_distanceFormatter.setDimUnitDS(units);
}

void QLPCreateRoundedRectangleEllipticalWindowController::windowDidLoad()
{
    // The base step comes first and only places the window; the rows are added here, in the order
    // they appear.
    QLPCreateShapeWindowController::windowDidLoad();
    window()->setWindowTitle(QCoreApplication::translate("QLPCreateShape", "Rounded Rectangle"));
    m_widthField = addField(
        QCoreApplication::translate("QLPCreateShape", "Width:"), QStringLiteral("widthField"));
    m_heightField = addField(
        QCoreApplication::translate("QLPCreateShape", "Height:"), QStringLiteral("heightField"));
    m_xrField = addField(QCoreApplication::translate("QLPCreateShape", "Horizontal radius:"),
        QStringLiteral("xrField"));
    m_yrField = addField(QCoreApplication::translate("QLPCreateShape", "Vertical radius:"),
        QStringLiteral("yrField"));
    m_widthField->setText(m_distanceFormatter.stringForObjectValue(300));
    m_heightField->setText(m_distanceFormatter.stringForObjectValue(300));
    m_xrField->setText(m_distanceFormatter.stringForObjectValue(60));
    m_yrField->setText(m_distanceFormatter.stringForObjectValue(60));
    // Comes after the last field, because each call adds its row at the bottom of the form.
    addButtons();
}

float QLPCreateRoundedRectangleEllipticalWindowController::getWidth() const
{
    return float(distanceValue(m_widthField.data(), 300));
}

float QLPCreateRoundedRectangleEllipticalWindowController::getHeight() const
{
    return float(distanceValue(m_heightField.data(), 300));
}

float QLPCreateRoundedRectangleEllipticalWindowController::getXr() const
{
    // 60 is the radius the field starts with. If this text cannot be read and the vertical radius
    // reads as 40, the corners come out as 60 by 40.
    return float(distanceValue(m_xrField.data(), 60));
}

float QLPCreateRoundedRectangleEllipticalWindowController::getYr() const
{
    return float(distanceValue(m_yrField.data(), 60));
}
